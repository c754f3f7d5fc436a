// The programs of tests/programs, built by tallix for each of their devices and run in our
// simulator from the debug file, hold their expected values at the end of main at each
// optimisation level, built by the plain command line and by the IDE's.
#include <gtest/gtest.h>

#include "tests/programs/ProgramSimulator.h"
#include "tests/programs/ProgramSuite.h"
#include "tests/support/TallixRun.h"

namespace vel::testing {
namespace {

// No optimisation goes with the highest level, whose program words it counts; each level between
// is a case of its own.
const std::vector<std::vector<int>> kSimulatorLevels = {
    {kNoOptimization, kHighestOptimization}, {1}, {2}, {3}, {4}, {5}};

// The debugger's step over, line by line through main from reset to its end: empty when every
// stop is at the start of a line of the main program, whatever routines and interrupts run
// between.
std::string StepThroughMain(TProgramSimulator& sim, const TBuiltProgram& built, int64_t cycles) {
  int lines = 0;
  const std::string stop =
      sim.StepLinesToEnd(built.EndAddress, cycles, LabelledAddresses(ReadFileText(built.ListingFile)), lines);
  if (!stop.empty()) return stop;
  return lines > 0 ? std::string() : "no line was stepped";
}

class ProgramsInSimulator : public ::testing::TestWithParam<TProgramCase> {};

// Each build holds the expected values at the end of main; a build by the IDE's command line runs
// only when its HEX file differs from the plain build's. The highest level takes fewer program
// words than none unless expected.txt says why it cannot; without optimisation the debugger also
// steps through main line by line.
TEST_P(ProgramsInSimulator, HoldTheExpectedValues) {
  const std::string& device = GetParam().Device;
  const TProgramSpec spec = ReadProgramSpec(GetParam().Program);
  ASSERT_TRUE(spec.Error.empty()) << spec.Error;
  const TProgramBuilds builds(spec, device, GetParam().Levels);
  ASSERT_TRUE(builds.Errors().empty()) << builds.Errors();
  const TBuiltProgram* none = builds.AtLevel(kNoOptimization);
  const TBuiltProgram* highest = builds.AtLevel(kHighestOptimization);
  if (none && highest && !spec.RomNotSmaller.contains(device)) {
    const std::string rom = CompareRomUse(*none, *highest);
    EXPECT_TRUE(rom.empty()) << rom;
  }
  if (!spec.NoSimulator.empty()) GTEST_SKIP() << "our simulator lacks " << spec.NoSimulator;
  for (const TBuiltProgram* built : builds.Runs()) {
    SCOPED_TRACE(BuildName(*built));
    TProgramSimulator sim(device, built->DebugFile, spec.VectorTable);
    const std::string stop = sim.RunToEnd(built->EndAddress, spec.Cycles);
    EXPECT_TRUE(stop.empty()) << stop;
    if (!stop.empty()) continue;
    const std::string failures =
        CheckValues(spec, sim.Globals(), [&sim](int32_t a) { return sim.ReadByte(a); });
    EXPECT_TRUE(failures.empty()) << failures;
    if (built->Level == kNoOptimization && built->Line == TCommandLine::Plain) {
      EXPECT_EQ(StepThroughMain(sim, *built, spec.Cycles), "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramsInSimulator,
                         ::testing::ValuesIn(AllProgramCases(kSimulatorLevels)),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
}  // namespace vel::testing
