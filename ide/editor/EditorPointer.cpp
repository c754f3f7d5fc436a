// The token tests at a text place, the caret and the mouse, and what the editor's mouse does
// with links and active comments.
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <string>

#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/source/SynPasSyn.h"
#include "ide/common/ActiveImage.h"
#include "ide/common/QtText.h"
#include "ide/editor/AnalysisProject.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/Underliner.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// ResolveImageLink uses only the length of this marker, to cut it off the front of a link whose
// kind the tokenizer has already settled.
constexpr std::string_view ImageLinkMarker = "img://";

bool IsWebLink(std::string_view text) {
  const std::string lower = LowerCase(text);
  return lower.starts_with("http://") || lower.starts_with("https://");
}

}  // namespace

// Lines and columns count from 1. The line is checked here, before its text is asked for, and the
// column in TokenKindIn. The token string is written only when a token is found, so on tkNull the
// caller's string keeps its old content.
int TfrmEditor::TokenKindAt(int32_t column, int32_t line, std::string* token) const {
  if (line < 1 || line > FSrcEditor->LineCount()) return static_cast<int>(TTokenKind::tkNull);
  return TokenKindIn(FSrcEditor->LineText(line), column, line, token);
}

// The kind of the token at the column of a text standing at the line.
int TfrmEditor::TokenKindIn(const std::string& text, int32_t column, int32_t line, std::string* token) const {
  // The scan below knows only Pascal, so in a file with another highlighter no place has a token,
  // and the link, comment and active comment tests all answer false.
  if (FHighlighterKind != THighlighterKind::Pascal) return static_cast<int>(TTokenKind::tkNull);
  // The column is a byte place in the text, so a column just behind the last byte has no token. An
  // empty text has none at all.
  if (column < 1 || static_cast<std::size_t>(column) > text.size())
    return static_cast<int>(TTokenKind::tkNull);
  TSynPasSyn tokenizer;
  if (line > 1)
    tokenizer.SetRangeState(static_cast<uint8_t>(FSrcEditor->SendScintilla(
        QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line - 2))));
  const auto offset = static_cast<int32_t>(column - 1);
  // Tokens are walked from left to right until one spans the offset. A token with start 2 and end
  // 4 covers offsets 2 and 3, which are columns 3 and 4; the end itself belongs to the next token.
  for (tokenizer.LoadText(text, line); !tokenizer.AtEnd(); tokenizer.ScanToken()) {
    const int32_t start = tokenizer.CurrentTokenStart();
    const auto end = static_cast<int32_t>(tokenizer.ScanPosition());
    // The tokens come in rising order, so once one starts behind the offset no later one can cover
    // it.
    if (start > offset) break;
    if (offset < end) {
      if (token != nullptr)
        *token = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
      return static_cast<int>(tokenizer.CurrentTokenKind());
    }
  }
  return static_cast<int>(TTokenKind::tkNull);
}

bool TfrmEditor::IsLinkAt(int32_t column, int32_t line) const {
  return TokenKindAt(column, line) == static_cast<int>(TTokenKind::tkHttp);
}

bool TfrmEditor::IsImageLinkAt(int32_t column, int32_t line) const {
  return TokenKindAt(column, line) == static_cast<int>(TTokenKind::tkImg);
}

bool TfrmEditor::IsActiveCommentAt(int32_t column, int32_t line) const {
  return TokenKindAt(column, line) == static_cast<int>(TTokenKind::tkAC);
}

// The column is first brought onto the line.
bool TfrmEditor::IsCommentAt(int32_t column, int32_t line) const {
  const auto length = static_cast<int32_t>(FSrcEditor->LineText(line).size());
  // The inner max keeps the upper bound at 1 or more, as std::clamp needs a low bound not above
  // the high one. Column 50 on a line of 10 bytes becomes 10. An empty line gives column 1, which
  // lies beyond its text, so the answer is false.
  return TokenKindAt(std::clamp(column, 1, std::max(length, 1)), line) ==
         static_cast<int>(TTokenKind::tkComment);
}

// Word bounds come from the control and not from the tokenizer, so this test works with every
// highlighter and does not ask whether the word stands in a comment. Case is ignored.
bool TfrmEditor::IsInterruptKeywordAt(int32_t column, int32_t line) const {
  if (line < 1 || line > FSrcEditor->LineCount() || column < 1) return false;
  const long position = FSrcEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                  static_cast<unsigned long>(line - 1)) +
                        column - 1;
  const long start = FSrcEditor->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION,
                                               static_cast<unsigned long>(position), 1L);
  const long end = FSrcEditor->SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION,
                                             static_cast<unsigned long>(position), 1L);
  const std::string lineText = FSrcEditor->LineText(line);
  const long lineStart = FSrcEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                   static_cast<unsigned long>(line - 1));
  // The control gives places in the whole document, so the line's start is taken off: a line
  // starting at 100 with a word from 104 to 106 gives substr(4, 2). The min keeps the start within
  // the line's text, since substr throws when it begins past the end, and the max keeps a negative
  // length from turning into a huge one.
  const std::string word = LowerCase(std::string_view(lineText).substr(
      static_cast<std::size_t>(std::min<long>(start - lineStart, static_cast<long>(lineText.size()))),
      static_cast<std::size_t>(std::max<long>(end - start, 0))));
  return word == "iv" || word == "ics" || word == "ilevel";
}

// The caret stands before the character of its own column, so the character tested is the one to
// its left. A caret at column 1 asks for column 0, which has no token, and the answer is false.
// The two tests below work the same way.
bool TfrmEditor::IsLinkAtCaret() const {
  return IsLinkAt(FSrcEditor->CaretColumn() - 1, FSrcEditor->CaretLine());
}

bool TfrmEditor::IsImageLinkAtCaret() const {
  return IsImageLinkAt(FSrcEditor->CaretColumn() - 1, FSrcEditor->CaretLine());
}

bool TfrmEditor::IsActiveCommentAtCaret() const {
  return IsActiveCommentAt(FSrcEditor->CaretColumn() - 1, FSrcEditor->CaretLine());
}

// Probed with a word put at the caret: a caret before a comment's opening or after its closing
// is outside it, one at the end of a line comment or of an unclosed comment inside.
bool TfrmEditor::IsCaretInComment() const {
  const int32_t line = FSrcEditor->CaretLine();
  if (line < 1 || line > FSrcEditor->LineCount()) return false;
  std::string text = FSrcEditor->LineText(line);
  // This is an offset from 0 and is capped at the text's length, because insert throws for a place
  // beyond the end.
  const std::size_t at =
      std::min(static_cast<std::size_t>(std::max(FSrcEditor->CaretColumn() - 1, 0)), text.size());
  // The blanks keep the probe from joining a word or sign next to the caret. With the caret at
  // offset 3, the three characters take offsets 3 to 5 and the x is at offset 4, column 5, hence
  // the at + 2 below. Only this copy of the line is changed.
  text.insert(at, " x ");
  const auto kind = static_cast<TTokenKind>(TokenKindIn(text, static_cast<int32_t>(at) + 2, line));
  // Links, image links and active comments have token kinds of their own but count as comment text
  // here, unlike in IsCommentAt, which accepts plain comments only.
  return kind == TTokenKind::tkComment || kind == TTokenKind::tkHttp || kind == TTokenKind::tkImg ||
         kind == TTokenKind::tkAC;
}

// Only over text: a point beyond a line's end or below the last line has no token.
bool TfrmEditor::TokenAtMouse(QPoint point, int kind, std::string* token, int32_t* line) const {
  // The CLOSE form of the message answers -1 when no character is near the point, where the plain
  // form would give the nearest one. That is what keeps the empty space beside the text from
  // counting as a token.
  const long position =
      FSrcEditor->SendScintilla(QsciScintillaBase::SCI_CHARPOSITIONFROMPOINTCLOSE,
                                static_cast<unsigned long>(point.x()), static_cast<long>(point.y()));
  if (position < 0) return false;
  const long line0 = FSrcEditor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                               static_cast<unsigned long>(position));
  // Document place to column from 1: position 57 in a line that starts at 50 is column 8.
  const auto column = static_cast<int32_t>(
      position -
      FSrcEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line0)) +
      1);
  // The token is read into a local first, so the caller's token and line change only when the kind
  // matches. Either pointer may be null.
  std::string text;
  if (TokenKindAt(column, static_cast<int32_t>(line0 + 1), &text) != kind) return false;
  if (token != nullptr) *token = text;
  if (line != nullptr) *line = static_cast<int32_t>(line0 + 1);
  return true;
}

bool TfrmEditor::IsLinkAtMouse(QPoint point, std::string* token) const {
  return TokenAtMouse(point, static_cast<int>(TTokenKind::tkHttp), token);
}

bool TfrmEditor::IsImageLinkAtMouse(QPoint point, std::string* token) const {
  return TokenAtMouse(point, static_cast<int>(TTokenKind::tkImg), token);
}

bool TfrmEditor::IsActiveCommentAtMouse(QPoint point, std::string* token) const {
  return TokenAtMouse(point, static_cast<int>(TTokenKind::tkAC), token);
}

// A point with no character gives -1, which WordAtPosition turns into an empty word.
std::string TfrmEditor::GetWordAtMouse(QPoint point) const {
  const long position =
      FSrcEditor->SendScintilla(QsciScintillaBase::SCI_CHARPOSITIONFROMPOINTCLOSE,
                                static_cast<unsigned long>(point.x()), static_cast<long>(point.y()));
  return WordAtPosition(position);
}

std::string TfrmEditor::WordAtPosition(long position) const {
  if (position < 0) return "";
  // The last argument makes both searches stop at the edge of the word characters. Where no word
  // touches the position both return the position itself, and the result is empty.
  const long start = FSrcEditor->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION,
                                               static_cast<unsigned long>(position), 1L);
  const long end = FSrcEditor->SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION,
                                             static_cast<unsigned long>(position), 1L);
  if (end <= start) return "";
  // SCI_GETTEXTRANGE writes a closing null byte after the text, so a word of 5 bytes needs room
  // for 6. The resize afterwards drops that byte from the string.
  std::string word(static_cast<std::size_t>(end - start) + 1, '\0');
  FSrcEditor->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, end, word.data());
  word.resize(static_cast<std::size_t>(end - start));
  return word;
}

// A selection wins and is passed on whole, even when it spans several words. Otherwise the word at
// the caret is used, and a fixed topic stands in when there is none, so the keyword is not empty.
std::string TfrmEditor::HelpKeyword() const {
  if (FSrcEditor->hasSelectedText()) return FromQ(FSrcEditor->selectedText());
  const std::string word = WordAtPosition(FSrcEditor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
  return word.empty() ? "keyboard shortcuts" : word;
}

std::string TfrmEditor::ResolveImageLink(std::string_view link) const {
  IAnalysisProject* project = GetActiveProject ? GetActiveProject() : nullptr;
  // The length test must come before the substr below, which throws when asked to start past the
  // end of a shorter link.
  if (project == nullptr || link.size() < ImageLinkMarker.size()) return "";
  const std::string_view name = link.substr(ImageLinkMarker.size());
  const TProject& p = project->Project();
  for (int i = 0; i < p.Images.Count(); ++i) {
    const std::string& image = p.Images[i];
    if (ExtractFileName(image) != name) continue;
    // The folder is joined without a separator, so it has to end in one. Entries that start with a
    // slash are taken as full paths.
    return image.starts_with('/') ? image : p.ProjectFolder + image;
  }
  return "";
}

// The preview is made on first need and then kept. Code that does not call this first has to allow
// for a null FImagePreview.
void TfrmEditor::MakeImagePreview() {
  if (FImagePreview != nullptr) return;
  FImagePreview = new TactiveImage(this);
  FImagePreview->setObjectName("ImagePreview");
}

// The mouse resting on the comment does not put the showing off.
void TfrmEditor::ShowImagePreview(const std::string& imageFile) {
  MakeImagePreview();
  if (FImagePreview->isVisible() || FActiveImageTimer->isActive()) return;
  QPixmap picture;
  // A file that cannot be loaded leaves the timer unstarted, so no empty picture appears later.
  if (!picture.load(QString::fromLocal8Bit(imageFile))) return;
  FImagePreview->LoadPicture(picture);
  FImagePreview->resize(picture.width(), 0);
  // Nothing is shown here: the picture comes up when activeImageTimerTimer runs, unless a mouse
  // move to other text stops the timer first.
  FActiveImageTimer->start();
}

// The first tick shows the hidden picture and starts the timer again. The next one finds it
// visible and only stops the timer; hiding is not done here but in SrcEditorMouseMove.
void TfrmEditor::activeImageTimerTimer() {
  FActiveImageTimer->stop();
  if (FImagePreview != nullptr && FImagePreview->isHidden()) {
    FImagePreview->show();
    FActiveImageTimer->start();
  }
}

// A press and a release at one place make a click; right presses and double clicks over an
// active comment are its events.
bool TfrmEditor::HandlePointerEvent(QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress: {
      const auto& mouse = static_cast<QMouseEvent&>(event);
      // The place is kept for every button and before any early return, as the release compares
      // itself with it.
      FPressPoint = mouse.position().toPoint();
      std::string token;
      int32_t line = 0;
      if (mouse.button() == Qt::RightButton && OnActiveCommentEvent &&
          TokenAtMouse(FPressPoint, static_cast<int>(TTokenKind::tkAC), &token, &line)) {
        OnActiveCommentEvent(TActiveCommentEvent::RightClick, token, line);
        return true;  // no menu
      }
      return false;
    }
    case QEvent::MouseButtonRelease: {
      const auto& mouse = static_cast<QMouseEvent&>(event);
      // The points must be equal to the pixel, so a drag that selects text does not open the link
      // it ends on.
      if (mouse.button() == Qt::LeftButton && mouse.position().toPoint() == FPressPoint)
        SrcEditorClick(mouse);
      return false;
    }
    case QEvent::MouseButtonDblClick: {
      const auto& mouse = static_cast<QMouseEvent&>(event);
      std::string token;
      int32_t line = 0;
      // The double click is reported but not used up: false is returned whether or not an active
      // comment was hit.
      if (OnActiveCommentEvent &&
          TokenAtMouse(mouse.position().toPoint(), static_cast<int>(TTokenKind::tkAC), &token, &line))
        OnActiveCommentEvent(TActiveCommentEvent::DoubleClick, token, line);
      return false;
    }
    case QEvent::MouseMove:
      SrcEditorMouseMove(static_cast<QMouseEvent&>(event));
      return false;
    case QEvent::ContextMenu: {
      // The right press on an active comment was its event: no menu follows it.
      const auto& menu = static_cast<QContextMenuEvent&>(event);
      std::string token;
      // Only a menu asked for with the mouse is held back. One asked for from the keyboard still
      // opens, even with the caret in an active comment.
      return menu.reason() == QContextMenuEvent::Mouse && OnActiveCommentEvent &&
             TokenAtMouse(menu.pos(), static_cast<int>(TTokenKind::tkAC), &token);
    }
    default:
      return false;
  }
}

// Links open through the desktop's handler: web links only for http and https, image links as
// the project image they name.
void TfrmEditor::SrcEditorClick(const QMouseEvent& event) {
  const QPoint point = event.position().toPoint();
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  // A set OpenUrl hook takes the place of the desktop's handler for both kinds of link.
  auto open = [this](const QUrl& url) {
    if (OpenUrl)
      OpenUrl(url);
    else
      QDesktopServices::openUrl(url);
  };
  std::string token;
  int32_t line = 0;
  // The modifiers are tested in order, so Ctrl with Alt counts as Ctrl. A plain click is the one
  // that opens links.
  if ((modifiers & Qt::ControlModifier) != 0) {
    // The word was already found by the underliner while the mouse hovered, so the click's own
    // place is not looked at. With no word there is nothing to follow.
    if (!FUnderliner->HoverWord.empty() && OnFollowLink) OnFollowLink(FUnderliner->HoverWord);
  } else if ((modifiers & Qt::AltModifier) != 0) {
    HideCaretOffer();
    if (OnActiveCommentEvent && TokenAtMouse(point, static_cast<int>(TTokenKind::tkAC), &token, &line))
      OnActiveCommentEvent(TActiveCommentEvent::Click, token, line);
  } else if (IsLinkAtMouse(point, &token)) {
    // A picture still waiting for its timer would otherwise come up after the click has opened the
    // link.
    FActiveImageTimer->stop();
    // Strict mode makes a malformed address an invalid QUrl instead of letting Qt repair it into a
    // different one.
    if (IsWebLink(token)) open(QUrl(ToQ(token), QUrl::StrictMode));
  } else if (IsImageLinkAtMouse(point, &token)) {
    FActiveImageTimer->stop();
    const std::string image = ResolveImageLink(token);
    // The path is empty without a project or when no project image has that name; then nothing
    // opens.
    if (!image.empty()) open(QUrl::fromLocalFile(QString::fromLocal8Bit(image)));
  }
}

// Without Ctrl: the hover hook, then a hand over links and active comments and the picture of an
// image link beside the mouse.
void TfrmEditor::SrcEditorMouseMove(const QMouseEvent& event) {
  // With Ctrl held, the hook is not called, and the cursor and the preview stay as they are.
  if ((event.modifiers() & Qt::ControlModifier) != 0) return;
  const QPoint point = event.position().toPoint();
  if (OnMouseHover) {
    const long position =
        FSrcEditor->SendScintilla(QsciScintillaBase::SCI_CHARPOSITIONFROMPOINTCLOSE,
                                  static_cast<unsigned long>(point.x()), static_cast<long>(point.y()));
    // Line and column 0 tell the hook that the mouse is not over text; real places count from 1.
    int32_t line = 0, column = 0;
    if (position >= 0) {
      const long line0 = FSrcEditor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                                   static_cast<unsigned long>(position));
      line = static_cast<int32_t>(line0 + 1);
      column = static_cast<int32_t>(position -
                                    FSrcEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                              static_cast<unsigned long>(line0)) +
                                    1);
    }
    OnMouseHover(column, line, point);
  }
  IAnalysisProject* project = GetActiveProject ? GetActiveProject() : nullptr;
  // The hover hook above runs for every file, but with a project open only its own units get the
  // hand and the preview. Without a project the tests go on.
  if (project != nullptr && !project->IsProjectUnit(FileName)) return;
  std::string token;
  int32_t line = 0;
  Qt::CursorShape shape = Qt::IBeamCursor;
  if (IsLinkAtMouse(point, &token)) {
    // An image link that names no project image fails here and ends in the last branch, so it gets
    // no hand and any preview is hidden.
    shape = Qt::PointingHandCursor;
  } else if (IsImageLinkAtMouse(point, &token) && !ResolveImageLink(token).empty()) {
    shape = Qt::PointingHandCursor;
    MakeImagePreview();
    FImagePreview->move(FSrcEditor->viewport()->mapToGlobal(point + QPoint(170, 170)));
    // The picture is loaded only while the preview is hidden; further moves along the link just
    // shift the window and do not read the file again.
    if (FImagePreview->isHidden()) {
      QPixmap picture;
      if (picture.load(QString::fromLocal8Bit(ResolveImageLink(token)))) {
        FImagePreview->LoadPicture(picture);
        FImagePreview->resize(picture.width(), 0);
        FImagePreview->show();
      }
    }
  } else if (TokenAtMouse(point, static_cast<int>(TTokenKind::tkAC), &token, &line)) {
    shape = Qt::PointingHandCursor;
    MakeImagePreview();
    // For an active comment the preview is only placed here. It is neither filled nor shown by
    // this branch.
    FImagePreview->move(FSrcEditor->viewport()->mapToGlobal(point + QPoint(70, 70)));
    if (OnActiveCommentEvent) OnActiveCommentEvent(TActiveCommentEvent::Hover, token, line);
  } else {
    // The timer is stopped as well as the preview hidden; otherwise a picture still waiting would
    // appear after the mouse has left the comment.
    FActiveImageTimer->stop();
    if (FImagePreview != nullptr) FImagePreview->hide();
  }
  // The control keeps its own cursors (text, margins) unless a link has the hand.
  QWidget& viewport = *FSrcEditor->viewport();
  // The second test takes back a hand set by an earlier move. Over plain text with another cursor
  // nothing is set.
  if (shape == Qt::PointingHandCursor || viewport.cursor().shape() == Qt::PointingHandCursor)
    viewport.setCursor(shape);
}

}  // namespace vel::ide
