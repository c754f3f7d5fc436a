/*
 * Keeps a picture block's size, turn and rotation centre, and paints it. Scale is not stored but
 * derived from the current and original size. The rotation centre is stored as a percentage of the
 * unturned block in FCenter and converted to and from screen coordinates through Turned, so it
 * follows the block when that is moved, resized or turned. The project kind decides in the
 * constructor which handles and properties are offered, and in Paint whether the blend overlay is
 * drawn.
 */
#include "designer/widgets/DgrImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "designer/componenttext/PropertyTable.h"
#include "designer/project/ProjectKinds.h"

namespace vel::designer {
namespace {

using enum TObjectProperty;

}  // namespace

// With y pointing down, a positive angle turns clockwise: (10, 0) about the origin by 90 degrees
// gives (0, 10). The negated angle undoes the turn.
QPointF Turned(QPointF p, QPointF q, double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  const double dx = p.x() - q.x();
  const double dy = p.y() - q.y();
  return {q.x() + dx * std::cos(a) - dy * std::sin(a), q.y() + dx * std::sin(a) + dy * std::cos(a)};
}

TDgrImage::TDgrImage() {
  Color = 0xC0C0C0;
  SelColor = Color;
  Shape = TBlockShape::bsRectangle;
  Transparent = true;
  Pen.Style = TPenStyle::psClear;
  Pen.Width = 0;
  FillGradient.Visible = false;
  PressColor = 0xE2E2E2;
  const bool eve = IsEveProject();
  if (eve) {
    BlendColor = 0xFFFFFF;
    SetEveSoundDefaults();
    HiddenHandles.Exclude(TBlockHandle::bhRotation);
  } else {
    // Outside an EVE project the block is fixed in size, so all handles up to bhRotation are
    // hidden.
    Restrictions.Include(TRestriction::crNoResize);
    for (int h = 0; h <= static_cast<int>(TBlockHandle::bhRotation); ++h)
      HiddenHandles.Include(static_cast<TBlockHandle>(h));
  }
  MinWidth = 1;
  MinHeight = 1;
  SetBounds(Left(), Top(), 89, 89);
  // Equal to the bounds just set, so both scales start at 1.
  OriginalWidth = 89;
  OriginalHeight = 89;
  for (TObjectProperty p : {_opName, _opLeft, _opTop, _opVisible, _opActive, _opOpacity, _opOnUp, _opOnDown,
                            _opOnClick, _opOnPress, _opPicturePath, _opStatic, _opTag})
    ObjectProperties.Include(p);
  for (auto p = static_cast<int>(_opSoundUp); p <= static_cast<int>(_opTonePress); ++p)
    ObjectProperties.Include(static_cast<TObjectProperty>(p));
  if (eve) {
    for (TObjectProperty p :
         {_opRotationAngle, _opScaleX, _opScaleY, _opRotationCenterLeft, _opRotationCenterTop, _opBlendColor})
      ObjectProperties.Include(p);
  } else {
    ObjectProperties.Include(_opPictureRatio);
  }
}

void TDgrImage::AssignOwn(const TLegacyWidgetValues& v) {
  AssignPicture(v);
  Angle = v.Image.Angle;
  FCenter = v.Image.RelativeRotationCenter;
  BlendColor = v.Image.BlendColor;
}

// An original width of 0 reads as scale 0 instead of dividing by zero.
double TDgrImage::ScaleX() const {
  return OriginalWidth == 0 ? 0 : Width() / OriginalWidth;
}

double TDgrImage::ScaleY() const {
  return OriginalHeight == 0 ? 0 : Height() / OriginalHeight;
}

namespace {

// A scale read back from a file holds its digits only: the size it gives is kept to a millionth of
// a pixel, so a written size comes back as written.
double ScaledSize(double original, double scale) {
  // For an original of 89 and a size of 100, a scale written as 1.1235955056 gives 99.9999999984,
  // which is rounded back to 100.
  return std::round(original * scale * 1e6) / 1e6;
}

}  // namespace

void TDgrImage::SetScaleX(double value) {
  TCustomDiagramBlock::SetWidth(ScaledSize(OriginalWidth, value));
}

void TDgrImage::SetScaleY(double value) {
  TCustomDiagramBlock::SetHeight(ScaledSize(OriginalHeight, value));
}

// One ratio replaces both scales: 2 on an original of 89 by 89 asks for 178 by 178.
void TDgrImage::SetPictureRatio(int32_t value) {
  PictureRatio = value;
  SetScaleX(value);
  SetScaleY(value);
}

QPointF TDgrImage::GetCenter() const {
  return {Left() + Width() / 2, Top() + Height() / 2};
}

// A block of 100 by 50 at (0, 0) with FCenter (0, 50) has the unturned point (0, 25); at 90
// degrees about (50, 25) it lands on (50, -25). At (50, 50) the point is the block's centre and no
// angle moves it.
QPointF TDgrImage::RotationCenter() const {
  const QPointF relative(Left() + Width() * FCenter.x() / 100, Top() + Height() * FCenter.y() / 100);
  return Turned(relative, GetCenter(), Angle);
}

// Angle itself keeps its fraction; halves go to the even number, so 2.5 reads as 2.
int32_t TDgrImage::GetAngle() {
  return static_cast<int32_t>(std::nearbyint(Angle));
}

namespace {

// Far beyond any screen; a value past it is damaged.
constexpr int32_t MaxRotationCenter = 0x7FFF;

// The checks come before the cast, because converting a non-finite or too large double to int32_t
// is undefined.
int32_t RoundedCenter(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int32_t>(
      std::nearbyint(std::clamp<double>(value, -MaxRotationCenter, MaxRotationCenter)));
}

// Written values are refused where read ones are clamped. The limit also keeps the subtraction in
// the setters from overflowing.
void CheckRotationCenter(int32_t value) {
  if (value < -MaxRotationCenter || value > MaxRotationCenter)
    throw TPropertyError("Rotation center " + std::to_string(value) + " out of range");
}

}  // namespace

int32_t TDgrImage::GetRotationCenterLeft() {
  return RoundedCenter(RotationCenter().x());
}

int32_t TDgrImage::GetRotationCenterTop() {
  return RoundedCenter(RotationCenter().y());
}

void TDgrImage::SetRotationCenterLeft(int32_t value) {
  CheckRotationCenter(value);
  // The move is counted from the rounded position, so the fraction survives: a centre at 10.4
  // reads as 10, and writing 12 moves it by 2 to 12.4.
  MoveRotationCenter({static_cast<double>(value - GetRotationCenterLeft()), 0});
}

void TDgrImage::SetRotationCenterTop(int32_t value) {
  CheckRotationCenter(value);
  MoveRotationCenter({0, static_cast<double>(value - GetRotationCenterTop())});
}

// The inverse of RotationCenter: the moved point is turned back and expressed in percent. For a
// block of 100 by 50 at (0, 0), turned 90 degrees with FCenter (50, 50), an offset of (0, 20)
// gives (50, 45), turned back (70, 25), so FCenter becomes (70, 50). A block without width or
// height has no percentages and is left alone.
void TDgrImage::MoveRotationCenter(QPointF offset) {
  if (Width() == 0 || Height() == 0) return;
  const QPointF unturned = Turned(RotationCenter() + offset, GetCenter(), -Angle);
  FCenter = {(unturned.x() - Left()) / Width() * 100, (unturned.y() - Top()) / Height() * 100};
  Redraw();
}

// Finds the unturned position from which a turn by Angle about the rotation centre ends where
// Paint shows the block. In the example at RotationCenter, the block's centre (50, 25) turns back
// to (100, -25), so the corner moves from (0, 0) to (50, -50).
QPointF TDgrImage::RotatedPlacement() const {
  if (Angle == 0) return {Left(), Top()};
  const QPointF c = GetCenter();
  const QPointF turned = Turned(c, RotationCenter(), -Angle);
  return {Left() + turned.x() - c.x(), Top() + turned.y() - c.y()};
}

void TDgrImage::SetBlendColor(TColor value) {
  BlendColor = value;
  Redraw();
}

void TDgrImage::Paint(TCanvas& canvas) {
  canvas.Save();
  if (Angle != 0) canvas.Rotate(Angle, GetCenter());
  canvas.Picture(BoundsRect(), Picture);
  // Drawn before Restore, so the overlay is turned together with the picture.
  if (IsEveProject()) PaintBlendOverlay(canvas, BoundsRect(), BlendColor, Transparency);
  canvas.Restore();
}

const TClassInfo& TDgrImage::ClassInfo() const {
  using TI = TDgrImage;
  static const TClassInfo info(
      "TDgrImage", nullptr,
      PublishedProps(
          {"Tag",
           "Left",
           "Top",
           "Width",
           "Height",
           "Picture",
           "Layer",
           "LayerName",
           "Visible",
           "Active",
           TouchEventProps,
           "PictureName",
           "ColorTo",
           "PressColor",
           "PressColorTo",
           "Ratio",
           "PicturePath",
           "Static_",
           "PictureWidth",
           "PictureHeight",
           SoundProps,
           "BlendColor",
           "OriginalWidth",
           "OriginalHeight",
           "Angle",
           "RotationCenterLeft",
           "RotationCenterTop",
           "PictureRatio",
           "Transparent",
           "Transparency",
           "ScaleX",
           "ScaleY"},
          [] {
            std::vector<TPropInfo> own = PictureProps<TI>();
            own.push_back(FieldProp("Ratio", &TI::Ratio));
            own.push_back(FieldProp("BlendColor", &TI::BlendColor, std::optional<TColor>(), TColorConv{}));
            // Bound to the field, so a fraction is kept that GetAngle would round away.
            own.push_back(FieldProp("Angle", &TCustomDiagramBlock::Angle));
            // The setter converts a screen position with the current bounds and Angle, so those
            // have to be set before it. The const_cast is needed because the getter is not const;
            // it changes nothing.
            own.push_back(AccessorProp<TI, int32_t>(
                "RotationCenterLeft", [](const TI& i) { return const_cast<TI&>(i).GetRotationCenterLeft(); },
                [](TI& i, int32_t v) { i.SetRotationCenterLeft(v); }));
            own.push_back(AccessorProp<TI, int32_t>(
                "RotationCenterTop", [](const TI& i) { return const_cast<TI&>(i).GetRotationCenterTop(); },
                [](TI& i, int32_t v) { i.SetRotationCenterTop(v); }));
            own.push_back(AccessorProp<TI, double>(
                "ScaleX", [](const TI& i) { return i.ScaleX(); }, [](TI& i, double v) { i.SetScaleX(v); }));
            own.push_back(AccessorProp<TI, double>(
                "ScaleY", [](const TI& i) { return i.ScaleY(); }, [](TI& i, double v) { i.SetScaleY(v); }));
            return own;
          }()));
  return info;
}

}  // namespace vel::designer
