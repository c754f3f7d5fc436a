// Built-in routines of the base compiler: the dispatch to their handlers, and the built-ins that
// yield constants or settings (sizeof, versions, dates, clocks, placement and call lists).
#include <cmath>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "platform/IntObject.h"

namespace vel {

namespace {

constexpr const char* CompilerVersion = "7.3.0";

std::string Hex4Digits(int64_t value) {
  std::ostringstream text;
  // The width is a minimum: 0x1F becomes 001F, while 0x12345 keeps its five digits.
  text << std::uppercase << std::hex << std::setw(4) << std::setfill('0') << value;
  return text.str();
}

// The current date and time in the format of the user's locale.
std::string CurrentDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) throw std::runtime_error("no local time");
  std::ostringstream text;
  // Constructing the locale throws a runtime_error if the environment names one that is not
  // installed. BuiltinGetDateTime catches this along with the errors thrown here and reports error
  // 53.
  text.imbue(std::locale(""));
  text << std::put_time(&local, "%x %X");
  if (!text) throw std::runtime_error("no date format");
  return text.str();
}

}  // namespace

bool TPascalCompiler::IsBuiltinRoutine(std::string_view name) {
  return FBuiltinNames.IndexOf(name) >= 0;
}

// Decides between a built-in and a user routine of the same name. Names below FOwnBuiltinCount
// give way to a declared routine; those from that index on stay built in. With a count of 10, a
// declared routine hides entry 3 but not entry 12.
bool TPascalCompiler::CallsBuiltin(std::string_view name) {
  if (!IsBuiltinRoutine(name)) return false;
  const int index = FBuiltinNames.IndexOf(name);
  return index < 0 || static_cast<size_t>(index) >= FOwnBuiltinCount || !IsDeclaredRoutine(name);
}

TSymbol* TPascalCompiler::CallBuiltinRoutine(TSymbol* /*expected*/) {
  const std::string name = NextToken();
  // FBuiltinNames and FBuiltinHandlers are parallel: the index of a name selects its handler, so
  // both must be filled in the same order. The upper bound catches a name that has no handler.
  const int index = FBuiltinNames.IndexOf(name);
  if (index < 0 || static_cast<size_t>(index) >= FBuiltinHandlers.size()) {
    Error(3, CurrentPosition(), FParser->Tokens(1).Text);
    return nullptr;
  }
  TSymbol* result = (this->*FBuiltinHandlers[static_cast<size_t>(index)])();
  // Null may mean an error or a built-in that is a statement, and is passed on either way. Only a
  // real result can be followed by selectors.
  return result ? ParseSelectors(result) : nullptr;
}

// ---- Argument pieces ----

TSymbol* TPascalCompiler::ParseBuiltinArgument() {
  NextToken();
  if (Expect("(")) return nullptr;
  TSymbol* value = ParseExpression(nullptr);
  // The closing parenthesis is read even if the expression failed. A null result therefore covers
  // both a bad argument and bad parentheses.
  NextToken();
  if (Expect(")")) return nullptr;
  return value;
}

bool TPascalCompiler::SkipEmptyArguments() {
  // Token 1 is the current one and token 2 the next, so this looks ahead without consuming.
  // GetVersion and GetVersion() are both accepted, but anything between the parentheses fails.
  if (FParser->Tokens(2).Text != "(") return true;
  NextToken();
  NextToken();
  return !Expect(")");
}

// ---- Constants ----

TSymbol* TPascalCompiler::BuiltinSizeOf() {
  NextToken();
  if (Expect("(")) return nullptr;
  // The argument may be a type name or an expression, so lookups stay quiet while both are tried.
  // The flag is restored before errors are reported below.
  const bool quiet = FQuietLookup;
  FQuietLookup = true;
  TSymbol* argument = nullptr;
  if (FParser->Tokens(2).Text != ")") {
    // Type names are tried first, because they are not expressions. Only the name token is
    // consumed here, leaving the closing parenthesis for the check below.
    argument = FindBuiltinType(FParser->Tokens(2).Text);
    if (argument)
      NextToken();
    else
      argument = ParseExpression(nullptr);
  }
  FQuietLookup = quiet;
  if (!argument) {
    // Covers empty parentheses and unknown names, but stays silent if the expression has already
    // reported an error.
    if (ErrorCount == 0) Error(3, CurrentPosition(), FParser->Tokens(1).Text);
    return nullptr;
  }
  NextToken();
  if (Expect(")")) return nullptr;
  // For a by-reference argument the size of the referenced object counts, not that of the
  // reference.
  TSymbol* sized = argument->ByReference && argument->TypeLink ? argument->TypeLink : argument;
  ResolveSymbolType(sized);
  return NewIntegerConstant(sized->Size);
}

TSymbol* TPascalCompiler::BuiltinGetVersion() {
  if (!SkipEmptyArguments()) return nullptr;
  return NewStringConstant(CompilerVersion);
}

TSymbol* TPascalCompiler::BuiltinGetDateTime() {
  if (!SkipEmptyArguments() || ErrorCount > 0) return nullptr;
  try {
    return NewStringConstant(CurrentDateTime());
  } catch (const std::exception&) {
    Error(53, CurrentPosition());
    return nullptr;
  }
}

TSymbol* TPascalCompiler::BuiltinClockKHz() {
  if (!SkipEmptyArguments()) return nullptr;
  FClockUsed = true;
  // Clock is in MHz, and the result is rounded to a whole number: 7.3728 gives 7373 here and 7 in
  // BuiltinClockMHz. Under the default rounding mode halves go to the even neighbour, so 2.5 MHz
  // yields 2.
  return NewIntegerConstant(static_cast<int64_t>(std::nearbyint(Clock * 1000)));
}

TSymbol* TPascalCompiler::BuiltinClockMHz() {
  if (!SkipEmptyArguments()) return nullptr;
  FClockUsed = true;
  return NewIntegerConstant(static_cast<int64_t>(std::nearbyint(Clock)));
}

TSymbol* TPascalCompiler::BuiltinExit() {
  CompileExit();
  return nullptr;
}

// ---- Placement ----

TSymbol* TPascalCompiler::BuiltinSetOrg() {
  NextToken();
  if (Expect("(")) return nullptr;
  // The routine's name is taken as a bare token, since parsing it as an expression could treat it
  // as a call.
  NextToken();
  const std::string name = FParser->Tokens(1).Text;
  TSymbol* routine = FindGlobalSymbol(name, false);
  if (!routine) {
    Error(3, CurrentPosition(), name);
    return nullptr;
  }
  NextToken();
  if (Expect(",")) return nullptr;
  TSymbol* address = ParseExpression(nullptr);
  NextToken();
  if (Expect(")") || !address) return nullptr;
  // The address must be known now, since it is stored at compile time. Value, kind and sign are
  // tested in turn before anything is recorded; zero is accepted.
  if (!HasConstValue(address)) {
    Error(4, CurrentPosition(), address->Name, "constant");
    return nullptr;
  }
  if (!IsIntegralKind(ResolveSymbolType(address))) {
    Error(4, CurrentPosition(), TypeKindName(address->TypeKind) + " constant", "integral constant");
    return nullptr;
  }
  const int64_t value = address->GetValue();
  if (value < 0) {
    Error(4, CurrentPosition(), "negative constant", "positive constant");
    return nullptr;
  }
  routine->Address = static_cast<int32_t>(value);
  // The origin is kept twice, on the symbol and by name in FRoutineOrigins, so a change to one
  // must be made to the other.
  FRoutineOrigins.AddObject(routine->Name, IntToObject(value));
  // This is only a hint: the origin has already been stored. It appears when a routine that has a
  // vector address is itself placed on an interrupt vector.
  if (routine->FuncPart && routine->FuncPart->VectorAddress >= 0 && FMcu && FMcu->IsInterruptVector(value))
    Hint(21, CurrentPosition(), "interrupt handler (" + routine->Name + " at 0x" + Hex4Digits(value) + ")");
  return nullptr;
}

// Writes the setting only after every check has passed, so a rejected argument leaves the earlier
// value in place. Null is returned in all cases, because these built-ins are statements.
TSymbol* TPascalCompiler::StoreAddressSetting(int64_t& setting) {
  TSymbol* value = ParseBuiltinArgument();
  if (!value) return nullptr;
  if (!HasConstValue(value)) {
    Error(4, CurrentPosition(), "complex expression", "constant expression");
    return nullptr;
  }
  if (value->GetValue() < 0) {
    Error(5, CurrentPosition(), value->Name + ". Argument must be greater than or equal to 0.");
    return nullptr;
  }
  setting = value->GetValue();
  return nullptr;
}

TSymbol* TPascalCompiler::BuiltinOrgAll() {
  return StoreAddressSetting(FOrgAllAddress);
}

TSymbol* TPascalCompiler::BuiltinSetHandlerTableSize() {
  return StoreAddressSetting(FHandlerTableSize);
}

// The routines the current routine calls through pointers, as "caller=callee" entries.
TSymbol* TPascalCompiler::BuiltinSetFuncCall() {
  NextToken();
  if (Expect("(")) return nullptr;
  // Outside a routine the caller is empty, and the entries then start with the equals sign.
  const std::string caller = FCurrentRoutine ? FCurrentRoutine->Name : std::string();
  const int32_t errors = ErrorCount;
  // Compares with the count at entry, so errors from earlier code do not stop the list, while a
  // new one does. The token test ends the loop if the source runs out before the closing
  // parenthesis.
  while (ErrorCount == errors && FParser->Tokens(2).Kind != TTokenKind::tkNull) {
    NextToken();
    const std::string name = FParser->Tokens(1).Text;
    if (!FindGlobalSymbol(name, false)) {
      Error(3, CurrentPosition(), name);
      break;
    }
    // One entry is added per name: SetFuncCall(A, B) inside Main adds Main=A and Main=B. Entries
    // added before an unknown name are kept.
    FSetFuncCalls.Add(caller + "=" + name);
    NextToken();
    if (CurrentTokenText() == ")") break;
    // The result is not needed: a missing comma raises the error count, and the loop condition
    // then ends the list.
    Expect(",");
  }
  return nullptr;
}

}  // namespace vel
