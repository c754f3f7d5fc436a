// The main window's open-files window and macro list, each docked on its own ("Files",
// "Macros"): the files window follows the editors, the macro list the folder "Macros" and the
// macro actions.
#pragma once

#include <QObject>
#include <functional>
#include <string>

class QDockWidget;

namespace vel::ide {

class TfrmEditor;
class TfrmFiles;
class TfrmMacroEditor;
class TfrmMain;
class TMainFiles;

class TMainSideWindows final : public QObject {
 public:
  TMainSideWindows(TfrmMain& main, TMainFiles& files);
  ~TMainSideWindows() override;
  TMainSideWindows(const TMainSideWindows&) = delete;
  TMainSideWindows& operator=(const TMainSideWindows&) = delete;

  TfrmFiles& FilesWindow() const { return *FFilesWindow; }
  TfrmMacroEditor& MacroEditor() const { return *FMacroEditor; }
  QDockWidget* FilesDock() const { return FFilesDock; }
  QDockWidget* MacrosDock() const { return FMacrosDock; }

 private:
  TMainFiles& FFiles;
  QDockWidget* FFilesDock = nullptr;  // children of the main window
  QDockWidget* FMacrosDock = nullptr;
  TfrmFiles* FFilesWindow = nullptr;        // child of its dock
  TfrmMacroEditor* FMacroEditor = nullptr;  // child of its dock
  // The editor hooks as they were before this object chained into them.
  std::function<void(TfrmEditor&editor)> FPreviousOpened, FPreviousClosing;
  std::function<void(const std::string& from, const std::string& to)> FPreviousRenamed;
};

}  // namespace vel::ide
