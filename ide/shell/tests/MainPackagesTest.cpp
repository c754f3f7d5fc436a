// A package from a repository folder through the package library and model into the real main
// window: its messages, the library manager's list and search folders, a build with tallix,
// and its uninstall.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>

#include "ide/packages/SnaplingsModel.h"
#include "ide/packages/tests/PackageFixture.h"
#include "ide/packages/tests/ZipBuilder.h"
#include "ide/projects/LibraryPackages.h"
#include "ide/shell/MainForm.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using vel::testing::ReadFileText;

// Takes one package from a repository folder through listing, install, a compile that uses it and
// uninstall, while a real main window listens. The window's PackageMessage signal feeds FDone, and
// WaitForDone processes events until the expected pair is there, then empties the list. A step
// that ends in such a message is waited for before the next one looks at the model or the disk.
class MainPackages : public ::testing::Test {
 protected:
  // Processes events until the main window has told the message with done set.
  void WaitForDone(int message, qintptr id) {
    // The result is not used here: the assertion below searches again and names the message that
    // did not come.
    vel::testing::WaitForState([&] {
      return std::find(FDone.begin(), FDone.end(), std::pair{message, id}) != FDone.end();
    });
    ASSERT_NE(std::find(FDone.begin(), FDone.end(), std::pair{message, id}), FDone.end()) << message;
    // Emptied so that a later wait for the same pair, as WM_PACKAGES_LOADED with 0 after the
    // reload, cannot be met by the earlier message.
    FDone.clear();
  }

  vel::testing::TScratchFolder FExe, FRepository, FProject;
  std::vector<std::pair<int, qintptr>> FDone;
};

TEST_F(MainPackages, AnInstalledPackageIsListedBuiltWithAndUninstalledEverywhere) {
  std::filesystem::copy_file(std::string(VEL_BIN_DIR) + "/Harvik.so", FExe.Path() + "Harvik.so");
  // Written before the window and the model are created, as both are given this folder.
  FExe.Write("registry.ini", "[Software\\Velloran\\Packages]\r\nRepository=" + FRepository.Path() + "\r\n");
  const std::string archive = testing::MakeZip(
      {testing::Entry("Uses/Greeter.vrsc",
                      "unit Greeter;\n\nfunction Twice(x: byte): byte;\n\nimplementation\n\n"
                      "function Twice(x: byte): byte;\nbegin\n  Result := x + x;\nend;\n\nend.\n")});
  // The index is built from the same bytes that are stored as Greeter.vpkg. The id 3 comes back in
  // the installed and uninstalled messages.
  FRepository.Write("index.xml", testing::IndexXml({testing::Pkg(3, "1.0", "Greeter", "Greeter.vpkg")},
                                                   {{"Greeter.vpkg", archive}}));
  FRepository.Write("Greeter.vpkg", archive);
  std::unique_ptr<TfrmMain> window = CreateMainWindow(FExe.Path());
  // An lParam of -1 marks the message as done; other values are progress that the waits must not
  // take for the end.
  QObject::connect(window.get(), &TfrmMain::PackageMessage, [this](int message, qintptr wParam, qintptr lParam, const QString&) {
    if (lParam == -1) FDone.emplace_back(message, wParam);
  });
  auto model = std::make_shared<TSnaplingsModel>(FExe.Path());
  ASSERT_FALSE(model->LoadLibrary());
  WaitForDone(WM_PACKAGES_LOADED, 0);
  ASSERT_EQ(model->LoadPackages(model->IndexFile()), 0);
  ASSERT_EQ(model->GetList(4).size(), 1u);
  model->GetList(4)[0]->Install();
  WaitForDone(WM_PACKAGE_INSTALLED, 3);

  EXPECT_EQ(ReadPackageNames(FExe.Path()), std::vector<std::string>{"Greeter"});
  std::vector<std::string> uses;
  GetPackageUsesFolders(FExe.Path(), uses);
  ASSERT_EQ(uses, std::vector<std::string>{FExe.Path() + "Packages/Greeter/Uses/"});
  FProject.Write("Main.vrsc", "program Main;\n\nuses Greeter;\n\nvar\n  four: byte;\n\nbegin\n  four := Twice(2);\nend.\n");
  FProject.Write("Main.vrprj", vel::testing::ProjectFileText("P16F887", 8000000, {"Main.vrsc"}));
  // Main.vrsc has no Greeter beside it, so exit code 0 shows that the unit came from the folder
  // passed with -SP.
  const vel::testing::TTallixRun run = vel::testing::RunTallix({"-MSF", "-SP" + uses[0], "-PF" + FProject.Path() + "Main.vrprj"});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;

  model->Reload();
  WaitForDone(WM_PACKAGES_LOADED, 0);
  model->LoadPackages(model->IndexFile());
  ASSERT_EQ(model->GetList(1).size(), 1u);
  EXPECT_EQ(model->GetList(1)[0]->GetInstalledName(), "Greeter");
  model->GetList(1)[0]->Uninstall();
  WaitForDone(WM_PACKAGE_UNINSTALLED, 3);
  EXPECT_TRUE(ReadPackageNames(FExe.Path()).empty());
  EXPECT_FALSE(std::filesystem::exists(FExe.Path() + "Packages/Greeter"));
  // The window goes first, with a synchronisation under way: nothing waits on it any more.
  model->Reload();
  window.reset();
}

}  // namespace
}  // namespace vel::ide
