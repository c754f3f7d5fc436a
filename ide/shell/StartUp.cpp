/*
 * Runs the program from the command line to its exit code. The single-instance decision comes
 * first, so a start that hands its parameters over ends without creating a window or needing a
 * display. Otherwise the splash, the main window and the socket for later starts are set up in
 * that order before the event loop runs.
 */
#include "ide/shell/StartUp.h"

#include <QApplication>
#include <QEventLoop>
#include <QLocale>
#include <QMessageBox>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ide/common/QtText.h"
#include "ide/common/Utils.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MenuHoverStyle.h"
#include "ide/shell/SingleInstance.h"
#include "ide/tools/SplashForm.h"

namespace vel::ide {

namespace {

// Numbers read and written by the IDE use "." whatever the user's regional settings.
void UsePointAsDecimalSeparator() {
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());
}

}  // namespace

int RunVelloran(int argc, char** argv) {
  // Copied before QApplication exists, since its constructor removes the options it recognises
  // from argv.
  const std::vector<std::string> params(argv + 1, argv + argc);
  TSingleInstance instance(InstanceName());
  const TInstanceStart start = EnsureSingleInstance(instance, params);
  if (start == TInstanceStart::HandedOver) return 0;

  QApplication app(argc, argv);
  if (start == TInstanceStart::NoAnswer) {
    const std::string text = NoAnswerText(instance);
    std::fprintf(stderr, "%s\n", text.c_str());
    QMessageBox::warning(nullptr, ToQ(GetProductTitle()), ToQ(text));
    return 1;
  }
  // Comes after the QApplication constructor, which on Unix sets the C locale from the environment
  // and would undo it.
  UsePointAsDecimalSeparator();
  UseMenuHoverStyle();
  QApplication::setApplicationName(ToQ(GetProductTitle()));
  const std::string exeFolder = FromQ(QCoreApplication::applicationDirPath()) + "/";
  auto splash = std::make_unique<TfrmSplash>(exeFolder);
  splash->Execute();
  // The splash fades in before the main window is made, as its module list runs on.
  while (splash->Renderer()->Fading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

  const std::unique_ptr<TfrmMain> frmMain = CreateMainWindow(exeFolder, params);
  frmMain->SetSplash(std::move(splash));
  // The handlers use the main window, so listening starts once it exists; a second start arriving
  // earlier keeps retrying its connection for a while.
  instance.Listen({.CopyData = [&frmMain](std::string_view data) { return frmMain->WMCopyData(data); },
                   .RestoreInstance = [&frmMain] { frmMain->WMRestoreInstance(); }});
  frmMain->show();
  return QApplication::exec();
}

}  // namespace vel::ide
