// The pair highlighter and the link underline of an editor over an analysed Pascal text.
#include "ide/editor/PairHighlighter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>

#include "ide/common/tests/QtTestApp.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/Underliner.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

constexpr const char* PairsText =
    "program P;\r\n"                                          // 1
    "var Counts: array[0..3] of byte;\r\n"                    // 2
    "begin\r\n"                                               // 3  region 3-12
    "  Counts[0] := (1 + (2 {)} * 3));\r\n"                   // 4
    "  if Counts[0] = 7 then begin Counts[1] := 1; end;\r\n"  // 5  one line: no region
    "  repeat\r\n"                                            // 6  region 6-8
    "    Counts[0] := Counts[0] - 1; { ( }\r\n"               // 7
    "  until Counts[0] = 0;\r\n"                              // 8
    "  if Counts[0] = 0 then begin\r\n"                       // 9  region 9-11
    "    Counts[1] := 2;\r\n"                                 // 10
    "  end\r\n"                                               // 11
    "end.\r\n";                                               // 12

// An editor window over PairsText, analysed before each test. Tests place the caret with Caret(),
// then compare the published pair and the indicators drawn in the control.
class PairHighlighting : public ::testing::Test {
 protected:
  void SetUp() override {
    Editor.resize(700, 400);
    // A null processor and project let the window work without the rest of the IDE, and the busy
    // callback reports that nothing holds up the analysis.
    Editor.GetProcessor = [] { return nullptr; };
    Editor.GetActiveProject = [] { return nullptr; };
    Editor.CodeInsightBusy = [] { return false; };
    Editor.ClearCodeInsightBusy = [] {};
    // Only the name is used here: the test writes no such file, and the text comes from
    // SetTextBytes below.
    Editor.SetFileName(Folder.Path() + "P.vrsc");
    Editor.SelectHighlighter();
    Editor.ApplyFoldOptions(true, false);
    Control().SetTextBytes(PairsText);
    // Called directly instead of waiting for the timer, so the analysis is done before the first
    // caret move. The keyword cases rely on it, which is why Analysed is asserted.
    Editor.Timer1Timer();
    ASSERT_TRUE(Editor.Analysed);
    Editor.show();
    Plugin = Control().findChild<TPairHighlighterPlugin*>();
    ASSERT_NE(Plugin, nullptr);
  }
  TEditorControl& Control() { return *Editor.SrcEditor(); }
  const TPairHighlighter& Pairs() const { return Editor.PairHighlighter(); }
  // Pending events are run after the move, so that whatever follows a caret change has happened
  // before a test reads the pair.
  void Caret(int32_t line, int32_t column) {
    Control().SetCaret(line, column);
    QCoreApplication::processEvents();
  }
  // Rows and columns count from 1. For brackets the first end is the one at the caret, so (4, 32)
  // gives {4, 32, 4, 16}. For keywords it is the start of the region wherever the caret stands, so
  // (12, 2) still gives {3, 1, 12, 1}.
  struct TEnds {
    int32_t FirstRow, FirstColumn, SecondRow, SecondColumn;
    bool operator==(const TEnds&) const = default;
  };
  TEnds Published() const {
    return {Pairs().FirstRow, Pairs().FirstColumn, Pairs().SecondRow, Pairs().SecondColumn};
  }
  // Tells whether the pair's indicator covers one character. Scintilla counts lines from 0 and
  // positions in bytes, so column - 1 is added to the line start. This holds while the text is
  // plain ASCII, as PairsText is.
  bool Drawn(int32_t line, int32_t column) {
    const long position = Control().SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                  static_cast<unsigned long>(line - 1)) +
                          column - 1;
    // The message returns a bit mask with one bit for each indicator, and bit 9 is the one tested
    // for pairs.
    return (Control().SendScintilla(QsciScintillaBase::SCI_INDICATORALLONFOR,
                                    static_cast<unsigned long>(position)) &
            (1 << 9)) != 0;
  }

  vel::testing::TScratchFolder Folder;
  TfrmEditor Editor;
  TPairHighlighterPlugin* Plugin = nullptr;
};

TEST_F(PairHighlighting, PairsBracketsAndBlockKeywords) {
  struct TCase {
    int32_t Line, Column;
    std::optional<TEnds> Pair;
  };
  const TCase cases[] = {
      {4, 16, TEnds{4, 16, 4, 32}},                         // outer "(" with the last ")"
      {4, 21, TEnds{4, 21, 4, 31}},                         // inner pair, the ")" in the comment skipped
      {4, 32, TEnds{4, 32, 4, 16}}, {7, 35, std::nullopt},  // "(" in a comment without partner
      {3, 3, TEnds{3, 1, 12, 1}},                           // begin on a region's start line
      {12, 2, TEnds{3, 1, 12, 1}},                          // and back from its end
      {6, 5, TEnds{6, 3, 8, 3}},                            // repeat .. until
      {8, 3, TEnds{6, 3, 8, 3}},    {9, 26, TEnds{9, 25, 11, 3}},
      {11, 4, TEnds{9, 25, 11, 3}}, {5, 28, std::nullopt},  // begin .. end on one line
      {11, 6, std::nullopt},  // after the line's last character, right after "end"
      {10, 5, std::nullopt},  // an identifier
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Line << ":" << c.Column);
    Caret(c.Line, c.Column);
    if (!c.Pair) {
      // Rows count from 1, so a first row of 0 means that no pair is stored.
      EXPECT_EQ(Pairs().FirstRow, 0);
      EXPECT_FALSE(Pairs().HasPair());
      continue;
    }
    EXPECT_EQ(Published(), *c.Pair);
    EXPECT_TRUE(Drawn(c.Pair->FirstRow, c.Pair->FirstColumn));
    EXPECT_TRUE(Drawn(c.Pair->SecondRow, c.Pair->SecondColumn));
  }
  Caret(4, 16);
  EXPECT_EQ(Pairs().CaretText, "(");
  EXPECT_EQ(Pairs().PartnerText, ")");
  Caret(3, 3);
  // For a keyword pair the partner text is a single zero character, not an empty string. The count
  // and character form is needed, since a plain "\0" literal would convert to an empty string.
  EXPECT_EQ(Pairs().PartnerText, std::string(1, '\0'));
}

// Styling reaches the brackets' match, not the end of a long text: the caret stands at a bracket
// after an edit above it.
TEST_F(PairHighlighting, BracketsStyleTheTextOnlyAsFarAsTheirMatch) {
  // 3000 lines of 13 bytes add 39000 bytes, far more than the few hundred before them, so a run
  // that styled everything would clearly break the one-tenth limit below.
  std::string tail;
  for (int i = 0; i < 3000; ++i) tail += "{ (1 + 2) }\r\n";
  Control().SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(tail.size()),
                          tail.data());
  Control().SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, " ");
  Caret(4, 21);
  EXPECT_EQ(Published(), (TEnds{4, 21, 4, 31}));
  EXPECT_LT(Control().SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED),
            Control().SendScintilla(QsciScintillaBase::SCI_GETLENGTH) / 10);
}

TEST_F(PairHighlighting, GotoAndSelectToDelimiter) {
  Caret(4, 16);
  // The selection takes in both brackets, from column 16 up to and including the one at column 32.
  Editor.SelectToMatchingPair();
  EXPECT_EQ(Control().SelectedBytes(), "(1 + (2 {)} * 3))");
  Caret(4, 16);
  // The caret lands on the partner itself, so a second jump from there leads back to the start.
  Editor.GotoMatchingPair();
  EXPECT_EQ(Control().CaretColumn(), 32);
  Caret(4, 32);
  Editor.GotoMatchingPair();
  EXPECT_EQ(Control().CaretColumn(), 16);

  Caret(3, 2);
  Editor.GotoMatchingPair();
  EXPECT_EQ(Control().CaretLine(), 12);
  Caret(12, 1);
  Editor.GotoMatchingPair();
  EXPECT_EQ(Control().CaretLine(), 3);

  // Without a partner nothing is stored and Goto Delimiter stays.
  Caret(7, 35);
  Editor.GotoMatchingPair();
  EXPECT_EQ(Control().CaretLine(), 7);
  EXPECT_EQ(Control().CaretColumn(), 35);
}

TEST_F(PairHighlighting, CollapsedStartLineKeepsTheStoredPair) {
  Caret(4, 16);
  Control().ToggleFoldAt(9);
  ASSERT_TRUE(Control().Folds().FoldRegionStartingAt(9)->Collapsed);
  Caret(9, 26);
  EXPECT_EQ(Published(), (TEnds{4, 16, 4, 32}));
}

TEST_F(PairHighlighting, CtrlOverAnIdentifierLinksTheWholeWord) {
  const TUnderliner& underliner = Editor.Underliner();
  // Turns a line and column into a viewport point. The two and three pixels added move it from the
  // corner of the character into its cell, so the hit does not fall on the edge to a neighbour.
  auto pointAt = [this](int32_t line, int32_t column) {
    const long position = Control().SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                  static_cast<unsigned long>(line - 1)) +
                          column - 1;
    return QPoint(
        static_cast<int>(Control().SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position)) +
            2,
        static_cast<int>(Control().SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position)) +
            3);
  };
  // Sends a mouse move with no button held. The modifiers travel in the event itself, so no real
  // key has to be down.
  auto move = [this](QPoint at, Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(QEvent::MouseMove, at, Control().viewport()->mapToGlobal(at), Qt::NoButton,
                      Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(Control().viewport(), &event);
  };
  // Works like Drawn(), but tests bit 11, the link underline, so the pair's own indicator cannot
  // be mistaken for it.
  auto linked = [this](int32_t line, int32_t column) {
    const long position = Control().SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                  static_cast<unsigned long>(line - 1)) +
                          column - 1;
    return (Control().SendScintilla(QsciScintillaBase::SCI_INDICATORALLONFOR,
                                    static_cast<unsigned long>(position)) &
            (1 << 11)) != 0;
  };

  move(pointAt(10, 7), Qt::NoModifier);
  EXPECT_EQ(underliner.HoverWord, "");
  move(pointAt(10, 7), Qt::ControlModifier);  // the middle of "Counts"
  EXPECT_EQ(underliner.HoverWord, "Counts");
  EXPECT_EQ(underliner.HoverRow, 10);
  EXPECT_TRUE(linked(10, 5));
  EXPECT_TRUE(linked(10, 10));
  EXPECT_FALSE(linked(10, 11));

  // The key release goes to the control, not to the viewport that gets the mouse moves. It removes
  // the underline but leaves the hover word stored.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  QCoreApplication::sendEvent(&Control(), &release);
  EXPECT_FALSE(linked(10, 5));
  EXPECT_EQ(underliner.HoverWord, "Counts");

  // Over a reserved word the stored word and both rows are cleared, so the "Counts" left from
  // before does not linger.
  move(pointAt(3, 2), Qt::ControlModifier);  // "begin" is a reserved word
  EXPECT_EQ(underliner.HoverWord, "");
  EXPECT_EQ(underliner.HoverRow, 0);
  EXPECT_EQ(underliner.PreviousHoverRow, 0);
  EXPECT_FALSE(linked(3, 2));
}

}  // namespace
}  // namespace vel::ide
