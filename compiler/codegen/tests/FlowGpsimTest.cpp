// Generated control flow runs in gpsim and in the family's simulator: calls and returns between
// routines, an early return, gotos, inline assembly and main's endless loop at its end.
#include <gtest/gtest.h>

#include "compiler/codegen/tests/CodeGenRun.h"

namespace vel::testing {
namespace {

constexpr auto* FileOp = &TCodeGenHarness::FileOp;
constexpr auto* LiteralOp = &TCodeGenHarness::LiteralOp;

// main counts two calls of `work` in n; work returns early, so its second increment never runs.
// A goto jumps over a copy, and main ends in a jump to itself, which the run never leaves.
TEST(FlowGpsim, CallsReturnsAndGotos) {
  for (const TDevice& device : AllDevices) {
    SCOPED_TRACE(device.Name);
    TCodeGenHarness h(device);
    TSymbol* n = h.Var("n", K::_tkByte, 1, 0x20);
    TSymbol* skipped = h.Var("skipped", K::_tkByte, 1, 0x21);
    TSymbol* after = h.Var("after", K::_tkByte, 1, 0x22);
    TSymbol* inWork = h.Var("inWork", K::_tkByte, 1, 0x23);
    TSymbol* main = h.Routine("main");
    TSymbol* work = h.Routine("work");
    TMIRmachine& m = h.Mir;

    m.EmitRoutineBegin(main);
    m.EmitCopy(n, h.Const(0, K::_tkByte, 1));
    m.EmitCopy(skipped, h.Const(0x11, K::_tkByte, 1));
    m.EmitCopy(inWork, h.Const(0, K::_tkByte, 1));
    m.EmitCall(nullptr, work, "work");
    m.EmitCall(nullptr, work, "work");
    const int32_t over = h.Gen->NewLabel();
    m.EmitGoto(over);
    m.EmitCopy(skipped, h.Const(0x99, K::_tkByte, 1));
    m.EmitLabel(over);
    m.EmitCopy(after, h.Const(0x42, K::_tkByte, 1));
    m.EmitRoutineEnd(main);

    m.EmitRoutineBegin(work);
    h.AsmOnFile(TMn::INCF, n, 1);
    m.EmitReturn(nullptr);
    h.AsmOnFile(TMn::INCF, n, 1);
    m.EmitCopy(inWork, h.Const(0x77, K::_tkByte, 1));
    m.EmitRoutineEnd(work);

    h.Generate(false);
    ASSERT_EQ(h.ErrorText(), "");
    const TProgramRun run = RunGenerated(h, 200);
    ASSERT_EQ(run.Error, "");
    EXPECT_EQ(Bytes(run, 0x20, 4), "02 11 42 00") << h.Listing();
  }
}

// A stand-in for the run-time routine that jumps to the program address handed over: PIC16 in
// "__DoICPAddr", the other families in R0 and R1.
void EmitIndirectCallRoutine(TCodeGenHarness& h) {
  TSymbol* jump = h.Routine("____DoIFC");
  h.Declare("____DoIFC", jump);
  const bool pic16 = h.Device.Family == TPicFamily::PIC16;
  TSymbol* address = pic16 ? h.Var("__DoICPAddr", K::_tkWord, 2, 0x40) : h.Globals.at("R0");
  if (pic16) h.Declare("__DoICPAddr", address);
  h.Mir.EmitRoutineBegin(jump);
  h.Asm(h.Gen->Op(TMn::MOVF), FileOp(address->Address + 1), LiteralOp(0));
  h.AsmOnFile(TMn::MOVWF, h.Globals.at("PCLATH"));
  h.AsmOnFile(TMn::MOVF, address, 0);
  h.AsmOnFile(TMn::MOVWF, h.Globals.at("PCL"));
  h.Mir.EmitRoutineEnd(jump);
}

// main calls `target` twice through a procedure variable holding its address.
TEST(FlowGpsim, CallsThroughAProcedureVariable) {
  for (const TDevice& device : AllDevices) {
    SCOPED_TRACE(device.Name);
    TCodeGenHarness h(device);
    TSymbol* hits = h.Var("hits", K::_tkByte, 1, 0x20);
    TSymbol* after = h.Var("after", K::_tkByte, 1, 0x21);
    const int32_t routinePointerSize = device.Family == TPicFamily::PIC16 ? 3 : 4;
    TSymbol* procedure = h.Var("procedure", K::_tkPointer, routinePointerSize, 0x24);
    TSymbol* main = h.Routine("main");
    TSymbol* target = h.Routine("target");
    TMIRmachine& m = h.Mir;

    m.EmitRoutineBegin(main);
    m.EmitCopy(hits, h.Const(0, K::_tkByte, 1));
    m.EmitAddressOf(procedure, target);
    m.EmitCall(nullptr, procedure, "");
    m.EmitCall(nullptr, procedure, "");
    m.EmitCopy(after, h.Const(0x42, K::_tkByte, 1));
    m.EmitRoutineEnd(main);
    m.EmitRoutineBegin(target);
    h.AsmOnFile(TMn::INCF, hits, 1);
    m.EmitRoutineEnd(target);
    EmitIndirectCallRoutine(h);

    h.Generate(false);
    ASSERT_EQ(h.ErrorText(), "");
    const TProgramRun run = RunGenerated(h, 200);
    ASSERT_EQ(run.Error, "");
    EXPECT_EQ(Bytes(run, 0x20, 2), "02 42") << h.Program();
    EXPECT_EQ(Bytes(run, 0x26, routinePointerSize - 2), routinePointerSize == 3 ? "00" : "00 00");
  }
}

// Timer 0 counts instruction cycles without prescaler and interrupts at every overflow.
void StartTimerInterrupt(TCodeGenHarness& h, int32_t level) {
  TMIRmachine& m = h.Mir;
  auto reg = [&h](const char* name) { return h.Globals.at(name); };
  auto bit = [&h, &reg](const char* name, int32_t n) { return h.Sbit(name, reg(name), n); };
  TSymbol* withoutPrescaler = h.Const(0x88, K::_tkByte, 1);
  switch (h.Device.Family) {
    case TPicFamily::PIC16:  // OPTION_REG lies in bank 1
      m.EmitSetBit(bit("STATUS", 5), h.Const(1, K::_tkByte, 1));
      m.EmitCopy(reg("OPTION_REG"), withoutPrescaler);
      m.EmitSetBit(bit("STATUS", 5), h.Const(0, K::_tkByte, 1));
      break;
    case TPicFamily::PIC16_Enh:
      h.Asm(Opc(TP16EnhOp::MOVLB), LiteralOp(1));
      m.EmitCopy(reg("OPTION_REG"), withoutPrescaler);
      h.Asm(Opc(TP16EnhOp::MOVLB), LiteralOp(0));
      break;
    default:
      m.EmitCopy(reg("T0CON"), h.Const(0xC8, K::_tkByte, 1));
      if (level == 0) {  // priorities on, timer 0 low
        m.EmitSetBit(bit("RCON", 7), h.Const(1, K::_tkByte, 1));
        m.EmitSetBit(bit("INTCON2", 2), h.Const(0, K::_tkByte, 1));
      }
      break;
  }
  m.EmitCopy(reg("INTCON"), h.Const(level == 0 ? 0xE0 : 0xA0, K::_tkByte, 1));
}

// The interrupt routine counts in `count` and leaves W and the zero flag changed; main keeps a
// value in W and a clear zero flag in a loop that stores W and counts set zero flags. Saved
// context leaves main's W and flags as they were, however often the interrupt comes.
TEST(FlowGpsim, InterruptsKeepTheContextOfTheCodeTheyInterrupt) {
  struct TCase {
    TDevice Device;
    int64_t Vector;
    int32_t Level;
  };
  const TCase cases[] = {
      {P16F887, 4, -1},
      {P16F1825, 4, -1},
      {P18F4520, 8, 1},
      {P18F4520, 0x18, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device.Name) + " vector " + std::to_string(c.Vector));
    TCodeGenHarness h(c.Device);
    h.Printer.Entry = "_main";
    int32_t saveAt = 0x30;
    for (const char* name :
         {"__saveSTATUS", "__savePCLATH", "__Low_saveWREG", "__Low_saveSTATUS", "__Low_saveBSR"})
      h.Declare(name, h.Var(name, K::_tkByte, 1, saveAt++));
    TSymbol* count = h.Var("count", K::_tkByte, 1, 0x20);
    TSymbol* mirror = h.Var("mirror", K::_tkByte, 1, 0x21);
    TSymbol* zeroSeen = h.Var("zeroSeen", K::_tkByte, 1, 0x22);
    TSymbol* junk = h.Var("junk", K::_tkByte, 1, 0x23);
    TSymbol* status = h.Globals.at("STATUS");
    TMIRmachine& m = h.Mir;

    TSymbol* isr = h.Routine("isr");
    isr->FuncPart->VectorAddress = c.Vector;
    isr->FuncPart->InterruptLevel = c.Level;
    m.EmitRoutineBegin(isr);
    h.AsmOnFile(TMn::INCF, count, 1);
    m.EmitCopy(junk, h.Const(0, K::_tkByte, 1));  // CLRF sets the zero flag
    h.Asm(h.Gen->Op(TMn::MOVLW), LiteralOp(0x33));
    m.EmitSetBit(h.Sbit("TMR0IF", h.Globals.at("INTCON"), 2), h.Const(0, K::_tkByte, 1));
    m.EmitReturn(nullptr);
    h.AsmOnFile(TMn::CLRF, count);
    m.EmitRoutineEnd(isr);

    TSymbol* main = h.Routine("main");
    m.EmitRoutineBegin(main);
    m.EmitCopy(count, h.Const(0, K::_tkByte, 1));
    m.EmitCopy(zeroSeen, h.Const(0, K::_tkByte, 1));
    StartTimerInterrupt(h, c.Level);
    h.Asm(h.Gen->Op(TMn::MOVLW), LiteralOp(0x77));
    h.Asm(h.Gen->Op(TMn::IORLW), LiteralOp(0));
    const int32_t loop = h.Gen->NewLabel();
    m.EmitLabel(loop);
    h.AsmOnFile(TMn::MOVWF, mirror);
    h.Asm(h.Gen->Op(TMn::BTFSC), FileOp(status->Address), LiteralOp(2));
    h.AsmOnFile(TMn::INCF, zeroSeen, 1);
    m.EmitGoto(loop);
    m.EmitRoutineEnd(main);

    h.Generate(false);
    ASSERT_EQ(h.ErrorText(), "");
    const TProgramRun run = RunGenerated(h, 3000);
    ASSERT_EQ(run.Error, "");
    // The project's simulators have no timers yet: gpsim alone runs the interrupts.
    EXPECT_GE(run.Gpsim[0x20], 3) << h.Program();
    EXPECT_EQ(run.Gpsim[0x21], 0x77);
    EXPECT_EQ(run.Gpsim[0x22], 0);
  }
}

}  // namespace
}  // namespace vel::testing
