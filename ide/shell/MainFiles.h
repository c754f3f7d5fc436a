// The main window's files: the registry of open editors (one per file, full paths compared
// without regard to case), and the file commands new, open, save, save as, save all, close,
// close all and close all other, with the save question and its "Yes to All" and "No to All",
// the recent files, dropped files and the jump to a file, line and column.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ide/common/MruList.h"

class QAction;
class QKeySequence;
class QMenu;

namespace vel {
class TIniFile;
class TProject;
}  // namespace vel

namespace vel::ide {

class TfrmEditor;
class TfrmEditorContainer;
class TfrmMain;

// What the file commands need of the active project; the project manager implements it.
class IEditorProject {
 public:
  virtual ~IEditorProject() = default;
  // The project's list of files open in editors.
  virtual bool HasOpenedFile(const std::string& path) const = 0;
  virtual void AddOpenedFile(const std::string& path, uint8_t kind) = 0;
  virtual void RemoveOpenedFile(const std::string& path) = 0;
  // The project's files; `newFile` marks a file not saved yet.
  virtual bool HasFile(const std::string& path) const = 0;
  virtual bool HasUnsavedFile(const std::string& path) const = 0;
  virtual void AddFile(const std::string& path, bool newFile) = 0;
  virtual void RemoveFile(const std::string& path) = 0;
  virtual void RenameFile(const std::string& from, const std::string& to) = 0;
  // The full path of a file found through the project's folders; empty when not found.
  virtual std::string FindFile(const std::string& name) const = 0;
  // Where "Add New File" puts a file: the selected node's folder (with "/", or empty) and the
  // extension of its group (".vrsc", ".h", ".pld").
  virtual std::string NewFileFolder() const = 0;
  virtual std::string NewFileExtension() const = 0;
  virtual void SetModified() = 0;
  virtual void Refresh() = 0;  // the project's node in the project manager
};

// The save question's answers and the close results.
inline constexpr int crClosed = 0;
inline constexpr int crCancelled = 2;
inline constexpr int crNothing = -1;

// The open dialog's standard filter: units, projects, project groups, every file.
inline constexpr std::string_view OpenDialogFilter =
    "Velloran Unit (*.vrsc)|*.vrsc|Velloran Project (*.vrprj)|*.vrprj|"
    "KorvaProject Group (*.vrgroup)|*.vrgroup|All Files (*.*)|*.*";

inline constexpr std::string_view SaveAsFilter =
    "Velloran Unit (*.vrsc)|*.vrsc|Project Level Defines (*.pld)|*.pld|All Files (*.*)|*.*";

// The position, from 1, of "*" + extension among the filter's patterns; 0 when absent.
int FilterIndexOfExtension(std::string_view filter, std::string_view extension);

class TMainFiles {
 public:
  struct TEntry {
    std::string Path;  // full path the editor is registered under
    TfrmEditor* Editor = nullptr;
  };

  TMainFiles(TfrmMain& main, TfrmEditorContainer& container);
  ~TMainFiles();
  TMainFiles(const TMainFiles&) = delete;
  TMainFiles& operator=(const TMainFiles&) = delete;

  // Set by the project manager: the active project, or nullptr.
  std::function<IEditorProject*()> ActiveEditorProject;
  // An editor was opened or created (its text loaded), or is about to close.
  std::function<void(TfrmEditor& editor)> OnEditorOpened;
  std::function<void(TfrmEditor& editor)> OnEditorClosing;
  // An editor's registered name changed (save as, rename in the project).
  std::function<void(const std::string& from, const std::string& to)> OnEditorRenamed;

  const std::vector<TEntry>& Editors() const { return FEditors; }
  TfrmEditor* GetActiveEditor() const;
  TfrmEditor* FindEditor(const std::string& path) const;
  TfrmEditorContainer& Container() const { return FContainer; }
  TMruList& MRUFiles() { return FMRUFiles; }
  QMenu* FilesMenu() const { return FFilesMenu; }
  QMenu* RecentFilesMenu() const { return FRecentMenu; }

  // 0 opened (or taken by the opener of its kind), 1 failed.
  int OpenFile(const std::string& fileName);
  TfrmEditor* CreateEditor(const std::string& fileName, bool newUnit, uint8_t kind);
  void ActivateEditor(const std::string& path);
  void NewFile();
  // "&Open": the files chosen; one that cannot be opened is named, the others still open.
  void OpenFiles();

  // The save question: 0 saved, 1 go on without saving, 2 cancel, 100 "Yes to All".
  int AskSaveEditor(TfrmEditor& editor, bool ask);
  int QueryCloseEditor(TfrmEditor* editor, bool freePage);
  void CloseActiveEditor();
  // Closes the editor of a file without a question.
  void CloseEditor(const std::string& fileName);
  // The open editor of the old path takes the new one (the file was renamed); nothing without one.
  void RenameEditor(const std::string& oldPath, const std::string& newPath);
  // True when every editor was closed.
  bool CloseAll();
  void CloseAllButOne();
  // 0 saved; nonzero failed or cancelled.
  int SaveEditor(TfrmEditor& editor);
  int SaveEditorAs(TfrmEditor& editor);
  // False when a save failed or was cancelled.
  bool SaveAllFiles();
  // A project closes: the "Yes to All" and "No to All" answers are forgotten.
  void ClearSaveAnswers();
  // Before a build: the modified editors of the project's sources, headers and define files,
  // then those of its other units; 0 when all were saved, 1 when a save failed or was cancelled.
  int SaveModifiedProjectFiles(const TProject& project);
  // The main window's editor options, for a new editor and after the options changed.
  void ConfigureNewEditor(TfrmEditor& editor) const;
  // What a new text editor's analysis and code explorer need of the main window.
  void WireAnalysis(TfrmEditor& editor);

  void SelectInFile(std::string fileName, int32_t line, int32_t column, int32_t length, bool markError);
  void RecentFileSelected(const std::string& caption);
  // Files dropped on the main window, in drop order.
  void DropFiles(const std::vector<std::string>& names);
  bool Dropping() const { return FDropping; }
  void OpenDroppedOnEditor(const std::string& fileName);

  void LoadSettings(const TIniFile& settings);
  void SaveSettings(TIniFile& settings) const;

  std::string CurrentFolder;  // with its trailing "/"
  int NewUnitCounter = 0;

 private:
  void CreateActions();
  QAction* AddAction(std::string_view id, std::string_view caption, const QKeySequence& shortcut);
  void CreateMenus();
  void RebuildRecentMenu();
  void ViewAssembly();
  void RegisterEditor(const std::string& path, TfrmEditor& editor);
  void UnregisterEditor(TfrmEditor& editor);
  int IndexOfEditor(const TfrmEditor& editor) const;
  int OpenEditorFile(const std::string& fileName);
  IEditorProject* Project() const;
  std::string MakeNewUnitName(const std::string& folder);
  bool WriteEditor(TfrmEditor& editor, const std::string& path);
  int SaveForClose(TfrmEditor& editor);
  void ReleaseEditor(TfrmEditor& editor, bool freePage);
  void UpdateProjectAfterSaveAs(TfrmEditor& editor);
  void RenameUnitHeader(TfrmEditor& editor, const std::string& newName, bool newUnit,
                        const std::string& oldName);
  std::string SaveAsFileName(const std::string& chosen, int filterIndex) const;
  void RenameRegisteredEditor(TfrmEditor& editor, const std::string& path);

  TfrmMain& FMain;
  TfrmEditorContainer& FContainer;
  std::vector<TEntry> FEditors;
  TMruList FMRUFiles{"frmMain\\TfrmMain.MRUFiles"};
  QMenu* FFilesMenu = nullptr;   // the "Files" submenu of the editor pages' pop-up menu
  QMenu* FRecentMenu = nullptr;  // "Recent Files" of the "File" menu
  QMenu* FPagePopup = nullptr;   // the editor pages' pop-up menu
  bool FYesToAll = false;
  bool FNoToAll = false;
  bool FDropping = false;
  int FOpenResult = 0;  // of the editor opener, read by OpenFile
};

}  // namespace vel::ide
