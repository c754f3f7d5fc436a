// TVistelOptionsController: the designer's project settings: owns the options model, the
// "Project Settings" window, the pages and the pattern wizard, turns their events into commands
// and carries out the commands of the edit-project dialog.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "designer/commands/Controller.h"
#include "designer/options/ProjectBoardSnapshot.h"

namespace vel::ide {
class TfrmConfigs;
}

namespace vel::designer {

class TEditProjectDesignerPage;
class TProjectVistelMemento;
class TVistelOptionsModel;
class TfrmPatternWizard;
class TfrmVistelOptions;
class TfrmVistelOptionsTabs;

class TVistelOptionsController final : public TController {
 public:
  // `programFolder` (with its trailing "/") holds "Board Defs".
  explicit TVistelOptionsController(std::string programFolder);
  ~TVistelOptionsController() override;

  TVistelOptionsModel& Model() const { return *FModel; }
  TfrmVistelOptions* OptionsForm() const;
  TfrmVistelOptionsTabs* Tabs() const;
  TfrmPatternWizard* Wizard() const;

  // True when the edit may be applied: the pattern is unchanged, or the move between EVE and
  // other patterns is allowed (a move to EVE after the user's Yes).
  bool CanApplyBoard(const std::string& newPatternName);
  // True when the wizard must stay on the name page: a system pattern of that file name, or a
  // user pattern the user does not want to overwrite.
  bool CheckPatternOverwrite(const std::string& fileName);
  bool EditingExistingPattern() const { return FEditingExistingPattern; }
  bool PatternSwitched() const { return FPatternSwitched; }
  // Places the settings on the Edit Project dialog's designer page for this controller's life;
  // `okSuccess` runs after an accepted edit (true: the settings changed).
  void AttachEditProjectDialog(ide::TfrmConfigs& dialog, std::function<void(bool regenerate)> okSuccess);

 protected:
  void HandleStringCommand(std::string_view name, const std::string& text) override;
  void HandleObjectCommand(std::string_view name, const TObjParam& object) override;
  void HandleIntegerCommand(std::string_view name, int32_t value) override;

 private:
  void RestoreSnapshots();
  void BoardChanged(const std::string& patternName);
  void WizardNext(const TObjParam& button);
  void FinishWizard();
  void ApplyEdit();
  std::string BoardFile(const std::string& patternName) const;

  std::string FProgramFolder;
  std::unique_ptr<TVistelOptionsModel> FModel;
  QPointer<TfrmVistelOptionsTabs> FTabs;
  QPointer<TfrmVistelOptions> FOptionsForm;
  QPointer<TfrmPatternWizard> FWizard;
  std::unique_ptr<TProjectVistelMemento> FOptionsSnapshot, FTabsSnapshot, FWizardSnapshot;
  TProjectBoardSnapshot FProjectSnapshot;
  std::unique_ptr<TEditProjectDesignerPage> FEditProjectPage;
  bool FOptionsSnapshotTaken = false;
  bool FEditingExistingPattern = false;
  bool FPatternSwitched = false;
  bool FRestoring = false;            // the windows' snapshots are being written back
  bool FReturningFromWizard = false;  // the settings take the wizard's place again
};

// Installs the factory that makes the options controller of the designer's controller set; with
// a dialog, each controller places its settings on that dialog's designer page.
void InstallVistelOptionsController(std::string programFolder, ide::TfrmConfigs* dialog = nullptr,
                                    std::function<void(bool regenerate)> okSuccess = {});

}  // namespace vel::designer
