#include "compiler/simulator/Pic16Simulator.h"

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "platform/Text.h"

namespace vel {

TPic16Simulator::TPic16Simulator(const TMcuInfoPIC16* mcu) : TPicSimulator(mcu), FMcu16(mcu) {
  Timers = TPicTimers(kPic16Timers);
  BuildDataMap();
  PowerOn();
}

// Registers the description maps into several banks are stored once, in their lowest bank. INDF,
// PCL, STATUS, FSR, PCLATH and INTCON of banks 1-3 are the bank 0 registers whatever the
// description says.
void TPic16Simulator::BuildDataMap() {
  if (FMcu16 != nullptr) FMap.ShareMappedBanks(*FMcu16, 4);
  FMap.FinishSharing();
  FMap.SetCode(kIndf, kCodeIndf);
  FMap.SetCode(kPcl, kCodePcl);
  FMap.SetCode(kStatus, kCodeStatus);
  FMap.SetCode(kPclath, kCodePclath);
  FMap.SetCode(kTmr0, kCodeTmr0);
  for (int32_t r : kPic16Timers.Controls())
    if (r >= 0) FMap.SetCode(r, kCodeTimerControl);
  for (int32_t bank = 1; bank < 4; ++bank)
    for (int32_t r : {kIndf, kPcl, kStatus, kFsr, kPclath, kIntcon}) FMap.Alias(bank * 128 + r, r);
}

void TPic16Simulator::PowerOn() {
  Ram.DirectBytes()[kStatus] = kPowerOnStatus;
  PreviousRam.DirectBytes()[kStatus] = kPowerOnStatus;
  // Timer 0 counts the T0CKI pin until a program selects the instruction clock.
  Ram.DirectBytes()[kOptionReg] = PreviousRam.DirectBytes()[kOptionReg] = 0xFF;
  FMap.SyncCopies(Ram.DirectBytes(), PreviousRam.DirectBytes());
}

// IRP:FSR; 0 when FSR's low seven bits are 0 (a pointer at INDF itself).
int32_t TPic16Simulator::IndirectAddress() const {
  const uint8_t* ram = Ram.DirectBytes();
  const uint8_t fsr = ram[kFsr];
  if ((fsr & 0x7F) == 0) return 0;
  return ((ram[kStatus] >> kIRP) & 1) * 256 + fsr;
}

uint8_t TPic16Simulator::ReadRam(int32_t address) {
  if (address < 0 || address >= kDataSize) return Ram.ReadByte(address);
  const uint32_t route = FMap.Route(address);
  switch (TDataMap::Code(route)) {
    case kCodeIndf: {
      const int32_t target = IndirectAddress();
      return target == 0 ? 0 : ReadRam(target);
    }
    case kCodePcl:
      return static_cast<uint8_t>(PC & 0xFF);
    default:
      return Ram.DirectBytes()[TDataMap::Home(route)];
  }
}

void TPic16Simulator::WriteRam(int32_t address, uint8_t value) {
  if (address < 0 || address >= kDataSize) {
    TAbstractDebuger::WriteRam(address, value);
    return;
  }
  const uint32_t route = FMap.Route(address);
  switch (TDataMap::Code(route)) {
    case kCodeIndf:
      if (const int32_t target = IndirectAddress(); target != 0) WriteRam(target, value);
      return;
    case kCodePcl:  // PC follows at once
      FMap.Store(Ram.DirectBytes(), PreviousRam.DirectBytes(), route, value);
      return ReloadPCFromPCL();
    case kCodePclath:
      value &= kPclathBits;
      break;
    case kCodeStatus:  // TO and PD cannot be written
      value =
          static_cast<uint8_t>((value & ~kReadOnlyStatus) | (Ram.DirectBytes()[kStatus] & kReadOnlyStatus));
      break;
    default:
      break;
  }
  FMap.Store(Ram.DirectBytes(), PreviousRam.DirectBytes(), route, value);
}

void TPic16Simulator::SetStatusBit(int bit, bool value) {
  const uint8_t s = ReadRam(kStatus);
  const auto mask = static_cast<uint8_t>(1u << bit);
  WriteRam(kStatus, value ? (s | mask) : (s & ~mask));
}

void TPic16Simulator::ReloadPCFromPCL() {
  PC = int64_t{ReadRam(kPclath)} * 256 + Ram.DirectBytes()[kPcl];
}

void TPic16Simulator::ClearFamilyState() {
  FStack.fill(0);
  FStackIndex = 0;
  FStackCount = 0;
  PowerOn();
}

// The start-up code may select a bank and jump to the main program before its first line.
void TPic16Simulator::SkipStartupJumps() {
  if (IsStartupInstruction(Opc(TP16Op::BSF)) || IsStartupInstruction(Opc(TP16Op::GOTO))) Step();
  if (IsStartupInstruction(Opc(TP16Op::GOTO))) Step();
}

int32_t TPic16Simulator::Reset() {
  TPicSimulator::Reset();
  CycleTotal = 0;
  return 0;
}

void TPic16Simulator::JumpToInterrupt() {
  PushReturnAddress();
  WriteRam(kIntcon, Timers.IntconOnEntry(Ram.DirectBytes(), kInterruptVector));
  PC = kInterruptVector;
  AddCycles(2);
  StepToRoutineLine();
}

int64_t TPic16Simulator::ReadProgramByte(int64_t index) {
  return ReadWordProgramByte(index);
}

bool TPic16Simulator::IsCounterDecrement(int64_t at, int slot, int counter) const {
  const TDebugCodeStruct* r = RecordAtSlot(at, slot);
  return r != nullptr && r->Opcode == Opc(TP16Op::DECFSZ) && (r->Bytes[0] & 0x80) != 0 &&
         (r->Bytes[0] & 0x7F) == GetVariableAddress(Joined("R", std::to_string(counter)));
}

// The page bits come from PCLATH when the loop runs.
bool TPic16Simulator::IsBranchBackTo(int64_t at, int slot) const {
  const TDebugCodeStruct* r = RecordAtSlot(at, slot);
  return r != nullptr && r->Opcode == Opc(TP16Op::GOTO) && (GetOpcode(*r) & 0x7FF) == (at & 0x7FF);
}

// MOVLW k / MOVWF Rn stand 2, 4, 6 or 8 instructions before the loop for R13, R12, R11, R10;
// bank selections (BCF/BSF STATUS,RP0/RP1) between them push the pair further back.
int32_t TPic16Simulator::FindCounterInit(int64_t at, int counter) const {
  const int32_t address = GetVariableAddress(Joined("R", std::to_string(counter)));
  int distance = CounterInitSlot(counter);
  for (int i = -1; i >= distance; --i) {
    const TDebugCodeStruct* r = RecordAtSlot(at, i);
    if (r == nullptr) return -1;
    const int32_t w = GetOpcode(*r);
    if (w == 0x1283 || w == 0x1303 || w == 0x1683 || w == 0x1703) {
      --distance;
      continue;
    }
    if (i == distance + 1 && (r->Opcode != Opc(TP16Op::MOVWF) || (w & 0x7F) != address)) return -1;
    if (i == distance) return r->Opcode == Opc(TP16Op::MOVLW) ? (w & 0xFF) : -1;
  }
  return -1;
}

}  // namespace vel
