/*
 * Collects the web links, image links and active comments of a text by running the Pascal
 * tokenizer over it line by line; a token of one of these three kinds becomes a symbol in the
 * matching list.
 */
#include "ide/editor/CommentLinks.h"

#include <memory>

#include "compiler/frontend/source/SynPasSyn.h"
#include "compiler/frontend/symbols/Symbol.h"

namespace vel::ide {

namespace {

TStringList* ListOf(TCommentLinks& links, TTokenKind kind) {
  switch (kind) {
    case TTokenKind::tkHttp:
      return &links.WebLinks;
    case TTokenKind::tkImg:
      return &links.ImageLinks;
    case TTokenKind::tkAC:
      return &links.ActiveComments;
    default:
      return nullptr;
  }
}

}  // namespace

void ScanCommentLinks(std::string_view text, const std::string& fileName, TCommentLinks& links) {
  // The lists own their symbols, so pointers from an earlier scan must not be used after this.
  for (TStringList* list : {&links.WebLinks, &links.ImageLinks, &links.ActiveComments})
    while (list->Count() > 0) list->Delete(list->Count() - 1);
  TSynPasSyn tokenizer;
  int32_t line = 1;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    tokenizer.LoadText(text.substr(start, end - start), line);
    for (; !tokenizer.AtEnd(); tokenizer.ScanToken()) {
      TStringList* list = ListOf(links, tokenizer.CurrentTokenKind());
      if (!list) continue;
      auto symbol = std::make_unique<TSymbol>();
      symbol->Name = tokenizer.CurrentTokenText();
      symbol->DeclLine = line;
      symbol->DeclColumn = tokenizer.CurrentTokenStart() + 1;
      symbol->DeclFile = fileName;
      // Copied before the call, since arguments are evaluated in no fixed order and release()
      // could empty the pointer first.
      const std::string name = symbol->Name;
      list->AddObject(name, symbol.release());
    }
    if (end == text.size()) break;
    // CR LF counts as one break: in "a\r\nb" `end` is 1 and the next line starts at 3.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    ++line;
  }
}

}  // namespace vel::ide
