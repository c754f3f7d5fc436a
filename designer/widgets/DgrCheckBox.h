// TDgrCheckBox: a square box, rounded or not, with a check mark when checked and a caption
// beside it, of the palette group "Common". It is exactly as wide as box and caption need.
#pragma once

#include <cstdint>
#include <string>

#include "designer/canvas/DiagramParts.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/CornerRadiusProperty.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/TextProperty.h"
#include "designer/widgets/DgrBlockWidget.h"

namespace vel::designer {

class TDgrCheckBox final : public TDgrBlockWidget,
                           public IQnBackColorProperty,
                           public IQnCheckedProperty,
                           public IQnCornerRadiusProperty,
                           public IQnTextProperty,
                           public IQnBoundsProperty {
 public:
  TDgrCheckBox();

  TDiagramFont Font;
  TColor BackColor = 0;
  uint8_t StartChar = 32;
  uint8_t EndChar = 127;
  // _taLeft: box at the left; _taRight: box at the right; any other: no box.
  TTextAlignment TextAlign = TTextAlignment::_taLeft;
  bool Checked = true;
  int32_t CornerRadius = 3;
  bool Rounded = true;
  bool SystemFont = false;
  int32_t MaxLength = 0;

  // The square of the box: as wide as the block is high, at the side TextAlign names.
  QRectF BoxRect() const;
  // Where the caption goes: beside the box.
  QRectF GetTextRect() const;

  TColor GetBackColor() override { return BackColor; }
  void SetBackColor(TColor value) override { BackColor = value; }
  bool GetChecked() override { return Checked; }
  void SetChecked(bool value) override;
  int32_t GetCornerRadius() override { return CornerRadius; }
  void SetCornerRadius(int32_t value) override;
  bool GetRounded() override { return Rounded; }
  void SetRounded(bool value) override;
  // IQnTextProperty: the caption cell's text and font; the caption is stored unchanged.
  std::string GetCaption() override { return CaptionCell().Text; }
  int32_t GetMaxLength() override { return MaxLength; }
  TTextAlignment GetTextAlign() override { return TextAlign; }
  std::string GetFontName() override { return CaptionCell().Font.Name; }
  TColor GetFontColor() override { return CaptionCell().Font.Color; }
  int32_t GetFontSize() override { return CaptionCell().Font.Size; }
  uint8_t GetStartChar() override { return StartChar; }
  uint8_t GetEndChar() override { return EndChar; }
  TFontStyles GetFontStyle() override { return CaptionCell().Font.Style; }
  bool GetSystemFont() override { return SystemFont; }
  void SetCaption(const std::string& value) override;
  void SetMaxLength(int32_t value) override { MaxLength = value; }
  void SetTextAlign(TTextAlignment value) override;
  void SetFontName(const std::string& value) override { CaptionCell().Font.Name = value; }
  void SetFontColor(TColor value) override { CaptionCell().Font.Color = value; }
  void SetFontSize(int32_t value) override { CaptionCell().Font.Size = value; }
  void SetStartChar(uint8_t value) override { StartChar = value; }
  void SetEndChar(uint8_t value) override { EndChar = value; }
  // Also copies the style into Font and redraws.
  void SetFontStyle(TFontStyles value) override;
  void SetSystemFont(bool value) override { SystemFont = value; }
  // IQnBoundsProperty: the width follows the caption.
  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetWidth() override { return Width(); }
  double GetHeight() override { return Height(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }
  void SetWidth(double) override {}
  void SetHeight(double value) override { TCustomDiagramBlock::SetHeight(value); }

  // Width := caption + box + 4 (at least 2 * CornerRadius + 4); the height grows to the caption
  // + 2, at least 8 and 2 * CornerRadius + 4. The caption cell is justified to the box's side.
  void LayOut() override;
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrCheckBoxOld"; }
  // The legacy class keeps the maximum caption length in its shadow.
  void AssignOwn(const TLegacyWidgetValues& v) override;

 private:
  TTextCell& CaptionCell() const { return *TextCells.front(); }
};

}  // namespace vel::designer
