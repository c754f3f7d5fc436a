// TCodeGenerator_P: the TFT-library generator of the designer projects whose display is no FT8xx.
// It writes the Pascal units main, driver, events code and objects, and the resources unit of a
// project that keeps its resources in code.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "designer/codegen_tft/CodeGeneratorBase.h"

namespace vel::designer {

class TCodeGenerator_P : public TCodeGeneratorBase {
 public:
  using TClock = std::function<std::chrono::system_clock::time_point()>;

  // The clock dates the main program.
  explicit TCodeGenerator_P(TClock clock = [] { return std::chrono::system_clock::now(); });

  // A TFT project has no types unit: empty.
  TStringList GenerateTypes() override;
  TStringList GenerateObjects() override;
  // Sets the display size in the start screen's orientation first.
  TStringList GenerateDriver() override;
  TStringList GenerateEventsCode(const TStringList& eventsText) override;
  TStringList GenerateMain() override;

 private:
  // The clock's day in the short date format of the system's locale.
  std::string DateText() const;

  TClock FClock;
};

// Makes TCodeGenerator_P the generator of the TFT projects; a factory installed before stays.
void InstallTftCodeGenerator();

}  // namespace vel::designer
