// The driver's bindings of the display and touch libraries' pin variables to the board's pins.
// A pin the board leaves undefined (empty, or holding "TODO") is a report error, so the build
// does not start on a declaration without its pin.
#pragma once

#include <string>

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;
class TGenerationReport;

// The missing pins' names: ", " between them, and after every fifth ", " and a line break.
class TMissingPins {
 public:
  void Add(const std::string& name);
  bool Empty() const { return FText.empty(); }
  const std::string& Text() const { return FText; }

 private:
  std::string FText;
  int FOnLine = 0;
};

// The TFT module connections (none for a display of the microcontroller's own controller) and
// the touch panel module connections, each block between its comment lines, with an empty line
// after each; nothing for a board without display or touch controller. Each undefined pin goes to
// the report; with showDialog the error dialog lists them too.
void AddPinConnections(TStringList& lines, const TCodeGeneratorBase& generator, TGenerationReport& report,
                       bool showDialog = false);

}  // namespace vel::designer
