// The New Project Wizard in the main window: the project it creates is saved and built by the
// real compiler.
#include "ide/shell/MainWizards.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

#include "designer/import/ImportController.h"
#include "ide/build/BuildStatus.h"
#include "ide/build/CompilerMessages.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/ConfigBitsPIC.h"
#include "ide/projects/ImportProject.h"
#include "ide/projects/ProjectWizard.h"
#include "ide/projects/tests/GpasmConfig.h"
#include "ide/shell/MainDesignerImport.h"
#include "ide/shell/MainEeprom.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/tools/EepromEditor.h"
#include "platform/FileNames.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Runs the project wizards and the designer import through the main window and inspects the files
// and state they leave. In the wizard tests ExecDialog is replaced by a lambda that fills in the
// dialog, steps through its pages and returns its result, so no modal dialog blocks the run. The
// hook must be set before the action is triggered. Message dialogs go to a recorder, and where a
// successful run should be silent, each recorded call is reported as a failure. Results are
// checked against the unit skeleton, the words gpasm assembles, or the imported contents.
TEST(MainWizards, CreatesSavesAndBuildsANewProject) {
  vel::testing::TScratchFolder folder;
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope{dialogs};
  std::unique_ptr<TfrmMain> window = CreateMainWindow(std::string(VEL_BIN_DIR) + "/");
  window->show();
  window->Wizards().ExecDialog = [&folder](QDialog& dialog) {
    auto& wizard = dynamic_cast<TfrmProjectWizard&>(dialog);
    wizard.NextClick();
    wizard.projectNameEdit->setText("Demo");
    wizard.projectFolderEdit->setText(ToQ(folder.Path()));
    wizard.deviceName_CB->setEditText("P16F877A");
    wizard.NextClick();
    wizard.NextClick();
    return wizard.result();
  };
  const auto trigger = [&window](const char* id) {
    window->Actions().UpdateAll();
    QAction* action = window->Actions().Find(id);
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
  };
  trigger("actNewProject");
  TfrmEditor* editor = window->Files().GetActiveEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(SameFileName(editor->FileName, folder.Path() + "Demo.vrsc"));
  EXPECT_TRUE(window->ActiveProject()->NewProject);
  // The explorer shows the skeleton's analysis, not one of the text a new editor starts with.
  EXPECT_TRUE(vel::testing::WaitForState([editor] { return editor->Analysed; }));
  EXPECT_EQ(editor->ErrorCount, 0);
  trigger("actSaveProject");
  EXPECT_TRUE(FileExists(folder.Path() + "Demo.vrprj"));
  EXPECT_EQ(vel::testing::ReadFileText(folder.Path() + "Demo.vrsc"), MainUnitSkeleton("Demo"));
  EXPECT_FALSE(window->ActiveProject()->NewProject);
  trigger("actBuild");
  EXPECT_TRUE(FileExists(folder.Path() + "Demo.hex"));
  for (const auto& call : dialogs.Calls()) ADD_FAILURE() << call.Kind << ": " << call.Instruction;
}

// Before any project was opened, "New Project" proposes the user's documents folder, which the
// user may write, and not the program's folder.
TEST(MainWizards, NewProjectProposesTheUsersFolder) {
  // This empty folder serves as the program folder, so a proposal taken from it would be
  // recognised by its path.
  vel::testing::TScratchFolder exe;
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope{dialogs};
  std::unique_ptr<TfrmMain> window = CreateMainWindow(exe.Path());
  window->show();
  std::string proposed;
  // Only reads the proposed folder and then rejects, so nothing is created in the user's real
  // documents folder.
  window->Wizards().ExecDialog = [&proposed](QDialog& dialog) {
    proposed = FromQ(dynamic_cast<TfrmProjectWizard&>(dialog).projectFolderEdit->text());
    return static_cast<int>(QDialog::Rejected);
  };
  window->Actions().UpdateAll();
  window->Actions().Find("actNewProject")->trigger();
  // The wizard's text ends with a slash, which writableLocation does not add.
  EXPECT_EQ(proposed, FromQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) + "/");
  EXPECT_FALSE(proposed.starts_with(exe.Path()));
}

// The words file is there from the start: the first build, before any save or Edit Project,
// puts the device's default words into the HEX image, the words gpasm assembles for them.
TEST(MainWizards, ANewProjectsFirstBuildCarriesTheDevicesConfigurationWords) {
  // Without the gpasm headers there is nothing to compare with, and the test then fails instead of
  // passing unnoticed.
  const std::string headers = testing::GpasmHeaderFolder();
  ASSERT_FALSE(headers.empty());
  // Window, dialogs and folder are created anew for each device, so no Demo.cfg or Demo.hex from
  // one round can satisfy the next.
  for (const char* device : {"P16F887", "P16F1825", "P18F4520"}) {
    SCOPED_TRACE(device);
    vel::testing::TScratchFolder folder;
    testing::TRecordingDialogs dialogs;
    TDialogsScope scope{dialogs};
    std::unique_ptr<TfrmMain> window = CreateMainWindow(std::string(VEL_BIN_DIR) + "/");
    window->show();
    window->Wizards().ExecDialog = [&folder, device](QDialog& dialog) {
      auto& wizard = dynamic_cast<TfrmProjectWizard&>(dialog);
      wizard.NextClick();
      wizard.projectNameEdit->setText("Demo");
      wizard.projectFolderEdit->setText(ToQ(folder.Path()));
      wizard.deviceName_CB->setEditText(device);
      wizard.NextClick();
      wizard.NextClick();
      return wizard.result();
    };
    window->Actions().UpdateAll();
    window->Actions().Find("actNewProject")->trigger();
    // Checked before the build, to show that the wizard itself wrote the words file.
    EXPECT_TRUE(FileExists(folder.Path() + "Demo.cfg"));
    window->Actions().UpdateAll();
    window->Actions().Find("actBuild")->trigger();
    const std::string hex = vel::testing::ReadFileText(folder.Path() + "Demo.hex");
    ASSERT_FALSE(hex.empty());
    const TfrmBuildStatus& status = window->BuildStatus();
    for (int r = 0; r < status.RowCount(); ++r)
      EXPECT_NE(status.RowMessage(r)->Number, 1040) << status.RowMessage(r)->Text;

    // Rebuilds the expected words apart from the IDE's own build: the device file gives the
    // layout, the project's Demo.cfg gives the values, and gpasm assembles them into a reference
    // image.
    TConfigBitsPIC words;
    ASSERT_TRUE(words.LoadDevice(std::string(VEL_BIN_DIR) + "/Defs/" + device + ".vdev"));
    words.LoadConfigFile(folder.Path() + "Demo.cfg");
    const testing::TGpasmConfig gpasm = testing::AssembleConfig(words, headers, folder.Path());
    ASSERT_EQ(gpasm.Error, "");
    // Guards the loop below, which would pass without comparing anything if gpasm had covered no
    // word.
    ASSERT_GT(gpasm.Checked, 0u);
    const std::map<uint32_t, uint8_t> built = testing::HexBytes(hex);
    for (std::size_t w = 0; w < words.Words.size(); ++w) {
      // Covered is a bit mask for each word. Zero means that gpasm gives nothing to compare for
      // it.
      if (gpasm.Covered[w] == 0) continue;
      SCOPED_TRACE(words.Words[w].Key);
      const int32_t ours = testing::ImageWord(built, words, w);
      // A result of -1 counts as a word absent from the built image. It has to be caught before
      // masking, since -1 has all bits set and would look like a value.
      ASSERT_NE(ours, -1);
      // Both sides are masked, so bits gpasm does not cover cannot cause a difference. They are
      // compared as hex text to make a failure readable.
      EXPECT_EQ(IntToHex(ours & gpasm.Covered[w], 4),
                IntToHex(testing::ImageWord(gpasm.Bytes, words, w) & gpasm.Covered[w], 4));
    }
    for (const auto& call : dialogs.Calls()) ADD_FAILURE() << call.Kind << ": " << call.Instruction;
  }
}

TEST(MainWizards, ImportsAnOldProjectAsTheActiveProject) {
  vel::testing::TScratchFolder folder;
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope{dialogs};
  // The old project is written to its own folder and imported into `new`, so files found there
  // later can only have come from the import.
  folder.Write("old/Main.vrsc", "program Main;\nbegin\nend.\n");
  folder.Write("old/Main.eed", "00100002014869\r\n");  // its EEPROM dump: "Hi" at 0x0010
  const std::string old = folder.Write("old/Main.ppp",
                                       "[DeviceName]\nValue=P16F887\n[DeviceClock]\nValue=4\n"
                                       "[MainUnit]\nValue=Main.vrsc\n[EEPROMinfo]\nisused=true\n");
  std::unique_ptr<TfrmMain> window = CreateMainWindow(std::string(VEL_BIN_DIR) + "/");
  window->show();
  // The hook expects the import wizard. The cast is to a reference, so any other dialog would
  // throw std::bad_cast and fail the test.
  window->Wizards().ExecDialog = [&](QDialog& dialog) {
    auto& wizard = dynamic_cast<TfrmImportProject&>(dialog);
    wizard.NextClick();
    wizard.edSource->setText(ToQ(old));
    wizard.edDestination->setText(ToQ(folder.Path() + "new/Main.vrprj"));
    wizard.NextClick();
    wizard.chbOpenMigration->setChecked(false);
    wizard.NextClick();
    return wizard.result();
  };
  window->Actions().Find("actImportProject")->trigger();
  // Fatal, because the next line dereferences the optional.
  ASSERT_TRUE(window->ActiveProject().has_value());
  EXPECT_TRUE(SameFileName(window->ActiveProject()->FileName, folder.Path() + "new/Main.vrprj"));
  EXPECT_TRUE(FileExists(folder.Path() + "new/Main.vrsc"));
  EXPECT_TRUE(FileExists(folder.Path() + "new/Main.cfg"));
  // The dump came along into the EEPROM editor, bound to the project's device.
  const TEepromEditImage& eeprom = window->Eeprom().Editor().Image();
  EXPECT_EQ(eeprom.Size(), 256);
  // Cells 0x10 and 0x11 hold 48 and 69, the codes of "Hi". The third cell was not in the dump and
  // reads FF.
  EXPECT_EQ(eeprom.CellTexts(0x10, 3), "4869FF");
  // The dump arrives as one entry that is still a string, not as separate bytes, so it stays
  // editable as text.
  ASSERT_EQ(eeprom.Inputs().size(), 1U);
  EXPECT_EQ(eeprom.Inputs()[0]->InputType, itString);
  for (const auto& call : dialogs.Calls()) ADD_FAILURE() << call.Kind << ": " << call.Instruction;
}

}  // namespace
}  // namespace vel::ide

namespace vel::ide {
namespace {

TEST(MainDesignerImport, ImportsAVersion7DesignWithItsBackupBesideTheProject) {
  vel::testing::TScratchFolder folder;
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope{dialogs};
  folder.Write(
      "Demo/Demo.vrprj",
      "[DEVICE]\r\nName=P18F4520\r\nClock=40000000\r\n[FILES]\r\nCount=1\r\nFILE0=Demo_main.vrsc\r\n");
  // Two details must change on import: version 7 becomes 8, and the SoundUp value 'Stop' becomes
  // 'None'. Both are looked for in the same file afterwards, so the design is converted in place
  // and the backup keeps the old one.
  const std::string design = folder.Write(
      "Demo/Demo.vistel",
      "object Screen1: TQnDiagram\r\n  SoundUp = 'Stop'\r\nend\r\nPROJECT_INFO_START\r\nVERSION       = 7\r\n"
      "BOARD          = Velloran_HX8347D_320x240\r\nCONTROLLER     = HX8347_D\r\n"
      "TPCONTROLLER   = Default\r\nPROJECT_INFO_END\r\n");
  const std::string other = folder.Write("Other/Other.vrprj", "[DEVICE]\r\nName=P18F4520\r\nClock=8000000\r\n");
  std::unique_ptr<TfrmMain> window = CreateMainWindow(std::string(VEL_BIN_DIR) + "/");
  window->show();
  // The project open before is closed by the import's open, which empties the messages.
  ASSERT_EQ(window->Projects().OpenProject(other), 0);
  window->Actions().UpdateAll();
  ASSERT_TRUE(window->Actions().Find("actImportVistelProject")->isEnabled());
  // Takes the design's path directly. The menu action is only checked for being enabled, with
  // another project open.
  window->DesignerImport().Run(design);
  const std::string text = vel::testing::ReadFileText(design);
  EXPECT_NE(text.find("VERSION       = 8"), std::string::npos);
  EXPECT_NE(text.find("SoundUp = 'None'"), std::string::npos);
  const std::string backup = window->DesignerImport().Controller()->BackupFolder();
  // The backup folder's name ends with a separator. Dropping it makes ExtractFilePath return the
  // parent, which must be the scratch folder: the backup lies beside Demo, not inside it.
  EXPECT_EQ(ExtractFilePath(backup.substr(0, backup.size() - 1)), folder.Path());
  EXPECT_TRUE(FileExists(backup + "Demo.vistel"));
  // Exactly one message may be left, so the backup notice has to be written after the open that
  // empties the window.
  ASSERT_EQ(window->BuildStatus().MessageCount(), 1u);
  EXPECT_EQ(window->BuildStatus().RowMessage(0)->Text, "Project backup in:");
  // The imported project opens in the designer.
  for (const auto& call : dialogs.Calls()) ADD_FAILURE() << call.Kind << ": " << call.Instruction;
  ASSERT_TRUE(window->ActiveProject().has_value());
  EXPECT_TRUE(SameFileName(window->ActiveProject()->FileName, folder.Path() + "Demo/Demo.vrprj"));
}

}  // namespace
}  // namespace vel::ide
