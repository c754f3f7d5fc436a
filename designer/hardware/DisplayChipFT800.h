// TQnDisplayChip_FT800: the FT8xx ("EVE") graphics controllers with their display timing,
// clock, colour output and backlight parameters.
#pragma once

#include <string>

#include "designer/hardware/Constants.h"
#include "designer/hardware/DisplayChip.h"

namespace vel::designer {

class TQnDisplayChip_FT800 final : public TQnDisplayChip {
 public:
  void LoadDefinition(pugi::xml_node element) override;
  void SaveToBoard(pugi::xml_node root) const override;
  void WriteProjectInfo(TStringList& lines) const override;
  void LoadFromBoard(pugi::xml_node root, bool catalogueMode = false) override;
  void ReadProjectInfo(const TStringList& lines) override;
  std::unique_ptr<TQnDisplayChip> Clone() const override;

  // Codes for the generator; "" for a text that names no code (compared exactly).
  std::string GetClockPolarityCode() const;  // RISE 0, FALL 1
  std::string GetClockSpreadCode() const;    // DISABLED 0, ENABLED 1
  std::string GetRenderCode() const;         // NORMAL 0, READ 1, WRITE 2

  // A parameter as boards and designer files store it; SetParameter takes that text (an
  // enumeration text that names no value gives the first value).
  std::string GetParameter(std::string_view key) const;
  void SetParameter(std::string_view key, std::string_view text);

  std::string VSYNCH0, VSYNCH1, VOFFSET, VCYCLE, HSYNCH0, HSYNCH1, HOFFSET, HCYCLE, RENDER, SCANLINE, HSIZE,
      VSIZE, ROTATE, CLOCK_FREQUENCY, CLOCK_POLARITY, CLOCK_PRESCALER, CLOCK_SPREAD;
  TFT800_RGB_VALUE OUT_BITS_RED{}, OUT_BITS_GREEN{}, OUT_BITS_BLUE{};
  TFT800_RGB_ORDER RGB_ORDER{};
  TFT800_BIT_ORDER BIT_ORDER{};
  std::string BACKLIGHT_FREQUENCY, BACKLIGHT_INTENSITY;
};

}  // namespace vel::designer
