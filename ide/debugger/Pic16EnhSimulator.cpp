#include "ide/debugger/Pic16EnhSimulator.h"

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"

namespace vel {

namespace {
constexpr int32_t kBankCount = 32;
constexpr int32_t kDataSize = kBankCount * 128;
}  // namespace

TPIC16_Enh_Simulator::TPIC16_Enh_Simulator(const TMcuInfoPIC16* mcu) : TPicSimulator(mcu), FMcu16(mcu) {
  BuildMirrorTable();
}

// Asking the description for every address and bank at each write would be slow: the answers
// are gathered once for the addresses its mapped ranges hold.
void TPIC16_Enh_Simulator::BuildMirrorTable() {
  FMirrors.assign(kDataSize, 0);
  if (FMcu16 == nullptr) return;
  for (const TMappedMemorys& group : FMcu16->MappedGroups)
    for (const TMappedMemory& item : group.Items)
      for (int64_t a = item.Range.RangeStart; a <= item.Range.RangeEnd && a < kDataSize; ++a)
        for (int32_t bank = 0; bank < kBankCount; ++bank)
          if (bank != (a >> 7) && FMcu16->IsMappedAddress(bank, a))
            FMirrors[static_cast<std::size_t>(a)] |= uint32_t{1} << bank;
}

int32_t TPIC16_Enh_Simulator::LinearToBanked(int32_t address) {
  const int32_t offset = address - kLinearFirst;
  return offset / 80 * 128 + 0x20 + offset % 80;
}

int32_t TPIC16_Enh_Simulator::Fsr(int n) const {
  const int32_t low = n == 0 ? kFsr0L : kFsr1L;
  return Ram.ReadByte(low + 1) * 256 + Ram.ReadByte(low);
}

void TPIC16_Enh_Simulator::SetFsr(int n, int32_t value) {
  const int32_t low = n == 0 ? kFsr0L : kFsr1L;
  WriteRam(low, static_cast<uint8_t>(value & 0xFF));
  WriteRam(low + 1, static_cast<uint8_t>((value >> 8) & 0xFF));
}

uint8_t TPIC16_Enh_Simulator::ReadIndirect(int32_t pointer) {
  if (pointer >= kProgramWindow) {
    FProgramRead = true;
    const int64_t i = int64_t{pointer & 0x7FFF} * 2;
    const TDebugCodeStruct* r =
        i < static_cast<int64_t>(AddressMap.size()) ? AddressMap[static_cast<std::size_t>(i)] : nullptr;
    return r == nullptr || r->Count == 0 ? 0 : r->Bytes[0];
  }
  if (pointer >= kLinearFirst && pointer <= kLinearLast) return Ram.ReadByte(LinearToBanked(pointer));
  if ((pointer & 0x7F) <= kIndf1) return 0;
  return ReadRam(pointer);
}

// Program memory is not written through a pointer.
void TPIC16_Enh_Simulator::WriteIndirect(int32_t pointer, uint8_t value) {
  if (pointer >= kProgramWindow) return;
  if (pointer >= kLinearFirst && pointer <= kLinearLast) {
    WriteRam(LinearToBanked(pointer), value);
    return;
  }
  if ((pointer & 0x7F) > kIndf1) WriteRam(pointer, value);
}

uint8_t TPIC16_Enh_Simulator::ReadRam(int32_t address) {
  if (address > kPcl && (address & 0x7F) <= kPcl && address < kDataSize) address &= 0x7F;
  switch (address) {
    case kIndf0:
      return ReadIndirect(Fsr(0));
    case kIndf1:
      return ReadIndirect(Fsr(1));
    case kPcl:
      return static_cast<uint8_t>(PC & 0xFF);
    default:
      return Ram.ReadByte(address);
  }
}

uint8_t TPIC16_Enh_Simulator::ReadRamForInstruction(int32_t address) {
  if (address >= kLinearFirst && address <= kLinearLast) return Ram.ReadByte(LinearToBanked(address));
  return ReadRam(address);
}

bool TPIC16_Enh_Simulator::IsRamChanged(int32_t address) const {
  if (address >= kLinearFirst && address <= kLinearLast) address = LinearToBanked(address);
  return TPicSimulator::IsRamChanged(address);
}

void TPIC16_Enh_Simulator::WriteRam(int32_t address, uint8_t value) {
  if (address > kPcl && (address & 0x7F) <= kPcl && address < kDataSize) address &= 0x7F;
  if (address == kIndf0 || address == kIndf1) {
    WriteIndirect(Fsr(address), value);
    return;
  }
  if (address == kPcl) FPclWritten = true;
  if ((address & 0x7F) == kPclath && address < kDataSize) value &= 0x7F;  // bit 7 is not implemented
  TAbstractDebuger::WriteRam(address, value);
  if (address >= 0 && address < kDataSize)
    if (const uint32_t banks = FMirrors[static_cast<std::size_t>(address)]; banks != 0)
      for (int32_t bank = 0; bank < kBankCount; ++bank)
        if ((banks >> bank) & 1) TAbstractDebuger::WriteRam(bank * 128 + (address & 0x7F), value);
  // TOSH:TOSL show the stack entry STKPTR points at.
  if (address == kStkptr && value < kStackSize) {
    WriteRam(kTosL, static_cast<uint8_t>(FStack[value] & 0xFF));
    WriteRam(kTosH, static_cast<uint8_t>(FStack[value] >> 8));
  }
}

void TPIC16_Enh_Simulator::SetStatusBit(int bit, bool value) {
  SetRegisterBit(kStatus, bit, value);
}

// C and DC of a subtraction are "no borrow" bits. For the logic operations x is the result.
void TPIC16_Enh_Simulator::UpdateFlags(int32_t x, int32_t y, int operation) {
  uint8_t s = ReadRam(kStatus);
  const bool carry = (s & 1) != 0;
  auto put = [&s](int bit, bool v) { s = v ? (s | (1u << bit)) : (s & ~(1u << bit)); };
  switch (operation) {
    case kOpAdd:
    case kOpAddCarry: {
      const int32_t c = operation == kOpAddCarry && carry ? 1 : 0;
      put(kC, x + y + c > 255);
      put(kDC, (x & 0xF) + (y & 0xF) + c > 0xF);
      put(kZ, ((x + y + c) & 0xFF) == 0);
      break;
    }
    case kOpSub:
    case kOpSubBorrow: {
      const int32_t b = operation == kOpSubBorrow && !carry ? 1 : 0;
      put(kC, x - y - b >= 0);
      put(kDC, (x & 0xF) - (y & 0xF) - b >= 0);
      put(kZ, ((x - y - b) & 0xFF) == 0);
      break;
    }
    case kOpLogic:
      put(kZ, (x & 0xFF) == 0);
      break;
    case kOpClear:
      put(kZ, true);
      break;
    case kOpShiftLeft:
      put(kC, (x & 0x80) != 0);
      put(kZ, ((x << 1) & 0xFF) == 0);
      break;
    case kOpShiftRight:  // y is the result (LSRF and ASRF differ in bit 7)
      put(kC, (x & 1) != 0);
      put(kZ, (y & 0xFF) == 0);
      break;
    case kOpRotateLeft:
      put(kC, (x & 0x80) != 0);
      break;
    case kOpRotateRight:
      put(kC, (x & 1) != 0);
      break;
    default:
      return;
  }
  WriteRam(kStatus, s);
}

int32_t TPIC16_Enh_Simulator::GetStackDepth() const {
  const int32_t p = Ram.ReadByte(kStkptr);
  return p == kStackEmpty ? -1 : p;
}

// A push onto a full stack empties it and stores nothing; so does one with a pointer that a
// program set past the stack.
void TPIC16_Enh_Simulator::PushReturnAddress() {
  const int32_t p = Ram.ReadByte(kStkptr);
  if (p >= kStackSize - 1 && p != kStackEmpty) {
    WriteRam(kStkptr, kStackEmpty);
    PC = 0;
    return;
  }
  const int32_t next = p == kStackEmpty ? 0 : p + 1;
  FStack[static_cast<std::size_t>(next)] = static_cast<uint16_t>(PC & 0xFFFF);
  WriteRam(kStkptr, static_cast<uint8_t>(next));
}

// An empty stack returns to 0. The address comes from TOSH:TOSL, which a program may rewrite.
void TPIC16_Enh_Simulator::PopReturnAddress() {
  const int32_t p = Ram.ReadByte(kStkptr);
  if (p == kStackEmpty) {
    PC = 0;
    return;
  }
  PC = int64_t{Ram.ReadByte(kTosH)} * 256 + Ram.ReadByte(kTosL);
  WriteRam(kStkptr, static_cast<uint8_t>(p == 0 ? kStackEmpty : p - 1));
}

void TPIC16_Enh_Simulator::ReloadPCFromPCL() {
  PC = int64_t{Ram.ReadByte(kPclath)} * 256 + Ram.ReadByte(kPcl);
}

int32_t TPIC16_Enh_Simulator::ExecuteRecord(const TDebugCodeStruct& record) {
  const ExecHandler handler = HandlerFor(FHandlers, record);
  FProgramRead = false;
  return (this->*handler)(record);
}

// A write of PCL loads PC from PCLATH:PCL; like every change of PC it takes a second cycle, and
// so does a read of program memory through an FSR.
void TPIC16_Enh_Simulator::AfterInstruction() {
  if (FPclWritten) ReloadPCFromPCL();
  if (!FPclWritten && !FProgramRead) return;
  FPclWritten = false;
  FProgramRead = false;
  const int64_t cycles = LastCycles + 1;
  AddCycles(1);
  LastCycles = cycles;
}

void TPIC16_Enh_Simulator::ClearFamilyState() {
  FPclWritten = false;
  FStack.fill(0);
  Ram.WriteByte(kStkptr, kStackEmpty);
  PreviousRam.WriteByte(kStkptr, kStackEmpty);
}

// The reset vector may set PCLATH and jump to the start-up code before the program's first line.
void TPIC16_Enh_Simulator::SkipStartupJumps() {
  if (IsStartupInstruction(Opc(TP16EnhOp::MOVLP)) || IsStartupInstruction(Opc(TP16EnhOp::GOTO))) Step();
  if (IsStartupInstruction(Opc(TP16EnhOp::GOTO))) Step();
}

// The stopwatch starts at the first source line.
int32_t TPIC16_Enh_Simulator::Reset() {
  TPicSimulator::Reset();
  CycleTotal = 0;
  return 0;
}

int64_t TPIC16_Enh_Simulator::ReadProgramByte(int64_t index) {
  return ReadWordProgramByte(index);
}

bool TPIC16_Enh_Simulator::IsCounterDecrement(int slot, std::string_view counterName) const {
  const TDebugCodeStruct* r = RecordAtSlot(slot);
  if (r == nullptr || r->Opcode != Opc(TP16EnhOp::DECFSZ)) return false;
  const uint32_t w = GetOpcodeUnsigned(*r);
  const int32_t address = SymbolAddress(counterName);
  return address >= 0 && (w & 0x80) != 0 && static_cast<int32_t>(w & 0x7F) == (address & 0x7F);
}

bool TPIC16_Enh_Simulator::IsBranchBackToPC(int slot) const {
  const TDebugCodeStruct* r = RecordAtSlot(slot);
  if (r == nullptr || r->Opcode != Opc(TP16EnhOp::GOTO)) return false;
  const int64_t page = int64_t{Ram.ReadByte(kPclath) >> 3} * 2048;
  return ((page + (GetOpcodeUnsigned(*r) & 0x7FF)) & 0x7FFF) == PC;
}

// MOVLW k / MOVWF Rn stand 2, 4, 6 or 8 instructions before the loop for R13, R12, R11, R10;
// each MOVLB on the way pushes the pair one word further back.
int32_t TPIC16_Enh_Simulator::FindCounterInit(int counter) const {
  const int32_t address = SymbolAddress("R" + std::to_string(counter));
  int distance = CounterInitSlot(counter);
  for (int i = -1; i >= distance; --i) {
    const TDebugCodeStruct* r = RecordAtSlot(i);
    if (r == nullptr) return -1;
    const uint32_t w = GetOpcodeUnsigned(*r);
    if (r->Opcode == Opc(TP16EnhOp::MOVLB)) {
      --distance;
      continue;
    }
    if (i == distance + 1 &&
        (r->Opcode != Opc(TP16EnhOp::MOVWF) || static_cast<int32_t>(w & 0x7F) != (address & 0x7F)))
      return -1;
    if (i == distance) return r->Opcode == Opc(TP16EnhOp::MOVLW) ? static_cast<int32_t>(w & 0xFF) : -1;
  }
  return -1;
}

}  // namespace vel
