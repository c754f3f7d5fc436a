// TVistelOptionsModel: the board a designer project's settings edit, the project's touch-panel and
// one-pixel-space flags, and the notifications the options windows follow.
#pragma once

#include <string>
#include <string_view>

#include "designer/commands/Command.h"
#include "designer/commands/Observable.h"

namespace vel::designer {

class TBoard;
class TProjectVistel;

// Set by every edit on the options pages and by choosing or finishing a pattern; cleared when an
// options window is shown.
bool& OptionsModified();
// The information that an EVE project cannot move to another kind of display.
void ShowEveSwitchRefused();

class TVistelOptionsModel final : public TObservable {
 public:
  // Reads the board file into the board; on success the project takes the board's default
  // device and clock. False when the file is missing or cannot be read (the board is unchanged).
  bool LoadBoard(const std::string& fileName);
  // Takes the project's board and flags.
  void SetProject(TProjectVistel* project);

  void NotifyCommand(std::string_view name, TObjParam object = {}, std::string_view text = {},
                     int32_t value = 0) const;

  TProjectVistel* Project = nullptr;  // not owned
  TBoard* Board = nullptr;            // the project's own board; not owned
  bool TouchPanelEnabled = true;
  bool OnePixelSpace = false;
  bool WizardActive = false;  // the pattern wizard is open
};

}  // namespace vel::designer
