/*
 * Turns the main window's docks into named tool pages and saves, loads and deletes their
 * arrangements as layouts. CreateToolWindows adopts or creates a dock for each ToolPages entry and
 * gives it that entry's key as object name; layout files and Qt's saved state find docks by it, so
 * LoadLayouts must run afterwards. The text of the layout box is the current layout's name, read
 * by the save, set and delete commands and by FormClose. Toolbar places are also kept in
 * docking.ini and put back after the layout.
 */
#include "ide/shell/MainDocking.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/editor/CodeExplorer.h"
#include "ide/editor/EditorForm.h"
#include "ide/shell/MainDebug.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainPictures.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

// The order counts: AdoptPage appends to FPages in this order, Page pairs both lists by index, and
// the first entry must stay the code explorer, whose dock gets the extra buttons. The key is the
// dock's object name in saved layouts, so changing one makes existing layouts lose that page. The
// third value links a page to its entry in FloatingSizes; an empty one has no set size.
const std::array<TToolPage, 26> ToolPages{{
    {"Code Explorer", "{1BA1DE1B-17FF-4B8F-8196-C146B6643366}", "", 56},
    {"Project Settings", "{E5A018E1-C03F-4166-BF29-51ADFD4AC268}", "", 52},
    {"Project Manager", "{C3BECEDD-7161-4610-B55F-65527839A791}", "", 72},
    {"Breakpoints", "{A270AE78-A080-4CEA-94FE-BA68FFB48D74}", "", 72},
    {"Files", "{61091058-A3FA-43D9-9284-8C79950B7960}", "", 72},
    {"Messages", "{72CEFF47-0E7A-4871-A0C3-A4D8D297D9B4}", "", 73},
    {"Bookmarks", "{71C7DA76-604A-4D06-8E36-4585F53A8EEE}", "", 74},
    {"Ascii Chart", "{FE90F7BE-3E33-4DEA-8FBA-D52B021C1AFC}", "ASCII", 118},
    {" Quarnex Usart Terminal", "{7541D8A8-547B-4232-BF83-1F75940EB1B9}", "UTERM", 120},
    {" Quarnex GLCD Bitmap Editor", "{9F6C556C-082B-41FE-A928-1A49270AF8D6}", "GLCDEDITOR", 19},
    {" Quarnex LCD Custom Char Generator", "{C92938BC-73E7-4B5A-898D-4E9E95BB6EAA}", "LCDCUSTOM", 159},
    {" Quarnex EEPROM Editor", "{30AE23C8-4828-41D4-B13C-7848AC73724E}", "EEPROM_EDIT", 151},
    {"EEPROM Watch", "{1DE66767-D557-4131-A12A-A50E7B4F84AA}", "EEPROM", -1},
    {"CODE Watch", "{44D5FBD0-C715-4678-9D7F-4272430DCCD8}", "CODE", -1},
    {" Quarnex Seven Segment Editor", "{FDF02F22-0FFA-41A4-ABD7-791316A78127}", "SSE", 121},
    {"Macros", "{22FAB700-E364-47B6-8C95-603B22AEAF86}", "", 121},
    {"Library Manager", "{B2A4320D-EF2E-457D-AA89-E4E666953BC9}", "", 121},
    {"Watch Values", "{4020BC61-31CE-452B-A785-54BC4496B52D}", "", 121},
    {"Routine List", "{226ACC4F-E732-43AF-9B84-04BC4E54B9D4}", "", 121},
    {"Quick Converter", "{0B591569-2832-4C21-8075-8BB951BBF363}", "", 79},
    {"RAM", "{50174F07-EB74-4B0A-A402-D84EE773B396}", "", 121},
    {"Search Paths", "{756C38BE-9884-44BA-A732-F86E344C97A3}", "SPATHS", 121},
    {"Stopwatch", "{6D35EB9F-6539-48FC-B215-2BDF2C61AB36}", "WCLOCK", 121},
    {"Image Preview", "{93AB1281-FE77-46EA-B52C-5662A50FD757}", "imagePreview", 161},
    {"Project Explorer", "{A602BE9E-E07B-4950-912E-49E60B18C2DB}", "projectExplorer", 165},
    {"Parcelon Manager", "{927B366A-A248-489E-BF81-420DEFC9B049}", "pnPackageGrabberView", 190},
}};

namespace {

// Sizes for pages that float, found by the third value in ToolPages. With `false` the size is
// fixed and the two minima are not used; with `true` it is the opening size, and the minima limit
// the form inside.
constexpr std::array<TFloatingSize, 10> FloatingSizes{{
    {"SSE", 350, 264, false, 0, 0},
    {"UTERM", 880, 700, false, 0, 0},
    {"GLCDEDITOR", 748, 546, false, 0, 0},
    {"LCDCUSTOM", 594, 762, false, 0, 0},
    {"UDPTERMINAL", 424, 592, false, 0, 0},
    {"EEPROM_EDIT", 760, 530, false, 0, 0},
    {"ASCII", 555, 650, false, 0, 0},
    {"SPATHS", 580, 480, true, 500, 500},
    {"WCLOCK", 370, 230, true, 350, 200},
    {"STATS", 920, 580, true, 350, 200},
}};

// The object names the tool windows' own docks were created with.
const std::map<std::string_view, std::string_view> WindowDocks{
    {"Code Explorer", "CodeExplorerDock"},
    {"Project Settings", "ProjectSettingsDock"},
    {"Project Manager", "ProjectManagerDock"},
    {"Breakpoints", "BreakPointsDock"},
    {"Files", "FilesDock"},
    {"Messages", "MessagesDock"},
    {"Bookmarks", "BookmarksDock"},
    {"Macros", "MacrosDock"},
    {"Library Manager", "LibraryManagerDock"},
    {"Watch Values", "WatchValuesDock"},
    {"RAM", "WatchRamDock"},
    {"Search Paths", "SearchPathsDock"},
    {"Stopwatch", "StopwatchDock"},
    {"Project Explorer", "ProjectExplorerDock"},
    {"Routine List", "RoutineListDock"},
};

constexpr std::string_view LayoutSection = "Layout";
constexpr std::string_view PagesSection = "Pages";
constexpr std::string_view PageNameProperty = "PageName";

// Built by appending: GCC 12 reports a false overlap in "\"" + std::string(text) once inlined.
std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text);
  quoted += '"';
  return quoted;
}

void ShowLayoutError(std::string_view verb, std::string_view name, std::string_view path) {
  Dialogs().ShowError("File not accessible", "Failed to " + std::string(verb) + " " + Quoted(name),
                      "Error occured in attempt to " + std::string(verb) + " " + Quoted(path));
}

// True means refused and already reported, so the caller just returns.
bool RefuseLayoutName(std::string_view name) {
  if (IsValidLayoutName(name)) return false;
  Dialogs().ShowError("Invalid layout name", Quoted(name) + " cannot be the name of a layout",
                      "A layout name must not be empty nor hold \"/\", \"\\\" or \"..\".");
  return true;
}

}  // namespace

const TFloatingSize* FindFloatingSize(std::string_view pageName) {
  for (const TFloatingSize& size : FloatingSizes)
    if (size.Name == pageName) return &size;
  return nullptr;
}

// The name becomes part of a path in LayoutFile, so separators and ".." are refused: "a/b" and
// "v1..2" both fail, "my layout" passes. Trim serves the emptiness test alone; outer spaces stay
// in the name.
bool IsValidLayoutName(std::string_view name) {
  return !Trim(name).empty() && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

TMainDocking::TMainDocking(TfrmMain& main) : FMain(main) {
  FLayoutBar = new QToolBar("Layout Toolbar", &FMain);
  FLayoutBar->setObjectName("tbLayout");
  FLayoutBox = new QComboBox(FLayoutBar);
  FLayoutBox->setObjectName("ComboBox2");
  FLayoutBox->setAccessibleName("Layout");
  FLayoutBox->setEditable(true);
  // Enter on typed text must not add an entry: the box lists saved layouts, and
  // actSaveLayoutExecute adds a name once its file is written.
  FLayoutBox->setInsertPolicy(QComboBox::NoInsert);
  FLayoutBox->setMinimumWidth(140);
  CreateLayoutActions();
  FMain.addToolBar(Qt::TopToolBarArea, FLayoutBar);
}

TMainDocking::~TMainDocking() = default;

void TMainDocking::TabBottomWindowsWithMessages() {
  QDockWidget* messages = FMain.MessagesDock();
  for (QDockWidget* dock : FMain.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    if (dock != messages && FMain.dockWidgetArea(dock) == Qt::BottomDockWidgetArea)
      FMain.tabifyDockWidget(messages, dock);
}

void TMainDocking::CreateLayoutActions() {
  TActionRegistry& actions = FMain.Actions();
  QAction* save = actions.Add("actSaveLayout", "Save Layout");
  QAction* set = actions.Add("actSetLayout", "Set Layout");
  QAction* remove = actions.Add("actRemoveLayout", "Delete Layout");
  connect(save, &QAction::triggered, this, [this] { actSaveLayoutExecute(); });
  connect(set, &QAction::triggered, this, [this] { actSetLayoutExecute(); });
  connect(remove, &QAction::triggered, this, [this] { actRemoveLayoutExecute(); });
  FLayoutBar->addWidget(FLayoutBox);
  for (QAction* action : {save, set, remove}) FLayoutBar->addAction(action);
}

// Docks that already exist are adopted, so the tool windows must be created before this call; for
// a page without one an empty, hidden dock stands in on the right.
void TMainDocking::CreateToolWindows() {
  for (const TToolPage& page : ToolPages) {
    QDockWidget* dock = nullptr;
    // The lookup uses the dock's first object name, and AdoptPage then replaces that name with the
    // key, so this step works once per dock.
    if (const auto own = WindowDocks.find(page.Caption); own != WindowDocks.end())
      dock = FMain.findChild<QDockWidget*>(ToQ(own->second), Qt::FindDirectChildrenOnly);
    if (dock == nullptr) {
      dock = new QDockWidget(&FMain);
      FMain.addDockWidget(Qt::RightDockWidgetArea, dock);
      dock->hide();
    }
    AdoptPage(dock, page);
  }
  CreateCodeExplorerButtons(*FPages.front());
  TMainDebug& debug = FMain.Debug();
  debug.LayoutNames = [this] { return LayoutNames(); };
  debug.CurrentLayout = [this] { return FromQ(FLayoutBox->currentText()); };
  // The name goes into the box first because actSetLayoutExecute takes it from there.
  debug.ApplyLayout = [this](const std::string& name) {
    FLayoutBox->setCurrentText(ToQ(name));
    actSetLayoutExecute();
  };
}

void TMainDocking::AdoptPage(QDockWidget* dock, const TToolPage& page) {
  dock->setObjectName(ToQ(page.Key));
  dock->setWindowTitle(ToQ(page.Caption));
  dock->setProperty(PageNameProperty.data(), ToQ(page.Name));
  dock->setProperty("ImageIndex", page.Image);
  dock->setWindowIcon(PageImage(page.Image));
  dock->installEventFilter(this);
  connect(dock, &QDockWidget::topLevelChanged, this,
          [this, dock](bool floating) { ApplyFloatingSize(*dock, floating); });
  FPages.push_back(dock);
}

// Adding the panel to the new layout moves it out of its former parent; the holder, with the
// button bar above the panel, then becomes the page's widget.
void TMainDocking::CreateCodeExplorerButtons(QDockWidget& page) {
  auto* holder = new QWidget(&page);
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QToolBar(holder);
  bar->setObjectName("tbCodeExplorer");
  connect(bar->addAction("Locate in code"), &QAction::triggered, this, [this] { LocateInCode(); });
  connect(bar->addAction("Full Collapse/Expand"), &QAction::triggered, this,
          [this] { FullCollapseExpand(); });
  layout->addWidget(bar);
  layout->addWidget(FMain.CodeExplorerPanel());
  page.setWidget(holder);
}

void TMainDocking::LocateInCode() {
  TfrmEditor* editor = FMain.Files().GetActiveEditor();
  if (editor != nullptr && !editor->IsPicture) editor->GotoCodeExplorerNode();
}

// One command for both directions: if a top-level node is expanded, everything is collapsed, else
// everything is expanded. Deeper nodes are not asked, so a tree with closed top nodes opens fully.
void TMainDocking::FullCollapseExpand() {
  TfrmEditor* editor = FMain.Files().GetActiveEditor();
  if (editor == nullptr || editor->IsPicture) return;
  TCodeExplorerTree& tree = *editor->CodeExplorer();
  bool expanded = false;
  for (int i = 0; i < tree.topLevelItemCount() && !expanded; ++i)
    expanded = tree.topLevelItem(i)->isExpanded();
  tree.setUpdatesEnabled(false);
  if (expanded)
    tree.collapseAll();
  else
    tree.expandAll();
  tree.setUpdatesEnabled(true);
}

// By the page's own caption: a page may show another (the project manager names its project).
QDockWidget* TMainDocking::Page(std::string_view caption) const {
  // Both sides are trimmed because some captions start with a space: "Quarnex EEPROM Editor" finds
  // " Quarnex EEPROM Editor". The index fits ToolPages since FPages was filled in its order.
  for (std::size_t i = 0; i < FPages.size(); ++i)
    if (Trim(ToolPages[i].Caption) == Trim(caption)) return FPages[i];
  return nullptr;
}

QDockWidget* TMainDocking::PageByKey(std::string_view key) const {
  for (QDockWidget* dock : FPages)
    if (FromQ(dock->objectName()) == key) return dock;
  return nullptr;
}

void TMainDocking::ApplyFloatingSize(QDockWidget& dock, bool floating) {
  const TFloatingSize* size = FindFloatingSize(FromQ(dock.property(PageNameProperty.data()).toString()));
  if (size == nullptr) return;
  QWidget* form = dock.widget();
  if (!floating) {
    // setFixedSize set both the minimum and the maximum, so docking must lift both, or the page
    // would stay rigid in the dock area.
    dock.setMinimumSize(0, 0);
    dock.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (form != nullptr) form->setMinimumSize(0, 0);
    return;
  }
  if (size->Sizeable) {
    // The minimum is put on the form, the size on the dock: "WCLOCK" opens at 370 by 230 and its
    // form has a minimum of 350 by 200.
    if (form != nullptr) form->setMinimumSize(size->MinWidth, size->MinHeight);
    dock.resize(size->Width, size->Height);
  } else {
    dock.setFixedSize(size->Width, size->Height);
  }
}

// Key presses a child widget leaves unhandled travel up to the dock, so Escape can also hide a
// page whose content has the focus. Returning true ends the event there; other events pass on.
bool TMainDocking::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    if (auto* dock = qobject_cast<QDockWidget*>(watched)) {
      dock->hide();
      return true;
    }
  return QObject::eventFilter(watched, event);
}

std::string TMainDocking::SettingsFile() const {
  return FMain.ExeFolder() + "settings.ini";
}

// The name goes into the path as it is, so callers test it with IsValidLayoutName or
// RefuseLayoutName first.
std::string TMainDocking::LayoutFile(std::string_view name) const {
  return FMain.ExeFolder() + "Layouts/" + std::string(name) + ".dat";
}

std::vector<std::string> TMainDocking::LayoutNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < FLayoutBox->count(); ++i) names.push_back(FromQ(FLayoutBox->itemText(i)));
  return names;
}

// The layout: the main window's arrangement and each page's visibility by its key.
bool TMainDocking::SaveLayoutFile(const std::string& path) const {
  TIniFile file;
  file.SetFileName(path);
  // The state is binary; base64 makes it one line of plain text that fits an ini value.
  file.WriteString(LayoutSection, "State", FromQ(QString::fromLatin1(FMain.saveState().toBase64())));
  // isVisibleTo asks whether the page would show along with the main window, so a page can count
  // as visible even while the window itself is hidden.
  for (const QDockWidget* dock : FPages)
    file.WriteBool(PagesSection, FromQ(dock->objectName()), dock->isVisibleTo(&FMain));
  return file.UpdateFile();
}

// A layout without an arrangement (written by hand) sets only the pages' visibility.
bool TMainDocking::LoadLayoutFile(const std::string& path) {
  TIniFile file;
  file.SetFileName(path);
  if (!file.Load()) return false;
  const std::string state = file.ReadString(LayoutSection, "State", "");
  if (!state.empty() && !FMain.restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state))))
    return false;
  // Done after restoreState, which also shows and hides docks, so the flags in the file win. A
  // page without a flag, such as one added after the layout was saved, keeps what restoreState
  // left.
  for (QDockWidget* dock : FPages) {
    const std::string key = FromQ(dock->objectName());
    if (file.ValueExists(PagesSection, key)) dock->setVisible(file.ReadBool(PagesSection, key, false));
  }
  return true;
}

void TMainDocking::actSetLayoutExecute() {
  QAction* set = FMain.Actions().Find("actSetLayout");
  set->setEnabled(false);
  const std::string name = FromQ(FLayoutBox->currentText());
  // An unusable name or a layout without a file changes nothing and shows no message; an error
  // appears when an existing file fails to load.
  if (IsValidLayoutName(name)) {
    const std::string path = LayoutFile(name);
    if (FileExists(path) && !LoadLayoutFile(ResolvePathCase(path))) ShowLayoutError("load", name, path);
  }
  set->setEnabled(true);
}

void TMainDocking::actSaveLayoutExecute() {
  const std::string name = FromQ(FLayoutBox->currentText());
  // Looked up without regard to letter case, so "Debug" counts as known when "debug" is listed,
  // and the user is asked before overwriting.
  const bool known = FLayoutBox->findText(ToQ(name), Qt::MatchFixedString) >= 0;
  if (SameText(name, DefaultLayoutName)) {
    Dialogs().ShowError("Cannot override system section", "Cannot override system section",
                        "System section cannot be override.");
    return;
  }
  if (RefuseLayoutName(name)) return;
  if (known) {
    const int answer = Dialogs().AskAddRemove(
        "Overwrite " + Quoted(name) + "?", "Do you want to overwrite " + Quoted(name) + "?",
        "You are trying to modify an existing layout. If you choose \"Yes\", the old layout will be "
        "replaced by the new one. Choose \"No\" to keep the old layout intact.");
    if (answer == mrNo || answer == mrCancel) return;
  }
  const std::string path = LayoutFile(name);
  if (!SaveLayoutFile(path)) {
    ShowLayoutError("save", name, path);
    return;
  }
  SaveToolBarPositions();
  // Listed only after the file was written, so a failed save leaves no entry behind.
  if (!known) FLayoutBox->addItem(ToQ(name));
  FLayoutBox->setCurrentText(ToQ(name));
}

// Only a listed layout is deleted: the name in the box may be typed text.
void TMainDocking::actRemoveLayoutExecute() {
  const std::string name = FromQ(FLayoutBox->currentText());
  const int index = FLayoutBox->findText(ToQ(name), Qt::MatchFixedString);
  if (SameText(name, DefaultLayoutName)) {
    Dialogs().ShowError("Cannot delete system section", "Cannot delete system section",
                        "System section cannot be deleted.");
    return;
  }
  if (RefuseLayoutName(name)) return;
  const std::string path = LayoutFile(name);
  if (index < 0) {
    ShowLayoutError("delete", name, path);
    return;
  }
  const int answer = Dialogs().AskAddRemove(
      "Delete " + Quoted(name) + "?", "Do you want to delete " + Quoted(name) + "?",
      "You are trying to delete existing layout. If you choose \"Yes\", the layout will be permanently "
      "deleted. Choose \"No\" to keep the layout.");
  if (answer == mrNo || answer == mrCancel) return;
  // A listed layout whose file is already gone counts as deleted and just leaves the list.
  if (FileExists(path) && !DeleteFile(ResolvePathCase(path))) {
    ShowLayoutError("delete", name, path);
    return;
  }
  FLayoutBox->removeItem(index);
  if (FLayoutBox->count() > 0) FLayoutBox->setCurrentIndex(0);
}

void TMainDocking::LoadLayouts() {
  FLayoutBox->clear();
  const QDir folder(ToQ(FMain.ExeFolder() + "Layouts"));
  const QStringList files =
      folder.entryList({"*.dat"}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
  for (const QString& file : files) {
    const std::string name = ChangeFileExt(FromQ(file), "");
    if (!name.empty()) FLayoutBox->addItem(ToQ(name));
  }
  const TIniFile settings(SettingsFile());
  const std::string last = settings.ReadString("frmMain", "LastLayout", "");
  int index = last.empty() ? -1 : FLayoutBox->findText(ToQ(last), Qt::MatchFixedString);
  // The last layout may be unrecorded or deleted since; then the default is taken. If that is
  // missing too the index is -1, the box is empty and actSetLayoutExecute loads nothing.
  if (index < 0) index = FLayoutBox->findText(ToQ(DefaultLayoutName), Qt::MatchFixedString);
  FLayoutBox->setCurrentIndex(index);
  actSetLayoutExecute();
  // Must follow the layout: restoreState moves toolbars too and would undo these places.
  LoadToolBarPositions();
  FMain.Actions().UpdateAll();
}

std::vector<std::string> TMainDocking::FormClose() {
  std::vector<std::string> failed;
  const std::string name = FromQ(FLayoutBox->currentText());
  // The current arrangement replaces the named layout without asking, except for the default one,
  // which stays as it is.
  if (!SameText(name, DefaultLayoutName) && IsValidLayoutName(name) && !SaveLayoutFile(LayoutFile(name)))
    failed.push_back(LayoutFile(name));
  TIniFile settings;
  settings.SetFileName(SettingsFile());
  // LastLayout is written into the loaded settings, so the other entries stay; when the file
  // cannot be loaded this step is skipped.
  if (settings.Load()) {
    settings.WriteString("frmMain", "LastLayout", name);
    if (!settings.UpdateFile()) failed.push_back(SettingsFile());
  }
  if (!SaveToolBarPositions()) failed.push_back(FMain.ExeFolder() + "docking.ini");
  return failed;
}

bool TMainDocking::SaveToolBarPositions() const {
  std::vector<QToolBar*> bars;
  for (QToolBar* bar : FMain.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
    if (!bar->objectName().isEmpty() && FMain.toolBarArea(bar) == Qt::TopToolBarArea) bars.push_back(bar);
  std::sort(bars.begin(), bars.end(), [](const QToolBar* a, const QToolBar* b) {
    return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
  });
  TIniFile file;
  file.SetFileName(FMain.ExeFolder() + "docking.ini");
  // When docking.ini cannot be loaded nothing is written, and that counts as success.
  if (!file.Load()) return true;
  // Both sections are emptied first; otherwise a bar that has left the top area or changed its
  // section would keep its old entry.
  file.EraseSection("DockPanel1");
  file.EraseSection("DockPanel2");
  int row = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    // A break before a bar starts a new row. Four bars with a break before the third get rows 0,
    // 0, 1, 1 and positions 0, 1, 2, 3: positions run on over the rows.
    if (i > 0 && FMain.toolBarBreak(bars[i])) ++row;
    const std::string section = row == 0 ? "DockPanel1" : "DockPanel2";
    const std::string name = FromQ(bars[i]->objectName());
    file.WriteInteger(section, name + ".Row", row);
    file.WriteInteger(section, name + ".Position", static_cast<int32_t>(i));
    file.WriteBool(section, name + ".Visible", bars[i]->isVisibleTo(&FMain));
  }
  return file.UpdateFile();
}

void TMainDocking::LoadToolBarPositions() {
  const TIniFile file(FMain.ExeFolder() + "docking.ini");
  struct TPlace {
    int Row, Position;
    QToolBar* Bar;
    bool Visible;
  };
  std::vector<TPlace> places;
  for (QToolBar* bar : FMain.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
    const std::string name = FromQ(bar->objectName());
    for (const char* section : {"DockPanel1", "DockPanel2"})
      if (!name.empty() && file.ValueExists(section, name + ".Position"))
        places.push_back({file.ReadInteger(section, name + ".Row", 0),
                          file.ReadInteger(section, name + ".Position", 0), bar,
                          file.ReadBool(section, name + ".Visible", true)});
  }
  if (places.empty()) return;
  std::sort(places.begin(), places.end(), [](const TPlace& a, const TPlace& b) {
    return std::pair(a.Row, a.Position) < std::pair(b.Row, b.Position);
  });
  // The collected bars are all removed before the first is added back, because addToolBar appends:
  // the sorted order then becomes the order on screen.
  for (const TPlace& place : places) FMain.removeToolBar(place.Bar);
  int row = 0;
  for (const TPlace& place : places) {
    // Rows 0, 0, 1 put one break before the third bar. A gap in the numbers, such as 0 then 2,
    // still gives a single break.
    if (place.Row != row) FMain.addToolBarBreak(Qt::TopToolBarArea);
    row = place.Row;
    FMain.addToolBar(Qt::TopToolBarArea, place.Bar);
    // removeToolBar hides the bar, so its visibility has to be set again.
    place.Bar->setVisible(place.Visible);
  }
}

}  // namespace vel::ide
