/*
 * Checks the import of old projects from the parser up to the wizard. ReadOldProject turns the old
 * text into a TProject and hands out the device flags as raw lines, ConvertDeviceFlags folds such
 * lines into a configuration words file, and the wizard runs the import from two paths typed by
 * the user. Device definitions come from the program folder, while the output goes to a scratch
 * folder.
 */
#include "ide/projects/ImportProject.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "platform/FileNames.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using vel::testing::ReadFileText;
using vel::testing::TScratchFolder;

// Ends in a slash because the tests append Defs/ and a file name directly.
const std::string ImportProgramFolder = std::string(VEL_BIN_DIR) + "/";

class ImportProject : public ::testing::Test {
 protected:
  // Writes to the same Old.ppp each time, so a project must be read before the next call replaces
  // it.
  std::string OldProject(const std::string& sections) const {
    Folder.Write("old/Main.vrsc", "program Main;\nend.\n");
    return Folder.Write("old/Old.ppp", sections);
  }

  TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
};

TEST_F(ImportProject, ReadsTheOldProjectFormat) {
  std::vector<std::string> flags;
  std::unique_ptr<TProject> project = ReadOldProject(
      OldProject("[DeviceName]\nValue=P18F452\n[DeviceClock]\nValue=20\n[MainUnit]\nValue=Main.vrsc\n"
                 "[DeviceFlags]\nCount=2\nValue0=_CONFIG1H = $F1\nValue1=_CONFIG2L = $FE\n"
                 "[EEPROMinfo]\nisused=true\n[BuildSimDebug]\nBuild=1\n"),
      ImportProgramFolder, flags);
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->DeviceName, "P18F452");
  // The old format gives the clock in MHz: 20 becomes 20000000.
  EXPECT_EQ(project->Clock, 20000000);
  EXPECT_GE(project->Sources.IndexOf(Folder.Path() + "old/Main.vrsc"), 0);
  EXPECT_GE(project->OpenedFiles.IndexOf(Folder.Path() + "old/Main.vrsc"), 0);
  EXPECT_EQ(flags, (std::vector<std::string>{"_CONFIG1H = $F1", "_CONFIG2L = $FE"}));
  EXPECT_TRUE(project->UseEeprom);
  EXPECT_EQ(project->BuildType, 1);
  EXPECT_EQ(project->SearchPaths.Count(), 0);

  // The device and clock may also stand under these other section and key names. A clock that is
  // not a number falls back to 10 MHz.
  project = ReadOldProject(OldProject("[Device]\nDevice=P16F887\n[Clock]\nClock=fast\n"), ImportProgramFolder,
                           flags);
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->Clock, 10000000);
  // Without a device there is no project, and the same null result stands for a file that does not
  // exist.
  EXPECT_EQ(ReadOldProject(OldProject("[DeviceClock]\nValue=8\n"), ImportProgramFolder, flags), nullptr);
  EXPECT_EQ(ReadOldProject(Folder.Path() + "none.ppp", ImportProgramFolder, flags), nullptr);
  // Damaged counts read the entries there are.
  project = ReadOldProject(OldProject("[Device]\nDevice=P16F887\n[DeviceFlags]\nCount=2147483647\nValue0=_CP_OFF = 1\n"
                                      "[SearchPath]\nCount=2147483647\n[ProjectFiles]\nCount=2147483647\n"),
                           ImportProgramFolder, flags);
  ASSERT_NE(project, nullptr);
  // One entry, although the first read left two in the same vector: a read replaces the flags and
  // does not append.
  EXPECT_EQ(flags, (std::vector<std::string>{"_CP_OFF = 1"}));
}

TEST_F(ImportProject, AndsTheFlagsIntoTheirConfigurationWords) {
  const std::string cfg = Folder.Path() + "P.cfg";
  ConvertDeviceFlags("P18F452", ImportProgramFolder + "Defs/P18F452.vdev", cfg,
                     {"_CONFIG1H = $F1", "_CONFIG1H = $FE", "_CONFIG9H = 0"});
  const std::string text = ReadFileText(cfg);
  // Both lines name the same word, so they combine: $F1 & $FE = $F0. The unknown _CONFIG9H is
  // passed over without an exception, unlike the malformed lines below.
  EXPECT_NE(text.find("$300001:$00F0"), std::string::npos) << text;
  EXPECT_NE(text.find("<DEVICE_NAME>P18F452</DEVICE_NAME>"), std::string::npos) << text;
  EXPECT_THROW(
      ConvertDeviceFlags("P18F452", ImportProgramFolder + "Defs/P18F452.vdev", cfg, {"_CONFIG1H $F1"}),
      EFlagConversion);
  EXPECT_THROW(
      ConvertDeviceFlags("P18F452", ImportProgramFolder + "Defs/P18F452.vdev", cfg, {"_CONFIG1H = x"}),
      EFlagConversion);
}

TEST_F(ImportProject, StopsAtTheFirstFailedCheckOfThePaths) {
  const std::string old = OldProject("[DeviceName]\nValue=P16F887\n[MainUnit]\nValue=Main.vrsc\n");
  TfrmImportProject wizard(ImportProgramFolder);
  wizard.Prepare();
  wizard.NextClick();
  ASSERT_EQ(wizard.PageIndex(), 1);
  wizard.edSource->setText(ToQ(old));
  // Another file name in the same folder is still refused, so it is the folders that must differ.
  wizard.edDestination->setText(ToQ(Folder.Path() + "old/New.vrprj"));
  wizard.NextClick();
  ASSERT_EQ(Dialogs.Calls().size(), 1U);
  EXPECT_EQ(Dialogs.Calls()[0].Content, "Source and destination path must be different.");
  EXPECT_FALSE(FileExists(Folder.Path() + "old/New.cfg"));
  EXPECT_EQ(wizard.PageIndex(), 1);

  wizard.edDestination->setText("  ");
  wizard.NextClick();
  EXPECT_EQ(Dialogs.Calls().back().Content, "Source/destination path can not be left blank.");
  wizard.edDestination->setText(ToQ(Folder.Path() + "new/deep/New.vrprj"));
  wizard.NextClick();
  // Still the two earlier messages: a valid pair of paths imports without a dialog, creates the
  // missing folders and moves from page 1 to page 3 in one click.
  EXPECT_EQ(Dialogs.Calls().size(), 2U);
  EXPECT_EQ(wizard.PageIndex(), 3);
  EXPECT_TRUE(FileExists(Folder.Path() + "new/deep/New.cfg"));
  EXPECT_TRUE(wizard.Imported());
  wizard.NextClick();
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace vel::ide
