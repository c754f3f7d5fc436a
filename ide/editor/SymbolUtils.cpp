/*
 * Prepares symbols for display: BuildListHints fills in missing hint texts by the kind of symbol,
 * and CollectMemberSymbols turns nested members into one flat list. Both write into what they are
 * given, the symbols' HintText and the caller's list.
 */
#include "ide/editor/SymbolUtils.h"

#include <string>

#include "compiler/frontend/symbols/SymbolTexts.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// The unit's name in bold after the word "unit" in the type colour $608064.
std::string UnitHint(const TSymbol& unit) {
  // The colour goes into the text in decimal, 6324324, and again with a minus sign after the word.
  const std::string colour = std::to_string(0x608064);
  return " \\color{" + colour + "}unit  \\color{-" + colour + "} \\column{}\\style{+B}" + unit.Name +
         "\\style{-B}";
}

}  // namespace

void BuildListHints(const TStringList& symbols) {
  for (int i = 0; i < symbols.Count(); ++i) {
    auto* symbol = dynamic_cast<TSymbol*>(symbols.Objects(i));
    // A hint once built is kept, so it is built anew only after HintText has been emptied.
    if (symbol == nullptr || !symbol->HintText.empty()) continue;
    if (symbol->Kind == TSymbolKind::_skFunction)
      BuildRoutineHint(symbol);
    else if (symbol->Kind == TSymbolKind::_skUnit)
      symbol->HintText = UnitHint(*symbol);
    else
      BuildVariableHint(symbol);
  }
}

bool IsAnonymousStructSymbol(const TSymbol* symbol) {
  if (symbol == nullptr) return false;
  if (symbol->StorageType != TStorageType::_stRecord && symbol->StorageType != TStorageType::_stUnion)
    return false;
  return Trim(symbol->Name).empty() || symbol->Name.find("?au?") != std::string::npos;
}

TSymbolList& CollectMemberSymbols(TSymbol* symbol, TSymbolList& list) {
  const TSymbolList* members = symbol != nullptr ? GetMemberList(symbol) : nullptr;
  if (members == nullptr) return list;
  for (TSymbol* member : *members) {
    // The recursion puts inner members where the anonymous one stands: a, {b, c}, d gives a, b, c,
    // d.
    if (IsAnonymousStructSymbol(member)) {
      CollectMemberSymbols(member, list);
    } else if (member->StorageType == TStorageType::_stBitfield) {
      if (const TSymbolList* fields = GetMemberList(member))
        for (TSymbol* field : *fields)
          if (!field->Name.empty()) list.push_back(field);
    } else if (!member->Name.empty()) {
      list.push_back(member);
    }
  }
  return list;
}

}  // namespace vel::ide
