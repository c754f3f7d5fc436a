// The screens' share of the designer file: each screen's canvas as one object block of component
// text, then "ScreenCount=" and "ActiveScreen=".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/StringList.h"

namespace vel::designer {

class TQnScreen;
class TStreamable;

// The lines of the screens in order, the count and the active screen's name.
TStringList BuildVistelScreens(const std::vector<TQnScreen*>& screens, const std::string& activeScreen);

struct TVistelScreens {
  std::vector<std::unique_ptr<TStreamable>> Diagrams;  // one per screen, in file order
  std::string ActiveScreen;
  // Set when a block cannot be read: the file, line and column of the fault. No diagram is kept
  // then, so that a broken file never replaces a design by its first screens.
  std::string Error;
};

// Reads the ScreenCount canvases of the designer file's lines; without a "ScreenCount" line none.
TVistelScreens ReadVistelScreens(const TStringList& lines, const std::string& fileName);

// The value of the first "name=value" line whose name equals the name without regard to case.
bool FindVistelValue(const TStringList& lines, std::string_view name, std::string& value);

}  // namespace vel::designer
