/*
 * Turns the start of a source text into a list of used unit names and a list of syntax errors.
 * Execute puts a TPascalScanner over the text and runs a recursive-descent parse with one token of
 * look-ahead: Get fetches the next token number into FSym, and the grammar methods branch on it.
 * The scanner keeps the positions of the last accepted token and of the look-ahead token; names
 * and error places are taken from these. Parsing ends after the uses clause, so later text is not
 * parsed. The token numbers in the enum, the scanner's literals and the message tables have to
 * agree.
 */
#include "compiler/frontend/source/UsesScanner.h"

#include <array>
#include <memory>

#include "compiler/frontend/source/CharClasses.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Texts of the terminals from psUses on; the words among them are the keywords.
constexpr std::array<std::string_view, psLastTerminal - psUses> TerminalTexts{
    "USES",     ";",         ".",        "PROGRAM",  "UNIT",     "(",       ")",     "IMPLEMENTATION",
    "LABEL",    ",",         "CONST",    ":",        "=",        "CODE",    "^",     "+",
    "-",        "TYPE",      "PACKED",   "AT",       "..",       "ARRAY",   "[",     "]",
    "OF",       "STRING",    "RECORD",   "END",      "SET",      "FILE",    "CASE",  "VAR",
    "ABSOLUTE", "EXTERNAL",  "SFR",      "VOLATILE", "REGISTER", "DATA",    "IDATA", "BDATA",
    "XDATA",    "PDATA",     "RX",       "ORG",      "SMALL",    "COMPACT", "LARGE", "ILEVEL",
    "IV",       "PROCEDURE", "FUNCTION", "FORWARD",  "BEGIN",    ":=",      "GOTO",  "WHILE",
    "DO",       "REPEAT",    "UNTIL",    "IF",       "THEN",     "ELSE",    "FOR",   "TO",
    "DOWNTO",   "WITH",      "ASM",      "<",        ">",        "<=",      ">=",    "<>",
    "IN",       "OR",        "XOR",      "*",        "/",        "DIV",     "MOD",   "AND",
    "SHL",      "SHR",       "NOT",      "@",        "NIL",
};

// An initializer list that is too short leaves empty views at the end of the array, which the loop
// finds. The two spot checks catch a missing or extra entry before them: psAbsolute is 39, so
// "ABSOLUTE" has to sit at index 39 - 7 = 32.
consteval bool TerminalsComplete() {
  for (std::string_view t : TerminalTexts)
    if (t.empty()) return false;
  return TerminalTexts[psAbsolute - psUses] == "ABSOLUTE" && TerminalTexts[psNot - psUses] == "NOT";
}
static_assert(TerminalsComplete(), "TerminalTexts must name every terminal in token-number order");

// Valid only for psUses up to psNoSym - 1; symbol 8 gives index 1, the semicolon.
constexpr std::string_view Terminal(int32_t symbol) {
  return TerminalTexts[symbol - psUses];
}

// Indexed directly by token number, psEof (0) to psString (6).
constexpr std::array<std::string_view, 7> TokenClassTexts{
    "EOF expected",     "identifier expected", "hexnumber expected", "binnumber expected",
    "integer expected", "real expected",       "sstring expected",
};

// Entry 0 belongs to error psNoSym + 1 = 93. Errors 111 and 112 land on the two "Constant"
// entries, so only their ErrorCode tells them apart.
constexpr std::array<std::string_view, 25> ProductionNames{
    "UnsignedLiteral", "MulOp",        "Factor",           "AddOp",     "RelOp",          "SimpleExpression",
    "CaseLabel",       "ForStatement", "AssignmentOrCall", "ParamType", "FormalSection",  "Body",
    "IndexList",       "StringType",   "StructType",       "Type",      "UnsignedNumber", "TypeIdent",
    "Constant",        "Constant",     "SimpleType",       "ConstDef",  "UnsignedInt",    "ProcDeclarations",
    "NameSection",
};

// A hex digit as the scanner reads it: its bytes are upper-cased.
constexpr bool IsUpperHexDigit(unsigned char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F');
}
// Lower-case letters are left out because callers pass bytes that are already upper-cased.
constexpr bool IsIdentStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || c == '_';
}

// Expects an upper-cased word. The punctuation entries in the table cannot match, since a scanned
// word starts with a letter or an underscore.
int32_t KeywordSymbol(std::string_view upperWord) {
  for (int32_t s = psUses; s < psLastTerminal; ++s)
    if (Terminal(s) == upperWord) return s;
  return psIdent;
}

}  // namespace

TPascalScanner::TPascalScanner(std::string_view source) : FSource(source) {
  // ScanSymbol expects FCh to hold the byte at FIndex already, so the first byte is loaded here.
  FCh = UpperByteAt(0);
}

unsigned char TPascalScanner::ByteAt(std::size_t index) const {
  // An index past the end reads as 0, so look-ahead at FIndex + 1 or + 2 needs no bounds check of
  // its own.
  if (index >= FSource.size()) return 0;
  const auto b = static_cast<unsigned char>(FSource[index]);
  return b == 26 ? 0 : b;
}

unsigned char TPascalScanner::UpperByteAt(std::size_t index) const {
  return static_cast<unsigned char>(UpCase(static_cast<char>(ByteAt(index))));
}

// A carriage return, or a line feed that does not follow one, starts a new line.
void TPascalScanner::ReadNextByte() {
  FPrev = ByteAt(FIndex);
  if (FIndex < FSource.size()) ++FIndex;
  FCh = UpperByteAt(FIndex);
  if (FPrev == '\r' || FPrev == '\n') {
    if (FPrev == '\r' || FIndex < 2 || ByteAt(FIndex - 2) != '\r') ++FLine;
    FLineFirst = FIndex;
  }
}

bool TPascalScanner::SkipComment() {
  if (FCh == '{') {
    while (FCh != '}' && FCh != 0) ReadNextByte();
  } else if (FCh == '(') {
    // Both opening bytes are passed before the search for the end, so the star in "(*)" does not
    // close the comment it opens.
    ReadNextByte();
    ReadNextByte();
    while (FCh != 0 && !(FCh == '*' && UpperByteAt(FIndex + 1) == ')')) ReadNextByte();
    if (FCh != 0) ReadNextByte();
  } else {
    while (FCh != '\r' && FCh != '\n' && FCh != 0) ReadNextByte();
    // The line break is left for the blank-skipping loop in ScanSymbol. A line comment may end
    // with the text, so this is a success even then.
    return true;
  }
  if (FCh == 0) return false;
  ReadNextByte();
  return true;
}

int32_t TPascalScanner::ScanSymbol() {
  for (;;) {
    while (FCh == ' ' || (FCh >= 9 && FCh <= 13)) ReadNextByte();
    const unsigned char next = UpperByteAt(FIndex + 1);
    if (!(FCh == '{' || (FCh == '(' && next == '*') || (FCh == '/' && next == '/'))) break;
    if (!SkipComment()) break;
  }
  // Has to happen before NextSymbol is overwritten: after a Get, the token just accepted is found
  // in LastSymbol.
  LastSymbol = NextSymbol;
  NextSymbol = {.Line = FLine,
                .Column = static_cast<int32_t>(FIndex - FLineFirst) + 1,
                .Length = 0,
                .Start = static_cast<int32_t>(FIndex)};

  int32_t symbol = psNoSym;
  const unsigned char c = FCh;
  const unsigned char next = UpperByteAt(FIndex + 1);
  // Consumes the given number of bytes and hands back the token number; the number branches below
  // call it with 0 just to pass a prefix.
  auto take = [&](int32_t s, int bytes) {
    for (int i = 0; i < bytes; ++i) ReadNextByte();
    return s;
  };
  if (c == 0) {
    symbol = psEof;
  } else if (IsIdentStart(c)) {
    // A "0x" with no hex digit after it does not enter the next branch: "0xg" becomes the integer
    // "0" and then the identifier "xg".
    symbol = ScanWord();
  } else if (c == '$' || (c == '0' && next == 'X' && IsUpperHexDigit(UpperByteAt(FIndex + 2)))) {
    take(0, c == '$' ? 1 : 2);
    symbol = IsUpperHexDigit(FCh) ? psHexNumber : psNoSym;
    while (IsUpperHexDigit(FCh)) ReadNextByte();
  } else if (c == '%') {
    take(0, 1);
    symbol = FCh == '0' || FCh == '1' ? psBinNumber : psNoSym;
    while (FCh == '0' || FCh == '1') ReadNextByte();
  } else if (IsDigit(c)) {
    symbol = ScanNumber();
  } else if (c == '\'') {
    symbol = ScanString();
  } else {
    switch (c) {
      case ';':
        symbol = take(psSemicolon, 1);
        break;
      case '.':
        // Bare numbers here and below are table index plus psUses: "." is entry 2, so 9, and ".."
        // is entry 20, so 27.
        symbol = next == '.' ? take(27, 2) : take(9, 1);
        break;
      case '(':
        symbol = take(psLParen, 1);
        break;
      case ')':
        symbol = take(psRParen, 1);
        break;
      case ',':
        symbol = take(psComma, 1);
        break;
      case ':':
        symbol = next == '=' ? take(60, 2) : take(18, 1);
        break;
      case '=':
        symbol = take(19, 1);
        break;
      case '^':
        symbol = take(21, 1);
        break;
      case '+':
        symbol = take(psPlus, 1);
        break;
      case '-':
        symbol = take(psMinus, 1);
        break;
      case '[':
        symbol = take(29, 1);
        break;
      case ']':
        symbol = take(30, 1);
        break;
      case '<':
        symbol = next == '=' ? take(76, 2) : next == '>' ? take(78, 2) : take(74, 1);
        break;
      case '>':
        symbol = next == '=' ? take(77, 2) : take(75, 1);
        break;
      case '*':
        symbol = take(82, 1);
        break;
      case '/':
        symbol = take(83, 1);
        break;
      case '@':
        symbol = take(90, 1);
        break;
      default:
        symbol = take(psNoSym, 1);
        break;
    }
  }
  // The Scan methods stop on the first byte after the token, so the distance from Start is its
  // length.
  NextSymbol.Length = static_cast<int32_t>(FIndex) - NextSymbol.Start;
  return symbol;
}

int32_t TPascalScanner::ScanWord() {
  std::string word;
  while (IsIdentStart(FCh) || IsDigit(FCh)) {
    word += static_cast<char>(FCh);
    ReadNextByte();
  }
  return KeywordSymbol(word);
}

// Integer, or real with a fraction or an exponent; "1.." leaves ".." for the next token.
int32_t TPascalScanner::ScanNumber() {
  while (IsDigit(FCh)) ReadNextByte();
  int32_t symbol = psInteger;
  // A single point makes a real even without digits after it, so "1." is psReal.
  if (FCh == '.' && UpperByteAt(FIndex + 1) != '.') {
    symbol = psReal;
    ReadNextByte();
    while (IsDigit(FCh)) ReadNextByte();
  }
  if (FCh == 'E') {
    ReadNextByte();
    if (FCh == '+' || FCh == '-') ReadNextByte();
    // An exponent without digits spoils the whole number: "1E" is consumed and reported as
    // psNoSym.
    if (!IsDigit(FCh)) return psNoSym;
    while (IsDigit(FCh)) ReadNextByte();
    symbol = psReal;
  }
  return symbol;
}

// Two quotes in a row stay inside; a line end inside is no token, the end of the text ends all.
int32_t TPascalScanner::ScanString() {
  ReadNextByte();
  for (;;) {
    if (FCh == 0) return psEof;
    if (FCh == '\r' || FCh == '\n') return psNoSym;
    if (FCh == '\'') {
      ReadNextByte();
      // The quote just passed was the closing one unless another follows; in that case the loop
      // goes on past the second.
      if (FCh != '\'') return psString;
    }
    ReadNextByte();
  }
}

std::string TPascalScanner::TokenTextAt(const TSymbolPosition& position) const {
  const auto start = static_cast<std::size_t>(position.Start);
  // A start beyond the text would make substr throw, so it yields an empty name instead.
  if (start >= FSource.size()) return {};
  return std::string(
      FSource.substr(start, std::min<std::size_t>(static_cast<std::size_t>(position.Length), 255)));
}

// The ranges follow the numbering: 0 to 6 token classes, 7 to 91 quoted terminals, 92 the unknown
// token, 93 to 117 productions. For example, 8 gives "";" expected" and 111 gives "invalid
// Constant".
std::string TUsesScanner::ErrorMessage(int32_t number) {
  if (number >= 0 && number < psUses) return std::string(TokenClassTexts[number]);
  if (number >= psUses && number < psNoSym) return Joined("\"", Terminal(number)) + "\" expected";
  if (number == psNoSym) return "not expected";
  if (number > psNoSym && number <= psErrNameSection)
    return "invalid " + std::string(ProductionNames[number - psNoSym - 1]);
  return "Error: " + IntToStr(number);
}

void TUsesScanner::Execute(std::string_view source) {
  Uses.Clear();
  Errors.clear();
  TPascalScanner scanner(source);
  FScanner = &scanner;
  // Starting at 2 lets an error on the very first token be recorded.
  FErrorDistance = 2;
  Get();
  ParseStart();
  FScanner = nullptr;
}

void TUsesScanner::Get() {
  FSym = FScanner->ScanSymbol();
  ++FErrorDistance;
}

// A mismatch consumes nothing, so the parse carries on as if the missing token had been there.
void TUsesScanner::Expect(int32_t symbol) {
  if (FSym == symbol)
    Get();
  else
    SynError(symbol);
}

// Errors closer than two tokens to the previous one are not recorded.
void TUsesScanner::SynError(int32_t number) {
  if (FErrorDistance > 1)
    Errors.push_back({.ErrorCode = number,
                      .Column = FScanner->NextSymbol.Column,
                      .Line = FScanner->NextSymbol.Line,
                      .Text = ErrorMessage(number)});
  // Reset even when the error was not recorded, so a run of close errors yields only its first.
  FErrorDistance = 0;
}

void TUsesScanner::ParseStart() {
  if (FSym == psProgram) {
    Get();
    Expect(psIdent);
    if (FSym == psLParen) {
      Get();
      IdentList(false);
      Expect(psRParen);
    }
    Expect(psSemicolon);
  } else if (FSym == psUnit) {
    Get();
    Expect(psIdent);
    Expect(psSemicolon);
  } else {
    // The parse still goes on to the uses check, so a text that opens with "uses A;" records this
    // error and returns A.
    SynError(psErrNameSection);
  }
  if (FSym == psUses) {
    Get();
    IdentList(true);
    Expect(psSemicolon);
  }
}

// identifier ["absolute" Constant] {"," identifier ["absolute" Constant]}
void TUsesScanner::IdentList(bool recordUses) {
  // After a missing name the loop still looks for a comma: "uses A,,B;" records one error and
  // keeps both A and B.
  for (;;) {
    Ident(recordUses);
    if (FSym == psAbsolute) {
      Get();
      Constant();
    }
    if (FSym != psComma) return;
    Get();
  }
}

void TUsesScanner::Ident(bool recordUses) {
  if (FSym != psIdent) {
    SynError(psIdent);
    return;
  }
  // Moves the identifier into LastSymbol, where its position is read below.
  Get();
  if (recordUses) {
    const TSymbolPosition& p = FScanner->LastSymbol;
    std::string name = FScanner->TokenTextAt(p);
    auto unit = std::make_unique<TSymbol>();
    unit->Name = name;
    unit->DeclLine = p.Line;
    unit->DeclColumn = p.Column;
    // Uses was created as an owning list, so the symbol is handed over with release.
    Uses.AddObject(std::move(name), unit.release());
  }
}

void TUsesScanner::Constant() {
  // Relies on the identifier and the four number classes being numbered 1 to 5 without a gap;
  // strings (6) are excluded and so cannot follow a sign.
  auto isUnsigned = [this] { return FSym >= psIdent && FSym <= psReal; };
  if (FSym == psPlus || FSym == psMinus) {
    Get();
    if (isUnsigned())
      Get();
    else
      SynError(psErrSignedConstant);
  } else if (isUnsigned() || FSym == psNot || FSym == psString) {
    Get();
  } else {
    SynError(psErrConstant);
  }
}

}  // namespace vel
