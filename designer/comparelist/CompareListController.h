// TCompareListController: keeps the History of generated files in the project folder and, after
// every generation, merges the user's edits of the previous generation into the new one; files
// whose merge needs the user go to the compare list.
#pragma once

#include <QPointer>
#include <functional>
#include <string>

#include "designer/commands/Controller.h"
#include "designer/comparelist/CompareList.h"
#include "designer/core/Dialog.h"

namespace vel::designer {

class TSettingsController;

// What the controller asks of the environment; an unset hook answers false or does nothing.
struct TCompareListHost {
  std::function<bool()> BuildAll;         // the "Build All Projects" sequence runs
  std::function<bool()> ImportedProject;  // the project was just imported from an older format
  std::function<void(const std::string& line)> MessageLine;
  std::function<void(bool checked)> SetCompareListChecked;  // View > Compare List
  std::function<void()> ShowDesigner;
  // Shows a task dialog and returns the answer, with the verification box's state; unset: TDialog.
  std::function<int(const TDialogSetup& setup, bool& verified)> Ask;
};

// Copies "*.vrsc" and then "*.h" of the source folder into the target, replacing only older
// copies; throws when the target cannot be made.
bool CopyProjectSources(const std::string& source, const std::string& target);

class TCompareListController final : public TController {
 public:
  explicit TCompareListController(TCompareListHost host);
  ~TCompareListController() override;

  TfrmCompareList* Window() const { return FWindow; }

 protected:
  void HandleObjectCommand(std::string_view name, const TObjParam& object) override;

 private:
  bool MergeEnabled() const;
  // Before the generators run; stops the generation when History cannot be made or filled.
  void PrepareHistory();
  void MergeAfterGeneration();
  bool MergeGeneratedFiles();
  void AfterMerge(bool changed);
  void LoadEditorFromFile(const std::string& path);
  // A merge editor saved one of its panes: the merge goes on into the project's file.
  void MergeSaved(const std::string& path);
  int Ask(const TDialogSetup& setup, bool& verified);
  void Message(const std::string& line) const;
  void ShowCompareList();
  void UpdateViewAction();

  TCompareListHost FHost;
  TSettingsController* FSettings = nullptr;  // not owned
  TDialog FDialog;
  std::string FProjectName, FProjectFolder, FHistoryFolder;  // folders with their trailing "/"
  QPointer<TfrmCompareList> FWindow;                         // owned; a dock may hold it
};

// Installs the controller's factory in the designer's controller set.
void InstallCompareListController(TCompareListHost host);

}  // namespace vel::designer
