/*
 * Drives the options window and its editor options dialog as a user would, and checks the widgets,
 * the files left in the folder and the message dialogs raised. A test prepares files, opens a
 * TfrmOptions on the folder, changes widgets and closes it; often a second window on the same
 * folder then shows what was really stored. The fixture supplies that folder and a recorder that
 * answers dialogs, so answers have to be set before the action that asks. A table of shortcut
 * numbers and their key sequences ends the set.
 */
#include "ide/projects/Options.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/projects/EditorOptionsDlg.h"
#include "ide/projects/ToolShortCuts.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using vel::testing::ReadFileText;
using vel::testing::TScratchFolder;

// Gives each test its own folder holding the two supplied colour schemes, and routes dialogs to a
// recorder so that nothing waits for a person.
class OptionsWindow : public ::testing::Test {
 protected:
  OptionsWindow() {
    // The schemes are copied from the source tree, so deleting or saving schemes in a test cannot
    // change the originals.
    for (const char* scheme : {"Duskfall.col", "Zedar.col"})
      Folder.Write(scheme, ReadFileText(std::string(VEL_SOURCE_DIR) + "/data/ide/" + scheme));
  }
  std::string File(const char* name) const { return Folder.Path() + name; }
  bool Exists(const char* name) const { return FileExists(File(name)); }

  TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  // Declared after Dialogs because it refers to it: members are destroyed in reverse order, so the
  // scope ends while the recorder still exists.
  TDialogsScope Scope{Dialogs};
};

// The folder holds schemes but no settings.ini, so what the window shows here are its built-in
// defaults. Filling the widgets must not count as a change, hence the check on Modified.
TEST_F(OptionsWindow, StartsWithTheDefaultsWithoutSettings) {
  TfrmOptions options(Folder.Path());
  EXPECT_EQ(options.SchemeName(), "Duskfall");
  EXPECT_EQ(FromQ(options.cbColorScheme->currentText()), "Duskfall");
  EXPECT_EQ(options.SchemeNames(), (std::vector<std::string>{"Duskfall", "Zedar"}));
  EXPECT_EQ(options.JvSpinEdit1->value(), 3);
  EXPECT_TRUE(options.CheckBox11->isChecked());
  EXPECT_EQ(options.RadioGroup1->checkedId(), 1);        // source changes reloaded
  EXPECT_EQ(options.RadioGroupProject->checkedId(), 1);  // project changes ignored
  EXPECT_FALSE(options.JvXPCheckbox5->isChecked());
  EXPECT_FALSE(options.AdvOfficeCheckBox12->isEnabled());
  EXPECT_FALSE(options.Modified());
  const TOutputOptions output = options.OutputOptions();
  EXPECT_TRUE(output.GenerateAsm);
  EXPECT_EQ(output.OptimizationLevel, 4);
}

TEST_F(OptionsWindow, OkWithoutAChangeClosesWithCancelAndStoresOnlyThePlacement) {
  TfrmOptions options(Folder.Path());
  options.show();
  options.btnOK->click();
  // With nothing to save, OK reports mrCancel, so a caller acting on mrOk does no needless work.
  EXPECT_EQ(options.result(), mrCancel);
  for (const char* file : {"autocorrect.ini", "AutoComplete.ini", "tools.ini", "Scheme1.col"}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(Exists(file));
  }
  const TIniFile ini(File("settings.ini"));
  // The scheme name and the save interval are stored on closing even without a change. They must
  // therefore not be taken as a sign that the settings were saved; the absent CheckBox3 key shows
  // that they were not.
  EXPECT_EQ(ini.ReadString("frmOptions2", "cbColorScheme_ItemIndex", ""), "Duskfall");
  EXPECT_EQ(ini.ReadString("frmOptions2", "jvSpinEdit1_value", ""), "3");
  EXPECT_FALSE(ini.ValueExists("frmOptions2", "CheckBox3"));  // a setting key, written only on saving
}

TEST_F(OptionsWindow, OkAfterAChangeSavesEveryFileAndTheSettingsComeBack) {
  {
    // The inner block destroys the first window before the second is built, so the values can only
    // come back through the files.
    TfrmOptions options(Folder.Path());
    options.show();
    options.CheckBox3->setChecked(true);
    options.JvSpinEdit1->setValue(7);
    // The enabled state and the tick are set separately because they fare differently: the second
    // window restores the first and drops the second.
    options.JvXPCheckbox5->setEnabled(true);
    options.JvXPCheckbox5->setChecked(true);
    options.RadioGroup1->button(2)->setChecked(true);
    options.AdvOfficeCheckBox8->setChecked(true);
    EXPECT_TRUE(options.Modified());
    EXPECT_TRUE(options.btnApply->isEnabled());
    options.btnOK->click();
    EXPECT_EQ(options.result(), mrOk);
  }
  for (const char* file : {"autocorrect.ini", "AutoComplete.ini", "tools.ini"})
    EXPECT_TRUE(Exists(file)) << file;
  TfrmOptions again(Folder.Path());
  EXPECT_TRUE(again.CheckBox3->isChecked());
  EXPECT_EQ(again.JvSpinEdit1->value(), 7);
  EXPECT_EQ(again.RadioGroup1->checkedId(), 2);
  EXPECT_TRUE(again.OutputOptions().IncludeSourceLines);
  EXPECT_TRUE(again.JvXPCheckbox5->isEnabled());
  EXPECT_FALSE(again.JvXPCheckbox5->isChecked());  // "Case Sensitive" starts unticked every time
}

// Turning a master off unticks its dependent boxes, and turning it on again makes them usable. The
// second group also shows that earlier ticks are not remembered.
TEST_F(OptionsWindow, DependentBoxesFollowTheirMaster) {
  TfrmOptions options(Folder.Path());
  options.JvXPCheckbox3->setChecked(true);
  options.JvXPCheckbox2->setChecked(false);  // no folding
  EXPECT_FALSE(options.JvXPCheckbox3->isChecked());
  EXPECT_FALSE(options.JvXPCheckbox3->isEnabled());
  options.JvXPCheckbox2->setChecked(true);
  EXPECT_TRUE(options.JvXPCheckbox3->isEnabled());

  // One dependent box is unticked by hand before the master goes off. It is ticked again with the
  // others afterwards, so the master sets all three instead of restoring their former mix.
  options.AdvOfficeCheckBox4->setChecked(false);
  options.AdvOfficeCheckBox2->setChecked(false);
  for (QCheckBox* box : {options.AdvOfficeCheckBox3, options.AdvOfficeCheckBox4, options.AdvOfficeCheckBox5})
    EXPECT_FALSE(box->isChecked());
  options.AdvOfficeCheckBox2->setChecked(true);
  for (QCheckBox* box : {options.AdvOfficeCheckBox3, options.AdvOfficeCheckBox4, options.AdvOfficeCheckBox5})
    EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(options.OutputOptions().IncludeRomConstants);
}

TEST_F(OptionsWindow, ClosingWithChangesAsksAndCancelKeepsItOpen) {
  TfrmOptions options(Folder.Path());
  options.show();
  options.CheckBox4->setChecked(false);
  // Cancel answers the question about the changes, not the window's own button: the window stays
  // open with the edits still pending, which is why the next reject asks again.
  Dialogs.Answer(mrCancel);
  options.reject();
  EXPECT_TRUE(options.isVisible());
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Apply changes?");
  // Yes saves before closing, so the unticked box reaches settings.ini although OK was never
  // pressed.
  Dialogs.Answer(mrYes);
  options.reject();
  EXPECT_FALSE(options.isVisible());
  EXPECT_EQ(TIniFile(File("settings.ini")).ReadString("frmOptions2", "CheckBox4", ""), "False");
}

TEST_F(OptionsWindow, SchemesAreProposedGuardedAndSaved) {
  // Empty files are enough here, as proposing a name looks only at which names exist. With 1 and 3
  // taken, the proposal is Scheme2.
  Folder.Write("Scheme1.col", "");
  Folder.Write("Scheme3.col", "");
  TfrmOptions options(Folder.Path());
  options.NewScheme();
  EXPECT_EQ(FromQ(options.cbColorScheme->currentText()), "Scheme2");

  // The capitals matter: the guard has to recognise the supplied scheme whatever the case, or
  // typing it differently would get round the refusal.
  options.cbColorScheme->setEditText("ZEDAR");
  options.DeleteScheme();
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Kind, "ShowError");
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Attempt to erase system section");
  EXPECT_TRUE(Exists("Zedar.col"));

  // Saving under a name that points to the parent folder raises an error and writes no file there.
  options.cbColorScheme->setEditText("../outside");
  options.SaveSettings();
  EXPECT_EQ(Dialogs.Calls().back().Instruction, "Invalid scheme name");
  EXPECT_FALSE(FileExists(Folder.Path() + "../outside.col"));

  // A valid new name is saved as a scheme file, becomes the current scheme and is remembered in
  // settings.ini.
  options.cbColorScheme->setEditText("Mine");
  options.SaveSettings();
  EXPECT_TRUE(Exists("Mine.col"));
  EXPECT_EQ(options.SchemeName(), "Mine");
  EXPECT_EQ(TIniFile(File("settings.ini")).ReadString("frmOptions2", "cbColorScheme_ItemIndex", ""), "Mine");

  options.SelectScheme("Scheme3");
  // No leaves the file alone. Only the Yes further down deletes it, and the window then falls back
  // to Duskfall because its current scheme is gone.
  Dialogs.Answer(mrNo);
  options.DeleteScheme();
  EXPECT_TRUE(Exists("Scheme3.col"));
  Dialogs.Answer(mrYes);
  options.DeleteScheme();
  EXPECT_FALSE(Exists("Scheme3.col"));
  EXPECT_EQ(Dialogs.Calls().back().Instruction, "Delete \"Scheme3\"?");
  EXPECT_EQ(options.SchemeName(), "Duskfall");
}

TEST_F(OptionsWindow, ToolsAreReadEditedAndWritten) {
  std::string text = "[Tools]\r\nCount=12\r\n";
  for (int n = 0; n < 12; ++n) {
    const std::string index = std::to_string(n);
    text.append("File").append(index).append("=/bin/tool").append(index).append("\r\n");
    // Tool 4 has no name key at all, so its page must show the caption made from its index.
    if (n != 4) text.append("Name").append(index).append("=Named").append(index).append("\r\n");
  }
  Folder.Write("tools.ini", text);
  {
    TfrmOptions options(Folder.Path());
    options.show();
    EXPECT_EQ(options.Tools()[9].FileName, "/bin/tool9");
    // Moving between tool pages fills the edit boxes, and that filling must not mark the window as
    // modified.
    options.SelectPage(TfrmOptions::pgTools, 4);
    EXPECT_EQ(FromQ(options.edToolName->text()), "Tool4");
    options.SelectPage(TfrmOptions::pgTools, 1);
    EXPECT_FALSE(options.Modified());
    // The index leads through the shortcut list to 16384 + 32768 + 65 = 49217, and the choice
    // reaches the tool at once, before anything is saved.
    options.ComboBox1->setCurrentIndex(26);  // Ctrl+Alt+A
    EXPECT_EQ(options.Tools()[1].ShortCut, 49217);
    options.btnOK->click();
  }
  const TIniFile ini(File("tools.ini"));
  EXPECT_EQ(ini.ReadInteger("Tools", "Count", 0), 10);
  EXPECT_EQ(ini.ReadInteger("Tools", "ShortCut1", 0), 49217);
  TfrmOptions again(Folder.Path());
  again.SelectPage(TfrmOptions::pgTools, 1);
  // The expected text is made by QKeySequence as well, so the comparison does not depend on how Qt
  // spells the keys.
  EXPECT_EQ(again.ComboBox1->currentText(), QKeySequence("Ctrl+Alt+A").toString());
}

TEST_F(OptionsWindow, TemplatesAndCorrectionsAreSavedAsTheirFilesWant) {
  Folder.Write("autocorrect.ini", "[AutoCorrect]\r\nCount=1\r\nOriginal0=teh\r\nCorrection0=the\r\n");
  TfrmOptions options(Folder.Path());
  options.show();
  ASSERT_EQ(options.sgAutoCorrect->rowCount(), 1);
  EXPECT_EQ(options.sgAutoCorrect->item(0, 0)->foreground().color(), QColor(Qt::red));
  // Adding the same typed text twice is allowed, giving row 1 a second "teh". Row 1 is then
  // selected and its typed text cleared to get a pair that is incomplete.
  options.AddCorrection();  // the boxes hold the selection's texts: "teh" again
  options.sgAutoCorrect->setCurrentCell(1, 0);
  options.edOriginal->clear();
  // A new template starts with no name and no description, which is why its stored header is "[ |
  // ]".
  options.AddTemplate();
  options.sgTemplates->setCurrentCell(0, 0);
  // The editor's text uses bare line feeds and ends in blanks and blank lines. The file gets CRLF
  // line ends, the trimmed text and the two empty lines that close a template.
  options.SynEdit2->setPlainText("begin|  \n\n   \n");
  options.btnOK->click();
  EXPECT_EQ(ReadFileText(File("AutoComplete.ini")), "[ | ]\r\nbegin|\r\n\r\n\r\n");
  const TIniFile ini(File("autocorrect.ini"));
  // The pair with the cleared text still counts, so the stored number equals the rows in the grid.
  EXPECT_EQ(ini.ReadInteger("AutoCorrect", "Count", 0), 2);
}

// Replaces a number box's text as the keyboard does.
void TypeNumber(QSpinBox* box, int value) {
  // Ctrl+A selects the old number, so the digits typed next replace it instead of being added to
  // it.
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, QString::number(value));
}

// `answer` works on the editor options dialog once "Open options dialog" has opened it.
void PressOpenOptionsDialog(TfrmOptions& options, std::function<void(TEditorOptionsDlg&)> answer) {
  bool answered = false;
  // The click below does not return until the dialog is closed, so the work on the dialog is
  // queued first and runs in the dialog's own event loop. The callback therefore has to close the
  // dialog, or the test hangs. Capturing the flag by reference is sound because this function is
  // still waiting when the timer fires.
  QTimer::singleShot(0, [&answered, answer] {
    auto* dialog = dynamic_cast<TEditorOptionsDlg*>(QApplication::activeModalWidget());
    // A failed ASSERT leaves only this lambda, so the flag stays false and the check after the
    // click reports it too.
    ASSERT_NE(dialog, nullptr);
    answered = true;
    answer(*dialog);
  });
  QTest::mouseClick(options.btnEditorOptions, Qt::LeftButton);
  EXPECT_TRUE(answered);
}

// The dialog edits a copy of the sample editor's options: Cancel drops the edits, OK hands them
// back and marks the window modified; closing the window stores them, a new window reads them.
TEST_F(OptionsWindow, EditorOptionsDialogEditsTheSampleEditorsOptions) {
  // Declared outside the block so that the options outlive the first window and can be compared
  // with those the second one reads.
  TEditorControlOptions edited;
  {
    TfrmOptions options(Folder.Path());
    options.show();
    EXPECT_EQ(FromQ(options.btnEditorOptions->text()), "Open options dialog");
    PressOpenOptionsDialog(options, [](TEditorOptionsDlg& dialog) {
      EXPECT_EQ(dialog.seTabWidth->value(), 8);
      TypeNumber(dialog.seTabWidth, 3);
      QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    // The 3 typed before Cancel must leave no trace, neither in the options nor in the modified
    // state.
    EXPECT_EQ(options.EditorOptions(), TEditorControlOptions{});
    EXPECT_FALSE(options.Modified());

    PressOpenOptionsDialog(options, [](TEditorOptionsDlg& dialog) {
      TypeNumber(dialog.seTabWidth, 4);
      TypeNumber(dialog.seRightEdge, 100);
      TypeNumber(dialog.seFontSize, 14);
      QTest::mouseClick(dialog.chkTabsToSpaces, Qt::LeftButton);
      QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    edited = options.EditorOptions();
    EXPECT_EQ(edited.TabWidth, 4);
    EXPECT_EQ(edited.RightEdge, 100);
    EXPECT_EQ(edited.FontSize, 14);
    EXPECT_TRUE(edited.TabsToSpaces);
    EXPECT_EQ(edited.FontName, "Courier New");  // kept though this system may show a stand-in
    // OK also applies the options to the sample editor at once, without waiting for the window to
    // save.
    EXPECT_EQ(options.SynEdit1->font().pointSize(), 14);
    EXPECT_TRUE(options.Modified());
    EXPECT_TRUE(options.btnApply->isEnabled());

    PressOpenOptionsDialog(options, [](TEditorOptionsDlg& dialog) {
      EXPECT_EQ(dialog.seTabWidth->value(), 4);  // the dialog starts from the sample's options
      QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    options.btnOK->click();
  }
  const TIniFile ini(File("settings.ini"));
  EXPECT_EQ(ini.ReadString("frmOptions2", "SynEdit1_TabWidth", ""), "4");
  EXPECT_EQ(ini.ReadString("frmOptions2", "SynEdit1_RightEdge", ""), "100");
  EXPECT_EQ(ini.ReadString("frmOptions2", "SynEdit1_Font.Size", ""), "14");
  TfrmOptions again(Folder.Path());
  EXPECT_EQ(again.EditorOptions(), edited);
}

TEST(ToolShortCuts, MapShortcutNumbersToKeySequences) {
  struct TCase {
    uint16_t Number;
    const char* Keys;
  };
  // Subtracting the modifier values leaves the key code: 49217 - 49152 = 65, the letter A, and 123
  // is 112 + 11, which is F12. Zero stands for no shortcut and must give an empty sequence.
  constexpr TCase cases[] = {
      {49217, "Ctrl+Alt+A"},
      {16384 + 'Z', "Ctrl+Z"},
      {8192 + 16384 + 112, "Ctrl+Shift+F1"},
      {123, "F12"},
      {8192 + 45, "Shift+Ins"},
      {16384 + 46, "Ctrl+Del"},
      {32768 + 8192 + 8, "Shift+Alt+Backspace"},
      {0, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Number);
    EXPECT_EQ(KeysFromShortCut(c.Number), QKeySequence(c.Keys, QKeySequence::PortableText));
  }
}

}  // namespace
}  // namespace vel::ide
