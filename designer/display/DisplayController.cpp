/*
 * Stands between the display's screens and the other controllers: hooks on the screens turn user
 * actions into commands, and incoming commands become work on the model, the view or the diagram
 * in front. PrepareScreen puts the selection, geometry, insertion and wheel hooks on a screen,
 * while OnPageChange makes the page in front FCurrentScreen and gives its diagram the paint and
 * drag hooks. Loading and importing send their screens through PrepareScreen before the model gets
 * them. Screen indexes are shared by the model's list and the pager, so both have to grow and
 * shrink in step. FIgnorePageChanges silences OnPageChange from a clearing of all screens until
 * AddScreen lowers it.
 */
#include "designer/display/DisplayController.h"

#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <charconv>
#include <cmath>

#include "designer/commands/CommandNames.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/core/DefaultFont.h"
#include "designer/core/DgrDragButton.h"
#include "designer/core/SettingsController.h"
#include "designer/display/DisplayArrange.h"
#include "designer/display/DisplayKeys.h"
#include "designer/display/DisplayModel.h"
#include "designer/display/DisplayView.h"
#include "designer/display/ProjectTypeAdapt.h"
#include "designer/display/PropertyChange.h"
#include "designer/display/SelectionInfo.h"
#include "designer/display/VistelScreens.h"
#include "designer/hardware/Board.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/screens/LayerStruct.h"
#include "designer/screens/QnScreen.h"
#include "designer/screens/ScreenPager.h"
#include "ide/common/Dialogs.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// The names come in the diagram's own object order, so a position in the result is also the
// object's index at that moment.
std::vector<std::string> ObjectNames(const TatDiagram& d) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < d.ObjectCount(); ++i) names.push_back(d.Object(i)->GetName());
  return names;
}

// After an undo or a redo: the names keep their order, those of objects gone leave, those of
// objects back join at the end; the last selected name is one the screen has.
void FollowRestoredObjects(TQnDiagram& d) {
  // With A, B and C listed, an undo that takes B away and brings D back leaves A, C, D: the
  // erasing closes the gap, then the loop appends what is new.
  std::erase_if(d.DControlNames, [&d](const std::string& name) { return d.FindObject(name) == nullptr; });
  for (const std::string& name : ObjectNames(d))
    if (std::find(d.DControlNames.begin(), d.DControlNames.end(), name) == d.DControlNames.end())
      d.DControlNames.push_back(name);
  // The name may belong to an object the undo took away. The first selected object then takes its
  // place, or the empty string when nothing is selected.
  if (d.FindObject(d.LastSelControl) == nullptr)
    d.LastSelControl = d.SelectedCount() > 0 ? d.Selecteds(0)->GetName() : std::string();
}

// LoadVistelFile hands this function to the project as a callback, so the question comes up at
// saving and not while the file loads. Any answer but Yes counts as a refusal.
bool AskReplaceUnreadableDesign(const std::string& fileName) {
  return ide::Dialogs().AskYesNo("Replace the design?",
                                 "The screens of " + fileName +
                                     " could not be read. Saving now replaces them with the screens shown.",
                                 "") == ide::mrYes;
}

}  // namespace

// Splits the text at its first 'x'. The width has to fill the whole part before it: "320x240"
// gives 320 and 240, while "320 x240" is refused because the parsing stops at the space. The
// outputs may already have been written when the result is false, so callers must look at the
// result first.
bool ScreenSizeFromPaperName(const std::string& paperName, int32_t& width, int32_t& height) {
  const std::size_t x = paperName.find('x');
  if (x == std::string::npos) return false;
  const char* begin = paperName.data();
  const auto [w, ew] = std::from_chars(begin, begin + x, width);
  const auto [h, eh] = std::from_chars(begin + x + 1, begin + paperName.size(), height);
  return ew == std::errc() && eh == std::errc() && w == begin + x;
}

TDisplayController::TDisplayController()
    : FModel(std::make_unique<TDisplayModel>()), FView(std::make_unique<TfrmDisplay>()) {
  // The model passes commands on through Notify, so its observer has to be attached before the
  // first command is sent.
  FModel->Attach(FView.get());
  // The view is the context object of the connection, so Qt drops the connection, and with it the
  // captured controller, when the view is destroyed.
  QObject::connect(FView->ScreensPager(), &QTabWidget::currentChanged, FView.get(),
                   [this] { OnPageChange(); });
  FView->OnFormKeyDown = [this](int key, Qt::KeyboardModifiers modifiers) {
    SendIntegerCommand(cmdDisplayFormKeyDownEvent, FormKeyValue(key, modifiers));
  };
}

// Defined here because the header only forward declares the model and the view, and unique_ptr
// needs the complete types to delete them.
TDisplayController::~TDisplayController() = default;

// Runs for new screens and, after a board change, again for those already shown, so it must not
// disturb a page's place in the pager. A screen made here belongs to the pager as its parent; the
// caller gets a bare pointer.
TQnScreen* TDisplayController::PrepareScreen(TQnScreen* screen) {
  const bool created = screen == nullptr;
  if (created) screen = new TQnScreen(FView->ScreensPager());  // the pager's page
  // A page already shown stays where the pager keeps it: a new parent would take it off the pager.
  if (screen->parentWidget() == nullptr) screen->setParent(FView->ScreensPager());
  if (const TProjectVistel* project = ActiveDesignerProject()) {
    const TBoard& board = project->Board();
    // A new screen's paper names the board's size, which an exported screen is imported by.
    if (created) screen->QnDiagram()->PageSettings.PaperName = board.Size;
    // A board that lacks either dimension leaves the screen at the size it has.
    if (board.Width > 0 && board.Height > 0) {
      screen->SetScreenWidth(board.Width);
      screen->SetScreenHeight(board.Height);
    }
  }
  // The hooks capture the screen itself and look its diagram up at each call, so they keep working
  // after LoadDiagram has given the screen its contents.
  screen->SetOnSelectionChanged([this, screen] { SendSelectionInfo(*screen->QnDiagram()); });
  screen->SetOnAfterMove([this, screen] { GeometryChanged(*screen->QnDiagram(), false); });
  screen->SetOnAfterResize([this, screen](TDiagramControl&) { GeometryChanged(*screen->QnDiagram(), true); });
  // This hook only reports the object; marking the design changed is left to the two hooks above.
  screen->SetOnMoving(
      [this, screen](TDiagramControl&) { SendSingleSelection(*screen->QnDiagram(), cmdObjectRotated); });
  // The object gets its layer and its place at the end of the names before the components box is
  // sent the list, or the box would lack the newest entry.
  screen->SetOnInsertDControl([this, screen](TDiagramControl& object) {
    TQnDiagram& d = *screen->QnDiagram();
    object.SetLayer(d.CurrLayer);
    d.DControlNames.push_back(object.GetName());
    MarkDesignChanged();
    SendObjectCommand(cmdGetInspectorComponentsComboList, TObjParam(&d.DControlNames));
    // Pasted objects keep the font they were copied with. Their selection is not reported one by
    // one either: the paste branch of HandleObjectCommand rebuilds the names and sends the
    // selection once at the end.
    if (FView->Pasting) return;
    if (auto* settings = ControlCenter().FindController<TSettingsController>())
      ApplyDefaultFont(dynamic_cast<IInterface*>(&object), settings->Model(), nullptr);
    // The default font may make a caption grow; the inspector shows the size it takes.
    object.LayOut();
    SendSingleSelection(d, cmdObjectResizedOnScreen);
  });
  screen->SetOnKeyUp([this](int& key, Qt::KeyboardModifiers modifiers) {
    SendIntegerCommand(cmdDisplayFormKeyUpEvent, FormKeyValue(key, modifiers));
  });
  // The modifiers are ignored, so a plain turn of the wheel zooms. Setting handled tells the
  // caller that the turn has been used up.
  screen->SetOnMouseWheelUp([this](Qt::KeyboardModifiers, QPoint, bool& handled) {
    SendObjectCommand(cmdZoomDiagramIn, nullptr);
    handled = true;
  });
  screen->SetOnMouseWheelDown([this](Qt::KeyboardModifiers, QPoint, bool& handled) {
    SendObjectCommand(cmdZoomDiagramOut, nullptr);
    handled = true;
  });
  return screen;
}

void TDisplayController::ApplyControllerChange() {
  SendObjectCommand(cmdRequireToolControls, nullptr);
  // Each screen takes the new board's size before it is repainted and before the inspector is told
  // of it, so both work with the new size.
  for (TQnScreen* screen : FModel->Screens) {
    PrepareScreen(screen);
    screen->QnDiagram()->viewport()->update();
    SendObjectCommand(cmdRefreshScreenInInspector, TObjParam(screen));
  }
  // The screen inspector ends on the screen in front: its rows are the ones edited next.
  if (FCurrentScreen != nullptr)
    SendObjectCommand(cmdRefreshScreenInInspector, TObjParam(FCurrentScreen.data()));
  FModel->DoObjectCommand(cmdControllerCBHasChanged, nullptr);
  SendObjectCommand(cmdUpdateScreensAfterControllerChange, nullptr);
}

// The order matters: the old layer marks are cleared, each selected object's layer is marked, and
// the summary of the selection goes out last.
void TDisplayController::SendSelectionInfo(TatDiagram& diagram) {
  // The layers window marks the layer of every selected object.
  SendObjectCommand(cmdClearAllLayersSelection, nullptr);
  // Groups are taken off the count. With five selected, two of them groups, the loop reads entries
  // 0 to 2 of the selection. While a paste is running it marks no layers at all.
  const int32_t count = diagram.SelectedCount() - diagram.SelectedCount(TSelectionKind::skGroups);
  for (int32_t i = 0; i < count && !FView->Pasting; ++i) {
    auto layer = std::make_unique<TLayerStruct>(TLayerStruct{.Name = {},
                                                             .Layer = diagram.Selecteds(i)->Layer(),
                                                             .Diagram = &diagram,
                                                             .Column = 0,
                                                             .FromGrid = false});
    ExecuteCommand(std::make_unique<TCommand>(std::string(cmdLayerGridCellSelected), 0, std::move(layer)));
  }
  auto info = std::make_unique<TSetObject>(SelectionInfo(diagram));
  ExecuteCommand(std::make_unique<TCommand>(std::string(cmdSelectionHasChangedOnScreen), 0, std::move(info)));
}

// Stays silent unless exactly one object is selected, so callers need no check of their own. The
// info carries the object with an empty property list, unlike the full one SendSelectionInfo
// builds.
void TDisplayController::SendSingleSelection(TatDiagram& diagram, std::string_view command) {
  if (diagram.SelectedCount() != 1) return;
  auto info = std::make_unique<TSetObject>(
      TSetObject{.Control = diagram.Selecteds(0), .Properties = {}, .SelectedCount = 1});
  ExecuteCommand(std::make_unique<TCommand>(std::string(command), 0, std::move(info)));
}

void TDisplayController::GeometryChanged(TatDiagram& diagram, bool resized) {
  MarkDesignChanged();
  // With none or several selected there is no single object to report, so the whole selection is
  // sent again.
  if (diagram.SelectedCount() != 1) return SendSelectionInfo(diagram);
  SendSingleSelection(diagram, resized ? cmdObjectResizedOnScreen : cmdObjectMovedOnScreen);
  // The rotation handle turns a block as a resize handle sizes it.
  if (resized) SendSingleSelection(diagram, cmdDiagramControlRotated);
}

void TDisplayController::OnPageChange() {
  // While all screens are being cleared, the current page may change repeatedly, and none of those
  // pages should become the current screen.
  if (FIgnorePageChanges) return;
  const int32_t index = FView->ScreensPager()->currentIndex();
  // Assigned before the null test, so with no page in front the commands find no screen instead of
  // the one shown before.
  FCurrentScreen = FView->ScreensPager()->Screen(index);
  if (FCurrentScreen == nullptr) return;
  TQnDiagram* d = FCurrentScreen->QnDiagram();
  // These three hooks sit on the diagram and not on the screen. A diagram that is read into a page
  // already in front gets them only when this method runs again, which LoadVistelFile sees to.
  d->OnAfterPaint = [this](TCanvas& canvas) { FModel->DoObjectCommand(cmdDiagramAfterPaintEvent, &canvas); };
  d->OnDragOver = [this](QPointF, const QMimeData& data, bool& accept) { OnDragOver(data, accept); };
  d->OnDragDrop = [this, d](QPointF point, const QMimeData&) { OnDragDrop(*d, point); };
  SendObjectCommand(cmdRefreshScreenInInspector, TObjParam(FCurrentScreen.data()));
  SendSelectionInfo(*d);
  SendObjectCommand(cmdSendScreenZoomRatio, TObjParam(static_cast<TatDiagram*>(d)));
  SendIntegerCommand(cmdSetActiveScreen, index);
  SendObjectCommand(cmdSendActiveDiagramControl, TObjParam(static_cast<TatDiagram*>(d)));
}

void TDisplayController::OnDragOver(const QMimeData& data, bool& accept) {
  accept = data.hasFormat(PaletteDragFormat);
  if (!accept) return;
  // The drop hook does not pass its mime data on, so the caption has to be kept here for
  // OnDragDrop.
  FDragButton = data.data(PaletteDragFormat).toStdString();
  SendObjectCommand(cmdStopInsertingDiagramControl, nullptr);
}

void TDisplayController::OnDragDrop(const TQnDiagram& diagram, QPointF point) {
  // Without a palette item dragged over before, there is nothing to place.
  if (FDragButton.empty()) return;
  // The drop point in the diagram's client pixels: the canvas point at the diagram's zoom.
  const double z = diagram.Zoom() / 100.0;
  // At zoom 200, z is 2, and the canvas point (30.4, 10) becomes the pixel (61, 20), since 60.8 is
  // rounded to the nearest. Emptying FDragButton in the same step keeps a second drop from placing
  // the item again.
  auto button =
      std::make_unique<TDgrDragButton>(TDgrDragButton{.Caption = std::exchange(FDragButton, {}),
                                                      .X = static_cast<int32_t>(std::lround(point.x() * z)),
                                                      .Y = static_cast<int32_t>(std::lround(point.y() * z))});
  ExecuteCommand(std::make_unique<TCommand>(std::string(cmdDiagramDragDrop), 0, std::move(button)));
}

void TDisplayController::AddScreen(TQnScreen* screen) {
  // Lowered before the page is added, so that OnPageChange runs again if the new page comes to the
  // front.
  FIgnorePageChanges = false;
  if (screen == nullptr) screen = PrepareScreen(nullptr);
  FModel->DoObjectCommand(cmdAddScreen, TObjParam(screen));
  // The list is a local passed by address, so the pointer is good only during the command.
  auto names = FModel->GetScreenNames();
  SendObjectCommand(cmdGetInspectorScreenComboList, TObjParam(&names));
  // AddScreen in the model appends, so the new screen is the last one. Its index goes out after
  // the names, when the box already has an entry for it.
  SendIntegerCommand(cmdSetActiveScreen, static_cast<int32_t>(FModel->Screens.size()) - 1);
  MarkDesignChanged();
}

// The active screen's name is written along with the screens; LoadVistelFile looks it up to bring
// the same page to the front.
TStringList TDisplayController::BuildVistelFile() const {
  return BuildVistelScreens(FModel->Screens, FView->ActiveScreenName());
}

// The file is read in full before the first page is made, so a failure leaves no half of a design
// behind. False stands for no open project, a missing file, one that cannot be opened and one
// whose screens cannot be read; only the last is reported from here.
bool TDisplayController::LoadVistelFile(const std::string& fileName) {
  TProjectVistel* project = ActiveDesignerProject();
  if (project == nullptr || !QFileInfo::exists(QString::fromStdString(fileName))) return false;
  TStringList lines;
  if (!lines.LoadFromFile(fileName)) return false;
  // The lines are stored before they are interpreted, so the project holds the text even when the
  // screens in it cannot be read.
  project->DesignerText.Assign(lines);
  TVistelScreens read = ReadVistelScreens(lines, fileName);
  if (!read.Error.empty()) {
    project->DesignUnreadable = true;
    project->ConfirmReplaceUnreadableDesign = AskReplaceUnreadableDesign;
    ide::Dialogs().ShowError("The design cannot be read", read.Error,
                             "The project opens without its screens. The file is left as it is.");
    return false;
  }
  for (std::unique_ptr<TStreamable>& diagram : read.Diagrams) {
    TQnScreen* screen = PrepareScreen(nullptr);
    // The screen joins the model and the pager together, because the index found below is used for
    // both.
    FModel->AddScreen(screen);
    FView->AddScreenPage(screen);
    screen->LoadDiagram(diagram);
    // Fetched only after LoadDiagram, as the screen may have another diagram by then.
    TQnDiagram& d = *screen->QnDiagram();
    d.DControlNames = ObjectNames(d);
    if (TDiagramControl* last = d.FindObject(d.LastSelControl)) d.Select(last);
    SendObjectCommand(cmdRefreshScreenInInspector, TObjParam(screen));
    // Cleared last, so that undo cannot reach back into the loading and selecting above.
    d.ClearUndoStack();
  }
  auto names = FModel->GetScreenNames();
  SendObjectCommand(cmdGetInspectorScreenComboList, TObjParam(&names));
  int32_t active = FModel->IndexOfScreen(read.ActiveScreen);
  // An empty or unknown name falls back to the last screen: index 2 of three. Without screens this
  // gives -1, which is also the index of a pager without pages.
  if (read.ActiveScreen.empty() || active < 0) active = static_cast<int32_t>(FModel->Screens.size()) - 1;
  // A page made current before its screen was read gives the read diagram its hooks now.
  if (FView->ScreensPager()->currentIndex() == active)
    OnPageChange();
  else
    FView->ScreensPager()->setCurrentIndex(active);
  SendIntegerCommand(cmdSetActiveScreen, active);
  return true;
}

bool TDisplayController::ImportScreen(const std::string& fileName) {
  // Held by a unique_ptr until the checks are over, so a refused screen is deleted on return.
  auto screen = std::make_unique<TQnScreen>(FView->ScreensPager());
  int32_t width = 0;
  int32_t height = 0;
  // The paper name is looked at only after the file has loaded.
  bool fits = screen->LoadFromFile(fileName) &&
              ScreenSizeFromPaperName(screen->QnDiagram()->PageSettings.PaperName, width, height);
  if (const TProjectVistel* project = ActiveDesignerProject(); project != nullptr && fits) {
    const TBoard& board = project->Board();
    // A board of 320 by 240 takes screens named 320x240 and 240x320. Without an open project there
    // is no board to compare with, and a readable size is enough.
    fits =
        (width == board.Width && height == board.Height) || (width == board.Height && height == board.Width);
  }
  if (!fits) {
    ide::Dialogs().ShowInformation(
        "Screen cannot be imported.",
        "Screen is different size from current or contains components for another project type.", "");
    return false;
  }
  // The pager, parent since the construction, is the only owner from here on. PrepareScreen sets
  // the board's width and height, so a 240x320 screen turns to 320x240 on such a board.
  TQnScreen* page = PrepareScreen(screen.release());
  // The name is made unique before AddScreen sends the list of screen names out.
  page->SetName(FView->UniqueName(page->GetName(), false));
  AddScreen(page);
  TQnDiagram& d = *page->QnDiagram();
  const bool eve = IsEveProject();
  for (int32_t i = 0; i < d.ObjectCount(); ++i) {
    TDiagramControl* o = d.Object(i);
    AdaptObjectToProjectType(*o, eve);
    const std::string name = FView->UniqueName(o->GetName(), true);
    if (name != o->GetName()) o->SetName(name);
    ClearObjectEvents(*o);
  }
  // Built after the loop, since objects may have been renamed in it.
  d.DControlNames = ObjectNames(d);
  SendObjectCommand(cmdGetInspectorComponentsComboList, TObjParam(&d.DControlNames));
  if (TDiagramControl* last = d.FindObject(d.LastSelControl)) {
    const auto at = std::find(d.DControlNames.begin(), d.DControlNames.end(), last->GetName());
    // The index counts in the list sent just above, so the two commands must keep this order.
    SendIntegerCommand(cmdSetComponentsCBItemIndex, static_cast<int32_t>(at - d.DControlNames.begin()));
  } else {
    SendCommand(cmdClearObjectInspector);
    d.UnselectAll();
  }
  return true;
}

void TDisplayController::HandleStringCommand(std::string_view name, const std::string& text) {
  TController::HandleStringCommand(name, text);
  if (name == cmdGenerateVistelFileRequest) {
    if (text.empty()) return;
    auto lines = std::make_unique<TStringList>(BuildVistelFile());
    ExecuteCommand(
        std::make_unique<TCommand>(std::string(cmdVistelFileGeneratedResponse), 0, std::move(lines)));
    // With external resources the collection is saved too, under the same text the request came
    // with.
    if (const TProjectVistel* project = ActiveDesignerProject();
        project != nullptr && project->ExternalResources)
      SendStringCommand(cmdSaveResourceCollectionToFile, text);
  } else if (name == cmdLoadVistelFromFile) {
    LoadVistelFile(text);
  } else if (name == cmdClearAllScreens) {
    // Raised before the model clears the screens, or OnPageChange would answer for pages that are
    // about to go.
    FIgnorePageChanges = true;
    FModel->DoObjectCommand(name, nullptr);
  } else if (name == cmdUpdateControlsLookWhenSwitchingFromNONFt800ToFt800ProjectType) {
    const bool eve = IsEveProject();
    for (TQnScreen* screen : FModel->Screens) {
      for (int32_t i = 0; i < screen->QnDiagram()->ObjectCount(); ++i)
        AdaptObjectToProjectType(*screen->QnDiagram()->Object(i), eve);
      // Laid out once all of the screen's objects are adapted, not after each one.
      screen->QnDiagram()->LayOutObjects();
    }
    if (TQnScreen* active = FView->ActiveScreen()) SendSelectionInfo(*active->QnDiagram());
  } else if (IsOneOf(name, {cmdUpdateScreenCursor, cmdRemoveEventFromInspectorNotSavedInEditor,
                            cmdLoadImageToObject})) {
    FModel->DoStringCommand(name, text);
  }
}

// The base class sees the command first. The diagram is null when no page is in front, so branches
// that need one return early, and the last branch passes it on for commands not named above.
void TDisplayController::HandleObjectCommand(std::string_view name, const TObjParam& object) {
  TController::HandleObjectCommand(name, object);
  TatDiagram* diagram = FCurrentScreen != nullptr ? FCurrentScreen->QnDiagram() : nullptr;
  if (name == cmdRequireDisplayForm) {
    SendObjectCommand(cmdShowDisplayForm, TObjParam(static_cast<QWidget*>(FView.get())));
  } else if (name == cmdAddScreen) {
    AddScreen(object.As<TQnScreen>());
  } else if (name == cmdDeleteScreen) {
    if (FCurrentScreen == nullptr) return;
    const std::string n = "\"" + FCurrentScreen->GetName() + "\"";
    if (ide::Dialogs().AskAddRemove(
            "Delete screen", "Are you sure you want to delete " + n + "?",
            "If you choose \"Yes\", " + n + " and all objects on " + n + " will be deleted.") != ide::mrYes)
      return;
    // Taken before the deletion, since the pager moves its index when a page goes.
    const int32_t was = FView->ScreensPager()->currentIndex();
    FModel->DoObjectCommand(name, TObjParam(FCurrentScreen.data()));
    auto names = FModel->GetScreenNames();
    SendObjectCommand(cmdGetInspectorScreenComboList, TObjParam(&names));
    const auto last = static_cast<int32_t>(FModel->Screens.size()) - 1;
    // Deleting the last of three gives was = 2 and last = 1, so index 1 is sent. Deleting an
    // earlier one leaves the old index in range, and nothing is sent.
    if (last < was) SendIntegerCommand(cmdSetActiveScreen, last);
    MarkDesignChanged();
  } else if (name == cmdScreenColorChanged) {
    // The row wrote the colour into the screen already.
    if (diagram == nullptr) return;
    diagram->viewport()->update();
    diagram->PushUndoStack("Screen color");
  } else if (name == cmdImportScreen) {
    const std::string file = FView->ChooseScreenFile();
    // An empty name means that no file was chosen.
    if (!file.empty() && ImportScreen(file)) MarkDesignChanged();
  } else if (IsOneOf(name, {cmdGotoNextScreen, cmdGotoPreviousScreen, cmdExportScreen})) {
    FModel->DoObjectCommand(name, TObjParam(FView->ActiveScreen()));
  } else if (name == cmdEditProjectOkButton) {
    ApplyControllerChange();
  } else if (name == cmdInspectorChanged) {
    auto* item = object.As<TInspectorItem>();
    // Goes ahead of the model's own handling, because SetStartScreen may write "True" back into
    // the item when the only screen is switched off.
    if (item != nullptr && SameText(item->Caption, "StartScreen"))
      FModel->SetStartScreen(FView->ActiveScreen(), false, item);
    FModel->DoObjectCommand(name, object);
    // Another kind of font brings its default font and other rows (style, character range): the
    // rows are built again once the edit that asked for it has ended.
    if (item != nullptr && PropertyOfItem(*item) == TObjectProperty::_opFontType)
      QTimer::singleShot(0, FView.get(), [this] {
        // Looked up when the timer fires, as another page, or none, may be in front by then.
        if (TQnScreen* active = FView->ActiveScreen()) SendSelectionInfo(*active->QnDiagram());
      });
    // Only an item is applied to the widgets (the inspector's own row goes on as one).
    if (diagram == nullptr || item == nullptr) return;
    // A caption or a font may change a widget's size, which the inspector shows at once.
    diagram->LayOutObjects();
    SendSingleSelection(*diagram, cmdObjectResizedOnScreen);
  } else if (name == cmdInsertControlIntoDiagram ||
             IsOneOf(name, {cmdDiagramAfterPaintEvent, cmdGenerateEventsFile, cmdFillEventsHandlerList,
                            cmdFillUsedEvents, cmdDiagramDragDrop})) {
    FModel->DoObjectCommand(name, object);
  } else if (name == cmdDeleteControlFromDiagram) {
    FModel->DoObjectCommand(name, TObjParam(FCurrentScreen.data()));
    SendCommand(cmdClearObjectInspector);
  } else if (name == cmdUndoDiagramAction || name == cmdRedoDiagramAction) {
    if (diagram == nullptr) return;
    const bool undo = name == cmdUndoDiagramAction;
    // With nothing to undo or redo, the design must not be marked changed.
    if (undo ? !diagram->CanUndo() : !diagram->CanRedo()) return;
    undo ? diagram->Undo() : diagram->Redo();
    TQnDiagram& d = *FCurrentScreen->QnDiagram();
    // The names are brought in line with the objects before the components box gets them below.
    FollowRestoredObjects(d);
    MarkDesignChanged();
    SendObjectCommand(cmdGetInspectorComponentsComboList, TObjParam(&d.DControlNames));
    SendObjectCommand(cmdRefreshScreenInInspector, TObjParam(FCurrentScreen.data()));
  } else if (name == cmdZoomDiagramIn || name == cmdZoomDiagramOut) {
    FModel->DoObjectCommand(name, TObjParam(diagram));
  } else if (IsOneOf(name, {cmdPasteDiagramControls, cmdGroupDiagramSelecteds, cmdUngroupDiagramSelecteds,
                            cmdCutDiagramControls})) {
    if (diagram == nullptr) return;
    FModel->DoObjectCommand(name, TObjParam(diagram));
    // Rebuilt in object order, whereas an undo keeps the order the names had.
    FCurrentScreen->QnDiagram()->DControlNames = ObjectNames(*diagram);
    SendSelectionInfo(*diagram);
    // The components box lists what the screen now holds.
    SendObjectCommand(cmdGetInspectorComponentsComboList,
                      TObjParam(&FCurrentScreen->QnDiagram()->DControlNames));
    MarkDesignChanged();
  } else if (name == cmdUpdateEventsFileChanged) {
    // The list goes in as the handlers the code has and comes back as the names to generate, with
    // marker lines after them. Each marker is erased as it is acted on: a list of one name and
    // both markers reaches cmdAddMissingHandlerFunctions as that name alone.
    auto* list = object.As<std::vector<std::string>>();
    FModel->DoObjectCommand(name, object);
    if (list == nullptr || list->empty()) return;
    if (const auto it = std::find(list->begin(), list->end(), DisplayModifiedLine); it != list->end()) {
      list->erase(it);
      if (diagram != nullptr) SendSelectionInfo(*diagram);
    }
    if (const auto it = std::find(list->begin(), list->end(), CodegenNeededLine); it != list->end()) {
      list->erase(it);
      SendObjectCommand(cmdAddMissingHandlerFunctions, TObjParam(list));
    }
  } else if (diagram != nullptr) {
    // The selection commands act on the current screen's canvas.
    FModel->DoObjectCommand(name, TObjParam(diagram));
    // Only arranging commands go on to mark the design changed and send the selection; the others
    // end here.
    if (!IsArrangeCommand(name)) return;
    MarkDesignChanged();
    SendSelectionInfo(*diagram);
  }
}

void TDisplayController::HandleIntegerCommand(std::string_view name, int32_t value) {
  TController::HandleIntegerCommand(name, value);
  // The model picks out the names it knows, so any integer command can be handed over.
  FModel->DoIntegerCommand(name, value);
}

}  // namespace vel::designer
