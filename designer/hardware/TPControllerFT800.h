// TQnTPController_FT800: the touch engine of the FT8xx graphics controllers, resistive ("FT80x")
// or capacitive ("FT81x"). It has no connections, ADC channels or ADC code in boards and
// designer files.
#pragma once

#include <string>
#include <vector>

#include "designer/hardware/TPController.h"

namespace vel::designer {

class TQnTPController_FT800 final : public TQnTPController {
 public:
  explicit TQnTPController_FT800(bool resistive) : Resistive(resistive) {}

  void LoadDefinition(pugi::xml_node element) override;
  void SaveToBoard(pugi::xml_node root) const override;
  void WriteProjectInfo(TStringList& lines) const override;
  void LoadFromBoard(pugi::xml_node element, bool catalogueMode = false) override;
  void ReadProjectInfo(const TStringList& lines) override;
  std::unique_ptr<TQnTPController> Clone() const override;

  // Codes for the generator, compared without regard to case: singleended 0, differential 1,
  // else 0; off 0, oneshot 1, frame 2, continuous 3, else 3.
  std::string GetTouchAdcModeCode() const;
  std::string GetTouchModeCode() const;

  bool Resistive = true;
  std::string TouchMode;            // TOUCH_MODE of the resistive engine
  std::string CapacitiveTouchMode;  // TOUCH_MODE of the capacitive engine
  std::string TOUCH_ADC_MODE, TOUCH_OPERATION_MODE, TOUCH_CHARGE, TOUCH_SETTLE, TOUCH_OVERSAMPLE,
      TOUCH_THRESHOLD;
  std::string TRANSFORM_A, TRANSFORM_B, TRANSFORM_C, TRANSFORM_D, TRANSFORM_E, TRANSFORM_F;

 private:
  struct TKey {
    std::string_view Key;
    std::string TQnTPController_FT800::*Field;
  };
  // The parameters of this engine in file order, TOUCH_MODE first.
  std::vector<TKey> Keys() const;
};

}  // namespace vel::designer
