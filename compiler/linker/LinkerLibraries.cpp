// Library loading and symbol resolution: per-library segments, the global table, externs,
// aliases and the routines referenced by address.
#include <algorithm>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/linker/LinkHelpers.h"
#include "compiler/linker/P16P18Linker.h"
#include "platform/FileNames.h"
#include "platform/IntObject.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

// The bound makes a chain of owners that leads back to itself end with an error instead of endless
// recursion.
constexpr int AliasChainLimit = 1000;

// An owner that is a routine marks a parameter or local, not an alias, so alias resolution stops
// there.
bool IsRoutine(const TSymbol* symbol) {
  return symbol && symbol->Kind == TSymbolKind::_skFunction;
}

// A bit that resolves to nothing or to itself keeps its own position.
void TakeBitPosition(TSymbol& sbit) {
  const TSymbol* holder = ResolveBitAlias(&sbit);
  if (!holder || holder == &sbit) return;
  sbit.BitNumber = holder->BitNumber;
  sbit.BitWidth = holder->BitWidth;
}

}  // namespace

// ---- loading ----

void TP16P18Linker::LoadLibraries(const TStringList& libraries) {
  FLibraryFiles = libraries;
  FReader->ClearEntryRoutines();
  // Used libraries are only collected while the project's own are read. They are loaded after the
  // loop, when IsLoaded already knows the project's files, so one that another library uses is not
  // loaded twice.
  TFoundLibraries found;
  for (int i = 0; i < libraries.Count(); ++i) {
    const std::string& file = libraries[i];
    // Registration comes before loading, so that the stored start and the new segments lie ahead
    // of what this library adds.
    RegisterLibrary(file);
    if (ReadLibraryInfo(file) != 0) break;
    CheckSourceName(file);
    // The error count also catches a mismatch found by CheckSourceName, which returns nothing.
    if (!LoadLibraryFile(file) || FErrorCount != 0) break;
    CheckUsedLibraries(FReader->LibraryNames, found);
    FSourceNames.AddStrings(FReader->UnitNames);
    AddLoaded(file);
  }
  LoadUsedLibraries(found);
}

int32_t TP16P18Linker::RegisterLibrary(const std::string& fileName) {
  const std::string name = ExtractFileName(fileName);
  FSymbols.AddLibrary(name);
  FExterns.AddLibrary(name);
  FSourceNames.AddLibrary(name);
  // A library's address-taken indexes run from this start to the start of the next library; one
  // that adds none has an empty range.
  FAddressTakenStarts.AddObject(name, IntToObject(static_cast<intptr_t>(FAddressTakenIndexes.size())));
  return 0;
}

// A file that is missing or not a library is reported here; the result counts those errors.
int32_t TP16P18Linker::ReadLibraryInfo(const std::string& fileName) {
  if (FReader->ReadGeneralInfo(fileName) != 0) {
    if (FileExists(fileName))
      Error(TLinkMessage::Text, 0, ExtractFileName(fileName),
            "Library file '" + fileName + "' is damaged or of another format");
    else
      Error(TLinkMessage::FileNotFound, 0, "", fileName);
    return 1;
  }
  const std::string name = ExtractFileName(fileName);
  // The first library with a positive address decides. A second one is reported even if its
  // address is equal, but the result stays 0.
  if (FReader->OrgAllAddress > 0) {
    if (FOrgAll <= 0)
      FOrgAll = FReader->OrgAllAddress;
    else
      Error(TLinkMessage::Redefinition, 1, name, "OrgAll address redefined");
  }
  // These switches are only ever turned on here: one library that asks for it is enough for the
  // whole link.
  if (FReader->ContextSavingOff) FDisableContextSaving = true;
  if (FReader->ReentrancyCheckOff) FReentrancyCheckOff = true;
  ReadHandlerTableSize(fileName);
  return 0;
}

void TP16P18Linker::ReadHandlerTableSize(const std::string& fileName) {
  const int32_t size = FReader->HandlerTableSize;
  if (size <= 0) return;
  // The first positive size is kept: with sizes 32 and then 64, the table stays at 32 and the
  // second gives an error.
  if (FHandlerTableSize <= 0) {
    FHandlerTableSize = size;
    FHandlerTableCapacity = size;
  } else {
    Error(TLinkMessage::Redefinition, 1, ExtractFileName(fileName), "Handler Table size redefined");
  }
}

void TP16P18Linker::CheckSourceName(const std::string& fileName) {
  const std::string name = ExtractFileName(fileName);
  const std::string& source = FReader->SourceName;
  // The names are compared without folder and extension. Only the project's own libraries are
  // checked, not those they use.
  if (SameText(ExtractBareFileName(name), ExtractBareFileName(source))) return;
  Error(TLinkMessage::Text, 0, source,
        "object file name [" + name + "]  does not match source file name [" + source + "]");
}

bool TP16P18Linker::LoadLibraryFile(const std::string& path) {
  if (FReader->LoadLibrary(path) == 0) return true;
  Error(TLinkMessage::Text, 0, ExtractFileName(path),
        "Library file '" + path + "' is damaged or of another format");
  return false;
}

bool TP16P18Linker::CheckUsedLibraries(const TStringList& names, TFoundLibraries& found) {
  bool missing = false;
  for (int i = 0; i < names.Count(); ++i) {
    const std::string path = FProject->FindInSearchPaths(names[i]);
    if (path.empty()) {
      Error(TLinkMessage::FileNotFound, 1, "", names[i]);
      // A missing library does not end the loop, so all missing names are reported in one pass.
      missing = true;
    } else if (found.Folded.insert(LowerCase(path)).second) {
      // The lower-cased path in Folded decides whether a library is new, while Paths keeps its
      // spelling. This also ends the walk when two libraries use each other, as neither is added
      // again.
      found.Paths.push_back(path);
    }
  }
  return missing;
}

// The list grows while it is walked: each library's own used libraries join it.
void TP16P18Linker::LoadUsedLibraries(TFoundLibraries& found) {
  for (std::size_t i = 0; i < found.Paths.size(); ++i) {
    // A copy, not a reference: CheckUsedLibraries appends to the same vector and may move its
    // storage.
    const std::string path = found.Paths[i];
    if (IsLoaded(path)) continue;
    RegisterLibrary(path);
    if (ReadLibraryInfo(path) == 0 && LoadLibraryFile(path)) {
      CheckUsedLibraries(FReader->LibraryNames, found);
      FSourceNames.AddStrings(FReader->UnitNames);
    }
    // A library that failed to load is recorded too, so that another path with the same file name
    // does not bring a second attempt.
    AddLoaded(path);
  }
}

// Libraries are told apart by file name: their segments are selected by it.
bool TP16P18Linker::IsLoaded(std::string_view path) const {
  return FLoadedByName.contains(LowerCase(ExtractFileName(path)));
}

void TP16P18Linker::AddLoaded(const std::string& path) {
  FLoadedLibraries.Add(path);
  // The first path loaded under a file name stays, and LibraryPath returns that one.
  FLoadedByName.try_emplace(LowerCase(ExtractFileName(path)), path);
}

// The library file of a source: one this link loaded, else the first in the search paths.
std::string TP16P18Linker::LibraryPath(std::string_view sourceName) const {
  // A source "main.c" is looked up as "main.vlb".
  const std::string name = ChangeFileExt(ExtractFileName(sourceName), ".vlb");
  if (const auto loaded = FLoadedByName.find(LowerCase(name)); loaded != FLoadedByName.end()) return loaded->second;
  return FProject->FindInSearchPaths(name);
}

// Record indexes are relative to one library. This sets the segments that SymbolAt and ExternAt
// count from, so it must be called before OperandSymbol is used for that library's records.
void TP16P18Linker::SelectLibrary(std::string_view sourceName) {
  FSelectedLibrary = sourceName;
  FSymbols.SelectLibrary(sourceName);
  FExterns.SelectLibrary(sourceName);
}

// ---- symbols ----

int32_t TP16P18Linker::BuildGlobalTable() {
  // There is one slot per symbol, but only the slot at a name's first position is filled, with the
  // index of the global symbol. If "x" is a local at position 3 and a global at 7, slot 3 holds 7;
  // -1 means the name has no global.
  FGlobals.assign(static_cast<std::size_t>(FSymbols.Count()), -1);
  const std::vector<int32_t>& firstOfName = FirstPositionsOfNames();
  for (int i = 0; i < FSymbols.Count(); ++i) {
    auto* symbol = static_cast<TSymbol*>(FSymbols.Items(i));
    // Symbols with an owner are locals, parameters or aliases and stay out of the table, except
    // bits, which are global although they have one.
    if (symbol->Owner && symbol->TypeKind != TSymbolTypeKind::_tkSbit) continue;
    if (symbol->AsmName.empty()) continue;
    // Every name has a first symbol: this one's, or an earlier one of the same name.
    int32_t& global = FGlobals[static_cast<std::size_t>(firstOfName[static_cast<std::size_t>(i)])];
    if (global < 0) {
      global = i;
      continue;
    }
    auto* other = static_cast<TSymbol*>(FSymbols.Items(global));
    // A bit may be declared in several libraries, provided both declarations lead to the same bit
    // number of the same target.
    const bool sameBit = symbol->TypeKind == TSymbolTypeKind::_tkSbit &&
                         other->TypeKind == TSymbolTypeKind::_tkSbit &&
                         ResolveBitAlias(symbol)->BitNumber == ResolveBitAlias(other)->BitNumber &&
                         SameName(ResolveAliasTarget(symbol)->AsmName, ResolveAliasTarget(other)->AsmName);
    if (sameBit) continue;
    Error(TLinkMessage::Redefinition, symbol->DeclLine, symbol->DeclFile,
          symbol->Name + " [" + symbol->DeclFile + "] '. '" + symbol->Name, other->DeclFile);
  }
  // This is the count for the whole link so far, not just the redefinitions found here.
  return FErrorCount;
}

TSymbol* TP16P18Linker::ResolveExtern(TSymbol* symbol) const {
  return symbol ? FindGlobal(symbol->AsmName) : nullptr;
}

// Indexes come from library files: summed wide, so a damaged one cannot overflow.
TSymbol* TP16P18Linker::SymbolAt(int32_t index) const {
  const int64_t at = int64_t{FSymbols.BaseOffset} + index;
  if (index < 0 || at >= FSymbols.Count()) return nullptr;
  return static_cast<TSymbol*>(FSymbols.Items(static_cast<int>(at)));
}

TSymbol* TP16P18Linker::ExternAt(int32_t index, bool report) {
  // Extern indexes are negative and count down from -1: with a base offset of 40, index -1 is
  // entry 40 and index -3 is entry 42.
  const int64_t at = int64_t{FExterns.BaseOffset} + (int64_t{-1} - index);
  if (index >= 0 || at >= FExterns.Count()) return nullptr;
  auto* item = static_cast<TSymbol*>(FExterns.Items(static_cast<int>(at)));
  // An unresolved extern is reported but still returned, so null from here means an index that is
  // out of range.
  if (report && IsExtern(item))
    Error(TLinkMessage::UnresolvedExtern, item->DeclLine, item->DeclFile, item->Name);
  return item;
}

// The symbol a record index of the selected library names; null for an index out of range,
// which a caller that needs a symbol (report) gets as one error naming the library.
TSymbol* TP16P18Linker::OperandSymbol(int32_t value, bool report) {
  // The sign of the index picks the table: negative for externs, zero and above for the library's
  // own symbols.
  TSymbol* symbol = value < 0 ? ExternAt(value, report) : SymbolAt(value);
  if (symbol == nullptr && report && FDamagedLibraries.insert(FSelectedLibrary).second)
    Error(TLinkMessage::Text, 0, FSelectedLibrary,
          "Library '" + ChangeFileExt(FSelectedLibrary, ".vlb") + "' is damaged: symbol index " +
              IntToStr(value) + " is out of range");
  return symbol;
}

int32_t TP16P18Linker::ResolveExterns() {
  TSymbolList aliased;
  for (int i = 0; i < FExterns.Count(); ++i) {
    auto* entry = static_cast<TSymbol*>(FExterns.Items(i));
    TSymbol* definition = ResolveExtern(entry);
    // An extern without a definition is left in place and not reported yet; ExternAt does so when
    // a record that needs it is read.
    if (!definition) continue;
    // From here on ExternAt returns the definition itself.
    FExterns.Put(i, definition);
    if (definition->TypeKind == TSymbolTypeKind::_tkFunction) {
      if (entry->FuncPart && !entry->FuncPart->Calls->empty()) FFargRoutines.push_back(entry);
      // The index is passed by reference and moves past the parameter externs, so the loop does
      // not look them up as globals.
      MapParameterExterns(definition, i);
      continue;
    }
    // The owner may itself be an extern, which has no address to take over, so it is replaced by
    // its definition first.
    if (definition->Owner && IsExtern(definition->Owner))
      if (TSymbol* target = FindGlobal(definition->Owner->AsmName)) definition->Owner = target;
    if (definition->Owner) AddOnce(aliased, definition);
    if (definition->TypeKind == TSymbolTypeKind::_tkSbit) TakeBitPosition(*definition);
  }
  // Addresses are followed in a second pass, once the owners of all the definitions found have
  // been replaced.
  for (TSymbol* symbol : aliased) {
    FAliasDepth = 0;
    ResolveAliasAddress(symbol);
    if (FAliasDepth > AliasChainLimit)
      Error(TLinkMessage::UnresolvedExtern, symbol->DeclLine, symbol->DeclFile, symbol->Name);
    TSymbol* target = ResolveAliasTarget(symbol);
    if (!target || IsExtern(target)) continue;
    // The symbol at the end of the chain joins the constants or variables, since the code may
    // reach it through the alias alone.
    AddOnce(target->Kind == TSymbolKind::_skConstant ? FConstants : FVariables, target);
  }
  return 0;
}

// The externs after a routine's are its parameters ("FARG_..."), in declaration order.
void TP16P18Linker::MapParameterExterns(TSymbol* routine, int& index) {
  if (!routine->FuncPart) return;
  for (TSymbol* param : *routine->FuncPart->Params) {
    if (index + 1 >= FExterns.Count()) {
      FExternParamUnresolved = true;
      return;
    }
    const auto* next = static_cast<TSymbol*>(FExterns.Items(index + 1));
    if (!StartsText("FARG_", next->AsmName)) {
      // The extern is not consumed, so the next parameter is tried against the same entry.
      FExternParamUnresolved = true;
      continue;
    }
    // For a routine at 5 with two parameters, entries 6 and 7 become those parameters and index
    // ends at 7; the caller's loop goes on at 8.
    FExterns.Put(++index, param);
  }
}

void TP16P18Linker::ResolveAliasAddress(TSymbol* symbol) {
  if (++FAliasDepth > AliasChainLimit) return;
  // An address above 0 ends the chain. Address 0 does not, so such a symbol with an owner takes
  // the owner's address.
  if (symbol->Address > 0 || !symbol->Owner || IsRoutine(symbol->Owner)) return;
  ResolveAliasAddress(symbol->Owner);
  // The address is handed back as the recursion returns: if a belongs to b and b to c at 0x20, b
  // gets 0x20 first, then a.
  symbol->Address = symbol->Owner->Address;
}

void TP16P18Linker::ResolveAliasAddresses() {
  for (int i = 0; i < FSymbols.Count(); ++i) {
    auto* symbol = static_cast<TSymbol*>(FSymbols.Items(i));
    if (!symbol->Owner || IsRoutine(symbol->Owner)) continue;
    // This goes before the two steps below, which read the bit position and address through the
    // owner.
    if (IsExtern(symbol->Owner))
      if (TSymbol* target = ResolveExtern(symbol->Owner)) symbol->Owner = target;
    if (symbol->TypeKind == TSymbolTypeKind::_tkSbit) TakeBitPosition(*symbol);
    // Addresses that are already set, 0 included, are kept. The depth restarts for each symbol
    // because the limit applies to one chain.
    if (symbol->Address < 0) {
      FAliasDepth = 0;
      ResolveAliasAddress(symbol);
    }
  }
}

int32_t TP16P18Linker::ResolveAddressTaken() {
  FAddressTaken.clear();
  const int libraries = FAddressTakenStarts.Count();
  for (int l = 0; l < libraries; ++l) {
    const auto start = static_cast<std::size_t>(ObjectToInt(FAddressTakenStarts.Objects(l)));
    // The last library's range ends with the list. Starts 0, 3, 3 and five entries give the first
    // library 0 to 2, the second none and the third 3 and 4.
    const std::size_t end = l + 1 < libraries
                                ? static_cast<std::size_t>(ObjectToInt(FAddressTakenStarts.Objects(l + 1)))
                                : FAddressTakenIndexes.size();
    // The indexes count within their own library, so it is selected before they are looked up.
    SelectLibrary(FAddressTakenStarts[l]);
    for (std::size_t i = start; i < end && i < FAddressTakenIndexes.size(); ++i)
      if (TSymbol* routine = OperandSymbol(FAddressTakenIndexes[i], true)) FAddressTaken.push_back(routine);
  }
  return 0;
}

}  // namespace vel
