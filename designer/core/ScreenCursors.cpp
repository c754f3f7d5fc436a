/*
 * Turns a cursor number into a cursor, from a picture in the program's resources or from Qt's
 * standard shapes.
 */
#include "designer/core/ScreenCursors.h"

#include <QPixmap>
#include <QString>

namespace vel::designer {

QPixmap WidgetCursorPixmap(int32_t number) {
  if (number < FirstWidgetCursor || number > LastWidgetCursor) return {};
  return QPixmap(QStringLiteral(":/designer/Cursors/%1.png").arg(number));
}

QCursor ScreenCursor(int32_t number) {
  const QPixmap picture = WidgetCursorPixmap(number);
  if (!picture.isNull()) return QCursor(picture, 0, 0);
  // A widget number whose picture failed to load also gets here; 105 lies above LastCursor, so the
  // arrow results.
  if (number >= 0 && number <= Qt::LastCursor) return QCursor(static_cast<Qt::CursorShape>(number));
  return QCursor(Qt::ArrowCursor);
}

}  // namespace vel::designer
