// Whether the open design is an EVE (FT8xx) project or uses an FT5X touch controller: asked of the
// environment's active project, or of the display controller an import remembers.
#pragma once

#include <functional>
#include <string>

namespace vel {
class TProject;
}

namespace vel::designer {

class TProjectVistel;
class TBoard;

// The environment's active project (nullptr without one); the shell installs it.
using TActiveProjectSource = std::function<TProject*()>;
// The active project when it is a designer project, else nullptr.
TProjectVistel* ActiveDesignerProject();
// Marks the active designer project modified and its design changed; nothing without one.
void MarkDesignChanged();
// Returns the source it replaces.
TActiveProjectSource SetActiveProjectSource(TActiveProjectSource source);
// The display controller named by the old designer project being imported; empty when none is.
void SetImportedControllerName(std::string name);

// The active designer project's display controller, or else the imported one, contains "FT8".
bool IsEveProject();
// The active designer project's touch controller, or else the imported controller name, is one of
// FT5X06, FT5X16, FT5X26, FT5X46.
bool IsFT5XProject();
bool IsEveOrFT5XProject();
// The board of the active designer project; nullptr without one.
const TBoard* ActiveDesignerBoard();

}  // namespace vel::designer
