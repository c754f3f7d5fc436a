// The check of the names a design gives the generated program: every screen, object and event
// handler name must be a Pascal identifier and no reserved word, and the screen and object names
// (the program's declarations) must differ from each other and from the handlers' names.
#pragma once

#include <string_view>
#include <vector>

namespace vel::designer {

class TGenerationReport;
class TQnScreen;

bool IsPascalIdentifier(std::string_view name);
// Adds an error to the report for each offence, naming its screen and object.
void CheckDesignNames(const std::vector<TQnScreen*>& screens, TGenerationReport& report);

}  // namespace vel::designer
