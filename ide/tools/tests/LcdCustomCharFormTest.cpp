// The custom character window driven by the mouse: dots, modes, code, ".lcd" files through the
// file dialogs and the settings.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QTabBar>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/tools/LcdCustomCharForm.h"
#include "platform/IniFile.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Drives the real form through mouse clicks on named child widgets and reads the outcome from its
// memos, its Character() and the files it writes. The fixture shows the form first, because the
// clicks need an exposed window. File dialogs are replaced by recorded ones, so a test must queue
// its answer before clicking the load or save button. Generated code is read after a click on
// Button1, and the last test carries the drawing to a second form through an ini object.
class LcdCustomCharWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form, vel::testing::StateWaitMs));
  }
  template <typename T = QWidget>
  T* Child(const QString& name) {
    // A missing child is reported by name here, so a renamed widget shows up as such in the test
    // output.
    T* child = Form.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << FromQ(name);
    return child;
  }
  void Click(const QString& name) { QTest::mouseClick(Child(name), Qt::LeftButton); }
  // Rows and columns count from 1, and the dots are named row by row: Dot(2, 5) is s10 and Dot(11,
  // 5) is s55, the last one.
  void Dot(int row, int column) { Click("s" + QString::number((row - 1) * 5 + column)); }
  std::string FirstLine(const char* memo) {
    return FromQ(Child<QPlainTextEdit>(memo)->toPlainText().section('\n', 0, 0));
  }

  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  // Members are destroyed in reverse order, so the form goes first, while the dialogs and their
  // scope still exist.
  TDialogsScope Scope{Dialogs};
  TfrmLcdCustomChar Form;
};

TEST_F(LcdCustomCharWindow, ClickedDotsGiveTheRowValues) {
  EXPECT_TRUE(Child<QAbstractButton>("But5x7")->isChecked());
  // s41 is the first dot of row 9, which 5 x 7 mode doesn't show.
  EXPECT_FALSE(Child("s41")->isVisible());
  Dot(1, 1);
  Dot(2, 5);
  for (int c = 1; c <= 5; ++c) Dot(3, c);
  Dot(4, 3);
  Dot(4, 3);  // twice: off again
  QTest::mouseClick(Child("ss6"), Qt::LeftButton);  // the preview takes no clicks
  Click("Button1");
  EXPECT_EQ(FirstLine("Memo_pascal"), "const character: array[0..7] of byte = (16,1,31,0,0,0,0,0);");
  EXPECT_EQ(FirstLine("Memo_C"), "const char character[] = {16,1,31,0,0,0,0,0};");
  EXPECT_EQ(FirstLine("Memo_Basic"), "const character as byte[8] = (16,1,31,0,0,0,0,0)");

  Click("But5x10");
  EXPECT_TRUE(Child("s55")->isVisible());
  // Inverting flips five bits in all eleven rows: 16 becomes 15, 1 becomes 30, 31 becomes 0 and
  // the empty rows become 31. It also shows that the mode change kept the drawing.
  Click("Invertuj");
  Click("Button1");
  EXPECT_EQ(FirstLine("Memo_pascal"), "const character: array[0..10] of byte = (15,30,0,31,31,31,31,31,31,31,31);");
  Click("vymaz");
  Child<QSpinBox>("chr")->setValue(7);
  Child<QSpinBox>("chrdr")->setValue(7);
  Click("Button1");
  // 64 + 7 * 8 + 7 = 127, from the two spin boxes.
  EXPECT_TRUE(Child<QPlainTextEdit>("Memo_C")->toPlainText().contains("    Lcd_Cmd(127);"));
  Click("vypln");
  Click("Button1");
  EXPECT_EQ(FirstLine("Memo_C"), "const char character[] = {31,31,31,31,31,31,31,31,31,31,31};");
  // Copy takes the whole text of the page shown.
  auto* pages = Child<QTabWidget>("PageControl1");
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(2).center());
  Click("AdvGlowButton2");
  EXPECT_EQ(QApplication::clipboard()->text(), Child<QPlainTextEdit>("Memo_Basic")->toPlainText());
}

TEST_F(LcdCustomCharWindow, FilesRoundTripAndAShortFileLosesNothing) {
  Click("But5x10");
  Dot(1, 2);
  // A dot in row 11 exists in 5 x 10 mode alone, so losing the mode on the way would lose it too.
  Dot(11, 5);
  Child<QSpinBox>("chr")->setValue(3);
  // The answer has no extension; the file checked below has gained ".lcd".
  Dialogs.AnswerFile(Folder.Path() + "smile");
  Click("Buloz");
  EXPECT_EQ(vel::testing::ReadFileText(Folder.Path() + "smile.lcd").size(), 58u);
  const TLcdCharacter saved = Form.Character();

  // The drawing and the mode are both changed before loading, so the matches below can come from
  // nothing but the file.
  Click("vymaz");
  Click("But5x7");
  Dialogs.AnswerFile(Folder.Path() + "smile.lcd");
  Click("Bnacti");
  EXPECT_EQ(Form.Character().Cells, saved.Cells);
  EXPECT_FALSE(Form.Character().FiveBySeven);
  EXPECT_TRUE(Child("s55")->isVisible());
  EXPECT_EQ(Child<QSpinBox>("chr")->value(), 3);

  const std::string shortFile = Folder.Write("short.lcd", std::string(10, '\1'));
  Dialogs.AnswerFile(shortFile);
  Click("Bnacti");
  // Must stop here when no call was recorded, since back() on an empty list is undefined.
  ASSERT_FALSE(Dialogs.Calls().empty());
  EXPECT_EQ(Dialogs.Calls().back().Kind, "ShowError");
  EXPECT_EQ(Dialogs.Calls().back().Content, "short.lcd is no LCD custom character file.");
  EXPECT_EQ(Form.Character().Cells, saved.Cells);
  EXPECT_FALSE(Form.Character().FiveBySeven);

  // The folder "missing" doesn't exist, so the write fails. This message gives the full path,
  // whereas the one for the short file gives its bare name.
  Dialogs.AnswerFile(Folder.Path() + "missing/smile");
  Click("Buloz");
  EXPECT_EQ(Dialogs.Calls().back().Kind, "ShowError");
  EXPECT_EQ(Dialogs.Calls().back().Content, "Could not write " + Folder.Path() + "missing/smile.lcd");
}

TEST_F(LcdCustomCharWindow, SettingsKeepTheDrawingModeAddressAndPage) {
  Click("But5x10");
  Dot(10, 4);
  Child<QSpinBox>("chrdr")->setValue(6);
  TIniFile ini;
  Form.SaveSettings(ini);
  // Row 10, column 4 is dot 9 * 5 + 4 = 49. The drawing is kept as the dots' brush colours, 0 for
  // a set one; the default of -1 makes an absent key fail.
  EXPECT_EQ(ini.ReadInteger("frmLcdCustomChar", "s49_Brush_Color", -1), 0);
  EXPECT_EQ(ini.ReadInteger("frmLcdCustomChar", "s1_Brush_Color", -1), 0x76EAFE);
  TfrmLcdCustomChar other;
  other.LoadSettings(ini);
  EXPECT_EQ(other.Character().Cells, Form.Character().Cells);
  EXPECT_FALSE(other.Character().FiveBySeven);
  EXPECT_EQ(other.Character().DataRow, 6);
}

}  // namespace
}  // namespace vel::ide
