// Code-producing operations of the PIC layer: built-ins.
#include "compiler/pic/PascalCompilerPIC.h"

namespace vel {

TSymbol* TPascalCompilerPIC::CompileReturn() {
  NotBuiltYet("CompileReturn");
  return nullptr;
}

TSymbol* TPascalCompilerPIC::ParseGosubStatement() {
  NotBuiltYet("ParseGosubStatement");
  return nullptr;
}

TSymbol* TPascalCompilerPIC::CompileSleep() {
  NotBuiltYet("CompileSleep");
  return nullptr;
}

// The two lists are parallel: the entry at one index of FBuiltinNames belongs to the handler at
// the same index of FBuiltinHandlers. A built-in is added by a new row in the table, never to one
// list alone.
void TPascalCompilerPIC::RegisterBuiltins() {
  // Both lists start empty, so a repeated call rebuilds them instead of appending a second set of
  // rows.
  FBuiltinNames.Clear();
  FBuiltinHandlers.clear();
  // One handler may stand under two names: GetVersion and DoGetVersion both lead to
  // BuiltinGetVersion, so the handler alone does not tell which name was written.
  const std::pair<const char*, TBuitInProc> handlers[] = {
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
      {"GetVersion", &TPascalCompiler::BuiltinGetVersion},
      {"GetDateTime", &TPascalCompiler::BuiltinGetDateTime},
      {"SetOrg", &TPascalCompiler::BuiltinSetOrg},
      {"DoGetVersion", &TPascalCompiler::BuiltinGetVersion},
      {"DoGetDateTime", &TPascalCompiler::BuiltinGetDateTime},
      {"LoWord", &TPascalCompiler::BuiltinLoWord},
      {"HiWord", &TPascalCompiler::BuiltinHiWord},
      {"New", &TPascalCompiler::BuiltinNew},
      {"Dispose", &TPascalCompiler::BuiltinDispose},
      {"SetHandlerTableSize", &TPascalCompiler::BuiltinSetHandlerTableSize},
  };
  // Name and handler go in during the same pass, which keeps the indexes equal: Delay_ms is added
  // first with CompileDelayMs, and nop fifth with CompileNop.
  for (const auto& [name, handler] : handlers) {
    FBuiltinNames.Add(name);
    FBuiltinHandlers.push_back(handler);
  }
}

}  // namespace vel
