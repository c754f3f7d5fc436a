/*
 * Follows a widget from the palette to the screen in both ways: dragged with the mouse, or picked
 * by a click and then placed by a second click on the page. Qt events go straight to the viewport,
 * while palette clicks are imitated by controller commands. The outcome is read from the diagram's
 * objects, its insertion class and the viewport's cursor.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <cmath>
#include <memory>
#include <string>

#include "designer/commands/CommandNames.h"
#include "designer/core/DgrDragButton.h"
#include "designer/display/tests/DisplayFixture.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/widgets/DgrLabel.h"

namespace vel::designer {
namespace {

using PaletteDropTest = testing::DisplayFixture;

TEST_F(PaletteDropTest, APaletteItemDraggedOntoTheScreenIsPlacedAtTheDropPoint) {
  TQnScreen* screen = AddScreen();
  TQnDiagram& d = *screen->QnDiagram();
  // At 200 percent the canvas and viewport coordinates differ, so a drop placed without conversion
  // would miss the expected point.
  d.SetZoom(200);
  const QPoint at(90, 70);
  QMimeData other;
  // The text names a palette item, but it is not in the palette's own format, so the drag is
  // refused.
  other.setText("Button");
  QDragEnterEvent refused(at, Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(d.viewport(), &refused);
  EXPECT_FALSE(refused.isAccepted());

  // Insertion mode is started with another class, so the label found at the end can have come from
  // the drop alone.
  d.StartInsertingControl("TDgrBox");
  QMimeData item;
  item.setData(PaletteDragFormat, "Label");
  QDragEnterEvent enter(at, Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(d.viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_TRUE(d.InsertingClass().empty()) << "a drag over the screen ends insertion mode";
  // The drop uses the same data as the accepted drag, in the order Qt delivers them.
  QDropEvent drop(QPointF(at), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(d.viewport(), &drop);
  ASSERT_EQ(d.ObjectCount(), 1);
  auto* label = dynamic_cast<TDgrLabel*>(d.Object(0));
  ASSERT_NE(label, nullptr);
  const QPointF expected = d.ClientToCanvas(QPointF(at));
  // One unit of tolerance allows for rounding the position.
  EXPECT_NEAR(label->GetLeft(), expected.x(), 1);
  EXPECT_NEAR(label->GetTop(), expected.y(), 1);
  EXPECT_EQ(d.UndoActionName(), "addComponent");
}

TEST_F(PaletteDropTest, AClickedPaletteItemPutsTheScreenIntoInsertionModeUnderItsCursor) {
  TQnScreen* screen = AddScreen();
  TQnDiagram& d = *screen->QnDiagram();
  // The command owns a sample widget, and its class decides what the next click on the page
  // inserts.
  Controller->ExecuteCommand(
      std::make_unique<TCommand>(std::string(cmdInsertControlIntoDiagram), 0,
                                 std::unique_ptr<TStreamable>(std::make_unique<TDgrLabel>())));
  EXPECT_EQ(d.InsertingClass(), "TDgrLabel");
  EXPECT_EQ(d.viewport()->cursor().shape(), Qt::BitmapCursor);
  Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdStopInsertingDiagramControl)));
  EXPECT_TRUE(d.InsertingClass().empty());
  EXPECT_EQ(d.viewport()->cursor().shape(), Qt::ArrowCursor);
  // The cursor can also be set directly, with its number passed as text, while no insertion is
  // running.
  Controller->SendStringCommand(cmdUpdateScreenCursor, "100");
  EXPECT_EQ(d.viewport()->cursor().shape(), Qt::BitmapCursor);
}

// A click for insertion just inside the page's bottom right corner places the whole widget on
// the page.
TEST_F(PaletteDropTest, AWidgetInsertedAtThePageEdgeStaysOnThePage) {
  TQnScreen* screen = AddScreen();
  TQnDiagram& d = *screen->QnDiagram();
  d.StartInsertingControl("TDgrBox");
  const QRectF page(0, 0, screen->ScreenWidth(), screen->ScreenHeight());
  // For a QRectF the bottom right corner is the exact edge, so the click lands 3 units inside the
  // page, too close for a box to fit beyond it.
  const QPointF local = d.CanvasToClient(page.bottomRight() - QPointF(3, 3));
  // A press and a release at the same point make up a click without any dragging.
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, local, d.viewport()->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(d.viewport(), &event);
  }
  ASSERT_EQ(d.ObjectCount(), 1);
  // The whole rectangle must lie on the page, so the box has been moved back from the clicked
  // point.
  EXPECT_TRUE(page.contains(d.Object(0)->BoundsRect())) << d.Object(0)->BoundsRect().right();
}

}  // namespace
}  // namespace vel::designer
