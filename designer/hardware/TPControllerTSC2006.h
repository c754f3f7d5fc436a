// TQnTPController_TSC2006: the TSC2006 resistive touch controller with its own pins, ADC settings
// and calibration texts.
#pragma once

#include <string>

#include "designer/hardware/TPController.h"

namespace vel::designer {

class TQnTPController_TSC2006 final : public TQnTPController {
 public:
  void LoadDefinition(pugi::xml_node element) override;
  void SaveToBoard(pugi::xml_node root) const override;
  void WriteProjectInfo(TStringList& lines) const override;
  void LoadFromBoard(pugi::xml_node element, bool catalogueMode = false) override;
  void ReadProjectInfo(const TStringList& lines) override;
  std::unique_ptr<TQnTPController> Clone() const override;

  std::string TSC2006_CS, TSC2006_CS_DIRECTION, TSC2006_RST, TSC2006_RST_DIRECTION, ADC_RESOLUTION,
      ADC_CONVERSION_CLOCK, STABILIZATION_TIME, PRECHARGE_TIME, SENSE_TIME, LONGER_SAMPLING_MODE,
      TOUCH_TRESHOLD, X_MIN, X_MAX, Y_MIN, Y_MAX;
};

}  // namespace vel::designer
