// TCodeGeneratorBase: the base of the TFT-library generator. It keeps the project and its board,
// the generation names fixed at its creation, and the display size in the start screen's
// orientation. The generator itself is the context its emitters read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "designer/codegen/CodeGenerator.h"
#include "designer/codegen_tft/TFTGenerationNames.h"

namespace vel::designer {

class TProjectVistel;

class TCodeGeneratorBase : public TCodeGeneratorAbstract {
 public:
  // Takes the active designer project and its board (none without an open designer project).
  TCodeGeneratorBase();

  const TTFTGenerationNames& Names() const { return FNames; }
  // The value of the touch controller's connection named so in capitals; empty when it has none.
  std::string GetTPConnection(std::string_view name) const;
  // The gestures the board's touch controller reports; empty but for an FT5X controller.
  const TStringList& ControllerGestures() const;

  // The board's size, width and height exchanged when the start screen is portrait. The driver's
  // writer sets them before anything reads them.
  void SetDisplaySize();
  int32_t DisplayWidth() const { return FDisplayWidth; }
  int32_t DisplayHeight() const { return FDisplayHeight; }

  const TBoard* Board() const { return FBoard; }
  const TProjectVistel* Project() const { return FProject; }

 private:
  const TProjectVistel* FProject = nullptr;  // not owned
  const TBoard* FBoard = nullptr;            // not owned
  TTFTGenerationNames FNames;
  int32_t FDisplayWidth = 0;
  int32_t FDisplayHeight = 0;
};

}  // namespace vel::designer
