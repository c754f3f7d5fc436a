// A build that asks for assembly text writes it for the project's units only: the device's
// definition unit, compiled in the program's folder, gets its library and nothing more.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ProgramFolder.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

TEST(DefinitionUnitOutputs, NoAssemblyTextBesideTheDefinitionUnit) {
  for (const char* device : {"P16F887", "P18F4520"}) {
    SCOPED_TRACE(device);
    const testing::TProgramFolder bin({device});
    const testing::TScratchFolder project;
    project.Write("Blink.vrsc", "program Blink;\nvar blinks: byte;\nbegin\n  blinks := blinks + 1;\nend.\n");
    project.Write("Blink.vrprj", testing::ProjectFileText(device, 8000000, {"Blink.vrsc"}));
    // The development environment's options: every output, the assembly text first.
    const testing::TTallixRun run =
        bin.Run({"-MSF", "-DBG", "-O11111116", "-PF" + project.Path() + "Blink.vrprj"}, project.Path());
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const std::string defs = bin.Path() + "Defs/" + device;
    EXPECT_TRUE(std::filesystem::exists(defs + ".vlb"));
    EXPECT_FALSE(std::filesystem::exists(defs + ".asm"));
    EXPECT_TRUE(std::filesystem::exists(project.Path() + "Blink.asm"));
  }
}

}  // namespace
}  // namespace vel
