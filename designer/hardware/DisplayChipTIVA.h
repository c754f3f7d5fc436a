// TQnDisplayChip_TIVA: the LCD controller built into the microcontroller, described by its
// timing and DMA parameters instead of pin connections.
#pragma once

#include <string>

#include "designer/hardware/DisplayChip.h"

namespace vel::designer {

class TQnDisplayChip_TIVA final : public TQnDisplayChip {
 public:
  void LoadDefinition(pugi::xml_node element) override;
  void SaveToBoard(pugi::xml_node root) const override;
  void WriteProjectInfo(TStringList& lines) const override;
  void LoadFromBoard(pugi::xml_node root, bool catalogueMode = false) override;
  void ReadProjectInfo(const TStringList& lines) override;
  std::unique_ptr<TQnDisplayChip> Clone() const override;

  std::string CLOCK_FREQUENCY, PALLETE, DATA_LOADING, TIMING_SYNC, OE_ACTIVE, PXL_CLOCK_ACTIVE, HSYNC_ACTIVE,
      VSYNC_ACTIVE, HORIZONTAL_FRONT_PORCH, HORIZONTAL_SYNC_WIDTH, HORIZONTAL_BACK_PORCH,
      VERTICAL_FRONT_PORCH, VERTICAL_SYNC_WIDTH, VERTICAL_BACK_PORCH, DMA_BYTE_ORDER, DMA_BURST_SIZE,
      DMA_FIFO_SIZE, DMA_PRIORITY, MAPPED_MEMORY_SPACE, MEMORY_SPACE_OFFSET, TFT_RESTART_UNDERFLOW,
      DMA_PING_PONG_TRANSFER;
};

}  // namespace vel::designer
