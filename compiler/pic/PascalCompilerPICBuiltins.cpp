// The built-in routines of the PIC layer: the table of names and handlers for the target, and
// the handlers of the machine instructions and switches.
#include <array>
#include <string>
#include <string_view>

#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/pic/PascalCompilerPIC.h"

namespace vel {

namespace {

using TPic = TPascalCompilerPIC;

// A handler of this layer as the table holds it.
TPascalCompiler::TBuitInProc Pic(TSymbol* (TPascalCompilerPIC::*handler)()) {
  // Casting a pointer to a member of the derived class down to the base's member pointer type
  // needs this explicit static_cast. The result may only be called on an object that really is a
  // TPascalCompilerPIC.
  return static_cast<TPascalCompiler::TBuitInProc>(handler);
}

// One row pairs a source name with its handler. Name is a view, so it must refer to text that
// outlives the table, as the string literals below do.
struct TBuiltinRow {
  std::string_view Name;
  TPascalCompiler::TBuitInProc Handler;
};

constexpr std::array<std::string_view, 8> PwmInits{"PWM1_Init", "PWM2_Init", "PWM3_Init", "PWM4_Init",
                                                   "PWM5_Init", "PWM6_Init", "PWM7_Init", "PWM8_Init"};
// Entry n holds the name for UART n + 1. RegisterPeripheralBuiltins relies on that order when it
// takes the first four by index and treats the fifth apart.
constexpr std::array<std::string_view, 5> UartInits{"UART1_Init", "UART2_Init", "UART3_Init", "UART4_Init",
                                                    "UART5_Init"};
constexpr std::array<std::string_view, 5> UartRemappableInits{
    "UART1_Remappable_Init", "UART2_Remappable_Init", "UART3_Remappable_Init", "UART4_Remappable_Init",
    "UART5_Remappable_Init"};
constexpr std::array<std::string_view, 10> PwmRemappableInits{
    "PWM1_Remappable_Init", "PWM2_Remappable_Init", "PWM3_Remappable_Init", "PWM4_Remappable_Init",
    "PWM5_Remappable_Init", "PWM6_Remappable_Init", "PWM7_Remappable_Init", "PWM8_Remappable_Init",
    "PWM9_Remappable_Init", "PWM10_Remappable_Init"};

}  // namespace

// Fills two parallel lists, FBuiltinNames and FBuiltinHandlers, in which one index stands for one
// built-in. A table left by an earlier run is cut back to its fixed rows, and any other content is
// rebuilt. The peripheral rows then follow, since they depend on the current processor. Rows
// without Pic hold base class pointers, and for virtual methods such as CompileSleep a call still
// reaches the override here.
void TPascalCompilerPIC::RegisterBuiltins() {
  // Position in the table is the built-in's index.
  static const std::array<TBuiltinRow, 37> FixedBuiltins{{
      {"Delay_ms", &TPascalCompiler::CompileDelayMs},
      {"Delay_us", &TPascalCompiler::CompileDelayUs},
      {"Clock_kHz", &TPascalCompiler::BuiltinClockKHz},
      {"Clock_MHz", &TPascalCompiler::BuiltinClockMHz},
      {"nop", &TPascalCompiler::CompileNop},
      {"inc", &TPascalCompiler::BuiltinInc},
      {"dec", &TPascalCompiler::BuiltinDec},
      {"lo", &TPascalCompiler::BuiltinLo},
      {"hi", &TPascalCompiler::BuiltinHi},
      {"higher", &TPascalCompiler::BuiltinHigher},
      {"highest", &TPascalCompiler::BuiltinHighest},
      {"exit", &TPascalCompiler::BuiltinExit},
      {"chr", &TPascalCompiler::BuiltinChr},
      {"ord", &TPascalCompiler::BuiltinOrd},
      {"SetFuncCall", &TPascalCompiler::BuiltinSetFuncCall},
      {"SetBit", &TPascalCompiler::BuiltinSetBit},
      {"ClearBit", &TPascalCompiler::BuiltinClearBit},
      {"TestBit", &TPascalCompiler::BuiltinTestBit},
      {"sizeof", &TPascalCompiler::BuiltinSizeOf},
      {"OrgAll", &TPascalCompiler::BuiltinOrgAll},
      {"Reset", Pic(&TPic::BuiltinReset)},
      {"Clrwdt", Pic(&TPic::BuiltinClrwdt)},
      {"GetVersion", &TPascalCompiler::BuiltinGetVersion},
      {"GetDateTime", &TPascalCompiler::BuiltinGetDateTime},
      {"DisableContextSaving", Pic(&TPic::BuiltinDisableContextSaving)},
      {"Gosub", &TPascalCompiler::ParseGosubStatement},
      {"Sleep", &TPascalCompiler::CompileSleep},
      {"Return", &TPascalCompiler::CompileReturn},
      {"SetOrg", &TPascalCompiler::BuiltinSetOrg},
      {"DoGetVersion", &TPascalCompiler::BuiltinGetVersion},
      {"DoGetDateTime", &TPascalCompiler::BuiltinGetDateTime},
      {"LoWord", &TPascalCompiler::BuiltinLoWord},
      {"HiWord", &TPascalCompiler::BuiltinHiWord},
      {"New", &TPascalCompiler::BuiltinNew},
      {"Dispose", &TPascalCompiler::BuiltinDispose},
      {"SetHandlerTableSize", &TPascalCompiler::BuiltinSetHandlerTableSize},
      {"ReentrancyCheckOff", Pic(&TPic::BuiltinReentrancyCheckOff)},
  }};
  // The fixed rows stay when the table still begins with them; the peripheral rows are made anew.
  const size_t fixed = FixedBuiltins.size();
  // Both lengths are tested first, because the loop below indexes both lists up to fixed - 1.
  bool kept = static_cast<size_t>(FBuiltinNames.Count()) >= fixed && FBuiltinHandlers.size() >= fixed;
  for (size_t i = 0; kept && i < fixed; ++i)
    kept = FBuiltinHandlers[i] == FixedBuiltins[i].Handler &&
           FBuiltinNames[static_cast<int>(i)] == FixedBuiltins[i].Name;
  if (kept) {
    // Rows are dropped from the end, so the indexes of the fixed rows don't move. Without this cut
    // a second run would append the peripheral names again.
    while (static_cast<size_t>(FBuiltinNames.Count()) > fixed)
      FBuiltinNames.Delete(FBuiltinNames.Count() - 1);
    FBuiltinHandlers.resize(fixed);
  } else {
    FBuiltinNames.Clear();
    FBuiltinNames.Reserve(static_cast<int>(fixed));
    FBuiltinHandlers.clear();
    for (const TBuiltinRow& row : FixedBuiltins) {
      FBuiltinNames.Add(std::string(row.Name));
      FBuiltinHandlers.push_back(row.Handler);
    }
  }
  // Set before the peripheral rows are added, so it counts the fixed rows alone: 37, with the
  // first peripheral row at index 37.
  FOwnBuiltinCount = fixed;
  if (FProcessor) RegisterPeripheralBuiltins();
}

// The peripheral set-up routines that the target's libraries provide.
void TPascalCompilerPIC::RegisterPeripheralBuiltins() {
  const TBuitInProc PwmInit = Pic(&TPic::BuiltinPwmInit);
  const TBuitInProc I2cInit = Pic(&TPic::BuiltinI2cInit);
  const TBuitInProc UartInit = Pic(&TPic::BuiltinUartInit);
  // The two probes ask the processor description what exists: routine looks for a library routine,
  // reg for a register or other data name. FProcessor must be set, which the caller checks.
  auto routine = [&](std::string_view name) { return FProcessor->RoutineNames.IndexOf(name) >= 0; };
  auto reg = [&](std::string_view name) { return FProcessor->DataNames.IndexOf(name) >= 0; };
  // Names and handlers have to grow together. A name added without its handler would shift each
  // later pair.
  auto add = [&](std::string_view name, TBuitInProc handler) {
    FBuiltinNames.Add(std::string(name));
    FBuiltinHandlers.push_back(handler);
  };
  auto addIfRoutine = [&](std::string_view name, TBuitInProc handler) {
    if (routine(name)) add(name, handler);
  };
  // A device that has the symbol PWM1TMRL gets none of the PWM names, neither the plain ones here
  // nor the remappable ones at the end.
  const bool hasPwmTimers = FindLocalSymbol("PWM1TMRL") != nullptr;
  // The project's device name decides when there is a project; otherwise the compiler's own MCU
  // name does.
  const bool k42 = IsP18K42Family(FProject ? FProject->DeviceName : FMcuName);
  if (!hasPwmTimers)
    for (std::string_view name : PwmInits) addIfRoutine(name, PwmInit);
  if (!k42) {
    // Evidence of the second module brings in both names. With SSP2ADD present, I2C1_Init and
    // I2C2_Init are added without looking for either routine. The test for a single module must
    // therefore come second, or a device with two modules would get only I2C1_Init.
    if (reg("SSP2ADD") || routine("I2C2_Init")) {
      add("I2C1_Init", I2cInit);
      add("I2C2_Init", I2cInit);
    } else if (reg("SSP1ADD") || reg("SSPADD") || routine("I2C1_Init")) {
      add("I2C1_Init", I2cInit);
    }
  }
  // The chain runs from the largest set to the smallest and stops at the first match. UART4_Init
  // in the library adds UART1 to UART4 unconditionally, and UART5 only if its own routine exists.
  // A device with SPBRG2 but no UART4_Init gets exactly UART1 and UART2.
  if (routine("UART4_Init")) {
    for (size_t n = 0; n < 4; ++n) add(UartInits[n], UartInit);
    addIfRoutine(UartInits[4], UartInit);
  } else if (reg("SPBRG2") || reg("SP2BRG") || routine("UART2_Init")) {
    add("UART1_Init", UartInit);
    add("UART2_Init", UartInit);
  } else if (reg("SPBRG1") || reg("SP1BRG") || reg("SPBRG") || routine("UART1_Init")) {
    add("UART1_Init", UartInit);
  }
  addIfRoutine("UART_Remappable_Init", UartInit);
  if (!k42) {
    addIfRoutine("I2C1_Remappable_Init", I2cInit);
    addIfRoutine("I2C2_Remappable_Init", I2cInit);
  }
  // The remappable variants have no register test to fall back on, so each is added only when the
  // library has a routine of that name.
  for (std::string_view name : UartRemappableInits) addIfRoutine(name, UartInit);
  if (!hasPwmTimers)
    for (std::string_view name : PwmRemappableInits) addIfRoutine(name, PwmInit);
}

// RESET is no PIC16 instruction: error 72, and the assembler rejects the line as well.
TSymbol* TPascalCompilerPIC::BuiltinReset() {
  SkipEmptyArguments();
  // The test is on the running error count, so an error from earlier in the compilation suppresses
  // the instruction too, not just a bad argument list. The other handlers below follow the same
  // rule.
  if (ErrorCount > 0) return nullptr;
  if (Family() == 0) Error(72, CurrentPosition());
  EmitAsmInstruction("RESET", 0, CurrentLine(), true);
  return nullptr;
}

TSymbol* TPascalCompilerPIC::BuiltinClrwdt() {
  SkipEmptyArguments();
  if (ErrorCount == 0) EmitAsmInstruction("CLRWDT", 0, CurrentLine(), true);
  return nullptr;
}

TSymbol* TPascalCompilerPIC::CompileSleep() {
  SkipEmptyArguments();
  if (ErrorCount == 0) EmitAsmInstruction("SLEEP ", 1, CurrentLine(), true);
  return nullptr;
}

TSymbol* TPascalCompilerPIC::BuiltinDisableContextSaving() {
  SkipEmptyArguments();
  // Only a switch is set and no code is emitted. The handler doesn't look at which routine the
  // call stands in.
  if (ErrorCount == 0) ContextSavingOff = true;
  return nullptr;
}

TSymbol* TPascalCompilerPIC::BuiltinReentrancyCheckOff() {
  SkipEmptyArguments();
  // Nothing in this handler clears the flag again, so one call anywhere in the source is enough to
  // set it.
  if (ErrorCount == 0) ReentrancyCheckOff = true;
  return nullptr;
}

// The dialect has no "gosub" and no "return" statement.
TSymbol* TPascalCompilerPIC::ParseGosubStatement() {
  // The name stays registered as a built-in, so its use arrives here and is reported as error 3
  // instead of being compiled.
  NextToken();
  Error(3, CurrentPosition(), "gosub");
  return nullptr;
}

TSymbol* TPascalCompilerPIC::CompileReturn() {
  NextToken();
  Error(3, CurrentPosition(), FParser->Tokens(1).Text);
  return nullptr;
}

}  // namespace vel
