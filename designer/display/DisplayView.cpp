/*
 * Carries out the display's commands on a set of tabbed screen pages. Refresh is the entry point
 * for them: it finds the active screen and its diagram, then picks one branch by the command's
 * name. Commands about pages come first, and a branch that returns without a diagram shields the
 * ones that edit it. Several edits change the diagram first and push an undo point afterwards, so
 * the order of those steps matters. Results such as a new zoom or a loaded picture are sent on
 * through ControlCenter().
 */
#include "designer/display/DisplayView.h"

#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "designer/canvas/Canvas.h"
#include "designer/commands/Command.h"
#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/core/DgrDragButton.h"
#include "designer/core/DiagramUtils.h"
#include "designer/core/ScreenCursors.h"
#include "designer/display/DisplayArrange.h"
#include "designer/display/DisplayKeys.h"
#include "designer/display/DisplayModel.h"
#include "designer/display/PictureFiles.h"
#include "designer/display/PropertyChange.h"
#include "designer/project/ProjectKinds.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/LinePointsProperty.h"
#include "designer/properties/SpinnerProperty.h"
#include "designer/screens/QnScreen.h"
#include "designer/screens/ScreenPager.h"
#include "ide/common/Dialogs.h"
#include "platform/Text.h"

namespace vel::designer {

TfrmDisplay::TfrmDisplay(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);  // owned by this widget
  layout->setContentsMargins(0, 0, 0, 0);
  FPager = new TScreenPager(this);
  layout->addWidget(FPager);
  setWindowTitle("Display");
}

TQnScreen* TfrmDisplay::ActiveScreen() const {
  return FPager->ActiveScreen();
}

int32_t TfrmDisplay::AddScreenPage(TQnScreen* screen) {
  if (screen == nullptr) screen = new TQnScreen(FPager);  // owned by the pager
  // The tab text is taken from the caption once, here; a later change of caption does not pass
  // through this line.
  const int32_t index = FPager->addTab(screen, QString::fromStdString(screen->Caption()));
  screen->show();
  // The page is made current before the refresh command goes out, so the new page is already
  // showing when the command is handled.
  FPager->setCurrentIndex(index);
  ControlCenter().SendObjectCommand(cmdRefreshScreenInInspector, TObjParam(screen));
  screen->QnDiagram()->PushUndoStack("Add screen");
  return index;
}

std::string TfrmDisplay::UniqueName(const std::string& name, bool skipLastPage) const {
  return FPager->UniqueName(name, skipLastPage);
}

std::string TfrmDisplay::ActiveScreenName() const {
  TQnScreen* screen = ActiveScreen();
  return screen != nullptr ? screen->GetName() : std::string();
}

void TfrmDisplay::ActivatePage(int32_t index) {
  // An index outside the pages is ignored. With three pages 0 to 2 are accepted, so callers may
  // pass on a -1 or a stale index.
  if (index >= 0 && index < FPager->ScreenCount()) FPager->setCurrentIndex(index);
}

void TfrmDisplay::SetZoom(int32_t percent) {
  TQnScreen* screen = ActiveScreen();
  if (screen == nullptr) return;
  // The percent is not checked here. The slider branch of Refresh drops values of 0 or less, and
  // the zoom in and out branches pass the current zoom plus or minus 10.
  screen->QnDiagram()->SetZoom(percent);
  ControlCenter().SendObjectCommand(cmdSendScreenZoomRatio,
                                    TObjParam(static_cast<TatDiagram*>(screen->QnDiagram())));
}

void TfrmDisplay::DropPaletteItem(const std::string& caption, QPointF point) {
  TQnScreen* screen = ActiveScreen();
  if (screen == nullptr) return;
  TQnDiagram& d = *screen->QnDiagram();
  // The caption leads to a class name and that to a registry entry. An unknown caption or class
  // ends the drop before anything is created.
  const std::string_view className = ClassNameFromPaletteName(caption);
  const TClassEntry* entry = className.empty() ? nullptr : ComponentClasses().Find(className);
  if (entry == nullptr) return;
  std::unique_ptr<TStreamable> created = entry->Create();
  auto* control = dynamic_cast<TDiagramControl*>(created.get());
  if (control == nullptr) return;
  // Ownership moves only after the cast has succeeded. Until then the first pointer still holds
  // the object, so the return above frees one that is not a diagram control.
  created.release();
  std::unique_ptr<TDiagramControl> object(control);
  // The drop point is in view pixels and the objects are placed in page units. At a zoom of 200 z
  // is 2, so a drop at x 300 lands at 150.
  const double z = d.Zoom() / 100.0;
  // A position at or past the far edge is pulled back to 5 units inside it: on a screen 320 wide
  // 400 becomes 315, while 300 stays. Only the far edge is tested.
  auto limit = [](double v, double size) { return v < size ? v : size - 5; };
  const double w = screen->ScreenWidth();
  const double h = screen->ScreenHeight();
  const double x = point.x() / z;
  const double y = point.y() / z;
  // A line has two end points instead of one place. The second lies 50 units right of and below
  // the first, each limited on its own: dropped at x 300 on a width of 320, it runs from 300 to
  // 315.
  if (auto* line = dynamic_cast<IQnLinePointsProperty*>(control)) {
    line->SetFirstLeft(limit(x, w));
    line->SetFirstTop(limit(y, h));
    line->SetSecondLeft(limit(x + 50, w));
    line->SetSecondTop(limit(y + 50, h));
  } else {
    // MoveBy takes a distance, so the current corner is subtracted. An object created with its
    // left at 10 and dropped at 150 moves by 140.
    control->MoveBy(limit(x, w) - control->BoundsRect().left(), limit(y, h) - control->BoundsRect().top());
  }
  control->SetLayer(d.CurrLayer);
  // The diagram takes over the object here. The plain pointer is used from now on, and the object
  // has to be in the diagram before it is selected.
  d.AddObject(std::move(object));
  d.Select(control);
  if (d.OnInsertDControl) d.OnInsertDControl(*control);
  d.PushUndoStack("addComponent");
}

void TfrmDisplay::StartInserting(TQnDiagram& diagram, const std::string& className) {
  // The focus goes to the diagram only if it accepts focus at all.
  if (diagram.focusPolicy() != Qt::NoFocus) diagram.setFocus();
  diagram.StartInsertingControl(className);
  // A negative number means the class has no cursor of its own; the viewport then keeps the one it
  // has.
  if (const int32_t cursor = PaletteCursorOfClass(className); cursor >= 0)
    diagram.viewport()->setCursor(ScreenCursor(cursor));
  diagram.viewport()->update();
}

// Greys the view to the right of and below the page, then outlines the page. The page corners are
// converted to view coordinates, so the result follows zoom and scrolling.
void TfrmDisplay::PaintOutsidePage(TCanvas& canvas) {
  TQnScreen* screen = ActiveScreen();
  if (screen == nullptr) return;
  TQnDiagram& d = *screen->QnDiagram();
  const double a = d.PageSettings.PaperWidth;
  const double b = d.PageSettings.PaperHeight;
  const bool landscape = d.Orientation() == 1;
  // The orientation decides which paper side is the width, whichever way the two are stored: 240
  // by 320 gives a width of 320 in landscape and 240 otherwise.
  const double width = landscape ? std::max(a, b) : std::min(a, b);
  const double height = landscape ? std::min(a, b) : std::max(a, b);
  const QPointF corner = d.CanvasToClient({width, height});
  const QPointF origin = d.CanvasToClient({0, 0});
  const double right = d.viewport()->width();
  const double bottom = d.viewport()->height();
  // The clear pen keeps the grey bands free of an outline of their own.
  canvas.SetPen(TCanvasPen{.Color = 0x808080, .Width = 1, .Style = TPenStyle::psClear, .Transparency = 0});
  canvas.SetBrush(TCanvasBrush{.Kind = TBrushKind::bkSolid, .Color = 0x808080});
  // The band runs from the page's right edge to the view's. With a view 800 wide and the edge at
  // 500 it covers 500 to 800; with the edge at 900 the maximum makes it empty instead of turned
  // inside out.
  canvas.Rectangle(QRectF(QPointF(corner.x(), 0), QPointF(std::max(right, corner.x()), bottom)));
  canvas.Rectangle(QRectF(QPointF(0, corner.y()), QPointF(right, std::max(bottom, corner.y()))));
  // The outline comes after the bands so that they do not cover it, and the clear brush leaves the
  // page's contents visible.
  canvas.SetBrush(TCanvasBrush{.Kind = TBrushKind::bkClear});
  canvas.SetPen(TCanvasPen{.Color = 0, .Width = 2});
  canvas.Rectangle(QRectF(origin, corner));
}

void TfrmDisplay::MoveSpinnersLast(TQnDiagram& d) {
  // The spinners are collected first because bringing one to the front changes the order the index
  // loop walks through. They are then moved in list order, which keeps their order among
  // themselves: A, S1, B, S2 becomes A, B, S1, S2.
  std::vector<TDiagramControl*> spinners;
  for (int32_t i = 0; i < d.ObjectCount(); ++i)
    if (dynamic_cast<IQnSpinnerProperty*>(d.Object(i)) != nullptr) spinners.push_back(d.Object(i));
  for (TDiagramControl* spinner : spinners) d.BringToFront(spinner);
}

void TfrmDisplay::ChangeProperty(TQnScreen& screen, TInspectorItem& item) {
  if (PropertyOfItem(item) != TObjectProperty::_opPicturePath)
    return ApplyPropertyChange(screen, FPager, item);
  // The name is written into the item itself, so the inspector's row holds it too. An undo point
  // follows only when the picture was loaded.
  if (item.Value.empty()) item.Value = "NO_IMAGE.BMP";
  if (LoadPicture(item.Value))
    screen.QnDiagram()->PushUndoStack(std::string(UndoPointName(TObjectProperty::_opPicturePath)));
}

// All the checks come before the first change, so a refused picture leaves the selected objects as
// they were. A missing file is refused without a message, the other refusals of a file show one.
bool TfrmDisplay::LoadPicture(const std::string& path) {
  const bool eve = IsEveProject();
  const std::string notice = PictureFormatNotice();
  if (!QFileInfo::exists(QString::fromStdString(path))) return false;
  int32_t width = 0;
  int32_t height = 0;
  if (!GetImageFileSize(path, width, height)) {
    ide::Dialogs().ShowInformation(notice, "", "");
    return false;
  }
  if (!IsValidResourceName(path, "picture")) {
    ide::Dialogs().AskWarning("Wrong Image name", "Image names can not contain spaces or punctuation marks.",
                              "Image names can not start with spaces, numbers or punctuation marks");
    return false;
  }
  TQnScreen* screen = ActiveScreen();
  if (screen == nullptr) return false;
  // The format is judged by the extension without regard to case, so "logo.bmp" counts as a
  // bitmap.
  const bool bitmap = UpperCase(QFileInfo(QString::fromStdString(path)).suffix().toStdString()) == "BMP";
  if (!bitmap && eve) {
    ide::Dialogs().ShowInformation(notice, "", "");
    return false;
  }
  QImage image;
  if (bitmap) {
    const std::optional<TBitmapHeader> header = ReadBitmapHeader(path);
    if (!header || !BitmapDepthSupported(*header)) {
      ide::Dialogs().ShowInformation(
          "Bitmaps with color depths greater then 16bit are not supported.\n\rPlease choose bitmap with "
          "16bit "
          "color depth or less.",
          "", "");
      return false;
    }
    image.load(QString::fromStdString(path));
    // For a bitmap the size of the loaded image replaces the one read from the file earlier; other
    // formats keep the earlier one.
    width = image.width();
    height = image.height();
  }
  const std::string fileName = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
  TQnDiagram& d = *screen->QnDiagram();
  for (int32_t i = 0; i < d.SelectedCount(); ++i) {
    TDiagramControl* o = d.Selecteds(i);
    auto* bounds = dynamic_cast<IQnBoundsProperty*>(o);
    auto* picture = dynamic_cast<IQnImageProperties*>(o);
    // Only objects with both bounds and picture properties take the picture. Others in a mixed
    // selection are passed over.
    if (bounds == nullptr || picture == nullptr) continue;
    picture->SetPicturePath(path);
    picture->SetPictureName(fileName);
    if (bitmap) {
      picture->SetOriginalWidth(width);
      picture->SetOriginalHeight(height);
      // Ratio and scale go back to 1 so that scaling set for the previous picture does not carry
      // over to the new one.
      picture->SetPictureRatio(1);
      if (auto* transform = dynamic_cast<IQnImageTransformProperty*>(o)) {
        transform->SetScaleX(1.0);
        transform->SetScaleY(1.0);
      }
    }
    // The object takes the picture's size: a 320 by 240 picture makes it 320 by 240, whatever it
    // measured before.
    bounds->SetWidth(width);
    bounds->SetHeight(height);
  }
  MarkDesignChanged();
  ControlCenter().SendStringCommand(cmdImageLoaded, path);
  return true;
}

void TfrmDisplay::DeleteSelection(TQnScreen& screen) {
  TQnDiagram& d = *screen.QnDiagram();
  if (d.SelectedCount() == 0) return;
  std::string list = " ";
  if (d.SelectedCount() == 1) {
    list.append(d.Selecteds(0)->GetName());
  } else {
    for (int32_t i = 0; i < d.SelectedCount(); ++i)
      list.append("\"").append(d.Selecteds(i)->GetName()).append("\", ");
    // Each name was added with a comma and a space after it, and the last pair is cut off here.
    // Objects A and B give "A", "B" in quotes. The selection is not empty at this point, so there
    // are two characters to cut.
    list.resize(list.size() - 2);
  }
  if (ide::Dialogs().AskAddRemove("Delete " + list + "?", "Are you sure you want to delete" + list + "?",
                                  "If you choose \"Yes\" all of the selected objects will be deleted.") !=
      ide::mrYes)
    return;
  // The names are read from the selected objects, so they must leave the name list before
  // DeleteSelecteds removes those objects.
  for (int32_t i = 0; i < d.SelectedCount(); ++i) std::erase(d.DControlNames, d.Selecteds(i)->GetName());
  ControlCenter().SendObjectCommand(cmdRefreshScreenInInspector, TObjParam(&screen));
  d.DeleteSelecteds();
  d.PushUndoStack("DeleteControl");
  MarkDesignChanged();
}

void TfrmDisplay::Paste() {
  TQnScreen* screen = ActiveScreen();
  if (screen == nullptr) return;
  TQnDiagram& d = *screen->QnDiagram();
  if (!d.LayerVisible(d.CurrLayer)) {
    ide::Dialogs().ShowInformation(
        "You can not paste object to layer if it is not visible. Make a layer visible first then paste an "
        "object.",
        "", "");
    return;
  }
  // The flag has to be cleared again at the end. There is no return between the two places; one
  // added there would leave the view in its pasting state.
  Pasting = true;
  const bool pasted = d.PasteFromClipboard();
  // A failed paste is reported only if the clipboard holds something that could be pasted;
  // otherwise nothing is said.
  if (!pasted && d.CanPaste())
    ide::Dialogs().AskWarning("Can not paste object",
                              "Object you are tring to paste is not supported in this type of project",
                              "Maybe you are trying to paste object from FT80x project?");
  // The selection is taken to be the pasted objects, which go to the current layer whatever layer
  // they were copied from.
  for (int32_t i = 0; i < d.SelectedCount(); ++i) {
    d.Selecteds(i)->SetLayer(d.CurrLayer);
    // A pasted spinner, sketch or screen saver does not run.
    if (auto* enabled = dynamic_cast<IQnEnabledProperty*>(d.Selecteds(i))) enabled->SetEnabled(false);
  }
  const bool eve = IsEveProject();
  for (int32_t i = 0; i < d.ObjectCount(); ++i) {
    TDiagramControl* o = d.Object(i);
    o->SetName(MakeObjectName(o->GetName(), eve));
    // A layer beyond the last is brought down to the last: with three layers, 5 becomes 2. The
    // test for a count above 0 prevents a layer of -1.
    if (o->Layer() >= d.LayerCount() - 1 && d.LayerCount() > 0) o->SetLayer(d.LayerCount() - 1);
  }
  // Pasted objects may lie in front of the spinners, so the order is restored before the undo
  // point records it.
  MoveSpinnersLast(d);
  if (pasted) d.PushUndoStack("Paste");
  Pasting = false;
}

void TfrmDisplay::keyPressEvent(QKeyEvent* event) {
  if (OnFormKeyDown) OnFormKeyDown(event->key(), event->modifiers());
  // The base class gets the key after the callback and, by Qt's default, ignores it, so it travels
  // on to the parent widget.
  QWidget::keyPressEvent(event);
}

void TfrmDisplay::Refresh(const TCommand& command) {
  const std::string& name = command.Name();
  const TObjParam& object = command.GetObjParam();
  TQnScreen* screen = ActiveScreen();
  // A diagram that is not null means a screen that is not null; the later branches rely on this
  // when they use the screen without a test.
  TQnDiagram* diagram = screen != nullptr ? screen->QnDiagram() : nullptr;
  if (name == cmdAddScreen) {
    AddScreenPage(object.As<TQnScreen>());
  } else if (name == cmdDeleteScreen) {
    // This branch only explains why the last screen stays. With more pages it does nothing, and no
    // page is removed here.
    if (FPager->ScreenCount() == 1)
      ide::Dialogs().ShowInformation(
          "Cannot delete screen", "You can not delete the only screen in a project",
          "You can not delete all screens. Project must contain at least one screen");
  } else if (name == cmdGotoNextScreen || name == cmdGotoPreviousScreen) {
    const int32_t count = FPager->ScreenCount();
    // Without this return the remainder below would divide by zero.
    if (count == 0) return;
    auto* page = object.As<TQnScreen>();
    const int32_t at = page != nullptr ? FPager->indexOf(page) : FPager->currentIndex();
    // The steps wrap around. With three pages, next from 2 gives 0, and previous from 0 gives 2;
    // adding the count first keeps the value from going negative.
    ActivatePage(name == cmdGotoNextScreen ? (at + 1) % count : (at + count - 1) % count);
  } else if (name == cmdScreenComboChanged) {
    ActivatePage(command.GetIntParam());
  } else if (name == cmdClearAllScreens) {
    while (FPager->ScreenCount() > 0) delete FPager->Screen(0);
  } else if (diagram == nullptr) {
    return;
  } else if (IsArrangeCommand(name)) {
    ArrangeSelection(*diagram, name);
  } else if (name == cmdZoomDiagramIn || name == cmdZoomDiagramOut) {
    SetZoom(diagram->Zoom() + (name == cmdZoomDiagramIn ? 10 : -10));
  } else if (name == cmdZoomSliderValueHasChanged) {
    if (command.GetIntParam() > 0) SetZoom(command.GetIntParam());
  } else if (name == cmdStopInsertingDiagramControl) {
    diagram->CancelInsertingControl();
  } else if (name == cmdComponentComboChanged) {
    // The old selection goes first, so an index outside the objects leaves nothing selected.
    diagram->UnselectAll();
    if (command.GetIntParam() >= 0 && command.GetIntParam() < diagram->ObjectCount())
      diagram->Select(diagram->Object(command.GetIntParam()));
  } else if (name == cmdSelectAllDiagramControls) {
    diagram->SelectAll();
  } else if (name == cmdBringDiagramSelectedsToFront || name == cmdSendDiagramSelectedsToBack) {
    // Works on a copy of the selection, so changing the drawing order cannot disturb the loop.
    std::vector<TDiagramControl*> selected;
    for (int32_t i = 0; i < diagram->SelectedCount(); ++i) selected.push_back(diagram->Selecteds(i));
    for (TDiagramControl* o : selected)
      name == cmdBringDiagramSelectedsToFront ? diagram->BringToFront(o) : diagram->SendToBack(o);
    if (name == cmdBringDiagramSelectedsToFront) MoveSpinnersLast(*diagram);
  } else if (name == cmdGroupDiagramSelecteds) {
    if (diagram->GroupSelecteds() != nullptr) diagram->PushUndoStack("Group");
  } else if (name == cmdUngroupDiagramSelecteds) {
    // Without a selected group there is nothing to undo, so no undo point is made.
    if (diagram->SelectedCount(TSelectionKind::skGroups) == 0) return;
    diagram->UngroupSelecteds();
    diagram->PushUndoStack("Ungroup");
  } else if (name == cmdCutDiagramControls || name == cmdCopyDiagramControls) {
    if (!diagram->LayerVisible(diagram->CurrLayer)) return;
    if (name == cmdCopyDiagramControls) return diagram->CopyToClipboard();
    // Cutting is checked first because an undo point follows it; copying changes nothing in the
    // design and returns above.
    if (!diagram->CanCopy()) return;
    diagram->CutToClipboard();
    diagram->PushUndoStack("Cut");
  } else if (name == cmdPasteDiagramControls) {
    Paste();
  } else if (name == cmdDeleteControlFromDiagram) {
    // The screen named by the command is preferred; the active one is the fallback.
    DeleteSelection(object.As<TQnScreen>() != nullptr ? *object.As<TQnScreen>() : *screen);
  } else if (name == cmdInspectorChanged) {
    if (auto* item = object.As<TInspectorItem>()) ChangeProperty(*screen, *item);
  } else if (name == cmdUpdateScreenCursor) {
    diagram->viewport()->setCursor(ScreenCursor(std::atoi(command.GetStrParam().c_str())));
  } else if (name == cmdInsertControlIntoDiagram) {
    // Only the class name is taken from the carrier, which stays with its sender.
    if (auto* carrier = object.As<TStreamable>()) StartInserting(*diagram, carrier->ClassInfo().ClassName());
  } else if (name == cmdDiagramDragDrop) {
    if (auto* button = object.As<TDgrDragButton>())
      DropPaletteItem(button->Caption, QPointF(button->X, button->Y));
  } else if (name == cmdLoadImageToObject) {
    // An empty path opens the dialog. If that is cancelled, LoadPicture gets an empty path, finds
    // no such file and returns.
    LoadPicture(command.GetStrParam().empty() ? ChoosePicture() : command.GetStrParam());
  } else if (name == cmdExportScreen) {
    if (auto* page = object.As<TQnScreen>()) ExportScreen(*page);
  } else if (name == cmdDiagramAfterPaintEvent) {
    if (auto* canvas = object.As<TCanvas>()) PaintOutsidePage(*canvas);
  } else if (name == cmdDisplayFormKeyDownEvent) {
    // The key code is in the low 16 bits; what lies above them is dropped here.
    const int32_t key = command.GetIntParam() & 0xFFFF;
    if (key == 27) diagram->CancelInsertingControl();
    if (key == 187) ControlCenter().SendObjectCommand(cmdZoomDiagramIn, nullptr);
    if (key == 189) ControlCenter().SendObjectCommand(cmdZoomDiagramOut, nullptr);
  } else if (name == cmdDisplayFormKeyUpEvent) {
    // Ctrl with an arrow moved the selection: its place goes to the inspector.
    const int32_t value = command.GetIntParam();
    const int32_t key = value & 0xFFFF;
    // The shift binds before the "and", so the modifiers are read from the bits above the key
    // code. The range test relies on the arrow codes lying together, from left to down.
    if ((value >> 16 & ShiftStateCtrl) != 0 && key >= VirtualKeyLeft && key <= VirtualKeyDown &&
        diagram->SelectedCount() > 0 && diagram->OnSelectionChanged)
      diagram->OnSelectionChanged();
  }
}

}  // namespace vel::designer
