#include "ide/editor/CodeAssistant.h"

#include "compiler/frontend/symbols/SymbolTexts.h"
#include "ide/editor/BuiltinProposals.h"
#include "ide/editor/SymbolSearch.h"
#include "ide/editor/SymbolUtils.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr int MaxWordDepth = 64;  // members nested deeper than this are damage

const std::string& CompletionText(TSymbol* symbol) {
  if (symbol->HintText.empty()) {
    if (IsRoutineSymbol(symbol))
      BuildRoutineHint(symbol);
    else
      BuildVariableHint(symbol);
  }
  return symbol->HintText;
}

void OfferSymbol(TSymbol* symbol, TProposalLists& lists) {
  lists.Add(symbol->Name, CompletionText(symbol));
}

// The members of a record or union: the bits of a bit field, anonymous parts flattened.
void OfferMembers(TSymbol* record, TProposalLists& lists) {
  const TSymbolList* members = SymbolMembers(record);
  if (members == nullptr) return;
  for (TSymbol* member : *members) {
    if (member->StorageType == TStorageType::_stBitfield) {
      if (const TSymbolList* bits = SymbolMembers(member))
        for (TSymbol* bit : *bits)
          lists.Add(bit->Name.empty() ? bit->AsmName : bit->Name, CompletionText(bit));
    } else if (IsAnonymousStructSymbol(member)) {
      TSymbolList flat;
      for (TSymbol* inner : CollectMemberSymbols(member, flat)) OfferSymbol(inner, lists);
    } else {
      OfferSymbol(member, lists);
    }
  }
}

// The qualified expression before the caret: its members, or false when it is no record.
bool OfferQualified(const TSymbolSearch& search, const std::vector<std::string>& parts, int32_t caretLine,
                    TProposalLists& lists, bool& resolved) {
  TSymbol* symbol = search.ResolveAnonymousType(search.ResolveQualifiedName(parts, caretLine), caretLine);
  resolved = symbol != nullptr;
  if (symbol == nullptr) return true;
  if (symbol->TypeKind == TSymbolTypeKind::_tkArray && symbol->TypeLink != nullptr) {
    symbol = symbol->TypeLink;
    if (symbol->TypeKind == TSymbolTypeKind::_tkPointer) {
      const TSymbol* definition = FindTypeDefinition(symbol);
      symbol = definition != nullptr ? definition->TypeLink : nullptr;
      if (symbol == nullptr) return true;
    }
  }
  if (symbol->TypeKind != TSymbolTypeKind::_tkRecord && symbol->TypeKind != TSymbolTypeKind::_tkUnion)
    return false;
  OfferMembers(symbol, lists);
  return true;
}

void OfferUnqualified(const TSymbolSearch& search, std::string_view word, int32_t caretLine,
                      TProposalLists& lists) {
  // A record being declared on the caret line offers itself and its members first.
  TSymbolList onLine;
  search.FindSymbols({}, caretLine, sfCaretLine | sfAllGroups, &onLine);
  for (TSymbol* symbol : onLine) {
    if (!IsStructured(symbol) || !search.IsOwnSymbol(*symbol)) continue;
    TSymbol* record = search.ResolveAnonymousType(symbol, caretLine);
    if (record->DeclLine == caretLine) OfferSymbol(record, lists);
    if (const TSymbolList* members = SymbolMembers(record))
      for (TSymbol* member : *members) OfferSymbol(member, lists);
    break;
  }
  for (const TBuiltinProposal& proposal : BuiltinProposals()) lists.Add(proposal.Insert, proposal.Display);
  TSymbolList found;
  search.FindSymbols(word, caretLine, sfAllGroups, &found);
  for (TSymbol* symbol : found) {
    if (symbol->Kind != TSymbolKind::_skDirective)
      OfferSymbol(symbol, lists);
    else if (IsDefineLine(*symbol))
      lists.Add(symbol->AsmName, CompletionText(symbol));
  }
}

void CollectWords(TSymbol* symbol, TStringList& words, int depth);

void AddParamWords(TSymbol* function, TStringList& words, int depth) {
  if (function == nullptr || !function->FuncPart) return;
  for (TSymbol* param : *function->FuncPart->Params) CollectWords(param, words, depth + 1);
}

void CollectWords(TSymbol* symbol, TStringList& words, int depth) {
  if (symbol == nullptr || depth > MaxWordDepth) return;
  if (symbol->Kind == TSymbolKind::_skDirective) {
    if (!IsDefineLine(*symbol)) return;
    std::string text = Trim(Trim(symbol->Name).substr(7));
    std::string name = text.substr(0, text.find_first_of(" \t"));
    name = name.substr(0, name.find('('));
    symbol->AsmName = name;
    words.Add(name);
    return;
  }
  words.Add(symbol->Name);
  if (symbol->Name.empty()) return;
  if (symbol->TypeKind == TSymbolTypeKind::_tkRecord || symbol->TypeKind == TSymbolTypeKind::_tkUnion) {
    if (const TSymbolList* members = SymbolMembers(symbol)) {
      for (TSymbol* member : *members) {
        if (member->StorageType == TStorageType::_stBitfield) {
          if (const TSymbolList* bits = SymbolMembers(member))
            for (TSymbol* bit : *bits) CollectWords(bit, words, depth + 1);
        } else if (member != symbol) {
          CollectWords(member, words, depth + 1);
        }
      }
    }
  }
  if (IsFunctionTyped(symbol)) {
    TSymbol* function = FindFunctionType(symbol);
    const TSymbol* result = function != nullptr ? function->TypeLink : nullptr;
    if (result != nullptr && result->TypeKind != TSymbolTypeKind::_tkVoid) words.Add("result");
    if (symbol->Kind == TSymbolKind::_skType) AddParamWords(function, words, depth);
  }
  if (symbol->TypeKind == TSymbolTypeKind::_tkPointer) {
    const TSymbol* definition = FindTypeDefinition(symbol);
    TSymbol* target = definition != nullptr ? definition->TypeLink : nullptr;
    if (target != nullptr && target->TypeKind == TSymbolTypeKind::_tkFunction)
      AddParamWords(FindFunctionType(target), words, depth);
  }
}

}  // namespace

void TProposalLists::Add(std::string insert, std::string display) {
  Insert.push_back(std::move(insert));
  Display.push_back(std::move(display));
}

bool BuildCodeAssistant(const TSymbolSearch& search, std::string_view lineText, int32_t caretLine,
                        int32_t caretColumn, TProposalLists& lists) {
  const std::size_t before = caretColumn > 1 ? static_cast<std::size_t>(caretColumn - 1) : 0;
  if (before > 0 && before <= lineText.size() && lineText[before - 1] == '^') return false;
  const TQualifiedWord scanned = ScanQualifiedWord(lineText, caretColumn);
  if (!scanned.Parts.empty()) {
    bool resolved = false;
    if (OfferQualified(search, scanned.Parts, caretLine, lists, resolved) || !resolved) return true;
  }
  OfferUnqualified(search, scanned.Word, caretLine, lists);
  return true;
}

TParamHint ParamHintAt(const TSymbolSearch& search, std::string_view lineText, int32_t caretColumn) {
  TParamHint hint;
  std::size_t i =
      std::min<std::size_t>(caretColumn > 1 ? static_cast<std::size_t>(caretColumn - 1) : 0, lineText.size());
  int32_t counter = 0;
  std::string name;
  while (i > 0) {
    const char c = lineText[i - 1];
    if (c == ',' || c == ';') {
      ++counter;
      --i;
    } else if (c == ')') {
      int depth = 0;
      for (; i > 0; --i) {
        if (lineText[i - 1] == ')') ++depth;
        if (lineText[i - 1] == '(' && --depth == 0) break;
      }
      if (i > 0) --i;
    } else if (c == '(') {
      const std::size_t open = i - 1;
      std::size_t end = open;
      while (end > 0 && !IsIdentChar(lineText[end - 1]) && lineText[end - 1] != ',' &&
             lineText[end - 1] != ';')
        --end;
      std::size_t start = end;
      while (start > 0 && IsIdentChar(lineText[start - 1])) --start;
      if (start < end) {
        name = LowerCase(lineText.substr(start, end - start));
        TSymbolSearch::TResume resume;
        if (TSymbol* routine = search.FindRoutineSymbol(name, nullptr, resume)) {
          if (routine->TypeKind == TSymbolTypeKind::_tkPointer) {
            const TSymbol* definition = FindTypeDefinition(routine);
            TSymbol* target = definition != nullptr ? definition->TypeLink : nullptr;
            routine = target != nullptr ? FindFunctionType(target) : nullptr;
            if (routine == nullptr || !routine->FuncPart) return hint;
          }
          if (routine->ParamHint.empty() && routine->FuncPart) vel::BuildParamHint(routine);
          hint.Shown = true;
          hint.Index = counter;
          hint.Params = routine->ParamHint.empty() ? "\"* no parameters expected *\"" : routine->ParamHint;
          return hint;
        }
      }
      i = open;
    } else {
      --i;
    }
  }
  if (name.empty()) return hint;
  hint.Shown = true;
  hint.Index = counter;
  hint.Params = BuiltinParamHint(name);
  return hint;
}

std::vector<std::string> SplitParamStrings(std::string_view params) {
  std::vector<std::string> strings;
  std::size_t at = 0;
  while ((at = params.find('"', at)) != std::string_view::npos) {
    const std::size_t end = params.find('"', at + 1);
    if (end == std::string_view::npos) break;
    strings.emplace_back(params.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return strings;
}

bool IsDefineLine(const TSymbol& symbol) {
  return symbol.Kind == TSymbolKind::_skDirective && StartsText("#define", Trim(symbol.Name));
}

void CollectSymbolWords(TSymbol* symbol, TStringList& words) {
  CollectWords(symbol, words, 0);
}

}  // namespace vel::ide
