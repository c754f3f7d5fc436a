// Designators: names with index, field, dereference and bit selectors; derived symbols.
#include <algorithm>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/core/CodeFrame.h"
#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "compiler/mir/MirMachine.h"
#include "platform/Text.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

// Constants for which IsExtern holds are not used by value below: ParseBitSelector copies them to
// a temporary, while the index and field selectors go through their address.
bool IsExternConstant(const TSymbol* s) {
  return IsExtern(s) && (s->Kind == TSymbolKind::_skConstant || s->Kind == TSymbolKind::_skLiteralConstant);
}

// The counterpart of IsExternConstant: an element or field of such a constant can be replaced by
// its value through ConstantElement.
bool IsPlainConstant(const TSymbol* s) {
  return (s->Kind == TSymbolKind::_skConstant || s->Kind == TSymbolKind::_skLiteralConstant) && !IsExtern(s);
}

}  // namespace

// ---- Derived symbols ----

void TPascalCompiler::AddNameOffset(TSymbol* symbol, int32_t delta) {
  // Wraps instead of overflowing on an index already reported out of range.
  symbol->MemberOffset = static_cast<int32_t>(int64_t{symbol->MemberOffset} + delta);
  // MemberOffset is the running total, so an existing suffix is replaced, not extended: "buf+2"
  // moved by 3 more becomes "buf+5". Without a "+" find gives npos and substr keeps the whole
  // name.
  const size_t plus = symbol->AsmName.find('+');
  symbol->AsmName = symbol->AsmName.substr(0, plus) + "+" + std::to_string(symbol->MemberOffset);
}

// Climbs the Owner links and stops below a routine, so a local variable yields the variable and
// not its function. The step limit ends the walk even if the links form a cycle. Null gives null.
TSymbol* TPascalCompiler::RootOwner(TSymbol* symbol) {
  TSymbol* current = symbol;
  for (int step = 0; current && step < AliasWalkLimit; ++step) {
    TSymbol* owner = current->Owner;
    if (!owner || owner->Kind == TSymbolKind::_skFunction) break;
    // A constant pointer counts as a root itself; its Owner is not followed.
    if (current->Kind == TSymbolKind::_skLiteralConstant && current->TypeKind == K::_tkPointer) break;
    current = owner;
  }
  return current;
}

// The first member list on the TypeLink chain. A pointer ends the search, because the fields
// behind it need a dereference first, but a list on the pointer symbol itself is still found since
// it is tested before. The caller gets a borrowed pointer; the symbol keeps ownership.
TSymbolList* TPascalCompiler::MemberList(TSymbol* symbol) {
  for (TSymbol* s = symbol; s; s = s->TypeLink) {
    if (s->Members) return s->Members.get();
    if (s->IsPointer) return nullptr;
  }
  return nullptr;
}

// The type an index expression is computed in. It covers the bounds and, for a low bound of zero
// or more, the byte offset of the last element as well. Returns null for a symbol without array
// bounds.
TSymbol* TPascalCompiler::IndexTypeFor(TSymbol* array, bool byReference) {
  if (!array || !array->ArrayPart) return nullptr;
  TSymbol* type = NewOwnedSymbol();
  const int32_t low = array->ArrayPart->Low();
  const int32_t high = array->ArrayPart->High();
  const int64_t elementSize = array->TypeLink ? std::max(array->TypeLink->Size, 1) : 1;
  // Widened before subtracting, since the distance between two 32-bit bounds may not fit 32 bits.
  const int64_t offset = (int64_t{high} - low) * elementSize;
  K kind = K::_tkInteger;
  // A by-reference char array with a count of zero has bounds that say nothing about its real
  // length, so the width is chosen from the MCU family alone.
  if ((array->ByReference || byReference) && array->ArrayPart->Count() == 0 && array->TypeLink &&
      array->TypeLink->TypeKind == K::_tkChar) {
    kind = McuFamily(FMcu) == 2 ? K::_tkWord : K::_tkByte;
  } else if (low >= 0) {
    // Wide enough for the last element's byte offset too.
    const int64_t top = std::max<int64_t>(high, offset);
    // With bounds 0..99 and 4-byte elements the index fits a byte, but the last offset is 99 * 4 =
    // 396, so the type becomes a word.
    kind = top < 256 ? K::_tkByte : (top <= 65535 ? K::_tkWord : K::_tkDword);
  } else if (low >= -128 && high < 128) {
    // Ranges with a negative low bound are judged by the bounds alone: -5..100 gives a short,
    // -200..200 keeps the initial integer, and -40000..10 needs a longint.
    kind = K::_tkShort;
  } else if (low < -32768 || high > 32767) {
    kind = K::_tkLongint;
  }
  type->SetTypeKind(kind);
  type->Size =
      kind == K::_tkByte || kind == K::_tkShort ? 1 : (kind == K::_tkWord || kind == K::_tkInteger ? 2 : 4);
  UpdateStorageType(*type);
  return type;
}

// Names one element at a fixed offset without emitting code. The index must already be zero-based,
// as CheckArrayIndex delivers it. Type data comes from the element type, storage data from the
// array.
TSymbol* TPascalCompiler::NewElementSymbol(TSymbol* array, int32_t index) {
  TSymbol* arrayType = FindArrayType(array);
  TSymbol* elementType = arrayType ? arrayType->TypeLink : nullptr;
  TSymbol* element = NewOwnedSymbol();
  if (elementType) {
    element->CopyTypeFrom(*elementType);
    // The member list is shared with the element type, so a field selector can follow the index,
    // as in a[2].x.
    element->Members = elementType->Members;
  }
  element->Name = array->Name;
  element->AsmName = array->AsmName;
  // Has to travel with AsmName, because AddNameOffset rebuilds the suffix from it: an array at
  // "r+4" indexed by 2 with one-byte elements becomes "r+6".
  element->MemberOffset = array->MemberOffset;
  element->Owner = array;
  element->ScopeClass = array->ScopeClass;
  element->Kind = array->Kind;
  element->Assignable = array->Assignable;
  element->Placement = array->Placement;
  element->Qualifier = array->Qualifier;
  element->MemorySpace = array->MemorySpace;
  element->StorageClass = array->StorageClass;
  element->LibIndex = array->LibIndex;
  // Index 3 with 2-byte elements adds 6. An unknown element type counts as one byte per element.
  AddNameOffset(element, static_cast<int32_t>(int64_t{index} * (elementType ? elementType->Size : 1)));
  return element;
}

// Like NewElementSymbol, but for a record member: type and assignability come from the member,
// storage from the record. The offset is relative to the record, whose own MemberOffset is carried
// over first, so nested fields add up.
TSymbol* TPascalCompiler::NewFieldSymbol(TSymbol* record, TSymbol* member, int32_t offset) {
  TSymbol* field = NewOwnedSymbol();
  field->CopyTypeFrom(*member);
  field->Members = member->Members;
  field->Name = member->Name;
  field->AsmName = record->AsmName;
  field->MemberOffset = record->MemberOffset;
  // Owned by the record's alias target and not by the symbol that was written.
  field->Owner = ResolveAliasTarget(record);
  field->Kind = record->Kind;
  field->ScopeClass = record->ScopeClass;
  field->Assignable = member->Assignable;
  field->MemorySpace = record->MemorySpace;
  field->StorageClass = record->StorageClass;
  field->LibIndex = record->LibIndex;
  AddNameOffset(field, offset);
  return field;
}

// Bit n of a variable as a symbol of its own. Bit 13 lies in byte 13 / 8 = 1 at position 13 % 8 =
// 5; the byte goes into MemberOffset and the name suffix is ".b5". The caller has to check that n
// lies within the variable.
TSymbol* TPascalCompiler::NewBitSymbol(TSymbol* variable, int32_t n) {
  TSymbol* bit = NewOwnedSymbol();
  // Copies everything first; the assignments below then override what differs for a bit, so they
  // must stay after it.
  bit->Assign(*variable);
  bit->ScopeClass = TScopeClass::_scpGlobal;
  bit->SetTypeKind(K::_tkSbit);
  bit->Size = 0;
  bit->BitWidth = 1;
  bit->MemberOffset = variable->MemberOffset + n / 8;
  bit->BitNumber = n % 8;
  bit->StorageType = TStorageType::_stSbit;
  bit->StorageClass = TStorageClass::_scNone;
  bit->Owner = variable;
  const std::string suffix = ".b" + std::to_string(n % 8);
  bit->Name += suffix;
  bit->AsmName += suffix;
  return bit;
}

// ---- Designators ----

TSymbol* TPascalCompiler::ParseIdentifier(TSymbol* /*expected*/, bool /*flag*/) {
  // Fields of open "with" records are tried before ordinary names and therefore hide them. An
  // unknown name is reported here, and an exception from the parsing below turns into null.
  try {
    const std::string name = FParser->Tokens(2).Text;
    // Taken before the token is consumed, so that an unknown name is reported where it stands.
    const TPosition position = NextPosition();
    NextToken();
    TSymbol* symbol = FindWithField(name, true);
    if (!symbol) symbol = FindWrittenName(name, TNameUse::Value);
    if (!symbol) {
      Error(3, position, name);
      return nullptr;
    }
    // Tested before the selectors are parsed, because those return a derived symbol with a
    // different AsmName, and the use of the routine's result would go unnoticed.
    if (FCurrentRoutine && symbol->Name == "Result" &&
        symbol->AsmName == FCurrentRoutine->Name + "_local_result")
      FCurrentRoutine->ResultUsed = true;
    symbol = ParseSelectors(symbol);
    if (symbol) ResolveSymbolType(symbol);
    return symbol;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Searches from the innermost "with" outwards, so the record opened last wins. With resolve off it
// returns the record that has the field, without emitting code; with resolve on it returns the
// selected field.
TSymbol* TPascalCompiler::FindWithField(std::string_view name, bool resolve) {
  for (int i = FWithStack.Count() - 1; i >= 0; --i) {
    auto* record = static_cast<TSymbol*>(FWithStack.Objects(i));
    TSymbolList* members = MemberList(record);
    if (!members) continue;
    for (TSymbol* member : *members) {
      if (!SameText(member->Name, name)) continue;
      if (!resolve) return record;
      // SelectField may redirect the slot it is given; this local copy takes that change, so the
      // entry on the "with" stack stays as it was.
      TSymbol* slot = record;
      return SelectField(slot, record, name);
    }
  }
  return nullptr;
}

TSymbol* TPascalCompiler::ParseSelectors(TSymbol* symbol, bool /*callStatement*/) {
  const std::string next = FParser->Tokens(2).LowerText;
  // Handles selectors on complex types first. The chain may end on a function, which is then
  // called here, through its pointer if it has a PointerBase and directly otherwise.
  if (symbol && symbol->IsComplexType() && (next == "." || next == "[" || next == "^")) {
    const bool insideRelation = FInsideRelation;
    TSymbol* slot = symbol;
    symbol = ParseSelectorChain(slot, symbol);
    if (symbol && symbol->Kind == TSymbolKind::_skFunction) {
      TSymbol* result = nullptr;
      if (symbol->PointerBase) {
        result = ParseIndirectCall(symbol->PointerBase);
      } else {
        bool failed = false;
        result = ParseCall(symbol, failed, false, false, false);
      }
      // The call itself has been parsed by now; a call statement outside a relation just gets no
      // value back.
      if (FCallStatement && !insideRelation) return nullptr;
      return result;
    }
  }
  // Also reached after a chain: for rec.count followed by another "." the chain stops at the
  // simple type of count, and what follows selects a bit of it.
  if (symbol && FParser->Tokens(2).LowerText == "." && symbol->IsSimpleType() && FBitSelection)
    symbol = ParseBitSelector(symbol);
  return symbol;
}

TSymbol* TPascalCompiler::ParseBitSelector(TSymbol* symbol) {
  // Cleared while the bit number is parsed, so that a "." behind that number is not read as a
  // further bit selector. The restorer sets it again on every way out, exceptions included.
  FBitSelection = false;
  struct TRestore {
    bool& Flag;
    ~TRestore() { Flag = true; }
  } restore{FBitSelection};
  // Leaves the "." unread for the caller.
  if (FCallStatement) return symbol;
  NextToken();
  const TPosition dotPosition = CurrentPosition();
  if (Expect(".")) return symbol;
  // Lets the missing-factor message appear just when ParseFactor has not reported anything itself.
  const int32_t errorsBefore = ErrorCount;
  TSymbol* number = ParseFactor(NewTempSymbol());
  if (!number) {
    if (ErrorCount == errorsBefore) ReportMissingFactor();
    return symbol;
  }
  ResolveSymbolType(number);
  if (!IsIntegralKind(number->TypeKind)) {
    Error(4, CurrentPosition(), "integral type", TypeKindName(number->TypeKind));
    return symbol;
  }
  const bool constantNumber = HasConstValue(number);
  if (HasConstValue(symbol)) {
    if (constantNumber) {
      // A constant bit of a constant is folded: bit 1 of 10 is (10 >> 1) & 1 = 1. The range check
      // comes first and keeps the shift count valid for the value's size.
      if (number->Value >= 0 && number->Value < 8 * static_cast<int64_t>(symbol->Size))
        return NewIntegerConstant((symbol->Value >> number->Value) & 1);
      Error(5, dotPosition, std::to_string(number->Value));
      return symbol;
    }
    // A bit number known only at run time needs an operand in storage, so the constant is
    // materialized.
    symbol = CopyToTemporary(symbol);
  } else if (IsExternConstant(symbol)) {
    symbol = CopyToTemporary(symbol);
  }
  if (!constantNumber) return CompileBitTest(symbol, number);
  // NewBitSymbol adds a fixed offset to the variable's own storage, but a by-reference symbol
  // holds an address there. The referenced value is copied first, and the bit is then a bit of
  // that copy.
  if (symbol->ByReference) symbol = CopyToTemporary(symbol);
  // A 2-byte variable accepts the bits 0 to 15; other numbers are reported at the position of the
  // dot.
  if (number->Value >= 0 && number->Value < 8 * static_cast<int64_t>(symbol->Size))
    return NewBitSymbol(symbol, static_cast<int32_t>(number->Value));
  Error(5, dotPosition, std::to_string(number->Value));
  return symbol;
}

// A new temporary of the symbol's type that receives its value.
TSymbol* TPascalCompiler::CopyToTemporary(TSymbol* symbol) {
  TSymbol* temp = NewTempSymbol();
  // For a by-reference symbol the linked type is taken, so the temporary has room for the value
  // and not for the reference.
  TSymbol* type = symbol->ByReference && symbol->TypeLink ? symbol->TypeLink : symbol;
  temp->CopyTypeFrom(*type);
  temp->ByReference = false;
  temp->SetKind(TSymbolKind::_skVariable);
  AssignValue(temp, symbol);
  return temp;
}

// Dispatches one selector at a time. The slot is the symbol whose type decides what may follow;
// the symbol is the designator built so far. Each selector method consumes its own tokens, moves
// the slot on and calls back here, until the type is simple, a function is reached or the next
// token does not fit.
TSymbol* TPascalCompiler::ParseSelectorChain(TSymbol*& slot, TSymbol* symbol) {
  if (!slot) {
    Error(37, CurrentPosition(), CurrentTokenText());
    return nullptr;
  }
  // An extern aggregate constant is reached through its address: a pointer to a copy of its type
  // is built, and the chain goes on with that pointer's target. The slot has to move along, or the
  // next selector would look at the old symbol.
  if (!symbol->IsSimpleType() && IsExternConstant(symbol)) {
    TSymbol* pointer = NewOwnedSymbol();
    pointer->SetTypeKind(K::_tkPointer);
    TSymbol* copy = NewOwnedSymbol();
    copy->Assign(*symbol);
    pointer->TypeLink = copy;
    pointer->IsPointer = true;
    TSymbol* address = MakeAddressOf(symbol, pointer, true);
    symbol = NewPointerTarget(address ? address : pointer);
    slot = symbol;
  }
  if (!slot) return nullptr;
  if (slot->IsSimpleType() || slot->Kind == TSymbolKind::_skFunction) return symbol;
  // Tested before arrays and records, so a symbol marked as a pointer must be dereferenced before
  // its target can be indexed.
  if (slot->IsPointer || slot->TypeKind == K::_tkPointer) return ParseDerefSelector(slot, symbol);
  if (slot->TypeKind == K::_tkArray) return ParseIndexSelector(slot, symbol);
  if (slot->TypeKind == K::_tkRecord || slot->TypeKind == K::_tkUnion)
    return ParseFieldSelector(slot, symbol);
  if (!slot->TypeLink) return nullptr;
  // Only the slot follows the type link; the symbol stays the designator that is returned.
  slot = slot->TypeLink;
  return ParseSelectorChain(slot, symbol);
}

// Without a "[" the whole array is the result.
TSymbol* TPascalCompiler::ParseIndexSelector(TSymbol*& slot, TSymbol* symbol) {
  if (FParser->Tokens(2).LowerText != "[") return symbol;
  NextToken();
  if (Expect("[")) return nullptr;
  const bool addressOf = FAddressOf;
  // The index is a value even under an address operator: in @a[b[1]] the address of a's element is
  // wanted, but b[1] has to be read. The flag is put back for the array itself.
  FAddressOf = false;
  TSymbol* index = ParseArrayIndex(symbol);
  FAddressOf = addressOf;
  NextToken();
  if (Expect("]") || !index) return nullptr;
  if (!IsIntegralKind(index->TypeKind)) {
    Error(4, CurrentPosition(), "integral type", TypeKindName(index->TypeKind));
    return nullptr;
  }
  TSymbol* array = slot;
  TSymbol* result = nullptr;
  // An element gets a fixed name only if the array has a fixed place of its own. Arrays in this
  // memory space, by-reference arrays, those behind pointers, temporaries and extern constants
  // need a computed address.
  const bool direct = array->MemorySpace != TMemorySpace::_msLdm && !array->ByReference &&
                      !array->PointerBase && array->ScopeClass != TScopeClass::_scpTemporary &&
                      !IsExternConstant(array);
  if (HasConstValue(index) && direct) {
    result = NewElementSymbol(array, static_cast<int32_t>(index->Value));
    // A scalar element of a constant array is replaced by its value, unless its address is wanted,
    // which a plain value could not supply.
    if (IsPlainConstant(array) && !IsAggregateKind(result->TypeKind) && !addressOf)
      result = ConstantElement(result);
  } else {
    result = NewPointerTarget(ElementAddress(array, index));
  }
  if (!result) return nullptr;
  if (result->Kind == TSymbolKind::_skNone) result->SetKind(TSymbolKind::_skVariable);
  TSymbol* from = array->ByReference && array->TypeLink ? array->TypeLink : array;
  // Set for both paths, since a pointer target does not otherwise carry the array's attributes; a
  // by-reference array supplies them from its linked type.
  result->Placement = from->Placement;
  result->Qualifier = from->Qualifier;
  result->MemorySpace = from->MemorySpace;
  // Moving the slot to the element lets a further selector apply to it, as in a[1][2] or a[1].x.
  slot = result;
  return ParseSelectorChain(slot, result);
}

// The array's address plus the index, scaled by the element size.
TSymbol* TPascalCompiler::ElementAddress(TSymbol* array, TSymbol* index) {
  const bool complex = FComplexValue;
  FComplexValue = array->ComplexValueHolder;
  TSymbol* address = MakeAddressOf(array, nullptr, false);
  FComplexValue = complex;
  if (!address) return nullptr;
  // A null expected type keeps the surrounding expression's type and operator frames out of the
  // address arithmetic. The index goes in as an element number; nothing is multiplied here.
  PushExpressionContext(nullptr);
  TSymbol* sum = nullptr;
  CompileAdd(sum, address, index);
  PopExpressionContext();
  return sum;
}

TSymbol* TPascalCompiler::ParseArrayIndex(TSymbol* array) {
  try {
    TSymbol* arrayType = FindArrayType(array);
    TSymbol* expected = NewTempSymbol();
    // The expected type comes from the array's bounds, so the index is computed no wider than the
    // array needs.
    if (TSymbol* indexType = IndexTypeFor(arrayType, array->ByReference)) expected->CopyTypeFrom(*indexType);
    PushExpressionContext(expected);
    TSymbol* index = ParseRelation(expected);
    // Done while the context is still open, so a subtraction emitted by the check lands in the
    // same frame list as the index expression.
    if (index) index = CheckArrayIndex(array, arrayType, index);
    PopExpressionContext();
    return index;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The zero-based index, checked against the bounds when constant.
TSymbol* TPascalCompiler::CheckArrayIndex(TSymbol* array, TSymbol* arrayType, TSymbol* index) {
  ResolveSymbolType(index);
  if (!IsIntegralKind(index->TypeKind)) {
    Error(4, CurrentPosition(), "integral type", TypeKindName(index->TypeKind));
    return index;
  }
  // After any earlier error, or without known bounds, the index is handed back unreduced.
  if (ErrorCount > 0 || !arrayType || !arrayType->ArrayPart) return index;
  const TArrayContent& bounds = *arrayType->ArrayPart;
  if (HasConstValue(index)) {
    const int64_t v = index->Value;
    // An open string has no declared upper bound, so a constant index into it is not
    // range-checked.
    const bool openString = array->ByReference && bounds.Count() == 0;
    if (!openString && (v < bounds.Low() || v > bounds.High()))
      Error(5, CurrentPosition(), std::to_string(v));
    // For bounds 5..10 the index 7 becomes 2. An index out of range still yields a constant after
    // the error, so parsing goes on.
    return NewIntegerConstant(v - bounds.Low());
  }
  TSymbol* low = NewIntegerConstant(bounds.Low());
  TSymbol* reduced = nullptr;
  CompileSub(reduced, index, low);
  if (!reduced || !IsIntegralKind(reduced->TypeKind)) return reduced;
  if (bounds.Low() >= 0 && reduced->EffectiveSize >= reduced->Size) return reduced;
  // Below a negative low bound the reduced index is never negative but may not fit the signed
  // width it was computed in (-80..80 gives 0..160): it goes on unsigned, in that width. An index
  // narrowed to the index type holds only that many bytes (its upper bytes are never written):
  // it goes on in that width too.
  TSymbol* offset = NewTempSymbol();
  // The narrower of the two widths holds the valid bytes: a 2-byte difference with an effective
  // size of 1 is copied as one unsigned byte.
  const int32_t width = std::min(reduced->Size, reduced->EffectiveSize);
  offset->SetTypeKind(UnsignedTypeForSize(width));
  offset->Size = width;
  UpdateStorageType(*offset);
  FMir->EmitCopy(offset, reduced)->Midx = TypeKindIndex(offset->TypeKind);
  return offset;
}

TSymbol* TPascalCompiler::ParseFieldSelector(TSymbol*& slot, TSymbol* symbol) {
  if (FParser->Tokens(2).LowerText != ".") return symbol;
  NextToken();
  if (Expect(".")) return nullptr;
  NextToken();
  const std::string name = FParser->Tokens(1).Text;
  // A local slot takes any redirection by SelectField; the caller's slot is set to the finished
  // field instead.
  TSymbol* record = slot;
  TSymbol* field = SelectField(record, record, name);
  if (!field) return nullptr;
  slot = field;
  return ParseSelectorChain(slot, field);
}

// Adds up the sizes in declaration order, rounding up to each member's alignment. After a 1-byte
// member, one with alignment 4 starts at (1 + 3) / 4 * 4 = 4. Rounding precedes the comparison so
// that the member's own padding counts. A member that is not in the list gives the offset behind
// the last one.
int32_t TPascalCompiler::MemberOffsetOf(const TSymbolList& members, const TSymbol* member) {
  int32_t offset = 0;
  for (const TSymbol* m : members) {
    if (m->Alignment > 1) offset = (offset + m->Alignment - 1) / m->Alignment * m->Alignment;
    if (m == member) break;
    offset += m->Size;
  }
  return offset;
}

TSymbol* TPascalCompiler::SelectField(TSymbol*& slot, TSymbol* record, std::string_view name) {
  // Such a record has no directly usable name, so it is replaced by the target of its address, and
  // the slot follows. FComplexValue stays set afterwards.
  if (record->MemorySpace == TMemorySpace::_msLdm || record->ComplexValueHolder || IsExternConstant(record)) {
    FComplexValue = true;
    record = NewPointerTarget(MakeAddressOf(record, nullptr, false));
    if (!record) return nullptr;
    slot = record;
  }
  TSymbolList* members = MemberList(record);
  TSymbol* member = nullptr;
  // The loop runs to the end, so the last of several equal names is taken.
  if (members)
    for (TSymbol* m : *members)
      if (SameText(m->Name, name)) member = m;
  if (!member) {
    Error(3, CurrentPosition(), name);
    return nullptr;
  }
  const int32_t offset = MemberOffsetOf(*members, member);
  if (record->ByReference && record->TypeLink) {
    // A by-reference record is presented as a plain record whose PointerBase is the reference, so
    // one path serves parameters and pointers alike.
    TSymbol* view = NewOwnedSymbol();
    view->CopyTypeFrom(*record->TypeLink);
    view->Members = record->TypeLink->Members;
    CopyMemoryQualifiers(view, record->TypeLink);
    view->SetKind(TSymbolKind::_skVariable);
    view->PointerBase = record;
    view->ByReference = false;
    record = view;
  }
  if (record->PointerBase) return FieldThroughPointer(record, member, offset);
  TSymbol* field = NewFieldSymbol(record, member, offset);
  // A scalar field of a constant record becomes its value, except when the address is being taken.
  if (IsPlainConstant(record) && member->TypeKind != K::_tkArray && member->TypeKind != K::_tkRecord &&
      !FAddressOf)
    return ConstantElement(field);
  return field;
}

// A field of a record reached through a pointer: the record's address plus the offset.
TSymbol* TPascalCompiler::FieldThroughPointer(TSymbol* record, TSymbol* member, int32_t offset) {
  // Carries the member's type for the pointer built below, so that the final NewPointerTarget
  // yields a symbol of that type.
  TSymbol* named = NewOwnedSymbol();
  named->CopyTypeFrom(*member);
  named->Members = member->Members;
  CopyMemoryQualifiers(named, record);
  named->Qualifier = record->Qualifier;
  TSymbol* pointer = NewTempSymbol();
  pointer->SetTypeKind(K::_tkNone);
  pointer->StorageType = TStorageType::_stNamedType;
  pointer->IsPointer = true;
  pointer->TypeLink = named;
  // As wide as the pointer that reaches the record: a table in program memory needs more.
  pointer->Size = FMir->PointerSizeOf(record->PointerBase);
  TSymbol* address = MakeAddressOf(record, nullptr, false);
  if (!address) return nullptr;
  FMir->EmitCopy(pointer, address);
  // A field at offset 0 uses the record's address as it is and saves the addition.
  if (offset > 0) {
    TSymbol* moved = NewTempSymbol();
    moved->Assign(*pointer);
    // Assign has replaced the names of the fresh temporary by those of the pointer; a new number
    // makes them unique again.
    moved->Name = "?T" + std::to_string(FTempCount);
    moved->AsmName = Joined("T", std::to_string(FTempCount++));
    FMir->EmitAdd(moved, pointer, NewIntegerConstant(offset))->Midx =
        TypeKindIndex(UnsignedTypeForSize(moved->Size));
    pointer = moved;
  }
  return NewPointerTarget(pointer);
}

TSymbol* TPascalCompiler::ParseDerefSelector(TSymbol*& slot, TSymbol* symbol) {
  const std::string next = FParser->Tokens(2).LowerText;
  // A pointer to a function may be called without "^". The "(" is left unread, and the function
  // symbol goes back to ParseSelectors, which parses the call.
  const bool call = next == "(" && IsFunctionPointer(slot);
  if (next != "^" && !call) return symbol;
  if (next == "^") {
    NextToken();
    if (Expect("^")) return nullptr;
    PushOperatorFrame(FFrames, FrameDeref);
  }
  TSymbol* target = NewPointerTarget(slot);
  if (!target) return nullptr;
  slot = target;
  if (call) return target;
  return ParseSelectorChain(slot, target);
}

// Builds a variable that stands for the object behind a pointer. PointerBase records where the
// address is; the object's value is not read until LoadThroughPointer is called on the result. A
// null pointer symbol gives null, so a failed address can be passed straight in.
TSymbol* TPascalCompiler::NewPointerTarget(TSymbol* pointer) {
  if (!pointer) return nullptr;
  TSymbol* d = NewOwnedSymbol();
  d->SetKind(TSymbolKind::_skVariable);
  TSymbol* base = nullptr;
  if (pointer->TypeKind == K::_tkArray) {
    base = pointer->PointerBase ? pointer->PointerBase : ArrayAddress(pointer);
  } else if (pointer->TypeKind == K::_tkRecord || pointer->TypeKind == K::_tkUnion) {
    base = pointer->PointerBase ? pointer->PointerBase : pointer;
  } else {
    // The pointer may itself lie behind a pointer, as in p^^, and is loaded first. With a null
    // expected type the load is not sized for the value the outer expression wants.
    PushExpressionContext(nullptr);
    base = LoadThroughPointer(pointer);
    PopExpressionContext();
  }
  if (!base || (base->TypeKind != K::_tkPointer && !base->IsPointer && !base->ByReference)) {
    Error(41, CurrentPosition(), "^", base ? base->AsmName : std::string());
    // The empty variable is returned after the error so that callers can go on parsing.
    return d;
  }
  if (base->Kind == TSymbolKind::_skLiteralConstant) return ConstantPointerTarget(base, d);
  d->PointerBase = base;
  d->AsmName = FCodeGen ? FCodeGen->FIndirectRegName : std::string();
  TSymbol* definition = FindTypeDefinition(base);
  if (!definition) return nullptr;
  TSymbol* target = definition->TypeLink;
  if (!target) {
    Error(21, CurrentPosition(), "");
    return d;
  }
  d->CopyTypeFrom(*target);
  if ((target->TypeKind == K::_tkRecord || target->TypeKind == K::_tkUnion) && target->Members) {
    // The list is copied, but its entries are still the target's member symbols.
    d->Members = std::make_shared<TSymbolList>(*target->Members);
  } else if (target->Kind == TSymbolKind::_skFunction || target->TypeKind == K::_tkFunction) {
    // A named routine type reaches its heading through its type link.
    d->SetKind(TSymbolKind::_skFunction);
    d->FuncPart = std::make_unique<TFuncContent>();
    TSymbol* function = FindFunctionType(target);
    if (function && function->FuncPart) {
      // The copied parameters and the linked result type let a call through the pointer be handled
      // like one to a declared routine.
      d->FuncPart->Params = std::make_shared<TSymbolList>(*function->FuncPart->Params);
      d->TypeLink = function->TypeLink;
    }
  } else {
    CopyMemoryQualifiers(d, target);
  }
  d->SetTypeKind(K::_tkNone);
  if (PointsToConst(base)) {
    // Records for the current routine that it reads through a pointer to const; the target is also
    // made read-only.
    if (FCurrentRoutine && FCurrentRoutine->FuncPart) FCurrentRoutine->FuncPart->UsesTablePointer = true;
    d->SetKind(TSymbolKind::_skVariable);
    d->Assignable = false;
  }
  ResolveSymbolType(d);
  return d;
}

// The object a constant pointer designates, or its constant value.
TSymbol* TPascalCompiler::ConstantPointerTarget(TSymbol* base, TSymbol* fallback) {
  // A constant pointer has a known target, so that symbol itself is returned, not a derived one;
  // changes made to it here are seen by its other users.
  TSymbol* definition = FindTypeDefinition(base);
  TSymbol* target = definition ? definition->TypeLink : nullptr;
  if (!target) {
    Error(21, CurrentPosition(), "");
    return fallback;
  }
  // Behind a pointer to const, an owned scalar that is not extern can be replaced by its value.
  if (PointsToConst(definition) && definition->Owner && !IsAggregateKind(target->TypeKind) &&
      !IsExtern(target))
    return ConstantElement(target);
  // A part of a larger object takes its placement and memory space from the object it resolves to.
  if (target->Owner && target->Owner->Kind != TSymbolKind::_skFunction &&
      target->Kind != TSymbolKind::_skFunction) {
    TSymbol* alias = ResolveAliasTarget(target);
    if (alias && alias != target) {
      target->Placement = alias->Placement;
      target->MemorySpace = alias->MemorySpace;
    }
  }
  ResolveSymbolType(target);
  return target;
}

TSymbol* TPascalCompiler::ArrayAddress(TSymbol* array) {
  TSymbol* address = MakeAddressOf(array, nullptr, false);
  // With the kind cleared, NewPointerTarget recognizes the address by its pointer or by-reference
  // mark.
  if (address) address->SetTypeKind(K::_tkNone);
  return address;
}

}  // namespace vel
