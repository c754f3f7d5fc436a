// TActiveProject: the active project while the project manager does not hold the projects yet.
// A project file opened through the main window (File > Open, the command line, the recent
// files, a second instance) becomes the one project that the builds, the caption, the status
// bar and the messages window work on, and its files open in editors.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace vel {
class TProject;
}

namespace vel::ide {

class TfrmMain;
struct TActiveProjectInfo;

class TActiveProject {
 public:
  // Takes the ".vrprj" files of the main window's openers.
  explicit TActiveProject(TfrmMain& main);
  TActiveProject(const TActiveProject&) = delete;
  TActiveProject& operator=(const TActiveProject&) = delete;

  // Makes the project active and opens the files it had open (else its main unit); 1 when the
  // file cannot be read as a project (reported), 0 otherwise.
  int OpenProject(const std::string& fileName);
  void CloseProject();
  std::optional<TActiveProjectInfo> Info() const;
  const std::string& FileName() const { return FFileName; }
  // The project as its file holds it now; nullptr without an active project or when unreadable.
  std::unique_ptr<TProject> Load() const;
  // Set by a build: the project is compiled (the status bar shows "Compiled").
  void SetCompiled(bool compiled) { FCompiled = compiled; }

 private:
  void OpenProjectFiles(const TProject& project);

  TfrmMain& FMain;
  std::string FFileName;  // full path; empty without an active project
  bool FCompiled = false;
};

// A ".vrsc" file that the project finds under its name through its folders, as the file itself.
bool IsProjectSourceUnit(const TProject& project, const std::string& fileName);

}  // namespace vel::ide
