// Short instruction sequences shared by the handlers: fill bytes, widening copies, booleans from
// the zero flag, stores into bits, run-time routine calls and the staging of their operands.
#include <string>

#include "compiler/codegen/CodeGenCarry.h"
#include "compiler/codegen/OperandSize.h"
#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/Text.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

// Both ranges are half-open, so touching ends do not count: 0..3 against a start of 4 gives false,
// while start 2, size 4 against start 4, size 4 gives true. A negative start means the operand
// lies outside the work area and overlaps nothing.
bool Overlaps(int32_t start, int32_t size, int32_t otherStart, int32_t otherSize) {
  return start >= 0 && start < otherStart + otherSize && otherStart < start + size;
}

}  // namespace

void TVirtualCodeGen::LoadZeroByte() {
  Emit(TMn::MOVLW, Literal(0));
}

// Leaves 255 in W for a negative value and 0 otherwise. BTFSC skips the second load when bit 7 of
// the top byte is clear. The symbol must be a file register, because a literal has no bit to test.
void TVirtualCodeGen::LoadSignByte(TSymbol* symbol) {
  Emit(TMn::MOVLW, Literal(0));
  Emit(TMn::BTFSC, MakeOperand(symbol, SizeOf(symbol) - 1), Literal(7));
  Emit(TMn::MOVLW, Literal(255));
}

// The fill byte is the constant's own byte just above its declared size, so a two-byte constant
// supplies byte 2. From four bytes up nothing is emitted and W keeps its old content.
void TVirtualCodeGen::LoadConstFillByte(TSymbol* constant) {
  if (constant->Size <= 3) Emit(TMn::MOVLW, MakeOperand(constant, constant->Size));
}

void TVirtualCodeGen::LoadFillByte(TSymbol* symbol) {
  // Constants must be sorted out first, since a signed constant would otherwise reach the bit test
  // in LoadSignByte.
  if (IsConstant(symbol))
    LoadConstFillByte(symbol);
  else if (IsSignedOperand(symbol))
    LoadSignByte(symbol);
  else
    LoadZeroByte();
}

// Kinds other than these three, bits included, are widened with zeros.
bool TVirtualCodeGen::IsSignedOperand(const TSymbol* symbol) {
  return symbol->TypeKind == K::_tkShort || symbol->TypeKind == K::_tkInteger ||
         symbol->TypeKind == K::_tkLongint;
}

// Writes at most four bytes. A byte source in a four-byte destination gives one read and store,
// one fill load, then three stores of W. A narrower destination ends the loop early and so
// truncates.
void TVirtualCodeGen::CopyWiden(TSymbol* dest, TSymbol* source) {
  const int32_t destSize = SizeOf(dest) < 4 ? SizeOf(dest) : 4;
  // The low bytes are already in place here, so at most the bytes above the source need writing.
  if (SameLocation(dest, source)) {
    if (dest->Size != source->Size) FillInPlace(dest, source, destSize - 1);
    return;
  }
  for (int32_t k = 0; k < destSize; ++k) {
    if (k < SizeOf(source))
      EmitFileOrLiteral(TMn::MOVF, MakeOperand(source, k), IsConstant(source), W());
    else if (k == SizeOf(source))
      LoadFillByte(source);  // W keeps the fill byte for the bytes above
    Emit(TMn::MOVWF, MakeOperand(dest, k));
  }
}

// A byte that W carries to its read is made in W; anything else is cleared in place.
void TVirtualCodeGen::ClearDest(TSymbol* dest) {
  if (FCarry->Temp == dest && FLoopIndex == FCarry->Def) {
    Emit(TMn::MOVLW, Literal(0));
    StoreW(dest, 0);
    return;
  }
  ClearBytes(dest, 0, (SizeOf(dest) < 4 ? SizeOf(dest) : 4) - 1);
}

void TVirtualCodeGen::StoreW(TSymbol* dest, int32_t k) {
  Emit(TMn::MOVWF, MakeOperand(dest, k));
}

// Both ends are inclusive, and `first` above `last` emits nothing. CLRF leaves W alone but sets Z.
void TVirtualCodeGen::ClearBytes(TSymbol* dest, int32_t first, int32_t last) {
  for (int32_t k = first; k <= last; ++k) Emit(TMn::CLRF, MakeOperand(dest, k));
}

// The bytes of `dest` above the source it holds, up to `last`: an unsigned source's are cleared,
// others take the source's fill byte.
void TVirtualCodeGen::FillInPlace(TSymbol* dest, TSymbol* source, int32_t last) {
  // A word held in a four-byte destination gives first = 2 and last = 3.
  const int32_t first = SizeOf(source);
  if (!IsConstant(source) && !IsSignedOperand(source)) {
    ClearBytes(dest, first, last);
    return;
  }
  LoadFillByte(source);
  for (int32_t k = first; k <= last; ++k) StoreW(dest, k);
}

// Must follow the instruction that set Z with no flag change between. An operation gets 255 in W
// for Z set and 0 for Z clear, and the store is left to the caller; a conditional goto jumps when
// Z is set. Other kinds emit nothing.
void TVirtualCodeGen::EmitZeroFlagResult(TinstMIR& instr) {
  if (instr.Kind == TMirInstKind::_mkOperation) {
    // MOVLW does not touch the flags, so W can be loaded before Z is tested.
    Emit(TMn::MOVLW, Literal(255));
    Emit(TMn::BTFSS, MakeOperand(Status(), 0), MakeOperand(ZeroBit(), 0));
    Emit(TMn::MOVLW, Literal(0));
  } else if (instr.Kind == TMirInstKind::_mkCondGoto) {
    Emit(TMn::BTFSC, MakeOperand(Status(), 0), MakeOperand(ZeroBit(), 0));
    Emit(TMn::GOTO, LabelOperand(instr.Target));
  }
}

// The mirror of EmitZeroFlagResult: the opposite skip instruction gives 255, or the jump, when Z
// is clear.
void TVirtualCodeGen::EmitNotZeroFlagResult(TinstMIR& instr) {
  if (instr.Kind == TMirInstKind::_mkOperation) {
    Emit(TMn::MOVLW, Literal(255));
    Emit(TMn::BTFSC, MakeOperand(Status(), 0), MakeOperand(ZeroBit(), 0));
    Emit(TMn::MOVLW, Literal(0));
  } else if (instr.Kind == TMirInstKind::_mkCondGoto) {
    Emit(TMn::BTFSS, MakeOperand(Status(), 0), MakeOperand(ZeroBit(), 0));
    Emit(TMn::GOTO, LabelOperand(instr.Target));
  }
}

// ANDLW sets Z when bit 0 is 0, and BTFSS then skips. The instruction placed after this sequence
// therefore runs for a 1 bit, just as after BTFSC on a register bit.
void TVirtualCodeGen::TestLiteralBit0(TSymbol* constant) {
  Emit(TMn::MOVLW, MakeOperand(constant, 0));
  Emit(TMn::ANDLW, Literal(1));
  Emit(TMn::BTFSS, MakeOperand(Status(), 0), MakeOperand(ZeroBit(), 0));
}

// A byte source stores its bit 0.
void TVirtualCodeGen::StoreBit(TinstMIR& instr) {
  TSymbol* dest = instr.Dest;
  TSymbol* source = instr.Src1;
  if (SameLocation(source, dest)) return;
  TOperandDesc bit = BitPosOperand(dest);
  // Through a pointer the bit is given as a literal position within its byte: bit number 10
  // becomes 10 & 7 = 2.
  if (dest->PointerBase && (dest->TypeKind == K::_tkSbit || dest->StorageType == TStorageType::_stField))
    bit = Literal(dest->BitNumber & 7);
  // A known value needs no branch. Bit 0 decides alone, so 2 clears the bit and 3 sets it.
  if (HasConstValue(source)) {
    Emit((source->Value & 1) != 0 ? TMn::BSF : TMn::BCF, MakeOperand(dest, 0), bit);
    return;
  }
  // Branching to separate BCF and BSF paths writes the destination once, with no passing wrong
  // value. Each of the three tests below skips the GOTO when the source bit is 0.
  const int32_t setLabel = NewLabel();
  const int32_t doneLabel = NewLabel();
  if (IsConstant(source))
    TestLiteralBit0(source);
  else if (IsBitKind(source->TypeKind))
    Emit(TMn::BTFSC, MakeOperand(source, 0), BitPosOperand(source));
  else
    Emit(TMn::BTFSC, MakeOperand(source, 0), Literal(0));
  Emit(TMn::GOTO, LabelOperand(setLabel));
  Emit(TMn::BCF, MakeOperand(dest, 0), bit);
  Emit(TMn::GOTO, LabelOperand(doneLabel));
  PlaceLabel(setLabel);
  Emit(TMn::BSF, MakeOperand(dest, 0), bit);
  PlaceLabel(doneLabel);
}

// The type views must move with their sources. The operator is left as it is, so the caller
// answers for the changed order.
void TVirtualCodeGen::SwapSources(TinstMIR& instr) {
  std::swap(instr.Src1, instr.Src2);
  std::swap(instr.Src1Type, instr.Src2Type);
}

// Without a callback, or when it finds no routine, no call is emitted.
void TVirtualCodeGen::CallByName(const std::string& asmName) {
  if (!FOnCallRoutine) return;
  if (TSymbol* routine = FOnCallRoutine(FCurRoutine, asmName))
    EmitCallInstr(TOperandDesc{.Symbol = routine, .Kind = TOperandKind::_okRamSymbol});
}

// There is one shared scratch instruction, so the returned reference is overwritten by the next
// call. Fields not set here, such as Midx, keep their previous content.
TinstMIR& TVirtualCodeGen::ScratchOperation(TMirOperator op, TSymbol* dest, TSymbol* source) {
  TinstMIR& instr = *FScratchInstr;
  instr.Kind = TMirInstKind::_mkOperation;
  instr.Op = op;
  instr.OwnResult = true;
  instr.Dest = dest;
  instr.Src1 = source;
  instr.Src2 = nullptr;
  return instr;
}

void TVirtualCodeGen::CopyValue(TSymbol* dest, TSymbol* source) {
  TinstMIR& copy = ScratchOperation(TMirOperator::_moCopy, dest, source);
  // The destination's type picks the copy, not the source's; Midx has to be set here because
  // ScratchOperation leaves it stale.
  copy.Midx = TypeKindIndex(dest->TypeKind);
  WithoutNextInstr([&] { GenCopy(copy); });
}

// Turns `view` into an unsigned variable of `size` bytes starting at Rn. Scratch views are reused,
// so owner, pointer base and offset from an earlier use must be cleared.
TSymbol* TVirtualCodeGen::WorkRegisterView(TSymbol* view, int32_t n, int32_t size) {
  TSymbol* reg = WorkRegister(n);
  view->Name = view->AsmName = Joined("R", std::to_string(n));
  view->SetKind(TSymbolKind::_skVariable);
  view->SetTypeKind(UnsignedTypeForSize(size));
  UpdateStorageType(*view);
  view->Size = size;
  view->Owner = nullptr;
  view->PointerBase = nullptr;
  view->MemberOffset = 0;
  view->Address = reg->Address;
  view->LibIndex = reg->LibIndex;
  view->MemorySpace = TMemorySpace::_msRx;
  return view;
}

// Searches from the highest register down for `size` adjacent free ones and marks them in RxMask;
// nothing here releases them. Returns null without a current routine or when no run is free, so
// callers must check.
TSymbol* TVirtualCodeGen::FreeWorkRegister(int32_t size) {
  if (!FCurRoutine || !FCurRoutine->FuncPart) return nullptr;
  uint32_t& used = FCurRoutine->FuncPart->RxMask;
  // For size 2 the mask is 3; at n = 5 it becomes 0x60, which stands for R5 and R6.
  const uint32_t run = (1u << size) - 1;
  for (int32_t n = FTraits.FreeRegisters - size; n >= 0; --n) {
    if ((used & (run << n)) != 0) continue;
    used |= run << n;
    // A new temporary, not a scratch view, so that later staging copies do not overwrite it.
    return WorkRegisterView(NewTempSymbol(), n, size);
  }
  return nullptr;
}

// The copy handler of the view's size; a bit source through the bit copy.
void TVirtualCodeGen::CopyToView(TSymbol* view, TSymbol* source) {
  TinstMIR& copy = ScratchOperation(TMirOperator::_moCopy, view, source);
  WithoutNextInstr([&] {
    if (IsBitKind(source->TypeKind))
      CopyFromBit(copy);
    else if (view->Size == 1)
      GenCopyByte(copy);
    else if (view->Size == 2)
      GenCopyWord(copy);
    else
      GenCopyDWord(copy);
  });
}

// Uses FScratch1 while CopyToR4 uses FScratch2, so both views can exist together. A view obtained
// from ScratchOn is lost here.
void TVirtualCodeGen::CopyToR0(TSymbol* source, int32_t size) {
  CopyToView(WorkRegisterView(FScratch1.get(), 0, size), source);
}

void TVirtualCodeGen::CopyToR4(TSymbol* source, int32_t size) {
  CopyToView(WorkRegisterView(FScratch2.get(), 4, size), source);
}

// R0..R0+size-1 <-> R4..R4+size-1 without a temporary: a ^= b; b ^= a; a ^= b, byte by byte.
void TVirtualCodeGen::SwapMathRegisters(int32_t size) {
  for (int32_t k = 0; k < size; ++k) {
    TSymbol* low = WorkRegister(k);
    TSymbol* high = WorkRegister(4 + k);
    // W takes a ^ b, which is then XORed into both registers. With a = 5 and b = 3, W is 6, a
    // becomes 5 ^ 6 = 3 and b becomes 3 ^ 6 = 5.
    Emit(TMn::MOVF, MakeOperand(low, 0), W());
    Emit(TMn::XORWF, MakeOperand(high, 0), W());
    Emit(TMn::XORWF, MakeOperand(low, 0), F());
    Emit(TMn::XORWF, MakeOperand(high, 0), F());
  }
}

// Source 1 to R0 (`sizeOne` bytes) and source 2 to R4 (`sizeTwo` bytes), in the preferred order
// unless that order would overwrite the other source before it is read. False, with nothing
// emitted, when each order would; `report` makes that an internal error.
bool TVirtualCodeGen::StageInOrder(int32_t sizeOne, int32_t sizeTwo, TinstMIR& instr, bool sourceOneFirst,
                                   bool report) {
  TSymbol* one = instr.Src1;
  TSymbol* two = instr.Src2;
  const int32_t p1 = WorkAreaPosition(one), p2 = WorkAreaPosition(two);
  // Example: source 2 in R2..R3 is hit by a four-byte copy to R0..R3, so source 2 has to be moved
  // first.
  const bool oneHitsTwo = Overlaps(p2, SizeOf(two), 0, sizeOne);
  const bool twoHitsOne = Overlaps(p1, SizeOf(one), 4, sizeTwo);
  if (oneHitsTwo && twoHitsOne) {
    // Both orders fail, but sources sitting exactly in each other's place with equal sizes can be
    // exchanged directly.
    if (sizeOne == sizeTwo && p1 == 4 && p2 == 0 && one->Size == sizeOne && two->Size == sizeOne) {
      SwapMathRegisters(sizeOne);
      return true;
    }
    if (report)
      ReportInternalError("the operands of \"" + one->AsmName + "\" and \"" + two->AsmName +
                          "\" cannot be staged for a run-time routine");
    return false;
  }
  // At most one of the two conflicts is left at this point, so these overrides cannot contradict
  // each other.
  if (oneHitsTwo) sourceOneFirst = false;
  if (twoHitsOne) sourceOneFirst = true;
  if (sourceOneFirst) {
    CopyToR0(one, sizeOne);
    CopyToR4(two, sizeTwo);
  } else {
    CopyToR4(two, sizeTwo);
    CopyToR0(one, sizeOne);
  }
  return true;
}

// Keeps the sources in their roles. Source 1 goes first when it already lies in the staging area,
// unless StageInOrder finds a conflict.
void TVirtualCodeGen::StageOperands(int32_t size, TinstMIR& instr) {
  const int32_t p1 = WorkAreaPosition(instr.Src1);
  StageInOrder(size, size, instr, p1 >= 0 && p1 < FTraits.StageAreaEnd, true);
}

// For operations whose sources may be exchanged; the exchange stays in `instr`. Positions from
// SwapAreaEnd on count as outside.
void TVirtualCodeGen::StageOperandsSwappable(int32_t size, TinstMIR& instr) {
  auto position = [this](TSymbol* s) {
    const int32_t p = WorkAreaPosition(s);
    return p < FTraits.SwapAreaEnd ? p : -1;
  };
  const int32_t a = position(instr.Src1), b = position(instr.Src2);
  // Swaps when that brings a source home: source 2 alone in R0, source 1 alone in R4, or both
  // inside with source 2 lower. With source 1 at 4 and source 2 at 0, the swap avoids the XOR
  // exchange.
  if ((a < 0 && b == 0) || (a >= 0 && b < 0 && a == 4) || (a >= 0 && b >= 0 && b < a)) SwapSources(instr);
  StageInOrder(size, size, instr, true, true);
}

}  // namespace vel

namespace vel {

// Describes `reg` with a chosen size and type through FScratch1, so the view holds until the next
// ScratchOn or CopyToR0.
TSymbol* TVirtualCodeGen::ScratchOn(TSymbol* reg, int32_t size, TSymbolTypeKind kind) {
  TSymbol* view = FScratch1.get();
  view->Name = view->AsmName = reg->AsmName;
  view->SetKind(TSymbolKind::_skVariable);
  view->SetTypeKind(kind);
  UpdateStorageType(*view);
  view->Size = size;
  view->Owner = nullptr;
  view->PointerBase = nullptr;
  view->MemberOffset = 0;
  view->Address = reg->Address;
  view->LibIndex = reg->LibIndex;
  return view;
}

// Uses the shared scratch instruction, so a reference from an earlier ScratchOperation no longer
// describes its own operation afterwards.
void TVirtualCodeGen::AddressInto(TSymbol* view, TSymbol* target) {
  GenAddressOfValue(ScratchOperation(TMirOperator::_moAddr, view, target));
}

// Falls back to the variable itself when it has no initial values; with several, the first one is
// returned.
TSymbol* TVirtualCodeGen::InitialValueOf(TSymbol* variable) {
  return variable->InitValues && !variable->InitValues->empty() ? variable->InitValues->front() : variable;
}

}  // namespace vel
