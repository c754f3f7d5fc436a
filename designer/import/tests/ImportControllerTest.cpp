// The "Import Project" dialog driven through its edits and buttons.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "designer/commands/CommandNames.h"
#include "designer/import/ImportController.h"
#include "designer/project/ProjectKinds.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::designer {
namespace {

namespace fs = std::filesystem;

// Each case gets its own scratch project folder and a controller whose two callbacks are recorded,
// so it can check what was reported and which project was opened without the rest of the designer.
class ImportDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    Project = Root.Path() + "Demo/";
    fs::create_directories(Project);
    // The compiler project shares the base name of Demo.vistel, which lets the controller find it
    // without asking.
    WriteFileBytes(Project + "Demo.vrprj", "[FILES]\r\nCount=0\r\n");
    Controller.OnReport = [this](const std::string& record) { Records.push_back(record); };
    Controller.OnOpenProject = [this](const std::string& file) { Opened.push_back(file); };
  }
  void WriteDesign(int version) {
    WriteFileBytes(Project + "Demo.vistel", "PROJECT_INFO_START\r\nVERSION       = " +
                                                std::to_string(version) + "\r\nPROJECT_INFO_END\r\n");
  }
  vel::testing::TScratchFolder Root;
  std::string Project;
  ide::testing::TRecordingDialogs Dialogs;
  // Holds a reference to Dialogs, so Dialogs has to be declared before it and outlive it.
  ide::TDialogsScope DialogsScope{Dialogs};
  TImportVistelProjectController Controller;
  std::vector<std::string> Records, Opened;
};

TEST_F(ImportDialog, AVersion7DesignIsImportedAndOpened) {
  WriteDesign(7);
  TfrmImportVistelProject& form = *Controller.Form();
  // Changing the text alone makes the controller look up the compiler project and enable the
  // button.
  form.VistelFileEdit()->setText(QString::fromStdString(Project + "Demo.vistel"));
  EXPECT_EQ(Controller.Model().ProjectFile, Project + "Demo.vrprj");
  EXPECT_TRUE(form.ImportProjectBtn()->isEnabled());
  EXPECT_TRUE(form.VistelFileEdit()->styleSheet().isEmpty());
  form.ImportProjectBtn()->click();
  std::string text;
  ReadFileBytes(Project + "Demo.vistel", text);
  // The design file is rewritten in place, its version going from 7 to 8.
  EXPECT_NE(text.find("VERSION       = 8"), std::string::npos);
  ASSERT_EQ(Records.size(), 1u);
  EXPECT_TRUE(Records[0].ends_with("\tProject backup in:"));
  EXPECT_TRUE(fs::exists(Controller.BackupFolder() + "Demo.vistel"));
  EXPECT_EQ(Opened, std::vector<std::string>{Project + "Demo.vrprj"});
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(ImportingVistelProject());
  // The imported controller name outlives the fixture, so it is cleared here to keep later cases
  // from seeing an import in progress.
  SetImportedControllerName("");
}

TEST_F(ImportDialog, AVersion8DesignOnlySaysSo) {
  WriteDesign(8);
  // The command carries the file name and runs the import without the form being filled in.
  Controller.SendStringCommand(cmdImportOldVistelProject, Project + "Demo.vistel");
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Kind, "ShowInformation");
  EXPECT_EQ(Dialogs.Calls()[0].Content, "No need for import.");
  EXPECT_TRUE(Records.empty());
  EXPECT_EQ(Opened.size(), 1u) << "the project is still opened";
}

TEST_F(ImportDialog, WithoutACompilerProjectItIsAskedFor) {
  WriteDesign(7);
  // Breaks the match of base names, so the lookup finds nothing and the form has to show the
  // second edit.
  fs::rename(Project + "Demo.vrprj", Project + "Other.vrprj");
  TfrmImportVistelProject& form = *Controller.Form();
  // The text before the equals sign is the design file, the text after it the destination folder.
  form.VistelFileEdit()->setText(QString::fromStdString(Project + "Demo.vistel=" + Root.Path()));
  EXPECT_EQ(Controller.Model().DestinationFolder, Root.Path());
  EXPECT_FALSE(form.ImportProjectBtn()->isEnabled());
  EXPECT_FALSE(form.CompilerProjectFileEdit()->isHidden());
  form.CompilerProjectFileEdit()->setText(QString::fromStdString(Project + "Other.VRPRJ"));
  EXPECT_FALSE(form.ImportProjectBtn()->isEnabled()) << "the extension compares exactly";
  EXPECT_FALSE(form.CompilerProjectFileEdit()->styleSheet().isEmpty());
  form.CompilerProjectFileEdit()->setText(QString::fromStdString(Project + "Other.vrprj"));
  EXPECT_TRUE(form.ImportProjectBtn()->isEnabled());
  // A wrong extension is shown by a non-empty style sheet on the edit; an accepted file leaves it
  // empty.
  form.VistelFileEdit()->setText(QString::fromStdString(Project + "Demo.txt"));
  EXPECT_FALSE(form.VistelFileEdit()->styleSheet().isEmpty());
}

}  // namespace
}  // namespace vel::designer
