/*
 * Switches the details page between its buttons and a progress display, with each busy state
 * living as long as its object. TStateFactory makes a state, Show puts it on the page, and
 * SetProgress and SetStatusText feed it while the step runs. Destroying the state is what ends it:
 * the destructor reloads the installed data and sets the buttons from the result. States copy the
 * control pointers without owning them, so the controls must still exist when a state is
 * destroyed.
 */
#include "ide/packages/SnaplingStates.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QVariant>

#include "ide/common/QtText.h"

namespace vel::ide {

namespace {

constexpr const char* TagProperty = "tag";

// The table of these is indexed by state minus 1, so its order must follow TStateKind: state 2
// takes entry 1, "Installing...".
struct TStateDisplay {
  const char* Label;
  bool BarShown;
  bool Endless;
};

// By state 1 to 5.
constexpr TStateDisplay StateDisplays[] = {{"Downloading...", true, false},
                                           {"Installing...", true, true},
                                           {"Uninstalling...", true, true},
                                           {"Updatating...", true, false},
                                           {"Pending...", false, false}};

}  // namespace

bool& UpdateInProgress() {
  static bool inProgress = false;
  return inProgress;
}

void TStateControls::ShowState(int state) const {
  // These five controls are required and nothing changes if one is missing; the example button and
  // the progress group are optional.
  if (!ActionButton || !BuyButton || !Progress || !ProgressLabel || !UpdateButton) return;
  if (state == 0) {
    if (OpenExampleButton) OpenExampleButton->show();
    BuyButton->show();
    ActionButton->show();
    Progress->hide();
    ProgressLabel->hide();
    ProgressLabel->clear();
    if (ProgressGroup) ProgressGroup->hide();
    return;
  }
  if (state < 1 || state > 5) return;
  const TStateDisplay& display = StateDisplays[state - 1];
  if (OpenExampleButton) OpenExampleButton->hide();
  BuyButton->hide();
  ActionButton->hide();
  if (ProgressGroup) ProgressGroup->show();
  // A range of 0 to 0 makes QProgressBar show an endless busy animation, for steps that report no
  // percentage.
  Progress->setRange(0, display.Endless ? 0 : 100);
  Progress->setValue(0);
  Progress->setVisible(display.BarShown);
  ProgressLabel->setText(display.Label);
  ProgressLabel->show();
}

// The tag is a dynamic property; a button that never got one reads as 0.
int TStateControls::Tag(const QAbstractButton& button) { return button.property(TagProperty).toInt(); }

void TStateControls::SetTag(QAbstractButton& button, int tag) { button.setProperty(TagProperty, tag); }

// Works from the tag, so SetTag has to come first. With any tag other than the two known ones the
// button turns dark and keeps its text.
void TStateControls::StyleButton(QAbstractButton& button) {
  const int tag = Tag(button);
  const bool uninstall = tag == UninstallTag;
  button.setStyleSheet(uninstall ? "QAbstractButton { border: 1px solid #242424; border-radius: 0; color: black; "
                                   "background: white; padding: 3px 10px; }"
                                 : "QAbstractButton { border: 1px solid #242424; border-radius: 0; color: white; "
                                   "background: #676767; padding: 3px 10px; }"
                                   "QAbstractButton:hover { border-color: #676767; background: #242424; }");
  if (tag == UninstallTag) button.setText("Uninstall");
  if (tag == InstallTag) button.setText("Install");
}

TSnaplingState::TSnaplingState(int kind, const TStateControls& controls, ISnaplingModel package)
    : FKind(kind), FControls(controls), FModel(std::move(package)) {
  if (FKind == skUpdate) UpdateInProgress() = true;
}

// A download or pending state changes nothing when it ends, nor does a state without a package.
TSnaplingState::~TSnaplingState() {
  if (!FModel) return;
  switch (FKind) {
    case skInstall:
    case skUninstall:
      FModel->LoadInstalled();
      if (FControls.ActionButton) {
        // What the step left installed, not what it meant to do: a failed install still offers "Install".
        TStateControls::SetTag(*FControls.ActionButton,
                               FModel->GetInstalledName().empty() ? InstallTag : UninstallTag);
        TStateControls::StyleButton(*FControls.ActionButton);
      }
      break;
    case skUpdate:
      FModel->LoadInstalled();
      if (FControls.UpdateButton) FControls.UpdateButton->hide();
      break;
    default: break;
  }
}

void TSnaplingState::SetProgress(int position) {
  if (FKind == skDownload && FControls.Progress) FControls.Progress->setValue(position);
}

// While downloading, "45%" becomes "Downloading 45%". For a failed install the given text is
// replaced by a fixed one and the bar is hidden; in other cases the call has no effect.
void TSnaplingState::SetStatusText(const std::string& text) {
  if (!FControls.ProgressLabel) return;
  if (FKind == skDownload) {
    FControls.ProgressLabel->setText(ToQ("Downloading " + text));
  } else if (FKind == skInstall && FModel && FModel->GetInstallFailed()) {
    FControls.ProgressLabel->setText("Install package failed. Wrong package file.");
    FControls.ProgressLabel->show();
    if (FControls.Progress) FControls.Progress->hide();
  }
}

void TSnaplingState::Show() {
  // An update leaves the page's other buttons usable and does not go through ShowState.
  if (FKind == skUpdate) {
    if (FControls.UpdateButton) FControls.UpdateButton->hide();
    return;
  }
  FControls.ShowState(FKind);
}

std::unique_ptr<TSnaplingState> TStateFactory::CreateState(int kind, const TStateControls& controls,
                                                           ISnaplingModel package) {
  if (kind < skDownload || kind > skPending) return nullptr;
  return std::make_unique<TSnaplingState>(kind, controls, std::move(package));
}

}  // namespace vel::ide
