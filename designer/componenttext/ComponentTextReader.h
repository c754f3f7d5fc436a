// Reads component text into the tree of TTextObject, one object block after another:
//   object Name: TClass ... end, nested; Name = value with dotted names; integers, reals,
//   strings ('..' with '' and #nn, joined by +), identifiers, sets [a, b], lists ( ... ),
//   collections < item ... end >, binary { hex }.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "designer/componenttext/TextValue.h"

namespace vel::designer {

class TComponentTextReader {
 public:
  // The text must outlive the reader.
  explicit TComponentTextReader(std::string_view text);

  // True when the next word of the text is "object".
  bool AtObject();
  // Reads the object block that starts at the current position; throws TComponentTextError.
  TTextObject ReadObject();
  // Offset of the first byte after the last block read (its line end included).
  std::size_t Position() const { return FPos; }

 private:
  char Peek(std::size_t ahead = 0) const;
  void Advance();
  void SkipBlanks();
  bool AtWord(std::string_view word);
  std::string ReadName(bool dotted);
  void Expect(char c, std::string_view what);
  [[noreturn]] void Fail(const std::string& text) const;
  [[noreturn]] void FailAt(int32_t line, int32_t column, const std::string& text) const;

  TTextObject ReadObjectBody(int32_t line, int32_t column);
  std::vector<TTextProperty> ReadProperties(bool collectionItem);
  TTextValue ReadValue();
  TTextValue ReadNumber();
  TTextValue ReadStringValue();
  void ReadStringPart(std::string& value);
  TTextValue ReadSet();
  TTextValue ReadList();
  TTextValue ReadCollection();
  TTextValue ReadBinary();
  void SkipLineEnd();
  // Counts one more level of objects, lists or collections; fails beyond MaxNesting.
  class TNestingGuard;

  std::string_view FText;
  std::size_t FPos = 0;
  int32_t FLine = 1;
  int32_t FColumn = 1;
  int32_t FNesting = 0;
};

// The one object of a whole text: nothing but blanks may follow it.
TTextObject ReadComponentText(std::string_view text);

}  // namespace vel::designer
