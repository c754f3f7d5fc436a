// Handlers of the 79 PIC18 instruction kinds; operands come from the instruction words only.
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/simulator/InstructionFields.h"
#include "compiler/simulator/Pic18Simulator.h"

namespace vel {

using S = TPic18Simulator;

// Indexed by the instruction kind of the debug record; the second RETLW form and the data word
// have no handler.
const std::array<S::ExecHandler, 79> S::FHandlers{
    &S::ExecAddwf,
    &S::ExecAddwfc,
    &S::ExecAndwf,
    &S::ExecClrf,
    &S::ExecComf,
    &S::ExecCpfseq,
    &S::ExecCpfsgt,
    &S::ExecCpfslt,
    &S::ExecDecf,
    &S::ExecDecfsz,
    &S::ExecDcfsnz,
    &S::ExecIncf,
    &S::ExecIncfsz,
    &S::ExecInfsnz,
    &S::ExecIorwf,
    &S::ExecMovf,
    &S::ExecMovff,
    &S::ExecMovwf,
    &S::ExecMulwf,
    &S::ExecNegf,
    &S::ExecRlcf,
    &S::ExecRlncf,
    &S::ExecRrcf,
    &S::ExecRrncf,
    &S::ExecSetf,
    &S::ExecSubfwb,
    &S::ExecSubwf,
    &S::ExecSubwfb,
    &S::ExecSwapf,
    &S::ExecTstfsz,
    &S::ExecXorwf,
    &S::ExecBcf,
    &S::ExecBsf,
    &S::ExecBtfsc,
    &S::ExecBtfss,
    &S::ExecBtg,
    &S::ExecBc,
    &S::ExecBn,
    &S::ExecBnc,
    &S::ExecBnn,
    &S::ExecBnov,
    &S::ExecBnz,
    &S::ExecBov,
    &S::ExecBra,
    &S::ExecBz,
    &S::ExecCall,
    &S::ExecClrwdt,
    &S::ExecDaw,
    &S::ExecGoto,
    &S::ExecNop,
    &S::ExecNop,
    &S::ExecPop,
    &S::ExecPush,
    &S::ExecRcall,
    &S::ExecReset,
    &S::ExecRetfie,
    &S::ExecRetlw,
    &S::ExecReturn,
    &S::ExecSleep,
    &S::ExecAddlw,
    &S::ExecAndlw,
    &S::ExecIorlw,
    &S::ExecLfsr,
    &S::ExecMovlb,
    &S::ExecMovlw,
    &S::ExecMullw,
    nullptr,
    &S::ExecSublw,
    &S::ExecXorlw,
    &S::ExecTblrd,
    &S::ExecTblrdPostinc,
    &S::ExecTblrdPostdec,
    &S::ExecTblrdPreinc,
    &S::ExecTblwt,
    &S::ExecTblwtPostinc,
    &S::ExecTblwtPostdec,
    &S::ExecTblwtPreinc,
    &S::ExecMovffl,
    nullptr,
};
// The assert ties the instruction table's length to 79 only. FHandlers is indexed by kind, so a
// kind inserted in the middle needs its handler at the same position. An initializer that is too
// short still compiles and leaves null entries at the end.
static_assert(std::tuple_size_v<decltype(P18Instructions)> == 79, "one handler slot per PIC18 kind");

namespace {
using InstructionFields::Literal;
using InstructionFields::Signed;
using InstructionFields::Word;

// The bit number sits in bits 11-9 of the word. For 0x8E00 the shift and mask give 7, so the mask
// is 0x80.
uint8_t BitMask(uint32_t w) {
  return static_cast<uint8_t>(1u << ((w >> 9) & 7));
}
// Word address of CALL and GOTO: k7..k0 in the first word, k19..k8 in the second.
int64_t Target20(uint32_t w) {
  // The mask drops the 1111 prefix of the second word, and doubling turns the word address into
  // the byte address that PC holds. A low byte of 0x1A with 0x009 in the second word gives word
  // 0x91A, so PC becomes 0x1234.
  return (int64_t{(w >> 16) & 0xFFF} << 8 | (w & 0xFF)) * 2;
}
}  // namespace

// oooo ooda ffff ffff: a = 1 selects the bank in BSR, a = 0 the access bank (the upper part of
// it being the core registers at 0xF80 on).
int32_t S::FileAddress(uint32_t w) {
  // An access-bank offset below AccessSplit is its own address. One at or above it moves up to the
  // core registers, so 0xD8 becomes 0xFD8 when SfrBase is 0. The OR works as an addition only
  // while SfrBase shares no bits with 0xFFF.
  const auto f = static_cast<int32_t>(w & 0xFF);
  if ((w & 0x100) != 0) return f | GetBankOffset();
  return f >= AccessSplit ? f | 0xF00 | SfrBase : f;
}

// Takes both operands before anything is written. Handlers can therefore store first and still
// pass the old values to UpdateFlags, even when the destination is WREG or the source register
// itself.
S::TFileOperand S::Fetch(const TDebugCodeStruct& r) {
  TFileOperand o;
  o.W = Word(r);
  o.Address = FileAddress(o.W);
  o.F = ReadRam(o.Address);
  o.Wreg = GetWREG();
  return o;
}

// Bit 9 (d) picks the file register when set and WREG when clear. Callers may pass results outside
// a byte: 256 is stored as 0 and -1 as 0xFF. Only instructions that really have a d bit may use
// this.
void S::Store(const TFileOperand& o, int32_t value) {
  WriteRam((o.W & 0x200) != 0 ? o.Address : SfrBase + kWreg, static_cast<uint8_t>(value & 0xFF));
}

// Expects PC still on the skip instruction, so its callers don't advance PC themselves.
int32_t S::SkipIf(bool skip) {
  if (!skip) {
    PC += 2;
    return Cycles(1);
  }
  const TDebugCodeStruct* next = GetRecordAt(PC + 2);
  // With no record behind the skip there is no length to pass over, so PC stays on the skip and 2
  // is returned directly, without going through Cycles.
  if (next == nullptr) return 2;
  // Passes the skip's own 2 bytes plus the next instruction. From 0x100, a one-word instruction
  // leads to 0x104 in 2 cycles and a longer one to 0x106 in 3.
  PC += next->Count <= 2 ? 4 : 6;
  return Cycles(next->Count <= 2 ? 2 : 3);
}

// 1110 0ccc nnnn nnnn: n in words after the next instruction.
int32_t S::Branch(bool taken, uint32_t w) {
  // PC moves on first because the offset counts from the next instruction. At 0x100 an offset of
  // -1 gives 0x102 - 2, a branch to itself.
  PC += 2;
  if (!taken) return Cycles(1);
  PC += 2 * int64_t{Signed(w, 8)};
  return Cycles(2);
}

uint32_t S::TablePointer() {
  return uint32_t{ReadRam(SfrBase + kTblptrU)} << 16 | uint32_t{ReadRam(SfrBase + kTblptrH)} << 8 |
         ReadRam(SfrBase + kTblptrL);
}

// 24 bits: a carry or borrow passes through TBLPTRH into TBLPTRU.
void S::SetTablePointer(uint32_t value) {
  // The callers wrap the value to 24 bits beforehand. Stepping 0x00FFFF up by one writes 0x00,
  // 0x00 and 0x01 to the low, high and upper bytes.
  WriteRam(SfrBase + kTblptrL, static_cast<uint8_t>(value & 0xFF));
  WriteRam(SfrBase + kTblptrH, static_cast<uint8_t>((value >> 8) & 0xFF));
  WriteRam(SfrBase + kTblptrU, static_cast<uint8_t>((value >> 16) & 0xFF));
}

int32_t S::ExecAddwf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  // The flags are updated after the store, from the saved operands. With STATUS as destination,
  // the flag update thus comes on top of the stored byte.
  Store(o, o.Wreg + o.F);
  UpdateFlags(o.Wreg, o.F, kOpAdd);
  return Cycles(1);
}

int32_t S::ExecAddwfc(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  // The carry has to be read here, before UpdateFlags replaces it. UpdateFlags gets only the two
  // operands and the operation, not the carry that went in. 0xFF + 0x00 with C set makes 0x100 and
  // stores 0x00.
  Store(o, o.Wreg + o.F + (GetStatusBit(kC) ? 1 : 0));
  UpdateFlags(o.Wreg, o.F, kOpAddCarry);
  return Cycles(1);
}

int32_t S::ExecAndwf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  Store(o, o.Wreg & o.F);
  UpdateFlags(o.Wreg, o.F, kOpAnd);
  return Cycles(1);
}

int32_t S::ExecClrf(const TDebugCodeStruct& r) {
  PC += 2;
  // Writes without Fetch, so the register's old value isn't read first.
  WriteRam(FileAddress(Word(r)), 0);
  UpdateFlags(0, 0, kOpClrf);
  return Cycles(1);
}

int32_t S::ExecComf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  Store(o, o.F ^ 0xFF);
  // The flag update receives the original byte, not the complement that was stored.
  UpdateFlags(o.F, 0, kOpComf);
  return Cycles(1);
}

int32_t S::ExecCpfseq(const TDebugCodeStruct& r) {
  const TFileOperand o = Fetch(r);
  return SkipIf(o.F == o.Wreg);
}

int32_t S::ExecCpfsgt(const TDebugCodeStruct& r) {
  const TFileOperand o = Fetch(r);
  // Both operands are bytes in the range 0 to 255, so the comparison is unsigned: 0x80 counts as
  // greater than 0x7F.
  return SkipIf(o.F > o.Wreg);
}

int32_t S::ExecCpfslt(const TDebugCodeStruct& r) {
  const TFileOperand o = Fetch(r);
  return SkipIf(o.F < o.Wreg);
}

int32_t S::ExecDecf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  // A register at 0 gives -1, which Store cuts to 0xFF; the flags are those of the subtraction F -
  // 1.
  Store(o, o.F - 1);
  UpdateFlags(o.F, 1, kOpSub);
  return Cycles(1);
}

// A compiler delay loop passes in one step; the executed loop leaves its counters at 0.
int32_t S::ExecDecfsz(const TDebugCodeStruct& r) {
  // The start is kept because the distance PC travels tells how many counters the delay used. Each
  // level takes 4 bytes, so a move of 12 bytes means 3 levels and clears addresses 13, 12 and 11.
  // In DisassemblyMode the shortcut isn't tried and the loop runs instruction by instruction.
  const int64_t start = PC;
  if (!DisassemblyMode && TryFastForwardDelay()) {
    const auto levels = static_cast<int32_t>((PC - start) / 4);
    for (int32_t k = 0; k < levels; ++k) WriteRam(13 - k, 0);
    return 0;
  }
  const TFileOperand o = Fetch(r);
  Store(o, o.F - 1);
  // Tests the value before the decrement: only 1 becomes 0. A register at 0 wraps to 0xFF and
  // doesn't skip. The count-and-skip instructions leave the flags alone.
  return SkipIf(o.F == 1);
}

int32_t S::ExecDcfsnz(const TDebugCodeStruct& r) {
  const TFileOperand o = Fetch(r);
  Store(o, o.F - 1);
  // The reverse of DECFSZ: an old value of 0 wraps to 0xFF, which is not zero, and therefore
  // skips.
  return SkipIf(o.F != 1);
}

int32_t S::ExecIncf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  Store(o, o.F + 1);
  UpdateFlags(o.F, 1, kOpAdd);
  return Cycles(1);
}

int32_t S::ExecIncfsz(const TDebugCodeStruct& r) {
  const TFileOperand o = Fetch(r);
  Store(o, o.F + 1);
  // 255 is the one value that wraps to 0 when incremented.
  return SkipIf(o.F == 255);
}

int32_t S::ExecInfsnz(const TDebugCodeStruct& r) {
  const TFileOperand o = Fetch(r);
  Store(o, o.F + 1);
  return SkipIf(o.F != 255);
}

int32_t S::ExecIorwf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  Store(o, o.Wreg | o.F);
  UpdateFlags(o.Wreg, o.F, kOpOr);
  return Cycles(1);
}

int32_t S::ExecMovf(const TDebugCodeStruct& r) {
  PC += 2;
  // Raised before Fetch so that it is already set when the register is read; MOVFF and MOVFFL keep
  // the same order.
  FPclLatch = true;
  const TFileOperand o = Fetch(r);
  Store(o, o.F);
  // Updated for either destination, so moving a register onto itself serves as a test of its
  // value.
  UpdateFlags(o.F, 0, kOpMovf);
  return Cycles(1);
}

// 1100 ssss ssss ssss, 1111 dddd dddd dddd: full 12-bit addresses.
int32_t S::ExecMovff(const TDebugCodeStruct& r) {
  PC += 4;
  FPclLatch = true;
  const uint32_t w = Word(r);
  // Both addresses are complete, so neither BSR nor the access bank plays a part and FileAddress
  // is bypassed.
  WriteRam(static_cast<int32_t>((w >> 16) & 0xFFF), ReadRam(static_cast<int32_t>(w & 0xFFF)));
  return Cycles(2);
}

int32_t S::ExecMovwf(const TDebugCodeStruct& r) {
  PC += 2;
  WriteRam(FileAddress(Word(r)), GetWREG());
  return Cycles(1);
}

int32_t S::ExecMulwf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  // The largest product, 255 * 255 = 65025 (0xFE01), fits the 16-bit pair: PRODH gets 0xFE and
  // PRODL 0x01. WREG and the flags are unchanged unless the result registers are involved.
  const int32_t product = o.Wreg * o.F;
  WriteRam(SfrBase + kProdL, static_cast<uint8_t>(product & 0xFF));
  WriteRam(SfrBase + kProdH, static_cast<uint8_t>(product >> 8));
  return Cycles(1);
}

int32_t S::ExecNegf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  // The result goes back to the register directly. NEGF has no d bit, and bit 9 of its opcode is
  // 0, so Store would send the result to WREG. 1 becomes 0xFF and 0 stays 0.
  WriteRam(o.Address, static_cast<uint8_t>(-o.F & 0xFF));
  UpdateFlags(0, o.F, kOpSub);
  return Cycles(1);
}

int32_t S::ExecRlcf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  // The old carry enters bit 0 before UpdateFlags runs. The flag update gets the unrotated byte,
  // which still holds the bit 7 that was shifted out.
  Store(o, ((o.F << 1) & 0xFF) | (GetStatusBit(kC) ? 1 : 0));
  UpdateFlags(o.F, 0, kOpRlcf);
  return Cycles(1);
}

int32_t S::ExecRlncf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  // Bit 7 comes round into bit 0 without passing through C: 0x81 becomes 0x03.
  Store(o, ((o.F << 1) & 0xFF) | (o.F >> 7));
  UpdateFlags(o.F, 0, kOpRlncf);
  return Cycles(1);
}

int32_t S::ExecRrcf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  // The old carry enters at bit 7, so 0x01 with C set becomes 0x80. The bit shifted out survives
  // in o.F for the flag update.
  Store(o, (o.F >> 1) | (GetStatusBit(kC) ? 0x80 : 0));
  UpdateFlags(o.F, 0, kOpRrcf);
  return Cycles(1);
}

int32_t S::ExecRrncf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  Store(o, (o.F >> 1) | ((o.F & 1) << 7));
  UpdateFlags(o.F, 0, kOpRrncf);
  return Cycles(1);
}

int32_t S::ExecSetf(const TDebugCodeStruct& r) {
  PC += 2;
  WriteRam(FileAddress(Word(r)), 0xFF);
  return Cycles(1);
}

int32_t S::ExecSubfwb(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  // C clear means a borrow is pending. With WREG 5 and the register 3, the result is 2 when C is
  // set and 1 when it is clear.
  Store(o, o.Wreg + (GetStatusBit(kC) ? 1 : 0) - o.F - 1);
  UpdateFlags(o.Wreg, o.F, kOpSubBorrow);
  return Cycles(1);
}

int32_t S::ExecSubwf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  Store(o, o.F - o.Wreg);
  // The minuend goes first: the register here, WREG in SUBFWB. Swapping the arguments would give
  // the flags of the opposite subtraction.
  UpdateFlags(o.F, o.Wreg, kOpSub);
  return Cycles(1);
}

int32_t S::ExecSubwfb(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  Store(o, o.F + (GetStatusBit(kC) ? 1 : 0) - o.Wreg - 1);
  UpdateFlags(o.F, o.Wreg, kOpSubBorrow);
  return Cycles(1);
}

int32_t S::ExecSwapf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  // The mask drops the high digit's overflow before the halves are joined: 0xA5 gives 0x50 | 0x0A
  // = 0x5A. No flags change.
  Store(o, ((o.F << 4) & 0xFF) | (o.F >> 4));
  return Cycles(1);
}

int32_t S::ExecTstfsz(const TDebugCodeStruct& r) {
  return SkipIf(Fetch(r).F == 0);
}

int32_t S::ExecXorwf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  Store(o, o.Wreg ^ o.F);
  UpdateFlags(o.F, o.Wreg, kOpXor);
  return Cycles(1);
}

// oooo bbba ffff ffff: b = bit number.
int32_t S::ExecBcf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  // Written back directly, as bit 9 is the lowest bit of the bit number here and not a d bit;
  // Store would send even-numbered bits to WREG. BSF and BTG do the same.
  WriteRam(o.Address, static_cast<uint8_t>(o.F & ~BitMask(o.W)));
  return Cycles(1);
}

int32_t S::ExecBsf(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  WriteRam(o.Address, static_cast<uint8_t>(o.F | BitMask(o.W)));
  return Cycles(1);
}

int32_t S::ExecBtfsc(const TDebugCodeStruct& r) {
  const TFileOperand o = Fetch(r);
  return SkipIf((o.F & BitMask(o.W)) == 0);
}

int32_t S::ExecBtfss(const TDebugCodeStruct& r) {
  const TFileOperand o = Fetch(r);
  return SkipIf((o.F & BitMask(o.W)) != 0);
}

int32_t S::ExecBtg(const TDebugCodeStruct& r) {
  PC += 2;
  const TFileOperand o = Fetch(r);
  WriteRam(o.Address, static_cast<uint8_t>(o.F ^ BitMask(o.W)));
  return Cycles(1);
}

// The conditional branches differ only in the flag they test; Branch moves PC and counts the
// cycles whether or not the branch is taken.
int32_t S::ExecBc(const TDebugCodeStruct& r) {
  return Branch(GetStatusBit(kC), Word(r));
}
int32_t S::ExecBn(const TDebugCodeStruct& r) {
  return Branch(GetStatusBit(kN), Word(r));
}
int32_t S::ExecBnc(const TDebugCodeStruct& r) {
  return Branch(!GetStatusBit(kC), Word(r));
}
int32_t S::ExecBnn(const TDebugCodeStruct& r) {
  return Branch(!GetStatusBit(kN), Word(r));
}
int32_t S::ExecBnov(const TDebugCodeStruct& r) {
  return Branch(!GetStatusBit(kOV), Word(r));
}
int32_t S::ExecBnz(const TDebugCodeStruct& r) {
  return Branch(!GetStatusBit(kZ), Word(r));
}
int32_t S::ExecBov(const TDebugCodeStruct& r) {
  return Branch(GetStatusBit(kOV), Word(r));
}
int32_t S::ExecBz(const TDebugCodeStruct& r) {
  return Branch(GetStatusBit(kZ), Word(r));
}

// 1101 0nnn nnnn nnnn
int32_t S::ExecBra(const TDebugCodeStruct& r) {
  // The offset has 11 bits rather than the 8 that Branch decodes. An offset of -1 cancels the step
  // of 2 and leaves PC on the instruction.
  PC += 2 + 2 * int64_t{Signed(Word(r), 11)};
  return Cycles(2);
}

// 1110 110s kkkk kkkk, 1111 kkkk kkkk kkkk: s = 1 saves WREG, STATUS and BSR in the shadows.
int32_t S::ExecCall(const TDebugCodeStruct& r) {
  // PC has to be past both words before the push, so that the subroutine returns behind the CALL.
  PC += 4;
  const uint32_t w = Word(r);
  PushReturnAddress();
  // There is one set of shadows, so a later fast CALL overwrites it. The order WREG, STATUS, BSR
  // must match the restore in ExecReturn.
  if ((w & 0x100) != 0) FastShadow = {GetWREG(), ReadRam(SfrBase + kStatus), ReadRam(SfrBase + kBsr)};
  PC = Target20(w);
  return Cycles(2);
}

int32_t S::ExecClrwdt(const TDebugCodeStruct&) {
  PC += 2;
  return Cycles(1);
}

// Decimal adjust of WREG after adding two packed BCD bytes; C is set by a decimal carry.
int32_t S::ExecDaw(const TDebugCodeStruct&) {
  PC += 2;
  int32_t v = GetWREG();
  const bool carry = GetStatusBit(kC);
  if ((v & 0x0F) > 9 || GetStatusBit(kDC)) v += 0x06;
  // The mask keeps bit 8, so a carry out of the first correction counts. 0x99 + 0x61 leaves 0xFA;
  // adding 6 gives 0x100, adding 0x60 gives 0x160, so WREG becomes 0x60 with C set. A carry
  // already present is kept.
  if ((v & 0x1F0) > 0x90 || carry) v += 0x60;
  WriteRam(SfrBase + kWreg, static_cast<uint8_t>(v & 0xFF));
  SetStatusBit(kC, carry || v > 0xFF);
  return Cycles(1);
}

int32_t S::ExecGoto(const TDebugCodeStruct& r) {
  PC = Target20(Word(r));
  return Cycles(2);
}

// Serves two table entries, NOP and the second NOP kind, which also marks the third word of
// MOVFFL.
int32_t S::ExecNop(const TDebugCodeStruct&) {
  PC += 2;
  return Cycles(1);
}

int32_t S::ExecPop(const TDebugCodeStruct&) {
  // Passes false and then steps to the next instruction; the return handlers pass true and leave
  // PC to the call.
  PopReturnAddress(false);
  PC += 2;
  return Cycles(1);
}

int32_t S::ExecPush(const TDebugCodeStruct&) {
  PC += 2;
  PushReturnAddress();
  return Cycles(1);
}

int32_t S::ExecRcall(const TDebugCodeStruct& r) {
  // The step comes before the push and the offset after it: the return address and the base of the
  // offset are both the next instruction.
  PC += 2;
  PushReturnAddress();
  PC += 2 * int64_t{Signed(Word(r), 11)};
  return Cycles(2);
}

int32_t S::ExecReset(const TDebugCodeStruct&) {
  PC = 0;
  return Cycles(1);
}

// RETFIE also enables interrupts again (INTCON.GIE); s = 1 restores the shadows.
int32_t S::ExecRetfie(const TDebugCodeStruct& r) {
  // ExecReturn tests the same bit 0 for the shadows and has already counted the cycles, hence the
  // plain 0 at the end.
  ExecReturn(r);
  WriteRam(SfrBase + kIntcon, ReadRam(SfrBase + kIntcon) | 0x80);
  return 0;
}

int32_t S::ExecRetlw(const TDebugCodeStruct& r) {
  WriteRam(SfrBase + kWreg, static_cast<uint8_t>(Literal(r)));
  PopReturnAddress(true);
  return Cycles(2);
}

int32_t S::ExecReturn(const TDebugCodeStruct& r) {
  if ((Word(r) & 1) != 0) {
    WriteRam(SfrBase + kWreg, FastShadow[0]);
    WriteRam(SfrBase + kStatus, FastShadow[1]);
    WriteRam(SfrBase + kBsr, FastShadow[2]);
  }
  PopReturnAddress(true);
  return Cycles(2);
}

// Not simulated: the run stops on it.
int32_t S::ExecSleep(const TDebugCodeStruct&) {
  // PC and the cycle count stay as they are; the nonzero kind is the status.
  return Opc(TP18Op::SLEEP);
}

int32_t S::ExecAddlw(const TDebugCodeStruct& r) {
  PC += 2;
  const int32_t k = Literal(r), wr = GetWREG();
  WriteRam(SfrBase + kWreg, static_cast<uint8_t>((k + wr) & 0xFF));
  UpdateFlags(wr, k, kOpAdd);
  return Cycles(1);
}

int32_t S::ExecAndlw(const TDebugCodeStruct& r) {
  PC += 2;
  const int32_t k = Literal(r), wr = GetWREG();
  WriteRam(SfrBase + kWreg, static_cast<uint8_t>(k & wr));
  UpdateFlags(wr, k, kOpAnd);
  return Cycles(1);
}

int32_t S::ExecIorlw(const TDebugCodeStruct& r) {
  PC += 2;
  const int32_t k = Literal(r), wr = GetWREG();
  WriteRam(SfrBase + kWreg, static_cast<uint8_t>(k | wr));
  UpdateFlags(wr, k, kOpOr);
  return Cycles(1);
}

// 1110 1110 00ff kkkk, 1111 0000 kkkk kkkk: f = FSR number, k = 12-bit address.
int32_t S::ExecLfsr(const TDebugCodeStruct& r) {
  PC += 4;
  const uint32_t w = Word(r);
  const int n = static_cast<int>((w >> 4) & 3);
  // There is no FSR 3. Leaving here keeps 3 from indexing kFsrLow, while PC and the cycles still
  // advance.
  if (n == 3) return Cycles(2);
  uint32_t high = w & 0xF;
  if (SfrBase != 0) high |= ((w >> 24) & 3) << 4;
  WriteRam(SfrBase + kFsrLow[static_cast<std::size_t>(n)], static_cast<uint8_t>((w >> 16) & 0xFF));
  WriteRam(SfrBase + kFsrLow[static_cast<std::size_t>(n)] + 1, static_cast<uint8_t>(high));
  return Cycles(2);
}

int32_t S::ExecMovlb(const TDebugCodeStruct& r) {
  PC += 2;
  // The bank number keeps 6 bits when SfrBase is nonzero and 4 otherwise, so a literal of 0x1F
  // selects bank 0x1F or 0x0F.
  WriteRam(SfrBase + kBsr, static_cast<uint8_t>(Literal(r) & (SfrBase != 0 ? 0x3F : 0x0F)));
  return Cycles(1);
}

int32_t S::ExecMovlw(const TDebugCodeStruct& r) {
  PC += 2;
  WriteRam(SfrBase + kWreg, static_cast<uint8_t>(Literal(r)));
  return Cycles(1);
}

int32_t S::ExecMullw(const TDebugCodeStruct& r) {
  PC += 2;
  const int32_t product = Literal(r) * GetWREG();
  WriteRam(SfrBase + kProdL, static_cast<uint8_t>(product & 0xFF));
  WriteRam(SfrBase + kProdH, static_cast<uint8_t>(product >> 8));
  return Cycles(1);
}

int32_t S::ExecSublw(const TDebugCodeStruct& r) {
  PC += 2;
  const int32_t k = Literal(r), wr = GetWREG();
  // The literal is the minuend, not WREG: k = 0x10 with WREG 0x01 leaves 0x0F. The flag arguments
  // follow the same order.
  WriteRam(SfrBase + kWreg, static_cast<uint8_t>((k - wr) & 0xFF));
  UpdateFlags(k, wr, kOpSub);
  return Cycles(1);
}

int32_t S::ExecXorlw(const TDebugCodeStruct& r) {
  PC += 2;
  const int32_t k = Literal(r), wr = GetWREG();
  WriteRam(SfrBase + kWreg, static_cast<uint8_t>(k ^ wr));
  UpdateFlags(wr, k, kOpXor);
  return Cycles(1);
}

// Erased or missing program memory reads 0xFF.
int32_t S::ExecTblrd(const TDebugCodeStruct&) {
  PC += 2;
  WriteRam(SfrBase + kTablat, static_cast<uint8_t>(ReadProgramByte(TablePointer()) & 0xFF));
  return Cycles(2);
}

int32_t S::ExecTblrdPostinc(const TDebugCodeStruct& r) {
  // The read uses the old pointer, and also moves PC and counts the cycles, so only the step
  // remains.
  ExecTblrd(r);
  SetTablePointer((TablePointer() + 1) & 0xFFFFFF);
  return 0;
}

int32_t S::ExecTblrdPostdec(const TDebugCodeStruct& r) {
  ExecTblrd(r);
  // At 0 the unsigned subtraction wraps, and the mask makes it 0xFFFFFF.
  SetTablePointer((TablePointer() - 1) & 0xFFFFFF);
  return 0;
}

int32_t S::ExecTblrdPreinc(const TDebugCodeStruct& r) {
  // The pointer moves before the read, so TABLAT receives the byte at the new address.
  SetTablePointer((TablePointer() + 1) & 0xFFFFFF);
  return ExecTblrd(r);
}

// Program memory is never written; the statuses report the ignored write.
int32_t S::ExecTblwt(const TDebugCodeStruct&) {
  PC += 2;
  // AddCycles is used because the return value is taken up by the status. The stepping forms below
  // still move the pointer.
  AddCycles(2);
  return Opc(TP18Op::TBLWT);
}

int32_t S::ExecTblwtPostinc(const TDebugCodeStruct&) {
  PC += 2;
  SetTablePointer((TablePointer() + 1) & 0xFFFFFF);
  AddCycles(2);
  return Opc(TP18Op::TBLWT_POSTINC);
}

int32_t S::ExecTblwtPostdec(const TDebugCodeStruct&) {
  PC += 2;
  SetTablePointer((TablePointer() - 1) & 0xFFFFFF);
  AddCycles(2);
  return Opc(TP18Op::TBLWT_POSTDEC);
}

int32_t S::ExecTblwtPreinc(const TDebugCodeStruct&) {
  PC += 2;
  SetTablePointer((TablePointer() + 1) & 0xFFFFFF);
  AddCycles(2);
  return Opc(TP18Op::TBLWT_PREINC);
}

// 0000 0000 0110 ssss, 1111 ssss ssss ssdd, 1111 dddd dddd dddd: 14-bit source and destination;
// the third word is a record of its own.
int32_t S::ExecMovffl(const TDebugCodeStruct& r) {
  PC += 6;
  FPclLatch = true;
  const uint32_t w = Word(r);
  const auto source = static_cast<int32_t>(((w & 0xF) << 10) | ((w >> 18) & 0x3FF));
  // PC is already past all three words, so the third lies 2 bytes back.
  const TDebugCodeStruct* third = GetRecordAt(PC - 2);
  // Without a matching third record, the low 12 bits of the destination are 0 and only the top
  // two, from the second word, remain. Normally 2 there and 0x345 here give 0x2345.
  const uint32_t w3 = third != nullptr && third->Opcode == Opc(TP18Op::NOP2) ? Word(*third) : 0;
  const auto destination = static_cast<int32_t>((((w >> 16) & 3) << 12) | (w3 & 0xFFF));
  WriteRam(destination, ReadRam(source));
  return Cycles(2);
}

}  // namespace vel
