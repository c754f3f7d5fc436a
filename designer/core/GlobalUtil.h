// TGlobalUtil: the designer's class-level utilities: file kinds, the registered controllers,
// binding of form actions to controllers, docking of forms, colour texts, the end of a unit.
#pragma once

#include <functional>
#include <string_view>

#include "designer/properties/PropertyTypes.h"

class QAction;
class QWidget;

namespace vel {
class TStringList;
}

namespace vel::designer {

class TSettingsController;

class TGlobalUtil {
 public:
  using TActionHandler = std::function<void(QAction& action)>;

  TGlobalUtil() = delete;

  // An existing file whose extension is one the environment opens: source, library, listing,
  // output, web page or picture (compared without regard to case).
  static bool IsKnownFileType(std::string_view fileName);

  static TSettingsController* GetSettingsController();

  // True while the primary mouse button is held down.
  static bool IsPrimaryButtonDown();

  // Sets the action's execute (or update) callback to the controller's handler, only when the
  // action has none yet and both handler and controller are given.
  template <class C>
  static void BindActionExecute(QAction* action, void (C::*handler)(QAction&), C* controller) {
    if (handler != nullptr && controller != nullptr)
      BindExecute(action, [controller, handler](QAction& a) { (controller->*handler)(a); });
  }
  template <class C>
  static void BindActionUpdate(QAction* action, void (C::*handler)(QAction&), C* controller) {
    if (handler != nullptr && controller != nullptr)
      BindUpdate(action, [controller, handler](QAction& a) { (controller->*handler)(a); });
  }
  // Clears both callbacks.
  static void UnbindAction(QAction* action);
  // Runs the action's update callback, when it has one.
  static void UpdateAction(QAction* action);

  // With both: the form becomes a child of the parent that fills it, shown and in front. With no
  // form but a parent: the parent is hidden.
  static void DockForm(QWidget* form, QWidget* parent);

  // A colour identifier of the class library ("clRed", without regard to case), else the text
  // read as an integer, else -1.
  static TColor ColorFromText(std::string_view text);

  // Index of the first line that reads "end." when trimmed (without regard to case); the last
  // index when there is none (-1 for no lines).
  static int FindUnitEnd(const TStringList& lines);

 private:
  static void BindExecute(QAction* action, TActionHandler handler);
  static void BindUpdate(QAction* action, TActionHandler handler);
};

}  // namespace vel::designer
