// Addresses of operands and the pointer registers that copies bind to them.
#include <array>
#include <string>
#include <string_view>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/MirMachine.h"
#include "compiler/pic/PascalCompilerPIC.h"
#include "platform/Text.h"

namespace vel {

struct TPascalCompilerPIC::TRegisterUse {
  std::string_view Name;
  int32_t Fsr;  // FsrMask bits
  uint32_t Rx;  // RxMask bits
  bool TablePointer;
};

namespace {

using K = TSymbolTypeKind;

using TRegisterUse = TPascalCompilerPIC::TRegisterUse;

// Per family: destination, source in code space, other source.
constexpr std::array<std::array<TRegisterUse, 3>, 3> CopyRegisters{{
    {{{"FSR", 1, 0, false}, {"R0", 0, 1, false}, {"R1", 0, 2, false}}},
    {{{"FSR1", 2, 0, false}, {"FSR0", 1, 0, false}, {"FSR0", 1, 0, false}}},
    {{{"FSR1L", 2, 0, false}, {"TBLPTRL", 0, 0, true}, {"FSR2L", 4, 0, false}}},
}};

bool HasConstQualifier(const TSymbol* symbol) {
  return symbol->Qualifier == TTypeQualifier::_tqConst ||
         symbol->Qualifier == TTypeQualifier::_tqConstVolatile;
}

}  // namespace

bool TPascalCompilerPIC::RejectsAddress(TSymbol* operand) {
  const bool temporary = operand->ScopeClass == TScopeClass::_scpTemporary ||
                         operand->ScopeClass == TScopeClass::_scpReturnValue;
  const K kind = operand->TypeKind;
  if (operand->StorageType == TStorageType::_stField || (temporary && !FComplexValue) || kind == K::_tkSbit ||
      kind == K::_tkBit || operand->Kind == TSymbolKind::_skLiteralConstant ||
      (operand->Kind == TSymbolKind::_skConstant && !IsAggregateKind(RootOwner(operand)->TypeKind))) {
    Error(75, CurrentPosition(), "@", operand->Name);
    return true;
  }
  return false;
}

// The symbol an array's address points at: the array type itself when the expected pointer
// takes such an array, else its element type, placed where the operand is.
TSymbol* TPascalCompilerPIC::ArrayAddressTarget(TSymbol* operand, TSymbol* arrayType, TSymbol* expected,
                                                bool flag) {
  TSymbol* expectedDefinition = expected ? FindTypeDefinition(expected) : nullptr;
  TSymbol* expectedArray = expectedDefinition && expectedDefinition->TypeLink
                               ? FindArrayType(expectedDefinition->TypeLink)
                               : nullptr;
  const bool whole = flag && expectedArray && CompareArrayElements(expectedArray, arrayType) == 0;
  TSymbol* type = whole ? arrayType : arrayType->TypeLink;
  TSymbol* target = NewOwnedSymbol();
  if (type) target->CopyTypeFrom(*type);
  const TSymbol* place = operand->ByReference && operand->TypeLink ? operand->TypeLink : operand;
  target->SetKind(operand->Kind);
  target->ScopeClass = operand->ScopeClass;
  target->StorageClass = place->StorageClass;
  target->MemorySpace = place->MemorySpace;
  target->Placement = place->Placement;
  if (operand->IsConst() || HasConstQualifier(operand)) target->Qualifier = TTypeQualifier::_tqConst;
  target->Owner = operand;
  target->MemberOffset = operand->MemberOffset;
  target->AsmName = operand->AsmName;
  target->SetTypeKind(K::_tkNone);
  return target;
}

TSymbol* TPascalCompilerPIC::MakeAddressOf(TSymbol* operand, TSymbol* expectedPointer, bool flag) {
  if (!operand) return nullptr;
  ResolveSymbolType(operand);
  if (RejectsAddress(operand)) return nullptr;
  if (IsExtern(operand) && operand->IsConst() && IsAggregateKind(operand->TypeKind) && !FConstSection)
    FComplexValue = true;
  if (operand->TypeKind == K::_tkFunction) NoteRoutineAddress(operand, expectedPointer);
  if (operand->StorageClass == TStorageClass::_scAuto) FComplexValue = true;

  TSymbol* pointer = NewTempSymbol();
  pointer->IsPointer = true;
  if (operand->TypeKind == K::_tkArray) {
    TSymbol* arrayType = FindArrayType(operand);
    if (!arrayType || !arrayType->ArrayPart) {
      Error(21, CurrentPosition(), "Unknown array descriptor");
      return nullptr;
    }
    pointer->TypeLink = ArrayAddressTarget(operand, arrayType, expectedPointer, flag);
    pointer->Owner = operand;
  } else {
    pointer->TypeLink = operand->ByReference && operand->TypeLink ? operand->TypeLink : operand;
  }
  pointer->SetTypeKind(K::_tkNone);
  pointer->Size = 0;
  ResolveSymbolType(pointer);
  EmitAddress(pointer, operand);
  // An address computed at run time is a temporary of its own: owned, it would pass for a view
  // of the operand and never get a place.
  if (pointer->Kind != TSymbolKind::_skLiteralConstant) pointer->Owner = nullptr;
  pointer->Assignable = false;
  return pointer;
}

// A routine pointer that holds the address reaches the routine in the linker's call tree; kept
// in anything else (a TPointer), the address links the routine through an address-only entry in
// the call list of the routine that takes it.
void TPascalCompilerPIC::NoteRoutineAddress(TSymbol* routine, TSymbol* destination) {
  if (FAddressTaken.IndexOf(routine->Name) < 0) FAddressTaken.AddObject(routine->Name, routine);
  if (!FCurrentRoutine || !FCurrentRoutine->FuncPart || FCurrentRoutine == routine) return;
  TSymbol* definition = destination ? FindTypeDefinition(destination) : nullptr;
  if (definition && IsFunctionTyped(definition->TypeLink)) return;
  FCurrentRoutine->AddAddressReference(routine);
}

// The code that gives the pointer its value, or a constant address when none is needed.
void TPascalCompilerPIC::EmitAddress(TSymbol* pointer, TSymbol* operand) {
  // The address a parameter by reference holds is its own value, not the object's bytes.
  if (TSymbol* holder = operand->ByReference ? operand : operand->PointerBase) {
    const bool noSplit = FMir->NoSplit;
    FMir->NoSplit = true;
    FMir->EmitCopy(pointer, holder);
    FMir->NoSplit = noSplit;
    return;
  }
  if (operand->MemorySpace == TMemorySpace::_msLdm) FComplexValue = true;
  if (FComplexValue) {
    FMir->EmitAddressOf(pointer, operand);
    FComplexValue = false;
    return;
  }
  pointer->SetKind(TSymbolKind::_skLiteralConstant);
  pointer->ScopeClass = TScopeClass::_scpNone;
  if (operand->TypeKind == K::_tkRecord || operand->TypeKind == K::_tkUnion) pointer->Owner = operand;
}

const TRegisterUse& TPascalCompilerPIC::CopyRegister(TCopyRole role) const {
  const int32_t family = Family();
  return CopyRegisters[static_cast<size_t>(family < 3 ? family : 0)][static_cast<size_t>(role)];
}

TPascalCompilerPIC::TCopyRole TPascalCompilerPIC::SourceRole(TMemorySpace space) {
  return space == TMemorySpace::_msCode ? TCopyRole::CodeSource : TCopyRole::DataSource;
}

void TPascalCompilerPIC::BindRegister(TSymbol* symbol, const TRegisterUse& reg) {
  symbol->Name = reg.Name;
  symbol->AsmName = reg.Name;
  if (TSymbol* found = FindLocalSymbol(reg.Name, nullptr)) {
    symbol->Name = found->Name;
    symbol->AsmName = found->AsmName;
    symbol->MemorySpace = found->MemorySpace;
    if (found->Address >= 0)
      symbol->Address = found->Address;
    else
      symbol->LibIndex = found->LibIndex;
  }
  if (!FCurrentRoutine || !FCurrentRoutine->FuncPart) return;
  TFuncContent& func = *FCurrentRoutine->FuncPart;
  func.FsrMask |= reg.Fsr;
  func.RxMask |= reg.Rx;
  if (reg.TablePointer) func.UsesTablePointer = true;
}

TSymbol* TPascalCompilerPIC::BoundAddress(TSymbol* operand, const TRegisterUse& reg) {
  FComplexValue = true;
  TSymbol* pointer = MakeAddressOf(operand, nullptr, false);
  FComplexValue = false;
  if (!pointer) return nullptr;
  pointer->ScopeClass = TScopeClass::_scpGlobal;
  BindRegister(pointer, reg);
  pointer->SetVolatile(true);
  return pointer;
}

// A byte stored through the destination register, which then moves to the next byte.
void TPascalCompilerPIC::StoreThrough(TSymbol* pointer, TSymbol* value, bool advance) {
  TSymbol* target = NewPointerTarget(pointer);
  if (!target) return;
  FMir->EmitCopy(target, value)->Midx = 0;
  if (advance) AdvancePointer(pointer, target);
}

void TPascalCompilerPIC::AdvancePointer(TSymbol* pointer, TSymbol* store) {
  switch (Family()) {
    case 0:
      FMir->EmitAdd(pointer, pointer, NewIntegerConstant(1))->Midx = 0;
      break;
    case 1:
      store->EffectiveSize = PostIncrementCopyMark;
      break;
    default:
      break;
  }
}

// A symbol of the working register Rn, of the type of the given kind.
TSymbol* TPascalCompilerPIC::WorkingRegister(int32_t n, TSymbolTypeKind kind) {
  const std::string name = Joined("R", std::to_string(n));
  TSymbol* reg = NewOwnedSymbol();
  reg->Name = name;
  reg->AsmName = name;
  reg->SetKind(TSymbolKind::_skVariable);
  reg->SetTypeKind(kind);
  UpdateStorageType(*reg);
  reg->Size = kind == K::_tkWord ? 2 : 1;
  reg->ScopeClass = TScopeClass::_scpGlobal;
  reg->MemorySpace = TMemorySpace::_msRx;
  reg->SetVolatile(true);
  if (TSymbol* found = FindLocalSymbol(name, nullptr)) {
    if (found->Address >= 0)
      reg->Address = found->Address;
    else
      reg->LibIndex = found->LibIndex;
  }
  if (FCurrentRoutine && FCurrentRoutine->FuncPart)
    FCurrentRoutine->FuncPart->RxMask |= (kind == K::_tkWord ? 3u : 1u) << n;
  return reg;
}

void TPascalCompilerPIC::LoadRegister(int32_t n, TSymbolTypeKind kind, int64_t value) {
  FMir->EmitCopy(WorkingRegister(n, kind), NewIntegerConstant(value))->Midx = TypeKindIndex(kind);
}

}  // namespace vel
