/*
 * Reads pictures from files, packs them into byte strings and back, edits pixel maps and paints
 * the blend overlay. PictureData and PictureFromData share one layout: a length byte, the class
 * name, four size bytes, then the image.
 */
#include "designer/widgets/WidgetPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cmath>

#include "ide/common/Dialogs.h"

namespace vel::designer {

QImage PlaceholderPicture() {
  static const QImage placeholder(":/NO_IMAGE.BMP");
  return placeholder;
}

bool ReadPictureFile(const std::string& fileName, QImage& picture) {
  QImageReader reader(QString::fromStdString(fileName));
  QImage read = reader.read();
  if (read.isNull()) {
    ide::Dialogs().ShowError("Cannot load the picture", fileName, reader.errorString().toStdString());
    return false;
  }
  // The caller's picture is replaced only after a successful read; on failure it keeps its old
  // content.
  picture = std::move(read);
  return true;
}

std::string PictureData(const QImage& picture) {
  if (picture.isNull()) return "";
  QByteArray bmp;
  {
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
  }
  // The leading byte 7 is the length of "TBitmap". The size follows with its lowest byte first, so
  // 300 bytes are stored as 2C 01 00 00.
  std::string data("\x07TBitmap");
  const auto size = static_cast<uint32_t>(bmp.size());
  for (int i = 0; i < 4; ++i) data += static_cast<char>((size >> (8 * i)) & 0xFF);
  data.append(bmp.constData(), static_cast<std::size_t>(bmp.size()));
  return data;
}

QImage PictureFromData(const std::string& data) {
  const QByteArray bytes = QByteArray::fromStdString(data);
  if (bytes.size() < 5) return {};
  // For "TBitmap" the image starts at 1 + 7 + 4 = 12. The size field is skipped, and everything
  // after it goes to the decoder.
  const qsizetype start = 1 + static_cast<uint8_t>(bytes.at(0)) + 4;
  if (bytes.size() < start) return {};
  return QImage::fromData(bytes.mid(start));
}

void ClearPixelMapCells(TPixelMap& map, double width, double height) {
  if (map.empty()) return;
  // Negative sizes become 0 before the unsigned cast; halves round to the even number by default,
  // so 2.5 gives 2 columns.
  const auto columns = static_cast<std::size_t>(std::max(0.0, std::nearbyint(width)));
  const auto rows = static_cast<std::size_t>(std::max(0.0, std::nearbyint(height)));
  for (std::size_t x = 0; x < columns && x < map.size(); ++x)
    for (std::size_t y = 0; y < rows && y < map[x].size(); ++y) map[x][y] = 0;
}

void SetPixelMapCell(TPixelMap& map, int32_t x, int32_t y, uint8_t value) {
  if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= map.size() ||
      static_cast<std::size_t>(y) >= map[static_cast<std::size_t>(x)].size())
    return;
  map[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = value;
}

void PaintBlendOverlay(TCanvas& canvas, const QRectF& rect, TColor blendColor, int32_t transparency) {
  if (blendColor == 0xFFFFFF) return;
  canvas.SetPen({.Color = blendColor, .Width = 0, .Style = TPenStyle::psClear, .Transparency = 100});
  // Maps the transparency 0 to 100 onto 50 to 100, so 0 gives 50 and 40 gives 70.
  canvas.SetBrush(
      {.Kind = TBrushKind::bkSolid, .Color = blendColor, .Transparency = transparency * 50 / 100 + 50});
  canvas.Rectangle(rect);
}

}  // namespace vel::designer
