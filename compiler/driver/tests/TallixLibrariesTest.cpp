// The run-time libraries compile for each kind of device of their family: a build for another
// device than the one they were built with, or an in-circuit build, compiles them again.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProgramFolder.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

// Core registers at 0x3Fxx: library code that names them needs MOVFFL and the long LFSR literal.
TEST(TallixLibraries, Pic18LibrariesCompileForADeviceWithRamAbove4K) {
  const testing::TProgramFolder bin({"P18F26K42"});
  const testing::TScratchFolder project;
  project.Write("Empty.vrsc", "program Empty;\nbegin\nend.\n");
  project.Write("Empty.vrprj", testing::ProjectFileText("P18F26K42", 8000000, {"Empty.vrsc"}));
  const testing::TTallixRun run = bin.Run({"-MSF", "-PF" + project.Path() + "Empty.vrprj"}, project.Path());
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  for (const char* library : {"__Lib_System", "__Lib_Math", "__Lib_MathDouble"}) {
    const std::string compiled = bin.Path() + "Uses/P18/" + library + ".vrsc\tCompiled Successfully";
    EXPECT_NE(run.Output.find(compiled), std::string::npos) << library;
  }
}

}  // namespace
}  // namespace vel
