/*
 * Drives the hardware pattern wizard through its buttons, step list and option pages, then checks
 * the dialogs raised, the board file written and the board the project ends with. Each test starts
 * on the HX8347 project with the wizard already open, because SetUp sends the command that shows
 * it. Clicking Next moves through the pages until the button reads Finish, and that last click
 * writes the pattern, selects it in the board list and gives it to the project. An answer to a
 * question has to be queued before the click that raises it.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <filesystem>

#include "designer/commands/CommandNames.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/BoardDefinitionFiles.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/options/PatternWizard.h"
#include "designer/options/tests/OptionsFixture.h"
#include "ide/common/tests/QtTestApp.h"
#include "platform/FileNames.h"

namespace vel::designer {
namespace {

using ide::FromQ;
using ide::ToQ;
using testing::HX8347Pattern;

class PatternWizardTest : public testing::OptionsFixture {
 protected:
  void SetUp() override {
    OpenProject(HX8347Pattern);
    Controller->SendCommand(cmdOnShowPatternWizardButtonClick);
    Wizard = Controller->Wizard();
  }
  // Next on the name page with that name.
  void NextWithName(const std::string& name) {
    // Going back to the name page first lets a test call this from whatever page the last accepted
    // name led to.
    Tabs->Pager->setCurrentIndex(opPatternWizzard);
    Tabs->PatternNameEdit->setText(ToQ(name));
    Wizard->Next_Btn->click();
  }
  // The formatted line, with its bold and underline marks, is kept under the item's UserRole, so
  // the current step can be told by its markup.
  std::string StepLine(int row) const {
    return FromQ(Wizard->Navigation_LB->item(row)->data(Qt::UserRole).toString());
  }

  // Borrowed from the controller and not deleted here. gtest builds a new fixture for each test,
  // so no wizard state carries over.
  TfrmPatternWizard* Wizard = nullptr;
};

TEST_F(PatternWizardTest, PatternNamesAreCheckedOnTheNamePage) {
  // The details list all four rules whichever one was broken, so one text serves every bad name.
  const char* lines =
      "Name must start with a letter or underscore.\nName cannot contain spaces.\n"
      "Name cannot start with the letters xml.\nName can contain letters, digits, hyphens, underscores, and "
      "periods.";
  // A leading digit, the reserved letters xml in two spellings, and a space: the prefix is refused
  // without regard to case.
  for (const char* bad : {"1abc", "XmlBoard", "xml", "my board"}) {
    SCOPED_TRACE(bad);
    // Comparing with the count from before the click shows that one attempt raises exactly one
    // dialog.
    const std::size_t before = Dialogs.Calls().size();
    NextWithName(bad);
    ASSERT_EQ(Dialogs.Calls().size(), before + 1);
    EXPECT_EQ(Dialogs.Calls().back().Kind, "ShowError");
    EXPECT_EQ(Dialogs.Calls().back().Instruction, "Invalid name");
    EXPECT_EQ(Dialogs.Calls().back().Content, "Hardware pattern name is invalid.");
    EXPECT_EQ(Dialogs.Calls().back().Details, lines);
    EXPECT_EQ(Tabs->Pager->currentIndex(), opPatternWizzard);
  }
  // Accepted although it starts with an underscore and mixes a letter, hyphen, digit and period.
  NextWithName("_a-1.b");
  EXPECT_EQ(Tabs->Pager->currentIndex(), opGeneral);

  // A system pattern is never overwritten; a user one only after Yes.
  const std::size_t before = Dialogs.Calls().size();
  NextWithName(HX8347Pattern);
  ASSERT_EQ(Dialogs.Calls().size(), before + 1);
  EXPECT_EQ(Dialogs.Calls().back().Instruction, "System pattern override");
  EXPECT_EQ(Tabs->Pager->currentIndex(), opPatternWizzard);
  // Clearing IsSystem before saving makes Mine.XML a user pattern; with the flag set, the name
  // would be refused outright as the one above was.
  Board().Name = "Mine";
  Board().IsSystem = false;
  ASSERT_TRUE(Board().SaveToFile(BoardFile("Mine")));
  Dialogs.Answer(ide::mrNo);
  NextWithName("Mine");
  EXPECT_EQ(Dialogs.Calls().back().Kind, "AskAddRemove");
  EXPECT_EQ(Dialogs.Calls().back().Instruction, "Override pattern name");
  EXPECT_EQ(Dialogs.Calls().back().Content,
            "Pattern with \"Mine\" already exists. Do you want to override it?");
  EXPECT_EQ(Tabs->Pager->currentIndex(), opPatternWizzard);
  Dialogs.Answer(ide::mrYes);
  NextWithName("Mine");
  EXPECT_EQ(Tabs->Pager->currentIndex(), opGeneral);
}

TEST_F(PatternWizardTest, FromScratchWritesAUserPatternThatTheProjectTakes) {
  EXPECT_TRUE(Controller->Model().WizardActive);
  EXPECT_TRUE(Tabs->FromScratch->isChecked());
  EXPECT_FALSE(Wizard->Back_Btn->isEnabled());
  NextWithName("My_Board");
  // From scratch, the pages are filled with template routines and zeroed limits, not with the
  // values of the open project: XMin is 0 here, while the HX8347 pattern has 120.
  EXPECT_TRUE(FromQ(Tabs->McuInitMemo->toPlainText()).starts_with("procedure Init_MCU();\nbegin\n"));
  EXPECT_TRUE(FromQ(Tabs->ReadMemo->toPlainText())
                  .starts_with("function TFT_Get_Data(offset: dword; count: dword; var num: dword): ^byte;"));
  EXPECT_EQ(Tabs->XMinEdit->text(), "0");
  // Only the width changes, so the size written below becomes 300x240 with the height left as it
  // was.
  Tabs->WidthEdit->setValue(300);
  // The button text decides when to stop, so the test does not depend on how many pages are
  // visible. The guard ends the loop after 10 clicks if Finish never appears, and the assertion
  // then reports it.
  for (int guard = 0; guard < 10 && Wizard->Next_Btn->text() != "Finish"; ++guard) Wizard->Next_Btn->click();
  ASSERT_EQ(Wizard->Next_Btn->text(), "Finish");
  EXPECT_EQ(Tabs->Pager->currentIndex(), opResources);
  Wizard->Next_Btn->click();

  const std::string file = BoardFile("My_Board");
  ASSERT_TRUE(FileExists(file));
  // A separate board reads the file, so the written content is proved on its own before the
  // project's board is compared with it.
  TBoard written;
  ASSERT_TRUE(written.LoadFromFile(file));
  EXPECT_FALSE(written.IsSystem);
  EXPECT_EQ(written.Size, "300x240");
  EXPECT_TRUE(written.McuInit.Text().starts_with("procedure Init_MCU();"));
  EXPECT_FALSE(Controller->Model().WizardActive);
  EXPECT_EQ(Options->BoardCB->currentText(), "My_Board");
  EXPECT_EQ(Board().Name, "My_Board");
  EXPECT_EQ(Board().Size, "300x240");
  EXPECT_EQ(Board().DisplayController->Name, written.DisplayController->Name);
  EXPECT_EQ(Tabs->Pager->currentIndex(), opGeneral);
}

// A program folder marked read-only: Finish writes the pattern into the user's board folder, and
// nothing is written before Finish. Without a user's folder the wizard says so and stays open.
TEST_F(PatternWizardTest, AReadOnlyProgramFolderSendsThePatternToTheUsersFolder) {
  namespace fs = std::filesystem;
  const std::string program = Folder / "Board Defs";
  // Restores the permissions and the process-wide user folder when the test body ends, including
  // when an ASSERT returns early. This happens before the fixture's own folder is destroyed.
  struct TReadOnly {
    explicit TReadOnly(std::string folder) : Folder(std::move(folder)) {
      // Without the write permission no file can be created in the folder, but its patterns can
      // still be listed and read.
      fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    ~TReadOnly() {
      fs::permissions(Folder, fs::perms::owner_all);
      SetUserBoardDefinitionFolder("");
    }
    std::string Folder;
  } readOnly(program);
  test::TTempFolder home;
  struct TCase {
    std::string Pattern;
    std::string UserFolder;
    bool Saved;
  };
  // The failing case comes first: it leaves the wizard open, so the second case can go on with the
  // same one. A successful Finish closes it.
  const TCase cases[] = {{"Nowhere_Board", "", false}, {"User_Board", home / "Board Defs", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Pattern);
    SetUserBoardDefinitionFolder(c.UserFolder);
    const std::string userFile = c.UserFolder + "/" + c.Pattern + ".XML";
    NextWithName(c.Pattern);
    for (int guard = 0; guard < 10 && Wizard->Next_Btn->text() != "Finish"; ++guard)
      Wizard->Next_Btn->click();
    ASSERT_EQ(Wizard->Next_Btn->text(), "Finish");
    EXPECT_FALSE(FileExists(userFile));
    const std::size_t before = Dialogs.Calls().size();
    Wizard->Next_Btn->click();
    EXPECT_FALSE(FileExists(program + "/" + c.Pattern + ".XML"));
    EXPECT_EQ(FileExists(userFile), c.Saved);
    EXPECT_EQ(Controller->Model().WizardActive, !c.Saved);
    if (!c.Saved) {
      ASSERT_EQ(Dialogs.Calls().size(), before + 1);
      EXPECT_EQ(Dialogs.Calls().back().Instruction, "Pattern not saved");
      continue;
    }
    TBoard written;
    ASSERT_TRUE(written.LoadFromFile(userFile));
    EXPECT_EQ(written.Name, c.Pattern);
    EXPECT_EQ(FromQ(Options->BoardCB->currentText()), c.Pattern);
    EXPECT_EQ(Board().Name, c.Pattern);
    // Only the program folder is passed in, yet the user's pattern is found, so the list covers
    // both folders.
    EXPECT_GE(GetBoardDefinitionFiles(Folder.Path())->IndexOf(c.Pattern), 0);
  }
}

TEST_F(PatternWizardTest, FromExistingOneProposesACopy) {
  Tabs->FromExisting->setChecked(true);
  EXPECT_TRUE(Controller->EditingExistingPattern());
  // The proposal is the current pattern's name plus a suffix, here Velloran_HX8347D_320x240_Copy.
  EXPECT_EQ(FromQ(Tabs->PatternNameEdit->text()), std::string(HX8347Pattern) + "_Copy");
  Controller->SendCommand(cmdCancelNewBoardWizard);
  EXPECT_FALSE(Controller->Model().WizardActive);
  EXPECT_EQ(Board().Name, HX8347Pattern);
  // The next wizard starts from scratch again.
  Controller->SendCommand(cmdOnShowPatternWizardButtonClick);
  EXPECT_TRUE(Tabs->FromScratch->isChecked());
  EXPECT_FALSE(Controller->EditingExistingPattern());
  EXPECT_EQ(Tabs->PatternNameEdit->text(), "new_pattern_name");
}

TEST_F(PatternWizardTest, StepsButtonsAndListClicks) {
  Controller->SendStringCommand(cmdSetActiveCBIsClicked, "True");
  Tabs->Pager->setTabVisible(opSetActive, true);
  Tabs->Pager->setCurrentIndex(opSetActive);  // the third visible page
  // Three lines come before the six numbered steps, so step n stands in row n + 2: step 3 in row
  // 5, step 6 in row 8.
  ASSERT_EQ(Wizard->Navigation_LB->count(), 9);
  EXPECT_EQ(StepLine(1), "    <b><u>Steps:                               </u></b>");
  EXPECT_EQ(StepLine(5), "<b>    3. Set active routines</b>");
  EXPECT_EQ(StepLine(8), "    6. Set resource settings");
  EXPECT_TRUE(Wizard->Back_Btn->isEnabled());
  EXPECT_EQ(Wizard->Next_Btn->text(), "Next");
  Tabs->Pager->setCurrentIndex(opResources);
  EXPECT_EQ(Wizard->Next_Btn->text(), "Finish");
  EXPECT_EQ(StepLine(8), "<b>    6. Set resource settings</b>");

  // A click is translated from list row to page. Row 5 is the third step and opens page index 2,
  // but row 8 is the sixth step and opens index 8, because hidden pages have no line.
  Controller->SendIntegerCommand(cmdPatternWizardLBClick, 5);
  EXPECT_EQ(Tabs->Pager->currentIndex(), 2);
  Controller->SendIntegerCommand(cmdPatternWizardLBClick, 8);
  EXPECT_EQ(Tabs->Pager->currentIndex(), 8);
}

}  // namespace
}  // namespace vel::designer
