// The macros: recordings of editor commands, one file "<name>.mac" each in the program's
// "Macros/" folder, listed in the macro editor window; a recording plays back as one undo step.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

class QListWidget;
class QsciMacro;

namespace vel::ide {

class TEditorControl;

// "Macro" + the smallest n from 1 to 1000 that none of the names has (compared without regard to
// case); empty when all are taken.
std::string NewMacroName(const std::vector<std::string>& names);

class TfrmMacros final : public QWidget {
 public:
  // `folder` with its trailing "/"; its ".mac" files are the list.
  TfrmMacros(std::string folder, QWidget* parent = nullptr);
  ~TfrmMacros() override;

  QListWidget* List() const { return FList; }
  std::vector<std::string> Names() const;
  std::string SelectedName() const;  // empty when none is selected
  std::string MacroFile(const std::string& name) const;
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

 private:
  std::string FFolder;
  QListWidget* FList = nullptr;
  QPointer<QsciMacro> FRecording;  // a child of the text control recorded
  std::string FRecordingFile;
};

}  // namespace vel::ide
