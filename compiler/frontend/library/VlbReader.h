// Turns a compiled library or the debug file back into symbols.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/library/VlbLateLibrary.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "platform/StringList.h"

namespace vel {

class TMcuInfoPIC;
class TListOffset;
class TVlbDataNames;
class TVlbModelCache;

class TVlbReader {
 public:
  explicit TVlbReader(TSymbolOwnerList& owner) : FOwner(owner) {}
  TVlbReader(const TVlbReader&) = delete;
  TVlbReader& operator=(const TVlbReader&) = delete;
  virtual ~TVlbReader() = default;

  TMcuInfoPIC* Mcu = nullptr;  // not owned; without one no entry routines are collected
  bool BuildHints = true;      // LoadSymbols makes the code-insight texts of the public names

  // Clears the per-load lists, the model and the general information; the entry routines and
  // the origins gathered so far stay.
  void Reset();
  // 0 on success; 1 for a missing or damaged file.
  int LoadFile(const std::string& path, TVlbLoadMode mode);
  int ReadGeneralInfo(const std::string& path);
  int LoadLibrary(const std::string& path);
  int LoadSymbols(const std::string& path, bool unallocate);
  int LoadAll(const std::string& path);
  int LoadDebugFile(const std::string& path);
  void CollectUnitNames();
  virtual void AddEntryRoutine(TSymbol* routine);
  void ClearEntryRoutines();

  // Lists a load appends to; each may be absent. Entries carry their symbol as object.
  void SetNameLists(TStringList* dataNames, TStringList* typeNames, TStringList* routineNames);
  // Without code-insight texts the plain global variables and constants of LoadSymbols get their
  // symbols only when first asked for through these data names (or a record's link to them).
  void SetNameLists(TVlbDataNames* dataNames, TStringList* typeNames, TStringList* routineNames);
  // Empties the lists SetNameLists gave; 1 when that raised, else 0.
  int ClearLists();
  void SetTargetLists(TSymbolList* symbols, TSymbolList* externs, TStringList* typeNames,
                      TStringList* labels);
  void SetLinkerTargetLists(TListOffset* symbols, TListOffset* externs, TStringList* typeNames,
                            TStringList* labels, std::vector<int32_t>* addressTaken);

  // Loads take their models from the cache (not owned) when one is set.
  void SetModelCache(TVlbModelCache* cache) { FCache = cache; }
  const TVLBFile& Model() const { return *FModel; }

  // Of the last load.
  TSymbolList Symbols;  // data and routine symbols: position = symbol index; null when deferred
  TSymbolList Externs;  // position = extern index
  std::vector<int32_t> AddressTaken;
  TStringList UnitNames;     // source names
  TStringList LibraryNames;  // used libraries, each once
  TStringList Labels;        // the file's string table
  TStringList NamedTypes;    // name -> type symbol
  // Kept across loads.
  TStringList Origins;        // routine name -> fixed address (IntToObject)
  TSymbolList EntryRoutines;  // "_main" first, then the interrupt routines
  int32_t MismatchCount = 0;  // records that did not fit; no initial data is read then

  // General information of the last load.
  std::string McuName;
  std::string SourceName;
  int32_t SourceDate = 0;
  bool ClockRecorded = false;
  double ClockMHz = 8.0;
  int32_t OrgAllAddress = -1;
  bool AllLibraries = false;
  bool ContextSavingOff = false;
  int32_t IcdValue = 0;
  int32_t HandlerTableSize = -1;
  bool ReentrancyCheckOff = false;

 private:
  static constexpr int MaxTypeDepth = 256;  // deeper type chains are damage

  enum class TWalk : uint8_t { Library, All, Symbols, Debug };
  struct TPendingConst {
    TSymbol* Constant = nullptr;
    int32_t FirstRecord = 0;
  };

  int LoadAndWalk(const std::string& path, TVlbLoadMode mode, TWalk walk);
  int Walk(TWalk walk);
  void AppendToTargets();
  TSymbol* NewSymbol();
  // Symbols[index], made now when deferred.
  TSymbol* SymbolAt(std::size_t index);
  // The record's kind as this walk sees it.
  TVlbSymKind KindAt(int pos) const {
    if (static_cast<std::size_t>(pos) < FConsumed.size() && FConsumed[pos]) return TVlbSymKind::Consumed;
    return FModel->Symbols[pos]->RecordKind;
  }
  bool AtKind(int pos, TVlbSymKind kind) const { return RecordAt(pos) && KindAt(pos) == kind; }
  const TSymbolVLBStruct* RecordAt(int pos) const {
    if (pos < 0 || pos >= static_cast<int>(FModel->Symbols.size())) return nullptr;
    return FModel->Symbols[pos].get();
  }
  // As SourceNameIn, through UnitNames' entries for the indexes inside the list.
  const std::string& SourceNameAt(int index) const {
    return static_cast<std::size_t>(index) < FUnitNameRefs.size() ? *FUnitNameRefs[index]
                                                                  : SourceNameIn(UnitNames, index);
  }
  bool Version(int32_t atLeast) const { return FModel->LoadedVersion >= atLeast; }

  // Record readers: each reads the record at FPos and moves FPos past what it consumed.
  // While LoadSymbols defers plain records: true when the variable record at FPos was deferred.
  bool DeferVariable();
  TSymbol* ReadVariable(TSymbol* functionType);
  bool ReadRoutine();
  TSymbol* ReadType();
  void ReadTypeExtra(TSymbol& symbol);
  void ReadFunctionParts(TSymbol& function, int32_t paramCount);
  TSymbol* RecordTypeByKey(int32_t key);
  void ReadCallRecord();
  // The records from `pos` on of the same kind and caller as the call record there.
  std::size_t CallRunAt(int pos) const;

  // Initial data of typed constants.
  void ReadInitialData();
  struct TDataCursor {
    std::size_t Record = 0;
    int Byte = 0;            // next byte inside a data record
    std::size_t Visits = 0;  // types walked; a damaged chain may describe endless empty parts
  };
  bool ReadLeaves(TSymbol& constant, TSymbol* type, TDataCursor& cursor, int depth);
  void ReadLeaf(TSymbol& constant, const TSymbol& type, TDataCursor& cursor);

  TSymbolOwnerList& FOwner;
  TVlbModelCache* FCache = nullptr;
  std::shared_ptr<TVLBFile> FModel = std::make_shared<TVLBFile>();  // may be shared: never changed
  bool FDebugMode = false;
  bool FMainFound = false;
  int FPos = 0;
  int FDepth = 0;  // nesting of type-chain reads
  bool FAbort = false;
  std::map<int32_t, TSymbol*> FRecordTypes;  // by key
  std::vector<TPendingConst> FPendingConsts;
  std::size_t FFirstCreated = 0;  // this load's symbols are FOwner's from here, for owner search by key
  std::vector<const std::string*> FUnitNameRefs;  // UnitNames' entries, set with them
  std::vector<uint8_t> FConsumed;  // 1: read as a parameter of a routine type; by position

  std::shared_ptr<TVlbLateLibrary> FLate;  // while LoadSymbols defers plain records
  TVlbDataNames* FLateNames = nullptr;

  TStringList* FDataNames = nullptr;
  TStringList* FTypeNameList = nullptr;
  TStringList* FRoutineNames = nullptr;
  TSymbolList* FTargetSymbols = nullptr;
  TSymbolList* FTargetExterns = nullptr;
  TListOffset* FLinkerSymbols = nullptr;
  TListOffset* FLinkerExterns = nullptr;
  TStringList* FTargetTypeNames = nullptr;
  TStringList* FTargetLabels = nullptr;
  std::vector<int32_t>* FTargetAddressTaken = nullptr;
};

}  // namespace vel
