/*
 * Keeps the list of screens, sees to it that one of them is the start screen, and collects the
 * names of the event handlers the design uses. The command methods first do the model's own share
 * and then pass a chosen set of names on to the observers through NotifyWith. The handler names
 * are collected afresh from the screens and their objects; CheckHandlerNames compares them with
 * those in the code and either removes references or returns names to generate. The list of
 * screens holds bare pointers to pages of the pager, so a page has to leave the list before it is
 * deleted.
 */
#include "designer/display/DisplayModel.h"

#include <QMessageBox>
#include <algorithm>
#include <array>

#include "designer/commands/CommandNames.h"
#include "designer/display/DisplayArrange.h"
#include "designer/project/ProjectKinds.h"
#include "designer/properties/EventProperties.h"
#include "designer/screens/QnScreen.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// The comparison is exact: only the text "None" stands for no sound.
bool Sounds(const std::string& sound) {
  return sound != "None";
}

// The handler name of a screen's event kind; nullptr for Click and kinds beyond ZoomOut.
std::string* ScreenHandler(TQnDiagram& d, TEventKind kind) {
  // A pointer to the field, not a copy of the name, lets RemoveHandlerName clear it in place.
  switch (kind) {
    case TEventKind::ekUp:
      return &d.OnUp;
    case TEventKind::ekDown:
      return &d.OnDown;
    case TEventKind::ekPress:
      return &d.OnPress;
    case TEventKind::ekTagChange:
      return &d.OnTagChange;
    case TEventKind::ekSwipeLeft:
      return &d.OnSwipeLeft;
    case TEventKind::ekSwipeUp:
      return &d.OnSwipeUp;
    case TEventKind::ekSwipeRight:
      return &d.OnSwipeRight;
    case TEventKind::ekSwipeDown:
      return &d.OnSwipeDown;
    case TEventKind::ekZoomIn:
      return &d.OnZoomIn;
    case TEventKind::ekZoomOut:
      return &d.OnZoomOut;
    case TEventKind::ekClick:
      break;
  }
  return nullptr;
}

// The screen's events in the order the handler list is built.
constexpr std::array<TEventKind, 10> ScreenEventOrder{
    TEventKind::ekUp,        TEventKind::ekDown,    TEventKind::ekTagChange,  TEventKind::ekPress,
    TEventKind::ekSwipeLeft, TEventKind::ekSwipeUp, TEventKind::ekSwipeRight, TEventKind::ekSwipeDown,
    TEventKind::ekZoomIn,    TEventKind::ekZoomOut};
// Objects have a Click, which screens lack, and no tag change, swipe or zoom.
constexpr std::array<TEventKind, 4> ObjectEventOrder{TEventKind::ekUp, TEventKind::ekDown,
                                                     TEventKind::ekClick, TEventKind::ekPress};

std::string ObjectHandler(IQnEventProperties& e, TEventKind kind) {
  switch (kind) {
    case TEventKind::ekUp:
      return e.GetOnUp();
    case TEventKind::ekDown:
      return e.GetOnDown();
    case TEventKind::ekClick:
      return e.GetOnClick();
    case TEventKind::ekPress:
      return e.GetOnPress();
    default:
      return {};
  }
}

void ClearObjectHandler(IQnEventProperties& e, TEventKind kind) {
  switch (kind) {
    case TEventKind::ekUp:
      e.SetOnUp({});
      break;
    case TEventKind::ekDown:
      e.SetOnDown({});
      break;
    case TEventKind::ekClick:
      e.SetOnClick({});
      break;
    case TEventKind::ekPress:
      e.SetOnPress({});
      break;
    default:
      break;
  }
}

// Null for an object without event properties, which callers have to skip.
IQnEventProperties* EventsOf(TDiagramControl* object) {
  return dynamic_cast<IQnEventProperties*>(object);
}

THandlerAnswer AskWithMessageBox(const std::string& text) {
  const auto answer = QMessageBox::question(
      nullptr, QString(), QString::fromStdString(text),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::NoToAll | QMessageBox::YesToAll, QMessageBox::Yes);
  switch (answer) {
    case QMessageBox::Yes:
      return THandlerAnswer::haYes;
    case QMessageBox::YesToAll:
      return THandlerAnswer::haYesToAll;
    case QMessageBox::NoToAll:
      return THandlerAnswer::haNoToAll;
    // Any other result counts as No, which keeps the reference in the design and asks for an empty
    // handler function.
    default:
      return THandlerAnswer::haNo;
  }
}

}  // namespace

bool HasEventHandler(const TQnDiagram& screen, TEventKind kind) {
  // The cast only makes ScreenHandler usable for a const screen; nothing is written here.
  auto& d = const_cast<TQnDiagram&>(screen);
  const std::string* handler = ScreenHandler(d, kind);
  if (handler == nullptr) return false;
  if (!handler->empty()) return true;
  // Without a handler name, a sound alone makes the event count. Swipes and zooms have no sound,
  // so for them the name decides.
  switch (kind) {
    case TEventKind::ekUp:
      return Sounds(d.SoundUp);
    case TEventKind::ekDown:
      return Sounds(d.SoundDown);
    case TEventKind::ekPress:
      return Sounds(d.SoundPress);
    case TEventKind::ekTagChange:
      return Sounds(d.SoundTagChange);
    default:
      return false;
  }
}

bool HasEventHandler(IInterface* object, TEventKind kind) {
  // Null and objects without event properties both end up as null here and have no handlers.
  auto* e = dynamic_cast<IQnEventProperties*>(object);
  if (e == nullptr) return false;
  switch (kind) {
    case TEventKind::ekUp:
      return !e->GetOnUp().empty() || Sounds(e->GetSoundUp());
    case TEventKind::ekDown:
      return !e->GetOnDown().empty() || Sounds(e->GetSoundDown());
    case TEventKind::ekClick:
      return !e->GetOnClick().empty() || Sounds(e->GetSoundClick());
    case TEventKind::ekPress:
      return !e->GetOnPress().empty() || Sounds(e->GetSoundPress());
    default:
      return false;
  }
}

void TDisplayModel::AddScreen(TQnScreen* screen) {
  if (screen != nullptr) Screens.push_back(screen);
}

TQnScreen* TDisplayModel::GetScreen(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(Screens.size())) return nullptr;
  return Screens[static_cast<std::size_t>(index)];
}

std::vector<std::string> TDisplayModel::GetScreenNames() const {
  std::vector<std::string> names;
  for (TQnScreen* s : Screens) names.push_back(s->GetName());
  return names;
}

int32_t TDisplayModel::IndexOfScreen(std::string_view name) const {
  for (std::size_t i = 0; i < Screens.size(); ++i)
    if (SameText(Screens[i]->GetName(), name)) return static_cast<int32_t>(i);
  return -1;
}

int32_t TDisplayModel::DeleteScreen(TQnScreen* page) {
  const auto it = std::find(Screens.begin(), Screens.end(), page);
  if (it == Screens.end()) return 0;
  const auto index = static_cast<int32_t>(it - Screens.begin());
  // Removed from the list before the delete, so nothing the pager sets off while dropping the page
  // meets a dead pointer in Screens.
  Screens.erase(it);
  delete page;  // a child of the pager, which drops its page
  // The flag is dealt out anew: the first remaining screen becomes the start screen, whichever had
  // it before.
  for (TQnScreen* s : Screens) s->QnDiagram()->StartScreen = false;
  if (!Screens.empty()) Screens.front()->QnDiagram()->StartScreen = true;
  return index;
}

// Keeps a single start screen through three cases: a new page, an edited inspector row, and a page
// whose flag was switched off. The page should already be in Screens, as the fallbacks count and
// search that list.
void TDisplayModel::SetStartScreen(TQnScreen* page, bool fromCreation, TInspectorItem* item) {
  if (page == nullptr) return;
  TQnDiagram& d = *page->QnDiagram();
  if (fromCreation) {
    // A new page becomes the start screen only when no other page is.
    d.StartScreen = std::none_of(Screens.begin(), Screens.end(),
                                 [&](TQnScreen* s) { return s != page && s->QnDiagram()->StartScreen; });
  } else if (item != nullptr) {
    // The inspector may have written the flag already: the rule below applies all the same.
    d.StartScreen = SameText(Trim(item->Value), "True");
  }
  if (d.StartScreen) {
    for (TQnScreen* s : Screens)
      if (s != page) s->QnDiagram()->StartScreen = false;
    return;
  }
  // The only screen cannot give the flag up, so both the flag and the inspector's row go back to
  // true.
  if (Screens.size() == 1) {
    d.StartScreen = true;
    if (item != nullptr) item->Value = "True";
    return;
  }
  const bool otherStart = std::any_of(Screens.begin(), Screens.end(),
                                      [&](TQnScreen* s) { return s != page && s->QnDiagram()->StartScreen; });
  if (otherStart || Screens.empty()) return;
  // The flag passes to another screen: with A, B and C, switching A off makes C the start screen,
  // and switching off B or C makes it A.
  TQnScreen* start = Screens.front() == page ? Screens.back() : Screens.front();
  start->QnDiagram()->StartScreen = true;
}

void TDisplayModel::AddHandlerName(const std::string& name) {
  // Inserting at the lower bound keeps the names sorted and free of duplicates, which the binary
  // search in DropHandlerName relies on.
  const auto it = std::lower_bound(HandlerNames.begin(), HandlerNames.end(), name);
  if (it == HandlerNames.end() || *it != name) HandlerNames.insert(it, name);
}

void TDisplayModel::RebuildHandlerNames() {
  HandlerNames.clear();
  for (TQnScreen* s : Screens) {
    TQnDiagram& d = *s->QnDiagram();
    for (TEventKind kind : ScreenEventOrder) {
      // ScreenEventOrder lists only kinds that ScreenHandler has a field for, so the pointer is
      // not null here.
      const std::string& name = *ScreenHandler(d, kind);
      // HasEventHandler is also true for an event with just a sound, so the name needs a test of
      // its own.
      if (HasEventHandler(d, kind) && !name.empty()) AddHandlerName(name);
    }
  }
  for (TQnScreen* s : Screens) {
    TQnDiagram& d = *s->QnDiagram();
    for (int32_t i = 0; i < d.ObjectCount(); ++i) {
      IQnEventProperties* e = EventsOf(d.Object(i));
      if (e == nullptr) continue;
      for (TEventKind kind : ObjectEventOrder) {
        const std::string name = ObjectHandler(*e, kind);
        if (HasEventHandler(e, kind) && !name.empty()) AddHandlerName(name);
      }
    }
  }
}

// Works on the references in the design and leaves HandlerNames alone; DropHandlerName does the
// reverse.
void TDisplayModel::RemoveHandlerName(const std::string& name) {
  for (TQnScreen* s : Screens) {
    TQnDiagram& d = *s->QnDiagram();
    if (d.Static_) continue;
    for (TEventKind kind : ScreenEventOrder) {
      std::string& handler = *ScreenHandler(d, kind);
      if (HasEventHandler(d, kind) && handler == name) handler.clear();
    }
  }
  for (TQnScreen* s : Screens) {
    TQnDiagram& d = *s->QnDiagram();
    for (int32_t i = 0; i < d.ObjectCount(); ++i) {
      IQnEventProperties* e = EventsOf(d.Object(i));
      if (e == nullptr) continue;
      for (TEventKind kind : ObjectEventOrder)
        if (HasEventHandler(e, kind) && ObjectHandler(*e, kind) == name) ClearObjectHandler(*e, kind);
    }
  }
}

void TDisplayModel::DropHandlerName(const std::string& name) {
  const auto it = std::lower_bound(HandlerNames.begin(), HandlerNames.end(), name);
  if (it != HandlerNames.end() && *it == name) HandlerNames.erase(it);
}

// Takes the handler names the code has and returns, in the same list, the names to generate. If
// the design uses A and B and the code has only A, B is asked about: Yes clears B in the design
// and returns just DisplayModifiedLine, No returns B followed by CodegenNeededLine. The result
// tells whether references were removed.
bool TDisplayModel::CheckHandlerNames(std::vector<std::string>& list, const THandlerQuestion& ask) {
  RebuildHandlerNames();
  // Collected before the list is emptied, as the list serves as both input and output.
  std::vector<std::string> missing;
  for (const std::string& name : HandlerNames)
    if (std::find(list.begin(), list.end(), name) == list.end()) missing.push_back(name);
  list.clear();
  bool designChanged = false;
  bool codegenNeeded = false;
  // Holds a "to all" answer once it is given, and the remaining names are then settled without
  // asking.
  std::optional<THandlerAnswer> settled;
  for (const std::string& name : missing) {
    THandlerAnswer answer = settled.value_or(THandlerAnswer::haNo);
    if (!settled) {
      answer = ask("Handler function [" + name +
                   "] deleted from code. Do you want to remove reference in design?" + "\n\r" +
                   "(Note: If No selected empty handler function will be added.)");
      if (answer == THandlerAnswer::haYesToAll || answer == THandlerAnswer::haNoToAll) settled = answer;
    }
    if (answer == THandlerAnswer::haYes || answer == THandlerAnswer::haYesToAll) {
      RemoveHandlerName(name);
      designChanged = true;
    } else {
      list.push_back(name);
      codegenNeeded = true;
    }
  }
  if (designChanged) {
    // The markers follow the names, and the controller finds and erases them before it passes the
    // list on.
    list.emplace_back(DisplayModifiedLine);
    MarkDesignChanged();
  }
  if (codegenNeeded) list.emplace_back(CodegenNeededLine);
  return designChanged;
}

void TDisplayModel::NotifyWith(std::unique_ptr<TCommand> command) {
  // Kept as a member, so the command lives on after the notification until the next one replaces
  // it.
  FLastCommand = std::move(command);
  Notify(*FLastCommand);
}

// Adding and clearing change the list first and are then passed on like the other accepted
// commands. Deleting and the handler commands are finished here and return.
void TDisplayModel::DoObjectCommand(std::string_view name, TObjParam object) {
  if (name == cmdAddScreen) {
    auto* screen = object.As<TQnScreen>();
    AddScreen(screen);
    // Runs after the page has joined the list; a null page is ignored by both calls.
    SetStartScreen(screen, true, nullptr);
  } else if (name == cmdDeleteScreen) {
    if (Screens.size() < 2) {
      // The last screen is not deleted. The observers get the command with the number of screens,
      // 1 or 0, in place of an object.
      NotifyWith(std::make_unique<TCommand>(std::string(name), static_cast<int32_t>(Screens.size())));
    } else {
      DeleteScreen(object.As<TQnScreen>());
    }
    return;
  } else if (name == cmdClearAllScreens) {
    ClearScreens();
    // The screens are cleared before the observers hear of it, so no object goes with the command.
    object = nullptr;
  } else if (IsOneOf(name, {cmdGenerateEventsFile, cmdFillEventsHandlerList, cmdFillUsedEvents})) {
    RebuildHandlerNames();
    return;
  } else if (name == cmdUpdateEventsFileChanged) {
    // The list is changed in place, so the caller reads the result from the object it passed.
    if (auto* list = object.As<std::vector<std::string>>()) CheckHandlerNames(*list, AskWithMessageBox);
    return;
  } else if (!IsArrangeCommand(name) && !IsOneOf(name, {cmdInsertControlIntoDiagram,
                                                        cmdInspectorChanged,
                                                        cmdCutDiagramControls,
                                                        cmdCopyDiagramControls,
                                                        cmdPasteDiagramControls,
                                                        cmdDiagramAfterPaintEvent,
                                                        cmdSelectAllDiagramControls,
                                                        cmdBringDiagramSelectedsToFront,
                                                        cmdSendDiagramSelectedsToBack,
                                                        cmdGroupDiagramSelecteds,
                                                        cmdUngroupDiagramSelecteds,
                                                        cmdZoomDiagramIn,
                                                        cmdDiagramDragDrop,
                                                        cmdStopInsertingDiagramControl,
                                                        cmdZoomDiagramOut,
                                                        cmdDeleteControlFromDiagram,
                                                        cmdGotoNextScreen,
                                                        cmdGotoPreviousScreen,
                                                        cmdExportScreen,
                                                        cmdUpdateScreensAfterControllerChange})) {
    // A name that is not accepted above is dropped without a word, so a new command needs an entry
    // there to reach the observers.
    return;
  }
  NotifyWith(std::make_unique<TCommand>(std::string(name), 0, object));
}

void TDisplayModel::DoStringCommand(std::string_view name, const std::string& text) {
  if (name == cmdRemoveEventFromInspectorNotSavedInEditor) {
    // Only the collected names change; the observers are not told.
    DropHandlerName(text);
  } else if (name == cmdUpdateScreenCursor || name == cmdLoadImageToObject) {
    NotifyWith(std::make_unique<TCommand>(std::string(name), 0, TObjParam(), text));
  }
}

void TDisplayModel::DoIntegerCommand(std::string_view name, int32_t value) {
  // Other integer commands are ignored, which lets the controller forward each one unchecked.
  if (IsOneOf(name, {cmdScreenComboChanged, cmdZoomSliderValueHasChanged, cmdUpdateControlsStyleAndColors,
                     cmdDisplayFormKeyDownEvent, cmdDisplayFormKeyUpEvent, cmdComponentComboChanged}))
    NotifyWith(std::make_unique<TCommand>(std::string(name), value));
}

}  // namespace vel::designer
