/*
 * Sets up and publishes two widgets that leave most of their drawing to their base classes. The
 * sketch adds no painting of its own: its drawing values are stored, published and passed on
 * through LegacyValues. The screen saver paints in layers, the base block, then the picture, then
 * the blend overlay, so that order decides what is seen.
 */
#include "designer/legacy/DgrEveSketchOld.h"

#include "designer/project/ProjectKinds.h"
#include "designer/widgets/WidgetPicture.h"

namespace vel::designer {

TDgrEveSketchOld::TDgrEveSketchOld() {
  FillGradient.Visible = false;
  FillGradient.StartColor = 0xFFFFFF;
  FillGradient.EndColor = 0xC0C0C0;
  Color = 0xC0C0C0;
  SelColor = Color;
  // Written to the field and not through SetColorTo, which in an EVE project would also change the
  // gradient's end colour. The defaults thus stay the same in every project.
  ColorTo = 0xFFFFFF;
  Shadow.Color = 0xFFFFFF;
  PressColorTo = 0xC0C0C0;
  DrawColor = 0x0000FF;
  PressColorEnabled = true;
  Tag = 255;
  Shape = TBlockShape::bsNoShape;
  Shadow.VOffset = 1;
  SetActiveFlag(true);
  LegacyRestrictions = {TLegacyRestriction::crNoRotation};
  TCustomDiagramBlock::SetBounds(Left(), Top(), 50, 25);
  MinWidth = 1;
  MinHeight = 1;
  ObjectPropertySet = TObjectProperties::FromWords(0xE000001B, 0x07B80207, 0x10000002, 0);
}

// Only EVE projects tie the gradient to this colour; elsewhere FillGradient.EndColor keeps its
// value.
void TDgrEveSketchOld::SetColorTo(TColor value) {
  ColorTo = value;
  if (IsEveProject()) FillGradient.EndColor = value;
}

TLegacyWidgetValues TDgrEveSketchOld::LegacyValues() const {
  TLegacyWidgetValues v = TLegacyBlock::LegacyValues();
  v.Eve.DrawColor = DrawColor;
  v.Eve.ColorFormat = ColorFormat;
  v.Eve.Clear = Clear;
  v.Eve.Enabled = Enabled;
  return v;
}

const TClassInfo& TDgrEveSketchOld::ClassInfo() const {
  using TS = TDgrEveSketchOld;
  static const TClassInfo info(
      "TDgrEveSketchOld", nullptr,
      LegacyProps(TLegacyBase::lbFlowchartBlock,
                  JoinNames({{"GradientBackup", "ColorTo", "PressColor", "PressColorTo", "DrawColor",
                              "ColorFormat", "PressColorEnabled", "Enabled", "Clear"},
                             LegacyEventNames(),
                             LegacySoundNames()}),
                  {FieldProp("DrawColor", &TS::DrawColor, std::optional<TColor>(), TColorConv{}),
                   FieldProp("ColorFormat", &TS::ColorFormat), FieldProp("Enabled", &TS::Enabled),
                   FieldProp("Clear", &TS::Clear)}));
  return info;
}

TDgrEveScreenSaverOld::TDgrEveScreenSaverOld() {
  Shape = TBlockShape::bsNoShape;
  LegacyRestrictions = {TLegacyRestriction::crNoResize, TLegacyRestriction::crNoRotation,
                        TLegacyRestriction::crKeepRatio};
  Shadow.Transparency = 1;
  SetActiveFlag(true);
  Transparent = false;
  Pen.Style = TPenStyle::psClear;
  Pen.Width = 0;
  BlendColor = 0xFFFFFF;
  TCustomDiagramBlock::SetBounds(Left(), Top(), 89, 89);
  ObjectPropertySet = TObjectProperties::FromWords(0x00000000, 0x80000105, 0x10000000, 0);
  // Hides each handle from 0 up to bhRotation, so a handle added to the enum after bhRotation
  // would stay visible.
  for (int i = 0; i <= static_cast<int>(TBlockHandle::bhRotation); ++i)
    HiddenHandles.Include(static_cast<TBlockHandle>(i));
}

void TDgrEveScreenSaverOld::PaintStep(TCanvas& canvas) {
  TLegacyFlowchartBlock::PaintStep(canvas);
  // Without a loaded image this layer is skipped, and the overlay still goes over the plain block.
  if (!LegacyPicture.Image.isNull()) canvas.Picture(BoundsRect(), LegacyPicture.Image);
  PaintBlendOverlay(canvas, BoundsRect(), BlendColor, Transparency);
}

TLegacyWidgetValues TDgrEveScreenSaverOld::LegacyValues() const {
  // Starts from the picture block's values, not TLegacyBlock's as the sketch does, so that
  // whatever the picture base adds is kept.
  TLegacyWidgetValues v = TLegacyPictureBlock::LegacyValues();
  v.Eve.Enabled = Enabled;
  return v;
}

const TClassInfo& TDgrEveScreenSaverOld::ClassInfo() const {
  using TS = TDgrEveScreenSaverOld;
  static const TClassInfo info(
      "TDgrEveScreenSaverOld", nullptr,
      LegacyProps(TLegacyBase::lbFlowchartBlock,
                  {"PictureName", "Enabled", "BlendColor", "PicturePath", "PictureWidth", "PictureHeight",
                   "OriginalWidth", "OriginalHeight"},
                  PictureProps({FieldProp("Enabled", &TS::Enabled)})));
  return info;
}

}  // namespace vel::designer
