// The designer main form's actions: name, caption, shortcut, the command each sends, how the
// main controller binds it, and when it is enabled for the active screen's diagram.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class QAction;

namespace vel::designer {

class TatDiagram;

enum class TActionBinding : uint8_t {
  abNone,  // the form handles it (the view actions)
  abPlain,
  abEdit,  // its shortcut is the designer's only while the designer has the focus
};

// Where the action's button goes.
enum class TActionPlace : uint8_t { apNone, apEdit, apScreen, apZoom, apAlign };

struct TMainAction {
  std::string_view Name;
  std::string_view Caption;
  std::string_view Shortcut;  // portable text, empty for none
  std::string_view Command;   // empty: bound, handled by the main controller itself
  TActionBinding Binding;
  TActionPlace Place;
  // Whether the action may run on the diagram of the active screen (with no screen it never may).
  bool (*Enabled)(const TatDiagram& diagram);
  // Undo and redo also count a focus inside the inspector as the designer's.
  bool InspectorFocus = false;
};

std::span<const TMainAction> MainActions();
// Compared without regard to case; nullptr when there is none.
const TMainAction* FindMainAction(std::string_view name);

// Without the focus the action's shortcut is parked (and cleared); with it a parked shortcut is
// restored.
void ParkShortcut(QAction& action, bool focused);
// Whether a shortcut is parked and, then, whether it is the key (a virtual-key code of the
// display view's key events).
bool HasParkedShortcut(const QAction& action);
bool ParkedShortcutIs(const QAction& action, int32_t key);

}  // namespace vel::designer
