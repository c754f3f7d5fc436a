/*
 * Feeds a parser through a four-slot token window and keeps spaces, comments and directives out of
 * it. NextToken shifts the window, fires events tied to the new current token, then skips ahead to
 * the next token and stores it in the last slot. Events are queued while scanning because the
 * window runs two tokens ahead of the parser.
 */
#include "compiler/frontend/source/PascalParser.h"

#include "platform/Text.h"

namespace vel {

// NextToken reuses the object that leaves slot 0, so the slots must be filled from the start.
TPascalParser::TPascalParser() {
  for (auto& slot : FWindow) slot = std::make_unique<TToken>();
}

void TPascalParser::Reset() {
  FPending.clear();
  FHeld.reset();
  FLine = 1;
  FColumn = 1;
  // The tokenizer already stands on the first token, so this call must not scan past it. Three
  // calls bring that token from slot 3 to slot 1.
  NextToken(false);
  NextToken(true);
  NextToken(true);
}

void TPascalParser::NextToken(bool advance) {
  // The token leaving the window lends its object (and string buffers) to the new one.
  std::unique_ptr<TToken> token = std::move(FWindow[0]);
  for (int i = 0; i < 3; ++i) FWindow[i] = std::move(FWindow[i + 1]);
  if (FHeld) {
    // The tokenizer still stands on the held token.
    FWindow[3] = std::move(FHeld);
    return;
  }
  if (advance) ScanToken();

  // Slot 3 is empty while the handlers run, so a handler must not read it.
  if (!FPending.empty() && FPending.front().Token == FWindow[1].get()) {
    const TDirecInsertItem item = std::move(FPending.front());
    FPending.pop_front();
    for (const TDirecInfo& r : item.Records)
      if (r.Handler && *r.Handler) (*r.Handler)(r.Text, PackPosition(r.Line, r.Column));
  }

  TDirecInsertItem* item = nullptr;
  // The handler is kept by address and tested when the event fires, so one assigned after the scan
  // is still called.
  auto queue = [&](std::string text, int32_t column, TDirecEvent& handler) {
    if (!item) item = &FPending.emplace_back();
    item->Records.push_back({.Text = std::move(text), .Line = FLine, .Column = column, .Handler = &handler});
  };
  for (;;) {
    const TTokenKind kind = CurrentTokenKind();
    if (kind != TTokenKind::tkDirective && kind != TTokenKind::tkSpace && kind != TTokenKind::tkNull &&
        kind != TTokenKind::tkComment)
      break;
    const std::string_view text = CurrentTokenView();
    const auto length = static_cast<int32_t>(text.size());
    if (kind == TTokenKind::tkSpace) {
      if (text.find('\n') != std::string_view::npos) {
        ++FLine;
        FColumn = 1;
      } else {
        FColumn += text == "\t" ? 9 : length;
      }
    } else if (kind == TTokenKind::tkComment) {
      if (text.find(":ps:") != std::string_view::npos || text.find(":pe:") != std::string_view::npos)
        queue(std::string(text), 0, OnIncludedLine);
      FColumn += length;
    } else if (kind == TTokenKind::tkDirective) {
      queue(std::string(text), FColumn, onDirective);
      FColumn += length;
    }
    ScanToken();
    if (AtEnd()) break;
  }

  token->Text.assign(CurrentTokenView());
  token->LowerText.assign(token->Text);
  for (char& c : token->LowerText) c = LoCase(c);
  token->Position = CurrentTokenStart();
  token->Kind = CurrentTokenKind();
  token->BlockKind = CurrentBlockKind();
  token->Line = FLine;
  token->Column = FColumn;
  // Comes after Column is stored: "begin" at column 1 keeps 1 and leaves 6 for what follows.
  FColumn += static_cast<int32_t>(token->Text.size());
  if (item) item->Token = token.get();
  FWindow[3] = std::move(token);
}

// With "Loop:" at position 10 and column 3, the name becomes "Loop" and the colon gets position 14
// and column 7. FHeld has room for one token, hence the early return while it is filled.
void TPascalParser::SplitLabel() {
  TToken& name = *FWindow[2];
  if (!name.IsLabel() || FHeld) return;
  auto colon = std::make_unique<TToken>(name);
  name.Text.pop_back();
  name.LowerText.pop_back();
  name.Kind = TTokenKind::tkIdentifier;
  const auto length = static_cast<int32_t>(name.Text.size());
  colon->Text = ":";
  colon->LowerText = ":";
  colon->Position += length;
  colon->Column += length;
  colon->Kind = TTokenKind::tkSymbol;
  FHeld = std::move(FWindow[3]);
  FWindow[3] = std::move(colon);
}

}  // namespace vel
