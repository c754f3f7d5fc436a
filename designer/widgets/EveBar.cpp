/*
 * Draws the bars' track; a corner ellipse as wide as the track is high rounds its ends.
 */
#include "designer/widgets/EveBar.h"

namespace vel::designer {

void PaintEveTrack(TEvePainter& painter, const QRectF& box, TColor color, bool flat) {
  const double h = box.height();
  painter.FillFace({.Shape = TEveShape::esRoundRect, .Box = box, .Corner = QSizeF(h, h)}, color, flat,
                   EveRimBlackExtended);
}

}  // namespace vel::designer
