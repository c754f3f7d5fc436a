// The help in the real main window on a copy of Blink: F1 in the editor looks up the word at the
// caret or the selection, F1 in the terminal and in the modal resource collection their pages,
// He&lp and the EEPROM editor's "&Help" the contents; closing velloran closes the help window,
// and without the help files nothing happens.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>
#include <memory>
#include <string>

#include "designer/resources/ResourceCollection.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/help/HelpWindow.h"
#include "ide/shell/MainEeprom.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainHelp.h"
#include "ide/shell/MainTerminal.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "ide/shell/tests/MenuPath.h"
#include "ide/tools/EepromEditor.h"
#include "ide/tools/TerminalForm.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Opens the main window on a copy of the example and checks which help page each way in leads to.
// Start() is called by the tests themselves because they choose whether the help files exist. All
// checks look at the one help window behind Help(), so within a test each step starts from the
// page the step before it left open.
class HelpBlink : public ::testing::Test {
 protected:
  void Start(bool withHelpFiles) {
    if (withHelpFiles) {
      // The files go under the folder the window is given as its program folder; skipping this
      // leaves that scratch folder without any help.
      std::filesystem::create_directories(Exe.Path() + "Help");
      for (const char* name : {"Velloran.qch", "EEPROM_editor.qch"})
        std::filesystem::copy_file(std::string(VEL_BIN_DIR) + "/Help/" + name, Exe.Path() + "Help/" + name);
    }
    CopyBlinkExample(Folder.Path());
    Window = CreateMainWindow(Exe.Path(), {Folder.Path() + "Blink.vrsc"});
    Window->resize(900, 600);
    Window->show();
    Window->activateWindow();
    // Focus and key presses depend on an active window, so the test waits for activation before
    // using the editor.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), vel::testing::StateWaitMs));
    Editor = Window->Files().GetActiveEditor();
    ASSERT_NE(Editor, nullptr);
  }
  TfrmHelp& Help() const { return Window->Help().Window(); }
  std::string Page() const { return FromQ(Help().CurrentPage().fileName()); }
  // Only the file name is compared, without its folder.
  std::string File() const { return std::filesystem::path(Help().CurrentFile()).filename().string(); }
  void F1InEditor() {
    Editor->SrcEditor()->setFocus();
    QTest::keyClick(Editor->SrcEditor(), Qt::Key_F1);
  }

  vel::testing::TScratchFolder Exe, Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
  TfrmEditor* Editor = nullptr;
};

TEST_F(HelpBlink, F1InTheEditorLooksUpTheWordAtTheCaretOrTheSelection) {
  Start(true);
  TEditorControl& control = *Editor->SrcEditor();
  ASSERT_EQ(control.LineText(11), "    Delay_ms(250);");
  // "Delay_ms" starts at column 5, so column 7 is inside the word, not at its edge.
  control.SetCaret(11, 7);
  F1InEditor();
  ASSERT_TRUE(Help().isVisible());
  EXPECT_EQ(Help().windowTitle(), "Help");
  EXPECT_EQ(Page(), "routines.html");
  EXPECT_EQ(File(), "Velloran.qch");
  EXPECT_EQ(control.LineText(11), "    Delay_ms(250);");  // the key reached no text

  // Counted from 0: the sixth line, columns 2 up to 7, which are the five letters. With no page to
  // show, the index opens with the word filled in.
  control.setSelection(5, 2, 5, 7);  // "TRISB", which the help does not know
  F1InEditor();
  EXPECT_TRUE(Help().IndexShown());
  EXPECT_EQ(FromQ(Help().IndexText()), "TRISB");

  // With neither a word nor a selection, F1 falls back to the editor's own page.
  control.SetCaret(2, 1);  // an empty line
  F1InEditor();
  EXPECT_EQ(Page(), "shortcuts.html");
}

TEST_F(HelpBlink, HelpMenuTerminalAndEepromEditorOpenTheirPages) {
  Start(true);
  testing::ChooseMenuItem(*Window, {"&Help", "He&lp"});
  EXPECT_TRUE(Help().ContentsShown());
  // Retried until the time limit, since the page need not be loaded when the menu call returns.
  QTRY_COMPARE_WITH_TIMEOUT(Help().CurrentPage().fileName(), QString("index.html"),
                            vel::testing::StateWaitMs);
  // Without this, the contents still open from "He&lp" would satisfy the check after the next menu
  // item.
  Help().CloseAll();
  testing::ChooseMenuItem(*Window, {"&Help", "Help Contents"});
  EXPECT_TRUE(Help().ContentsShown());

  testing::ChooseMenuItem(*Window, {"Tools", "USART Terminal"});
  ASSERT_TRUE(Window->Terminal().Form().isVisible());
  QWidget* terminalInput = Window->Terminal().Form().findChild<QLineEdit*>();
  ASSERT_NE(terminalInput, nullptr);
  // Activates whichever top-level window holds the input, so it works whether the terminal is
  // docked or floating.
  terminalInput->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(terminalInput->window(), vel::testing::StateWaitMs));
  terminalInput->setFocus();
  QTest::keyClick(terminalInput, Qt::Key_F1);
  EXPECT_EQ(Page(), "terminal.html");

  auto* eepromHelp = Window->Eeprom().Editor().findChild<QPushButton*>("EEPROMEditorHelpButton");
  ASSERT_NE(eepromHelp, nullptr);
  eepromHelp->click();
  // A different help file from the one used so far; the dialog below has to switch back to
  // Velloran.qch.
  EXPECT_EQ(File(), "EEPROM_editor.qch");
  QTRY_COMPARE_WITH_TIMEOUT(Help().CurrentPage().fileName(), QString("eeprom.html"),
                            vel::testing::StateWaitMs);

  // F1 in a modal dialog, which the main window's shortcut does not reach.
  designer::TfrmResourceCollection collection(Window.get());
  // Shown with show() and an explicit modality, because exec() would block here until the dialog
  // closed.
  collection.setWindowModality(Qt::ApplicationModal);
  collection.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &collection);
  QTest::keyClick(&collection, Qt::Key_F1);
  EXPECT_EQ(File(), "Velloran.qch");
  EXPECT_EQ(Page(), "resources.html");
  collection.close();

  // Closing does not destroy the window, which the fixture still owns, so Help() can be asked
  // afterwards.
  Window->close();
  EXPECT_FALSE(Help().isVisible());
}

TEST_F(HelpBlink, WithoutTheHelpFilesNothingHappens) {
  Start(false);
  // The same position that finds a page in the first test, so the absent files make the difference
  // here.
  Editor->SrcEditor()->SetCaret(11, 7);
  F1InEditor();
  testing::ChooseMenuItem(*Window, {"&Help", "He&lp"});
  testing::ChooseMenuItem(*Window, {"&Help", "Help Contents"});
  EXPECT_FALSE(Help().isVisible());
  EXPECT_EQ(Editor->SrcEditor()->LineText(11), "    Delay_ms(250);");
}

}  // namespace
}  // namespace vel::ide
