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
  return static_cast<TPascalCompiler::TBuitInProc>(handler);
}

struct TBuiltinRow {
  std::string_view Name;
  TPascalCompiler::TBuitInProc Handler;
};

}  // namespace

void TPascalCompilerPIC::RegisterBuiltins() {
  // Position in the table is the built-in's index.
  const std::array<TBuiltinRow, 37> FixedBuiltins{{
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
  FBuiltinNames.Clear();
  FBuiltinNames.Reserve(static_cast<int>(FixedBuiltins.size()));
  FBuiltinHandlers.clear();
  for (const TBuiltinRow& row : FixedBuiltins) {
    FBuiltinNames.Add(std::string(row.Name));
    FBuiltinHandlers.push_back(row.Handler);
  }
  if (FProcessor) RegisterPeripheralBuiltins();
}

// The peripheral set-up routines that the target's libraries provide.
void TPascalCompilerPIC::RegisterPeripheralBuiltins() {
  const TBuitInProc PwmInit = Pic(&TPic::BuiltinPwmInit);
  const TBuitInProc I2cInit = Pic(&TPic::BuiltinI2cInit);
  const TBuitInProc UartInit = Pic(&TPic::BuiltinUartInit);
  auto routine = [&](std::string_view name) { return FProcessor->RoutineNames.IndexOf(name) >= 0; };
  auto reg = [&](std::string_view name) { return FProcessor->DataNames.IndexOf(name) >= 0; };
  auto add = [&](std::string name, TBuitInProc handler) {
    FBuiltinNames.Add(std::move(name));
    FBuiltinHandlers.push_back(handler);
  };
  auto addIfRoutine = [&](const std::string& name, TBuitInProc handler) {
    if (routine(name)) add(name, handler);
  };
  const bool hasPwmTimers = FindLocalSymbol("PWM1TMRL") != nullptr;
  const bool k42 = IsP18K42Family(FProject ? FProject->DeviceName : FMcuName);
  if (!hasPwmTimers)
    for (int n = 1; n <= 8; ++n) addIfRoutine("PWM" + std::to_string(n) + "_Init", PwmInit);
  if (!k42) {
    if (reg("SSP2ADD") || routine("I2C2_Init")) {
      add("I2C1_Init", I2cInit);
      add("I2C2_Init", I2cInit);
    } else if (reg("SSP1ADD") || reg("SSPADD") || routine("I2C1_Init")) {
      add("I2C1_Init", I2cInit);
    }
  }
  if (routine("UART4_Init")) {
    for (int n = 1; n <= 4; ++n) add("UART" + std::to_string(n) + "_Init", UartInit);
    addIfRoutine("UART5_Init", UartInit);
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
  for (int n = 1; n <= 5; ++n) addIfRoutine("UART" + std::to_string(n) + "_Remappable_Init", UartInit);
  if (!hasPwmTimers)
    for (int n = 1; n <= 10; ++n) addIfRoutine("PWM" + std::to_string(n) + "_Remappable_Init", PwmInit);
}

// RESET is no PIC16 instruction: error 72, and the assembler rejects the line as well.
TSymbol* TPascalCompilerPIC::BuiltinReset() {
  SkipEmptyArguments();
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
  if (ErrorCount == 0) ContextSavingOff = true;
  return nullptr;
}

TSymbol* TPascalCompilerPIC::BuiltinReentrancyCheckOff() {
  SkipEmptyArguments();
  if (ErrorCount == 0) ReentrancyCheckOff = true;
  return nullptr;
}

// The dialect has no "gosub" and no "return" statement.
TSymbol* TPascalCompilerPIC::ParseGosubStatement() {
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
