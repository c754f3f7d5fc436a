// TDgrProgressBar: the progress bar of the palette group "Common": a track in BackColor filled
// from the left to Position within MinPos..MaxPos, continuous or in segments, with the position
// or a percentage as its caption. It does not react to touch.
#pragma once

#include <cstdint>
#include <string>

#include "designer/canvas/DiagramParts.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/CornerRadiusProperty.h"
#include "designer/properties/ProgressProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/widgets/DgrBlockWidget.h"

namespace vel::designer {

// Direction of the bar in the generated program.
enum class TProgressBarAlignment : uint8_t { _pbHorizontal, _pbVertical };
TEnumConv<TProgressBarAlignment> ProgressBarAlignmentConv();

class TDgrProgressBar final
    : public TWithPenProperty<TWithBrushProperty<TWithOpacityProperty<TDgrWidgetCore>>>,
      public IQnProgressProperty,
      public IQnBackColorProperty,
      public IQnCornerRadiusProperty,
      public IQnTextProperty,
      public IQnBoundsProperty {
 public:
  TDgrProgressBar();

  TDiagramFont Font;
  uint8_t StartChar = 37;
  uint8_t EndChar = 58;
  bool SystemFont = false;
  TTextAlignment TextAlign = TTextAlignment::_taNoAlignmentObject;
  int32_t Position = 50;
  TProgressBarAlignment Orientation = TProgressBarAlignment::_pbHorizontal;
  int32_t MinPos = 0;
  int32_t MaxPos = 100;
  TColor BackColor = 0xE2E2E2;
  bool Rounded = true;
  int32_t CornerRadius = 1;
  bool ShowPercentage = true;
  bool ShowPosition = true;
  bool Smooth = true;

  // The filled part: Position within MinPos..MaxPos, from 0 to 1; 0 for an empty range.
  double FillFraction() const;
  // The caption the bar shows: the fraction in whole percent (halves to even) and "%", or the
  // position; empty with ShowPosition off.
  std::string CaptionText() const;

  // IQnProgressProperty: the setters redraw.
  bool GetSmooth() override { return Smooth; }
  bool GetShowPercentage() override { return ShowPercentage; }
  bool GetShowPosition() override { return ShowPosition; }
  int32_t GetMinPos() override { return MinPos; }
  int32_t GetMaxPos() override { return MaxPos; }
  int32_t GetPosition() override { return Position; }
  void SetSmooth(bool value) override { Store(Smooth, value); }
  void SetShowPercentage(bool value) override { Store(ShowPercentage, value); }
  void SetShowPosition(bool value) override { Store(ShowPosition, value); }
  void SetMinPos(int32_t value) override { Store(MinPos, value); }
  void SetMaxPos(int32_t value) override { Store(MaxPos, value); }
  void SetPosition(int32_t value) override { Store(Position, value); }
  // IQnBackColorProperty, IQnCornerRadiusProperty
  TColor GetBackColor() override { return BackColor; }
  void SetBackColor(TColor value) override { Store(BackColor, value); }
  int32_t GetCornerRadius() override { return CornerRadius; }
  void SetCornerRadius(int32_t value) override { Store(CornerRadius, value); }
  bool GetRounded() override { return Rounded; }
  void SetRounded(bool value) override { Store(Rounded, value); }
  // IQnTextProperty: the caption cell's text and font; at most 5 characters; no alignment.
  std::string GetCaption() override { return CaptionCell().Text; }
  int32_t GetMaxLength() override { return 5; }
  TTextAlignment GetTextAlign() override { return TTextAlignment::_taNoAlignmentObject; }
  std::string GetFontName() override { return CaptionCell().Font.Name; }
  TColor GetFontColor() override { return CaptionCell().Font.Color; }
  int32_t GetFontSize() override { return CaptionCell().Font.Size; }
  uint8_t GetStartChar() override { return StartChar; }
  uint8_t GetEndChar() override { return EndChar; }
  TFontStyles GetFontStyle() override { return CaptionCell().Font.Style; }
  bool GetSystemFont() override { return SystemFont; }
  void SetCaption(const std::string& value) override { CaptionCell().Text = value; }
  void SetMaxLength(int32_t) override {}
  void SetTextAlign(TTextAlignment) override { TextAlign = TTextAlignment::_taNoAlignmentObject; }
  void SetFontName(const std::string& value) override { CaptionCell().Font.Name = value; }
  void SetFontColor(TColor value) override { CaptionCell().Font.Color = value; }
  void SetFontSize(int32_t value) override { CaptionCell().Font.Size = value; }
  void SetStartChar(uint8_t value) override { StartChar = value; }
  void SetEndChar(uint8_t value) override { EndChar = value; }
  // Also copies the style into Font and redraws.
  void SetFontStyle(TFontStyles value) override;
  void SetSystemFont(bool value) override { SystemFont = value; }
  // IQnBrushProperty: the press colour is never enabled.
  bool GetPressColorEnabled() override { return false; }
  void SetPressColorEnabled(bool) override {}
  void SetPressColor(TColor value) override { Store(PressColor, value); }
  // IQnPenProperty: the setters redraw.
  void SetPenWidth(int32_t value) override { Store(Pen.Width, static_cast<double>(value)); }
  void SetPenColor(TColor value) override { Store(Pen.Color, value); }
  void SetPenStyle(TPenStyle value) override { Store(Pen.Style, value); }
  // IQnBoundsProperty
  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetWidth() override { return Width(); }
  double GetHeight() override { return Height(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }
  void SetWidth(double value) override { TCustomDiagramBlock::SetWidth(value); }
  void SetHeight(double value) override { TCustomDiagramBlock::SetHeight(value); }
  // IQnInspectorProperties: stores without a redraw.
  void SetObjectProperties(const TObjectProperties& value) override { ObjectProperties = value; }

  // The caption takes its fresh text; the minimum size holds the corners and the caption, and
  // a smaller bar grows to it.
  void LayOut() override;
  // Track, fill (continuous or cut every 7 pixels), outline and caption.
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrProgressBarOld"; }
  // The caption, fonts, character range, track and positions; not the orientation or alignment.
  void AssignOwn(const TLegacyWidgetValues& v) override;
  // PressColorEnabled and GradientBackup are not converted.
  void KeepOwnValues(TLegacyWidgetValues& v) const override {
    v.PressColorEnabled = PressColorEnabled;
    v.GradientBackup = GradientBackup;
  }

 private:
  TTextCell& CaptionCell() const { return *TextCells.front(); }
  template <class T, class V>
  void Store(T& field, V value) {
    field = value;
    Redraw();
  }
};

}  // namespace vel::designer
