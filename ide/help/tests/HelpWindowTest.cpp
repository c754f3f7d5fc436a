// The help window over the compiled help files the build makes: the five requests, the help file
// a request names against the application's, and missing or broken files.
#include <gtest/gtest.h>

#include <QTest>
#include <QTextBrowser>
#include <functional>
#include <string>

#include "ide/common/QtText.h"
#include "ide/common/tests/QtTestApp.h"
#include "ide/help/HelpWindow.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Both files are read from the build's output folder, so the help has to be built before these
// tests run.
const std::string AppHelp = std::string(VEL_BIN_DIR) + "/Help/Velloran.qch";
const std::string EepromHelp = std::string(VEL_BIN_DIR) + "/Help/EEPROM_editor.qch";

class HelpWindow : public ::testing::Test {
 protected:
  // Each test gets a new window with no engine; the first request loads the file.
  void SetUp() override { Help.ApplicationHelpFile = AppHelp; }
  std::string Page() const { return FromQ(Help.CurrentPage().fileName()); }
  // Finds the page view by the object name that the window's constructor gives it.
  std::string Shown() const { return FromQ(Help.findChild<QTextBrowser*>("HelpPage")->toPlainText()); }

  TfrmHelp Help;
};

TEST_F(HelpWindow, RequestsOpenTheirPages) {
  struct Case {
    const char* what;
    std::function<void(TfrmHelp&)> request;
    std::string page;
    std::string text;
  };
  // The order matters, as one window serves all the cases. The "named file" case switches to the
  // EEPROM help, the topic after it finds that file already loaded, and the last case has to
  // switch back to the application's file.
  const Case cases[] = {
      {"keyword", [](TfrmHelp& h) { h.ShowKeyword("Terminal"); }, "terminal.html", "serial port"},
      {"keyword in another case", [](TfrmHelp& h) { h.ShowKeyword("delay_MS"); }, "routines.html",
       "milliseconds"},
      {"keyword of a part of a page", [](TfrmHelp& h) { h.ShowKeyword("Delay_ms"); }, "routines.html",
       "milliseconds"},
      {"editor's keyword without a word", [](TfrmHelp& h) { h.ShowKeyword("keyboard shortcuts"); },
       "shortcuts.html", "Ctrl+Space"},
      {"topic", [](TfrmHelp& h) { h.ShowTopic("statistics.html"); }, "statistics.html", "call tree"},
      {"context number", [](TfrmHelp& h) { h.ShowContext(1234); }, "terminal.html", "serial port"},
      {"named file wins", [](TfrmHelp& h) { h.ShowContext(2000, EepromHelp); }, "eeprom.html", "Intel HEX"},
      {"named file's topic", [](TfrmHelp& h) { h.ShowTopic("eeprom.html", EepromHelp); }, "eeprom.html",
       "Intel HEX"},
      {"back to the application's file", [](TfrmHelp& h) { h.ShowKeyword("Vistel Settings"); },
       "designersettings.html", "display controller"},
  };
  for (const Case& c : cases) {
    c.request(Help);
    EXPECT_TRUE(Help.isVisible()) << c.what;
    EXPECT_EQ(Page(), c.page) << c.what;
    // The text check shows that the page was really read from the help file, and not just that its
    // address was set.
    EXPECT_NE(Shown().find(c.text), std::string::npos) << c.what << ": " << Shown();
  }
  EXPECT_EQ(Help.windowTitle(), "Help");
}

TEST_F(HelpWindow, UnknownKeywordOpensTheIndexAtIt) {
  Help.ShowKeyword("WordToStr");  // first request: the index beside the first page, not an empty one
  EXPECT_TRUE(Help.IndexShown());
  // The contents model is built in the background, so the first page may come after ShowKeyword
  // has returned; hence the wait instead of a plain comparison.
  QTRY_COMPARE_WITH_TIMEOUT(Help.CurrentPage().fileName(), QString("index.html"), vel::testing::StateWaitMs);
  // Gives the window a page, so the next unknown keyword takes the branch that does not ask for
  // the first contents page.
  Help.ShowKeyword("Terminal");
  Help.ShowKeyword("NoSuchWord");
  EXPECT_TRUE(Help.IndexShown());
  EXPECT_EQ(FromQ(Help.IndexText()), "NoSuchWord");
  EXPECT_EQ(Page(), "terminal.html");  // the page shown stays
}

TEST_F(HelpWindow, UnknownTopicOrContextShowsNothing) {
  // Both requests load the file successfully but find no page, so they return without presenting
  // the window.
  Help.ShowTopic("nosuchpage.html");
  Help.ShowContext(99999);
  EXPECT_FALSE(Help.isVisible());
}

TEST_F(HelpWindow, ContentsShowTheFirstPageAndCloseAllOrEscHide) {
  Help.ShowContents();
  EXPECT_TRUE(Help.ContentsShown());
  // Waits for the contents model. The text is checked afterwards, because before that the page can
  // still be empty.
  QTRY_COMPARE_WITH_TIMEOUT(Help.CurrentPage().fileName(), QString("index.html"), vel::testing::StateWaitMs);
  EXPECT_NE(Shown().find("Velloran Help"), std::string::npos);
  Help.CloseAll();
  EXPECT_FALSE(Help.isVisible());
  Help.ShowKeyword("Terminal");
  Help.activateWindow();
  // Qt delivers a window shortcut only in the active window, so the key must not be sent earlier.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Help, vel::testing::StateWaitMs));
  // The key goes to the page view, not to the window, to show that Esc works with the focus
  // inside.
  QTest::keyClick(Help.findChild<QTextBrowser*>("HelpPage"), Qt::Key_Escape);
  EXPECT_FALSE(Help.isVisible());
}

TEST_F(HelpWindow, MissingOrBrokenFilesDoNothing) {
  vel::testing::TScratchFolder folder;
  // This file exists, so ResolveHelpFile lets it through and Load has to refuse it. The missing
  // file already ends in ResolveHelpFile.
  folder.Write("broken.qch", "not a help file");
  const std::string missing = folder.Path() + "Help/Velloran.qch";
  const std::string broken = folder.Path() + "broken.qch";
  EXPECT_EQ(Help.ResolveHelpFile(missing), "");
  EXPECT_EQ(Help.ResolveHelpFile(""), AppHelp);
  EXPECT_EQ(Help.ResolveHelpFile(EepromHelp), EepromHelp);
  for (const std::string& app : {missing, broken}) {
    Help.ApplicationHelpFile = app;
    Help.ShowKeyword("Terminal");
    Help.ShowTopic("terminal.html");
    Help.ShowContext(1234);
    Help.ShowContents();
    // Names the broken file in the request itself, which takes the other way through
    // ResolveHelpFile.
    Help.ShowKeyword("Terminal", broken);
    Help.CloseAll();
    EXPECT_FALSE(Help.isVisible()) << app;
    // An empty address shows that none of the requests set a page, not even behind a hidden
    // window.
    EXPECT_TRUE(Help.CurrentPage().isEmpty()) << app;
  }
}

}  // namespace
}  // namespace vel::ide
