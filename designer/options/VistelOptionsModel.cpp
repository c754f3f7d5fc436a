/*
 * Keeps the project and board that the settings work on and passes commands to the observing
 * windows. SetProject comes first: until it has supplied a board, LoadBoard returns false.
 */
#include "designer/options/VistelOptionsModel.h"

#include "designer/commands/CommandNames.h"
#include "designer/hardware/Board.h"
#include "designer/project/ProjectVistel.h"
#include "ide/common/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::designer {

// The function-local static gives all callers one shared flag, returned by reference so that they
// can set it.
bool& OptionsModified() {
  static bool modified = false;
  return modified;
}

void ShowEveSwitchRefused() {
  // The dialog's title is the command's name.
  ide::Dialogs().ShowInformation(
      cmdFT800ProjectChange,
      "You can not switch to another project type but FT800. If you still want to do "
      "that, please start a New Project.",
      "");
}

void TVistelOptionsModel::SetProject(TProjectVistel* project) {
  Project = project;
  Board = project != nullptr ? &project->Board() : nullptr;
  // Without a project the two flags keep their previous values, while Project and Board are
  // already null.
  if (project == nullptr) return;
  TouchPanelEnabled = project->TouchPanelEnabled;
  OnePixelSpace = project->OnePixelSpaceWidth;
}

bool TVistelOptionsModel::LoadBoard(const std::string& fileName) {
  if (Board == nullptr || !FileExists(fileName) || !Board->LoadFromFile(fileName)) return false;
  if (Project != nullptr) {
    Project->SetDeviceName(Board->DefaultDevice);
    // A default clock text that is not a whole number becomes 0.
    Project->SetClock(StrToIntDef(Board->DefaultClock, 0));
  }
  return true;
}

void TVistelOptionsModel::NotifyCommand(std::string_view name, TObjParam object, std::string_view text,
                                        int32_t value) const {
  const TCommand command(std::string(name), value, object, std::string(text));
  Notify(command);
}

}  // namespace vel::designer
