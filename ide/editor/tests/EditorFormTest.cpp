/*
 * Drives a real editor form through loads, saves, outside changes, highlighting, options, markers
 * and folds, and checks the result in the text control, on disk or in a grabbed image. The first
 * fixture supplies a scratch folder and recorded dialogs, so a question gets a prepared answer;
 * the folding fixture adds a shown editor whose text has been analysed. Tests set the file name
 * before they select the highlighter, because the choice follows the extension. Lines and columns
 * count from 1 in the editor's own methods, while direct Scintilla messages take lines from 0 and
 * byte positions.
 */
#include "ide/editor/EditorForm.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <Qsci/qscilexer.h>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "compiler/frontend/source/SynPasSyn.h"
#include "ide/common/tests/QtTestApp.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorControl.h"
#include "platform/FileDates.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

class EditorForm : public ::testing::Test {
 protected:
  std::string Read(const std::string& path) {
    std::string bytes;
    // A failed read is reported but does not stop the test; the caller then compares whatever
    // bytes there are.
    EXPECT_TRUE(ReadFileBytes(path, bytes));
    return bytes;
  }
  // Dates have a resolution of two seconds: an external change is a different date. The new
  // date stays a valid one: its seconds field (in 2 s steps, 0..29) moves within its minute.
  void Touch(const std::string& path, const std::string& bytes) {
    // The old date must be read before the write, which gives the file a new one. A seconds field
    // of 10 becomes 6 and one of 2 becomes 6, so the field stays within 0 to 29 and never carries
    // into the minutes.
    const int32_t age = FileAge(path);
    WriteFileBytes(path, bytes);
    FileSetDate(path, (age & 0x1F) >= 4 ? age - 4 : age + 4);
  }
  // Puts the text straight into the document at the caret, without a key event, so what the
  // control does on typed keys plays no part.
  static void Insert(TEditorControl& c, int32_t line, int32_t column, const char* text) {
    c.SetCaret(line, column);
    c.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT,
                    static_cast<unsigned long>(c.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)), text);
  }
  // The text put in place by a reload: afterwards the control holds it, unmodified, and one
  // undo brings back the text before.
  static std::function<void(TEditorControl&)> Reload(std::string text) {
    // The text is captured by value, since the returned function runs long after this call has
    // ended.
    return [text](TEditorControl& c) {
      const std::string before = c.TextBytes();
      c.ReplaceTextKeepingLines(text);
      EXPECT_EQ(c.TextBytes(), text);
      EXPECT_FALSE(c.Modified());
      c.undo();
      EXPECT_EQ(c.TextBytes(), before);
      // The redo leaves the reloaded text in place, so the marker checks that follow also cover a
      // trip through undo and redo.
      c.redo();
      EXPECT_EQ(c.TextBytes(), text);
    };
  }
  static void DeleteLines(TEditorControl& c, int32_t first, int32_t count) {
    const long from =
        c.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(first - 1));
    const long to = c.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                    static_cast<unsigned long>(first - 1 + count));
    c.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(from), to - from);
  }
  // The event goes to the control itself and is handled before sendEvent returns, so callers can
  // check the result at once.
  static void Press(TEditorControl& c, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&c, &press);
  }
  // A line hidden in a collapsed region is still in the document; only its visibility changes.
  static bool Visible(TEditorControl& c, int32_t line) {
    return c.SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, static_cast<unsigned long>(line - 1)) != 0;
  }

  vel::testing::TScratchFolder FFolder;
  testing::TRecordingDialogs FDialogs;
  // Declared after the dialogs it refers to, so it is destroyed before them.
  TDialogsScope FScope{FDialogs};
};

TEST_F(EditorForm, EightBitTextWithCrLfKeepsEveryUneditedByte) {
  std::string original = "unit U;\r\n// ";
  // The run of bytes 0x80 to 0xFF is not valid UTF-8, so decoding and encoding the text on the way
  // would change it.
  for (int b = 0x80; b <= 0xFF; ++b) original += static_cast<char>(b);
  original += "\r\nimplementation\r\nend.\r\n";
  const std::string path = FFolder.Write("u.vrsc", original);
  TfrmEditor editor;
  ASSERT_FALSE(editor.LoadFromFile(path));
  EXPECT_FALSE(editor.IsModified());
  EXPECT_EQ(editor.SrcEditor()->LineText(2).size(), 3U + 128U);  // columns count bytes

  Insert(*editor.SrcEditor(), 3, 15, "\r\nvar X: byte;");
  EXPECT_TRUE(editor.IsModified());
  const std::string saved = FFolder.Path() + "saved.vrsc";
  ASSERT_FALSE(editor.SaveToFile(saved));
  // Built from the original bytes plus the one insertion, so a change anywhere else in the saved
  // file makes the comparison fail.
  std::string expected = original;
  expected.insert(expected.find("implementation") + 14, "\r\nvar X: byte;");
  EXPECT_EQ(Read(saved), expected);
  EXPECT_FALSE(editor.IsModified());
  EXPECT_EQ(editor.FileName, saved);
  EXPECT_EQ(editor.ShortName, "u.vrsc");  // the tab keeps its caption until the main window renames
}

TEST_F(EditorForm, LoadingWidensTabsAndFollowsTheReadOnlyAttribute) {
  const std::string path = FFolder.Write("t.vrsc", "\tX := 1;\r\n");
  // Takes the write permission away before the load, which is when the control turns read-only.
  chmod(path.c_str(), 0444);
  TfrmEditor editor;
  int changes = 0;
  editor.OnTextChanged = [&](TfrmEditor&) { ++changes; };
  ASSERT_FALSE(editor.LoadFromFile(path));
  // A tab in column 1 becomes eight spaces.
  EXPECT_EQ(editor.SrcEditor()->LineText(1), "        X := 1;");
  EXPECT_TRUE(editor.SrcEditor()->isReadOnly());
  // One load gives one notice, even though the tabs were widened on the way.
  EXPECT_EQ(changes, 1);
  // LoadFromFile and SaveToFile return true on failure, hence the ASSERT_FALSE around calls that
  // must succeed.
  EXPECT_TRUE(editor.LoadFromFile(FFolder.Path() + "missing.vrsc"));
  chmod(path.c_str(), 0644);
}

TEST_F(EditorForm, HighlighterByExtension) {
  struct TCase {
    const char* File;
    const char* Language;  // nullptr: plain text
  };
  // The paths need not exist, as only the extension counts, and ".P" and ".LST" show that its case
  // does not matter.
  const TCase cases[] = {
      {"/p/a.vrsc", "Pascal"},      {"/p/a.P", "Pascal"},
      {"/p/a.bas", "Basic"},        {"/p/a.h", "C++"},
      {"/p/a.html", "HTML"},        {"/p/D.vmlk", "XML"},
      {"/p/a.asm", "PIC Assembly"}, {"/p/a.LST", "PIC Assembly"},
      {"/p/noext", nullptr},        {"/p/a.txt", nullptr},
  };
  // One editor serves all the cases, so the plain text rows at the end also prove that the
  // highlighter of the row before is taken off.
  TfrmEditor editor;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    editor.SetFileName(c.File);
    editor.SelectHighlighter();
    QsciLexer* lexer = editor.SrcEditor()->lexer();
    if (c.Language == nullptr) {
      EXPECT_EQ(lexer, nullptr);
    } else {
      ASSERT_NE(lexer, nullptr);
      EXPECT_STREQ(lexer->language(), c.Language);
    }
  }
}

TEST_F(EditorForm, PascalHighlighterStylesByTokenAcrossLines) {
  TfrmEditor editor;
  editor.SetFileName(FFolder.Path() + "s.vrsc");
  editor.SelectHighlighter();
  TEditorControl& c = *editor.SrcEditor();
  // The hex escapes put single bytes of 0xE9 into the text; the first ends before "t", which is no
  // hex digit.
  c.SetTextBytes(
      "{ open\r\n"                  // 1
      "  closed } begin\r\n"        // 2
      "X := $1F; // \xE9t\xE9\r\n"  // 3
      "S := 'a''b'; end.\r\n");     // 4
  // Scintilla styles text only as it is needed, so the whole document, from 0 to the end (-1), is
  // styled before styles are read.
  c.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
  struct TCase {
    int32_t Line, Column;
    TTokenKind Kind;
  };
  using TK = TTokenKind;
  const TCase cases[] = {
      {1, 1, TK::tkComment},    {1, 6, TK::tkComment},  {2, 3, TK::tkComment},  // the comment goes on
      {2, 10, TK::tkComment},   {2, 11, TK::tkSpace},   {2, 12, TK::tkKey},
      {3, 1, TK::tkIdentifier}, {3, 6, TK::tkHex},      {3, 9, TK::tkSymbol},
      {3, 11, TK::tkComment},   {3, 16, TK::tkComment},  // bytes past 0x7F inside the comment
      {4, 6, TK::tkString},     {4, 11, TK::tkString},  {4, 14, TK::tkKey},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(std::to_string(k.Line) + ":" + std::to_string(k.Column));
    const long position =
        c.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(k.Line - 1)) +
        k.Column - 1;
    // The style number of a byte is the numeric value of its token kind, so a change to the order
    // of the enum changes the styles too.
    EXPECT_EQ(c.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position)),
              static_cast<long>(k.Kind));
  }
}

// The font reaches every highlighter style, each keeping its weight; the caret takes the shape of
// the mode the Insert key leaves it in.
TEST_F(EditorForm, OptionsReachTheHighlighterStylesAndTheCaret) {
  TfrmEditor editor;
  editor.SetFileName("/p/a.vrsc");
  editor.SelectHighlighter();
  TEditorControl& c = *editor.SrcEditor();
  QsciLexer& lexer = *c.lexer();
  // The bold styles are noted before the options are applied, as the new font must not change
  // which ones are bold. A style with an empty description is not in use and is passed over.
  std::vector<int> boldStyles;
  for (int style = 0; style < 64; ++style)
    if (!lexer.description(style).isEmpty() && lexer.font(style).bold()) boldStyles.push_back(style);
  // Without a bold style the weight check below would prove nothing.
  ASSERT_FALSE(boldStyles.empty());

  TEditorControlOptions options;
  options.FontName = "DejaVu Sans Mono";
  options.FontSize = 15;
  options.TabWidth = 3;
  options.RightEdge = 0;
  options.ShowLineNumbers = false;
  options.OverwriteCaret = TCaretShape::Block;
  c.SetOptions(options);
  for (int style = 0; style < 64; ++style) {
    if (lexer.description(style).isEmpty()) continue;
    SCOPED_TRACE(style);
    EXPECT_EQ(lexer.font(style).family(), "DejaVu Sans Mono");
    EXPECT_EQ(lexer.font(style).pointSize(), 15);
    // Each style is in the list at most once, so a count of 1 means it was bold before.
    EXPECT_EQ(lexer.font(style).bold(), std::ranges::count(boldStyles, style) == 1);
  }
  EXPECT_EQ(c.tabWidth(), 3);
  // A right edge of 0 means no edge line, not a line at column 0.
  EXPECT_EQ(c.edgeMode(), QsciScintilla::EdgeNone);
  // Hiding the line numbers closes only their own margin. The marker margin stays open until
  // GutterVisible is switched off further down.
  EXPECT_EQ(c.marginWidth(mgLineNumbers), 0);
  EXPECT_GT(c.marginWidth(mgMarkers), 0);

  // Asks the control anew on each call, so one lambda serves before and after every switch of
  // mode.
  const auto caretStyle = [&c] { return c.SendScintilla(QsciScintillaBase::SCI_GETCARETSTYLE); };
  // Only the overwrite caret was set above, so insert mode still shows the line caret.
  EXPECT_EQ(caretStyle(), QsciScintillaBase::CARETSTYLE_LINE);
  Press(c, Qt::Key_Insert);
  EXPECT_TRUE(c.overwriteMode());
  EXPECT_EQ(caretStyle(), QsciScintillaBase::CARETSTYLE_BLOCK);
  Press(c, Qt::Key_Insert);
  EXPECT_EQ(caretStyle(), QsciScintillaBase::CARETSTYLE_LINE);

  options.InsertMode = false;  // applied options set the mode and its caret
  options.GutterVisible = false;
  c.SetOptions(options);
  EXPECT_TRUE(c.overwriteMode());
  EXPECT_EQ(caretStyle(), QsciScintillaBase::CARETSTYLE_BLOCK);
  EXPECT_EQ(c.marginWidth(mgMarkers), 0);
}

TEST_F(EditorForm, ExternalChangePolicies) {
  struct TCase {
    const char* Name;
    int Policy;
    int Answer;  // 0: no question expected
    // Whether the text is replaced, and whether the editor takes over the file's new date.
    bool Reloads, AgeFollows;
  };
  // Answering no still takes over the new date, which keeps the same change from being asked about
  // again. The ignore policy leaves the old date as it was.
  const TCase cases[] = {
      {"ask, yes", ecAsk, mrYes, true, true},
      {"ask, no", ecAsk, mrNo, false, true},
      {"reload", ecReload, 0, true, true},
      {"ignore", ecIgnore, 0, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = FFolder.Write("x.vrsc", "old\r\n");
    TfrmEditor editor;
    ASSERT_FALSE(editor.LoadFromFile(path));
    editor.ExternalChangePolicy = c.Policy;
    // The recorder lives as long as the test and keeps the calls of earlier cases, so new
    // questions are counted from here.
    const std::size_t questions = FDialogs.Calls().size();
    editor.CheckExternalChange();  // unchanged: nothing
    Touch(path, "new\tline\r\n");
    // The answer has to be queued before the check, which asks its question and uses the answer
    // within the call.
    if (c.Answer != 0) FDialogs.Answer(c.Answer);
    editor.CheckExternalChange();
    ASSERT_EQ(FDialogs.Calls().size(), questions + (c.Answer != 0 ? 1 : 0));
    if (c.Answer != 0) {
      const testing::TRecordingDialogs::TCall& q = FDialogs.Calls().back();
      EXPECT_EQ(q.Kind, "AskAddRemove");
      EXPECT_EQ(q.Instruction, "File \"x.vrsc\" has changed");
      EXPECT_EQ(q.Content,
                "File \"" + path + "\" has changed externally.\r\nDo you want to load new content?");
    }
    EXPECT_EQ(editor.SrcEditor()->LineText(1), c.Reloads ? "new\tline" : "old");  // a reload keeps tabs
    // Compares the date the editor remembers with the one now on disk.
    EXPECT_EQ(editor.FileAge == FileAge(path), c.AgeFollows);
    editor.CheckExternalChange();  // asked at most once
    EXPECT_LE(FDialogs.Calls().size(), questions + 1);
  }
}

TEST_F(EditorForm, ExecutionLineScrollRule) {
  struct TCase {
    int32_t Row, Top, Rows;
    // Empty when the window need not scroll.
    std::optional<int32_t> NewTop;
  };
  // With top row 20 and 30 rows the window shows rows 20 to 49. Row 47 is the last that needs no
  // scroll; 48 gives 48 - 3 = 45, while row 10, above the window, gives 10 - 5 = 5.
  const TCase cases[] = {
      {10, 20, 30, 5},             // above the window: 5 rows below the new top
      {48, 20, 30, 45},            // in the last two rows: 3 rows below the new top
      {49, 20, 30, 46},            //
      {80, 20, 30, 77},            // below the window
      {30, 20, 30, std::nullopt},  // well inside: no scroll
      {47, 20, 30, std::nullopt},  // three rows from the bottom
      {-1, 20, 30, std::nullopt},  // none
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Row);
    EXPECT_EQ(ExecutionLineTopRow(c.Row, c.Top, c.Rows), c.NewTop);
  }

  std::string text;
  for (int i = 1; i <= 200; ++i) text += "line " + std::to_string(i) + "\r\n";
  TfrmEditor editor;
  editor.resize(600, 300);
  // The editor is shown at a set size so that the number of rows in the window is a real one.
  editor.show();
  editor.SrcEditor()->SetTextBytes(text);
  TEditorControl& c = *editor.SrcEditor();
  const int32_t rows = c.LinesInWindow();
  ASSERT_GT(rows, 5);
  editor.SetExecutionLine(100);
  EXPECT_EQ(c.TopRow(), 97);
  EXPECT_EQ(c.CaretLine(), 100);
  editor.SetExecutionLine(99);  // inside the window now
  EXPECT_EQ(c.TopRow(), 97);
  editor.SetExecutionLine(50);
  EXPECT_EQ(c.TopRow(), 45);
  editor.SetExecutionLine(500);  // beyond the text: ignored
  // The line set before stays in force when a line past the end is refused.
  EXPECT_EQ(editor.ExecutionLine, 50);
}

TEST_F(EditorForm, MarkersFollowEditsOfTheText) {
  // Breakpoints lists the lines that hold a marker after the edit. Deleted lists the markers that
  // were lost, by their line numbers before the edit and in the order they are reported.
  struct TCase {
    const char* Name;
    std::function<void(TEditorControl&)> Edit;
    std::vector<int> Breakpoints;
    std::vector<int> Deleted;
  };
  // Breakpoints on lines 2, 4 and 6 of a ten-line text.
  const TCase cases[] = {
      {"a line break in column 1 moves the marker of that line",
       [](TEditorControl& c) { Insert(c, 4, 1, "\r\n"); },
       {2, 5, 7},
       {}},
      {"a line break inside a line keeps it",
       [](TEditorControl& c) { Insert(c, 4, 3, "\r\n"); },
       {2, 4, 7},
       {}},
      {"deleting whole lines removes their markers",
       [](TEditorControl& c) { DeleteLines(c, 4, 2); },
       {2, 4},
       {4}},
      {"joining a line to the one above",
       [](TEditorControl& c) {
         c.SetCaret(4, 1);
         Press(c, Qt::Key_Backspace);
       },
       {2, 5},
       {4}},
      {"a reload that changes lines keeps the markers on them",
       Reload("l1\r\nl2\r\nl3\r\nL4\r\nl5\r\nsix\r\nl7\r\nl8\r\nl9\r\nl10\r\n"),
       {2, 4, 6},
       {}},
      {"a reload without two lines drops their markers",
       Reload("l1\r\nl2\r\nl3\r\nl6\r\nl7\r\nl8\r\nl9\r\nl10\r\n"),
       {2, 4},
       {4}},
      {"a reload that lost the lines at the end", Reload("l1\r\nl2\r\nl3\r\n"), {2}, {4, 6}},
      {"a reload without the last line end",
       Reload("l1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7\r\nl8\r\nl9\r\nl10"),
       {2, 4, 6},
       {}},
      {"a reload of another text", Reload("x\r\ny\r\nz"), {2}, {4, 6}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TfrmEditor editor;
    editor.SetFileName(FFolder.Path() + "m.vrsc");
    editor.SrcEditor()->SetTextBytes("l1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7\r\nl8\r\nl9\r\nl10\r\n");
    for (int line : {2, 4, 6}) editor.AddBreakpointLine(line, true);
    // Each bookmark gets the number of its first line, so the number still tells where it came
    // from after it has moved.
    for (int line : {2, 4, 6}) editor.AddBookmark(line, line, editor.FileName, "", true);  // mark = line
    std::vector<int> deleted, deletedBookmarks;
    // Breakpoints are reported under the short name and bookmarks under the full one, and the two
    // callbacks take their arguments in opposite order.
    editor.OnBreakpointLineDeleted = [&](const std::string& name, int32_t line) {
      EXPECT_EQ(name, "m.vrsc");
      deleted.push_back(line);
    };
    editor.OnBookmarkLineDeleted = [&](int32_t line, const std::string& name) {
      EXPECT_EQ(name, editor.FileName);
      deletedBookmarks.push_back(line);
    };
    c.Edit(*editor.SrcEditor());
    std::vector<int> lines;
    // Twelve lines cover the longest result: ten lines, the empty one after the last line end, and
    // one inserted.
    for (int line = 1; line <= 12; ++line)
      if (editor.FindBreakpoint(line) == line) lines.push_back(line);
    EXPECT_EQ(lines, c.Breakpoints);
    EXPECT_EQ(deleted, c.Deleted);
    EXPECT_EQ(deletedBookmarks, c.Deleted);
    // The bookmarks and the control's marks follow the breakpoints; a deleted one leaves no mark.
    std::vector<int> markLines;
    for (int mark : {2, 4, 6}) {
      SCOPED_TRACE(mark);
      const int32_t line = editor.SrcEditor()->BookMarkLine(mark);
      if (line == 0) continue;
      markLines.push_back(line);
      const TBookMark* bookmark = editor.Markers().FindBookmark(line);
      ASSERT_NE(bookmark, nullptr);
      EXPECT_EQ(bookmark->Number, mark);
    }
    EXPECT_EQ(markLines, c.Breakpoints);
    // The count catches a bookmark left in the marker list after its mark has gone from the
    // control.
    EXPECT_EQ(editor.Markers().Bookmarks.Count(), static_cast<int>(c.Breakpoints.size()));
  }
}

// What a grab shows of one line of the text area right of the margins: the share of pixels in
// exactly the background colour, whether white text is there, and whether anything tints it
// (a pixel of neither the background, white nor a blend of the two).
struct TLineLook {
  double BackgroundShare = 0;
  bool WhiteText = false;
  bool Tinted = false;
};

// Looks at each pixel from the left bound to 20 short of the right side. The first and last pixel
// rows of the line are left out, so its neighbours do not count.
TLineLook LookOfLine(const QImage& image, int top, int height, int left, const QColor& background) {
  TLineLook look;
  int count = 0, plain = 0;
  for (int y = top + 1; y < top + height - 1; ++y)
    for (int x = left; x < image.width() - 20; ++x) {
      const QColor c = image.pixelColor(x, y);
      ++count;
      // Only an exact match counts as background; smoothed glyph edges lower the share without
      // being a tint.
      if (c == background) {
        ++plain;
        continue;
      }
      if (c == QColor(Qt::white)) {
        look.WhiteText = true;
        continue;
      }
      // A blend of white and the background: every channel lies between the two.
      const auto between = [](int v, int bg) { return v >= std::min(bg, 255) - 1 && v <= 255; };
      // On the background (128, 0, 0) the pixel (192, 128, 128) passes as a blend, while (64, 0,
      // 0) is a tint because its red is below 127. The bound is one lower than the background to
      // allow for rounding.
      if (!between(c.red(), background.red()) || !between(c.green(), background.green()) ||
          !between(c.blue(), background.blue()))
        look.Tinted = true;
    }
  // A line too low to have inner rows gives a share of 0 instead of a division by zero.
  look.BackgroundShare = count == 0 ? 0 : static_cast<double>(plain) / count;
  return look;
}

TEST_F(EditorForm, ExecutionErrorAndBreakpointLinesShowTheirColoursUnderTheCaret) {
  TfrmEditor editor;
  editor.resize(700, 300);
  editor.show();
  editor.SetFileName(FFolder.Path() + "p.vrsc");
  editor.SelectHighlighter();
  TEditorControl& control = *editor.SrcEditor();
  control.SetTextBytes("program P;\r\nbegin\r\n  A := 1;\r\n  B := 2;\r\n  C := 3;\r\n  D := 4;\r\nend.\r\n");
  editor.Markers().ExecutableLines.AddLine(5, lkExecutable);
  editor.AddBreakpointLine(5, true);
  editor.SetExecutionLine(3);
  editor.SetErrorLine(4);
  control.SetCaret(4, 3);  // where a jump to an error puts the caret
  control.setFocus();
  // A visible caret would put its own pixels into the grab.
  control.SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE, QsciScintillaBase::CARETSTYLE_INVISIBLE);
  // Pending layout and paint events are handled before the picture is taken.
  QCoreApplication::processEvents();
  const QImage image = editor.grab().toImage();
  // Text starts right of the three margins; two more pixels keep their border out of the sample.
  const int left =
      control.marginWidth(mgMarkers) + control.marginWidth(mgLineNumbers) + control.marginWidth(mgFolds) + 2;
  struct TCase {
    int32_t Line;
    QColor Background;
  };
  // The $ values are in blue, green, red order, so $FF0000 is pure blue and $000080 a dark red.
  const TCase cases[] = {
      {3, QColor(0x00, 0x00, 0xFF)},  // execution line: $FF0000
      {4, QColor(0x80, 0x00, 0x00)},  // error line: $000080
      {5, QColor(0xFF, 0x00, 0x00)},  // enabled breakpoint: $0000FF
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    const long position = control.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                static_cast<unsigned long>(c.Line - 1));
    const int top =
        static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
    const int height = static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    // The y position belongs to the text control while the picture is of the whole form, so it is
    // mapped before use.
    const TLineLook look =
        LookOfLine(image, control.mapTo(&editor, QPoint(0, top)).y(), height, left, c.Background);
    // The glyphs cover part of the line, so the background can never fill all of it.
    EXPECT_GT(look.BackgroundShare, 0.7);
    EXPECT_TRUE(look.WhiteText);
    EXPECT_FALSE(look.Tinted);
  }
}

// Lines 2-9 hold a routine body with a repeat block on lines 4-6.
constexpr const char* FoldSource =
    "program P;\r\n"  // 1
    "begin\r\n"       // 2
    "  A;\r\n"        // 3
    "  repeat\r\n"    // 4
    "    B;\r\n"      // 5
    "  until C;\r\n"  // 6
    "  D;\r\n"        // 7
    "  E;\r\n"        // 8
    "end.\r\n";       // 9

// Starts each test with the fold source loaded, analysed and fully open. The regions come from the
// analysis, so a test that replaces the text has to run it again before it folds.
class EditorFolding : public EditorForm {
 protected:
  void SetUp() override {
    FEditor.resize(600, 400);
    FEditor.show();
    FEditor.SetFileName(FFolder.Path() + "p.vrsc");
    FEditor.SelectHighlighter();
    // Comes before the analysis, whose regions the tests then fold.
    FEditor.ApplyFoldOptions(true, false);
    FEditor.SrcEditor()->SetTextBytes(FoldSource);
    FEditor.GetProcessor = [] { return nullptr; };  // the main window's: no active project
    // Marks the text as not yet analysed, so the timer call below does the work now instead of at
    // some later tick.
    FEditor.Analysed = false;
    FEditor.Timer1Timer();
  }
  TEditorControl& Control() { return *FEditor.SrcEditor(); }
  TFoldModel& Folds() { return Control().Folds(); }
  TfrmEditor FEditor;
};

TEST_F(EditorFolding, TheAnalysisHandsItsRegionsToTheControl) {
  // The routine body and the repeat block inside it.
  ASSERT_EQ(Folds().FoldRegions().size(), 2U);
  Control().ToggleFoldAt(4);
  EXPECT_TRUE(Visible(Control(), 4));
  EXPECT_FALSE(Visible(Control(), 5));
  EXPECT_FALSE(Visible(Control(), 6));  // the end line hides too
  EXPECT_TRUE(Visible(Control(), 7));
  EXPECT_EQ(Control().RowToLine(5), 7);
  EXPECT_EQ(Control().CollapsedHint(4), (std::vector<std::string>{"  repeat", "    B;", "  until C;"}));
  Control().ToggleFoldAt(3);  // no region starts there
  Control().ToggleFoldAt(4);
  EXPECT_TRUE(Visible(Control(), 5));
}

TEST_F(EditorFolding, ACollapsedRegionStaysCollapsedAfterLinesAreInsertedAboveIt) {
  Control().ToggleFoldAt(4);
  Insert(Control(), 3, 1, "  X;\r\n  Y;\r\n");
  QCoreApplication::processEvents();
  EXPECT_EQ(Folds().BoundRegion(6)->StartLine, 6);
  EXPECT_FALSE(Visible(Control(), 7));
  FEditor.Timer1Timer();  // the next analysis finds the region on its new line
  ASSERT_NE(Folds().BoundRegion(6), nullptr);
  EXPECT_TRUE(Folds().BoundRegion(6)->Collapsed);
  EXPECT_FALSE(Visible(Control(), 7));
  EXPECT_FALSE(Visible(Control(), 8));
}

TEST_F(EditorFolding, EditsOpenACollapsedBlockBeforeReachingIt) {
  struct TCase {
    const char* Name;
    int32_t Line, Column;
    int Key;
    QString Text;
    // False where the key is used up by opening the block and must leave the text alone.
    bool TextChanges;
  };
  const TCase cases[] = {
      {"a line break on the start line only opens", 4, 9, Qt::Key_Return, "\r", false},
      {"typing on the start line opens and types", 4, 9, Qt::Key_X, "x", true},
      {"Delete at the end of the line above only opens", 3, 5, Qt::Key_Delete, {}, false},
      {"Backspace at the start of the line after only opens", 7, 1, Qt::Key_Backspace, {}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The text and its regions are built afresh, since an earlier case may have typed into them.
    Control().SetTextBytes(FoldSource);
    FEditor.Analysed = false;
    FEditor.Timer1Timer();
    Control().ToggleFoldAt(4);
    // Makes sure the block is closed, or the check that the key opened it would pass for nothing.
    ASSERT_FALSE(Visible(Control(), 5));
    Control().SetCaret(c.Line, c.Column);
    Press(Control(), c.Key, c.Text);
    EXPECT_TRUE(Visible(Control(), 5));
    EXPECT_FALSE(Folds().BoundRegion(4)->Collapsed);
    EXPECT_EQ(Control().TextBytes() != FoldSource, c.TextChanges);
  }
}

TEST_F(EditorFolding, JumpsToTheExecutionLineOpenItsBlock) {
  Control().ToggleFoldAt(4);
  FEditor.SetExecutionLine(5);
  EXPECT_TRUE(Visible(Control(), 5));
  EXPECT_FALSE(Folds().BoundRegion(4)->Collapsed);
}

}  // namespace
}  // namespace vel::ide
