#include "ide/shell/ActiveProject.h"

#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

bool IsProjectSourceUnit(const TProject& project, const std::string& fileName) {
  if (!SameText(ExtractFileExt(fileName), ".vrsc")) return false;
  std::string found = ExtractFileName(fileName);
  return project.FindFile(found, false) && SameFileName(found, fileName);
}

TActiveProject::TActiveProject(TfrmMain& main) : FMain(main) {
  FMain.FileOpeners().Register(".vrprj", [this](const std::string& fileName) { OpenProject(fileName); });
}

std::unique_ptr<TProject> TActiveProject::Load() const {
  if (FFileName.empty()) return nullptr;
  auto project = std::make_unique<TProject>();
  project->Processor().ProgramFolder = FMain.ExeFolder();
  if (project->LoadFromFile(FFileName) == nullptr) return nullptr;
  return project;
}

int TActiveProject::OpenProject(const std::string& fileName) {
  const std::string previous = FFileName;
  FFileName = FileExists(fileName) ? ResolvePathCase(ExpandFileName(fileName)) : fileName;
  const std::unique_ptr<TProject> project = Load();
  if (project == nullptr) {
    FFileName = previous;
    Dialogs().ShowError("Cannot open file", "File \"" + fileName + "\" could not be opened.",
                        "It cannot be read as a project.");
    return 1;
  }
  FCompiled = false;
  FMain.Files().MRUFiles().Add(FFileName);
  FMain.UpdateCaption();
  OpenProjectFiles(*project);
  return 0;
}

// The files the project had open, found through its folders; without any, the unit named after
// the project, else its first source.
void TActiveProject::OpenProjectFiles(const TProject& project) {
  int opened = 0;
  for (int i = 0; i < project.OpenedFiles.Count(); ++i) {
    std::string name = project.OpenedFiles[i];
    if (project.FindFile(name, false) && FMain.OpenFile(name)) ++opened;
  }
  if (opened > 0) return;
  const std::string unit = ChangeFileExt(project.ProjectFileName, ".vrsc");
  if (FileExists(unit))
    FMain.OpenFile(ResolvePathCase(unit));
  else if (project.Sources.Count() > 0 && FileExists(project.Sources[0]))
    FMain.OpenFile(ResolvePathCase(project.Sources[0]));
}

void TActiveProject::CloseProject() {
  FFileName.clear();
  FCompiled = false;
  FMain.UpdateCaption();
}

std::optional<TActiveProjectInfo> TActiveProject::Info() const {
  if (FFileName.empty()) return std::nullopt;
  TActiveProjectInfo info;
  info.FileName = FFileName;
  info.DbgFileName = ChangeFileExt(FFileName, ".dbg");
  info.LstFileName = ChangeFileExt(FFileName, ".lst");
  info.Compiled = FCompiled;
  return info;
}

}  // namespace vel::ide
