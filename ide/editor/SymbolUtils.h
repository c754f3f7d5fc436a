// Symbol utilities of code insight: hint texts for a list of symbols and the members that code
// completion offers for a structured symbol.
#pragma once

#include "compiler/frontend/symbols/Symbol.h"

#include "platform/StringList.h"

namespace vel::ide {

// A letter, digit or underscore.
inline bool IsIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The symbol an entry of the list carries; nullptr for an entry without one.
inline TSymbol* SymbolAt(const TStringList& list, int index) {
  return dynamic_cast<TSymbol*>(list.Objects(index));
}

// Builds the hint text of every symbol of the list (entries carry their symbol) that has none.
void BuildListHints(const TStringList& symbols);

// A record or union whose trimmed name is empty or contains "?au?".
bool IsAnonymousStructSymbol(const TSymbol* symbol);

// Appends the members of a structured symbol (following its type links to the first member
// list): anonymous records and unions flattened in place, a bitfield as its named fields, any
// other named member as itself. Returns `list`.
TSymbolList& CollectMemberSymbols(TSymbol* symbol, TSymbolList& list);

}  // namespace vel::ide
