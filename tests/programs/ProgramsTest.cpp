// The programs of tests/programs, built by tallix for each of their devices and run in our
// simulator from the debug file, hold their expected values at the end of main at each
// optimisation level.
#include <gtest/gtest.h>

#include "tests/programs/ProgramSimulator.h"
#include "tests/programs/ProgramSuite.h"
#include "tests/support/TallixRun.h"

namespace vel::testing {
namespace {

class ProgramsInSimulator : public ::testing::TestWithParam<TProgramCase> {};

// Built without optimisation and at the highest level: both hold the expected values, and the
// highest level takes fewer program words unless expected.txt says why it cannot.
TEST_P(ProgramsInSimulator, HoldTheExpectedValuesAtEachLevel) {
  const TProgramSpec spec = ReadProgramSpec(GetParam().Program);
  ASSERT_TRUE(spec.Error.empty()) << spec.Error;
  const TProgramBuilds builds(spec, GetParam().Device);
  ASSERT_TRUE(builds.Errors().empty()) << builds.Errors();
  if (!spec.RomNotSmaller.contains(GetParam().Device)) {
    EXPECT_TRUE(builds.CompareRomUse().empty()) << builds.CompareRomUse();
  }
  if (!spec.NoSimulator.empty()) GTEST_SKIP() << "our simulator lacks " << spec.NoSimulator;
  for (const TBuiltProgram& built : builds.Builds()) {
    SCOPED_TRACE("-O" + std::to_string(built.Level));
    TProgramSimulator sim(GetParam().Device, built.DebugFile);
    const std::string stop = sim.RunToEnd(built.EndAddress, spec.Cycles);
    EXPECT_TRUE(stop.empty()) << stop;
    if (!stop.empty()) continue;
    const std::string failures =
        CheckValues(spec, sim.Globals(), [&sim](int32_t a) { return sim.ReadByte(a); });
    EXPECT_TRUE(failures.empty()) << failures;
  }
}

// The debugger's step over, line by line through main from reset to its end: every stop is at
// the start of a line of the main program, whatever routines and interrupts run between.
TEST_P(ProgramsInSimulator, StepByLineThroughMain) {
  const TProgramSpec spec = ReadProgramSpec(GetParam().Program);
  ASSERT_TRUE(spec.Error.empty()) << spec.Error;
  if (!spec.NoSimulator.empty()) GTEST_SKIP() << "our simulator lacks " << spec.NoSimulator;
  TScratchFolder folder;
  const TBuiltProgram built = BuildProgram(spec, GetParam().Device, folder.Path());
  ASSERT_TRUE(built.Error.empty()) << built.Error;
  TProgramSimulator sim(GetParam().Device, built.DebugFile);
  std::string listing = built.HexFile;
  listing.replace(listing.size() - 4, 4, ".lst");
  int lines = 0;
  const std::string stop =
      sim.StepLinesToEnd(built.EndAddress, spec.Cycles, LabelledAddresses(ReadFileText(listing)), lines);
  ASSERT_TRUE(stop.empty()) << stop;
  EXPECT_GT(lines, 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramsInSimulator, ::testing::ValuesIn(AllProgramCases()),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
}  // namespace vel::testing
