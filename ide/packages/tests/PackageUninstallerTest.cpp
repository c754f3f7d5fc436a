// The package uninstaller program (bin/pack_im_ex) run on a scratch program folder where the
// package library installed two packages.
#include <gtest/gtest.h>

#include <filesystem>

#include "ide/common/tests/QtTestApp.h"
#include "ide/packages/tests/PackageFixture.h"
#include "ide/packages/tests/ZipBuilder.h"

namespace vel::ide::testing {
namespace {

using vel::testing::ReadFileText;
using vel::testing::RunProgram;
using vel::testing::TTallixRun;

class PackageUninstaller : public THarvikFixture {
 protected:
  // Display (3) and Gauge (4), installed by the library.
  void SetUp() override {
    THarvikFixture::SetUp();
    WriteRepository("Display.vpkg", MakeZip({Entry("Uses/Display.vlb", "unit code"),
                                             Entry("Examples/Demo/Demo.vrprj", "[DEVICE]\r\n")}));
    WriteRepository("Gauge.vpkg", MakeZip({Entry("Uses/Gauge.vlb", "gauge code")}));
    WriteIndex({Pkg(3, "1.0.0", "Display", "Display.vpkg"), Pkg(4, "2.0", "Gauge", "Gauge.vpkg")});
    Load();
    Sync();
    for (int id : {3, 4})
      Run([&] { return FEntries.installPackage(id); }, "install 1 " + std::to_string(id));
    ASSERT_TRUE(std::filesystem::exists(Packages() + "Display/Uses/Display.vlb"));
  }
  static TTallixRun Uninstaller(const std::vector<std::string>& arguments) {
    return RunProgram(std::string(VEL_BIN_DIR) + "/bin/pack_im_ex", arguments, {}, {}, true);
  }
};

// The package's folder goes and both installed lists lose it; the other package stays whole.
TEST_F(PackageUninstaller, RemovesThePackageItsFilesAndItsListEntries) {
  auto gauge = Tree(Packages() + "Gauge");
  const TTallixRun run = Uninstaller({"-USP", "Display", "-COMP", Program()});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_FALSE(std::filesystem::exists(Packages() + "Display"));
  EXPECT_EQ(Tree(Packages() + "Gauge"), gauge);
  EXPECT_EQ(ReadFileText(Packages() + "packages.ini"),
            "[PackageCount]\r\nValue=1\r\n\r\n[Packages]\r\nPackage1=Gauge\r\n");
  const std::string installed = ReadFileText(Packages() + "parcelon_api/installedPackages.snapling");
  EXPECT_EQ(installed.find("Display"), std::string::npos) << installed;
  EXPECT_NE(installed.find("id=\"4\" version=\"2.0\">Gauge<"), std::string::npos) << installed;
  // Nothing of the removal is left behind in the packages folder.
  for (const auto& [name, bytes] : Tree(Packages())) EXPECT_FALSE(name.starts_with(".")) << name;
}

// A refused uninstall changes nothing, says why on stderr and ends with a non-zero code.
TEST_F(PackageUninstaller, RefusesWhatItCannotUninstallAndChangesNothing) {
  const auto before = Tree(Packages());
  struct TCase {
    std::vector<std::string> Arguments;
    int ExitCode;
    std::string Says;
  };
  const TCase cases[] = {
      {{"-USP", "Lcd", "-COMP", Program()}, 1, "Lcd is not installed"},
      {{"-USP", "display", "-COMP", Program()}, 1, "display is not installed"},
      {{"-USP", "../Packages/Display", "-COMP", Program()}, 1, "Bad package name"},
      {{"-USP", "", "-COMP", Program()}, 1, "Bad package name"},
      {{"-USP", "Display", "-COMP", Program() + "missing/"}, 1, "does not exist"},
      {{"-USP", "Display"}, 2, "usage: pack_im_ex -USP <package> -COMP <program folder>"},
      {{"-USP", "Display", "-COMP"}, 2, "\"-COMP\" needs a value"},
      {{"-USP", "Display", "-X", Program()}, 2, "unknown option \"-X\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Says);
    const TTallixRun run = Uninstaller(c.Arguments);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_NE(run.Output.find(c.Says), std::string::npos) << run.Output;
    EXPECT_EQ(Tree(Packages()), before);
  }
}

}  // namespace
}  // namespace vel::ide::testing
