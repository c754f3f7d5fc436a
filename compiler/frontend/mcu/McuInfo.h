// Description of the target microcontroller: memory map, vectors, libraries, RAM allocator.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StringList.h"

namespace pugi {
class xml_node;
}

namespace vel {

class TMcuDocument;

/// An address range; RangeEnd is inclusive. An empty range (end below start) contains nothing.
class TRange {
 public:
  virtual ~TRange() = default;
  virtual void SetRange(int64_t start, int64_t end);
  bool Contains(int64_t address) const { return RangeStart <= address && address <= RangeEnd; }
  int64_t Size() const { return RangeEnd - RangeStart + 1; }

  int64_t RangeStart = 0;
  int64_t RangeEnd = 0;
};

/// A RAM range with its free map: bit n set = address RangeStart + n is free. Only the first
/// 256 addresses of a range can ever be free, so loaders split RAM into 256-byte pieces.
class TRamRange : public TRange {
 public:
  static constexpr int MapBits = 256;
  using TFreeMap = std::bitset<MapBits>;

  void SetRange(int64_t start, int64_t end) override;  // marks every address of the range free
  bool IsFreeOffset(int64_t offset) const { return offset >= 0 && offset < MapBits && FreeMap[offset]; }
  /// The first free offset at or after `offset` (a word of the map at a time); -1 when none.
  int64_t NextFreeOffset(int64_t offset) const;
  void MarkUsedOffset(int64_t offset) {
    if (offset >= 0 && offset < MapBits) FreeMap.reset(offset);
  }

  TFreeMap FreeMap;  // created with nothing free
};

/// One mapped (mirrored) range.
struct TMappedMemory {
  TRange Range;
};

/// One MAPPEDMEMORY group: ranges that show the same registers in different banks.
struct TMappedMemorys {
  std::vector<TMappedMemory> Items;
};

/// An interrupt vector: name with its address (IVT), or with its vector number (MIVT).
struct TMcuVector {
  std::string Name;
  int64_t Address = 0;
};

/// A library the user may select, with the index of its file in LibraryFiles.
struct TLibraryAlias {
  std::string Alias;
  int32_t FileIndex = 0;
};

using TRangeArray = std::vector<TRamRange>;

class TMcuInfoAbstract {
 public:
  static constexpr int SpaceCount = 9;

  TMcuInfoAbstract() = default;
  TMcuInfoAbstract(const TMcuInfoAbstract&) = delete;
  TMcuInfoAbstract& operator=(const TMcuInfoAbstract&) = delete;
  virtual ~TMcuInfoAbstract() = default;

  virtual void SetIcdBuild(bool flag) { IcdBuild = flag; }
  /// Marks one address of the selected space used (first range that contains it).
  virtual void AllocateAt(int64_t address);
  /// Usable bytes of the selected memory space.
  virtual int64_t GetRamSize() const;
  /// Total size of the ROM ranges.
  virtual int64_t GetRomSize() const;
  virtual bool IsInterruptVector(int64_t address) const;
  /// Empties the description; the build settings (ICD, rebuild-all, heap, ICD data) stay.
  virtual void Clear();
  /// Loads a definition file; true when it was read without counted errors.
  virtual bool LoadFromFile(const std::string& fileName) = 0;

  int32_t AddError() { return ++ErrorCount; }
  bool GetIcdBuild() const { return IcdBuild; }
  const std::vector<TMcuVector>& GetInterruptVectors() const { return Vectors; }
  const TStringList& GetLibraryFiles() const { return LibraryFiles; }
  const std::vector<TLibraryAlias>& GetLibraryAliases() const { return LibraryAliases; }
  const TStringList& GetSystemLibraryFiles() const { return SystemLibraryFiles; }
  int64_t GetRomEnd() const;  // RangeEnd of the last ROM range, 0 without ROM
  int64_t GetRamTop() const;  // RangeEnd of the selected space's last range, 0 without ranges

  int32_t ErrorCount = 0;
  uint16_t BitIndex = 16;  // next bit of the current bit byte; 8 or more: a new byte is needed
  int64_t BitByteAddress = 0;
  TRangeArray* CurrentRanges = nullptr;  // the selected space's ranges; none before a selection
  std::vector<TMcuVector> Vectors;       // IVT, sorted by address
  TStringList LibraryFiles;              // selectable libraries (every type but SYSTEM)
  std::vector<TLibraryAlias> LibraryAliases;
  TStringList SystemLibraryFiles;  // always linked
  TStringList SystemLibraryAliases;
  std::array<TRangeArray*, SpaceCount> SpaceTable{};  // range array per memory-space index
  int32_t IcdStartAddress = -1;
  bool IcdBuild = false;
  int32_t HwBreakpoints = 1;
  bool RebuildAll = false;
  bool HasEeprom = false;
  TRange EepromRange;
  TRange ConfigRange;  // first to last configuration word address; empty when none described
  bool HasConfig = false;
  std::vector<TRange> RomRanges;  // in order; PIC16: 2048-word pages
  int32_t HeapSize = 0;
  bool Loaded = false;  // the last LoadFromFile succeeded

 protected:
  const TRangeArray& Current() const;  // CurrentRanges, or an empty array
};

/// Memory-space indexes of the PIC descriptions.
enum class TMcuSpace : uint8_t { General = 0, Sfr = 1, Rx = 2, Space3 = 3 };

class TMcuInfoPIC : public TMcuInfoAbstract {
 public:
  TMcuInfoPIC();

  bool LoadFromFile(const std::string& fileName) override;
  /// Frees every range, bank, vector and library entry before a load.
  virtual void ClearDefinition();
  /// Places an object (size 0 = one bit). Result: 0 placed; 1 a fixed address collides with an
  /// excluded range; 2 a fixed object ends beyond the space; 3 no room.
  virtual int32_t Allocate(int64_t& address, int32_t size, int32_t& bitIndex, uint8_t mode);

  void SelectMemorySpace(int index);
  int32_t GetCallStackDepth() const { return IcdBuild ? CallStackDepth - 1 : CallStackDepth; }
  int32_t GetRxStart() const;
  int32_t GetRxEnd() const;
  int32_t GetAreaEnd() const;
  int32_t GetRamEnd() const { return static_cast<int32_t>(GetRamTop()); }
  int32_t GetBankCount() const { return static_cast<int32_t>(Banks.size()); }
  int32_t FindBank(int64_t address) const;
  /// Index of the first excluded range of the selected space that contains the address, -1.
  int32_t FindRamRange(int64_t address) const;
  /// -1 outside an ICD build; else the first ICD excluded range containing the address, -1.
  int32_t FindIcdRange(int64_t address) const;

  // Allocation search helpers.
  static bool FindFreeInRange(const TRamRange& range, int64_t& address, int64_t alignment);
  bool IsFreeAddress(int64_t address) const;
  /// The lowest free address at or above `address` in any range; -1 when there is none.
  int64_t NextFreeAddress(int64_t address) const;
  int64_t FindFreeBlock(int32_t size, uint8_t mode) const;

  void SaveAllocationState();
  void SaveAllocationMark();
  void RestoreAllocationState();
  void RestoreAllocationAndMark();
  void RewindAllocation();

  // Every free map and bit position, to take a trial placement back.
  struct TAllocationSnapshot {
    std::array<std::vector<TRamRange::TFreeMap>, SpaceCount> Maps;
    uint16_t BitIndex = 0;
    uint16_t HighBitIndex = 0;
    uint16_t HighBitByte = 0;
    int64_t BitByteAddress = 0;
  };
  TAllocationSnapshot TakeAllocationSnapshot();
  void RestoreAllocationSnapshot(TAllocationSnapshot& snapshot);

  uint8_t SelectedSpace = 0;
  uint8_t SelectedArea = 0;  // always equal to SelectedSpace
  int32_t CallStackDepth = 0;
  TRangeArray RamRanges;     // space 0: general-purpose RAM
  TRangeArray SfrRanges;     // space 1
  TRangeArray Space3Ranges;  // space 3
  TRangeArray RxRanges;      // space 2: working registers
  std::array<TRangeArray, 4> Excluded;
  TRangeArray* CurrentExcluded = nullptr;
  TRangeArray Banks;
  bool IcdInfoComplete = false;
  bool IsPic18 = false;
  uint8_t Family = 0;  // 0 PIC16, 1 enhanced PIC16, 2 PIC18

  // Allocation state.
  uint16_t StateBitIndex = 0;
  uint16_t MarkBitIndex = 0;
  uint16_t HighBitIndex = 0;
  int32_t StateBitByte = 0;
  int32_t MarkBitByte = 0;
  uint16_t HighBitByte = 0;
  std::array<std::vector<TRamRange::TFreeMap>, SpaceCount> StateMaps;
  std::array<std::vector<TRamRange::TFreeMap>, SpaceCount> MarkMaps;
  std::array<bool, SpaceCount> HasStateMaps{};

 protected:
  /// Reads the loaded document into the model; the plain description knows no family.
  virtual void Parse(const TMcuDocument& document);
  virtual const std::vector<TRange>& IcdRanges() const;
  /// Next byte of a block after `address` (consecutive, except the enhanced PIC16 linear rule).
  virtual int64_t NextBlockByte(int64_t address, uint8_t mode) const;
  /// PIC18 mode 2: a block byte outside the access bank after one inside it.
  virtual bool CrossesAccessBank(int64_t previous, int64_t address, uint8_t mode) const;
  /// Converts a fixed address before placement (enhanced PIC16 linear addresses).
  virtual int64_t FixedAddress(int64_t address, uint8_t mode) const;
  /// PIC18: a found block that reaches GprEnd is refused.
  virtual bool BlockBeyondGpr(int64_t address, int32_t size) const;
  const TRangeArray& CurrentExcludedRanges() const;

  // Shared parse steps (in McuInfoLoader.cpp).
  void ReadRamRanges(const pugi::xml_node& ram);
  void ReadBanks(const pugi::xml_node& first);  // the first BANK
  void ReadVectors(const pugi::xml_node& ivt);
  void ReadRx(const pugi::xml_node& rx);
  void ReadLibraries(const pugi::xml_node& libraries);
  void ReadIcd(const pugi::xml_node& icd, std::vector<TRange>& icdRanges, bool countErrors);
  void ReadBadRam(const pugi::xml_node& first);  // the first BADRAM
  void ReadEeprom(const pugi::xml_node& eeprom);
  void ReadConfigAddresses(const std::vector<std::string>& addresses);
  int32_t ReadInteger(const pugi::xml_node& node, int32_t fallback, bool countError);

 private:
  void MarkBlock(int64_t address, int32_t size, uint8_t mode);
  bool BlockHitsExcluded(int64_t address, int32_t size, uint8_t mode) const;
  void SaveMaps(std::array<std::vector<TRamRange::TFreeMap>, SpaceCount>& maps);
  void RestoreMaps(std::array<std::vector<TRamRange::TFreeMap>, SpaceCount>& maps);
};

class TMcuInfoPIC16 : public TMcuInfoPIC {
 public:
  void ClearDefinition() override;
  int64_t GetRamSize() const override;

  int32_t FindRomRange(int64_t address) const;
  /// The register at `address` is mirrored into `bank` by some MAPPEDMEMORY group.
  bool IsMappedAddress(int32_t bank, int64_t address) const;

  int32_t VectorSpacing = 0;
  std::vector<TRange> IcdExcluded;
  std::vector<TMappedMemorys> MappedGroups;

 protected:
  void Parse(const TMcuDocument& document) override;
  const std::vector<TRange>& IcdRanges() const override { return IcdExcluded; }

 private:
  void ReadMainElements(const TMcuDocument& document);
  void ReadMappedMemory(const pugi::xml_node& first);  // the first MAPPEDMEMORY
};

class TMcuInfoPIC16_Enh final : public TMcuInfoPIC16 {
 protected:
  int64_t NextBlockByte(int64_t address, uint8_t mode) const override;
  int64_t FixedAddress(int64_t address, uint8_t mode) const override;
};

class TMcuInfoPIC18 final : public TMcuInfoPIC {
 public:
  void ClearDefinition() override;
  int64_t GetRamSize() const override;
  bool IsInterruptVector(int64_t address) const override;

  int32_t GetVectorBase() const { return VectorBase; }
  void SetVectorBase(int32_t address) { VectorBase = address; }
  uint8_t GetVectorMode() const { return VectorMode; }
  void SetVectorMode(int mode);
  const std::vector<TMcuVector>& GetVectorList() const { return MivtVectors; }
  bool IsVectorAddress(int64_t address) const;
  bool IsAccessBankAddress(int64_t address) const;
  int32_t GetAccessBankHighStart() const { return static_cast<int32_t>(AccessHigh.RangeStart); }

  int32_t VectorBase = 8;
  int32_t VectorSpacing = 0;
  uint8_t VectorMode = 0;               // 1: vector-table mode (MIVT), 0: fixed vectors
  std::vector<TMcuVector> MivtVectors;  // sorted by vector number
  int32_t GprEnd = 0;                   // first address above the general-purpose RAM
  std::vector<TRange> IcdExcluded;
  TRange AccessLow;
  TRange AccessHigh;

 protected:
  void Parse(const TMcuDocument& document) override;
  const std::vector<TRange>& IcdRanges() const override { return IcdExcluded; }
  bool CrossesAccessBank(int64_t previous, int64_t address, uint8_t mode) const override;
  bool BlockBeyondGpr(int64_t address, int32_t size) const override;

 private:
  void ReadMainElements(const TMcuDocument& document);
  void ReadAccessBank(const pugi::xml_node& node);
  void ReadMivt(const pugi::xml_node& mivt);
};

/// Family code of the MCU description: 0 PIC16, 1 enhanced PIC16, 2 PIC18; 0 without one.
inline int32_t McuFamily(const TMcuInfoAbstract* mcu) {
  const auto* pic = dynamic_cast<const TMcuInfoPIC*>(mcu);
  return pic ? pic->Family : 0;
}

/// A new description of the device's family (DeviceFamily).
std::unique_ptr<TMcuInfoPIC> CreateMcuInfo(std::string_view deviceName);

}  // namespace vel
