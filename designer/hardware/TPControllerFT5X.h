// TQnTPController_FT5X: the FT5x06 family of capacitive touch controllers on I2C, with the
// panel's rotation and the gestures it reports.
#pragma once

#include <cstdint>
#include <string>

#include "designer/hardware/TPController.h"

namespace vel::designer {

class TQnTPController_FT5X final : public TQnTPController {
 public:
  void LoadDefinition(pugi::xml_node element) override;
  void SaveToBoard(pugi::xml_node root) const override;
  void WriteProjectInfo(TStringList& lines) const override;
  void LoadFromBoard(pugi::xml_node element, bool catalogueMode = false) override;
  void ReadProjectInfo(const TStringList& lines) override;
  std::unique_ptr<TQnTPController> Clone() const override;

  std::string I2C_ADDR;
  int32_t I2C_NO = 0;    // the I2C module number
  int32_t Rotation = 0;  // 0 to 3: 0, 90, 180 and 270 degrees
  TStringList Gestures;  // offered as screen events
};

}  // namespace vel::designer
