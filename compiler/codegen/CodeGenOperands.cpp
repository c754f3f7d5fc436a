// Code records and their operands: byte operands of symbols, constants, addresses, bit numbers,
// operands reached through a pointer register, and the storage test SameLocation.
#include <string>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/Text.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

// Symbolic kinds give the symbol's library index, so the record names a symbol rather than a
// place; without a symbol, and for the other kinds, the plain Value is passed on.
int32_t OperandValue(const TOperandDesc& op) {
  switch (op.Kind) {
    case TOperandKind::_okRamSymbol:
    case TOperandKind::_okConstSymbol:
    case TOperandKind::_okAddrLow:
    case TOperandKind::_okAddrHigh:
    case TOperandKind::_okAddrUpper:
    case TOperandKind::_okBitPos:
    case TOperandKind::_okBitMask:
      return op.Symbol ? op.Symbol->LibIndex : op.Value;
    default:
      return op.Value;
  }
}

TOperandDesc Absolute(int64_t value) {
  return TOperandDesc{.Value = static_cast<int32_t>(value), .Kind = TOperandKind::_okAbsolute};
}

// The shift stops at byte 7, because shifting a 64-bit value by 64 or more is undefined. A
// negative value extends with ones: for -2, byte 0 is 0xFE and byte 1 is 0xFF.
int32_t ByteOf(int64_t value, int32_t k) {
  return static_cast<int32_t>((static_cast<uint64_t>(value) >> (8 * (k < 8 ? k : 7))) & 0xFF);
}

}  // namespace

// A pointer literal with a type link stands for the address of what it links to, so ConstOperand
// must test this before it looks at Value.
bool IsAddressLiteral(const TSymbol* s) {
  return s->Kind == TSymbolKind::_skLiteralConstant && s->TypeKind == TSymbolTypeKind::_tkPointer &&
         s->TypeLink;
}

int32_t TVirtualCodeGen::EmitInstr0(uint8_t opcode) {
  return EmitInstr2(opcode, TOperandDesc{}, TOperandDesc{});
}

int32_t TVirtualCodeGen::EmitInstr1(uint8_t opcode, const TOperandDesc& op1) {
  return EmitInstr2(opcode, op1, TOperandDesc{});
}

int32_t TVirtualCodeGen::EmitInstr2(uint8_t opcode, const TOperandDesc& op1, const TOperandDesc& op2) {
  const TCodeStruct record = InstructionRecord(opcode, op1, op2);
  // When CarryTakes claims the record, nothing is appended here and -1 comes back in place of
  // AddCode's result; a caller must not use it as a code index.
  if (CarryTakes(record)) return -1;
  return FCode->AddCode(record);
}

// Builds the record without appending it, so EmitInstr2 can show it to CarryTakes first. File,
// line and offsets are narrowed to 16 bits, and an operand's offset travels beside its value, not
// added into it.
TCodeStruct TVirtualCodeGen::InstructionRecord(uint8_t opcode, const TOperandDesc& op1,
                                               const TOperandDesc& op2) const {
  TCodeStruct record;
  record.Opcode = opcode;
  record.SetKinds(op1.Kind, op2.Kind);
  record.FileIndex = static_cast<int16_t>(FCurFile);
  record.Line = static_cast<int16_t>(FCurLine);
  record.Offset1 = static_cast<int16_t>(op1.Offset);
  record.Offset2 = static_cast<int16_t>(op2.Offset);
  record.Value1 = OperandValue(op1);
  record.Value2 = OperandValue(op2);
  return record;
}

uint8_t TVirtualCodeGen::Op(TMn mn) {
  const uint8_t opcode = (*FTraits.Mnemonics)[static_cast<size_t>(mn)].Opcode;
  if (opcode == NoOpcode) {
    ReportInternalError("instruction " + std::to_string(static_cast<int>(mn)) +
                        " does not exist in the family");
    // After the report a NOP stands in, so generation goes on with an opcode the family has.
    return (*FTraits.Mnemonics)[static_cast<size_t>(TMn::NOP)].Opcode;
  }
  return opcode;
}

// The literal forms leave their result in W, so `dest` is dropped for a constant. SUBLW keeps the
// operand order of SUBWF, operand minus W. MOVLW does not set Z as MOVF does, so code that tests Z
// after a load must not rely on this path.
int32_t TVirtualCodeGen::EmitFileOrLiteral(TMn fileOp, const TOperandDesc& operand, bool isConstant,
                                           const TOperandDesc& dest) {
  if (!isConstant) return Emit(fileOp, operand, dest);
  TMn literalOp = fileOp;
  switch (fileOp) {
    case TMn::ADDWF:
      literalOp = TMn::ADDLW;
      break;
    case TMn::ANDWF:
      literalOp = TMn::ANDLW;
      break;
    case TMn::IORWF:
      literalOp = TMn::IORLW;
      break;
    case TMn::MOVF:
      literalOp = TMn::MOVLW;
      break;
    case TMn::SUBWF:
      literalOp = TMn::SUBLW;
      break;
    case TMn::XORWF:
      literalOp = TMn::XORLW;
      break;
    default:
      // An operation without a literal form in this list goes out under its own opcode, with the
      // constant as its one operand.
      break;
  }
  return Emit(literalOp, operand);
}

TOperandDesc TVirtualCodeGen::Literal(int32_t value) {
  return TOperandDesc{.Value = value, .Kind = TOperandKind::_okLiteral};
}

TOperandDesc TVirtualCodeGen::LabelOperand(int32_t label) {
  return TOperandDesc{.Value = label, .Kind = TOperandKind::_okLabel};
}

// The order of the tests matters. An operand bound to a pointer register carries that register's
// address, so it must be caught before the address test, which would add k to the register itself.
// Constants come next, so that one with an address still gives its value or record. A variable at
// 0x20 with member offset 2 gives 0x23 for k = 1.
TOperandDesc TVirtualCodeGen::MakeOperand(TSymbol* symbol, int32_t k) {
  if (!symbol) {
    ReportInternalError("an operand is missing");
    return Absolute(0);
  }
  if (symbol->PointerBase) return IndirectOperand(symbol, k);
  if (symbol->IsConst()) return ConstOperand(symbol, k);
  if (IsFixedAddress(symbol->Address)) return Absolute(int64_t{symbol->Address} + symbol->MemberOffset + k);
  return SymbolOperand(symbol, k);
}

TOperandDesc TVirtualCodeGen::ConstOperand(TSymbol* symbol, int32_t k) {
  if (IsAddressLiteral(symbol)) return AddressByte(symbol, k);
  // The byte is known now and becomes an immediate: 0x1234 with k = 1 gives 0x12. A constant
  // without a value is named by its record and offset instead.
  if (HasConstValue(symbol)) return Literal(ByteOf(symbol->Value, k));
  return TOperandDesc{.Symbol = ResolveAliasTarget(symbol),
                      .Offset = symbol->MemberOffset + k,
                      .Kind = TOperandKind::_okConstSymbol};
}

// A variable without an address of its own: its base's address, or the base's record, plus offset.
TOperandDesc TVirtualCodeGen::SymbolOperand(TSymbol* symbol, int32_t k) {
  TSymbol* base = FollowAlias(symbol);
  // Two offsets count, the symbol's and that of the final base; owners passed on the way add
  // nothing. The comparison keeps a symbol that is its own base from being counted twice.
  const int32_t offset = symbol->MemberOffset + (base != symbol ? base->MemberOffset : 0) + k;
  if (IsFixedAddress(base->Address)) return Absolute(int64_t{base->Address} + offset);
  return TOperandDesc{.Symbol = base, .Offset = offset, .Kind = TOperandKind::_okRamSymbol};
}

// Climbs to the outermost owner that is still storage. A function as owner ends the walk, since it
// is a scope and not a place in memory, and the step limit ends it on a circular chain. Null gives
// null.
TSymbol* TVirtualCodeGen::FollowAlias(TSymbol* symbol) {
  for (int steps = 0; symbol && steps < AliasWalkLimit; ++steps) {
    TSymbol* owner = symbol->Owner;
    if (!owner || owner->Kind == TSymbolKind::_skFunction || owner->TypeKind == K::_tkFunction) break;
    symbol = owner;
  }
  return symbol;
}

TOperandDesc TVirtualCodeGen::BitPosOperand(TSymbol* symbol) {
  if (symbol->TypeKind == K::_tkSbit) {
    // A bit of a register or variable has its number whether or not the owner has an address
    // yet; the operand of an unplaced owner would name the owner, whose own bit number is 0.
    const TSymbol* bit = ResolveBitAlias(symbol);
    // The number is taken within its byte: bit 10 gives 2. An sbit without an owner goes on to the
    // symbol form below.
    if (bit->Owner) return TOperandDesc{.Value = bit->BitNumber & 7, .Kind = FTraits.BitNumberKind};
  } else if (symbol->TypeKind != K::_tkBit) {
    // Other types have no bit number; the caller gets an empty operand.
    return TOperandDesc{};
  }
  TOperandDesc operand = MakeOperand(symbol, 0);
  // MakeOperand returns no symbol for a fixed address. With the symbol put back, OperandValue
  // yields its library index and not the address as a bit number.
  if (!operand.Symbol) operand.Symbol = symbol;
  operand.Kind = TOperandKind::_okBitPos;
  return operand;
}

// Gives byte k of the address of `symbol`, not of its contents. A pointer literal without a fixed
// address is first replaced by the target that its type definition links to.
TOperandDesc TVirtualCodeGen::AddressByte(TSymbol* symbol, int32_t k) {
  if (IsFixedAddress(symbol->Address)) return FixedAddressByte(symbol, symbol->Address, k);
  if (IsAddressLiteral(symbol)) {
    TSymbol* definition = FindTypeDefinition(symbol);
    if (definition && definition->TypeLink) symbol = definition->TypeLink;
  }
  if (k >= 2 && IsFunctionTyped(symbol)) {
    // A procedure value: the program address, then the data address of the first parameter.
    TSymbol* function = FindFunctionType(symbol);
    // Without a known function type or parameters there is no data address, so the upper bytes are
    // zero. Otherwise bytes 2 and 3 are bytes 0 and 1 of the first parameter's address.
    if (!function || !function->FuncPart || function->FuncPart->Params->empty()) return Absolute(0);
    return AddressByte(function->FuncPart->Params->front(), k - 2);
  }
  TSymbol* base = FollowAlias(symbol);
  const int32_t offset = symbol->MemberOffset + (base != symbol ? base->MemberOffset : 0);
  if (IsFixedAddress(base->Address)) return FixedAddressByte(base, int64_t{base->Address} + offset, k);
  // An address still to be placed has three parts, low, high and upper; further bytes are zero,
  // which also keeps k inside the table below.
  if (k >= 3) return Absolute(0);
  constexpr TOperandKind kinds[] = {TOperandKind::_okAddrLow, TOperandKind::_okAddrHigh,
                                    TOperandKind::_okAddrUpper};
  return TOperandDesc{.Symbol = base, .Offset = offset, .Kind = kinds[k]};
}

// As the linker gives the address of a placed constant, with the family's program-memory flag.
TOperandDesc TVirtualCodeGen::FixedAddressByte(const TSymbol* symbol, int64_t address, int32_t k) const {
  // Pointer literals are left out: the flag marks the address of a constant itself. It is ORed in
  // before the byte is cut out, so it shows in the byte that holds its bits.
  if (IsConstant(symbol) && !IsAddressLiteral(symbol)) address |= FTraits.ProgramMemoryFlag;
  return Absolute(ByteOf(address, k));
}

namespace {

// The bit rule: two bits must share the bit number; a bit and a byte never match.
bool SameBit(const TSymbol* a, const TSymbol* b) {
  const bool aBit = IsBitKind(a->TypeKind), bBit = IsBitKind(b->TypeKind);
  if (aBit != bBit) return false;
  return !aBit || (a->BitNumber & 7) == (b->BitNumber & 7);
}

// A temporary that the allocator bound to a working register by name and library index (the
// PIC16 form, without an address of its own) stands where that register does.
bool BoundToRegister(const TSymbol* temporary, const TSymbol* reg) {
  // The test is one-sided, the register being the one with an address, so SameLocation tries both
  // orders.
  return temporary->Address < 0 && reg->Address >= 0 && !temporary->Owner && temporary->MemberOffset == 0 &&
         temporary->LibIndex == reg->LibIndex && SameText(temporary->AsmName, reg->AsmName);
}

}  // namespace

// True when both symbols name the same storage, whether placed or not. Operands behind pointers
// are compared by their pointers, and a direct operand never matches an indirect one. Null matches
// nothing.
bool TVirtualCodeGen::SameLocation(TSymbol* a, TSymbol* b) const {
  if (!a || !b) return false;
  const bool aIndirect = a->PointerBase != nullptr, bIndirect = b->PointerBase != nullptr;
  if (aIndirect) a = a->PointerBase;
  if (bIndirect) b = b->PointerBase;
  if (aIndirect != bIndirect) return false;
  const bool same = a == b;
  // Constants match by identity alone: two separate symbols with the value 5 count as different.
  if (a->IsConst() || b->IsConst()) return same;
  if (BoundToRegister(a, b) || BoundToRegister(b, a)) return SameBit(a, b);
  if (a->Address >= 0 && b->Address >= 0) return a->Address == b->Address && SameBit(a, b);
  TSymbol* baseA = FollowAlias(a);
  TSymbol* baseB = FollowAlias(b);
  // The same sums as in SymbolOperand, so that a member and its base compare by the place they are
  // emitted at.
  const int64_t offsetA = a->MemberOffset + (baseA != a ? baseA->MemberOffset : 0);
  const int64_t offsetB = b->MemberOffset + (baseB != b ? baseB->MemberOffset : 0);
  if (baseA->Address >= 0 && baseB->Address >= 0)
    return baseA->Address + offsetA == baseB->Address + offsetB && SameBit(a, b);
  // With neither base placed, the library index identifies the variable, so two symbol objects for
  // one record match at equal offsets.
  if (baseA->LibIndex == baseB->LibIndex && baseA->Address < 0 && baseB->Address < 0)
    return offsetA == offsetB && SameBit(a, b);
  return same;
}

TSymbol* TVirtualCodeGen::NewConstSymbol(int64_t value) {
  return MakeConstSymbol(nullptr, value);
}

// Turns the given symbol, or a new temporary for null, into a literal with the smallest type that
// holds a non-negative value, signed before unsigned: 100 becomes a short, 200 a byte, 40000 a
// word.
TSymbol* TVirtualCodeGen::MakeConstSymbol(TSymbol* symbol, int64_t value) {
  if (!symbol) symbol = NewTempSymbol();
  symbol->SetKind(TSymbolKind::_skLiteralConstant);
  symbol->Value = value;
  // Beyond 32 bits no type here fits; the symbol keeps the type and size it had.
  if (value > 4294967295LL) return symbol;
  K kind;
  int32_t size;
  if (value >= 0) {
    if (value <= 127)
      kind = K::_tkShort, size = 1;
    else if (value <= 255)
      kind = K::_tkByte, size = 1;
    else if (value <= 32767)
      kind = K::_tkInteger, size = 2;
    else if (value <= 65535)
      kind = K::_tkWord, size = 2;
    else if (value <= 2147483647LL)
      kind = K::_tkLongint, size = 4;
    else
      kind = K::_tkDword, size = 4;
  } else {
    // Only the low 32 bits, read as a signed number, decide.
    const auto low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    if (low >= -128)
      kind = K::_tkShort, size = 1;
    else if (low >= -32768)
      kind = K::_tkInteger, size = 2;
    else
      kind = K::_tkLongint, size = 4;
  }
  symbol->SetTypeKind(kind);
  UpdateStorageType(*symbol);
  symbol->Size = size;
  return symbol;
}

// Keeps the low 32 bits without sign, so -1 is stored as 4294967295. The caller gives the size,
// and no type is chosen from the value as in MakeConstSymbol.
void TVirtualCodeGen::SetLiteralValue(TSymbol* symbol, int64_t value, int32_t size) {
  symbol->Value = static_cast<int64_t>(static_cast<uint32_t>(value));
  symbol->SetKind(TSymbolKind::_skLiteralConstant);
  symbol->Size = size;
}

// ---- Operands reached through a pointer register ----

// The latest binding counts: an operand bound twice is reached through its last register.
int32_t TVirtualCodeGen::SlotOf(const TSymbol* operand) const {
  for (auto it = FBound.rbegin(); it != FBound.rend(); ++it)
    if (it->first == operand) return it->second;
  return -1;
}

// Records the binding and gives the operand the identity of the indirect register. The pointer
// itself is not loaded here; ReachThrough does that first.
void TVirtualCodeGen::BindIndirect(TSymbol* operand, int32_t slot) {
  TSymbol* reg = IndirectRegister(slot);
  if (IsFixedAddress(reg->Address)) {
    operand->Address = reg->Address;
  } else {
    // No address of its own: IndirectOperand then returns the symbol form, which resolves to the
    // library index copied here.
    operand->Address = -1;
    operand->LibIndex = reg->LibIndex;
  }
  operand->AsmName = reg->AsmName;
  FBound.emplace_back(operand, slot);
}

void TVirtualCodeGen::ReachThrough(TSymbol* operand, TSymbol* pointer, int32_t slot) {
  TIndirectSlot& state = FIndirect[static_cast<size_t>(slot)];
  // A slot that already holds this pointer is reused without a load. Its Byte stays, because the
  // register may have moved on, and IndirectOperand steps from there.
  if (!state.Pointer || !SameLocation(state.Pointer, pointer)) {
    // A pointer that already lies in the slot's register needs no load, but the slot still starts
    // again at byte 0.
    if (!SameLocation(pointer, PointerRegister(slot))) LoadPointer(slot, pointer);
    state.Pointer = pointer;
    state.Byte = 0;
  }
  SelectIndirectBank(pointer);
  BindIndirect(operand, slot);
  MarkIndirectUse(slot);
}

void TVirtualCodeGen::MarkIndirectUse(int32_t slot) {
  // One bit per slot, so slot 1 sets the value 2; outside a routine nothing is recorded.
  if (FCurRoutine && FCurRoutine->FuncPart) FCurRoutine->FuncPart->FsrMask |= 1 << slot;
}

// Making this operand can emit code and changes the slot's state, so operands must be made in the
// order in which they are accessed.
TOperandDesc TVirtualCodeGen::IndirectOperand(TSymbol* symbol, int32_t k) {
  const int32_t slot = SlotOf(symbol);
  if (slot < 0) {
    ReportInternalError("no pointer register holds the pointer to \"" + symbol->AsmName + "\"");
    return Absolute(0);
  }
  TIndirectSlot& state = FIndirect[static_cast<size_t>(slot)];
  if (state.Byte != k) StepIndirect(slot, k - state.Byte);
  // With post-increment the access itself moves the pointer, so after byte 0 the slot stands at 1
  // and an ascending run needs no steps. Otherwise it stays at k, and going from byte 0 to 2 steps
  // by 2.
  state.Byte = FTraits.PostIncrement ? k + 1 : k;
  if (symbol->Address >= 0) return Absolute(symbol->Address);
  return TOperandDesc{.Symbol = symbol, .Kind = TOperandKind::_okRamSymbol};
}

}  // namespace vel
