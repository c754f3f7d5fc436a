// The project export's file work: a project folder copied to another folder and the copy made
// self-contained (no custom search or header paths). Plain C++.
#pragma once

#include <functional>
#include <string>

namespace vel {
class TProject;
}

namespace vel::ide {

enum class TExportError { None, InsideProject, CopyFailed, CopyUnreadable };

class TProjectExport {
 public:
  // Saves the copy after it was read (the project manager's save, which writes the project's
  // configuration words, breakpoints and bookmarks too); unset, the project file alone is written.
  std::function<bool(TProject& copy)> SaveProject;

  // The project file the export writes in `destination`.
  static std::string CopiedProjectFile(const std::string& projectFile, const std::string& destination);
  // Whether `destination` is the project's folder or lies inside it.
  static bool IsInsideProjectFolder(const std::string& projectFile, const std::string& destination);

  // Copies the project's folder into `destination` (created when missing, files overwritten)
  // and rewrites the copied project file; a failed copy writes no project file.
  TExportError Export(const std::string& projectFile, const std::string& destination) const;
};

}  // namespace vel::ide
