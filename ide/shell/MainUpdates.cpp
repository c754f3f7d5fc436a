/*
 * Adds the two Help actions and owns the windows behind them. Each update check replaces the
 * previous update window with a new one, set up from the program folder, the main window's update
 * address and the running program's version. The about window takes its links from the
 * configuration that TMainTools reads, and only one can exist at a time.
 */
#include "ide/shell/MainUpdates.h"

#include <QAction>
#include <QCoreApplication>
#include <QStandardPaths>
#include <string>
#include <vector>

#include "ide/common/QtText.h"
#include "ide/common/Utils.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainTools.h"
#include "ide/tools/AboutForm.h"
#include "ide/tools/UpdateForm.h"
#include "ide/tools/UpdateInfo.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// The address as shown: without its scheme.
std::string LinkText(const std::string& url) {
  const std::size_t scheme = url.find(':');
  std::string text = scheme == std::string::npos ? url : url.substr(scheme + 1);
  while (text.starts_with('/')) text.erase(0, 1);
  while (text.ends_with('/')) text.pop_back();
  return text;
}

TAboutLink AboutLink(std::string url) {
  // A braced list is evaluated from left to right, so LinkText reads the address before it is
  // moved away.
  return {LinkText(url), std::move(url)};
}

}  // namespace

TMainUpdates::TMainUpdates(TfrmMain& main) : FMain(main) {
  QAction* check = FMain.Actions().Add("actCheckForUpdate", "Check For Updates");
  connect(check, &QAction::triggered, this, [this] { CheckForUpdate(false); });
  QAction* about = FMain.Actions().Add("actAbout", "About");
  connect(about, &QAction::triggered, this, [this] { ShowAbout(); });

  const std::string settings = FMain.ExeFolder() + "Settings.ini";
  if (!FUpdate && FileExists(settings) &&
      SameText(TIniFile(ResolvePathCase(settings)).ReadString("frmOptions2", "cb_auto_updates_Checked", ""),
               "True"))
    CheckForUpdate(true);
}

// Defined here because the header only declares TfrmUpdate, and unique_ptr needs the complete type
// to delete it.
TMainUpdates::~TMainUpdates() = default;

TfrmAbout* TMainUpdates::AboutWindow() const {
  return FAbout.data();
}

void TMainUpdates::CheckForUpdate(bool automatic) {
  // The old window goes first, so two update windows never exist together.
  FUpdate.reset();
  const std::string exeFolder = FMain.ExeFolder();
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  FUpdate = std::make_unique<TfrmUpdate>(
      &FMain, automatic,
      TUpdateSetup{.ExeFolder = exeFolder,
                   .InfoUrl = FMain.UpdateUrl(),
                   .CaFile = ReadUpdateCaFile(exeFolder),
                   .StagingFolder = FromQ(data) + "/update/",
                   .ProgramVersion = GetFileVersionString(FromQ(QCoreApplication::applicationFilePath()))});
  // The user's work is saved or discarded before the installer replaces the program.
  FUpdate->OnQueryClose = [this] { return FMain.AskSaveWork(); };
  FUpdate->OnCloseProgram = [this] { FMain.close(); };
}

void TMainUpdates::ShowAbout() {
  if (FAbout) return;
  const TMainTools& tools = FMain.Tools();
  std::vector<TAboutLink> links{AboutLink(tools.WebPage("HomePage")),
                                AboutLink(tools.RegistryValue(TMainTools::VelloranKey, "Email")),
                                AboutLink(tools.WebPage("ForumPage"))};
  // The prefix is added after AboutLink made the shown text, so the user sees the bare address. An
  // empty address stays empty instead of turning into a lone "mailto:".
  if (!links[1].Url.empty()) links[1].Url = "mailto:" + links[1].Url;
  FAbout = new TfrmAbout(&FMain, FMain.ExeFolder(), std::move(links));
  FAbout->OpenLink = FMain.Tools().OpenDocument;
  FAbout->ShowAboutScreen();
}

}  // namespace vel::ide
