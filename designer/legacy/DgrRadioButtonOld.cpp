/*
 * Sets the old radio button's starting values and paints it. PaintStep takes pen, brushes and
 * square from the mark block and draws the circle, then the dot if Checked.
 */
#include "designer/legacy/DgrRadioButtonOld.h"

#include "designer/project/ProjectKinds.h"

namespace vel::designer {

TDgrRadioButtonOld::TDgrRadioButtonOld() {
  SetMarkDefaults(THorzAlign::taLeftJustify);
  Shadow.Color = 0xE2E2E2;
  SelColor = Color;
  Shape = TBlockShape::bsEllipse;
  MinWidth = 10;
  BackColor = 0x808080;
  GradientBackup = true;
  ObjectPropertySet = TObjectProperties::FromWords(0xFFB90037, 0x03C7DA0F, 0x00000002, 0);
  if (IsEveProject()) {
    SetEveSounds();
    ObjectPropertySet = TObjectProperties::FromWords(0xFFA10037, 0x03C7DA0F, 0x08000002, 0);
    FillGradient.Visible = false;
  }
}

void TDgrRadioButtonOld::PaintStep(TCanvas& canvas) {
  TCanvasPen pen = MarkPen();
  canvas.SetPen(pen);
  canvas.SetBrush(BackBrush());
  if (!HasMark()) return;
  // Set again on each paint, so the caption side follows TextAlign.
  FirstCell().Alignment =
      TextAlign == TTextAlignment::_taLeft ? THorzAlign::taRightJustify : THorzAlign::taLeftJustify;
  const QRectF square = MarkSquare();
  canvas.Ellipse(square);
  if (!Checked) return;
  // The dot is inset by a fifth of the height: at height 20, by 4 on each side.
  const double d = Height() / 5;
  canvas.SetBrush(MarkFill());
  // The dot's pen takes the widget's own transparency.
  pen.Transparency = Transparency;
  canvas.SetPen(pen);
  canvas.Ellipse(square.adjusted(d, d, -d, -d));
}

const TClassInfo& TDgrRadioButtonOld::ClassInfo() const {
  static const TClassInfo info("TDgrRadioButtonOld", nullptr, MarkProps({}, {}));
  return info;
}

}  // namespace vel::designer
