// The main window's active comments editor and interrupt assistant: their actions, the editors'
// events over active comments, and the project manager's calls into both windows.
#pragma once

#include <QObject>
#include <functional>
#include <string>

class QUrl;

namespace vel::ide {

class TfrmActiveLinks;
class TfrmEditor;
class TfrmInterruptAssistant;
class TfrmMain;
class TMainFiles;
class TMainProjects;

class TMainActiveComments final : public QObject {
 public:
  TMainActiveComments(TfrmMain& main, TMainFiles& files, TMainProjects& projects);
  ~TMainActiveComments() override;
  TMainActiveComments(const TMainActiveComments&) = delete;
  TMainActiveComments& operator=(const TMainActiveComments&) = delete;

  // Created on first use, kept until the main window goes.
  TfrmActiveLinks& ActiveLinks();
  TfrmInterruptAssistant& InterruptAssistant() const { return *FAssistant; }

  void actActiveCommentEditorExecute();
  void actInterruptAssistantExecute();

  // Opens the web addresses and files of active comments; the desktop's handler when unset.
  std::function<void(const QUrl& url)> OpenUrl;
  // Whether the Edit Project dialog shows the PIC18 interrupt-mode choice; unset, the active
  // project's vector mode answers.
  std::function<bool()> InterruptModeVisible;

 private:
  void CreateActions();
  void WireEditor(TfrmEditor& editor);
  void AddExistingFile(const std::string& folderCaption);

  TfrmMain& FMain;
  TMainFiles& FFiles;
  TMainProjects& FProjects;
  TfrmInterruptAssistant* FAssistant = nullptr;  // child of the main window
  TfrmActiveLinks* FActiveLinks = nullptr;       // child of the main window, made on first use
  std::function<void(TfrmEditor& editor)> FPreviousEditorOpened;
};

}  // namespace vel::ide
