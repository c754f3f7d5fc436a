// Declaration sections: the section chain, labels, constants, variables, specifiers,
// address clauses and the redeclaration check.
#include <algorithm>
#include <exception>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "platform/IntObject.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Specifier sets: bit k stands for const, code, volatile, data, rx, sfr, ldm, external,
// register, forward.
constexpr uint16_t GlobalVariableSpecifiers = 0x3FC;
// 0x7C is bits 2 to 6: volatile, data, rx, sfr and ldm. The global set 0x3FC adds bits 7 to 9, so
// external, register and forward are not open to locals.
constexpr uint16_t LocalVariableSpecifiers = 0x7C;
constexpr uint16_t ValueParameterSpecifiers = 0x4;
// 0x386 is bits 1, 2, 7, 8 and 9: code, volatile, external, register and forward.
constexpr uint16_t GlobalConstantSpecifiers = 0x386;
constexpr int32_t MaxVariableListErrors = 20;

bool IsSimpleConstantKind(TSymbolTypeKind kind) {
  return IsNumericOrCharKind(kind) || kind == TSymbolTypeKind::_tkBoolean;
}

// The last program memory address of the device; 0 when no device is known.
int64_t CodeAddressLimit(const TMcuInfoAbstract* mcu) {
  return mcu ? mcu->GetRomEnd() : 0;
}

// The last data address an absolute variable may name: the end of the banks, on enhanced
// PIC16 devices the whole space their indirect access reaches; 0 when no device is known.
int64_t DataAddressLimit(const TMcuInfoAbstract* mcu) {
  const auto* pic = dynamic_cast<const TMcuInfoPIC*>(mcu);
  if (!pic || pic->Banks.empty()) return 0;
  if (pic->Family == 1) return 0xFFFF;
  int64_t end = 0;
  // Takes the highest end, so the banks need no order: ends 0x7F, 0x1FF and 0xFF give 0x1FF.
  for (const TRange& bank : pic->Banks) end = std::max(end, bank.RangeEnd);
  return end;
}

}  // namespace

// ---- Section chain ----

int32_t TPascalCompiler::ParseDeclarations() {
  // Enters the section chain: labels, constants, types, variables, routines, main block. Each
  // level first runs the level below it, then loops while its own keyword comes next and runs the
  // lower levels again after each section. That lets sections repeat and mix, such as var, then
  // const, then var.
  if (FCurrentRoutine) FLabels->Prefix = FCurrentRoutine->AsmName;
  return ParseLabelSections();
}

int32_t TPascalCompiler::ParseLabelSections() {
  try {
    int32_t result = ParseConstSections();
    // Tokens(1) is the current token and Tokens(2) the one still to come, so the keyword is just
    // looked at here; the section parser takes it with its own NextToken.
    while (FParser->Tokens(2).LowerText == "label") {
      result = ParseLabelDeclaration();
      NextToken();
      Expect(";");
      // Added rather than assigned, so a failure in the label declaration is not lost when the
      // following sections succeed.
      result += ParseConstSections();
    }
    return result;
  } catch (const std::exception&) {
    return 1;
  }
}

int32_t TPascalCompiler::ParseConstSections() {
  try {
    int32_t result = ParseTypeSections();
    while (FParser->Tokens(2).LowerText == "const") {
      ParseConstSection();
      NextToken();
      Expect(";");
      result = ParseTypeSections();
    }
    return result;
  } catch (const std::exception&) {
    return 1;
  }
}

int32_t TPascalCompiler::ParseTypeSections() {
  try {
    int32_t result = ParseVarSections();
    while (FParser->Tokens(2).LowerText == "type") {
      ParseTypeSection();
      NextToken();
      Expect(";");
      result = ParseVarSections();
    }
    return result;
  } catch (const std::exception&) {
    return 1;
  }
}

int32_t TPascalCompiler::ParseVarSections() {
  // Variables and the levels below them are not parsed once an error exists. The 0 returned here
  // is not a sign of success; ErrorCount still holds the failure.
  if (ErrorCount > 0) return 0;
  try {
    int32_t result = ParseRoutineSections();
    while (ErrorCount == 0 && FParser->Tokens(2).LowerText == "var") {
      ParseVarSection();
      NextToken();
      Expect(";");
      result = ParseRoutineSections();
    }
    return result;
  } catch (const std::exception&) {
    return 1;
  }
}

int32_t TPascalCompiler::ParseRoutineSections() {
  try {
    int32_t result = ParseMainBlock();
    while (FParser->Tokens(2).LowerText == "procedure" || FParser->Tokens(2).LowerText == "function") {
      ParseRoutineGroup();
      NextToken();
      Expect(";");
      // A unit starts the whole chain again after a routine, from labels down; a program goes to
      // the main block and leaves further sections to the loops of the callers.
      result = FUnitMode ? ParseDeclarations() : ParseMainBlock();
    }
    return result;
  } catch (const std::exception&) {
    return 1;
  }
}

// ---- Labels ----

int32_t TPascalCompiler::ParseLabelDeclaration() {
  NextToken();  // "label"
  if (!FCurrentRoutine->FuncPart) FCurrentRoutine->FuncPart = std::make_unique<TFuncContent>();
  TStringList& names = *FCurrentRoutine->FuncPart->Labels;
  do {
    NextToken();
    const TToken token = FParser->Tokens(1);
    if (!token.IsIdentifier()) Error(1, CurrentPosition(), token.Text);
    const std::string lower = token.LowerText;
    // Names are kept in lower case, so Loop and LOOP are the same label and the second gives error
    // 14.
    if (names.IndexOf(lower) < 0) {
      const int32_t label = FCodeGen->LabelByName(token.Text);
      names.AddObject(lower, IntToObject(label));
      FLabels->PutObject(label, IntToObject(-1));
    } else {
      Error(14, CurrentPosition(), lower, FCurrentRoutine->DeclFile);
    }
    if (FParser->Tokens(2).Text != ",") break;
    NextToken();
  } while (true);
  return ErrorCount > 0 ? 1 : 0;
}

// ---- Symbols ----

TSymbol* TPascalCompiler::DeclareSymbol(std::string_view name, bool isParameter, bool isConstant) {
  TSymbol* symbol = NewOwnedSymbol();
  symbol->Name = name;
  const bool global = FGlobalLevel && !isParameter;
  if (global) {
    // A global count in a unit's implementation gets the encoded unit name in front of "_count";
    // in the interface, or outside unit mode, it is plain "_count". So a private global does not
    // take the assembler name of a public one.
    const std::string prefix = FImplementationReached && FUnitMode ? EncodeUnitName(FFileNameNoExt) : "";
    symbol->AsmName = prefix + "_" + std::string(name);
    symbol->ScopeClass = TScopeClass::_scpGlobal;
  } else if (isParameter) {
    symbol->ScopeClass = TScopeClass::_scpParameter;
    symbol->Owner = FCurrentRoutine;
  } else {
    // A local i in routine Foo becomes "Foo_i". Parameters get no AsmName here.
    symbol->AsmName = (FCurrentRoutine ? FCurrentRoutine->Name : std::string()) + "_" + std::string(name);
    symbol->ScopeClass = TScopeClass::_scpLocal;
    symbol->Owner = FCurrentRoutine;
  }
  symbol->DeclLine = CurrentLine();
  symbol->DeclColumn = CurrentColumn();
  symbol->DeclFile = FCurrentFileName;
  if (FCurrentRoutine) {
    symbol->ScopeStartLine = FCurrentRoutine->ScopeStartLine;
    symbol->ScopeStartColumn = FCurrentRoutine->ScopeStartColumn;
    symbol->ScopeEndLine = FCurrentRoutine->ScopeEndLine;
    symbol->ScopeEndColumn = FCurrentRoutine->ScopeEndColumn;
  }
  symbol->IsPublic = !FImplementationReached;
  symbol->SetKind(isConstant ? TSymbolKind::_skConstant : TSymbolKind::_skVariable);
  return symbol;
}

void TPascalCompiler::ApplyQualifier(int32_t code, TQualifierRecord& record) {
  // Code 1 is const and 2 is volatile. Given together in either order they merge into const
  // volatile, and repeating one leaves the qualifier as it is.
  if (code == 1) {
    if (record.Qualifier == TTypeQualifier::_tqNone)
      record.Qualifier = TTypeQualifier::_tqConst;
    else if (record.Qualifier == TTypeQualifier::_tqVolatile)
      record.Qualifier = TTypeQualifier::_tqConstVolatile;
    // const also implies code memory: an unset space becomes code, code stays, and another space
    // chosen before it is error 77.
    if (record.MemorySpace == TMemorySpace::_msNone)
      record.MemorySpace = TMemorySpace::_msCode;
    else if (record.MemorySpace != TMemorySpace::_msCode)
      Error(77, CurrentPosition());
  } else if (code == 2) {
    if (record.Qualifier == TTypeQualifier::_tqNone)
      record.Qualifier = TTypeQualifier::_tqVolatile;
    else if (record.Qualifier == TTypeQualifier::_tqConst)
      record.Qualifier = TTypeQualifier::_tqConstVolatile;
  }
}

// SetQualifiers stores the parsed specifiers, then globals get their final assembler name and
// other symbols their storage class. JoinScope reads the storage class, so it has to come after
// this call.
void TPascalCompiler::ApplySpecifiers(TSymbol* symbol, const TQualifierRecord& record) {
  SetQualifiers(symbol, record);
  const bool isVolatile =
      record.Qualifier == TTypeQualifier::_tqVolatile || record.Qualifier == TTypeQualifier::_tqConstVolatile;
  if (symbol->ScopeClass == TScopeClass::_scpGlobal) {
    // These names go out without the underscore, so a global sfr PORTB declared in the interface
    // is "PORTB", not "_PORTB". Once the implementation is reached, rx and sfr need external for
    // this, while register storage is enough anywhere.
    const bool registerName =
        record.StorageClass == TStorageClass::_scRegister ||
        ((record.MemorySpace == TMemorySpace::_msRx || record.MemorySpace == TMemorySpace::_msSfr) &&
         (!FImplementationReached || record.StorageClass == TStorageClass::_scExtern));
    if (registerName)
      symbol->AsmName = symbol->Name;
    else if (record.StorageClass == TStorageClass::_scExtern)
      symbol->AsmName = "_" + symbol->Name;  // defined elsewhere: never the unit's private name
    if (isVolatile) symbol->SetVolatile(true);
    return;
  }
  if (isVolatile) symbol->SetVolatile(true);
  if (symbol->Kind == TSymbolKind::_skVariable && symbol->ScopeClass != TScopeClass::_scpParameter) {
    // A local variable in a space other than data, or with an address, becomes static; a plain one
    // is automatic. A negative Address means none was given.
    const bool placed =
        (record.MemorySpace != TMemorySpace::_msNone && record.MemorySpace != TMemorySpace::_msData) ||
        symbol->Address >= 0;
    symbol->StorageClass = placed ? TStorageClass::_scStatic : TStorageClass::_scAuto;
  } else if (symbol->Kind == TSymbolKind::_skVariable) {
    symbol->StorageClass = TStorageClass::_scAuto;
  } else if (symbol->ScopeClass != TScopeClass::_scpLocal) {
    symbol->StorageClass = TStorageClass::_scAuto;
  }
}

// Looks the name up among built-in types, global symbols and local symbols, and returns true if
// one of them clashes with it. With report set, each clash gives its own error 14 at the position
// where symbol was declared.
bool TPascalCompiler::CheckRedeclaration(TSymbol* symbol, bool report) {
  const bool quiet = FQuietLookup;
  FQuietLookup = true;
  const bool function = symbol->TypeKind == TSymbolTypeKind::_tkFunction;
  const bool global = symbol->ScopeClass == TScopeClass::_scpGlobal;
  bool taken = false;
  auto reportTaken = [&](const TSymbol* found) {
    taken = true;
    if (report)
      Error(14, PackPosition(symbol->DeclLine, symbol->DeclColumn), symbol->Name,
            found ? found->DeclFile : "");
  };
  if (TSymbol* type = FindBuiltinType(symbol->Name)) reportTaken(type);
  if (TSymbol* routine = FindGlobalSymbol(symbol->Name, false)) {
    // A WorkValue2 of 1 marks a forward declaration; a function may complete such a routine, but
    // another kind of symbol may not reuse its name.
    const bool forward = routine->WorkValue2 == 1;
    if (!(function && forward)) reportTaken(routine);
  }
  if (TSymbol* found = FindLocalSymbol(symbol->Name, symbol)) {
    const bool foundGlobal = found->ScopeClass == TScopeClass::_scpGlobal;
    const bool foundForward = found->WorkValue2 == 1;
    bool clash = function;
    // Two globals clash in this lookup if either uses its bare name in assembler or both assembler
    // names agree. A public "_count" and a private count with a unit prefix therefore pass this
    // test.
    if (!clash && global && foundGlobal && !foundForward)
      clash = SameText(found->Name, found->AsmName) || SameText(symbol->Name, symbol->AsmName) ||
              SameText(found->AsmName, symbol->AsmName);
    // Locals and parameters clash just within the same owner, so two routines can each have an i.
    if (!clash && !global &&
        (found->ScopeClass == TScopeClass::_scpLocal || found->ScopeClass == TScopeClass::_scpParameter) &&
        !foundForward && found->Owner == symbol->Owner)
      clash = true;
    if (clash) reportTaken(found);
  }
  FQuietLookup = quiet;
  return taken;
}

// ---- Address constants ----

TSymbol* TPascalCompiler::ParseAddressConstant(int32_t alignment) {
  TSymbol* value = ParseExpression(nullptr);
  if (!value) {
    Error(4, CurrentPosition(), "constant", FParser->Tokens(1).Text);
    return nullptr;
  }
  if (!HasConstValue(value)) {
    Error(4, CurrentPosition(), "constant", value->Name);
    return nullptr;
  }
  const auto kind = static_cast<uint8_t>(value->TypeKind);
  // Compares enum positions, so it holds while the kinds from _tkByte to _tkLongint are all
  // integer kinds; another kind placed between them would be accepted as an address.
  const bool integral = (kind >= static_cast<uint8_t>(TSymbolTypeKind::_tkByte) &&
                         kind <= static_cast<uint8_t>(TSymbolTypeKind::_tkLongint)) ||
                        value->TypeKind == TSymbolTypeKind::_tkChar;
  if (!integral) {
    Error(4, CurrentPosition(), "integral constant", TypeKindName(value->TypeKind) + " constant");
    return nullptr;
  }
  if (value->Value < 0) {
    Error(4, CurrentPosition(), "positive constant", "negative constant [" + value->Name + "]");
    return nullptr;
  }
  // An alignment of 0 skips the test, which also avoids a division by zero; with alignment 2 the
  // address 257 is refused.
  if (alignment > 0 && value->Value % alignment != 0) {
    Error(73, CurrentPosition(), "Bad address alignment");
    return nullptr;
  }
  return value;
}

// Returns the checked address, or -1, which callers read as no address. The code flag picks
// program or data memory for the upper limit. The limit itself is still valid: with 0x1FFF, the
// value 0x2000 is the first refused. A limit of 0 turns the test off.
int64_t TPascalCompiler::ParseAddressValue(int32_t alignment, bool code) {
  TSymbol* value = ParseAddressConstant(alignment);
  if (!value) return -1;
  const int64_t limit = code ? CodeAddressLimit(FMcu) : DataAddressLimit(FMcu);
  if (limit > 0 && value->Value > limit) {
    Error(5, CurrentPosition(), IntToStr(value->Value));
    return -1;
  }
  return value->Value;
}

// ---- Constants ----

int32_t TPascalCompiler::ParseConstSection() {
  NextToken();  // "const"
  return ParseConstList(false);
}

// A "forward" declaration waits in the pending list; the full one must have the same type.
void TPascalCompiler::MatchForward(TSymbol* symbol, bool isParameter, std::string_view what) {
  const int pending = FPendingForwards.IndexOf(symbol->Name);
  auto compare = [&] {
    auto* earlier = static_cast<TSymbol*>(FPendingForwards.Objects(pending));
    if (earlier && !SameType(earlier, symbol))
      Error(73, PackPosition(symbol->DeclLine, symbol->DeclColumn),
            std::string(what) + symbol->Name + "' differs from previous forward declaration in line " +
                IntToStr(earlier->DeclLine));
  };
  if (FSpecifiers.Forward) {
    // CheckRedeclaration reads this mark. The first forward enters the pending list; a repeated
    // one is just compared with it.
    symbol->WorkValue2 = 1;
    if (pending < 0)
      FPendingForwards.AddObject(symbol->Name, symbol);
    else
      compare();
  } else if (FGlobalLevel && !isParameter &&
             FSpecifiers.Qualifiers.StorageClass != TStorageClass::_scExtern && pending >= 0) {
    // The full declaration settles the forward. The comparison has to come before Delete, because
    // it reads the entry at that index. External, local and parameter declarations leave the entry
    // pending.
    compare();
    FPendingForwards.Delete(pending);
  }
}

// Puts the symbol into its list: external globals, other globals, or the current routine's
// parameters or locals. FuncPart must already exist for the last two; the list parsers create it
// before their loop.
void TPascalCompiler::JoinScope(TSymbol* symbol, bool isParameter) {
  if (FGlobalLevel && !isParameter) {
    if (symbol->StorageClass == TStorageClass::_scExtern)
      FExternalGlobals.AddObject(symbol->Name, symbol);
    else
      FGlobals.AddObject(symbol->Name, symbol);
  } else if (isParameter) {
    FCurrentRoutine->FuncPart->Params->push_back(symbol);
  } else {
    FCurrentRoutine->FuncPart->Locals->push_back(symbol);
  }
}

// ";" ends a declaration; returns true when the list ends here.
bool TPascalCompiler::EndOfDeclaration(bool isParameter) {
  // When this returns true, the ";" or ")" is still the next token and is left to the caller. In a
  // const or var section, ";" followed by an identifier means another declaration: the ";" is
  // taken and the list goes on.
  const TToken& next = FParser->Tokens(2);
  if (next.Text == ";") {
    if (!FParser->Tokens(3).IsIdentifier() || isParameter) return true;
    NextToken();
  } else if (next.IsIdentifier()) {
    // An identifier where ";" belongs is made the current token, so that Expect finds the ";"
    // missing.
    NextToken();
    Expect(";");
  }
  return isParameter && FParser->Tokens(2).Text == ")";
}

// Parses one declaration per turn: name, then "= value" or ": type" through ParseTypedConstant,
// then specifiers, the scope list, an optional address and the redeclaration check. It also serves
// const parameters, which take no value. FConstSection stays set for the whole list and is cleared
// after a break and a caught exception alike.
int32_t TPascalCompiler::ParseConstList(bool isParameter) {
  FConstSection = true;
  if (!FCurrentRoutine->FuncPart) FCurrentRoutine->FuncPart = std::make_unique<TFuncContent>();
  int32_t result = 0;
  try {
    for (;;) {
      if (FParser->Tokens(2).IsKeyword()) break;
      NextToken();
      if (!FParser->Tokens(1).IsIdentifier()) {
        Error(1, CurrentPosition(), FParser->Tokens(1).Text);
        result = 1;
        break;
      }
      TSymbol* symbol = DeclareSymbol(FParser->Tokens(1).Text, isParameter, true);
      NextToken();
      bool initialised = false;
      if (FParser->Tokens(1).Text != ":") {
        if (isParameter) {
          Expect(":");
          result = 1;
          break;
        }
        // Only this declaration's own "=" decides; an earlier error elsewhere does not.
        if (Expect("=")) {
          Error(73, CurrentPosition(), "Untyped constants must have values specified");
          result = 1;
          break;
        }
        const std::string valueText = FParser->Tokens(2).Text;
        initialised = true;
        const int32_t errors = ErrorCount;
        TSymbol* value = ParseExpression(nullptr);
        if (value && !value->IsConst())
          Error(4, CurrentPosition(), "constant expression", "complex expression");
        if (!value) {
          // An expression that reported its own error is not reported again.
          if (ErrorCount == errors) Error(37, CurrentPosition(), valueText);
          result = 1;
          break;
        }
        // An untyped constant takes its type from the value. Kind, qualifier and memory space are
        // set after the copy, so the copy cannot override them.
        symbol->CopyTypeFrom(*value);
        symbol->Value = value->Value;
        symbol->SetKind(TSymbolKind::_skConstant);
        symbol->Qualifier = TTypeQualifier::_tqConst;
        symbol->MemorySpace = TMemorySpace::_msCode;
        // The constant gets a list of its own, but the symbols in it are the same ones the value
        // refers to.
        if (value->InitValues) symbol->InitValues = std::make_unique<TSymbolList>(*value->InitValues);
      } else if (ParseTypedConstant(symbol, isParameter, initialised) != 0) {
        result = 1;
        break;
      }

      // Taken before the specifiers are read, so that a missing "=" found further down is reported
      // at the place where it belongs.
      const TPosition remembered = NextPosition();
      const std::string rememberedText = FParser->Tokens(2).Text;
      FSpecifiers.Clear();
      FSpecifiers.Qualifiers = QualifiersOf(symbol);
      const bool variable = symbol->Kind == TSymbolKind::_skVariable;
      const uint16_t allowed = isParameter ? ValueParameterSpecifiers
                               : FGlobalLevel
                                   ? (variable ? GlobalVariableSpecifiers : GlobalConstantSpecifiers)
                                   : (variable ? LocalVariableSpecifiers : ValueParameterSpecifiers);
      std::string stopWord;
      ParseMemorySpecifier(FSpecifiers, allowed, stopWord, 1);
      MatchForward(symbol, isParameter, "Constant '");
      ApplySpecifiers(symbol, FSpecifiers.Qualifiers);
      JoinScope(symbol, isParameter);

      if (!isParameter) {
        const std::string keyword = symbol->TypeKind == TSymbolTypeKind::_tkPointer ? "absolute" : "org";
        // Tokens(2) is the ";" here, as in "= (1, 2); org 256;". Pointers use absolute as their
        // keyword, other kinds org.
        if (FParser->Tokens(3).LowerText == keyword) {
          NextToken();
          Expect(";");
          NextToken();
          if (!IsAggregateKind(symbol->TypeKind)) {
            Error(52, CurrentPosition());
          } else {
            const int64_t address = ParseAddressValue(symbol->Alignment, true);
            if (address >= 0) symbol->Address = static_cast<int32_t>(address);
            if (FParser->Tokens(3).LowerText == "begin" && !FUnitMode && FCurrentRoutine == FModuleRoutine)
              Hint(21, CurrentPosition(), "Org for main procedure must be placed after main begin");
          }
        }
      }
      // An external constant may lack a value and is not checked against earlier names, but it
      // cannot have an address.
      if (symbol->StorageClass != TStorageClass::_scExtern) {
        CheckRedeclaration(symbol, true);
        if (!initialised && !isParameter && symbol->Kind == TSymbolKind::_skConstant)
          Error(4, remembered, "=", rememberedText);
      } else if (symbol->Address >= 0) {
        Error(77, CurrentPosition());
      }
      if (symbol->Placement == 0) symbol->Placement = variable ? 2 : 1;
      if (EndOfDeclaration(isParameter)) break;
      if (ErrorCount > 0) {
        result = 1;
        break;
      }
    }
  } catch (const std::exception&) {
    result = 1;
  }
  FConstSection = false;
  return result;
}

// The typed part of a constant declaration after its ":"; 0 on success.
int32_t TPascalCompiler::ParseTypedConstant(TSymbol* symbol, bool isParameter, bool& initialised) {
  // Simple kinds take one expression, converted to the declared type; other kinds take an
  // initializer list whose scalars are counted. The initialised flag tells the caller whether an
  // "=" was met: leaving it out still returns 0, and ParseConstList decides if that is an error.
  FSpecifiers.Clear();
  if (!isParameter) {
    FSpecifiers.Qualifiers.Qualifier = TTypeQualifier::_tqConst;
    FSpecifiers.Qualifiers.MemorySpace = TMemorySpace::_msCode;
  }
  TSymbol* slot = symbol;
  TSymbol* type = ParseTypeDefinition(slot, nullptr);
  if (symbol->TypeKind == TSymbolTypeKind::_tkFunction) Error(65, CurrentPosition(), "Constant", "function");
  // A const parameter becomes a variable with Assignable off, and ParseConstList then treats it as
  // a variable when it picks the placement.
  if (isParameter && symbol->Kind != TSymbolKind::_skVariable) {
    symbol->SetKind(TSymbolKind::_skVariable);
    symbol->Assignable = false;
  }
  if (IsBitKind(symbol->TypeKind)) Error(65, CurrentPosition(), "Constant", "sbit or bit");
  if (!type) {
    Error(37, CurrentPosition(), FParser->Tokens(1).Text);
    return 1;
  }
  // A type whose AsmName contains "?fake_" goes the initializer list way even if its kind is
  // simple.
  const bool fake = Pos("?fake_", type->AsmName) > 0;
  if (!fake && IsSimpleConstantKind(symbol->TypeKind)) {
    if (isParameter || symbol->IsPointer) {
      symbol->TypeLink = type;
      return 0;
    }
    if (FParser->Tokens(2).Text != "=") return 0;
    NextToken();
    Expect("=");
    initialised = true;
    TSymbol* value = ParseExpression(nullptr);
    if (ErrorCount > 0) return 1;
    if (!HasConstValue(value)) {
      Error(4, CurrentPosition(), "compile time known constant", value ? value->Name : "");
      return 1;
    }
    if (!CheckTypeCompatibility(value, symbol)) {
      if (IsSimpleConstantKind(value->TypeKind))
        Error(5, CurrentPosition(), value->Name + " to \"" + TypeKindName(symbol->TypeKind) + "\"");
      else
        Error(27, CurrentPosition(), TypeKindName(value->TypeKind), TypeKindName(symbol->TypeKind));
    }
    if (ErrorCount > 0) return 1;
    // Just the converted number is kept; the symbol's declared type stays as parsed.
    TSymbol* converted = ConvertConstant(value, symbol);
    if (converted) symbol->Value = converted->Value;
    return 0;
  }
  if (isParameter && symbol->TypeKind != TSymbolTypeKind::_tkPointer) {
    Error(65, CurrentPosition(), "Function argument", "const " + TypeKindName(symbol->TypeKind));
    return 1;
  }
  if (FParser->Tokens(2).Text != "=") return 0;
  NextToken();
  Expect("=");
  initialised = true;
  if (symbol->TypeKind == TSymbolTypeKind::_tkPointer)
    HintIfEnabled(20, CurrentPosition(), "Init value for pointers is ignored");
  if (!symbol->InitValues) symbol->InitValues = std::make_unique<TSymbolList>();
  int32_t count = 0;
  ParseConstInitializer(symbol, symbol, *symbol->InitValues, count);
  if (ErrorCount > 0) return 1;
  // A type of 4 scalars with 3 values gives hint 17 with 1 missing and 4 expected; with 5 values
  // it is error 59.
  const int32_t n = GetScalarCount(symbol);
  if (n < count)
    Error(59, CurrentPosition(), IntToStr(n));
  else if (n > count)
    HintIfEnabled(17, CurrentPosition(), IntToStr(n - count), IntToStr(n));
  return 0;
}

// ---- Variables ----

int32_t TPascalCompiler::ParseVarSection() {
  NextToken();  // "var"
  return ParseVariableList(false, false);
}

// Reads an address written directly after one name, before the type, as in "a absolute 32, b:
// byte", where the clause belongs to a alone.
void TPascalCompiler::ParseAbsoluteClause(TSymbol* symbol) {
  if (FParser->Tokens(2).LowerText != "absolute") return;
  NextToken();
  const int64_t address = ParseAddressValue(symbol->Alignment, false);
  if (address >= 0) symbol->Address = static_cast<int32_t>(address);
}

// Handles groups such as "a, b, c: word". The names are declared first, the type and specifiers
// are parsed into c, the last, and a and b then copy them from it.
int32_t TPascalCompiler::ParseVariableList(bool isParameter, bool byReference) {
  if (!FCurrentRoutine->FuncPart) FCurrentRoutine->FuncPart = std::make_unique<TFuncContent>();
  TSymbolList group;
  try {
    for (;;) {
      group.clear();
      if (FParser->Tokens(2).IsKeyword()) break;
      NextToken();
      if (!FParser->Tokens(1).IsIdentifier()) {
        Error(1, CurrentPosition(), FParser->Tokens(1).Text);
        break;
      }
      auto declare = [&] {
        TSymbol* symbol = DeclareSymbol(FParser->Tokens(1).Text, isParameter, false);
        if (byReference) symbol->ByReference = true;
        group.push_back(symbol);
        if (!isParameter) ParseAbsoluteClause(symbol);
      };
      declare();
      while (FParser->Tokens(2).Text == ",") {
        NextToken();
        NextToken();
        if (!FParser->Tokens(1).IsIdentifier()) {
          Error(1, CurrentPosition(), FParser->Tokens(1).Text);
          break;
        }
        declare();
      }
      NextToken();
      Expect(":");
      TSymbol* last = group.back();
      group.pop_back();
      FOpenString = isParameter && byReference;
      FSpecifiers.Clear();
      TSymbol* slot = last;
      ParseTypeDefinition(slot, nullptr);
      FOpenString = false;
      group.push_back(last);

      if (isParameter && !byReference && IsAggregateKind(last->TypeKind)) Error(43, CurrentPosition());
      if (isParameter && IsBitKind(last->TypeKind)) Error(65, CurrentPosition(), "Parameter", "sbit or bit");
      if (last->TypeKind == TSymbolTypeKind::_tkFunction)
        Error(65, CurrentPosition(), "Variable", "function");
      // The group shares one type, so the size of last decides for the others too: a local of
      // 65536 or more is reported once per name.
      if (!isParameter && !FGlobalLevel && SizeOfSymbol(last, last->TypeKind) >= 65536)
        for (TSymbol* symbol : group)
          Error(69, PackPosition(symbol->DeclLine, symbol->DeclColumn), symbol->Name);

      int64_t groupAddress = -1;
      bool groupClause = false;
      // A clause after the type, as in "a, b: byte; absolute 32", applies to the whole group, so a
      // and b share address 32. A name with an address of its own keeps it.
      if (!isParameter && FParser->Tokens(3).LowerText == "absolute") {
        NextToken();
        Expect(";");
        NextToken();
        groupClause = true;
        groupAddress = ParseAddressValue(last->Alignment, false);
        if (groupAddress >= 0 && last->Address < 0) last->Address = static_cast<int32_t>(groupAddress);
      }
      FSpecifiers.Clear();
      FSpecifiers.Qualifiers = QualifiersOf(last);
      const uint16_t allowed = isParameter
                                   ? (byReference ? LocalVariableSpecifiers : ValueParameterSpecifiers)
                               : FGlobalLevel ? GlobalVariableSpecifiers
                                              : LocalVariableSpecifiers;
      std::string stopWord;
      ParseMemorySpecifier(FSpecifiers, allowed, stopWord, 1);
      // The clause may also come after the specifiers; it is read here unless one was already
      // taken above.
      if (!isParameter && !groupClause && FParser->Tokens(3).LowerText == "absolute") {
        NextToken();
        Expect(";");
        NextToken();
        const int64_t address = ParseAddressValue(last->Alignment, false);
        if (address >= 0 && last->Address < 0) last->Address = static_cast<int32_t>(address);
      }
      MatchForward(last, isParameter, "Variable '");
      ApplySpecifiers(last, FSpecifiers.Qualifiers);
      if (last->MemorySpace == TMemorySpace::_msNone) last->MemorySpace = TMemorySpace::_msData;
      // Each place where an address can be written has been read by now, so the ldm conversion
      // works on the final banked value.
      if (last->MemorySpace == TMemorySpace::_msLdm && last->Address >= 0)
        last->Address = BankedToLinearAddress(last->Address);

      if (last->StorageClass == TStorageClass::_scExtern) {
        if (last->Address >= 0) Error(77, CurrentPosition());
        if (last->TypeKind == TSymbolTypeKind::_tkSbit && FSpecifiers.AtTarget)
          Error(4, CurrentPosition(), "", "external");
      } else {
        // DeclareSymbol leaves Owner null for a global, and a global sbit needs an address.
        // Without one, "at" is demanded as the next token and error 67 names the symbol.
        if (last->TypeKind == TSymbolTypeKind::_tkSbit && !last->Owner && last->Address < 0) {
          NextToken();
          Expect("at");
          Error(67, CurrentPosition(), last->Name);
        }
        for (TSymbol* symbol : group) CheckRedeclaration(symbol, true);
      }

      // Once an error exists, no further name joins a scope; the loop goes on to find more errors
      // until MaxVariableListErrors is passed.
      if (ErrorCount == 0) {
        for (TSymbol* symbol : group) {
          if (symbol != last) {
            symbol->CopyTypeFrom(*last);
            // Each name needs its own call, since the assembler name can depend on the symbol's
            // own name and not on that of last.
            ApplySpecifiers(symbol, QualifiersOf(last));
          }
          if (groupClause && groupAddress >= 0 && symbol->Address < 0)
            symbol->Address = static_cast<int32_t>(groupAddress);
          JoinScope(symbol, isParameter);
        }
      }
      if (EndOfDeclaration(isParameter)) break;
      if (ErrorCount > MaxVariableListErrors) break;
    }
  } catch (const std::exception&) {
    return 1;
  }
  return ErrorCount > 0 ? 1 : 0;
}

}  // namespace vel
