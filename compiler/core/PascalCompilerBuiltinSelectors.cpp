// The byte and word selectors lo, hi, higher, highest, LoWord and HiWord, and chr and ord.
#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/MirMachine.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

}  // namespace

// One selector: the part of its argument it names and how it reaches it.
struct TPascalCompiler::TByteSelector {
  std::string_view Message;  // the routine's name in error 75
  int32_t Offset;            // byte offset of the part
  int32_t Minimum;           // least size of the argument
  bool Word;                 // a 16-bit part
  int32_t Shift;             // bits a pointer constant is shifted right
  int32_t Index;             // the part's index in units of its size
  // True only for Lo, so Lo takes a char argument while the other five selectors reject one with
  // error 75.
  bool AcceptsChar;
};

namespace {

using TSelector = TPascalCompiler::TByteSelector;

// The columns of each row depend on one another. Minimum is Offset plus the size of the part,
// Shift is 8 * Offset, and Index times the part's size is Offset again. HiWord, for example,
// covers bytes 2 and 3, so it needs 4 bytes, shifts by 16 and is word number 1. Change one column
// and the others must follow.
constexpr TSelector Lo{"Lo", 0, 1, false, 0, 0, true};
constexpr TSelector Hi{"Hi", 1, 2, false, 8, 1, false};
constexpr TSelector Higher{"Higher", 2, 3, false, 16, 2, false};
constexpr TSelector Highest{"Highest", 3, 4, false, 24, 3, false};
constexpr TSelector LoWord{"LoWord", 0, 2, true, 0, 0, false};
constexpr TSelector HiWord{"HiWord", 2, 4, true, 16, 1, false};

// Tells an address literal from a variable. SelectPart asks this only after HasConstValue has
// failed, so the literals that reach it have no value to fold.
bool IsPointerConstant(const TSymbol* value) {
  return value->Kind == TSymbolKind::_skLiteralConstant &&
         (value->TypeKind == K::_tkPointer || value->IsPointer);
}

}  // namespace

TSymbol* TPascalCompiler::BuiltinLo() {
  return SelectPart(Lo);
}
TSymbol* TPascalCompiler::BuiltinHi() {
  return SelectPart(Hi);
}
TSymbol* TPascalCompiler::BuiltinHigher() {
  return SelectPart(Higher);
}
TSymbol* TPascalCompiler::BuiltinHighest() {
  return SelectPart(Highest);
}
TSymbol* TPascalCompiler::BuiltinLoWord() {
  return SelectPart(LoWord);
}
TSymbol* TPascalCompiler::BuiltinHiWord() {
  return SelectPart(HiWord);
}

// Checks the argument once for all six selectors, then picks one of four ways to reach the part:
// folding a known value, reading through an address, viewing a variable in place, or shifting an
// address constant. The order of these tests matters, because each later way relies on the earlier
// ones having been ruled out.
TSymbol* TPascalCompiler::SelectPart(const TByteSelector& selector) {
  TSymbol* value = ParseBuiltinArgument();
  if (!value) return nullptr;
  // A by-reference value is judged by the type it refers to, so the size test below sees the size
  // of the referenced object and not that of the reference.
  TSymbol* type = value->ByReference && value->TypeLink ? value->TypeLink : value;
  const K kind = ResolveSymbolType(type);
  const bool kindAccepted = IsIntegerKind(kind) || IsRealKind(kind) || kind == K::_tkPointer ||
                            (selector.AcceptsChar && kind == K::_tkChar);
  // Constants held by value skip the size test, since missing upper bytes simply read as zero:
  // Hi(5) is 0 and not error 75.
  const bool sizeChecked = value->ByReference || !value->IsConst();
  if (!kindAccepted || (sizeChecked && type->Size < selector.Minimum)) {
    Error(75, CurrentPosition(), selector.Message, value->Name);
    return nullptr;
  }
  // Folding comes before the error check because it emits no code. The other ways build addresses
  // or emit instructions, so they stop once an error has been counted.
  if (HasConstValue(value)) return SelectConstantPart(selector, value);
  if (ErrorCount > 0) return nullptr;
  const int32_t size = selector.Word ? 2 : 1;
  // Must precede the variable case: such a value has no fixed name to which an offset could be
  // added, so its address has to be computed first.
  if (value->ByReference || value->PointerBase) return SelectIndirectPart(value, size, selector.Index);
  if (!IsPointerConstant(value)) return SelectVariablePart(selector, value);
  return SelectPointerConstantPart(selector, value);
}

TSymbol* TPascalCompiler::SelectConstantPart(const TByteSelector& selector, TSymbol* value) {
  // The unsigned conversion makes the shift bring in zeros, and the mask then cuts out the part.
  // Hi(0x1234) gives 0x12, HiWord(0x12345678) gives 0x1234, and Hi(-1) gives 0xFF.
  const auto bits = static_cast<uint64_t>(value->GetValue()) >> (8 * selector.Offset);
  TSymbol* part = NewIntegerConstant(static_cast<int64_t>(bits & (selector.Word ? 0xFFFF : 0xFF)));
  // A small word part can come back as a one-byte constant, as may happen for LoWord(5). It is
  // then copied and widened to an unsigned word, so LoWord and HiWord yield at least two bytes
  // whatever the value.
  if (!selector.Word || part->Size >= 2) return part;
  TSymbol* word = NewOwnedSymbol();
  word->Assign(*part);
  word->StorageType = TStorageType::_stWord;
  word->Signedness = TSignedness::_sgUnsigned;
  word->SetTypeKind(K::_tkWord);
  word->Size = 2;
  return word;
}

// A view of the part inside the variable; no code.
TSymbol* TPascalCompiler::SelectVariablePart(const TByteSelector& selector, TSymbol* value) {
  // The view is owned by the root variable and not by the member it was taken from, so an access
  // to the part still leads back to the whole variable.
  TSymbol* root = RootOwner(value);
  TSymbol* part = NewOwnedSymbol();
  part->SetKind(value->Kind);
  SetQualifiers(part, QualifiersOf(value));
  part->ScopeClass = TScopeClass::_scpGlobal;
  part->Owner = root;
  if (selector.Word)
    part->MemberOffset = value->MemberOffset + (root != value ? root->MemberOffset : 0);
  else if (root != value)
    part->MemberOffset = value->MemberOffset;
  part->AsmName = value->AsmName;
  // The MemberOffset set above places the value itself and does not include the selector's offset,
  // which is applied here. Name is copied afterwards so that both names agree.
  AddNameOffset(part, selector.Offset);
  part->Name = part->AsmName;
  part->StorageType = selector.Word ? TStorageType::_stWord : TStorageType::_stByte;
  part->Signedness = TSignedness::_sgUnsigned;
  ResolveSymbolType(part);
  return part;
}

// An address constant: shifted at run time, as its value is known only to the linker.
TSymbol* TPascalCompiler::SelectPointerConstantPart(const TByteSelector& selector, TSymbol* value) {
  // A 3-byte address already has something above its low word, so the word selectors use 3 here
  // and not the 4 of HiWord's Minimum.
  const int32_t minimum = selector.Word ? 3 : selector.Minimum;
  TSymbol* result = NewTempSymbol();
  // The address is too short to contain the part, so the answer is 0 without a shift. With 2-byte
  // pointers this holds for Higher, Highest and HiWord, while Hi still goes on to the shift.
  if (selector.Shift > 0 && value->Size < minimum) {
    AssignValue(result, NewIntegerConstant(0));
    result->Assignable = false;
    return result;
  }
  TSymbol* copy = NewTempSymbol();
  copy->StorageType = selector.Shift == 8 || selector.Word ? TStorageType::_stWord : TStorageType::_stDword;
  if (selector.Shift == 0 && !selector.Word) {
    copy->StorageType = TStorageType::_stByte;
    copy->TypeLink = FByteType;
  }
  copy->SetTypeKind(K::_tkNone);
  ResolveSymbolType(copy);
  FMir->EmitCopy(copy, value)->Midx = selector.Shift == 0 && !selector.Word ? 0 : 1;
  // Without a shift the copy already is the part, so Lo and LoWord end here.
  if (selector.Shift == 0) {
    copy->Assignable = false;
    return copy;
  }
  TSymbol* shifted = nullptr;
  TSymbol* count = NewIntegerConstant(selector.Shift);
  CompileShr(shifted, copy, count);
  // The shift may leave more bits than the part has. Storing it into a byte or word temporary cuts
  // it down to the selector's width.
  result->StorageType = selector.Word ? TStorageType::_stWord : TStorageType::_stByte;
  result->SetTypeKind(K::_tkNone);
  ResolveSymbolType(result);
  AssignValue(result, shifted);
  result->Assignable = false;
  return result;
}

// Takes the address of the value, retypes it as a pointer to a unit of the part's size, adds the
// index and returns a variable that lives at the resulting pointer. Nothing is loaded here; the
// part is read or written when the returned symbol is used.
TSymbol* TPascalCompiler::SelectIndirectPart(TSymbol* value, int32_t size, int32_t index) {
  const bool complex = FComplexValue;
  FComplexValue = true;
  TSymbol* address = MakeAddressOf(value, nullptr, false);
  // Restored before the null check, so a failed address does not leave the flag set for the rest
  // of the expression.
  FComplexValue = complex;
  if (!address) return nullptr;
  TSymbol* unit = NewOwnedSymbol();
  unit->StorageType = size == 2 ? TStorageType::_stWord : TStorageType::_stByte;
  unit->Signedness = TSignedness::_sgUnsigned;
  ResolveSymbolType(unit);
  // Must be set before the addition, as pointer arithmetic counts in units of the target: index 1
  // moves one byte for Hi but two bytes for HiWord.
  address->TypeLink = unit;
  PushExpressionContext(nullptr);
  TSymbol* sum = nullptr;
  TSymbol* offset = NewIntegerConstant(index);
  CompileAdd(sum, address, offset);
  PopExpressionContext();
  // The part lies where the referenced object lies, so placement and memory space come from the
  // referenced type and not from the reference.
  const TSymbol* place = value->ByReference && value->TypeLink ? value->TypeLink : value;
  TSymbol* part = NewOwnedSymbol();
  part->CopyTypeFrom(*unit);
  part->SetKind(TSymbolKind::_skVariable);
  part->ScopeClass = TScopeClass::_scpGlobal;
  part->Placement = place->Placement;
  part->MemorySpace = place->MemorySpace;
  part->StorageClass = place->StorageClass;
  part->PointerBase = sum;
  part->Name = value->AsmName;
  // The suffix is the index and not a byte count: the high word of p is named p+1, although it
  // starts at byte 2.
  if (index > 0) (part->Name += "+") += std::to_string(index);
  part->AsmName = part->Name;
  return part;
}

// Does no checking of kind or size, so callers must have validated the value. Chr and Ord use it
// to reach the low byte without emitting a conversion.
TSymbol* TPascalCompiler::LowByteOf(TSymbol* value) {
  if (value->ByReference || value->PointerBase) return SelectIndirectPart(value, 1, 0);
  return SelectVariablePart(Lo, value);
}

// ---- chr and ord ----

TSymbol* TPascalCompiler::BuiltinChr() {
  TSymbol* value = ParseBuiltinArgument();
  if (!value) return nullptr;
  const K kind = ResolveSymbolType(value);
  if (!IsIntegerKind(kind) && kind != K::_tkChar) {
    Error(5, CurrentPosition(), value->Name);
    return nullptr;
  }
  // At run time only the low byte is taken, with no range check: a word holding 0x0141 gives the
  // character 0x41. LowByteOf returns an unsigned byte, which is then relabelled as a char.
  if (!value->IsConst()) {
    TSymbol* low = LowByteOf(value);
    if (!low) return nullptr;
    low->Name = "Chr(" + value->Name + ")";
    low->AsmName = low->Name;
    low->StorageType = TStorageType::_stChar;
    low->Signedness = TSignedness::_sgUnsigned;
    low->SetTypeKind(K::_tkNone);
    ResolveSymbolType(low);
    low->Assignable = false;
    return low;
  }
  // A constant whose value is not known here cannot be range-checked or folded, so it is assigned
  // to a char temporary instead.
  if (!HasConstValue(value)) {
    TSymbol* temp = NewTempSymbol();
    temp->StorageType = TStorageType::_stChar;
    temp->SetTypeKind(K::_tkNone);
    ResolveSymbolType(temp);
    AssignValue(temp, value);
    temp->Assignable = false;
    return temp;
  }
  // Only 0 to 255 fit a char, so chr(256) and chr(-1) are errors, in contrast to the silent cut
  // for variables.
  if (value->GetValue() < 0 || value->GetValue() >= 256) {
    Error(5, CurrentPosition(), value->Name);
    return nullptr;
  }
  TSymbol* character = NewOwnedSymbol();
  // Assign brings the value over together with the integer type. Kind and size are then cleared so
  // that ResolveSymbolType works from the char storage type and not from the old size.
  character->Assign(*value);
  character->StorageType = TStorageType::_stChar;
  character->Signedness = TSignedness::_sgUnsigned;
  character->SetTypeKind(K::_tkNone);
  character->Size = 0;
  ResolveSymbolType(character);
  character->Assignable = false;
  return character;
}

TSymbol* TPascalCompiler::BuiltinOrd() {
  TSymbol* value = ParseBuiltinArgument();
  if (!value) return nullptr;
  if (ResolveSymbolType(value) != K::_tkChar) {
    Error(73, CurrentPosition(), value->Name + " must be of char type");
    return nullptr;
  }
  // This also covers char constants without a known value. No retyping is needed, unlike in
  // BuiltinChr, because LowByteOf already yields an unsigned byte.
  if (!HasConstValue(value)) {
    TSymbol* low = LowByteOf(value);
    if (!low) return nullptr;
    low->Name = "Ord(" + value->Name + ")";
    low->AsmName = low->Name;
    low->Assignable = false;
    return low;
  }
  if (value->GetValue() < 0 || value->GetValue() >= 256) {
    Error(5, CurrentPosition(), value->Name);
    return nullptr;
  }
  return NewIntegerConstant(value->GetValue());
}

}  // namespace vel
