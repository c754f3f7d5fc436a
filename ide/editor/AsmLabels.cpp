#include "ide/editor/AsmLabels.h"

#include <memory>

#include "compiler/frontend/symbols/Symbol.h"
#include "ide/editor/SynPicAsmSyn.h"

namespace vel::ide {

namespace {

// The line breaks of the text from `from` up to `to`; CR LF is one, also when a token ends
// between the two (an unclosed string takes the CR).
int32_t LineBreaks(std::string_view text, std::size_t from, std::size_t to) {
  int32_t breaks = 0;
  for (std::size_t i = from; i < to; ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++breaks;
  return breaks;
}

}  // namespace

// A token's line counts the line breaks of every token before it, strings included: an unclosed
// string takes the line break that ends it.
void ScanAsmLabels(std::string_view text, TAsmContainer& labels) {
  labels.Labels.Clear();
  TSynPicAsmSyn tokenizer;
  tokenizer.LoadText(text, 1);
  int32_t line = 1;
  std::size_t counted = 0;  // the text before it is counted in `line`
  TSymbol* open = nullptr;
  for (; !tokenizer.AtEnd(); tokenizer.ScanToken()) {
    const auto start = static_cast<std::size_t>(tokenizer.CurrentTokenStart());
    line += LineBreaks(text, counted, start);
    counted = start;
    const std::string token = tokenizer.CurrentTokenText();
    if (tokenizer.CurrentTokenKind() == TAsmTokenKind::tkLabel && token.starts_with('_')) {
      auto label = std::make_unique<TSymbol>();
      label->Name = token.substr(0, token.size() - 1);
      label->DeclLine = label->ScopeStartLine = line;
      label->DeclColumn = 0;
      label->SetKind(TSymbolKind::_skFunction);
      label->SetTypeKind(TSymbolTypeKind::_tkFunction);
      label->FuncPart = std::make_unique<TFuncContent>();
      open = label.get();
      const std::string name = label->Name;
      labels.Labels.AddObject(name, label.release());
    } else if (tokenizer.CurrentTokenKind() == TAsmTokenKind::tkComment &&
               token.find("; end of") != std::string::npos && open) {
      open->ScopeEndLine = line;
      open = nullptr;
    }
  }
}

}  // namespace vel::ide
