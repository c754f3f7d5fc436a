// Handlers of the 35 PIC16 instruction kinds; operands come from the instruction word only.
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/simulator/InstructionFields.h"
#include "compiler/simulator/Pic16Simulator.h"

namespace vel {

// Indexed by the instruction kind of the debug record.
const std::array<TPic16Simulator::ExecHandler, 35> TPic16Simulator::FHandlers{
    &TPic16Simulator::ExecAddwf,  &TPic16Simulator::ExecAndwf,  &TPic16Simulator::ExecClrf,
    &TPic16Simulator::ExecClrw,   &TPic16Simulator::ExecComf,   &TPic16Simulator::ExecDecf,
    &TPic16Simulator::ExecDecfsz, &TPic16Simulator::ExecIncf,   &TPic16Simulator::ExecIncfsz,
    &TPic16Simulator::ExecIorwf,  &TPic16Simulator::ExecMovf,   &TPic16Simulator::ExecMovwf,
    &TPic16Simulator::ExecNop,    &TPic16Simulator::ExecRlf,    &TPic16Simulator::ExecRrf,
    &TPic16Simulator::ExecSubwf,  &TPic16Simulator::ExecSwapf,  &TPic16Simulator::ExecXorwf,
    &TPic16Simulator::ExecBcf,    &TPic16Simulator::ExecBsf,    &TPic16Simulator::ExecBtfsc,
    &TPic16Simulator::ExecBtfss,  &TPic16Simulator::ExecAddlw,  &TPic16Simulator::ExecAndlw,
    &TPic16Simulator::ExecCall,   &TPic16Simulator::ExecClrwdt, &TPic16Simulator::ExecGoto,
    &TPic16Simulator::ExecIorlw,  &TPic16Simulator::ExecMovlw,  &TPic16Simulator::ExecRetfie,
    &TPic16Simulator::ExecRetlw,  &TPic16Simulator::ExecReturn, &TPic16Simulator::ExecSleep,
    &TPic16Simulator::ExecSublw,  &TPic16Simulator::ExecXorlw,
};
// This checks the number of kinds, not their order. A kind moved in P16Instructions needs the same
// move in the table above, or records run the wrong handler.
static_assert(std::tuple_size_v<decltype(P16Instructions)> == 35, "one handler per PIC16 kind");

namespace {
using InstructionFields::Literal;
using InstructionFields::Word;

// Bits 7 to 9 of the word hold the bit number: 0x1683 gives 5 and so the mask 0x20.
uint8_t BitMask(uint32_t w) {
  return static_cast<uint8_t>(1u << ((w >> 7) & 7));
}
}  // namespace

// 00 oooo dfff ffff: d = 1 stores into the file register, 0 into W.
int32_t TPic16Simulator::FileAddress(uint32_t w) {
  // The bank is looked up on each call, so a handler that calls this for the read and again for
  // the store relies on the bank staying the same between the two.
  return static_cast<int32_t>(w & 0x7F) | GetBankOffset();
}

// Only for words whose bit 7 is the destination bit; CLRF and MOVWF write the register directly
// instead. The mask wraps results outside a byte: 0 - 1 is stored as 0xFF and 0x110 as 0x10.
void TPic16Simulator::StoreResult(uint32_t w, int32_t value) {
  WriteRam((w & 0x80) != 0 ? FileAddress(w) : kW, static_cast<uint8_t>(value & 0xFF));
}

// PCLATH bits 3 and 4 become address bits 11 and 12, so 0x18 gives 0x1800; the other bits of
// PCLATH play no part here.
int32_t TPic16Simulator::PageOf() {
  return ((ReadRam(kPclath) >> 3) & 3) << 11;
}

int32_t TPic16Simulator::ExecAddwf(const TDebugCodeStruct& r) {
  // PC moves on before the registers are touched, so whatever a store does to PC is not stepped
  // past afterwards.
  ++PC;
  const uint32_t w = Word(r);
  const int32_t f = ReadRam(FileAddress(w)), wr = GetW();
  StoreResult(w, f + wr);
  // The flags are worked out from the operands, since the stored byte has lost the ninth bit: 0xF0
  // + 0x20 leaves only 0x10. Both operands must therefore be read before the store, which may
  // overwrite either of them.
  UpdateFlags(wr, f, kOpAdd);
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecAndwf(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  const int32_t f = ReadRam(FileAddress(w)), wr = GetW();
  StoreResult(w, f & wr);
  UpdateFlags(wr, f, kOpAnd);
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecClrf(const TDebugCodeStruct& r) {
  ++PC;
  WriteRam(FileAddress(Word(r)), 0);
  UpdateFlags(0, 0, kOpClear);
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecClrw(const TDebugCodeStruct&) {
  ++PC;
  WriteRam(kW, 0);
  UpdateFlags(0, 0, kOpClear);
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecComf(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  const int32_t f = ReadRam(FileAddress(w));
  // XOR with 0xFF keeps the complement within a byte: 0x55 becomes 0xAA.
  StoreResult(w, f ^ 0xFF);
  UpdateFlags(f, 0, kOpComplement);
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecDecf(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  const int32_t f = ReadRam(FileAddress(w));
  StoreResult(w, f - 1);
  UpdateFlags(f, 0, kOpDecrement);
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecDecfsz(const TDebugCodeStruct& r) {
  // Tried while PC is still at the DECFSZ. On success nothing below runs, so the fast-forward has
  // to account for the registers, PC and cycles itself.
  if (!DisassemblyMode && TryFastForwardDelay()) return 0;
  const uint32_t w = Word(r);
  const int32_t f = ReadRam(FileAddress(w));
  StoreResult(w, f - 1);
  // The test uses the old value: 1 counts down to 0 and skips the next instruction at the price of
  // a second cycle, while 0 wraps to 0xFF and does not skip. STATUS is not updated.
  const int n = f == 1 ? 2 : 1;
  PC += n;
  AddCycles(n);
  return 0;
}

int32_t TPic16Simulator::ExecIncf(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  const int32_t f = ReadRam(FileAddress(w));
  StoreResult(w, f + 1);
  UpdateFlags(f, 0, kOpIncrement);
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecIncfsz(const TDebugCodeStruct& r) {
  const uint32_t w = Word(r);
  const int32_t f = ReadRam(FileAddress(w));
  StoreResult(w, f + 1);
  // 255 is the one value that wraps to 0 when incremented, so it alone skips.
  const int n = f == 255 ? 2 : 1;
  PC += n;
  AddCycles(n);
  return 0;
}

int32_t TPic16Simulator::ExecIorwf(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  const int32_t f = ReadRam(FileAddress(w)), wr = GetW();
  StoreResult(w, f | wr);
  UpdateFlags(wr, f, kOpOr);
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecMovf(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  const int32_t f = ReadRam(FileAddress(w));
  // With d = 1 the register is written back with its own value, which programs use to test it for
  // zero; it is still a real write through WriteRam.
  StoreResult(w, f);
  UpdateFlags(f, 0, kOpMove);
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecMovwf(const TDebugCodeStruct& r) {
  ++PC;
  WriteRam(FileAddress(Word(r)), GetW());
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecNop(const TDebugCodeStruct&) {
  ++PC;
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecRlf(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  const int32_t f = ReadRam(FileAddress(w));
  // The old carry enters at bit 0 and must be read before the flags change: 0x81 with C set gives
  // 0x03.
  StoreResult(w, ((f << 1) & 0xFF) | (GetStatusBit(kC) ? 1 : 0));
  UpdateFlags(f, 0, kOpRotateLeft);
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecRrf(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  const int32_t f = ReadRam(FileAddress(w));
  // The mirror image: the old carry enters at bit 7, so 0x01 with C set gives 0x80.
  StoreResult(w, (f >> 1) | (GetStatusBit(kC) ? 0x80 : 0));
  UpdateFlags(f, 0, kOpRotateRight);
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecSubwf(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  const int32_t f = ReadRam(FileAddress(w)), wr = GetW();
  StoreResult(w, f - wr);
  // The minuend goes first, the reverse of the operand order in ExecAddwf. With f = 3 and W = 5
  // the stored byte is 0xFE.
  UpdateFlags(f, wr, kOpSub);
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecSwapf(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  const int32_t f = ReadRam(FileAddress(w));
  // The nibbles trade places, 0x3A becoming 0xA3, and no flag changes.
  StoreResult(w, ((f << 4) & 0xFF) | (f >> 4));
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecXorwf(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  const int32_t f = ReadRam(FileAddress(w)), wr = GetW();
  StoreResult(w, f ^ wr);
  UpdateFlags(wr, f, kOpXor);
  AddCycles(1);
  return 0;
}

// 01 oobb bfff ffff: b = bit number.
int32_t TPic16Simulator::ExecBcf(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  // The address is fixed once for both the read and the write, so clearing a bank bit in STATUS
  // still writes the register that was read.
  const int32_t a = FileAddress(w);
  WriteRam(a, ReadRam(a) & static_cast<uint8_t>(~BitMask(w)));
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecBsf(const TDebugCodeStruct& r) {
  ++PC;
  const uint32_t w = Word(r);
  const int32_t a = FileAddress(w);
  WriteRam(a, ReadRam(a) | BitMask(w));
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecBtfsc(const TDebugCodeStruct& r) {
  const uint32_t w = Word(r);
  // A clear bit skips the next instruction, which costs the second cycle; the register is only
  // read.
  const int n = (ReadRam(FileAddress(w)) & BitMask(w)) != 0 ? 1 : 2;
  PC += n;
  AddCycles(n);
  return 0;
}

int32_t TPic16Simulator::ExecBtfss(const TDebugCodeStruct& r) {
  const uint32_t w = Word(r);
  // The opposite sense of ExecBtfsc: a set bit skips.
  const int n = (ReadRam(FileAddress(w)) & BitMask(w)) != 0 ? 2 : 1;
  PC += n;
  AddCycles(n);
  return 0;
}

// 11 oooo kkkk kkkk: k = 8-bit literal.
int32_t TPic16Simulator::ExecAddlw(const TDebugCodeStruct& r) {
  ++PC;
  const int32_t k = Literal(r), wr = GetW();
  WriteRam(kW, static_cast<uint8_t>((k + wr) & 0xFF));
  UpdateFlags(wr, k, kOpAdd);
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecAndlw(const TDebugCodeStruct& r) {
  ++PC;
  const int32_t k = Literal(r), wr = GetW();
  WriteRam(kW, static_cast<uint8_t>(k & wr));
  UpdateFlags(wr, k, kOpAnd);
  AddCycles(1);
  return 0;
}

// 10 okkk kkkk kkkk: K = 11-bit address inside the page PCLATH<4:3> selects.
int32_t TPic16Simulator::ExecCall(const TDebugCodeStruct& r) {
  // PC has to advance before the push, so that the return lands after the CALL: one at 0x0100
  // returns to 0x0101.
  ++PC;
  PushReturnAddress();
  // With PCLATH at 0x08 and k = 0x123 the target is 0x0923.
  PC = PageOf() | static_cast<int32_t>(Word(r) & 0x7FF);
  AddCycles(2);
  return 0;
}

int32_t TPic16Simulator::ExecClrwdt(const TDebugCodeStruct&) {
  ++PC;
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecGoto(const TDebugCodeStruct& r) {
  // The page comes from PCLATH and not from the current PC, so a jump from 0x0900 with PCLATH at 0
  // lands in the first page. PC is replaced whole and needs no increment.
  PC = PageOf() | static_cast<int32_t>(Word(r) & 0x7FF);
  AddCycles(2);
  return 0;
}

int32_t TPic16Simulator::ExecIorlw(const TDebugCodeStruct& r) {
  ++PC;
  const int32_t k = Literal(r), wr = GetW();
  WriteRam(kW, static_cast<uint8_t>(k | wr));
  UpdateFlags(wr, k, kOpOr);
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecMovlw(const TDebugCodeStruct& r) {
  ++PC;
  WriteRam(kW, static_cast<uint8_t>(Literal(r)));
  AddCycles(1);
  return 0;
}

// Returning from an interrupt enables interrupts again (INTCON.GIE).
int32_t TPic16Simulator::ExecRetfie(const TDebugCodeStruct&) {
  PopReturnAddress();
  // Only bit 7 is set; the other enable and request bits keep their values.
  WriteRam(kIntcon, ReadRam(kIntcon) | 0x80);
  AddCycles(2);
  return 0;
}

int32_t TPic16Simulator::ExecRetlw(const TDebugCodeStruct& r) {
  // W carries the literal back to the caller, which is how program-memory tables return their
  // entries.
  WriteRam(kW, static_cast<uint8_t>(Literal(r)));
  PopReturnAddress();
  AddCycles(2);
  return 0;
}

int32_t TPic16Simulator::ExecReturn(const TDebugCodeStruct&) {
  // The popped address already points past the CALL, so PC is not incremented.
  PopReturnAddress();
  AddCycles(2);
  return 0;
}

int32_t TPic16Simulator::ExecSleep(const TDebugCodeStruct&) {
  ++PC;
  AddCycles(0);
  return 0;
}

int32_t TPic16Simulator::ExecSublw(const TDebugCodeStruct& r) {
  ++PC;
  const int32_t k = Literal(r), wr = GetW();
  // The literal is the minuend, k - W and not W - k: k = 0x10 with W = 1 gives 0x0F. The flag
  // update needs the same order.
  WriteRam(kW, static_cast<uint8_t>((k - wr) & 0xFF));
  UpdateFlags(k, wr, kOpSub);
  AddCycles(1);
  return 0;
}

int32_t TPic16Simulator::ExecXorlw(const TDebugCodeStruct& r) {
  ++PC;
  const int32_t k = Literal(r), wr = GetW();
  // The result is 0 exactly when W equals k, which makes this the usual test of W against a
  // constant.
  WriteRam(kW, static_cast<uint8_t>(k ^ wr));
  UpdateFlags(wr, k, kOpXor);
  AddCycles(1);
  return 0;
}

}  // namespace vel
