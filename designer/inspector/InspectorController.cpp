/*
 * Turns edits made in the inspector's grids into commands for the controller chain and passes the
 * chain's commands back to the inspector. An edit starts in a grid callback wired in the
 * constructor, is checked or corrected here, and leaves as a command that usually carries the row.
 * In the other direction the Handle methods call the base class first, then forward the names they
 * list to the model, whose observer is the view. The view's building flag separates a user's edits
 * from values set while rows are rebuilt.
 */
#include "designer/inspector/InspectorController.h"
#include "designer/commands/CommandNames.h"

#include <array>
#include <charconv>

#include "designer/core/GlobalUtil.h"
#include "designer/inspector/Inspector.h"
#include "designer/inspector/InspectorModel.h"
#include "designer/project/ProjectKinds.h"

namespace vel::designer {

namespace {

template <std::size_t N>
bool IsOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The parent test keeps a row with the same caption outside the Font category from being treated
// as a font row.
bool IsFontRow(const TInspectorRow& row, std::string_view caption) {
  return row.Caption() == caption && row.Parent() != nullptr && row.Parent()->Caption() == "Font";
}

// The whole text has to be consumed: "12" passes, while "12pt" stops at the "p" and fails. Empty
// text, leading blanks, a plus sign and numbers beyond 64 bits fail too.
bool IsInteger(const std::string& text) {
  int64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

TInspectorController::TInspectorController(const std::vector<std::string>* handlerNames)
    : FModel(std::make_unique<TInspectorModel>()),
      FView(std::make_unique<TfrmInspector>()),
      FHandlerNames(handlerNames) {
  // The view gets the same pointer, so the list has to outlive both the controller and its view.
  if (FHandlerNames != nullptr) FView->SetHandlerNames(FHandlerNames);
  TfrmInspector& view = *FView;
  const auto objectChanged = [this](TInspectorRow& row, const std::string& value) {
    ObjectRowChanged(row, value);
  };
  const auto screenChanged = [this](TInspectorRow& row, const std::string& value) {
    ScreenRowChanged(row, value);
  };
  const auto doubleClicked = [this](TInspectorRow& row) {
    SendObjectCommand(cmdInspectorEditDblClickEvent, &row);
  };
  view.ObjInspector()->OnChange = objectChanged;
  view.ObjInspector()->OnEditing = [this](TInspectorRow& row, const std::string& text, bool& accept) {
    FontSizeEdited(row, text, accept);
  };
  view.ObjInspector()->OnAfterEdit = [this](TInspectorRow&) {
    ExecuteCommand(std::make_unique<TCommand>(std::string(cmdAfterItemEdit)));
  };
  view.EventsInspector()->OnChange = objectChanged;
  view.ScreenInspector()->OnChange = screenChanged;
  view.ScrEventsInspector()->OnChange = screenChanged;
  view.EventsInspector()->OnDoubleClick = doubleClicked;
  view.ScrEventsInspector()->OnDoubleClick = doubleClicked;
  view.SetOnComponentsCBSelect([this](int index) { SendIntegerCommand(cmdComponentComboChanged, index); });
  view.SetOnScreensCBChange([this](int index) { SendIntegerCommand(cmdScreenComboChanged, index); });
  view.DefaultVolume = "100";
  // Holding the view by reference works because FView keeps the same object until the destructor.
  FCheckHandlerName = [&view](TInspectorRow& row, const std::string& value) {
    return view.CheckHandlerName(row, value);
  };
  FModel->Attach(FView.get());
}

// The model goes first because it holds the view as its observer. Left to member order, the view
// would be destroyed before the model, as members die in reverse order of declaration.
TInspectorController::~TInspectorController() {
  FModel.reset();
  FView.reset();
}

// Filters the edit first and reports it afterwards: an early return leaves the design unmarked and
// sends nothing. The side effects on neighbouring rows come after the command.
void TInspectorController::ObjectRowChanged(TInspectorRow& row, const std::string& value) {
  if (FView->Building()) return;
  const bool action = row.Caption() == "Action";
  if (!action) {
    if (IsFontRow(row, "Name")) {
      // A font name that is not in the row's list is refused. The row returns to the entry whose
      // index BuildPropertyRow stored in Tag; a Tag outside the list, such as -1 for no match,
      // leaves the text alone.
      if (std::find(row.Items.begin(), row.Items.end(), value) == row.Items.end()) {
        if (row.Tag >= 0 && row.Tag < static_cast<int>(row.Items.size())) row.SetValue(row.Items[row.Tag]);
        return;
      }
    } else if (TfrmInspector::IsColorRow(row)) {
      ColorRowChanged(row, value);
    }
  } else if (FCheckHandlerName(row, value) != 0) {
    return;
  }
  MarkDesignChanged();
  SendObjectCommand(cmdInspectorChanged, &row);
  FView->ApplyRowSideEffects(row);
  // A handler name not yet in the list asks for the list to be filled again; HandleObjectCommand
  // answers that command name by refilling the Action rows.
  if (action && !FView->HasHandler(value))
    ExecuteCommand(std::make_unique<TCommand>(std::string(cmdFillEventsHandlerList)));
}

// The orientation and start screen commands go out before the building flag is read, so they are
// also sent while rows are rebuilt. The colour check runs in both cases too, but its command is
// held back during a rebuild.
void TInspectorController::ScreenRowChanged(TInspectorRow& row, const std::string& value) {
  if (row.Caption() == "Orientation")
    SendObjectCommand(cmdScreenOrientationChanged, &row);
  else if (row.Caption() == "StartScreen")
    SendObjectCommand(cmdInspectorChanged, &row);
  const bool building = FView->Building();
  if (!building) {
    if (row.Caption() == "Action") {
      if (FCheckHandlerName(row, value) != 0) return;
      // The placeholder gets this far only when CheckHandlerName returned 0 for it. Other handler
      // names send no cmdInspectorChanged from here.
      if (value == "NewScreenEvent!") SendObjectCommand(cmdInspectorChanged, &row);
      if (!FView->HasHandler(value))
        ExecuteCommand(std::make_unique<TCommand>(std::string(cmdFillEventsHandlerList)));
    }
    MarkDesignChanged();
  }
  if (TfrmInspector::IsColorRow(row)) {
    ColorRowChanged(row, value);
    if (!building) SendObjectCommand(cmdScreenColorChanged, &row);
  }
}

void TInspectorController::ColorRowChanged(TInspectorRow& row, const std::string& text) {
  if (!CheckColorText(row, text)) return;
  std::string editor = row.EditorText();
  // Only the first minus is taken out of the editor: "a-b-c" becomes "ab-c".
  if (const std::size_t minus = editor.find('-'); minus != std::string::npos) {
    editor.erase(minus, 1);
    row.SetEditorText(editor);
  }
}

// ColorFromText reports text that is no colour as -1. DefaultValue is the colour the row had when
// ColorRow built it, so a refused entry falls back to that one.
bool TInspectorController::CheckColorText(TInspectorRow& row, const std::string& text) {
  if (!TfrmInspector::IsColorRow(row) || TGlobalUtil::ColorFromText(text) != -1) return true;
  if (row.Value() != row.DefaultValue) row.SetValue(row.DefaultValue);
  return false;
}

// For rows other than the font size, accept keeps the value the grid passed in. Refused text is
// replaced in the editor by the row's current value.
void TInspectorController::FontSizeEdited(TInspectorRow& row, const std::string& text, bool& accept) {
  if (!IsFontRow(row, "Size")) return;
  if (IsInteger(text))
    accept = true;
  else {
    accept = false;
    row.SetEditorText(row.Value());
  }
}

void TInspectorController::HandleStringCommand(std::string_view name, const std::string& text) {
  TController::HandleStringCommand(name, text);
  static constexpr std::array<std::string_view, 6> names{cmdTextCellEditorClosed,
                                                         cmdClearObjectInspector,
                                                         cmdClearScreenInspector,
                                                         cmdImageLoaded,
                                                         cmdRemoveEventFromInspectorNotSavedInEditor,
                                                         cmdUpdateEveNumberValueItem};
  // The model filters by its own list as well, so a new command name has to be added in both
  // places to reach the view.
  if (IsOneOf(name, names)) FModel->NotifyStringCommand(name, text);
}

void TInspectorController::HandleObjectCommand(std::string_view name, const TObjParam& object) {
  TController::HandleObjectCommand(name, object);
  static constexpr std::array<std::string_view, 12> names{cmdObjectMovedOnScreen,
                                                          cmdRefreshScreenInInspector,
                                                          cmdControlHasInsertedToDiagram,
                                                          cmdGetInspectorComponentsComboList,
                                                          cmdGetInspectorScreenComboList,
                                                          cmdOnFormShowEvent,
                                                          cmdInspectorEditDblClickEvent,
                                                          cmdUpdateInspectorFontSize,
                                                          cmdDiagramControlRotated,
                                                          cmdUpdateEveNumberValueItem,
                                                          cmdUpdateWidthItem,
                                                          cmdObjectResizedOnScreen};
  if (name == cmdFillEventsHandlerList) {
    FView->RefillActionLists();
  } else if (name == cmdRequireInspectorForm) {
    // The cast fixes the pointer type the receiver gets, which matters as the view has two base
    // classes. The controller keeps ownership of the view.
    SendObjectCommand(cmdShowInspectorForm, static_cast<QWidget*>(FView.get()));
  } else if (name == cmdSelectionHasChangedOnScreen) {
    // The model is notified before the refill, so that the handler names go into the rows of the
    // new selection.
    FModel->NotifyObjectCommand(name, object);
    FView->RefillActionLists();
  } else if (IsOneOf(name, names)) {
    FModel->NotifyObjectCommand(name, object);
  }
}

void TInspectorController::HandleIntegerCommand(std::string_view name, int32_t value) {
  TController::HandleIntegerCommand(name, value);
  if (name == cmdSetActiveScreen || name == cmdSetComponentsCBItemIndex ||
      name == cmdUpdateControlsStyleAndColors)
    FModel->NotifyIntegerCommand(name, value);
}

}  // namespace vel::designer
