// Uninstalling a package from the library manager through a fake uninstaller that records its
// arguments and ends with a chosen code.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <filesystem>

#include "ide/projects/PackageUninstall.h"
#include "ide/projects/tests/LibraryFixture.h"
#include "tests/support/StateWait.h"

namespace vel::ide {
namespace {

using testing::LibraryFixture;

// The second name is in lower case on purpose. The tree shows it as "Odd "Q" Pack", so removing it
// from this list depends on a comparison that ignores case.
constexpr const char* InstalledPackages =
    "<?xml version=\"1.0\"?>\n<PACKAGES>\n  <PACKAGE>Indie Pack</PACKAGE>\n  <PACKAGE>odd \"q\" "
    "pack</PACKAGE>\n"
    "  <PACKAGE>Board Pack</PACKAGE>\n</PACKAGES>\n";

// Prepares an installed list and records how the manager switches closing of the project group. No
// uninstaller exists until a test calls InstallUninstaller, and one test relies on that.
class PackageUninstall : public LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    Snapling = Bin->Write("Packages/parcelon_api/installedPackages.snapling", InstalledPackages);
    // Arguments left from an earlier run would look like a start of the uninstaller, so they are
    // removed first.
    std::filesystem::remove(ProgramPath("bin/args"));
    // A run that goes through appends false and then true. The recorded sequence thus shows both
    // that closing was blocked and that it was allowed again.
    Manager->EnableCloseProjectGroup = [this](bool enabled) { CloseGroupStates.push_back(enabled); };
  }
  void TearDown() override { std::filesystem::remove_all(ProgramPath("bin")); }

  // The uninstaller runs in bin/: it writes its arguments there, one a line, a message on its error
  // output, and ends with `code`.
  void InstallUninstaller(int code) {
    // Quoting "$@" keeps each argument whole, blanks and quotes included. The output path is
    // relative, so the arguments land in the folder the program is started in.
    const std::string program = Bin->Write(
        "bin/pack_im_ex", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args\n"
                          "echo 'pack_im_ex: no such package' >&2\nexit " + std::to_string(code) + "\n");
    // A freshly written script is not executable, and the manager could not start it without this.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
  void Uninstall(const std::string& caption) {
    Select(caption);
    Manager->Run(TLibraryCommand::Uninstall);
  }
  // The uninstaller runs as a separate process, so its results may be checked only after this
  // wait.
  void WaitForUninstaller() const {
    ASSERT_TRUE(vel::testing::WaitForState([this] { return !Manager->Uninstalling(); }));
  }
  std::string Arguments() const { return vel::testing::ReadFileText(ProgramPath("bin/args")); }
  std::string SnaplingText() const { return vel::testing::ReadFileText(Snapling); }

  std::string Snapling;
  std::vector<bool> CloseGroupStates;
};

TEST_F(PackageUninstall, RootIsRefused) {
  // A working uninstaller is present, so the refusal can only come from the choice of the root.
  InstallUninstaller(0);
  Uninstall("Quarnex Libraries");
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Kind, "ShowError");
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Cannot remove system package.");
  EXPECT_EQ(Dialogs.Calls()[0].Content, "System package cannot be uninstalled.");
  EXPECT_EQ(Dialogs.Calls()[0].Details, "Only user packages can be uninstalled.");
  EXPECT_FALSE(Manager->Uninstalling());
  EXPECT_TRUE(CloseGroupStates.empty());
}

// The uninstaller gets one argument per item, the name with its blanks and quotes whole; the
// package leaves the installed list after it succeeded, and the tree is rebuilt.
TEST_F(PackageUninstall, RunsTheUninstallerWithAnArgumentVector) {
  InstallUninstaller(0);
  Dialogs.Answer(mrYes);
  Uninstall("Odd \"Q\" Pack");
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Kind, "AskAddRemove");
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Uninstall package?");
  EXPECT_EQ(Dialogs.Calls()[0].Content, "Are you sure you want to uninstall \"Odd \"Q\" Pack\"?");
  EXPECT_EQ(
      Dialogs.Calls()[0].Details,
      "You are about to uninstall the package \"Odd \"Q\" Pack\". All files and folders (including your "
      "changes) contained in the package will be removed from disk. You can recover the original package "
      "by installing it again using the Package Manager, provided that you have the .vrpkg file available.");
  // Run returns while the uninstall is still under way, so these checks see the state in between:
  // the panel is showing and the list is untouched.
  EXPECT_TRUE(Manager->Uninstalling());
  EXPECT_FALSE(Manager->LoadingPanel()->isHidden());
  EXPECT_EQ(Manager->LoadingLabel()->text(), "Uninstalling package Odd \"Q\" Pack");
  EXPECT_EQ(SnaplingText(), InstalledPackages);  // not before the uninstaller ended
  WaitForUninstaller();
  // The name's own quotes arrive unchanged and on one line, with no shell quoting added around
  // them.
  EXPECT_EQ(Arguments(), "-USP\nOdd \"Q\" Pack\n-COMP\n" + Bin->Path() + "\n");
  const std::string text = SnaplingText();
  EXPECT_EQ(text.find("odd"), std::string::npos) << text;
  EXPECT_NE(text.find("Indie Pack"), std::string::npos);
  EXPECT_NE(text.find("Board Pack"), std::string::npos);
  EXPECT_TRUE(Manager->LoadingPanel()->isHidden());
  EXPECT_EQ(Manager->ViewMode(), 0);
  EXPECT_EQ(CloseGroupStates, (std::vector<bool>{false, true}));
  // Success raises no further dialog; the question is the only one.
  EXPECT_EQ(Dialogs.Calls().size(), 1u);
}

// A failed uninstall leaves the package listed as installed and says so.
TEST_F(PackageUninstall, FailedUninstallKeepsThePackageListed) {
  InstallUninstaller(1);
  Dialogs.Answer(mrYes);
  Uninstall("Indie Pack");
  WaitForUninstaller();
  EXPECT_EQ(Arguments(), "-USP\nIndie Pack\n-COMP\n" + Bin->Path() + "\n");
  EXPECT_EQ(SnaplingText(), InstalledPackages);
  ASSERT_EQ(Dialogs.Calls().size(), 2u);
  EXPECT_EQ(Dialogs.Calls()[1].Instruction, "Package not uninstalled.");
  EXPECT_EQ(Dialogs.Calls()[1].Content, "The uninstaller of \"Indie Pack\" ended with code 1.");
  // The details join what the uninstaller wrote to its error output with a fixed closing sentence.
  EXPECT_EQ(Dialogs.Calls()[1].Details, "pack_im_ex: no such package\nThe package stays installed.");
  EXPECT_TRUE(Manager->LoadingPanel()->isHidden());
  // Closing the group is allowed again after a failure as well, or the user would be left unable
  // to close it.
  EXPECT_EQ(CloseGroupStates, (std::vector<bool>{false, true}));
}

// Nothing starts without the uninstaller, for a No, or for a name that would leave the
// package folders.
TEST_F(PackageUninstall, NothingChangesWithoutUninstallerAnswerOrSafeName) {
  // No uninstaller is installed yet. The question still comes first and the missing program is
  // reported only after the Yes, which makes two dialogs.
  Dialogs.Answer(mrYes);
  Uninstall("Board Pack");
  ASSERT_EQ(Dialogs.Calls().size(), 2u);
  EXPECT_EQ(Dialogs.Calls()[1].Instruction, "Cannot uninstall package.");
  EXPECT_EQ(Dialogs.Calls()[1].Content,
            "The package uninstaller \"" + ProgramPath("bin/pack_im_ex") + "\" is missing.");
  EXPECT_FALSE(Manager->Uninstalling());

  InstallUninstaller(0);
  Dialogs.Answer(mrNo);
  Uninstall("Board Pack");
  EXPECT_FALSE(Manager->Uninstalling());

  // The unsafe name gets an error and no question: it adds a single dialog, the fourth.
  Uninstall("Dots..Pack");
  ASSERT_EQ(Dialogs.Calls().size(), 4u);
  EXPECT_EQ(Dialogs.Calls()[3].Kind, "ShowError");
  EXPECT_EQ(Dialogs.Calls()[3].Instruction, "Cannot remove package.");
  EXPECT_FALSE(Manager->Uninstalling());
  EXPECT_TRUE(Manager->LoadingPanel()->isHidden());
  EXPECT_EQ(Arguments(), "");
  EXPECT_EQ(SnaplingText(), InstalledPackages);
  // Three attempts leave only two pairs of false and true, and each false is followed by a true,
  // so no early exit leaves closing blocked.
  EXPECT_EQ(CloseGroupStates, (std::vector<bool>{false, true, false, true}));
}

// An empty name, either kind of slash and two dots in a row anywhere are refused. A single dot,
// blanks and quotes are allowed, so "v1.2" passes while "Dots..Pack" does not.
TEST(PackageUninstallNames, PackageNamesThatLeaveTheirFolderAreRefused) {
  struct TCase {
    std::string Name;
    bool Safe;
  };
  const TCase cases[] = {
      {"Indie Pack", true}, {"Odd \"Q\" Pack", true}, {"v1.2", true}, {"", false},
      {"a/b", false},       {"a\\b", false},          {"..", false},  {"Dots..Pack", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(IsSafePackageName(c.Name), c.Safe);
  }
}

}  // namespace
}  // namespace vel::ide
