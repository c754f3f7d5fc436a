#include "designer/options/VistelOptionsController.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <pugixml.hpp>
#include <string_view>

#include "designer/core/DesignerControllers.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/BoardDefinitionFiles.h"
#include "designer/hardware/Controllers.h"
#include "designer/options/OptionsInputs.h"
#include "designer/options/PatternWizard.h"
#include "designer/options/ProjectVistelMemento.h"
#include "designer/options/VistelOptionsForm.h"
#include "designer/options/VistelOptionsModel.h"
#include "designer/options/VistelOptionsTabs.h"
#include "designer/project/ProjectVistel.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace vel::designer {

using ide::FromQ;

namespace {

// Commands the model passes on to the windows as they came.
constexpr std::array<std::string_view, 15> NotifiedObjectCommands{
    "preset enabled click",
    "SizeCB has changed",
    "options pager index has changed",
    "reassign boardCB",
    "spin ecdit changed",
    "FT800 project change",
    "Vistel cancel wizad",
    "Vistel options has changed",
    "show configs form",
    "get list of display sizes",
    "send devices to board",
    "send schemes to board",
    "show VistelOptions form",
    "board wizard back button click",
    "reguire VistelOptionsTabs form for VistelOptions",
};
// The page fill commands, passed on with the model's board.
constexpr std::array<std::string_view, 5> LoadPageCommands{
    "load FT8xx TFT parameters to Tabs form",  "load FT8xx TP parameters to Tabs form",
    "load Default TP paramteres to Tabs Form", "load STMPE610 TP paramteres to Tabs Form",
    "load TSC2006 TP paramteres to Tabs Form",
};
constexpr std::array<std::string_view, 8> NotifiedStringCommands{
    "send device list to VistelOptions",
    "send device clock to VistelOptions",
    "set active CB is clicked",
    "touch panel enabled click",
    "one pixel space click",
    "edit project ok success",
    "send scheme name to unConfigs",
    "send device name to configs form",
};

bool IsOneOf(std::string_view name, const auto& names) {
  for (std::string_view candidate : names)
    if (candidate == name) return true;
  return false;
}

constexpr const char* EveChange = "FT800 project change";
constexpr const char* NotToEve =
    "You can not switch to another project type but FT800. If you still want to do that, please start a New "
    "Project.";
constexpr const char* AbortEdit = "changing from FT8xx board def to non FT8xx board def not alowed";

}  // namespace

TVistelOptionsController::TVistelOptionsController(std::string programFolder)
    : FProgramFolder(std::move(programFolder)), FModel(std::make_unique<TVistelOptionsModel>()) {
  OptionsModified() = false;
  FTabs = new TfrmVistelOptionsTabs(*this, *FModel);
  FOptionsForm = new TfrmVistelOptions(*this);
  FWizard = new TfrmPatternWizard(*this);
  FOptionsSnapshot = std::make_unique<TProjectVistelMemento>(FOptionsForm, FOptionsForm->Inputs());
  FTabsSnapshot = std::make_unique<TProjectVistelMemento>(FTabs, FTabs->Inputs());
  static const TInputRegistry NoInputs;
  FWizardSnapshot = std::make_unique<TProjectVistelMemento>(FWizard, NoInputs);
  FModel->Attach(FOptionsForm);
  FModel->Attach(FTabs);
  FModel->Attach(FWizard);
}

TVistelOptionsController::~TVistelOptionsController() {
  delete FWizard.data();
  delete FOptionsForm.data();
  delete FTabs.data();
}

std::string TVistelOptionsController::BoardFile(const std::string& patternName) const {
  return BoardDefinitionFolder() + patternName + ".XML";
}

void TVistelOptionsController::RestoreSnapshots() {
  FOptionsSnapshot->Restore();
  FTabsSnapshot->Restore();
  FWizardSnapshot->Restore();
}

void TVistelOptionsController::HandleObjectCommand(std::string_view name, const TObjParam& object) {
  TVistelOptionsModel& model = *FModel;
  TBoard* board = model.Board;
  if (name == "require VistelOptions form") {
    SendObjectCommand("show VistelOptions form", TObjParam(static_cast<QWidget*>(FOptionsForm.data())));
    SendObjectCommand("reguire VistelOptionsTabs form for VistelOptions",
                      TObjParam(static_cast<QWidget*>(FTabs.data())));
  } else if (name == "edit project cancel button") {
    if (board != nullptr) board->KeepLoadedConnections = true;
    RestoreSnapshots();
    for (QWidget* window : {static_cast<QWidget*>(FOptionsForm.data()), static_cast<QWidget*>(FTabs.data()),
                            static_cast<QWidget*>(FWizard.data())})
      if (window != nullptr) window->hide();
  } else if (name == "Vistel options form show") {
    FOptionsSnapshot->Take();
    FOptionsSnapshotTaken = true;
  } else if (name == "Vistel options tabs show") {
    FTabsSnapshot->Take();
  } else if (name == "Vistel options wizard") {
    FWizardSnapshot->Take();
  } else if (name == "get board defs") {
    const std::unique_ptr<TStringList> names = GetBoardDefinitionFiles(FProgramFolder);
    model.NotifyCommand(name, TObjParam(names.get()));
  } else if (name == "send vistel project object") {
    model.SetProject(object.As<TProjectVistel>());
    if (model.Board == nullptr) return;
    model.NotifyCommand("send boardDef object", TObjParam(model.Board));
    model.NotifyCommand("touch panel enabled click", {}, model.TouchPanelEnabled ? "-1" : "0");
    model.NotifyCommand("one pixel space click", {}, model.OnePixelSpace ? "-1" : "0");
  } else if (name == "controllerCB has changed" || name == "TPcontrollerCB has changed") {
    const auto* selector = qobject_cast<const QComboBox*>(object.As<QObject>());
    if (board == nullptr || selector == nullptr) return;
    const std::string text = FromQ(selector->currentText());
    if (name == "controllerCB has changed") {
      board->DisplayController = board->Controllers().FindDisplayController(text);
    } else if (!text.empty()) {
      board->TouchController = board->Controllers().FindTouchController(text);
    }
    model.NotifyCommand(name, TObjParam(board));
  } else if (name == "reguire VistelOptionsTabs form for PatternWizardForm") {
    if (board != nullptr) board->KeepLoadedConnections = true;
    model.NotifyCommand(name, object);
  } else if (name == "external memory enabled" || name == "action external memory enabled" ||
             name == "internal memory enabled") {
    if (name == "action external memory enabled") FTabs->Externally->setChecked(true);
    if (board != nullptr) board->ExtMem.ResourcesInCode = name == "internal memory enabled";
    model.NotifyCommand(name, object);
  } else if (name == "new hw pattern from strach" || name == "new hw pattern from existing one") {
    FEditingExistingPattern = name == "new hw pattern from existing one";
    model.NotifyCommand(name, object);
    if (FEditingExistingPattern) SendStringCommand("board CB changed", FOptionsForm->SelectedPattern());
  } else if (name == "ask for edit project ok") {
    if (CanApplyBoard(FOptionsForm->SelectedPattern()))
      SendCommand("edit project ok button");
    else
      SendCommand(AbortEdit);
  } else if (name == "error loading board def") {
    SendCommand(AbortEdit);
  } else if (name == "edit project ok button") {
    ApplyEdit();
  } else if (name == AbortEdit) {
    RestoreSnapshots();
    model.NotifyCommand(name, object);
  } else if (name == "show new board wizard") {
    if (board != nullptr) board->KeepLoadedConnections = false;
    model.WizardActive = true;
    model.NotifyCommand(name, object);
  } else if (name == "hide new board wizard") {
    model.WizardActive = false;
    model.NotifyCommand(name, object);
  } else if (name == "board wizard next button click") {
    WizardNext(object);
  } else if (name == "on show patter wizard button click") {
    SendObjectCommand("show new board wizard", TObjParam(static_cast<QWidget*>(FWizard.data())));
    SendObjectCommand("reguire VistelOptionsTabs form for PatternWizardForm",
                      TObjParam(static_cast<QWidget*>(FTabs.data())));
    SendObjectCommand("reassign boardCB", TObjParam(static_cast<QObject*>(FOptionsForm->BoardCB)));
  } else if (name == "Cancel new board wizard") {
    SendObjectCommand("hide new board wizard", TObjParam(static_cast<QWidget*>(FWizard.data())));
    SendStringCommand("board CB changed", FOptionsForm->SelectedPattern());
    SendObjectCommand("reguire VistelOptionsTabs form for VistelOptions",
                      TObjParam(static_cast<QWidget*>(FTabs.data())));
    SendCommand("Vistel cancel wizad");
  } else if (name == "new board wizard finish") {
    FinishWizard();
  } else if (name == "locate ext memory resources") {
    FTabs->LocateResourceFile();
  } else if (name == "get list of display controllers" || name == "get list of TP controllers") {
    if (board == nullptr) return;
    TStringList list;
    list.Assign(name == "get list of display controllers" ? board->Controllers().DisplayList()
                                                          : board->Controllers().TouchList());
    model.NotifyCommand(name, TObjParam(&list));
  } else if (IsOneOf(name, LoadPageCommands)) {
    model.NotifyCommand(name, TObjParam(board));
  } else if (IsOneOf(name, NotifiedObjectCommands)) {
    model.NotifyCommand(name, object);
  }
}

void TVistelOptionsController::HandleStringCommand(std::string_view name, const std::string& text) {
  if (name == "board CB changed") {
    BoardChanged(text);
  } else if (name == "request for update unConfigs form") {
    FModel->NotifyCommand("update unConfigs form", TObjParam(FModel->Board));
  } else if (name == "new board name editBox") {
    if (FModel->Board != nullptr) FModel->Board->Name = text;
  } else if (IsOneOf(name, NotifiedStringCommands)) {
    FModel->NotifyCommand(name, {}, text);
  }
}

void TVistelOptionsController::HandleIntegerCommand(std::string_view name, int32_t value) {
  if (name == "update contrls style and colors") {
    FModel->NotifyCommand(name, {}, {}, value);
  } else if (name == "pattern wizard LB click") {
    FTabs->Pager->setCurrentIndex(value > 6 ? value : value - 3);
  }
}

void TVistelOptionsController::BoardChanged(const std::string& patternName) {
  if (FModel->LoadBoard(BoardFile(patternName)))
    FModel->NotifyCommand("board CB changed", TObjParam(FModel->Board));
  else
    SendCommand("error loading board def");
  SendCommand("Vistel options has changed");
  OptionsModified() = true;
  SendStringCommand("request for update unConfigs form", patternName);
  // Without a scheme list there is no scheme to load.
  const std::string scheme = FromQ(FTabs->SchemeCB->currentText());
  if (!scheme.empty()) SendStringCommand("send scheme name to unConfigs", scheme);
}

bool TVistelOptionsController::CanApplyBoard(const std::string& newPatternName) {
  if (FModel->Project == nullptr || FModel->Board == nullptr || !FOptionsSnapshotTaken ||
      newPatternName.empty() || newPatternName == FOptionsSnapshot->PatternName())
    return true;
  FPatternSwitched = true;
  TBoard previous;
  const std::string previousFile = BoardFile(FOptionsSnapshot->PatternName());
  if (FileExists(previousFile)) previous.LoadFromFile(previousFile);
  const bool wasEve = previous.IsEveDisplay();
  const bool isEve = FModel->Board->IsEveDisplay();
  bool result = true;
  if (!wasEve && isEve) {
    result = ide::Dialogs().AskAddRemove(
                 EveChange,
                 "You are about to switch to FT800 controller type project. Please notice "
                 "that some of the properties of objects will be changed or lost. Are you "
                 "sure you want to continue?",
                 "These changes are permanent. You will not be able to revert the changes.") == ide::mrYes;
  } else if (wasEve && !isEve) {
    ide::Dialogs().ShowInformation(EveChange, NotToEve, "");
    result = false;
  }
  if (wasEve && isEve) FPatternSwitched = false;
  return result;
}

bool TVistelOptionsController::CheckPatternOverwrite(const std::string& fileName) {
  if (!FileExists(fileName)) return false;
  pugi::xml_document document;
  document.load_file(ResolvePathCase(fileName).c_str());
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
  const bool finish = push != nullptr && SameText(StringReplaceAll(FromQ(push->text()), "&", ""), "Finish");
  if (!finish) {
    if (FTabs->Pager->currentIndex() != opPatternWizzard) {
      FModel->NotifyCommand("board wizard next button click", button);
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
    if (!CheckPatternOverwrite(BoardFile(name)))
      FModel->NotifyCommand("board wizard next button click", button);
    return;
  }
  TBoard pattern;
  if (FModel->Project != nullptr)
    pattern.SetArchitecture(FModel->Project->CompilerTitle, pattern.DefaultDevice);
  try {
    FTabs->ApplyPages(pattern, true, {});
  } catch (const EConvertError& error) {
    ide::Dialogs().ShowError("Invalid value", error.what(), "");
    return;
  }
  if (!pattern.SaveToFile(BoardFile(pattern.Name))) {
    ide::Dialogs().ShowError("Pattern not saved",
                             "The pattern \"" + pattern.Name + "\" could not be written.",
                             BoardFile(pattern.Name));
    return;
  }
  SendCommand("new board wizard finish");
}

void TVistelOptionsController::FinishWizard() {
  OptionsModified() = true;
  const std::string name = FromQ(FTabs->PatternNameEdit->text());
  SendObjectCommand("hide new board wizard", TObjParam(static_cast<QWidget*>(FWizard.data())));
  SendObjectCommand("reguire VistelOptionsTabs form for VistelOptions",
                    TObjParam(static_cast<QWidget*>(FTabs.data())));
  SendCommand("get board defs");
  QComboBox* patterns = FOptionsForm->BoardCB;
  const int index = patterns->findText(ide::ToQ(name), Qt::MatchFixedString);
  if (index == patterns->currentIndex())
    SendStringCommand("board CB changed", name);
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
    SendCommand(AbortEdit);
    return;
  }
  model.Project->TouchPanelEnabled = model.TouchPanelEnabled;
  SendStringCommand("edit project ok success", OptionsModified() ? "True" : "False");
  if (FPatternSwitched) {
    FPatternSwitched = false;
    SendCommand("Update controls look when switching from NON ft800 to ft800 project type");
  }
}

void InstallVistelOptionsController(std::string programFolder) {
  SetDesignerControllerFactory(TDesignerControllerKind::Options, [programFolder] {
    return std::make_unique<TVistelOptionsController>(programFolder);
  });
}

}  // namespace vel::designer
