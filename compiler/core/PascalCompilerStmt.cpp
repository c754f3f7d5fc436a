// Statements, assignments, calls, conditions and loops.
#include "compiler/core/PascalCompiler.h"

namespace vel {

int32_t TPascalCompiler::ParseStatement(int32_t /*label1*/, int32_t /*label2*/) {
  NotBuiltYet("ParseStatement");
  return 1;
}

int32_t TPascalCompiler::ParseCaseStatement(TSymbol* /*selector*/) {
  NotBuiltYet("ParseCaseStatement");
  return 1;
}

int32_t TPascalCompiler::ExpectForDirection() {
  NotBuiltYet("ExpectForDirection");
  return 0;
}

int32_t TPascalCompiler::ParseAssignmentOrCall() {
  NotBuiltYet("ParseAssignmentOrCall");
  return 1;
}

TSymbol* TPascalCompiler::ParseCall(TSymbol* /*routine*/, bool& failed, bool /*argumentsOpen*/,
                                    bool /*consumeName*/, bool /*noCallEdge*/) {
  failed = true;
  NotBuiltYet("ParseCall");
  return nullptr;
}

int32_t TPascalCompiler::ParseIfStatement() {
  NotBuiltYet("ParseIfStatement");
  return 1;
}

int32_t TPascalCompiler::ParseWhileStatement() {
  NotBuiltYet("ParseWhileStatement");
  return 1;
}

int32_t TPascalCompiler::ParseRepeatStatement() {
  NotBuiltYet("ParseRepeatStatement");
  return 1;
}

int32_t TPascalCompiler::ParseWithStatement(int32_t /*label1*/, int32_t /*label2*/) {
  NotBuiltYet("ParseWithStatement");
  return 1;
}

int32_t TPascalCompiler::ParseForStatement() {
  NotBuiltYet("ParseForStatement");
  return 1;
}

int32_t TPascalCompiler::ParseBreak(int32_t /*label*/) {
  NotBuiltYet("ParseBreak");
  return 1;
}

int32_t TPascalCompiler::ParseContinue(int32_t /*label*/) {
  NotBuiltYet("ParseContinue");
  return 1;
}

}  // namespace vel
