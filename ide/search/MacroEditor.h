// TfrmMacroEditor: the docked list of the recorded macros, the files "*.mac" in the folder
// "Macros" beside the program, named without extension; a name edited in place renames the file.
// The macros are recordings of editor commands that play back as one undo step.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QsciMacro;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace vel::ide {

class TEditorControl;

// "Macro" + the smallest n from 1 to 1000 that none of the names has (compared without regard to
// case); empty when all are taken.
std::string NewMacroName(const std::vector<std::string>& names);

class TfrmMacroEditor final : public QWidget {
 public:
  explicit TfrmMacroEditor(QWidget* parent = nullptr);
  ~TfrmMacroEditor() override;

  // With its trailing "/"; set before the list is loaded.
  std::string ProgramFolder;
  void LoadMacroList();
  QTreeWidget* View() const { return FView; }
  void AddToolBarAction(QAction* action);
  // The Delete key while no name is being edited: the main window's "Delete Macro".
  std::function<void()> OnDeleteMacro;

  std::vector<std::string> Names() const;
  std::string SelectedName() const;  // empty when none is selected
  std::string MacroFile(const std::string& name) const { return MacroFolder() + name + ".mac"; }
  bool Recording() const { return !FRecording.isNull(); }

  void NewMacro();
  // False when recording could not start.
  bool StartRecording(TEditorControl& control);
  // Ends the recording and writes its file; false when the file could not be written or the
  // editor recorded was closed meanwhile.
  bool StopRecording();
  // Plays the selected macro into the control as one undo step; false when it has no recording.
  bool PlayMacro(TEditorControl& control);
  // Asks, then deletes the selected macro's file and entry; a file that cannot be deleted is
  // reported and the entry stays.
  void DeleteMacro();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string MacroFolder() const { return ProgramFolder + "Macros/"; }
  void AddRow(const std::string& name);
  // A name the file system takes inside the folder and no other macro has.
  bool IsFreeName(const std::string& name, const QTreeWidgetItem* item) const;
  void Renamed(QTreeWidgetItem* item);

  QToolBar* FToolBar = nullptr;
  QTreeWidget* FView = nullptr;
  bool FLoading = false;
  QPointer<QsciMacro> FRecording;  // a child of the text control recorded
  std::string FRecordingFile;
};

}  // namespace vel::ide
