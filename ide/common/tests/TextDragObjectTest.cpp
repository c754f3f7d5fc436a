/*
 * Checks the picture and data a text drag carries, and how a list of file-dialog filters becomes
 * Qt name filters.
 */
#include "ide/common/TextDragObject.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMimeData>
#include <memory>

#include "ide/common/FileDialog.h"

namespace vel::ide {
namespace {

TEST(TextDragObject, CarriesTheNameAndItsPicture) {
  TTextDragObject drag("Delay_ms");
  const QPixmap& picture = drag.GetDragImages();
  QFont font("Tahoma");
  font.setPointSize(8);
  // The expected size is measured with the same font the picture is drawn in, so the test holds
  // even where Tahoma is substituted by another font.
  const QFontMetrics metrics(font);
  EXPECT_EQ(picture.width(), metrics.horizontalAdvance("Delay_ms") + 10);
  EXPECT_EQ(picture.height(), metrics.height() + 10);
  const QImage image = picture.toImage();
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0x80, 0x80, 0x80));  // the frame
  EXPECT_EQ(&drag.GetDragImages(), &picture);                   // built once

  std::unique_ptr<QMimeData> data(drag.CreateMimeData());
  EXPECT_EQ(TTextDragObject::DraggedText(*data), "Delay_ms");
  QMimeData plain;
  plain.setText("Delay_ms");
  EXPECT_EQ(TTextDragObject::DraggedText(plain), std::nullopt);  // only drags of this kind
}

TEST(FileDialog, FiltersBecomeQtNameFilters) {
  EXPECT_EQ(QtNameFilters("Velloran Unit (*.vrsc)|*.vrsc|All Files (*.*)|*.*"),
            (QStringList{"Velloran Unit (*.vrsc)", "All Files (*.*)"}));
  // Blanks around a label are dropped, and the commas between patterns disappear, since Qt
  // separates them by blanks.
  EXPECT_EQ(QtNameFilters("Pascal files (*.vrsc, *.pas)|*.vrsc; *.pas| All Files (*.*)|*.*"),
            (QStringList{"Pascal files (*.vrsc *.pas)", "All Files (*.*)"}));
  // A label that names no pattern gets its own pattern appended in brackets.
  EXPECT_EQ(QtNameFilters("Sources|*.vrsc"), QStringList{"Sources (*.vrsc)"});
  EXPECT_TRUE(QtNameFilters("").isEmpty());
}

}  // namespace
}  // namespace vel::ide
