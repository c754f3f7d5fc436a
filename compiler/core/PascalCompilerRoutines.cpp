// Routine declarations: headings, parameters, forward, external and interface forms,
// the prototype check and the binding of interrupt handlers.
#include <cstdio>
#include <exception>

#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Function results of these kinds stay in the result variable itself; ParseResultType turns the
// others into by-reference results.
bool IsSimpleOrPointer(const TSymbol* symbol) {
  return symbol->IsSimpleType() || symbol->TypeKind == TSymbolTypeKind::_tkPointer;
}

// The routine still waiting for its implementation under the name, or nullptr.
TSymbol* PendingRoutine(const TMyHashedStringList& list, std::string_view name) {
  // A forward that has been implemented keeps its name with a null object, so nullptr means either
  // no entry or an entry already resolved.
  const int index = list.IndexOf(name);
  return index >= 0 ? static_cast<TSymbol*>(list.Objects(index)) : nullptr;
}

// Pads to at least four digits: 8 gives "0008" and 24 gives "0018". A larger value keeps its
// digits, up to 16, which the buffer holds with its terminator.
std::string Hex4(int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%04llX", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

// Tokens(1) is the current token; Tokens(2) and Tokens(3) look ahead. A ";" is consumed here only
// when another heading follows it, so the last one is left for the caller.
int32_t TPascalCompiler::ParseRoutineGroup() {
  int32_t result = ParseRoutineDeclaration();
  while (FParser->Tokens(2).Text == ";" &&
         (FParser->Tokens(3).LowerText == "function" || FParser->Tokens(3).LowerText == "procedure")) {
    NextToken();
    result += ParseRoutineDeclaration();
  }
  return result;
}

int32_t TPascalCompiler::ParseRoutineDeclaration() {
  // Once an error is counted, no further routine is parsed and no token is consumed.
  if (ErrorCount > 0) return 1;
  if (FInsideRoutine) {
    Error(73, CurrentPosition(), "Local routine declaration is not supported");
    return 1;
  }
  // Set before the heading is parsed, so that a routine met anywhere inside this one is refused.
  // Each exit below goes through LeaveRoutine, which clears it again.
  FInsideRoutine = true;
  try {
    int32_t result = 0;
    TSymbol* routine = ParseRoutineHeading(result);
    if (!routine) {
      LeaveRoutine();
      return 1;
    }
    if (CheckRedeclaration(routine, true)) ++result;
    result += CheckForwardPrototype(routine);
    // ParseRoutineHeading ends by switching back to the module level, so the routine has to be
    // made current again before its body is parsed.
    FGlobalLevel = false;
    FCurrentRoutine = routine;
    FLabels->Prefix = routine->AsmName;
    // Needs the complete heading, because the directives may already have given the routine an
    // address; it runs before the body so that its messages point at the heading.
    RegisterInterruptHandler(routine);
    result += ParseRoutineBody();
    LeaveRoutine();
    return result;
  } catch (const std::exception&) {
    LeaveRoutine();
    return 1;
  }
}

// Puts name lookup and label prefixes back to module level. A routine left as current would go on
// collecting the references of the code that follows it.
void TPascalCompiler::LeaveRoutine() {
  FGlobalLevel = true;
  FCurrentRoutine = FModuleRoutine;
  if (FModuleRoutine) FLabels->Prefix = FModuleRoutine->AsmName;
  FInsideRoutine = false;
}

// Parses from the routine keyword through the directives and returns the new symbol, or nullptr
// after an exception. In a type section it describes a procedural type: the name comes from the
// type being declared, and the routine that was current before is restored at the end.
TSymbol* TPascalCompiler::ParseRoutineHeading(int32_t& errors) {
  TSymbol* remembered = FCurrentRoutine;
  try {
    NextToken();
    const bool isFunction = FParser->Tokens(1).LowerText == "function";
    std::string name;
    if (FInTypeSection) {
      name = FTypeBeingDeclared;
    } else {
      NextToken();
      if (!FParser->Tokens(1).IsIdentifier()) {
        // Parsing goes on with the wrong token's text as the name, so later steps still have a
        // symbol to work on.
        Error(1, CurrentPosition(), FParser->Tokens(1).Text);
        ++errors;
      }
      name = FParser->Tokens(1).Text;
    }
    // A routine is public when the interface declares it, when the implementation part has not
    // been reached, or in a type section. Public "Foo" becomes "_Foo"; a private one gets the
    // encoded unit name in front of "_Foo", the form FindRoutineByRealName rebuilds.
    const bool isPublic = FindInterfaceRoutine(name) || !FImplementationReached || FInTypeSection;
    TSymbol* routine =
        NewRoutineSymbol(name, isPublic ? "_" + name : EncodeUnitName(FFileNameNoExt) + "_" + name);
    routine->IsPublic = isPublic;
    routine->DeclLine = routine->ScopeStartLine = CurrentLine();
    routine->DeclColumn = routine->ScopeStartColumn = CurrentColumn();
    // The routine is current while its parameters, result and directives are parsed, so names are
    // looked up from within it.
    FGlobalLevel = false;
    FCurrentRoutine = routine;
    FLabels->Prefix = routine->AsmName;
    if (FParser->Tokens(2).Text == "(") {
      // An empty pair of parentheses is skipped and leaves the same empty parameter list as a
      // heading without any.
      if (FParser->Tokens(3).Text == ")") {
        NextToken();
        NextToken();
      } else {
        errors += ParseParameterList(routine);
      }
    }
    if (isFunction)
      errors += ParseResultType(routine);
    else
      routine->TypeLink->StorageType = TStorageType::_stVoid;
    errors += ParseRoutineDirectives(routine);
    // Parameters that got no memory space of their own take the routine's; the others keep theirs.
    for (TSymbol* param : *routine->FuncPart->Params)
      if (param->MemorySpace == TMemorySpace::_msNone) param->MemorySpace = routine->FuncPart->ParamSpace();
    FCurrentRoutine = FInTypeSection ? remembered : FModuleRoutine;
    if (FCurrentRoutine) FLabels->Prefix = FCurrentRoutine->AsmName;
    FGlobalLevel = true;
    return routine;
  } catch (const std::exception&) {
    FCurrentRoutine = FInTypeSection ? remembered : FModuleRoutine;
    FGlobalLevel = true;
    return nullptr;
  }
}

// Makes the symbol that FindLocalSymbol returns when a body names "result" or the function itself.
// The scope end copied here is the one the routine has while its heading is parsed.
TSymbol* TPascalCompiler::NewResultVariable(TSymbol* routine) {
  TSymbol* result = NewOwnedSymbol();
  result->SetKind(TSymbolKind::_skVariable);
  result->Name = "Result";
  result->AsmName = ResultVariableAsmName(*routine);
  result->ScopeStartLine = routine->ScopeStartLine;
  result->ScopeStartColumn = routine->ScopeStartColumn;
  result->ScopeEndLine = routine->ScopeEndLine;
  result->ScopeEndColumn = routine->ScopeEndColumn;
  result->DeclLine = CurrentLine();
  result->DeclColumn = CurrentColumn();
  result->ScopeClass = TScopeClass::_scpLocal;
  result->Owner = routine;
  result->DeclFile = FCurrentFileName;
  return result;
}

// Returns the number of errors added here, taken as the difference of the error count.
int32_t TPascalCompiler::ParseResultType(TSymbol* routine) {
  const int32_t errors = ErrorCount;
  NextToken();
  Expect(":");
  // The result variable lives in Locals, which name lookup searches before Params, so a parameter
  // of this name could never be reached. The error points at the parameter, not at the result
  // type.
  for (TSymbol* param : *routine->FuncPart->Params)
    if (SameText(param->Name, "result"))
      Error(73, PackPosition(param->DeclLine, param->DeclColumn), "'result' can not be parameter name");
  TSymbol* result = NewResultVariable(routine);
  // Specifiers left over from the parameter list must not leak into the result type.
  FSpecifiers.Clear();
  FSpecifiers.Qualifiers.StorageClass = TStorageClass::_scAuto;
  // ParseTypeDefinition may replace the symbol through slot; when it leaves nullptr, the variable
  // made above stays in use.
  TSymbol* slot = result;
  ParseTypeDefinition(slot, nullptr);
  if (slot) result = slot;
  if (IsBitKind(result->TypeKind))
    Error(65, CurrentPosition(), "Function return value", "bit");
  else if (result->TypeKind == TSymbolTypeKind::_tkFunction)
    Error(65, CurrentPosition(), "Function return value", "function");
  // The routine's type is a copy of its own, so turning the variable below into a reference does
  // not change the type that callers see.
  TSymbol* resultType = NewOwnedSymbol();
  resultType->CopyTypeFrom(*result);
  routine->TypeLink = resultType;
  // Arrays, records and other such results are not held in the variable: a second variable takes
  // its place, marked by reference and linked to a copy of the type.
  if (!IsSimpleOrPointer(result)) {
    TSymbol* byReference = NewResultVariable(routine);
    byReference->DeclLine = result->DeclLine;
    byReference->DeclColumn = result->DeclColumn;
    byReference->StorageClass = TStorageClass::_scAuto;
    TSymbol* referenced = NewOwnedSymbol();
    referenced->CopyTypeFrom(*result);
    byReference->TypeLink = referenced;
    byReference->ByReference = true;
    ResolveSymbolType(byReference);
    result = byReference;
  }
  // Placed in front of the locals that the body will declare.
  routine->FuncPart->Locals->insert(routine->FuncPart->Locals->begin(), result);
  result->SetVolatile(true);
  return ErrorCount - errors;
}

// Leaves the closing ")" as the current token.
int32_t TPascalCompiler::ParseParameterList(TSymbol* routine) {
  int32_t errors = 0;
  NextToken();
  const int32_t before = ErrorCount;
  // Stops at ")", at the null token, or as soon as a group has raised the error count, so a broken
  // list can't loop forever.
  while (FParser->Tokens(2).Text != ")" && FParser->Tokens(2).Kind != TTokenKind::tkNull &&
         ErrorCount == before) {
    bool byReference = false;
    if (FParser->Tokens(2).LowerText == "var") {
      NextToken();
      byReference = true;
    }
    if (FParser->Tokens(2).LowerText == "const") {
      NextToken();
      errors += ParseConstList(true);
    } else {
      errors += ParseVariableList(true, byReference);
    }
    // A group is followed by ")" or must be separated by ";". Expect returns true when the token
    // is not the one wanted.
    if (FParser->Tokens(2).Text != ")") {
      NextToken();
      if (Expect(";")) ++errors;
    }
  }
  NextToken();
  if (Expect(")")) ++errors;
  int64_t offset = 0;
  for (TSymbol* param : *routine->FuncPart->Params) {
    // Parameter x of routine Foo becomes "FARG_Foo_x". RegisterExternal lists parameters under
    // this name, so they stay apart between routines.
    param->AsmName = "FARG_" + routine->Name + "_" + param->Name;
    routine->Value = offset;
    offset += param->Size;
  }
  NoteRoutineHeading(routine);
  NoteRoutineDeclared(routine);
  return errors;
}

// The current token is the last one of the heading, the next is ";", and the word after it decides
// the form. The final ";" of an external, forward or interface form is left for the caller.
// WorkValue2 records the state: 2 is external, 1 is forward, -1 is a body still expected.
int32_t TPascalCompiler::ParseRoutineBody() {
  TSymbol* routine = FCurrentRoutine;
  // Copied, because the tokens move on below.
  const std::string after = FParser->Tokens(3).LowerText;
  if (after == "external") {
    NextToken();
    Expect(";");
    if (FImplementationReached)
      Error(73, CurrentPosition(), "external specifier is not allowed in implementation section");
    NextToken();
    FExternalRoutines.AddObject(routine->Name, routine);
    routine->WorkValue2 = 2;
    routine->ScopeEndLine = CurrentLine();
    routine->ScopeEndColumn = CurrentColumn();
    routine->StorageClass = TStorageClass::_scExtern;
    return 0;
  }
  if (after == "forward") {
    NextToken();
    Expect(";");
    NextToken();
    DeclareForward(routine);
    return 0;
  }
  // Programs and implementation parts need a body; a heading in the interface part of a unit falls
  // through and counts as a forward.
  if (!FUnitMode || FImplementationReached) {
    NextToken();
    Expect(";");
    AddRoutine(routine);
    // ParseDeclarations has to change this mark once it compiles the body. If it is still -1
    // afterwards, no body was found.
    routine->WorkValue2 = -1;
    const int32_t result = ParseDeclarations();
    if (routine->WorkValue2 == -1) {
      // After an error the declarations stop early: the body's absence is no fault of its own.
      if (ErrorCount == 0) {
        Error(4, NextPosition(), "begin", FParser->Tokens(2).Text);
        Error(73, NextPosition(), "Routine '" + routine->Name + "' is missing implementation");
      }
      return result + 1;
    }
    return result;
  }
  DeclareForward(routine);
  return 0;
}

// Interface headings are also kept in a list of their own, which FindInterfaceRoutine searches to
// decide whether the implementation is public. A second forward of a name keeps the first pending
// symbol.
void TPascalCompiler::DeclareForward(TSymbol* routine) {
  if (!FImplementationReached) FInterfaceRoutines.AddObject(routine->Name, routine);
  if (!PendingRoutine(FPendingForwardRoutines, routine->Name))
    FPendingForwardRoutines.AddObject(routine->Name, routine);
  routine->WorkValue2 = 1;
  routine->ScopeEndLine = CurrentLine();
  routine->ScopeEndColumn = CurrentColumn();
}

// The implementing symbol takes the place of a pending forward declaration, whose entry stays
// without a symbol (a name has at most one pending entry with a symbol, the latest).
void TPascalCompiler::ResolveForward(TSymbol* routine) {
  const int index = FPendingForwardRoutines.IndexOf(routine->Name);
  TSymbol* earlier = PendingRoutine(FPendingForwardRoutines, routine->Name);
  if (!earlier) return;
  // The name stays with a null object, so the search helpers skip it and a later forward of the
  // same name can be added.
  FPendingForwardRoutines.PutObject(index, nullptr);
  // Addresses taken before the implementation point at the forward symbol and are redirected, so
  // that they lead to the routine that has the body.
  for (int k = 0; k < FAddressTaken.Count(); ++k)
    if (FAddressTaken.Objects(k) == earlier || SameText(FAddressTaken[k], routine->Name))
      FAddressTaken.PutObject(k, routine);
}

// The interface declaration is preferred over a pending forward. It runs before the routine adds
// itself to those lists, so it compares with the earlier declaration. The return value is the
// running error total, so callers can rely only on zero or non-zero.
int32_t TPascalCompiler::CheckForwardPrototype(TSymbol* routine) {
  TSymbol* earlier = FindInterfaceRoutine(routine->Name);
  if (!earlier) earlier = PendingRoutine(FPendingForwardRoutines, routine->Name);
  if (earlier && earlier != routine && !SamePrototype(earlier, routine)) Error(62, CurrentPosition());
  return ErrorCount;
}

// The list holds the result code (-1 for none), one code per parameter, then the parameter space.
// A parameter whose type index is 3, in _msRx and by reference, gives 3 + 100 + 50 = 153. A symbol
// without a function type gives an empty list.
std::vector<int32_t> TPascalCompiler::PrototypeSignature(TSymbol* routine) {
  std::vector<int32_t> signature;
  TSymbol* function = FindFunctionType(routine);
  if (!function || !function->FuncPart) return signature;
  TSymbol* result = function->TypeLink;
  if (!result || ResolveSymbolType(result) == TSymbolTypeKind::_tkVoid)
    signature.push_back(-1);
  else
    signature.push_back(TypeIndexOf(result->TypeKind));
  for (TSymbol* param : *function->FuncPart->Params) {
    int32_t code = TypeIndexOf(ResolveSymbolType(param));
    if (param->MemorySpace == TMemorySpace::_msRx) code += 100;
    if (param->ByReference) code += 50;
    signature.push_back(code);
  }
  signature.push_back(static_cast<int32_t>(function->FuncPart->ParamSpace()));
  return signature;
}

// The signature compares only kinds, so two different record types look alike in it; SameType then
// compares the full types. Both symbols must have a function type.
bool TPascalCompiler::SamePrototype(TSymbol* a, TSymbol* b) {
  if (PrototypeSignature(a) != PrototypeSignature(b)) return false;
  const TSymbolList& first = *FindFunctionType(a)->FuncPart->Params;
  const TSymbolList& second = *FindFunctionType(b)->FuncPart->Params;
  if (first.size() != second.size()) return false;
  for (size_t i = 0; i < first.size(); ++i)
    if (!SameType(first[i], second[i])) return false;
  return true;
}

// An address set on the handler is tried first, then the routine's own absolute address, then the
// special names. A negative address means none. Routines that match none of these are left
// unchanged.
void TPascalCompiler::RegisterInterruptHandler(TSymbol* routine) {
  if (!FMcu || !routine->FuncPart) return;
  TFuncContent& part = *routine->FuncPart;
  const bool pic18 = McuFamily(FMcu) >= 2;
  // Reads the address when it is called, so VectorAddress must be set before each call.
  auto announce = [&] {
    Hint(21, CurrentPosition(),
         "interrupt handler (" + routine->Name + " at 0x" + Hex4(part.VectorAddress) + ")");
  };
  bool checkNames = true;
  if (part.VectorAddress >= 0) {
    if (FMcu->IsInterruptVector(part.VectorAddress))
      announce();
    else
      Error(73, CurrentPosition(), "invalid interrupt address: " + std::to_string(part.VectorAddress));
  } else if (routine->Address >= 0 && FMcu->IsInterruptVector(routine->Address)) {
    // The address moves over to the vector and is cleared on the routine, so it no longer counts
    // as an absolute placement.
    part.VectorAddress = routine->Address;
    routine->Address = -1;
    announce();
  } else {
    // The name itself supplies the address here, so the check of name against address below has
    // nothing to add.
    checkNames = false;
    if (SameText(routine->Name, "interrupt"))
      part.VectorAddress = pic18 ? 8 : 4;
    else if (pic18 && SameText(routine->Name, "interrupt_low"))
      part.VectorAddress = 24;
    if (part.VectorAddress >= 0) announce();
  }
  if (!checkNames) return;
  // A reserved name must sit at its own vector even if the address is a valid one: on a PIC18,
  // "interrupt" at 24 is refused and reported as 0x0018.
  const bool wrongHigh = SameText(routine->Name, "interrupt") && part.VectorAddress != (pic18 ? 8 : 4);
  const bool wrongLow = pic18 && SameText(routine->Name, "interrupt_low") && part.VectorAddress != 24;
  if (wrongHigh || wrongLow)
    Error(73, CurrentPosition(), "invalid interrupt address: 0x" + Hex4(part.VectorAddress));
}

}  // namespace vel
