/*
 * Lists the macro files in a one-column tree and records, plays, renames and deletes them through
 * the current row. A row holds two names: the text on screen, which the user can edit, and the
 * last accepted name under OldNameRole, from which file paths are built. An edit in place reaches
 * Renamed through itemChanged; it moves the file, then brings both names into line or restores the
 * old text. NewMacro only adds a row; StartRecording and StopRecording share FRecording and
 * FRecordingFile, and the file is written at the stop.
 */
#include "ide/search/MacroEditor.h"

#include <Qsci/qscimacro.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/editor/EditorControl.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr int OldNameRole = Qt::UserRole;

}  // namespace

// With "macro1" and "Macro3" in the list, n = 1 is taken because case is ignored, and n = 2 gives
// "Macro2".
std::string NewMacroName(const std::vector<std::string>& names) {
  for (int n = 1; n <= 1000; ++n) {
    const std::string name = Joined("Macro", std::to_string(n));
    if (std::none_of(names.begin(), names.end(), [&](const std::string& s) { return SameText(s, name); }))
      return name;
  }
  return {};
}

TfrmMacroEditor::TfrmMacroEditor(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Macro Editor");
  FToolBar = new QToolBar(this);
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FView = new QTreeWidget(this);
  FView->setObjectName("MacroList");
  FView->setColumnCount(1);
  FView->setHeaderLabels({"Name"});
  FView->setColumnWidth(0, 400);
  FView->setRootIsDecorated(false);
  FView->setSelectionMode(QAbstractItemView::SingleSelection);
  FView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  FView->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Lets eventFilter see the tree's key presses before the tree handles them.
  FView->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FToolBar);
  layout->addWidget(FView);
  connect(FView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { Renamed(item); });
}

TfrmMacroEditor::~TfrmMacroEditor() = default;

// The tree needs the action too: under ActionsContextMenu its context menu is made of the widget's
// own actions.
void TfrmMacroEditor::AddToolBarAction(QAction* action) {
  FToolBar->addAction(action);
  FView->addAction(action);
}

// The flags and both names are set before the item joins the tree, so itemChanged does not fire
// for them and Renamed is not called for a new row.
void TfrmMacroEditor::AddRow(const std::string& name) {
  auto* item = new QTreeWidgetItem(QStringList{ToQ(name)});
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setData(0, OldNameRole, ToQ(name));
  FView->addTopLevelItem(item);
}

// Sorted by name, as the folder lists them on the system the macros come from.
void TfrmMacroEditor::LoadMacroList() {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overloads do not throw: a folder that is missing or cannot be read ends the
  // loop, and the list stays empty or partly filled. The extension is matched without regard to
  // case, and stem() drops only the last one, so "a.b.mac" is listed as "a.b".
  for (std::filesystem::directory_iterator it(ResolvePathCase(MacroFolder()), error), end;
       !error && it != end; it.increment(error))
    if (SameText(it->path().extension().string(), ".mac")) names.push_back(it->path().stem().string());
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  // While FLoading is set, Renamed returns at once, so filling the list can never move files.
  FLoading = true;
  FView->clear();
  for (const std::string& name : names) AddRow(name);
  FLoading = false;
}

// Reads the accepted names, not the text on screen, which may hold an edit that Renamed has not
// yet judged.
std::vector<std::string> TfrmMacroEditor::Names() const {
  std::vector<std::string> names;
  for (int row = 0; row < FView->topLevelItemCount(); ++row)
    names.push_back(FromQ(FView->topLevelItem(row)->data(0, OldNameRole).toString()));
  return names;
}

std::string TfrmMacroEditor::SelectedName() const {
  const QTreeWidgetItem* item = FView->currentItem();
  return item == nullptr ? std::string() : FromQ(item->data(0, OldNameRole).toString());
}

bool TfrmMacroEditor::IsFreeName(const std::string& name, const QTreeWidgetItem* item) const {
  // Refuses blank names and any "/", ".." or NUL, wherever it stands, so "a..b" is refused as
  // well. These tests come before MacroFile joins the name to the folder.
  if (Trim(name).empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
      name.find('\0') != std::string::npos)
    return false;
  for (int row = 0; row < FView->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* other = FView->topLevelItem(row);
    // The edited row itself is left out; otherwise it could count as its own duplicate.
    if (other != item && SameText(FromQ(other->data(0, OldNameRole).toString()), name)) return false;
  }
  // Catches a file that is on disk but has no row, such as one added after the list was loaded.
  return !FileExists(MacroFile(name));
}

// A name that would leave the folder, or take another macro's file, is refused like one the file
// system refuses; the row keeps its old name. A new macro has no file to move yet.
void TfrmMacroEditor::Renamed(QTreeWidgetItem* item) {
  if (FLoading) return;
  // When itemChanged fires the text is already the new one, while OldNameRole still holds the name
  // of the file on disk.
  const std::string oldName = FromQ(item->data(0, OldNameRole).toString());
  const std::string newName = FromQ(item->text(0));
  if (newName == oldName) return;
  // The order matters: the name is checked first, then the file is moved, and only after that does
  // OldNameRole change, so a failed move leaves the row pointing at the old file.
  if (IsFreeName(newName, item) &&
      (!FileExists(MacroFile(oldName)) || RenameFile(MacroFile(oldName), MacroFile(newName)))) {
    // Storing the role is itself an item change; without the blocker it would call Renamed again.
    const QSignalBlocker quiet(FView);
    item->setData(0, OldNameRole, ToQ(newName));
    return;
  }
  {
    // The inner scope lifts the blocking before the error is shown.
    const QSignalBlocker quiet(FView);
    item->setText(0, ToQ(oldName));
  }
  Dialogs().ShowError("Invalid character", "Attempt to use an invalid character in Macro name",
                      "Macro name can not contain special characters (%, #, $, &&, ^, *, `, ?)");
}

void TfrmMacroEditor::NewMacro() {
  const std::string name = NewMacroName(Names());
  if (name.empty()) return;
  AddRow(name);
  FView->setCurrentItem(FView->topLevelItem(FView->topLevelItemCount() - 1));
}

bool TfrmMacroEditor::StartRecording(TEditorControl& control) {
  const std::string name = SelectedName();
  if (name.empty() || Recording()) return false;
  // The path is fixed at the start, so StopRecording writes to this macro even if another row is
  // current by then.
  FRecordingFile = MacroFile(name);
  // The control owns the recorder. If the control is destroyed first, the QPointer turns null,
  // Recording() becomes false and StopRecording has nothing to write.
  FRecording = new QsciMacro(&control);
  FRecording->startRecording();
  return true;
}

bool TfrmMacroEditor::StopRecording() {
  if (!Recording()) return false;
  FRecording->endRecording();
  const std::string text = FromQ(FRecording->save());
  // The text has to be saved before this. Deleting the recorder nulls FRecording, so recording is
  // over even when the write below fails.
  delete FRecording.data();
  return ForceDirectories(MacroFolder()) && WriteFileBytes(FRecordingFile, text);
}

bool TfrmMacroEditor::PlayMacro(TEditorControl& control) {
  const std::string name = SelectedName();
  std::string text;
  if (name.empty() || !ReadFileBytes(MacroFile(name), text)) return false;
  // The recorder lives on the stack and leaves the control's children when it is destroyed here. A
  // file that cannot be read or parsed returns before the control is touched.
  QsciMacro macro(&control);
  if (!macro.load(ToQ(text))) return false;
  // The override cursor and the undo action are both opened here and have to be closed again; a
  // return added in between would leave the wait cursor on and the undo group open.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  control.setFocus();
  control.beginUndoAction();
  macro.play();
  control.endUndoAction();
  QApplication::restoreOverrideCursor();
  return true;
}

void TfrmMacroEditor::DeleteMacro() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  const std::string quoted = "\"" + name + "\"?";
  if (Dialogs().AskAddRemove(
          "Delete " + quoted, "Do you want to delete " + quoted,
          "You are trying to delete existing macro. If you choose \"Yes\", the macro will be "
          "permanently deleted. Choose \"No\" to keep the macro.") != mrYes)
    return;
  const std::string file = MacroFile(name);
  // A macro that was never recorded has no file, and then only its row goes. An existing file is
  // deleted first, so a failure keeps the row.
  if (FileExists(file) && !DeleteFile(file)) {
    Dialogs().ShowError("Cannot delete macro", "The file \"" + file + "\" could not be deleted.", "");
    return;
  }
  // Deleting a QTreeWidgetItem also takes it out of its tree.
  delete FView->currentItem();
}

// While a name is edited its line edit has the keys, not the list.
bool TfrmMacroEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FView && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && OnDeleteMacro) {
    // Returning true keeps the key from the tree; with no OnDeleteMacro set, the key takes its
    // normal course.
    OnDeleteMacro();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vel::ide
