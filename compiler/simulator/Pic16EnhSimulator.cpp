#include "compiler/simulator/Pic16EnhSimulator.h"

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "platform/Text.h"

namespace vel {

namespace {
constexpr int32_t kBankCount = 32;
}  // namespace

TPIC16_Enh_Simulator::TPIC16_Enh_Simulator(const TMcuInfoPIC16* mcu)
    : TPicSimulator(mcu), FMcu16(mcu), FBsrMask(mcu != nullptr && mcu->GetBankCount() > 32 ? 0x3F : 0x1F) {
  Timers = TPicTimers(kPic16EnhTimers);
  BuildDataMaps();
  PowerOn();
}

// The registers the description maps into several banks (the core registers and the common
// RAM) are stored once, in bank 0. INDF0, INDF1 and PCL of every bank are bank 0's. A pointer
// reaches the banked memory through the linear window and reads 0 at INDF0 or INDF1.
void TPIC16_Enh_Simulator::BuildDataMaps() {
  if (FMcu16 != nullptr) FMap.ShareMappedBanks(*FMcu16, kBankCount);
  FMap.FinishSharing();
  constexpr std::pair<int32_t, TRegisterCode> kCodes[] = {
      {kIndf0, kCodeIndf0},   {kIndf1, kCodeIndf1},   {kPcl, kCodePcl},
      {kStatus, kCodeStatus}, {kBsr, kCodeBsr},       {kWreg, kCodeWreg},
      {kPclath, kCodePclath}, {kStkptr, kCodeStkptr}, {kTmr0, kCodeTmr0}};
  for (const auto& [address, code] : kCodes) FMap.SetCode(address, code);
  for (int32_t r : kPic16EnhTimers.Controls())
    if (r >= 0) FMap.SetCode(r, kCodeTimerControl);
  for (int32_t bank = 1; bank < kBankCount; ++bank)
    for (int32_t r : {kIndf0, kIndf1, kPcl}) FMap.Alias(bank * 128 + r, r);
  FIndirect.assign(FMap.Routes(), FMap.Routes() + kDataSize);
  const uint32_t zero = uint32_t{kCodeZero} << TDataMap::kCodeShift;
  for (int32_t p = 0; p < kDataSize; ++p) {
    if (p >= kLinearFirst && p <= kLinearLast)
      FIndirect[static_cast<std::size_t>(p)] = FMap.Route(LinearToBanked(p));
    else if ((p & 0x7F) <= kIndf1)
      FIndirect[static_cast<std::size_t>(p)] = zero;
  }
}

void TPIC16_Enh_Simulator::PowerOn() {
  uint8_t* ram = Ram.DirectBytes();
  uint8_t* previous = PreviousRam.DirectBytes();
  ram[kStatus] = previous[kStatus] = kPowerOnStatus;
  ram[kStkptr] = previous[kStkptr] = kStackEmpty;
  // Timer 0 counts the T0CKI pin until a program selects the instruction clock.
  ram[kOptionReg] = previous[kOptionReg] = 0xFF;
  FMap.SyncCopies(ram, previous);
}

int32_t TPIC16_Enh_Simulator::LinearToBanked(int32_t address) {
  const int32_t offset = address - kLinearFirst;
  return offset / 80 * 128 + 0x20 + offset % 80;
}

int32_t TPIC16_Enh_Simulator::Fsr(int n) const {
  const uint8_t* ram = Ram.DirectBytes();
  const int32_t low = n == 0 ? kFsr0L : kFsr1L;
  return ram[low + 1] * 256 + ram[low];
}

void TPIC16_Enh_Simulator::SetFsr(int n, int32_t value) {
  const int32_t low = n == 0 ? kFsr0L : kFsr1L;
  WriteRam(low, static_cast<uint8_t>(value & 0xFF));
  WriteRam(low + 1, static_cast<uint8_t>((value >> 8) & 0xFF));
}

uint8_t TPIC16_Enh_Simulator::ProgramWordLow(int32_t pointer) const {
  const TDebugCodeStruct* r = RecordAtByte(int64_t{pointer & 0x7FFF} * 2);
  return r == nullptr || r->Count == 0 ? 0 : r->Bytes[0];
}

uint8_t TPIC16_Enh_Simulator::ReadIndirect(int32_t pointer) {
  if (pointer >= kProgramWindow) return ProgramWordLow(pointer);
  const uint32_t route = FIndirect[static_cast<std::size_t>(pointer)];
  switch (TDataMap::Code(route)) {
    case kCodeZero:
      return 0;
    case kCodePcl:
      return static_cast<uint8_t>(PC & 0xFF);
    default:
      return Ram.DirectBytes()[TDataMap::Home(route)];
  }
}

// Program memory is not written through a pointer.
void TPIC16_Enh_Simulator::WriteIndirect(int32_t pointer, uint8_t value) {
  if (pointer >= kProgramWindow) return;
  const uint32_t route = FIndirect[static_cast<std::size_t>(pointer)];
  if (TDataMap::Code(route) != kCodeZero) WriteRam(TDataMap::Home(route), value);
}

uint8_t TPIC16_Enh_Simulator::ReadRam(int32_t address) {
  if (address < 0 || address >= kDataSize) return Ram.ReadByte(address);
  const uint32_t route = FMap.Route(address);
  switch (TDataMap::Code(route)) {
    case kCodeIndf0:
      return ReadIndirect(Fsr(0));
    case kCodeIndf1:
      return ReadIndirect(Fsr(1));
    case kCodePcl:
      return static_cast<uint8_t>(PC & 0xFF);
    default:
      return Ram.DirectBytes()[TDataMap::Home(route)];
  }
}

uint8_t TPIC16_Enh_Simulator::ReadRamForInstruction(int32_t address) {
  if (address >= kLinearFirst && address <= kLinearLast) return Ram.ReadByte(LinearToBanked(address));
  return ReadRam(address);
}

bool TPIC16_Enh_Simulator::IsRamChanged(int32_t address) const {
  if (address >= kLinearFirst && address <= kLinearLast) address = LinearToBanked(address);
  if (address >= 0 && address < kDataSize) address = TDataMap::Home(FMap.Route(address));
  return TPicSimulator::IsRamChanged(address);
}

// BSR has five bits (six with more than 32 banks), PCLATH seven, STKPTR five; TOSH:TOSL show
// the stack entry STKPTR points at.
void TPIC16_Enh_Simulator::WriteRam(int32_t address, uint8_t value) {
  if (address < 0 || address >= kDataSize) {
    TAbstractDebuger::WriteRam(address, value);
    return;
  }
  const uint32_t route = FMap.Route(address);
  switch (TDataMap::Code(route)) {
    case kCodeIndf0:
      return WriteIndirect(Fsr(0), value);
    case kCodeIndf1:
      return WriteIndirect(Fsr(1), value);
    case kCodePcl:  // PC follows at once
      FMap.Store(Ram.DirectBytes(), PreviousRam.DirectBytes(), route, value);
      return ReloadPCFromPCL();
    case kCodeBsr:
      value &= BsrMask();
      break;
    case kCodePclath:
      value &= 0x7F;
      break;
    case kCodeStatus:  // TO and PD cannot be written
      value =
          static_cast<uint8_t>((value & ~kReadOnlyStatus) | (Ram.DirectBytes()[kStatus] & kReadOnlyStatus));
      break;
    case kCodeStkptr:
      return SetStackPointer(Ram.DirectBytes(), PreviousRam.DirectBytes(), value & 0x1F);
    default:
      break;
  }
  FMap.Store(Ram.DirectBytes(), PreviousRam.DirectBytes(), route, value);
}

void TPIC16_Enh_Simulator::SetStatusBit(int bit, bool value) {
  const uint8_t s = ReadRam(kStatus);
  const auto mask = static_cast<uint8_t>(1u << bit);
  WriteRam(kStatus, value ? (s | mask) : (s & ~mask));
}

int32_t TPIC16_Enh_Simulator::GetStackDepth() const {
  const int32_t p = Ram.ReadByte(kStkptr);
  return p == kStackEmpty ? -1 : p;
}

void TPIC16_Enh_Simulator::StackReset(uint8_t pconBit) {
  PC = 0;
  SetStackPointer(Ram.DirectBytes(), PreviousRam.DirectBytes(), kStackEmpty);
  WriteRam(kBsr, 0);
  WriteRam(kPclath, 0);
  WriteRam(kIntcon, ReadRam(kIntcon) & 0x01);
  WriteRam(kPcon, ReadRam(kPcon) | pconBit);
}

void TPIC16_Enh_Simulator::PushReturnAddress() {
  if (!Push(Ram.DirectBytes(), PreviousRam.DirectBytes(), PC)) StackReset(kStkovf);
}

void TPIC16_Enh_Simulator::PopReturnAddress() {
  if (!Pop(Ram.DirectBytes(), PreviousRam.DirectBytes(), PC)) StackReset(kStkunf);
}

// A full stack resets the chip first; the routine is entered all the same.
void TPIC16_Enh_Simulator::JumpToInterrupt() {
  PushReturnAddress();
  for (int32_t i = 0; i < static_cast<int32_t>(kShadowed.size()); ++i)
    WriteRam(kStatusShad + i, ReadRam(kShadowed[static_cast<std::size_t>(i)]));
  WriteRam(kIntcon, Timers.IntconOnEntry(Ram.DirectBytes(), kInterruptVector));
  PC = kInterruptVector;
  AddCycles(2);
  StepToRoutineLine();
}

void TPIC16_Enh_Simulator::ReloadPCFromPCL() {
  const uint8_t* ram = Ram.DirectBytes();
  PC = int64_t{ram[kPclath]} * 256 + ram[kPcl];
}

void TPIC16_Enh_Simulator::ClearFamilyState() {
  FStack.fill(0);
  PowerOn();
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

bool TPIC16_Enh_Simulator::IsCounterDecrement(int64_t at, int slot, int counter) const {
  const TDebugCodeStruct* r = RecordAtSlot(at, slot);
  if (r == nullptr || r->Opcode != Opc(TP16EnhOp::DECFSZ)) return false;
  const uint32_t w = GetOpcodeUnsigned(*r);
  const int32_t address = SymbolAddress(Joined("R", std::to_string(counter)));
  return address >= 0 && (w & 0x80) != 0 && static_cast<int32_t>(w & 0x7F) == (address & 0x7F);
}

// The page bits come from PCLATH when the loop runs.
bool TPIC16_Enh_Simulator::IsBranchBackTo(int64_t at, int slot) const {
  const TDebugCodeStruct* r = RecordAtSlot(at, slot);
  return r != nullptr && r->Opcode == Opc(TP16EnhOp::GOTO) && (GetOpcodeUnsigned(*r) & 0x7FF) == (at & 0x7FF);
}

// MOVLW k / MOVWF Rn stand 2, 4, 6 or 8 instructions before the loop for R13, R12, R11, R10;
// each MOVLB on the way pushes the pair one word further back.
int32_t TPIC16_Enh_Simulator::FindCounterInit(int64_t at, int counter) const {
  const int32_t address = SymbolAddress(Joined("R", std::to_string(counter)));
  int distance = CounterInitSlot(counter);
  for (int i = -1; i >= distance; --i) {
    const TDebugCodeStruct* r = RecordAtSlot(at, i);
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
