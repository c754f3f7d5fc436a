// The main window's menus and tool bars as tables: every item's caption, action and shortcut,
// and every action of the window by name.
#pragma once

#include <span>
#include <string_view>

namespace vel::ide {

// One menu entry. Depth 0 opens a top-level menu; an entry without action that deeper entries
// follow is a submenu; Caption "-" is a separator; an Action starting with "@" names a submenu
// that another part of the window fills at run time ("@RecentFiles", "@RecentProjects",
// "@Windows", "@Files").
struct TMenuEntry {
  int Depth = 0;
  std::string_view Caption;
  std::string_view Action;
  std::string_view Shortcut;  // in QKeySequence's portable text
};

std::span<const TMenuEntry> MainMenuEntries();
std::span<const TMenuEntry> EditorMenuEntries();  // "pmEditor", at depth 1
std::span<const TMenuEntry> TabMenuEntries();     // "pmDockingManager", at depth 1

// An action of the catalogue that no menu lists, with its shortcut.
struct TCatalogueAction {
  std::string_view Id;
  std::string_view Caption;
  std::string_view Shortcut;
};
std::span<const TCatalogueAction> OtherActions();
// The actions that do nothing: registered, disabled.
std::span<const std::string_view> InertActions();

// An action's status tip: what it does and when it is available.
struct TActionTip {
  std::string_view Id;
  std::string_view Tip;
};
std::span<const TActionTip> ActionTips();

// A tool bar: object name, caption and actions ("|" a separator).
struct TToolBarEntry {
  std::string_view Name;
  std::string_view Caption;
  std::string_view ViewAction;  // the action that shows and hides it
  bool SecondRow = false;
  std::span<const std::string_view> Actions;
};
std::span<const TToolBarEntry> ToolBarEntries();

}  // namespace vel::ide
