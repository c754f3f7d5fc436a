/*
 * Packs a text into a Qt drag and unpacks it at the drop. Execute joins the marked data and the
 * picture; DraggedText is the receiving side and yields nothing for data without the same type.
 * Both sides move raw bytes, so the text arrives unchanged.
 */
#include "ide/common/TextDragObject.h"

#include <QDrag>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>

#include "ide/common/QtText.h"

namespace vel::ide {

namespace {

constexpr const char* MimeType = "application/x-velloran-routine-name";

}  // namespace

// The text at (5, 5) in green on a white-to-silver gradient, framed in grey.
const QPixmap& TTextDragObject::GetDragImages() {
  // The text has no setter, so the cached picture cannot go stale.
  if (!FDragImage.isNull()) return FDragImage;
  QFont font("Tahoma");
  font.setPointSize(8);
  const QFontMetrics metrics(font);
  const QString text = ToQ(FText);
  FDragImage = QPixmap(metrics.horizontalAdvance(text) + 10, metrics.height() + 10);
  QPainter painter(&FDragImage);
  QLinearGradient gradient(0, 0, 0, FDragImage.height());
  gradient.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
  gradient.setColorAt(1, QColor(0xC0, 0xC0, 0xC0));
  painter.fillRect(FDragImage.rect(), gradient);
  painter.setPen(QColor(0x80, 0x80, 0x80));
  // A one pixel pen draws the right and bottom edges just outside the rectangle, hence the shrink
  // by one.
  painter.drawRect(FDragImage.rect().adjusted(0, 0, -1, -1));
  painter.setFont(font);
  painter.setPen(QColor(0x00, 0x80, 0x00));
  // drawText expects the baseline, so the ascent is added.
  painter.drawText(5, 5 + metrics.ascent(), text);
  return FDragImage;
}

QMimeData* TTextDragObject::CreateMimeData() const {
  auto* data = new QMimeData;
  data->setData(MimeType, QByteArray(FText.data(), static_cast<qsizetype>(FText.size())));
  return data;
}

std::optional<std::string> TTextDragObject::DraggedText(const QMimeData& data) {
  if (!data.hasFormat(MimeType)) return std::nullopt;
  const QByteArray bytes = data.data(MimeType);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

Qt::DropAction TTextDragObject::Execute(QObject* source) {
  // Created with new because Qt deletes the drag itself.
  auto* drag = new QDrag(source);
  drag->setMimeData(CreateMimeData());
  drag->setPixmap(GetDragImages());
  drag->setHotSpot(HotSpot);
  return drag->exec(Qt::CopyAction);
}

}  // namespace vel::ide
