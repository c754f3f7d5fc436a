// The busy states of the details page: what is going on with a package (download, install,
// uninstall, update, pending) shown with the page's buttons, progress bar and label.
#pragma once

#include <memory>
#include <string>

#include "ide/packages/SnaplingModel.h"

class QAbstractButton;
class QLabel;
class QProgressBar;
class QWidget;

namespace vel::ide {

// Set while a package update runs: the browser then moves no package between its trees.
bool& UpdateInProgress();

// The action button's tag: what a press does.
inline constexpr int InstallTag = 101;
inline constexpr int UninstallTag = 102;

// The details page's controls that the states switch; not owned.
struct TStateControls {
  QAbstractButton* ActionButton = nullptr;  // Install or Uninstall by its tag
  QAbstractButton* UpdateButton = nullptr;
  QAbstractButton* BuyButton = nullptr;
  QAbstractButton* OpenExampleButton = nullptr;
  QProgressBar* Progress = nullptr;
  QLabel* ProgressLabel = nullptr;
  QWidget* ProgressGroup = nullptr;

  // 0: the buttons; 1 to 5: the state's label and bar in place of the buttons.
  void ShowState(int state) const;
  // Square, dark; with tag 102 "Uninstall" on white, with tag 101 "Install".
  static void StyleButton(QAbstractButton& button);
  static int Tag(const QAbstractButton& button);
  static void SetTag(QAbstractButton& button, int tag);
};

enum TStateKind : int { skDownload = 1, skInstall = 2, skUninstall = 3, skUpdate = 4, skPending = 5 };

class TSnaplingState {
 public:
  // An update state sets UpdateInProgress.
  TSnaplingState(int kind, const TStateControls& controls, ISnaplingModel package);
  // Ends the state: install and uninstall reload the installed data and restyle the action
  // button, an update reloads and hides the Update button.
  ~TSnaplingState();
  TSnaplingState(const TSnaplingState&) = delete;
  TSnaplingState& operator=(const TSnaplingState&) = delete;

  void SetProgress(int position);
  void SetStatusText(const std::string& text);
  void Show();
  int GetId() const { return FModel ? FModel->GetId() : -1; }
  int GetKind() const { return FKind; }
  const ISnaplingModel& GetModel() const { return FModel; }
  // The package of the same id after a synchronisation.
  void SetModel(ISnaplingModel package) { FModel = std::move(package); }

 private:
  int FKind;
  TStateControls FControls;
  ISnaplingModel FModel;
};

class TStateFactory {
 public:
  // A state of the kind 1 to 5; none for any other.
  static std::unique_ptr<TSnaplingState> CreateState(int kind, const TStateControls& controls, ISnaplingModel package);
};

}  // namespace vel::ide
