// Delay loops: the instructions the delay built-ins compile to, run instruction by instruction to
// count their cycles.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "compiler/pic/tests/AsmTestCompiler.h"

namespace vel::testing {
namespace {

// The working registers R10 to R13 and the destination constant the loops name.
std::string DelayProgram(bool pic18, std::string_view statement) {
  const int base = pic18 ? 0x0A : 0x7A;
  std::string text = "program Delays;\nconst F = 1; register;\nvar\n";
  for (int n = 10; n <= 13; ++n)
    text +=
        "  R" + std::to_string(n) + ": byte; absolute " + std::to_string(base + n - 10) + "; volatile; rx;\n";
  return text + "begin\n  " + std::string(statement) + ";\nend.\n";
}

// Runs the delay instructions: MOVLW, MOVWF, DECFSZ, GOTO/BRA back to a label, NOP.
int64_t CountCycles(TPicFamily family, const std::vector<TAsmStep>& steps) {
  std::map<int32_t, std::size_t> labelAt;
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].Label >= 0) labelAt[steps[i].Label] = i;
  auto nextInstruction = [&](std::size_t i) {
    while (i < steps.size() && steps[i].Label >= 0) ++i;
    return i;
  };
  std::array<int32_t, 0x1000> ram{};
  int32_t w = 0;
  int64_t cycles = 0;
  for (std::size_t pc = nextInstruction(0); pc < steps.size();) {
    const TAsmInstr& instr = steps[pc].Instr;
    const std::string_view name = InstructionTable(family)[static_cast<std::size_t>(instr.Index)].Mnemonic;
    const auto f = static_cast<std::size_t>(instr.Ops[0].Value & 0xFFF);
    std::size_t next = nextInstruction(pc + 1);
    cycles += 1;
    if (name == "MOVLW") {
      w = instr.Ops[0].Value & 0xFF;
    } else if (name == "MOVWF") {
      ram[f] = w;
    } else if (name == "DECFSZ") {
      const int32_t v = (ram[f] - 1) & 0xFF;
      (instr.Ops[1].Value != 0 ? ram[f] : w) = v;
      if (v == 0) {
        next = nextInstruction(next + 1);
        cycles += 1;
      }
    } else if (name == "GOTO" || name == "BRA") {
      next = nextInstruction(labelAt.at(instr.Ops[0].Value));
      cycles += 1;
    } else if (name != "NOP") {
      ADD_FAILURE() << "unexpected " << name;
      return -1;
    }
    pc = next;
  }
  return cycles;
}

struct TDelayRun {
  TDelayRun(const char* device, double clock, std::string_view statement) : Run(device, clock) {
    Run.Compile(DelayProgram(std::string_view(device).starts_with("P18"), statement));
  }
  int64_t Cycles() { return CountCycles(Run.Compiler.PicFamily(), Run.Compiler.Program); }
  // The instructions as their lines were given to the assembler, labels as "label:".
  std::string Text() {
    std::string text;
    for (const TAssembledLine& line : Run.Compiler.Lines) text += line.Text + "\n";
    return text;
  }
  TCompileRun<TAsmTestCompiler> Run;
};

TEST(DelayLoops, TakeExactlyTheRequestedCycles) {
  struct TCase {
    const char* Device;
    double Clock;
    std::string_view Statement;
    int64_t Cycles;
  };
  constexpr TCase cases[] = {
      {"P16F877A", 4, "Delay_us(1)", 1},            // one NOP
      {"P16F877A", 4, "Delay_us(6)", 6},            // below one loop level
      {"P16F877A", 4, "Delay_us(10)", 10},          // 4 + 2 x 3
      {"P16F877A", 4, "Delay_us(100)", 100},        // 4 + 32 x 3
      {"P16F877A", 8, "Delay_us(10)", 20},          // counter 6 and one NOP
      {"P16F877A", 4, "Delay_us(777)", 777},        // a capped counter, then a second loop
      {"P16F877A", 4, "Delay_us(778)", 778},        // two levels
      {"P16F877A", 20, "Delay_ms(1000)", 5000000},  // three levels
      {"P16F1827", 32, "Delay_us(1000)", 8000},
      {"P18F4520", 8, "Delay_us(1000)", 2000},
      {"P18F4520", 64, "Delay_ms(1000)", 16000000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device) + " " + std::to_string(c.Clock) + " MHz " + std::string(c.Statement));
    TDelayRun delay(c.Device, c.Clock, c.Statement);
    EXPECT_EQ(delay.Run.CompileErrors(), "");
    EXPECT_EQ(delay.Cycles(), c.Cycles);
  }
}

TEST(DelayLoops, CompileToCountedLoops) {
  TDelayRun pic16("P16F877A", 4, "Delay_us(100)");
  EXPECT_EQ(pic16.Text(), "MOVLW\t33\nMOVWF\tR13\nDECFSZ R13, F\nGOTO L__main1\n");
  TDelayRun pic18("P18F4520", 4, "Delay_us(1000)");
  EXPECT_EQ(pic18.Text(),
            "MOVLW\t2\nMOVWF\tR12\nMOVLW\t75\nMOVWF\tR13\n"
            "DECFSZ R13, F\nBRA  L__main1\nDECFSZ R12, F\nBRA  L__main1\n");
  // Counters load with record kind 0, the loop itself is kind 1.
  const auto& program = pic18.Run.Compiler.Program;
  ASSERT_GE(program.size(), 5u);
  EXPECT_EQ(program[0].Instr.RecordKind, 0);
  EXPECT_GE(program[4].Label, 0);  // the loop's label, after the counter loads
  EXPECT_EQ(program[5].Instr.RecordKind, 1);
}

TEST(DelayLoops, TooShortADelayGivesAHintAndNoCode) {
  TDelayRun delay("P16F877A", 0.032768, "Delay_us(1)");
  const TMessage* hint = delay.Run.Find(1022);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->Text, "Warning: Value of Time argument is too small, no code generated");
  EXPECT_TRUE(delay.Run.Compiler.Lines.empty());
}

}  // namespace
}  // namespace vel::testing
