/*
 * Presents the update check as a small window that slides up from below the screen. The
 * constructor builds the window and starts the check on a worker thread; the result is queued back
 * to the GUI thread, where ShowResult chooses the message, the buttons and whether to slide in.
 * Yes starts a second worker that downloads the package, and a finished download launches it and
 * asks the program to close. No slides the window out and interrupts a worker that still runs. The
 * wait cursor and the tray icon outlast single methods, so the paths that end the work must remove
 * them.
 */
#include "ide/tools/UpdateForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdint>
#include <utility>

#include "ide/common/QtText.h"
#include "ide/common/Utils.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr int FormWidth = 343;
constexpr int FormHeight = 150;
constexpr int SlideIntervalMs = 10;
constexpr int SlideStep = 5;
constexpr std::size_t WrapColumn = 40;

// The low byte is red and the third byte blue: 0x00FF8000 gives "#0080ff".
QString UpdateColourName(uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF))
      .name();
}

QRect UpdateArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

bool IsWrapBreak(char c) {
  return c == ' ' || c == '\t' || c == '-';
}

}  // namespace

// Copies the text line by line from `lineStart`, remembering the last place where a break is
// allowed. With maxCol 8, "one two three" reaches the limit just after the second blank and
// becomes "one two ", CR LF, "three"; the blank stays at the end of its line. A word longer than
// maxCol is not cut but runs on to the next break.
std::string WrapText(std::string_view text, std::size_t maxCol) {
  std::string result;
  std::size_t lineStart = 0;
  std::size_t lastBreak = std::string_view::npos;
  std::size_t i = 0;
  while (i < text.size()) {
    // A line end in the text is copied with its line, and counting starts afresh after it.
    if (text.substr(i, 2) == "\r\n") {
      result.append(text.substr(lineStart, i + 2 - lineStart));
      i += 2;
      lineStart = i;
      lastBreak = std::string_view::npos;
      continue;
    }
    if (IsWrapBreak(text[i])) lastBreak = i;
    ++i;
    // The last test keeps a text that ends exactly at the limit on one line.
    if (i - lineStart >= maxCol && lastBreak != std::string_view::npos && lastBreak > lineStart &&
        i < text.size()) {
      result.append(text.substr(lineStart, lastBreak + 1 - lineStart));
      std::size_t next = lastBreak + 1;
      while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
      // No line end is added when only blanks were left or when the text's own CR LF follows,
      // which would otherwise produce an empty line.
      if (next < text.size() && text.substr(next, 2) != "\r\n") result.append("\r\n");
      i = lineStart = next;
      lastBreak = std::string_view::npos;
    }
  }
  result.append(text.substr(lineStart));
  return result;
}

TfrmUpdate::TfrmUpdate(QWidget* owner, bool automatic, TUpdateSetup setup)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      FAutomatic(automatic),
      FSetup(std::move(setup)) {
  FormCreate();
}

// The worker's routine holds `this`, so the thread is interrupted and waited for before any member
// goes away. SetBusy(false) gives back the application-wide wait cursor if work was still under
// way.
TfrmUpdate::~TfrmUpdate() {
  RemoveTrayIcon();
  SetBusy(false);
  if (FThread) {
    FThread->requestInterruption();
    FThread->wait();
  }
}

void TfrmUpdate::FormCreate() {
  setObjectName("frmUpdate");
  setWindowTitle("Update Software");
  setFixedSize(FormWidth, FormHeight);
  // Has to come before the title label, which shows FName.
  const TInstalledVersion installed =
      ReadInstalledVersion(FSetup.ExeFolder, GetProductTitle(), FSetup.ProgramVersion);
  FName = installed.Name;
  FInstalledVersion = installed.Version;

  uint32_t dark = 0;
  uint32_t light = 0;
  GetThemeColors(dark, light);
  auto* title = new QWidget(this);
  title->setObjectName("pnlTitle");
  title->setAttribute(Qt::WA_StyledBackground);
  FTitleLbl = new QLabel(ToQ(FName), title);
  FCloseBtn = new QPushButton("X", title);
  FCloseBtn->setObjectName("btnClose");
  FCloseBtn->setAccessibleName("X");
  auto* titleRow = new QHBoxLayout(title);
  titleRow->setContentsMargins(8, 2, 2, 2);
  titleRow->addWidget(FTitleLbl, 1);
  titleRow->addWidget(FCloseBtn);
  FMessageLbl = new QLabel(this);
  FMessageLbl->setObjectName("lblMessage");
  FMessageLbl->setAlignment(Qt::AlignCenter);
  FYesBtn = new QPushButton("Yes", this);
  FYesBtn->setObjectName("glowYesBtn");
  FNoBtn = new QPushButton("No", this);
  FNoBtn->setObjectName("glowNoBtn");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FYesBtn);
  buttons->addWidget(FNoBtn);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  layout->addWidget(title);
  layout->addWidget(FMessageLbl, 1);
  layout->addLayout(buttons);
  const QString darkName = UpdateColourName(dark);
  const QString lightName = UpdateColourName(light);
  setStyleSheet(QString("#frmUpdate { background: white; border: 1px solid %1; }"
                        "#pnlTitle { background: %1; } #pnlTitle QLabel { color: white; font-weight: bold; }"
                        "#lblMessage { color: %1; }"
                        "QPushButton { background: %2; color: white; border: none; padding: 4px 16px; }"
                        "QPushButton:hover { background: %1; }")
                    .arg(darkName, lightName));
  SetMessage("Checking for updates...");
  ShowButtons(false);

  FTimer1 = new QTimer(this);
  FTimer1->setInterval(SlideIntervalMs);
  connect(FTimer1, &QTimer::timeout, this, &TfrmUpdate::Timer1Timer);
  connect(FYesBtn, &QPushButton::clicked, this, &TfrmUpdate::glowYesBtnClick);
  connect(FNoBtn, &QPushButton::clicked, this, &TfrmUpdate::glowNoBtnClick);
  connect(FCloseBtn, &QPushButton::clicked, this, &TfrmUpdate::glowNoBtnClick);

  const QRect area = UpdateArea();
  // QRect's right() and bottom() are the last pixels inside the area, hence the + 1. In a 1920 x
  // 1040 area at the origin the window waits at x 1577, y 1040, just below the visible part.
  move(area.right() + 1 - FormWidth, area.bottom() + 1);
  ShowTrayIcon();
  SetBusy(true);
  const std::string installedVersion = FInstalledVersion;
  StartWorker([installedVersion](TUpdateChecker& checker) { return checker.Check(installedVersion); });
}

// Runs `work` on a new thread and hands its result to ShowResult. The previous thread is waited
// for first, because replacing the pointer destroys it and a QThread must not be destroyed while
// running.
void TfrmUpdate::StartWorker(std::function<TUpdateResult(TUpdateChecker&)> work) {
  if (FThread) FThread->wait();
  FThread = std::make_unique<TUpdateThread>(
      [this, work = std::move(work), url = FSetup.InfoUrl, ca = FSetup.CaFile] {
        // The checker is created inside the routine so that its network objects and event loops
        // belong to the worker thread.
        TUpdateChecker checker(url, ca, [] { return QThread::currentThread()->isInterruptionRequested(); });
        const TUpdateResult result = work(checker);
        // An interrupted worker posts no result, so whoever interrupts it must restore the cursor.
        if (QThread::currentThread()->isInterruptionRequested()) return;
        // Queued, so ShowResult runs on the GUI thread, the only one that may touch widgets.
        QMetaObject::invokeMethod(
            this, [this, result] { ShowResult(result); }, Qt::QueuedConnection);
      });
  FThread->start();
}

void TfrmUpdate::ShowResult(const TUpdateResult& result) {
  SetBusy(false);
  FCloseBtn->show();
  switch (result.Outcome) {
    case TUpdateOutcome::Available:
      // Kept for glowYesBtnClick, which downloads exactly this release.
      FOffer = result.Info;
      SetMessage("Update  v." + FOffer.Version.substr(0, 5) +
                 " is available.\r\nWould you like to download it?");
      ShowButtons(true);
      SlideIn();
      return;
    case TUpdateOutcome::NoUpdate:
      SetMessage("Velloran is up to date.");
      ShowButtons(false);
      RemoveTrayIcon();
      // An automatic check that finds nothing new stays invisible; errors slide in for both kinds
      // of check.
      if (!FAutomatic) SlideIn();
      return;
    case TUpdateOutcome::NotOnline:
      SetMessage("No internet connection available.\r\nUpdating application is not possible.");
      break;
    case TUpdateOutcome::DownloadError:
      SetMessage("Download Error.\r\nServer connection problem.");
      break;
    case TUpdateOutcome::UpdateError:
      SetMessage("Update Error. Updating application is not possible.");
      break;
    case TUpdateOutcome::Downloaded:
      // The package gets the program folder as its only argument. If it cannot be started, the
      // program stays open and the error is shown.
      if (!QProcess::startDetached(ToQ(result.Package), {ToQ(FSetup.ExeFolder)})) {
        SetMessage("Update Error. Updating application is not possible.");
        break;
      }
      close();
      if (OnCloseProgram) OnCloseProgram();
      return;
  }
  ShowButtons(false);
  SlideIn();
}

// Keeps the text twice: the label gets plain LF line ends, while the "message" property holds the
// CR LF form that MessageText returns.
void TfrmUpdate::SetMessage(std::string_view text) {
  const std::string wrapped = WrapText(text, WrapColumn);
  FMessageLbl->setText(ToQ(StringReplaceAll(wrapped, "\r\n", "\n")));
  FMessageLbl->setProperty("message", ToQ(wrapped));
}

std::string TfrmUpdate::MessageText() const {
  return FromQ(FMessageLbl->property("message").toString());
}

void TfrmUpdate::ShowButtons(bool shown) {
  for (QPushButton* button : {FYesBtn, FNoBtn}) {
    button->setVisible(shown);
    button->setEnabled(shown);
  }
}

void TfrmUpdate::glowYesBtnClick() {
  // Asked before anything changes, so after a refusal the offer and its buttons are still there.
  if (OnQueryClose && !OnQueryClose()) return;
  RemoveTrayIcon();
  SetBusy(true);
  SetMessage("Downloading update files...\r\nUpdate process will close application.");
  // Without the close button and the Yes and No buttons the download cannot be dismissed from this
  // window; ShowResult shows the close button again.
  FCloseBtn->hide();
  ShowButtons(false);
  const TUpdateInfo offer = FOffer;
  const std::string folder = FSetup.StagingFolder;
  StartWorker([offer, folder](TUpdateChecker& checker) { return checker.Download(offer, folder); });
}

// Also serves the close button.
void TfrmUpdate::glowNoBtnClick() {
  SlideOut();
  if (FThread && FThread->isRunning()) {
    // A stopped check reports nothing: the cursor is restored here.
    FThread->requestInterruption();
    SetBusy(false);
  }
  RemoveTrayIcon();
}

void TfrmUpdate::SlideIn() {
  FSlideIn = true;
  FTimer1->start();
}

// Only the direction changes, so a window still sliding in turns round where it is.
void TfrmUpdate::SlideOut() {
  FSlideIn = false;
  FTimer1->start();
}

bool TfrmUpdate::Sliding() const {
  return FTimer1->isActive();
}

// Each tick stops the timer and restarts it only if another step is due, so Sliding() turns false
// once the end is reached. The one pixel moved up first makes a step 6 pixels upwards but 4
// downwards. From y 1040 towards 890, 25 ticks cover the 150 pixels and the 26th settles the
// window on 890.
void TfrmUpdate::Timer1Timer() {
  FTimer1->stop();
  move(x(), y() - 1);
  if (isHidden()) show();
  const QRect area = UpdateArea();
  if (FSlideIn) {
    const int line = area.bottom() + 1 - height();
    if (y() <= line) {
      move(x(), line);
      return;
    }
    move(x(), y() - SlideStep);
  } else {
    if (y() > area.bottom()) {
      hide();
      return;
    }
    move(x(), y() + SlideStep);
  }
  FTimer1->start();
}

void TfrmUpdate::ShowTrayIcon() {
  if (FTrayIcon != nullptr || !QSystemTrayIcon::isSystemTrayAvailable()) return;
  FTrayIcon = new QSystemTrayIcon(QApplication::windowIcon(), this);
  FTrayIcon->setToolTip("Velloran is checking for update...");
  FTrayIcon->show();
}

// Clearing the pointer makes repeated calls harmless and is what TrayIconShown reads.
void TfrmUpdate::RemoveTrayIcon() {
  delete FTrayIcon;
  FTrayIcon = nullptr;
}

// Qt stacks override cursors, so each set needs exactly one restore. Ignoring an unchanged state
// keeps them paired, however often callers pass the same value.
void TfrmUpdate::SetBusy(bool busy) {
  if (busy == FBusy) return;
  FBusy = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace vel::ide
