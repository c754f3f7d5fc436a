// Files and library routines dropped on an editor's text.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QRadioButton>
#include <QUrl>
#include <memory>

#include "ide/common/TextDragObject.h"
#include "ide/editor/DropFileDialog.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Three full lines, the last one closed too, so appended text starts on a line of its own.
constexpr const char* DropText = "line1\r\nline2\r\nline3\r\n";

class EditorDrops : public ::testing::Test {
 protected:
  void SetUp() override {
    Editor.resize(500, 300);
    Editor.show();
    // The expected texts below hold CRLF throughout, although A.txt is written with bare LF.
    Control().setEolMode(QsciScintilla::EolWindows);
    Control().SetTextBytes(DropText);
    Editor.AskDropFileAction = [this] { return Answer; };
    Editor.OnOpenFile = [this](const std::string& file) { Opened.push_back(file); };
    // The two files differ on purpose: A.txt has LF ends and a closing one, B.txt has CRLF and no
    // line end after "b2". Both must arrive with CRLF and a closed last line.
    Files = {Folder.Write("A.txt", "a1\na2\n"), Folder.Write("B.txt", "b1\r\nb2")};
  }
  TEditorControl& Control() { return *Editor.SrcEditor(); }
  // A drag that enters the text and is dropped at `at`, as the window system delivers it.
  void DropOn(QMimeData& data, QPoint at) {
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Control().viewport(), &enter);
    // A failed ASSERT leaves only this helper, not the calling test; the drop is then never sent.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Control().viewport(), &drop);
  }
  // The viewport point of a text place, lines and columns from 1.
  QPoint PointOf(int32_t line, int32_t column) {
    const long position = Control().SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                  static_cast<unsigned long>(line - 1)) +
                          column - 1;
    return {
        static_cast<int>(Control().SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position)) +
            1,
        static_cast<int>(Control().SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position)) +
            2};
  }

  vel::testing::TScratchFolder Folder;
  TfrmEditor Editor;
  int Answer = 0;
  std::vector<std::string> Files, Opened;
};

TEST_F(EditorDrops, InsertsEveryFileRightBelowTheCaretLine) {
  Answer = drInsertText;
  Editor.SrcEditorDropFiles(PointOf(2, 3), Files);
  EXPECT_EQ(Control().TextBytes(), "line1\r\nline2\r\nb1\r\nb2\r\na1\r\na2\r\nline3\r\n");
  EXPECT_TRUE(Editor.IsModified());
  // A single undo takes back both files, so the whole drop must be one undo step.
  Control().undo();
  EXPECT_EQ(Control().TextBytes(), DropText);

  Editor.SrcEditorDropFiles(QPoint(-5, 10), Files);  // outside the text
  EXPECT_EQ(Control().TextBytes(), DropText);
}

TEST_F(EditorDrops, AppendsOpensOrDoesNothing) {
  Answer = drAppendText;
  Editor.SrcEditorDropFiles(PointOf(1, 1), Files);
  // Appending keeps the order of the list, unlike inserting, and closes B's last line.
  EXPECT_EQ(Control().TextBytes(), std::string(DropText) + "a1\r\na2\r\nb1\r\nb2\r\n");
  Control().SetTextBytes(DropText);

  // An answer of 0 is no choice at all: the text stays and nothing is opened.
  Answer = 0;
  Editor.SrcEditorDropFiles(PointOf(1, 1), Files);
  EXPECT_EQ(Control().TextBytes(), DropText);
  EXPECT_TRUE(Opened.empty());

  // Through the text control's own drop event.
  Answer = drOpenFile;
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Files[0])),
                QUrl::fromLocalFile(QString::fromStdString(Files[1]))});
  DropOn(data, PointOf(1, 1));
  // The local paths must survive the trip through URLs unchanged and in order.
  EXPECT_EQ(Opened, Files);
  EXPECT_EQ(Control().TextBytes(), DropText);
}

TEST_F(EditorDrops, TheQuestionOffersThreeChoices) {
  TDropFileDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Drag and drop file");
  EXPECT_EQ(dialog.Choice(), drOpenFile);
  EXPECT_EQ(dialog.RadioButton(drInsertText)->text(), "Insert text at cursor");
  dialog.RadioButton(drAppendText)->setChecked(true);
  EXPECT_EQ(dialog.Choice(), drAppendText);
}

TEST_F(EditorDrops, ALibraryRoutineGoesToTheDropPoint) {
  int checked = 0, completions = 0;
  // Counts the call and returns true, which lets the drop go on.
  Editor.CheckDraggedLibrary = [&] { return ++checked > 0; };
  Editor.ShowParameterCompletion = [&] { ++completions; };
  std::unique_ptr<QMimeData> data(TTextDragObject("Delay_ms").CreateMimeData());
  DropOn(*data, PointOf(3, 3));
  // Column 3 lies between "li" and "ne3". The drop adds the opening bracket itself, and parameter
  // completion then runs once.
  EXPECT_EQ(Control().LineText(3), "liDelay_ms(ne3");
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(completions, 1);

  // QScintilla counts lines and indexes from 0 here, while PointOf counts from 1.
  Control().setSelection(0, 1, 0, 5);  // "ine1"; a drop inside it replaces it
  Editor.SrcEditorDragDrop(PointOf(1, 3), "Foo", false);
  EXPECT_EQ(Control().LineText(1), "lFoo(");
  Editor.SrcEditorDragDrop(PointOf(2, 1), "Foo", true);  // moved within a text: not ours
  EXPECT_EQ(Control().LineText(2), "line2");
}

}  // namespace
}  // namespace vel::ide
