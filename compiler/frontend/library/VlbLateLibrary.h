// The plain global variables and constants of a loaded library whose symbols are made when
// first asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "platform/StringList.h"

namespace vel {

// Owns every symbol a reader creates; it outlives the reader.
using TSymbolOwnerList = std::vector<std::unique_ptr<TSymbol>>;

// The type kind of a record's type code, which holds the kind minus 1.
inline TSymbolTypeKind KindOfTypeCode(uint8_t typeCode) {
  return static_cast<TSymbolTypeKind>(static_cast<uint8_t>(typeCode + 1));
}

// The memory space of a record's stored space byte.
inline TMemorySpace SpaceOf(uint8_t stored) {
  return static_cast<TMemorySpace>(stored & 0x0F);
}

// The fields and flags a variable or constant record gives its symbol, without its links,
// scope, type parts and value.
void ReadVariableFields(TSymbol& s, const TSymbolVLBStruct& r, const std::string& declFile);
// A numeric or char constant's value from its first constant-value record.
int64_t ConstantValueOf(const TSymbol& constant, const TConstValVLBStruct& value);
// The unit name of a record's source index: the first unit for a negative index.
const std::string& SourceNameIn(const TStringList& unitNames, int index);

class TVlbLateLibrary {
 public:
  // Made symbols go to `owner`, which outlives the library.
  TVlbLateLibrary(std::shared_ptr<TVLBFile> model, bool unallocate, TSymbolOwnerList& owner);

  // The records that a global variable or numeric constant record and its bit record or details
  // take when its reading can never count a mismatch (no type part to read, an sbit's bit record
  // or a constant's details next, a constant's value in range, its link naming one of the symbols
  // and externs read before it); 0 for any other record.
  static int PlainRecords(const TVLBFile& model, std::size_t pos, std::size_t symbols, std::size_t externs);
  // The symbol of `index` will come from the record at `pos`.
  void Defer(std::size_t index, int32_t pos) {
    if (FRecords.size() < index) FRecords.resize(index, -1);
    FRecords.push_back(pos);
  }
  // The symbols and externs the records' links name and the unit names of their sources; the
  // deferred positions of `symbols` are null.
  void Adopt(const TSymbolList& symbols, const TSymbolList& externs, const TStringList& unitNames);

  // The symbol of `index`, made (its owner first) as the record reader would have made it.
  TSymbol* SymbolAt(std::size_t index) { return Make(index, FSymbols, FExterns, FUnitNames); }
  // The same over the lists of a load still in progress.
  TSymbol* Make(std::size_t index, TSymbolList& symbols, const TSymbolList& externs,
                const TStringList& unitNames);
  // The assembler name of `index` without making its symbol.
  const std::string& AsmNameAt(std::size_t index) const;
  // The address of `index` without making its symbol.
  int32_t AddressAt(std::size_t index) const;
  // The record of a deferred index.
  const TSymbolVLBStruct& RecordOf(std::size_t index) const { return *FModel->Symbols[FRecords[index]]; }

 private:
  // The address a symbol made from the record takes.
  int32_t RecordAddress(const TSymbolVLBStruct& r) const;

  std::shared_ptr<TVLBFile> FModel;  // shared with the model cache: never changed
  bool FUnallocate = false;
  TSymbolOwnerList& FOwner;
  std::vector<int32_t> FRecords;  // record position by symbol index; -1 for symbols read at once
  TSymbolList FSymbols;
  TSymbolList FExterns;
  TStringList FUnitNames;
};

}  // namespace vel
