// The main window's settings, styles and editor colours as a user meets them: a program folder
// with or without settings.ini and a colour scheme, files opened through the main window, the
// options applied through the options window's controls.
#include "ide/shell/MainSettings.h"

#include <gtest/gtest.h>

#include <Qsci/qscilexerxml.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QImage>
#include <QStackedWidget>
#include <algorithm>
#include <cstdlib>

#include "compiler/frontend/source/SynPasSyn.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorContainer.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/EditorStateFile.h"
#include "ide/projects/Options.h"
#include "ide/shell/IdeStyles.h"
#include "ide/shell/MainCodeInsight.h"
#include "ide/shell/MainDocking.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainMarks.h"
#include "ide/shell/MainOptions.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Each test runs a real main window on its own scratch program folder. What a test writes there
// before ShownWindow is what the window starts with, and after CloseWindow the test reads
// settings.ini back through StoredSettings. The palette is the application's, shared by every
// window and test, so a palette check only speaks for the style applied last.
class MainSettings : public ::testing::Test {
 protected:
  // The folder has to hold its settings.ini and colour scheme before this call if the window is to
  // start with them. The caller owns the window, and as a local of the test it is destroyed before
  // the fixture's folder and dialogs.
  std::unique_ptr<TfrmMain> ShownWindow() {
    std::unique_ptr<TfrmMain> window = CreateMainWindow(FFolder.Path());
    window->show();
    return window;
  }
  // Closes the window as the user does; the settings are then on disk.
  static void CloseWindow(TfrmMain& window) {
    // sendEvent delivers at once, so the answer can be read from the event on the stack. A close
    // event starts out accepted, so the assertion fails only if the window refuses. ASSERT_TRUE
    // leaves just this helper; the calling test goes on.
    QCloseEvent close;
    QApplication::sendEvent(&window, &close);
    ASSERT_TRUE(close.isAccepted());
  }
  // Builds a new reader on each call, so a test sees what the last close wrote. The file name is
  // appended as it is, which needs Path() to end in a separator.
  TIniFile StoredSettings() const { return TIniFile(FFolder.Path() + "settings.ini"); }
  // Writes the file first, then opens it by the same path that FindEditor looks up. A function
  // that returns a value cannot use ASSERT, so a failed open is only recorded here and callers
  // have to check the result for null before using it.
  TfrmEditor* OpenInWindow(TfrmMain& window, const std::string& name, const std::string& text) {
    const std::string path = FFolder.Write(name, text);
    EXPECT_TRUE(window.OpenFile(path)) << name;
    return window.Files().FindEditor(path);
  }

  vel::testing::TScratchFolder FFolder;
  // Declared before FScope, which refers to it: members are destroyed in reverse order, so the
  // scope ends while the recorder still exists.
  testing::TRecordingDialogs FDialogs;
  TDialogsScope FScope{FDialogs};
};

TEST_F(MainSettings, WithoutSettingsEveryKeyHasItsDefaultAndTheFirstStyle) {
  std::unique_ptr<TfrmMain> window = ShownWindow();
  const TMainSettings::TKeys& keys = window->Settings().Keys;
  EXPECT_EQ(keys.StyleIndex, 0);
  EXPECT_EQ(keys.EditBookmarkLeft, 0);
  EXPECT_EQ(keys.EditBookmarkTop, 0);
  EXPECT_EQ(keys.CodeAssistantWidth, 200);
  EXPECT_EQ(keys.CodeAssistantHeight, 10);
  EXPECT_EQ(keys.JumpToInterruptsTop, 0);
  EXPECT_EQ(keys.JumpToInterruptsLeft, 0);
  EXPECT_EQ(keys.JumpToInterruptsWidth, 100);
  EXPECT_EQ(keys.JumpToInterruptsHeight, 100);
  EXPECT_EQ(window->Settings().ComboBox1()->currentText(), "Blue");
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), IdeStyle(0).Window);

  // The settings written at close keep the key of the layouts, which is the layout box's.
  FFolder.Write("settings.ini", "[frmMain]\r\nLastLayout=mine\r\n");
  // The file now says "mine" while the open window has its own layout. If the close left the key
  // alone, "mine" would be read back; if it dropped the key, "none" would.
  const std::string layout = FromQ(window->Docking().LayoutBox()->currentText());
  CloseWindow(*window);
  const TIniFile stored = StoredSettings();
  EXPECT_EQ(stored.ReadString("frmMain", "LastLayout", "none"), layout);
  // The fallback of -1 tells a missing key from a stored 0, which is the expected value here.
  EXPECT_EQ(stored.ReadInteger("frmMain", "ComboBox1_ItemIndex", -1), 0);
  EXPECT_EQ(stored.ReadInteger("frmMain", "CodeAssistantWidth", -1), 200);
  EXPECT_EQ(stored.ReadInteger("frmMain", "JumpToInterruptsHeight", -1), 100);
  EXPECT_EQ(stored.ReadInteger("frmMain", "ShowCmd", -1), swNormal);
}

TEST_F(MainSettings, StoredStyleAndKeysComeBackAndAStyleOutOfRangeShowsWhidbey) {
  FFolder.Write("settings.ini", "[frmMain]\r\nComboBox1_ItemIndex=5\r\nCodeAssistantHeight=14\r\n");
  {
    // The inner block destroys this window before settings.ini is rewritten, so the second window
    // alone decides the palette checked below.
    std::unique_ptr<TfrmMain> window = ShownWindow();
    EXPECT_EQ(window->Settings().ComboBox1()->currentText(), "Obsidian");
    EXPECT_EQ(window->CodeInsight().ListLines, 14);
    // CodeAssistantWidth is not in the file, so it keeps its default of 200 although its neighbour
    // CodeAssistantHeight was read as 14.
    EXPECT_EQ(window->CodeInsight().ListWidth, 200);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), IdeStyle(5).Window);
  }
  FFolder.Write("settings.ini", "[frmMain]\r\nComboBox1_ItemIndex=-1\r\n");
  std::unique_ptr<TfrmMain> window = ShownWindow();
  // No selection: the style of index 8 is used, and the box then shows "Whidbey".
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), IdeStyle(NoSelectionStyle).Window);
  EXPECT_EQ(window->Settings().ComboBox1()->currentText(), "Whidbey");
}

// With every style a disabled menu entry, such as "Generate Vistel Code" without a designer
// project, draws its text otherwise than an enabled one.
TEST_F(MainSettings, DisabledEntriesLookDisabledInEveryStyle) {
  std::unique_ptr<TfrmMain> window = ShownWindow();
  // Brings the enabled states up to date; the assertion after it makes sure that the menu really
  // has a disabled entry in this situation.
  window->Actions().UpdateAll();
  ASSERT_FALSE(window->Actions().Find("actGenerateCode")->isEnabled());
  QComboBox& styles = *window->Settings().ComboBox1();
  for (int index = 0; index < styles.count(); ++index) {
    styles.setCurrentIndex(index);
    // The change handler is called directly after the selection, so the palette read next belongs
    // to this index. The check compares palette roles, not drawn pixels, and EXPECT lets one run
    // report every failing style and role.
    window->Settings().ComboBox1Change();
    const QPalette palette = QApplication::palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
      EXPECT_NE(palette.color(QPalette::Disabled, role), palette.color(QPalette::Active, role))
          << styles.itemText(index).toStdString() << " role " << role;
  }
}

TEST_F(MainSettings, WindowStateIsRestoredAndNeverStoredMinimised) {
  struct TCase {
    const char* Stored;
    bool Maximised;
  };
  // A stored 3 must open maximised, 2 and 1 must not, and none of the three may open minimised.
  for (const TCase& c : {TCase{"3", true}, TCase{"2", false}, TCase{"1", false}}) {
    SCOPED_TRACE(c.Stored);
    FFolder.Write("settings.ini", std::string("[frmMain]\r\nShowCmd=") + c.Stored + "\r\n");
    std::unique_ptr<TfrmMain> window = ShownWindow();
    EXPECT_EQ(window->isMaximized(), c.Maximised);
    EXPECT_FALSE(window->isMinimized());
  }
  // The stored position is taken unless it lies on no screen; the size is taken either way.
  for (const int left : {40, -30000}) {
    FFolder.Write("settings.ini",
                  "[frmMain]\r\nLeft=" + std::to_string(left) + "\r\nTop=30\r\nWidth=700\r\nHeight=500\r\n");
    std::unique_ptr<TfrmMain> window = ShownWindow();
    EXPECT_EQ(window->size(), QSize(700, 500));
    // Compares two truths: for 40 the window must stand at x = 40, for -30000 it must stand
    // anywhere else.
    EXPECT_EQ(window->geometry().x() == left, left == 40) << left;
  }
  struct TSaved {
    Qt::WindowState State;
    int32_t ShowCmd;
  };
  // No settings are written here, so the second pass starts from the file that the first one
  // stored as maximised. setWindowState replaces all state flags, so that window is minimised
  // only, and closing it must still store swNormal.
  for (const TSaved& c : {TSaved{Qt::WindowMaximized, swMaximized}, TSaved{Qt::WindowMinimized, swNormal}}) {
    std::unique_ptr<TfrmMain> window = ShownWindow();
    window->setWindowState(c.State);
    CloseWindow(*window);
    EXPECT_EQ(StoredSettings().ReadInteger("frmMain", "ShowCmd", -1), c.ShowCmd);
  }
}

TEST_F(MainSettings, WithoutItsSchemeFileTheCaretLineKeepsItsOwnColour) {
  std::unique_ptr<TfrmMain> window = ShownWindow();
  TfrmEditor* unit = OpenInWindow(*window, "U.vrsc", "unit U;\r\n");
  ASSERT_NE(unit, nullptr);
  EXPECT_TRUE(unit->SrcEditor()->ActiveLineVisible());
  EXPECT_EQ(unit->SrcEditor()->ActiveLineColour(), QColor(0xFF, 0xFF, 0xA0));
}

TEST_F(MainSettings, EditorsTakeTheSchemeButAnXmlEditorKeepsItsColours) {
  // No GutterFromColor section: the gutter starts white.
  FFolder.Write("Duskfall.col",
                "[Comment]\r\nForeground=255\r\nBackground=65280\r\nStyle=1\r\n"
                "[HTML comment]\r\nForeground=255\r\n"
                "[ActiveLineColor]\r\nValue=12632256\r\n[GutterToColor]\r\nValue=8421504\r\n"
                "[GutterFontColor]\r\nValue=16711680\r\n");
  std::unique_ptr<TfrmMain> window = ShownWindow();
  TfrmEditor* unit = OpenInWindow(*window, "U.vrsc", "unit U;\r\n{ note }\r\n");
  ASSERT_NE(unit, nullptr);
  const TEditorControl& text = *unit->SrcEditor();
  // The highlighter's style numbers are the token kinds themselves, so the kind serves directly as
  // the style to ask for.
  const int comment = static_cast<int>(TTokenKind::tkComment);
  // Scheme colours hold red in the lowest byte: 255 is 0x0000FF and gives pure red, 65280 is
  // 0x00FF00 and gives green, and 16711680 is 0xFF0000 and gives the blue of the gutter font.
  EXPECT_EQ(text.lexer()->color(comment), QColor(255, 0, 0));
  EXPECT_EQ(text.lexer()->paper(comment), QColor(0, 255, 0));
  EXPECT_TRUE(text.lexer()->font(comment).bold());
  EXPECT_EQ(text.ActiveLineColour(), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_TRUE(text.ActiveLineVisible());
  EXPECT_EQ(text.GutterColours().From, QColor(Qt::white));
  EXPECT_EQ(text.GutterColours().To, QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(text.GutterColours().Font, QColor(0, 0, 0xFF));
  EXPECT_TRUE(text.GutterColours().Gradient);

  TfrmEditor* xml = OpenInWindow(*window, "P16F887.vmlk", "<MCU>\r\n<!-- c -->\r\n</MCU>\r\n");
  ASSERT_NE(xml, nullptr);
  // An untouched lexer supplies the expected colours, so the comparison follows whatever defaults
  // the library has.
  const QsciLexerXML plain;
  const QsciLexer& lexer = *xml->SrcEditor()->lexer();
  for (int style = 0; style < 128; ++style) {
    // QScintilla gives an empty description for style numbers that a lexer does not use; those are
    // skipped.
    if (plain.description(style).isEmpty()) continue;
    EXPECT_EQ(lexer.color(style), plain.color(style)) << style;
    EXPECT_EQ(lexer.paper(style), plain.paper(style)) << style;
  }
  EXPECT_EQ(xml->SrcEditor()->ActiveLineColour(), QColor(0xC0, 0xDC, 0xC0));

  // The styles of an HTML editor that the scheme does not name lie on the scheme's paper, still
  // readable on it; those it names take its colours.
  FFolder.Write("Duskfall.col", "[HTML comment]\r\nForeground=255\r\n[Space]\r\nBackground=2498334\r\n");
  // The main window is still the one opened with the first scheme, so this passes only if the
  // rewritten Duskfall.col is read again by the time the page opens.
  TfrmEditor* page = OpenInWindow(*window, "page.html", "<p class=\"a\">text</p>\r\n");
  ASSERT_NE(page, nullptr);
  const QsciLexer& html = *page->SrcEditor()->lexer();
  // 2498334 is 0x261F1E; with red in the lowest byte that is red 0x1E, green 0x1F, blue 0x26.
  const QColor dark(0x1E, 0x1F, 0x26);
  EXPECT_EQ(html.defaultPaper(), dark);
  for (int style = 0; style < 128; ++style) {
    if (html.description(style).isEmpty()) continue;
    EXPECT_EQ(html.paper(style), dark) << style;
    // The comment style is named with a foreground only, so its paper is still the dark one
    // checked above. For the others, the dark paper has a lightness of 34, so a text colour needs
    // at least 134; black, only 34 away, would fail.
    if (html.description(style) == "HTML comment")
      EXPECT_EQ(html.color(style), QColor(255, 0, 0));
    else
      EXPECT_GE(std::abs(html.color(style).lightness() - dark.lightness()), 100) << style;
  }

  // A plain text has no highlighter: its gutter keeps the style's colours, its caret line is yellow.
  TfrmEditor* notes = OpenInWindow(*window, "notes.txt", "text\r\n");
  ASSERT_NE(notes, nullptr);
  const TIdeStyle& style = IdeStyle(window->Settings().Style());
  // The gutter runs from the style's second toolbar colour to its first, in that order.
  EXPECT_EQ(notes->SrcEditor()->GutterColours().From, style.ToolBarSecond);
  EXPECT_EQ(notes->SrcEditor()->GutterColours().To, style.ToolBarFirst);
  EXPECT_EQ(notes->SrcEditor()->ActiveLineColour(), QColor(0xFF, 0xFF, 0x00));

  // A picture: no highlighter, and the explorer panel does not show its explorer.
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(QString::fromStdString(FFolder.Path() + "Logo.png")));
  ASSERT_TRUE(window->OpenFile(FFolder.Path() + "Logo.png"));
  TfrmEditor* picture = window->Files().FindEditor(FFolder.Path() + "Logo.png");
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->IsPicture);
  EXPECT_EQ(picture->SrcEditor()->lexer(), nullptr);
  EXPECT_NE(window->CodeExplorerPanel()->currentWidget(), picture->CodeExplorerPage());
}

TEST_F(MainSettings, OptionsReachTheCodeAssistantAndTheEditorsState) {
  std::unique_ptr<TfrmMain> window = ShownWindow();
  TfrmOptions& options = window->Options().Window();
  // A reference to the live string, so each count below sees what the latest ApplyEditorOptions
  // left in it.
  const std::string& endOfToken = window->CodeInsight().EndOfTokenChr;
  // With wildcards allowed, '*' must not end a token. The repeated false checks that applying the
  // options twice does not add a second '*', and the last true that the one added is taken out
  // again.
  for (const bool allowed : {true, false, false, true}) {
    SCOPED_TRACE(allowed);
    options.chkbWildcardCharAllowed->setChecked(allowed);
    window->Options().ApplyEditorOptions();
    EXPECT_EQ(std::count(endOfToken.begin(), endOfToken.end(), '*'), allowed ? 0 : 1);
  }

  // Line1 is missing: only the lines of Line0 and Line2 are folded.
  window->Marks().EditorStateFolder = FFolder.Path();
  WriteFileBytes(EditorStateFileName(FFolder.Path(), FFolder.Path() + "S.vrsc"),
                 "[Position]\r\nLine=3\r\nColumn=2\r\n[FoldedLines]\r\nCount=3\r\nLine0=2\r\nLine2=5\r\n");
  TfrmEditor* editor =
      OpenInWindow(*window, "S.vrsc", "unit S;\r\nbegin\r\nend;\r\nbegin\r\nbegin\r\nend;\r\nend.\r\n");
  ASSERT_NE(editor, nullptr);
  const TEditorLines& folded = editor->Markers().CollapsedLines;
  EXPECT_EQ(folded.Count(), 2);
  EXPECT_TRUE(folded.HasLine(2));
  EXPECT_TRUE(folded.HasLine(5));
  EXPECT_EQ(editor->SrcEditor()->CaretLine(), 3);
  EXPECT_EQ(editor->SrcEditor()->CaretColumn(), 2);
}

}  // namespace
}  // namespace vel::ide
