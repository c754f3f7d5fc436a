// The driver's module connections: the controller's reset and chip-select pins of the board.
#include <string>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/DisplayChip.h"

namespace vel::designer {

// Writes one sbit declaration for each reset and chip-select pin and its direction bit, taking the
// pins from the board's display connections.
void TCodeGeneratorFT800_Pascal::AddModuleConnections(TStringList& unit) {
  const TQnDisplayChip* display = FBoard != nullptr ? FBoard->DisplayController : nullptr;
  unit.Add("// TFT module connections");
  for (const auto& [name, connection] :
       {std::pair{"RST", "RST"}, std::pair{"CS", "CS"}, std::pair{"RST_Direction", "RST_DIRECTION"},
        std::pair{"CS_Direction", "CS_DIRECTION"}}) {
    // A board without a display controller reads as an empty pin, so it takes the same error path
    // as a missing connection.
    const std::string pin = display != nullptr ? display->Connections.Values(connection) : std::string();
    // The loop goes on after an error, so one run reports every unconnected pin.
    if (pin.empty())
      Report().AddError("The board " + (FBoard != nullptr ? FBoard->Name : std::string()) +
                        " does not connect the display controller's pin " + connection + ".");
    else
      unit.Add("var " + FT8xxName() + "_" + name + ": sbit at " + pin + ";");
  }
  unit.Add("// ~TFT module connections");
  unit.Add("");
}

}  // namespace vel::designer
