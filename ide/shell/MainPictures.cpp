/*
 * Fetches icons from the program's Qt resources and draws dock separators with four splitter
 * pictures. Both icon functions build a resource path and share one existence check.
 * TSplitterStyle catches the separator primitive and hands it to TSplitterPictures::Draw; other
 * primitives, and separators while a picture is missing, go to the base style.
 */
#include "ide/shell/MainPictures.h"

#include <QFile>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStyleOption>

#include "ide/common/QtText.h"

namespace vel::ide {

namespace {

// A QIcon made from a file name may not count as null even if the file does not exist, so
// existence is tested first to give callers a truly null icon.
QIcon CompiledInIcon(const QString& path) {
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

}  // namespace

QIcon ToolBarIcon(std::string_view actionName) {
  return actionName.empty() ? QIcon() : CompiledInIcon(":/ide/Icons/" + ToQ(actionName) + ".png");
}

QIcon PageImage(int index) {
  return index < 0 ? QIcon() : CompiledInIcon(":/ide/Images/" + QString::number(index) + ".png");
}

TSplitterPictures::TSplitterPictures() {
  for (std::size_t i = 0; i < FPictures.size(); ++i)
    FPictures[i].load(":/ide/SPLITTER_" + QString::number(i + 1) + ".png");
}

bool TSplitterPictures::Loaded() const {
  for (const QPixmap& picture : FPictures)
    if (picture.isNull()) return false;
  return true;
}

void TSplitterPictures::Draw(QPainter& painter, const QRect& rect, int orientation) const {
  if ((orientation != 0 && orientation != 1) || !Loaded()) return;
  const bool alongHeight = orientation == 1;
  // Entries 0 and 1 hold SPLITTER_1 and SPLITTER_2 for orientation 0, entries 2 and 3 hold
  // SPLITTER_3 and SPLITTER_4 for orientation 1.
  const QPixmap& line = FPictures[alongHeight ? 2 : 0];
  const QPixmap& grip = FPictures[alongHeight ? 3 : 1];
  const int extent = alongHeight ? rect.height() : rect.width();
  // For an extent of 300 the offset is 130: line at 0 to 129, ten grip pictures from 130 to 166,
  // line again from 170 to 299. With 301 the extra pixel goes to the line after the grip.
  const int offset = (extent - GripLength) / 2;
  if (offset < 0) return;
  // Each picture spans the splitter's thickness.
  const auto place = [&](int along, const QPixmap& picture) {
    if (alongHeight)
      painter.drawPixmap(QRect(rect.left(), rect.top() + along, rect.width(), picture.height()), picture);
    else
      painter.drawPixmap(QRect(rect.left() + along, rect.top(), picture.width(), rect.height()), picture);
  };
  for (int along = 0; along < offset; ++along) place(along, line);
  for (int along = 0; along < GripLength; along += GripStep) place(offset + along, grip);
  for (int along = offset + GripLength; along < extent; ++along) place(along, line);
}

TSplitterStyle::TSplitterStyle(QStyle* base) : QProxyStyle(base) {}

void TSplitterStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
  if (element == PE_IndicatorDockWidgetResizeHandle && FPictures.Loaded()) {
    // A tall separator splits side by side and runs along its height.
    FPictures.Draw(*painter, option->rect, option->rect.height() > option->rect.width() ? 1 : 0);
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

}  // namespace vel::ide
