// TDgrButton: the rectangular push button with a caption of the palette group "Common"; it grows
// to fit its caption.
#pragma once

#include <cstdint>
#include <string>

#include "designer/canvas/DiagramParts.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/properties/VerticalTextProperty.h"
#include "designer/widgets/DgrBlockWidget.h"

namespace vel::designer {

class TDgrButton final : public TWithStaticProperty<TDgrBlockWidget>,
                         public IQnVerticalTextProperty,
                         public IQnTextProperty,
                         public IQnBoundsProperty {
 public:
  TDgrButton();

  TDiagramFont Font;
  std::string FontType;
  uint8_t StartChar = 32;
  uint8_t EndChar = 127;
  TTextAlignment TextAlign = TTextAlignment::_taCenter;
  TTextAlignmentVertical TextAlignVertical = TTextAlignmentVertical::_tavMiddle;
  bool SystemFont = false;
  int32_t MaxLength = 0;

  // The caption cell's text as stored: with its line breaks when the text is vertical.
  std::string Caption() const { return CaptionCell().Text; }
  // Stores the text through PrepareCaptionText and redraws.
  void SetCaption(const std::string& value) override;
  bool VerticalText() const { return FVerticalText; }
  // Also sets FontType to "SystemFont" or "WindowsFont".
  void SetSystemFont(bool value) override;

  // In an EVE project the gradient follows Color and ColorTo.
  void SetColor(TColor value) override;
  void SetColorTo(TColor value) override;
  void SetPressColor(TColor value) override;

  // IQnVerticalTextProperty: switching re-prepares the caption.
  bool GetVerticalText() override { return FVerticalText; }
  TTextAlignmentVertical GetTextAlignVertical() override { return TextAlignVertical; }
  void SetVerticalText(bool value) override;
  void SetTextAlignVertical(TTextAlignmentVertical value) override;
  // IQnTextProperty: name and colour of the caption cell's font, size and style of Font; the
  // setters write the caption cell's font and copy the value into Font.
  std::string GetCaption() override { return Caption(); }
  int32_t GetMaxLength() override { return MaxLength; }
  TTextAlignment GetTextAlign() override { return TextAlign; }
  std::string GetFontName() override { return CaptionCell().Font.Name; }
  TColor GetFontColor() override { return CaptionCell().Font.Color; }
  int32_t GetFontSize() override { return Font.Size; }
  uint8_t GetStartChar() override { return StartChar; }
  uint8_t GetEndChar() override { return EndChar; }
  TFontStyles GetFontStyle() override { return Font.Style; }
  bool GetSystemFont() override { return SystemFont; }
  void SetMaxLength(int32_t value) override { MaxLength = value; }
  void SetTextAlign(TTextAlignment value) override;
  void SetFontName(const std::string& value) override;
  void SetFontColor(TColor value) override;
  void SetFontSize(int32_t value) override;
  void SetStartChar(uint8_t value) override { StartChar = value; }
  void SetEndChar(uint8_t value) override { EndChar = value; }
  void SetFontStyle(TFontStyles value) override;
  // IQnBoundsProperty
  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetWidth() override { return Width(); }
  double GetHeight() override { return Height(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }
  void SetWidth(double value) override { TCustomDiagramBlock::SetWidth(value); }
  void SetHeight(double value) override { TCustomDiagramBlock::SetHeight(value); }

  // The minimum size is the caption's extent + 4 wide and + 2 high; a smaller button grows to
  // it. The caption cell takes TextAlign and TextAlignVertical.
  void LayOut() override;
  // Pressed: PressColor to PressColorTo, or outside EVE projects the shown gradient reversed;
  // else Color to ColorTo, or the shown gradient.
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrButtonOld"; }
  // The legacy class keeps the maximum caption length in its shadow.
  void AssignOwn(const TLegacyWidgetValues& v) override { MaxLength = static_cast<int32_t>(v.ShadowHOffset); }

 private:
  bool FVerticalText = false;

  TTextCell& CaptionCell() const { return *TextCells.front(); }
};

}  // namespace vel::designer
