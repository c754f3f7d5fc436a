// The routine list, local variable declarations, code templates and autocorrect of the main window
// as velloran builds it, over units analysed by the real analysis.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ide/common/QtText.h"
#include "ide/common/SearchEdit.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/CodeAssistantList.h"
#include "ide/editor/CodeExplorer.h"
#include "ide/editor/DeclVarDlg.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/ProceduresList.h"
#include "ide/projects/Options.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/shell/MainAutoComplete.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainRoutines.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "platform/Text.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

bool WaitUntil(const std::function<bool()>& done) {
  return vel::testing::WaitForState(done);
}

class RoutineAids : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder.Write("Unit1.vrsc", "program Unit1;\nbegin\nend.\n");
    Window = CreateMainWindow(Exe.Path(), {Folder.Path() + "Unit1.vrsc"});
    Window->resize(1000, 650);
    Window->show();
    Editor = Window->Files().GetActiveEditor();
    ASSERT_NE(Editor, nullptr);
  }
  TEditorControl& Control() const { return *Editor->SrcEditor(); }
  // The text analysed at once.
  void Analyse(const std::string& text) const {
    Control().SetTextBytes(text);
    Editor->Analysed = false;
    Editor->Timer1Timer();
  }
  int32_t LineOf(const std::string& text) const {
    for (int32_t line = 1; line <= Control().LineCount(); ++line)
      if (Control().LineText(line).find(text) != std::string::npos) return line;
    return 0;
  }
  void Key(int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) const {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&Control(), &press);
  }
  void Type(const std::string& text) const {
    for (char c : text)
      Key(c == '\n' ? static_cast<int>(Qt::Key_Return) : c, Qt::NoModifier,
          QString(QChar(c == '\n' ? '\r' : c)));
  }

  // Runs the declaration on the word at the line and column; `answer` fills the dialog, when it
  // opens, after the type proposed was noted.
  std::string Declare(int32_t line, int32_t column, const std::function<void(TfrmDeclVarDlg&)>& answer = {}) {
    Proposed.clear();
    TfrmDeclVarDlg& dialog = Window->Routines().DeclVarDlg();
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      if (!dialog.isVisible()) return;
      watcher.stop();
      Proposed = FromQ(dialog.cbTypeName->currentText());
      if (answer) {
        answer(dialog);
        dialog.accept();
      } else {
        dialog.reject();
      }
    });
    watcher.start();
    Control().SetCaret(line, column);
    Window->Actions().Find("actAddVariableDeclaration")->trigger();
    return Control().TextBytes();
  }

  vel::testing::TScratchFolder Exe, Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
  TfrmEditor* Editor = nullptr;
  std::string Proposed;  // the dialog's type when it opened; empty when it did not
};

TEST_F(RoutineAids, DeclaresTheWordAtTheCaretInItsRoutine) {
  const auto ok = [](TfrmDeclVarDlg&) {};
  struct TCase {
    const char* Source;
    const char* Statement;  // the caret goes on its first identifier
    bool Confirm;           // the dialog, when it opens, closed with OK
    const char* Proposed;   // the dialog's type; "" when no dialog opens
    int32_t Line;           // the line inserted; 0 when nothing is inserted
    const char* Inserted;
  };
  const std::string procedure = "program Decl;\nvar y: byte;\n    g: word;\nprocedure P;\n";
  const std::string main = "begin\n  P;\nend.\n";
  const TCase cases[] = {
      {"begin\n  x := 5;\nend;\n", "x := 5;", true, "integer", 5, "var x : integer;"},
      {"begin\n  x := 2.5;\nend;\n", "x := 2.5;", true, "real", 5, "var x : real;"},
      {"begin\n  x := y;\nend;\n", "x := y;", true, "", 5, "var  x: byte;"},
      {"var a: byte;\nbegin\n  x := y;\nend;\n", "x := y;", true, "", 6, "     x: byte;"},
      {"var a: byte;\nbegin\n  x := 5;\nend;\n", "x := 5;", true, "integer", 6, "    x : integer;"},
      {"var x: byte;\nbegin\n  x := 5;\nend;\n", "x := 5;", true, "", 0, ""},
      {"begin\n  g := 5;\nend;\n", "g := 5;", true, "", 0, ""},
      {"begin\n  x := 5;\nend;\n", "x := 5;", false, "integer", 0, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    const std::string source = procedure + c.Source + main;
    Analyse(source);
    const int32_t line = LineOf(c.Statement);
    const std::string after =
        Declare(line, 3, c.Confirm ? std::function<void(TfrmDeclVarDlg&)>(ok) : nullptr);
    EXPECT_EQ(Proposed, c.Proposed);
    if (c.Line == 0) {
      EXPECT_EQ(after, source);
      continue;
    }
    EXPECT_EQ(Control().LineText(c.Line), c.Inserted);
    // The caret stays on its word, one line lower; one undo takes the line away.
    EXPECT_EQ(Control().CaretLine(), line + 1);
    EXPECT_EQ(Control().CaretColumn(), 3);
    Control().undo();
    EXPECT_EQ(Control().TextBytes(), source);
  }
  // A local of that name and a global of that name (Cancel) inserted nothing above.
  ASSERT_EQ(Dialogs.Calls().size(), 2u);
  EXPECT_EQ(Dialogs.Calls()[0].Kind, "ShowError");
  EXPECT_EQ(Dialogs.Calls()[0].Content, "There is already local object with same name [x]");
  EXPECT_EQ(Dialogs.Calls()[1].Kind, "AskWarning");
  EXPECT_EQ(Dialogs.Calls()[1].Content,
            "There is global object with name [g]\nyou will declare local variable with same name.");

  // In the main program the declaration goes before its "begin"; the dialog builds arrays and
  // volatile variables.
  const std::string program = "program Decl;\nprocedure P;\nbegin\nend;\nbegin\n  buf := 1;\nend.\n";
  Analyse(program);
  Declare(6, 3, [](TfrmDeclVarDlg& d) {
    d.chbArray->setChecked(true);
    d.edDimension->setText("8");
    d.cbTypeName->setEditText("byte");
  });
  EXPECT_EQ(Control().LineText(5), "var buf: array[8] of byte;");
  EXPECT_EQ(Control().LineText(6), "begin");
  Analyse(program);
  Declare(6, 3, [](TfrmDeclVarDlg& d) {
    d.chbArray->setChecked(false);
    d.chbVolatile->setChecked(true);
    d.cbTypeName->setEditText("word");
  });
  EXPECT_EQ(Control().LineText(5), "var buf : word; volatile;");
  // The unit's types follow the built-in ten in the type box.
  Analyse("program Decl;\ntype TPair = record a: byte; end;\nbegin\n  p := 1;\nend.\n");
  Declare(4, 3);
  TfrmDeclVarDlg& dialog = Window->Routines().DeclVarDlg();
  ASSERT_EQ(dialog.cbTypeName->count(), 11);
  EXPECT_EQ(FromQ(dialog.cbTypeName->itemText(9)), "double");
  EXPECT_EQ(FromQ(dialog.cbTypeName->itemText(10)), "TPair");
  // Outside a routine, or on no identifier, nothing happens.
  EXPECT_EQ(Declare(1, 3), Control().TextBytes());
  EXPECT_EQ(Proposed, "");
}

TEST_F(RoutineAids, ListsSortsAndFindsRoutines) {
  Analyse(
      "program Sorts;\nprocedure beta;\nbegin\nend;\nfunction Alpha: byte;\nbegin\n  Result := 1;\nend;\n"
      "procedure cappa;\nbegin\nend;\nbegin\nend.\n");
  TfrmProceduresList& list = Window->Routines().ProceduresList();
  QTreeWidget& tree = *list.Tree();
  const auto column = [&tree](int c) {
    std::vector<std::string> texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) texts.push_back(FromQ(tree.topLevelItem(i)->text(c)));
    return texts;
  };
  ASSERT_EQ(column(1), (std::vector<std::string>{"beta", "Alpha", "cappa", "main"}));
  // Lines right-aligned to the widest number.
  const std::vector<std::string> lines = column(0);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "12");
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Trim(lines[i]), std::string(1, "259"[i])) << lines[i];
  EXPECT_EQ(lines[0][0], ' ');
  // A header click sorts, the next one on the same header reverses.
  tree.header()->sectionClicked(0);
  EXPECT_EQ(column(1), (std::vector<std::string>{"beta", "Alpha", "cappa", "main"}));
  tree.header()->sectionClicked(0);
  EXPECT_EQ(column(1), (std::vector<std::string>{"main", "cappa", "Alpha", "beta"}));
  tree.header()->sectionClicked(1);
  EXPECT_EQ(column(1), (std::vector<std::string>{"Alpha", "beta", "cappa", "main"}));
  EXPECT_EQ(list.RoutineAtLine(7)->Name, "Alpha");
  // The search box keeps the routines whose names match what is typed.
  for (char c : std::string("PH")) {
    QKeyEvent key(QEvent::KeyPress, c, Qt::NoModifier, QString(QChar(c)));
    QCoreApplication::sendEvent(list.SearchBox(), &key);
  }
  ASSERT_TRUE(WaitUntil([&tree] { return tree.topLevelItem(1)->isHidden(); }));
  EXPECT_FALSE(tree.topLevelItem(0)->isHidden());
  EXPECT_TRUE(tree.topLevelItem(2)->isHidden());
  list.SearchBox()->ClearButton()->trigger();
  EXPECT_FALSE(tree.topLevelItem(1)->isHidden());
  EXPECT_EQ(list.RoutineAtLine(1), nullptr);

  // Enter on a row jumps to its routine and leaves the place on the back stack.
  Control().SetCaret(13, 1);
  tree.setCurrentItem(tree.topLevelItem(2));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QCoreApplication::sendEvent(&tree, &enter);
  EXPECT_EQ(Control().CaretLine(), 9);
  ASSERT_FALSE(Window->NavigationBack.empty());
  EXPECT_EQ(Window->NavigationBack.back()->Line, 13);

  // Edits show at the next analysis: a line break above every routine moves them all down, a
  // renamed routine shows its new name; the order, the filter and the chosen row stay.
  std::string many = "program Many;\n";
  for (int i = 0; i < 70; ++i) many += "procedure r" + std::to_string(100 + i) + ";\nbegin\nend;\n";
  Analyse(many + "begin\nend.\n");
  ASSERT_EQ(tree.topLevelItemCount(), 71);
  for (char c : std::string("r1")) {
    QKeyEvent key(QEvent::KeyPress, c, Qt::NoModifier, QString(QChar(c)));
    QCoreApplication::sendEvent(list.SearchBox(), &key);
  }
  ASSERT_TRUE(WaitUntil([&tree] { return tree.topLevelItem(0)->isHidden(); }));
  tree.setCurrentItem(tree.topLevelItem(51));
  ASSERT_EQ(FromQ(tree.currentItem()->text(1)), "r150");
  const auto analysed = [this] {
    Editor->Analysed = false;
    Editor->Timer1Timer();
  };
  const auto rowOf = [&column](const std::string& name) {
    const std::vector<std::string> names = column(1);
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
  };
  Control().SetCaret(2, 1);
  Type("\n");
  analysed();
  Control().SetCaret(63, 11);  // r120
  Type("x");
  analysed();
  std::vector<std::string> names = column(1);
  ASSERT_EQ(names.size(), 71u);
  EXPECT_EQ(names[0], "main");
  EXPECT_EQ(names[20], "r119");
  EXPECT_EQ(names[21], "r121");
  EXPECT_EQ(names[70], "xr120");
  EXPECT_EQ(Trim(column(0)[rowOf("r100")]), "3");
  EXPECT_EQ(Trim(column(0)[rowOf("r169")]), "210");
  EXPECT_EQ(Trim(column(0)[rowOf("xr120")]), "63");
  EXPECT_EQ(Trim(column(0)[0]), "213");
  EXPECT_TRUE(tree.topLevelItem(0)->isHidden());
  EXPECT_FALSE(tree.topLevelItem(70)->isHidden());
  EXPECT_EQ(FromQ(tree.currentItem()->text(1)), "r150");
  EXPECT_EQ(tree.currentItem(), tree.topLevelItem(static_cast<int>(rowOf("r150"))));
  // One name taken back: that row alone; a double click still finds its routine.
  Key(Qt::Key_Backspace, Qt::NoModifier);
  analysed();
  names = column(1);
  EXPECT_EQ(names[21], "r120");
  EXPECT_EQ(names[70], "r169");
  EXPECT_EQ(Trim(column(0)[21]), "63");
  EXPECT_EQ(FromQ(tree.currentItem()->text(1)), "r150");
  tree.setCurrentItem(tree.topLevelItem(21));
  QCoreApplication::sendEvent(&tree, &enter);
  EXPECT_EQ(Control().CaretLine(), 63);
  list.SearchBox()->ClearButton()->trigger();

  // An assembly file lists its labels.
  Folder.Write("Code.asm", "_main:\n\tnop\n_loop_1:\n\tgoto _loop_1\n\tend\n");
  ASSERT_TRUE(Window->OpenFile(Folder.Path() + "Code.asm"));
  ASSERT_TRUE(WaitUntil([&tree] { return tree.topLevelItemCount() == 2; }));
  // Still sorted by name, as chosen above; closing the file empties the list.
  EXPECT_EQ(column(1), (std::vector<std::string>{"_loop_1", "_main"}));
  Window->Files().CloseEditor(Folder.Path() + "Code.asm");
  Window->Files().CloseEditor(Folder.Path() + "Unit1.vrsc");
  EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST_F(RoutineAids, ExpandsTemplatesAndCorrectsWords) {
  TAutoCompleteFile(Exe.Path() + "AutoComplete.ini")
      .Write({{"abs", "absolute", "Abs(|)\r\n"},
              {"abc", "letters", "%DEVICE% at %DEVICE_CLOCK% by %COMPILER%\r\n"},
              {"Ab", "upper", "begin\r\nend;\r\n"},
              {"xy", "other", "xy\r\n"}});
  TMainAutoComplete& aids = Window->AutoComplete();
  TCodeAssistantList& list = aids.AutoCompleteList();
  const auto rows = [&list] {
    std::vector<std::string> texts;
    for (int i = 0; i < list.count(); ++i) {
      std::string text = FromQ(list.item(i)->data(Qt::AccessibleDescriptionRole).toString());
      std::erase(text, ' ');
      texts.push_back(text);
    }
    return texts;
  };
  Control().SetTextBytes("program Unit1;\nbegin\n  \nend.\n");
  Control().SetCaret(3, 3);
  Key(Qt::Key_J, Qt::ControlModifier, "\x0a");
  ASSERT_TRUE(list.isVisible());
  EXPECT_EQ(rows(), (std::vector<std::string>{"absabsolute", "abcletters", "Abupper", "xyother"}));
  Key(Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(list.isVisible());
  Type("ab");
  Key(Qt::Key_J, Qt::ControlModifier, "\x0a");
  EXPECT_EQ(rows(), (std::vector<std::string>{"absabsolute", "abcletters"}));
  Key(Qt::Key_Down, Qt::NoModifier);
  Window->Projects().Settings().cbDeviceName->setEditText("P16F887");
  Window->Projects().Settings().advEdOscillator->setText("8.000000");
  Key(Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(Control().LineText(3), "  P16F887 at 8.000000 by Velloran v" + Window->ProgramVersion());
  // The caret goes where the template's "|" stood.
  Control().SetTextBytes("program Unit1;\nbegin\n  x := abs\nend.\n");
  Control().SetCaret(3, 11);
  Key(Qt::Key_J, Qt::ControlModifier, "\x0a");
  Key(Qt::Key_Tab, Qt::NoModifier, "\t");
  EXPECT_EQ(Control().LineText(3), "  x := Abs()");
  EXPECT_EQ(Control().CaretColumn(), 12);

  // Case correction from the declarations and the options' own pairs, tags removed.
  TfrmOptions& options = Window->Options().Window();
  options.JvXPCheckbox1->setChecked(true);
  options.AdvOfficeCheckBox1->setChecked(true);
  QTableWidget& pairs = *options.sgAutoCorrect;
  pairs.setRowCount(pairs.rowCount() + 1);
  pairs.setItem(pairs.rowCount() - 1, 0, new QTableWidgetItem("<b>teh</b>"));
  pairs.setItem(pairs.rowCount() - 1, 1, new QTableWidgetItem("the"));
  Analyse("program Unit1;\nvar MyCounter: byte;\nbegin\n  \nend.\n");
  Window->ShowEditorCodeExplorer(*Editor->CodeExplorer());
  Control().SetCaret(4, 3);
  Type("mycounter ");
  EXPECT_EQ(Control().LineText(4), "  MyCounter ");
  EXPECT_EQ(aids.LastNotification,
            "Autocorrect from <b><FONT color=\"clred\">mycounter</FONT></b> to <b><FONT "
            "color=\"clblue\">MyCounter</FONT></b>");
  EXPECT_TRUE(aids.NotificationBox()->isVisible());
  Type("MYCOUNTER;teh\n");
  EXPECT_EQ(Control().LineText(4), "  MyCounter MYCOUNTER;the");
  // Without the notification the word is still corrected, silently.
  options.AdvOfficeCheckBox1->setChecked(false);
  aids.LastNotification.clear();
  Type("mycounter(");
  EXPECT_EQ(Trim(Control().LineText(5)), "MyCounter(");
  EXPECT_EQ(aids.LastNotification, "");
  // Without case correction only the options' pairs remain.
  options.JvXPCheckbox1->setChecked(false);
  Window->ShowEditorCodeExplorer(*Editor->CodeExplorer());
  Type(" mycounter teh ");
  EXPECT_NE(Control().LineText(5).find(" mycounter the "), std::string::npos);
}

// The main window on a copy of the example project: a variable declared from the body, the
// routine list and its jump.
TEST(RoutinesBlink, DeclaresFromTheBodyAndJumpsToMain) {
  vel::testing::TScratchFolder folder;
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope{dialogs};
  const std::unique_ptr<TfrmMain> window = OpenBlinkCopy(folder.Path());
  window->show();
  TfrmEditor* editor = window->Files().GetActiveEditor();
  ASSERT_NE(editor, nullptr);
  TEditorControl& control = *editor->SrcEditor();
  ASSERT_TRUE(WaitUntil([editor] { return editor->Analysed; }));
  const int32_t body = 6;
  ASSERT_EQ(control.LineText(body), "  TRISB := 0;");
  control.SetCaret(body, 1);
  control.insert("  Cnt := 200;\n");
  editor->Analysed = false;
  editor->Timer1Timer();
  TfrmDeclVarDlg& dialog = window->Routines().DeclVarDlg();
  QTimer::singleShot(0, &dialog, [&dialog] {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(dialog.cbTypeName, &enter);
  });
  control.SetCaret(body, 4);
  window->Actions().Find("actAddVariableDeclaration")->trigger();
  EXPECT_EQ(control.LineText(5), "var Cnt : integer;");
  EXPECT_EQ(control.LineText(6), "begin");
  editor->Analysed = false;
  editor->Timer1Timer();
  bool listed = false;
  for (int i = 0; i < editor->CodeExplorer()->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* group = editor->CodeExplorer()->topLevelItem(i);
    for (int k = 0; k < group->childCount(); ++k) listed = listed || group->child(k)->text(0) == "Cnt";
  }
  EXPECT_TRUE(listed);

  QTreeWidget& tree = *window->Routines().ProceduresList().Tree();
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  EXPECT_EQ(FromQ(tree.topLevelItem(0)->text(1)), "main");
  EXPECT_EQ(FromQ(tree.topLevelItem(0)->text(0)), "6");
  window->Routines().RoutineListDock()->show();
  control.SetCaret(1, 1);
  const QPoint at = tree.visualItemRect(tree.topLevelItem(0)).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.viewport(), &event);
  }
  EXPECT_EQ(control.CaretLine(), 6);
}

}  // namespace
}  // namespace vel::ide
