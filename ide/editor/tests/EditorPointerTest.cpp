// The token tests of an editor's text, and what clicks and keys do with links, images and
// bookmarks.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>
#include <cstdlib>

#include "compiler/frontend/project/Project.h"
#include "ide/editor/AnalysisProject.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/Underliner.h"

namespace vel::ide {
namespace {

constexpr const char* PointerText =
    "{ see http://example.com/x and img://logo.png or img://none.png }\r\n"  // 1
    "{ ac:Motor }\r\n"                                                       // 2
    "begin iv := 1; ilevel end.\r\n";                                        // 3

// Gives the editor a project without a main window. It accepts every unit as its own, ignores
// updates, and leaves its data public so that the fixture can fill it in.
class TPointerProject final : public IAnalysisProject {
 public:
  const TProject& Project() const override { return FProject; }
  bool IsProjectUnit(const std::string&) const override { return true; }
  void UpdateUnitList(std::string_view) override {}
  void AddActiveCommentFile(const std::string&) override {}
  TProject FProject;
};

class EditorPointer : public ::testing::Test {
 protected:
  void SetUp() override {
    Project.FProject.ProjectFolder = "/projects/p/";
    // Only logo.png is in the project; none.png is named in the text but left out here.
    Project.FProject.Images.Add("/projects/p/images/logo.png");
    Editor.GetActiveProject = [this]() -> IAnalysisProject* { return &Project; };
    // Records the address instead of handing it to the system, so no browser starts.
    Editor.OpenUrl = [this](const QUrl& url) { Opened.push_back(url.toString().toStdString()); };
    Editor.resize(700, 300);
    Editor.SetFileName("/projects/p/P.vrsc");
    Editor.SelectHighlighter();
    Control().SetTextBytes(PointerText);
    Editor.show();
  }
  TEditorControl& Control() { return *Editor.SrcEditor(); }
  QPoint PointOf(int32_t line, int32_t column) {
    const long position = Control().SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                  static_cast<unsigned long>(line - 1)) +
                          column - 1;
    // Two pixels inside the cell make the point fall on the character itself, not on the border
    // with the one before.
    return {
        static_cast<int>(Control().SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position)) +
            2,
        static_cast<int>(Control().SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position)) +
            2};
  }
  // Press and release hit the same point, so the control sees a click and not a drag. On release
  // the left button is the cause but no longer among the buttons held.
  void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF global = Control().viewport()->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    QCoreApplication::sendEvent(Control().viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                        modifiers);
    QCoreApplication::sendEvent(Control().viewport(), &release);
  }

  // Declared before the editor, which holds a callback to it, so it is destroyed after the editor.
  TPointerProject Project;
  TfrmEditor Editor;
  std::vector<std::string> Opened;
};

TEST_F(EditorPointer, TellsTheTokenAtAPlace) {
  struct TCase {
    // The column comes first here, as in the Is...At methods, while SetCaret and PointOf take the
    // line first.
    int32_t Column, Line;
    bool Link, Image, ActiveComment, Comment, Interrupt;
  };
  // A link inside a comment counts as a link and not as a comment, so each row expects at most one
  // true.
  const TCase cases[] = {
      {8, 1, true, false, false, false, false},   // in "http://..."
      {33, 1, false, true, false, false, false},  // in "img://logo.png"
      {1, 1, false, false, false, true, false},   // "{"
      {4, 2, false, false, true, false, false},   // in "ac:Motor"
      {99, 2, false, false, false, true, false},  // beyond the line: only the comment test clamps
      {7, 3, false, false, false, false, true},   // "iv"
      {17, 3, false, false, false, false, true},  // "ilevel"
      {2, 3, false, false, false, false, false},  // "begin"
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Line << ":" << c.Column);
    EXPECT_EQ(Editor.IsLinkAt(c.Column, c.Line), c.Link);
    EXPECT_EQ(Editor.IsImageLinkAt(c.Column, c.Line), c.Image);
    EXPECT_EQ(Editor.IsActiveCommentAt(c.Column, c.Line), c.ActiveComment);
    EXPECT_EQ(Editor.IsCommentAt(c.Column, c.Line), c.Comment);
    EXPECT_EQ(Editor.IsInterruptKeywordAt(c.Column, c.Line), c.Interrupt);
  }
  Control().SetCaret(2, 5);  // after "a" of "ac:"
  EXPECT_TRUE(Editor.IsActiveCommentAtCaret());
  EXPECT_FALSE(Editor.IsLinkAtCaret());
  Control().SetCaret(1, 9);
  EXPECT_TRUE(Editor.IsLinkAtCaret());

  std::string token;
  EXPECT_TRUE(Editor.IsImageLinkAtMouse(PointOf(1, 33), &token));
  EXPECT_EQ(token, "img://logo.png");
  // The mouse variants take a point in the viewport and find the line and column themselves.
  EXPECT_EQ(Editor.GetWordAtMouse(PointOf(3, 3)), "begin");
  EXPECT_EQ(Editor.GetWordAtMouse(PointOf(3, 40)), "");  // beyond the line's end

  // The link names only the file; the full path comes from the project's list of images.
  EXPECT_EQ(Editor.ResolveImageLink("img://logo.png"), "/projects/p/images/logo.png");
  EXPECT_EQ(Editor.ResolveImageLink("img://Logo.png"), "");  // names compare exactly
  Editor.SelectHighlighterOf(".txt");
  // The same place was a link under the Pascal highlighter; plain text has no such tokens.
  EXPECT_FALSE(Editor.IsLinkAt(8, 1));
}

TEST_F(EditorPointer, ClicksOpenWebLinksAndProjectImagesOnly) {
  Click(PointOf(1, 10));
  Click(PointOf(1, 35));
  Click(PointOf(1, 55));  // an image the project does not have
  Click(PointOf(3, 2));
  // Four clicks open two addresses. The image goes out as a file URL of its full path, and the
  // missing image and the plain word open nothing.
  EXPECT_EQ(Opened, (std::vector<std::string>{"http://example.com/x", "file:///projects/p/images/logo.png"}));

  std::vector<std::string> followed;
  Editor.OnFollowLink = [&](const std::string& word) { followed.push_back(word); };
  // Sets the word by hand, in place of a mouse move with Ctrl held.
  Editor.Underliner().HoverWord = "Delay_ms";
  Click(PointOf(1, 10), Qt::ControlModifier);
  EXPECT_EQ(followed, std::vector<std::string>{"Delay_ms"});
  // With Ctrl held the hovered word wins, so the web link under the pointer is not opened as well.
  EXPECT_EQ(Opened.size(), 2U);
}

// The link drawn under the pointer with Ctrl held stands out from the text's background.
TEST_F(EditorPointer, CtrlHoverLinkIsReadableOnTheBackground) {
  Control().SetTextBytes("begin Counter := 1; end.\r\n");
  Editor.Timer1Timer();
  // Column 9 is inside "Counter", which starts in column 7.
  const QPoint at = PointOf(1, 9);
  QMouseEvent move(QEvent::MouseMove, QPointF(at), Control().viewport()->mapToGlobal(QPointF(at)),
                   Qt::NoButton, Qt::NoButton, Qt::ControlModifier);
  QCoreApplication::sendEvent(Control().viewport(), &move);
  ASSERT_EQ(Editor.Underliner().HoverWord, "Counter");
  // Scintilla keeps red in the lowest byte, so 0xFF0000 is blue.
  const auto colour = [](long bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
  };
  // Offset 8 is column 9 of the first line, the character the pointer is on.
  const long position = Control().SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 0UL) + 8;
  const long style =
      Control().SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position));
  const QColor background =
      colour(Control().SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, static_cast<unsigned long>(style)));
  // The weights add up to 1000, so the result runs from 0 to 255. Pure blue gives 29: on white the
  // distance is 226 and passes, on black it is 29 and fails.
  const auto luma = [](const QColor& c) { return (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000; };
  for (const unsigned long indicator : {11UL, 12UL}) {
    const QColor link = colour(Control().SendScintilla(QsciScintillaBase::SCI_INDICGETFORE, indicator));
    EXPECT_GE(std::abs(luma(link) - luma(background)), 96)
        << link.name().toStdString() << " on " << background.name().toStdString();
  }
}

TEST_F(EditorPointer, CtrlDigitPushesTheCaretPlaceBeforeTheJump) {
  std::vector<std::string> pushed;
  Editor.PushNavigationPoint = [&](const TNavigationDesc& place) {
    pushed.push_back(place.FileName + ":" + std::to_string(place.Line) + ":" + std::to_string(place.Column));
  };
  Control().SetBookMark(3, 2);
  Control().SetCaret(3, 4);
  // The event carries the text "3" as a real key press does; the unchanged text at the end shows
  // that it is not typed.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_3, Qt::ControlModifier, "3");
  QCoreApplication::sendEvent(&Control(), &press);
  EXPECT_EQ(pushed, std::vector<std::string>{"/projects/p/P.vrsc:3:4"});
  EXPECT_EQ(Control().CaretLine(), 2);
  EXPECT_EQ(Control().TextBytes(), PointerText);
}

}  // namespace
}  // namespace vel::ide
