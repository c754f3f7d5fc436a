/*
 * Holds the main window's menus, actions and tool bars as constant tables and hands each out as a
 * span, so that the window can be built by walking rows. The tables are joined by action id: a
 * menu row, a row of Others and a tool bar slot with the same text mean the same action. Nothing
 * in the tables checks these links, so an id has to be spelled alike, capitals included, wherever
 * it is repeated. The arrays have static storage and do not change, so the spans and their string
 * views can be kept for the whole run.
 */
#include "ide/shell/ActionCatalogue.h"

#include <array>

namespace vel::ide {

namespace {

// Order and Depth alone form the tree: a row belongs to the nearest row above it with a smaller
// depth. New at depth 1 takes the two rows at depth 2 after it, and Open at depth 1 ends that
// submenu, so moving a row can put it into another menu. Captions are no key: Tools is a top-level
// menu and also the caption of two rows at depth 2 with different actions. actNewProject and
// actFileNew stand under both File and Project, and their captions and shortcuts have to change
// together.
constexpr TMenuEntry MainMenu[] = {
    {0, "&File", "", ""},
    {1, "New", "", ""},
    {2, "&New Project...", "actNewProject", "Shift+Ctrl+N"},
    {2, "&Add New File", "actFileNew", "Ctrl+N"},
    {1, "&Open", "actFileOpen", "Ctrl+O"},
    {1, "Recent Files", "@RecentFiles", ""},
    {1, "&Save", "actFileSave", "Ctrl+S"},
    {1, "Save &As...", "actFileSaveAs", "Shift+Alt+S"},
    {1, "Save All", "actSaveAll", "Shift+Ctrl+S"},
    {1, "Close", "actFileClose", "Ctrl+F4"},
    {1, "&Close All", "actFileCloseAll", "Shift+Ctrl+F4"},
    {1, "-", "", ""},
    {1, "Print Preview", "actPrintPreview", ""},
    {1, "Print...", "actPrint", "Ctrl+P"},
    {1, "-", "", ""},
    {1, "E&xit", "actExit", "Alt+X"},

    {0, "&Edit", "", ""},
    {1, "&Undo", "actUndo", ""},
    {1, "Redo", "actRedo", "Shift+Ctrl+Z"},
    {1, "-", "", ""},
    {1, "Cu&t", "actCut", ""},
    {1, "&Copy", "actCopy", ""},
    {1, "Paste", "actPaste", ""},
    {1, "&Delete", "actDelete", ""},
    {1, "Select &All", "actSelectAll", ""},
    {1, "-", "", ""},
    {1, "Find...", "actFind", "Ctrl+F"},
    {1, "Find &Next", "actFindNext", "F3"},
    {1, "Find Previous", "actFindPrevious", "Shift+F3"},
    {1, "Replace...", "actReplace", "Ctrl+R"},
    {1, "Find In Files...", "actFindInFiles", "Alt+F3"},
    {1, "&Goto Line...", "actGoto", "Ctrl+G"},
    {1, "Add local variable declaration", "actAddVariableDeclaration", "Shift+Ctrl+V"},
    {1, "-", "", ""},
    {1, "Advanced", "", ""},
    {2, "Comment", "actDoCommentCode", "Shift+Ctrl+."},
    {2, "Uncomment", "actDoUncommentCode", "Shift+Ctrl+,"},
    {2, "-", "", ""},
    {2, "Indent", "actIndentCode", "Shift+Ctrl+I"},
    {2, "Outdent", "actOutdentCode", "Shift+Ctrl+U"},
    {2, "-", "", ""},
    {2, "Lowercase", "actDoLowerCase", "Ctrl+Alt+L"},
    {2, "Uppercase", "actDoUpperCase", "Ctrl+Alt+U"},
    {2, "Titlecase", "actDoTitleCase", "Ctrl+Alt+T"},

    {0, "&View", "", ""},
    {1, "Debug Windows", "", ""},
    {2, "FreeRTOS Tasks", "actViewFreeRTOSTasks", "Shift+F2"},
    {2, "FreeRTOS Queues", "actViewFreeRTOSQueues", "Shift+F2"},
    {2, "Watch Window", "actViewWatchWindow", "Shift+F5"},
    {2, "Stopwatch", "actViewClock", ""},
    {2, "-", "", ""},
    {2, "Breakpoints", "actViewBreakpoints", "Shift+F4"},
    // Shift+Ctrl+A reaches "Add Bookmark"; this entry stays reachable from the menu.
    {2, "Advanced Breakpoints", "actAdvancedBreakpoints", ""},
    {2, "-", "", ""},
    {2, "RAM Window", "actViewRam", ""},
    {2, "EEPROM Window", "actWatchEeprom", ""},
    {2, "CODE Window", "actWatchCode", ""},
    {2, "Exception Stacking Entry", "actExceptionStackingEntry", ""},
    {1, "Toolbars", "", ""},
    {2, "File Toolbar", "actViewToolbarFile", ""},
    {2, "Edit Toolbar", "ActViewToolbarEdit", ""},
    {2, "Advanced Edit Toolbar", "actViewToolbarAdvancedEdit", ""},
    {2, "Find/Replace Toolbar", "ActViewToolbarFindReplace", ""},
    {2, "Project Toolbar", "actViewToolbarProject", ""},
    {2, "Build Toolbar", "actViewToolbarBuild", ""},
    {2, "Debugger Toolbar", "actViewToolbarDebugger", ""},
    {2, "Styles Toolbar", "actViewToolbarStyles", ""},
    {2, "Tools", "actViewTools", ""},
    {2, "View Toolbar", "actViewToolbar", ""},
    {2, "Layout Toolbar", "actViewLayoutToolbar", ""},
    {2, "Help Toolbar", "actViewHelpToolbar", ""},
    {2, "History Toolbar", "actViewHistoryToolBar", ""},
    {2, "Screen Toolbar", "actViewScreenToolbar", ""},
    {2, "Align Toolbar", "actViewAlignToolbar", ""},
    {2, "Zoom Toolbar", "actViewZoomToolbar", ""},
    {2, "Edit Vistel Toolbar", "actViewEditToolbar", ""},
    {1, "-", "", ""},
    {1, "Bookmarks", "ActViewBookmarks", "Shift+Ctrl+B"},
    {1, "Code Explorer", "actViewCodeExplorer", ""},
    {1, "Library Manager", "actViewLibraryManager", ""},
    {1, "Macro Editor", "actViewMacroEditor", ""},
    {1, "Messages", "actViewMessages", ""},
    {1, "Project Manager", "actViewProjectManager", "Shift+Ctrl+F11"},
    {1, "Project Settings", "actProjectSetup", ""},
    {1, "Routine List", "actViewRoutineList", "Ctrl+L"},
    {1, "Quick Converter", "actViewQuickConverter", "Ctrl+Q"},
    {1, "Image Preview", "actViewImagePreview", ""},
    {1, "Project Explorer", "actViewProjectExplorer", ""},
    {1, "Parcelon Manager", "actViewSnaplings", ""},
    {1, "Start Page", "actStartPage", "Ctrl+Alt+W"},
    {1, "Vistel", "actShowDesign", "F12"},
    {1, "Vistel Windows", "", ""},
    {2, "Display", "actViewVistelDisplay", ""},
    {2, "Inspector", "actViewVistelInspector", ""},
    {2, "Tools", "actViewVistelTools", ""},
    {2, "Layers", "actViewVistelLayers", ""},
    {2, "View Compare List", "actViewCompareList", ""},
    {1, "-", "", ""},
    {1, "Assembly", "actViewAssembly", ""},
    {1, "Listing", "actViewListing", ""},
    {1, "-", "", ""},
    {1, "Statistics", "actViewStatistics", "Ctrl+Alt+S"},
    {1, "-", "", ""},
    {1, "Jump History", "", ""},
    {2, "Navigate Back", "actNavigateBack", "Ctrl+Alt+Left"},
    {2, "Navigate Forward", "actNavigateForward", "Ctrl+Alt+Right"},
    {1, "-", "", ""},
    {1, "Win&dows", "@Windows", ""},

    {0, "&Project", "", ""},
    {1, "&New Project...", "actNewProject", "Shift+Ctrl+N"},
    {1, "&Open Project...", "actOpenProject", "Shift+Ctrl+O"},
    {1, "Open Project Group...", "actOpenProjectGroup", "Shift+Ctrl+Alt+O"},
    {1, "Recent Projects", "@RecentProjects", ""},
    {1, "Save Project", "actSaveProject", "Shift+Ctrl+Alt+S"},
    {1, "Save Project As...", "actSaveProjectAs", ""},
    {1, "Close Project", "actCloseProject", "Ctrl+K"},
    {1, "Close Project Group", "actCloseProjectGroup", "Shift+Ctrl+K"},
    {1, "-", "", ""},
    {1, "&Add New File", "actFileNew", "Ctrl+N"},
    {1, "Add Existing File...", "actAddToProject", ""},
    {1, "Remove File From Project", "actRemoveFromProject", ""},
    {1, "Rename File", "actRenameFileInProject", "F2"},
    {1, "-", "", ""},
    {1, "Edit Search Paths...", "actEditSearchPath", "Shift+Ctrl+P"},
    {1, "Edit Project...", "actEditProject", "Shift+Ctrl+E"},
    {1, "Clean Project Folder...", "actCleanProject", ""},
    {1, "-", "", ""},
    {1, "Import Vistel Project", "actImportVistelProject", ""},
    {1, "-", "", ""},
    {1, "Export  Project", "actExportProject", "Ctrl+Alt+E"},
    {1, "-", "", ""},
    {1, "Open Examples Folder...", "actViewExamples", ""},

    {0, "Build", "", ""},
    {1, "Build", "actBuild", "Ctrl+F9"},
    {1, "Rebuild All Sources", "actRebuildAllSources", "Alt+F9"},
    {1, "Build All Projects", "actBuildAll", "Shift+F9"},
    {1, "Stop Build All", "actStopBuildAll", "Ctrl+F12"},
    {1, "Build + Program", "actBuildProgram", "Ctrl+F11"},
    {1, "Generate Vistel Code", "actGenerateCode", "Ctrl+Alt+G"},
    {1, "Generate Vistel Code For All Projects", "actGenerateCode4All", "Shift+Ctrl+Alt+G"},
    {1, "Generate Vistel and Build for all", "actGenerateAndBuildAll", "Shift+Ctrl+Alt+B"},

    {0, "Run", "", ""},
    {1, "Software PIC simulator", "actSimulator", ""},
    {1, "Pindrel debugger", "actPindrel", ""},
    {1, "-", "", ""},
    {1, "&Start Debugger", "actStartDebugger", "F9"},
    {1, "Stop Debugger", "actStopDebugger", "Ctrl+F2"},
    {1, "Run/Pause Debugger", "actPauseDebugger", "F6"},
    {1, "-", "", ""},
    {1, "Step Into", "actStepInto", "F7"},
    {1, "Step Over", "actStepOver", "F8"},
    {1, "Step Out", "actStepOut", "Ctrl+F8"},
    {1, "Run To Cursor", "actRunToCursor", "F4"},
    {1, "Jump To Interrupt", "actJumpToInterrupt", "Ctrl+Alt+J"},
    {1, "-", "", ""},
    {1, "Toggle Breakpoint", "actToggleBreakpoint", "F5"},
    {1, "Clear Breakpoints", "actClearBreakpoints", "Shift+Ctrl+F5"},
    {1, "-", "", ""},
    {1, "Disassembly mode", "actDisAssembly", "Alt+D"},

    {0, "Tools", "", ""},
    {1, "Qn Programmer", "actProgram", "F11"},
    {1, "Sondrik Power Options", "actSondrikOptions", "Ctrl+Alt+P"},
    {1, "Programmer/Debugger Options", "actARMPowerOptions", ""},
    {1, "Package Manager", "actPackageManager", ""},
    {1, "-", "", ""},
    {1, "Active Comment Editor", "actActiveCommentEditor", "Ctrl+Alt+C"},
    {1, "Ascii Chart", "actAsciiChart", ""},
    {1, "EEPROM Editor", "actEEPROMEditor", ""},
    {1, "Export Code To HTML", "actCodeToHtml", ""},
    {1, "Filter Designer Tool", "actFilterDesignerTool", ""},
    {1, "GLCD Bitmap Editor", "actGLCDEditor", ""},
    {1, "HID Terminal", "actHIDTerminal", ""},
    {1, "Interrupt Assistant", "actInterruptAssistant", "Ctrl+Alt+I"},
    {1, "LCD Custom Character", "actLCDCustomChar", ""},
    {1, "Lodrane", "actBootloader", ""},
    {1, "Seven Segment Editor", "actSevenSegmentConverter", ""},
    {1, "UDP Terminal", "actUDPTerminal", ""},
    {1, "USART Terminal", "actUsartTerminal", "Ctrl+T"},
    {1, "USB HID Bootloader", "actUSBHIDBootloader", ""},
    {1, "-", "", ""},
    {1, "Options", "actShowOptions", "Alt+F12"},

    // The display designer's own menus, shown while it is in front.
    {0, "Screen", "", ""},
    {0, "Align and Distribute", "", ""},
    {0, "Zoom", "", ""},

    {0, "&Help", "", ""},
    {1, "He&lp", "actHelp", "F1"},
    {1, "Quick Help", "actQuickHelp", ""},
    {1, "Migration Document", "actMigrationDocument", ""},
    {1, "-", "", ""},
    {1, "Check For Updates", "actCheckForUpdate", ""},
    {1, "Quarnex Web Page", "actKorvaWeb", ""},
    {1, "Quarnex Support Forums", "actKorvaForum", ""},
    {1, "Parcelon Developer Community", "actParcelon", ""},
    {1, "-", "", ""},
    {1, "About", "actAbout", ""},
};

// A context menu has no top-level caption, so the rows start at depth 1; with no deeper rows
// either, this is a flat list divided by separators. Rows that MainMenu has too, such as actCut or
// actGoto, repeat its caption and shortcut. Find Declaration, Add To Watch List, Select To
// Delimiter and Goto Delimiter have no row in MainMenu and are repeated in Others instead.
// Changing one copy leaves the other as it was.
constexpr TMenuEntry EditorMenu[] = {
    {1, "Cu&t", "actCut", ""},
    {1, "&Copy", "actCopy", ""},
    {1, "Paste", "actPaste", ""},
    {1, "Select &All", "actSelectAll", ""},
    {1, "-", "", ""},
    {1, "Find Declaration", "actFindDeclaration", "Ctrl+D"},
    {1, "Add To Watch List", "actAddWatch", "Ctrl+F5"},
    {1, "-", "", ""},
    {1, "Indent", "actIndentCode", "Shift+Ctrl+I"},
    {1, "Outdent", "actOutdentCode", "Shift+Ctrl+U"},
    {1, "Select To Delimiter", "ActSelectDelimiter", "Shift+Alt+G"},
    {1, "Goto Delimiter", "actDoGotoDelimer", "Alt+G"},
    {1, "&Goto Line...", "actGoto", "Ctrl+G"},
    {1, "Comment", "actDoCommentCode", "Shift+Ctrl+."},
    {1, "Uncomment", "actDoUncommentCode", "Shift+Ctrl+,"},
    {1, "-", "", ""},
    {1, "Lowercase", "actDoLowerCase", "Ctrl+Alt+L"},
    {1, "Uppercase", "actDoUpperCase", "Ctrl+Alt+U"},
    {1, "Titlecase", "actDoTitleCase", "Ctrl+Alt+T"},
    {1, "-", "", ""},
    {1, "Active Comment Editor", "actActiveCommentEditor", "Ctrl+Alt+C"},
    {1, "Interrupt Assistant", "actInterruptAssistant", "Ctrl+Alt+I"},
    {1, "-", "", ""},
    {1, "Close", "actFileClose", "Ctrl+F4"},
};

// Close and Close All repeat rows of MainMenu, while Close All Other is repeated in Others. The
// last row names a list and not an action, so its "@Files" must not be looked up as an action id.
constexpr TMenuEntry TabMenu[] = {
    {1, "Close", "actFileClose", "Ctrl+F4"},
    {1, "&Close All", "actFileCloseAll", "Shift+Ctrl+F4"},
    {1, "Close All Other", "actCloseAllButOne", "Ctrl+Alt+F4"},
    {1, "Files", "@Files", ""},
};

// Gives a caption and a shortcut to actions that have no row in MainMenu. Five ids do stand in a
// context menu: actCloseAllButOne in TabMenu, and actFindDeclaration, actAddWatch,
// ActSelectDelimiter and actDoGotoDelimer in EditorMenu, each with the same caption and shortcut
// as here. A new shortcut has to be checked against MainMenu too, because both tables serve one
// window. Modifiers come in either order, as in Shift+Ctrl+G and Ctrl+Shift+Down, which
// QKeySequence reads alike, so compare parsed sequences and not texts.
constexpr TCatalogueAction Others[] = {
    {"actCloseAllButOne", "Close All Other", "Ctrl+Alt+F4"},
    {"actOpenDefFile", "Open Definiton File", "Ctrl+Alt+D"},
    {"actOpenZOZFile", "Open VMLK File", "Ctrl+Alt+M"},
    {"actOpenRecentProject", "Open Recent Project", ""},
    {"actOpenRecentProjectFolder", "Open Containing Folder", ""},
    {"actOpenSelectedProject", "Open Selected Project", ""},
    {"actRemoveRecentProject", "Remove Recent Project", ""},
    {"actSaveProjectGroup", "Save Project Group", "Shift+Ctrl+G"},
    {"actAddProjectToGroup", "Add Project To Group", "Shift+Ctrl+Ins"},
    {"actSetActiveImageIndex", "Set As Preview Image", "Shift+Ctrl+Alt+P"},
    {"actAddBookmark", "Add Bookmark", "Shift+Ctrl+A"},
    {"actEditBookmark", "Edit Bookmark", ""},
    {"actGotoBookmark", "Goto Bookmark", ""},
    {"actRemoveBookmark", "Remove Bookmark", ""},
    {"actRemoveAll", "Remove All", ""},
    {"actDeleteBreakPoint", "Delete Breakpoint", ""},
    {"actFastLibBuild", "Fast Library Build", "Alt+F2"},
    {"actRecursiveBuild", "Recursive Build", "Alt+F5"},
    {"actStopRecursiveBuild", "Stop Recursive Build", "Alt+F6"},
    {"actImportProject", "Import Project", "Ctrl+I"},
    {"actFindInFilesAgain", "Refresh Search ", ""},
    {"actIncrementalSearch", "Incremental Search", "Ctrl+E"},
    {"actIncreaseIndent", "Increase Indent", "Tab"},
    {"actDecreaseIndent", "Decrease Indent", "Shift+Tab"},
    {"ActSelectDelimiter", "Select To Delimiter", "Shift+Alt+G"},
    {"actDoGotoDelimer", "Goto Delimiter", "Alt+G"},
    {"actFoldRegion", "Fold Region", "Alt+Left"},
    {"actUnfoldRegion", "Unfold Region", "Alt+Right"},
    {"actNewMacro", "New Macro", ""},
    {"actPlayMacro", "Play Macro", ""},
    {"actStartRecordingMacro", "Start Recording", ""},
    {"actStopRecordingMacro", "Stop Recording", ""},
    {"actDeleteMacro", "Delete Macro", ""},
    {"actNextEditor", "Next Editor", "Ctrl+Tab"},
    {"actPreviousEditor", "Previous Editor", "Shift+Ctrl+Tab"},
    {"actFindDeclaration", "Find Declaration", "Ctrl+D"},
    {"actAddWatch", "Add To Watch List", "Ctrl+F5"},
    {"actFindInterface", "Find Interface/Implementation", "Ctrl+Shift+Down"},
    {"actWriteToEepromICD", "Write EEPROM", ""},
    {"actViewFiles", "Files", ""},
    {"actViewVistelWindows", "Vistel Windows", ""},
    {"actSaveLayout", "Save Layout", ""},
    {"actSetLayout", "Set Layout", ""},
    {"actRemoveLayout", "Delete Layout", ""},
    {"actReadCode", "Read Code", ""},
    {"actReadEepromICD", "Read EEPROM", ""},
    {"actTool1", "T1", ""},
    {"actTool2", "T2", ""},
    {"actTool3", "T3", ""},
    {"actTool4", "T4", ""},
    {"actTool5", "T5", ""},
    {"actTool6", "T6", ""},
    {"actTool7", "T7", ""},
    {"actTool8", "T8", ""},
    {"actTool9", "T9", ""},
    {"actTool10", "T10", ""},
};

// These are ids alone, so the table gives neither caption nor shortcut. actQuickHelp is the one id
// here that also has a row in MainMenu, which supplies its caption. Some ids are close to those of
// other tables, as actQuickConvertor is to actViewQuickConverter in MainMenu, so they have to be
// compared exactly. An action that is given a function has to leave this list.
constexpr std::string_view Inert[] = {
    "actAddAllToWatch",      "actAskToRebuild",     "actNewFilterProject", "actViewCode",
    "actViewHistory",        "actViewStopWatch",    "actWriteRamICD",      "actSaveCurrentLayout",
    "actCommentCurrentLine", "actUnFoldAllRegions", "actQuickHelp",        "actMMCTerminal",
    "actQuickConvertor",     "actViewEEPROM",       "actPreferences",      "actProceduresList",
    "actViewStatusBar",
};

// The bar arrays hold ids that MainMenu or Others describes; a bar has no captions or shortcuts of
// its own. They have to be declared ahead of ToolBars, which keeps spans over them, and need
// static storage: a span does not own its elements and would dangle over a temporary list.
constexpr std::string_view FileBar[] = {"actFileNew", "actFileOpen", "actFileSave",
                                        "actSaveAll", "|",           "actFileClose"};
constexpr std::string_view EditBar[] = {"actUndo", "actRedo", "|", "actCut", "actCopy", "actPaste"};
constexpr std::string_view FindBar[] = {"actFind", "actFindNext", "actReplace", "actFindInFiles"};
// The separator parts the actions on the project itself from those that add or remove one of its
// files.
constexpr std::string_view ProjectBar[] = {"actNewProject",   "actOpenProject",      "actSaveProject", "|",
                                           "actAddToProject", "actRemoveFromProject"};
constexpr std::string_view BuildBar[] = {"actBuild", "actRebuildAllSources", "actBuildAll",
                                         "actBuildProgram"};
// Two separators make three groups: running the debugger, stepping, and the breakpoint toggle. The
// ids keep the order of the Run menu.
constexpr std::string_view DebugBar[] = {
    "actStartDebugger", "actStopDebugger", "actPauseDebugger", "|", "actStepInto",
    "actStepOver",      "actStepOut",      "actRunToCursor",   "|", "actToggleBreakpoint"};
// The one bar whose ids come from Others and not from MainMenu. A slot added here needs a row
// there as well, or it has no caption.
constexpr std::string_view ToolsBar[] = {"actTool1", "actTool2", "actTool3", "actTool4", "actTool5",
                                         "actTool6", "actTool7", "actTool8", "actTool9", "actTool10"};
constexpr std::string_view HelpBar[] = {"actHelp", "actAbout"};
constexpr std::string_view ViewBar[] = {"actViewAssembly", "actViewListing", "actViewStatistics"};
// Keeps the order and the three groups of the Advanced submenu under Edit: commenting, indenting
// and letter case. Seven ids and two separators make nine elements, so the size of the array is
// not the number of buttons.
constexpr std::string_view AdvancedBar[] = {"actDoCommentCode", "actDoUncommentCode", "|",
                                            "actIndentCode",    "actOutdentCode",     "|",
                                            "actDoLowerCase",   "actDoUpperCase",     "actDoTitleCase"};
constexpr std::string_view HistoryBar[] = {"actNavigateBack", "actNavigateForward"};

// The layout tool bar ("tbLayout") is the layouts' own; the style tool bar gets its box from the
// colour styles.
constexpr TToolBarEntry ToolBars[] = {
    {"tbFile", "File", "actViewToolbarFile", false, FileBar},
    {"tbEdit", "Edit", "ActViewToolbarEdit", false, EditBar},
    {"tbFind", "Find/Replace", "ActViewToolbarFindReplace", false, FindBar},
    {"tbProject", "Project", "actViewToolbarProject", false, ProjectBar},
    {"tbBuild", "Build", "actViewToolbarBuild", false, BuildBar},
    {"tbDebug", "Debugger", "actViewToolbarDebugger", false, DebugBar},
    {"tbLayout", "Layout", "actViewLayoutToolbar", true, {}},
    {"tbStyle", "Styles", "actViewToolbarStyles", true, {}},
    {"tbView", "View", "actViewToolbar", true, ViewBar},
    {"tbHelp", "Help", "actViewHelpToolbar", true, HelpBar},
    {"tbHistory", "History", "actViewHistoryToolBar", true, HistoryBar},
    {"tbAdvanced", "Advanced Edit", "actViewToolbarAdvancedEdit", true, AdvancedBar},
    {"tbTools", "Tools", "actViewTools", true, ToolsBar},
};

}  // namespace

// The array turns into a span together with its length, so a row added to MainMenu reaches the
// callers without a count to update. The first row has depth 0, and a parent comes before its
// children, so one pass from front to back is enough.
std::span<const TMenuEntry> MainMenuEntries() {
  return MainMenu;
}

// No row here has depth 0, so a builder shared with MainMenuEntries has to be given the menu to
// fill before it reads the first row.
std::span<const TMenuEntry> EditorMenuEntries() {
  return EditorMenu;
}

std::span<const TMenuEntry> TabMenuEntries() {
  return TabMenu;
}

// A reader that takes the menus and this span together meets some ids twice, for example
// actAddWatch, so registering by id has to allow for a repeat.
std::span<const TCatalogueAction> OtherActions() {
  return Others;
}

// actQuickHelp comes up both here and in MainMenuEntries, so this list has to decide that the menu
// item is disabled.
std::span<const std::string_view> InertActions() {
  return Inert;
}

// Six bars come first, and the seven from Layout on set SecondRow. Layout and Styles have an empty
// action span because their content comes from elsewhere, so an empty span is no error. Each
// ViewAction is also a row of the Toolbars submenu in MainMenu. That submenu is longer, 17 rows
// against 13 bars: its Screen, Align, Zoom and Edit Vistel rows belong to no bar of this table.
std::span<const TToolBarEntry> ToolBarEntries() {
  return ToolBars;
}

}  // namespace vel::ide
