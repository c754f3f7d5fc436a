/*
 * Paints widgets with Qt onto small white images and compares them with stored PNG files. Rendered
 * supplies the image and the canvas and runs a paint function; ExpectLooksLike finds the stored
 * image by name and allows small differences at edges. Tests set a project kind, place the
 * widgets, lay out those whose size or parts depend on it, and then paint. The names passed to
 * ExpectLooksLike are file names, so renaming one needs its fixture renamed too.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "designer/canvas/Diagram.h"
#include "designer/canvas/PainterCanvas.h"
#include "designer/widgets/DgrAudio.h"
#include "designer/widgets/DgrBox.h"
#include "designer/widgets/DgrBoxRound.h"
#include "designer/widgets/DgrButton.h"
#include "designer/widgets/DgrButtonRound.h"
#include "designer/widgets/DgrCheckBox.h"
#include "designer/widgets/DgrCircle.h"
#include "designer/widgets/DgrCircleButton.h"
#include "designer/widgets/DgrEveButton.h"
#include "designer/widgets/DgrEveClock.h"
#include "designer/widgets/DgrEveDial.h"
#include "designer/widgets/DgrEveGradient.h"
#include "designer/widgets/DgrEveGauge.h"
#include "designer/widgets/DgrEveKeys.h"
#include "designer/widgets/DgrEveProgressBar.h"
#include "designer/widgets/DgrEveScreenSaver.h"
#include "designer/widgets/DgrEveSketch.h"
#include "designer/widgets/DgrEveSpinner.h"
#include "designer/widgets/DgrEveText.h"
#include "designer/widgets/DgrEveToggle.h"
#include "designer/widgets/DgrImage.h"
#include "designer/widgets/DgrLabel.h"
#include "designer/widgets/DgrLine.h"
#include "designer/widgets/DgrPolygon.h"
#include "designer/widgets/DgrProgressBar.h"
#include "designer/widgets/DgrRadioButton.h"
#include "designer/widgets/DgrScrollBar.h"
#include "designer/widgets/DgrSlider.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::TProjectKindScope;

// The path is joined from adjacent literals at compile time, so VEL_SOURCE_DIR has to be defined
// as a string literal.
const std::string ImageFixtures = VEL_SOURCE_DIR "/designer/widgets/tests/fixtures/";

// The painting on a white image of the size.
QImage Rendered(QSize size, const std::function<void(TCanvas&)>& paint) {
  QImage image(size, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so it must be filled before anything is painted.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  TPainterCanvas canvas(painter);
  paint(canvas);
  return image;
}

// Compares with the reviewed image of the name; VEL_UPDATE_FIXTURES=1 writes it instead. Edges
// may differ a little between Qt versions: a pixel counts as different when a channel is off by
// more than 24, and at most 1% of the pixels may be.
void ExpectLooksLike(const QImage& image, const std::string& name) {
  const QString path = QString::fromStdString(ImageFixtures + name + ".png");
  // The variable's presence counts, not its value, so even 0 rewrites the fixtures. The comparison
  // still runs afterwards, against the file just written.
  if (std::getenv("VEL_UPDATE_FIXTURES") != nullptr) {
    ASSERT_TRUE(image.save(path));
  }
  const QImage reviewed = QImage(path).convertToFormat(QImage::Format_RGB32);
  // A fixture that is absent or unreadable loads as an empty image and fails here, before pixels
  // are read. The assertion leaves this function but not the calling test, so the test's remaining
  // images are still compared.
  ASSERT_EQ(reviewed.size(), image.size()) << name;
  int different = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb a = image.pixel(x, y);
      const QRgb b = reviewed.pixel(x, y);
      // One channel is enough to make a pixel count, and a difference of exactly 24 still passes.
      if (std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24 ||
          std::abs(qBlue(a) - qBlue(b)) > 24)
        ++different;
    }
  // The limit is a whole number, rounded down: an image of 80 by 70 has 5600 pixels and allows 56
  // to differ.
  EXPECT_LE(different, image.width() * image.height() / 100) << name;
}

TEST(WidgetImages, EachWidgetLooksAsReviewed) {
  // In a TFT-library project the box is painted with its default gradient, so this image covers
  // gradient fills too.
  TProjectKindScope kind(false);
  const QSize size(80, 70);
  TDgrBox box;
  box.SetBounds(10, 10, 60, 40);
  ExpectLooksLike(Rendered(size, [&](TCanvas& c) { box.Paint(c); }), "TDgrBox");
  TDgrBoxRound round;
  round.SetBounds(10, 10, 60, 40);
  round.SetCornerRadius(10);
  round.FillGradient.Direction = TGradientKind::grLeftRight;
  ExpectLooksLike(Rendered(size, [&](TCanvas& c) { round.Paint(c); }), "TDgrBoxRound");
  TDgrCircle circle;
  circle.SetBounds(15, 10, 50, 50);
  ExpectLooksLike(Rendered(size, [&](TCanvas& c) { circle.Paint(c); }), "TDgrCircle");
  TDgrLine line;
  // A line is placed by its two end points and not by SetBounds; this one rises from the lower
  // left to the upper right.
  line.SetPoint(0, {10, 60});
  line.SetPoint(1, {70, 10});
  line.SetPenWidth(3);
  ExpectLooksLike(Rendered(size, [&](TCanvas& c) { line.Paint(c); }), "TDgrLine");
  TDgrPolygon polygon;
  polygon.SetBounds(10, 5, 60, 60);
  ExpectLooksLike(Rendered(size, [&](TCanvas& c) { polygon.Paint(c); }), "TDgrPolygon");
  TDgrAudio audio;
  audio.SetBounds(25, 20, 30, 30);
  ExpectLooksLike(Rendered(size, [&](TCanvas& c) { audio.Paint(c); }), "TDgrAudio");
}

TEST(WidgetImages, TextWidgetsLookAsReviewed) {
  // No fake measurer is installed here, so the captions are laid out with the measurer already in
  // place. LayOut runs after the bounds, caption and font size are set and before Paint, so that
  // the painting reflects them.
  TProjectKindScope kind(false);
  const QSize size(80, 70);
  TDgrButton button;
  button.SetBounds(10, 20, 60, 30);
  button.SetCaption("OK");
  button.LayOut();
  ExpectLooksLike(Rendered(size, [&](TCanvas& c) { button.Paint(c); }), "TDgrButton");
  TDgrLabel label;
  label.SetBounds(10, 20, 60, 30);
  label.SetFontSize(12);
  label.LayOut();
  ExpectLooksLike(Rendered(size, [&](TCanvas& c) { label.Paint(c); }), "TDgrLabel");
  TDgrCheckBox checkBox;
  checkBox.SetBounds(10, 25, 50, 20);
  checkBox.LayOut();
  ExpectLooksLike(Rendered(size, [&](TCanvas& c) { checkBox.Paint(c); }), "TDgrCheckBox");
  TDgrRadioButton radio;
  radio.SetBounds(10, 25, 50, 20);
  radio.LayOut();
  ExpectLooksLike(Rendered(size, [&](TCanvas& c) { radio.Paint(c); }), "TDgrRadioButton");
}

TEST(WidgetImages, ProgressBarLooksAsReviewed) {
  TProjectKindScope kind(false);
  TDgrProgressBar smooth;
  smooth.SetBounds(10, 8, 100, 24);
  smooth.SetCornerRadius(6);
  smooth.SetPosition(60);
  smooth.LayOut();
  TDgrProgressBar segments;
  segments.SetBounds(10, 40, 100, 24);
  // The second bar turns off the rounded shape, smooth filling, gradient and percentage, so one
  // image covers both extremes. It starts at 40, below the first bar, which ends at 32.
  segments.SetRounded(false);
  segments.SetSmooth(false);
  segments.SetGradientEnabled(false);
  segments.SetShowPercentage(false);
  segments.SetPosition(45);
  segments.LayOut();
  ExpectLooksLike(Rendered(QSize(120, 72),
                           [&](TCanvas& c) {
                             smooth.Paint(c);
                             segments.Paint(c);
                           }),
                  "TDgrProgressBar");
}

TEST(WidgetImages, RoundButtonsLookAsReviewed) {
  TProjectKindScope kind(false);
  TDgrCircleButton circle;
  circle.SetBounds(5, 5, 60, 60);
  circle.SetCaption("OK");
  circle.LayOut();
  // The circle button ends at 65 and this one starts at 75, so the two share an image without
  // overlapping.
  TDgrButtonRound round;
  round.SetBounds(75, 20, 70, 30);
  round.SetCornerRadius(8);
  round.SetCaption("Start");
  round.LayOut();
  ExpectLooksLike(Rendered(QSize(150, 70),
                           [&](TCanvas& c) {
                             circle.Paint(c);
                             round.Paint(c);
                           }),
                  "TDgrRoundButtons");
}

TEST(WidgetImages, ImageLooksAsReviewed) {
  TProjectKindScope kind(true);
  TDgrImage plain;
  plain.SetBounds(5, 5, 89, 89);
  TDgrImage tinted;
  tinted.SetBounds(100, 5, 89, 89);
  // Both images have the same size and differ in tint and angle, so the left one serves as the
  // plain reference.
  tinted.SetBlendColor(0x0000FF);
  tinted.SetAngle(30);
  ExpectLooksLike(Rendered(QSize(200, 100),
                           [&](TCanvas& c) {
                             plain.Paint(c);
                             tinted.Paint(c);
                           }),
                  "TDgrImage");
}

TEST(WidgetImages, EveBarsLookAsReviewed) {
  TProjectKindScope kind(true);
  const QSize size(120, 90);
  TDgrEveSlider slider;
  slider.SetBounds(10, 15, 80, 8);
  slider.SetValue(40);
  TDgrEveScrollBar bar;
  bar.SetBounds(10, 45, 80, 8);
  bar.SetValue(30);
  TDgrEveSlider upright;
  // Being taller than wide, this slider is painted turned by a quarter, which adds that path to
  // the image.
  upright.SetBounds(104, 10, 8, 50);
  upright.SetValue(70);
  TDgrEveProgressBar progress;
  progress.SetBounds(10, 72, 80, 8);
  progress.SetValue(60);
  // Captures the widgets by reference, so the second rendering shows the Flat values set in
  // between.
  const auto paintAll = [&](TCanvas& c) {
    slider.Paint(c);
    bar.Paint(c);
    upright.Paint(c);
    progress.Paint(c);
  };
  ExpectLooksLike(Rendered(size, paintAll), "TDgrEveBars");
  // The list needs its type spelled out, because pointers to a slider and to a scroll bar have no
  // common type that could be deduced. Flat is written directly, and the next rendering picks it
  // up.
  for (TDgrEveBar<TDgrWidget>* w : std::initializer_list<TDgrEveBar<TDgrWidget>*>{&slider, &bar, &upright})
    w->Flat = true;
  progress.Flat = true;
  ExpectLooksLike(Rendered(size, paintAll), "TDgrEveBarsFlat");
}

TEST(WidgetImages, ScreenOfWidgetsLooksAsReviewed) {
  TProjectKindScope kind(true);
  TatDiagram diagram;
  // Sets the bounds while the caller's pointer still owns the widget, then moves it into the
  // diagram. Being generic, it takes a unique_ptr to any widget class with SetBounds.
  const auto add = [&](auto widget, QRectF r) {
    widget->SetBounds(r.left(), r.top(), r.width(), r.height());
    return diagram.AddObject(std::move(widget));
  };
  auto box = std::make_unique<TDgrBox>();
  box->Color = 0x3080F0;
  add(std::move(box), QRectF(20, 20, 120, 60));
  auto round = std::make_unique<TDgrBoxRound>();
  round->SetCornerRadius(12);
  // A rounded box in an EVE project fills with a solid colour by default, so the gradient has to
  // be switched on here.
  round->FillGradient.Visible = true;
  round->FillGradient.Direction = TGradientKind::grTopBottom;
  round->FillGradient.StartColor = 0xFFFFFF;
  round->FillGradient.EndColor = 0x208020;
  add(std::move(round), QRectF(160, 20, 120, 60));
  auto circle = std::make_unique<TDgrCircle>();
  circle->Color = 0x2020C0;
  circle->Transparency = 30;
  add(std::move(circle), QRectF(300, 20, 60, 60));
  auto line = std::make_unique<TDgrLine>();
  line->SetPoint(0, {20, 110});
  line->SetPoint(1, {360, 110});
  line->SetPenWidth(2);
  // The line bypasses the helper, since its end points already place it and the helper would set
  // bounds over them.
  diagram.AddObject(std::move(line));
  auto polygon = std::make_unique<TDgrPolygon>();
  polygon->Color = 0x00C0C0;
  add(std::move(polygon), QRectF(20, 130, 70, 70));
  add(std::make_unique<TDgrAudio>(), QRectF(120, 150, 30, 30));
  // Paints through the diagram and not widget by widget, so this image also covers how the diagram
  // paints its objects.
  const QImage image = Rendered(QSize(380, 220), [&](TCanvas& c) { diagram.PaintObjects(c); });
  ExpectLooksLike(image, "Screen");
}

// Each EVE text widget raised (or off) at the top and flat (or on) below it.
TEST(WidgetImages, EveTextWidgetsLookAsReviewed) {
  TProjectKindScope kind(true);
  const QSize size(130, 80);
  // Runs switchLook after the upper widget is painted and before the lower one is laid out, so the
  // lower layout already uses the changed settings. The paint function runs inside Rendered,
  // before the captured references can expire.
  const auto both = [&](auto& upper, auto& lower, const std::function<void()>& switchLook) {
    return Rendered(size, [&](TCanvas& c) {
      upper.LayOut();
      upper.Paint(c);
      switchLook();
      lower.LayOut();
      lower.Paint(c);
    });
  };
  TDgrEveButton button;
  button.SetBounds(10, 8, 110, 28);
  TDgrEveButton flatButton;
  flatButton.SetBounds(10, 44, 110, 28);
  ExpectLooksLike(both(button, flatButton, [&] { flatButton.SetFlat(true); }), "TDgrEveButton");
  TDgrEveToggle toggle;
  toggle.SetBounds(10, 12, 70, 15);
  TDgrEveToggle on;
  on.SetBounds(10, 48, 70, 15);
  ExpectLooksLike(both(toggle, on, [&] { on.SetState(true); }), "TDgrEveToggle");
  TDgrEveKeys keys;
  keys.SetBounds(5, 10, 120, 24);
  TDgrEveKeys flatKeys;
  flatKeys.SetBounds(5, 46, 120, 24);
  ExpectLooksLike(both(keys, flatKeys, [&] { flatKeys.SetFlat(true); }), "TDgrEveKeys");
  TDgrEveText text;
  text.SetBounds(20, 10, 40, 16);
  TDgrEveNumber number;
  number.SetBounds(20, 46, 40, 16);
  // Length 4 pads the digits without counting the sign, so the number is shown as -0042.
  ExpectLooksLike(both(text, number, [&] { number.SetLength(4), number.SetValue(-42); }), "TDgrEveText");
}

TEST(WidgetImages, EveRoundWidgetsLookAsReviewed) {
  TProjectKindScope kind(true);
  const QSize size(80, 80);
  TDgrEveGauge gauge;
  gauge.SetBounds(5, 5, 70, 70);
  gauge.SetValue(65);
  TDgrEveDial dial;
  dial.SetBounds(5, 5, 70, 70);
  dial.SetValue(10000);
  TDgrEveClock clock;
  clock.SetBounds(5, 5, 70, 70);
  // The same three widgets are painted in both looks, and the suffix keeps their six images apart.
  for (const bool flat : {false, true}) {
    const std::string look = flat ? "Flat" : "Raised";
    gauge.Flat = dial.Flat = clock.Flat = flat;
    ExpectLooksLike(Rendered(size, [&](TCanvas& c) { gauge.Paint(c); }), "TDgrEveGauge" + look);
    ExpectLooksLike(Rendered(size, [&](TCanvas& c) { dial.Paint(c); }), "TDgrEveDial" + look);
    ExpectLooksLike(Rendered(size, [&](TCanvas& c) { clock.Paint(c); }), "TDgrEveClock" + look);
  }
  TDgrEveSketch sketch;
  sketch.SetBounds(10, 20, 60, 40);
  ExpectLooksLike(Rendered(size, [&](TCanvas& c) { sketch.Paint(c); }), "TDgrEveSketch");
  // Each spinner style at b = 64, laid out without a board.
  TDgrEveSpinner spinner;
  spinner.DispHeight = 256;
  for (TSpinnerStyle style : {TSpinnerStyle::_ssCircleDots, TSpinnerStyle::_ssLineDots,
                              TSpinnerStyle::_ssRotatingClock, TSpinnerStyle::_ssOrbitingDots}) {
    // Each style is laid out anew before painting. The position is set after LayOut in each pass,
    // so the layout cannot have the last word on it.
    spinner.SetStyle(style);
    spinner.LayOut();
    spinner.SetLeft(8);
    spinner.SetTop(8);
    // The file name ends in the numeric value of the style, so reordering the enum would compare a
    // style with another one's image.
    ExpectLooksLike(Rendered(QSize(100, 80), [&](TCanvas& c) { spinner.Paint(c); }),
                    "TDgrEveSpinner" + std::to_string(static_cast<int>(style)));
  }
}

TEST(WidgetImages, GradientAndScreenSaverLookAsReviewed) {
  TProjectKindScope kind(true);
  TDgrEveGradient gradient;
  gradient.SetBounds(10, 20, 80, 40);
  // The gradient is laid out after its bounds are set, as the painting follows the layout.
  gradient.LayOut();
  ExpectLooksLike(Rendered(QSize(100, 80), [&](TCanvas& c) { gradient.Paint(c); }), "TDgrEveGradient");
  TDgrEveScreenSaver saver;
  // The screen saver gets a position but no size, so the image also shows the size it takes by
  // itself.
  saver.SetLeft(5);
  saver.SetTop(5);
  saver.SetBlendColor(0x0000FF);
  ExpectLooksLike(Rendered(QSize(100, 100), [&](TCanvas& c) { saver.Paint(c); }), "TDgrEveScreenSaver");
}

}  // namespace
}  // namespace vel::designer
