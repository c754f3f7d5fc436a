/*
 * Steers the settings windows. Commands from the windows and the dialog arrive in the Handle
 * methods, which change the model or its board and tell the observers through NotifyCommand; the
 * Send methods instead start a further command that passes through the Handle methods again.
 * Snapshots are taken as the windows are shown. An OK runs through CanApplyBoard and ApplyEdit,
 * while a cancel, a refusal or a pattern that fails to load ends in RestoreSnapshots. The wizard
 * first saves its pattern to a file and then has it selected like any other.
 */
#include "designer/options/VistelOptionsController.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <pugixml.hpp>
#include <string_view>

#include "designer/commands/CommandNames.h"
#include "designer/core/DesignerControllers.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/BoardDefinitionFiles.h"
#include "designer/hardware/Controllers.h"
#include "designer/options/EditProjectPage.h"
#include "designer/options/OptionsInputs.h"
#include "designer/options/PatternWizard.h"
#include "designer/options/ProjectVistelMemento.h"
#include "designer/options/VistelOptionsForm.h"
#include "designer/options/VistelOptionsModel.h"
#include "designer/options/VistelOptionsTabs.h"
#include "designer/project/ProjectVistel.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/projects/Configs.h"
#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace vel::designer {

using ide::FromQ;

namespace {

// Commands the model passes on to the windows as they came.
constexpr std::array<std::string_view, 15> NotifiedObjectCommands{
    cmdPresetEnabledClick,
    cmdSizeCBHasChanged,
    cmdOptionsPagerIndexHasChanged,
    cmdReassignBoardCB,
    cmdSpinEditChanged,
    cmdFT800ProjectChange,
    cmdVistelCancelWizard,
    cmdVistelOptionsHasChanged,
    cmdShowConfigsForm,
    cmdGetListOfDisplaySizes,
    cmdSendDevicesToBoard,
    cmdSendSchemesToBoard,
    cmdShowVistelOptionsForm,
    cmdBoardWizardBackButtonClick,
    cmdRequireVistelOptionsTabsFormForVistelOptions,
};
// The page fill commands, passed on with the model's board.
constexpr std::array<std::string_view, 5> LoadPageCommands{
    cmdLoadFT8xxTFTParametersToTabsForm,  cmdLoadFT8xxTPParametersToTabsForm,
    cmdLoadDefaultTPParametersToTabsForm, cmdLoadSTMPE610TPParametersToTabsForm,
    cmdLoadTSC2006TPParametersToTabsForm,
};
// These go out with their text and an empty object, so an observer must read the string parameter.
constexpr std::array<std::string_view, 8> NotifiedStringCommands{
    cmdSendDeviceListToVistelOptions,
    cmdSendDeviceClockToVistelOptions,
    cmdSetActiveCBIsClicked,
    cmdTouchPanelEnabledClick,
    cmdOnePixelSpaceClick,
    cmdEditProjectOkSuccess,
    cmdSendSchemeNameToUnConfigs,
    cmdSendDeviceNameToConfigsForm,
};

bool IsOneOf(std::string_view name, const auto& names) {
  for (std::string_view candidate : names)
    if (candidate == name) return true;
  return false;
}

}  // namespace

TVistelOptionsController::TVistelOptionsController(std::string programFolder)
    : FProgramFolder(std::move(programFolder)), FModel(std::make_unique<TVistelOptionsModel>()) {
  OptionsModified() = false;
  FTabs = new TfrmVistelOptionsTabs(*this, *FModel);
  FOptionsForm = new TfrmVistelOptions(*this);
  FWizard = new TfrmPatternWizard(*this);
  FOptionsSnapshot = std::make_unique<TProjectVistelMemento>(FOptionsForm, FOptionsForm->Inputs());
  FTabsSnapshot = std::make_unique<TProjectVistelMemento>(FTabs, FTabs->Inputs());
  // The wizard frame has no inputs of its own to record. The memento keeps a reference to its
  // registry, so the empty one is static and outlives it.
  static const TInputRegistry NoInputs;
  FWizardSnapshot = std::make_unique<TProjectVistelMemento>(FWizard, NoInputs);
  FModel->Attach(FOptionsForm);
  FModel->Attach(FTabs);
  FModel->Attach(FWizard);
}

TVistelOptionsController::~TVistelOptionsController() {
  // The page goes first: its destructor clears dialog hooks that would otherwise call into this
  // controller and its model.
  FEditProjectPage.reset();
  // A window that has become the child of another is freed together with it; its pointer then
  // reads null, and deleting null does nothing.
  delete FWizard.data();
  delete FOptionsForm.data();
  delete FTabs.data();
}

TfrmVistelOptions* TVistelOptionsController::OptionsForm() const {
  return FOptionsForm;
}

TfrmVistelOptionsTabs* TVistelOptionsController::Tabs() const {
  return FTabs;
}

TfrmPatternWizard* TVistelOptionsController::Wizard() const {
  return FWizard;
}

void TVistelOptionsController::AttachEditProjectDialog(ide::TfrmConfigs& dialog,
                                                       std::function<void(bool regenerate)> okSuccess) {
  FEditProjectPage = std::make_unique<TEditProjectDesignerPage>(dialog, *this);
  FEditProjectPage->EditProjectOkSuccess = std::move(okSuccess);
}

std::string TVistelOptionsController::BoardFile(const std::string& patternName) const {
  return BoardDefinitionFile(patternName);
}

// The pattern selector going back loads no pattern file: the project takes back its own board,
// device and clock, and the windows show that board.
void TVistelOptionsController::RestoreSnapshots() {
  // Writing the selectors back fires their change signals. While this flag is set BoardChanged
  // returns at once, so no pattern file is loaded over the project's board.
  FRestoring = true;
  FOptionsSnapshot->Restore();
  FTabsSnapshot->Restore();
  FWizardSnapshot->Restore();
  FRestoring = false;
  TVistelOptionsModel& model = *FModel;
  if (model.Project == nullptr || model.Board == nullptr || !FProjectSnapshot.Restore(*model.Project)) return;
  // Goes straight to the observers: sent as a string command, the same name would reach
  // BoardChanged and load the pattern's file over the board just restored.
  model.NotifyCommand(cmdBoardCBChanged, TObjParam(model.Board));
  SendStringCommand(cmdRequestForUpdateUnConfigsForm, model.Board->Name);
}

void TVistelOptionsController::HandleObjectCommand(std::string_view name, const TObjParam& object) {
  TVistelOptionsModel& model = *FModel;
  // This is the board from before the command. The branch that sets a new project reads
  // model.Board again, as SetProject may have changed it.
  TBoard* board = model.Board;
  if (name == cmdRequireVistelOptionsForm) {
    // The settings window is announced before the tabs; the dialog's page docks it on this
    // command.
    SendObjectCommand(cmdShowVistelOptionsForm, TObjParam(static_cast<QWidget*>(FOptionsForm.data())));
    SendObjectCommand(cmdRequireVistelOptionsTabsFormForVistelOptions,
                      TObjParam(static_cast<QWidget*>(FTabs.data())));
  } else if (name == cmdEditProjectCancelButton) {
    // Set ahead of the restore, which leaves this flag alone, so the windows already find it true
    // when they are told of the restored board.
    if (board != nullptr) board->KeepLoadedConnections = true;
    RestoreSnapshots();
    for (QWidget* window : {static_cast<QWidget*>(FOptionsForm.data()), static_cast<QWidget*>(FTabs.data()),
                            static_cast<QWidget*>(FWizard.data())})
      if (window != nullptr) window->hide();
  } else if (name == cmdVistelOptionsFormShow) {
    // Shown again after the pattern wizard, the settings keep what the edit started from.
    if (FReturningFromWizard && FOptionsSnapshotTaken) return;
    // The inputs and the project are recorded together, so a later restore brings both back to the
    // same moment.
    FOptionsSnapshot->Take();
    FOptionsSnapshotTaken = true;
    if (model.Project != nullptr) FProjectSnapshot.Take(*model.Project);
  } else if (name == cmdVistelOptionsTabsShow) {
    FTabsSnapshot->Take();
  } else if (name == cmdVistelOptionsWizard) {
    FWizardSnapshot->Take();
  } else if (name == cmdGetBoardDefs) {
    // The list lives only until this branch ends, so an observer has to copy the names it wants to
    // keep.
    const std::unique_ptr<TStringList> names = GetBoardDefinitionFiles(FProgramFolder);
    model.NotifyCommand(name, TObjParam(names.get()));
  } else if (name == cmdSendVistelProjectObject) {
    model.SetProject(object.As<TProjectVistel>());
    if (model.Board == nullptr) return;
    model.NotifyCommand(cmdSendBoardDefObject, TObjParam(model.Board));
    // Both flags travel as text, "-1" for on and "0" for off.
    model.NotifyCommand(cmdTouchPanelEnabledClick, {}, model.TouchPanelEnabled ? "-1" : "0");
    model.NotifyCommand(cmdOnePixelSpaceClick, {}, model.OnePixelSpace ? "-1" : "0");
  } else if (name == cmdControllerCBHasChanged || name == cmdTPcontrollerCBHasChanged) {
    const auto* selector = qobject_cast<const QComboBox*>(object.As<QObject>());
    if (board == nullptr || selector == nullptr) return;
    const std::string text = FromQ(selector->currentText());
    if (name == cmdControllerCBHasChanged) {
      // The display controller is looked up even for an empty text, whereas an empty touch
      // selector leaves the board's touch controller as it was.
      board->DisplayController = board->Controllers().FindDisplayController(text);
    } else if (!text.empty()) {
      board->TouchController = board->Controllers().FindTouchController(text);
    }
    model.NotifyCommand(name, TObjParam(board));
  } else if (name == cmdRequireVistelOptionsTabsFormForPatternWizardForm) {
    if (board != nullptr) board->KeepLoadedConnections = true;
    model.NotifyCommand(name, object);
  } else if (name == cmdExternalMemoryEnabled || name == cmdActionExternalMemoryEnabled ||
             name == cmdInternalMemoryEnabled) {
    if (name == cmdActionExternalMemoryEnabled) FTabs->Externally->setChecked(true);
    // True for cmdInternalMemoryEnabled alone; both external commands clear it.
    if (board != nullptr) board->ExtMem.ResourcesInCode = name == cmdInternalMemoryEnabled;
    model.NotifyCommand(name, object);
  } else if (name == cmdNewHwPatternFromScratch || name == cmdNewHwPatternFromExistingOne) {
    FEditingExistingPattern = name == cmdNewHwPatternFromExistingOne;
    model.NotifyCommand(name, object);
    // Starting from an existing pattern loads the selected one again, so the pages begin with its
    // values; starting from scratch loads nothing here.
    if (FEditingExistingPattern) SendStringCommand(cmdBoardCBChanged, FOptionsForm->SelectedPattern());
  } else if (name == cmdAskForEditProjectOk) {
    // The check comes before anything is written. A refusal uses the command that restores the
    // snapshots, so the edit ends as a cancelled one would, but with the windows told why.
    if (CanApplyBoard(FOptionsForm->SelectedPattern()))
      SendCommand(cmdEditProjectOkButton);
    else
      SendCommand(cmdChangingFromFT8xxBoardDefToNonFT8xxBoardDefNotAllowed);
  } else if (name == cmdErrorLoadingBoardDef) {
    SendCommand(cmdChangingFromFT8xxBoardDefToNonFT8xxBoardDefNotAllowed);
  } else if (name == cmdEditProjectOkButton) {
    ApplyEdit();
  } else if (name == cmdChangingFromFT8xxBoardDefToNonFT8xxBoardDefNotAllowed) {
    RestoreSnapshots();
    model.NotifyCommand(name, object);
  } else if (name == cmdShowNewBoardWizard) {
    // When the wizard is opened by its button, this holds only while the show command is handled:
    // the tabs command sent right after it sets the flag to true again.
    if (board != nullptr) board->KeepLoadedConnections = false;
    model.WizardActive = true;
    model.NotifyCommand(name, object);
  } else if (name == cmdHideNewBoardWizard) {
    model.WizardActive = false;
    // Set just for the duration of the notification. A cmdVistelOptionsFormShow arriving meanwhile
    // keeps the first snapshot: an edit begun on pattern A that makes pattern B in the wizard can
    // still be cancelled back to A.
    FReturningFromWizard = true;
    model.NotifyCommand(name, object);
    FReturningFromWizard = false;
  } else if (name == cmdBoardWizardNextButtonClick) {
    WizardNext(object);
  } else if (name == cmdOnShowPatternWizardButtonClick) {
    SendObjectCommand(cmdShowNewBoardWizard, TObjParam(static_cast<QWidget*>(FWizard.data())));
    SendObjectCommand(cmdRequireVistelOptionsTabsFormForPatternWizardForm,
                      TObjParam(static_cast<QWidget*>(FTabs.data())));
    SendObjectCommand(cmdReassignBoardCB, TObjParam(static_cast<QObject*>(FOptionsForm->BoardCB)));
  } else if (name == cmdCancelNewBoardWizard) {
    SendObjectCommand(cmdHideNewBoardWizard, TObjParam(static_cast<QWidget*>(FWizard.data())));
    // Controller selectors changed in the wizard have written to the model's board, so the
    // selected pattern is loaded again before the tabs return to the settings window.
    SendStringCommand(cmdBoardCBChanged, FOptionsForm->SelectedPattern());
    SendObjectCommand(cmdRequireVistelOptionsTabsFormForVistelOptions,
                      TObjParam(static_cast<QWidget*>(FTabs.data())));
    SendCommand(cmdVistelCancelWizard);
  } else if (name == cmdNewBoardWizardFinish) {
    FinishWizard();
  } else if (name == cmdLocateExtMemoryResources) {
    FTabs->LocateResourceFile();
  } else if (name == cmdGetListOfDisplayControllers || name == cmdGetListOfTPControllers) {
    if (board == nullptr) return;
    // Observers get a copy that ends with this branch, so they cannot alter the board's own list
    // and must not keep the pointer.
    TStringList list;
    list.Assign(name == cmdGetListOfDisplayControllers ? board->Controllers().DisplayList()
                                                       : board->Controllers().TouchList());
    model.NotifyCommand(name, TObjParam(&list));
  } else if (IsOneOf(name, LoadPageCommands)) {
    // The sender's object is dropped in favour of the model's board, which is null when the model
    // has none.
    model.NotifyCommand(name, TObjParam(board));
  } else if (IsOneOf(name, NotifiedObjectCommands)) {
    model.NotifyCommand(name, object);
  }
}

void TVistelOptionsController::HandleStringCommand(std::string_view name, const std::string& text) {
  if (name == cmdBoardCBChanged) {
    BoardChanged(text);
  } else if (name == cmdRequestForUpdateUnConfigsForm) {
    // The text is not used: the dialog is given the board the model holds now. After a failed load
    // that is the restored board, not the pattern named in the command.
    FModel->NotifyCommand(cmdUpdateUnConfigsForm, TObjParam(FModel->Board));
  } else if (name == cmdNewBoardNameEditBox) {
    if (FModel->Board != nullptr) FModel->Board->Name = text;
  } else if (IsOneOf(name, NotifiedStringCommands)) {
    FModel->NotifyCommand(name, {}, text);
  }
}

void TVistelOptionsController::HandleIntegerCommand(std::string_view name, int32_t value) {
  if (name == cmdUpdateControlsStyleAndColors) {
    FModel->NotifyCommand(name, {}, {}, value);
  } else if (name == cmdPatternWizardLBClick) {
    FTabs->Pager->setCurrentIndex(value > 6 ? value : value - 3);
  }
}

void TVistelOptionsController::BoardChanged(const std::string& patternName) {
  // Reached when a snapshot is writing the pattern selector back; RestoreSnapshots itself
  // announces the board afterwards.
  if (FRestoring) return;
  if (FModel->LoadBoard(BoardFile(patternName)))
    FModel->NotifyCommand(cmdBoardCBChanged, TObjParam(FModel->Board));
  else
    SendCommand(cmdErrorLoadingBoardDef);
  SendCommand(cmdVistelOptionsHasChanged);
  OptionsModified() = true;
  // The device and clock go to the dialog before the scheme. The page shows the board's clock
  // again after the scheme, so the pattern's clock is the one that remains.
  SendStringCommand(cmdRequestForUpdateUnConfigsForm, patternName);
  // Without a scheme list there is no scheme to load.
  const std::string scheme = FromQ(FTabs->SchemeCB->currentText());
  if (!scheme.empty()) SendStringCommand(cmdSendSchemeNameToUnConfigs, scheme);
}

bool TVistelOptionsController::CanApplyBoard(const std::string& newPatternName) {
  // With no project, no board, no snapshot, no selected name or an unchanged name there is no
  // switch to judge, and the edit may go on.
  if (FModel->Project == nullptr || FModel->Board == nullptr || !FOptionsSnapshotTaken ||
      newPatternName.empty() || newPatternName == FOptionsSnapshot->PatternName())
    return true;
  // Remembered for ApplyEdit, which then also sends the command that updates the look of the
  // controls.
  FPatternSwitched = true;
  TBoard previous;
  // The earlier pattern is judged by its file, because choosing the new one has already loaded
  // over the model's board.
  const std::string previousFile = BoardFile(FOptionsSnapshot->PatternName());
  if (FileExists(previousFile)) previous.LoadFromFile(previousFile);
  const bool wasEve = previous.IsEveDisplay();
  const bool isEve = FModel->Board->IsEveDisplay();
  bool result = true;
  if (!wasEve && isEve) {
    // The question is titled with the command's name.
    result = ide::Dialogs().AskAddRemove(
                 cmdFT800ProjectChange,
                 "You are about to switch to FT800 controller type project. Please notice "
                 "that some of the properties of objects will be changed or lost. Are you "
                 "sure you want to continue?",
                 "These changes are permanent. You will not be able to revert the changes.") == ide::mrYes;
  } else if (wasEve && !isEve) {
    ShowEveSwitchRefused();
    result = false;
  }
  // Between two EVE patterns the controls need no new look, so the update is called off.
  if (wasEve && isEve) FPatternSwitched = false;
  return result;
}

// Returns true when the name must not be used, after taking the user back to the name page. False
// means the file does not exist or the user agreed to replace it.
bool TVistelOptionsController::CheckPatternOverwrite(const std::string& fileName) {
  if (!FileExists(fileName)) return false;
  pugi::xml_document document;
  document.load_file(ResolvePathCase(fileName).c_str());
  // A file that cannot be parsed yields an empty BOARD_TYPE, so it counts as a user pattern and
  // leads to the question below.
  const bool system = SameText(document.document_element().child("BOARD_TYPE").text().get(), "SYSTEM");
  if (system) {
    ide::Dialogs().ShowError("System pattern override",
                             "Pattern name you've choosen is already taken by system pattern.",
                             "Please choose another pattern name");
    FTabs->Pager->setCurrentIndex(opPatternWizzard);
    return true;
  }
  const std::string name = ChangeFileExt(ExtractFileName(fileName), "");
  if (ide::Dialogs().AskAddRemove(
          "Override pattern name",
          "Pattern with \"" + name + "\" already exists. Do you want to override it?",
          "NOTE: If you choose \"Yes\" you will override existing pattern definiton with no "
          "posiblity of undo") == ide::mrYes)
    return false;
  FTabs->Pager->setCurrentIndex(opPatternWizzard);
  return true;
}

void TVistelOptionsController::WizardNext(const TObjParam& button) {
  const auto* push = qobject_cast<const QPushButton*>(button.As<QObject>());
  // The frame writes "Finish" on the last page. Ampersands are removed because button texts may
  // mark a shortcut, as in "&Next"; an object that is no push button counts as Next.
  const bool finish = push != nullptr && SameText(StringReplaceAll(FromQ(push->text()), "&", ""), "Finish");
  if (!finish) {
    // Only the name page is checked before moving on; the other pages' values are converted when
    // the wizard finishes.
    if (FTabs->Pager->currentIndex() != opPatternWizzard) {
      FModel->NotifyCommand(cmdBoardWizardNextButtonClick, button);
      return;
    }
    const std::string name = FromQ(FTabs->PatternNameEdit->text());
    if (!IsValidPatternName(name)) {
      ide::Dialogs().ShowError("Invalid name", "Hardware pattern name is invalid.",
                               "Name must start with a letter or underscore.\n"
                               "Name cannot contain spaces.\n"
                               "Name cannot start with the letters xml.\n"
                               "Name can contain letters, digits, hyphens, underscores, and periods.");
      return;
    }
    // Without the notification the wizard stays on the name page, so another name can be entered.
    if (!CheckPatternOverwrite(BoardFile(name))) FModel->NotifyCommand(cmdBoardWizardNextButtonClick, button);
    return;
  }
  // The pages are written into a board of its own, so a value that fails to convert or a file that
  // cannot be saved leaves the model's board untouched.
  TBoard pattern;
  if (FModel->Project != nullptr)
    pattern.SetArchitecture(FModel->Project->CompilerTitle, pattern.DefaultDevice);
  try {
    FTabs->ApplyPages(pattern, true, {});
  } catch (const EConvertError& error) {
    ide::Dialogs().ShowError("Invalid value", error.what(), "");
    return;
  }
  // An empty result means that the pattern was not written. As after a bad value, returning here
  // withholds the finish command, so the wizard stays open with its entries.
  if (SaveBoardDefinition(pattern).empty()) {
    ide::Dialogs().ShowError("Pattern not saved",
                             "The pattern \"" + pattern.Name + "\" could not be written.",
                             BoardFile(pattern.Name));
    return;
  }
  SendCommand(cmdNewBoardWizardFinish);
}

void TVistelOptionsController::FinishWizard() {
  // Showing the wizard cleared this flag, so it is set again for ApplyEdit to report a changed
  // edit.
  OptionsModified() = true;
  const std::string name = FromQ(FTabs->PatternNameEdit->text());
  SendObjectCommand(cmdHideNewBoardWizard, TObjParam(static_cast<QWidget*>(FWizard.data())));
  SendObjectCommand(cmdRequireVistelOptionsTabsFormForVistelOptions,
                    TObjParam(static_cast<QWidget*>(FTabs.data())));
  // The file is new, so the selector's names must be read again before the pattern can be found
  // among them.
  SendCommand(cmdGetBoardDefs);
  QComboBox* patterns = FOptionsForm->BoardCB;
  const int index = patterns->findText(ide::ToQ(name), Qt::MatchFixedString);
  // Setting the index a combo box already has fires no signal. When the wizard has overwritten the
  // selected pattern, the load is therefore requested by hand; otherwise the change of selection
  // starts it.
  if (index == patterns->currentIndex())
    SendStringCommand(cmdBoardCBChanged, name);
  else
    patterns->setCurrentIndex(index);
}

void TVistelOptionsController::ApplyEdit() {
  TVistelOptionsModel& model = *FModel;
  if (model.Project == nullptr || model.Board == nullptr) return;
  try {
    FTabs->ApplyPages(*model.Board, false, FOptionsForm->SelectedPattern());
  } catch (const EConvertError& error) {
    ide::Dialogs().ShowError("Invalid value", error.what(), "");
    // The pages may have been written in part when the conversion failed, so the edit is refused,
    // which puts the project's recorded board back.
    SendCommand(cmdChangingFromFT8xxBoardDefToNonFT8xxBoardDefNotAllowed);
    return;
  }
  model.Project->TouchPanelEnabled = model.TouchPanelEnabled;
  // The page answers this by giving the project the dialog's device and clock and then calling the
  // main window's callback, with true when the options were modified.
  SendStringCommand(cmdEditProjectOkSuccess, OptionsModified() ? "True" : "False");
  if (FPatternSwitched) {
    // Cleared before sending, so that one switch updates the controls once.
    FPatternSwitched = false;
    SendCommand(cmdUpdateControlsLookWhenSwitchingFromNONFt800ToFt800ProjectType);
  }
}

void InstallVistelOptionsController(std::string programFolder, ide::TfrmConfigs* dialog,
                                    std::function<void(bool regenerate)> okSuccess) {
  // The factory runs later, when a controller is wanted, and the dialog may be gone by then. The
  // QPointer shows this, and the controller is then made without a dialog page.
  QPointer<ide::TfrmConfigs> host = dialog;
  SetDesignerControllerFactory(TDesignerControllerKind::Options, [programFolder, host, okSuccess] {
    auto controller = std::make_unique<TVistelOptionsController>(programFolder);
    if (!host.isNull()) controller->AttachEditProjectDialog(*host, okSuccess);
    return controller;
  });
}

}  // namespace vel::designer
