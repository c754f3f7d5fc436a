// Turns symbol tables into the records of a compiled library or debug file.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "platform/StringList.h"

namespace vel {

enum class TVlbScope : uint8_t { Global = 0, Parameter = 1, Local = 2 };

// Flags of a routine's details record: bit 0 table pointer, bits 1-3 FSR mask, bit 4 product
// registers. The code generator rewrites them once the routine's code is known.
uint32_t RoutineDetailFlags(const TFuncContent& part);

class TVlbWriter {
 public:
  TVlbWriter() = default;
  TVlbWriter(const TVlbWriter&) = delete;
  TVlbWriter& operator=(const TVlbWriter&) = delete;

  TVLBFile* Model = nullptr;  // receives the records; not owned
  TStringList LibraryNames;   // each becomes a name record of a used library
  // The compiler's source file names (not owned); GetSourceIndex adds to it. Without one the
  // writer keeps its own.
  void SetSourceNames(TStringList* names) { FSourceNames = names; }
  TStringList& SourceNames() { return FSourceNames ? *FSourceNames : FOwnSourceNames; }

  // Symbol records of a unit: types, globals, routines with their parameters and locals.
  void BuildSymbolRecords(const TSymbolList& types, const TSymbolList& globals, const TSymbolList& routines);
  void WriteExterns(const TSymbolList& externs);
  void AddExtern(const TSymbol& symbol);
  // Call records of routines and extern routines, then the address-taken routines.
  void WriteCallRecords(const TSymbolList& routines, const TSymbolList& externs,
                        const TSymbolList& addressTaken);
  // One record per entry: the routine name with its fixed address attached (IntToObject).
  void WriteRoutineOrigins(const TStringList& origins);
  // Source then library names, in front of every other symbol record.
  void InsertNameRecords();
  // Index among the source names, added when missing; "" is the library's own source.
  int GetSourceIndex(std::string_view name) {
    const int memo = MemoSourceIndex(name);
    return memo >= 0 ? memo : FindSourceIndex(name);
  }
  // The linker's entry: orders the symbols so that aliases follow their targets, numbers them
  // and writes them in debug mode.
  void SortByDependency(TSymbolList& symbols);
  void ResolveAddressConstants();

  bool WriteData(TSymbol& symbol, TVlbScope scope);
  // Returns the number of parameter and local records written.
  int WriteRoutine(TSymbol& routine);
  void WriteType(TSymbol* type, bool named);

 private:
  struct TPendingItem {
    TSymbol* Item = nullptr;
    std::size_t First = 0;  // constant-value record indexes
    std::size_t Second = 0;
    bool Copy = false;  // a copy of another constant's bytes, else an address
  };

  TRecordList<TSymbolVLBStruct>& Target() { return FTarget ? *FTarget : Model->Symbols; }
  int32_t RecordCount() { return static_cast<int32_t>(Target().size()); }
  void Add(TSymbolVLBStruct rec);
  // An empty record at the end of the target, to be filled in place.
  TSymbolVLBStruct& NewRecord();
  void WriteTypeExtra(TSymbol& symbol);
  void WriteRecordType(TSymbolList* members);
  void WriteBitRecord(const TSymbol& symbol);
  void WriteConstValue(TSymbol& constant);
  void WriteConstData(TSymbol& constant);
  int32_t RecordKey(const TSymbolList* members);
  int FindSourceIndex(std::string_view name);
  // The index of the name GetSourceIndex was last asked for, or -1.
  int MemoSourceIndex(std::string_view name) {
    const TStringList& sources = SourceNames();
    return !name.empty() && FSourceMemo.List == &sources && FSourceMemo.Count == sources.Count() &&
                   FSourceMemo.Name == name
               ? FSourceMemo.Index
               : -1;
  }
  std::string OwnSourceName() const;

  TStringList* FSourceNames = nullptr;  // not owned
  TStringList FOwnSourceNames;
  // The last name GetSourceIndex was asked for and its index, while no name has joined the list.
  struct TSourceMemo {
    const TStringList* List = nullptr;
    int Count = -1;
    std::string Name;
    int Index = -1;
  } FSourceMemo;
  TSymbolList FRoutines;  // of the last BuildSymbolRecords
  std::map<const TSymbolList*, int32_t> FRecordKeys;
  std::vector<const TSymbolList*> FWrittenRecords;
  std::vector<TPendingItem> FPending;
  TRecordList<TSymbolVLBStruct>* FTarget = nullptr;  // a record body being collected
  int FNesting = 0;
  int32_t FSymbolCount = 0;  // data, constant and routine records written: the next index
  uint16_t FOwnSourceIndex = 0;
  bool FDebugMode = false;
};

}  // namespace vel
