// TActiveProject: the project manager's active project as the main window's other parts see it:
// the file commands, the caption, the status bar and the editors' analysis.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ide/editor/AnalysisProject.h"
#include "ide/shell/MainFiles.h"

namespace vel {
class TProcessor;
class TProject;
}  // namespace vel

namespace vel::ide {

class TfrmProjectManager;
struct TActiveProjectInfo;

class TActiveProject final : public IEditorProject, public IAnalysisProject {
 public:
  explicit TActiveProject(TfrmProjectManager& manager);
  TActiveProject(const TActiveProject&) = delete;
  TActiveProject& operator=(const TActiveProject&) = delete;

  // The active project; nullptr without one.
  TProject* Get() const;
  std::optional<TActiveProjectInfo> Info() const;
  // The status bar's marks of the active project; a project that becomes active has neither.
  void SetCompiled(bool compiled) { FCompiled = compiled; }
  void SetProgrammed(bool programmed) { FProgrammed = programmed; }
  void Activated();

  // The file commands' view of the project.
  bool HasOpenedFile(const std::string& path) const override;
  void AddOpenedFile(const std::string& path, uint8_t kind) override;
  void RemoveOpenedFile(const std::string& path) override;
  bool HasFile(const std::string& path) const override;
  bool HasUnsavedFile(const std::string& path) const override;
  void AddFile(const std::string& path, bool newFile) override;
  void RemoveFile(const std::string& path) override;
  void RenameFile(const std::string& from, const std::string& to) override;
  std::string FindFile(const std::string& name) const override;
  std::string NewFileFolder() const override;
  std::string NewFileExtension() const override;
  void SetModified() override;
  void Refresh() override;

  // What the editors' analysis sees of the project: nullptr without an active project.
  IAnalysisProject* Analysis() { return Get() != nullptr ? this : nullptr; }
  TProcessor* Processor() const;
  const TProject& Project() const override { return *Get(); }
  bool IsProjectUnit(const std::string& fileName) const override;
  void UpdateUnitList(std::string_view unitName = {}) override;
  // Lists the file and writes the project file.
  void AddActiveCommentFile(const std::string& fileName) override;

 private:
  TfrmProjectManager& FManager;
  bool FCompiled = false;
  bool FProgrammed = false;
};

// A ".vrsc" file that the project finds under its name through its folders, as the file itself.
bool IsProjectSourceUnit(const TProject& project, const std::string& fileName);

}  // namespace vel::ide
