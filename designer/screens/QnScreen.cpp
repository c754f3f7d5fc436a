/*
 * Keeps one canvas inside a pager page and lets that canvas be replaced while the page, its
 * caption and its event handlers stay. Both the constructor and LoadDiagram hand a canvas to
 * AttachDiagram, which places it in the layout, applies the stored handlers and updates the
 * caption. LoadFromFile turns a file into an object and passes it to LoadDiagram. The screen's
 * name is the canvas's name, and SetName checks it against the whole pager before changing it.
 */
#include "designer/screens/QnScreen.h"

#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/componenttext/ComponentTextError.h"
#include "designer/core/DiagramUtils.h"
#include "designer/screens/ScreenPager.h"
#include "platform/Text.h"

namespace vel::designer {

TQnScreen::TQnScreen(TScreenPager* pager) : FPager(pager) {
  // Done before anything else so that TQnDiagram is registered by the time LoadFromFile reads
  // component text.
  RegisterScreenClasses();
  FLayout = new QVBoxLayout(this);  // owned by this widget
  FLayout->setContentsMargins(0, 0, 0, 0);
  auto* diagram = new TQnDiagram(pager, this);  // a child of this page
  diagram->SetName(diagram->UniqueObjectName("TQnDiagram"));
  diagram->Active = true;
  diagram->CanMoveOutOfBounds = false;
  diagram->KeyActions = {TKeyAction::kaEscape, TKeyAction::kaMove, TKeyAction::kaPage, TKeyAction::kaResize,
                         TKeyAction::kaSelect};
  diagram->PageSettings.PaperWidth = FScreenWidth;
  diagram->PageSettings.PaperHeight = FScreenHeight;
  diagram->SettingsChanged();
  diagram->ClearUndoStack();
  AttachDiagram(diagram);
}

void TQnScreen::AttachDiagram(TQnDiagram* diagram) {
  FDiagram = diagram;
  FDiagram->setParent(this);
  FDiagram->SetOwner(FPager);
  FLayout->addWidget(FDiagram);
  // Qt hides a widget when its parent changes, and a loaded canvas arrives without a parent, so it
  // must be shown explicitly.
  FDiagram->show();
  ApplyHooks();
  SetCaption(FDiagram->GetName());
}

void TQnScreen::SetCaption(const std::string& caption) {
  FCaption = caption;
  if (FPager != nullptr) FPager->CaptionChanged(*this);
}

void TQnScreen::RefreshInInspector() {
  ControlCenter().SendObjectCommand(cmdRefreshScreenInInspector, TObjParam(this));
}

void TQnScreen::SetName(const std::string& value) {
  const std::string name = MakeObjectName(value, false);
  if (name != FDiagram->GetName()) {
    if (FPager == nullptr) return;
    // UniqueName returns a free name unchanged, so a different result means that a screen or an
    // object, this canvas's own included, already has it.
    if (FPager->UniqueName(name, false) != name) {
      RefreshInInspector();
      return;
    }
    SetCaption(name);
    // The canvas is renamed before the callback runs, so GetName already gives the new name there.
    FDiagram->SetName(name);
    if (FOnNameChange) FOnNameChange(*this);
    return;
  }
  // The name equals the current one, perhaps only after MakeObjectName changed the input, so the
  // inspector is still asked to show the real name. An import skips this.
  if (ImportingScreen) return;
  SetCaption(name);
  RefreshInInspector();
}

void TQnScreen::SetScreenWidth(int32_t width) {
  FScreenWidth = width;
  FDiagram->PageSettings.PaperWidth = width;
  FDiagram->SettingsChanged();
}

void TQnScreen::SetScreenHeight(int32_t height) {
  FScreenHeight = height;
  FDiagram->PageSettings.PaperHeight = height;
  FDiagram->SettingsChanged();
}

bool TQnScreen::LoadFromFile(const std::string& fileName, std::string* error) {
  std::string text;
  if (!ReadFileBytes(fileName, text)) {
    if (error != nullptr) *error = "Cannot read " + fileName;
    return false;
  }
  std::unique_ptr<TStreamable> object;
  // The screen is not touched until LoadDiagram accepts the object, so a failed read or parse
  // leaves the old canvas in place. Only TComponentTextError becomes an error text; other
  // exceptions pass to the caller.
  try {
    object = LoadComponentText(text);
  } catch (const TComponentTextError& e) {
    if (error != nullptr) *error = e.what();
    return false;
  }
  if (!LoadDiagram(object)) {
    if (error != nullptr) *error = fileName + " holds no screen";
    return false;
  }
  return true;
}

bool TQnScreen::LoadDiagram(std::unique_ptr<TStreamable>& object) {
  if (dynamic_cast<TQnDiagram*>(object.get()) == nullptr) return false;
  // Holds the old canvas until the function returns, so it is deleted only after FDiagram points
  // to the new one. A null object or one of another class has already been turned down, still
  // owned by the caller.
  std::unique_ptr<TQnDiagram> old(FDiagram);  // a child widget this page no longer shows
  FLayout->removeWidget(old.get());
  AttachDiagram(static_cast<TQnDiagram*>(object.release()));
  FDiagram->ClearUndoStack();
  return true;
}

bool TQnScreen::SaveToFile(const std::string& fileName) const {
  return WriteFileBytes(fileName, SaveComponentText(*FDiagram));
}

// Copies all the slots, empty ones too, so a handler put directly on the canvas is overwritten. A
// new canvas hook needs a slot, a setter and a line here, or it is lost when the canvas is
// replaced.
void TQnScreen::ApplyHooks() {
  TQnDiagram& d = *FDiagram;
  d.OnAfterResize = FOnAfterResize;
  d.OnSelectionChanged = FOnSelectionChanged;
  d.OnAfterMove = FOnAfterMove;
  d.OnMoving = FOnMoving;
  d.OnInsertDControl = FOnInsertDControl;
  d.OnMouseWheelUp = FOnMouseWheelUp;
  d.OnMouseWheelDown = FOnMouseWheelDown;
  d.OnKeyUp = FOnKeyUp;
}

namespace {

// Since an empty handler is dropped, a setter can replace a handler but not remove one.
template <class F>
void Store(F& slot, F handler) {
  if (handler) slot = std::move(handler);
}

}  // namespace

void TQnScreen::SetOnAfterResize(std::function<void(TDiagramControl&)> handler) {
  Store(FOnAfterResize, std::move(handler));
  ApplyHooks();
}

void TQnScreen::SetOnSelectionChanged(std::function<void()> handler) {
  Store(FOnSelectionChanged, std::move(handler));
  ApplyHooks();
}

void TQnScreen::SetOnAfterMove(std::function<void()> handler) {
  Store(FOnAfterMove, std::move(handler));
  ApplyHooks();
}

void TQnScreen::SetOnMoving(std::function<void(TDiagramControl&)> handler) {
  Store(FOnMoving, std::move(handler));
  ApplyHooks();
}

void TQnScreen::SetOnInsertDControl(std::function<void(TDiagramControl&)> handler) {
  Store(FOnInsertDControl, std::move(handler));
  ApplyHooks();
}

void TQnScreen::SetOnMouseWheelUp(std::function<void(Qt::KeyboardModifiers, QPoint, bool&)> handler) {
  Store(FOnMouseWheelUp, std::move(handler));
  ApplyHooks();
}

void TQnScreen::SetOnMouseWheelDown(std::function<void(Qt::KeyboardModifiers, QPoint, bool&)> handler) {
  Store(FOnMouseWheelDown, std::move(handler));
  ApplyHooks();
}

void TQnScreen::SetOnKeyUp(std::function<void(int&, Qt::KeyboardModifiers)> handler) {
  Store(FOnKeyUp, std::move(handler));
  ApplyHooks();
}

void TQnScreen::SetOnNameChange(std::function<void(TQnScreen&)> handler) {
  // SetName calls this slot itself, so there is nothing to copy to the canvas.
  Store(FOnNameChange, std::move(handler));
}

const TClassInfo& TQnScreen::ClassInfo() const {
  using S = TQnScreen;
  auto diagram = [] {
    TPropInfo p;
    p.Name = "QnDiagram";
    p.Type = TPropType::Object;
    // Looks up the canvas at each call, so the table stays valid after LoadDiagram swaps it.
    p.Object = [](TStreamable& s) -> TStreamable* { return static_cast<S&>(s).QnDiagram(); };
    return p;
  };
  auto name = [] {
    TPropInfo p = AccessorProp<S, std::string>(
        "Name", [](const S& s) { return s.GetName(); }, [](S& s, std::string n) { s.SetName(n); });
    // The name is read from the canvas, which holds it already, so it is not stored a second time.
    p.Stored = false;
    return p;
  };
  static const TClassInfo info("TQnScreen", nullptr,
                               {diagram(), name(),
                                AccessorProp<S, int32_t>(
                                    "ScreenWidth", [](const S& s) { return s.ScreenWidth(); },
                                    [](S& s, int32_t w) { s.SetScreenWidth(w); }),
                                AccessorProp<S, int32_t>(
                                    "ScreenHeight", [](const S& s) { return s.ScreenHeight(); },
                                    [](S& s, int32_t h) { s.SetScreenHeight(h); }),
                                FieldProp("ImportingScreen", &S::ImportingScreen, std::optional(false))});
  return info;
}

}  // namespace vel::designer
