/*
 * Shows the selected control and the active screen in two halves, each with a combo box above a
 * page of properties and a page of events, and keeps them in step with the designer. Commands
 * arrive at Refresh, which picks a branch by the type of the attached object and then by the
 * command, and after that looks at the text and number parameters. Changes made on the canvas
 * reach existing rows through SetRowValue, which writes only values that differ. The name of the
 * selected control and the value of the last selected event row are remembered between commands,
 * as later steps depend on them.
 */
#include "designer/inspector/Inspector.h"
#include "designer/commands/CommandNames.h"

#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "designer/canvas/SetObject.h"
#include "designer/commands/Command.h"
#include "designer/commands/Controller.h"
#include "designer/core/DiagramUtils.h"
#include "designer/project/ProjectKinds.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/RadiusProperty.h"
#include "designer/screens/QnScreen.h"
#include "designer/widgets/DgrEveKeys.h"
#include "designer/widgets/DgrLine.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// The tab order matters: ShowScreenEvents reaches the events page by its index, 1. Adding a grid
// to the tab widget also gives it a Qt parent, and so an owner.
QTabWidget* Pager(QWidget* parent, TPropertyGrid* properties, TPropertyGrid* events) {
  auto* pager = new QTabWidget(parent);
  pager->addTab(properties, "Properties");
  pager->addTab(events, "Events");
  return pager;
}

// The layout moves the combo and the pager into the box. The stretch of 1 gives the pager all the
// spare height, leaving the combo at its natural size.
QGroupBox* Half(QWidget* parent, const char* caption, QComboBox* combo, QTabWidget* pager) {
  auto* box = new QGroupBox(caption, parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(combo);
  layout->addWidget(pager, 1);
  return box;
}

// Halves go away from zero, so 10.5 gives "11" and -10.5 gives "-11". Rows show whole pixels while
// the canvas works with fractions.
std::string Rounded(double value) {
  return std::to_string(static_cast<int64_t>(std::llround(value)));
}

// The "Action" rows of an events inspector.
std::vector<TInspectorRow*> ActionRows(const TPropertyGrid& grid) {
  // The pointers belong to the grid and are good only until its rows are rebuilt, so callers use
  // them at once.
  std::vector<TInspectorRow*> rows;
  for (TInspectorRow* row : grid.Rows())
    if (row->Caption() == "Action") rows.push_back(row);
  return rows;
}

}  // namespace

// The four grids are created without a parent and get one when Pager adds them to the tabs below.
TfrmInspector::TfrmInspector(QWidget* parent)
    : QWidget(parent),
      FObjInspector(new TPropertyGrid),
      FEventsInspector(new TPropertyGrid),
      FScreenInspector(new TPropertyGrid),
      FScrEventsInspector(new TPropertyGrid),
      FComponentsCB(new QComboBox(this)),
      FScreensCB(new QComboBox(this)) {
  setObjectName("ObjInspector_panel");
  setWindowTitle("Inspector");
  FComponentsCB->setToolTip("Select component");
  FScreensCB->setToolTip("Select screen");
  FScreenInspector->setToolTip("Screen properties");
  FComponentsPager = Pager(this, FObjInspector, FEventsInspector);
  FScreenPager = Pager(this, FScreenInspector, FScrEventsInspector);
  FComponentsGroupBox = Half(this, "Components", FComponentsCB, FComponentsPager);
  FScreenGroupBox = Half(this, "Screens", FScreensCB, FScreenPager);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Spare height is shared 3 to 2 between components and screens.
  layout->addWidget(FComponentsGroupBox, 3);
  layout->addWidget(FScreenGroupBox, 2);
  // Records the value an event row had when it was selected; CheckHandlerName later compares the
  // row with it. Both event grids share the one field, so the latest selection in either counts.
  const auto selectEvent = [this](TInspectorRow& row) { FSelectedEventValue = row.Value(); };
  FEventsInspector->OnSelectRow = selectEvent;
  FScrEventsInspector->OnSelectRow = selectEvent;
}

TfrmInspector::~TfrmInspector() = default;

// Uses the signal that Qt sends only for a choice by the user, so the index changes made in
// Refresh do not call the handler. A further call adds a handler and does not replace the earlier
// one.
void TfrmInspector::SetOnComponentsCBSelect(std::function<void(int)> handler) {
  if (handler) connect(FComponentsCB, &QComboBox::activated, this, handler);
}

// This signal is also sent when code changes the current text, so the handler follows
// cmdSetActiveScreen as well as the user. Filling the list would trigger it too, which is why
// Refresh blocks signals there.
void TfrmInspector::SetOnScreensCBChange(std::function<void(int)> handler) {
  if (handler)
    connect(FScreensCB, &QComboBox::currentTextChanged, this,
            [this, handler](const QString&) { handler(FScreensCB->currentIndex()); });
}

// The two halves are independent: a command handled by its object is still tested against the text
// and number branches below. In the first half the object's type decides before the command does,
// so a selection with a command not listed there changes nothing.
void TfrmInspector::Refresh(const TCommand& command) {
  const TObjParam& object = command.GetObjParam();
  if (object.Assigned()) {
    if (const auto* selection = object.As<TSetObject>()) {
      if (command.IsCommand(cmdSelectionHasChangedOnScreen)) {
        BuildComponentRows(*selection);
        // Kept for the list of components, which may arrive after the selection and then has to
        // find this name again.
        FSelectedName = selection->Control != nullptr ? selection->Control->GetName() : std::string();
        if (selection->Control != nullptr) {
          // A name that is not in the list yet gives -1, which leaves the combo without a current
          // item until the list is refilled.
          FComponentsCB->setCurrentIndex(
              FComponentsCB->findText(QString::fromStdString(selection->Control->GetName())));
        } else {
          // Without a single control there is no item to show, so the combo is made editable to
          // carry free text: nothing for fewer than two objects, "3 objects selected" for three.
          // Refilling the list makes it read-only again.
          FComponentsCB->setCurrentIndex(-1);
          FComponentsCB->setEditable(true);
          FComponentsCB->setEditText(selection->SelectedCount < 2
                                         ? QString()
                                         : QString("%1 objects selected").arg(selection->SelectedCount));
        }
      } else if (command.IsCommand(cmdObjectMovedOnScreen)) {
        RefreshMoved(*selection);
      } else if (command.IsCommand(cmdObjectResizedOnScreen)) {
        RefreshResized(*selection);
      } else if (command.IsCommand(cmdDiagramControlRotated)) {
        RefreshRotated(*selection);
      }
    } else if (auto* screen = object.As<TQnScreen>();
               screen && command.IsCommand(cmdRefreshScreenInInspector)) {
      BuildScreenRows(*screen);
      const TQnDiagram& diagram = *screen->QnDiagram();
      FComponentsCB->setEditable(false);
      FComponentsCB->clear();
      for (const std::string& name : diagram.DControlNames)
        FComponentsCB->addItem(QString::fromStdString(name));
      // Qt makes the first item current when an empty combo is filled, so "no selection" has to be
      // set explicitly as -1.
      if (FComponentsCB->count() > 0)
        FComponentsCB->setCurrentIndex(
            diagram.LastSelControl.empty()
                ? -1
                : FComponentsCB->findText(QString::fromStdString(diagram.LastSelControl)));
    } else if (const auto* list = object.As<std::vector<std::string>>()) {
      // One kind of object, a list of names, serves both combos, and the command tells which. With
      // any other command the list is ignored.
      QComboBox* combo = command.IsCommand(cmdGetInspectorComponentsComboList) ? FComponentsCB
                         : command.IsCommand(cmdGetInspectorScreenComboList)   ? FScreensCB
                                                                               : nullptr;
      if (combo != nullptr) {
        // Clearing and filling change the current text several times; without the blocker the
        // screen handler would run for each of these passing states.
        const QSignalBlocker blocker(combo);
        combo->setEditable(false);
        combo->clear();
        for (const std::string& name : *list) combo->addItem(QString::fromStdString(name));
        // A control is selected before its name joins the list (a drop, an insertion).
        if (combo == FComponentsCB)
          combo->setCurrentIndex(
              FSelectedName.empty() ? -1 : combo->findText(QString::fromStdString(FSelectedName)));
      }
    } else if (auto* control = object.As<TDiagramControl>();
               control && command.IsCommand(cmdUpdateWidthItem)) {
      UpdateWidthItem(*control);
    } else if (auto* row = object.As<TInspectorRow>();
               row && command.IsCommand(cmdInspectorEditDblClickEvent)) {
      ActionDoubleClicked(*row);
    } else if (command.IsCommand(cmdOnFormShowEvent)) {
      ShowScreenEvents();
    }
  }
  const std::string& text = command.GetStrParam();
  if (command.IsCommand(cmdTextCellEditorClosed)) {
    // An empty text leaves the caption row as it was.
    if (!text.empty()) SetRowValue(*FObjInspector, "Caption", text);
  } else if (command.IsCommand(cmdClearObjectInspector)) {
    ClearInspector(*FObjInspector);
  } else if (command.IsCommand(cmdClearScreenInspector)) {
    ClearInspector(*FScreenInspector);
  } else if (command.IsCommand(cmdImageLoaded)) {
    // A newly loaded picture starts at its own size, so both scales go back to 1 together with the
    // new path.
    SetRowValue(*FObjInspector, "PicturePath", text);
    SetRowValue(*FObjInspector, "ScaleX", "1");
    SetRowValue(*FObjInspector, "ScaleY", "1");
  } else if (command.IsCommand(cmdUpdateEveNumberValueItem) &&
             (SameText(text, "true") || SameText(text, "false"))) {
    // Reached only for "true" or "false" in any letter case; other texts are ignored.
    ApplyNumberSignedness(SameText(text, "true"));
  } else if (command.IsCommand(cmdRemoveEventFromInspectorNotSavedInEditor)) {
    RemoveEvent(text);
  } else if (command.IsCommand(cmdSetComponentsCBItemIndex)) {
    FComponentsCB->setCurrentIndex(command.GetIntParam());
  } else if (command.IsCommand(cmdSetActiveScreen)) {
    FScreensCB->setCurrentIndex(command.GetIntParam());
  } else if (command.IsCommand(cmdUpdateControlsStyleAndColors)) {
    FStyle = command.GetIntParam();
  }
}

// The rows go first, then the link to the inspected object, so the grid keeps no pointer to
// something about to be deleted. The update bracket makes both one change.
void TfrmInspector::ClearInspector(TPropertyGrid& grid) {
  grid.BeginUpdate();
  grid.Clear();
  grid.Associate(nullptr);
  grid.EndUpdate();
}

// Index 1 is the events page added by Pager. The grid is disabled as well as hidden, so that it
// takes no input in projects without screen events.
void TfrmInspector::ShowScreenEvents() {
  const bool shown = IsEveOrFT5XProject();
  FScreenPager->setTabVisible(1, shown);
  FScrEventsInspector->setEnabled(shown);
}

// A missing row is skipped, which lets callers offer values that the current control may not have.
// An equal value is not written again: a move from 10.2 to 10.4 rounds to "10" both times and
// leaves the row untouched. The parent narrows the search when a caption occurs more than once.
void TfrmInspector::SetRowValue(TPropertyGrid& grid, std::string_view caption, const std::string& value,
                                const TInspectorRow* parent) {
  TInspectorRow* row = grid.FindRow(caption, parent);
  if (row != nullptr && row->Value() != value) row->SetValue(value);
}

// Compares exactly, letter case included, and answers false while no list of names has been set.
bool TfrmInspector::HasHandler(const std::string& name) const {
  return FHandlerNames != nullptr &&
         std::find(FHandlerNames->begin(), FHandlerNames->end(), name) != FHandlerNames->end();
}

// Each row gets its own copy of the names, so this has to run again whenever the list changes.
// Without a list the choices are emptied.
void TfrmInspector::RefillActionLists() {
  for (TPropertyGrid* grid : {FEventsInspector, FScrEventsInspector})
    for (TInspectorRow* row : ActionRows(*grid))
      row->Items = FHandlerNames != nullptr ? *FHandlerNames : std::vector<std::string>{};
}

// Returns 0 when nothing needs doing, 1 when the name was corrected in the row and its editor, and
// 2 when a new handler is asked for and the row still holds the value it had on selection. If that
// value has changed since, the request gives 0, so it is not acted on twice.
int TfrmInspector::CheckHandlerName(TInspectorRow& row, const std::string& value) {
  if (value.empty()) return 0;
  if (value == "NewEvent!" || value == "NewScreenEvent!") return FSelectedEventValue == row.Value() ? 2 : 0;
  // The typed text is turned into a valid identifier; only a result that differs from what the
  // editor shows is written back.
  const std::string identifier = MakeObjectName(value, false);
  if (identifier == row.EditorText()) return 0;
  row.SetValue(identifier);
  row.SetEditorText(identifier);
  return 1;
}

// Clears the handler from the rows of both event grids, since a control and the screen may share
// it. Names are compared without regard to letter case. The choices are refilled afterwards so
// that they follow the current list of handlers.
void TfrmInspector::RemoveEvent(const std::string& handler) {
  for (TPropertyGrid* grid : {FEventsInspector, FScrEventsInspector})
    for (TInspectorRow* row : ActionRows(*grid))
      if (SameText(row->Value(), handler)) {
        row->SetValue("");
        row->SetEditorText("");
      }
  RefillActionLists();
}

// On a row with a handler the row itself is sent on as the changed item. An empty row gets a
// marker value in place of a name, which asks for a new handler.
void TfrmInspector::ActionDoubleClicked(TInspectorRow& row) {
  if (row.Caption() != "Action") return;
  if (!row.Value().empty()) {
    ControlCenter().SendObjectCommand(cmdInspectorChanged, &row);
    return;
  }
  TPropertyGrid& grid = row.Grid();
  // The marker tells the two grids apart, as a screen's handler is created differently from a
  // component's; CheckHandlerName knows both.
  grid.ApplyValue(row, &grid == FScrEventsInspector ? "NewScreenEvent!" : "NewEvent!");
}

// Updates the position rows in place instead of rebuilding the grid, which keeps a drag cheap and
// the user's place in the grid.
void TfrmInspector::RefreshMoved(const TSetObject& selection) {
  TDiagramControl* control = selection.Control;
  if (control == nullptr) return;
  TPropertyGrid& grid = *FObjInspector;
  // A line is described by its two end points, so it has no Left and Top to update. The
  // coordinates are looked up below their point's row, and a point without a row is passed over.
  if (auto* line = dynamic_cast<TDgrLine*>(control)) {
    const TInspectorRow* first = grid.FindRow("FirstPoint");
    const TInspectorRow* second = grid.FindRow("SecondPoint");
    if (first != nullptr) {
      SetRowValue(grid, "FirstLeft", Rounded(line->GetFirstLeft()), first);
      SetRowValue(grid, "FirstTop", Rounded(line->GetFirstTop()), first);
    }
    if (second != nullptr) {
      SetRowValue(grid, "SecondLeft", Rounded(line->GetSecondLeft()), second);
      SetRowValue(grid, "SecondTop", Rounded(line->GetSecondTop()), second);
    }
    return;
  }
  const QRectF bounds = control->BoundsRect();
  // Searching from the root skips rows of the same caption deeper in the grid.
  SetRowValue(grid, "Left", Rounded(bounds.left()), &grid.Root());
  SetRowValue(grid, "Top", Rounded(bounds.top()), &grid.Root());
}

// The position is refreshed first, because dragging a left or top edge moves the control as well
// as resizing it. For a line that is all, since its end points already give its size.
void TfrmInspector::RefreshResized(const TSetObject& selection) {
  TDiagramControl* control = selection.Control;
  if (control == nullptr) return;
  RefreshMoved(selection);
  if (dynamic_cast<TDgrLine*>(control) != nullptr) return;
  TPropertyGrid& grid = *FObjInspector;
  const QRectF bounds = control->BoundsRect();
  // The root matters here: RowCaption also shows PenWidth as "Width", and that row must not
  // receive the control's width.
  SetRowValue(grid, "Width", Rounded(bounds.width()), &grid.Root());
  SetRowValue(grid, "Height", Rounded(bounds.height()), &grid.Root());
  auto* radius = dynamic_cast<IQnRadiusProperty*>(control);
  // Controls without a radius pass an empty text, which has no effect when there is no such row.
  SetRowValue(grid, "Radius", radius ? Rounded(radius->GetRadius()) : std::string(), &grid.Root());
  if (auto* transform = dynamic_cast<IQnImageTransformProperty*>(control)) {
    // Keeps four decimals and drops trailing zeros: 1.234567 becomes 1.2346, and 1.5 stays "1.5"
    // instead of "1.5000".
    const auto four = [](double v) {
      return QString::number(std::round(v * 10000) / 10000, 'g', 10).toStdString();
    };
    SetRowValue(grid, "ScaleX", four(transform->GetScaleX()));
    SetRowValue(grid, "ScaleY", four(transform->GetScaleY()));
  }
  // The ratio is refreshed only outside EVE projects and for bitmaps. The path is put in lower
  // case first, so "Photo.BMP" counts too.
  if (auto* image = dynamic_cast<IQnImageProperties*>(control);
      image && !IsEveProject() && LowerCase(image->GetPicturePath()).find(".bmp") != std::string::npos)
    SetRowValue(grid, "PictureRatio", std::to_string(image->GetPictureRatio()));
}

void TfrmInspector::UpdateWidthItem(TDiagramControl& control) {
  auto* keys = dynamic_cast<TDgrEveKeys*>(&control);
  if (keys == nullptr) return;
  // Lays the keys out before the size is read, so that the rows show the result of the new layout
  // and not the size before it.
  keys->LayOut();
  TPropertyGrid& grid = *FObjInspector;
  SetRowValue(grid, "Width", Rounded(keys->Width()), &grid.Root());
  SetRowValue(grid, "Height", Rounded(keys->Height()), &grid.Root());
}

void TfrmInspector::RefreshRotated(const TSetObject& selection) {
  // Only the picture widget turns; it offers the image transform.
  auto* transform = dynamic_cast<IQnImageTransformProperty*>(selection.Control);
  // Also covers an empty selection, because a cast of a null pointer gives null.
  if (transform == nullptr) return;
  SetRowValue(*FObjInspector, "RotationAngle", std::to_string(transform->GetAngle()));
  SetRowValue(*FObjInspector, "RotationCenterLeft", std::to_string(transform->GetRotationCenterLeft()));
  SetRowValue(*FObjInspector, "RotationCenterTop", std::to_string(transform->GetRotationCenterTop()));
}

// Gives the short caption of a property's row. The steps go from exact names to project-dependent
// ones, then sound settings, then names cut to their last part; whatever matches none of them is
// shown unchanged.
std::string TfrmInspector::RowCaption(std::string_view name) {
  // Several properties share a caption because their parent row tells them apart, as with PenColor
  // and FontColor, both "Color". A caption alone therefore does not identify a property.
  static const std::vector<std::pair<std::string_view, std::string_view>> captions{
      {"PenWidth", "Width"},
      {"PenColor", "Color"},
      {"FontColor", "Color"},
      {"QnDiagram.Color", "Color"},
      {"QnDiagram.SnapGrid.Pen.Color", "Color"},
      {"FontName", "Name"},
      {"FontSize", "Size"},
      {"FontType", "Type"},
      {"FontStartChar", "StartChar"},
      {"FontEndChar", "EndChar"},
      {"GradientEnabled", "Enabled"},
      {"PressColorEnabled", "Enabled"},
      {"GradientStartColor", "StartColor"},
      {"GradientEndColor", "EndColor"},
      {"QnDiagram.SnapGrid.Active", "ForceSnaping"},
      {"QnDiagram.Static_", "Static"},
  };
  for (const auto& [from, to] : captions)
    if (name == from) return std::string(to);
  // In EVE projects this name and PressColor keep their full form; elsewhere they are shortened.
  if (name == "GradientDirection") return IsEveProject() ? std::string(name) : "Direction";
  if (name == "PressColor") return IsEveProject() ? std::string(name) : "Color";
  for (std::string_view prefix : {"QnDiagram.Tone", "QnDiagram.Pitch", "QnDiagram.Volume", "QnDiagram.Sound"})
    if (name.starts_with(prefix)) {
      // What follows the prefix must be one of four touch events. "QnDiagram.SoundUp" leaves "Up",
      // and the caption is the prefix without "QnDiagram.", so "Sound"; any other ending falls
      // through to the steps below.
      const std::string_view ending = name.substr(prefix.size());
      if (ending == "Up" || ending == "Down" || ending == "TagChange" || ending == "Press")
        return std::string(prefix.substr(std::string_view("QnDiagram.").size()));
    }
  // Only names listed here are cut after their last dot, "QnDiagram.SnapGrid.SizeX" to "SizeX".
  // The exact list keeps other dotted names whole, so a new property has to be added to get a
  // short caption.
  static constexpr std::string_view lastPart[] = {
      "QnDiagram.StartScreen",    "QnDiagram.PageSettings.Orientation",
      "QnDiagram.Active",         "QnDiagram.SniffObjectEvents",
      "QnDiagram.ShowRuler",      "QnDiagram.SnapGrid.Visible",
      "QnDiagram.SnapGrid.Style", "QnDiagram.SnapGrid.SizeX",
      "QnDiagram.SnapGrid.SizeY", "QnDiagram.OnUp",
      "QnDiagram.OnDown",         "QnDiagram.OnTagChange",
      "QnDiagram.OnPress"};
  if (std::find(std::begin(lastPart), std::end(lastPart), name) != std::end(lastPart))
    return std::string(name.substr(name.rfind('.') + 1));
  return std::string(name);
}

// Goes the other way for rows nested under an event, where the caption says too little and the
// parents supply the rest. "Action" under "OnUp" gives "QnDiagram.OnUp".
std::string TfrmInspector::RowPropertyPath(std::string_view name, const TInspectorRow* parent) {
  static constexpr std::string_view events[] = {"OnUp",      "OnDown",      "OnTagChange", "OnPress",
                                                "OnSwipeUp", "OnSwipeLeft", "OnSwipeDown", "OnSwipeRight",
                                                "OnZoomIn",  "OnZoomOut"};
  // Only these four events have sound settings; swipes and zooms are matched for their action
  // alone.
  static constexpr std::string_view touch[] = {"OnUp", "OnDown", "OnTagChange", "OnPress"};
  const auto among = [](std::string_view caption, const auto& names) {
    return std::find(std::begin(names), std::end(names), caption) != std::end(names);
  };
  if (parent == nullptr) return std::string(name);
  const std::string& above = parent->Caption();
  if (name == "Action" && among(above, events)) return "QnDiagram." + above;
  // Dropping the leading "On" gives the ending RowCaption looks for: "Sound" under "OnUp" becomes
  // "QnDiagram.SoundUp".
  if (name == "Sound" && among(above, touch)) return "QnDiagram.Sound" + above.substr(2);
  // These rows sit one level deeper, so the event is the grandparent: "Tone" under "Sound" under
  // "OnTagChange" becomes "QnDiagram.ToneTagChange". A "Sound" row without a parent of its own
  // leaves the name unchanged.
  if ((name == "Tone" || name == "Pitch" || name == "Volume") && above == "Sound" &&
      parent->Parent() != nullptr && among(parent->Parent()->Caption(), touch))
    return "QnDiagram." + std::string(name) + parent->Parent()->Caption().substr(2);
  return std::string(name);
}

}  // namespace vel::designer
