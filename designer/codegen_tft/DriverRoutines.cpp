#include "designer/codegen_tft/DriverRoutines.h"

#include "designer/codegen_tft/DrawRoutines.h"

namespace vel::designer {

void AddDriverRoutines(TStringList& lines, const TCodeGeneratorBase& generator) {
  AddDrawRoutines(lines, generator);
}

}  // namespace vel::designer
