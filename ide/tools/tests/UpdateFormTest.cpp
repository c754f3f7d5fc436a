// The update notice against an HTTPS server on 127.0.0.1: each outcome of the check with its
// text, the slide, and Yes's download with its size and hash checks and the installer.
#include "ide/tools/UpdateForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTcpServer>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "ide/tools/tests/FileText.h"
#include "ide/tools/tests/UpdateServer.h"
#include "platform/Text.h"
#include "platform/tests/TempFolder.h"
#include "tests/support/StateWait.h"

namespace vel::ide {
namespace {

using testing::FileText;
using testing::TUpdateServer;
using testing::UpdateFixture;

// The tests let the update window fetch an info file from a local server, compare the version in
// it and act on the buttons. The server must have its answers before `Check` builds a window,
// because the check starts at once. The text below marks a check still under way, and any other
// text is its outcome. A result that is shown slides in by timer ticks, which `FinishSlide` calls
// directly, and only then do the tests look at position and visibility. `Folder` stands for the
// program's folder and also holds the staging folder, so files written there steer the check and
// show what was installed.
const std::string Checking = "Checking for updates...";

// The digest as lower-case hex digits, the form in which the info file announces it.
std::string Sha256Of(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

// Size and hash are given by the caller and not taken from a package, so a test can announce one
// thing and serve another.
std::string InfoFile(const std::string& version, const std::string& url, std::size_t size,
                     const std::string& sha) {
  return "[UPDATE]\r\nVersion=" + version + "\r\nDate=2026-12-01\r\nURL=" + url +
         "\r\nSize=" + std::to_string(size) + "\r\nSHA256=" + sha + "\r\n";
}

// The windows are locals of the tests, so they are destroyed before the server and the folder they
// use.
class UpdateFormTest : public ::testing::Test {
 protected:
  // Returns once the outcome is known, which may be while the window still slides. `CaFile` lets
  // the window accept the local server's certificate. The check runs in the background: right
  // after construction the window is hidden and still shows the first text.
  std::unique_ptr<TfrmUpdate> Check(bool automatic, const std::string& infoUrl) {
    auto form = std::make_unique<TfrmUpdate>(nullptr, automatic,
                                             TUpdateSetup{.ExeFolder = Folder.Path() + "/",
                                                          .InfoUrl = infoUrl,
                                                          .CaFile = UpdateFixture("ca.pem"),
                                                          .StagingFolder = Folder.Path() + "/staging/",
                                                          .ProgramVersion = "1.0.0.0"});
    EXPECT_EQ(form->MessageText(), Checking);
    EXPECT_TRUE(form->isHidden());
    EXPECT_TRUE(vel::testing::WaitForState([&] { return form->MessageText() != Checking; }));
    return form;
  }
  // The timer's ticks, without waiting for them.
  static void FinishSlide(TfrmUpdate& form) {
    // The limit of 1000 ticks turns a slide that does not end into a failed check and not a
    // hanging test.
    for (int ticks = 0; form.Sliding() && ticks < 1000; ++ticks) form.Timer1Timer();
    EXPECT_FALSE(form.Sliding());
  }
  static QPushButton* Button(TfrmUpdate& form, const char* name) {
    return form.findChild<QPushButton*>(name);
  }

  // Offers 7.0.0.0 whose package is served as `served`.
  std::unique_ptr<TfrmUpdate> Offer(const std::string& package, const std::string& served, int status = 200) {
    Server.Serve("/pkg/setup.run", served, status);
    // Size and hash describe `package`, while the server sends `served`; where the two differ, the
    // download must be refused.
    Server.Serve("/setup.inf",
                 InfoFile("7.0.0.0", Server.Url("/pkg/setup.run"), package.size(), Sha256Of(package)));
    auto form = Check(true, Server.Url("/setup.inf"));
    FinishSlide(*form);
    return form;
  }

  test::TTempFolder Folder;
  TUpdateServer Server;
};

TEST(UpdateText, WrapsAtFortyAfterBlanksTabsAndHyphens) {
  // In the first text "Update Error. Updating application is " takes 38 characters and "not "
  // would make 42, so the line breaks before it and keeps its blank. A line break already in the
  // text starts the count again. A word without a place to break stays whole, even beyond 40.
  const struct {
    const char* Text;
    const char* Wrapped;
  } cases[] = {
      {"Update Error. Updating application is not possible.",
       "Update Error. Updating application is \r\nnot possible."},
      {"No internet connection available.\r\nUpdating application is not possible.",
       "No internet connection available.\r\nUpdating application is not possible."},
      {"Update  v.7.0.0 is available.\r\nWould you like to download it?",
       "Update  v.7.0.0 is available.\r\nWould you like to download it?"},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa-bbbbbbbbbbbb",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa-\r\nbbbbbbbbbbbb"},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapText(c.Text, 40), c.Wrapped) << c.Text;
}

TEST_F(UpdateFormTest, ANewerVersionIsOfferedAtTheBottomRight) {
  // The package itself is not served, because the info file alone is enough for an offer.
  Server.Serve("/setup.inf", InfoFile("7.0.0.0", Server.Url("/pkg/setup.run"), 10, std::string(64, '0')));
  const auto form = Check(false, Server.Url("/setup.inf"));
  EXPECT_EQ(form->MessageText(), "Update  v.7.0.0 is available.\r\nWould you like to download it?");
  EXPECT_TRUE(form->Sliding());
  FinishSlide(*form);
  // The available area leaves out panels and docks, so the window must stop above them.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(form->frameGeometry().bottomRight(), area.bottomRight());
  EXPECT_EQ(form->size(), QSize(343, 150));
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(Button(*form, "glowYesBtn")->isVisible());
  EXPECT_TRUE(Button(*form, "glowNoBtn")->isEnabled());

  QTest::mouseClick(Button(*form, "glowNoBtn"), Qt::LeftButton);
  FinishSlide(*form);
  EXPECT_TRUE(form->isHidden());
  // After No the window has slid back below the usable area, and the package was not asked for.
  EXPECT_GT(form->y(), area.bottom());
  EXPECT_EQ(Server.Requests("/pkg/setup.run"), 0);
}

TEST_F(UpdateFormTest, XStopsACheckThatWaitsForTheServer) {
  QTcpServer silent;  // accepts, never answers
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  // Built here and not by `Check`, which would wait for an answer that does not come.
  auto form = std::make_unique<TfrmUpdate>(
      nullptr, false,
      TUpdateSetup{.ExeFolder = Folder.Path() + "/",
                   .InfoUrl = "https://127.0.0.1:" + std::to_string(silent.serverPort()) + "/setup.inf",
                   .CaFile = UpdateFixture("ca.pem"),
                   .StagingFolder = Folder.Path() + "/staging/",
                   .ProgramVersion = "1.0.0.0"});
  // The check shows its cursor for the whole application, so closing the window has to take it
  // back at once, although the server is still silent.
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  QTest::mouseClick(Button(*form, "btnClose"), Qt::LeftButton);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  form.reset();  // the stopped check ends with its window
}

TEST_F(UpdateFormTest, VersionsAreComparedNumberByNumber) {
  // Compared as text, 1.10 would come before 1.9; as numbers 10 is greater than 9, so the version
  // is offered.
  ASSERT_TRUE(WriteFileBytes(Folder / "UpdateVersion.ini", "[UPDATE_VERSION]\r\nversion=1.9.0.0\r\n"));
  Server.Serve("/setup.inf", InfoFile("1.10.0.0", Server.Url("/p"), 10, std::string(64, '0')));
  EXPECT_EQ(Check(true, Server.Url("/setup.inf"))->MessageText(),
            "Update  v.1.10. is available.\r\nWould you like to download it?");
}

TEST_F(UpdateFormTest, TheSameVersionSlidesInOnlyWhenAskedFor) {
  ASSERT_TRUE(WriteFileBytes(Folder / "UpdateVersion.ini", "[UPDATE_VERSION]\r\nversion=7.0.0.0\r\n"));
  Server.Serve("/setup.inf", InfoFile("7.0.0.0", Server.Url("/p"), 10, std::string(64, '0')));
  const auto manual = Check(false, Server.Url("/setup.inf"));
  EXPECT_EQ(manual->MessageText(), "Velloran is up to date.");
  FinishSlide(*manual);
  EXPECT_TRUE(manual->isVisible());
  EXPECT_FALSE(manual->TrayIconShown());

  // The automatic check reaches the same text but stays hidden, as nobody asked for it.
  const auto automatic = Check(true, Server.Url("/setup.inf"));
  EXPECT_EQ(automatic->MessageText(), "Velloran is up to date.");
  EXPECT_FALSE(automatic->Sliding());
  EXPECT_TRUE(automatic->isHidden());
  EXPECT_FALSE(automatic->TrayIconShown());
}

TEST_F(UpdateFormTest, FailuresOfTheCheckSlideInTheirMessage) {
  // A server whose certificate does not match what the window accepts.
  TUpdateServer stranger("other-server");
  stranger.Serve("/setup.inf", InfoFile("7.0.0.0", stranger.Url("/p"), 10, std::string(64, '0')));
  // The address is taken while the server runs. Once it is stopped, nothing listens on that port
  // and the connection is refused.
  TUpdateServer stopped;
  const std::string stoppedUrl = stopped.Url("/setup.inf");
  stopped.Stop();
  Server.Serve("/bad.inf", "<html>moved</html>");
  Server.Serve("/clear.inf", InfoFile("7.0.0.0", "http://127.0.0.1/p", 10, std::string(64, '0')));
  const std::string notOnline = "No internet connection available.\r\nUpdating application is not possible.";
  const std::string updateError = "Update Error. Updating application is \r\nnot possible.";
  const struct {
    std::string Url;
    std::string Message;
  } cases[] = {
      {stoppedUrl, notOnline},
      {stranger.Url("/setup.inf"), notOnline},
      {Server.Url("/missing.inf"), "Download Error.\r\nServer connection problem."},
      {Server.Url("/bad.inf"), updateError},
      {Server.Url("/clear.inf"), updateError},
      {"http://127.0.0.1:" + Server.Url("").substr(18) + "/setup.inf", updateError},
  };
  // Unlike "up to date", a failure is shown even after an automatic check.
  for (const auto& c : cases) {
    const auto form = Check(true, c.Url);
    EXPECT_EQ(form->MessageText(), c.Message) << c.Url;
    FinishSlide(*form);
    EXPECT_TRUE(form->isVisible()) << c.Url;
    EXPECT_TRUE(Button(*form, "btnClose")->isVisible());
    EXPECT_FALSE(Button(*form, "glowYesBtn")->isVisible());
  }
  // The connection ended at the certificate, before any request was sent.
  EXPECT_EQ(stranger.Requests("/setup.inf"), 0);
}

TEST_F(UpdateFormTest, YesInstallsOnlyAPackageOfTheAnnouncedSizeAndHash) {
  const std::string package = FileText(UpdateFixture("installer.sh"));
  ASSERT_FALSE(package.empty());
  // The first case has the right bytes but a failing status. The second keeps the announced size
  // and changes only the last byte, so only the hash can tell. The others are longer and shorter
  // than announced.
  const struct {
    std::string Served;
    int Status;
    std::string Message;
  } cases[] = {
      {package, 404, "Download Error.\r\nServer connection problem."},
      {package.substr(0, package.size() - 1) + "#", 200,
       "Update Error. Updating application is \r\nnot possible."},
      {package + "rm -rf \"$1\"\n", 200, "Update Error. Updating application is \r\nnot possible."},
      {package.substr(1), 200, "Update Error. Updating application is \r\nnot possible."},
  };
  for (const auto& c : cases) {
    const auto form = Offer(package, c.Served, c.Status);
    bool closed = false;
    // Closing is allowed, so only the checks of the download can keep the installer from running.
    form->OnQueryClose = [] { return true; };
    form->OnCloseProgram = [&closed] { closed = true; };
    QTest::mouseClick(Button(*form, "glowYesBtn"), Qt::LeftButton);
    // The text changes within the click, so the wait below cannot mistake the offer for the
    // result.
    EXPECT_EQ(form->MessageText(), "Downloading update files...\r\nUpdate process will close application.");
    EXPECT_TRUE(vel::testing::WaitForState([&] {
      return form->MessageText() != "Downloading update files...\r\nUpdate process will close application.";
    }));
    EXPECT_EQ(form->MessageText(), c.Message) << c.Served;
    EXPECT_FALSE(closed);
    EXPECT_TRUE(Button(*form, "btnClose")->isVisible());
  }
  // The installer script leaves this file when it runs, so its absence shows that none of the four
  // was started.
  EXPECT_FALSE(std::filesystem::exists(Folder / "installed.txt"));
  // A refused download does not stay in the staging folder either.
  EXPECT_FALSE(std::filesystem::exists(Folder / "staging/setup.run"));
}

TEST_F(UpdateFormTest, YesAsksFirstThenRunsTheCheckedInstallerWithTheProgramFolder) {
  const std::string package = FileText(UpdateFixture("installer.sh"));
  const auto form = Offer(package, package);
  int asked = 0;
  // While true, the program answers that it cannot close now.
  bool keep = true;
  bool closed = false;
  form->OnQueryClose = [&] {
    ++asked;
    return !keep;
  };
  form->OnCloseProgram = [&closed] { closed = true; };
  QTest::mouseClick(Button(*form, "glowYesBtn"), Qt::LeftButton);
  // The question comes before the download: after a refusal nothing was fetched, and Yes can be
  // pressed again.
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Button(*form, "glowYesBtn")->isVisible());
  EXPECT_EQ(Server.Requests("/pkg/setup.run"), 0);

  keep = false;
  QTest::mouseClick(Button(*form, "glowYesBtn"), Qt::LeftButton);
  // The program is told to close only after the download has passed its checks.
  EXPECT_TRUE(vel::testing::WaitForState([&] { return closed; }));
  EXPECT_FALSE(form->isVisible());
  // The installer is a process of its own, so its file may appear after the program was told to
  // close.
  EXPECT_TRUE(vel::testing::WaitForState([&] { return std::filesystem::exists(Folder / "installed.txt"); }));
  EXPECT_TRUE(
      vel::testing::WaitForState([&] { return FileText(Folder / "installed.txt") == Folder.Path() + "/"; }));
  // The staged file still equals the served package byte for byte after the installer has run.
  EXPECT_EQ(FileText(Folder / "staging/setup.run"), package);
}

}  // namespace
}  // namespace vel::ide
