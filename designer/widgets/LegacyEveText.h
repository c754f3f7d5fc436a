// What the conversion of an EVE text widget (button, keys, toggle, text, number) reads of its
// legacy widget beyond the common values: the caption and its font, the font fields and the
// widget's own fields. The legacy classes of these widgets implement IQnLegacyEveText too.
#pragma once

#include <cstdint>
#include <string>

#include "designer/canvas/Canvas.h"
#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

struct TLegacyEveTextValues {
  // The text and font of the legacy caption cell.
  std::string Caption;
  TCanvasFont Font;
  TTextAlignment TextAlign = TTextAlignment::_taNoAlignmentObject;
  bool SystemFont = true;
  uint8_t StartChar = 0;
  uint8_t EndChar = 127;
  bool Flat = false;
  bool AutoSize = false;
  bool State = false;
  std::string StateOffCaption;
  std::string StateOnCaption;
  TColor BackColor = 0;
  double Value = 0;
  uint8_t Length = 0;
  bool Signed = false;
};

class IQnLegacyEveText {
 public:
  virtual ~IQnLegacyEveText() = default;
  virtual TLegacyEveTextValues LegacyEveTextValues() const = 0;
};

}  // namespace vel::designer
