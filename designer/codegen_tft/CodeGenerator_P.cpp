/*
 * Produces the Pascal units of a TFT project by passing the generator itself, as context, to free
 * functions that write the text. Most units come from a single such call, while the driver is put
 * together here from five parts appended to one list. The clock is held as a function, so the
 * creation date is read when the main unit is generated.
 */
#include "designer/codegen_tft/CodeGenerator_P.h"

#include <memory>
#include <utility>

#include "designer/codegen/GeneratorRegistry.h"
#include "designer/codegen/SourceTexts.h"
#include "designer/codegen_tft/BoardSettings.h"
#include "designer/codegen_tft/DriverRoutines.h"
#include "designer/codegen_tft/DriverUnit.h"
#include "designer/codegen_tft/EventsUnit.h"
#include "designer/codegen_tft/InitializeObjects.h"
#include "designer/codegen_tft/MainUnit.h"
#include "designer/codegen_tft/ObjectsUnit.h"
#include "designer/codegen_tft/ScreenDeclarations.h"

namespace vel::designer {

TCodeGenerator_P::TCodeGenerator_P(TClock clock) : FClock(std::move(clock)) {}

TStringList TCodeGenerator_P::GenerateTypes() {
  return {};
}

TStringList TCodeGenerator_P::GenerateObjects() {
  return GenerateTftObjectsUnit(*this);
}

TStringList TCodeGenerator_P::GenerateDriver() {
  // Has to run before the writers below: they read this generator, and its display size is 0 by 0
  // until this call.
  SetDisplaySize();
  TStringList lines;
  AddDriverHead(lines, *this);
  AddScreenDeclarations(lines, *this);
  // One settings object goes to the setup and then to the routines, so both parts of the driver
  // work from the same settings.
  TBoardSettings settings(Report(), ShowSettingDialogs());
  AddDriverSetup(lines, *this, settings);
  AddInitializeObjects(lines, *this);
  AddDriverRoutines(lines, *this, settings);
  return lines;
}

TStringList TCodeGenerator_P::GenerateEventsCode(const TStringList& eventsText) {
  return WriteEventsUnit(*this, eventsText);
}

TStringList TCodeGenerator_P::GenerateMain() {
  return WriteMainUnit(*this, DateText());
}

std::string TCodeGenerator_P::DateText() const {
  return CreationDateText(FClock());
}

void InstallTftCodeGenerator() {
  if (HasCodeGenerator(TGeneratorKind::gkTFT)) return;
  // Each call of the factory builds a new generator, which then takes the project active at that
  // moment and uses the system clock.
  SetCodeGeneratorFactory(TGeneratorKind::gkTFT, [] { return std::make_unique<TCodeGenerator_P>(); });
}

}  // namespace vel::designer
