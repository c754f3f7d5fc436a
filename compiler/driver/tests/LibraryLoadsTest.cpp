// One tallix run reads each library file once and parses each of its sections once: the compiler
// and the linker share what the first of them read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/driver/ConsoleMessages.h"
#include "compiler/driver/TallixDriver.h"
#include "compiler/frontend/library/VlbModelCache.h"
#include "platform/FileNames.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

class LibraryLoads : public ::testing::Test {
 protected:
  void SetUp() override { SetConsoleSink([](std::string_view) {}); }
  void TearDown() override { SetConsoleSink({}); }
};

TEST_F(LibraryLoads, ARunReadsAndParsesEachLibraryOnce) {
  for (const char* device : {"P16F887", "P18F4520"}) {
    SCOPED_TRACE(device);
    // A folder a device: a unit built for another device would be built again.
    const testing::TScratchFolder folder;
    // Reals bring the math libraries; a unit brings a library of the project's own.
    folder.Write("Scale.vrsc",
                 "unit Scale;\nfunction Scaled(x: real): real;\nimplementation\n"
                 "function Scaled(x: real): real;\nbegin\n  Result := x * 2.5;\nend;\nend.\n");
    folder.Write("Main.vrsc",
                 "program Main;\nuses Scale;\nvar ratio: real;\n  whole: word;\nbegin\n  ratio := Scaled(1.5);\n"
                 "  whole := word(ratio / 3.0);\nend.\n");
    const std::string project = folder.Write(
        "Main.vrprj", testing::ProjectFileText(device, 8000000, {"Main.vrsc", "Scale.vrsc"}, {folder.Path()}));
    ResetErrorRecordPrinted();
    TTallixDriver driver;
    driver.ProgramFolder = std::string(VEL_BIN_DIR) + "/";
    driver.Build({"-MSF", "-DBG", "-O11111116", "-PF" + project});
    ASSERT_EQ(driver.ExitCode(), 0);
    std::vector<std::string> names;
    for (const std::string& path : driver.ModelCache->CountedPaths()) {
      SCOPED_TRACE(path);
      const TVlbModelCache::TCounts counts = driver.ModelCache->Counts(path);
      EXPECT_EQ(counts.Reads, 1);
      EXPECT_EQ(counts.Parses, 1);
      names.push_back(ExtractFileName(path));
    }
    for (const std::string& name : {std::string(device) + ".vlb", std::string("__Lib_System.vlb"),
                                   std::string("__Lib_Math.vlb"), std::string("Scale.vlb"),
                                   std::string("Main.vlb")})
      EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

}  // namespace
}  // namespace vel
