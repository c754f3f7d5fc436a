/*
 * Drives the main window as a user would and checks its menus, tool bars, docked pages and dock
 * separators. One window serves the whole MainMenus suite, so what a test leaves in it is what the
 * next test meets. The usual path is to change the window's state, call UpdateAll so that the
 * actions take it over, and then read or trigger an action found by id or by caption path. Checks
 * of geometry let Qt's event queue run first. The ranges typed for a code read are tested apart,
 * without the window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>
#include <QWidgetAction>
#include <map>
#include <vector>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/debugger/tests/IdleSession.h"
#include "ide/shell/ActionCatalogue.h"
#include "ide/shell/MainDebug.h"
#include "ide/shell/MainDebugCommands.h"
#include "ide/shell/MainDocking.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainMenus.h"
#include "ide/shell/MainPictures.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainSettings.h"
#include "ide/shell/tests/MenuPath.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// The window and its folder are static and shared by the tests of the suite, while the recording
// dialogs are made afresh for each test.
class MainMenus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder comes first because the window is created on its path.
    Scratch = new vel::testing::TScratchFolder;
    // The release hands the window over to the plain static pointer, so TearDownTestSuite has to
    // delete it.
    Window = CreateMainWindow(Scratch->Path()).release();
    // Qt reports a child widget as visible only while its window is shown, so the isVisible checks
    // on pages and bars depend on this call.
    Window->show();
  }
  static void TearDownTestSuite() {
    // Deleted in the reverse order of creation, so the folder outlives the window that was created
    // on its path.
    delete Window;
    delete Scratch;
  }
  // The menu item at the end of the caption path, from the main menu or the given menu.
  static QAction* Item(const std::vector<std::string>& path, QMenu* menu = nullptr) {
    // Without a menu the search starts at the menu bar, so the first caption of the path is then a
    // top level menu such as "&File".
    return testing::MenuItem(menu != nullptr ? menu->actions() : Window->menuBar()->actions(), path);
  }
  static std::vector<std::string> Captions(const QMenu& menu) {
    std::vector<std::string> captions;
    // Captions keep the ampersand that marks the access key, and hidden items are listed too,
    // since actions() does not look at visibility.
    for (const QAction* item : menu.actions())
      captions.push_back(item->isSeparator() ? "-" : FromQ(item->text()));
    return captions;
  }
  static QAction* Action(const char* id) { return Window->Actions().Find(id); }

  testing::TRecordingDialogs Dialogs;
  // Scope is initialised from Dialogs, so it must be declared after it. Members are destroyed in
  // reverse order, which ends the scope while Dialogs still exists.
  TDialogsScope Scope{Dialogs};
  static inline vel::testing::TScratchFolder* Scratch = nullptr;
  // Null until SetUpTestSuite runs, because Qt allows no widget to be created before the
  // application object exists.
  static inline TfrmMain* Window = nullptr;
};

TEST_F(MainMenus, CatalogueGivesEveryItemItsCaptionShortcutAndAction) {
  struct TRow {
    std::vector<std::string> Path;
    // Key names in Qt's portable spelling. An empty string gives an empty key sequence, so such a
    // row demands that the item has no shortcut.
    const char* Shortcut;
    const char* Id;
  };
  const TRow rows[] = {
      {{"&File", "New", "&New Project..."}, "Shift+Ctrl+N", "actNewProject"},
      {{"&File", "New", "&Add New File"}, "Ctrl+N", "actFileNew"},
      {{"&File", "Save &As..."}, "Shift+Alt+S", "actFileSaveAs"},
      {{"&File", "&Close All"}, "Shift+Ctrl+F4", "actFileCloseAll"},
      {{"&File", "Print..."}, "Ctrl+P", "actPrint"},
      {{"&File", "E&xit"}, "Alt+X", "actExit"},
      {{"&Edit", "Redo"}, "Shift+Ctrl+Z", "actRedo"},
      {{"&Edit", "Find In Files..."}, "Alt+F3", "actFindInFiles"},
      {{"&Edit", "Add local variable declaration"}, "Shift+Ctrl+V", "actAddVariableDeclaration"},
      {{"&Edit", "Advanced", "Uncomment"}, "Shift+Ctrl+,", "actDoUncommentCode"},
      {{"&Edit", "Advanced", "Titlecase"}, "Ctrl+Alt+T", "actDoTitleCase"},
      {{"&View", "Debug Windows", "Watch Window"}, "Shift+F5", "actViewWatchWindow"},
      {{"&View", "Debug Windows", "Advanced Breakpoints"}, "", "actAdvancedBreakpoints"},
      {{"&View", "Toolbars", "Layout Toolbar"}, "", "actViewLayoutToolbar"},
      {{"&View", "Bookmarks"}, "Shift+Ctrl+B", "ActViewBookmarks"},
      {{"&View", "Messages"}, "", "actViewMessages"},
      {{"&View", "Project Manager"}, "Shift+Ctrl+F11", "actViewProjectManager"},
      {{"&View", "Routine List"}, "Ctrl+L", "actViewRoutineList"},
      {{"&View", "Vistel (F12)"}, "F12", "actShowDesign"},
      {{"&View", "Vistel Windows", "Layers"}, "", "actViewVistelLayers"},
      {{"&View", "Jump History", "Navigate Forward"}, "Ctrl+Alt+Right", "actNavigateForward"},
      {{"&Project", "Open Project Group..."}, "Shift+Ctrl+Alt+O", "actOpenProjectGroup"},
      {{"&Project", "Export  Project"}, "Ctrl+Alt+E", "actExportProject"},
      {{"&Project", "Rename File"}, "F2", "actRenameFileInProject"},
      {{"Build", "Stop Build All"}, "Ctrl+F12", "actStopBuildAll"},
      {{"Build", "Generate Vistel and Build for all"}, "Shift+Ctrl+Alt+B", "actGenerateAndBuildAll"},
      {{"Run", "Step Over"}, "F8", "actStepOver"},
      {{"Run", "Jump To Interrupt"}, "Ctrl+Alt+J", "actJumpToInterrupt"},
      {{"Run", "Disassembly mode"}, "Alt+D", "actDisAssembly"},
      {{"Tools", "USART Terminal"}, "Ctrl+T", "actUsartTerminal"},
      {{"Tools", "Options"}, "Alt+F12", "actShowOptions"},
      {{"&Help", "He&lp"}, "F1", "actHelp"},
      {{"&Help", "About"}, "", "actAbout"},
  };
  for (const TRow& row : rows) {
    const QAction* item = Item(row.Path);
    // An assertion rather than an expectation, as the item is dereferenced below.
    ASSERT_NE(item, nullptr) << row.Path.back();
    // Compares pointers: the menu must hold the registered action itself, not a second one with
    // the same caption. Only then do its enabled and checked states reach the menu through
    // UpdateAll.
    EXPECT_EQ(item, Action(row.Id)) << row.Path.back();
    EXPECT_EQ(item->shortcut(), QKeySequence(row.Shortcut)) << row.Path.back();
  }
  // The whole menu is compared, so a moved, missing or extra entry fails here even if it has no
  // row in the table above.
  EXPECT_EQ(
      Captions(*Item({"&File"})->menu()),
      (std::vector<std::string>{"New", "&Open", "Recent Files", "&Save", "Save &As...", "Save All", "Close",
                                "&Close All", "-", "Print Preview", "Print...", "-", "E&xit"}));
  // The counts include separators and hidden items, because Captions lists both.
  EXPECT_EQ(Captions(*Item({"Build"})->menu()).size(), 8u);
  EXPECT_EQ(Captions(*Item({"Tools"})->menu()).size(), 21u);
  // These menus must exist in the menu bar and yet be hidden, so Item has to find them before
  // their visibility can be tested.
  for (const char* designer : {"Screen", "Align and Distribute", "Zoom"})
    EXPECT_FALSE(Item({designer})->isVisible()) << designer;

  // Every action of the catalogue is registered; one without a handler stays disabled.
  Window->Actions().UpdateAll();
  for (const TCatalogueAction& entry : OtherActions())
    EXPECT_NE(Action(entry.Id.data()), nullptr) << entry.Id;
  // A string_view need not end in a null character, so a string is built from it for Find, which
  // takes a C string. That temporary lives until the end of the statement.
  for (std::string_view id : InertActions()) EXPECT_FALSE(Action(std::string(id).c_str())->isEnabled()) << id;
  for (const char* id : {"actPrint", "actShowDesign", "actTool1"}) EXPECT_FALSE(Action(id)->isEnabled()) << id;
  EXPECT_TRUE(Action("actAsciiChart")->isEnabled());
  EXPECT_TRUE(Action("actViewMessages")->isEnabled());
  EXPECT_TRUE(Action("actEEPROMEditor")->isEnabled());
  EXPECT_TRUE(Action("actUsartTerminal")->isEnabled());
  EXPECT_FALSE(Action("actExceptionStackingEntry")->isVisible());

  // Each key reaches one enabled action: Shift+Ctrl+A "Add Bookmark", Ctrl+L "Routine List".
  std::map<std::string, std::vector<std::string>> keys;
  // Collects the ids of the actions under each shortcut. Disabled actions are left out since they
  // do not respond to their keys. Two enabled actions on one key would be ambiguous to Qt, which
  // then triggers neither, so a list of two ids is an error.
  for (const QAction* action : Window->findChildren<QAction*>())
    if (!action->shortcut().isEmpty() && action->isEnabled() && !action->objectName().isEmpty())
      keys[FromQ(action->shortcut().toString())].push_back(FromQ(action->objectName()));
  // A list exists only once an id has been pushed into it, so its first and last elements can be
  // printed without a test for empty.
  for (const auto& [key, ids] : keys) EXPECT_EQ(ids.size(), 1u) << key << " " << ids[0] << " " << ids.back();
  EXPECT_EQ(Action("actAddBookmark")->shortcut(), QKeySequence("Shift+Ctrl+A"));

  QMenu* editor = Window->Menus().EditorMenu();
  EXPECT_EQ(Captions(*editor), (std::vector<std::string>{"Cu&t",
                                                         "&Copy",
                                                         "Paste",
                                                         "Select &All",
                                                         "-",
                                                         "Find Declaration",
                                                         "Add To Watch List",
                                                         "-",
                                                         "Indent",
                                                         "Outdent",
                                                         "Select To Delimiter",
                                                         "Goto Delimiter",
                                                         "&Goto Line...",
                                                         "Comment",
                                                         "Uncomment",
                                                         "-",
                                                         "Lowercase",
                                                         "Uppercase",
                                                         "Titlecase",
                                                         "-",
                                                         "Active Comment Editor",
                                                         "Interrupt Assistant",
                                                         "-",
                                                         "Close"}));
  // Looked up by object name among the window's descendants, so renaming the menu object breaks
  // this test even if its captions stay the same.
  const QMenu* tabs = Window->findChild<QMenu*>("pmDockingManager");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(Captions(*tabs), (std::vector<std::string>{"Close", "&Close All", "Close All Other", "Files"}));
}

TEST_F(MainMenus, ViewActionsFollowPagesAndToolBars) {
  QDockWidget* messages = Window->Docking().Page("Messages");
  // Hides the page first, so that the result does not depend on what earlier tests did with it.
  messages->hide();
  // The check mark is read only after UpdateAll, which brings the action in line with the page's
  // visibility.
  Window->Actions().UpdateAll();
  EXPECT_FALSE(Action("actViewMessages")->isChecked());
  Item({"&View", "Messages"})->trigger();
  EXPECT_TRUE(messages->isVisible());
  Window->Actions().UpdateAll();
  EXPECT_TRUE(Action("actViewMessages")->isChecked());

  QToolBar* layout = Window->Menus().ToolBar("tbLayout");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout, Window->Docking().LayoutToolBar());
  // The menu item and the action triggered below are one and the same, so the two triggers hide
  // the bar and show it again. The bar must end up visible, as the later tool bar test expects
  // that of each bar in the catalogue.
  Item({"&View", "Toolbars", "Layout Toolbar"})->trigger();
  EXPECT_FALSE(layout->isVisible());
  Window->Actions().UpdateAll();
  EXPECT_FALSE(Action("actViewLayoutToolbar")->isChecked());
  Action("actViewLayoutToolbar")->trigger();
  EXPECT_TRUE(layout->isVisible());

  // Samples one file action and one view action. The second call shows them again for the tests
  // that follow.
  Window->Menus().SetIdeActionsVisible(false);
  EXPECT_FALSE(Action("actFileSave")->isVisible());
  EXPECT_FALSE(Action("actViewRoutineList")->isVisible());
  Window->Menus().SetIdeActionsVisible(true);
  EXPECT_TRUE(Action("actFileSave")->isVisible());
}

TEST_F(MainMenus, DebuggerActionsFollowTheSession) {
  TMainDebug& debug = Window->Debug();
  TMainDebugCommands& commands = Window->DebugCommands();
  // The idle session stands in for a real debugger, so the test can set Running by hand and watch
  // the actions follow.
  debug.Debugger = std::make_unique<TIdleSession>();
  Window->DebugSessionActive = true;
  debug.Debugger->Running = true;
  Window->Actions().UpdateAll();
  // Stepping needs a halted target, while stopping the debugger must be possible during a run.
  EXPECT_FALSE(Action("actStepOver")->isEnabled());
  EXPECT_TRUE(Action("actStopDebugger")->isEnabled());
  debug.Debugger->Running = false;
  Window->Actions().UpdateAll();
  EXPECT_TRUE(Action("actStepOver")->isEnabled());

  TDebuggerKind kind = TDebuggerKind::Pic16Icd;
  // The callback captures the local variable by reference, so assigning to kind changes the answer
  // at the next UpdateAll. For the same reason it must be cleared before the test returns.
  commands.Session.Kind = [&] { return kind; };
  Window->Actions().UpdateAll();
  // Of the three kinds tried here only Pic18Icd enables the advanced breakpoints. Going on to the
  // simulator shows that the action is also disabled again.
  EXPECT_FALSE(Action("actAdvancedBreakpoints")->isEnabled());
  kind = TDebuggerKind::Pic18Icd;
  Window->Actions().UpdateAll();
  EXPECT_TRUE(Action("actAdvancedBreakpoints")->isEnabled());
  kind = TDebuggerKind::Simulator;
  Window->Actions().UpdateAll();
  EXPECT_FALSE(Action("actAdvancedBreakpoints")->isEnabled());

  // "Read Code" with a low address that is no hexadecimal number reads, and shows, the default range.
  TTargetReadHooks& read = Window->Menus().TargetRead;
  std::vector<std::string> seen;
  // G is no hexadecimal digit, so the low text is invalid. The high text "200" would be valid
  // alone but is dropped with it, as the default range replaces both ends.
  read.CodeLowText = [] { return std::string("1G0"); };
  read.CodeHighText = [] { return std::string("200"); };
  read.DefaultCodeLow = 0;
  read.DefaultCodeHigh = 0x7FFF;
  read.ShowCodeRange = [&](int64_t low, int64_t high) {
    seen.push_back("show " + std::to_string(low) + "-" + std::to_string(high));
  };
  read.CodeWindowState = [&](bool busy, const std::string& status) {
    seen.push_back(status + (busy ? " busy" : ""));
  };
  read.ReadCode = [&](int64_t low, int64_t high) {
    // Checked from inside the hook, because the busy flag is up only while the command runs. It is
    // tested again, as false, after the trigger.
    EXPECT_TRUE(Window->Menus().SessionBusy);
    seen.push_back("read " + std::to_string(low) + "-" + std::to_string(high));
  };
  Window->Actions().UpdateAll();
  ASSERT_TRUE(Action("actReadCode")->isEnabled());
  Action("actReadCode")->trigger();
  // The order matters: the window turns busy, shows the corrected range, reads, and goes idle
  // last. The default end 0x7FFF appears as 32767, since the hooks above write decimal numbers.
  EXPECT_EQ(seen, (std::vector<std::string>{"STATUS: READING CODE busy", "show 0-32767", "read 0-32767",
                                            "STATUS: Idle"}));
  EXPECT_FALSE(Window->Menus().SessionBusy);

  // Takes the callback and the session away again. The UpdateAll that follows must then disable
  // the step and read actions, which proves that they depend on the session.
  commands.Session.Kind = nullptr;
  Window->DebugSessionActive = false;
  debug.Debugger.reset();
  Window->Actions().UpdateAll();
  EXPECT_FALSE(Action("actStepOver")->isEnabled());
  EXPECT_FALSE(Action("actReadCode")->isEnabled());
}

TEST(CodeReadRanges, BoxesGiveTheRangeOrTheDefault) {
  struct TCase {
    const char *Low, *High;
    // The size of the code memory, which limits the high end. The rows with 0 show that zero means
    // no limit.
    int64_t Size;
    // Reset is true when the typed range was given up for the default one, but not when it was
    // only cut to the size.
    TCodeReadRange Expected;
  };
  // The default is 0 to 0xFFFF. " 10 " loses its blanks and is read as 0x10. "xyz", an empty box
  // and a low end above the high end ("200" to "100") each yield the default with Reset set. "0"
  // to "8000" with size 0x4000 is cut to the last address, 0x3FFF, without a reset.
  const TCase cases[] = {
      {"100", "1FF", 0, {0x100, 0x1FF, false}}, {" 10 ", "20", 0, {0x10, 0x20, false}},
      {"xyz", "20", 0, {0, 0xFFFF, true}},      {"10", "", 0, {0, 0xFFFF, true}},
      {"200", "100", 0, {0, 0xFFFF, true}},     {"0", "8000", 0x4000, {0, 0x3FFF, false}},
  };
  for (const TCase& c : cases) {
    const TCodeReadRange r = CodeReadRange(c.Low, c.High, 0, 0xFFFF, c.Size);
    EXPECT_EQ(r.Low, c.Expected.Low) << c.Low << " " << c.High;
    EXPECT_EQ(r.High, c.Expected.High) << c.Low << " " << c.High;
    EXPECT_EQ(r.Reset, c.Expected.Reset) << c.Low << " " << c.High;
  }
}

// The grip's dots and the line's face, as the splitter pictures have them.
const QColor GripColour(90, 90, 100);
const QColor LineFace(212, 208, 200);

// The positions along a splitter, from its start, where the grip's dots lie.
std::vector<int> GripDots(const QImage& image, bool alongHeight, int across) {
  std::vector<int> dots;
  // The dots are sought along one line of pixels only, at the fixed position across the splitter,
  // which must lie inside the image.
  const int extent = alongHeight ? image.height() : image.width();
  for (int along = 0; along < extent; ++along) {
    const QColor pixel = alongHeight ? image.pixelColor(across, along) : image.pixelColor(along, across);
    // The colour must match exactly, so a blended or scaled dot would not be found. The positions
    // come out in ascending order, ready for comparison with CentredGrip.
    if (pixel == GripColour) dots.push_back(along);
  }
  return dots;
}

// Two dots every 4 pixels over the 40 pixels centred in the extent.
std::vector<int> CentredGrip(int extent) {
  std::vector<int> dots;
  // For an extent of 100 the offset is (100 - 40) / 2 = 30, giving dots at 31, 32, 35, 36 and so
  // on up to 67, 68. An extent of 39 gives -1 / 2, which integer division cuts to 0, so the last
  // dot lies at 38, the last pixel.
  const int offset = (extent - TSplitterPictures::GripLength) / 2;
  for (int step = 0; step < TSplitterPictures::GripLength; step += TSplitterPictures::GripStep)
    for (int dot : {1, 2}) dots.push_back(offset + step + dot);
  return dots;
}

// Every bar of the catalogue once, each button a picture of its own; the project buttons once; the
// style box on the style bar; in a 1280 pixels wide window each row of bars fits, even with all
// ten tools set up, so that no bar hides buttons behind its extension button.
TEST_F(MainMenus, ToolBarsShowPicturesAndFitTheWindow) {
  for (const TToolBarEntry& entry : ToolBarEntries()) {
    const QList<QToolBar*> named = Window->findChildren<QToolBar*>(ToQ(entry.Name));
    // Exactly one bar may carry the name; a second one would mean that the bar was built twice.
    ASSERT_EQ(named.size(), 1) << entry.Name;
    const QToolBar* bar = named.front();
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly) << entry.Name;
    for (const QAction* action : bar->actions()) {
      // Separators have no picture, and neither do embedded widgets such as the style box.
      if (action->isSeparator() || qobject_cast<const QWidgetAction*>(action) != nullptr) continue;
      const QIcon own = ToolBarIcon(FromQ(action->objectName()));
      // A missing picture has to fail here, because two null icons would yield equal empty images
      // and pass the comparison below.
      ASSERT_FALSE(own.isNull()) << entry.Name << " " << FromQ(action->objectName());
      // Qt offers no comparison of icons by content, so both are rendered at 16 pixels and
      // compared as images.
      EXPECT_EQ(action->icon().pixmap(16).toImage(), own.pixmap(16).toImage()) << FromQ(action->objectName());
      EXPECT_FALSE(action->text().isEmpty()) << FromQ(action->objectName());
    }
  }
  for (const QToolBar* manager : Window->Docking().Page("Project Manager")->findChildren<QToolBar*>()) {
    for (const QAction* action : manager->actions()) {
      const QIcon own = ToolBarIcon(FromQ(action->objectName()));
      ASSERT_FALSE(own.isNull()) << FromQ(action->objectName());
      EXPECT_EQ(action->icon().pixmap(16).toImage(), own.pixmap(16).toImage()) << FromQ(action->objectName());
    }
  }
  EXPECT_EQ(Window->findChild<QToolBar*>("ProjectToolBar"), nullptr);
  int projectButtons = 0;
  for (const QToolBar* bar : Window->findChildren<QToolBar*>())
    projectButtons += static_cast<int>(bar->actions().contains(Action("actOpenProject")));
  EXPECT_EQ(projectButtons, 1);
  QToolBar* project = Window->Menus().ToolBar("tbProject");
  const auto* open = qobject_cast<QToolButton*>(project->widgetForAction(Action("actOpenProject")));
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->menu(), Window->Projects().RecentProjectsDropDown());
  EXPECT_EQ(Window->Settings().ComboBox1()->parentWidget(), Window->Menus().ToolBar("tbStyle"));
  EXPECT_TRUE(Window->Settings().ComboBox1()->isVisible());

  // Shows all ten tool buttons, the widest state of the bars.
  for (int tool = 1; tool <= 10; ++tool) Action(("actTool" + std::to_string(tool)).c_str())->setVisible(true);
  // Qt lays the bars out again through posted events; without this call the positions read below
  // could be the old ones.
  QCoreApplication::processEvents();
  // Each row's bars side by side, as the window lays them out, in 1280 pixels less its frame.
  const int room = 1280 - (Window->frameGeometry().width() - Window->width());
  // Bars with the same top edge share a row. The size hint is the width a bar needs for all its
  // buttons, not the width it has now, so the sum shows whether the row would fit 1280 pixels
  // without resizing the window.
  std::map<int, int> rows;  // top -> width
  for (const TToolBarEntry& entry : ToolBarEntries()) {
    const QToolBar* bar = Window->Menus().ToolBar(entry.Name);
    EXPECT_TRUE(bar->isVisible()) << entry.Name;
    rows[bar->y()] += bar->sizeHint().width() + Window->layout()->spacing();
  }
  // Hides the tools again, since the later tests use the same window.
  for (int tool = 1; tool <= 10; ++tool) Action(("actTool" + std::to_string(tool)).c_str())->setVisible(false);
  EXPECT_EQ(rows.size(), 2u);
  for (const auto& [top, width] : rows) EXPECT_LE(width, room) << "the row at " << top;
}

// At the page's width in a window as wide as the screen, the project manager's bar shows every
// button of the main window's actions, Program among them, none behind an extension button.
TEST_F(MainMenus, ProjectManagerBarShowsEveryButton) {
  QDockWidget* page = Window->Docking().Page("Project Manager");
  // Kept so that the shared window can be given its old size at the end.
  const QSize size = Window->size();
  Window->resize(1280, 800);
  Window->resizeDocks({page}, {222}, Qt::Horizontal);
  QCoreApplication::processEvents();
  // The width passed to resizeDocks is a request that the layout may adjust. A much wider page
  // would make the test pass without showing that the buttons fit a narrow one.
  ASSERT_LE(page->width(), 230);
  std::vector<std::string> shown;
  for (const QToolBar* row : page->findChildren<QToolBar*>()) {
    // The object name Qt itself gives to the button that unfolds the hidden part of a tool bar. A
    // bar may have none, or have one that is not visible.
    const QWidget* extension = row->findChild<QWidget*>("qt_toolbar_ext_button");
    EXPECT_TRUE(extension == nullptr || !extension->isVisible());
    for (QAction* action : row->actions()) {
      const QWidget* button = row->widgetForAction(action);
      ASSERT_NE(button, nullptr) << FromQ(action->objectName());
      EXPECT_TRUE(button->isVisible()) << FromQ(action->objectName());
      // A button's geometry is in the coordinates of its parent, the bar, so it is compared with
      // the bar's own rectangle.
      EXPECT_TRUE(row->rect().contains(button->geometry())) << FromQ(action->objectName());
      shown.push_back(FromQ(action->objectName()));
    }
  }
  // The order counts as well: the bars in their order as children of the page, then the buttons
  // within each.
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "actOpenProjectGroup", "actSaveProjectGroup", "actCloseProjectGroup",
                       "actAddProjectToGroup", "actCloseProject", "actFileNew", "actAddToProject",
                       "actRemoveFromProject", "actRenameFileInProject", "actBuild", "actProgram"}));
  Window->resize(size);
}

// The pictures' drawing along either side, and the window's dock separators drawn with it.
TEST_F(MainMenus, DockSeparatorsDrawTheSplitterPictures) {
  const TSplitterStyle* style = Window->SplitterStyle();
  ASSERT_NE(style, nullptr);
  // The window must use this very style object, otherwise its separators would not be drawn with
  // the pictures tested below.
  EXPECT_EQ(Window->style(), style);
  const TSplitterPictures& pictures = style->Pictures();
  ASSERT_TRUE(pictures.Loaded());
  struct TCase {
    int Extent;
    // 0 draws along the width and 1 along the height. The row with 2 shows that another value
    // draws nothing.
    int Orientation;
    bool Drawn;
  };
  // The extents cover an even and an odd length, one just above the grip's 40 pixels, and both
  // sides of the lower limit: 39 still holds the last dot at position 38, while 38 is too short
  // and must leave the image untouched.
  for (const TCase c : {TCase{100, 0, true}, TCase{101, 1, true}, TCase{41, 0, true}, TCase{39, 1, true},
                        TCase{38, 0, false}, TCase{100, 2, false}}) {
    const bool alongHeight = c.Orientation == 1;
    QImage image(alongHeight ? 6 : c.Extent, alongHeight ? c.Extent : 6, QImage::Format_ARGB32);
    // Magenta marks the pixels that were not painted, so the checks below can tell whether Draw
    // did anything.
    image.fill(Qt::magenta);
    {
      // The inner block ends the painter before the image's pixels are read.
      QPainter painter(&image);
      pictures.Draw(painter, image.rect(), c.Orientation);
    }
    // Looks at both ends of the strip, far from the centred grip in the longer cases, because the
    // line must fill the whole extent and not just the part around the dots.
    const QColor first = alongHeight ? image.pixelColor(3, 0) : image.pixelColor(0, 3);
    const QColor last = alongHeight ? image.pixelColor(3, c.Extent - 1) : image.pixelColor(c.Extent - 1, 3);
    EXPECT_EQ(first == QColor(Qt::magenta), !c.Drawn) << c.Extent << " " << c.Orientation;
    EXPECT_EQ(last == QColor(Qt::magenta), !c.Drawn) << c.Extent << " " << c.Orientation;
    if (c.Drawn) {
      // Position 2 across is 6 / 2 - 1 for the 6 pixels of thickness, the same rule that the
      // separator check below uses.
      EXPECT_EQ(GripDots(image, alongHeight, 2), CentredGrip(c.Extent)) << c.Extent;
    }
  }

  // The separator left of a page docked on the right runs along the height of its dock area.
  QDockWidget* page = Window->Docking().Page("Code Explorer");
  page->show();
  Window->addDockWidget(Qt::RightDockWidgetArea, page);
  // The new dock layout has to be carried out before the page's position is used to find the
  // separator.
  QCoreApplication::processEvents();
  ASSERT_TRUE(page->isVisible());
  const QImage shot = Window->grab().toImage();
  const int thickness = Window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, Window);
  // The separator fills the strip that ends where the page begins. The strip is taken over the
  // full height of the window, so the dots' distance from each other is checked rather than their
  // absolute positions.
  const QImage separator = shot.copy(page->x() - thickness, 0, thickness, shot.height());
  const std::vector<int> dots = GripDots(separator, true, thickness / 2 - 1);
  // 40 pixels in steps of 4 make 10 steps of two dots each. This must hold before front and back
  // are used.
  ASSERT_EQ(dots.size(), 20u);
  // The first dot lies at offset + 1 and the last at offset + 38, so they are 37 apart, which is
  // 40 - 3.
  EXPECT_EQ(dots.back() - dots.front(), TSplitterPictures::GripLength - 3);
  // Ten pixels before the first dot is outside the grip, so the plain face of the line must show
  // there.
  EXPECT_EQ(separator.pixelColor(thickness / 2, dots.front() - 10), LineFace);
}

// Every docked page shows the picture of its image index; the two watch windows have none.
TEST_F(MainMenus, PagesShowThePicturesOfTheirImages) {
  int pages = 0;
  for (const QDockWidget* dock : Window->findChildren<QDockWidget*>()) {
    const QVariant image = dock->property("ImageIndex");
    // Docks without the property take no part in the test, while a negative index counts as a page
    // without a picture.
    if (!image.isValid()) continue;
    ++pages;
    EXPECT_EQ(dock->windowIcon().isNull(), image.toInt() < 0) << FromQ(dock->windowTitle());
    if (image.toInt() >= 0) {
      // An icon is not scaled up beyond its largest picture, so asking for 64 pixels reveals the
      // true size of 16.
      EXPECT_EQ(dock->windowIcon().actualSize(QSize(64, 64)), QSize(16, 16)) << FromQ(dock->windowTitle());
    }
  }
  // Guards the loop as well: if the property were no longer set, each dock would be skipped and
  // the checks above would pass without testing anything.
  EXPECT_EQ(pages, 26);
}

}  // namespace
}  // namespace vel::ide
