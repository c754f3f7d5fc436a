// Files and library routines dropped on the editor's text.
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "ide/common/TextDragObject.h"
#include "ide/editor/DropFileDialog.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// URLs that are not local files are left out, so a dragged web link alone gives an empty list and
// HandleDropEvent leaves that drag to the control.
std::vector<std::string> LocalFiles(const QMimeData& data) {
  std::vector<std::string> files;
  for (const QUrl& url : data.urls())
    if (url.isLocalFile()) files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  return files;
}

// The file's lines joined by `eol`, without a line end after the last; nothing when it cannot be
// read.
std::optional<std::string> FileLines(const std::string& fileName, std::string_view eol) {
  std::string bytes;
  if (!ReadFileBytes(ResolvePathCase(fileName), bytes)) return std::nullopt;
  std::string lines;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') {
      lines += bytes[i];
      continue;
    }
    // CR LF counts as one line end. A line end that closes the file adds nothing: "a\r\nb\r\n"
    // with an LF `eol` becomes "a\nb".
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    if (i + 1 < bytes.size()) lines += eol;
  }
  return lines;
}

// Groups the control's changes into one undo step for its lifetime.
class TDropStep {
 public:
  explicit TDropStep(TEditorControl& control) : FControl(control) { FControl.beginUndoAction(); }
  ~TDropStep() {
    // The step is closed before the text is marked modified, on whichever way the scope is left.
    FControl.endUndoAction();
    FControl.SetModified(true);
  }
  // A copy would end the same undo action a second time.
  TDropStep(const TDropStep&) = delete;
  TDropStep& operator=(const TDropStep&) = delete;

 private:
  TEditorControl& FControl;
};

}  // namespace

// `at` is in viewport coordinates and matters to the insert action alone. AskDropFileAction, when
// set, answers in place of the dialog; an answer that is none of the three actions leaves the text
// alone.
void TfrmEditor::SrcEditorDropFiles(QPoint at, const std::vector<std::string>& files) {
  const int action = AskDropFileAction ? AskDropFileAction() : TDropFileDialog::Ask(this);
  TEditorControl& control = *FSrcEditor;
  const std::string_view eol = control.EolText();
  if (action == drOpenFile) {
    if (OnOpenFile)
      for (const std::string& file : files) OnOpenFile(file);
  } else if (action == drInsertText) {
    const QSize size = control.viewport()->size();
    // Leaves before TDropStep exists, so a drop outside the text neither opens an undo step nor
    // marks the text modified.
    if (at.x() < 0 || at.y() < 0 || at.x() > size.width() || at.y() > size.height()) return;
    const long position =
        control.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()),
                              static_cast<long>(at.y()));
    control.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(position));
    // The caret has just moved to the drop point, so this is the end of the line dropped on: the
    // line itself is not split. CaretLine counts from 1, Scintilla's lines from 0.
    const long lineEnd = control.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION,
                                               static_cast<unsigned long>(control.CaretLine() - 1));
    TDropStep step(control);
    for (const std::string& file : files)
      if (const std::optional<std::string> lines = FileLines(file, eol)) {
        // The leading line end puts the file's first line on a new line below; the line end
        // already in the text then closes its last one.
        const std::string text = std::string(eol) + *lines;
        control.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(lineEnd),
                              text.c_str());
      }
  } else if (action == drAppendText) {
    TDropStep step(control);
    for (const std::string& file : files)
      if (const std::optional<std::string> lines = FileLines(file, eol)) {
        // Read again for every file, as the append before has changed the end of the text. With
        // LF, "a" and a file "b" give "a\nb\n"; a next file "c" then needs no line end in front
        // and adds "c\n".
        const std::string all = control.TextBytes();
        const bool lineEnded = all.empty() || all.back() == '\n' || all.back() == '\r';
        const std::string text = (lineEnded ? "" : std::string(eol)) + *lines + std::string(eol);
        control.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()),
                              text.c_str());
      }
  }
}

// The drop point becomes the caret unless it lies in the selection, which the name then replaces.
void TfrmEditor::SrcEditorDragDrop(QPoint at, const std::string& routine, bool fromTextControl) {
  // A drag out of a Scintilla control is refused, and so is one for which the library check is not
  // set or says no.
  if (fromTextControl || !CheckDraggedLibrary || !CheckDraggedLibrary()) return;
  TEditorControl& control = *FSrcEditor;
  const long position = control.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT,
                                              static_cast<unsigned long>(at.x()), static_cast<long>(at.y()));
  const long start = control.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
  const long end = control.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
  // Both ends belong to the selection: with 10 to 20 selected, a drop at 20 replaces it, while one
  // at 21 moves the caret there and drops the selection. Without a selection the caret moves to
  // the point.
  if (start == end || position < start || position > end)
    control.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(position));
  // The opening parenthesis goes in before the parameter completion is asked for, and the control
  // has the focus by then.
  control.ReplaceSelectionBytes(routine + "(");
  control.setFocus();
  if (ShowParameterCompletion) ShowParameterCompletion();
}

// Files and library routines, at the control or its viewport; any other drag stays the text
// control's own.
bool TfrmEditor::HandleDropEvent(QObject* watched, QEvent& event) {
  const QEvent::Type type = event.type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  // Qt's drag enter and drag move events derive from QDropEvent, so one cast serves all three
  // types.
  auto& drop = static_cast<QDropEvent&>(event);
  const QMimeData* data = drop.mimeData();
  if (data == nullptr) return false;
  const std::optional<std::string> routine = TTextDragObject::DraggedText(*data);
  // A routine wins over files: with one in the data the URLs are not even looked at.
  const std::vector<std::string> files = routine ? std::vector<std::string>() : LocalFiles(*data);
  if (!routine && files.empty()) return false;
  // Enter and move are accepted as well, since Qt delivers a drop only where the drag was
  // accepted; the text changes on the drop alone.
  drop.acceptProposedAction();
  if (type != QEvent::Drop) return true;
  QPoint at = drop.position().toPoint();
  // The control's own coordinates include its frame and margins' surroundings, while the drop
  // handlers expect a point in the viewport.
  if (watched == FSrcEditor) at = FSrcEditor->viewport()->mapFrom(FSrcEditor, at);
  if (routine)
    SrcEditorDragDrop(at, *routine, qobject_cast<QsciScintilla*>(drop.source()) != nullptr);
  else
    SrcEditorDropFiles(at, files);
  return true;
}

}  // namespace vel::ide
