// The update notice "Update Software": a small frameless window that slides in at the bottom
// right of the screen to report the update check, which runs once on its own thread, and offers
// to download and install a newer release.
#pragma once

#include <QThread>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "ide/tools/UpdateChecker.h"

class QLabel;
class QPushButton;
class QSystemTrayIcon;
class QTimer;

namespace vel::ide {

// Runs its routine once.
class TUpdateThread final : public QThread {
 public:
  explicit TUpdateThread(std::function<void()> routine) : FRoutine(std::move(routine)) {}

 protected:
  void run() override {
    if (!isInterruptionRequested() && FRoutine) FRoutine();
  }

 private:
  std::function<void()> FRoutine;
};

// What the main window tells the notice.
struct TUpdateSetup {
  std::string ExeFolder;      // the installer is given this folder
  std::string InfoUrl;        // the update information file
  std::string CaFile;         // an extra certificate authority, or empty
  std::string StagingFolder;  // where the package is downloaded, ending in "/"
  std::string ProgramVersion;
};

// Word-wraps at `maxCol` characters, breaking after blanks, tabs and hyphens; CR LF in the text
// starts a new line; lines are joined with CR LF.
std::string WrapText(std::string_view text, std::size_t maxCol);

class TfrmUpdate final : public QWidget {
 public:
  // Starts the check at once; the window stays hidden below the screen until it has something to show.
  TfrmUpdate(QWidget* owner, bool automatic, TUpdateSetup setup);
  ~TfrmUpdate() override;

  // Asked before the download; false keeps the program and the notice as they are.
  std::function<bool()> OnQueryClose;
  // The installer is running: the program closes.
  std::function<void()> OnCloseProgram;

  std::string MessageText() const;
  bool Sliding() const;
  bool TrayIconShown() const { return FTrayIcon != nullptr; }
  // One step of the slide (the timer's tick).
  void Timer1Timer();

 private:
  void FormCreate();
  void StartWorker(std::function<TUpdateResult(TUpdateChecker&)> work);
  void ShowResult(const TUpdateResult& result);
  void SetMessage(std::string_view text);
  void ShowButtons(bool shown);
  void SlideIn();
  void SlideOut();
  void ShowTrayIcon();
  void RemoveTrayIcon();
  void SetBusy(bool busy);
  void glowYesBtnClick();
  void glowNoBtnClick();

  const bool FAutomatic;
  const TUpdateSetup FSetup;
  std::string FName;
  std::string FInstalledVersion;
  TUpdateInfo FOffer;
  bool FSlideIn = true;
  bool FBusy = false;
  QLabel* FTitleLbl = nullptr;
  QLabel* FMessageLbl = nullptr;
  QPushButton* FCloseBtn = nullptr;
  QPushButton* FYesBtn = nullptr;
  QPushButton* FNoBtn = nullptr;
  QTimer* FTimer1 = nullptr;
  QSystemTrayIcon* FTrayIcon = nullptr;
  std::unique_ptr<TUpdateThread> FThread;
};

}  // namespace vel::ide
