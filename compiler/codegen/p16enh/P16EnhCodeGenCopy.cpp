// Enhanced PIC16 stores into post-incremented destinations and dereferences through FSR0.
#include "compiler/codegen/p16enh/P16EnhCodeGen.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

// EffectiveSize serves as a marker here, not as a byte count.
bool TP16EnhCodeGen::IsPostIncrementDest(const TSymbol* dest) {
  return dest->PointerBase && dest->EffectiveSize == PostIncrementCopyMark;
}

int32_t TP16EnhCodeGen::FsrNumber(const TSymbol* pointer, int32_t otherwise) {
  // Integer division turns the address into the number: 4 / 6 is 0 and 6 / 6 is 1. Null or another
  // address gives the caller's default.
  if (pointer && (pointer->Address == 4 || pointer->Address == 6)) return pointer->Address / 6;
  return otherwise;
}

// 00 0000 0001 0nmm: mm 2 is FSRn++.
void TP16EnhCodeGen::EmitPostIncrement(bool read, int32_t fsr) {
  EmitInstr2(read ? Opc(TP16EnhOp::MOVIW) : Opc(TP16EnhOp::MOVWI), Literal(fsr), Literal(2));
}

void TP16EnhCodeGen::StoreW(TSymbol* dest, int32_t k) {
  // With a post-incremented destination k is ignored: the byte lands wherever FSR points, so
  // callers must store in ascending order.
  if (IsPostIncrementDest(dest))
    EmitPostIncrement(false, FsrNumber(dest->PointerBase, 1));
  else
    TVirtualCodeGen::StoreW(dest, k);
}

void TP16EnhCodeGen::ClearBytes(TSymbol* dest, int32_t first, int32_t last) {
  if (!IsPostIncrementDest(dest)) {
    TVirtualCodeGen::ClearBytes(dest, first, last);
    return;
  }
  // MOVWI leaves W unchanged, so one zero serves every byte from first to last.
  Emit(TMn::MOVLW, Literal(0));
  for (int32_t k = first; k <= last; ++k) EmitPostIncrement(false, FsrNumber(dest->PointerBase, 1));
}

void TP16EnhCodeGen::GenCopyByte(TinstMIR& instr) {
  TSymbol* dest = instr.Dest;
  TSymbol* source = instr.Src1;
  // With both sides behind pointers, the byte passes through W and both pointers advance, so the
  // read must come first. Unrecognised pointers default to FSR0 for the source and FSR1 for the
  // destination.
  if (IsPostIncrementDest(dest) && source->PointerBase && !SameLocation(source, dest)) {
    EmitPostIncrement(true, FsrNumber(source->PointerBase, 0));
    EmitPostIncrement(false, FsrNumber(dest->PointerBase, 1));
    return;
  }
  TVirtualCodeGen::GenCopyByte(instr);
}

// Program memory too: the core's FSR reaches it, and a const object's address carries the
// program-memory flag in its high byte.
void TP16EnhCodeGen::DerefRam(const TinstMIR& instr, TSymbol* dest) {
  // A new symbol takes the type of PtrSym but is based on FSR0L, so the instruction's own symbol
  // stays unmodified.
  TSymbol* value = NewTempSymbol();
  value->CopyTypeFrom(*instr.PtrSym);
  value->SetKind(TSymbolKind::_skVariable);
  value->PointerBase = Reg(TP16EnhReg::FSR0L);
  ReachThrough(value, instr.Src1, 0);
  CopyAs(instr, dest, value);
}

void TP16EnhCodeGen::DerefRom(const TinstMIR& instr, TSymbol* dest) {
  DerefRam(instr, dest);
}

}  // namespace vel
