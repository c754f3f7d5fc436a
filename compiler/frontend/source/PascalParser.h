// Token window over the tokenizer: previous, current and two look-ahead tokens, with positions.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/source/SourcePosition.h"
#include "compiler/frontend/source/SynPasSyn.h"

namespace vel {

class TToken {
 public:
  std::string Text;
  std::string LowerText;  // "A" to "Z" folded to lower case
  int32_t Position = 0;   // index of the first byte in the whole text, from 0
  int32_t Line = 1;
  int32_t Column = 1;
  TTokenKind Kind = TTokenKind::tkUnknown;  // as the tokenizer reports it
  TBlockKind BlockKind = TBlockKind::bkNone;

  bool IsChar() const { return Kind == TTokenKind::tkChar; }
  bool IsString() const { return Kind == TTokenKind::tkString; }
  bool IsIdentifier() const { return Kind == TTokenKind::tkIdentifier; }
  bool IsKeyword() const { return Kind == TTokenKind::tkKey; }
  bool IsIntegerNumber() const {
    return Kind == TTokenKind::tkNumber || Kind == TTokenKind::tkHex || Kind == TTokenKind::tkBinary;
  }
  bool IsFloat() const { return Kind == TTokenKind::tkFloat; }
  bool IsLabel() const { return Kind == TTokenKind::tkLabel; }
};

using TDirecEvent = std::function<void(const std::string& DirecText, TPosition ALineNumber)>;

class TPascalParser : public TSynPasSyn {
 public:
  TPascalParser();

  TDirecEvent onDirective;     // every "{$...}" directive token
  TDirecEvent OnIncludedLine;  // every comment holding ":ps:" or ":pe:"; column 0

  // Moves the window by one token; events queued before the new current token fire now.
  void NextToken(bool advance);
  // Drops pending events, restarts line and column counting at 1 and fills the window from the
  // tokenizer's current token (call LoadText first).
  void Reset();

  // Slot 0 previous, 1 current, 2 next, 3 the one after next.
  const TToken& Tokens(int slot) const { return *FWindow.at(slot); }

  // Reads the label token in slot 2 ("name:" at a line end) as the name followed by ":".
  void SplitLabel();

 private:
  struct TDirecInfo {
    std::string Text;
    int32_t Line = -1;
    int32_t Column = -1;
    TDirecEvent* Handler = nullptr;
  };
  // The events met before one token of the window, in order.
  struct TDirecInsertItem {
    const TToken* Token = nullptr;
    std::vector<TDirecInfo> Records;
  };

  int32_t FLine = 1;
  int32_t FColumn = 1;
  std::deque<TDirecInsertItem> FPending;  // oldest first
  std::array<std::unique_ptr<TToken>, 4> FWindow;
  std::unique_ptr<TToken> FHeld;  // scanned token waiting behind a split label
};

}  // namespace vel
