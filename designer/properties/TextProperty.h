// Caption and font of the text widgets.
#pragma once

#include <cstdint>
#include <string>

#include "designer/properties/Interface.h"
#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

// Font name, colour, size and style are those of the widget's first text cell; StartChar and
// EndChar bound the font subset the generated code carries.
class IQnTextProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{81C70427-E52E-42FE-9B5E-8D12AD5F3834}";

  virtual std::string GetCaption() = 0;
  virtual int32_t GetMaxLength() = 0;
  virtual TTextAlignment GetTextAlign() = 0;
  virtual std::string GetFontName() = 0;
  virtual TColor GetFontColor() = 0;
  virtual int32_t GetFontSize() = 0;
  virtual uint8_t GetStartChar() = 0;
  virtual uint8_t GetEndChar() = 0;
  virtual TFontStyles GetFontStyle() = 0;
  virtual bool GetSystemFont() = 0;
  virtual void SetCaption(const std::string& value) = 0;
  virtual void SetMaxLength(int32_t value) = 0;
  virtual void SetTextAlign(TTextAlignment value) = 0;
  virtual void SetFontName(const std::string& value) = 0;
  virtual void SetFontColor(TColor value) = 0;
  virtual void SetFontSize(int32_t value) = 0;
  virtual void SetStartChar(uint8_t value) = 0;
  virtual void SetEndChar(uint8_t value) = 0;
  virtual void SetFontStyle(TFontStyles value) = 0;
  virtual void SetSystemFont(bool value) = 0;
};

}  // namespace vel::designer
