/*
 * Lets a TAlphaBlendForm do the drawing: Execute creates it, gives it the texts and renders twice,
 * and paintEvent hands it a painter. Until the first Execute there is no renderer and nothing is
 * painted.
 */
#include "ide/tools/SplashForm.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <utility>

#include "ide/tools/ScreenTexts.h"
#include "ide/tools/UpdateInfo.h"

namespace vel::ide {

TfrmSplash::TfrmSplash(std::string exeFolder)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FExeFolder(std::move(exeFolder)) {
  setObjectName("frmSplash");
  setWindowTitle("Velloran");
  setAccessibleName("Splash");
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::Execute() {
  if (!FRenderer) FRenderer = std::make_unique<TAlphaBlendForm>("SPLASH_SCREEN");
  FRenderer->ShowsModules = true;
  FRenderer->Texts = {{VersionLine(ReadVersionText(FExeFolder)), 463, 180, true},
                      {std::string(ScreenNotice), 493, 297, true}};
  FRenderer->Render(this, false);
  // Centres on the full screen area, using the widget's size as it is after the first Render.
  // Without a primary screen the position is left alone.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = rect();
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
  }
  FRenderer->Render(this, true);
}

void TfrmSplash::paintEvent(QPaintEvent*) {
  if (!FRenderer) return;
  QPainter painter(this);
  FRenderer->Paint(painter);
}

}  // namespace vel::ide
