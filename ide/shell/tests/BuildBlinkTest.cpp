// The main window as velloran builds it: the shipped example opened from the command line,
// edited, and built by the real compiler beside the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>

#include "ide/build/BuildController.h"
#include "ide/build/BuildStatus.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Opens a copy of the example in the main window, edits its unit, and follows the build or close
// action to its effects on the message list, the status bar, the files and the dialogs. Build
// refreshes the actions and triggers the build; FindMessage and BuildState then read the result
// from the window, while Disk reads the unit as saved, not as shown in the editor. The recorder
// stands in for the user, so a test must queue an answer before the action that asks for it.
class BuildBlink : public ::testing::Test {
 protected:
  void SetUp() override {
    Window = OpenBlinkCopy(Folder.Path());
    Window->show();
  }
  const TfrmBuildStatus& Status() const { return Window->BuildStatus(); }
  // Searches from the top and returns the first row with this number. When there is none the
  // result is null and `row` keeps its old value, which is why callers start it at -1.
  const TIdeMessage* FindMessage(int32_t number, int* row = nullptr) const {
    for (int r = 0; r < Status().RowCount(); ++r)
      if (Status().RowMessage(r)->Number == number) {
        if (row != nullptr) *row = r;
        return Status().RowMessage(r);
      }
    return nullptr;
  }
  std::string BuildState() const { return FromQ(Window->StatusPanel(spBuildState)->text()); }
  std::string Disk() const {
    std::string bytes;
    ReadFileBytes(Folder.Path() + "Blink.vrsc", bytes);
    return bytes;
  }
  // Sends key presses straight to the control, so the editor's own key handling, such as indenting
  // a new line, takes part. A newline goes in as the Return key with "\r" as its text.
  static void Type(TEditorControl& control, const std::string& text) {
    for (char c : text) {
      const int key = c == '\n' ? static_cast<int>(Qt::Key_Return) : c;
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, c == '\n' ? QString("\r") : QString(QChar(c)));
      QCoreApplication::sendEvent(&control, &press);
    }
  }
  // The tests read messages and files as soon as this returns, so the trigger has to carry the
  // build to its end. The second update pass brings the actions in line with the new state.
  void Build() {
    Window->Actions().UpdateAll();  // as the idle loop does
    QAction* build = Window->Actions().Find("actBuild");
    ASSERT_TRUE(build->isEnabled());
    build->trigger();
    Window->Actions().UpdateAll();
  }

  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
};

TEST_F(BuildBlink, AnErrorTypedWithoutSavingIsBuiltShownAndFixed) {
  EXPECT_TRUE(EndsText("-" + Folder.Path() + "Blink.vrprj", FromQ(Window->windowTitle())));
  TfrmEditor* editor = Window->Files().GetActiveEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(SameFileName(editor->FileName, Folder.Path() + "Blink.vrsc"));
  const std::vector<std::string>& recent = Window->Projects().MRUProjects().Items();
  EXPECT_NE(std::find(recent.begin(), recent.end(), Folder.Path() + "Blink.vrprj"), recent.end());
  TEditorControl& control = *editor->SrcEditor();
  control.SetCaret(7, 100);  // the end of "  PORTB := 0;"
  Type(control, "\nUndeclared := 1;");
  EXPECT_EQ(control.LineText(8), "  Undeclared := 1;");
  EXPECT_TRUE(Window->MessagesDock()->isHidden());

  Build();
  EXPECT_NE(Disk().find("  Undeclared := 1;"), std::string::npos);  // saved before it was built
  EXPECT_FALSE(Window->MessagesDock()->isHidden());
  int row = -1;
  // The row is kept for the double click further down.
  const TIdeMessage* error = FindMessage(303, &row);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Line, 8);
  EXPECT_TRUE(SameText(error->FileName, "Blink.vrsc"));
  const TIdeMessage* last = Status().RowMessage(Status().RowCount() - 1);
  EXPECT_TRUE(StartsText("Finished (with errors)", last->Text));
  EXPECT_EQ(BuildState(), "");

  control.SetCaret(1, 1);
  QTreeWidget& list = *Status().MessagesList();
  emit list.itemDoubleClicked(list.topLevelItem(row), 0);
  EXPECT_EQ(Window->Files().GetActiveEditor(), editor);
  EXPECT_EQ(control.CaretLine(), 8);
  EXPECT_EQ(editor->ErrorLine, 8);

  // With the faulty line replaced, the second build must also have dropped the first one's
  // messages, or 303 would still be found.
  control.ReplaceLineText(8, "  PORTB := 1;");
  Build();
  EXPECT_EQ(FindMessage(303), nullptr);
  EXPECT_NE(FindMessage(139), nullptr);  // "All files Compiled in %s ms"
  EXPECT_TRUE(StartsText("Finished successfully", Status().RowMessage(Status().RowCount() - 1)->Text));
  EXPECT_TRUE(FileExists(Folder.Path() + "Blink.hex"));
  // Refreshes the status bar directly, so the panel's text can be read without waiting for the
  // event loop.
  Window->actUpdateStatusBarUpdate();
  EXPECT_EQ(BuildState(), "Compiled");
  EXPECT_FALSE(Window->Building);
  EXPECT_TRUE(Dialogs.Calls().empty());
}

// What is compiled is what the editor shows: a file that cannot be written stops the build.
TEST_F(BuildBlink, AFailedSaveStopsTheBuild) {
  TfrmEditor* editor = Window->Files().GetActiveEditor();
  ASSERT_NE(editor, nullptr);
  editor->SrcEditor()->ReplaceLineText(7, "  PORTB := 1;");
  std::filesystem::remove(Folder.Path() + "Blink.vrsc");
  // A directory under the unit's name blocks the save whatever rights the test runs with, which a
  // read-only file would not do for an administrator.
  std::filesystem::create_directory(Folder.Path() + "Blink.vrsc");  // no file can replace it
  Build();
  ASSERT_FALSE(Dialogs.Calls().empty());
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Cannot save file");
  EXPECT_EQ(FindMessage(133), nullptr);  // the compiler never started
  EXPECT_FALSE(FileExists(Folder.Path() + "Blink.hex"));
  // The unit stays marked as modified, so the edit is still known to be unsaved.
  EXPECT_TRUE(editor->IsModified());
}

// The example is the project manager's one project; closing it with its unit modified asks the
// file's question, and No leaves the file as it was.
TEST_F(BuildBlink, ClosingTheProjectAsksForTheModifiedUnit) {
  QTreeWidget& tree = *Window->Projects().ProjectManager().Tree();
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  EXPECT_EQ(FromQ(tree.topLevelItem(0)->text(0)), "Blink.vrprj");
  EXPECT_EQ(FromQ(Window->Projects().ProjectManagerDock()->windowTitle()),
            "Project Manager [1/1] - Blink.vrprj");
  EXPECT_TRUE(Window->Projects().LibraryManagerDock()->isVisible());
  // Taken before the edit, so the comparison at the end shows that answering No wrote nothing.
  const std::string before = Disk();
  Window->Files().GetActiveEditor()->SrcEditor()->ReplaceLineText(7, "  PORTB := 1;");
  tree.setCurrentItem(tree.topLevelItem(0));
  // The question comes up inside the trigger call, so its answer has to be waiting by then.
  Dialogs.Answer(mrNo);
  Window->Actions().UpdateAll();
  QAction* close = Window->Actions().Find("actCloseProject");
  ASSERT_TRUE(close->isEnabled());
  close->trigger();
  // One modified unit means exactly one question; the project adds none of its own.
  ASSERT_EQ(Dialogs.Calls().size(), 1U);
  EXPECT_EQ(Dialogs.Calls()[0].Kind, "AskSaveToAll");
  EXPECT_EQ(Dialogs.Calls()[0].Content, "Do you want to save changes to file \"Blink.vrsc\"?");
  EXPECT_EQ(tree.topLevelItemCount(), 0);
  EXPECT_TRUE(Window->Files().Editors().empty());
  EXPECT_FALSE(Window->ActiveProject());
  EXPECT_EQ(Disk(), before);
  // With no project open the title stops after "BETA " and no path follows.
  EXPECT_TRUE(EndsText("BETA ", FromQ(Window->windowTitle())));
  EXPECT_EQ(FromQ(Window->Projects().ProjectManagerDock()->windowTitle()), "Project Manager");
}

}  // namespace
}  // namespace vel::ide
