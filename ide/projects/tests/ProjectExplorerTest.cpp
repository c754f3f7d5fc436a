/*
 * Checks the project explorer against scratch folders. A scan runs on its own thread, so a test
 * starts one, waits until Scanning turns false and then reads the tree as indented captions.
 * Further tests abandon a scan, look up the examples folder in redirected settings, and store and
 * restore the folder box. The last one sends projects through hooks that open, add or import them,
 * with each dialog answer queued before the command that asks.
 */
#include "ide/projects/ProjectExplorer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTreeWidget>
#include <filesystem>
#include <iterator>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "platform/IniFile.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using vel::testing::TScratchFolder;

// Waits for the state, not for a fixed time. The result of WaitForState is dropped, so this helper
// reports no failure itself; the checks after it do.
void WaitForScan(const TfrmProjectExplorer& explorer) {
  vel::testing::WaitForState([&] { return !explorer.Scanning(); });
}

// The threads of this process.
std::ptrdiff_t ThreadCount() {
  // Linux keeps one directory per thread here, so the number of entries is the number of threads.
  // The default-constructed iterator is the end of the range.
  return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                       std::filesystem::directory_iterator());
}

std::vector<std::string> TreeCaptions(const QTreeWidget* tree) {
  std::vector<std::string> captions;
  // A std::function, captured by reference, lets the lambda call itself. Each level adds two
  // spaces, so a project two folders deep is listed with four in front.
  std::function<void(const QTreeWidgetItem*, const std::string&)> walk = [&](const QTreeWidgetItem* item,
                                                                             const std::string& indent) {
    captions.push_back(indent + FromQ(item->text(0)));
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), indent + "  ");
  };
  for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i), "");
  return captions;
}

TEST(ProjectExplorer, ShowsOnlyFoldersThatLeadToProjects) {
  TScratchFolder folder;
  folder.Write("Empty/readme.txt", "");
  // The upper-case extension has to be recognised too. Outer stays because Inner leads to a
  // project, while its other child, Sibling, is left out.
  folder.Write("Outer/Inner/Blink.VRPRJ", "");
  folder.Write("Outer/Sibling/notes.txt", "");
  TfrmProjectExplorer explorer;
  explorer.StartScan(folder.Path());
  WaitForScan(explorer);
  EXPECT_EQ(TreeCaptions(explorer.Tree()), (std::vector<std::string>{"Outer", "  Inner", "    Blink.VRPRJ"}));
  EXPECT_FALSE(explorer.BackPanelShown());
  EXPECT_TRUE(explorer.FolderBox()->isEnabled());

  TScratchFolder none;
  none.Write("Sub/a.vrsc", "");
  // The same explorer scans again, so the first result must be cleared. A source file alone does
  // not make its folder worth showing.
  explorer.StartScan(none.Path());
  WaitForScan(explorer);
  EXPECT_EQ(explorer.Tree()->topLevelItemCount(), 0);
  EXPECT_TRUE(explorer.BackPanelShown());
  EXPECT_EQ(FromQ(explorer.BackPanel()->text()), TfrmProjectExplorer::NoProjectsText);
}

TEST(ProjectExplorer, AnAbandonedScanChangesNothing) {
  TScratchFolder folder;
  folder.Write("P.vrprj", "");
  TfrmProjectExplorer explorer;
  // Counted after the form exists but before the scan, so threads that were already running belong
  // to the baseline.
  const std::ptrdiff_t threads = ThreadCount();
  explorer.StartScan(folder.Path());
  explorer.StopThread();
  // The scan's thread has ended, and what it sent on its way has been taken.
  ASSERT_TRUE(vel::testing::WaitForState([&] { return ThreadCount() <= threads; }));
  // What the thread posted arrives only when events are processed. Without this step the checks
  // below would pass merely because nothing had been delivered yet.
  vel::testing::ProcessPendingEvents();
  EXPECT_EQ(explorer.Tree()->topLevelItemCount(), 0);
  EXPECT_FALSE(explorer.BackPanelShown());
  EXPECT_TRUE(explorer.FolderBox()->isEnabled());
}

TEST(ProjectExplorer, GoingUpFromTheRootStaysThere) {
  TfrmProjectExplorer explorer;
  explorer.FolderBox()->setText("/");
  explorer.GoUp();
  EXPECT_EQ(FromQ(explorer.FolderBox()->text()), "/");
  explorer.StopThread();
}

TEST(ProjectExplorer, TakesTheExamplesFolderFromTheUserScopeWhenTheSystemHasNone) {
  TScratchFolder system, user;
  // These paths hold for the whole process and for QSettings objects made afterwards. Pointing
  // both scopes at empty folders keeps the machine's own settings out of the test.
  QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ToQ(system.Path()));
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ToQ(user.Path()));
  EXPECT_EQ(TfrmProjectExplorer::ExamplesFolder(false), "");
  TfrmProjectExplorer explorer;
  explorer.LoadExamples(false);
  EXPECT_EQ(FromQ(explorer.BackPanel()->text()), TfrmProjectExplorer::NoExamplesText);
  EXPECT_TRUE(explorer.BackPanelShown());

  // In this format the file is named after the organization and the application, and keys under
  // [General] are read without a group prefix.
  user.Write("Quarnex/Velloran.ini", "[General]\nExamples=/opt/velloran/Examples\nDefault=/opt/velloran\n");
  EXPECT_EQ(TfrmProjectExplorer::ExamplesFolder(false), "/opt/velloran/Examples");
  // The packages folder is built from the Default entry, /opt/velloran plus /Packages, not from
  // Examples.
  EXPECT_EQ(TfrmProjectExplorer::ExamplesFolder(true), "/opt/velloran/Packages");
  // Once the system scope has its own Examples entry, it wins over the user's.
  system.Write("Quarnex/Velloran.ini", "[General]\nExamples=/sys/Examples\n");
  EXPECT_EQ(TfrmProjectExplorer::ExamplesFolder(false), "/sys/Examples");
}

TEST(ProjectExplorer, ScansTheStoredFolderAndKeepsTheFolderBox) {
  TScratchFolder folder;
  folder.Write("A/A.vrprj", "");
  TIniFile ini;
  // The stored folder is A itself, so its project appears at the top level and A gets no node.
  ini.WriteString("frmProjectExplorer", "AdvDirectoryEdit1_Text", folder.Path() + "A");
  TfrmProjectExplorer explorer;
  explorer.ReadSettings(ini);
  WaitForScan(explorer);
  EXPECT_EQ(TreeCaptions(explorer.Tree()), (std::vector<std::string>{"A.vrprj"}));
  // A fresh ini, so the folder read back can only come from WriteSettings.
  TIniFile written;
  explorer.WriteSettings(written);
  EXPECT_EQ(written.ReadString("frmProjectExplorer", "AdvDirectoryEdit1_Text", ""), folder.Path() + "A");
}

TEST(ProjectExplorer, OpensAddsAndHandsOldDesignerProjectsToTheImport) {
  TScratchFolder folder;
  folder.Write("Group/One.vrprj", "");
  folder.Write("Group/Sub/Old.vrprj", "");
  std::vector<std::string> opened, added, imported;
  bool building = true;
  TProjectExplorerHooks hooks;
  hooks.OpenProject = [&](const std::string& f) { opened.push_back(f); };
  hooks.AddProject = [&](const std::string& f, bool) { added.push_back(f); };
  hooks.BuildingAll = [&] { return building; };
  // The explorer learns whether a build runs only through these hooks; clearing the flag here is
  // how the test sees that the build was stopped.
  hooks.StopBuildAll = [&] { building = false; };
  hooks.IsOldDesignerProject = [](const std::string& f) { return f.find("Old") != std::string::npos; };
  hooks.ImportOldDesigner = [&](const std::vector<std::string>& files, const std::string&) {
    imported = files;
  };
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope(dialogs);
  TfrmProjectExplorer explorer(hooks);
  explorer.StartScan(folder.Path());
  WaitForScan(explorer);
  QTreeWidgetItem* group = explorer.Tree()->topLevelItem(0);
  // The folder Sub comes before the file One.vrprj, hence index 1; the assertion below guards that
  // order.
  QTreeWidgetItem* one = group->child(1);
  ASSERT_EQ(FromQ(one->text(0)), "One.vrprj");
  one->setSelected(true);
  // No must leave the build running and open nothing. Yes, further down, stops the build and then
  // opens the project.
  dialogs.Answer(mrNo);
  explorer.OpenProject();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(dialogs.Calls().back().Instruction, "Build project interrupted");
  dialogs.Answer(mrYes);
  explorer.OpenProject();
  EXPECT_FALSE(building);
  EXPECT_EQ(opened, (std::vector<std::string>{folder.Path() + "Group/One.vrprj"}));

  group->setSelected(true);  // a folder leaves the selection and fills the folder box
  QCoreApplication::processEvents();
  EXPECT_FALSE(group->isSelected());
  EXPECT_EQ(FromQ(explorer.FolderBox()->text()), folder.Path() + "Group");
  // Makes the folder the current item without selecting it, since a selected folder would leave
  // the selection again.
  explorer.Tree()->setCurrentItem(group, 0, QItemSelectionModel::NoUpdate);
  explorer.AddAllProjects();
  EXPECT_TRUE(added.empty());
  // Only Old.vrprj counts as an old designer project, yet both files go to the import and none is
  // added directly: one old project sends the whole batch there.
  EXPECT_EQ(imported.size(), 2u);
}

}  // namespace
}  // namespace vel::ide
