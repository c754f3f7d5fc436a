// Code insight in the main window as velloran builds it, on a copy of the shipped example project:
// completion of a declared variable, Find Declaration on it and the parameter hint of a built-in.
#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include "compiler/frontend/project/Project.h"
#include "ide/common/ActionRegistry.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/debugger/tests/FakeWatchValues.h"
#include "ide/editor/CodeAssistantList.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/Options.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainCodeInsight.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "platform/FileNames.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

class BlinkCodeInsight : public ::testing::Test {
 protected:
  void SetUp() override {
    Window = OpenBlinkCopy(Folder.Path());
    Window->resize(1000, 650);
    Window->show();
    Editor = Window->Files().GetActiveEditor();
    ASSERT_NE(Editor, nullptr);
  }
  static bool WaitFor(const std::function<bool()>& done) { return vel::testing::WaitForState(done); }
  TEditorControl& Control() const { return *Editor->SrcEditor(); }
  void Key(int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) const {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&Control(), &press);
  }
  void Type(const std::string& text) const {
    for (char c : text) {
      if (c == '\n')
        Key(Qt::Key_Return, Qt::NoModifier, "\r");
      else
        Key(c, Qt::NoModifier, QString(QChar(c)));
    }
  }
  int32_t LineOf(const std::string& text) const {
    for (int32_t line = 1; line <= Control().LineCount(); ++line)
      if (Control().LineText(line).find(text) != std::string::npos) return line;
    return 0;
  }

  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
  TfrmEditor* Editor = nullptr;
};

TEST_F(BlinkCodeInsight, CompletesFindsTheDeclarationAndHintsParameters) {
  TMainCodeInsight& insight = Window->CodeInsight();
  Control().SetCaret(2, 1);
  Type("var Counter: byte;\n");
  const int32_t body = LineOf("TRISB := 0;");
  Control().SetCaret(body, static_cast<int32_t>(Control().LineText(body).size()) + 1);
  Type("\nCoun");
  ASSERT_TRUE(WaitFor([this] { return Editor->Analysed; }));

  Key(Qt::Key_Space, Qt::ControlModifier);
  TCodeAssistantList& list = insight.CodeAssistant();
  ASSERT_TRUE(list.isVisible());
  EXPECT_EQ(list.CurrentInsert(), "Counter");
  EXPECT_EQ(list.VisibleCount(), 1);
  EXPECT_FALSE(Window->CodeInsightBusy);
  // The rows follow the word as it is typed and erased.
  Type("X");
  EXPECT_FALSE(list.isVisible());
  Key(Qt::Key_Backspace, Qt::NoModifier);
  Key(Qt::Key_Space, Qt::ControlModifier);
  Type("t");
  EXPECT_TRUE(list.isVisible());
  Key(Qt::Key_Backspace, Qt::NoModifier);
  QCoreApplication::processEvents();
  EXPECT_TRUE(list.isVisible());
  EXPECT_EQ(list.CurrentInsert(), "Counter");
  Key(Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_FALSE(list.isVisible());
  const int32_t typed = Control().CaretLine();
  EXPECT_EQ(Control().LineText(typed).substr(Control().LineText(typed).find_first_not_of(' ')), "Counter");

  // Ctrl+D on it goes to the declaration and leaves the place on the back stack.
  ASSERT_TRUE(WaitFor([this] { return Editor->Analysed; }));
  const std::size_t back = Window->NavigationBack.size();
  Key(Qt::Key_D, Qt::ControlModifier, "\x04");
  EXPECT_EQ(Control().CaretLine(), 2);
  EXPECT_EQ(Control().CaretColumn(), 5);
  ASSERT_EQ(Window->NavigationBack.size(), back + 1);
  EXPECT_EQ(Window->NavigationBack.back()->Line, typed);

  // 200 ms after "(" the hint of the built-in routine.
  Control().SetCaret(typed, static_cast<int32_t>(Control().LineText(typed).size()) + 1);
  Type(" := 1;\nDelay_ms(");
  ASSERT_TRUE(WaitFor([&insight] { return !insight.HintText.empty(); }));
  EXPECT_EQ(insight.HintText, "const Time_In_ms: dword");
  EXPECT_EQ(insight.HintParameter, "const Time_In_ms: dword");
  EXPECT_TRUE(Control().SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE) != 0);
  EXPECT_FALSE(Window->CodeInsightBusy);

  // No list inside a web link, nor with completion switched off.
  Type("1);\n{ see https://example.org/Coun");
  Key(Qt::Key_Space, Qt::ControlModifier);
  EXPECT_FALSE(list.isVisible());
  Type(" }\nCoun");
  Window->Options().Window().chbEnableCodeComepletition->setChecked(false);
  Key(Qt::Key_Space, Qt::ControlModifier);
  EXPECT_FALSE(list.isVisible());
  Window->Options().Window().chbEnableCodeComepletition->setChecked(true);
  Key(Qt::Key_Space, Qt::ControlModifier);
  EXPECT_TRUE(list.isVisible());
  EXPECT_FALSE(Window->CodeInsightBusy);
}

// Lines of the unit the declarations are looked up in.
const char* const DeclaringUnit =
    "program Blink;\n"                     // 1
    "uses Motors;\n"                       // 2
    "const Ratio = 1.5;\n"                 // 3
    "type TPair = record\n"                // 4
    "  Low, High: byte;\n"                 // 5
    "end;\n"                               // 6
    "var Pair: TPair;\n"                   // 7
    "  Level: byte;\n"                     // 8
    "procedure Step;\n"                    // 9
    "var Level: byte;\n"                   // 10
    "begin\n"                              // 11
    "  Level := Pair.High;\n"              // 12
    "  Helpers;\n"                         // 13
    "end;\n"                               // 14
    "procedure Nudge(var Spot: TPair);\n"  // 15
    "begin\n"                              // 16
    "  Spot.Low := 1;\n"                   // 17
    "end;\n"                               // 18
    "begin\n"                              // 19
    "  Step;\n"                            // 20
    "end.\n";                              // 21

TEST_F(BlinkCodeInsight, FindsDeclarationsAndWatchesWords) {
  Folder.Write("Motors.vrsc", "unit Motors;\nvar Speed: byte;\nimplementation\nend.\n");
  Folder.Write("Helpers.vrsc", "unit Helpers;\nimplementation\nend.\n");
  TMainCodeInsight& insight = Window->CodeInsight();
  Control().SetTextBytes(DeclaringUnit);
  Editor->Analysed = false;
  Editor->Timer1Timer();
  ASSERT_TRUE(Editor->Analysed);
  const std::string blink = Folder.Path() + "Blink.vrsc";
  // The analysis gave the project's identifier checker the unit's words and the built-in ones.
  const TProject* project = Window->Projects().Active().Get();
  ASSERT_NE(project, nullptr);
  for (const char* word : {"TPair", "High", "Step", "Level", "Blink", "clrwdt", "SetBit"})
    EXPECT_TRUE(project->IdentifierChecker.IsKnown(word)) << word;
  const auto activeFile = [this] { return ExtractFileName(Window->Files().GetActiveEditor()->FileName); };

  // A unit of the uses clause opens at line 1; the uses clause is on the back stack.
  Control().SetCaret(2, 7);
  Key(Qt::Key_D, Qt::ControlModifier, "\x04");
  EXPECT_EQ(activeFile(), "Motors.vrsc");
  EXPECT_EQ(Window->Files().GetActiveEditor()->SrcEditor()->CaretLine(), 1);
  ASSERT_FALSE(Window->NavigationBack.empty());
  EXPECT_EQ(Window->NavigationBack.back()->FileName, blink);
  EXPECT_EQ(Window->NavigationBack.back()->Line, 2);
  EXPECT_EQ(Window->NavigationBack.back()->Column, 7);

  // Inside the routine its local wins; a word that names a unit file opens it.
  ASSERT_TRUE(Window->OpenFile(blink));
  ASSERT_EQ(activeFile(), "Blink.vrsc");
  Control().SetCaret(12, 4);
  Key(Qt::Key_D, Qt::ControlModifier, "\x04");
  EXPECT_EQ(Control().CaretLine(), 10);
  Control().SetCaret(13, 5);
  Key(Qt::Key_D, Qt::ControlModifier, "\x04");
  EXPECT_EQ(activeFile(), "Helpers.vrsc");

  // Add To Watch List: only in a debug session, the record down to its member; a routine is no
  // variable.
  ASSERT_TRUE(Window->OpenFile(blink));
  TFakeWatchValues watches;
  TSymbol* pair = insight.FindSymbolAtCaret("Pair", nullptr, sfFirstMatch | sfAllGroups);
  ASSERT_NE(pair, nullptr);
  watches.AddVariable(pair);
  insight.WatchValues = &watches;
  Control().SetCaret(12, 19);
  Window->Actions().UpdateAll();
  QAction* addWatch = Window->Actions().Find("actAddWatch");
  EXPECT_FALSE(addWatch->isEnabled());
  Window->DebugSessionActive = true;
  Window->Actions().UpdateAll();
  ASSERT_TRUE(addWatch->isEnabled());
  addWatch->trigger();
  ASSERT_EQ(watches.Nodes.size(), 3u);
  EXPECT_EQ(watches.Nodes[0].Watch->Symbol, pair);
  EXPECT_TRUE(watches.Nodes[0].Expanded);
  EXPECT_EQ(watches.Nodes[2].Watch->Symbol->Name, "High");
  EXPECT_TRUE(watches.Nodes[2].Expanded);
  EXPECT_EQ(Control().CaretLine(), 12);  // resolved without moving
  Control().SetCaret(20, 4);
  addWatch->trigger();
  EXPECT_EQ(watches.Nodes.size(), 3u);

  // The value hints of a member and of a real constant.
  EXPECT_EQ(insight.ValueHintText(12, 19),
            "\\color{4227140}[0x20]\\color{-4227140} \\style{+B}High\\style{-B} = 7");
  EXPECT_EQ(insight.ValueHintText(3, 8),
            "\\color{4227140}[const]\\color{-4227140} \\style{+B}Ratio\\style{-B} = 1.5000000e+00");
  EXPECT_TRUE(insight.ValueHintText(20, 1).empty());

  // A parameter passed by reference stands for its record: the member's value hint, and after
  // its name and a dot the record's members are offered.
  Control().SetCaret(17, 3);
  TSymbol* spot = insight.FindSymbolAtCaret("Spot", nullptr, sfFirstMatch | sfAllGroups);
  ASSERT_NE(spot, nullptr);
  ASSERT_TRUE(spot->ByReference);
  watches.AddVariable(spot);
  EXPECT_EQ(insight.ValueHintText(17, 9),
            "\\color{4227140}[0x20]\\color{-4227140} \\style{+B}Low\\style{-B} = 7");
  Window->DebugSessionActive = false;
  insight.WatchValues = nullptr;
  Control().SetCaret(17, 8);
  Key(Qt::Key_Space, Qt::ControlModifier);
  TCodeAssistantList& list = insight.CodeAssistant();
  ASSERT_TRUE(list.isVisible());
  std::vector<std::string> offered;
  for (int row = 0; row < list.count(); ++row)
    if (!list.item(row)->isHidden()) offered.push_back(FromQ(list.item(row)->text()));
  EXPECT_EQ(offered, (std::vector<std::string>{"Low", "High"}));
  Key(Qt::Key_Escape, Qt::NoModifier);
}

// Names that differ only after their first letters are shown whole: the list is as wide as its
// longest row, and a width the user drags it to is kept for the next showing.
TEST_F(BlinkCodeInsight, TheListShowsWholeNamesAndKeepsTheUsersWidth) {
  TCodeAssistantList& list = Window->CodeInsight().CodeAssistant();
  Control().SetCaret(2, 1);
  Type("var MotorSpeed: byte;\nvar MotorStep: byte;\n");
  const int32_t body = LineOf("TRISB := 0;");
  Control().SetCaret(body, static_cast<int32_t>(Control().LineText(body).size()) + 1);
  Type("\nMotorS");
  ASSERT_TRUE(WaitFor([this] { return Editor->Analysed; }));
  Key(Qt::Key_Space, Qt::ControlModifier);
  ASSERT_TRUE(list.isVisible());
  ASSERT_EQ(list.VisibleCount(), 2);
  QFont bold = list.font();
  bold.setBold(true);
  for (int row = 0; row < list.count(); ++row) {
    if (list.item(row)->isHidden()) continue;
    const QString name = list.item(row)->text();
    EXPECT_TRUE(name == "MotorSpeed" || name == "MotorStep") << name.toStdString();
    const QRect cell = list.visualItemRect(list.item(row));
    const int nameEnd = cell.left() + list.ColumnStart(1) + QFontMetrics(bold).horizontalAdvance(name);
    EXPECT_LE(nameEnd, list.viewport()->width()) << name.toStdString();
  }

  // A drag of the right edge sets the width; the next list has it.
  const int wider = list.width() + 60;
  QWidget& rows = *list.viewport();
  const QPoint edge(rows.width() - 2, rows.height() / 2);
  const QPoint dropped = edge + QPoint(60, 0);
  QTest::mousePress(&rows, Qt::LeftButton, {}, edge);
  QMouseEvent move(QEvent::MouseMove, QPointF(dropped), QPointF(rows.mapToGlobal(dropped)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&rows, &move);
  QTest::mouseRelease(&rows, Qt::LeftButton, {}, dropped);
  EXPECT_EQ(list.width(), wider);
  Key(Qt::Key_Escape, Qt::NoModifier);
  Key(Qt::Key_Space, Qt::ControlModifier);
  ASSERT_TRUE(list.isVisible());
  EXPECT_EQ(list.width(), wider);
}

// Ctrl+Shift+Down between a routine's forward declaration and its implementation, both ways.
TEST_F(BlinkCodeInsight, FindInterfaceJumpsBetweenTheTwoHalvesOfARoutine) {
  ASSERT_EQ(Control().LineText(4), "");
  Control().SetCaret(4, 1);
  Control().insert("procedure Pulse; forward;\nprocedure Pulse;\nbegin\n  PORTB := 1;\nend;\n");
  Editor->Analysed = false;
  Editor->Timer1Timer();
  ASSERT_TRUE(WaitFor([this] { return Editor->Analysed; }));
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), vel::testing::StateWaitMs));
  Control().setFocus();
  Control().SetCaret(7, 3);  // in the body
  QTest::keyClick(&Control(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Control().CaretLine(), 4);
  QTest::keyClick(&Control(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Control().CaretLine(), 5);
}

}  // namespace
}  // namespace vel::ide
