/*
 * Shows the macro files of one folder as a plain list and records, plays and deletes them through
 * the current row. The constructor reads the folder once; after that NewMacro and DeleteMacro
 * change the list themselves. The item text is the macro's name, and MacroFile turns it into the
 * path that recording, playing and deleting share. A recording runs from StartRecording to
 * StopRecording, with the recorder in FRecording and its target in FRecordingFile.
 */
#include "ide/search/Macros.h"

#include <Qsci/qscimacro.h>

#include <QApplication>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/editor/EditorControl.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

// Tries the numbers upward, so gaps are filled first: with "Macro1" and "Macro3" taken the result
// is "Macro2".
std::string NewMacroName(const std::vector<std::string>& names) {
  for (int n = 1; n <= 1000; ++n) {
    const std::string name = Joined("Macro", std::to_string(n));
    if (std::none_of(names.begin(), names.end(), [&](const std::string& s) { return SameText(s, name); }))
      return name;
  }
  return {};
}

TfrmMacros::TfrmMacros(std::string folder, QWidget* parent) : QWidget(parent), FFolder(std::move(folder)) {
  setWindowTitle("Macro Editor");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FList = new QListWidget(this);
  FList->setObjectName("MacroList");
  layout->addWidget(FList);
  std::vector<std::string> names;
  std::error_code error;
  // Uses FFolder because `folder` was moved from in the initializer list. A folder that cannot be
  // opened sets `error` and leaves the list empty. A subfolder named like a macro file is passed
  // over.
  for (const auto& entry : std::filesystem::directory_iterator(FFolder, error))
    if (entry.is_regular_file() && SameText(entry.path().extension().string(), ".mac"))
      names.push_back(entry.path().stem().string());
  // Compares bytes, so "Macro10" comes before "Macro2" and capitals before small letters.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) FList->addItem(ToQ(name));
}

TfrmMacros::~TfrmMacros() = default;

std::vector<std::string> TfrmMacros::Names() const {
  std::vector<std::string> names;
  for (int i = 0; i < FList->count(); ++i) names.push_back(FromQ(FList->item(i)->text()));
  return names;
}

std::string TfrmMacros::SelectedName() const {
  const QListWidgetItem* item = FList->currentItem();
  return item == nullptr ? std::string() : FromQ(item->text());
}

std::string TfrmMacros::MacroFile(const std::string& name) const {
  return FFolder + name + ".mac";
}

// Adds and selects a row without creating a file, so StartRecording can follow directly. When no
// name is left, nothing changes.
void TfrmMacros::NewMacro() {
  const std::string name = NewMacroName(Names());
  if (name.empty()) return;
  FList->addItem(ToQ(name));
  FList->setCurrentRow(FList->count() - 1);
}

bool TfrmMacros::StartRecording(TEditorControl& control) {
  const std::string name = SelectedName();
  if (name.empty() || Recording()) return false;
  // Kept apart from the selection, which may move to another row before StopRecording writes the
  // file.
  FRecordingFile = MacroFile(name);
  // Owned by the control: when the control goes, the recorder goes too and FRecording turns null.
  FRecording = new QsciMacro(&control);
  FRecording->startRecording();
  return true;
}

bool TfrmMacros::StopRecording() {
  if (!Recording()) return false;
  FRecording->endRecording();
  const std::string text = FromQ(FRecording->save());
  // Comes after save(), which needs the recorder, and sets Recording() back to false whether or
  // not the file can be written.
  delete FRecording.data();
  return ForceDirectories(FFolder) && WriteFileBytes(FRecordingFile, text);
}

bool TfrmMacros::PlayMacro(TEditorControl& control) {
  const std::string name = SelectedName();
  std::string text;
  if (name.empty() || !ReadFileBytes(MacroFile(name), text)) return false;
  QsciMacro macro(&control);
  if (!macro.load(ToQ(text))) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  control.setFocus();
  // Begin and end have to stay paired around play(), like the two cursor calls around them; they
  // make the whole macro one undo step.
  control.beginUndoAction();
  macro.play();
  control.endUndoAction();
  QApplication::restoreOverrideCursor();
  return true;
}

void TfrmMacros::DeleteMacro() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  const std::string quoted = "\"" + name + "\"?";
  if (Dialogs().AskAddRemove(
          "Delete " + quoted, "Do you want to delete " + quoted,
          "You are trying to delete existing macro. If you choose \"Yes\", the macro will be "
          "permanently deleted. Choose \"No\" to keep the macro.") != mrYes)
    return;
  const std::string file = MacroFile(name);
  // The row is removed only when the file is gone or never existed, so list and folder stay in
  // step after a failed delete.
  if (FileExists(file) && !DeleteFile(file)) {
    Dialogs().ShowError("Cannot delete macro", "The file \"" + file + "\" could not be deleted.", "");
    return;
  }
  delete FList->currentItem();
}

}  // namespace vel::ide
