#include "designer/widgets/DgrImage.h"

#include <QBuffer>
#include <QImageReader>
#include <cmath>
#include <numbers>

#include "designer/project/ProjectKinds.h"
#include "ide/common/Dialogs.h"

namespace vel::designer {
namespace {

using enum TObjectProperty;

// P turned by the angle in degrees (clockwise on the screen) about Q.
QPointF Turned(QPointF p, QPointF q, double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  const double dx = p.x() - q.x();
  const double dy = p.y() - q.y();
  return {q.x() + dx * std::cos(a) - dy * std::sin(a), q.y() + dx * std::sin(a) + dy * std::cos(a)};
}

// The picture as the component text keeps it: the class name as a short string, then the
// bitmap's size in four bytes, low byte first, and its file.
std::string PictureData(const QImage& picture) {
  if (picture.isNull()) return "";
  QByteArray bmp;
  {
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
  }
  std::string data("\x07TBitmap");
  const auto size = static_cast<uint32_t>(bmp.size());
  for (int i = 0; i < 4; ++i) data += static_cast<char>((size >> (8 * i)) & 0xFF);
  data.append(bmp.constData(), static_cast<std::size_t>(bmp.size()));
  return data;
}

QImage PictureFromData(const std::string& data) {
  const QByteArray bytes = QByteArray::fromStdString(data);
  if (bytes.size() < 5) return {};
  const qsizetype start = 1 + static_cast<uint8_t>(bytes.at(0)) + 4;
  if (bytes.size() < start) return {};
  return QImage::fromData(bytes.mid(start));
}

}  // namespace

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
    Restrictions.Include(TRestriction::crNoResize);
    for (int h = 0; h <= static_cast<int>(TBlockHandle::bhRotation); ++h)
      HiddenHandles.Include(static_cast<TBlockHandle>(h));
  }
  MinWidth = 1;
  MinHeight = 1;
  SetBounds(Left(), Top(), 89, 89);
  Picture = QImage(":/NO_IMAGE.BMP");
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
  return std::round(original * scale * 1e6) / 1e6;
}

}  // namespace

void TDgrImage::SetScaleX(double value) {
  TCustomDiagramBlock::SetWidth(ScaledSize(OriginalWidth, value));
}

void TDgrImage::SetScaleY(double value) {
  TCustomDiagramBlock::SetHeight(ScaledSize(OriginalHeight, value));
}

void TDgrImage::SetPictureRatio(int32_t value) {
  PictureRatio = value;
  SetScaleX(value);
  SetScaleY(value);
}

QPointF TDgrImage::GetCenter() const {
  return {Left() + Width() / 2, Top() + Height() / 2};
}

QPointF TDgrImage::RotationCenter() const {
  const QPointF relative(Left() + Width() * FCenter.x() / 100, Top() + Height() * FCenter.y() / 100);
  return Turned(relative, GetCenter(), Angle);
}

int32_t TDgrImage::GetAngle() {
  return static_cast<int32_t>(std::nearbyint(Angle));
}

int32_t TDgrImage::GetRotationCenterLeft() {
  return static_cast<int32_t>(std::nearbyint(RotationCenter().x()));
}

int32_t TDgrImage::GetRotationCenterTop() {
  return static_cast<int32_t>(std::nearbyint(RotationCenter().y()));
}

void TDgrImage::SetRotationCenterLeft(int32_t value) {
  MoveRotationCenter({static_cast<double>(value - GetRotationCenterLeft()), 0});
}

void TDgrImage::SetRotationCenterTop(int32_t value) {
  MoveRotationCenter({0, static_cast<double>(value - GetRotationCenterTop())});
}

void TDgrImage::MoveRotationCenter(QPointF offset) {
  if (Width() == 0 || Height() == 0) return;
  const QPointF unturned = Turned(RotationCenter() + offset, GetCenter(), -Angle);
  FCenter = {(unturned.x() - Left()) / Width() * 100, (unturned.y() - Top()) / Height() * 100};
  Redraw();
}

QPointF TDgrImage::RotatedPlacement() const {
  if (Angle == 0) return {Left(), Top()};
  const QPointF c = GetCenter();
  const QPointF turned = Turned(c, RotationCenter(), -Angle);
  return {Left() + turned.x() - c.x(), Top() + turned.y() - c.y()};
}

void TDgrImage::SetPicturePath(const std::string& value) {
  if (!ReadPicture(value)) return;
  PicturePath = value;
  Redraw();
}

void TDgrImage::SetPictureName(const std::string& value) {
  PictureName = value.substr(0, 255);
  Redraw();
}

bool TDgrImage::ReadPicture(const std::string& fileName) {
  QImageReader reader(QString::fromStdString(fileName));
  QImage picture = reader.read();
  if (picture.isNull()) {
    ide::Dialogs().ShowError("Cannot load the picture", fileName, reader.errorString().toStdString());
    return false;
  }
  Picture = std::move(picture);
  return true;
}

void TDgrImage::ClearPixelMap() {
  if (FPixelMap.empty()) return;
  const auto columns = static_cast<std::size_t>(std::max(0.0, std::nearbyint(Width())));
  const auto rows = static_cast<std::size_t>(std::max(0.0, std::nearbyint(Height())));
  for (std::size_t x = 0; x < columns && x < FPixelMap.size(); ++x)
    for (std::size_t y = 0; y < rows && y < FPixelMap[x].size(); ++y) FPixelMap[x][y] = 0;
}

void TDgrImage::SetPixelMapValue(int32_t x, int32_t y, uint8_t value) {
  if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= FPixelMap.size() ||
      static_cast<std::size_t>(y) >= FPixelMap[static_cast<std::size_t>(x)].size())
    return;
  FPixelMap[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = value;
}

void TDgrImage::SetBlendColor(TColor value) {
  BlendColor = value;
  Redraw();
}

void TDgrImage::Paint(TCanvas& canvas) {
  canvas.Save();
  if (Angle != 0) canvas.Rotate(Angle, GetCenter());
  canvas.Picture(BoundsRect(), Picture);
  if (IsEveProject() && BlendColor != 0xFFFFFF) {
    canvas.SetPen({.Color = BlendColor, .Width = 0, .Style = TPenStyle::psClear, .Transparency = 100});
    canvas.SetBrush(
        {.Kind = TBrushKind::bkSolid, .Color = BlendColor, .Transparency = Transparency * 50 / 100 + 50});
    canvas.Rectangle(BoundsRect());
  }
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
           "OnUp",
           "OnDown",
           "OnClick",
           "OnPress",
           "PictureName",
           "ColorTo",
           "PressColor",
           "PressColorTo",
           "Ratio",
           "PicturePath",
           "Static_",
           "PictureWidth",
           "PictureHeight",
           "ToneUp",
           "ToneDown",
           "TonePress",
           "ToneClick",
           "PitchUp",
           "PitchDown",
           "PitchClick",
           "PitchPress",
           "VolumeUp",
           "VolumeDown",
           "VolumeClick",
           "VolumePress",
           "SoundUp",
           "SoundDown",
           "SoundClick",
           "SoundPress",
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
          {AccessorProp<TI, TBytes>(
               "Picture", [](const TI& i) { return TBytes{PictureData(i.Picture)}; },
               [](TI& i, TBytes v) { i.Picture = PictureFromData(v.Data); }),
           FieldProp("PictureName", &TI::PictureName), FieldProp("Ratio", &TI::Ratio),
           FieldProp("PicturePath", &TI::PicturePath), FieldProp("PictureWidth", &TI::PictureWidth),
           FieldProp("PictureHeight", &TI::PictureHeight),
           FieldProp("BlendColor", &TI::BlendColor, std::optional<TColor>(), TColorConv{}),
           FieldProp("OriginalWidth", &TI::OriginalWidth), FieldProp("OriginalHeight", &TI::OriginalHeight),
           FieldProp("Angle", &TCustomDiagramBlock::Angle),
           AccessorProp<TI, int32_t>(
               "RotationCenterLeft", [](const TI& i) { return const_cast<TI&>(i).GetRotationCenterLeft(); },
               [](TI& i, int32_t v) { i.SetRotationCenterLeft(v); }),
           AccessorProp<TI, int32_t>(
               "RotationCenterTop", [](const TI& i) { return const_cast<TI&>(i).GetRotationCenterTop(); },
               [](TI& i, int32_t v) { i.SetRotationCenterTop(v); }),
           AccessorProp<TI, int32_t>(
               "PictureRatio", [](const TI& i) { return i.PictureRatio; },
               [](TI& i, int32_t v) { i.SetPictureRatio(v); }),
           AccessorProp<TI, double>(
               "ScaleX", [](const TI& i) { return i.ScaleX(); }, [](TI& i, double v) { i.SetScaleX(v); }),
           AccessorProp<TI, double>(
               "ScaleY", [](const TI& i) { return i.ScaleY(); }, [](TI& i, double v) { i.SetScaleY(v); })}));
  return info;
}

}  // namespace vel::designer
