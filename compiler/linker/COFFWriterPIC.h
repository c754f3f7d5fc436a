// Writes a COFF file for Microchip's debugging tools from the debug file a link has just saved:
// the program image, its source-line table and a typed symbol table.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vel {

class TMcuInfoPIC;
class TPicSimulator;
class TProjectInfo;
class TSourceFinder;
class TSymbol;

// The COFF processor type of an MCU name ("P18..." and "P16..." rows); 0 when no row matches.
uint32_t CoffProcessorType(std::string_view mcuName);

class TCOFFWriterPIC {
 public:
  // Loads the debug file (the given name with the extension ".dbg") and builds every part of the
  // COFF file. The project's search paths complete the source file names; it may be nil.
  TCOFFWriterPIC(const TMcuInfoPIC* mcu, const std::string& debugFileName, const std::string& mcuName,
                 const TProjectInfo* project);
  ~TCOFFWriterPIC();
  TCOFFWriterPIC(const TCOFFWriterPIC&) = delete;
  TCOFFWriterPIC& operator=(const TCOFFWriterPIC&) = delete;

  // The whole file, written through a temporary file: 0 on success, 1 when it could not be written
  // (then nothing is left at the name).
  int32_t WriteFile(const std::string& fileName) const;
  std::string FileBytes() const;

 private:
  using TRaw = std::array<uint8_t, 20>;
  // The sections an entry's value may fall in: RAM and program addresses overlap.
  enum class TSpace : uint8_t { Any, Data, Code };
  struct TEntry {
    TRaw Bytes{};
    bool IsSymbol = false;  // takes its section number from the sections when written
    TSpace Space = TSpace::Any;
  };
  struct TLineNumber {
    int32_t FileIndex = 0;
    uint16_t Line = 0;
    uint32_t Address = 0;
    int32_t RoutineIndex = 0;
  };
  struct TSection {
    std::string Name;
    uint32_t Address = 0;
    uint32_t Size = 0;
    uint32_t Flags = 0;
    bool Text = false;
    std::string Data;  // empty for a data section: it is written as Size zero bytes
    std::vector<TLineNumber> Lines;
  };

  // String table and names.
  void BuildFileNames();
  static std::string FullSourceName(const TSourceFinder* sources, const std::string& unitName);
  uint32_t StringOffset(const std::string& name);
  void PutName(TRaw& raw, const std::string& name);

  // Symbol table.
  void BuildSymbolTable();
  void AddFileSymbols(const std::string& unitName, const std::vector<TSymbol*>& declared);
  int32_t AddEntry(const std::string& name, int32_t value, int16_t section, uint32_t type,
                   uint8_t storageClass, uint8_t auxCount, bool isSymbol = true);
  int32_t AddAux(const TRaw& raw);
  void AddSymbolEntries(TSymbol& symbol, const TSymbol* parent, int32_t value);
  void AddRoutineEntries(TSymbol& routine);
  int32_t TagOf(TSymbol* structure);
  uint32_t CoffType(TSymbol* symbol) const;
  int32_t LastLineBefore(int64_t byteAddress) const;

  // Sections and headers.
  void AddSection(const std::string& name, uint32_t address, uint32_t flags);
  void BuildDataSections();
  void BuildTextSections();
  int32_t RoutineIndexAt(int64_t address) const;
  int16_t SectionNumberOf(const TEntry& entry) const;

  std::unique_ptr<TPicSimulator> Simulator;
  std::string DebugFileName;
  std::string McuName;
  const TProjectInfo* Project = nullptr;
  bool Pic18 = false;
  std::vector<TSection> Sections;
  std::vector<TEntry> Entries;
  std::vector<std::pair<uint32_t, std::string>> StringTable;  // offset, name
  std::unordered_map<std::string, uint32_t> StringOffsets;    // name -> offset
  uint32_t NextStringOffset = 4;
  std::vector<std::string> FileNames;                  // unit names in order, first occurrences
  std::map<std::string, std::string> FullFileNames;    // unit name -> the name the table holds
  std::map<std::string, int32_t> FileIndexes;          // unit name -> index of its ".file" entry
  std::vector<std::pair<TSymbol*, int32_t>> Routines;  // routine, index of its entry
  std::map<const TSymbol*, int32_t> Tags;
  std::vector<TEntry> DeferredEntries;
  uint32_t Timestamp = 0;
  uint32_t ProcessorType = 0;
};

}  // namespace vel
