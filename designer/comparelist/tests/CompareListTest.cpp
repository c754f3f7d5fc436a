// The compare list and its merge editors on files the merge worker listed: the keys of the tree
// and of the panes, the actions, saving, closing and clearing pages.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QImage>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "designer/comparelist/CompareList.h"
#include "designer/comparelist/MergeEdits.h"
#include "designer/merge/MergeFiles.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "platform/Text.h"
#include "platform/tests/TempFolder.h"
#include "tests/support/StateWait.h"

namespace vel::designer {
namespace {

namespace fs = std::filesystem;
using ide::testing::TRecordingDialogs;

// Without a base every differing line is a conflict: lines 3 to 5 are modify records.
constexpr std::string_view User = "program P;\r\nbegin\r\n  a := 1;\r\n  b := 1;\r\n  c := 1;\r\n  x;\r\n  y;\r\nend.\r\n";
// Both texts have eight lines, so the panes line up from the start. Pane lines count from zero in
// the tests, which makes 2 to 4 the differing ones.
constexpr std::string_view Fresh = "program P;\r\nbegin\r\n  a := 2;\r\n  b := 2;\r\n  c := 2;\r\n  x;\r\n  y;\r\nend.\r\n";

// Each test gets its own temporary history with two conflicting units. The list is shown in an
// active window because focus and shortcuts depend on one.
class CompareListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"Modified", "Generated"}) fs::create_directories(History(folder));
    for (const char* unit : {"P_main.vrsc", "P_driver.vrsc"}) {
      WriteFileBytes(History("Modified/") + unit, User);
      WriteFileBytes(History("Generated/") + unit, Fresh);
    }
    // OldGenerated is named here but its folder is not created, so the merge has no base and both
    // units stay unmerged.
    const TMergeFolders folders{History("OldGenerated/"), History("Modified/"), History("Generated/")};
    TMergeRun run = MergeGeneratedFiles("P", folders, false, false, {});
    // Only files the worker left unmerged enter the list. They are moved out, so run.Files must
    // not be read after this loop.
    for (TMergedFile& file : run.Files)
      if (!file.Merged) List.AddFile(std::move(file));
    // Keeps the handed paths in order, so that a test can check the sequence as well as the names.
    List.SetFileOpenHandler([this](const std::string& path) { Handed.push_back(path); });
    List.resize(1000, 600);
    List.show();
    List.activateWindow();
    // A fatal failure in SetUp keeps the test body from running, so no test sends keys to a window
    // that never became active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&List, vel::testing::StateWaitMs));
  }

  std::string History(const std::string& path) const { return Scratch.Path() + "/History/" + path; }
  std::string Read(const std::string& path) const {
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
  }
  QTreeWidget& Tree() { return *List.findChild<QTreeWidget*>("vstFiles"); }
  QTabWidget& Pages() { return *List.findChild<QTabWidget*>("pgCompare"); }
  // Opens the file of the row with the Enter key, as the user does.
  TfrmMergeEdits& OpenRow(int row) {
    // Rows count from zero. The editor is looked up after the key press because opening the row is
    // what creates its page.
    Tree().setFocus();
    List.Select(row);
    QTest::keyClick(&Tree(), Qt::Key_Return);
    return *List.Editor(row);
  }
  // A click on the action's tool bar button.
  void Click(const char* action) {
    // Clicking the button rather than triggering the action also checks that the action sits on
    // the tool bar: widgetForAction returns null for one that does not.
    QWidget* button = List.findChild<QToolBar*>("tbCompare")->widgetForAction(List.Action(action));
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Only '\n' is stripped from the end. The comparisons therefore also require that the panes hold
  // no '\r', although the files on disk end their lines with "\r\n".
  static std::string Line(QsciScintilla* pane, int line) {
    QString text = pane->text(line);
    while (text.endsWith('\n')) text.chop(1);
    return text.toStdString();
  }
  static void Caret(QsciScintilla* pane, int line) {
    pane->setFocus();
    pane->setCursorPosition(line, 0);
  }
  static int CaretLine(QsciScintilla* pane) {
    int line = 0, index = 0;
    pane->getCursorPosition(&line, &index);
    return line;
  }
  // The shade of the line: 0 none, else the kind of its record.
  static int Shade(QsciScintilla* pane, int line) {
    // Markers 1 to 3 stand for the record kinds, and the lowest one set wins. A mask of 8 has bit
    // 3 set and gives kind 3.
    const unsigned mask = pane->markersAtLine(line);
    for (int kind = 1; kind <= 3; ++kind)
      if ((mask & (1U << kind)) != 0) return kind;
    return 0;
  }
  // The in-line shade of a character: 0 none, else the kind of its difference.
  static int CharShade(QsciScintilla* pane, int line, int index) {
    // Indicators work on document positions, not on line and index, hence the conversion. Kind 1
    // is indicator 8 and kind 3 is indicator 10.
    const long at = pane->positionFromLineIndex(line, index);
    for (int kind = 1; kind <= 3; ++kind)
      if (pane->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, static_cast<unsigned long>(7 + kind), at) != 0)
        return kind;
    return 0;
  }
  // Shift+End selects the text, the first Delete removes it and the second removes the line break.
  // The line must not be empty, or the second Delete would eat into the next line.
  static void DeleteLine(QsciScintilla* pane, int line) {
    Caret(pane, line);
    QTest::keyClick(pane, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(pane, Qt::Key_Delete);
    QTest::keyClick(pane, Qt::Key_Delete);
  }

  // Members are destroyed in reverse order, so List goes before the dialog scope, the recorder and
  // the temporary folder that it may still use.
  test::TTempFolder Scratch;
  TRecordingDialogs Dialogs;
  ide::TDialogsScope DialogsScope{Dialogs};
  TfrmCompareList List;
  std::vector<std::string> Handed;
};

TEST_F(CompareListTest, EnterOpensAnAlignedPageOnceAndNextWalksTheList) {
  ASSERT_EQ(List.Count(), 2);
  EXPECT_EQ(Tree().headerItem()->text(1).toStdString(), "Comparsion results");
  EXPECT_GE(Tree().columnWidth(0), List.width() / 2);
  EXPECT_EQ(Tree().topLevelItem(0)->text(1).toStdString(), "files are different");
  // Next Difference on page 0: the first file without selection, nothing past the last.
  Tree().setFocus();
  // With nothing selected the first Alt+Down picks row 0. The second goes to row 1 and the third
  // has nowhere to go, so row 1 stays selected.
  QTest::keyClick(&Tree(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(List.Selected(), 0);
  QTest::keyClick(&Tree(), Qt::Key_Down, Qt::AltModifier);
  QTest::keyClick(&Tree(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(List.Selected(), 1);

  TfrmMergeEdits& editor = OpenRow(0);
  // The list itself is page 0, so one open editor makes two pages.
  EXPECT_EQ(Pages().count(), 2);
  EXPECT_EQ(Pages().currentIndex(), 1);
  EXPECT_EQ(List.CurrentEditor(), &editor);
  EXPECT_EQ(Pages().tabText(1).toStdString(), "P_main.vrsc");
  EXPECT_EQ(editor.LeftPane()->lines(), editor.RightPane()->lines());
  EXPECT_EQ(Line(editor.LeftPane(), 2), "  a := 1;");
  EXPECT_EQ(Line(editor.RightPane(), 2), "  a := 2;");
  EXPECT_EQ(CaretLine(editor.LeftPane()), 2);  // the first difference
  // The shade shows: green over the modified line, nothing over the line above.
  const QImage shown = editor.LeftPane()->viewport()->grab().toImage();
  // Samples the background of a line: 20 pixels in from the right edge, clear of the short text,
  // and 5 pixels below the top of the row.
  const auto pixel = [&](int line) {
    const int y = static_cast<int>(editor.LeftPane()->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL,
                                                                    editor.LeftPane()->positionFromLineIndex(line, 0)));
    return shown.pixelColor(shown.width() - 20, y + 5);
  };
  EXPECT_EQ(pixel(1), QColor(Qt::white));
  EXPECT_EQ(pixel(2), QColor(223, 255, 223));
  EXPECT_EQ(Shade(editor.LeftPane(), 1), 0);
  EXPECT_EQ(Shade(editor.RightPane(), 4), 3);
  // In-line: the changed character of a modified line, not the rest of it.
  EXPECT_EQ(CharShade(editor.LeftPane(), 2, 7), 3);
  EXPECT_EQ(CharShade(editor.RightPane(), 2, 7), 3);
  EXPECT_EQ(CharShade(editor.RightPane(), 2, 2), 0);
  // Going back to the list and pressing Enter again must bring up the page already open, so the
  // count stays at 2.
  Pages().setCurrentIndex(0);
  OpenRow(0);
  EXPECT_EQ(Pages().count(), 2);
  EXPECT_EQ(Pages().currentIndex(), 1);
}

TEST_F(CompareListTest, CopyKeysTakeTheRunFromTheCaretDownOrOneLine) {
  TfrmMergeEdits& editor = OpenRow(0);
  QsciScintilla* left = editor.LeftPane();
  QsciScintilla* right = editor.RightPane();
  Caret(right, 1);
  QTest::keyClick(right, Qt::Key_Left, Qt::AltModifier);
  EXPECT_FALSE(left->isModified());
  Caret(right, 3);
  QTest::keyClick(right, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(Line(left, 2), "  a := 1;");
  EXPECT_EQ(Line(left, 3), "  b := 2;");
  EXPECT_EQ(Line(left, 4), "  c := 2;");
  EXPECT_EQ(Line(left, 5), "  x;");
  EXPECT_EQ(Shade(left, 2), 3);
  EXPECT_EQ(Shade(left, 3), 0);
  EXPECT_TRUE(left->isModified());
  EXPECT_FALSE(right->isModified());

  TfrmMergeEdits& second = OpenRow(1);
  Caret(second.LeftPane(), 2);
  QTest::keyClick(second.LeftPane(), Qt::Key_Right, Qt::AltModifier | Qt::ControlModifier);
  EXPECT_EQ(Line(second.RightPane(), 2), "  a := 1;");
  EXPECT_EQ(Line(second.RightPane(), 3), "  b := 2;");
  EXPECT_EQ(Shade(second.RightPane(), 2), 0);
  EXPECT_EQ(Shade(second.RightPane(), 3), 3);
  EXPECT_TRUE(Dialogs.Calls().empty());
}

TEST_F(CompareListTest, ALineCountChangeBlocksCopiesUntilARefreshRealigns) {
  TfrmMergeEdits& editor = OpenRow(0);
  QsciScintilla* left = editor.LeftPane();
  QsciScintilla* right = editor.RightPane();
  // An edit that keeps the line counts changes neither the flag nor the shading.
  Caret(left, 3);
  QTest::keyClicks(left, "z");
  EXPECT_FALSE(editor.SourceChanged());
  EXPECT_EQ(Shade(left, 3), 3);
  EXPECT_EQ(Shade(left, 5), 0);
  EXPECT_FALSE(List.Action("actRefresh")->isEnabled());

  DeleteLine(left, 5);
  DeleteLine(left, 5);
  EXPECT_TRUE(editor.SourceChanged());
  EXPECT_TRUE(List.Action("actRefresh")->isEnabled());
  // The caret is on a real difference, so only the changed line count can stop this copy. The left
  // line must stay as it was once the warning is shown.
  Caret(right, 2);
  QTest::keyClick(right, Qt::Key_Left, Qt::AltModifier);
  ASSERT_EQ(Dialogs.Calls().size(), 1U);
  EXPECT_EQ(Dialogs.Calls()[0].Kind, "AskWarning");
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Source changed, can not merge. Refresh compare before continuing ");
  EXPECT_EQ(Line(left, 2), "  a := 1;");

  QTest::keyClick(right, Qt::Key_F5);
  EXPECT_FALSE(editor.SourceChanged());
  ASSERT_EQ(left->lines(), 8);
  ASSERT_EQ(right->lines(), 8);
  EXPECT_EQ(Line(left, 5), "");
  EXPECT_EQ(Line(left, 6), "");
  EXPECT_EQ(Line(left, 7), "end.");
  EXPECT_EQ(Line(right, 5), "  x;");
  EXPECT_EQ(Shade(left, 6), 1);
  EXPECT_EQ(Shade(right, 5), 1);

  // Previous: the last line of the run of added lines, then the first of the modified ones.
  Caret(left, 7);
  QTest::keyClick(left, Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(CaretLine(left), 6);
  // Moving in one pane takes the caret of the other along to the same line.
  EXPECT_EQ(CaretLine(right), 6);
  QTest::keyClick(left, Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(CaretLine(left), 2);
  QTest::keyClick(left, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(CaretLine(left), 5);
}

TEST_F(CompareListTest, AClosedPageAsksAndKeepsItsEditsHidden) {
  TfrmMergeEdits& editor = OpenRow(0);
  Caret(editor.LeftPane(), 2);
  // The arrow gives the direction of the copy, not the pane with the focus: pressed in the left
  // pane, Alt+Left still brings the right pane's lines over.
  QTest::keyClick(editor.LeftPane(), Qt::Key_Left, Qt::AltModifier);
  // The answer is queued before the click, because the question is asked and answered while the
  // click is being handled.
  Dialogs.Answer(ide::mrNo);
  QTest::mouseClick(Pages().tabBar()->tabButton(1, QTabBar::RightSide), Qt::LeftButton);
  ASSERT_EQ(Dialogs.Calls().size(), 1U);
  EXPECT_EQ(Dialogs.Calls()[0].Kind, "AskAddRemove");
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Save merged code?");
  EXPECT_EQ(Dialogs.Calls()[0].Content, "Do you want to save your manualy merged code?");
  // Closing only hides the tab, so index 1 stays valid. Answering No leaves the file as it was,
  // yet the merged text is still in the pane when the row is opened again.
  EXPECT_FALSE(Pages().isTabVisible(1));
  EXPECT_EQ(Pages().currentIndex(), 0);
  EXPECT_EQ(Read(History("Modified/P_main.vrsc")), User);
  OpenRow(0);
  EXPECT_TRUE(Pages().isTabVisible(1));
  EXPECT_EQ(Pages().currentIndex(), 1);
  EXPECT_EQ(Line(editor.LeftPane(), 2), "  a := 2;");
}

TEST_F(CompareListTest, PageZeroActionsOpenEveryPageAndSaveOnlyModifiedPanes) {
  Tree().setFocus();
  // From the list page the action covers every file: it opens the missing editors, copies into
  // each left pane and leaves page 0 in front.
  Click("actCopyAllToLeft");
  EXPECT_EQ(Pages().count(), 3);
  EXPECT_EQ(Pages().currentIndex(), 0);
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(Line(List.Editor(row)->LeftPane(), 3), "  b := 2;");
    EXPECT_FALSE(List.Editor(row)->RightPane()->isModified());
  }
  EXPECT_TRUE(List.Action("actSaveAll")->isEnabled());
  // Read before saving, to show that Save All does not write the right pane, which was not
  // modified.
  const std::string proposed = Read(History("Generated/P_main.vrscmg"));
  Click("actSaveAll");
  // The comparison is byte for byte, so it also checks that the line ends are written back as
  // "\r\n".
  EXPECT_EQ(Read(History("Modified/P_main.vrsc")), Fresh);
  EXPECT_EQ(Read(History("Modified/P_driver.vrsc")), Fresh);
  EXPECT_EQ(Read(History("Generated/P_main.vrscmg")), proposed);
  EXPECT_EQ(Handed, (std::vector<std::string>{History("Modified/P_main.vrsc"), History("Modified/P_driver.vrsc")}));
  EXPECT_FALSE(List.Action("actSaveAll")->isEnabled());

  // The right pane goes on to the handler by its "mg" file.
  TfrmMergeEdits& editor = OpenRow(0);
  Caret(editor.RightPane(), 0);
  QTest::keyClicks(editor.RightPane(), "{ merged } ");
  QTest::keyClick(editor.RightPane(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(Handed.back(), History("Generated/P_main.vrscmg"));
  EXPECT_TRUE(StartsText("{ merged } program P;\r\n", Read(History("Generated/P_main.vrscmg"))));

  // Identical after a refresh.
  EXPECT_EQ(Tree().topLevelItem(1)->text(1).toStdString(), "files are different");
  // Page 2 belongs to row 1, as the pages were opened in list order. Saving alone left the row's
  // result text unchanged, and the refresh is what updates it.
  Pages().setCurrentIndex(2);
  QTest::keyClick(List.Editor(1)->LeftPane(), Qt::Key_F5);
  EXPECT_EQ(Tree().topLevelItem(1)->text(1).toStdString(), "files are identical");
}

TEST_F(CompareListTest, ASaveWhoseFileWentAwayOffersAnotherFile) {
  TfrmMergeEdits& editor = OpenRow(0);
  Caret(editor.RightPane(), 2);
  QTest::keyClick(editor.RightPane(), Qt::Key_Right, Qt::AltModifier);
  fs::remove(History("Generated/P_main.vrscmg"));
  const std::string elsewhere = Scratch.Path() + "/kept.vrsc";
  // Both answers are needed: Yes to the question whether to save elsewhere, then the path for the
  // file prompt that follows it.
  Dialogs.Answer(ide::mrYes);
  Dialogs.AnswerFile(elsewhere);
  QTest::keyClick(editor.RightPane(), Qt::Key_W, Qt::ControlModifier);
  ASSERT_EQ(Dialogs.Calls().size(), 2U);
  EXPECT_EQ(Dialogs.Calls()[0].Kind, "AskYesNo");
  EXPECT_EQ(Dialogs.Calls()[1].Kind, "PromptSaveFile");
  EXPECT_TRUE(StartsText("program P;\r\nbegin\r\n  a := 1;\r\n  b := 1;\r\n", Read(elsewhere)));
  // Saving under another name counts as saved, and the file that went away must not be created
  // again.
  EXPECT_FALSE(editor.IsModified());
  EXPECT_FALSE(fs::exists(History("Generated/P_main.vrscmg")));
}

TEST_F(CompareListTest, ClearAsksForUnsavedMergesAndARefreshKeepsTheOtherPane) {
  TfrmMergeEdits& editor = OpenRow(0);
  QsciScintilla* left = editor.LeftPane();
  left->setFocus();
  left->selectAll();
  QTest::keyClick(left, Qt::Key_Delete);
  QTest::keyClick(left, Qt::Key_F5);
  // An emptied pane stays at length 0 after the refresh and gets no filler lines, while the right
  // pane keeps its eight. The unequal line counts must not set SourceChanged here.
  EXPECT_EQ(left->length(), 0);
  EXPECT_EQ(editor.RightPane()->lines(), 8);
  EXPECT_EQ(Line(editor.RightPane(), 2), "  a := 2;");
  EXPECT_FALSE(editor.SourceChanged());

  Dialogs.Answer(ide::mrYes);
  List.Clear();
  // One question is enough, since only row 0 was opened and edited. The Yes writes the emptied
  // left pane over the user's file.
  ASSERT_EQ(Dialogs.Calls().size(), 1U);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Save merged code?");
  EXPECT_EQ(Read(History("Modified/P_main.vrsc")), "");
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(Pages().count(), 1);
  EXPECT_EQ(List.CurrentEditor(), nullptr);
}

}  // namespace
}  // namespace vel::designer
