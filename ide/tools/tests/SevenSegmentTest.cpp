// The lamp and seven-segment controls as painted, and the seven-segment editor clicked as a user
// does: segments and the point switch, the background does nothing, the two bytes follow.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include "ide/tools/DsLed.h"
#include "ide/tools/DsSevenSegmentDisplay.h"
#include "ide/tools/SevenSegmentEditor.h"
#include "tests/support/StateWait.h"

namespace vel::ide {
namespace {

using enum TdsDisplaySegment;

// Covers three layers: the digit control, the lamp control, and the editor form that combines
// them. The controls are tested directly, through their static geometry functions, their change
// events and the pixels of a grabbed image. The editor is then clicked at positions taken from
// that same geometry, so a change in SegmentPolygon moves the clicks with it. The digit holds the
// seven segments while a lamp stands for the point, and two text boxes show the resulting byte and
// its complement.
TEST(SevenSegmentDisplay, ValuesLightTheirSegments) {
  // 0x7F is seven set bits: the digit 8 lights all segments but not the point.
  EXPECT_EQ(TdsSevenSegmentDisplay::SegmentsOfValue(8).Bits(), 0x7Fu);
  // A character without a pattern gives an empty set, not an error; the capital J below does have
  // one.
  EXPECT_TRUE(TdsSevenSegmentDisplay::SegmentsOfValue('b').Empty());
  // A digit may be given as a number or as its character code, with equal results.
  EXPECT_EQ(TdsSevenSegmentDisplay::SegmentsOfValue(0), TdsSevenSegmentDisplay::SegmentsOfValue('0'));
  EXPECT_EQ(TdsSevenSegmentDisplay::SegmentsOfValue(1), (TdsDisplaySegments{tsUpperRight, tsLowerRight}));
  EXPECT_EQ(TdsSevenSegmentDisplay::SegmentsOfValue('J').Bits(), 0x74u);

  TdsSevenSegmentDisplay display;
  int changes = 0;
  display.OnChange = [&] { ++changes; };
  // A new display holds -1, so setting 0 is a real change.
  EXPECT_EQ(display.Value(), -1);
  display.SetValue(0);
  display.SetValue('0');  // another value, the same segments
  // The event follows the segments, not the value: two different values were set, but one change
  // is counted.
  EXPECT_EQ(changes, 1);
  display.SetValue('0');
  EXPECT_EQ(changes, 1);
  // The point is added to the segments already lit, and that alone is enough to fire the event.
  display.SetSegments(display.Segments() + TdsDisplaySegments{tsDot});
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(display.Segments().Contains(tsDot));
}

TEST(SevenSegmentDisplay, SegmentsScaleWithTheControl) {
  EXPECT_EQ(TdsSevenSegmentDisplay::SegmentPolygon(tsTop, 40, 76, 4),
            QPolygon({QPoint(4, 2), QPoint(36, 2), QPoint(28, 10), QPoint(12, 10)}));
  // Halves round to even: the middle's corner (18 - 1.5, 19 + 1.5) at one pixel a unit.
  EXPECT_EQ(TdsSevenSegmentDisplay::SegmentPolygon(tsMiddle, 20, 38, 3).at(4), QPoint(16, 20));
  // The point has no outline, so code that works from polygons can neither paint it nor find a
  // click position for it.
  EXPECT_TRUE(TdsSevenSegmentDisplay::SegmentPolygon(tsDot, 40, 76, 4).isEmpty());

  // Painted: lit and unlit segments, the background, and the point never drawn.
  TdsSevenSegmentDisplay display;
  // The point is switched on here on purpose, so that the last pixel check proves it stays
  // unpainted even when set.
  display.SetSegments({tsTop, tsDot});
  const QImage image = display.grab().toImage();
  EXPECT_EQ(image.pixelColor(20, 6), QColor(Qt::black));          // top, lit
  EXPECT_EQ(image.pixelColor(20, 38), QColor(0xC0, 0xC0, 0xC0));  // middle, off
  EXPECT_EQ(image.pixelColor(20, 20), QColor(0x80, 0x80, 0x80));  // background
  EXPECT_EQ(image.pixelColor(39, 75), QColor(0x80, 0x80, 0x80));  // where a point would be
}

TEST(Led, TrianglesPointAwayFromTheirFlatSide) {
  struct TCase {
    TdsLedShape Shape;
    QPoint Tip;    // lit, near the point
    QPoint Flank;  // beside the point, not lit
  };
  // The shapes are named after their flat side: ltTriangleLeft has its tip at the right, near x =
  // 20 of 24. The flank is as close to that edge as the tip but off the axis, so a filled
  // rectangle would fail.
  const TCase cases[] = {
      {.Shape = TdsLedShape::ltTriangleTop, .Tip = {12, 3}, .Flank = {2, 3}},
      {.Shape = TdsLedShape::ltTriangleBottom, .Tip = {12, 20}, .Flank = {2, 20}},
      {.Shape = TdsLedShape::ltTriangleLeft, .Tip = {20, 12}, .Flank = {20, 2}},
      {.Shape = TdsLedShape::ltTriangleRight, .Tip = {3, 12}, .Flank = {3, 2}},
  };
  for (const TCase& c : cases) {
    TdsLed led;
    led.SetShape(c.Shape);
    led.SetLedOn(true);
    const QImage image = led.grab().toImage();
    EXPECT_EQ(image.pixelColor(c.Tip), QColor(0, 0xFF, 0)) << static_cast<int>(c.Shape);
    EXPECT_NE(image.pixelColor(c.Flank), QColor(0, 0xFF, 0)) << static_cast<int>(c.Shape);
  }
  // The third point returned is the tip, at the middle of the edge opposite the flat side.
  EXPECT_EQ(TdsLed::TrianglePoints(TdsLedShape::ltTriangleLeft, 24, 24)[2], QPoint(24, 12));
  EXPECT_EQ(TdsLed::TrianglePoints(TdsLedShape::ltTriangleRight, 24, 24)[2], QPoint(0, 12));
}

TEST(Led, OnlyAChangeOfLedOnFiresAndRepaints) {
  TdsLed led;
  int changes = 0;
  led.OnChange = [&] { ++changes; };
  // A new lamp is already off, so this sets the value it has and must stay silent.
  led.SetLedOn(false);
  EXPECT_EQ(changes, 0);
  led.SetLedOn(true);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(led.grab().toImage().pixelColor(12, 12), QColor(0, 0xFF, 0));
  led.SetLedOn(false);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(led.grab().toImage().pixelColor(12, 12), QColor(0xFF, 0, 0));
}

TEST(Led, BevelsInShadowAndLight) {
  struct TCase {
    TdsLedShape Shape;
    TdsLedBevel Bevel;
    QPoint Point;
    QPalette::ColorRole Role;
  };
  // Lowered means shadow at the top left and light at the bottom right; raised swaps them and is
  // sampled one pixel further in, at 1 and 22. For triangles, the sampled edge is the flat side.
  const TCase cases[] = {
      {TdsLedShape::ltRectangle, TdsLedBevel::blLowered, {0, 0}, QPalette::Shadow},
      {TdsLedShape::ltRectangle, TdsLedBevel::blLowered, {23, 23}, QPalette::Light},
      {TdsLedShape::ltRectangle, TdsLedBevel::blRaised, {1, 1}, QPalette::Light},
      {TdsLedShape::ltRectangle, TdsLedBevel::blRaised, {22, 22}, QPalette::Shadow},
      {TdsLedShape::ltRectangle, TdsLedBevel::blBorder, {23, 23}, QPalette::Shadow},
      {TdsLedShape::ltTriangleTop, TdsLedBevel::blLowered, {12, 23}, QPalette::Light},  // the bottom edge
      {TdsLedShape::ltTriangleTop, TdsLedBevel::blRaised, {12, 23}, QPalette::Shadow},
      {TdsLedShape::ltTriangleRight, TdsLedBevel::blLowered, {23, 12}, QPalette::Light},  // the right edge
      {TdsLedShape::ltTriangleLeft, TdsLedBevel::blLowered, {0, 12}, QPalette::Shadow},   // the left edge
  };
  for (const TCase& c : cases) {
    TdsLed led;
    led.SetShape(c.Shape);
    led.SetBevel(c.Bevel);
    // The expected colour is read from the lamp's own palette, so the test doesn't depend on the
    // desktop theme.
    EXPECT_EQ(led.grab().toImage().pixel(c.Point), led.palette().color(c.Role).rgb())
        << static_cast<int>(c.Shape) << " " << static_cast<int>(c.Bevel);
  }
  // Owner-drawn: only the event paints.
  TdsLed led;
  led.Style = TdsLedStyle::lsOwnerDraw;
  QRect drawn;
  led.OnDrawLed = [&](const QRect& rect, QPainter& canvas) {
    drawn = rect;
    canvas.fillRect(rect, Qt::blue);
  };
  EXPECT_EQ(led.grab().toImage().pixelColor(12, 12), QColor(Qt::blue));
  // The handler is given the whole control, 24 by 24 pixels.
  EXPECT_EQ(drawn, QRect(0, 0, 24, 24));
}

// Clicks need a shown window, and the digit is looked up once in SetUp for use by the tests.
class SevenSegmentEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form, vel::testing::StateWaitMs));
    Digit = Form.findChild<TdsSevenSegmentDisplay*>("dsSevenSegmentDisplay1");
    ASSERT_NE(Digit, nullptr);
  }
  // The outline is computed for the digit's actual size, so the click lands in the middle of the
  // segment however the form lays the control out.
  void Click(TdsDisplaySegment segment) {
    const QPolygon polygon =
        TdsSevenSegmentDisplay::SegmentPolygon(segment, Digit->width(), Digit->height(), 4);
    QTest::mouseClick(Digit, Qt::LeftButton, {}, polygon.boundingRect().center());
  }
  // The point is switched by its own lamp, as the digit has no clickable outline for it.
  void ClickPoint() { QTest::mouseClick(Form.findChild<TdsLed*>("dsLed1"), Qt::LeftButton); }
  // A radio button reacts on its indicator and text only, so the centre of a button wider than its
  // label could miss; half the height from the left hits the indicator.
  void Choose(const char* format) {
    for (QRadioButton* button : Form.findChildren<QRadioButton*>())
      if (button->text() == format)  // on its round indicator
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
  }
  std::pair<QString, QString> Values() const {
    return {Form.findChild<QLineEdit*>("Edit1")->text(), Form.findChild<QLineEdit*>("Edit2")->text()};
  }

  Tfrm7SegDisplay Form;
  TdsSevenSegmentDisplay* Digit = nullptr;
};

TEST_F(SevenSegmentEditor, ClicksSwitchSegmentsAndThePoint) {
  using TValues = std::pair<QString, QString>;
  // The editor starts with everything lit, point included: 255, and its complement 0. The two
  // values add up to 255 in all the pairs below.
  EXPECT_EQ(Values(), TValues("255", "0"));
  Choose("HEX");
  EXPECT_EQ(Values(), TValues("0xFF", "0x00"));
  Choose("Decimal");

  // A lit segment goes off alone; the background between segments changes nothing.
  Click(tsTop);
  // The expected set has no point although the point is still on: the digit doesn't hold it.
  EXPECT_EQ(Digit->Segments(), TdsSevenSegmentDisplay::SegmentsOfValue(8) - TdsDisplaySegments{tsTop});
  EXPECT_EQ(Values(), TValues("254", "1"));
  QTest::mouseClick(Digit, Qt::LeftButton, {}, QPoint(56, 50));
  EXPECT_EQ(Values(), TValues("254", "1"));

  // The digit 1 without the point.
  for (TdsDisplaySegment segment : {tsUpperLeft, tsMiddle, tsLowerLeft, tsBottom}) Click(segment);
  ClickPoint();
  // Four segments and the point take 248 from 254, leaving 6; 255 - 6 = 249.
  EXPECT_EQ(Values(), TValues("6", "249"));
  Choose("HEX");
  EXPECT_EQ(Values(), TValues("0x06", "0xF9"));

  // The digit 0 with the point.
  for (TdsDisplaySegment segment : {tsTop, tsUpperLeft, tsLowerLeft, tsBottom}) Click(segment);
  ClickPoint();
  // The format chosen earlier still applies after further clicks. Everything but the middle
  // segment is lit: 255 - 64 = 191, or 0xBF.
  EXPECT_EQ(Values(), TValues("0xBF", "0x40"));
  Choose("Decimal");
  EXPECT_EQ(Values(), TValues("191", "64"));
  EXPECT_EQ(Digit->Segments(), TdsSevenSegmentDisplay::SegmentsOfValue(0));
}

}  // namespace
}  // namespace vel::ide
