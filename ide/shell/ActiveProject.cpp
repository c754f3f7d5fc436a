/*
 * Passes questions and changes from the main window's parts on to the project manager's active
 * project. Each call asks the manager again through Get, so no project pointer is stored here.
 * Without an active project the questions about it get an empty or negative answer and the changes
 * do nothing; the folder and extension for new files are asked of the manager either way. Only the
 * compiled and programmed marks are kept here, and Activated has to be called when the project
 * changes, or they would describe the previous one.
 */
#include "ide/shell/ActiveProject.h"

#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/projects/ProjectLists.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/MainForm.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// The lists of the project's files (not the files open in editors), groups 1 to 10.
template <typename F>
bool AnyFileList(TProject& project, F&& test) {
  // A group without a list is skipped, and the first list that passes the test ends the walk.
  for (int group = 1; group <= static_cast<int>(TFileGroup::Designer); ++group)
    if (TStringList* list = ListOfGroup(project, static_cast<TFileGroup>(group));
        list != nullptr && test(*list))
      return true;
  return false;
}

}  // namespace

bool IsProjectSourceUnit(const TProject& project, const std::string& fileName) {
  if (!SameText(ExtractFileExt(fileName), ".vrsc")) return false;
  // FindFile replaces the bare name with the path it finds. If the project finds /p/Blink.vrsc,
  // then /q/Blink.vrsc is refused although the names agree.
  std::string found = ExtractFileName(fileName);
  return project.FindFile(found, false) && SameFileName(found, fileName);
}

TActiveProject::TActiveProject(TfrmProjectManager& manager) : FManager(manager) {}

TProject* TActiveProject::Get() const {
  return FManager.ActiveProject();
}

void TActiveProject::Activated() {
  FCompiled = false;
  FProgrammed = false;
}

std::optional<TActiveProjectInfo> TActiveProject::Info() const {
  const TProject* project = Get();
  if (project == nullptr) return std::nullopt;
  TActiveProjectInfo info;
  info.FileName = project->ProjectFileName;
  info.DbgFileName = project->DbgFileName;
  info.LstFileName = project->LstFileName;
  info.Compiled = FCompiled;
  info.Programmed = FProgrammed;
  // A project counts as new until its file exists on disk.
  info.NewProject = !FileExists(project->ProjectFileName);
  return info;
}

bool TActiveProject::HasOpenedFile(const std::string& path) const {
  const TProject* project = Get();
  return project != nullptr && project->OpenedFiles.IndexOf(path) >= 0;
}

void TActiveProject::AddOpenedFile(const std::string& path, uint8_t kind) {
  if (TProject* project = Get()) project->AddFileEntry(project->OpenedFiles, path, false, kind, -1, false);
}

void TActiveProject::RemoveOpenedFile(const std::string& path) {
  if (TProject* project = Get()) project->RemoveOpenedFile(path);
}

bool TActiveProject::HasFile(const std::string& path) const {
  TProject* project = Get();
  return project != nullptr &&
         AnyFileList(*project, [&](const TStringList& list) { return list.IndexOf(path) >= 0; });
}

bool TActiveProject::HasUnsavedFile(const std::string& path) const {
  TProject* project = Get();
  return project != nullptr && AnyFileList(*project, [&](const TStringList& list) {
           const int index = list.IndexOf(path);
           // An entry without an object, or with one of another type, makes the cast give nullptr
           // and does not count as unsaved.
           const auto* entry = index >= 0 ? dynamic_cast<const TKorvaFile*>(list.Objects(index)) : nullptr;
           return entry != nullptr && entry->Unsaved;
         });
}

void TActiveProject::AddFile(const std::string& path, bool newFile) {
  if (TProject* project = Get()) FManager.AddFile(*project, path, newFile, 0);
}

// The editor of the file stays: it has been saved under its new name or is closing.
void TActiveProject::RemoveFile(const std::string& path) {
  if (TProject* project = Get()) FManager.RemoveFile(*project, path, true);
}

void TActiveProject::RenameFile(const std::string& from, const std::string& to) {
  TProject* project = Get();
  if (project == nullptr) return;
  // The lambda returns false so that the walk goes on through every group; true would stop it at
  // the first list.
  AnyFileList(*project, [&](TStringList& list) {
    ReplaceFileInList(&list, from, to);
    return false;
  });
  // The opened files are not one of the groups, so the walk above does not reach them.
  ReplaceFileInList(&project->OpenedFiles, from, to);
  project->SetModified(true);
}

std::string TActiveProject::FindFile(const std::string& name) const {
  const TProject* project = Get();
  std::string found = name;
  // An empty result stands both for no active project and for a file not found.
  if (project == nullptr || !project->FindFile(found, false)) return "";
  return found;
}

std::string TActiveProject::NewFileFolder() const {
  return FManager.GetSelectedFolder();
}

std::string TActiveProject::NewFileExtension() const {
  return FManager.GetNewFileExtension();
}

void TActiveProject::SetModified() {
  if (TProject* project = Get()) project->SetModified(true);
}

void TActiveProject::Refresh() {
  if (TProject* project = Get()) FManager.RefreshProjectNode(*project, {});
}

TProcessor* TActiveProject::Processor() const {
  TProject* project = Get();
  return project != nullptr ? &project->Processor() : nullptr;
}

bool TActiveProject::IsProjectUnit(const std::string& fileName) const {
  const TProject* project = Get();
  return project != nullptr && IsProjectSourceUnit(*project, fileName);
}

void TActiveProject::UpdateUnitList(std::string_view unitName) {
  if (TProject* project = Get()) project->UpdateUnitList(unitName);
}

void TActiveProject::AddActiveCommentFile(const std::string& fileName) {
  TProject* project = Get();
  if (project == nullptr) return;
  // The file joins the project first, so that the project file written next already lists it.
  FManager.AddFile(*project, fileName, false, 0);
  FManager.SaveProject(*project);
}

}  // namespace vel::ide
