// Folding in an editor that the main window opens as velloran does: the fold marks come from the
// analysis, a press on the fold strip collapses a block, and resting on its box shows the block.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QToolTip>
#include <string>
#include <utility>
#include <vector>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

constexpr const char* NestedBlocks =
    "program Folds;\r\n"      // 1
    "var I, J: byte;\r\n"     // 2
    "begin\r\n"               // 3  region 3-13
    "  I := 0;\r\n"           // 4
    "  repeat\r\n"            // 5  region 5-12
    "    J := 0;\r\n"         // 6
    "    while J < 3 do\r\n"  // 7
    "    begin\r\n"           // 8  region 8-10
    "      J := J + 1;\r\n"   // 9
    "    end;\r\n"            // 10
    "    I := I + 1;\r\n"     // 11
    "  until I = 4;\r\n"      // 12
    "end.\r\n";               // 13

class ShippedEditorFolding : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string file = Folder.Write("Folds.vrsc", NestedBlocks);
    Window = CreateMainWindow(Exe.Path(), {file});
    Window->resize(900, 600);
    Window->show();
    Editor = Window->Files().GetActiveEditor();
    ASSERT_NE(Editor, nullptr);
    // The analysis runs 400 ms after the editor opened.
    ASSERT_TRUE(vel::testing::WaitForState([this] { return Editor->Analysed; }));
  }
  TEditorControl& Control() const { return *Editor->SrcEditor(); }
  long Send(unsigned int message, unsigned long w = 0, long l = 0) const {
    return Control().SendScintilla(message, w, l);
  }
  bool Shown(int32_t line) const { return Send(QsciScintillaBase::SCI_GETLINEVISIBLE, line - 1) != 0; }
  bool FoldHeader(int32_t line) const {
    return (Send(QsciScintillaBase::SCI_GETFOLDLEVEL, line - 1) &
            QsciScintillaBase::SC_FOLDLEVELHEADERFLAG) != 0;
  }
  int MiddleY(int32_t line) const {
    const long start = Send(QsciScintillaBase::SCI_POSITIONFROMLINE, line - 1);
    return static_cast<int>(Send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, start) +
                            Send(QsciScintillaBase::SCI_TEXTHEIGHT, line - 1) / 2);
  }
  void Click(QPoint at) const {
    QMouseEvent press(QEvent::MouseButtonPress, at, Control().viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Control().viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Control().viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Control().viewport(), &release);
  }

  vel::testing::TScratchFolder Exe, Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
  TfrmEditor* Editor = nullptr;
};

TEST_F(ShippedEditorFolding, NestedBlocksFoldCollapseAndShowTheirHint) {
  EXPECT_EQ(Control().marginWidth(mgFolds), TEditorControl::FoldStripWidth);
  for (int32_t line = 1; line <= 13; ++line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(FoldHeader(line), line == 3 || line == 5 || line == 8);
  }

  // A press on the repeat block's mark in the fold strip.
  const int strip = Control().marginWidth(mgMarkers) + Control().marginWidth(mgLineNumbers);
  Click(QPoint(strip + TEditorControl::FoldStripWidth / 2, MiddleY(5)));
  EXPECT_TRUE(Shown(5));
  for (int32_t line = 6; line <= 12; ++line) EXPECT_FALSE(Shown(line)) << line;
  EXPECT_TRUE(Shown(13));

  // The pointer rests on the "..." box after the text: no text position there.
  const long end = Send(QsciScintillaBase::SCI_GETLINEENDPOSITION, 4);
  const int cell = static_cast<int>(
      Send(QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_DEFAULT, reinterpret_cast<long>(" ")));
  const int x = static_cast<int>(Send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, end)) + 2 * cell;
  emit Control().SCN_DWELLSTART(-1, x, MiddleY(5));
  ASSERT_TRUE(QToolTip::isVisible());
  const std::string hint = FromQ(QToolTip::text());
  for (const char* text : {"  repeat", "J := 0;", "while J &lt; 3 do", "  until I = 4;"})
    EXPECT_NE(hint.find(text), std::string::npos) << text;
  EXPECT_EQ(hint.find("end."), std::string::npos);
}

// Edits bring only the lines around them up to date; the fold strip and the hidden lines must be
// those that a pass over every line gives.
TEST_F(ShippedEditorFolding, EditsKeepTheFoldStripOfEveryLine) {
  const auto strip = [this] {
    std::vector<std::pair<long, bool>> lines;
    for (int32_t line = 1; line <= Control().LineCount(); ++line)
      lines.emplace_back(Send(QsciScintillaBase::SCI_GETFOLDLEVEL, line - 1) |
                             (Send(QsciScintillaBase::SCI_GETFOLDEXPANDED, line - 1) != 0 ? 1L << 20 : 0),
                         Shown(line));
    return lines;
  };
  Control().ToggleFoldAt(8);  // the while loop's block, inside the repeat block
  struct TEdit {
    int32_t Line, Column;
    const char* Text;  // inserted; empty: the line break after the line is deleted
  };
  const TEdit edits[] = {
      {2, 1, "\r\n"}, {4, 1, "  J := 1;\r\n"},     {6, 9, "\r\n  "}, {1, 15, "\r\n\r\n"}, {3, 1, ""},
      {9, 3, "K"},    {7, 1, "    begin end;\r\n"}};
  for (const TEdit& edit : edits) {
    SCOPED_TRACE(std::to_string(edit.Line) + ":" + edit.Text);
    if (*edit.Text != 0) {
      Control().SetCaret(edit.Line, edit.Column);
      Control().SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, -1, edit.Text);
    } else {
      const long end = Send(QsciScintillaBase::SCI_GETLINEENDPOSITION, edit.Line - 1);
      Send(QsciScintillaBase::SCI_DELETERANGE, end, 2);
    }
    QCoreApplication::processEvents();
    const auto applied = strip();
    Control().ApplyFolds();
    EXPECT_EQ(applied, strip());
  }
}

}  // namespace
}  // namespace vel::ide
