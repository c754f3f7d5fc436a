#include "ide/shell/StartUp.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QSplashScreen>
#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "ide/common/QtText.h"
#include "ide/common/Utils.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MenuHoverStyle.h"
#include "ide/shell/SingleInstance.h"
#include "ide/tools/UpdateInfo.h"

namespace vel::ide {

namespace {

// Numbers read and written by the IDE use "." whatever the user's regional settings.
void UsePointAsDecimalSeparator() {
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());
}

QSplashScreen* ShowSplash(const std::string& versionText) {
  QPixmap picture(420, 200);
  picture.fill(QColor(0x20, 0x2A, 0x44));
  QPainter painter(&picture);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPointSize(28);
  painter.setFont(font);
  painter.drawText(picture.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, ToQ(GetProductTitle()));
  font.setPointSize(10);
  painter.setFont(font);
  painter.drawText(picture.rect().adjusted(0, 80, 0, 0), Qt::AlignCenter, ToQ("v. " + versionText));
  painter.end();
  auto* splash = new QSplashScreen(picture);
  splash->show();
  return splash;
}

}  // namespace

int RunVelloran(int argc, char** argv) {
  const std::vector<std::string> params(argv + 1, argv + argc);
  TSingleInstance instance(InstanceName());
  if (!EnsureSingleInstance(instance, params)) return 0;

  QApplication app(argc, argv);
  UsePointAsDecimalSeparator();
  UseMenuHoverStyle();
  QApplication::setApplicationName(ToQ(GetProductTitle()));
  const std::string exeFolder = FromQ(QCoreApplication::applicationDirPath()) + "/";
  QSplashScreen* splash = ShowSplash(ReadVersionText(exeFolder));

  const std::unique_ptr<TfrmMain> frmMain = CreateMainWindow(exeFolder, params);
  frmMain->SetSplash(splash);
  instance.Listen({.CopyData = [&frmMain](std::string_view data) { return frmMain->WMCopyData(data); },
                   .RestoreInstance = [&frmMain] { frmMain->WMRestoreInstance(); }});
  frmMain->show();
  return QApplication::exec();
}

}  // namespace vel::ide
