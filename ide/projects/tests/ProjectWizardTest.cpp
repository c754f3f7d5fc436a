/*
 * Takes the project wizard through its pages by filling in widgets and calling NextClick, then
 * checks the page it stands on, the dialogs it raised and the project it built. Page 0 chooses the
 * project type, page 1 holds the settings and page 2 the list of files; a click on page 2 accepts
 * the wizard, after which TakeProject hands over the result. Dialogs go to a recorder that replies
 * with answers given beforehand, so an answer must be set before the click that raises the
 * question.
 */
#include "ide/projects/ProjectWizard.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "platform/FileNames.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using vel::testing::TScratchFolder;

class ProjectWizard : public ::testing::Test {
 protected:
  // The wizard on its settings page with valid values.
  std::unique_ptr<TfrmProjectWizard> SettingsPage() {
    auto wizard = std::make_unique<TfrmProjectWizard>(Folder.Path(), Folder.Path());
    wizard->Prepare({"------------", "P16F887", "P18F4520"});
    // Row 0 is the dashed entry that counts as no device, so row 1 chooses P16F887. Tests that do
    // not touch the device rely on this choice.
    wizard->deviceName_CB->setCurrentIndex(1);
    wizard->NextClick();
    // An ASSERT would not compile here, because it returns without a value from a function that
    // must return one.
    EXPECT_EQ(wizard->PageIndex(), 1);
    return wizard;
  }

  // Members are destroyed in reverse order, so Scope ends before the recorder it was given, and
  // the folder goes last.
  TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
};

TEST_F(ProjectWizard, RefusesEachInvalidSettingWithItsMessage) {
  struct TCase {
    std::string Name, Folder, Clock, Device;
    int Answer;  // to the question whether a missing folder is created; 0 for none
    std::string Message;
  };
  const std::string ok = Folder.Path();
  // Each row spoils one setting and keeps the others valid, so the message shows which check
  // stopped the wizard. Answering No to creating the folder stops it without a message. The
  // relative path is refused after the answer Yes, while "." exists, raises no question and fails
  // for its missing slash. The last row shows that a trailing blank is enough to make a device
  // name unknown.
  const TCase cases[] = {
      {"", ok, "8", "P16F887", 0,
       "Project name can not be left blank. Please enter valid project name to continue."},
      {" ", ok, "8", "P16F887", 0,
       "Project name can not contain only space as project name. Please enter valid project name to "
       "continue."},
      {".", ok, "8", "P16F887", 0, "Invalid project name. Please enter valid project name to continue."},
      {"My  Demo", ok, "8", "P16F887", 0,
       "Project name can not contain more then one space in a row. Please enter valid project name to "
       "continue."},
      {"1st test", ok, "8", "P16F887", 0,
       "File name can not contain elegal characters such as \"'\\', '/', ':', '*', '?', '\"', '<', '>', '|', "
       "'-', "
       "' '"},
      {"Demo", "", "8", "P16F887", 0,
       "Project directory path cannot be empty. Please select directory for your project."},
      {"Demo", ok + "new/deeper", "8", "P16F887", mrNo, ""},
      {"Demo", "relative/new", "8", "P16F887", mrYes,
       "Project path you have entered is not valid. Please enter or browse for vaild path to continue."},
      {"Demo", ".", "8", "P16F887", 0, "Project folder must ends with \"/\""},
      {"Demo", ok, " ", "P16F887", 0, "Device clock must not be left empty. Plese enter a device clock"},
      {"Demo", ok, "8", "------------", 0, "You must select device"},
      {"Demo", ok, "8", "P16F887 ", 0, "You must select device"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name + "|" + c.Folder + "|" + c.Device);
    // A new wizard for each row, so that no row inherits values from the one before.
    std::unique_ptr<TfrmProjectWizard> wizard = SettingsPage();
    wizard->projectNameEdit->setText(ToQ(c.Name));
    wizard->projectFolderEdit->setText(ToQ(c.Folder));
    wizard->deviceClock_Edt->setText(ToQ(c.Clock));
    wizard->deviceName_CB->setEditText(ToQ(c.Device));
    if (c.Answer != 0) Dialogs.Answer(c.Answer);
    // The recorder is shared by the rows, so its calls are counted from here.
    const std::size_t before = Dialogs.Calls().size();
    wizard->NextClick();
    EXPECT_EQ(wizard->PageIndex(), 1);
    const auto& calls = Dialogs.Calls();
    // One call for the question, if there is one, and one for the message, if there is one:
    // "relative/new" gives two calls, "new/deeper" and "." give one each.
    ASSERT_EQ(calls.size(), before + (c.Answer != 0 ? 1 : 0) + (c.Message.empty() ? 0 : 1));
    if (!c.Message.empty()) {
      EXPECT_EQ(calls.back().Instruction, c.Message);
    }
  }
  EXPECT_FALSE(DirectoryExists(Folder.Path() + "new"));  // the answer No creates nothing
}

TEST_F(ProjectWizard, CreatesTheProjectWithItsMainUnitAndListedFiles) {
  std::unique_ptr<TfrmProjectWizard> wizard = SettingsPage();
  wizard->projectNameEdit->setText("Blink");
  // The folder does not exist yet and is typed without a trailing slash; the file names expected
  // below have the slash between folder and name.
  wizard->projectFolderEdit->setText(ToQ(Folder.Path() + "work"));
  wizard->deviceClock_Edt->setText("20.5");
  Dialogs.Answer(mrYes);  // create the folder
  wizard->NextClick();
  ASSERT_EQ(wizard->PageIndex(), 2);
  EXPECT_TRUE(DirectoryExists(Folder.Path() + "work"));
  // Several files are given as quoted names with a blank between them; one AddClick makes a row of
  // each.
  wizard->FileName_edt->setText(ToQ("\"" + Folder.Path() + "a.vrsc\" \"" + Folder.Path() + "b.vlb\""));
  wizard->AddClick();
  ASSERT_EQ(wizard->files_ListView->count(), 2);
  EXPECT_EQ(FromQ(wizard->files_ListView->item(1)->text()), Folder.Path() + "b.vlb");
  wizard->NextClick();
  EXPECT_EQ(wizard->result(), QDialog::Accepted);
  std::unique_ptr<TProject> project = wizard->TakeProject();
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->ProjectFileName, Folder.Path() + "work/Blink.vrprj");
  EXPECT_EQ(project->DeviceName, "P16F887");
  // The edit takes MHz and the project holds Hz: 20.5 becomes 20500000.
  EXPECT_EQ(project->Clock, 20500000);
  // The main unit takes the project's name and joins the sources without having been listed on
  // page 2.
  EXPECT_GE(project->Sources.IndexOf(Folder.Path() + "work/Blink.vrsc"), 0);
  EXPECT_GE(project->Sources.IndexOf(Folder.Path() + "a.vrsc"), 0);
  EXPECT_FALSE(FileExists(project->ProjectFileName));  // nothing written yet

  EXPECT_EQ(MainUnitSkeleton("Blink"),
            "program Blink;\r\n\r\n{ Declarations section }\r\n\r\nbegin\r\n  { Main program }\r\nend.");
  // An identifier cannot start with a digit or contain a blank, so an underscore is put in front
  // of the one and in place of the other.
  EXPECT_EQ(MainUnitIdentifier("1st_test"), "_1st_test");
  EXPECT_EQ(MainUnitIdentifier("my unit"), "my_unit");
  // Text without quotes counts as a single name, and empty text gives no names.
  EXPECT_EQ(SplitQuotedFileNames("plain.vrsc"), std::vector<std::string>{"plain.vrsc"});
  EXPECT_TRUE(SplitQuotedFileNames("").empty());
}

TEST_F(ProjectWizard, AsksBeforeAnExistingProjectFileIsReplaced) {
  // The file is empty: its presence alone raises the question.
  Folder.Write("Demo.vrprj", "");
  std::unique_ptr<TfrmProjectWizard> wizard = SettingsPage();
  wizard->projectNameEdit->setText("Demo");
  wizard->projectFolderEdit->setText(ToQ(Folder.Path()));
  Dialogs.Answer(mrNo);
  wizard->NextClick();
  EXPECT_EQ(wizard->PageIndex(), 1);
  ASSERT_EQ(Dialogs.Calls().size(), 1U);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Project override");
  // The same wizard asks again on the second click, so it needs an answer of its own.
  Dialogs.Answer(mrYes);
  wizard->NextClick();
  EXPECT_EQ(wizard->PageIndex(), 2);
}

TEST_F(ProjectWizard, DesignerTypeChoosesAPatternAndCreatesTheProjectOnItsBoard) {
  // A wizard without hooks lists the designer type but keeps it disabled.
  EXPECT_FALSE(SettingsPage()->projectType_LB->item(1)->flags() & Qt::ItemIsEnabled);  // no designer
  std::string pattern, projectFile;
  TProjectWizardHooks hooks;
  hooks.BoardPatterns = [] { return std::vector<std::string>{"Board_A", "Board_B"}; };
  // The lambda writes to the two strings above by reference; they are declared before the wizard
  // and so outlive it.
  hooks.CreateDesignerProject = [&](const std::string& project, const std::string& chosen) {
    projectFile = project;
    pattern = chosen;
    auto created = std::make_unique<TProject>();
    created->SetFileName(project);
    return created;
  };
  TfrmProjectWizard wizard(Folder.Path(), Folder.Path(), std::move(hooks));
  wizard.Prepare({});  // no device entries: a designer project takes the board's
  ASSERT_TRUE(wizard.projectType_LB->item(1)->flags() & Qt::ItemIsEnabled);
  wizard.projectType_LB->setCurrentRow(1);
  wizard.NextClick();
  ASSERT_EQ(wizard.PageIndex(), 1);
  // The wizard is never shown, so isVisible would be false for both boxes; isHidden tells which
  // one was hidden on purpose.
  EXPECT_TRUE(wizard.deviceName_CB->isHidden());
  EXPECT_FALSE(wizard.hardwarePattern_CB->isHidden());
  ASSERT_EQ(wizard.hardwarePattern_CB->count(), 2);
  EXPECT_EQ(FromQ(wizard.hardwarePattern_CB->currentText()), "Board_A");
  wizard.hardwarePattern_CB->setCurrentIndex(1);
  // The folder edit is left as it is, and the project lands in the scratch folder passed to the
  // constructor.
  wizard.projectNameEdit->setText("Demo");
  wizard.NextClick();
  ASSERT_EQ(wizard.PageIndex(), 2);
  wizard.NextClick();
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  // The hook received the pattern of row 1, so the choice made on page 1 was kept until the
  // project was created.
  EXPECT_EQ(pattern, "Board_B");
  EXPECT_EQ(projectFile, Folder.Path() + "Demo.vrprj");
  std::unique_ptr<TProject> project = wizard.TakeProject();
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->Sources.Count(), 0);  // the designer adds its own files
  EXPECT_TRUE(wizard.MainUnitFileName().empty());
}

}  // namespace
}  // namespace vel::ide
