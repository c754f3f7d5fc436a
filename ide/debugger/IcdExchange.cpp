/*
 * Runs the IDE's side of the exchanges with the debugger library: typically a request is built in
 * Channel.Stream and sent, a library entry is called, and the reply is received and its code
 * checked. Request and reply share one stream and one block, so the steps must keep this order,
 * one exchange at a time. ReadDeviceData sends nothing and expects its reply in the block already.
 * Replies fill the mirrors, Device, Stack and DebugRecord; edits set dirty marks, which the
 * flushes send and clear. Device and Family decide extents and address mapping, so the device data
 * has to be read before memory is transferred.
 */
#include "ide/debugger/IcdExchange.h"

#include <algorithm>

#include "platform/Text.h"

namespace vel::icd {

namespace {

// ExchangeBusy for the length of a read exchange, cleared on every way out.
class TBusyScope {
 public:
  // The destructor writes false and does not restore an earlier value, so scopes must not nest:
  // the inner one would clear the flag while the outer still runs.
  explicit TBusyScope(bool& busy) : FBusy(busy) { FBusy = true; }
  ~TBusyScope() { FBusy = false; }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  bool& FBusy;
};

// One entry as it lies in the block: A, B, 128 pairs of two int32 and C, 4 + 4 + 1024 + 4 = 1036
// bytes.
constexpr int64_t DeviceEntryBytes = 4 + 4 + 128 * 8 + 4;

void ReadPairs(TIcdStream& s, std::array<std::pair<int32_t, int32_t>, 128>& pairs) {
  for (auto& [a, b] : pairs) {
    a = s.ReadInt32();
    b = s.ReadInt32();
  }
}

// The device data of a reply; false when a count or extent breaks the mirrors or the block.
bool ReadDevice(TIcdStream& s, TDEVchipData& d) {
  d.FamilyName = s.ReadText();
  d.SecondText = s.ReadText();
  d.HwBreakpointCount = s.ReadInt32();
  d.SmallRam = s.ReadInt32();
  d.Value5 = s.ReadInt32();
  d.Value6 = s.ReadInt32();
  d.EepromFirst = s.ReadInt32();
  d.EepromLast = s.ReadInt32();
  d.Value9 = s.ReadInt32();
  d.RamSize = s.ReadInt32();
  d.Value11 = s.ReadUInt16();
  d.Value12 = s.ReadUInt16();
  const int32_t count = s.ReadInt32();
  // Checked before the resize, so a bad count cannot cause a huge allocation. The product is
  // 64-bit: a count of 3,000,000 gives 3,108,000,000, past int32.
  if (count < 0 || count * DeviceEntryBytes > static_cast<int64_t>(s.Remaining())) return false;
  d.Entries.resize(static_cast<std::size_t>(count));
  for (TIcdDeviceEntry& e : d.Entries) {
    e.A = s.ReadInt32();
    e.B = s.ReadInt32();
    ReadPairs(s, e.Pairs);
    e.C = s.ReadInt32();
  }
  d.Value15 = s.ReadInt32();
  d.Value16 = s.ReadInt32();
  ReadPairs(s, d.Pairs);
  d.Value18 = s.ReadInt32();
  // Both ends count: 0..255 gives 256, and first 0 with last -1 gives 0, no EEPROM. The 64-bit sum
  // keeps extreme ends from overflowing.
  const int64_t eepromExtent = int64_t{d.EepromLast} - d.EepromFirst + 1;
  return !s.Faulty() && d.RamSize >= 0 && d.RamSize <= TIcdMirrors::RamSize && eepromExtent >= 0 &&
         eepromExtent <= TIcdMirrors::EepromSize;
}

}  // namespace

bool TIcdExchange::ReceiveReply(int32_t code) {
  return Receive(Channel) && Channel.Stream.ReadInt32() == code;
}

void TIcdExchange::WriteRequest(int32_t code) {
  BeginMessage(Channel, code);
  TIcdStream& s = Channel.Stream;
  s.WriteByte(ReadRequest.First);
  s.WriteByte(ReadRequest.Whole);
  s.WriteInt16(static_cast<int16_t>(ReadRequest.Unused));
  s.WriteInt32(ReadRequest.Lower);
  s.WriteInt32(ReadRequest.Upper);
}

void TIcdExchange::ReadDeviceData() {
  TBusyScope busy(ExchangeBusy);
  if (!ReceiveReply(20)) return;
  TDEVchipData device;
  if (!ReadDevice(Channel.Stream, device)) return;
  Device = std::move(device);
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(IcdFamilyNames)); ++i) {
    if (!SameText(Device.FamilyName, IcdFamilyNames[i])) continue;
    Family = i;
    FamilyName = Device.FamilyName;
    AdvancedBreakpointsText.clear();
    Call(FEntries.DLL_StdBrk_RemoveAll);
    break;
  }
}

bool TIcdExchange::SendDirtyBytes(int32_t code, TZeroedArray<uint8_t>& mirror, TZeroedArray<uint8_t>& dirty,
                                  int64_t extent) {
  extent = std::clamp<int64_t>(extent, 0, static_cast<int64_t>(mirror.size()));
  const auto end = dirty.begin() + static_cast<std::ptrdiff_t>(extent);
  BeginMessage(Channel, code);
  // The count goes before the entries, so the map is scanned twice, both times for exactly 1. With
  // bytes 5 and 9 dirty the body is 2, then 5 and its byte, then 9 and its byte: 4 + 2 * 5 = 14
  // bytes.
  Channel.Stream.WriteInt32(static_cast<int32_t>(std::count(dirty.begin(), end, uint8_t{1})));
  for (int64_t i = 0; i < extent; ++i) {
    if (dirty[static_cast<std::size_t>(i)] != 1) continue;
    Channel.Stream.WriteInt32(static_cast<int32_t>(i));
    Channel.Stream.WriteByte(mirror[static_cast<std::size_t>(i)]);
  }
  // Marks survive a failed send, so the next flush carries these bytes again.
  if (!Send(Channel)) return false;
  std::fill(dirty.begin(), end, uint8_t{0});
  return true;
}

void TIcdExchange::WriteRamChanges() {
  int64_t extent = Device.SmallRam != 0 ? 4096 : Device.RamSize;
  if (IsWideFamily()) extent = TIcdMirrors::RamSize - 1;
  if (SendDirtyBytes(40, Mirrors.Ram, Mirrors.RamDirty, extent)) Call(FEntries.DLL_Share_IDE2ICD_RAM);
}

void TIcdExchange::WriteSfrChanges() {
  if (!IsWideFamily()) return;
  if (SendDirtyBytes(45, Mirrors.Second, Mirrors.SecondDirty, TIcdMirrors::SecondSize - 1))
    Call(FEntries.DLL_Share_IDE2ICD_SFR);
}

void TIcdExchange::WriteDataChanges() {
  const int64_t extent =
      std::clamp<int64_t>(int64_t{Device.EepromLast} - Device.EepromFirst + 1, 0, TIcdMirrors::EepromSize);
  const auto end = Mirrors.EepromDirty.begin() + static_cast<std::ptrdiff_t>(extent);
  BeginMessage(Channel, 50);
  Channel.Stream.WriteInt32(static_cast<int32_t>(std::count(Mirrors.EepromDirty.begin(), end, uint8_t{1})));
  for (int64_t i = 0; i < extent; ++i) {
    if (Mirrors.EepromDirty[static_cast<std::size_t>(i)] != 1) continue;
    // EEPROM entries carry the device address, not the mirror index: with EepromFirst 0x7000,
    // index 2 goes out as 0x7002.
    Channel.Stream.WriteInt32(static_cast<int32_t>(Device.EepromFirst + i));
    Channel.Stream.WriteInt16(static_cast<int16_t>(Mirrors.Eeprom[static_cast<std::size_t>(i)]));
  }
  if (!Send(Channel)) return;
  std::fill(Mirrors.EepromDirty.begin(), end, uint8_t{0});
  Call(FEntries.DLL_Share_IDE2ICD_DATA);
}

void TIcdExchange::ReadRam() {
  {
    // The extra block ends this scope before ReadStack opens its own; an early return inside it
    // skips the stack read too.
    TBusyScope busy(ExchangeBusy);
    WriteRequest(40);
    if (!Send(Channel)) return;
    Call(FEntries.DLL_Icd_ReadMCU_RAM);
    if (!ReceiveReply(40)) return;
    TIcdStream& s = Channel.Stream;
    const int32_t count = s.ReadInt32();
    if (count < 0 || count > TIcdMirrors::RamSize || static_cast<std::size_t>(count) > s.Remaining()) return;
    for (int32_t i = 0; i < count; ++i) Mirrors.Ram[static_cast<std::size_t>(i)] = s.ReadByte();
    // The reply's bytes have just replaced the mirror's, so unsent edits in this range are gone
    // and their marks go with them.
    std::fill_n(Mirrors.RamDirty.begin(), count, uint8_t{0});
  }
  ReadStack();
}

void TIcdExchange::ReadStack() {
  TBusyScope busy(ExchangeBusy);
  Call(FEntries.DLL_Share_GetStack);
  if (!ReceiveReply(23)) return;
  TIcdStream& s = Channel.Stream;
  const auto depth = static_cast<uint8_t>(s.ReadInt32());
  const int32_t count = s.ReadInt32();
  // The received stream is the whole block, so 32 entries, 140 bytes with the code, depth and
  // count, are always there to read.
  if (count < 0 || count > 32) return;
  Stack.Depth = depth;
  Stack.Entries.resize(static_cast<std::size_t>(count));
  for (int32_t& entry : Stack.Entries) entry = s.ReadInt32();
}

void TIcdExchange::ReadCode() {
  TBusyScope busy(ExchangeBusy);
  WriteRequest(60);
  if (!Send(Channel)) return;
  Call(FEntries.DLL_Icd_ReadMCU_CODE);
  if (!ReceiveReply(60)) return;
  TIcdStream& s = Channel.Stream;
  const int32_t first = s.ReadInt32();
  const int32_t last = s.ReadInt32();
  if (last < first) return;
  int64_t count = int64_t{last} - first + 1;
  int64_t index = first;
  if (IsWideFamily()) {
    // Wide families reply with byte addresses, while the mirror holds 32-bit words. For
    // 0x1D000100..0x1D0001FF the count is 256 / 4 = 64 and the index 0x100 >> 2 = 64. An address
    // below 0x1D000000 wraps to a large unsigned number: 0 gives index 0x38C00000, which the range
    // check turns away.
    count = static_cast<uint32_t>(count) / 4;
    index = static_cast<uint32_t>(first - 0x1D000000u) >> 2;
  }
  if (index < 0 || index + count > TIcdMirrors::CodeSize || count * 4 > static_cast<int64_t>(s.Remaining()))
    return;
  for (int64_t i = 0; i < count; ++i)
    Mirrors.Code[static_cast<std::size_t>(index + i)] = static_cast<uint32_t>(s.ReadInt32());
}

void TIcdExchange::ReadData() {
  TBusyScope busy(ExchangeBusy);
  WriteRequest(50);
  if (!Send(Channel)) return;
  Call(FEntries.DLL_Icd_ReadMCU_DATA);
  if (!ReceiveReply(50)) return;
  TIcdStream& s = Channel.Stream;
  const int32_t first = s.ReadInt32();
  const int32_t last = s.ReadInt32();
  if (last < first) return;
  const int64_t count = int64_t{last} - first + 1;
  if (count > TIcdMirrors::EepromSize || count * 2 > static_cast<int64_t>(s.Remaining())) return;
  for (int64_t i = 0; i < count; ++i) {
    Mirrors.Eeprom[static_cast<std::size_t>(i)] = s.ReadUInt16();
    Mirrors.EepromDirty[static_cast<std::size_t>(i)] = 0;
  }
}

void TIcdExchange::ReadDebugRecord() {
  TBusyScope busy(ExchangeBusy);
  BeginMessage(Channel, 70);
  if (!Send(Channel)) return;
  Call(FEntries.DLL_Get_ICD_DbgRecSW);
  if (!ReceiveReply(70)) return;
  TIcdStream& s = Channel.Stream;
  TICD_StdDbgRec record;
  record.Flags0 = s.ReadByte();
  record.Flags1 = s.ReadByte();
  for (auto& group : record.Groups) {
    for (TBreakRec& r : group) {
      r.Address = s.ReadInt32();
      r.Flag = s.ReadByte();
      r.Value = s.ReadInt32();
      r.Text = s.ReadText();
    }
  }
  record.Value1 = s.ReadInt32();
  record.Value2 = s.ReadInt32();
  // The record is filled aside and moved in whole, so one text with a bad length leaves the old
  // record in place.
  if (!s.Faulty()) DebugRecord = std::move(record);
}

std::string TIcdExchange::ReadHardwareString(const std::string& mcuName) {
  BeginMessage(Channel, 30);
  Channel.Stream.WriteText(mcuName);
  if (!Send(Channel)) return {};
  Call(FEntries.DLL_HWstring);
  if (!ReceiveReply(30)) return {};
  std::string text = Channel.Stream.ReadText();
  return Channel.Stream.Faulty() ? std::string() : text;
}

bool TIcdExchange::ReadAdvancedBreakpoints(std::string& text) {
  Call(FEntries.DLL_AdvBrk_GetBreakpointsInStringList);
  if (!ReceiveReply(24)) return false;
  std::string reply = Channel.Stream.ReadText();
  if (Channel.Stream.Faulty()) return false;
  text = std::move(reply);
  return true;
}

void TIcdExchange::WriteRamByte(int32_t address, uint8_t value) {
  if (address < 0 || address >= TIcdMirrors::RamSize) return;
  const auto at = static_cast<std::size_t>(address);
  // Stored before the dirty test, so a second write to a marked byte still changes what the next
  // flush sends.
  Mirrors.Ram[at] = value;
  if (Mirrors.RamDirty[at] == 1) return;
  Mirrors.RamDirty[at] = 1;
  // Family 13 is marked in aligned groups of four: address 0x1002 marks 0x1000..0x1003. RamSize is
  // a multiple of 4, so the group stays inside the map.
  if (Family == 13) std::fill_n(Mirrors.RamDirty.begin() + (address & ~3), 4, uint8_t{1});
}

void TIcdExchange::WriteEepromWord(int32_t address, uint16_t value) {
  const int64_t index = int64_t{address} - Device.EepromFirst;
  if (index < 0 || index >= TIcdMirrors::EepromSize) return;
  Mirrors.Eeprom[static_cast<std::size_t>(index)] = value;
  Mirrors.EepromDirty[static_cast<std::size_t>(index)] = 1;
}

}  // namespace vel::icd
