#include "compiler/simulator/Pic18Simulator.h"

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"

namespace vel {

namespace {
constexpr int32_t kLastAddress = 0x7FFE;

// Indirect registers of FSR0, FSR1 and FSR2, each block from PLUSWn to INDFn.
constexpr std::array<int32_t, 3> kPlusw = {TPic18Simulator::kPlusw0, TPic18Simulator::kPlusw1,
                                           TPic18Simulator::kPlusw2};

// FSR number of an indirect register offset, -1 for any other register.
int IndirectFsr(int32_t r) {
  for (int n = 0; n < 3; ++n)
    if (r >= kPlusw[static_cast<std::size_t>(n)] && r <= kPlusw[static_cast<std::size_t>(n)] + 4) return n;
  return -1;
}
}  // namespace

TPic18Simulator::TPic18Simulator(const TMcuInfoPIC18* mcu) : TPicSimulator(mcu), FMcu18(mcu) {
  // A description without an access bank keeps the usual split.
  if (mcu != nullptr && mcu->GetAccessBankHighStart() != 0)
    AccessSplit = mcu->GetAccessBankHighStart() & 0xFF;
}

int32_t TPic18Simulator::CoreRegister(int32_t address) const {
  const int32_t r = SfrBase != 0 && (address & SfrBase) == SfrBase ? address - SfrBase : address;
  return r >= 0xF80 && r <= 0xFFF ? r : -1;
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

void TPic18Simulator::PreIncrement(int n) {
  if (FPreIncremented[static_cast<std::size_t>(n)]) return;
  FPreIncremented[static_cast<std::size_t>(n)] = true;
  SetFsr(n, (Fsr(n) + 1) & 0xFFFF);
}

// offset is the register's distance from PLUSWn: 0 PLUSW, 1 PREINC, 2 POSTDEC, 3 POSTINC, 4 INDF.
// A pointer at an indirect register reads 0 and writes nothing, as on the chip.
int32_t TPic18Simulator::IndirectTarget(int n, int32_t offset) {
  if (offset == 1) PreIncrement(n);
  if (offset == 2) FPostDecrement[static_cast<std::size_t>(n)] = true;
  if (offset == 3) FPostIncrement[static_cast<std::size_t>(n)] = true;
  const int32_t target = offset == 0 ? (Fsr(n) + GetSignedWREG()) & 0xFFFF : Fsr(n);
  const int32_t r = CoreRegister(target);
  return r >= 0 && IndirectFsr(r) >= 0 ? -1 : target;
}

uint8_t TPic18Simulator::ReadRam(int32_t address) {
  if (address < 0 || address > kLastAddress) return 0;
  const int32_t r = CoreRegister(address);
  if (const int n = r < 0 ? -1 : IndirectFsr(r); n >= 0) {
    const int32_t target = IndirectTarget(n, r - kPlusw[static_cast<std::size_t>(n)]);
    return target < 0 ? 0 : ReadRam(target);
  }
  if (r == kPcl) {
    if (FPclLatch) {
      WriteRam(SfrBase + kPclath, static_cast<uint8_t>((PC >> 8) & 0xFF));
      WriteRam(SfrBase + kPclatu, static_cast<uint8_t>((PC >> 16) & 0xFF));
    }
    return static_cast<uint8_t>(PC & 0xFF);
  }
  return Ram.ReadByte(address);
}

uint8_t TPic18Simulator::ReadRamForInstruction(int32_t address) {
  if (address < 0 || address > kLastAddress) return 0;
  return Ram.ReadByte(address);
}

void TPic18Simulator::WriteRam(int32_t address, uint8_t value) {
  if (address < 0 || address > kLastAddress) return;
  const int32_t r = CoreRegister(address);
  const int n = r < 0 ? -1 : IndirectFsr(r);
  if (n >= 0) {
    TAbstractDebuger::WriteRam(address, value);
    const int32_t target = IndirectTarget(n, r - kPlusw[static_cast<std::size_t>(n)]);
    if (target >= 0) WriteRam(target, value);
    return;
  }
  const int depth = GetStackDepth();
  switch (r) {
    case kPcl:
      TAbstractDebuger::WriteRam(address, value & 0xFE);
      FPclWritten = true;
      ReloadPCFromPCL();
      return;
    case kStkptr: {
      TAbstractDebuger::WriteRam(address, value);
      const int32_t newDepth = value & 0x1F;
      if (newDepth >= 1) {
        const int64_t top = FStack[static_cast<std::size_t>(newDepth)];
        TAbstractDebuger::WriteRam(SfrBase + kTosL, static_cast<uint8_t>(top & 0xFF));
        TAbstractDebuger::WriteRam(SfrBase + kTosH, static_cast<uint8_t>((top >> 8) & 0xFF));
        TAbstractDebuger::WriteRam(SfrBase + kTosU, static_cast<uint8_t>((top >> 16) & 0xFF));
      }
      return;
    }
    case kTosL:
    case kTosH:
    case kTosU: {
      // TOS is the stack entry at STKPTR: writing it changes the return address.
      TAbstractDebuger::WriteRam(address, value);
      if (depth >= 1) {
        const int shift = (r - kTosL) * 8;
        int64_t& entry = FStack[static_cast<std::size_t>(depth)];
        entry = (entry & ~(int64_t{0xFF} << shift)) | (int64_t{value} << shift);
      }
      return;
    }
    default:
      TAbstractDebuger::WriteRam(address, value);
  }
}

void TPic18Simulator::SetStatusBit(int bit, bool value) {
  SetRegisterBit(SfrBase + kStatus, bit, value);
}

// C and DC of a subtraction are "no borrow" bits. OV is the two's-complement overflow of the
// whole operation, the carry or borrow included.
void TPic18Simulator::UpdateFlags(int32_t x, int32_t y, int operation) {
  uint8_t s = ReadRam(SfrBase + kStatus);
  const bool carry = (s & 1) != 0;
  auto put = [&s](int bit, bool v) { s = v ? (s | (1u << bit)) : (s & ~(1u << bit)); };
  auto logic = [&](int32_t r) {
    put(kZ, (r & 0xFF) == 0);
    put(kN, (r & 0x80) != 0);
  };
  switch (operation) {
    case kOpAdd:
    case kOpAddCarry: {
      const int32_t c = operation == kOpAddCarry && carry ? 1 : 0;
      const int32_t r = x + y + c;
      put(kC, r > 255);
      put(kDC, (x & 0xF) + (y & 0xF) + c > 0xF);
      logic(r);
      put(kOV, ((x ^ r) & (y ^ r) & 0x80) != 0);
      break;
    }
    case kOpSub:
    case kOpSubBorrow: {
      const int32_t b = operation == kOpSubBorrow && !carry ? 1 : 0;
      const int32_t r = x - y - b;
      put(kC, r >= 0);
      put(kDC, (x & 0xF) - (y & 0xF) - b >= 0);
      logic(r);
      put(kOV, ((x ^ y) & (x ^ r) & 0x80) != 0);
      break;
    }
    case kOpOr:
      logic(x | y);
      break;
    case kOpXor:
      logic(x ^ y);
      break;
    case kOpAnd:
      logic(x & y);
      break;
    case kOpRlcf:
      put(kC, (x & 0x80) != 0);
      logic(((x << 1) & 0xFF) | (carry ? 1 : 0));
      break;
    case kOpRlncf:
      logic(((x << 1) & 0xFF) | (x >> 7));
      break;
    case kOpRrcf:
      put(kC, (x & 1) != 0);
      logic((x >> 1) | (carry ? 0x80 : 0));
      break;
    case kOpRrncf:
      logic((x >> 1) | ((x & 1) << 7));
      break;
    case kOpComf:
      logic(x ^ 0xFF);
      break;
    case kOpClrf:
      put(kZ, true);
      break;
    case kOpMovf:
      logic(x);
      break;
    default:
      return;
  }
  WriteRam(SfrBase + kStatus, s);
}

// A full stack keeps its 31 entries and refuses the push (STKFUL set).
void TPic18Simulator::PushReturnAddress() {
  const int depth = GetStackDepth();
  if (depth == kStackDepth) return;
  FStack[static_cast<std::size_t>(depth + 1)] = PC;
  const uint8_t flags = Ram.ReadByte(SfrBase + kStkptr) & 0xC0;
  WriteRam(SfrBase + kStkptr,
           static_cast<uint8_t>(flags | (depth + 1) | (depth + 1 == kStackDepth ? 0x80 : 0)));
}

// An empty stack underflows (STKUNF set) and returns to 0.
void TPic18Simulator::PopReturnAddress(bool setPC) {
  const int depth = GetStackDepth();
  const uint8_t stkptr = Ram.ReadByte(SfrBase + kStkptr);
  if (depth == 0) {
    WriteRam(SfrBase + kStkptr, stkptr | 0x40);
    PC = 0;
    return;
  }
  if (setPC)
    PC = int64_t{Ram.ReadByte(SfrBase + kTosU)} << 16 | int64_t{Ram.ReadByte(SfrBase + kTosH)} << 8 |
         Ram.ReadByte(SfrBase + kTosL);
  WriteRam(SfrBase + kStkptr, static_cast<uint8_t>(stkptr - 1));
}

void TPic18Simulator::ReloadPCFromPCL() {
  PC = int64_t{Ram.ReadByte(SfrBase + kPclatu)} << 16 | int64_t{Ram.ReadByte(SfrBase + kPclath)} << 8 |
       Ram.ReadByte(SfrBase + kPcl);
}

// Each step starts with fresh pointer and latch states. Table writes leave program memory as
// it is and report it; kinds without a handler stop the run through the step's error path.
int32_t TPic18Simulator::ExecuteRecord(const TDebugCodeStruct& record) {
  FPclLatch = false;
  FPclWritten = false;
  FPreIncremented.fill(false);
  const int32_t status = (this->*HandlerFor(FHandlers, record))(record);
  FPclLatch = false;
  if (status >= kFirstTableWriteStatus && status <= kLastTableWriteStatus) {
    if (OnInformation) OnInformation("Flash write ignored.");
    return 0;
  }
  return status;
}

// A jump to 0 restarts the program: the instruction there runs in the same step, and a program
// that stays at 0 stops.
void TPic18Simulator::AfterInstruction() {
  if (FPclWritten) {
    FPclWritten = false;
    AddCycles(1);
    LastCycles = 2;
  }
  ApplyPendingFsrUpdates();
  if (PC != 0 || FRestarting) return;
  FRestarting = true;
  Step();
  FRestarting = false;
  if (PC == 0) Running = false;
}

void TPic18Simulator::ApplyPendingFsrUpdates() {
  for (int n = 0; n < 3; ++n) {
    if (!FPostIncrement[static_cast<std::size_t>(n)]) continue;
    FPostIncrement[static_cast<std::size_t>(n)] = false;
    SetFsr(n, (Fsr(n) + 1) & 0xFFFF);
  }
  for (int n = 0; n < 3; ++n) {
    if (!FPostDecrement[static_cast<std::size_t>(n)]) continue;
    FPostDecrement[static_cast<std::size_t>(n)] = false;
    SetFsr(n, (Fsr(n) - 1) & 0xFFFF);
  }
}

void TPic18Simulator::ClearFamilyState() {
  SfrBase = GetVariableAddress("BSR") < 0 ? 0 : GetVariableAddress("BSR") & 0xF000;
  FStack.fill(0);
  FPostIncrement.fill(false);
  FPostDecrement.fill(false);
  FPreIncremented.fill(false);
  FPclLatch = false;
  FPclWritten = false;
  FastShadow.fill(0);
  CycleTotal = 0;
}

// The reset vector's GOTO to the start-up code is not a line of the program.
void TPic18Simulator::SkipStartupJumps() {
  if (IsStartupInstruction(Opc(TP18Op::GOTO)) && CurrentRecord->Line == 0) Step();
}

int32_t TPic18Simulator::StepInto() {
  SessionActive = true;
  return TPicSimulator::StepInto();
}

const TDebugCodeStruct* TPic18Simulator::GetRecordAt(int64_t byteAddress) const {
  return RecordAtByte(byteAddress);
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

// The counters are the access-bank registers 13 to 10; "R13" names register 13.
bool TPic18Simulator::IsCounterDecrement(int slot, std::string_view counterName) const {
  const TDebugCodeStruct* r = RecordAtSlot(slot);
  if (r == nullptr || counterName.size() < 2) return false;
  const uint32_t w = GetOpcodeUnsigned(*r);
  return (w & 0xFE00) == 0x2E00 &&
         static_cast<int>(w & 0xFF) == std::stoi(std::string(counterName.substr(1)));
}

// BRA from `slot` back to PC: 1101 0nnn nnnn nnnn with n = -(slot + 1).
bool TPic18Simulator::IsBranchBackToPC(int slot) const {
  const TDebugCodeStruct* r = RecordAtSlot(slot);
  if (r == nullptr) return false;
  const uint32_t w = GetOpcodeUnsigned(*r);
  return ((w >> 8) & 0xFF) == 0xD7 && static_cast<int>(w & 0xFF) == 256 - (slot + 1);
}

// MOVLW k / MOVWF Rn stand 2, 4, 6 or 8 instructions before the loop for R13, R12, R11, R10.
int32_t TPic18Simulator::FindCounterInit(int counter) const {
  const int distance = CounterInitSlot(counter);
  for (int i = -1; i >= distance; --i) {
    const TDebugCodeStruct* r = RecordAtSlot(i);
    if (r == nullptr) return -1;
    const uint32_t w = GetOpcodeUnsigned(*r);
    if (i == distance + 1 && ((w & 0xFE00) != 0x6E00 || static_cast<int>(w & 0xFF) != counter)) return -1;
    if (i == distance) return ((w >> 8) & 0xFF) == 0x0E ? static_cast<int32_t>(w & 0xFF) : -1;
  }
  return -1;
}

}  // namespace vel
