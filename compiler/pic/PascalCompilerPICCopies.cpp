// Block copies, literal arrays and string joins through the pointer registers and the run-time
// copy routines.
#include <algorithm>
#include <string>
#include <string_view>

#include "compiler/core/CodeFrame.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/MirMachine.h"
#include "compiler/pic/PascalCompilerPIC.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

// Copies a text up to its 0 or a count of characters and closes it; the pointer stays on the 0.
constexpr std::string_view LimitedTextCopy = "__CS2SL";

bool IsStringParameter(TSymbol* symbol) {
  return symbol->ByReference && symbol->ScopeClass == TScopeClass::_scpParameter && IsCharArray(symbol);
}

}  // namespace

std::string_view TPascalCompilerPIC::CopyRoutineName(bool text, TMemorySpace sourceSpace) const {
  if (Family() == 1) return text ? "__CS2S" : "__CA2A";
  if (sourceSpace == TMemorySpace::_msCode) return text ? "__CCS2S" : "__CCA2AW";
  return text ? "__CS2S" : "__CA2AW";
}

void TPascalCompilerPIC::CallRuntimeRoutine(std::string_view name) {
  TSymbol* routine = FindGlobalSymbol(name, false);
  if (!routine) {
    Error(3, CurrentPosition(), name);
    return;
  }
  FCallSiteNumber = FMir->NewLabel();
  FMir->EmitCallIndirect(NewReturnValue(routine), routine, SignatureText(routine), FCallSiteNumber);
  if (FCurrentRoutine && FCurrentRoutine->FuncPart) FCurrentRoutine->AddReferencedItem(routine);
}

void TPascalCompilerPIC::LoadByteCount(int32_t count) {
  switch (Family()) {
    case 0:
      LoadRegister(2, K::_tkByte, count & 255);
      break;
    case 1:
      LoadRegister(0, K::_tkByte, count & 255);
      if (count <= 65535) LoadRegister(1, K::_tkByte, count / 256 + 1);
      break;
    default:
      LoadRegister(0, K::_tkWord, count);
      break;
  }
}

// The object whose size and memory space a block copy takes.
TSymbol* TPascalCompilerPIC::BlockObject(TSymbol* symbol) const {
  return symbol->ByReference && symbol->TypeLink && FParamDepth == 0 ? symbol->TypeLink : symbol;
}

void TPascalCompilerPIC::AssignBlock(TSymbol* dest, TSymbol* source) {
  if (!dest || !source) return;
  if (dest->ScopeClass == TScopeClass::_scpReturnValue) dest = ResultTemporary(dest);
  const TSymbol* destObject = BlockObject(dest);
  const TSymbol* sourceObject = BlockObject(source);
  // A pointer is a value of its own; only aggregates are copied as blocks.
  if (!IsAggregateKind(destObject->TypeKind)) {
    FMir->EmitCopy(dest, source);
    return;
  }
  const bool text = IsCharArray(source);
  // An open string parameter has no size: only a text is copied to or from one (up to its 0).
  if (!text && (destObject->Size == 0 || sourceObject->Size == 0)) return;
  const TMemorySpace sourceSpace = sourceObject->MemorySpace;
  TSymbol* destPointer = BoundAddress(dest, CopyRegister(TCopyRole::Destination));
  TSymbol* sourcePointer = BoundAddress(source, CopyRegister(SourceRole(sourceSpace)));
  if (!destPointer || !sourcePointer) return;
  // A text that may be longer than the destination is cut to it: a block of all but the last
  // byte, and the closing 0 in that byte. A var string parameter may hold a longer string than
  // its own type.
  const bool cut =
      text && destObject->Size > 0 &&
      (sourceObject->Size == 0 || destObject->Size < sourceObject->Size || IsStringParameter(source));
  if (cut)
    LoadByteCount(destObject->Size - 1);
  else if (!text)
    LoadByteCount(std::min(destObject->Size, sourceObject->Size));
  CallRuntimeRoutine(CopyRoutineName(text && !cut, sourceSpace));
  if (text) StoreThrough(destPointer, NewIntegerConstant(0), false);
}

// The destination of a function result copied as a block: a temporary of the result variable's type.
TSymbol* TPascalCompilerPIC::ResultTemporary(TSymbol* placeholder) {
  if (!FCurrentRoutine || !FCurrentRoutine->FuncPart || FCurrentRoutine->FuncPart->Locals->empty())
    return placeholder;
  TSymbol* temp = NewTempSymbol();
  temp->CopyTypeFrom(*FCurrentRoutine->FuncPart->Locals->front());
  temp->SetKind(TSymbolKind::_skVariable);
  return temp;
}

// The literal's values that fit the destination array; a text cut short keeps its closing 0.
TSymbolList TPascalCompilerPIC::FittedValues(TSymbol* dest, const TSymbolList& values) {
  TSymbol* arrayType = FindArrayType(dest->ByReference && dest->TypeLink ? dest->TypeLink : dest);
  const int32_t capacity = arrayType && arrayType->ArrayPart ? arrayType->ArrayPart->Count() : 0;
  if (capacity <= 0 || static_cast<size_t>(capacity) >= values.size()) return values;
  TSymbolList fitted(values.begin(), values.begin() + capacity);
  if (IsCharArray(arrayType)) fitted.back() = NewCharValue(0);
  return fitted;
}

void TPascalCompilerPIC::AssignConstArray(TSymbol* dest, TSymbol* literal) {
  if (!dest || !literal || !literal->InitValues) return;
  const TSymbolList values = FittedValues(dest, *literal->InitValues);
  if (dest->PointerBase || dest->MemorySpace == TMemorySpace::_msLdm) {
    StoreElements(dest, values);
    return;
  }
  TSymbol* arrayType = FindArrayType(dest);
  TSymbol* elementType = arrayType ? arrayType->TypeLink : nullptr;
  int32_t offset = 0;
  for (TSymbol* value : values) {
    TSymbol* element = NewOwnedSymbol();
    if (elementType) element->CopyTypeFrom(*elementType);
    element->SetKind(TSymbolKind::_skVariable);
    element->MemorySpace = dest->MemorySpace;
    element->StorageClass = dest->StorageClass;
    element->ScopeClass = dest->ScopeClass;
    element->AsmName = dest->AsmName;
    element->Name = dest->Name;
    element->MemberOffset = dest->MemberOffset;
    element->Owner = dest;
    AddNameOffset(element, offset++);
    FMir->EmitCopy(element, value)->Midx = 0;
  }
}

void TPascalCompilerPIC::AssignConstArrayIndirect(TSymbol* dest, TSymbol* literal) {
  if (!dest || !literal || !literal->InitValues) return;
  StoreElements(dest, FittedValues(dest, *literal->InitValues));
}

// The values one after another from the destination's address on, through the destination
// register, which stays loaded from one value to the next.
void TPascalCompilerPIC::StoreElements(TSymbol* dest, const TSymbolList& values) {
  TSymbol* pointer = BoundAddress(dest, CopyRegister(TCopyRole::Destination));
  if (!pointer) return;
  for (TSymbol* value : values) StoreThrough(pointer, value, true);
}

// ---- String joins ----

// The first join of an expression writes both pieces from the start of the destination (which
// may be one of them: a text that might not fit goes through a concatenation temporary, so a
// destination joined in place always holds the whole result); a later one goes on behind the text,
// where the destination register still stands unless code for the piece (a call, a read through
// a pointer) came between: then the register is set again to the closing 0 of the text so far.
void TPascalCompilerPIC::EmitStringJoin(TSymbol* dest, TSymbol* first, int32_t piece, TSymbol* second) {
  if (!dest || !first || !second) return;
  const bool goesOn = dest == first && piece > 0;
  if (goesOn && FMir->Items.size() != FJoinEnd && !FJoinClosed) CloseJoinText(dest);
  TSymbol* pointer = nullptr;
  if (goesOn && FMir->Items.size() == FJoinEnd) {
    pointer = JoinPointer(dest);
  } else {
    pointer = BoundAddress(dest, CopyRegister(TCopyRole::Destination));
    if (!pointer) return;
    if (goesOn)
      CallRuntimeRoutine("__FZinS");
    else
      StoreJoinPiece(pointer, dest, first, true);
  }
  StoreJoinPiece(pointer, dest, second, FParser->Tokens(2).Text == "+");
  FJoinEnd = FMir->Items.size();
  // A piece copied by the run-time routine leaves its closing 0 under the register.
  FJoinClosed = second->TypeKind != K::_tkChar &&
                !(second->Kind == TSymbolKind::_skLiteralConstant && second->InitValues);
}

// A text left open by a literal or char piece gets its closing 0 right behind that piece, before
// the code that came since (which may move the register).
void TPascalCompilerPIC::CloseJoinText(TSymbol* dest) {
  const auto from = static_cast<int32_t>(FMir->Items.size());
  StoreThrough(JoinPointer(dest), NewIntegerConstant(0), false);
  const auto at = static_cast<int32_t>(FJoinEnd);
  std::rotate(FMir->Items.begin() + at, FMir->Items.begin() + from, FMir->Items.end());
  ShiftFrames(FFrames, at, FMir->Count() - from);
  FJoinClosed = true;
}

// The destination register, already behind the text joined so far.
TSymbol* TPascalCompilerPIC::JoinPointer(TSymbol* dest) {
  TSymbol* pointer = NewTempSymbol();
  pointer->IsPointer = true;
  TSymbol* arrayType = FindArrayType(dest);
  pointer->TypeLink = arrayType && arrayType->TypeLink ? arrayType->TypeLink : FCharType;
  pointer->SetTypeKind(K::_tkNone);
  pointer->Size = 0;
  ResolveSymbolType(pointer);
  pointer->ScopeClass = TScopeClass::_scpGlobal;
  BindRegister(pointer, CopyRegister(TCopyRole::Destination));
  pointer->SetVolatile(true);
  return pointer;
}

// Stores one operand of a join behind the text; unless more follows, the text is closed by a 0.
void TPascalCompilerPIC::StoreJoinPiece(TSymbol* pointer, TSymbol* dest, TSymbol* piece, bool more) {
  if (piece->TypeKind == K::_tkChar) {
    StoreThrough(pointer, piece, true);
    if (!more) StoreThrough(pointer, NewIntegerConstant(0), false);
    return;
  }
  if (piece->Kind == TSymbolKind::_skLiteralConstant && piece->InitValues) {
    StoreLiteralText(pointer, *piece->InitValues, more);
    return;
  }
  const TMemorySpace space = BlockObject(piece)->MemorySpace;
  // The piece's own type, also while arguments are stored.
  const TSymbol* object = piece->ByReference && piece->TypeLink ? piece->TypeLink : piece;
  if (!BoundAddress(piece, CopyRegister(SourceRole(space)))) return;
  // An open string has no size: the destination keeps room for as many characters of it as it
  // holds itself, and the copy stops there, closed by a 0.
  const int32_t room =
      dest->WorkValue1 == ConcatTemporaryMark ? static_cast<int32_t>(dest->Value) : BlockObject(dest)->Size;
  // A var string parameter may hold a longer string than its own type: the destination keeps room
  // for as many characters as that type holds.
  const int32_t limit = object->Size == 0 ? room : IsStringParameter(piece) ? object->Size : 0;
  if (limit > 1) {
    LoadByteCount(limit - 1);
    CallRuntimeRoutine(LimitedTextCopy);
    return;
  }
  CallRuntimeRoutine(CopyRoutineName(true, space));
  if (!more) StoreThrough(pointer, NewIntegerConstant(0), false);
}

// The characters of a literal up to its first 0; that 0 too when nothing follows.
void TPascalCompilerPIC::StoreLiteralText(TSymbol* pointer, const TSymbolList& values, bool more) {
  for (TSymbol* value : values) {
    if (value->Value == 0) {
      if (!more) StoreThrough(pointer, value, false);
      return;
    }
    StoreThrough(pointer, value, true);
  }
}

}  // namespace vel
