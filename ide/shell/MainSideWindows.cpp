/*
 * Docks the open-files window and the macro list at the bottom of the main window and keeps the
 * file list in step with the editors. The constructor puts its own handlers into the three editor
 * hooks of TMainFiles; each handler calls the one it replaced and then updates the list. The
 * destructor puts the earlier handlers back, so the files object must outlive this one.
 */
#include "ide/shell/MainSideWindows.h"

#include <QAction>
#include <QDockWidget>
#include <utility>

#include "ide/editor/EditorForm.h"
#include "ide/editor/FilesWindow.h"
#include "ide/search/MacroEditor.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainMarks.h"

namespace vel::ide {

namespace {

// Tabbed with the bookmarks and breakpoints; the macros are shown through "Macro Editor".
QDockWidget* AddSideDock(TfrmMain& main, const char* caption, const char* name, QWidget* form) {
  auto* dock = new QDockWidget(caption, &main);
  // QMainWindow recognises a dock by its object name when it saves and restores a layout, so the
  // name must be unique and stay the same.
  dock->setObjectName(name);
  form->setParent(dock);
  dock->setWidget(form);
  main.addDockWidget(Qt::BottomDockWidgetArea, dock);
  // The bookmarks dock must already exist in the main window, because the new dock joins its tab
  // group.
  main.tabifyDockWidget(main.Marks().BookmarksDock(), dock);
  dock->hide();
  return dock;
}

// The name the editor is registered under, which its row shows.
std::string RowName(const TfrmEditor& editor) {
  // Adding and removing a row both take the name from here, so the two agree on which row belongs
  // to an editor.
  return editor.RegisteredName.empty() ? editor.FileName : editor.RegisteredName;
}

}  // namespace

TMainSideWindows::TMainSideWindows(TfrmMain& main, TMainFiles& files) : FFiles(files) {
  FFilesWindow = new TfrmFiles;
  FFilesDock = AddSideDock(main, "Files", "FilesDock", FFilesWindow);
  FMacroEditor = new TfrmMacroEditor;
  FMacrosDock = AddSideDock(main, "Macros", "MacrosDock", FMacroEditor);
  FFilesWindow->OnOpenFile = [this](const std::string& fileName) { FFiles.OpenFile(fileName); };
  FMacroEditor->OnDeleteMacro = [&main] {
    QAction* action = main.Actions().Find("actDeleteMacro");
    // Going through the registered action makes a deletion from the list obey the same enabled
    // state as the command itself.
    if (action != nullptr && action->isEnabled()) action->trigger();
  };
  FMacroEditor->ProgramFolder = main.ExeFolder();
  FMacroEditor->LoadMacroList();

  // exchange installs the new handler and returns the old one; the handler reads the old one
  // through the member when it is called, so it sees the stored value.
  FPreviousOpened = std::exchange(FFiles.OnEditorOpened, [this](TfrmEditor& editor) {
    if (FPreviousOpened) FPreviousOpened(editor);
    FFilesWindow->AddFile(RowName(editor));
  });
  FPreviousClosing = std::exchange(FFiles.OnEditorClosing, [this](TfrmEditor& editor) {
    if (FPreviousClosing) FPreviousClosing(editor);
    FFilesWindow->RemoveFile(RowName(editor));
  });
  FPreviousRenamed =
      std::exchange(FFiles.OnEditorRenamed, [this](const std::string& from, const std::string& to) {
        if (FPreviousRenamed) FPreviousRenamed(from, to);
        FFilesWindow->RenameFile(from, to);
      });
}

TMainSideWindows::~TMainSideWindows() {
  // This overwrites whatever is in the hooks now, so a handler chained in after this object has to
  // be taken out before it.
  FFiles.OnEditorOpened = FPreviousOpened;
  FFiles.OnEditorClosing = FPreviousClosing;
  FFiles.OnEditorRenamed = FPreviousRenamed;
}

}  // namespace vel::ide
