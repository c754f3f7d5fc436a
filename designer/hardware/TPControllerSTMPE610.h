// TQnTPController_STMPE610: the STMPE610 touch controller on I2C with its ADC, filter and
// interrupt settings.
#pragma once

#include <string>

#include "designer/hardware/TPController.h"

namespace vel::designer {

// Holds the controller's settings as texts and moves them through the TQnTPController interface;
// loading replaces the fields, while saving and cloning leave the object unchanged.
class TQnTPController_STMPE610 final : public TQnTPController {
 public:
  void LoadDefinition(pugi::xml_node element) override;
  void SaveToBoard(pugi::xml_node root) const override;
  void WriteProjectInfo(TStringList& lines) const override;
  void LoadFromBoard(pugi::xml_node element, bool catalogueMode = false) override;
  void ReadProjectInfo(const TStringList& lines) override;
  std::unique_ptr<TQnTPController> Clone() const override;

  // Stored as read, with no check of numbers or ranges. The key for a field comes from the
  // Parameters table in the .cpp file, not from its name here.
  std::string ADC_VOLT_REF, ADC_RESOLUTION, ADC_SAMPLE_TIME, AVERAGE_SAMPLE_CTRL, ADC_CLOCK,
      TOUCH_DETECT_DELAY, TP_SETTLING_TIME, TRACKING_INDEX, TP_I2C_ADDRESS, FIFO_THRESHOLD_SIZE, TP_IDRIVE,
      TP_THRESHOLD, ENABLE_INTERRUPTS, INTERRUPT_TRIGGERS0, INTERRUPT_TRIGGERS1, INTERRUPT_TRIGGERS2,
      INTERRUPT_TRIGGERS3, INTERRUPT_TRIGGERS4, INTERRUPT_TRIGGERS5, INTERRUPT_TRIGGERS6, INTERRUPT_POLARITY,
      INTERRUPT_TYPE, XMIN, XMAX, YMIN, YMAX, ROTATION;
};

}  // namespace vel::designer
