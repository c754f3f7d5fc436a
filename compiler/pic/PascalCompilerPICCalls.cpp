// Calls through routine variables, the call-graph edges they need, and pointer compatibility.
#include <algorithm>
#include <string>
#include <vector>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/core/CodeFrame.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/MirMachine.h"
#include "compiler/pic/PascalCompilerPIC.h"
#include "platform/Text.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

// A symbol counts as a pointer by its type kind or by its flag, since either may be set alone.
// Null is accepted and gives false.
bool IsPointerItem(const TSymbol* symbol) {
  return symbol && (symbol->TypeKind == K::_tkPointer || symbol->IsPointer);
}

// The routine must have a FuncPart; callers check that first.
bool HasPointerItem(const TSymbol* routine) {
  return std::any_of(routine->FuncPart->Calls->begin(), routine->FuncPart->Calls->end(),
                     [](const TCallItem& item) { return IsPointerItem(item.Symbol); });
}

// Removes the entries for calls through pointers, together with their argument sizes. The two
// lists run in parallel, but the sizes may be shorter. Calls a, p, b with sizes 4, 6 become a, b
// with size 4 when p is the pointer.
void RemovePointerItems(TSymbol* routine) {
  std::vector<TCallItem>& calls = *routine->FuncPart->Calls;
  std::vector<int32_t>& sizes = *routine->FuncPart->CallArgSizes;
  // Walking backwards keeps the indexes still to be visited valid after an erase.
  for (size_t i = calls.size(); i-- > 0;) {
    if (!IsPointerItem(calls[i].Symbol)) continue;
    calls.erase(calls.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < sizes.size()) sizes.erase(sizes.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Erasing moves the later entries, so positions remembered by the index no longer hold.
  routine->FuncPart->CallIndex->Forget();
}

bool IsIntegralOrChar(K kind) {
  return IsIntegerKind(kind) || kind == K::_tkChar;
}

bool IsAggregateOrRoutine(K kind) {
  return IsAggregateKind(kind) || kind == K::_tkFunction;
}

}  // namespace

// Resolves the variable to the routine it points at, has the arguments stored in the callee's
// parameter area, and emits the call last. A null return means the call was given up and no call
// instruction was emitted.
TSymbol* TPascalCompilerPIC::ParseIndirectCall(TSymbol* routineVariable) {
  if (!routineVariable) return nullptr;
  PushOperatorFrame(FFrames, FrameIndirectCall);
  TSymbol* routine = routineVariable;
  if (routine->TypeKind == K::_tkPointer) {
    // The variable has to be registered before the next line replaces it with its loaded target,
    // because the call graph entry is made from the variable itself.
    RegisterRoutineVariable(routine);
    routine = NewPointerTarget(LoadThroughPointer(routine));
    if (!routine) return nullptr;
  }
  // The caret is optional: p^(x) and p(x) are read alike.
  if (FParser->Tokens(2).Text == "^") NextToken();
  TSymbol* function = FindFunctionType(routine);
  const TSymbolList params = function && function->FuncPart ? *function->FuncPart->Params : TSymbolList();
  if (!ParseIndirectArguments(routine, params)) return nullptr;

  TSymbol* result = NewReturnValue(routine);
  if (result->TypeKind == K::_tkRecord || result->TypeKind == K::_tkUnion) {
    result->ScopeClass = TScopeClass::_scpTemporary;
    // A record or union result is kept in a temporary of the caller, whose address goes into R0.
    // The flag is needed twice: RejectsAddress refuses a temporary without it, and EmitAddress
    // would make a constant instead of emitting code.
    FComplexValue = true;
    if (TSymbol* address = MakeAddressOf(result, nullptr, false)) {
      address->Name = "R0";
      address->AsmName = "R0";
      address->Owner = FindLocalSymbol("R0", nullptr);
      address->MemorySpace = TMemorySpace::_msRx;
    }
    // Cleared here as well, since MakeAddressOf leaves the flag set when it returns before
    // emitting the address.
    FComplexValue = false;
  }
  FMir->EmitCallIndirect(result, routine, SignatureText(routine), FCallSiteNumber);
  return result;
}

// The argument list of a call through a routine variable; false when the call is given up.
bool TPascalCompilerPIC::ParseIndirectArguments(TSymbol* routine, const TSymbolList& params) {
  // A call without parentheses is complete only for a routine without parameters. Otherwise error
  // 9 is reported, yet true is returned, so parsing goes on as if the call were whole.
  if (FParser->Tokens(2).Text != "(") {
    if (!params.empty()) Error(9, CurrentPosition());
    return true;
  }
  NextToken();
  if (FParser->Tokens(2).Text == ")") {
    NextToken();
    if (!params.empty()) Error(9, CurrentPosition());
    return true;
  }
  if (params.empty()) {
    Error(10, CurrentPosition());
    return false;
  }
  // All values are read before the argument register is loaded. Evaluating an argument may itself
  // use that register, which would spoil an address loaded earlier.
  std::vector<TSymbol*> arguments;
  ++FParamDepth;
  const bool read = ReadIndirectArguments(params, arguments);
  --FParamDepth;
  if (!read) return false;
  TSymbol* pointer = ArgumentPointer(routine);
  if (ErrorCount == 0) StoreIndirectArguments(pointer, params, arguments);
  NextToken();
  Expect(")");
  return true;
}

// On success there is exactly one value for each parameter, which lets StoreIndirectArguments
// index both lists alike.
bool TPascalCompilerPIC::ReadIndirectArguments(const TSymbolList& params, std::vector<TSymbol*>& arguments) {
  for (size_t i = 0; i < params.size(); ++i) {
    if (i > 0) {
      NextToken();
      Expect(",");
    }
    TSymbol* param = params[i];
    PushExpressionContext(param);
    TSymbol* value = ParseRelation(param);
    // A parameter by reference receives the address of its argument, so the value is replaced by a
    // pointer to it.
    if (value && param->ByReference) value = MakeAddressOf(value, param, false);
    PopExpressionContext();
    if (!value) {
      // Counted here so that the later tests of ErrorCount stop code generation for the failed
      // argument.
      ++ErrorCount;
      return false;
    }
    arguments.push_back(value);
  }
  return true;
}

// The argument register, loaded from the word at offset 2 of the routine variable: the address
// of the callee's parameters.
TSymbol* TPascalCompilerPIC::ArgumentPointer(TSymbol* routine) {
  // When the routine was reached through a pointer, the parameter address lies beside that
  // pointer, not beside the target.
  TSymbol* base = routine->PointerBase ? routine->PointerBase : routine;
  const bool pic16 = Family() == 0;
  // A view of the routine variable, as a field is one of its record: owned by the variable
  // itself, or by the variable that holds it.
  const bool root = RootOwner(base) == base;
  TSymbol* area = NewTempSymbol();
  area->AsmName = base->AsmName;
  area->MemberOffset = root ? 0 : base->MemberOffset;
  area->Owner = root ? base : base->Owner;
  AddNameOffset(area, 2);
  area->ScopeClass = TScopeClass::_scpGlobal;
  area->SetVolatile(true);
  area->IsPointer = true;
  // Data addresses take one unsigned byte on PIC16 and two bytes on the other families, so the
  // word is read in that width.
  area->StorageType = pic16 ? TStorageType::_stChar : TStorageType::_stWord;
  area->Signedness = pic16 ? TSignedness::_sgUnsigned : TSignedness::_sgSigned;
  area->SetTypeKind(pic16 ? K::_tkChar : K::_tkInteger);
  area->Size = pic16 ? 1 : 2;

  TSymbol* pointer = NewTempSymbol();
  pointer->CopyTypeFrom(*area);
  pointer->ScopeClass = TScopeClass::_scpGlobal;
  pointer->IsPointer = true;
  // The register is FSR on PIC16, FSR1 on enhanced PIC16 and FSR1L on PIC18. Binding also marks it
  // as used by the current routine.
  BindRegister(pointer, CopyRegister(TCopyRole::Destination));
  const bool hintsOff = HintsOff;
  HintsOff = true;
  AssignValue(pointer, area);
  HintsOff = hintsOff;
  return pointer;
}

void TPascalCompilerPIC::StoreIndirectArguments(TSymbol* pointer, const TSymbolList& params,
                                                const std::vector<TSymbol*>& arguments) {
  const int32_t pointerSize = Family() == 0 ? 1 : 2;
  for (size_t i = 0; i < arguments.size() && ErrorCount == 0; ++i) {
    TSymbol* param = params[i];
    // The slot stands for the parameter's cell in the callee, reached through the pointer
    // register. It takes the parameter's type, but a parameter by reference becomes a plain
    // pointer of one or two bytes, because what is stored is the address.
    TSymbol* slot = NewOwnedSymbol();
    slot->CopyTypeFrom(*param);
    slot->ByReference = false;
    if (param->ByReference) {
      slot->IsPointer = true;
      slot->SetTypeKind(K::_tkPointer);
      slot->Size = pointerSize;
    }
    slot->SetKind(TSymbolKind::_skVariable);
    slot->PointerBase = pointer;
    slot->AsmName = FCodeGen ? FCodeGen->FIndirectRegName : std::string();
    const bool hintsOff = HintsOff;
    HintsOff = HintsOff || param->ByReference;
    AssignValue(slot, arguments[i]);
    HintsOff = hintsOff;
    // The advance must follow the store. It emits an addition on PIC16, marks the store just made
    // as post-incrementing on enhanced PIC16, and does nothing on PIC18.
    AdvancePointer(pointer, slot);
  }
}

// A routine variable called through marks the caller for the call graph; one that is no local
// of a routine is represented by a global placeholder.
void TPascalCompilerPIC::RegisterRoutineVariable(TSymbol* variable) {
  if (!FCurrentRoutine || !FCurrentRoutine->FuncPart) return;
  const bool ownedByRoutine = variable->Owner && variable->Owner->Kind == TSymbolKind::_skFunction;
  const bool temporary = variable->ScopeClass == TScopeClass::_scpTemporary ||
                         variable->ScopeClass == TScopeClass::_scpReturnValue;
  TSymbol* item = variable;
  if (!ownedByRoutine || temporary) {
    // The running number keeps placeholders apart when one routine calls through the same variable
    // repeatedly. The first one, for variable Handler in routine Main, is named
    // ?dummy_ptr_MainHandler_0.
    const std::string number = Joined("_", std::to_string(FDummyPointerCount++));
    item = NewOwnedSymbol();
    item->Assign(*variable);
    // Assign has copied everything from the variable, so its owner, storage and address must be
    // reset afterwards. The type stays, and by it HasPointerItem can recognise the entry.
    item->StorageClass = TStorageClass::_scNone;
    item->Owner = nullptr;
    item->ScopeClass = TScopeClass::_scpGlobal;
    item->SetKind(TSymbolKind::_skVariable);
    item->Address = -1;
    item->Name = "?dummy_ptr_" + FCurrentRoutine->Name + variable->Name + number;
    item->AsmName = "?dummy_ptr_" + FCurrentRoutine->AsmName + variable->AsmName + number;
    item->DeclFile = FCurrentFileName;
    FGlobals.AddObject(item->Name, item);
  }
  FCurrentRoutine->AddReferencedItem(item);
}

// Each entry of FSetFuncCalls names a caller and one callee. The callers are first collected
// without repeats, so each is handled once with all its callees. With Main=A and Main=B, a Main
// that calls through p gets edges to A and B and loses its entry for p.
void TPascalCompilerPIC::ResolveExtraCallEdges() {
  TStringList callers;
  for (int i = 0; i < FSetFuncCalls.Count(); ++i) {
    const std::string name = FSetFuncCalls.Names(i);
    if (callers.IndexOf(name) < 0) callers.Add(name);
  }
  for (int i = 0; i < callers.Count(); ++i) {
    TSymbol* caller = FindGlobalSymbol(callers[i], false);
    if (!caller || !caller->FuncPart) continue;
    const bool throughPointer = HasPointerItem(caller);
    const bool defined = FRoutines.IndexOfObject(caller) >= 0;
    // A caller with pointer calls that is not among the routines of this compilation keeps its
    // entries as they are.
    if (throughPointer && !defined) continue;
    for (int k = 0; k < FSetFuncCalls.Count(); ++k) {
      if (!SameText(FSetFuncCalls.Names(k), callers[i])) continue;
      TSymbol* callee = FindGlobalSymbol(FSetFuncCalls.ValueFromIndex(k), false);
      if (callee && callee->Kind == TSymbolKind::_skFunction) caller->AddReferencedItem(callee);
    }
    if (throughPointer) RemovePointerItems(caller);
  }
}

// 0 compatible, above 0 incompatible, below 0 a suspicious conversion.
int32_t TPascalCompilerPIC::ComparePointerSpaces(TSymbol* first, TSymbol* second) {
  if (!first || !second) return 0;
  const int a = GetPointerSpace(first);
  const int b = GetPointerSpace(second);
  int32_t pending = 0;
  if (a != b) {
    // Outside enhanced PIC16 a difference in space is final, and the targets are not compared.
    if (Family() != 1) return a == PointerSpaceFunction ? 3 : a == PointerSpaceCData ? 2 : 1;
    // On enhanced PIC16 a data pointer on the first side is merely suspicious, and the targets
    // still decide. As this test comes first, data against function gives -1 here, not 2.
    if (a == PointerSpaceData)
      pending = -1;
    else if (b == PointerSpaceFunction)
      return 2;
    else if (a == PointerSpaceFunction)
      return 1;
  }
  TSymbol* firstDefinition = FindTypeDefinition(first);
  TSymbol* secondDefinition = FindTypeDefinition(second);
  TSymbol* ta = firstDefinition ? firstDefinition->TypeLink : nullptr;
  TSymbol* tb = secondDefinition ? secondDefinition->TypeLink : nullptr;
  // Without a target type on both sides there is nothing more to compare, so the verdict on the
  // spaces stands.
  if (!ta || !tb) return pending;
  return CompareTargets(ta, tb, pending);
}

// Compares what the pointers point at. Pending carries the verdict on the spaces and is returned
// where the targets raise no objection of their own.
int32_t TPascalCompilerPIC::CompareTargets(TSymbol* a, TSymbol* b, int32_t pending) {
  const K ka = IsFunctionTyped(a) ? K::_tkFunction : ResolveSymbolType(a);
  const K kb = IsFunctionTyped(b) ? K::_tkFunction : ResolveSymbolType(b);
  if (ka == kb) {
    switch (ka) {
      case K::_tkPointer:
        // A pointer to a pointer is judged afresh one level down, so pending is dropped here.
        return ComparePointerSpaces(a, b);
      case K::_tkArray:
        // The factor leaves 0 as 0 and keeps the sign, while setting array mismatches apart from
        // other codes: a result of 1 becomes 50.
        return 50 * CompareArrayElements(a, b);
      case K::_tkRecord:
      case K::_tkUnion:
        return 30 * CompareRecordShapes(a, b);
      case K::_tkFunction:
        return SamePrototype(a, b) ? pending : 20;
      default:
        return pending;
    }
  }
  // Must stand before the tests by kind: a record against a byte gives -4, a suspicious
  // conversion, where the switch below would return 10. Two bytes never get here, as equal kinds
  // are settled above.
  if ((ka == K::_tkByte && kb != K::_tkFunction) || (kb == K::_tkByte && ka != K::_tkFunction)) return -4;
  if (IsIntegralOrChar(ka)) {
    if (IsNumericOrCharKind(kb) || kb == K::_tkPointer) return -2;
    return IsAggregateOrRoutine(kb) ? 5 : pending;
  }
  // The result depends on the order of the operands. A pointer against an integer gives -1, while
  // an integer against a pointer has already returned -2, bytes aside.
  switch (ka) {
    case K::_tkReal:
    case K::_tkDouble:
      if (IsIntegralOrChar(kb)) return -3;
      return IsAggregateOrRoutine(kb) ? 6 : pending;
    case K::_tkPointer:
      return IsIntegralOrChar(kb) ? -1 : 8;
    case K::_tkArray:
      return 9;
    case K::_tkRecord:
      return 10;
    case K::_tkUnion:
      return 11;
    case K::_tkFunction:
      return 7;
    default:
      return pending;
  }
}

}  // namespace vel
