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
#include "designer/widgets/DgrCheckBox.h"
#include "designer/widgets/DgrCircle.h"
#include "designer/widgets/DgrEveClock.h"
#include "designer/widgets/DgrEveDial.h"
#include "designer/widgets/DgrEveGauge.h"
#include "designer/widgets/DgrEveSketch.h"
#include "designer/widgets/DgrEveSpinner.h"
#include "designer/widgets/DgrLabel.h"
#include "designer/widgets/DgrLine.h"
#include "designer/widgets/DgrPolygon.h"
#include "designer/widgets/DgrRadioButton.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::TProjectKindScope;

const std::string ImageFixtures = VEL_SOURCE_DIR "/designer/widgets/tests/fixtures/";

// The painting on a white image of the size.
QImage Rendered(QSize size, const std::function<void(TCanvas&)>& paint) {
  QImage image(size, QImage::Format_RGB32);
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
  if (std::getenv("VEL_UPDATE_FIXTURES") != nullptr) {
    ASSERT_TRUE(image.save(path));
  }
  const QImage reviewed = QImage(path).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(reviewed.size(), image.size()) << name;
  int different = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb a = image.pixel(x, y);
      const QRgb b = reviewed.pixel(x, y);
      if (std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24 ||
          std::abs(qBlue(a) - qBlue(b)) > 24)
        ++different;
    }
  EXPECT_LE(different, image.width() * image.height() / 100) << name;
}

TEST(WidgetImages, EachWidgetLooksAsReviewed) {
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

TEST(WidgetImages, ScreenOfWidgetsLooksAsReviewed) {
  TProjectKindScope kind(true);
  TatDiagram diagram;
  const auto add = [&](auto widget, QRectF r) {
    widget->SetBounds(r.left(), r.top(), r.width(), r.height());
    return diagram.AddObject(std::move(widget));
  };
  auto box = std::make_unique<TDgrBox>();
  box->Color = 0x3080F0;
  add(std::move(box), QRectF(20, 20, 120, 60));
  auto round = std::make_unique<TDgrBoxRound>();
  round->SetCornerRadius(12);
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
  diagram.AddObject(std::move(line));
  auto polygon = std::make_unique<TDgrPolygon>();
  polygon->Color = 0x00C0C0;
  add(std::move(polygon), QRectF(20, 130, 70, 70));
  add(std::make_unique<TDgrAudio>(), QRectF(120, 150, 30, 30));
  const QImage image = Rendered(QSize(380, 220), [&](TCanvas& c) { diagram.PaintObjects(c); });
  ExpectLooksLike(image, "Screen");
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
    spinner.SetStyle(style);
    spinner.LayOut();
    spinner.SetLeft(8);
    spinner.SetTop(8);
    ExpectLooksLike(Rendered(QSize(100, 80), [&](TCanvas& c) { spinner.Paint(c); }),
                    "TDgrEveSpinner" + std::to_string(static_cast<int>(style)));
  }
}

}  // namespace
}  // namespace vel::designer
