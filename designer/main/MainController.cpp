/*
 * Connects the main form's actions and zoom controls to the designer's commands, and passes
 * selected incoming commands on to the main model's observers. The constructor takes or creates
 * the form, attaches it to the model and binds the actions; the destructor takes those bindings
 * back. A triggered action sends a command or, for saving and printing, outputs the active screen
 * directly. That screen is set by cmdRefreshScreenInInspector, and the bound actions are disabled
 * without it.
 */
#include "designer/main/MainController.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "designer/commands/CommandNames.h"
#include "designer/core/DesignerControllers.h"
#include "designer/core/GlobalUtil.h"
#include "designer/display/PropertyChange.h"
#include "designer/inspector/PropertyGrid.h"
#include "designer/main/EditorController.h"
#include "designer/main/MainActions.h"
#include "designer/main/MainModel.h"
#include "designer/main/ScreenPicture.h"
#include "designer/main/VistelMain.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "ide/common/QtText.h"

namespace vel::designer {

TMainController::TMainController(const TMainHosts& hosts)
    : FModel(std::make_unique<TMainModel>()), FPrintPreview(hosts.PrintPreview), FPrint(hosts.Print) {
  FForm = VistelMainForm();
  if (FForm == nullptr)
    FForm = new TfrmVistelMain(hosts.DesignerPanel, hosts.LayoutsFolder, hosts.SettingsFolder);
  FForm->OnZoomSliderChange = [this](int32_t position) {
    SendIntegerCommand(cmdZoomSliderValueHasChanged, position);
  };
  FForm->OnZoomSelected = [this](int32_t percent) {
    SendIntegerCommand(cmdZoomSelectorComboValueSelected, percent);
  };
  FForm->SetHosts(hosts.OptionsDesignerTab, hosts.EditProjectDesignerPage, hosts.EditProjectDialog);
  QAction* settings = FForm->Action("actVistelSettings");
  // Without a settings host the action stays disabled: its entry is abNone, so BindActions gives
  // it no update handler that could enable it.
  settings->setEnabled(static_cast<bool>(hosts.ShowSettings));
  if (hosts.ShowSettings)
    FSettingsConnection = QObject::connect(settings, &QAction::triggered, hosts.ShowSettings);
  FModel->Attach(FForm);
  if (DesignerController(TDesignerControllerKind::Editor) == nullptr)
    RegisterDesignerController(TDesignerControllerKind::Editor, std::make_unique<TEditorController>());
  BindActions();
}

TMainController::~TMainController() {
  // The connection runs the host's function and has no receiver object that would end it with this
  // controller, so it is ended through its handle.
  QObject::disconnect(FSettingsConnection);
  if (FForm == nullptr) return;
  // The bound actions and the zoom callbacks hold a pointer to this controller, so they must be
  // released while the form lives on.
  for (QAction* action : FForm->Actions()) TGlobalUtil::UnbindAction(action);
  FForm->OnZoomSliderChange = nullptr;
  FForm->OnZoomSelected = nullptr;
}

void TMainController::BindActions() {
  for (const TMainAction& entry : MainActions()) {
    if (entry.Binding == TActionBinding::abNone) continue;
    QAction* action = FForm->Action(entry.Name);
    TGlobalUtil::BindActionExecute(action, &TMainController::ActionExecute, this);
    TGlobalUtil::BindActionUpdate(action,
                                  entry.Binding == TActionBinding::abEdit ? &TMainController::EditActionUpdate
                                                                          : &TMainController::ActionUpdate,
                                  this);
  }
}

void TMainController::ActionExecute(QAction& action) {
  const TMainAction* entry = FindMainAction(ide::FromQ(action.objectName()));
  if (entry == nullptr) return;
  if (entry->Command.empty()) {
    OutputScreen(entry->Name);
    return;
  }
  // These two take the active screen's diagram along; with no active screen the object is a null
  // pointer.
  if (entry->Command == cmdLoadImageFromResourceCollection ||
      entry->Command == cmdLoadFontFromResourceCollection) {
    TQnScreen* screen = FModel->ActiveScreen();
    SendObjectCommand(entry->Command, TObjParam(screen != nullptr ? screen->QnDiagram() : nullptr));
    return;
  }
  SendCommand(entry->Command);
}

void TMainController::ActionUpdate(QAction& action) {
  const TMainAction* entry = FindMainAction(ide::FromQ(action.objectName()));
  TQnScreen* screen = FModel->ActiveScreen();
  if (entry == nullptr) return;
  action.setEnabled(screen != nullptr && entry->Enabled != nullptr && entry->Enabled(*screen->QnDiagram()));
}

void TMainController::EditActionUpdate(QAction& action) {
  if (FForm->Closing()) return;
  const TMainAction* entry = FindMainAction(ide::FromQ(action.objectName()));
  if (entry == nullptr) return;
  const bool focused = FForm->DesignerHasFocus(entry->InspectorFocus);
  // Parking comes before the screen test and does not depend on it, so the shortcut is given up
  // with the focus even when no screen is active. With the focus in the inspector, Undo still
  // counts as the designer's because its entry sets InspectorFocus; Cut does not.
  ParkShortcut(action, focused);
  TQnScreen* screen = FModel->ActiveScreen();
  action.setEnabled(focused && screen != nullptr && entry->Enabled(*screen->QnDiagram()));
}

void TMainController::HandleIntegerCommand(std::string_view name, int32_t value) {
  if (FForm == nullptr) return;  // the environment is ending; the model's observer has gone
  // Only these three go on to the model's observers; the slider position sent by the constructor's
  // callback is not among them.
  if (name == cmdUpdateControlsStyleAndColors || name == cmdZoomSelectorComboValueSelected ||
      name == cmdDisplayFormKeyDownEvent)
    FModel->NotifyInteger(name, value);
}

void TMainController::HandleObjectCommand(std::string_view name, const TObjParam& object) {
  if (FForm == nullptr) return;
  if (name == cmdMainFormCreated) {
    for (std::string_view require :
         {cmdRequireDisplayForm, cmdRequireInspectorForm, cmdRequireToolsForm, cmdRequireLayersForm})
      SendCommand(require);
  } else if (name == cmdShowDisplayForm || name == cmdShowInspectorForm || name == cmdShowToolsForm ||
             name == cmdShowLayersForm || name == cmdShowVistelOptionsForm || name == cmdShowCompareList ||
             name == cmdShowNewBoardWizard || name == cmdShowVistelSettingsForm ||
             name == cmdSendScreenZoomRatio) {
    FModel->NotifyObject(name, object);
  } else if (name == cmdRefreshScreenInInspector) {
    FModel->SetActiveScreen(object.As<TQnScreen>());
  } else if (auto* row = object.As<TInspectorRow>(); row != nullptr && name == cmdInspectorChanged) {
    // PassInspectorRow sends the same command name again with a TInspectorItem as its object; the
    // test for a row tells the two apart.
    PassInspectorRow(*row);
  }
}

// Does nothing without an active screen, or when the host gave no function for the preview or the
// printing.
void TMainController::OutputScreen(std::string_view action) {
  const TQnScreen* screen = FModel->ActiveScreen();
  if (screen == nullptr) return;
  if (action == "actSaveScreenToBMP")
    SaveScreenToBmp(*screen);
  else if (action == "actPrintPreview" && FPrintPreview)
    FPrintPreview(ScreenPicture(*screen), screen->GetName());
  else if (action == "actPrintDiagram" && FPrint)
    FPrint(ScreenPicture(*screen), screen->GetName());
}

// The inspector reports an edit with its grid row, the display and the editors read the edit as
// an item of caption, group, outer group and value: the row goes on as such an item, and shows
// the value the design ended with (a clamped number, a name made unique, a new handler's name).
void TMainController::PassInspectorRow(TInspectorRow& row) {
  // The item is a local whose address travels in the command, so receivers may change its Value
  // but must not keep the pointer after ExecuteCommand returns. A row without a parent leaves both
  // group captions empty.
  TInspectorItem item{row.Caption(), {}, {}, row.Value()};
  if (const TInspectorRow* group = row.Parent()) {
    item.Group = group->Caption();
    if (const TInspectorRow* outer = group->Parent()) item.OuterGroup = outer->Caption();
  }
  // Taken before the command, because the row may be gone afterwards and could no longer be asked
  // for its grid.
  const QPointer<TPropertyGrid> grid = &row.Grid();
  ExecuteCommand(std::make_unique<TCommand>(std::string(cmdInspectorChanged), 0, TObjParam(&item)));
  // The change may have rebuilt the rows.
  if (grid.isNull()) return;
  const std::vector<TInspectorRow*> rows = grid->Rows();
  // Only the row's address is used until it is found among the grid's present rows; its value is
  // read after that. If 500 was entered and the design kept 320, the row is set to 320; an equal
  // value is not set again.
  if (std::find(rows.begin(), rows.end(), &row) != rows.end() && item.Value != row.Value())
    row.SetValue(item.Value);
}

// A second call returns the controller of the first and ignores the hosts it is given.
TMainController* CreateMainController(const TMainHosts& hosts) {
  if (auto* existing = dynamic_cast<TMainController*>(DesignerController(TDesignerControllerKind::Main)))
    return existing;
  return dynamic_cast<TMainController*>(
      RegisterDesignerController(TDesignerControllerKind::Main, std::make_unique<TMainController>(hosts)));
}

}  // namespace vel::designer
