// What an editor's analysis needs of the active project: its settings, whether a file is one of
// its units, the unit list a unit's uses clause keeps current, and its active-comment files. The
// project manager implements it (until it exists, the main window's stand-in does).
#pragma once

#include <string>
#include <string_view>

namespace vel {
class TProject;
}

namespace vel::ide {

class IAnalysisProject {
 public:
  virtual ~IAnalysisProject() = default;
  // The MCU description, search paths, conditional symbols, folder and file lists.
  virtual const TProject& Project() const = 0;
  // A ".vrsc" file of the project: one it finds under its name through its folders.
  virtual bool IsProjectUnit(const std::string& fileName) const = 0;
  // Without a name the whole unit list is recomputed; with a unit's name its units are added.
  virtual void UpdateUnitList(std::string_view unitName = {}) = 0;
  // Lists a new active-comment file in the project (and in the project manager's tree).
  virtual void AddActiveCommentFile(const std::string& fileName) = 0;
};

}  // namespace vel::ide
