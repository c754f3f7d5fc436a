// What velloran exchanges with the in-circuit-debugger library over the channel: the device
// data, the memory mirrors with their flushes and reads, the stack, the debug record and the
// texts. Every count a reply carries is checked against the mirrors and the block: a reply that
// breaks them, like one with another code, ends the exchange without any effect.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ide/debugger/IcdChannel.h"
#include "ide/debugger/IcdLibrary.h"

namespace vel::icd {

// Families of the device data's family name.
inline constexpr const char* IcdFamilyNames[] = {"16F",  "18F",      "24FJ", "24HJ", "33FJ",
                                                 "30F",  "30F-SMPS", "18FJ", "18FK", "24FK",
                                                 "16FX", "32MX",     "24EP", "32MZ", "32MX-Z"};

struct TReadRequest {
  uint8_t First = 1;  // the first range of a series of RAM reads
  uint8_t Whole = 1;  // the whole memory space, not Lower..Upper
  uint16_t Unused = 0;
  int32_t Lower = 0;
  int32_t Upper = 0;
};

struct TIcdDeviceEntry {
  int32_t A = 0;
  int32_t B = 0;
  std::array<std::pair<int32_t, int32_t>, 128> Pairs{};
  int32_t C = 0;
};

struct TDEVchipData {
  std::string FamilyName;
  std::string SecondText;
  int32_t HwBreakpointCount = 0;
  int32_t SmallRam = 0;
  int32_t Value5 = 0;
  int32_t Value6 = 0;
  int32_t EepromFirst = 0;
  int32_t EepromLast = -1;
  int32_t Value9 = 0;
  int32_t RamSize = 0;
  uint16_t Value11 = 0;
  uint16_t Value12 = 0;
  std::vector<TIcdDeviceEntry> Entries;
  int32_t Value15 = 0;
  int32_t Value16 = 0;
  std::array<std::pair<int32_t, int32_t>, 128> Pairs{};
  int32_t Value18 = 0;
};

struct TBreakRec {
  int32_t Address = 0;
  uint8_t Flag = 0;
  int32_t Value = 0;
  std::string Text;
};

struct TICD_StdDbgRec {
  uint8_t Flags0 = 0;
  uint8_t Flags1 = 0;
  std::array<std::array<TBreakRec, 16>, 3> Groups;
  int32_t Value1 = 0;
  int32_t Value2 = 0;
};

struct TIcdStack {
  uint8_t Depth = 0;
  std::vector<int32_t> Entries;  // at most 32
};

// A zeroed array of fixed length whose pages the system provides on first use.
template <class T>
class TZeroedArray {
 public:
  explicit TZeroedArray(std::size_t count)
      : FData(static_cast<T*>(std::calloc(count, sizeof(T)))), FCount(FData ? count : 0) {
    if (!FData) throw std::bad_alloc();
  }
  T& operator[](std::size_t i) { return FData.get()[i]; }
  const T& operator[](std::size_t i) const { return FData.get()[i]; }
  T* begin() { return FData.get(); }
  T* end() { return FData.get() + FCount; }
  const T* begin() const { return FData.get(); }
  const T* end() const { return FData.get() + FCount; }
  std::size_t size() const { return FCount; }

 private:
  struct TFree {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T, TFree> FData;
  std::size_t FCount;
};

// The memory mirrors with their dirty maps (1 = changed by the IDE), allocated once.
struct TIcdMirrors {
  static constexpr int32_t RamSize = 0x80000;
  static constexpr int32_t SecondSize = 0x100000;
  static constexpr int32_t CodeSize = 0x800000;
  static constexpr int32_t EepromSize = 4096;

  TZeroedArray<uint8_t> Ram{RamSize};
  TZeroedArray<uint8_t> RamDirty{RamSize};
  TZeroedArray<uint8_t> Second{SecondSize};
  TZeroedArray<uint8_t> SecondDirty{SecondSize};
  TZeroedArray<uint32_t> Code{CodeSize};
  TZeroedArray<uint16_t> Eeprom{EepromSize};
  TZeroedArray<uint8_t> EepromDirty{EepromSize};
};

class TIcdExchange {
 public:
  // The library's entries are borrowed; an empty entry is never called.
  explicit TIcdExchange(const TIcdEntries& entries) : FEntries(entries) {}

  bool Open() { return OpenChannel(Channel, IcdChannelName); }
  void Close() { CloseChannel(Channel); }

  // Reply 20; a known family name sets the family and empties the library's breakpoints.
  void ReadDeviceData();
  // Message 40 of the dirty RAM bytes, 45 of the second space (32-bit families), 50 of EEPROM.
  void WriteRamChanges();
  void WriteSfrChanges();
  void WriteDataChanges();
  // Reads with ReadRequest: RAM (40, then the stack, 23), program memory (60), EEPROM (50).
  void ReadRam();
  void ReadCode();
  void ReadData();
  // Reply 70 into DebugRecord.
  void ReadDebugRecord();
  // Reply 30 to the MCU name; empty when the reply fails.
  std::string ReadHardwareString(const std::string& mcuName);
  // Reply 24; false when it fails.
  bool ReadAdvancedBreakpoints(std::string& text);

  // The sessions' mirror access.
  void WriteRamByte(int32_t address, uint8_t value);
  void WriteEepromWord(int32_t address, uint16_t value);
  bool IsWideFamily() const { return Family == 11 || Family == 13; }

  TCommRec Channel;
  bool ExchangeBusy = false;
  int32_t Family = 0;
  std::string FamilyName;
  std::string AdvancedBreakpointsText;
  TDEVchipData Device;
  TReadRequest ReadRequest;
  TICD_StdDbgRec DebugRecord;
  TIcdStack Stack;
  TIcdMirrors Mirrors;

 private:
  // Calls the entry when it is bound.
  template <class R, class... P, class... A>
  R Call(R (*entry)(P...), A... arguments) const {
    if (entry == nullptr) return R();
    return entry(arguments...);
  }
  // Receives and checks the reply's code.
  bool ReceiveReply(int32_t code);
  void WriteRequest(int32_t code);
  void ReadStack();
  // Message `code` of the dirty entries 0..extent-1 of a byte mirror.
  bool SendDirtyBytes(int32_t code, TZeroedArray<uint8_t>& mirror, TZeroedArray<uint8_t>& dirty,
                      int64_t extent);

  const TIcdEntries& FEntries;
};

}  // namespace vel::icd
