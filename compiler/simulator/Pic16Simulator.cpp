#include "compiler/simulator/Pic16Simulator.h"

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"

namespace vel {

namespace {
// INDF, PCL, STATUS, FSR, PCLATH and INTCON of banks 1-3 are the bank 0 registers.
bool IsCoreMirror(int32_t a) {
  if (a < 0x80 || a >= 0x200) return false;
  switch (a & 0x7F) {
    case 0x00:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x0A:
    case 0x0B:
      return true;
    default:
      return false;
  }
}
}  // namespace

TPic16Simulator::TPic16Simulator(const TMcuInfoPIC16* mcu) : TPicSimulator(mcu), FMcu16(mcu) {}

uint8_t TPic16Simulator::ReadRam(int32_t address) {
  if (address == kIndf) {
    const uint8_t fsr = Ram.ReadByte(kFsr);
    if ((fsr & 0x7F) == 0) return 0;
    return ReadRam(((Ram.ReadByte(kStatus) >> kIRP) & 1) * 256 + fsr);
  }
  if (address == kPcl) return static_cast<uint8_t>(PC & 0xFF);
  if (IsCoreMirror(address)) return ReadRam(address & 0x7F);
  return Ram.ReadByte(address);
}

void TPic16Simulator::WriteRam(int32_t address, uint8_t value) {
  if (address == kIndf) {
    const uint8_t fsr = Ram.ReadByte(kFsr);
    if ((fsr & 0x7F) != 0) WriteRam(fsr | (((Ram.ReadByte(kStatus) >> kIRP) & 1) * 256), value);
    return;
  }
  if (IsCoreMirror(address)) {
    WriteRam(address & 0x7F, value);
    return;
  }
  if (address == kPcl) FPclWritten = true;
  TAbstractDebuger::WriteRam(address, value);
  if (FMcu16 == nullptr || address < 0 || address >= 0x200) return;
  const int32_t own = address >> 7;
  for (int32_t bank = 0; bank < 4; ++bank)
    if (bank != own && FMcu16->IsMappedAddress(bank, address))
      TAbstractDebuger::WriteRam((address & 0x7F) | (bank * 128), value);
}

void TPic16Simulator::SetStatusBit(int bit, bool value) {
  SetRegisterBit(kStatus, bit, value);
}

// C and DC of a subtraction are "no borrow" bits, as on the chip.
void TPic16Simulator::UpdateFlags(int32_t x, int32_t y, int operation) {
  uint8_t s = ReadRam(kStatus);
  auto put = [&s](int bit, bool v) { s = v ? (s | (1u << bit)) : (s & ~(1u << bit)); };
  switch (operation) {
    case kOpAdd:
      put(kC, x + y > 255);
      put(kDC, (x & 0xF) + (y & 0xF) > 0xF);
      put(kZ, ((x + y) & 0xFF) == 0);
      break;
    case kOpSub:
      put(kC, x - y >= 0);
      put(kDC, (x & 0xF) >= (y & 0xF));
      put(kZ, ((x - y) & 0xFF) == 0);
      break;
    case kOpOr:
      put(kZ, ((x | y) & 0xFF) == 0);
      break;
    case kOpXor:
      put(kZ, ((x ^ y) & 0xFF) == 0);
      break;
    case kOpAnd:
      put(kZ, ((x & y) & 0xFF) == 0);
      break;
    case kOpRotateLeft:
      put(kC, (x & 0x80) != 0);
      break;
    case kOpRotateRight:
      put(kC, (x & 1) != 0);
      break;
    case kOpIncrement:
      put(kZ, ((x + 1) & 0xFF) == 0);
      break;
    case kOpDecrement:
      put(kZ, ((x - 1) & 0xFF) == 0);
      break;
    case kOpComplement:
      put(kZ, (~x & 0xFF) == 0);
      break;
    case kOpClear:
      put(kZ, true);
      break;
    case kOpMove:
      put(kZ, (x & 0xFF) == 0);
      break;
    default:
      return;
  }
  WriteRam(kStatus, s);
}

void TPic16Simulator::PushReturnAddress() {
  FStack[static_cast<std::size_t>(FStackIndex)] = PC;
  FStackIndex = (FStackIndex + 1) % kStackSize;
  if (FStackCount < kStackSize) ++FStackCount;
}

// An empty stack returns to 0: a RETURN from the outermost level restarts the program.
void TPic16Simulator::PopReturnAddress() {
  if (FStackCount == 0) {
    PC = 0;
    return;
  }
  FStackIndex = (FStackIndex + kStackSize - 1) % kStackSize;
  PC = FStack[static_cast<std::size_t>(FStackIndex)];
  --FStackCount;
}

void TPic16Simulator::ReloadPCFromPCL() {
  PC = int64_t{ReadRam(kPclath)} * 256 + Ram.ReadByte(kPcl);
}

int32_t TPic16Simulator::ExecuteRecord(const TDebugCodeStruct& record) {
  return (this->*HandlerFor(FHandlers, record))(record);
}

// A write of PCL loads PC from PCLATH:PCL; like every change of PC it takes a second cycle.
void TPic16Simulator::AfterInstruction() {
  if (!FPclWritten) return;
  FPclWritten = false;
  ReloadPCFromPCL();
  AddCycles(1);
  LastCycles = 2;
}

void TPic16Simulator::ClearFamilyState() {
  FPclWritten = false;
  FStack.fill(0);
  FStackIndex = 0;
  FStackCount = 0;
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

int64_t TPic16Simulator::ReadProgramByte(int64_t index) {
  return ReadWordProgramByte(index);
}

bool TPic16Simulator::IsCounterDecrement(int slot, std::string_view counterName) const {
  const TDebugCodeStruct* r = RecordAtSlot(slot);
  return r != nullptr && r->Opcode == Opc(TP16Op::DECFSZ) && (r->Bytes[0] & 0x80) != 0 &&
         (r->Bytes[0] & 0x7F) == GetVariableAddress(counterName);
}

bool TPic16Simulator::IsBranchBackToPC(int slot) const {
  const TDebugCodeStruct* r = RecordAtSlot(slot);
  if (r == nullptr || r->Opcode != Opc(TP16Op::GOTO)) return false;
  const int64_t page = int64_t{(Ram.ReadByte(kPclath) >> 3) & 3} << 11;
  return (page | (GetOpcode(*r) & 0x7FF)) == PC;
}

// MOVLW k / MOVWF Rn stand 2, 4, 6 or 8 instructions before the loop for R13, R12, R11, R10;
// bank selections (BCF/BSF STATUS,RP0/RP1) between them push the pair further back.
int32_t TPic16Simulator::FindCounterInit(int counter) const {
  const int32_t address = GetVariableAddress("R" + std::to_string(counter));
  int distance = CounterInitSlot(counter);
  for (int i = -1; i >= distance; --i) {
    const TDebugCodeStruct* r = RecordAtSlot(i);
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
