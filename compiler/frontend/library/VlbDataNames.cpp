// Data names whose deferred entries get their symbols on first demand.
#include "compiler/frontend/library/VlbDataNames.h"

namespace vel {

// An append keeps the index, which takes in new entries when asked.
int TVlbDataNames::AddObject(std::string s, TObject* obj) {
  return AddKeepingIndexes(std::move(s), obj);
}

// Compares only with the last library, so a run of entries from one library shares a single slot
// in FLibraries. The shared pointer keeps that library alive until Clear.
void TVlbDataNames::AddDeferred(const std::shared_ptr<TVlbLateLibrary>& library, std::size_t symbolIndex,
                                const std::string& name) {
  if (FLibraries.empty() || FLibraries.back() != library) FLibraries.push_back(library);
  const auto entry = static_cast<std::size_t>(AddKeepingIndexes(name, nullptr));
  // FLate runs parallel to the list, but AddObject leaves it alone. After two plain entries, a
  // deferred one at index 2 first pads FLate to size 2, so its record lands at 2.
  if (FLate.size() < entry) FLate.resize(entry);
  FLate.push_back(
      {.Library = static_cast<int32_t>(FLibraries.size() - 1), .Symbol = static_cast<uint32_t>(symbolIndex)});
}

// Null once the entry holds an object, so a resolved entry is handled like a plain one.
const TVlbDataNames::TLate* TVlbDataNames::LateAt(int index) const {
  const auto entry = static_cast<std::size_t>(index);
  return entry < FLate.size() && FLate[entry].Library >= 0 && !Objects(index) ? &FLate[entry] : nullptr;
}

TSymbol* TVlbDataNames::Symbol(int index) {
  const TLate* late = LateAt(index);
  if (!late) return static_cast<TSymbol*>(Objects(index));
  TSymbol* s = FLibraries[static_cast<std::size_t>(late->Library)]->SymbolAt(late->Symbol);
  // Storing the symbol ends the deferred state; a null result leaves the entry deferred, and the
  // next call asks the library again.
  PutObject(index, s);
  return s;
}

// Answers from the library without creating the symbol, as Address does.
const std::string& TVlbDataNames::AsmName(int index) const {
  if (const TLate* late = LateAt(index))
    return FLibraries[static_cast<std::size_t>(late->Library)]->AsmNameAt(late->Symbol);
  static const std::string none;
  const auto* s = static_cast<const TSymbol*>(Objects(index));
  return s ? s->AsmName : none;
}

int32_t TVlbDataNames::Address(int index) const {
  if (const TLate* late = LateAt(index))
    return FLibraries[static_cast<std::size_t>(late->Library)]->AddressAt(late->Symbol);
  const auto* s = static_cast<const TSymbol*>(Objects(index));
  return s ? s->Address : -1;
}

void TVlbDataNames::Reserve(int count) {
  TStringList::Reserve(count);
  FLate.reserve(static_cast<std::size_t>(count));
}

void TVlbDataNames::Clear() {
  TStringList::Clear();
  FLibraries.clear();
  FLate.clear();
  FIndex.Clear(!CaseSensitive());
  FStale = false;
}

int TVlbDataNames::IndexOf(std::string_view s) const {
  if (!FHashed) return TStringList::IndexOf(s);
  // Equality here means a mismatch: a folding index for a case-sensitive list, or the reverse.
  // Either way the index is emptied, and Update refills it.
  if (FStale || FIndex.FoldsCase() == CaseSensitive()) {
    FIndex.Clear(!CaseSensitive());
    FStale = false;
  }
  FIndex.Update(*this);
  return FIndex.Find(*this, s);
}

// Only marks the index, so several changes in a row cost one rebuild at the next hashed lookup.
void TVlbDataNames::Changed() {
  FStale = true;
}

}  // namespace vel
