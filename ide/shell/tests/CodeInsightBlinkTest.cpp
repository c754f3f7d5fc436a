// Code insight in the main window as velloran builds it, on a copy of the shipped example project:
// completion of a declared variable, Find Declaration on it and the parameter hint of a built-in.
#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <filesystem>
#include <functional>

#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/CodeAssistantList.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/shell/MainCodeInsight.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

class BlinkCodeInsight : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Blink.vrprj", "Blink.vrsc"})
      std::filesystem::copy_file(std::string(VEL_SOURCE_DIR) + "/examples/Blink/" + name,
                                 Folder.Path() + name);
    Window = CreateMainWindow(std::string(VEL_BIN_DIR) + "/", {Folder.Path() + "Blink.vrprj"});
    Window->resize(1000, 650);
    Window->show();
    Editor = Window->Files().GetActiveEditor();
    ASSERT_NE(Editor, nullptr);
  }
  static bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
  }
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
}

}  // namespace
}  // namespace vel::ide
