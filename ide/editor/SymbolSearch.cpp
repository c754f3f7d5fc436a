/*
 * Finds symbols by name for the editor, either the first equal name or all names beginning with a
 * word, and follows qualified names to the member they denote. FindSymbols is the centre: its
 * steps run over the explorer groups and the project's library lists, and in collect mode the hits
 * gather in a TNameSpacedList that is copied out at the end. ResolveQualifiedName takes parts in
 * the order ScanQualifiedWord leaves them, looks up the first identifier with FindSymbols and
 * walks on through FindMember. The caller must set Groups first, since without them FindSymbols
 * finds nothing, not even in the library lists.
 */
#include "ide/editor/SymbolSearch.h"

#include <functional>

#include "compiler/frontend/project/Project.h"
#include "ide/editor/SymbolUtils.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Bounds the walk in ResolveAnonymousType, so a chain of type links that leads back to itself
// still ends.
constexpr int MaxLinkSteps = 10000;  // type links followed at most

// Only the top level is compared; nodes nested deeper are not looked at.
const TExplorerNode* FindGroup(const TExplorerNodes& groups, std::string_view caption) {
  for (const TExplorerNode& node : groups)
    if (SameText(node.Caption, caption)) return &node;
  return nullptr;
}

// The compared text of a symbol: its name, or a directive's defined name.
const std::string& MatchText(const TSymbol& symbol) {
  return symbol.Kind == TSymbolKind::_skDirective ? symbol.AsmName : symbol.Name;
}

bool WithinBody(const TSymbol& routine, int32_t line) {
  return routine.DeclLine <= line && line <= routine.ScopeEndLine;
}

}  // namespace

// The setting goes to all four lists so that they compare alike; the field only serves the getter.
void TNameSpacedList::SetCaseSensitive(bool caseSensitive) {
  FCaseSensitive = caseSensitive;
  for (TStringList* list : {&FMain, &FTags, &FTypes, &FUnits}) list->SetCaseSensitive(caseSensitive);
}

void TNameSpacedList::SetDuplicates(TDuplicates duplicates) {
  FDuplicates = duplicates;
  for (TStringList* list : {&FMain, &FTags, &FTypes, &FUnits}) list->Duplicates = duplicates;
}

void TNameSpacedList::SetSorted(bool sorted) {
  FSorted = sorted;
  for (TStringList* list : {&FMain, &FTags, &FTypes, &FUnits}) list->SetSorted(sorted);
}

// Tags, types and units have lists of their own, so a tag and a variable of the same name do not
// displace each other when duplicates are ignored.
TStringList& TNameSpacedList::ListOf(const TSymbol& symbol) {
  switch (symbol.Kind) {
    case TSymbolKind::_skTag:
      return FTags;
    case TSymbolKind::_skType:
      return FTypes;
    case TSymbolKind::_skUnit:
      return FUnits;
    default:
      return FMain;
  }
}

void TNameSpacedList::Add(TSymbol* symbol) {
  if (symbol == nullptr) return;
  // A sorted list keeps the duplicates mode; an unsorted one accepts every entry.
  ListOf(*symbol).AddObject(symbol->Name, symbol);
}

// Appends to what the list already holds. Add files no null symbol, so the entries are used
// without a check.
void TNameSpacedList::CopyTo(TSymbolList& list) const {
  // Starts at the old end, so without a local or parameter in the main list the other locals go
  // before everything appended here.
  std::size_t localsEnd = list.size();
  for (int i = 0; i < FMain.Count(); ++i) {
    TSymbol* symbol = SymbolAt(FMain, i);
    list.push_back(symbol);
    if (symbol->ScopeClass == TScopeClass::_scpLocal || symbol->ScopeClass == TScopeClass::_scpParameter)
      localsEnd = list.size();
  }
  for (const TStringList* names : {&FTags, &FTypes, &FUnits}) {
    for (int i = 0; i < names->Count(); ++i) {
      TSymbol* symbol = SymbolAt(*names, i);
      // The insert position does not advance: with a local a and a global g in the main list and
      // the local tags t1 and t2, the result is a, t2, t1, g.
      if (symbol->ScopeClass == TScopeClass::_scpLocal)
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(localsEnd), symbol);
      else
        list.push_back(symbol);
    }
  }
}

TQualifiedWord ScanQualifiedWord(std::string_view lineText, int32_t column) {
  TQualifiedWord result;
  // The caret column is clamped into the text: column 1 or less leaves nothing to scan, and a
  // column past the end scans from the end.
  std::size_t i =
      std::min<std::size_t>(column > 1 ? static_cast<std::size_t>(column - 1) : 0, lineText.size());
  const std::size_t end = i;
  while (i > 0 && IsIdentChar(lineText[i - 1])) --i;
  result.Word = std::string(lineText.substr(i, end - i));
  // Each round takes the marks and then the identifier in front of them. For "p^.x" with the caret
  // at the end, Word is "x" and Parts becomes "^", "p".
  for (;;) {
    bool afterMark = false;
    if (i > 0 && lineText[i - 1] == '.') {
      --i;
      afterMark = true;
    }
    while (i > 0 && lineText[i - 1] == '^') {
      result.Parts.emplace_back("^");
      --i;
      afterMark = true;
    }
    // An index made of identifier characters is stepped over with its brackets, so "a[i].b" gives
    // the part "a" and the index is lost.
    if (i > 0 && lineText[i - 1] == ']') {
      --i;
      while (i > 0 && IsIdentChar(lineText[i - 1])) --i;
      if (i > 0) --i;
    }
    std::size_t start = i;
    while (start > 0 && IsIdentChar(lineText[start - 1])) --start;
    // A mark without an identifier in front of it, as in "f(x).y", leaves a qualifier that cannot
    // be resolved, so all parts are dropped. Without a mark the expression simply began here and
    // the parts stay.
    if (start == i) {
      if (afterMark) result.Parts.clear();
      break;
    }
    result.Parts.push_back(LowerCase(lineText.substr(start, i - start)));
    i = start;
  }
  return result;
}

TSymbolList* SymbolMembers(TSymbol* symbol) {
  return symbol != nullptr ? GetMemberList(symbol) : nullptr;
}

bool IsStructured(const TSymbol* symbol) {
  return symbol != nullptr &&
         (symbol->TypeKind == TSymbolTypeKind::_tkRecord || symbol->TypeKind == TSymbolTypeKind::_tkUnion ||
          symbol->TypeKind == TSymbolTypeKind::_tkBitfield);
}

bool IsRoutineSymbol(const TSymbol* symbol) {
  return symbol != nullptr && symbol->Kind == TSymbolKind::_skFunction;
}

// Compares file names without their folders. A symbol with no declaring file never counts as the
// edited unit's own.
bool TSymbolSearch::IsOwnSymbol(const TSymbol& symbol) const {
  return !symbol.DeclFile.empty() && SameText(ExtractFileName(symbol.DeclFile), ExtractFileName(EditedFile));
}

// A structured symbol is on the line when one of its members is, searched recursively; its own
// DeclLine is not compared. The symbol must not be null.
bool TSymbolSearch::DeclaredOnLine(TSymbol* symbol, int32_t caretLine) {
  if (!IsStructured(symbol)) return symbol->DeclLine == caretLine;
  const TSymbolList* members = SymbolMembers(symbol);
  if (members == nullptr) return false;
  // Skipping the symbol itself keeps a member list that contains its owner from recursing without
  // end.
  for (TSymbol* member : *members)
    if (member != symbol && DeclaredOnLine(member, caretLine)) return true;
  return false;
}

// Tests one candidate. A symbol is returned only in first-match mode; in collect mode a hit goes
// into the list and the result is null, so the caller goes on.
TSymbol* TSymbolSearch::MatchSymbol(TSymbol* symbol, std::string_view word, uint16_t flags,
                                    TNameSpacedList& list, int32_t caretLine) {
  if (symbol == nullptr) return nullptr;
  const std::string& text = MatchText(*symbol);
  const bool onLine = (flags & sfCaretLine) == 0 || DeclaredOnLine(symbol, caretLine);
  if ((flags & sfFirstMatch) != 0) {
    if (!SameText(text, word) || !onLine) return nullptr;
    list.Add(symbol);
    return symbol;
  }
  // An empty word matches every name, so collecting with it lists all that the flags admit.
  if ((word.empty() || StartsText(word, text)) && onLine) list.Add(symbol);
  return nullptr;
}

TSymbol* TSymbolSearch::SearchExplorerGroup(std::string_view group, std::string_view word, uint16_t flags,
                                            TNameSpacedList& list, int32_t caretLine) const {
  const TExplorerNode* node = FindGroup(*Groups, group);
  if (node == nullptr) return nullptr;
  const bool first = (flags & sfFirstMatch) != 0;
  TSymbol* fallback = nullptr;
  for (const TExplorerNode& child : node->Children) {
    TSymbol* symbol = child.Symbol;
    if (symbol == nullptr) continue;
    if (!IsRoutineSymbol(symbol)) {
      if (TSymbol* hit = MatchSymbol(symbol, word, flags, list, caretLine); first && hit) return hit;
      continue;
    }
    // Parameters, locals and local types are visible only while the caret is in the routine, and
    // they are tried before the routine's own name.
    if (symbol->FuncPart && WithinBody(*symbol, caretLine)) {
      const TFuncContent& part = *symbol->FuncPart;
      for (const auto* locals : {part.Params.get(), part.Locals.get(), part.LocalTypes.get()})
        for (TSymbol* local : *locals)
          if (TSymbol* hit = MatchSymbol(local, word, flags, list, caretLine); first && hit) return hit;
    }
    // In first-match mode an equal routine name is only remembered, so a matching local of a
    // routine further down still wins. The first such routine is kept.
    if (first) {
      if (fallback == nullptr && SameText(symbol->Name, word)) fallback = symbol;
    } else if (StartsText(word, symbol->Name)) {
      list.Add(symbol);
    }
  }
  if (fallback != nullptr) list.Add(fallback);
  return fallback;
}

TSymbol* TSymbolSearch::SearchLibraryList(const TStringList& names, bool backwards, std::string_view word,
                                          uint16_t flags, TNameSpacedList& list, int32_t caretLine) const {
  const int count = names.Count();
  for (int k = 0; k < count; ++k) {
    TSymbol* symbol = SymbolAt(names, backwards ? count - 1 - k : k);
    // The explorer groups already cover the edited unit, so its own symbols are passed over here.
    if (symbol == nullptr || IsOwnSymbol(*symbol)) continue;
    if (TSymbol* hit = MatchSymbol(symbol, word, flags, list, caretLine); hit && (flags & sfFirstMatch) != 0)
      return hit;
  }
  return nullptr;
}

TSymbol* TSymbolSearch::FindSymbols(std::string_view word, int32_t caretLine, uint16_t flags,
                                    TSymbolList* list) const {
  if (Groups == nullptr) return nullptr;
  const bool first = (flags & sfFirstMatch) != 0;
  if (!first && list == nullptr) return nullptr;
  // Flags without a group bit mean all groups: sfFirstMatch alone, 0x0001, becomes 0x0009.
  if ((flags & sfGroupBits) == 0) flags |= sfAllGroups;
  TNameSpacedList found;
  if ((flags & sfPlainList) == 0) {
    found.SetDuplicates(TDuplicates::dupIgnore);
    found.SetSorted(true);
    found.SetCaseSensitive(CaseSensitive);
  }
  const auto wanted = [flags](uint16_t bit) { return (flags & (bit | sfAllGroups)) != 0; };
  // The order is the precedence in first-match mode: functions with their locals, globals and
  // types of the edited unit come before the library lists, externs and uses last. The steps are
  // callables, so those after a hit are not run.
  const std::function<TSymbol*()> steps[] = {
      [&] {
        return wanted(sfFunctions) ? SearchExplorerGroup("Functions", word, flags, found, caretLine)
                                   : nullptr;
      },
      [&] {
        return wanted(sfGlobals) ? SearchExplorerGroup("Globals", word, flags, found, caretLine) : nullptr;
      },
      [&] { return wanted(sfTypes) ? SearchExplorerGroup("Types", word, flags, found, caretLine) : nullptr; },
      [&] {
        return Project && wanted(sfLibraryData)
                   ? SearchLibraryList(Project->DataNames, true, word, flags, found, caretLine)
                   : nullptr;
      },
      [&] {
        return Project && wanted(sfLibraryRoutines)
                   ? SearchLibraryList(Project->RoutineNames, false, word, flags, found, caretLine)
                   : nullptr;
      },
      [&] {
        return Project && wanted(sfLibraryTypes)
                   ? SearchLibraryList(Project->TypeNames, false, word, flags, found, caretLine)
                   : nullptr;
      },
      [&] {
        return wanted(sfExterns) ? SearchExplorerGroup("Externs", word, flags, found, caretLine) : nullptr;
      },
      [&] { return wanted(sfUses) ? SearchExplorerGroup("Uses", word, flags, found, caretLine) : nullptr; },
  };
  for (const auto& step : steps)
    if (TSymbol* hit = step(); first && hit) return hit;
  if (!first) found.CopyTo(*list);
  return nullptr;
}

// Swaps a symbol for the one found under the Name of a link in its type chain whose AsmName begins
// with "?fake". Otherwise the symbol comes back unchanged.
TSymbol* TSymbolSearch::ResolveAnonymousType(TSymbol* symbol, int32_t caretLine) const {
  if (symbol == nullptr) return nullptr;
  const bool chained = symbol->StorageType == TStorageType::_stNamedType ||
                       (symbol->TypeLink && symbol->TypeLink->StorageType == TStorageType::_stNamedType);
  if (!chained) return symbol;
  TSymbol* link = symbol->TypeLink;
  for (int step = 0; link != nullptr && step < MaxLinkSteps; ++step, link = link->TypeLink) {
    if (!StartsText("?fake", link->AsmName)) continue;
    if (TSymbol* found = FindSymbols(link->Name, caretLine, sfFirstMatch | sfAllGroups, nullptr))
      return found;
    // Only the first such link is tried.
    break;
  }
  return symbol;
}

TSymbol* TSymbolSearch::FindMember(TSymbol* record, std::string_view name) {
  const TSymbolList* members = SymbolMembers(record);
  if (members == nullptr) return nullptr;
  // A direct member returns at once, while a hit inside a bitfield or an anonymous part is only
  // remembered, so a direct member further down still wins. Among nested hits the last one stays.
  TSymbol* nested = nullptr;
  for (TSymbol* member : *members) {
    if (SameText(member->Name, name)) return member;
    if (member->StorageType == TStorageType::_stBitfield) {
      if (const TSymbolList* bits = SymbolMembers(member))
        for (TSymbol* bit : *bits)
          if (SameText(bit->Name, name)) nested = bit;
    } else if (IsAnonymousStructSymbol(member)) {
      TSymbolList flat;
      for (TSymbol* inner : CollectMemberSymbols(record, flat))
        if (SameText(inner->Name, name)) nested = inner;
    }
  }
  return nested;
}

// Works from the back, since the last part is the first identifier: for "^", "p" it looks up p and
// then applies "^".
TSymbol* TSymbolSearch::ResolveQualifiedName(std::vector<std::string> parts, int32_t caretLine) const {
  if (parts.empty()) return nullptr;
  const std::string head = parts.back();
  parts.pop_back();
  TSymbol* symbol = nullptr;
  // A "*" resolves the remaining parts first and takes what that pointer points to. Clearing the
  // parts keeps the loop below from applying them a second time.
  if (head == "*") {
    TSymbol* pointer = ResolveQualifiedName(parts, caretLine);
    parts.clear();
    if (pointer == nullptr || pointer->TypeKind != TSymbolTypeKind::_tkPointer ||
        pointer->TypeLink == nullptr)
      return nullptr;
    symbol = pointer->TypeLink;
  } else {
    symbol = FindSymbols(head, caretLine, sfFirstMatch | sfAllGroups, nullptr);
  }
  if (!parts.empty()) symbol = ResolveAnonymousType(symbol, caretLine);
  if (IsTypedInstance(symbol)) symbol = symbol->TypeLink;
  for (auto part = parts.rbegin(); part != parts.rend() && symbol != nullptr; ++part) {
    if (symbol->TypeKind == TSymbolTypeKind::_tkRecord || symbol->TypeKind == TSymbolTypeKind::_tkUnion) {
      symbol = FindMember(symbol, *part);
    } else if (symbol->TypeKind == TSymbolTypeKind::_tkPointer) {
      // A pointer can only be dereferenced; a member name directly after it ends the search
      // without a result.
      if (*part != "^" && *part != "->") return nullptr;
      const TSymbol* definition = FindTypeDefinition(symbol);
      symbol = definition != nullptr ? definition->TypeLink : nullptr;
    }
  }
  return symbol;
}

std::vector<std::string> TSymbolSearch::GetTypeNames() const {
  std::vector<std::string> names;
  if (Groups == nullptr) return names;
  if (const TExplorerNode* types = FindGroup(*Groups, "Types"))
    for (const TExplorerNode& child : types->Children)
      if (child.Symbol != nullptr) names.push_back(child.Symbol->Name);
  return names;
}

// Returns one match per call, so repeated calls with the same resume give match after match until
// null. Resume holds plain indices: the tree and the lists must not change between the calls.
TSymbol* TSymbolSearch::FindRoutineSymbol(std::string_view name, const TSymbol* excluded,
                                          TResume& resume) const {
  std::vector<const TExplorerNode*> order;
  // Flattens the tree with each parent before its children, so a single index can mark the place.
  const std::function<void(const TExplorerNodes&)> walk = [&](const TExplorerNodes& nodes) {
    for (const TExplorerNode& node : nodes) {
      order.push_back(&node);
      walk(node.Children);
    }
  };
  if (Groups != nullptr) walk(*Groups);
  for (; resume.Node < static_cast<int>(order.size()); ++resume.Node) {
    const TExplorerNode& node = *order[static_cast<std::size_t>(resume.Node)];
    if (node.Symbol != nullptr && node.Symbol != excluded && SameText(node.Caption, name)) {
      // Moves past the match; otherwise the next call would return the same node again.
      ++resume.Node;
      return node.Symbol;
    }
  }
  if (Project == nullptr) return nullptr;
  const std::pair<const TStringList*, int*> lists[] = {
      {&Project->DataNames, &resume.Data},
      {&Project->RoutineNames, &resume.Routines},
      {&Project->TypeNames, &resume.Types},
  };
  for (const auto& [names, at] : lists) {
    for (; *at < names->Count(); ++*at) {
      TSymbol* symbol = SymbolAt(*names, *at);
      if (symbol != nullptr && symbol != excluded && !IsOwnSymbol(*symbol) && SameText(symbol->Name, name)) {
        ++*at;
        return symbol;
      }
    }
  }
  return nullptr;
}

}  // namespace vel::ide
