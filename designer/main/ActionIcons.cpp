/*
 * Draws the toolbar-sized pictures from a table of shapes, so no image files are needed.
 * ActionIcon looks the action's name up in the table, paints the entry's guide lines, then its
 * boxes and last the lens, and returns the result as an icon. A new picture takes one more table
 * entry.
 */
#include "designer/main/ActionIcons.h"

#include <QPainter>
#include <QPixmap>
#include <initializer_list>

#include "platform/Text.h"

namespace vel::designer {

namespace {

constexpr int IconSize = 16;

// The shapes of a picture on a 16 x 16 grid: filled boxes, guide lines and, for zoom, a lens.
struct TGlyph {
  std::string_view Action;
  std::initializer_list<QRect> Boxes;
  std::initializer_list<QLine> Guides;
  int Lens = 0;  // 0 none, 1 with "+", -1 with "-"
};

// Coordinates run from 0 to 15. The first field has to match the action's name as it is spelled
// there, or the look-up finds nothing.
const TGlyph Glyphs[] = {
    {"actAlignLeft", {QRect(3, 3, 11, 4), QRect(3, 9, 7, 4)}, {QLine(1, 1, 1, 14)}},
    {"actAlignRight", {QRect(2, 3, 11, 4), QRect(6, 9, 7, 4)}, {QLine(14, 1, 14, 14)}},
    {"actAlignTop", {QRect(3, 3, 4, 11), QRect(9, 3, 4, 7)}, {QLine(1, 1, 14, 1)}},
    {"actAlignBottom", {QRect(3, 2, 4, 11), QRect(9, 6, 4, 7)}, {QLine(1, 14, 14, 14)}},
    {"actAlignHorizontalCenters", {QRect(2, 2, 4, 12), QRect(9, 5, 4, 6)}, {QLine(0, 8, 15, 8)}},
    {"actAlignVertialCenters", {QRect(2, 2, 12, 4), QRect(5, 9, 6, 4)}, {QLine(8, 0, 8, 15)}},
    {"actMakeSameWidth", {QRect(3, 5, 10, 3), QRect(3, 11, 10, 3)}, {QLine(3, 2, 12, 2)}},
    {"actMakeSameHeight", {QRect(5, 3, 3, 10), QRect(11, 3, 3, 10)}, {QLine(2, 3, 2, 12)}},
    {"actMakeSameSize", {QRect(2, 2, 5, 5), QRect(9, 9, 5, 5)}, {}},
    {"actSpaceEquallyVert", {QRect(3, 1, 10, 3), QRect(3, 6, 10, 3), QRect(3, 11, 10, 3)}, {}},
    {"actSpaceEquallyHorz", {QRect(1, 3, 3, 10), QRect(6, 3, 3, 10), QRect(11, 3, 3, 10)}, {}},
    {"actStickHorizontal", {QRect(2, 4, 6, 8), QRect(8, 4, 6, 8)}, {}},
    {"actStickVertical", {QRect(4, 2, 8, 6), QRect(4, 8, 8, 6)}, {}},
    {"actZoomIn", {}, {}, 1},
    {"actZoomOut", {}, {}, -1},
};

// Draws over the painter's current pen and then changes both pen and brush without restoring them,
// so it has to come last. The horizontal stroke is common to both signs; a positive one adds the
// vertical stroke of the plus.
void DrawLens(QPainter& painter, int sign) {
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRect(1, 1, 10, 10));
  painter.drawLine(4, 6, 8, 6);
  if (sign > 0) painter.drawLine(6, 4, 6, 8);
  painter.setPen(QPen(Qt::darkGray, 2));
  painter.drawLine(10, 10, 14, 14);
}

}  // namespace

QIcon ActionIcon(std::string_view actionName) {
  for (const TGlyph& glyph : Glyphs) {
    if (!SameText(glyph.Action, actionName)) continue;
    QPixmap pixmap(IconSize, IconSize);
    // A new pixmap has undefined contents, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(40, 40, 40));
    for (const QLine& line : glyph.Guides) painter.drawLine(line);
    painter.setBrush(QColor(70, 120, 190));
    // An outlined rectangle covers one pixel more than its size in each direction. Taking 1 off
    // makes an 11 x 4 box cover 11 x 4 pixels.
    for (const QRect& box : glyph.Boxes) painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (glyph.Lens != 0) DrawLens(painter, glyph.Lens);
    return QIcon(pixmap);
  }
  return {};
}

}  // namespace vel::designer
