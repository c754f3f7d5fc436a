// Help > Check For Updates, the automatic check at start and Help > About on the real main
// window, against an HTTPS update server on 127.0.0.1.
#include "ide/shell/MainUpdates.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "ide/common/tests/RecordingDialogs.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/tests/MenuPath.h"
#include "ide/tools/AboutForm.h"
#include "ide/tools/UpdateForm.h"
#include "ide/tools/tests/UpdateServer.h"
#include "platform/Text.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using testing::ChooseMenuItem;
using testing::TUpdateServer;
using testing::UpdateFixture;

// Drives the update check and the About window through the real Help menu, with a local server
// offering the update. Start publishes a package and a matching description, points the program's
// files at the server and creates the window, so it comes first in each test. Checked then waits
// for the check's answer, and Slide steps the form's animation by hand instead of waiting for its
// timer. The tests finish by clicking a button or key and looking at the windows, the server's
// request count or the file left by the installer.
std::string UpdatesFileText(const std::string& path) {
  std::string bytes;
  ReadFileBytes(path, bytes);
  return bytes;
}

class MainUpdates : public ::testing::Test {
 protected:
  // velloran 1.0.0.0 with its update address on the test server, whose CA settings.ini names;
  // the server offers `offered`.
  void Start(const std::string& offered, const std::string& settings = "") {
    Package = UpdatesFileText(UpdateFixture("installer.sh"));
    // Hash and size are taken from the same bytes the server hands out, so the description fits
    // the package even when the fixture script changes.
    const std::string sha =
        QCryptographicHash::hash(QByteArray::fromStdString(Package), QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    Server.Serve("/pkg/setup.run", Package);
    Server.Serve("/setup.inf", "[UPDATE]\r\nVersion=" + offered + "\r\nURL=" + Server.Url("/pkg/setup.run") +
                                   "\r\nSize=" + std::to_string(Package.size()) + "\r\nSHA256=" + sha +
                                   "\r\n");
    Folder.Write("UpdateVersion.ini",
                 "[COMPILER]\r\nname=Velloran\r\n[UPDATE_VERSION]\r\nversion=1.0.0.0\r\n"
                 "[UPDATE_URL]\r\nURL=" +
                     Server.Url("/setup.inf") + "\r\n");
    Folder.Write("settings.ini", "[Updates]\r\nCAFile=" + UpdateFixture("ca.pem") + "\r\n" + settings);
    // Created last, because an automatic check can begin with the window and needs the server's
    // answers and both ini files in place.
    Window = CreateMainWindow(Folder.Path());
    Window->show();
  }
  // Returns the form once its text is no longer the waiting message, whatever the result is. With
  // no form it records a failure and returns null, so callers assert on the result before using
  // it.
  TfrmUpdate* Checked() {
    TfrmUpdate* form = Window->Updates().UpdateWindow();
    EXPECT_NE(form, nullptr);
    if (form == nullptr) return nullptr;
    EXPECT_TRUE(
        vel::testing::WaitForState([form] { return form->MessageText() != "Checking for updates..."; }));
    return form;
  }
  // The limit of 1000 ticks turns an animation that never ends into a failed expectation later,
  // not a hanging test.
  static void Slide(TfrmUpdate& form) {
    for (int ticks = 0; form.Sliding() && ticks < 1000; ++ticks) form.Timer1Timer();
  }

  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  TUpdateServer Server;
  std::string Package;
  std::unique_ptr<TfrmMain> Window;
};

TEST_F(MainUpdates, CheckForUpdatesOffersTheNewerVersionAndASecondCheckFreesTheFirstWindow) {
  Start("7.0.0.0");
  EXPECT_EQ(Window->Updates().UpdateWindow(), nullptr);  // no automatic check asked for
  ChooseMenuItem(*Window, {"&Help", "Check For Updates"});
  // A QPointer turns null when its object is deleted, which is how the test sees that the second
  // check freed this form.
  QPointer<TfrmUpdate> first = Checked();
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first->MessageText(), "Update  v.7.0.0 is available.\r\nWould you like to download it?");
  Slide(*first);
  EXPECT_TRUE(first->isVisible());

  ChooseMenuItem(*Window, {"&Help", "Check For Updates"});
  EXPECT_TRUE(first.isNull());
  TfrmUpdate* second = Checked();
  ASSERT_NE(second, nullptr);
  Slide(*second);
  // No only hides the form: it stays the current update window, and the request count of 0 shows
  // that the package is not fetched before the user agrees.
  QTest::mouseClick(second->findChild<QPushButton*>("glowNoBtn"), Qt::LeftButton);
  Slide(*second);
  EXPECT_TRUE(second->isHidden());
  EXPECT_EQ(Window->Updates().UpdateWindow(), second);
  EXPECT_EQ(Server.Requests("/pkg/setup.run"), 0);
}

TEST_F(MainUpdates, TheAutomaticCheckAtStartShowsNothingWhenUpToDate) {
  Start("1.0.0.0", "[frmOptions2]\r\ncb_auto_updates_Checked=true\r\n");
  TfrmUpdate* form = Checked();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->MessageText(), "Velloran is up to date.");
  EXPECT_FALSE(form->Sliding());
  EXPECT_TRUE(form->isHidden());
  EXPECT_FALSE(form->TrayIconShown());
}

TEST_F(MainUpdates, YesRunsTheInstallerWithTheProgramFolderAndClosesVelloran) {
  Start("7.0.0.0");
  ChooseMenuItem(*Window, {"&Help", "Check For Updates"});
  TfrmUpdate* form = Checked();
  ASSERT_NE(form, nullptr);
  Slide(*form);
  QTest::mouseClick(form->findChild<QPushButton*>("glowYesBtn"), Qt::LeftButton);
  // Download and installer run after the click returns, so both results are polled. The file must
  // hold exactly the program folder's path, which shows that the installer was given it.
  EXPECT_TRUE(vel::testing::WaitForState([this] { return !Window->isVisible(); }));
  EXPECT_TRUE(vel::testing::WaitForState(
      [this] { return UpdatesFileText(Folder.Path() + "installed.txt") == Folder.Path(); }));
}

TEST_F(MainUpdates, AboutIsShownOnceAndClosedByEsc) {
  Start("1.0.0.0");
  ChooseMenuItem(*Window, {"&Help", "About"});
  QPointer<TfrmAbout> about = Window->Updates().AboutWindow();
  ASSERT_FALSE(about.isNull());
  ChooseMenuItem(*Window, {"&Help", "About"});
  EXPECT_EQ(Window->Updates().AboutWindow(), about.data());
  // Comparing the pointer alone would miss a second form created beside the first, so the children
  // are counted too.
  EXPECT_EQ(Window->findChildren<QWidget*>("frmAbout").size(), 1);
  EXPECT_EQ(about->Renderer()->Texts.front().Text, "VERSION 1.0.0 BETA");
  QTest::keyClick(about, Qt::Key_Escape);
  // The form is deleted some time after the key press, hence the wait. Once it is gone,
  // AboutWindow gives null and the menu can make a new one.
  EXPECT_TRUE(vel::testing::WaitForState([&about] { return about.isNull(); }));
  EXPECT_EQ(Window->Updates().AboutWindow(), nullptr);
  ChooseMenuItem(*Window, {"&Help", "About"});
  EXPECT_NE(Window->Updates().AboutWindow(), nullptr);
}

}  // namespace
}  // namespace vel::ide
