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

  // The resources unit of the fonts and pictures collected first: the resource writer's unit with
  // a binary resource file, else the arrays in code (ResourcesUnit.cpp).
  std::optional<TStringList> GenerateResources() override;
  // With resources in code an empty list: that unit has no header.
  std::optional<TStringList> GenerateResourcesHeader() override;
  // The kinds of picture arrays the resources unit wrote; the image drawing reads them.
  bool HasBitmapPictures() const { return FPictureKinds.Bitmap; }
  bool HasJpegPictures() const { return FPictureKinds.Jpeg; }
  void NotePictureKinds(TPictureKinds kinds) {
    FPictureKinds.Bitmap = FPictureKinds.Bitmap || kinds.Bitmap;
    FPictureKinds.Jpeg = FPictureKinds.Jpeg || kinds.Jpeg;
  }

  // The project's touch panel is enabled.
  bool TouchPanelEnabled() const;

  const TBoard* Board() const { return FBoard; }
  const TProjectVistel* Project() const { return FProject; }

 private:
  const TProjectVistel* FProject = nullptr;  // not owned
  const TBoard* FBoard = nullptr;            // not owned
  TTFTGenerationNames FNames;
  int32_t FDisplayWidth = 0;
  int32_t FDisplayHeight = 0;
  TPictureKinds FPictureKinds;
};

}  // namespace vel::designer
