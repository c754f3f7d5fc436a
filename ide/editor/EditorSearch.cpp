// The editor's incremental search and its message below the text.
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "ide/common/QtText.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/SynEditSynchroPlugin.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// In milliseconds, as QTimer takes it.
constexpr int SearchMessageTime = 4000;

}  // namespace

void TfrmEditor::SetSyncEditCaseSensitive(bool caseSensitive) {
  FSynchro->SetCaseSensitive(caseSensitive);
}

void TfrmEditor::SetIncrementalSearch(bool on) {
  // Switching on twice must do nothing: the second call would store the read-only state the search
  // itself has set, and ending the search would then leave the text locked.
  if (on == IncrementalSearch) return;
  IncrementalSearch = on;
  if (on) {
    ReadOnlyBeforeSearch = FSrcEditor->isReadOnly();
    IncrementalText.clear();
    // Read-only keeps typed characters out of the text while HandleSearchKey gathers them.
    FSrcEditor->setReadOnly(true);
    ShowSearchMessage(true, "");
  } else {
    FSrcEditor->setReadOnly(ReadOnlyBeforeSearch);
  }
}

// Whole lines are searched, the caret line included, without regard to case.
int32_t TfrmEditor::FindIncremental(std::string_view text) {
  const std::string wanted = LowerCase(text);
  for (int32_t line = FSrcEditor->CaretLine(); line >= 1 && line <= FSrcEditor->LineCount(); ++line) {
    // The offset found in the lower-cased copy is used in the real line, so LowerCase has to keep
    // the byte length.
    const std::size_t at = LowerCase(FSrcEditor->LineText(line)).find(wanted);
    if (at == std::string::npos) continue;
    const long start = FSrcEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                 static_cast<unsigned long>(line - 1)) +
                       static_cast<long>(at);
    // A match of 3 bytes at offset 4 of a line starting at 100 selects 104 to 107 and returns 5.
    // The selection's end becomes the caret, so the next search begins on this same line.
    FSrcEditor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start),
                              start + static_cast<long>(wanted.size()));
    return static_cast<int32_t>(at) + 1;
  }
  return 0;
}

// The message shows at the text control's bottom-left corner for a few seconds.
void TfrmEditor::ShowSearchMessage(bool found, const std::string& text) {
  if (FSearchMessage == nullptr) {
    // Qt::ToolTip makes the label a window of its own despite its parent, which is why it is
    // placed in global coordinates below.
    FSearchMessage = new QLabel(this, Qt::ToolTip);
    FSearchMessage->setObjectName("SearchMessage");
    FSearchMessage->setTextFormat(Qt::RichText);
    FSearchMessage->setMargin(6);
    FSearchMessageTimer = new QTimer(FSearchMessage);
    FSearchMessageTimer->setSingleShot(true);
    FSearchMessageTimer->setInterval(SearchMessageTime);
    connect(FSearchMessageTimer, &QTimer::timeout, FSearchMessage, &QWidget::hide);
  }
  // The label shows rich text, so a typed "<" must be escaped or it would be read as markup.
  QString message = "Finding Text: <b>" + ToQ(text).toHtmlEscaped() + "</b>";
  if (!found) message += "<br><font color=\"red\"><b>Not found</b></font>";
  FSearchMessage->setText(message);
  FSearchMessage->adjustSize();
  FSearchMessage->move(FSrcEditor->mapToGlobal(QPoint(0, FSrcEditor->height())));
  FSearchMessage->show();
  // Starting a running timer begins its time anew, so each key keeps the message up for the full
  // span.
  FSearchMessageTimer->start();
}

void TfrmEditor::HideSearchMessage() {
  if (FSearchMessage != nullptr) FSearchMessage->hide();
}

// A character that makes the text unfound is dropped again, and the previous match stays.
bool TfrmEditor::HandleSearchKey(const QKeyEvent& event) {
  // True means that the search has used the key; outside a search no key is taken.
  if (!IncrementalSearch) return false;
  const int key = event.key();
  if (key == Qt::Key_Escape) {
    SetIncrementalSearch(false);
    HideSearchMessage();
    HideCaretOffer();
    return true;
  }
  if (key == Qt::Key_Backspace) {
    if (!IncrementalText.empty()) {
      // Removing one byte removes one character, because only codes 32 to 126 are ever added.
      IncrementalText.pop_back();
      FindIncremental(IncrementalText);
      ShowSearchMessage(true, IncrementalText);
    }
    return true;
  }
  const QString typed = event.text();
  // Shortcuts, control characters such as Enter and characters outside ASCII are not taken.
  if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0 || typed.size() != 1 ||
      typed[0].unicode() < 32 || typed[0].unicode() > 126)
    return false;
  const std::string previous = IncrementalText;
  IncrementalText += static_cast<char>(typed[0].unicode());
  const bool found = FindIncremental(IncrementalText) != 0;
  if (!found) {
    IncrementalText = previous;
    // An empty previous text is not searched for, as that would move the caret to the start of its
    // line.
    if (!previous.empty()) FindIncremental(previous);
  }
  ShowSearchMessage(found, IncrementalText);
  return true;
}

}  // namespace vel::ide
