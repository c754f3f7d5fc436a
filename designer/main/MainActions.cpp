/*
 * Holds the constant table of the main form's actions and the tests that decide when an action may
 * run on the active screen's diagram. The main controller walks the table to bind its handlers,
 * then finds an entry again by the action's object name when the action is triggered or updated.
 * While the focus is elsewhere, the shortcut of an edit action is parked in a dynamic property of
 * the QAction itself, where key events of the display view can still be compared with it.
 */
#include "designer/main/MainActions.h"

#include <QAction>
#include <QKeySequence>
#include <QVariant>
#include <array>

#include "designer/canvas/Diagram.h"
#include "designer/canvas/DiagramControl.h"
#include "designer/commands/CommandNames.h"
#include "designer/componenttext/PropertyTable.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/TextProperty.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

using enum TActionBinding;
using enum TActionPlace;
using enum TSelectionKind;

// The property of an action that holds its parked shortcut.
constexpr const char* ParkedShortcut = "parkedShortcut";
// The display view reports keys by their virtual-key codes.
constexpr int32_t VirtualKeyDelete = 46;

// Stops at the first selected control that passes; an empty selection gives false.
template <class Test>
bool AnySelected(const TatDiagram& d, Test test) {
  for (int32_t i = 0; i < d.SelectedCount(); ++i)
    if (test(d.Selecteds(i))) return true;
  return false;
}

bool Always(const TatDiagram&) {
  return true;
}
bool Selection(const TatDiagram& d) {
  return d.SelectedCount() > 0;
}
bool CanCopy(const TatDiagram& d) {
  return d.CanCopy();
}
bool CanPaste(const TatDiagram& d) {
  return d.CanPaste();
}
bool CanUndo(const TatDiagram& d) {
  return d.CanUndo();
}
bool CanRedo(const TatDiagram& d) {
  return d.CanRedo();
}
bool HasObjects(const TatDiagram& d) {
  return d.ObjectCount() > 0;
}
// The count needs its own test: AnySelected is false for an empty selection, so its negation alone
// would enable the action with nothing selected. One screen saver among the selected controls is
// enough to refuse.
bool Reorderable(const TatDiagram& d) {
  return d.SelectedCount() > 0 && !AnySelected(d, [](TDiagramControl* c) {
           return c->ClassInfo().InheritsFrom("TDgrEveScreenSaver");
         });
}
bool Groupable(const TatDiagram& d) {
  return d.SelectedCount(skOutsideGroups) > 1;
}
bool Ungroupable(const TatDiagram& d) {
  return d.SelectedCount() > 1;
}
// Needs at least two, counted with the skNotInSelectedGroup filter, since a single control has
// nothing to line up with.
bool Alignable(const TatDiagram& d) {
  return d.SelectedCount(skNotInSelectedGroup) > 1;
}
// Needs three, because two controls have a single gap between them and so nothing to make equal.
bool Spaceable(const TatDiagram& d) {
  return d.SelectedCount(skNotInSelectedGroup) > 2;
}
bool PictureSelected(const TatDiagram& d) {
  return AnySelected(d, [](TDiagramControl* c) {
    auto* object = dynamic_cast<IInterface*>(c);
    // Both interfaces must be on the same control; bounds on one and a picture on another do not
    // count.
    return Supports<IQnBoundsProperty>(object) != nullptr && Supports<IQnImageProperties>(object) != nullptr;
  });
}
// Controls without a text property and those set to a system font are passed over; one other text
// control is enough.
bool DesignerFontSelected(const TatDiagram& d) {
  return AnySelected(d, [](TDiagramControl* c) {
    auto* text = Supports<IQnTextProperty>(dynamic_cast<IInterface*>(c));
    return text != nullptr && !text->GetSystemFont();
  });
}
// Looks at the first selected control only, unlike PictureSelected, and tests the count before
// reading index 0.
bool FirstHasPicture(const TatDiagram& d) {
  return d.SelectedCount() > 0 &&
         Supports<IQnImageProperties>(dynamic_cast<IInterface*>(d.Selecteds(0))) != nullptr;
}

// Name is the key by which the controller finds the form's action and later this entry, so the
// spellings must agree. An empty Command on an abPlain entry leads to the controller's
// OutputScreen, which compares exact names. Entries with abNone are not bound by the controller,
// so they can carry a null test. An abEdit entry must have a test, because EditActionUpdate calls
// it without checking for null.
constexpr TMainAction Actions[] = {
    {"actDgrUndo", "Undo", "Ctrl+Z", cmdUndoDiagramAction, abEdit, apEdit, CanUndo, true},
    {"actDgrRedo", "Redo", "Ctrl+Y", cmdRedoDiagramAction, abEdit, apEdit, CanRedo, true},
    {"actDgrCut", "Cut", "Ctrl+X", cmdCutDiagramControls, abEdit, apEdit, CanCopy},
    {"actDgrCopy", "Copy", "Ctrl+C", cmdCopyDiagramControls, abEdit, apEdit, CanCopy},
    {"actDgrPaste", "Paste", "Ctrl+V", cmdPasteDiagramControls, abEdit, apEdit, CanPaste},
    {"actDeleteSelected", "Delete Selected", "Del", cmdDeleteControlFromDiagram, abEdit, apNone, Selection},
    {"actDgrSelectAll", "Select All", "Ctrl+A", cmdSelectAllDiagramControls, abEdit, apNone, HasObjects},
    {"actDeleteScreen", "Delete Screen", "", cmdDeleteScreen, abPlain, apScreen, Always},
    {"actAddScreen", "Add Screen", "", cmdAddScreen, abPlain, apScreen, Always},
    {"actSaveScreenToBMP", "Save Screen To BMP", "", "", abPlain, apScreen, Always},
    {"actPrintPreview", "Print Preview", "", "", abPlain, apScreen, Always},
    {"actPrintDiagram", "Print Screen", "", "", abPlain, apScreen, Always},
    {"actImportScreen", "Import Screen", "", cmdImportScreen, abPlain, apScreen, Always},
    {"actNextScreen", "Next Screen", "", cmdGotoNextScreen, abPlain, apScreen, Always},
    {"actPreviousScreen", "Previous Screen", "", cmdGotoPreviousScreen, abPlain, apScreen, Always},
    {"actExportScreen", "Export Screen", "", cmdExportScreen, abPlain, apScreen, Always},
    {"actZoomOut", "Zoom Out", "", cmdZoomDiagramOut, abPlain, apZoom, Always},
    {"actZoomIn", "Zoom In", "", cmdZoomDiagramIn, abPlain, apZoom, Always},
    {"actAlignLeft", "Align Left", "", cmdAlignDiagramControlsLeft, abPlain, apAlign, Alignable},
    {"actAlignRight", "Align Right", "", cmdAlignDiagramControlsRight, abPlain, apAlign, Alignable},
    {"actAlignTop", "Align Top", "", cmdAlignDiagramControlsTop, abPlain, apAlign, Alignable},
    {"actAlignBottom", "Align Bottom", "", cmdAlignDiagramControlsBottom, abPlain, apAlign, Alignable},
    {"actAlignHorizontalCenters", "Align Horizontal Centers", "", cmdAlignDiagramHorizontalCenters, abPlain,
     apAlign, Alignable},
    {"actAlignVertialCenters", "Align Vertical Centers", "", cmdAlignDiagramVerticalCenters, abPlain, apAlign,
     Alignable},
    {"actMakeSameWidth", "Make Same Width", "", cmdMakeDiagramControlsSameWidth, abPlain, apAlign, Alignable},
    {"actMakeSameHeight", "Make Same Height", "", cmdMakeDiagramControlsSameHeight, abPlain, apAlign,
     Alignable},
    {"actMakeSameSize", "Make Same Size", "", cmdMakeDiagramControlsSameSize, abPlain, apAlign, Alignable},
    {"actSpaceEquallyVert", "Space Equally Vertical", "", cmdSpaceDiagramControlsEquivalentVertical, abPlain,
     apAlign, Spaceable},
    {"actSpaceEquallyHorz", "Space Equally Horizontal", "", cmdSpaceDiagramControlsEquivalentHorizontal,
     abPlain, apAlign, Spaceable},
    {"actStickHorizontal", "Stick Horizontally", "", cmdStickDiagramControlsHorizontally, abPlain, apAlign,
     Alignable},
    {"actStickVertical", "Stick Vertically", "", cmdStickDiagramControlsVertically, abPlain, apAlign,
     Alignable},
    {"actBringToFront", "Bring to Front", "", cmdBringDiagramSelectedsToFront, abPlain, apNone, Reorderable},
    {"actSendToBack", "Send To Back", "", cmdSendDiagramSelectedsToBack, abPlain, apNone, Reorderable},
    {"actGroupSelecteds", "Group Selected", "", cmdGroupDiagramSelecteds, abPlain, apNone, Groupable},
    {"actUngroupSelecteds", "Ungroup Selected", "", cmdUngroupDiagramSelecteds, abPlain, apNone, Ungroupable},
    {"actLoadImage", "Load Image", "", cmdLoadImageToObject, abPlain, apNone, FirstHasPicture},
    {"actLoadImageFromRes", "Load Image From Resource", "", cmdLoadImageFromResourceCollection, abPlain,
     apNone, PictureSelected},
    {"actLoadFontFromRes", "Load Font From Resource", "", cmdLoadFontFromResourceCollection, abPlain, apNone,
     DesignerFontSelected},
    {"actResourceCollection", "Resource Collection", "", cmdOpenResourceCollection, abPlain, apNone, Always},
    {"actExternMemory", "External Memory", "", cmdActionExternalMemoryEnabled, abPlain, apNone, Always},
    {"actVistelSettings", "Vistel Settings...", "", "", abNone, apNone, nullptr},
    {"actViewDisplay", "Display", "", "", abNone, apNone, nullptr},
    {"actViewInspector", "Inspector", "", "", abNone, apNone, nullptr},
    {"actViewTools", "Tools", "", "", abNone, apNone, nullptr},
    {"actViewLayers", "Layers", "", "", abNone, apNone, nullptr},
    {"actViewAlignToolbar", "Align and Distribute", "", "", abNone, apNone, nullptr},
};

// Gives the virtual-key code of an unmodified Delete, digit or letter, otherwise -1. Digits and
// letters need no mapping, because Qt's codes equal the virtual-key codes: A is 65 in both. Delete
// has a different code in Qt and is translated to 46. Ctrl+Z gives -1 for its modifier, so of the
// table's shortcuts only Del can match a key.
int32_t VirtualKeyOf(const QKeySequence& shortcut) {
  if (shortcut.isEmpty()) return -1;
  const QKeyCombination combination = shortcut[0];
  if (combination.keyboardModifiers() != Qt::NoModifier) return -1;
  const int key = combination.key();
  if (key == Qt::Key_Delete) return VirtualKeyDelete;
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
  return -1;
}

}  // namespace

std::span<const TMainAction> MainActions() {
  return Actions;
}

// The pointer leads into the constant table, so it stays valid while the program runs.
const TMainAction* FindMainAction(std::string_view name) {
  for (const TMainAction& action : Actions)
    if (SameText(action.Name, name)) return &action;
  return nullptr;
}

void ParkShortcut(QAction& action, bool focused) {
  // The test for an empty shortcut makes repeated calls harmless: a second update without the
  // focus would otherwise park the empty sequence over the real one. Ctrl+Z is parked and cleared
  // by the first call, left alone by the second, and restored once the focus is back.
  if (!focused && !action.shortcut().isEmpty()) {
    action.setProperty(ParkedShortcut, QVariant::fromValue(action.shortcut()));
    action.setShortcut(QKeySequence());
  } else if (focused && HasParkedShortcut(action)) {
    action.setShortcut(action.property(ParkedShortcut).value<QKeySequence>());
    // An invalid QVariant removes the dynamic property, so HasParkedShortcut is false again.
    action.setProperty(ParkedShortcut, QVariant());
  }
}

bool HasParkedShortcut(const QAction& action) {
  return action.property(ParkedShortcut).isValid();
}

// False while the designer has the focus and the shortcut is active, since nothing is parked then.
bool ParkedShortcutIs(const QAction& action, int32_t key) {
  return HasParkedShortcut(action) &&
         VirtualKeyOf(action.property(ParkedShortcut).value<QKeySequence>()) == key;
}

}  // namespace vel::designer
