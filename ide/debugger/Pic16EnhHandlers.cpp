// Handlers of the 53 enhanced PIC16 instruction kinds; operands come from the instruction word.
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/simulator/InstructionFields.h"
#include "ide/debugger/Pic16EnhSimulator.h"

namespace vel {

using E = TPIC16_Enh_Simulator;

// Indexed by the instruction kind of the debug record.
const std::array<E::ExecHandler, 53> E::FHandlers{
    &E::ExecAddwf,        &E::ExecAddwfc, &E::ExecAndwf,        &E::ExecAsrf,   &E::ExecLslf,
    &E::ExecLsrf,         &E::ExecClrf,   &E::ExecClrw,         &E::ExecComf,   &E::ExecDecf,
    &E::ExecIncf,         &E::ExecIorwf,  &E::ExecMovf,         &E::ExecMovwf,  &E::ExecRlf,
    &E::ExecRrf,          &E::ExecSubwf,  &E::ExecSubwfb,       &E::ExecSwapf,  &E::ExecXorwf,
    &E::ExecDecfsz,       &E::ExecIncfsz, &E::ExecBcf,          &E::ExecBsf,    &E::ExecBtfsc,
    &E::ExecBtfss,        &E::ExecAddlw,  &E::ExecAndlw,        &E::ExecIorlw,  &E::ExecMovlb,
    &E::ExecMovlp,        &E::ExecMovlw,  &E::ExecSublw,        &E::ExecXorlw,  &E::ExecBra,
    &E::ExecBrw,          &E::ExecCall,   &E::ExecCallw,        &E::ExecGoto,   &E::ExecRetfie,
    &E::ExecRetlw,        &E::ExecReturn, &E::ExecNop,          &E::ExecNop,    &E::ExecOption,
    &E::ExecReset,        &E::ExecSleep,  &E::ExecTris,         &E::ExecAddfsr, &E::ExecMoviw,
    &E::ExecMoviwIndexed, &E::ExecMovwi,  &E::ExecMovwiIndexed,
};
// The kind picks its handler by position. This check catches a changed number of kinds, not a
// changed order.
static_assert(std::tuple_size_v<decltype(P16EnhInstructions)> == 53, "one handler per enhanced PIC16 kind");

namespace {
using InstructionFields::Literal;
using InstructionFields::Signed;
using InstructionFields::Word;

// The bit number sits in bits 7 to 9: in 0x1683 they hold 5, which gives the mask 0x20.
uint8_t BitMask(uint32_t w) {
  return static_cast<uint8_t>(1u << ((w >> 7) & 7));
}
}  // namespace

// 00 oooo dfff ffff: the register is f in the bank BSR selects; d = 1 stores into it, 0 into W.
E::TFileOperand E::Fetch(const TDebugCodeStruct& r) {
  TFileOperand o;
  o.W = Word(r);
  o.Address = static_cast<int32_t>(o.W & 0x7F) + GetBankBase();
  // ReadRam follows INDF0 and INDF1 through their FSR and takes PCL from PC, which most handlers
  // have advanced by now. The value is a copy, so flags can be worked out from it after Store.
  o.F = ReadRam(o.Address);
  o.Wreg = GetW();
  return o;
}

// Results outside 0 to 255 are allowed: -1 is stored as 0xFF. A store into PCL does not move PC
// here; AfterInstruction does that from PCLATH:PCL.
void E::Store(const TFileOperand& o, int32_t value) {
  WriteRam((o.W & 0x80) != 0 ? o.Address : kWreg, static_cast<uint8_t>(value & 0xFF));
}

// Moves PC itself, so the handlers that end in it must not advance PC as well. A taken skip passes
// over one word and costs a second cycle.
int32_t E::SkipIf(bool skip) {
  PC += skip ? 2 : 1;
  return Cycles(skip ? 2 : 1);
}

// 10 okkk kkkk kkkk: k inside the page PCLATH<6:3> selects.
int32_t E::PageTarget(uint32_t w) {
  // The low three bits of PCLATH do not count: PCLATH = 0x18 and k = 0x123 give 3 * 2048 + 0x123 =
  // 0x1923.
  return ((ReadRam(kPclath) >> 3) * 2048 + static_cast<int32_t>(w & 0x7FF)) & 0x7FFF;
}

int32_t E::ExecAddwf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  Store(o, o.Wreg + o.F);
  // Flags follow the store, so with STATUS as the target the computed C, DC and Z win over the
  // stored bits. W = 0xF0 and F = 0x20 store 0x10 and set C.
  UpdateFlags(o.Wreg, o.F, kOpAdd);
  return Cycles(1);
}

int32_t E::ExecAddwfc(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  // The carry is added here, while UpdateFlags gets the bare operands and adds it itself. W =
  // 0xFF, F = 0 and C = 1 store 0.
  Store(o, o.Wreg + o.F + (GetStatusBit(kC) ? 1 : 0));
  UpdateFlags(o.Wreg, o.F, kOpAddCarry);
  return Cycles(1);
}

int32_t E::ExecAndwf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  Store(o, o.Wreg & o.F);
  // A logic operation passes its result as x and changes Z alone; C and DC survive.
  UpdateFlags(o.Wreg & o.F, 0, kOpLogic);
  return Cycles(1);
}

int32_t E::ExecAsrf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  // Bit 7 is kept as the sign: 0x85 becomes 0xC2, and the lost bit 0 goes to C.
  const int32_t v = (o.F >> 1) | (o.F & 0x80);
  Store(o, v);
  UpdateFlags(o.F, v, kOpShiftRight);
  return Cycles(1);
}

int32_t E::ExecLslf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  Store(o, o.F << 1);
  UpdateFlags(o.F, 0, kOpShiftLeft);
  return Cycles(1);
}

int32_t E::ExecLsrf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  Store(o, o.F >> 1);
  UpdateFlags(o.F, o.F >> 1, kOpShiftRight);
  return Cycles(1);
}

int32_t E::ExecClrf(const TDebugCodeStruct& r) {
  ++PC;
  // Fetch is avoided because the old value is not needed, and its read through INDF could reach
  // program memory and cost an extra cycle.
  WriteRam(static_cast<int32_t>(Word(r) & 0x7F) + GetBankBase(), 0);
  UpdateFlags(0, 0, kOpClear);
  return Cycles(1);
}

int32_t E::ExecClrw(const TDebugCodeStruct&) {
  ++PC;
  WriteRam(kWreg, 0);
  UpdateFlags(0, 0, kOpClear);
  return Cycles(1);
}

int32_t E::ExecComf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  Store(o, o.F ^ 0xFF);
  UpdateFlags(o.F ^ 0xFF, 0, kOpLogic);
  return Cycles(1);
}

int32_t E::ExecDecf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  Store(o, o.F - 1);
  // Z is set only when F was 1. C stays as it was, even when 0 wraps to 0xFF.
  UpdateFlags(o.F - 1, 0, kOpLogic);
  return Cycles(1);
}

int32_t E::ExecIncf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  Store(o, o.F + 1);
  UpdateFlags(o.F + 1, 0, kOpLogic);
  return Cycles(1);
}

int32_t E::ExecIorwf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  Store(o, o.Wreg | o.F);
  UpdateFlags(o.Wreg | o.F, 0, kOpLogic);
  return Cycles(1);
}

int32_t E::ExecMovf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  Store(o, o.F);
  UpdateFlags(o.F, 0, kOpLogic);
  return Cycles(1);
}

int32_t E::ExecMovwf(const TDebugCodeStruct& r) {
  ++PC;
  WriteRam(static_cast<int32_t>(Word(r) & 0x7F) + GetBankBase(), GetW());
  return Cycles(1);
}

int32_t E::ExecRlf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  // The old C enters at bit 0 and the old bit 7 becomes C: F = 0x80 with C = 1 stores 0x01 and
  // sets C. Z is not touched.
  Store(o, (o.F << 1) | (GetStatusBit(kC) ? 1 : 0));
  UpdateFlags(o.F, 0, kOpRotateLeft);
  return Cycles(1);
}

int32_t E::ExecRrf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  Store(o, (o.F >> 1) | (GetStatusBit(kC) ? 0x80 : 0));
  UpdateFlags(o.F, 0, kOpRotateRight);
  return Cycles(1);
}

int32_t E::ExecSubwf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  // W is subtracted from F, and C means no borrow: F = 3 and W = 5 store 0xFE with C clear.
  Store(o, o.F - o.Wreg);
  UpdateFlags(o.F, o.Wreg, kOpSub);
  return Cycles(1);
}

int32_t E::ExecSubwfb(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  // A clear C is a pending borrow: F = 5, W = 3 and C = 0 store 1, and C is then set.
  Store(o, o.F - o.Wreg - (GetStatusBit(kC) ? 0 : 1));
  UpdateFlags(o.F, o.Wreg, kOpSubBorrow);
  return Cycles(1);
}

int32_t E::ExecSwapf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  Store(o, ((o.F << 4) & 0xFF) | (o.F >> 4));
  return Cycles(1);
}

int32_t E::ExecXorwf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  Store(o, o.Wreg ^ o.F);
  UpdateFlags(o.Wreg ^ o.F, 0, kOpLogic);
  return Cycles(1);
}

int32_t E::ExecDecfsz(const TDebugCodeStruct& r) {
  // The delay shortcut is tried before the register is read or stored, and not at all in
  // DisassemblyMode. When it succeeds, the normal decrement and skip are bypassed and 0 is
  // returned.
  if (!DisassemblyMode && TryFastForwardDelay()) return 0;
  const TFileOperand o = Fetch(r);
  Store(o, o.F - 1);
  // The copy in o.F is still the old value, so 1 means that the result is 0.
  return SkipIf(o.F == 1);
}

int32_t E::ExecIncfsz(const TDebugCodeStruct& r) {
  const TFileOperand o = Fetch(r);
  Store(o, o.F + 1);
  return SkipIf(o.F == 255);
}

// 01 oobb bfff ffff: b = bit number.
int32_t E::ExecBcf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  // Store cannot be used here: bit 7 of the word belongs to the bit number and would be taken for
  // d.
  WriteRam(o.Address, static_cast<uint8_t>(o.F & ~BitMask(o.W)));
  return Cycles(1);
}

int32_t E::ExecBsf(const TDebugCodeStruct& r) {
  ++PC;
  const TFileOperand o = Fetch(r);
  WriteRam(o.Address, static_cast<uint8_t>(o.F | BitMask(o.W)));
  return Cycles(1);
}

int32_t E::ExecBtfsc(const TDebugCodeStruct& r) {
  const TFileOperand o = Fetch(r);
  return SkipIf((o.F & BitMask(o.W)) == 0);
}

int32_t E::ExecBtfss(const TDebugCodeStruct& r) {
  const TFileOperand o = Fetch(r);
  return SkipIf((o.F & BitMask(o.W)) != 0);
}

// 11 oooo kkkk kkkk: k = 8-bit literal.
int32_t E::ExecAddlw(const TDebugCodeStruct& r) {
  ++PC;
  // W is copied before it is overwritten because UpdateFlags needs the old operand: k = 0xFF and W
  // = 1 store 0 and set C, DC and Z.
  const int32_t k = Literal(r), w = GetW();
  WriteRam(kWreg, static_cast<uint8_t>((k + w) & 0xFF));
  UpdateFlags(w, k, kOpAdd);
  return Cycles(1);
}

int32_t E::ExecAndlw(const TDebugCodeStruct& r) {
  ++PC;
  const int32_t v = Literal(r) & GetW();
  WriteRam(kWreg, static_cast<uint8_t>(v));
  UpdateFlags(v, 0, kOpLogic);
  return Cycles(1);
}

int32_t E::ExecIorlw(const TDebugCodeStruct& r) {
  ++PC;
  const int32_t v = Literal(r) | GetW();
  WriteRam(kWreg, static_cast<uint8_t>(v));
  UpdateFlags(v, 0, kOpLogic);
  return Cycles(1);
}

// More than 32 banks take a sixth bank bit.
int32_t E::ExecMovlb(const TDebugCodeStruct& r) {
  ++PC;
  // Without a device description the mask stays at five bits.
  const bool wide = FMcu16 != nullptr && FMcu16->GetBankCount() > 32;
  WriteRam(kBsr, static_cast<uint8_t>(Word(r) & (wide ? 0x3F : 0x1F)));
  return Cycles(1);
}

int32_t E::ExecMovlp(const TDebugCodeStruct& r) {
  ++PC;
  WriteRam(kPclath, static_cast<uint8_t>(Word(r) & 0x7F));
  return Cycles(1);
}

int32_t E::ExecMovlw(const TDebugCodeStruct& r) {
  ++PC;
  WriteRam(kWreg, static_cast<uint8_t>(Literal(r)));
  return Cycles(1);
}

int32_t E::ExecSublw(const TDebugCodeStruct& r) {
  ++PC;
  const int32_t k = Literal(r), w = GetW();
  WriteRam(kWreg, static_cast<uint8_t>((k - w) & 0xFF));
  UpdateFlags(k, w, kOpSub);
  return Cycles(1);
}

int32_t E::ExecXorlw(const TDebugCodeStruct& r) {
  ++PC;
  const int32_t v = Literal(r) ^ GetW();
  WriteRam(kWreg, static_cast<uint8_t>(v));
  UpdateFlags(v, 0, kOpLogic);
  return Cycles(1);
}

// 11 001n nnnn nnnn: n signed, in words after the next instruction.
int32_t E::ExecBra(const TDebugCodeStruct& r) {
  // PC still holds this instruction's own address, hence the 1; n = -1 branches to the instruction
  // itself.
  PC += 1 + Signed(Word(r), 9);
  return Cycles(2);
}

int32_t E::ExecBrw(const TDebugCodeStruct&) {
  PC += 1 + GetW();
  return Cycles(2);
}

int32_t E::ExecCall(const TDebugCodeStruct& r) {
  // PC must be advanced before the push, or the return would land on the CALL again.
  ++PC;
  PushReturnAddress();
  PC = PageTarget(Word(r));
  return Cycles(2);
}

int32_t E::ExecCallw(const TDebugCodeStruct&) {
  ++PC;
  PushReturnAddress();
  // All seven bits of PCLATH count here, unlike in CALL: PCLATH = 0x12 and W = 0x34 give 0x1234.
  PC = int64_t{ReadRam(kPclath)} * 256 + GetW();
  return Cycles(2);
}

int32_t E::ExecGoto(const TDebugCodeStruct& r) {
  PC = PageTarget(Word(r));
  return Cycles(2);
}

// The shadows hold STATUS, WREG, BSR, PCLATH, FSR0L, FSR0H, FSR1L, FSR1H in that order.
// Returning from an interrupt enables interrupts again (INTCON.GIE).
int32_t E::ExecRetfie(const TDebugCodeStruct&) {
  constexpr std::array<int32_t, 8> kSaved = {kStatus, kWreg, kBsr, kPclath, kFsr0L, kFsr0H, kFsr1L, kFsr1H};
  // Entry i is restored from kStatusShad + i, so the array must keep the order of the shadows. The
  // addresses are absolute, so restoring BSR partway does not shift the rest.
  for (std::size_t i = 0; i < kSaved.size(); ++i)
    WriteRam(kSaved[i], ReadRam(kStatusShad + static_cast<int32_t>(i)));
  WriteRam(kIntcon, ReadRam(kIntcon) | 0x80);
  PopReturnAddress();
  return Cycles(2);
}

int32_t E::ExecRetlw(const TDebugCodeStruct& r) {
  WriteRam(kWreg, static_cast<uint8_t>(Literal(r)));
  // PC is replaced by the popped address, so the return handlers do not advance it.
  PopReturnAddress();
  return Cycles(2);
}

int32_t E::ExecReturn(const TDebugCodeStruct&) {
  PopReturnAddress();
  return Cycles(2);
}

int32_t E::ExecNop(const TDebugCodeStruct&) {
  ++PC;
  return Cycles(1);
}

int32_t E::ExecOption(const TDebugCodeStruct&) {
  ++PC;
  // The base class writes the fixed address directly: BSR plays no part, and the override's
  // mirroring into other banks is skipped.
  TAbstractDebuger::WriteRam(kOptionReg, GetW());
  return Cycles(1);
}

int32_t E::ExecReset(const TDebugCodeStruct&) {
  PC = 0;
  return Cycles(1);
}

int32_t E::ExecSleep(const TDebugCodeStruct&) {
  ++PC;
  return Cycles(0);
}

// 00 0000 0110 0fff: only ports 5 to 7 (A to C) have a TRIS register for it.
int32_t E::ExecTris(const TDebugCodeStruct& r) {
  ++PC;
  const auto f = static_cast<int32_t>(Word(r) & 7);
  // The error code takes the place of the cycle count; PC has advanced but no register is written.
  if (f < 5) return kTrisError;
  TAbstractDebuger::WriteRam(kTrisA + f - 5, GetW());
  return Cycles(1);
}

// 11 0001 0nkk kkkk: FSRn += k, 16-bit wrap.
int32_t E::ExecAddfsr(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  const int n = (w >> 6) & 1;
  // FSRn = 0 with k = -1 wraps to 0xFFFF.
  SetFsr(n, (Fsr(n) + Signed(w, 6)) & 0xFFFF);
  return Cycles(1);
}

// 00 0000 0001 0nmm: mm = 0 ++FSRn, 1 --FSRn, 2 FSRn++, 3 FSRn--.
int E::StepFsr(uint32_t w, bool before) {
  const int n = (w >> 2) & 1;
  const uint32_t mode = w & 3;
  // Callers run this once before and once after the access, and exactly one of the two calls
  // steps: the first for modes 0 and 1, the second for 2 and 3. Odd modes count down.
  if ((mode < 2) == before) SetFsr(n, (Fsr(n) + ((mode & 1) != 0 ? -1 : 1)) & 0xFFFF);
  return n;
}

int32_t E::ExecMoviw(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  const int n = StepFsr(w, true);
  // A pointer from 0x8000 up reads program memory, for which AfterInstruction adds a cycle.
  const uint8_t v = ReadIndirect(Fsr(n));
  WriteRam(kWreg, v);
  UpdateFlags(v, 0, kOpLogic);
  StepFsr(w, false);
  return Cycles(1);
}

int32_t E::ExecMovwi(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  // The pre-step happens inside the argument, so the pointer is read after it. No flags change.
  WriteIndirect(Fsr(StepFsr(w, true)), GetW());
  StepFsr(w, false);
  return Cycles(1);
}

// 11 1111 0nkk kkkk: the access goes to FSRn + k, FSRn unchanged.
int32_t E::ExecMoviwIndexed(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  // k = 0x3F is -1: with FSRn = 0x2000 the read goes to 0x1FFF.
  const uint8_t v = ReadIndirect((Fsr((w >> 6) & 1) + Signed(w, 6)) & 0xFFFF);
  WriteRam(kWreg, v);
  UpdateFlags(v, 0, kOpLogic);
  return Cycles(1);
}

int32_t E::ExecMovwiIndexed(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  // WriteIndirect drops the write when the sum is 0x8000 or above.
  WriteIndirect((Fsr((w >> 6) & 1) + Signed(w, 6)) & 0xFFFF, GetW());
  return Cycles(1);
}

}  // namespace vel
