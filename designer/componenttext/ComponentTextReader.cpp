/*
 * Parses component text by recursive descent, straight from the characters and without a separate
 * token step. An object body reads its properties, then its nested objects. ReadValue picks a
 * reader by the first character, and a collection leads back to ReadProperties for each of its
 * items. Position, line and column are shared state that moves together in Advance; only
 * ReadStringValue sets them back. The first fault throws, and there is no recovery.
 */
#include "designer/componenttext/ComponentTextReader.h"

#include <charconv>
#include <string>
#include <utility>

#include "designer/componenttext/ComponentTextError.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::designer {
namespace {

bool IsIdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsIdentChar(char c) {
  return IsIdentStart(c) || IsDigit(c);
}

// Far beyond any form; keeps damaged text from exhausting the stack.
constexpr int32_t MaxNesting = 256;

}  // namespace

// Object bodies, lists and collections share one depth counter, so mixed nesting is limited as
// well.
class TComponentTextReader::TNestingGuard {
 public:
  explicit TNestingGuard(TComponentTextReader& reader) : FReader(reader) {
    // The check must come before the increment: when a constructor throws, its destructor does not
    // run, and a raised counter would never be lowered.
    if (FReader.FNesting >= MaxNesting)
      FReader.Fail("Nesting deeper than " + std::to_string(MaxNesting) + " levels");
    ++FReader.FNesting;
  }
  ~TNestingGuard() { --FReader.FNesting; }
  TNestingGuard(const TNestingGuard&) = delete;
  TNestingGuard& operator=(const TNestingGuard&) = delete;

 private:
  TComponentTextReader& FReader;
};

TComponentTextReader::TComponentTextReader(std::string_view text) : FText(text) {}

// Past the end this gives '\0', which matches no token and so ends the reading loops. Where the
// end needs its own treatment, callers compare FPos with the size.
char TComponentTextReader::Peek(std::size_t ahead) const {
  return FPos + ahead < FText.size() ? FText[FPos + ahead] : '\0';
}

void TComponentTextReader::Advance() {
  if (FPos >= FText.size()) return;
  if (FText[FPos] == '\n') {
    ++FLine;
    FColumn = 1;
  } else {
    // Columns count bytes, so a character stored in several bytes advances the column by that
    // many.
    ++FColumn;
  }
  ++FPos;
}

// Every byte up to the space counts as blank, control characters and line ends included.
void TComponentTextReader::SkipBlanks() {
  while (FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) <= ' ') Advance();
}

// Blanks are skipped even when the word does not match, so afterwards the current line and column
// are where the next token starts. "object1" is no match for "object", because an identifier
// character follows.
bool TComponentTextReader::AtWord(std::string_view word) {
  SkipBlanks();
  if (!SameText(FText.substr(FPos, word.size()), word)) return false;
  return !IsIdentChar(Peek(word.size()));
}

void TComponentTextReader::Fail(const std::string& text) const {
  FailAt(FLine, FColumn, text);
}

void TComponentTextReader::FailAt(int32_t line, int32_t column, const std::string& text) const {
  throw TComponentTextError(line, column, text);
}

std::string TComponentTextReader::ReadName(bool dotted) {
  SkipBlanks();
  if (!IsIdentStart(Peek())) Fail("Identifier expected");
  std::string name;
  // A dot belongs to the name only when an identifier starts right after it: "Pen.Color" is read
  // whole, while "Pen." stops before the dot.
  while (IsIdentChar(Peek()) || (dotted && Peek() == '.' && IsIdentStart(Peek(1)))) {
    name += Peek();
    Advance();
  }
  return name;
}

void TComponentTextReader::Expect(char c, std::string_view what) {
  SkipBlanks();
  if (Peek() != c) Fail(std::string(what) + " expected");
  Advance();
}

bool TComponentTextReader::AtObject() {
  return AtWord("object");
}

TTextObject TComponentTextReader::ReadObject() {
  if (!AtObject()) Fail("'object' expected");
  // AtObject has already skipped the blanks, so this is the position of the keyword itself. The
  // loop below steps over its six letters.
  const int32_t line = FLine;
  const int32_t column = FColumn;
  for (int i = 0; i < 6; ++i) Advance();
  TTextObject object = ReadObjectBody(line, column);
  SkipLineEnd();
  return object;
}

// After "object": [Name ':'] ClassName, properties, nested objects, "end".
TTextObject TComponentTextReader::ReadObjectBody(int32_t line, int32_t column) {
  const TNestingGuard nesting(*this);
  TTextObject object;
  object.Line = line;
  object.Column = column;
  // The first identifier may be the name or the class; only a following ':' tells which.
  std::string first = ReadName(false);
  SkipBlanks();
  if (Peek() == ':') {
    Advance();
    object.Name = std::move(first);
    object.ClassName = ReadName(false);
  } else {
    object.ClassName = std::move(first);
  }
  object.Properties = ReadProperties(false);
  // Properties come before nested objects. Once a nested object has been read, anything other than
  // another object or "end" is an error.
  while (AtObject()) {
    const int32_t childLine = FLine;
    const int32_t childColumn = FColumn;
    for (int i = 0; i < 6; ++i) Advance();
    object.Children.push_back(ReadObjectBody(childLine, childColumn));
  }
  if (!AtWord("end"))
    Fail("'end' expected for object " + (object.Name.empty() ? object.ClassName : object.Name));
  for (int i = 0; i < 3; ++i) Advance();
  return object;
}

// Up to "object" or "end" (the latter also closes a collection item).
std::vector<TTextProperty> TComponentTextReader::ReadProperties(bool collectionItem) {
  std::vector<TTextProperty> properties;
  for (;;) {
    SkipBlanks();
    // The end of the text also returns normally, and the caller then reports the missing "end".
    // Inside a collection item "object" is not a keyword and can serve as a property name.
    if (FPos >= FText.size() || AtWord("end") || (!collectionItem && AtWord("object"))) return properties;
    TTextProperty property;
    property.Line = FLine;
    property.Column = FColumn;
    property.Name = ReadName(true);
    Expect('=', "'='");
    property.Value = ReadValue();
    properties.push_back(std::move(property));
  }
}

TTextValue TComponentTextReader::ReadValue() {
  SkipBlanks();
  // Taken before the value is read, so that errors found later, when it is applied to an object,
  // point to its first character.
  const int32_t line = FLine;
  const int32_t column = FColumn;
  const char c = Peek();
  TTextValue value;
  if (c == '-' || c == '+' || IsDigit(c)) {
    value = ReadNumber();
  } else if (c == '\'' || c == '#') {
    value = ReadStringValue();
  } else if (IsIdentStart(c)) {
    value = TTextValue::Ident(ReadName(true));
  } else if (c == '[') {
    value = ReadSet();
  } else if (c == '(') {
    value = ReadList();
  } else if (c == '<') {
    value = ReadCollection();
  } else if (c == '{') {
    value = ReadBinary();
  } else {
    Fail(FPos >= FText.size() ? "Value expected before the end of the text" : "Value expected");
  }
  value.Line = line;
  value.Column = column;
  return value;
}

TTextValue TComponentTextReader::ReadNumber() {
  std::string text;
  bool real = false;
  if (Peek() == '-' || Peek() == '+') {
    text += Peek();
    Advance();
  }
  // A sign is accepted only right after an exponent letter. In "1e-5" it belongs to the number,
  // while "1-2" stops after the 1.
  while (IsDigit(Peek()) || Peek() == '.' || Peek() == 'e' || Peek() == 'E' ||
         ((Peek() == '-' || Peek() == '+') && (text.back() == 'e' || text.back() == 'E'))) {
    real = real || !IsDigit(Peek());
    text += Peek();
    Advance();
  }
  // std::from_chars does not accept a leading '+', so it is stepped over; a '-' is passed on.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  const char* last = text.data() + text.size();
  if (real) {
    double value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // Text left unparsed is an error too: "1.2.3" is collected as one number, but the conversion
    // stops after "1.2".
    if (error != std::errc() || end != last) Fail("Invalid number " + text);
    return TTextValue::Float(value);
  }
  int64_t value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  // An integer outside the 64-bit range fails here through the error code.
  if (error != std::errc() || end != last) Fail("Invalid number " + text);
  return TTextValue::Integer(value);
}

// Quoted parts and #nn characters, joined directly or by '+' (also across lines).
TTextValue TComponentTextReader::ReadStringValue() {
  std::string value;
  for (;;) {
    ReadStringPart(value);
    // A '+' may follow after blanks or on the next line, so the search for it has to look ahead.
    // Without one the position goes back, and only a part that follows directly is joined:
    // 'a'#13'b' is one string, while 'a' 'b' in a list are two.
    std::size_t save = FPos;
    int32_t saveLine = FLine;
    int32_t saveColumn = FColumn;
    SkipBlanks();
    if (Peek() == '+') {
      Advance();
      SkipBlanks();
      if (Peek() != '\'' && Peek() != '#') Fail("String expected after '+'");
      continue;
    }
    FPos = save;
    FLine = saveLine;
    FColumn = saveColumn;
    if (Peek() != '\'' && Peek() != '#') return TTextValue::String(std::move(value));
  }
}

void TComponentTextReader::ReadStringPart(std::string& value) {
  if (Peek() == '#') {
    Advance();
    int code = 0;
    if (!IsDigit(Peek())) Fail("Character code expected");
    while (IsDigit(Peek())) {
      code = code * 10 + (Peek() - '0');
      // Checked after each digit, so a long run of digits cannot overflow the code: #2560 already
      // fails at 256.
      if (code > 255) Fail("Character code out of range");
      Advance();
    }
    value += static_cast<char>(code);
    return;
  }
  // An unterminated string is reported at its opening quote, not at the line end where the reading
  // stopped.
  const int32_t line = FLine;
  const int32_t column = FColumn;
  Advance();
  for (;;) {
    if (FPos >= FText.size() || Peek() == '\r' || Peek() == '\n') FailAt(line, column, "Unterminated string");
    // A doubled quote stands for one quote: in 'it''s' the first is skipped and the second is
    // added to the value. A single quote ends the part.
    if (Peek() == '\'') {
      Advance();
      if (Peek() != '\'') return;
    }
    value += Peek();
    Advance();
  }
}

TTextValue TComponentTextReader::ReadSet() {
  Advance();
  std::vector<std::string> members;
  SkipBlanks();
  // The empty set needs its own case because the loop starts with a name. For the same reason
  // "[a,]" fails after the comma.
  if (Peek() == ']') {
    Advance();
    return TTextValue::Set(std::move(members));
  }
  for (;;) {
    members.push_back(ReadName(false));
    SkipBlanks();
    if (Peek() == ']') break;
    Expect(',', "',' or ']'");
  }
  Advance();
  return TTextValue::Set(std::move(members));
}

// Items are separated by blanks alone, as in (1 2 3); a comma fails in ReadValue.
TTextValue TComponentTextReader::ReadList() {
  const TNestingGuard nesting(*this);
  Advance();
  std::vector<TTextValue> items;
  for (;;) {
    SkipBlanks();
    if (Peek() == ')') break;
    if (FPos >= FText.size()) Fail("')' expected");
    items.push_back(ReadValue());
  }
  Advance();
  return TTextValue::List(std::move(items));
}

// Each element runs from "item" to "end" and holds only properties. At the end of the text the
// test for "item" fails, so a missing '>' is reported there.
TTextValue TComponentTextReader::ReadCollection() {
  const TNestingGuard nesting(*this);
  Advance();
  std::vector<std::vector<TTextProperty>> elements;
  for (;;) {
    SkipBlanks();
    if (Peek() == '>') break;
    if (!AtWord("item")) Fail("'item' or '>' expected");
    for (int i = 0; i < 4; ++i) Advance();
    elements.push_back(ReadProperties(true));
    if (!AtWord("end")) Fail("'end' expected for collection item");
    for (int i = 0; i < 3; ++i) Advance();
  }
  Advance();
  return TTextValue::Collection(std::move(elements));
}

TTextValue TComponentTextReader::ReadBinary() {
  Advance();
  std::string bytes;
  for (;;) {
    SkipBlanks();
    if (Peek() == '}') break;
    // The two digits of a byte must stand together, but blanks and line ends may separate bytes:
    // "0A FF" gives 10 and 255.
    const int high = HexDigit(Peek());
    const int low = HexDigit(Peek(1));
    if (high < 0 || low < 0) Fail("Hexadecimal byte or '}' expected");
    bytes += static_cast<char>(high * 16 + low);
    Advance();
    Advance();
  }
  Advance();
  return TTextValue::Binary(std::move(bytes));
}

// The rest of the line after a block, when it is blank.
void TComponentTextReader::SkipLineEnd() {
  std::size_t p = FPos;
  while (p < FText.size() && (FText[p] == ' ' || FText[p] == '\t' || FText[p] == '\r')) ++p;
  if (p < FText.size() && FText[p] != '\n') return;
  while (FPos < p) Advance();
  Advance();
}

TTextObject ReadComponentText(std::string_view text) {
  TComponentTextReader reader(text);
  TTextObject object = reader.ReadObject();
  std::size_t p = reader.Position();
  int32_t line = 1;
  int32_t column = 1;
  // Counts lines and columns again from the start of the text, since the reader is asked only for
  // its position. Blanks after the object are accepted, while any other character, such as the
  // start of a second object, is an error at its own place.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool blank = static_cast<unsigned char>(text[i]) <= ' ';
    if (i >= p && !blank) throw TComponentTextError(line, column, "End of text expected");
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return object;
}

}  // namespace vel::designer
