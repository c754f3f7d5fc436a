// TDgrEveBar: what the EVE slider, scroll bar and progress bar share: the value out of a range,
// the track colour, the flat look and a track with half-circle ends.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "designer/properties/BoundsProperty.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/ScaleProperties.h"
#include "designer/widgets/DgrBlockWidget.h"
#include "designer/widgets/EveLook.h"

namespace vel::designer {

template <class Base>
class TDgrEveBar : public TWithBrushProperty<Base>,
                   public IQnBackColorProperty,
                   public IQnRangeProperty,
                   public IQnValueProperty,
                   public IQnFlatProperty,
                   public IQnBoundsProperty {
 public:
  double Value = 0;
  uint16_t Range = 100;
  TColor BackColor = EveFaceColor;
  bool Flat = false;

  // IQnBackColorProperty, IQnRangeProperty, IQnValueProperty, IQnFlatProperty
  TColor GetBackColor() override { return BackColor; }
  void SetBackColor(TColor value) override {
    BackColor = value;
    this->Redraw();
  }
  uint16_t GetRange() override { return Range; }
  void SetRange(uint16_t value) override { Range = value; }
  double GetValue() override { return Value; }
  void SetValue(double value) override {
    Value = value;
    this->Redraw();
  }
  bool GetFlat() override { return Flat; }
  void SetFlat(bool value) override {
    Flat = value;
    this->Redraw();
  }
  // IQnBoundsProperty
  double GetLeft() override { return this->Left(); }
  double GetTop() override { return this->Top(); }
  double GetWidth() override { return this->Width(); }
  double GetHeight() override { return this->Height(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }
  void SetWidth(double value) override { TCustomDiagramBlock::SetWidth(value); }
  void SetHeight(double value) override { TCustomDiagramBlock::SetHeight(value); }

 protected:
  // 100 × 8, black pen, the EVE sounds.
  TDgrEveBar() {
    this->Shape = TBlockShape::bsNoShape;
    this->Pen.Color = 0x000000;
    this->FillGradient.Visible = false;
    this->SetBounds(this->Left(), this->Top(), 100, 8);
    this->SetEveSoundDefaults();
  }
  // The legacy bar's value, range, back colour and flat flag.
  void AssignLegacyBar(const TLegacyWidgetValues& v) {
    Value = v.Eve.Value;
    Range = v.Eve.Range;
    BackColor = v.Control.BackColor;
    Flat = v.Eve.Flat;
  }
  // The published Flat, Value, Range, BackColor, MinWidth and MinHeight.
  static std::vector<TPropInfo> BarProps() {
    using TB = TDgrEveBar;
    return {FieldProp("Flat", &TB::Flat),
            FieldProp("Value", &TB::Value),
            FieldProp("Range", &TB::Range),
            FieldProp("BackColor", &TB::BackColor, std::optional<TColor>(), TColorConv{}),
            FieldProp("MinWidth", &TCustomDiagramBlock::MinWidth),
            FieldProp("MinHeight", &TCustomDiagramBlock::MinHeight)};
  }
  // The inspector rows of the slider and scroll bar with their own row.
  static TObjectProperties EveBarRows(TObjectProperty own) {
    using enum TObjectProperty;
    return EveObjectProperties({_opName,       _opLeft,      _opTop,    _opWidth,   _opHeight,
                                _opValue,      _opVisible,   _opActive, _opOpacity, _opColor,
                                _opPressColor, _opBackColor, own,       _opOnUp,    _opOnDown,
                                _opOnClick,    _opOnPress,   _opRange,  _opFlat,    _opTag});
  }
  // The value's place along a track of the length; none with a zero range.
  std::optional<double> ValueOffset(double length) const {
    if (Range == 0) return std::nullopt;
    return Value / Range * length;
  }
};

// The track over the box: half-circle ends; raised, black up and left, unless flat.
void PaintEveTrack(TEvePainter& painter, const QRectF& box, TColor color, bool flat);

// Paints the bar horizontally into the box the paint receives: the block itself when it is not
// taller than wide, else the block with width and height exchanged, turned 90 degrees clockwise
// about (Left + Width/2, Top + Width/2), so that its far end lies at the bottom.
template <class Paint>
void PaintEveBarTurned(TCanvas& canvas, const QRectF& block, Paint paint) {
  if (block.height() <= block.width()) {
    paint(block);
    return;
  }
  const double w = block.width();
  canvas.Save();
  canvas.Rotate(90, QPointF(block.left() + w / 2, block.top() + w / 2));
  paint(QRectF(block.left(), block.top(), block.height(), block.width()));
  canvas.Restore();
}

}  // namespace vel::designer
