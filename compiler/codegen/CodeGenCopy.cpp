// Copies of every size and kind (the 14-bit handlers; the PIC18 generator overrides the wider
// ones), copies out of and into bits, address-of and the dereference dispatch.
#include "compiler/codegen/OperandSize.h"
#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

bool IsTemporarySymbol(const TSymbol* s) {
  if (s->ScopeClass == TScopeClass::_scpTemporary || s->ScopeClass == TScopeClass::_scpMemoryTemporary)
    return true;
  for (std::string_view prefix : {"?T", "TMI", "TI"})
    if (s->Name.size() > prefix.size() && s->Name.compare(0, prefix.size(), prefix) == 0 &&
        s->Name[prefix.size()] >= '0' && s->Name[prefix.size()] <= '9')
      return true;
  return false;
}

// Width class of a copy handler: 0 byte, 1 word, 2 three bytes or more.
int32_t SizeClass(int32_t size) {
  return size <= 1 ? 0 : (size == 2 ? 1 : 2);
}

}  // namespace

void TVirtualCodeGen::GenCopy(TinstMIR& instr) {
  TSymbol* dest = instr.Dest;
  TSymbol* source = instr.Src1;
  if (IsBitKind(dest->TypeKind)) {
    StoreBit(instr);
    return;
  }
  if (IsBitKind(source->TypeKind)) {
    CopyFromBit(instr);
    return;
  }
  int32_t handler;
  if (!instr.OwnResult) {
    // The optimiser narrowed the result: the evaluated size, else the destination's own.
    handler = dest->EffectiveSize >= 1 && dest->EffectiveSize <= 3 ? dest->EffectiveSize - 1
                                                                   : SizeClass(dest->Size);
  } else {
    const int32_t t = TypeKindIndex(dest->TypeKind);
    // A pointer temporary without a type kind is copied whole, as a typed pointer is.
    if (t == 8 || dest->IsPointer)
      handler = SizeClass(dest->Size);
    else if (t == 6 || t == 7)
      handler = 2;
    else if (dest->ByReference)
      handler = FTraits.IndirectSlot[2] == 0 ? 0 : 1;  // a data address: one byte on PIC16
    else
      handler = t >= 0 ? t % 3 : 0;
  }
  // Never wider than the destination.
  if (handler > SizeClass(dest->Size)) handler = SizeClass(dest->Size);
  (this->*FCopyHandlers[static_cast<size_t>(handler)])(instr);
}

// A constant count copied into the temporary that the next shift counts with becomes that
// shift's count, when the shift has a sequence of its own for it.
bool TVirtualCodeGen::CountFoldsIntoShift(TinstMIR& instr) {
  TinstMIR* next = FNextInstr;
  if (!next || next->Kind != TMirInstKind::_mkOperation || !next->Dest || !next->Src1) return false;
  if (next->Op != TMirOperator::_moShr && next->Op != TMirOperator::_moShl) return false;
  if (!SameLocation(next->Src2, instr.Dest) || !HasConstValue(instr.Src1)) return false;
  const int64_t v = instr.Src1->Value;
  const auto low = static_cast<uint32_t>(static_cast<uint64_t>(v));
  const K kind = next->Src1->TypeKind;
  bool folds;
  if (next->Dest->Size <= 1)
    folds = (kind == K::_tkByte ? low < 5 : low < 3) || v >= 8;
  else if (next->Dest->Size == 2)
    folds = (kind == K::_tkWord ? low <= 4 : low <= 2) || low == 8 || v >= 16;
  else
    folds = low <= 2 || low == 8 || low == 16 || low == 24 || v >= 32;
  if (folds) next->Src2 = instr.Src1;
  return folds;
}

void TVirtualCodeGen::GenCopyByte(TinstMIR& instr) {
  if (CountFoldsIntoShift(instr)) return;
  TSymbol* dest = instr.Dest;
  TSymbol* source = instr.Src1;
  if (IsZeroConstant(source)) {
    ClearBytes(dest, 0, dest->Size > 1 ? dest->Size - 1 : 0);
    return;
  }
  if (SameLocation(source, dest) && OmitsSelfCopy(dest)) return;
  EmitFileOrLiteral(TMn::MOVF, MakeOperand(source, 0), IsConstant(source), W());
  StoreW(dest, 0);
}

bool TVirtualCodeGen::OmitsSelfCopy(const TSymbol*) const {
  return true;
}

void TVirtualCodeGen::GenCopyWord(TinstMIR& instr) {
  CopyWordShared(instr);
}

void TVirtualCodeGen::GenCopyDWord(TinstMIR& instr) {
  CopyDWordShared(instr);
}

// W := 0 or 0xFF by bit `bit` (counted from bit 0 of byte 0) of signByte, stored into bytes
// first..last of dest.
void TVirtualCodeGen::FillFromSign(TSymbol* dest, TSymbol* signByte, int32_t bit, int32_t first,
                                   int32_t last) {
  Emit(TMn::MOVLW, Literal(0));
  Emit(TMn::BTFSC, MakeOperand(signByte, bit / 8), Literal(bit % 8));
  Emit(TMn::MOVLW, Literal(255));
  for (int32_t k = first; k <= last; ++k) StoreW(dest, k);
}

void TVirtualCodeGen::CopyWordShared(TinstMIR& instr) {
  TSymbol* dest = instr.Dest;
  TSymbol* source = instr.Src1;
  if (IsZeroConstant(source) && !source->TypeLink) {
    ClearBytes(dest, 0, 1);
    return;
  }
  if (SameLocation(source, dest)) {
    if (source->Size < dest->Size && source->Size < 2) FillInPlace(dest, source, 1);
    return;
  }
  const bool wide = source->Size >= 2 || IsAddressLiteral(source);
  if (wide && StoreConstantBytes(dest, source, 0, 1)) return;
  for (int32_t k = 0; k < (wide ? 2 : 1); ++k) CopySourceByte(dest, source, k);
  if (wide) return;
  if (IsConstant(source)) {
    if (IsSignedOperand(source)) {
      Emit(TMn::MOVLW, Literal(static_cast<int32_t>((source->Value >> 8) & 0xFF)));
      StoreW(dest, 1);
    } else {
      ClearBytes(dest, 1, 1);
    }
  } else if (IsSignedOperand(source)) {
    FillFromSign(dest, dest->PointerBase ? source : dest, 7, 1, 1);
  } else {
    ClearBytes(dest, 1, 1);
  }
}

// Destinations of three and four bytes; bytes the source lacks take its fill byte.
void TVirtualCodeGen::CopyDWordShared(TinstMIR& instr) {
  TSymbol* dest = instr.Dest;
  TSymbol* source = instr.Src1;
  const int32_t last = (dest->Size < 4 ? dest->Size : 4) - 1;
  if (IsZeroConstant(source)) {
    ClearBytes(dest, 0, last);
    return;
  }
  if (SameLocation(source, dest)) {
    if (source->Size < dest->Size) FillInPlace(dest, source, last);
    return;
  }
  const bool constant = IsConstant(source);
  const int32_t copied = IsAddressLiteral(source) || (constant && source->Size >= 3)
                             ? last + 1
                             : (source->Size < last + 1 ? SizeOf(source) : last + 1);
  if (!StoreConstantBytes(dest, source, 0, copied - 1))
    for (int32_t k = 0; k < copied; ++k) CopySourceByte(dest, source, k);
  if (copied > last) return;
  if (constant) {
    if (source->Value < 0) {
      Emit(TMn::MOVLW, Literal(255));
      for (int32_t k = copied; k <= last; ++k) StoreW(dest, k);
    } else {
      ClearBytes(dest, copied, last);
    }
  } else if (IsSignedOperand(source)) {
    FillFromSign(dest, dest->PointerBase ? source : dest, 8 * copied - 1, copied, last);
  } else {
    ClearBytes(dest, copied, last);
  }
}

bool TVirtualCodeGen::IsZeroConstantByte(TSymbol* source, int32_t k) {
  if (!IsConstant(source) || source->PointerBase) return false;
  const TOperandDesc byte = MakeOperand(source, k);
  return !byte.Symbol && byte.Value == 0 &&
         (byte.Kind == TOperandKind::_okLiteral || byte.Kind == TOperandKind::_okAbsolute);
}

void TVirtualCodeGen::CopySourceByte(TSymbol* dest, TSymbol* source, int32_t k) {
  if (IsZeroConstantByte(source, k)) {
    ClearBytes(dest, k, k);
    return;
  }
  EmitFileOrLiteral(TMn::MOVF, MakeOperand(source, k), IsConstant(source), W());
  StoreW(dest, k);
}

bool TVirtualCodeGen::StoreConstantBytes(TSymbol* dest, TSymbol* source, int32_t first, int32_t last) {
  if (!IsConstant(source) || !HasConstValue(source) || IsAddressLiteral(source) || dest->PointerBase)
    return false;
  int32_t inW = -1;
  for (int32_t k = first; k <= last; ++k) {
    const auto byte = static_cast<int32_t>((static_cast<uint64_t>(source->Value) >> (8 * k)) & 0xFF);
    if (byte == 0) {
      ClearBytes(dest, k, k);
      continue;
    }
    if (byte == 0xFF && SetOnes(dest, k)) continue;
    if (byte != inW) Emit(TMn::MOVLW, Literal(byte));
    inW = byte;
    StoreW(dest, k);
  }
  return true;
}

bool TVirtualCodeGen::SetOnes(TSymbol*, int32_t) {
  return false;
}

void TVirtualCodeGen::CopyFromBit(TinstMIR& instr) {
  TSymbol* dest = instr.Dest;
  TSymbol* bit = instr.Src1;
  TSymbol* holder = ResolveBitAlias(bit)->Owner;
  const int32_t last = (dest->Size < 4 ? dest->Size : 4) - 1;
  if (IsTemporarySymbol(dest) && !(holder && SameLocation(dest, holder))) {
    ClearBytes(dest, 0, 0);
    Emit(TMn::BTFSC, MakeOperand(bit, 0), BitPosOperand(bit));
    Emit(TMn::INCF, MakeOperand(dest, 0), F());
  } else {
    Emit(TMn::MOVLW, Literal(0));
    Emit(TMn::BTFSC, MakeOperand(bit, 0), BitPosOperand(bit));
    Emit(TMn::MOVLW, Literal(1));
    StoreW(dest, 0);
  }
  if (last >= 1) ClearBytes(dest, 1, last);
}

void TVirtualCodeGen::GenSetBit(TinstMIR& instr) {
  StoreBit(instr);
}

void TVirtualCodeGen::GenAddressOf(TinstMIR& instr) {
  GenAddressOfValue(instr);
}

void TVirtualCodeGen::GenAddressOfValue(TinstMIR& instr) {
  TSymbol* dest = instr.Dest;
  TSymbol* source = instr.Src1;
  if (source->PointerBase) {
    CopyValue(dest, source->PointerBase);  // the address is the pointer's value
    return;
  }
  const int32_t last = (dest->Size < 4 ? dest->Size : 4) - 1;
  for (int32_t k = 0; k <= last; ++k) {
    Emit(TMn::MOVLW, AddressByte(source, k));
    StoreW(dest, k);
  }
}

bool TVirtualCodeGen::DerefReadsProgramMemory(const TinstMIR& instr) {
  return GetPointerSpace(instr.Src1) == PointerSpaceCData;
}

bool TVirtualCodeGen::AddressByteIsZero(TSymbol* /*dest*/, const TSymbol* /*address*/, int32_t /*k*/) {
  return false;
}

void TVirtualCodeGen::CopyAs(const TinstMIR& instr, TSymbol* dest, TSymbol* source) {
  TinstMIR copy;
  copy.Kind = TMirInstKind::_mkOperation;
  copy.Op = TMirOperator::_moCopy;
  copy.OwnResult = instr.OwnResult;
  copy.Midx = instr.Midx;
  copy.FileIndex = instr.FileIndex;
  copy.Line = instr.Line;
  copy.Dest = dest;
  copy.Src1 = source;
  GenCopy(copy);
}

// The pointed-to value goes through the source's pointer register; a destination reached
// through the same register by another pointer receives it from a working register.
void TVirtualCodeGen::GenDereference(TinstMIR& instr) {
  TSymbol* target = instr.PtrSym;
  TSymbol* dest = instr.Dest;
  if (!target) {
    ReportMissingHandler(instr);
    return;
  }
  target->PointerBase = instr.Src1;
  const bool readsRom = DerefReadsProgramMemory(instr);
  if (!dest->PointerBase || FTraits.IndirectSlot[2] != 0 || readsRom) {
    if (readsRom)
      DerefRom(instr, dest);
    else
      DerefRam(instr, dest);
    return;
  }
  TSymbol* value = FreeWorkRegister(SizeOf(dest));
  if (!value) {
    ReportInternalError("no free working register for \"" + dest->AsmName + "\"");
    return;
  }
  value->SetTypeKind(dest->TypeKind);
  UpdateStorageType(*value);
  DerefRam(instr, value);
  ResetIndirect();
  ReachThrough(dest, dest->PointerBase, FTraits.IndirectSlot[2]);
  CopyValue(dest, value);
}

}  // namespace vel
