// Reads the heading and the uses clause of a source and returns the used unit names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StringList.h"

namespace vel {

struct TSymbolPosition {
  int32_t Line = 0;    // from 1
  int32_t Column = 0;  // from 1
  int32_t Length = 0;  // bytes
  int32_t Start = 0;   // index of the first byte
};

struct TCocoError {
  int32_t ErrorCode = 0;
  int32_t Column = 0;
  int32_t Line = 0;
  std::string Text;
};

// Token numbers of the dialect's scanner; ErrorMessage names every one of them.
enum TPasSym : int32_t {
  psEof = 0,
  psIdent = 1,
  psHexNumber = 2,
  psBinNumber = 3,
  psInteger = 4,
  psReal = 5,
  psString = 6,
  psUses = 7,
  psSemicolon = 8,
  psProgram = 10,
  psUnit = 11,
  psLParen = 12,
  psRParen = 13,
  psComma = 16,
  psPlus = 22,
  psMinus = 23,
  psAbsolute = 39,
  psNot = 89,
  psNoSym = 92,  // a byte that starts no token
  psLastTerminal = psNoSym,
  psErrConstant = 111,  // a constant that starts wrong
  psErrSignedConstant = 112,
  psErrNameSection = 117,
};

// Table-driven scanner of the dialect over an in-memory text. Bytes are read upper-cased; a
// zero byte or byte 26 ends the text.
class TPascalScanner {
 public:
  explicit TPascalScanner(std::string_view source);

  int32_t ScanSymbol();
  std::string TokenTextAt(const TSymbolPosition& position) const;  // as written, at most 255 bytes

  TSymbolPosition LastSymbol;  // the token accepted last
  TSymbolPosition NextSymbol;  // the look-ahead token

 private:
  unsigned char ByteAt(std::size_t index) const;
  unsigned char UpperByteAt(std::size_t index) const;
  void ReadNextByte();
  bool SkipComment();  // false when a comment runs to the end of the text
  int32_t ScanNumber();
  int32_t ScanString();
  int32_t ScanWord();

  std::string_view FSource;
  std::size_t FIndex = 0;
  unsigned char FCh = 0;    // current byte, upper-cased
  unsigned char FPrev = 0;  // previous byte
  int32_t FLine = 1;
  std::size_t FLineFirst = 0;  // index of the first byte of the current line
};

class TUsesScanner {
 public:
  // Parses "program" or "unit", its name and the uses clause. Syntax errors are recorded in
  // Errors and the parse goes on, so the names read around an error are all returned.
  void Execute(std::string_view source);

  // Unit names as written, in order, each with a TSymbol (owned) holding the name and its
  // position in DeclLine and DeclColumn (from 1).
  TStringList Uses{true};
  std::vector<TCocoError> Errors;

  static std::string ErrorMessage(int32_t number);

 private:
  void Get();
  void Expect(int32_t symbol);
  void SynError(int32_t number);
  void ParseStart();
  void IdentList(bool recordUses);
  void Ident(bool recordUses);
  void Constant();

  TPascalScanner* FScanner = nullptr;  // lives for one Execute
  int32_t FSym = psEof;
  int32_t FErrorDistance = 0;
};

}  // namespace vel
