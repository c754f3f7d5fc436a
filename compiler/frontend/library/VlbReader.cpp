// Loads of the library reader: general information, the record walk and the lists it fills.
#include "compiler/frontend/library/VlbReader.h"

#include <charconv>
#include <exception>
#include <unordered_set>

#include "compiler/frontend/library/VlbDataNames.h"
#include "compiler/frontend/library/VlbModelCache.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/StringListOffset.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "platform/FileNames.h"
#include "platform/IntObject.h"
#include "platform/Text.h"

namespace vel {

// Turns the records of a loaded library or debug file into linked symbols and hands them to
// whichever lists the caller has set. A load starts with Reset, takes a model from the cache or
// the file, and walks its records once in order with FPos as the shared cursor. Records name
// symbols by number, so the order in which Symbols and Externs are filled is part of the format
// and must not change. Only after a clean walk are the target or name lists filled and the initial
// data of constants built, since both need the finished symbols.
void TVlbReader::Reset() {
  Symbols.clear();
  Externs.clear();
  AddressTaken.clear();
  UnitNames.Clear();
  FUnitNameRefs.clear();
  LibraryNames.Clear();
  Labels.Clear();
  NamedTypes.Clear();
  MismatchCount = 0;
  McuName.clear();
  SourceName.clear();
  SourceDate = 0;
  ClockRecorded = false;
  ClockMHz = 8.0;
  OrgAllAddress = -1;
  AllLibraries = false;
  ContextSavingOff = false;
  IcdValue = 0;
  HandlerTableSize = -1;
  ReentrancyCheckOff = false;
  // The old model may still be shared with others, so it is replaced here and not emptied.
  FModel = std::make_shared<TVLBFile>();
  FPos = 0;
  FDepth = 0;
  FAbort = false;
  FRecordTypes.clear();
  FPendingConsts.clear();
  // Symbols of earlier loads stay in FOwner. The owner search by key in ReadVariable stops at this
  // mark, so a key of this file cannot match a symbol of a previous one.
  FFirstCreated = FOwner.size();
  FLate.reset();
}

int TVlbReader::LoadFile(const std::string& path, TVlbLoadMode mode) {
  Reset();
  const std::string resolved = ResolvePathCase(path);
  if (!FileExists(resolved)) return 1;
  int result = 0;
  if (FCache) {
    result = FCache->Load(resolved, mode, FModel);
  } else {
    result = FModel->LoadFromFile(resolved, mode);
  }
  // A cached model may hold more sections than the mode reads: the string table comes with code.
  if (mode != TVlbLoadMode::All && mode != TVlbLoadMode::Code) return result;
  for (const std::string& label : FModel->Strings) {
    Labels.Add(label);
    // Only Code mode passes the labels on here. In All mode AppendToTargets does it after the
    // walk, and adding them here as well would give each label twice.
    if (mode == TVlbLoadMode::Code && FTargetLabels) FTargetLabels->Add(label);
  }
  return result;
}

// Fields whose kind does not occur in the file keep the defaults set by Reset, and kinds without a
// case are ignored.
int TVlbReader::ReadGeneralInfo(const std::string& path) {
  const int result = LoadFile(path, TVlbLoadMode::GeneralInfo);
  for (const auto& g : FModel->GeneralInfos) {
    switch (g->Kind) {
      case 0:
        McuName = g->Text;
        break;
      case 1:
        SourceName = g->Text;
        break;
      case 2:
        SourceDate = g->Value;
        break;
      case 3:
        if (g->Value == 1) {
          ClockRecorded = true;
          double clock = 0;
          const char* end = g->Text.data() + g->Text.size();
          const auto [ptr, ec] = std::from_chars(g->Text.data(), end, clock);
          // The whole text must be a number: "12.5" sets 12.5, while "12.5x" leaves the default
          // 8.0 although ClockRecorded is already true.
          if (ec == std::errc() && ptr == end) ClockMHz = clock;
        }
        break;
      case 4:
        OrgAllAddress = g->Value;
        break;
      case 5:
        AllLibraries = g->Value == 1;
        break;
      case 7:
        ContextSavingOff = true;
        break;
      case 8:
        IcdValue = g->Value;
        break;
      case 10:
        HandlerTableSize = g->Value;
        break;
      case 11:
        ReentrancyCheckOff = true;
        break;
      default:
        break;
    }
  }
  return result;
}

// The one walk that gathers Origins; it also collects calls, address-taken entries and entry
// routines.
int TVlbReader::LoadLibrary(const std::string& path) {
  return LoadAndWalk(path, TVlbLoadMode::Symbols, TWalk::Library);
}

int TVlbReader::LoadAll(const std::string& path) {
  return LoadAndWalk(path, TVlbLoadMode::All, TWalk::All);
}

int TVlbReader::LoadDebugFile(const std::string& path) {
  // The record readers parse some records differently while the flag is set, so the destructor
  // drops it on every way out, an exception included.
  struct TDebugScope {
    bool& Flag;
    explicit TDebugScope(bool& flag) : Flag(flag) { Flag = true; }
    ~TDebugScope() { Flag = false; }
  } debugScope(FDebugMode);
  return LoadAndWalk(path, TVlbLoadMode::Debug, TWalk::Debug);
}

// The lists are checked before LoadFile, so a call without all three returns 1 and leaves the
// previous load as it was.
int TVlbReader::LoadSymbols(const std::string& path, bool unallocate) {
  if (!FDataNames || !FTypeNameList || !FRoutineNames) return 1;
  const int result = LoadFile(path, TVlbLoadMode::Symbols);
  if (result != 0) return result;
  // Set before Walk, which tests FLate at each variable record. Hint texts are made from the
  // symbols themselves, so with BuildHints nothing is deferred.
  if (FLateNames && !BuildHints) FLate = std::make_shared<TVlbLateLibrary>(FModel, unallocate, FOwner);
  if (Walk(TWalk::Symbols) != 0) return 1;
  int publicRoutines = 0;
  int publicData = 0;
  for (std::size_t i = 0; i < Symbols.size(); ++i) {
    const TSymbol* s = Symbols[i];
    // A null entry is a deferred variable or constant: its public flag comes from the record, and
    // it counts as data, because routines are never deferred.
    if (s ? s->IsPublic : (FLate->RecordOf(i).Flags & VlbFlag::IsPublic) != 0)
      ++(s && s->Kind == TSymbolKind::_skFunction ? publicRoutines : publicData);
  }
  FRoutineNames->Reserve(FRoutineNames->Count() + publicRoutines);
  FDataNames->Reserve(FDataNames->Count() + publicData);
  for (std::size_t i = 0; i < Symbols.size(); ++i) {
    TSymbol* s = Symbols[i];
    if (!s) {
      const TSymbolVLBStruct& r = FLate->RecordOf(i);
      // The name list gets only the position and name, so no symbol is made for it here.
      if (r.Flags & VlbFlag::IsPublic) FLateNames->AddDeferred(FLate, i, r.Name);
      continue;
    }
    // Only variables outside the Rx space lose their address; routines and constants keep theirs.
    // Deferred entries have left the loop above, and FLate was given the flag when it was made.
    if (unallocate && s->Kind == TSymbolKind::_skVariable && s->MemorySpace != TMemorySpace::_msRx)
      s->Address = -1;
    if (!s->IsPublic) continue;
    TStringList* list = s->Kind == TSymbolKind::_skFunction ? FRoutineNames : FDataNames;
    list->AddObject(s->Name, s);
  }
  for (int i = 0; i < NamedTypes.Count(); ++i) {
    auto* type = static_cast<TSymbol*>(NamedTypes.Objects(i));
    if (type->IsPublic) FTypeNameList->AddObject(NamedTypes[i], type);
  }
  // Symbols of records that did not fit may lack the links the texts follow.
  if (BuildHints && MismatchCount == 0) BuildSymbolHints(FDataNames, FRoutineNames, FTypeNameList);
  // Must come before FLate is released: a constant's data may refer to a deferred symbol, which
  // SymbolAt can make only through FLate.
  ReadInitialData();
  // From here the deferred symbols are made through the data names only.
  if (FLate) FLate->Adopt(Symbols, Externs, UnitNames);
  FLate.reset();
  return 0;
}

// The targets are filled after the walk has succeeded, so a failed load appends nothing to them.
// Initial data may follow later, as it is added to the same symbols the targets already point to.
int TVlbReader::LoadAndWalk(const std::string& path, TVlbLoadMode mode, TWalk walk) {
  const int result = LoadFile(path, mode);
  if (result != 0) return result;
  if (Walk(walk) != 0) return 1;
  AppendToTargets();
  ReadInitialData();
  return 0;
}

// Expects one run of source names with the library names directly behind it. Without any source
// name the first loop runs to the end, and no library names are taken either.
void TVlbReader::CollectUnitNames() {
  const auto& records = FModel->Symbols;
  std::size_t i = 0;
  while (i < records.size() && records[i]->RecordKind != TVlbSymKind::SourceName) ++i;
  for (; i < records.size() && records[i]->RecordKind == TVlbSymKind::SourceName; ++i)
    UnitNames.Add(records[i]->Name);
  // Each library once, as first named; a set, as a program may name thousands.
  std::unordered_set<std::string> named;
  // Names are compared in lower case, so "Math" after "MATH" is dropped and the first spelling
  // stays.
  for (int n = 0; n < LibraryNames.Count(); ++n) named.insert(LowerCase(LibraryNames[n]));
  for (; i < records.size() && records[i]->RecordKind == TVlbSymKind::LibraryName; ++i)
    if (named.insert(LowerCase(records[i]->Name)).second) LibraryNames.Add(records[i]->Name);
  FUnitNameRefs.clear();
  // These are pointers to the list's own strings, so they are taken after the last Add; a later
  // Add to UnitNames would call for collecting them again.
  for (int u = 0; u < UnitNames.Count(); ++u) FUnitNameRefs.push_back(&UnitNames[u]);
}

// Returns 1 when a reader gives up and 0 otherwise; records that merely did not fit are counted in
// MismatchCount and do not end the walk.
int TVlbReader::Walk(TWalk walk) {
  CollectUnitNames();
  // Room for about a symbol a record; the owner list, kept across loads, still grows by doubling.
  const std::size_t records = FModel->Symbols.size() + FModel->Externs.size();
  Symbols.reserve(Symbols.size() + records);
  if (FOwner.capacity() - FOwner.size() < records)
    FOwner.reserve(std::max(FOwner.size() + records, 2 * FOwner.capacity()));
  if (walk != TWalk::Debug) {
    // Externs are made before any record is read, because links to them, written as ~index, must
    // resolve during the walk.
    for (const auto& e : FModel->Externs) {
      TSymbol* s = NewSymbol();
      s->Name = e->Name;
      s->AsmName = e->Name2;
      // The stored code of an extern is one below the enum value: code 0 becomes enum value 1.
      s->TypeKind = static_cast<TSymbolTypeKind>(e->TypeCode + 1);
      UpdateStorageType(*s);
      s->Size = e->Size;
      s->DeclFile = SourceNameAt(e->SourceIndex);
      s->StorageClass = TStorageClass::_scExtern;
      Externs.push_back(s);
    }
  }
  const int count = static_cast<int>(FModel->Symbols.size());
  FConsumed.assign(count, 0);
  // There is no step in the loop head: the readers move FPos past what they used, and a case
  // without such a reader must step itself or the loop would not end.
  for (FPos = 0; FPos < count && !FAbort;) {
    const TSymbolVLBStruct& r = *FModel->Symbols[FPos];
    switch (KindAt(FPos)) {
      case TVlbSymKind::Variable:
      case TVlbSymKind::TypedConst:
        if (!FLate || !DeferVariable()) ReadVariable(nullptr);
        break;
      case TVlbSymKind::Routine:
        if (!ReadRoutine()) return 1;
        // The routine is still the last symbol here, since reading its result type adds nothing to
        // Symbols.
        if (walk != TWalk::Symbols) AddEntryRoutine(Symbols.back());
        break;
      case TVlbSymKind::RecordBody:
        // RecordTypeByKey puts FPos back, so the step below goes to the record right after the
        // body. The members' type records are then passed over by the default case, and parameters
        // already read show up as Consumed.
        RecordTypeByKey(r.Value);
        ++FPos;
        break;
      case TVlbSymKind::NamedType:
        ReadType();
        break;
      case TVlbSymKind::Call:
      case TVlbSymKind::ExternCall:
        if (walk != TWalk::Symbols) ReadCallRecord();
        // ReadCallRecord leaves FPos where it is.
        ++FPos;
        break;
      case TVlbSymKind::AddressTaken:
        if (walk == TWalk::Library || walk == TWalk::All) AddressTaken.push_back(r.Link);
        ++FPos;
        break;
      case TVlbSymKind::Origin:
        if (walk == TWalk::Library) Origins.AddObject(r.Name, IntToObject(r.Value));
        ++FPos;
        break;
      default:
        ++FPos;
        break;
    }
  }
  return FAbort ? 1 : 0;
}

// Deferral is used by LoadSymbols alone, which does not come through here, so no null entry
// reaches the targets.
void TVlbReader::AppendToTargets() {
  if (FTargetSymbols) FTargetSymbols->insert(FTargetSymbols->end(), Symbols.begin(), Symbols.end());
  if (FLinkerSymbols) FLinkerSymbols->AddAll(Symbols);
  if (FTargetExterns) FTargetExterns->insert(FTargetExterns->end(), Externs.begin(), Externs.end());
  if (FLinkerExterns) FLinkerExterns->AddAll(Externs);
  if (FTargetTypeNames)
    for (int i = 0; i < NamedTypes.Count(); ++i)
      FTargetTypeNames->AddObject(NamedTypes[i], NamedTypes.Objects(i));
  if (FTargetAddressTaken)
    FTargetAddressTaken->insert(FTargetAddressTaken->end(), AddressTaken.begin(), AddressTaken.end());
  if (FTargetLabels)
    for (int i = 0; i < Labels.Count(); ++i) FTargetLabels->Add(Labels[i]);
}

void TVlbReader::ClearEntryRoutines() {
  EntryRoutines.clear();
  // Cleared together with the list; otherwise the next "_main" would be ignored.
  FMainFound = false;
}

void TVlbReader::AddEntryRoutine(TSymbol* routine) {
  if (!Mcu || !routine) return;
  int64_t address = routine->Address;
  // From version 4 on, a recorded vector address takes the place of the routine's own one for the
  // test below; -1 means none was recorded.
  if (Version(4) && routine->FuncPart && routine->FuncPart->VectorAddress != -1)
    address = routine->FuncPart->VectorAddress;
  if (Mcu->IsInterruptVector(address)) {
    // A routine that sits on a vector without a level of its own is given level 0.
    if (routine->FuncPart && routine->FuncPart->InterruptLevel == -1) routine->FuncPart->InterruptLevel = 0;
    EntryRoutines.push_back(routine);
  } else if (!FMainFound && SameText(routine->AsmName, "_main")) {
    FMainFound = true;
    // Put in front so that "_main" leads even when interrupt routines of earlier loads are already
    // listed. Later routines of that name are not added.
    EntryRoutines.insert(EntryRoutines.begin(), routine);
  }
}

void TVlbReader::SetNameLists(TStringList* dataNames, TStringList* typeNames, TStringList* routineNames) {
  FDataNames = dataNames;
  FTypeNameList = typeNames;
  FRoutineNames = routineNames;
  // A plain string list cannot make a symbol on demand, so deferral is switched off.
  FLateNames = nullptr;
}

void TVlbReader::SetNameLists(TVlbDataNames* dataNames, TStringList* typeNames, TStringList* routineNames) {
  // The cast picks the other overload; without it this would call itself. That overload clears
  // FLateNames, so the field is set afterwards.
  SetNameLists(static_cast<TStringList*>(dataNames), typeNames, routineNames);
  FLateNames = dataNames;
}

// Stops at the first list that raises, leaving those after it as they were.
int TVlbReader::ClearLists() {
  try {
    for (TStringList* list : {FDataNames, FTypeNameList, FRoutineNames})
      if (list) list->Clear();
  } catch (const std::exception&) {
    return 1;
  }
  return 0;
}

void TVlbReader::SetTargetLists(TSymbolList* symbols, TSymbolList* externs, TStringList* typeNames,
                                TStringList* labels) {
  FTargetSymbols = symbols;
  FTargetExterns = externs;
  FTargetTypeNames = typeNames;
  FTargetLabels = labels;
  // The plain and the linker targets exclude each other: each setter clears the other's lists, so
  // a load never fills both.
  FLinkerSymbols = nullptr;
  FLinkerExterns = nullptr;
  FTargetAddressTaken = nullptr;
}

void TVlbReader::SetLinkerTargetLists(TListOffset* symbols, TListOffset* externs, TStringList* typeNames,
                                      TStringList* labels, std::vector<int32_t>* addressTaken) {
  FLinkerSymbols = symbols;
  FLinkerExterns = externs;
  FTargetTypeNames = typeNames;
  FTargetLabels = labels;
  FTargetAddressTaken = addressTaken;
  FTargetSymbols = nullptr;
  FTargetExterns = nullptr;
}

// The symbols belong to the caller's list and outlive the reader. Growth of that list moves only
// the owning pointers, so a returned address stays valid.
TSymbol* TVlbReader::NewSymbol() {
  FOwner.push_back(std::make_unique<TSymbol>());
  return FOwner.back().get();
}

// The index must be inside Symbols; callers check it first. Without FLate the entry is returned as
// it stands.
TSymbol* TVlbReader::SymbolAt(std::size_t index) {
  return Symbols[index] || !FLate ? Symbols[index] : FLate->Make(index, Symbols, Externs, UnitNames);
}

}  // namespace vel
