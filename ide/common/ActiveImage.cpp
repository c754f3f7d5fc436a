/*
 * Unrolls a picture by growing the window over a label that has its full size from the start.
 * Showing the window starts the timer, and each tick adds height until the picture's height is
 * reached.
 */
#include "ide/common/ActiveImage.h"

#include <QLabel>
#include <QTimer>

namespace vel::ide {

namespace {

constexpr int Step = 10;
constexpr int IntervalMs = 10;

}  // namespace

// A tool-tip window: it takes no mouse from the text, which hides it when the mouse moves on.
TactiveImage::TactiveImage(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  FImage = new QLabel(this);
  FImage->setScaledContents(true);
  FTimer1 = new QTimer(this);
  FTimer1->setInterval(IntervalMs);
  connect(FTimer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  if (parent != nullptr) move(parent->geometry().center() - rect().center());
}

void TactiveImage::LoadPicture(const QPixmap& picture) {
  FPicture = picture;
  FImage->setPixmap(picture);
  FImage->setGeometry(0, 0, picture.width(), picture.height());
}

bool TactiveImage::Unrolling() const {
  return FTimer1->isActive();
}

void TactiveImage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FTimer1->start();
}

void TactiveImage::Timer1Timer() {
  // The last step is cut to fit: a 95-pixel picture grows from 0 to 90 in tens, then to 95, where
  // the timer stops.
  if (height() < FPicture.height() - Step) {
    resize(width(), height() + Step);
  } else {
    resize(width(), FPicture.height());
    FTimer1->stop();
  }
}

}  // namespace vel::ide
