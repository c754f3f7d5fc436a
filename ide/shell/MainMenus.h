// The main window's menus, tool bars and pop-up menus built from the action catalogue; the view
// actions of the tool bars and pages, the switch of the Edit menu between the editors and the
// designer, and the enabling rules of the debugger actions with the two target-reading commands.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "ide/shell/ActionCatalogue.h"

class QAction;
class QMenu;
class QToolBar;

namespace vel::ide {

class TfrmEditor;
class TfrmMain;

// The code window's address boxes as "Read Code" uses them.
struct TCodeReadRange {
  int64_t Low = 0, High = 0;
  bool Reset = false;  // the boxes must show the range
};
// Each box read as hexadecimal; either unreadable, or high below low, gives the default range.
// A high address past the program memory (when its size is known) is cut to its last address.
TCodeReadRange CodeReadRange(std::string_view lowText, std::string_view highText, int64_t defaultLow,
                             int64_t defaultHigh, int64_t programSize);

// What "Read Code" and "Read EEPROM" need of the session's code and EEPROM windows; unset hooks
// do nothing.
struct TTargetReadHooks {
  std::function<std::string()> CodeLowText, CodeHighText;
  std::function<void(int64_t low, int64_t high)> ShowCodeRange;  // in the code window's boxes
  int64_t DefaultCodeLow = 0, DefaultCodeHigh = 0xFFFF;
  std::function<int64_t()> ProgramSize;  // of the session's device; 0 when unknown
  std::function<void(bool busy, const std::string& status)> CodeWindowState;
  std::function<void(bool busy, const std::string& status)> EepromWindowState;
  std::function<void(int64_t low, int64_t high)> ReadCode;  // the session reads program memory
  std::function<void()> ReadEeprom;
};

class TMainMenus final : public QObject {
 public:
  explicit TMainMenus(TfrmMain& main);
  ~TMainMenus() override;
  TMainMenus(const TMainMenus&) = delete;
  TMainMenus& operator=(const TMainMenus&) = delete;

  TTargetReadHooks TargetRead;
  // The session's busy mark while it reads from the target.
  bool SessionBusy = false;

  QMenu* EditorMenu() const { return FEditorMenu; }
  QToolBar* ToolBar(std::string_view name) const;
  // Shows or hides together the actions that need the source editors.
  void SetIdeActionsVisible(bool visible);
  // The Edit menu's items and the designer's menus follow the side in front; "Vistel (F12)"
  // names the other side.
  void BindEditMenuToEditor();
  void BindEditMenuToDesigner();
  void actReadCodeExecute();
  void actReadEepromICDExecute();

 private:
  void RegisterCatalogue();
  void BuildMainMenu();
  void FillMenu(QMenu& menu, std::span<const TMenuEntry> entries, std::size_t& index);
  QAction* CatalogueAction(std::string_view id, std::string_view caption, std::string_view shortcut);
  QMenu* RunTimeMenu(std::string_view name) const;
  void CreateToolBars();
  void AttachRecentProjects(QToolBar& bar);
  void CreateViewActions();
  void CreateDebuggerRules();
  void AttachEditorMenu(TfrmEditor& editor);
  // `to` takes `from`'s place in the menu; nothing when `from` is not in it.
  static void SwapMenuItem(QMenu& menu, QAction* from, QAction* to);

  TfrmMain& FMain;
  QMenu* FEditorMenu = nullptr;  // child of the main window
  bool FEditBoundToDesigner = false;
  QPointer<QAction> FResourceCollection;  // the designer's, in the Tools menu once it was in front
  std::function<void(TfrmEditor& editor)> FPreviousOpened;
};

}  // namespace vel::ide
