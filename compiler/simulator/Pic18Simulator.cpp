#include "compiler/simulator/Pic18Simulator.h"

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"

namespace vel {

// A device with a vector table (MIVT) has the vectored interrupt controller and its timer 0.
TPic18Simulator::TPic18Simulator(const TMcuInfoPIC18* mcu) : TPicSimulator(mcu), FMcu18(mcu) {
  Timers = TPicTimers(mcu != nullptr && !mcu->GetVectorList().empty() ? kPic18VectoredTimers : kPic18Timers);
  FPCInBytes = true;
  // A description without an access bank keeps the usual split.
  if (mcu != nullptr && mcu->GetAccessBankHighStart() != 0)
    AccessSplit = mcu->GetAccessBankHighStart() & 0xFF;
  BuildDataMap();
}

void TPic18Simulator::PrepareFamily() {
  if (SfrBase == FMapSfrBase && AccessSplit == FMapAccessSplit) return;
  BuildDataMap();
  InvalidateSlots();
}

// The core registers lie at SfrBase + 0xF80 to 0xFFF; nothing above 0x7FFE is stored.
void TPic18Simulator::BuildDataMap() {
  FMap = TDataMap(kDataSize);
  FMapSfrBase = SfrBase;
  FMapAccessSplit = AccessSplit;
  constexpr std::pair<int32_t, TRegisterCode> kCodes[] = {
      {kPcl, kCodePcl},       {kStatus, kCodeStatus}, {kWreg, kCodeWreg},    {kBsr, kCodeBsr},
      {kStkptr, kCodeStkptr}, {kTosL, kCodeTos},      {kTosH, kCodeTos},     {kTosU, kCodeTos},
      {kFsr0H, kCodeFsrHigh}, {kFsr1H, kCodeFsrHigh}, {kFsr2H, kCodeFsrHigh}};
  for (const auto& [offset, code] : kCodes) FMap.SetCode(SfrBase + offset, code);
  const TTimerLayout& timers = Timers.Layout();
  FMap.SetCode(SfrBase + timers.Tmr0L, kCodeTmr0);
  for (int32_t offset : timers.Controls())
    if (offset >= 0) FMap.SetCode(SfrBase + offset, kCodeTimerControl);
  if (timers.Vectored()) {
    FMap.SetCode(SfrBase + timers.T0Control1, kCodeTimerControl);
    // TMR0H is the period of the eight-bit timer.
    FMap.SetCode(SfrBase + timers.Tmr0H, kCodeTimerControl);
    for (int32_t n = 0; n < timers.VectoredGroups; ++n)
      for (int32_t base : {timers.VectoredPir, timers.VectoredPie, timers.VectoredIpr})
        FMap.SetCode(SfrBase + base + n, kCodeTimerControl);
  }
  for (int n = 0; n < 3; ++n)
    for (int kind = 0; kind < 5; ++kind)
      FMap.SetCode(SfrBase + kPlusw[static_cast<std::size_t>(n)] + kind,
                   static_cast<uint8_t>(kCodeIndirect + 8 * n + kind));
  FMap.SetCode(kLastAddress + 1, kCodeZero);
}

int32_t TPic18Simulator::Fsr(int n) const {
  const int32_t low = SfrBase + kFsrLow[static_cast<std::size_t>(n)];
  return Ram.ReadByte(low + 1) * 256 + Ram.ReadByte(low);
}

void TPic18Simulator::SetFsr(int n, int32_t value) {
  const int32_t low = SfrBase + kFsrLow[static_cast<std::size_t>(n)];
  WriteRam(low, static_cast<uint8_t>(value & 0xFF));
  WriteRam(low + 1, static_cast<uint8_t>((value >> 8) & 0xFF));
}

int32_t TPic18Simulator::GetSignedWREG() {
  const int32_t w = GetWREG();
  return w >= 128 ? w - 256 : w;
}

// A pointer at an indirect register reads 0 and writes nothing, as on the chip.
int32_t TPic18Simulator::IndirectTarget(uint8_t code) {
  const int n = IndirectFsr(code), kind = IndirectKind(code);
  if (kind == 1) SetFsr(n, (Fsr(n) + 1) & FsrMask());
  const int32_t target = (kind == 0 ? Fsr(n) + GetSignedWREG() : Fsr(n)) & FsrMask();
  return IsIndirectCode(TDataMap::Code(Route(target))) ? -1 : target;
}

void TPic18Simulator::PostStep(uint8_t code) {
  const int n = IndirectFsr(code), kind = IndirectKind(code);
  if (kind == 2) SetFsr(n, (Fsr(n) - 1) & FsrMask());
  if (kind == 3) SetFsr(n, (Fsr(n) + 1) & FsrMask());
}

uint8_t TPic18Simulator::ReadRam(int32_t address) {
  if (address < 0 || address > kLastAddress) return 0;
  PrepareFamily();
  const uint8_t code = TDataMap::Code(Route(address));
  if (IsIndirectCode(code)) {
    const int32_t target = IndirectTarget(code);
    const uint8_t value = target < 0 ? 0 : ReadRam(target);
    PostStep(code);
    return value;
  }
  if (code == kCodePcl) return static_cast<uint8_t>(PC & 0xFF);
  return Ram.DirectBytes()[address];
}

uint8_t TPic18Simulator::ReadRamForInstruction(int32_t address) {
  if (address < 0 || address > kLastAddress) return 0;
  return Ram.DirectBytes()[address];
}

// An indirect register keeps the value written in its own byte too. BSR and the high bytes of
// the FSRs keep only the bits the chip has.
void TPic18Simulator::WriteRam(int32_t address, uint8_t value) {
  if (address < 0 || address > kLastAddress) return;
  PrepareFamily();
  const uint8_t code = TDataMap::Code(Route(address));
  if (IsIndirectCode(code)) {
    TAbstractDebuger::WriteRam(address, value);
    if (const int32_t target = IndirectTarget(code); target >= 0) WriteRam(target, value);
    PostStep(code);
    return;
  }
  switch (code) {
    case kCodePcl:
      TAbstractDebuger::WriteRam(address, value & 0xFE);
      return ReloadPCFromPCL();
    case kCodeBsr:
      return TAbstractDebuger::WriteRam(address, value & BsrMask());
    case kCodeFsrHigh:
      return TAbstractDebuger::WriteRam(address, static_cast<uint8_t>(value & (FsrMask() >> 8)));
    case kCodeZero:
      return;
    default:
      break;
  }
  if (code == kCodeStkptr) return SetStackPointer(value);
  const int depth = GetStackDepth();
  TAbstractDebuger::WriteRam(address, value);
  if (code == kCodeTos && depth >= 1) {
    // TOS is the stack entry at STKPTR: writing it changes the return address.
    const int shift = (address - SfrBase - kTosL) * 8;
    int64_t& entry = FStack[static_cast<std::size_t>(depth)];
    entry = (entry & ~(int64_t{0xFF} << shift)) | (int64_t{value} << shift);
  }
}

void TPic18Simulator::SetStatusBit(int bit, bool value) {
  const uint8_t s = ReadRam(SfrBase + kStatus);
  const auto mask = static_cast<uint8_t>(1u << bit);
  WriteRam(SfrBase + kStatus, value ? (s | mask) : (s & ~mask));
}

void TPic18Simulator::PopReturnAddress(bool setPC) {
  if (!Pop(StackRow(), PreviousStackRow(), PC, setPC)) PC = 0;
}

void TPic18Simulator::ReloadPCFromPCL() {
  const uint8_t* ram = Ram.DirectBytes();
  PC = int64_t{ram[SfrBase + kPclatu] & kPclatuBits} << 16 | int64_t{ram[SfrBase + kPclath]} << 8 |
       ram[SfrBase + kPcl];
}

void TPic18Simulator::ReportNote() {
  if (OnInformation) OnInformation("Flash write ignored.");
}

void TPic18Simulator::ClearFamilyState() {
  SfrBase = GetVariableAddress("BSR") < 0 ? 0 : GetVariableAddress("BSR") & 0xF000;
  FStack.fill(0);
  FastShadow.fill(0);
  // Timer 0 counts the T0CKI pin until a program selects the instruction clock (T0CON of the
  // devices without a vector table; T0CON0 and T0CON1 reset to 0, a stopped timer).
  if (!Timers.Layout().Vectored()) Ram.WriteByte(SfrBase + kT0con, 0xFF);
  Timers.SetVectorTable(FMcu18 != nullptr && FMcu18->GetVectorMode() != 0);
  CycleTotal = 0;
}

// The reset vector's GOTO to the start-up code is not a line of the program.
void TPic18Simulator::SkipStartupJumps() {
  if (IsStartupInstruction(Opc(TP18Op::GOTO)) && CurrentRecord->Line == 0) Step();
}

bool TPic18Simulator::UsesVectorTable(const TMcuInfoPIC18* mcu) {
  return mcu != nullptr && mcu->GetVectorList().size() > 1 && mcu->GetVectorMode() != 0;
}

// A table slot holds its handler's address divided by 4. A fixed vector holds a GOTO to the
// routine, which may pass through the start-up code's jumps first.
void TPic18Simulator::JumpToInterrupt(int64_t vector) {
  constexpr int64_t kTableBase = 8;
  const bool table = HasVectorTable();
  const int64_t target = table ? kTableBase + 2 * vector : vector;
  const uint8_t* ram = Ram.DirectBytes();
  FastShadow = {ram[SfrBase + kWreg], ram[SfrBase + kStatus], ram[SfrBase + kBsr]};
  Timers.SetBase(SfrBase);
  WriteRam(SfrBase + kIntcon, Timers.IntconOnEntry(ram, static_cast<int32_t>(target)));
  PushReturnAddress();
  PC = target;
  AddCycles(2);
  if (table) {
    const int64_t low = ReadProgramByte(target), high = ReadProgramByte(target + 1);
    PC = ((high < 0 ? 0 : high) << 8 | (low < 0 ? 0 : low)) * 4;
    FollowPC();
    Running = false;
    return;
  }
  auto isGoto = [this] {
    const TDebugCodeStruct* r = RecordAtByte(PC);
    return r != nullptr && r->Opcode == Opc(TP18Op::GOTO);
  };
  if (isGoto()) Step();
  if (PC == 0) Step();
  if (const TDebugCodeStruct* r = RecordAtByte(PC); isGoto() && r->FileIndex == 0 && r->Line == 0) Step();
  StepToRoutineLine();
}

int32_t TPic18Simulator::StepInto() {
  SessionActive = true;
  return TPicSimulator::StepInto();
}

int64_t TPic18Simulator::ReadProgramByte(int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(AddressMap.size())) return -1;
  // A record holds at most four bytes, so the covering record starts at most three bytes back.
  for (int64_t j = 0; j <= index && j < 4; ++j) {
    const TDebugCodeStruct* r = AddressMap[static_cast<std::size_t>(index - j)];
    if (r == nullptr) continue;
    return r->Count > j ? r->Bytes[static_cast<std::size_t>(j)] : -1;
  }
  return -1;
}

// The counters are the access-bank registers 13 to 10.
bool TPic18Simulator::IsCounterDecrement(int64_t at, int slot, int counter) const {
  const TDebugCodeStruct* r = RecordAtSlot(at, slot);
  if (r == nullptr) return false;
  const uint32_t w = GetOpcodeUnsigned(*r);
  return (w & 0xFE00) == 0x2E00 && static_cast<int>(w & 0xFF) == counter;
}

// BRA from `slot` back to `at`: 1101 0nnn nnnn nnnn with n = -(slot + 1).
bool TPic18Simulator::IsBranchBackTo(int64_t at, int slot) const {
  const TDebugCodeStruct* r = RecordAtSlot(at, slot);
  if (r == nullptr) return false;
  const uint32_t w = GetOpcodeUnsigned(*r);
  return ((w >> 8) & 0xFF) == 0xD7 && static_cast<int>(w & 0xFF) == 256 - (slot + 1);
}

// MOVLW k / MOVWF Rn stand 2, 4, 6 or 8 instructions before the loop for R13, R12, R11, R10.
int32_t TPic18Simulator::FindCounterInit(int64_t at, int counter) const {
  const int distance = CounterInitSlot(counter);
  for (int i = -1; i >= distance; --i) {
    const TDebugCodeStruct* r = RecordAtSlot(at, i);
    if (r == nullptr) return -1;
    const uint32_t w = GetOpcodeUnsigned(*r);
    if (i == distance + 1 && ((w & 0xFE00) != 0x6E00 || static_cast<int>(w & 0xFF) != counter)) return -1;
    if (i == distance) return ((w >> 8) & 0xFF) == 0x0E ? static_cast<int32_t>(w & 0xFF) : -1;
  }
  return -1;
}

}  // namespace vel
