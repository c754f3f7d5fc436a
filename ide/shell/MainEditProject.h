// The main window's side of the Edit Project dialog: the dialog created once, kept in step with
// the active project and the device panel, and the project's words file written on save; and
// the target power options behind "Programmer/Debugger Options".
#pragma once

#include <functional>
#include <memory>

class QDialog;

namespace vel {
class TProject;
}

namespace vel::icd {
class TForm_Dbg;
}

namespace vel::ide {

class TfrmConfigs;
class TfrmPowerOptions;
class TfrmMain;

class TMainEditProject {
 public:
  explicit TMainEditProject(TfrmMain& main);
  ~TMainEditProject();
  TMainEditProject(const TMainEditProject&) = delete;
  TMainEditProject& operator=(const TMainEditProject&) = delete;

  TfrmConfigs& Form() const { return *FForm; }
  TfrmPowerOptions& PowerOptions() const { return *FPowerOptions; }
  // The power options for the active project; the programmer's arguments follow them.
  void RunPowerOptions();
  // The in-circuit-debugger control over the library beside the program, loaded on first use
  // and kept for the rest of the run.
  icd::TForm_Dbg& FormDbg();
  // Shows the dialog modally; its result. Tests answer the dialog here instead.
  std::function<int(QDialog& dialog)> ExecDialog;

 private:
  // The dialog's words for the active project it describes; a missing file of any other project
  // gets its device's defaults.
  void SaveConfigWords(TProject& project);
  void SyncConfigWords(TProject& project);

  TfrmMain& FMain;
  std::unique_ptr<TfrmConfigs> FForm;
  std::unique_ptr<TfrmPowerOptions> FPowerOptions;
  std::unique_ptr<icd::TForm_Dbg> FFormDbg;
};

}  // namespace vel::ide
