/*
 * Fills the main window's menu bar, tool bars and editor pop-up from flat tables whose entries
 * name actions by id in the window's action registry. Construction runs in a fixed order: the view
 * actions and debugger rules are registered first, the ids still unknown then become disabled
 * placeholders, and the menus and tool bars are built last by looking the ids up. Enabled and
 * checked states come from update handlers that read the docks, the debug session and SessionBusy
 * when they run. Later the Edit menu is switched between the editors' actions and the designer's,
 * and the two read commands drive the target through the hooks in TargetRead.
 */
#include "ide/shell/MainMenus.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QSize>
#include <QToolButton>
#include <memory>
#include <optional>
#include <utility>

#include "compiler/simulator/AbstractDebuger.h"
#include "designer/main/MainActions.h"
#include "designer/main/VistelMain.h"
#include "ide/common/QtText.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/shell/MainDebug.h"
#include "ide/shell/MainDebugCommands.h"
#include "ide/shell/MainDesigner.h"
#include "ide/shell/MainDocking.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainPictures.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainSettings.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// The tool-window actions and their pages.
struct TPageAction {
  // The key in the action registry. An id already registered by another part of the window keeps
  // its own trigger.
  std::string_view Id;
  // Names the dock for Docking().Page and is also the caption passed when the action is added.
  std::string_view Page;
};
// Each row makes one action that toggles one dock; CreateViewActions walks the table.
constexpr TPageAction PageActions[] = {
    {"ActViewBookmarks", "Bookmarks"},
    {"actViewFiles", "Files"},
    {"actViewCodeExplorer", "Code Explorer"},
    {"actViewLibraryManager", "Library Manager"},
    {"actViewMessages", "Messages"},
    {"actViewProjectManager", "Project Manager"},
    {"actViewRoutineList", "Routine List"},
    {"actViewImagePreview", "Image Preview"},
    {"actViewProjectExplorer", "Project Explorer"},
    {"actViewSnaplings", "Parcelon Manager"},
    {"actViewWatchWindow", "Watch Values"},
    {"actViewRam", "RAM"},
};

// The ids SetIdeActionsVisible shows or hides together. An id that is not registered is skipped
// there, so a row may name an action that does not exist.
constexpr std::string_view IdeActions[] = {
    "actFileSave",           "actFileNew",
    "actFileSaveAs",         "actFileCloseAll",
    "actFileClose",          "actAddToProject",
    "actViewBreakpoints",    "actViewProjectManager",
    "actViewQuickConverter", "actProjectSetup",
    "actViewMessages",       "actViewCodeExplorer",
    "ActViewBookmarks",      "actViewLibraryManager",
    "actViewWatchWindow",    "actViewRoutineList",
    "actViewImagePreview",   "actViewProjectExplorer",
    "actStartPage",
};

// The status tip of the catalogue's entries whose feature this version does not have.
constexpr std::string_view NotBuiltTip = "Not available in this version of Velloran";

// The designer's menus and the places of its actions that fill them.
struct TDesignerMenu {
  // Has to match the top-level menu's caption, because FMain.MainMenu looks the menu up by it.
  std::string_view Caption;
  designer::TActionPlace Place;
};
// These menus are hidden while the editors are in front. They are emptied and refilled from the
// designer's action list each time the designer is bound.
constexpr TDesignerMenu DesignerMenus[] = {{"Screen", designer::TActionPlace::apScreen},
                                           {"Align and Distribute", designer::TActionPlace::apAlign},
                                           {"Zoom", designer::TActionPlace::apZoom}};

// The Edit menu's items: the editor's action and the designer's that takes its place.
constexpr std::pair<std::string_view, std::string_view> EditMenuPairs[] = {
    {"actUndo", "actDgrUndo"},          {"actRedo", "actDgrRedo"},   {"actCut", "actDgrCut"},
    {"actCopy", "actDgrCopy"},          {"actPaste", "actDgrPaste"}, {"actDelete", "actDeleteSelected"},
    {"actSelectAll", "actDgrSelectAll"}};

// First the main window's action id, then the name of the action on the designer's form that it
// triggers and whose check mark it copies.
constexpr std::pair<const char*, const char*> DesignerWindowActions[] = {
    {"actViewVistelDisplay", "actViewDisplay"},
    {"actViewVistelInspector", "actViewInspector"},
    {"actViewVistelTools", "actViewTools"},
    {"actViewVistelLayers", "actViewLayers"}};

// Looked up on the designer's form, not in the main window's registry.
constexpr std::string_view ResourceCollection = "actResourceCollection";

// Given as the update handler to ids nobody registered, so that each update leaves them disabled.
void Disable(QAction& action) {
  action.setEnabled(false);
}

// The "$" prefix makes the number parser read hexadecimal, so "1F00" is parsed as "$1F00" and
// gives 7936. Blank or unreadable text gives no value, which the caller must tell apart from
// address 0.
std::optional<int64_t> HexAddress(std::string_view text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return std::nullopt;
  int64_t value = 0;
  if (!TryStrToInt64("$" + trimmed, value)) return std::nullopt;
  return value;
}

}  // namespace

TCodeReadRange CodeReadRange(std::string_view lowText, std::string_view highText, int64_t defaultLow,
                             int64_t defaultHigh, int64_t programSize) {
  TCodeReadRange range;
  const std::optional<int64_t> low = HexAddress(lowText);
  const std::optional<int64_t> high = HexAddress(highText);
  // The tests for a missing value come first, so neither optional is dereferenced while empty.
  // "20" and "10" are readable but reversed and give the default range with Reset set; "10" and
  // "10" stay as typed.
  if (!low || !high || *high < *low) {
    range = {defaultLow, defaultHigh, true};
  } else {
    range = {*low, *high, false};
  }
  if (programSize > 0 && programSize < range.High) range.High = programSize - 1;
  return range;
}

// The order of these calls matters. RegisterCatalogue puts the disabling handler on every
// catalogue id it does not find, so actions with real handlers have to be registered before it,
// and the menus and tool bars can only be built once the ids resolve.
TMainMenus::TMainMenus(TfrmMain& main) : FMain(main) {
  CreateViewActions();
  CreateDebuggerRules();
  RegisterCatalogue();
  BuildMainMenu();
  CreateToolBars();

  FEditorMenu = new QMenu(&FMain);
  FEditorMenu->setObjectName("pmEditor");
  std::size_t index = 0;
  FillMenu(*FEditorMenu, EditorMenuEntries(), index);
  TMainFiles& files = FMain.Files();
  // The handler set earlier is kept and called after this one, so both see each opened editor. The
  // destructor puts it back.
  FPreviousOpened = std::move(files.OnEditorOpened);
  files.OnEditorOpened = [this](TfrmEditor& editor) {
    AttachEditorMenu(editor);
    if (FPreviousOpened) FPreviousOpened(editor);
  };

  // The editor pages' pop-up menu gains "Close All" after "Close".
  if (auto* tabs = qobject_cast<QMenu*>(files.FilesMenu()->parentWidget())) {
    tabs->setObjectName("pmDockingManager");
    const QList<QAction*> items = tabs->actions();
    // Inserting before the second item places the action right after the first. With a single item
    // the null position makes Qt append it.
    tabs->insertAction(items.size() > 1 ? items[1] : nullptr, FMain.Actions().Find("actFileCloseAll"));
  }
  // Every command's key works whether or not a shown menu or tool bar holds it.
  for (QAction* action : FMain.findChildren<QAction*>(Qt::FindDirectChildrenOnly))
    if (!action->objectName().isEmpty() && !action->shortcut().isEmpty()) FMain.addAction(action);
  // Starts with the editors in front: this hides the designer's menus. The Edit menu was just
  // built, and the flag is still false, so it is not filled again.
  BindEditMenuToEditor();
}

// The installed handler captures this object, so it must not outlive it. The files part must
// therefore still exist when the menus are destroyed.
TMainMenus::~TMainMenus() {
  FMain.Files().OnEditorOpened = std::move(FPreviousOpened);
}

QAction* TMainMenus::CatalogueAction(std::string_view id, std::string_view caption,
                                     std::string_view shortcut) {
  TActionRegistry& actions = FMain.Actions();
  // Asked before Add, because afterwards the id is found in either case. Only a new id gets the
  // disabling handler and the "not available" tip; a known action keeps its behaviour.
  const bool known = actions.Find(id) != nullptr;
  QAction* action = actions.Add(id, caption);
  if (!known) {
    actions.SetUpdateHandler(id, &Disable);
    action->setStatusTip(ToQ(NotBuiltTip));
  }
  // An empty shortcut leaves the key the action already has. A given one replaces it, on known
  // actions too, and works from any window of the application.
  if (!shortcut.empty()) {
    action->setShortcut(QKeySequence(ToQ(shortcut)));
    action->setShortcutContext(Qt::ApplicationShortcut);
  }
  return action;
}

// Actions nobody registered have no handler: they stay disabled.
void TMainMenus::RegisterCatalogue() {
  TActionRegistry& actions = FMain.Actions();
  for (const TCatalogueAction& entry : OtherActions())
    if (actions.Find(entry.Id) == nullptr) CatalogueAction(entry.Id, entry.Caption, entry.Shortcut);
  // These entries have no caption of their own, so it is the id without its first three
  // characters: "actExample" would show as "Example". An id shorter than three characters would
  // make substr throw.
  for (std::string_view id : InertActions()) CatalogueAction(id, id.substr(3), "");
  // Ids that begin with "@" stand for menus filled at run time and must not become actions. For
  // the others the main menu's caption replaces whatever text the action was registered with.
  for (const TMenuEntry& entry : MainMenuEntries())
    if (!entry.Action.empty() && !entry.Action.starts_with('@')) {
      QAction* action = CatalogueAction(entry.Action, entry.Caption, entry.Shortcut);
      action->setText(ToQ(entry.Caption));
    }
  // Runs last and fills only empty tips, so placeholders keep the "not available" tip and actions
  // that set their own keep theirs.
  for (const TActionTip& entry : ActionTips())
    if (QAction* action = actions.Find(entry.Id); action != nullptr && action->statusTip().isEmpty())
      action->setStatusTip(ToQ(entry.Tip));
  // The result of Find is used unchecked: CreateDebuggerRules has to have added these three ids
  // already.
  for (std::string_view id : {"actExceptionStackingEntry", "actViewFreeRTOSTasks", "actViewFreeRTOSQueues"})
    actions.Find(id)->setVisible(false);
  for (const char* id : {"actFastLibBuild", "actRecursiveBuild", "actStopRecursiveBuild"})
    actions.Find(id)->setVisible(false);
}

// A null result tells FillMenu that the entry is an ordinary action or submenu. "@Windows" is not
// answered here because FillMenu handles it before asking.
QMenu* TMainMenus::RunTimeMenu(std::string_view name) const {
  if (name == "@RecentFiles") return FMain.Files().RecentFilesMenu();
  if (name == "@RecentProjects") return FMain.Projects().RecentProjectsMenu();
  if (name == "@Files") return FMain.Files().FilesMenu();
  return nullptr;
}

// Reads a flat table as a tree. It takes entries while they have the depth of the one at index,
// recurses for deeper ones, and leaves index on the first entry it did not take. With depths 1, 1,
// 2, 2, 1, 0, where the second entry opens a submenu, the recursion takes the two 2s, this call
// goes on with the last 1 and stops at the 0. The index must be inside the table on entry.
void TMainMenus::FillMenu(QMenu& menu, std::span<const TMenuEntry> entries, std::size_t& index) {
  const int depth = entries[index].Depth;
  while (index < entries.size() && entries[index].Depth == depth) {
    const TMenuEntry& entry = entries[index++];
    if (entry.Caption == "-") {
      menu.addSeparator();
    } else if (entry.Action == "@Windows") {
      // The open editors, as the editor pages' "Files" submenu lists them, then the list of
      // the tool windows.
      QMenu* windows = menu.addMenu(ToQ(entry.Caption));
      QAction* windowList = FMain.Actions().Find("miWindows1");
      windowList->setText("Window List...");
      // Refilled each time the menu is about to open, so the list follows the editors open at that
      // moment.
      connect(windows, &QMenu::aboutToShow, this, [this, windows, windowList] {
        // QMenu::clear deletes only actions the menu itself owns, here the old separator. The
        // files' actions and the window list belong elsewhere and survive to be added again.
        windows->clear();
        windows->addActions(FMain.Files().FilesMenu()->actions());
        if (!windows->isEmpty()) windows->addSeparator();
        windows->addAction(windowList);
      });
    } else if (QMenu* runTime = RunTimeMenu(entry.Action)) {
      runTime->setTitle(ToQ(entry.Caption));
      // Adding an existing menu does not pass ownership: it stays with the part of the window that
      // made it and keeps filling it.
      menu.addMenu(runTime);
    } else if (!entry.Action.empty()) {
      menu.addAction(FMain.Actions().Find(entry.Action));
    } else {
      // An entry with neither separator caption nor action opens a submenu. It stays empty when no
      // deeper entry follows.
      QMenu* submenu = menu.addMenu(ToQ(entry.Caption));
      if (index < entries.size() && entries[index].Depth > depth) FillMenu(*submenu, entries, index);
    }
  }
}

// The menus the other parts of the window built while they were created give way to the
// catalogue's; their run-time submenus move over.
void TMainMenus::BuildMainMenu() {
  QMenuBar* bar = FMain.menuBar();
  bar->clear();
  const std::span<const TMenuEntry> entries = MainMenuEntries();
  std::size_t index = 0;
  // Each round starts on a top-level caption and lets FillMenu consume everything below it.
  // FillMenu stops when the depth changes back, which leaves index on the next top-level caption.
  while (index < entries.size()) {
    QMenu* menu = bar->addMenu(ToQ(entries[index].Caption));
    ++index;
    if (index < entries.size() && entries[index].Depth > 0) FillMenu(*menu, entries, index);
  }
}

// Finds a bar by the object name CreateToolBars gave it from the catalogue, among the window's
// direct children only. Null when there is none.
QToolBar* TMainMenus::ToolBar(std::string_view name) const {
  return FMain.findChild<QToolBar*>(ToQ(name), Qt::FindDirectChildrenOnly);
}

void TMainMenus::CreateToolBars() {
  QToolBar* layout = FMain.Docking().LayoutToolBar();
  // The layout bar already exists and is taken out so that it can return at its place in the
  // catalogue's order. removeToolBar also hides it, which is one reason each bar is shown
  // explicitly after being added.
  FMain.removeToolBar(layout);
  bool secondRow = false;
  for (const TToolBarEntry& entry : ToolBarEntries()) {
    // Starts a new row only where the flag changes from false to true: false, false, true, true
    // gives one break, before the third bar.
    if (entry.SecondRow && !secondRow) FMain.addToolBarBreak(Qt::TopToolBarArea);
    secondRow = entry.SecondRow;
    QToolBar* bar = entry.Name == "tbLayout" ? layout : new QToolBar(ToQ(entry.Caption), &FMain);
    bar->setObjectName(ToQ(entry.Name));
    bar->setWindowTitle(ToQ(entry.Caption));
    bar->setIconSize(QSize(16, 16));
    for (std::string_view id : entry.Actions)
      if (id == "|")
        bar->addSeparator();
      else
        bar->addAction(FMain.Actions().Find(id));
    if (entry.Name == "tbProject") AttachRecentProjects(*bar);
    // The box was hidden until now: its action shows it.
    if (entry.Name == "tbStyle") bar->addWidget(FMain.Settings().ComboBox1())->setVisible(true);
    FMain.addToolBar(Qt::TopToolBarArea, bar);
    bar->show();
    QAction* view = FMain.Actions().Find(entry.ViewAction);
    view->setCheckable(true);
    // The click toggles the bar itself; the check mark is then taken from the bar by the update
    // handler below, so it also follows a bar hidden in another way.
    connect(view, &QAction::triggered, bar, [bar] { bar->setVisible(!bar->isVisible()); });
    FMain.Actions().SetUpdateHandler(entry.ViewAction, [this, bar](QAction& a) {
      a.setEnabled(true);
      // isVisibleTo asks whether the bar would show with the main window, so the mark stays right
      // while the window itself is hidden.
      a.setChecked(bar->isVisibleTo(&FMain));
    });
  }
  // Every button, here and on the windows' own bars, shows its action's picture alone; the caption
  // stays its name and tip.
  for (QAction* action : FMain.findChildren<QAction*>(Qt::FindDirectChildrenOnly))
    if (const QIcon icon = ToolBarIcon(FromQ(action->objectName())); !icon.isNull()) action->setIcon(icon);
  // The designer's tool bars show only while it is in front, and it is not built in yet.
  for (const char* id :
       {"actViewScreenToolbar", "actViewAlignToolbar", "actViewZoomToolbar", "actViewEditToolbar"})
    FMain.Actions().SetUpdateHandler(id, [](QAction& a) {
      a.setVisible(false);
      a.setEnabled(false);
    });
}

// The recent projects drop down from the "Open Project" button.
void TMainMenus::AttachRecentProjects(QToolBar& bar) {
  // A bar gives a widget only for an action it holds; when the action is not on it the cast yields
  // null and no drop-down is attached.
  auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(FMain.Actions().Find("actOpenProject")));
  if (button == nullptr) return;
  button->setMenu(FMain.Projects().RecentProjectsDropDown());
  // In this mode only the arrow opens the list, and a click on the button still triggers "Open
  // Project".
  button->setPopupMode(QToolButton::MenuButtonPopup);
}

// Each action shows or hides its page; the pages of the source side cannot be toggled while
// the designer is in front (it never is until it is built in).
void TMainMenus::CreateViewActions() {
  TActionRegistry& actions = FMain.Actions();
  for (const TPageAction& entry : PageActions) {
    // Has to be read before Add, which registers the id. Connecting a second toggle to an action
    // that already has one would show and hide the page in the same click.
    const bool own = actions.Find(entry.Id) != nullptr;
    QAction* action = actions.Add(entry.Id, entry.Page);
    action->setCheckable(entry.Id != "actViewFiles");
    QDockWidget* dock = FMain.Docking().Page(entry.Page);
    // Actions the windows registered themselves keep their handlers.
    if (!own)
      connect(action, &QAction::triggered, this, [dock] {
        dock->setVisible(!dock->isVisible());
        // A page that shares its place with others in tabs could be shown and still lie behind
        // them, so it is brought to the front.
        if (dock->isVisible()) dock->raise();
      });
    if (entry.Id == "actViewRam" || entry.Id == "actViewFiles") continue;
    // The project manager's page keeps the caption the manager gives it.
    actions.SetUpdateHandler(entry.Id, [this, dock](QAction& a) {
      a.setEnabled(true);
      a.setChecked(dock->isVisibleTo(&FMain));
    });
  }
  // The designer's windows, through its own view actions, while it is in front.
  for (const auto& [id, ownName] : DesignerWindowActions) {
    // A plain copy of the pointer for the lambdas to hold. It points to a string literal and stays
    // valid after the loop.
    const auto own = ownName;
    QAction* action = actions.Add(id, "");
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [own] {
      // The form is looked up at each click and each update, not captured, since it may be absent
      // at one time and present at another.
      if (const designer::TfrmVistelMain* form = designer::VistelMainForm())
        if (QAction* view = form->Action(own)) view->trigger();
    });
    actions.SetUpdateHandler(id, [this, own](QAction& a) {
      const designer::TfrmVistelMain* form = designer::VistelMainForm();
      const QAction* view = form != nullptr ? form->Action(own) : nullptr;
      a.setEnabled(view != nullptr && FMain.Designer().DesignerShown());
      a.setChecked(view != nullptr && view->isChecked());
      // Set after setEnabled because the tip depends on its result: a disabled action explains
      // when it can be used.
      a.setStatusTip(a.isEnabled() ? QString() : "Shows a window of the designer while it is in front (F12)");
    });
  }
  actions.Find("actViewRoutineList")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  // TMainOptions adds this action in its constructor. It has to be registered by now, as the
  // result of Find is used unchecked.
  QAction* options = actions.Find("actShowOptions");
  options->setShortcutContext(Qt::ApplicationShortcut);
}

// The session is the debugger object; running, the debug session; the target running, the
// session's program running; hardware, an in-circuit session with its library's busy mark.
void TMainMenus::CreateDebuggerRules() {
  TActionRegistry& actions = FMain.Actions();
  TMainDebug& debug = FMain.Debug();
  TMainDebugCommands& commands = FMain.DebugCommands();
  // Fetches the debugger at every update, so the rules see the current object, or null, and never
  // a stale pointer.
  const auto session = [&debug] { return debug.Debugger.get(); };
  // The order guards the call: the hook is tested before it is called, as calling an empty
  // std::function throws.
  const auto libraryBusy = [&commands] {
    return commands.IsHardwareDebugging() && commands.Session.IcdBusy && commands.Session.IcdBusy();
  };
  const auto running = [this] { return FMain.DebugSessionActive; };
  actions.SetUpdateHandler(
      "actStopDebugger", [session, running](QAction& a) { a.setEnabled(session() != nullptr && running()); });
  // Unlike stopping, pausing also waits until the in-circuit library is no longer busy.
  actions.SetUpdateHandler("actPauseDebugger", [session, running, libraryBusy](QAction& a) {
    a.setEnabled(session() != nullptr && running() && !libraryBusy());
  });
  // Stepping needs an active session whose program is halted and nothing else in progress: neither
  // the debugger, nor a read started here, nor the library. The null test stands before the calls
  // on the debugger.
  const auto step = [this, session, running, libraryBusy](QAction& a) {
    TAbstractDebuger* s = session();
    a.setEnabled(running() && s != nullptr && !s->IsBusy() && !SessionBusy && !s->Running && !libraryBusy());
  };
  for (const char* id : {"actStepOver", "actStepInto", "actRunToCursor", "actStepOut"})
    actions.SetUpdateHandler(id, step);

  QAction* readCode = actions.Add("actReadCode", "Read Code");
  connect(readCode, &QAction::triggered, this, [this] { actReadCodeExecute(); });
  actions.SetUpdateHandler("actReadCode", [this, session, running, libraryBusy](QAction& a) {
    TAbstractDebuger* s = session();
    // Only a debugger that exists and is busy blocks the command; a null one does not.
    a.setEnabled(running() && !SessionBusy && !(s != nullptr && s->IsBusy()) && !libraryBusy());
  });
  QAction* readEeprom = actions.Add("actReadEepromICD", "Read EEPROM");
  connect(readEeprom, &QAction::triggered, this, [this] { actReadEepromICDExecute(); });
  actions.SetUpdateHandler("actReadEepromICD",
                           [this, running](QAction& a) { a.setEnabled(running() && !SessionBusy); });

  QAction* advanced = actions.Add("actAdvancedBreakpoints", "Advanced Breakpoints");
  advanced->setCheckable(true);
  connect(advanced, &QAction::triggered, this, [&commands] { commands.RefreshBreakpoints(); });
  actions.SetUpdateHandler("actAdvancedBreakpoints", [this, &commands](QAction& a) {
    // Available for the debugger kinds other than none, the simulator and Pic16Icd. The check mark
    // shows whether the Breakpoints page is visible, not a setting of its own.
    const TDebuggerKind kind = commands.Kind();
    a.setEnabled(kind != TDebuggerKind::None && kind != TDebuggerKind::Simulator &&
                 kind != TDebuggerKind::Pic16Icd);
    a.setChecked(FMain.Docking().Page("Breakpoints")->isVisibleTo(&FMain));
  });
  for (const char* id : {"actExceptionStackingEntry", "actViewFreeRTOSTasks", "actViewFreeRTOSQueues"}) {
    actions.Add(id, "");
    // The handler hides them again on every update, so making one visible elsewhere does not last.
    actions.SetUpdateHandler(id, [](QAction& a) {
      a.setEnabled(false);
      a.setVisible(false);
    });
  }
}

void TMainMenus::actReadCodeExecute() {
  TTargetReadHooks& hooks = TargetRead;
  // Set before anything else so that the update handlers disable stepping and both read commands
  // while the target is being read.
  SessionBusy = true;
  if (hooks.CodeWindowState) hooks.CodeWindowState(true, "STATUS: READING CODE");
  // Without the text hooks both texts are empty, which selects the default range, 0 to 0xFFFF
  // unless changed. Without the size hook the size is 0 and nothing is cut.
  const TCodeReadRange range = CodeReadRange(
      hooks.CodeLowText ? hooks.CodeLowText() : "", hooks.CodeHighText ? hooks.CodeHighText() : "",
      hooks.DefaultCodeLow, hooks.DefaultCodeHigh, hooks.ProgramSize ? hooks.ProgramSize() : 0);
  // The boxes are rewritten only when the default range replaced what was typed.
  if (range.Reset && hooks.ShowCodeRange) hooks.ShowCodeRange(range.Low, range.High);
  try {
    if (hooks.ReadCode) hooks.ReadCode(range.Low, range.High);
  } catch (...) {
    // A failed read must also clear the mark and the status before the exception goes on;
    // otherwise the step and read commands would stay disabled.
    SessionBusy = false;
    if (hooks.CodeWindowState) hooks.CodeWindowState(false, "STATUS: Idle");
    throw;
  }
  if (hooks.CodeWindowState) hooks.CodeWindowState(false, "STATUS: Idle");
  SessionBusy = false;
}

void TMainMenus::actReadEepromICDExecute() {
  SessionBusy = true;
  if (TargetRead.EepromWindowState) TargetRead.EepromWindowState(true, "STATUS: READING EEPROM");
  if (TargetRead.ReadEeprom) TargetRead.ReadEeprom();
  if (TargetRead.EepromWindowState) TargetRead.EepromWindowState(false, "STATUS: Idle");
  SessionBusy = false;
}

void TMainMenus::SetIdeActionsVisible(bool visible) {
  for (std::string_view id : IdeActions)
    if (QAction* action = FMain.Actions().Find(id)) action->setVisible(visible);
}

// The Edit menu's items are the editor actions themselves; the designer's menus hide.
void TMainMenus::BindEditMenuToEditor() {
  // Hiding a menu's own action removes its title from the menu bar without destroying the menu.
  for (const TDesignerMenu& entry : DesignerMenus)
    if (QMenu* menu = FMain.MainMenu(entry.Caption)) menu->menuAction()->setVisible(false);
  // Refilled from the catalogue: the designer's actions may have gone with its form.
  if (QMenu* edit = FMain.MainMenu("&Edit"); edit != nullptr && FEditBoundToDesigner) {
    // Clearing the menu removes the submenus' entries but not the submenu objects, which are its
    // children and would pile up with every switch.
    for (QMenu* submenu : edit->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) submenu->deleteLater();
    edit->clear();
    const std::span<const TMenuEntry> entries = MainMenuEntries();
    std::size_t index = 0;
    // Finds the top-level Edit entry and steps past it, so that FillMenu starts on its first item
    // and stops at the next menu.
    while (index < entries.size() && !(entries[index].Depth == 0 && entries[index].Caption == "&Edit"))
      ++index;
    ++index;
    FillMenu(*edit, entries, index);
  }
  FEditBoundToDesigner = false;
  // The pointer becomes null by itself when the designer deletes its action, so this test also
  // covers a form that has gone.
  if (FResourceCollection != nullptr) FResourceCollection->setVisible(false);
  FMain.Actions().Find("actShowDesign")->setText("Vistel (F12)");
}

// The designer's menus hold its own actions (those that do something), the Edit menu's items
// become its edit actions, and its resource collection joins the Tools menu.
void TMainMenus::BindEditMenuToDesigner() {
  const designer::TfrmVistelMain* form = designer::VistelMainForm();
  if (form == nullptr) return;
  for (const TDesignerMenu& entry : DesignerMenus) {
    QMenu* menu = FMain.MainMenu(entry.Caption);
    if (menu == nullptr) continue;
    // Emptied first so that binding again does not list the actions twice. The actions belong to
    // the form and are not deleted.
    menu->clear();
    for (const designer::TMainAction& action : designer::MainActions())
      if (action.Place == entry.Place && action.Binding != designer::TActionBinding::abNone)
        if (QAction* own = form->Action(action.Name)) menu->addAction(own);
    menu->menuAction()->setVisible(true);
  }
  // The flag limits the swap to the first binding; BindEditMenuToEditor clears it when it restores
  // the items.
  if (QMenu* edit = FMain.MainMenu("&Edit"); edit != nullptr && !FEditBoundToDesigner)
    for (const auto& [own, designers] : EditMenuPairs)
      SwapMenuItem(*edit, FMain.Actions().Find(own), form->Action(designers));
  FEditBoundToDesigner = true;
  if (QMenu* tools = FMain.MainMenu("Tools");
      tools != nullptr && form->Action(ResourceCollection) != nullptr) {
    FResourceCollection = form->Action(ResourceCollection);
    // Placed just before "Options". Inserting an action the menu already holds moves it, so
    // repeated switches do not add it twice.
    tools->insertAction(FMain.Actions().Find("actShowOptions"), FResourceCollection);
    FResourceCollection->setVisible(true);
  }
  FMain.Actions().Find("actShowDesign")->setText("Compiler IDE (F12)");
}

void TMainMenus::SwapMenuItem(QMenu& menu, QAction* from, QAction* to) {
  if (from == nullptr || to == nullptr || !menu.actions().contains(from)) return;
  // The new item goes in first because the old one marks the position; removed earlier, that place
  // would be lost.
  menu.insertAction(from, to);
  menu.removeAction(from);
}

void TMainMenus::AttachEditorMenu(TfrmEditor& editor) {
  // A picture has no source text to attach the menu to.
  if (editor.IsPicture) return;
  QWidget* text = editor.SrcEditor();
  text->setContextMenuPolicy(Qt::CustomContextMenu);
  // The signal gives a position relative to the widget, while popup wants screen coordinates. The
  // menu is the connection's context, so the connection ends with it.
  connect(text, &QWidget::customContextMenuRequested, FEditorMenu,
          [this, text](const QPoint& at) { FEditorMenu->popup(text->mapToGlobal(at)); });
}

}  // namespace vel::ide
