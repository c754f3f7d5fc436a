/*
 * Keeps the registry of open editors and runs the file commands over it. A request to open goes
 * through the main window's file openers; the default one comes back to OpenEditorFile, which
 * activates an open editor or creates and registers a new one, then tells the active project.
 * FEditors and the actions of the "Files" submenu run in parallel, so an index found in one is
 * used in the other. The constructor hooks this object into the main window and the editor
 * container, and the destructor unhooks it.
 */
#include "ide/shell/MainFiles.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <optional>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/editor/EditorContainer.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

// Splits the filter at the bars: parts 0, 2, 4 are labels and parts 1, 3, 5 are patterns, which
// alone are counted. For OpenDialogFilter and ".vrprj", part 1 is "*.vrsc" (pattern 1) and part 3
// is "*.vrprj", so the result is 2.
int FilterIndexOfExtension(std::string_view filter, std::string_view extension) {
  const std::string wanted = Joined("*", extension);
  int part = 0;
  int pattern = 0;
  // The last part has no bar after it: its end becomes the filter's size, start moves one past
  // that and the loop stops.
  for (std::size_t start = 0; start <= filter.size(); ++part) {
    std::size_t end = filter.find('|', start);
    if (end == std::string_view::npos) end = filter.size();
    if (part % 2 == 1) {
      ++pattern;
      if (SameText(filter.substr(start, end - start), wanted)) return pattern;
    }
    start = end + 1;
  }
  return 0;
}

TMainFiles::TMainFiles(TfrmMain& main, TfrmEditorContainer& container) : FMain(main), FContainer(container) {
  // The opener's callback returns no result of its own, so the outcome travels to OpenFile through
  // FOpenResult.
  FMain.FileOpeners().SetDefault([this](const std::string& f) { FOpenResult = OpenEditorFile(f); });
  FMain.ActiveEditorStatus = [this]() -> std::optional<TEditorStatus> {
    TfrmEditor* editor = GetActiveEditor();
    // Pictures have no caret or insert mode to report, so they count as no editor here.
    if (editor == nullptr || editor->IsPicture) return std::nullopt;
    TEditorStatus status;
    status.CaretLine = editor->SrcEditor()->CaretLine();
    status.CaretColumn = editor->SrcEditor()->CaretColumn();
    status.InsertMode = !editor->SrcEditor()->overwriteMode();
    status.Modified = editor->IsModified();
    status.FileName = editor->FileName;
    status.NewFile = editor->IsNewFile;
    return status;
  };
  FMain.CheckEditorFileChange = [this] {
    if (TfrmEditor* editor = GetActiveEditor(); editor != nullptr && !editor->IsPicture)
      editor->CheckExternalChange();
  };
  FMain.QueryCloseEditors = [this] { return CloseAll(); };
  // The "to All" answers are dropped after a single page's close, so they cannot answer a later
  // question unasked.
  FContainer.OnCloseQuery = [this](TfrmEditor& editor) {
    QueryCloseEditor(&editor, true);
    ClearSaveAnswers();
  };
  FContainer.OnOpenFile = [this](const std::string& f) { OpenDroppedOnEditor(f); };
  FContainer.ApplyEditorOptions = [this](TfrmEditor& editor) {
    ConfigureNewEditor(editor);
    WireAnalysis(editor);
  };
  FMRUFiles.OnChange = [this] { RebuildRecentMenu(); };
  // Actions come before menus, because CreateMenus looks up "actFileClose" among them. The recent
  // files list must not change before the menus exist, as its OnChange fills FRecentMenu.
  CreateActions();
  CreateMenus();
}

// These callbacks hold a pointer to this object but live in the container and the main window, so
// they are emptied here.
TMainFiles::~TMainFiles() {
  FContainer.OnCloseQuery = nullptr;
  FContainer.OnOpenFile = nullptr;
  FContainer.ApplyEditorOptions = nullptr;
  FMain.FileOpeners().SetDefault(nullptr);
  FMain.ActiveEditorStatus = nullptr;
  FMain.CheckEditorFileChange = nullptr;
  FMain.QueryCloseEditors = nullptr;
}

IEditorProject* TMainFiles::Project() const {
  return ActiveEditorProject ? ActiveEditorProject() : nullptr;
}

// An active page counts only when it is not closing and is registered, so commands never act on an
// editor that is on its way out.
TfrmEditor* TMainFiles::GetActiveEditor() const {
  TfrmEditor* editor = FContainer.GetActiveEditor();
  return editor == nullptr || editor->Closing || IndexOfEditor(*editor) < 0 ? nullptr : editor;
}

TfrmEditor* TMainFiles::FindEditor(const std::string& path) const {
  for (const TEntry& entry : FEditors)
    if (SameFileName(entry.Path, path)) return entry.Editor;
  return nullptr;
}

// The result is also the position of the editor's action in the "Files" submenu; -1 when it is not
// registered.
int TMainFiles::IndexOfEditor(const TfrmEditor& editor) const {
  for (std::size_t i = 0; i < FEditors.size(); ++i)
    if (FEditors[i].Editor == &editor) return static_cast<int>(i);
  return -1;
}

int TMainFiles::OpenFile(const std::string& fileName) {
  std::string path = fileName.empty() || fileName[0] == '/' ? fileName : ExpandFileName(fileName);
  if (FileExists(path)) path = ResolvePathCase(path);  // saves go to the file on disk
  // The file already in front is a success without going through the openers, and the recent files
  // keep their order.
  if (const TfrmEditor* active = GetActiveEditor(); active != nullptr && SameFileName(active->FileName, path))
    return 0;
  // Cleared first because an opener for another kind of file need not write it; 0 then stands for
  // success. The default opener overwrites it with its own result.
  FOpenResult = 0;
  if (!FMain.FileOpeners().Open(path)) return 1;
  return FOpenResult;
}

// An open file is brought forward and moves in the recent files; no second editor is made for it.
// For a new one, registration must come before ActivateEditor, which finds the editor by its path
// in FEditors.
int TMainFiles::OpenEditorFile(const std::string& fileName) {
  if (TfrmEditor* editor = FindEditor(fileName)) {
    FMRUFiles.Add(fileName);
    FContainer.ActivatePage(*editor);
    return 0;
  }
  TfrmEditor* editor = FContainer.OpenEditor(fileName, 0);
  if (editor == nullptr) return 1;
  RegisterEditor(fileName, *editor);
  if (OnEditorOpened) OnEditorOpened(*editor);
  if (IEditorProject* project = Project()) {
    if (!project->HasOpenedFile(fileName)) project->AddOpenedFile(fileName, 0);
    project->SetModified();
  }
  ActivateEditor(fileName);
  return 0;
}

// Makes an editor that counts as modified from the start, so Save is available at once. With
// newUnit set, the Save command asks for a name instead of writing to the given path. Returns
// nullptr if the container opens none.
TfrmEditor* TMainFiles::CreateEditor(const std::string& fileName, bool newUnit, uint8_t kind) {
  TfrmEditor* editor = FContainer.OpenEditor(fileName, kind);
  if (editor == nullptr) return nullptr;
  editor->IsNewFile = newUnit;
  editor->SetModified(true);
  RegisterEditor(fileName, *editor);
  if (OnEditorOpened) OnEditorOpened(*editor);
  if (IEditorProject* project = Project(); project != nullptr && !project->HasOpenedFile(fileName)) {
    project->AddOpenedFile(fileName, kind);
    project->SetModified();
  }
  ActivateEditor(fileName);
  return editor;
}

void TMainFiles::ConfigureNewEditor(TfrmEditor& editor) const {
  FMain.Options().ConfigureNewEditor(editor);
}

// The callbacks ask for the active project when they are called, not now, so switching projects
// needs no new wiring. A jump from the editor passes length 0, which sets the caret and selects
// nothing.
void TMainFiles::WireAnalysis(TfrmEditor& editor) {
  editor.ProgramFolder = FMain.ExeFolder();
  editor.GetProcessor = [this] { return FMain.Projects().Active().Processor(); };
  editor.GetActiveProject = [this] { return FMain.Projects().Active().Analysis(); };
  editor.CodeInsightBusy = [this] { return FMain.CodeInsightBusy; };
  editor.ClearCodeInsightBusy = [this] { FMain.CodeInsightBusy = false; };
  editor.OnCodeExplorerUpdated = [this](TCodeExplorerTree& tree) { FMain.ShowEditorCodeExplorer(tree); };
  editor.PushNavigationPoint = [this](const TNavigationDesc& place) {
    FMain.PushNavigationPoint(place, true);
  };
  editor.SelectInFile = [this](const std::string& fileName, int32_t line, int32_t column, bool markError) {
    SelectInFile(fileName, line, column, 0, markError);
  };
}

// Adds to the end of both FEditors and the submenu, which keeps their positions equal.
void TMainFiles::RegisterEditor(const std::string& path, TfrmEditor& editor) {
  editor.RegisteredName = path;
  FEditors.push_back({path, &editor});
  QAction* item = FFilesMenu->addAction(ToQ(path));
  item->setCheckable(true);
  QObject::connect(item, &QAction::triggered, FFilesMenu, [this, item] {
    // The position is looked up at the click, since closing other editors shifts it. Taking the
    // path from the entry also follows a rename.
    const qsizetype index = FFilesMenu->actions().indexOf(item);
    for (QAction* other : FFilesMenu->actions()) other->setChecked(other == item);
    if (index >= 0 && static_cast<std::size_t>(index) < FEditors.size())
      ActivateEditor(FEditors[static_cast<std::size_t>(index)].Path);
  });
  FMRUFiles.Add(path);
  if (!editor.IsPicture) editor.Timer1()->start();
}

void TMainFiles::UnregisterEditor(TfrmEditor& editor) {
  const int index = IndexOfEditor(editor);
  if (index < 0) return;
  FEditors.erase(FEditors.begin() + index);
  // Deleting a QAction removes it from its menu, so the later entries move down in step with
  // FEditors.
  delete FFilesMenu->actions().at(index);
}

void TMainFiles::RenameRegisteredEditor(TfrmEditor& editor, const std::string& path) {
  const int index = IndexOfEditor(editor);
  if (index < 0) return;
  // Copied before the entry is overwritten, because OnEditorRenamed needs both names.
  const std::string previous = FEditors[static_cast<std::size_t>(index)].Path;
  FEditors[static_cast<std::size_t>(index)].Path = path;
  if (OnEditorRenamed) OnEditorRenamed(previous, path);
  FFilesMenu->actions().at(index)->setText(ToQ(path));
}

// Updates the registry, then the editor's own names, and the tab caption last, as it shows
// ShortName as it stands after SetFileName.
void TMainFiles::RenameEditor(const std::string& oldPath, const std::string& newPath) {
  TfrmEditor* editor = FindEditor(oldPath);
  if (editor == nullptr) return;
  RenameRegisteredEditor(*editor, newPath);
  editor->SetFileName(newPath);
  editor->RegisteredName = newPath;
  FContainer.SetCaption(*editor, editor->ShortName);
}

void TMainFiles::ActivateEditor(const std::string& path) {
  TfrmEditor* editor = FindEditor(path);
  if (editor != nullptr && FContainer.PageIndex(*editor) >= 0) FContainer.ActivatePage(*editor);
}

// Counts up until no such file is on disk and leaves NewUnitCounter at the number found. With the
// counter at 0 and NewUnit_0 and NewUnit_1 on disk, it returns NewUnit_2. It does not step past
// that number, so a second call gives the same name until the file exists or the caller raises the
// counter.
std::string TMainFiles::MakeNewUnitName(const std::string& folder) {
  const IEditorProject* project = Project();
  std::string ext = project != nullptr ? project->NewFileExtension() : "";
  if (ext.empty()) ext = ".vrsc";
  std::string name;
  for (;;) {
    name = folder + "NewUnit_" + std::to_string(NewUnitCounter) + ext;
    if (!FileExists(name)) return name;
    ++NewUnitCounter;
  }
}

void TMainFiles::NewFile() {
  IEditorProject* project = Project();
  std::string name;
  if (project != nullptr) {
    const std::string folder = project->NewFileFolder();
    name = MakeNewUnitName(folder);
    // A new unit not saved yet is in the project's opened list but not on disk, so the disk test
    // alone would offer its name again. If NewUnit_0 is open and unsaved, the counter goes to 1
    // and NewUnit_1 is tried. The limit of 100000 ends the search.
    while (project->HasOpenedFile(name) && NewUnitCounter < 100000) {
      ++NewUnitCounter;
      name = MakeNewUnitName(folder);
    }
    if (!folder.empty()) CurrentFolder = folder;
    project->AddFile(name, true);
  } else {
    name = MakeNewUnitName("");
    // Without a project no list holds the unsaved names, so the number is used up at once.
    ++NewUnitCounter;
  }
  CreateEditor(name, true, 0);
}

void TMainFiles::OpenFiles() {
  TFileDialogSetup setup;
  setup.Filter = OpenDialogFilter;
  setup.InitialFolder = CurrentFolder;
  setup.DefaultExtension = "*.vrsc";
  const std::optional<TFileDialogResult> chosen = Dialogs().PromptOpenFiles(setup);
  if (!chosen) return;
  for (const std::string& name : chosen->FileNames) {
    if (OpenFile(name) != 0)
      Dialogs().ShowError("Cannot open file", "File \"" + name + "\" could not be opened.", "");
    // Follows each chosen file, so the next dialog starts in the folder of the last one, whether
    // or not it opened.
    CurrentFolder = ExtractFilePath(name);
  }
}

void TMainFiles::RecentFileSelected(const std::string& caption) {
  // Cuts at the first ". ", the one after the number, so a path that has ". " in it stays whole:
  // "&0. /src/a. b.vrsc" gives "/src/a. b.vrsc".
  const std::size_t dot = caption.find(". ");
  if (dot == std::string::npos) return;
  const std::string path = caption.substr(dot + 2);
  if (FileExists(path)) OpenFile(path);
}

void TMainFiles::DropFiles(const std::vector<std::string>& names) {
  // The first name decides for the whole drop: without an extension, nothing is opened.
  if (names.empty() || ExtractFileExt(names.front()).empty()) return;
  // Dropping() reports true while the files open, error messages included.
  FDropping = true;
  for (const std::string& name : names)
    if (OpenFile(name) != 0)
      Dialogs().ShowError("Cannot open file", "File \"" + name + "\" could not be opened.", "");
  FDropping = false;
}

void TMainFiles::OpenDroppedOnEditor(const std::string& fileName) {
  if (FileExists(fileName)) OpenFile(fileName);
}

void TMainFiles::SelectInFile(std::string fileName, int32_t line, int32_t column, int32_t length,
                              bool markError) {
  // An empty name means the active editor's file. The name is taken by value because it is
  // replaced here and again by the full path the project finds.
  if (fileName.empty()) {
    const TfrmEditor* active = GetActiveEditor();
    if (active == nullptr) return;
    fileName = active->FileName;
  }
  if (const IEditorProject* project = Project()) {
    fileName = project->FindFile(fileName);
    // With an active project, a file it cannot find ends the jump, even if the name given exists
    // on disk.
    if (fileName.empty()) return;
  }
  TfrmEditor* editor = FindEditor(fileName);
  if (editor == nullptr && FileExists(fileName) && OpenFile(fileName) == 0) editor = FindEditor(fileName);
  if (editor == nullptr || editor->IsPicture) return;
  TEditorControl& control = *editor->SrcEditor();
  if (markError) editor->SetErrorLine(line);
  FContainer.ActivatePage(*editor);
  // Folds over the line are opened before the caret goes there, so that the target is not left
  // hidden.
  control.ExpandFoldsAt(line);
  control.SetCaret(line, column);
  if (length > 0) {
    // The selection starts where the caret really ended up and stops at the end of the line. From
    // column 5 with length 20 on a line of 10, end is the smaller of 25 and 11. Lines and columns
    // count from 1 here and from 0 in setSelection, hence the - 1 on each.
    const int32_t from = control.CaretColumn();
    const auto end =
        std::min<int32_t>(from + length, static_cast<int32_t>(control.LineText(line).size()) + 1);
    control.setSelection(line - 1, from - 1, line - 1, end - 1);
  }
  control.setFocus();
  control.viewport()->update();
}

// The assembly file beside the active unit.
void TMainFiles::ViewAssembly() {
  const TfrmEditor* editor = GetActiveEditor();
  if (editor == nullptr || !SameText(ExtractFileExt(editor->FileName), ".vrsc")) return;
  const std::string asmFile = ChangeFileExt(editor->FileName, ".asm");
  if (FileExists(asmFile)) OpenFile(asmFile);
}

void TMainFiles::RebuildRecentMenu() {
  FRecentMenu->clear();
  const std::vector<std::string>& items = FMRUFiles.Items();
  for (std::size_t n = 0; n < items.size(); ++n) {
    // RecentFileSelected takes the path back out of this caption, so the number, ". " and path
    // must keep this form. Numbers start at 0, and the "&" makes the first digit the access key.
    QAction* item = FRecentMenu->addAction(ToQ(Joined("&", std::to_string(n)) + ". " + items[n]));
    QObject::connect(item, &QAction::triggered, FRecentMenu,
                     [this, item] { RecentFileSelected(FromQ(item->text())); });
  }
}

QAction* TMainFiles::AddAction(std::string_view id, std::string_view caption, const QKeySequence& shortcut) {
  QAction* action = FMain.Actions().Add(id, caption);
  action->setShortcut(shortcut);
  return action;
}

void TMainFiles::CreateActions() {
  const auto connect = [this](QAction* action, auto run) {
    // The container is the context object, so the connections end when it is destroyed.
    QObject::connect(action, &QAction::triggered, &FContainer, run);
  };
  const auto anyEditor = [this](QAction& a) { a.setEnabled(!FEditors.empty() && !FMain.Building); };
  const auto activeEditor = [this](QAction& a) {
    a.setEnabled(GetActiveEditor() != nullptr && !FMain.Building);
  };
  connect(AddAction("actFileNew", "&Add New File", Qt::CTRL | Qt::Key_N), [this] { NewFile(); });
  connect(AddAction("actFileOpen", "&Open", Qt::CTRL | Qt::Key_O), [this] { OpenFiles(); });
  connect(AddAction("actFileSave", "&Save", Qt::CTRL | Qt::Key_S), [this] {
    TfrmEditor* editor = GetActiveEditor();
    if (editor == nullptr) return;
    // A file never saved has no confirmed name yet and goes through "save as".
    if (editor->IsNewFile)
      SaveEditorAs(*editor);
    else
      SaveEditor(*editor);
  });
  connect(AddAction("actFileSaveAs", "Save &As...", Qt::SHIFT | Qt::ALT | Qt::Key_S), [this] {
    if (TfrmEditor* editor = GetActiveEditor()) SaveEditorAs(*editor);
  });
  connect(AddAction("actSaveAll", "Save All", Qt::SHIFT | Qt::CTRL | Qt::Key_S), [this] { SaveAllFiles(); });
  connect(AddAction("actFileClose", "Close", Qt::CTRL | Qt::Key_F4), [this] { CloseActiveEditor(); });
  connect(AddAction("actFileCloseAll", "&Close All", Qt::SHIFT | Qt::CTRL | Qt::Key_F4),
          [this] { CloseAll(); });
  connect(AddAction("actCloseAllButOne", "Close All But Selected One", {}), [this] { CloseAllButOne(); });
  connect(AddAction("actViewAssembly", "Assembly", {}), [this] { ViewAssembly(); });
  connect(AddAction("actViewListing", "Listing", {}), [this] {
    if (const std::optional<TActiveProjectInfo> project =
            FMain.ActiveProject ? FMain.ActiveProject() : std::nullopt)
      OpenFile(project->LstFileName);
  });
  // The handler keeps a reference to the mark and so sees its current value at each update. Pass a
  // member that outlives the action, never a temporary.
  const auto projectAnd = [this](const bool& mark) {
    return [this, &mark](QAction& a) { a.setEnabled(mark && FMain.ActiveProject && FMain.ActiveProject()); };
  };
  FMain.Actions().SetUpdateHandler("actViewAssembly", projectAnd(FMain.AsmFileExists));
  FMain.Actions().SetUpdateHandler("actViewListing", projectAnd(FMain.ListingFileExists));
  FMain.Actions().SetUpdateHandler("actFileNew", [this](QAction& a) { a.setEnabled(!FMain.Building); });
  FMain.Actions().SetUpdateHandler("actFileSave", [this](QAction& a) {
    const TfrmEditor* editor = GetActiveEditor();
    a.setEnabled(editor != nullptr && editor->IsModified());
  });
  FMain.Actions().SetUpdateHandler("actFileSaveAs", activeEditor);
  FMain.Actions().SetUpdateHandler("actSaveAll", [this](QAction& a) {
    a.setEnabled(!FMain.Building && std::any_of(FEditors.begin(), FEditors.end(),
                                                [](const TEntry& e) { return e.Editor->IsModified(); }));
  });
  FMain.Actions().SetUpdateHandler("actFileClose", anyEditor);
  FMain.Actions().SetUpdateHandler("actFileCloseAll", anyEditor);
  FMain.Actions().SetUpdateHandler("actCloseAllButOne", anyEditor);
}

// The recent files' submenu for the "File" menu; the editor pages' pop-up menu holds the close
// commands and the "Files" submenu.
void TMainFiles::CreateMenus() {
  FRecentMenu = new QMenu("Recent Files", &FMain);

  FPagePopup = new QMenu(&FContainer);
  FPagePopup->addAction(FMain.Actions().Find("actFileClose"));
  QAction* others = FPagePopup->addAction("Close All Other");
  others->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F4));
  // Triggers the shared action, so this entry and the command itself take the same path.
  QObject::connect(others, &QAction::triggered, FPagePopup,
                   [this] { FMain.Actions().Find("actCloseAllButOne")->trigger(); });
  FFilesMenu = FPagePopup->addMenu("Files");
  QTabBar* bar = FContainer.Tabs()->tabBar();
  // Qt sends customContextMenuRequested only under this policy. The point arrives in the bar's
  // coordinates, while popup needs global ones.
  bar->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(bar, &QWidget::customContextMenuRequested, FPagePopup,
                   [this, bar](const QPoint& at) { FPagePopup->popup(bar->mapToGlobal(at)); });
}

void TMainFiles::LoadSettings(const TIniFile& settings) {
  FMRUFiles.Load(settings);
}

void TMainFiles::SaveSettings(TIniFile& settings) const {
  FMRUFiles.Save(settings);
}

}  // namespace vel::ide
