/*
 * Marks the identifier under the mouse pointer as a link while Ctrl is held and publishes the
 * word. An event filter on the control and its viewport turns pointer moves, Ctrl presses and
 * releases and leaving the viewport into calls of Update, which erases the old link, finds the
 * word, reports it and has Draw paint it. The manager attaches one plug-in per control and copies
 * their reports into one set of hover fields, so these hold the latest report whichever control
 * sent it.
 */
#include "ide/editor/Underliner.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cstdlib>

#include "ide/editor/EditorControl.h"

namespace vel::ide {

namespace {

// A Scintilla indicator has one style, so the line and the text colour need an indicator each,
// filled over the same range.
constexpr int LinkLineIndicator = 11;
constexpr int LinkTextIndicator = 12;
constexpr int IdentifierStyle = 2;  // the token kind of an identifier
constexpr int MinimumLumaGap = 96;  // between the link and the background, of 255

// The brightness the eye sees.
int Luma(const QColor& colour) {
  // The weights add up to 1000, so the result stays within 0 to 255: pure red gives 299 * 255 /
  // 1000 = 76.
  return (299 * colour.red() + 587 * colour.green() + 114 * colour.blue()) / 1000;
}

bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z');
}

}  // namespace

TUnderlinerPlugin::TUnderlinerPlugin(TEditorControl& editor) : QObject(&editor), FEditor(editor) {
  FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, LinkLineIndicator,
                        QsciScintillaBase::INDIC_PLAIN);
  FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, LinkTextIndicator,
                        QsciScintillaBase::INDIC_TEXTFORE);
  FEditor.installEventFilter(this);
  // The viewport receives the mouse events and the control itself the key events, so both are
  // filtered.
  FEditor.viewport()->installEventFilter(this);
}

bool TUnderlinerPlugin::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
      if (watched == FEditor.viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        FLastPoint = mouse->position().toPoint();
        Update((mouse->modifiers() & Qt::ControlModifier) != 0, FLastPoint);
      }
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // The new Ctrl state comes from the event type, and the place from the last mouse move,
      // since a key event carries none.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control)
        Update(event->type() == QEvent::KeyPress, FLastPoint);
      break;
    case QEvent::Leave:
      if (watched == FEditor.viewport()) Update(false, FLastPoint);
      break;
    default:
      break;
  }
  return false;
}

void TUnderlinerPlugin::Update(bool ctrlHeld, QPoint point) {
  // Clearing first means that each early return below leaves no link on screen.
  Draw(0, 0);
  if (!ctrlHeld || FEditor.lexer() == nullptr) return;
  const long position =
      FEditor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE,
                            static_cast<unsigned long>(point.x()), static_cast<long>(point.y()));
  if (position < 0) return;
  if (OnUnderline) OnUnderline("", 0);
  // Scintilla styles text lazily; without this the style read below could be out of date.
  FEditor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, position + 1);
  const long line0 =
      FEditor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
  const long lineStart =
      FEditor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line0));
  const std::string text = FEditor.LineText(static_cast<int32_t>(line0) + 1);
  const auto column = static_cast<std::size_t>(position - lineStart);
  // In "x := speed;" with column 7, first moves back to 5 and last on to 10, which gives "speed".
  std::size_t first = column, last = column;
  while (first > 0 && first <= text.size() && IsWordCharacter(text[first - 1])) --first;
  while (last < text.size() && IsWordCharacter(text[last])) ++last;
  const bool identifier = FEditor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                                                static_cast<unsigned long>(position)) == IdentifierStyle;
  // The style test leaves out keywords, comments and strings. The character test matters just
  // behind a word: on the ";" of "x := speed;" the loops still find "speed", but the pointer is
  // not on it.
  if (!identifier || last == first || column >= text.size() || !IsWordCharacter(text[column])) {
    if (OnUnderline) OnUnderline("", 0);
    return;
  }
  if (OnUnderline)
    OnUnderline(text.substr(first, last - first), FEditor.LineToRow(static_cast<int32_t>(line0) + 1));
  Draw(lineStart + static_cast<long>(first), static_cast<long>(last - first));
}

// The link's colour where it stands out from the text's background; otherwise a dark blue on a
// light background and yellow on a dark one.
QColor TUnderlinerPlugin::ReadableLinkColor(long position) const {
  const long style =
      FEditor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position));
  const long bgr =
      FEditor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, static_cast<unsigned long>(style));
  // Scintilla packs a colour with red in the lowest byte.
  const QColor background(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                          static_cast<int>((bgr >> 16) & 0xFF));
  // Red (76) on white (255) differs by 179 and is kept; on black it differs by only 76, so yellow
  // is used.
  if (std::abs(Luma(LinkColor) - Luma(background)) >= MinimumLumaGap) return LinkColor;
  return Luma(background) > 127 ? QColor(0x00, 0x00, 0xC0) : QColor(0xFF, 0xFF, 0x00);
}

// Clears the link and, for a length, draws it over that stretch.
void TUnderlinerPlugin::Draw(long start, long length) {
  // The whole document is cleared, so the previous link's range need not be remembered.
  const long documentLength = FEditor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  const QColor colour = length > 0 ? ReadableLinkColor(start) : LinkColor;
  for (int indicator : {LinkLineIndicator, LinkTextIndicator}) {
    FEditor.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
    FEditor.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL, documentLength);
    if (length <= 0) continue;
    FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(indicator), colour);
    FEditor.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start),
                          length);
  }
}

TUnderliner::~TUnderliner() {
  // The plug-ins belong to their controls and can outlive the manager, whose address their
  // callbacks hold. A plug-in already deleted reads as null here.
  for (const QPointer<TUnderlinerPlugin>& plugin : FPlugins)
    if (plugin) plugin->OnUnderline = nullptr;
}

int TUnderliner::AddEditor(TEditorControl* editor) {
  if (editor == nullptr) return -1;
  const auto found = std::find(FEditors.begin(), FEditors.end(), editor);
  if (found != FEditors.end()) return static_cast<int>(found - FEditors.begin());
  auto* plugin = new TUnderlinerPlugin(*editor);
  // The colour is copied once, so a later change of the manager's LinkColor does not reach
  // controls already attached.
  plugin->LinkColor = LinkColor;
  plugin->OnUnderline = [this](const std::string& word, int32_t row) {
    PreviousHoverRow = HoverRow;
    HoverRow = row;
    HoverWord = word;
  };
  // Both lists grow together and nothing is erased from them, so an index handed out stays valid
  // even after its control is deleted.
  FEditors.emplace_back(editor);
  FPlugins.emplace_back(plugin);
  return static_cast<int>(FEditors.size()) - 1;
}

void TUnderliner::SetEditor(TEditorControl* editor) {
  AddEditor(editor);
  FActive = editor;
}

}  // namespace vel::ide
