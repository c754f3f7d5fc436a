/*
 * Sets up, paints and publishes the legacy image block, with defaults and a tint that depend on
 * whether the project is an EVE one. The rotation centre is stored as percentages of the unturned
 * block, while its Left and Top properties speak in whole screen coordinates. Reading turns the
 * stored point with the block; writing makes a shift, turns the moved point back and stores new
 * percentages. Scale is the present size against the original size taken at construction.
 */
#include "designer/legacy/DgrImageOld.h"

#include <cmath>

#include "designer/project/ProjectKinds.h"
#include "designer/widgets/DgrImage.h"
#include "designer/widgets/WidgetPicture.h"

namespace vel::designer {

TDgrImageOld::TDgrImageOld() {
  Color = 0xC0C0C0;
  Shape = TBlockShape::bsRectangle;
  Shadow.VOffset = 1;
  Shadow.Transparency = 1;
  SetActiveFlag(true);
  Transparent = true;
  Pen.Style = TPenStyle::psClear;
  Pen.Width = 0;
  Tag = 255;
  LegacyRestrictions = {TLegacyRestriction::crNoResize, TLegacyRestriction::crNoRotation};
  // An EVE image lifts the restrictions set just above and leaves its handles as they are; in
  // other projects the restrictions stay and the loop below hides the handles.
  const bool eve = IsEveProject();
  if (eve) {
    RotationCentre = {50, 50};
    BlendColor = 0xFFFFFF;
    SetEveSounds();
    RotationStep = 1;
    LegacyRestrictions = {};
  }
  Static_ = false;
  TCustomDiagramBlock::SetBounds(Left(), Top(), 89, 89);
  MinWidth = 1;
  MinHeight = 1;
  if (!eve)
    for (int i = 0; i <= static_cast<int>(TBlockHandle::bhRotation); ++i)
      HiddenHandles.Include(static_cast<TBlockHandle>(i));
  Shadow.Color = 0xE2E2E2;
  ObjectPropertySet = eve ? TObjectProperties::FromWords(0xC0000037, 0x03C00E07, 0x08000002, 0)
                          : TObjectProperties::FromWords(0xC0000037, 0x03C00E07, 0x00000002, 0);
  // Must follow SetBounds: the original size is taken from the 89 by 89 block, so both scales
  // start at 1 and a scale of 2 gives 178.
  OriginalHeight = static_cast<int32_t>(std::lround(Height()));
  OriginalWidth = static_cast<int32_t>(std::lround(Width()));
}

QPointF TDgrImageOld::CentreOnScreen() const {
  // Percent to coordinates: with Left 10, Width 200 and a centre x of 25, the unturned x is 10 +
  // 25 * 200 / 100 = 60. The default 50, 50 is the block's middle, about which the point is
  // turned, so the angle does not move it.
  const QPointF relative(Left() + RotationCentre.x() * Width() / 100, Top() + RotationCentre.y() * Height() / 100);
  return Turned(relative, BoundsRect().center(), Angle);
}

int32_t TDgrImageOld::GetRotationCenterLeft() {
  return static_cast<int32_t>(std::lround(CentreOnScreen().x()));
}

int32_t TDgrImageOld::GetRotationCenterTop() {
  return static_cast<int32_t>(std::lround(CentreOnScreen().y()));
}

void TDgrImageOld::MoveRotationCentre(QPointF shift) {
  // A block without width or height has no percentages to store, and the divisions below would be
  // by zero. The shift is in screen directions, so on a turned block moving one coordinate can
  // change both percentages.
  if (Width() == 0 || Height() == 0) return;
  const QPointF unturned = Turned(CentreOnScreen() + shift, BoundsRect().center(), -Angle);
  RotationCentre = {(unturned.x() - Left()) / Width() * 100, (unturned.y() - Top()) / Height() * 100};
}

void TDgrImageOld::SetRotationCenterLeft(int32_t value) {
  // Only the difference from the rounded coordinate is applied, so the fraction survives: from
  // 44.3, setting 50 shifts by 6 to 50.3, which reads back as 50.
  MoveRotationCentre({value - std::nearbyint(CentreOnScreen().x()), 0});
}

void TDgrImageOld::SetRotationCenterTop(int32_t value) {
  MoveRotationCentre({0, value - std::nearbyint(CentreOnScreen().y())});
}

void TDgrImageOld::SetScaleX(double value) {
  if (OriginalWidth != 0) TCustomDiagramBlock::SetWidth(OriginalWidth * value);
}

void TDgrImageOld::SetScaleY(double value) {
  if (OriginalHeight != 0) TCustomDiagramBlock::SetHeight(OriginalHeight * value);
}

void TDgrImageOld::PaintStep(TCanvas& canvas) {
  TLegacyFlowchartBlock::PaintStep(canvas);
  // The picture covers the shape painted before it, and the tint must come last to lie over both.
  // A null picture is skipped, but the overlay call still follows in an EVE project.
  if (!LegacyPicture.Image.isNull()) canvas.Picture(BoundsRect(), LegacyPicture.Image);
  if (IsEveProject()) PaintBlendOverlay(canvas, BoundsRect(), BlendColor, Transparency);
}

TLegacyWidgetValues TDgrImageOld::LegacyValues() const {
  TLegacyWidgetValues v = TLegacyPictureBlock::LegacyValues();
  // The angle goes out as stored, without GetAngle's rounding, and the centre as percentages, not
  // screen coordinates.
  v.Image.Angle = Angle;
  v.Image.RelativeRotationCenter = RotationCentre;
  return v;
}

const TClassInfo& TDgrImageOld::ClassInfo() const {
  using TI = TDgrImageOld;
  const auto centre = [](std::string name, int32_t (TI::*get)(), void (TI::*set)(int32_t)) {
    // The member pointers are captured by value because the static info outlives this call. The
    // const_cast is needed as the getters are not const, though they only read. The setters
    // convert with the bounds and angle of the moment, so the same value set before a resize can
    // give another centre.
    return AccessorProp<TI, int32_t>(
        std::move(name), [get](const TI& i) { return (const_cast<TI&>(i).*get)(); },
        [set](TI& i, int32_t v) { (i.*set)(v); });
  };
  static const TClassInfo info(
      "TDgrImageOld", nullptr,
      LegacyProps(TLegacyBase::lbFlowchartBlock,
                  JoinNames({LegacyEventNames(),
                             {"PictureName", "ColorTo", "PressColor",
                              "PressColorTo", "Ratio", "PicturePath", "Static_", "PictureWidth", "PictureHeight"},
                             LegacySoundNames(),
                             {"BlendColor", "OriginalWidth", "OriginalHeight", "RotationCenterLeft",
                              "RotationCenterTop"}}),
                  PictureProps({FieldProp("Ratio", &TI::Ratio),
                             centre("RotationCenterLeft", &TI::GetRotationCenterLeft, &TI::SetRotationCenterLeft),
                             centre("RotationCenterTop", &TI::GetRotationCenterTop, &TI::SetRotationCenterTop)})));
  return info;
}

}  // namespace vel::designer
