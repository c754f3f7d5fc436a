// TDisplayModel: the screens of the open design in page order and the sorted names of the event
// handlers they use. It tells its one observer, the display view, what to show.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "designer/commands/Command.h"
#include "designer/commands/Observable.h"
#include "designer/display/PropertyChange.h"
#include "designer/project/ProjectKinds.h"
#include "designer/properties/Interface.h"

namespace vel::designer {

class TQnScreen;
class TQnDiagram;

// Answers to the question whether a handler missing from the code is removed from the design.
enum class THandlerAnswer : uint8_t { haYes, haNo, haYesToAll, haNoToAll };
using THandlerQuestion = std::function<THandlerAnswer(const std::string& text)>;

// The event kinds of screens and widgets.
enum class TEventKind : uint8_t {
  ekUp,
  ekDown,
  ekClick,
  ekPress,
  ekTagChange,
  ekSwipeLeft,
  ekSwipeUp,
  ekSwipeRight,
  ekSwipeDown,
  ekZoomIn,
  ekZoomOut
};

// Whether the event has a record: a handler name, or (up to TagChange) a sound other than "None".
bool HasEventHandler(const TQnDiagram& screen, TEventKind kind);
bool HasEventHandler(IInterface* object, TEventKind kind);

// The command name is one of the names.
inline bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

inline constexpr std::string_view DisplayModifiedLine = "DISPLAY modified";
inline constexpr std::string_view CodegenNeededLine = "CODEGEN needed";

class TDisplayModel final : public TObservable {
 public:
  // Refers to the screens; the pager owns them.
  std::vector<TQnScreen*> Screens;
  std::vector<std::string> HandlerNames;  // sorted, no duplicates

  void AddScreen(TQnScreen* screen);
  TQnScreen* GetScreen(int32_t index) const;
  std::vector<std::string> GetScreenNames() const;
  // Without regard to case; -1 when none.
  int32_t IndexOfScreen(std::string_view name) const;
  // Frees the page; the first screen then is the only start screen. Returns the page's index
  // (0 for a page not in the list, which is left alone).
  int32_t DeleteScreen(TQnScreen* page);
  void ClearScreens() { Screens.clear(); }

  // The start-screen rule: for a created screen, or for an edit of the inspector's row.
  void SetStartScreen(TQnScreen* page, bool fromCreation, TInspectorItem* item);

  void RebuildHandlerNames();
  // Clears the name on every screen that is not static and on every object.
  void RemoveHandlerName(const std::string& name);
  void DropHandlerName(const std::string& name);
  // The list holds the handlers of the events source; it ends holding those the code must get,
  // followed by the "DISPLAY modified" and "CODEGEN needed" lines where they apply. True when the
  // design changed.
  bool CheckHandlerNames(std::vector<std::string>& list, const THandlerQuestion& ask);

  // The command entries: each acts, or notifies the view with a command of the same name.
  void DoObjectCommand(std::string_view name, TObjParam object);
  void DoStringCommand(std::string_view name, const std::string& text);
  void DoIntegerCommand(std::string_view name, int32_t value);
  const TCommand* LastCommand() const { return FLastCommand.get(); }

 private:
  void AddHandlerName(const std::string& name);
  void NotifyWith(std::unique_ptr<TCommand> command);

  std::unique_ptr<TCommand> FLastCommand;
};

}  // namespace vel::designer
