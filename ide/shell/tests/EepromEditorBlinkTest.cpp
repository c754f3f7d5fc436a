// The EEPROM editor in the main window as velloran builds it: the shipped example's device
// (256 bytes), a string typed in and saved as the project's EEPROM file, built into the HEX by
// the real compiler, the project's device changed, and the close question.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainEeprom.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "ide/shell/tests/KeptFile.h"
#include "ide/tools/EepromEditor.h"
#include "ide/tools/EepromGrid.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Takes the EEPROM editor through whole sessions in a real main window, using its own widgets and
// the recorded dialogs. In the first test the state carries forward: the string typed at 0x10 is
// looked for in the grid, the saved file and the built HEX, and must be gone after the device
// changes, so its steps cannot be reordered. Dialog answers are queued before the action that
// raises the question, and the recorded calls are checked afterwards. The second test covers
// closing with unsaved data and the settings written then.
class EepromEditorBlink : public ::testing::Test {
 protected:
  void SetUp() override {
    Window = OpenBlinkCopy(Folder.Path());
    Window->show();
  }
  TfrmEeprom& Editor() { return Window->Eeprom().Editor(); }
  template <typename T>
  T& Child(const char* name) {
    // A fatal assertion is allowed only in functions that return void, so this one reports the
    // missing name without ending the call.
    T* child = Editor().findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return *child;
  }
  void Trigger(const char* id) {
    // The enabled state is brought up to date before it is checked, and again after the action,
    // whose effects may change it.
    Window->Actions().UpdateAll();
    QAction* action = Window->Actions().Find(id);
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
    Window->Actions().UpdateAll();
  }
  static void Retype(QLineEdit& box, const QString& text) {
    box.setFocus();
    // Selecting everything makes the first typed character replace the old text. Enter is left to
    // the caller, because some checks concern text that is not yet entered.
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&box, text);
  }
  // Two hex digits per cell, so four cells give eight characters, such as "48690DFF".
  std::string Bytes(int address, int count) { return Editor().Image().CellTexts(address, count); }
  std::vector<std::string> Asked() const {
    std::vector<std::string> asked;
    for (const auto& call : Dialogs.Calls()) asked.push_back(call.Kind + ": " + call.Instruction);
    return asked;
  }

  // Declared first and therefore destroyed last, after the window has written its settings.
  const TKeptFile Settings{std::string(VEL_BIN_DIR) + "/settings.ini"};
  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
};

TEST_F(EepromEditorBlink, AStringSavedAsTheProjectsEepromFileIsBuiltIntoTheHex) {
  TProject* project = Window->Projects().Active().Get();
  ASSERT_NE(project, nullptr);
  QDockWidget& page = Window->Eeprom().Page();
  EXPECT_EQ(FromQ(page.windowTitle()), " Quarnex EEPROM Editor");
  EXPECT_FALSE(page.isVisible());
  Trigger("actEEPROMEditor");
  ASSERT_TRUE(page.isVisible());
  EXPECT_EQ(Editor().DeviceName(), "P16F877A");
  EXPECT_EQ(FromQ(Child<QComboBox>("EEPROMSizeComboBox").currentText()), "256");
  TEepromGridView& grid = Editor().Grid();
  // 256 bytes in 16 rows are 16 bytes a row: address 0x10 is row 1, column 0, and 0x30 starts row
  // 3.
  EXPECT_EQ(grid.model()->rowCount(), 16);
  EXPECT_EQ(Editor().Image().FileFlags, static_cast<uint32_t>(ffAll));

  // A string at 0x0010, entered with Enter.
  QRadioButton* stringFormat = nullptr;
  for (QRadioButton* b : Child<QGroupBox>("InputFormatRadioGroup").findChildren<QRadioButton*>())
    if (b->text() == "String") stringFormat = b;
  ASSERT_NE(stringFormat, nullptr);
  QTest::mouseClick(stringFormat, Qt::LeftButton);
  Retype(Child<QLineEdit>("EEPROMAddressEditBox"), "0010");
  QLineEdit& text = Child<QLineEdit>("EditValueStringEditBox");
  Retype(text, "Hi<CR>");
  QTest::keyClick(&text, Qt::Key_Return);
  // "<CR>" stands for the single byte 0D, so the string fills three cells: 48, 69, 0D. The fourth
  // still has the FF it had before.
  EXPECT_EQ(Bytes(0x10, 4), "48690DFF");
  // The address moves on by the three bytes written: 0x10 + 3 = 0x13.
  EXPECT_EQ(FromQ(Child<QLineEdit>("EEPROMAddressEditBox").text()), "0013");
  EXPECT_EQ(Editor().StatusText(), ": ");
  EXPECT_TRUE(grid.model()
                  ->index(1, TEepromGridModel::CharColumn)
                  .data()
                  .toString()
                  .startsWith(QString::fromUtf8("Hi<CR>\u00FF")));
  // The tooltip holds the real carriage return, where the text column shows "<CR>".
  EXPECT_EQ(FromQ(grid.model()->index(1, 0).data(Qt::ToolTipRole).toString()), "STR: Hi\r");

  // A byte typed into the grid: letters upper-cased, "G" refused, Enter on to the next byte.
  const QModelIndex cell = grid.model()->index(2, 0);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
  QTest::keyClicks(&grid, "a");
  // The edit box is looked up only now because the first key typed into the grid opens it; that
  // "a" is already its first letter.
  auto* editor = grid.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "gb");
  EXPECT_EQ(FromQ(editor->text()), "AB");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(Bytes(0x20, 1), "AB");
  EXPECT_EQ(grid.currentIndex(), grid.model()->index(2, 1));
  EXPECT_EQ(FromQ(Child<QLineEdit>("EEPROMAddressEditBox").text()), "0013");  // grid edits leave it
  // The flags were ffAll before anything was typed; the edits have cleared them.
  EXPECT_EQ(Editor().Image().FileFlags, 0U);

  // A double-click on a row's text opens the row editor with that text; Cancel changes nothing.
  const QPoint rowText = grid.visualRect(grid.model()->index(3, TEepromGridModel::CharColumn)).center();
  QString editorTitle, editorText;
  // The row editor is modal, so the double-click below does not return until it closes. The timer
  // is set beforehand and runs inside the dialog's event loop, where it reads the texts and
  // presses Cancel. If no dialog opened, both strings stay empty and the checks below fail.
  QTimer::singleShot(0, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      editorTitle = dialog->windowTitle();
      editorText = dialog->findChild<QLineEdit*>("StringInputEditBox")->text();
      QTest::mouseClick(dialog->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    }
  });
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowText);
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, rowText);
  EXPECT_EQ(editorTitle, "CharCellEditor");
  // One character per cell: sixteen bytes of FF show as sixteen characters of code 0xFF, or as 32
  // digits in Bytes().
  EXPECT_EQ(editorText, QString(16, QChar(0xFF)));
  EXPECT_EQ(Bytes(0x30, 16), std::string(32, 'F'));
  EXPECT_EQ(FromQ(Child<QLineEdit>("EEPROMAddressEditBox").text()), "0013");

  // Saved as the project's EEPROM file.
  Dialogs.AnswerFile(Folder.Path() + "data.ihex", 2);
  // Both answers must be waiting before the click, which asks for the file name and then about the
  // project.
  Dialogs.Answer(mrYes);
  QTest::mouseClick(&Child<QPushButton>("EEPROMFileSaveButton"), Qt::LeftButton);
  // Compares the whole record since the window opened, so it also shows that no earlier step asked
  // anything.
  EXPECT_EQ(Asked(), (std::vector<std::string>{"PromptSaveFile: Blink",
                                               "AskYesNo: Use this EEPROM definition in project?"}));
  ASSERT_EQ(project->EepromFiles.Count(), 1);
  EXPECT_TRUE(SameFileName(project->EepromFiles[0], Folder.Path() + "data.ihex"));
  EXPECT_TRUE(project->UseEeprom);
  EXPECT_TRUE(project->Modified);
  // Saving in the HEX format sets this one flag, where the typed data had left none.
  EXPECT_EQ(Editor().Image().FileFlags, static_cast<uint32_t>(ffHex));
  std::string hex;
  ASSERT_TRUE(ReadFileBytes(Folder.Path() + "data.ihex", hex));
  EXPECT_TRUE(hex.starts_with(":020000040000FA\r\n:10420000FF00FF00")) << hex.substr(0, 60);
  // Each cell takes two bytes in the file, the second 00, and a record holds 16 bytes, or 8 cells.
  // Cell 0 is at 0x4200, so cell 0x10 is at 0x4200 + 2 * 0x10 = 0x4220, where 48, 69 and 0D
  // follow.
  EXPECT_NE(hex.find(":10422000480069000D00FF00"), std::string::npos) << hex;

  // The program's own HEX is refused.
  Dialogs.AnswerFile(Folder.Path() + "Blink.hex", 2);
  QTest::mouseClick(&Child<QPushButton>("EEPROMFileSaveButton"), Qt::LeftButton);
  EXPECT_EQ(Dialogs.Calls().back().Instruction,
            "File 'Blink.hex' is the project's program, which every build rewrites.");

  // Built by tallix: the bytes stand at the EEPROM's place in the program's HEX.
  Trigger("actBuild");
  std::string built;
  ASSERT_TRUE(ReadFileBytes(Folder.Path() + "Blink.hex", built));
  // The same record as in data.ihex, now inside the program's own HEX.
  EXPECT_NE(built.find(":10422000480069000D00FF00"), std::string::npos) << built;

  // The project's device changed: the grid follows it, after the rebuild question.
  Dialogs.Answer(mrYes);
  QComboBox& device = *Window->Projects().Settings().cbDeviceName;
  device.setCurrentIndex(device.findText("P18F4520"));
  EXPECT_EQ(Editor().DeviceName(), "P18F4520");
  EXPECT_EQ(Dialogs.Calls().back().Instruction,
            "Grid properties are about to change. All inputs will be cleared.");
  EXPECT_EQ(Bytes(0x10, 2), "FFFF");
  // This device also gives 16 rows, so the row count does not show the change; the cleared bytes
  // and inputs do.
  EXPECT_EQ(grid.model()->rowCount(), 16);
  EXPECT_TRUE(Editor().Image().Inputs().empty());
}

// Unsaved EEPROM data are asked for when the window closes; the editor's settings are kept.
TEST_F(EepromEditorBlink, ClosingWithChangesAsksToSave) {
  Trigger("actEEPROMEditor");
  QLineEdit& fill = Child<QLineEdit>("EEPROMFillValueEditBox");
  Retype(fill, "5");
  QTest::keyClick(&fill, Qt::Key_Return);
  // The last address is checked, so the fill must have reached the end of the memory; the single
  // digit is stored as 05.
  EXPECT_EQ(Bytes(0xFF, 1), "05");
  Retype(fill, "X");
  // The status changes while typing, before Enter is pressed.
  EXPECT_EQ(Editor().StatusText(), ": Invalid data input. Not a valid hexadecimal number.");
  // Puts a valid text back for the settings check below; without Enter it does not fill again.
  Retype(fill, "5");
  // Counted just before closing, so that exactly one question can be required of the close.
  const std::size_t before = Dialogs.Calls().size();
  Dialogs.Answer(mrNo);
  Window->close();
  ASSERT_EQ(Dialogs.Calls().size(), before + 1);
  EXPECT_EQ(Dialogs.Calls().back().Kind, "AskYesNo");
  EXPECT_EQ(Dialogs.Calls().back().Instruction, "Do you want to save changes?");
  // Read from the file afresh after the close. The box's text is kept as typed, "5" and not "05",
  // although the data themselves were declined.
  EXPECT_EQ(TIniFile(std::string(VEL_BIN_DIR) + "/settings.ini")
                .ReadString("frmEEPROM", "EEPROMFillValueEditBox.Text", ""),
            "5");
}

}  // namespace
}  // namespace vel::ide
