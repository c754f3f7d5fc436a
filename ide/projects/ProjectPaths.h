// The search paths of a project as the project manager keeps them: the family's library folder,
// folders added by hand, and the lookup of a file along the paths.
#pragma once

#include <string>
#include <string_view>

namespace vel {
class TProject;
}

namespace vel::ide {

// "Uses/P16_Enh/" or "Uses/P16/" for names beginning with "p16", "p12" or "p10" (by the
// enhanced-core test), "Uses/P18/" for any other name.
std::string FamilyLibraryFolder(std::string_view deviceName);
// Removes the folders of the other two families (below `programFolder`) from the project's
// search paths and inserts the device's one as the second search path when it is missing.
void AddFamilyLibraryPath(TProject& project, std::string_view programFolder);
// Appends the folder to the search paths when it is missing.
void AddSearchPath(TProject& project, std::string_view folder);
// The first search path, then the first header path, that holds the file gives its full name;
// otherwise the name is emptied and the result is false.
bool FindFileInSearchPaths(const TProject& project, std::string& name);

}  // namespace vel::ide
