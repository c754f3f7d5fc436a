// The code explorer of the main window as velloran builds it: the shipped example's unit opened
// from the command line, typed into, analysed 400 ms after the last key, navigated and undone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <functional>
#include <string>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/CodeExplorer.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

class ShippedCodeExplorer : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(VEL_SOURCE_DIR) + "/examples/Blink/Blink.vrsc",
                               Folder.Path() + "Blink.vrsc");
    Window = CreateMainWindow(Exe.Path(), {Folder.Path() + "Blink.vrsc"});
    Window->resize(1000, 650);
    Window->show();
    Editor = Window->Files().GetActiveEditor();
    ASSERT_NE(Editor, nullptr);
    ASSERT_TRUE(WaitFor([this] { return Editor->Analysed; }));
  }
  // Lets the event loop run until `done` holds.
  static bool WaitFor(const std::function<bool()>& done) { return vel::testing::WaitForState(done); }
  TEditorControl& Control() const { return *Editor->SrcEditor(); }
  TCodeExplorerTree& Tree() const { return *Editor->CodeExplorer(); }
  QTreeWidgetItem* Group(const char* caption) const {
    for (int i = 0; i < Tree().topLevelItemCount(); ++i)
      if (Tree().topLevelItem(i)->text(0) == caption) return Tree().topLevelItem(i);
    return nullptr;
  }
  std::vector<std::string> Children(const char* caption) const {
    std::vector<std::string> names;
    if (const QTreeWidgetItem* group = Group(caption))
      for (int i = 0; i < group->childCount(); ++i) names.push_back(FromQ(group->child(i)->text(0)));
    return names;
  }
  void Type(const std::string& text) const {
    for (char c : text) {
      const int key = c == '\n' ? static_cast<int>(Qt::Key_Return) : c;
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, c == '\n' ? QString("\r") : QString(QChar(c)));
      QCoreApplication::sendEvent(&Control(), &press);
    }
  }
  void DoubleClick(QTreeWidgetItem* node) const {
    Tree().scrollToItem(node);
    const QPoint at = Tree().visualItemRect(node).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, Tree().viewport()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(Tree().viewport(), &event);
    }
  }

  vel::testing::TScratchFolder Exe, Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
  TfrmEditor* Editor = nullptr;
};

TEST_F(ShippedCodeExplorer, TypedDeclarationsReachTheExplorerAndErrorsNavigate) {
  EXPECT_EQ(FromQ(Window->CodeExplorerDock()->windowTitle()), "Code Explorer");
  EXPECT_EQ(Window->CodeExplorerPanel()->currentWidget(), Editor->CodeExplorerPage());
  EXPECT_EQ(Children("Functions"), std::vector<std::string>{"main"});
  EXPECT_TRUE(Children("Globals").empty());

  // Above "begin" on line 5.
  Control().SetCaret(5, 1);
  Type("var Counter: byte;\n");
  EXPECT_FALSE(Editor->Analysed);
  EXPECT_TRUE(Editor->Timer1()->isActive());
  EXPECT_EQ(Editor->Timer1()->interval(), 400);
  ASSERT_TRUE(WaitFor([this] { return Children("Globals") == std::vector<std::string>{"Counter"}; }));
  EXPECT_EQ(Children("Functions"), std::vector<std::string>{"main"});
  EXPECT_EQ(Group("Error"), nullptr);

  // The page's buttons: the selected symbol shown in the text; the whole tree collapsed, then
  // expanded.
  const QToolBar* buttons = Window->findChild<QToolBar*>("tbCodeExplorer");
  ASSERT_NE(buttons, nullptr);
  ASSERT_EQ(buttons->actions().size(), 2);
  Tree().setCurrentItem(Group("Globals")->child(0));
  Control().SetCaret(1, 1);
  buttons->actions()[0]->trigger();
  EXPECT_EQ(Control().CaretLine(), 5);
  Group("Globals")->setExpanded(true);
  buttons->actions()[1]->trigger();
  EXPECT_FALSE(Group("Globals")->isExpanded());
  buttons->actions()[1]->trigger();
  EXPECT_TRUE(Group("Globals")->isExpanded());
  EXPECT_TRUE(Group("Functions")->isExpanded());
  Control().SetCaret(6, 1);

  // Line 6 then holds a declaration without its colon.
  Type("var Broken byte;\n");
  ASSERT_TRUE(WaitFor([this] { return Group("Error") != nullptr; }));
  EXPECT_EQ(Tree().topLevelItemCount(), 10);
  QTreeWidgetItem* error = Group("Error")->child(0);
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(FromQ(error->text(0)).starts_with("[!error]:")) << FromQ(error->text(0));

  Control().SetCaret(1, 1);
  Group("Error")->setExpanded(true);
  DoubleClick(error);
  EXPECT_EQ(Control().CaretLine(), 6);
  EXPECT_EQ(Editor->ErrorLine, 6);
  ASSERT_EQ(Window->NavigationBack.size(), 1u);
  EXPECT_EQ(Window->NavigationBack.back()->Line, 1);

  Control().undo();
  EXPECT_EQ(Control().TextBytes().find("Broken"), std::string::npos);
  ASSERT_TRUE(WaitFor([this] { return Editor->Analysed && Group("Error") == nullptr; }));
  EXPECT_EQ(Tree().topLevelItemCount(), 9);
}

// A long unit is compiled beside the event loop: the tick returns while it runs, and a key typed
// meanwhile has its text analysed again, not the one the run took.
TEST_F(ShippedCodeExplorer, ALongUnitIsAnalysedBesideTheEventLoop) {
  std::string text = "unit Long;\n\nimplementation\n";
  for (int i = 0; i < 1000; ++i) {
    const std::string n = std::to_string(i);
    text += "procedure p" + n + "(a: byte);\nvar v" + n + ": byte;\nbegin\n  v" + n + " := a;\n  if v" + n +
            " > 3 then\n    v" + n + " := 0;\n  // note\n  a := v" + n + ";\nend;\n\n";
  }
  ASSERT_EQ(Window->Files().OpenFile(Folder.Write("Long.vrsc", text + "end.\n")), 0);
  Editor = Window->Files().GetActiveEditor();
  ASSERT_GE(Control().LineCount(), TfrmEditor::BackgroundAnalysisLines);
  ASSERT_TRUE(WaitFor([this] { return Children("Functions").size() == 1000; }));

  bool runningAfterTick = false;
  int ticks = 0;
  QObject::connect(Editor->Timer1(), &QTimer::timeout, Editor, [&] {
    if (++ticks > 1) return;
    runningAfterTick = Editor->Analysing;
    Type("R");
  });
  Control().SetCaret(9994, 12);  // after "procedure p" of the last routine
  Type("Q");
  ASSERT_TRUE(WaitFor([this] { return Children("Functions").back() == "pQR999"; }));
  EXPECT_TRUE(runningAfterTick);
  // A tick after the R; one more when the run outlasted that tick's interval (a loaded machine).
  EXPECT_GE(ticks, 2);
  EXPECT_TRUE(Editor->Analysed);
  EXPECT_EQ(Editor->ErrorCount, 0);
}

}  // namespace
}  // namespace vel::ide
