// TDgrAudio: the audio object, not on the palette: a fixed-size block showing the "AUDIO_IMG"
// icon and carrying the size of the audio buffer the EVE code writes for it. It offers no
// property interface.
#pragma once

#include <QImage>
#include <cstdint>

#include "designer/canvas/DiagramBlock.h"

namespace vel::designer {

class TDgrAudio final : public TCustomDiagramBlock {
 public:
  TDgrAudio();

  uint16_t BufferSize = 5000;
  int32_t Tag = 0;
  bool Visible = true;
  // The block's picture.
  QImage Picture;

  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;
};

}  // namespace vel::designer
