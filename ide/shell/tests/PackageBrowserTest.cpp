// The package browser in the real main window over the package library and a repository served
// on 127.0.0.1: the user's way through its pages, hover buttons, bulk actions, details page,
// backup and restore.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <filesystem>
#include <functional>

#include "compiler/frontend/project/Project.h"
#include "compiler/simulator/PicSimulator.h"
#include "ide/build/BuildStatus.h"
#include "ide/common/SearchEdit.h"
#include "ide/common/tests/FocusWait.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/packages/PackageMessages.h"
#include "ide/packages/SnaplingDetails.h"
#include "ide/packages/SnaplingStates.h"
#include "ide/packages/SnaplingViewModel.h"
#include "ide/packages/SnaplingsView.h"
#include "ide/packages/tests/HttpRepository.h"
#include "ide/packages/tests/PackageFixture.h"
#include "ide/packages/tests/ZipBuilder.h"
#include "ide/projects/LibraryManager.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainDebug.h"
#include "ide/shell/MainDocking.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainPackages.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using testing::Entry;
using testing::IndexXml;
using testing::MakeZip;
using testing::Pkg;
using testing::TIndexPackage;
using View = TfrmSnaplingsView;

// Builds an archive in memory with one unit under Uses and, on request, numbered example projects
// counted from 1. PackageZip("Led", 2) holds Uses/Led.vrsc, Examples/Example1/Example1.vrprj and
// Examples/Example2/Example2.vrprj; with the default 0 there is no Examples entry at all.
std::string PackageZip(const std::string& name, int examples = 0) {
  std::vector<testing::TZipEntry> entries{Entry("Uses/" + name + ".vrsc", "unit " + name + ";\nend.\n")};
  for (int i = 1; i <= examples; ++i) {
    const std::string example = "Example" + std::to_string(i);
    entries.push_back(Entry("Examples/" + example + "/" + example + ".vrprj", "[DEVICE]\r\n"));
  }
  return MakeZip(entries);
}

// The ids come in tree order, so a comparison checks the sorting as well as the content. Rows
// without a model are skipped, while rows hidden by a search still count, as only the tree's items
// are looked at and not their visibility.
std::vector<int> Ids(QTreeWidget& tree) {
  std::vector<int> ids;
  for (int i = 0; i < tree.topLevelItemCount(); ++i)
    if (const TSnaplingViewModel* model = TSnaplingNode::Of(tree.topLevelItem(i))) ids.push_back(model->GetModel()->GetId());
  return ids;
}

// Runs the real window against a scratch program folder and a local repository. A test publishes
// an index, serves archives, clicks, and then waits for the package messages that the window's
// signal collects in FMessages. The assertions inside the void helpers end only the helper, so a
// test goes on after one of them fails and may report further failures that follow from the first.
class PackageBrowser : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  // The main window over the scratch program folder, opening `files` as from its command line.
  void Start(const std::vector<std::string>& files = {}) {
    // Start runs a second time in the tests that restart the program, with the library already in
    // the folder; without skip_existing the copy would throw then.
    std::filesystem::copy_file(std::string(VEL_BIN_DIR) + "/Harvik.so", FExe.Path() + "Harvik.so",
                               std::filesystem::copy_options::skip_existing);
    // Points the package settings at the test server. The address already ends in /repo, so the
    // browser asks for its index at the route /repo/index.xml that Publish sets.
    FExe.Write("registry.ini", "[Software\\Velloran\\Packages]\r\nRepository=" + FServer.Address() + "\r\n");
    FWindow = CreateMainWindow(FExe.Path(), files);
    // Connected before the window is shown, so that messages sent during the first showing are
    // recorded too. The text argument is dropped. The connection belongs to this one window, which
    // is why a restart has to go through Start again.
    QObject::connect(FWindow.get(), &TfrmMain::PackageMessage, [this](int message, qintptr wParam, qintptr lParam, const QString&) {
      FMessages.emplace_back(message, wParam, lParam);
    });
    FWindow->show();
    // Mouse clicks and the isVisible checks of the tests need a window that is really on the
    // screen, not just one asked to show itself.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get(), vel::testing::StateWaitMs));
  }
  // The flag is shared by the whole process and outlives the window. One test leaves it set, and
  // the installs of a later test would then leave their packages on the Browse page.
  void TearDown() override { UpdateInProgress() = false; }

  // The index of the packages, each archive served so far with its size and SHA-256.
  void Publish(const std::vector<TIndexPackage>& packages) {
    // The list is kept so that Serve can write the index again when only an archive has changed.
    FPublished = packages;
    FServer.SetRoute("/repo/index.xml", {.Body = IndexXml(FPublished, FArchives)});
  }
  // The index carries the size and SHA-256 of each archive, so it is published again after the
  // archive is stored, not before. Serving a file that no package names yet is fine: its body
  // waits in FArchives until a later Publish mentions it.
  void Serve(const std::string& file, const std::string& body) {
    FServer.SetRoute("/repo/" + file, {.Body = body});
    FArchives[file] = body;
    Publish(FPublished);
  }

  View& Browser() { return FWindow->Packages().View(); }
  QTreeWidget& Tree(int page) { return *Browser().Tree(page); }
  QString Caption(int page) { return Browser().Pager()->tabText(page); }
  bool TabShown(int page) { return Browser().Pager()->isTabVisible(page); }

  static bool WaitUntil(const std::function<bool()>& condition) {
    return vel::testing::WaitForState(condition);
  }
  // Waits for the message for the id with done set (-1), or with `done` as given.
  void WaitForDone(int message, int id, qintptr done = -1) {
    // The whole triple must match. An install of package 3 is seen as {WM_PACKAGE_INSTALLED, 3,
    // -1}; the same message with 0 as its last value does not end the wait unless the caller
    // passed done = 0.
    const auto seen = [&] {
      return std::find(FMessages.begin(), FMessages.end(), std::tuple<int, qintptr, qintptr>{message, id, done}) !=
             FMessages.end();
    };
    ASSERT_TRUE(WaitUntil(seen)) << "no " << message << " for " << id;
    // Forgets what has arrived so far, so that the next wait for the same message cannot be met by
    // this one. Messages for other packages go as well, so two operations running at once cannot
    // be awaited by two calls in a row.
    FMessages.clear();
  }
  void WaitForLoaded() { WaitForDone(WM_PACKAGES_LOADED, 0); }

  // View > Parcelon Manager: the first showing synchronises.
  void OpenBrowser() {
    // The index has to be published before this call, as the wait at the end accepts only a
    // synchronisation that succeeded. After a restart the new window has not been shown its
    // browser yet, so this is called again there.
    QAction* view = FWindow->Actions().Find("actViewSnaplings");
    ASSERT_NE(view, nullptr);
    view->trigger();
    ASSERT_TRUE(Browser().isVisible());
    WaitForLoaded();
  }
  // A click on the tool bar's button of the action.
  void ClickTool(const char* action) {
    // The tool bar makes its own button for an action, and widgetForAction finds it. It gives null
    // when the action is not on this bar, which the assertion reports by the action's name.
    // Clicking the button, not triggering the action, also covers its being visible and enabled.
    QWidget* button = Browser().findChild<QToolBar*>("snaplingsToolBar")->widgetForAction(
        Browser().findChild<QAction*>(action));
    ASSERT_NE(button, nullptr) << action;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // For a synchronisation expected to succeed. One that fails reports 0 instead of -1 and would
  // run into the time limit here, so the tests of failures click the button themselves and wait
  // for 0.
  void Sync() {
    ClickTool("actSyncParcelon");
    WaitForLoaded();
  }
  void ShowPage(int page) {
    vel::testing::ProcessPendingEvents();  // the pages laid out after a switch of panels
    // The tab is clicked at its centre, as a user would do it. A click that misses, for instance
    // because the tab is hidden, leaves the page as it was, which the check of the current index
    // then shows.
    QTabBar* bar = Browser().Pager()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    ASSERT_EQ(Browser().Pager()->currentIndex(), page);
  }
  // The mouse over the package's card, then a click on the button that comes up over it.
  void PressHoverButton(int page, int id) {
    // An install can leave the details page open over the lists. It is closed first, because the
    // steps below need the cards themselves under the mouse.
    if (Browser().DetailsShown()) QTest::mouseClick(Browser().Details()->findChild<QPushButton*>("backBtn"), Qt::LeftButton);
    ShowPage(page);
    QTreeWidget& tree = Tree(page);
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
      if (const TSnaplingViewModel* m = TSnaplingNode::Of(tree.topLevelItem(i)); m && m->GetModel()->GetId() == id)
        node = tree.topLevelItem(i);
    ASSERT_NE(node, nullptr) << id;
    tree.scrollToItem(node);
    const QRect card = tree.visualItemRect(node);
    // A move from elsewhere on the card: the pointer may rest where it ended last time.
    QTest::mouseMove(tree.viewport(), card.topLeft() + QPoint(3, 3));
    QTest::mouseMove(tree.viewport(), card.center());
    // The button comes up in answer to the mouse move, so it is waited for before it is clicked.
    QPushButton* button = Browser().HoverButton(page);
    ASSERT_TRUE(WaitUntil([&] { return button->isVisible(); }));
    // The button's geometry is relative to its parent and the card's to the tree's viewport. The
    // centre is mapped into the viewport before the comparison, which shows that the button lies
    // over this package's card and not over a neighbour.
    EXPECT_TRUE(card.contains(tree.viewport()->mapFrom(button->parentWidget(), button->geometry().center())));
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The message tells that the install has ended, not that it worked: an install that fails sends
  // the same one. Callers therefore check the pages or the files afterwards, and serve the archive
  // beforehand.
  void Install(int page, int id) {
    PressHoverButton(page, id);
    WaitForDone(WM_PACKAGE_INSTALLED, id);
  }
  // A click on the package's card on the page shows its details.
  void ShowDetailsOf(int id, int page = View::piBrowse) {
    // Browse is taken to be in front already and is not clicked. Callers must have closed an
    // earlier details page, or the card below cannot be reached.
    if (page != View::piBrowse) ShowPage(page);
    QTreeWidget& tree = Tree(page);
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
      if (const TSnaplingViewModel* m = TSnaplingNode::Of(tree.topLevelItem(i)); m && m->GetModel()->GetId() == id) {
        tree.scrollToItem(tree.topLevelItem(i));
        // An id that is not on the page leads to no click at all, and the two assertions below
        // then report it.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                          tree.visualItemRect(tree.topLevelItem(i)).topLeft() + QPoint(20, 20));
      }
    ASSERT_TRUE(Browser().DetailsShown());
    ASSERT_EQ(Browser().Details()->ShownPackage()->GetId(), id);
  }
  // The state file holds one mark per package, such as "7=update" or "3=new", so the tests look
  // for such pieces in its text.
  std::string StateFile() const {
    return vel::testing::ReadFileText(FExe.Path() + "Packages/parcelon_api/snaplingsState.snapling");
  }

  vel::testing::TScratchFolder FExe;
  // The server starts without routes. Members are destroyed in reverse order, so the window,
  // declared further down, goes before the server, the recorded dialogs and their scope, and can
  // still reach them while it closes.
  testing::THttpRepository FServer{{}};
  std::vector<TIndexPackage> FPublished;
  std::map<std::string, std::string> FArchives;
  testing::TRecordingDialogs FDialogs;
  TDialogsScope FScope{FDialogs};
  std::unique_ptr<TfrmMain> FWindow;
  // Message number, package id (0 for messages about the whole library) and the done value.
  std::vector<std::tuple<int, qintptr, qintptr>> FMessages;
};

TEST_F(PackageBrowser, SyncCaptionsNewBadgeAndInstallFromNew) {
  Publish({Pkg(1, "1.0", "LedDriver", "Led.vpkg"), Pkg(2, "1.0", "Gauge", "Gauge.vpkg")});
  // Served before the index names the package. The body is remembered, so the Publish further down
  // gives Clock its size and SHA-256, without which the install would be refused.
  Serve("Clock.vpkg", PackageZip("Clock"));
  OpenBrowser();
  EXPECT_EQ(Caption(View::piBrowse), "Browse (2)");
  // Every package is new after the first synchronisation: no New page for them.
  EXPECT_FALSE(TabShown(View::piNew));
  EXPECT_FALSE(TabShown(View::piInstalled));
  EXPECT_FALSE(TabShown(View::piUpdates));
  EXPECT_TRUE(Browser().SearchBox()->isVisible());

  Publish({Pkg(1, "1.0", "LedDriver", "Led.vpkg"), Pkg(2, "1.0", "Gauge", "Gauge.vpkg"), Pkg(3, "1.0", "Clock", "Clock.vpkg")});
  Sync();
  EXPECT_EQ(Caption(View::piBrowse), "Browse (3)");
  ASSERT_TRUE(TabShown(View::piNew));
  EXPECT_FALSE(Browser().Pager()->tabIcon(View::piNew).isNull());  // the badge
  ShowPage(View::piNew);
  EXPECT_TRUE(Browser().Pager()->tabIcon(View::piNew).isNull());
  EXPECT_EQ(Caption(View::piNew), "New (1)");

  Install(View::piNew, 3);
  // The finished install brings the Installed page to the front by itself. The package leaves both
  // other lists: Browse falls from 3 to 2, and New, which held only this one, disappears.
  EXPECT_EQ(Browser().Pager()->currentIndex(), View::piInstalled);
  EXPECT_EQ(Ids(Tree(View::piInstalled)), std::vector<int>{3});
  EXPECT_EQ(Caption(View::piInstalled), "Installed (1)");
  EXPECT_EQ(Ids(Tree(View::piBrowse)), (std::vector<int>{1, 2}));
  EXPECT_FALSE(TabShown(View::piNew));
  EXPECT_EQ(Caption(View::piBrowse), "Browse (2)");
}

// Each message acts on its own package: after both installs neither is left busy.
TEST_F(PackageBrowser, InstallAllOfTwoLeavesNeitherBusy) {
  // One package is synchronised first on its own. Had all three come with the first
  // synchronisation there would be no New page, and so no button to install all from it.
  Publish({Pkg(1, "1.0", "LedDriver", "Led.vpkg")});
  OpenBrowser();
  Publish({Pkg(1, "1.0", "LedDriver", "Led.vpkg"), Pkg(2, "1.0", "Gauge", "Gauge.vpkg"), Pkg(3, "1.0", "Clock", "Clock.vpkg")});
  Serve("Gauge.vpkg", PackageZip("Gauge"));
  Serve("Clock.vpkg", PackageZip("Clock"));
  Sync();
  ShowPage(View::piNew);
  QTest::mouseClick(Browser().BulkButton(View::piNew), Qt::LeftButton);
  // The two installs end in an order that is not fixed, and WaitForDone drops the other package's
  // messages. The test therefore waits for the result itself: two rows under Installed, and then
  // no busy state left in the details page.
  ASSERT_TRUE(WaitUntil([&] { return Tree(View::piInstalled).topLevelItemCount() == 2; }));
  ASSERT_TRUE(WaitUntil([&] { return !Browser().Details()->HasStates(); }));
  for (int id : {2, 3}) {
    const ISnaplingModel package = Browser().Model()->FindPackage(id);
    ASSERT_TRUE(package);
    EXPECT_FALSE(package->GetInstalling() || package->GetPending() || package->GetDownloading()) << id;
    EXPECT_FALSE(package->GetInstalledName().empty()) << id;
  }
  EXPECT_EQ(Browser().BulkBar(View::piNew)->value(), 2);  // one step per finished package
  EXPECT_EQ(Caption(View::piInstalled), "Installed (2)");
  EXPECT_FALSE(TabShown(View::piNew));
}

TEST_F(PackageBrowser, UpdateRemovesItsMarkAndAnInstallDuringAnUpdateMovesNothing) {
  Publish({Pkg(7, "1.0", "LedDriver", "Led.vpkg")});
  Serve("Led.vpkg", PackageZip("LedDriver"));
  OpenBrowser();
  Install(View::piBrowse, 7);
  // Only the version in the index rises, from 1.0 to 2.0; the served archive stays the same. That
  // is enough for the package to be offered as an update.
  Publish({Pkg(7, "2.0", "LedDriver", "Led.vpkg"), Pkg(3, "1.0", "Clock", "Clock.vpkg")});
  Serve("Clock.vpkg", PackageZip("Clock"));
  Sync();
  ASSERT_TRUE(TabShown(View::piUpdates));
  EXPECT_NE(StateFile().find("7=update"), std::string::npos) << StateFile();
  // Install is not used here, as an update ends with a message of its own.
  PressHoverButton(View::piUpdates, 7);
  WaitForDone(WM_PACKAGE_UPDATED, 7);
  // The mark goes for the updated package alone. Clock, new since the last synchronisation, keeps
  // its own mark in the same file.
  EXPECT_EQ(StateFile().find("7=update"), std::string::npos) << StateFile();
  EXPECT_NE(StateFile().find("3=new"), std::string::npos) << StateFile();
  EXPECT_FALSE(TabShown(View::piUpdates));
  EXPECT_FALSE(UpdateInProgress());

  // Set by hand to stand for a running update. The install of Clock still ends with its message,
  // but the card stays under Browse and Installed keeps only package 7. TearDown clears the flag.
  UpdateInProgress() = true;
  Install(View::piBrowse, 3);
  EXPECT_EQ(Ids(Tree(View::piBrowse)), std::vector<int>{3});
  EXPECT_EQ(Ids(Tree(View::piInstalled)), std::vector<int>{7});
}

TEST_F(PackageBrowser, UninstallAllBackupAndRestore) {
  Publish({Pkg(1, "1.0", "LedDriver", "Led.vpkg"), Pkg(2, "1.0", "Gauge", "Gauge.vpkg")});
  Serve("Led.vpkg", PackageZip("LedDriver"));
  Serve("Gauge.vpkg", PackageZip("Gauge"));
  OpenBrowser();
  Install(View::piBrowse, 1);
  Install(View::piBrowse, 2);
  QTest::mouseClick(Browser().Details()->findChild<QPushButton*>("backBtn"), Qt::LeftButton);
  const std::string backup = FExe.Path() + "all.zip";
  // The answer is queued before the click, because the file dialog is asked for while the backup
  // starts.
  FDialogs.AnswerFile(backup);
  ClickTool("backupBtn");
  WaitForDone(WM_PACKAGES_IDLE, 0);
  EXPECT_EQ(FDialogs.FileDialogs().back().Title, "Backup all packages...");
  EXPECT_FALSE(Browser().LoadingPanel()->isVisible());

  ShowPage(View::piInstalled);
  // Answered No first, to show that nothing is removed without consent: both packages are still
  // listed. The same button is then pressed again with Yes.
  FDialogs.Answer(mrNo);
  QTest::mouseClick(Browser().BulkButton(View::piInstalled), Qt::LeftButton);
  EXPECT_EQ(FDialogs.Calls().back().Instruction, "You are about to uninstall all packages");
  EXPECT_EQ(Ids(Tree(View::piInstalled)).size(), 2u);
  FDialogs.Answer(mrYes);
  QTest::mouseClick(Browser().BulkButton(View::piInstalled), Qt::LeftButton);
  // An empty list alone is not enough, since the last package may still be marked busy when its
  // row has gone. Both have to hold before the captions are compared.
  ASSERT_TRUE(WaitUntil([&] { return Tree(View::piInstalled).topLevelItemCount() == 0 && !Browser().Details()->HasStates(); }));
  EXPECT_FALSE(TabShown(View::piInstalled));
  EXPECT_EQ(Caption(View::piBrowse), "Browse (2)");

  // The file begins with the signature of a zip archive, so a check of the first bytes alone would
  // let it through. The refusal has to come from trying to read the archive.
  const std::string damaged = FExe.Write("damaged.zip", "PK\x03\x04 not an archive");
  ShowPage(View::piBrowse);
  FDialogs.AnswerFile(damaged);
  ClickTool("restoreBtn");
  // The failed restore is recognised by its notice and not by a message. The loading panel has to
  // be gone as well, and the page and its count unchanged.
  ASSERT_TRUE(WaitUntil([&] { return Browser().StatusLabel()->isVisible(); }));
  EXPECT_TRUE(Browser().StatusLabel()->text().startsWith("Restore failed")) << Browser().StatusLabel()->text().toStdString();
  EXPECT_FALSE(Browser().LoadingPanel()->isVisible());
  EXPECT_EQ(Browser().Pager()->currentIndex(), View::piBrowse);
  EXPECT_EQ(Caption(View::piBrowse), "Browse (2)");

  // The good backup is restored straight after the failed attempt, so this also shows that the
  // failure leaves restoring usable. Both packages come back as installed although they were
  // removed above.
  FDialogs.AnswerFile(backup);
  ClickTool("restoreBtn");
  WaitForLoaded();
  EXPECT_EQ(FDialogs.FileDialogs().back().Title, "Select restore packages file...");
  EXPECT_EQ(Caption(View::piInstalled), "Installed (2)");
}

TEST_F(PackageBrowser, TwoExamplesGiveADropDownThatOpensTheChosenProject) {
  Publish({Pkg(4, "1.0", "LedDriver", "Led.vpkg"), Pkg(5, "1.0", "Gauge", "Gauge.vpkg")});
  // The three cases of the example button are spread over the tests: no example hides it, two give
  // it a menu as here, and a single one is opened by the click itself, as in
  // TheExampleOpensAndBuilds.
  Serve("Led.vpkg", PackageZip("LedDriver", 2));
  Serve("Gauge.vpkg", PackageZip("Gauge"));
  OpenBrowser();
  Install(View::piBrowse, 5);
  EXPECT_FALSE(Browser().Details()->OpenExampleButton()->isVisible());  // no examples
  Install(View::piBrowse, 4);
  QToolButton* open = Browser().Details()->OpenExampleButton();
  ASSERT_TRUE(open->isVisible());
  ASSERT_NE(open->menu(), nullptr);
  ASSERT_EQ(open->menu()->actions().size(), 2);
  const QList<QAction*> entries = open->menu()->actions();
  // Found by its caption, so the order of the menu is left open. The second entry is chosen
  // because a button that simply opened the first example would otherwise pass.
  const auto second = std::find_if(entries.begin(), entries.end(), [](QAction* a) { return a->text() == "Example2"; });
  ASSERT_NE(second, entries.end());
  // The tool tip names the example's folder, while the project opened below is the .vrprj file
  // inside it.
  EXPECT_EQ((*second)->toolTip().toStdString(), FExe.Path() + "Packages/LedDriver/Examples/Example2");
  (*second)->trigger();
  const std::optional<TActiveProjectInfo> project = FWindow->ActiveProject();
  ASSERT_TRUE(project);
  EXPECT_EQ(project->FileName, FExe.Path() + "Packages/LedDriver/Examples/Example2/Example2.vrprj");
}


// An install whose package file the repository does not have ends without the package: it stays
// under Browse, the details page offers "Install" again and the user is told.
TEST_F(PackageBrowser, AnInstallThatFailsIsNotShownAsInstalled) {
  Publish({Pkg(1, "1.0", "LedDriver", "Led.vpkg")});  // Led.vpkg is not served
  OpenBrowser();
  ShowDetailsOf(1);
  TfrmSnaplingDetails& details = *Browser().Details();
  ASSERT_EQ(details.ActionButton()->text(), "Install");
  QTest::mouseClick(details.ActionButton(), Qt::LeftButton);
  // Waits for the usual done value although the install fails. That it failed shows in the empty
  // installed name, the button's caption and the lists.
  WaitForDone(WM_PACKAGE_INSTALLED, 1);
  EXPECT_TRUE(Browser().Model()->FindPackage(1)->GetInstalledName().empty());
  EXPECT_EQ(details.ActionButton()->text(), "Install");
  EXPECT_EQ(Ids(Tree(View::piBrowse)), std::vector<int>{1});
  EXPECT_EQ(Ids(Tree(View::piInstalled)), std::vector<int>{});
  // Exactly one message box: the user is told once, and no second box follows from the same
  // failure.
  ASSERT_EQ(FDialogs.Calls().size(), 1u);
  EXPECT_EQ(FDialogs.Calls()[0].Instruction, "Install package failed");
  // The library's reason comes with it.
  EXPECT_EQ(FDialogs.Calls()[0].Content,
            "Package \"LedDriver package\" was not installed.\nPackage refused: the index gives "
            "no size and SHA-256 for LedDriver");
}

// Refused installs name the library's reason, whatever it is.
TEST_F(PackageBrowser, ARefusedInstallSaysWhy) {
  // The third case is this intact archive less its last 10 bytes. A plain zip ends with a record
  // of 22 bytes from which reading starts, so the cut leaves that record broken and the file is no
  // archive any more.
  const std::string good = PackageZip("LedDriver");
  const struct {
    std::string Served, Why;
  } cases[] = {
      {MakeZip({testing::Entry("../escape.vrsc", "x")}),
       "Package refused: entry name with \"..\": ../escape.vrsc"},
      {MakeZip({testing::Entry("Uses/a.vrsc", "1"), testing::Entry("Uses/a.vrsc", "2")}),
       "Package refused: archive holds the entry twice: Uses/a.vrsc"},
      {good.substr(0, good.size() - 10), "Package refused: not a package archive"},
  };
  Publish({Pkg(1, "1.0", "LedDriver", "Led.vpkg")});
  OpenBrowser();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    // Serving also publishes the size and SHA-256 of the bad archive, and Sync brings them into
    // the window. The download thus matches the index, and the refusal comes from what is inside
    // the archive, not from a wrong checksum.
    Serve("Led.vpkg", c.Served);
    Sync();
    // The recorded calls add up over the cases, so each case compares with the count at its own
    // start.
    const std::size_t shown = FDialogs.Calls().size();
    ShowDetailsOf(1);
    QTest::mouseClick(Browser().Details()->ActionButton(), Qt::LeftButton);
    WaitForDone(WM_PACKAGE_INSTALLED, 1);
    ASSERT_EQ(FDialogs.Calls().size(), shown + 1);
    EXPECT_EQ(FDialogs.Calls().back().Instruction, "Install package failed");
    EXPECT_NE(FDialogs.Calls().back().Content.find(c.Why), std::string::npos)
        << FDialogs.Calls().back().Content;
    // Back to the list, because the next round clicks the card on the Browse page again.
    QTest::mouseClick(Browser().Details()->findChild<QPushButton*>("backBtn"), Qt::LeftButton);
  }
}

// A repository over plain http to another machine is refused before anything is sent, and the
// browser says so.
TEST_F(PackageBrowser, APlainHttpRepositoryIsRefusedWithItsReason) {
  // Overwrites the address after the window was made but before the browser is first shown, which
  // is when it first synchronises. Names ending in .invalid are reserved and do not resolve, so no
  // real machine can be reached.
  FExe.Write("registry.ini",
             "[Software\\Velloran\\Packages]\r\nRepository=http://packages.example.invalid/repo\r\n");
  const int requests = FServer.Requests();
  QAction* view = FWindow->Actions().Find("actViewSnaplings");
  ASSERT_NE(view, nullptr);
  view->trigger();
  // OpenBrowser is not used, as it waits for a good synchronisation. This one reports 0 as its
  // done value.
  WaitForDone(WM_PACKAGES_LOADED, 0, 0);
  ASSERT_TRUE(Browser().StatusLabel()->isVisible());
  EXPECT_EQ(
      Browser().StatusLabel()->text().toStdString(),
      "Sync failed: the package repository could not be read.\nRefused source "
      "http://packages.example.invalid/repo/index.xml: only https addresses and local folders are used");
  EXPECT_EQ(FServer.Requests(), requests);
}

// "Buy" opens the product link only when it is a web address; the description shows no local
// picture.
TEST_F(PackageBrowser, BuyOpensOnlyWebLinksAndTheDescriptionNothingLocal) {
  // The unusual size of 40 by 30 serves as the mark by which the picture would be recognised later
  // if the description had loaded it.
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const std::string local = FExe.Path() + "local.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(local)));
  const struct {
    std::string Link;
    bool Opens;
  } cases[] = {{"https://shop.example/led", true},
               {"http://shop.example/led", true},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},
               {"smb://host/share", false}};
  // One package per link, with id index + 1, so that the card to click follows from the case. The
  // description is written with entities because it travels inside the index's XML, and becomes an
  // img tag only when read. No archive is served, as nothing is installed here.
  std::vector<TIndexPackage> packages;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    TIndexPackage package = Pkg(static_cast<int>(i + 1), "1.0", "Led" + std::to_string(i), "Led.vpkg");
    package.ProductLink = cases[i].Link;
    package.Description = "&lt;img src=\"file://" + local + "\"&gt;";
    packages.push_back(package);
  }
  Publish(packages);
  OpenBrowser();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Link);
    ShowDetailsOf(static_cast<int>(i + 1));
    TfrmSnaplingDetails& details = *Browser().Details();
    std::vector<std::string> opened;
    // Replaces the opening of links by recording them, so no browser starts during the test.
    details.OpenUrl = [&](const QUrl& url) { opened.push_back(url.toString().toStdString()); };
    QPushButton* buy = nullptr;
    for (QPushButton* button : details.findChildren<QPushButton*>())
      if (button->text() == "Buy HW") buy = button;
    ASSERT_NE(buy, nullptr);
    // The button shows for refused links too. The difference lies in the click, which must then
    // open nothing.
    ASSERT_TRUE(buy->isVisible());
    QTest::mouseClick(buy, Qt::LeftButton);
    EXPECT_EQ(opened, cases[i].Opens ? std::vector<std::string>{cases[i].Link} : std::vector<std::string>{});
    // Asks the document for the picture in the way its layout would. If nothing was loaded the
    // cast gives an empty image, whose size differs from 40 by 30.
    const QVariant shown = details.Description()->document()->resource(
        QTextDocument::ImageResource, QUrl("file://" + QString::fromStdString(local)));
    EXPECT_NE(qvariant_cast<QImage>(shown).size(), QSize(40, 30));
    QTest::mouseClick(details.findChild<QPushButton*>("backBtn"), Qt::LeftButton);
  }
}

// A synchronisation that cannot read the repository ends: the loading panel goes, the user is
// told, and the pages keep the packages as last synchronised, so an installed one can still be
// uninstalled. The next good synchronisation clears the notice.
TEST_F(PackageBrowser, AFailedSyncSaysSoAndKeepsTheLastPages) {
  Publish({Pkg(1, "1.0", "LedDriver", "Led.vpkg"), Pkg(2, "1.0", "Gauge", "Gauge.vpkg")});
  Serve("Led.vpkg", PackageZip("LedDriver"));
  OpenBrowser();
  Install(View::piBrowse, 1);
  QTest::mouseClick(Browser().Details()->findChild<QPushButton*>("backBtn"), Qt::LeftButton);

  // From here on the index answers 404. The packages stay listed from the synchronisation before,
  // one installed and one not.
  FServer.SetRoute("/repo/index.xml", {.Body = "", .Status = 404});
  // Sync would wait for success, so the button is clicked directly and the failure awaited by its
  // value 0.
  ClickTool("actSyncParcelon");
  WaitForDone(WM_PACKAGES_LOADED, 0, 0);
  EXPECT_FALSE(Browser().LoadingPanel()->isVisible());
  ASSERT_TRUE(Browser().StatusLabel()->isVisible());
  EXPECT_EQ(
      Browser().StatusLabel()->text().toStdString(),
      "Sync failed: the package repository could not be read.\n404 OK: " + FServer.Address() + "/index.xml");
  EXPECT_EQ(Ids(Tree(View::piInstalled)), std::vector<int>{1});
  EXPECT_EQ(Ids(Tree(View::piBrowse)), std::vector<int>{2});

  Publish({Pkg(1, "1.0", "LedDriver", "Led.vpkg"), Pkg(2, "1.0", "Gauge", "Gauge.vpkg")});
  Sync();
  EXPECT_FALSE(Browser().StatusLabel()->isVisible());
  EXPECT_EQ(Ids(Tree(View::piInstalled)), std::vector<int>{1});
}

// Clicks the middle of the first occurrence of the text in the browser's page.
void ClickText(QTextBrowser& browser, const QString& text) {
  // The search looks in the shown text, not in the HTML. A missing text gives a null cursor, and
  // the helper ends without a click.
  const QTextCursor found = browser.document()->find(text);
  ASSERT_FALSE(found.isNull()) << text.toStdString();
  QTextCursor middle(browser.document());
  // One character into the match, so that the point lies between its first two letters and inside
  // the link. For "WebPage" found at position 10 the cursor stands at 11, between W and e. The
  // rectangle is in viewport coordinates, as the click needs it.
  middle.setPosition(found.selectionStart() + 1);
  QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, browser.cursorRect(middle).center());
}

TEST_F(PackageBrowser, SearchSortAndADescriptionThatOpensOnlyWebLinks) {
  TIndexPackage led = Pkg(1, "1.0", "LedDriver", "Led.vpkg"), gauge = Pkg(2, "1.0", "Gauge", "Gauge.vpkg");
  // The years differ, so the order by date is the same whether the first number is read as the day
  // or as the month.
  led.Modified = "01/01/2023 10:00:00";
  gauge.Modified = "01/06/2024 10:00:00";
  // One description with four things in it: a web link, a link to a local file, a picture on the
  // test server and a script. Only the first may have an effect.
  led.Description = "&lt;p&gt;See &lt;a href=\"https://parcelon.example/led\"&gt;WebPage&lt;/a&gt; or &lt;a "
                    "href=\"file:///etc/passwd\"&gt;LocalFile&lt;/a&gt;&lt;img src=\"" + FServer.Address() +
                    "/pixel.png\"&gt;&lt;script&gt;document.title='Injected'&lt;/script&gt;&lt;/p&gt;";
  Publish({led, gauge});
  OpenBrowser();
  EXPECT_EQ(Ids(Tree(View::piBrowse)), (std::vector<int>{1, 2}));
  QAction* byDate = nullptr;
  for (QAction* entry : Browser().SortButton()->menu()->actions())
    if (entry->text() == "By date") byDate = entry;
  ASSERT_NE(byDate, nullptr);
  byDate->trigger();
  EXPECT_EQ(Ids(Tree(View::piBrowse)), (std::vector<int>{2, 1}));  // the newest first
  EXPECT_EQ(Browser().SortButton()->text(), "By date");

  TSearchEdit& search = *Browser().SearchBox();
  QTest::mouseClick(&search, Qt::LeftButton);
  QTest::keyClicks(&search, "Led*");
  ASSERT_TRUE(WaitUntil([&] { return Caption(View::piBrowse) == "Browse (1)"; }));
  // After sorting by date Gauge is row 0. The search hides its row and does not remove it, so the
  // row numbers used further down still hold.
  EXPECT_TRUE(Tree(View::piBrowse).topLevelItem(0)->isHidden());  // Gauge
  QTest::keyClick(&search, Qt::Key_Escape);
  // The full count is expected at once, without a wait, unlike after typing.
  EXPECT_EQ(Caption(View::piBrowse), "Browse (2)");

  std::vector<std::string> opened;
  Browser().Details()->OpenUrl = [&](const QUrl& url) { opened.push_back(url.toString().toStdString()); };
  // Counted before the details open, since showing the description is what could fetch the
  // picture.
  const int requests = FServer.Requests();
  QTreeWidget& tree = Tree(View::piBrowse);
  // Row 1 is LedDriver, the older of the two, as the list is still sorted by date.
  tree.scrollToItem(tree.topLevelItem(1));
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(tree.topLevelItem(1)).topLeft() + QPoint(20, 20));
  ASSERT_TRUE(Browser().DetailsShown());
  QTextBrowser& page = *Browser().Details()->Description();
  EXPECT_EQ(page.toPlainText().indexOf("Injected"), -1) << page.toPlainText().toStdString();
  ClickText(page, "LocalFile");
  ClickText(page, "WebPage");
  EXPECT_EQ(opened, std::vector<std::string>{"https://parcelon.example/led"});
  // Gives a request for the picture time to reach the server. Without the pause the counts could
  // be compared before a late request arrives, and the test would pass for the wrong reason.
  QTest::qWait(100);
  EXPECT_EQ(FServer.Requests(), requests);  // the picture in the text was not fetched
}

// The library's busy messages of a package (downloading, installing, uninstalling) drive its
// state; only the shown package's state drives the buttons.
TEST_F(PackageBrowser, BusyMessagesDriveThePackagesStates) {
  Publish({Pkg(1, "1.0", "LedDriver", "Led.vpkg"), Pkg(2, "1.0", "Gauge", "Gauge.vpkg")});
  OpenBrowser();
  ShowDetailsOf(1);
  TfrmSnaplingDetails& details = *Browser().Details();
  const ISnaplingModel led = Browser().Model()->FindPackage(1), gauge = Browser().Model()->FindPackage(2);
  auto* progress = details.findChild<QProgressBar*>("installProgress");
  // Sends a message as the library does: -1 switches the state on and 0 switches it off. The
  // checks follow directly on each call, so they rely on the message having been handled when Send
  // returns.
  const auto send = [](int message, int id, bool on) {
    TPackageMessenger::Send(TPackageWindow::Details, message, id, on ? -1 : 0);
  };
  // Busy holds a getter of the model through a pointer to member, called with the package to ask.
  // One loop can thus go through the three states with their labels.
  struct TStep {
    int Message;
    std::function<bool(const TSnaplingModel&)> Busy;
    const char* Label;
  };
  for (const TStep& step : {TStep{WM_PACKAGE_DOWNLOADING, &TSnaplingModel::GetDownloading, "Downloading..."},
                            TStep{WM_PACKAGE_INSTALLING, &TSnaplingModel::GetInstalling, "Installing..."},
                            TStep{WM_PACKAGE_UNINSTALLING, &TSnaplingModel::GetUninstalling, "Uninstalling..."}}) {
    SCOPED_TRACE(step.Message);
    // The other package stays busy while the shown one is switched on and off again. When package
    // 1 has finished, its buttons must return although package 2 is still busy.
    send(step.Message, 2, true);  // another package: nothing shown changes
    EXPECT_TRUE(step.Busy(*gauge));
    EXPECT_FALSE(details.ProgressLabel()->isVisible());
    EXPECT_TRUE(details.ActionButton()->isVisible());
    send(step.Message, 1, true);
    EXPECT_TRUE(step.Busy(*led));
    EXPECT_TRUE(details.HasStates());
    EXPECT_EQ(details.ProgressLabel()->text(), step.Label);
    EXPECT_TRUE(details.ProgressLabel()->isVisible());
    EXPECT_TRUE(progress->isVisible());
    EXPECT_FALSE(details.ActionButton()->isVisible());
    send(step.Message, 1, false);
    EXPECT_FALSE(step.Busy(*led));
    EXPECT_FALSE(details.ProgressLabel()->isVisible());
    EXPECT_TRUE(details.ActionButton()->isVisible());
    send(step.Message, 2, false);
    EXPECT_FALSE(step.Busy(*gauge));
    EXPECT_FALSE(details.HasStates());
  }
  // Shown by hand, as package 1 has no update that would bring the button up. The end of an
  // uninstall has to hide it.
  details.UpdateButton()->show();
  send(WM_PACKAGE_UNINSTALLING, 1, true);
  send(WM_PACKAGE_UNINSTALLING, 1, false);
  EXPECT_FALSE(details.UpdateButton()->isVisible());
  // An id without a package must be passed over and leave no busy state behind, since no later
  // message would clear it.
  send(WM_PACKAGE_INSTALLING, 99, true);  // no such package
  EXPECT_FALSE(details.HasStates());
}

// Esc in the search box empties it and leaves the page; Esc with nothing to empty hides the
// page, as in the other tool pages.
TEST_F(PackageBrowser, EscEmptiesTheSearchFirstThenHidesThePage) {
  Publish({Pkg(1, "1.0", "LedDriver", "Led.vpkg"), Pkg(2, "1.0", "Gauge", "Gauge.vpkg")});
  OpenBrowser();
  QAction* view = FWindow->Actions().Find("actViewSnaplings");
  TSearchEdit& search = *Browser().SearchBox();
  QTest::mouseClick(&search, Qt::LeftButton);
  QTest::keyClicks(&search, "Gau");
  ASSERT_TRUE(WaitUntil([&] { return Caption(View::piBrowse) == "Browse (1)"; }));
  QTest::keyClick(&search, Qt::Key_Escape);
  EXPECT_EQ(search.text(), "");
  EXPECT_EQ(Caption(View::piBrowse), "Browse (2)");
  ASSERT_TRUE(Browser().isVisible());
  QTest::keyClick(&search, Qt::Key_Escape);
  EXPECT_FALSE(Browser().isVisible());
  // The check mark follows the page only when the actions are updated, which the idle loop does
  // otherwise. Without this call isChecked could still give the old state.
  FWindow->Actions().UpdateAll();
  EXPECT_FALSE(view->isChecked());
  // No wait for a load here: only the first showing synchronises, and this is the second.
  view->trigger();
  ASSERT_TRUE(Browser().isVisible());
  // The same key from the list, with no search box in between, hides the page with a single press.
  QTreeWidget& tree = Tree(View::piBrowse);
  tree.setFocus();
  QTest::keyClick(&tree, Qt::Key_Escape);
  EXPECT_FALSE(Browser().isVisible());
}

// A click on a card shows the details inside the page as it is: a long name or date does not
// widen the dock, nor does going back.
TEST_F(PackageBrowser, ACardClickLeavesTheDockItsSize) {
  TIndexPackage package = Pkg(1, "1.0.0.0", "BargraphDisplayDriverWithAVeryLongPackageName", "Led.vpkg");
  package.Description = "A description long enough to need more than one line in the narrow page of the dock.";
  Publish({package});
  OpenBrowser();
  QDockWidget* dock = FWindow->Docking().Page("Parcelon Manager");
  vel::testing::ProcessPendingEvents();  // the dock laid out
  // Taken only after the pending layout has run. An earlier size could change by itself and be
  // blamed on the click.
  const QSize size = dock->size();
  ShowDetailsOf(1);
  vel::testing::ProcessPendingEvents();
  EXPECT_EQ(dock->size(), size);
  QTest::mouseClick(Browser().Details()->findChild<QPushButton*>("backBtn"), Qt::LeftButton);
  vel::testing::ProcessPendingEvents();
  EXPECT_FALSE(Browser().DetailsShown());
  EXPECT_EQ(dock->size(), size);
}

// A package whose payload is a library compiled for the P18F4520 (binary only) and an example
// project that uses it, installed into a program folder that has the compiler and its device
// files; a project of the user's uses the library.
class PackageLibrary : public PackageBrowser {
 protected:
  // Compiles the library once per suite and not once per test. The derived fixture inherits this,
  // so its suite compiles again into the same folder. A failure is not reported here; SetUp
  // asserts that the library is not empty.
  static void SetUpTestSuite() {
    Library().Write("Bargraph.vrsc",
                    "unit Bargraph;\nfunction Bargraph_Double(x : byte) : byte;\nimplementation\n"
                    "function Bargraph_Double(x : byte) : byte;\nbegin\n  Result := x + x;\nend;\nend.\n");
    Library().Write("Make.vrsc", "program Make;\nbegin\nend.\n");
    vel::testing::RunTallix({"-PP18F4520", "-FO8", "-ANL", "-SP" + Library().Path(), "Make.vrsc", "Bargraph.vlb"},
                            Library().Path());
  }
  static vel::testing::TScratchFolder& Library() {
    // Made on first use and kept until the process ends, so both suites and their tests share one
    // folder.
    static vel::testing::TScratchFolder folder;
    return folder;
  }
  // The project's file, which opens its unit in an editor.
  static std::string ProjectFile(const std::string& name) {
    // The list of opened files gives the window an active editor as soon as the project is open.
    // Editor() and BuildByKey depend on that.
    return vel::testing::ProjectFileText("P18F4520", 8000000, {name + ".vrsc"}) +
           "\n[OPENED_FILES]\nCount=1\nFile0=" + name + ".vrsc\n";
  }
  static std::string Program(const std::string& name, const std::string& uses = "uses Bargraph;\n") {
    return "program " + name + ";\n" + uses + "var doubled : byte;\nbegin\n  doubled := Bargraph_Double(21);\nend.\n";
  }
  // The device files the program folder shares with the build.
  virtual void WriteDefinitions() {
    std::filesystem::create_symlink(std::string(VEL_BIN_DIR) + "/Defs", FExe.Path() + "Defs");
  }
  // The user's program: it names the package's unit.
  virtual std::string UserProgram() const { return Program("Bar"); }

  // The base SetUp is replaced, not called: the compiler, the device files, the package and the
  // user's project must all be in place before Start makes the window, which opens the project
  // from its arguments.
  void SetUp() override {
    const std::string library = vel::testing::ReadFileText(Library().Path() + "Bargraph.vlb");
    ASSERT_FALSE(library.empty()) << "the library did not compile";
    for (const char* shared : {"tallix", "Uses"})
      std::filesystem::create_symlink(std::string(VEL_BIN_DIR) + "/" + shared, FExe.Path() + shared);
    WriteDefinitions();
    Publish({Pkg(7, "1.0", "Bargraph", "Bargraph.vpkg")});
    // The archive has the compiled library without its source, so a build that succeeds must have
    // linked the .vlb file.
    Serve("Bargraph.vpkg",
          MakeZip({Entry("Uses/Bargraph.vlb", library),
                   Entry("Examples/BarDemo/BarDemo.vrprj", ProjectFile("BarDemo")),
                   Entry("Examples/BarDemo/BarDemo.vrsc", Program("BarDemo"))}));
    FProject.Write("Bar.vrsc", UserProgram());
    Start({FProject.Write("Bar.vrprj", ProjectFile("Bar"))});
  }

  TfrmEditor& Editor() { return *FWindow->Files().GetActiveEditor(); }
  // Ctrl+F9 in the active editor; the last message of the build.
  std::string BuildByKey() {
    // The shortcut goes to the editor, so the window is activated and the focus awaited first. The
    // result is read straight after the key, which relies on the build being over when keyClick
    // returns. With no messages the result is an empty text.
    TEditorControl& control = *Editor().SrcEditor();
    FWindow->activateWindow();
    EXPECT_TRUE(testing::WaitForFocus(control));
    QTest::keyClick(&control, Qt::Key_F9, Qt::ControlModifier);
    const TfrmBuildStatus& status = FWindow->BuildStatus();
    return status.RowCount() == 0 ? "" : status.RowMessage(status.RowCount() - 1)->Text;
  }
  bool HasMessage(const std::string& text) {
    // Looks through all rows and not just the last, because the last one only sums up the build
    // while the missing name stands in an earlier one.
    const TfrmBuildStatus& status = FWindow->BuildStatus();
    for (int r = 0; r < status.RowCount(); ++r)
      if (status.RowMessage(r)->Text.find(text) != std::string::npos) return true;
    return false;
  }

  // The user's project has a folder apart from the program's, and the tests that restart open it
  // from here again.
  vel::testing::TScratchFolder FProject;
};

// Installed, the package's library is found by a build of the user's project, linked and runs in
// the simulator; uninstalled, the next build says which unit is missing.
TEST_F(PackageLibrary, ABuildLinksTheInstalledLibraryAndMissesItOnceUninstalled) {
  OpenBrowser();
  Install(View::piBrowse, 7);
  ASSERT_TRUE(FileExists(FExe.Path() + "Packages/Bargraph/Uses/Bargraph.vlb"));
  // Makes sure that the installed package brought no source, which the compiler could otherwise
  // have used in place of the library.
  ASSERT_FALSE(FileExists(FExe.Path() + "Packages/Bargraph/Uses/Bargraph.vrsc"));

  EXPECT_TRUE(StartsText("Finished successfully", BuildByKey()));
  ASSERT_TRUE(FileExists(FProject.Path() + "Bar.hex"));

  TEditorControl& control = *Editor().SrcEditor();
  QTest::keyClick(&control, Qt::Key_F9);
  ASSERT_TRUE(FWindow->Debug().DebugActive);
  // The cast relies on the simulator being the debugger in use; its memory is read directly below.
  auto& simulator = static_cast<TPicSimulator&>(*FWindow->Debug().Debugger);
  control.SetCaret(6, 1);  // "end."
  QTest::keyClick(&control, Qt::Key_F4);
  EXPECT_EQ(simulator.Ram.ReadByte(simulator.GetVariableAddress("_doubled")), 42);
  // The debug session is ended and checked before the package is removed and the project built
  // again.
  QTest::keyClick(&control, Qt::Key_F2, Qt::ControlModifier);
  ASSERT_FALSE(FWindow->Debug().DebugActive);

  ShowDetailsOf(7);
  TfrmSnaplingDetails& details = *Browser().Details();
  ASSERT_EQ(details.ActionButton()->text(), "Uninstall");
  FDialogs.Answer(mrYes);
  QTest::mouseClick(details.ActionButton(), Qt::LeftButton);
  WaitForDone(WM_PACKAGE_UNINSTALLED, 7);
  ASSERT_FALSE(FileExists(FExe.Path() + "Packages/Bargraph/Uses/Bargraph.vlb"));

  // The user's program is unchanged and still names the unit, so the same build now has to fail.
  EXPECT_TRUE(StartsText("Finished (with errors)", BuildByKey()));
  EXPECT_TRUE(HasMessage("Bargraph")) << "the missing unit is not named";
}

// The package's example opens from the details page and builds against the package's library.
TEST_F(PackageLibrary, TheExampleOpensAndBuilds) {
  OpenBrowser();
  Install(View::piBrowse, 7);
  QToolButton* open = Browser().Details()->OpenExampleButton();
  ASSERT_TRUE(open->isVisible());
  // The package has a single example, so the button opens it directly and no menu comes into play.
  QTest::mouseClick(open, Qt::LeftButton);
  const std::string example = FExe.Path() + "Packages/Bargraph/Examples/BarDemo/";
  const std::optional<TActiveProjectInfo> project = FWindow->ActiveProject();
  ASSERT_TRUE(project);
  ASSERT_EQ(project->FileName, example + "BarDemo.vrprj");
  EXPECT_TRUE(StartsText("Finished successfully", BuildByKey()));
  EXPECT_TRUE(FileExists(example + "BarDemo.hex"));
}

// A device definition that names the package's library as one of its libraries.
class ListedPackageLibrary : public PackageLibrary {
 protected:
  // The files are copied and not linked as in the base class, because the definition is changed
  // below. Through a link the change would land in the build's own file and reach other tests.
  void WriteDefinitions() override {
    std::filesystem::create_directory(FExe.Path() + "Defs");
    for (const char* extension : {".vlb", ".vrsc"})
      std::filesystem::copy_file(std::string(VEL_BIN_DIR) + "/Defs/P18F4520" + extension,
                                 FExe.Path() + "Defs/P18F4520" + extension);
    std::string definition = vel::testing::ReadFileText(std::string(VEL_BIN_DIR) + "/Defs/P18F4520.vdev");
    // The new entry goes in front of the closing tag, behind the libraries already listed. Should
    // the tag be missing, the assertion stops before insert is called with npos, which would
    // throw.
    const std::size_t end = definition.find("</LIBRARIES>");
    ASSERT_NE(end, std::string::npos);
    definition.insert(end, "<LIBRARY><TYPE>USER</TYPE><FILE>Bargraph</FILE><ALIAS>Bargraph</ALIAS></LIBRARY>\n");
    FExe.Write("Defs/P18F4520.vdev", definition);
  }
  // Without a uses clause: the ticked library supplies the routine.
  std::string UserProgram() const override { return Program("Bar", ""); }

  TfrmLibraryManager& Libraries() { return FWindow->Projects().LibraryManager(); }
  // Clicks the Library Manager's tool button of the command.
  void ClickLibraryTool(TLibraryCommand command) {
    // The window has several tool bars, and widgetForAction gives null on those without the
    // command.
    QWidget* button = nullptr;
    for (QToolBar* bar : Libraries().findChildren<QToolBar*>())
      if (QWidget* b = bar->widgetForAction(Libraries().Action(command))) button = b;
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The library node of that caption, or none.
  QTreeWidgetItem* LibraryNode(const QString& caption = "Bargraph") {
    // The package's node and the library below it have the same caption. Only the library has a
    // check mark, so a valid check state tells them apart.
    const QList<QTreeWidgetItem*> found =
        Libraries().Tree()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem* item : found)
      if (item->data(0, Qt::CheckStateRole).isValid()) return item;
    return nullptr;
  }
  // A click on the node, then the space bar: its check mark turns.
  void Tick(QTreeWidgetItem* node) {
    QTreeWidget& tree = *Libraries().Tree();
    tree.scrollToItem(node);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
    QTest::keyClick(&tree, Qt::Key_Space);
  }
  // A click on the node, then the item of its pop-up menu.
  void ChooseFromMenu(QTreeWidgetItem* node, const QString& item) {
    QTreeWidget& tree = *Libraries().Tree();
    tree.scrollToItem(node);
    const QPoint at = tree.visualItemRect(node).center();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    // A simulated right click does not produce the context menu event by itself, so the event is
    // sent directly, with the position both in the viewport and on the screen.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &click);
    QMenu* menu = Libraries().PopupMenu();
    // Checked straight after sending, so the menu has to open without blocking. Its item is then
    // clicked like any other widget.
    ASSERT_TRUE(menu->isVisible());
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
      if (action->text() == item) chosen = action;
    ASSERT_NE(chosen, nullptr) << item.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
  }
  // The active project's search paths that lead into the package's folder.
  std::vector<std::string> PackageSearchPaths() {
    // Without an active project the result is empty, just as for a project that has no such path.
    std::vector<std::string> found;
    if (TProject* project = Libraries().ActiveProject())
      for (int i = 0; i < project->SearchPaths.Count(); ++i)
        if (project->SearchPaths[i].find("Packages/Bargraph") != std::string::npos) found.push_back(project->SearchPaths[i]);
    return found;
  }
};

// After Refresh the Library Manager lists the installed package's library; ticked, it is linked
// into a program that calls its routine, and a restart keeps the tick. Uninstalled and refreshed,
// it is gone and the build names the routine it no longer has.
TEST_F(ListedPackageLibrary, ATickedLibraryIsLinkedKeptAndMissedOnceUninstalled) {
  // The Library Manager has to be on the screen for the clicks on its tool bar and its tree.
  FWindow->Projects().LibraryManagerDock()->show();
  OpenBrowser();
  Install(View::piBrowse, 7);
  ClickLibraryTool(TLibraryCommand::Refresh);
  QTreeWidgetItem* node = LibraryNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->parent()->text(0), "Bargraph");  // the package's node
  Tick(node);
  ASSERT_EQ(node->checkState(0), Qt::Checked);

  EXPECT_TRUE(StartsText("Finished successfully", BuildByKey()));
  // The build succeeding is not taken as proof alone: the log must name the library, and the
  // listing must hold the routine from it.
  EXPECT_NE(vel::testing::ReadFileText(FProject.Path() + "Bar.log").find("\"Bargraph.vlb\""), std::string::npos);
  EXPECT_NE(vel::testing::ReadFileText(FProject.Path() + "Bar.lst").find("_Bargraph_Double"), std::string::npos);

  // The old window goes before the new one is made. Start alone would create the second while the
  // first still existed, and the project file might be read before the first had closed. The node
  // pointer ends with the old tree and is looked up again.
  FWindow.reset();
  Start({FProject.Path() + "Bar.vrprj"});
  node = LibraryNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->checkState(0), Qt::Checked);

  OpenBrowser();
  ShowDetailsOf(7, View::piInstalled);
  FDialogs.Answer(mrYes);
  QTest::mouseClick(Browser().Details()->ActionButton(), Qt::LeftButton);
  WaitForDone(WM_PACKAGE_UNINSTALLED, 7);
  ClickLibraryTool(TLibraryCommand::Refresh);
  EXPECT_EQ(LibraryNode(), nullptr);
  EXPECT_TRUE(StartsText("Finished (with errors)", BuildByKey()));
  // The program has no uses clause, so the build misses the routine and not the unit.
  EXPECT_TRUE(HasMessage("Bargraph_Double")) << "the missing routine is not named";
}

// An install lists the package's library at once, and the ticks the user has not saved stay.
TEST_F(ListedPackageLibrary, AnInstallShowsTheLibraryAtOnceAndKeepsUnsavedTicks) {
  FWindow->Projects().LibraryManagerDock()->show();
  // Takes the first node with a check mark, whichever library that is, and the loop stops there.
  QTreeWidgetItem* system = nullptr;
  for (QTreeWidgetItemIterator it(Libraries().Tree()); *it != nullptr && system == nullptr; ++it)
    if ((*it)->data(0, Qt::CheckStateRole).isValid()) system = *it;
  ASSERT_NE(system, nullptr);
  // The caption is copied because the install may build the tree anew. Below, the node is looked
  // up by it and the old pointer is not used again.
  const QString caption = system->text(0);
  Tick(system);
  ASSERT_EQ(system->checkState(0), Qt::Checked);
  // The device definition names Bargraph from the start, yet the library must not be listed before
  // its package is installed.
  ASSERT_EQ(LibraryNode(), nullptr);

  OpenBrowser();
  Install(View::piBrowse, 7);
  QTreeWidgetItem* node = LibraryNode();
  ASSERT_NE(node, nullptr);
  // A library that arrives with an install starts without a tick, while the tick set before stays.
  EXPECT_EQ(node->checkState(0), Qt::Unchecked);
  ASSERT_NE(LibraryNode(caption), nullptr);
  EXPECT_EQ(LibraryNode(caption)->checkState(0), Qt::Checked);
}

// Library Manager > Uninstall package on the ticked library's package: the uninstaller program
// removes the package, the tree and the project's search paths lose it, the next build misses its
// routine, and a restart keeps it so.
TEST_F(ListedPackageLibrary, UninstallFromTheLibraryManagerRemovesThePackageAndItsSearchPath) {
  // Gives the scratch program folder the programs of the build, among which the uninstaller is
  // looked for.
  std::filesystem::create_directory_symlink(std::string(VEL_BIN_DIR) + "/bin", FExe.Path() + "bin");
  FWindow->Projects().LibraryManagerDock()->show();
  OpenBrowser();
  Install(View::piBrowse, 7);
  QTreeWidgetItem* node = LibraryNode();
  ASSERT_NE(node, nullptr);
  Tick(node);
  ASSERT_EQ(node->checkState(0), Qt::Checked);
  EXPECT_TRUE(StartsText("Finished successfully", BuildByKey()));
  ASSERT_EQ(PackageSearchPaths().size(), 1u);

  FDialogs.Answer(mrYes);
  // The menu is opened on the parent, which is the package; the node itself is the library.
  ChooseFromMenu(node->parent(), "Uninstall package");
  // The uninstaller runs apart from the window, so its end is awaited by the manager's own state.
  ASSERT_TRUE(WaitUntil([&] { return !Libraries().Uninstalling(); }));
  // One recorded call means the question alone: an error box after it would raise the count.
  ASSERT_EQ(FDialogs.Calls().size(), 1u) << FDialogs.Calls().back().Content;
  EXPECT_EQ(FDialogs.Calls()[0].Instruction, "Uninstall package?");
  EXPECT_FALSE(std::filesystem::exists(FExe.Path() + "Packages/Bargraph"));
  EXPECT_EQ(vel::testing::ReadFileText(FExe.Path() + "Packages/packages.ini"), "[PackageCount]\r\nValue=0\r\n");
  EXPECT_EQ(LibraryNode(), nullptr);
  EXPECT_TRUE(PackageSearchPaths().empty());
  EXPECT_TRUE(StartsText("Finished (with errors)", BuildByKey()));
  EXPECT_TRUE(HasMessage("Bargraph_Double")) << "the missing routine is not named";

  FWindow.reset();
  Start({FProject.Path() + "Bar.vrprj"});
  EXPECT_EQ(LibraryNode(), nullptr);
  EXPECT_TRUE(PackageSearchPaths().empty());
  // The file on disk is checked as well, since a path left there would come back whenever the
  // project is opened.
  EXPECT_EQ(vel::testing::ReadFileText(FProject.Path() + "Bar.vrprj").find("Packages/Bargraph"), std::string::npos);
}

// Uninstalled from the Library Manager while its example is the active project, the package takes
// the example with it, and the package browser lists the package as not installed.
TEST_F(ListedPackageLibrary, UninstallingThePackageOfTheOpenExampleClosesItAndTheBrowserFollows) {
  std::filesystem::create_directory_symlink(std::string(VEL_BIN_DIR) + "/bin", FExe.Path() + "bin");
  FWindow->Projects().LibraryManagerDock()->show();
  OpenBrowser();
  Install(View::piBrowse, 7);
  QTest::mouseClick(Browser().Details()->OpenExampleButton(), Qt::LeftButton);
  const std::string example = FExe.Path() + "Packages/Bargraph/Examples/BarDemo/BarDemo.vrprj";
  ASSERT_TRUE(FWindow->ActiveProject());
  ASSERT_EQ(FWindow->ActiveProject()->FileName, example);
  QTreeWidgetItem* node = LibraryNode();
  ASSERT_NE(node, nullptr);

  // The answers are taken in the order they were queued: Yes to the uninstall, then No for the
  // example project that closes with it.
  FDialogs.Answer(mrYes);
  FDialogs.Answer(mrNo);  // the example's changes are not saved
  ChooseFromMenu(node->parent(), "Uninstall package");
  ASSERT_TRUE(WaitUntil([&] { return !Libraries().Uninstalling(); }));
  EXPECT_FALSE(std::filesystem::exists(FExe.Path() + "Packages/Bargraph"));
  // Either no project is active any more or a different one is; both are accepted, as long as it
  // is not the removed example.
  const std::optional<TActiveProjectInfo> project = FWindow->ActiveProject();
  EXPECT_FALSE(project && SameFileName(project->FileName, example));
  // No synchronisation is asked for here. The browser has to learn of the removal from the Library
  // Manager's uninstall and move package 7 back to Browse.
  EXPECT_TRUE(Ids(Tree(View::piInstalled)).empty());
  EXPECT_EQ(Ids(Tree(View::piBrowse)), std::vector<int>{7});
}

}  // namespace
}  // namespace vel::ide
