// The main window's bookmarks and breakpoints over a copy of the shipped example: marks added on
// a line go with the project into its files and come back when it is opened again.
#include "ide/shell/MainMarks.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "compiler/frontend/project/Project.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/debugger/windows/BreakPoints.h"
#include "ide/debugger/windows/JumpToInterrupt.h"
#include "ide/editor/Bookmarks.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/EditorStateFile.h"
#include "ide/editor/FilesWindow.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectNode.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/shell/MainDebugCommands.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainSideWindows.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Gives each test its own copy of the example project, opened in a shown window with its dialogs
// recorded.
class MainMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    Window = OpenBlinkCopy(Folder.Path());
    Window->show();
  }
  void TearDown() override {
    // The window goes first, while the folder and the dialog recorder it works with still exist.
    // The working directory then moves to a place that does not depend on the scratch folder.
    Window.reset();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
  }
  void Trigger(const char* id) {
    // Enabled states are brought up to date first, because trigger() silently does nothing on a
    // disabled action; the assertion below turns that case into a failure. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    Window->Actions().UpdateAll();
    QAction* action = Window->Actions().Find(id);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
  }
  // Asked for afresh on each use, since closing, reopening or switching files changes which editor
  // is active.
  TfrmEditor* Editor() const { return Window->Files().GetActiveEditor(); }
  std::string ProjectFile() const { return Folder.Path() + "Blink.vrprj"; }

  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
};

TEST_F(MainMarks, BookmarkAndBreakpointComeBackWithTheProject) {
  ASSERT_NE(Editor(), nullptr);
  Editor()->SrcEditor()->SetCaret(7, 5);
  int32_t proposed = 0;
  std::string comment;
  // Stands in for the bookmark dialog. Line and text come in by reference and are left as
  // proposed, and returning true accepts them, so the bookmark gets the caret's line and that
  // line's text.
  Window->Marks().Bookmarks().EditDialog = [&](int32_t& line, int32_t maximum, std::string& text) {
    proposed = line;
    comment = text;
    EXPECT_EQ(maximum, Editor()->SrcEditor()->LineCount());
    return true;
  };
  Trigger("actAddBookmark");
  Trigger("actToggleBreakpoint");
  EXPECT_EQ(proposed, 7);
  EXPECT_EQ(comment, Editor()->SrcEditor()->LineText(7));
  ASSERT_EQ(Window->Marks().Bookmarks().Rows().Count(), 1);
  EXPECT_EQ(Window->Marks().Bookmarks().View()->topLevelItem(0)->text(1), "7");
  ASSERT_EQ(Window->Marks().BreakPoints().Rows().Count(), 1);
  EXPECT_TRUE(Window->Marks().BookmarksDock()->isVisible());
  EXPECT_EQ(Editor()->SrcEditor()->BookMarkLine(0), 7);
  EXPECT_EQ(Editor()->FindBreakpoint(7), 7);
  // Unticking the row goes to its line.
  const int32_t column = Editor()->SrcEditor()->CaretColumn();
  Editor()->SrcEditor()->SetCaret(1, 1);
  Window->Marks().BreakPoints().View()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(Window->Marks().BreakPoints().Rows().Row(0).Enabled);
  EXPECT_EQ(Editor()->SrcEditor()->CaretLine(), 7);
  Editor()->SrcEditor()->SetCaret(7, column);
  TProject* project = Window->Projects().ProjectManager().ActiveProject();
  ASSERT_NE(project, nullptr);
  EXPECT_TRUE(project->Modified);

  Trigger("actSaveProject");
  EXPECT_FALSE(project->Modified);
  ASSERT_EQ(Window->Projects().CloseActiveProject(), 0);
  // Closing the project empties both lists, so the rows found after reopening can only have come
  // from the files.
  EXPECT_EQ(Window->Marks().Bookmarks().Rows().Count(), 0);
  EXPECT_EQ(Window->Marks().BreakPoints().Rows().Count(), 0);
  const std::string bmk = vel::testing::ReadFileText(Folder.Path() + "Blink.bmk");
  EXPECT_NE(bmk.find("<Line>7</Line>"), std::string::npos) << bmk;
  // The bookmark file holds the full path of the source, while the breakpoint file checked below
  // names it by its bare file name.
  EXPECT_NE(bmk.find(Folder.Path() + "Blink.vrsc"), std::string::npos) << bmk;
  const std::string brk = vel::testing::ReadFileText(Folder.Path() + "Blink.brk");
  for (const char* part : {"<UnitName>Blink.vrsc</UnitName>", "<Line>7</Line>", "<Type>0</Type>"}) {
    SCOPED_TRACE(part);
    EXPECT_NE(brk.find(part), std::string::npos) << brk;
  }
  // The caret's place is kept away from the project's folder.
  EXPECT_FALSE(FileExists(Folder.Path() + "Blink.vrsc.ini"));
  // The state file's name is worked out from the state folder and the full path of the source, by
  // the same function the test calls here.
  const TIniFile state(EditorStateFileName(Window->Marks().EditorStateFolder, Folder.Path() + "Blink.vrsc"));
  EXPECT_EQ(state.ReadInteger("Position", "Line", 0), 7);
  EXPECT_EQ(state.ReadInteger("Position", "Column", 0), 5);

  ASSERT_EQ(Window->Projects().OpenProject(ProjectFile()), 0);
  ASSERT_NE(Editor(), nullptr);
  ASSERT_EQ(Window->Marks().Bookmarks().Rows().Count(), 1);
  EXPECT_EQ(Window->Marks().Bookmarks().Rows().Row(0).Line, 7);
  ASSERT_EQ(Window->Marks().BreakPoints().Rows().Count(), 1);
  EXPECT_EQ(Window->Marks().BreakPoints().Rows().Row(0).Line, 7);
  EXPECT_EQ(Editor()->SrcEditor()->BookMarkLine(0), 7);
  // A bookmark lives in three places, the list row, the editor's numbered mark and the marker
  // list, and reopening has to fill them all.
  EXPECT_NE(Editor()->Markers().FindBookmark(7), nullptr);
  EXPECT_EQ(Editor()->FindBreakpoint(7), 7);
  EXPECT_EQ(Editor()->SrcEditor()->CaretLine(), 7);
  EXPECT_EQ(Editor()->SrcEditor()->CaretColumn(), 5);
}

// A press in the marker margin beside a line, as the user clicks it.
void ClickMarkerMargin(TEditorControl& control, int32_t line) {
  const auto position = control.positionFromLineIndex(line - 1, 0);
  const int y = static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L, position)) +
                control.textHeight(line - 1) / 2;
  // Half the margin's width hits the marker margin as long as no visible margin lies to its left.
  // The line must also be in view, or the point falls outside the viewport.
  QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, QPoint(control.marginWidth(mgMarkers) / 2, y));
}

// A double click as the mouse gives it: the first press and release, then the second press.
void DoubleClick(QWidget& widget, const QPoint& at) {
  QTest::mouseClick(&widget, Qt::LeftButton, {}, at);
  QTest::mouseDClick(&widget, Qt::LeftButton, {}, at);
}

// Clicks in the margin set and clear breakpoints; a double click on a row opens its line.
TEST_F(MainMarks, TheMarginSetsBreakpointsAndARowOpensItsLine) {
  ASSERT_NE(Editor(), nullptr);
  TEditorControl& control = *Editor()->SrcEditor();
  TfrmBreakPoints& breakpoints = Window->Marks().BreakPoints();
  ClickMarkerMargin(control, 7);
  ASSERT_EQ(breakpoints.Rows().Count(), 1);
  EXPECT_EQ(breakpoints.Rows().Row(0).Line, 7);
  EXPECT_EQ(Editor()->FindBreakpoint(7), 7);
  EXPECT_TRUE(Window->Marks().BreakPointsDock()->isVisible());
  ClickMarkerMargin(control, 7);
  EXPECT_EQ(breakpoints.Rows().Count(), 0);
  // FindBreakpoint answers -1 when the line has none, unlike BookMarkLine, which answers 0 for an
  // unused mark.
  EXPECT_EQ(Editor()->FindBreakpoint(7), -1);
  // Set in falling order on purpose for the reader of rows: the loop below takes each row's own
  // line and so does not depend on how the list is sorted.
  ClickMarkerMargin(control, 9);
  ClickMarkerMargin(control, 5);
  ASSERT_EQ(breakpoints.Rows().Count(), 2);

  control.SetCaret(1, 1);
  QTreeWidget& view = *breakpoints.View();
  for (int row = 0; row < 2; ++row) {
    const int64_t line = breakpoints.Rows().Row(row).Line;
    const QRect file = view.visualRect(view.model()->index(row, TBreakPoints::kFileColumn));
    // visualRect gives viewport coordinates, which is why the click goes to the viewport and not
    // to the tree itself.
    DoubleClick(*view.viewport(), file.center());
    EXPECT_EQ(control.CaretLine(), line);
  }
  EXPECT_EQ(breakpoints.Rows().Count(), 2);  // opening ticks nothing off
  EXPECT_TRUE(breakpoints.Rows().Row(0).Enabled && breakpoints.Rows().Row(1).Enabled);
}

// Each project keeps its marks, saved or not, while another one is active; saving it then
// writes them.
TEST_F(MainMarks, EachProjectKeepsItsUnsavedMarksAcrossASwitch) {
  Window->Marks().Bookmarks().EditDialog = [](int32_t&, int32_t, std::string&) { return true; };
  // Breakpoint on 7 and bookmark on 3: different lines, so a mix-up of the two kinds would show in
  // the files checked at the end.
  ClickMarkerMargin(*Editor()->SrcEditor(), 7);
  Editor()->SrcEditor()->SetCaret(3, 1);
  Trigger("actAddBookmark");
  std::string unit = vel::testing::ReadFileText(Folder.Path() + "Blink.vrsc");
  // Renames the unit by replacing only the first "Blink", five letters long, so that the copy fits
  // its new file name.
  unit.replace(unit.find("Blink"), 5, "Other");
  Folder.Write("b/Other.vrsc", unit);
  Folder.Write("b/Other.vrprj", vel::testing::ProjectFileText("P16F877A", 8000000, {"Other.vrsc"}));
  TOpenProjectFlags add;
  // Without this the first project would not stay open beside the second, and there would be
  // nothing to switch between.
  add.CloseOthers = false;
  ASSERT_EQ(Window->Projects().OpenProject(Folder.Path() + "b/Other.vrprj", add), 0);
  TfrmProjectManager& manager = Window->Projects().ProjectManager();
  ASSERT_EQ(manager.Projects().size(), 2u);
  TProject& first = *manager.Projects()[0];
  TProject& second = *manager.Projects()[1];
  ASSERT_EQ(manager.ActiveProject(), &second);
  EXPECT_EQ(Window->Marks().BreakPoints().Rows().Count(), 0);
  ASSERT_EQ(Window->Files().OpenFile(Folder.Path() + "b/Other.vrsc"), 0);
  ASSERT_TRUE(SameFileName(Editor()->FileName, Folder.Path() + "b/Other.vrsc"));
  ClickMarkerMargin(*Editor()->SrcEditor(), 9);

  // Activates a project as the user does, by a double click on its top node in the tree. The node
  // is scrolled into view first, because a click outside the viewport would not reach it.
  const auto activate = [&](const TProject& project) {
    QTreeWidget& tree = *manager.Tree();
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
      const TProjectNode* node = TProjectNode::Of(tree.topLevelItem(i));
      // Compares addresses, so two projects are told apart even if their names were alike.
      if (node == nullptr || node->Project != &project) continue;
      tree.scrollToItem(tree.topLevelItem(i));
      const QRect rect = tree.visualItemRect(tree.topLevelItem(i));
      DoubleClick(*tree.viewport(), rect.center());

    }
    ASSERT_EQ(manager.ActiveProject(), &project);
  };
  struct TCase {
    const TProject* Project;
    int64_t Breakpoint;
    int Bookmarks;
  };
  for (const TCase& c : {TCase{&first, 7, 1}, TCase{&second, 9, 0}, TCase{&first, 7, 1}}) {
    activate(*c.Project);
    ASSERT_EQ(Window->Marks().BreakPoints().Rows().Count(), 1);
    EXPECT_EQ(Window->Marks().BreakPoints().Rows().Row(0).Line, c.Breakpoint);
    EXPECT_EQ(Window->Marks().Bookmarks().Rows().Count(), c.Bookmarks);
  }
  activate(second);
  ASSERT_TRUE(manager.SaveProject(first));
  EXPECT_NE(vel::testing::ReadFileText(Folder.Path() + "Blink.brk").find("<Line>7</Line>"), std::string::npos);
  EXPECT_NE(vel::testing::ReadFileText(Folder.Path() + "Blink.bmk").find("<Line>3</Line>"), std::string::npos);
  // Closing the project that is not active leaves the active one its marks.
  Window->Projects().CloseProject(&first);
  ASSERT_EQ(manager.Projects().size(), 1u);
  ASSERT_EQ(Window->Marks().BreakPoints().Rows().Count(), 1);
  EXPECT_EQ(Window->Marks().BreakPoints().Rows().Row(0).Line, 9);
}

// The second bookmark takes the next free mark; removing the selected row clears its mark and
// closing the editor drops the file's rows here and in the files window.
TEST_F(MainMarks, RemovingAndClosingDropRows) {
  ASSERT_NE(Editor(), nullptr);
  Window->Marks().Bookmarks().EditDialog = [](int32_t&, int32_t, std::string&) { return true; };
  for (int line : {3, 9}) {
    Editor()->SrcEditor()->SetCaret(line, 1);
    Trigger("actAddBookmark");
  }
  TfrmBookmarks& bookmarks = Window->Marks().Bookmarks();
  ASSERT_EQ(bookmarks.Rows().Count(), 2);
  EXPECT_EQ(bookmarks.Rows().Row(1).Number, 1);
  bookmarks.View()->setCurrentItem(bookmarks.View()->topLevelItem(0));
  Trigger("actRemoveBookmark");
  ASSERT_EQ(bookmarks.Rows().Count(), 1);
  EXPECT_EQ(bookmarks.Rows().Row(0).Line, 9);
  // 0 means that the mark is not set; real lines start at 1.
  EXPECT_EQ(Editor()->SrcEditor()->BookMarkLine(0), 0);
  EXPECT_EQ(Editor()->Markers().FindBookmark(3), nullptr);
  QTreeWidget* files = Window->SideWindows().FilesWindow().View();
  ASSERT_EQ(files->topLevelItemCount(), 1);
  EXPECT_EQ(files->topLevelItem(0)->text(0).toStdString(), Folder.Path() + "Blink.vrsc");
  Window->Files().CloseEditor(Folder.Path() + "Blink.vrsc");
  EXPECT_EQ(bookmarks.Rows().Count(), 0);
  EXPECT_EQ(files->topLevelItemCount(), 0);
}

// The debugger commands over a stand-in session: enabled by its state; the only vector of a
// PIC16 is jumped to at once, a PIC18's are offered in "Available Interrupts".
TEST_F(MainMarks, DebuggerCommandsFollowTheSession) {
  // The hooks below capture these locals by reference, so assigning to one changes what the
  // session reports at the next call.
  TDebuggerKind kind = TDebuggerKind::None;
  bool busy = false;
  bool prepared = false;
  std::vector<int64_t> jumps;
  int refreshes = 0;
  TDebugSessionHooks& session = Window->DebugCommands().Session;
  session.Kind = [&] { return kind; };
  session.IcdBusy = [&] { return busy; };
  session.PrepareDebugStep = [&] { return prepared; };
  session.JumpToInterrupt = [&](int64_t number) { jumps.push_back(number); };
  session.UpdateDebugViews = [&] { ++refreshes; };

  using K = TDebuggerKind;
  // The first three fields set the session up; the last three are the expected enabled states of
  // the three commands.
  struct TCase {
    bool Running;
    K Kind;
    bool Busy;
    bool Jump, Code, Disassembly;
  };
  // The debugger kind alone does not decide. Watching code is offered for Pic16Icd with or without
  // a running session, but for Pic18Icd only while one runs.
  const TCase cases[] = {
      {false, K::None, false, false, false, false},  {true, K::Simulator, false, true, false, true},
      {true, K::Pic16Icd, true, false, true, false}, {false, K::Pic16Icd, false, false, true, false},
      {true, K::Pic18Icd, false, false, true, true}, {false, K::Pic18Icd, false, false, false, false}};
  for (const TCase& c : cases) {
    // Names the failing case in one number, the kind in the tens and the running flag in the
    // units: kind 2 with a running session gives 21.
    SCOPED_TRACE(static_cast<int>(c.Kind) * 10 + c.Running);
    Window->DebugSessionActive = c.Running;
    kind = c.Kind;
    busy = c.Busy;
    // Must follow the assignments above, since the enabled states are worked out from the hooks at
    // this point.
    Window->Actions().UpdateAll();
    EXPECT_EQ(Window->Actions().Find("actJumpToInterrupt")->isEnabled(), c.Jump);
    EXPECT_EQ(Window->Actions().Find("actWatchCode")->isEnabled(), c.Code);
    EXPECT_EQ(Window->Actions().Find("actDisAssembly")->isEnabled(), c.Disassembly);
    EXPECT_TRUE(Window->Actions().Find("actViewBreakpoints")->isEnabled());
  }

  Window->DebugSessionActive = true;
  kind = K::Simulator;
  Trigger("actJumpToInterrupt");  // no step to prepare: nothing happens
  EXPECT_TRUE(jumps.empty());
  EXPECT_EQ(refreshes, 0);
  prepared = true;
  Trigger("actJumpToInterrupt");
  EXPECT_EQ(jumps, std::vector<int64_t>{4});
  // The views are refreshed once for a completed jump; the attempt that could not prepare a step
  // left the count at 0.
  EXPECT_EQ(refreshes, 1);

  QComboBox& box = *Window->Projects().Settings().cbDeviceName;
  // Changing the device is what turns the next jump into a choice, as this one has two vectors.
  box.setCurrentIndex(box.findText("P18F4520"));
  std::vector<std::string> rows;
  // Queued before the command because the modal dialog blocks inside Trigger; the timer fires in
  // the dialog's own event loop, when it is the active modal widget.
  QTimer::singleShot(0, [&rows] {
    auto* dialog = dynamic_cast<TfrmJumpToInterrupt*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < dialog->List()->count(); ++i)
      rows.push_back(dialog->List()->item(i)->text().toStdString());
    // Picks the second row so that the jump differs from the first entry and from the earlier jump
    // to 4.
    dialog->List()->item(1)->setSelected(true);
    dialog->OkButton()->click();
  });
  Trigger("actJumpToInterrupt");
  ASSERT_EQ(rows.size(), 2U);
  // The first nine characters are the address and its separator: six for 0x0018 and three for the
  // colon with its spaces.
  EXPECT_EQ(rows[1].substr(0, 9), "0x0018 : ");
  EXPECT_EQ(jumps, (std::vector<int64_t>{4, 0x18}));
  EXPECT_EQ(refreshes, 2);

  // The in-circuit debugger's advanced breakpoints: listed, kept by Delete, cleared with it.
  kind = K::Pic18Icd;
  int cleared = 0;
  session.AdvancedBreakpoints = [] { return std::vector<std::string>{"Break at 0x0100"}; };
  session.ClearAdvancedBreakpoints = [&cleared] { ++cleared; };
  // The hook is only asked during a refresh, so the list has to be told to fetch the debugger's
  // entries.
  Window->DebugCommands().RefreshBreakpoints();
  TfrmBreakPoints& breakpoints = Window->Marks().BreakPoints();
  ASSERT_EQ(breakpoints.Rows().Count(), 1);
  // Type 2 marks an entry that came from the debugger; a breakpoint set in the editor was saved
  // with type 0.
  EXPECT_EQ(breakpoints.Rows().Row(0).Type, 2);
  breakpoints.View()->setCurrentItem(breakpoints.View()->topLevelItem(0));
  Trigger("actDeleteBreakPoint");
  EXPECT_EQ(breakpoints.Rows().Count(), 1);
  Trigger("actClearBreakpoints");
  // The hook would still return its entry, so an empty list also shows that clearing does not
  // fetch it again.
  EXPECT_EQ(breakpoints.Rows().Count(), 0);
  EXPECT_EQ(cleared, 1);
}

}  // namespace
}  // namespace vel::ide
