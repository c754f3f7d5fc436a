// Small programs whose MIR is listed before and after optimisation and compared with the
// listings in tests/fixtures/mir/opt-*.mir. VEL_UPDATE_FIXTURES=1 rewrites the expected listings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "compiler/core/tests/CompilerTestSupport.h"

namespace vel {
namespace {

using testing::TCompileRun;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The line number and text of the first line where the two texts differ.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  size_t line = 1, e = 0, a = 0;
  while (e < expected.size() || a < actual.size()) {
    const size_t eEnd = std::min(expected.find('\n', e), expected.size());
    const size_t aEnd = std::min(actual.find('\n', a), actual.size());
    const std::string left = expected.substr(e, eEnd - e);
    const std::string right = actual.substr(a, aEnd - a);
    if (left != right)
      return "line " + std::to_string(line) + ":\n  expected: " + left + "\n  actual:   " + right;
    e = eEnd + 1;
    a = aEnd + 1;
    ++line;
  }
  return {};
}

struct TListing {
  std::string Dump;
  std::string Messages;
};

TListing Listing(const std::string& source, const std::string& name, const char* device, int level,
                 bool optimize) {
  TCompileRun<> run(device);
  run.Compiler.RawMir = !optimize;
  run.Compiler.SetOnMessage(run.Compiler.OnMessage);
  run.Compiler.SetOptimizationLevel(level);
  run.Compile(source, name);
  TListing listing{.Dump = run.Dump(), .Messages = {}};
  // The optimiser's messages (raw numbers) and the compiler's hints; the code generators' reports
  // of what they cannot translate yet, and so the compile's outcome, are left out.
  for (const auto& m : run.Messages)
    if (m.Number < 300 || (m.Number >= 1000 && m.Number != 1010 && m.Number != 1015))
      listing.Messages += std::to_string(m.Number) + " " + std::to_string(m.Line) + " " + m.Text + "\r\n";
  // Shift counts that tell the code generators to halve a signed value.
  for (const auto& i : run.Compiler.Mir().Items)
    if ((i->Src1 && i->Src1->Marker == SignedHalvingShiftMark) ||
        (i->Src2 && i->Src2->Marker == SignedHalvingShiftMark))
      listing.Messages += "halving mark:" + InstToMIRText(*i) + "\r\n";
  return listing;
}

struct TFixture {
  const char* Name;
  const char* Device;
  int Level;
};

// Each program shows one rule of the optimiser.
constexpr TFixture Fixtures[] = {
    {.Name = "opt-unreachable", .Device = "P16F877A", .Level = 0},
    {.Name = "opt-gotonext", .Device = "P16F877A", .Level = 0},
    {.Name = "opt-deadlocal", .Device = "P16F877A", .Level = 1},
    {.Name = "opt-mulshift", .Device = "P16F877A", .Level = 1},
    {.Name = "opt-halving", .Device = "P16F877A", .Level = 1},
    {.Name = "opt-range", .Device = "P16F877A", .Level = 1},
    {.Name = "opt-callresult", .Device = "P16F877A", .Level = 1},
    {.Name = "opt-spill", .Device = "P18F4520", .Level = 1},
    {.Name = "opt-bits", .Device = "P16F877A", .Level = 1},
    {.Name = "opt-fusion", .Device = "P16F877A", .Level = 0},
    {.Name = "opt-bittest", .Device = "P16F877A", .Level = 0},
    {.Name = "opt-forward", .Device = "P16F877A", .Level = 0},
    {.Name = "opt-fsr", .Device = "P16F877A", .Level = 0},
    {.Name = "opt-deref", .Device = "P18F4520", .Level = 0},
    {.Name = "opt-constcompare", .Device = "P16F877A", .Level = 0},
    {.Name = "opt-runtimecopy", .Device = "P16F877A", .Level = 1},
    {.Name = "opt-callkeeps", .Device = "P16F877A", .Level = 1},
    {.Name = "opt-shiftinplace", .Device = "P16F877A", .Level = 1},
    {.Name = "opt-dwordconst", .Device = "P16F877A", .Level = 1},
    {.Name = "opt-resultreg", .Device = "P18F4520", .Level = 1},
    {.Name = "opt-tempviews", .Device = "P16F887", .Level = 1},
};

TEST(OptimizerFixtures, ListingsBeforeAndAfter) {
  const std::string folder = std::string(VEL_SOURCE_DIR) + "/tests/fixtures/mir/";
  const bool update = std::getenv("VEL_UPDATE_FIXTURES") != nullptr;
  for (const TFixture& f : Fixtures) {
    SCOPED_TRACE(f.Name);
    const std::string name = std::string(f.Name) + ".vrsc";
    const std::string source = ReadFile(folder + name);
    const TListing before = Listing(source, name, f.Device, f.Level, false);
    const TListing after = Listing(source, name, f.Device, f.Level, true);
    const std::string text = "-- before\r\n" + before.Dump + "-- after (level " + std::to_string(f.Level) +
                             ", " + f.Device + ")\r\n" + after.Dump + "-- messages\r\n" + after.Messages;
    const std::string expectedPath = folder + f.Name + ".mir";
    if (update) std::ofstream(expectedPath, std::ios::binary) << text;
    const std::string expected = ReadFile(expectedPath);
    EXPECT_TRUE(expected == text) << FirstDifference(expected, text);
  }
}

}  // namespace
}  // namespace vel

namespace vel {
namespace {

// A leaf routine's locals, assigned by its statements, move into the working registers it
// leaves free from level 1 on; at level 0 they stay in RAM.
TEST(OptimizerLeafLocals, AssignedLocalsMoveIntoFreeRegisters) {
  const std::string source =
      "program leaf;\nvar g: word;\n"
      "function Twice(x: word): word;\nvar k: word;\nbegin\n  k := x;\n  Result := 0;\n"
      "  while k < 1000 do\n  begin\n    Result := Result + k;\n    k := k + x;\n  end;\nend;\n"
      "begin\n  g := Twice(5);\nend.\n";
  for (const char* device : {"P16F887", "P16F1825", "P18F4520"})
    for (const int level : {0, 1}) {
      SCOPED_TRACE(std::string(device) + " level " + std::to_string(level));
      testing::TCompileRun<> run(device);
      run.Compiler.RawMir = false;
      run.Compiler.SetOptimizationLevel(level);
      run.Compile(source, "leaf.vrsc");
      TSymbol* routine = run.Compiler.FindRoutineByAsmName("_Twice");
      ASSERT_TRUE(routine && routine->FuncPart);
      int moved = 0, locals = 0;
      for (const TSymbol* local : *routine->FuncPart->Locals) {
        if (local->Kind != TSymbolKind::_skVariable || local->Size <= 0) continue;
        ++locals;
        if (local->MemorySpace == TMemorySpace::_msRx) ++moved;
      }
      EXPECT_EQ(locals, 2);  // k and Result
      EXPECT_EQ(moved, level == 0 ? 0 : 2);
    }
}

}  // namespace
}  // namespace vel
