/*
 * Runs the clean-up window against a scratch folder holding real files. Each test writes its
 * files, shows the window, waits for the background work to end and then inspects the tree or
 * starts the deletion. Answers to the confirmation are queued in the recording dialogs beforehand,
 * and the status window is closed by a timer, so nobody has to press a button.
 */
#include "ide/projects/CleanProjectFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using vel::testing::TScratchFolder;

// Busy() turning false is not enough: events still queued at that moment are processed too, so the
// tree is read after they took effect.
void WaitForClean(const TfrmCleanProjectFolder& window) {
  vel::testing::WaitForState([&] { return !window.Busy(); });
  vel::testing::ProcessPendingEvents();
}

// Presses "Ok" on the status window once the deleting thread has reported.
void CloseStatusWhenDone(TfrmCleanProjectFolder& window) {
  // Must be set up before Clean(), since the press has to come while that call is handling events.
  // The window owns the timer.
  auto* timer = new QTimer(&window);
  QObject::connect(timer, &QTimer::timeout, &window, [&window, timer] {
    if (window.Busy() || !window.Status()->isVisible()) return;
    // The thread can be finished while the label still shows the running text; accepting then
    // would lose the final count.
    if (window.Status()->Label()->text() == "Cleaning project files...") return;
    timer->stop();
    window.Status()->accept();
  });
  timer->start(20);
}

struct TShownExtension {
  std::string Text;
  bool Ticked, Bold;
  bool operator==(const TShownExtension&) const = default;
};

std::vector<TShownExtension> ShownExtensions(const QTreeWidget* tree) {
  std::vector<TShownExtension> shown;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = tree->topLevelItem(i);
    shown.push_back({FromQ(item->text(0)), item->checkState(0) == Qt::Checked, item->font(0).bold()});
  }
  return shown;
}

// Scope is declared after Dialogs and so is destroyed first, which keeps the recorder alive for as
// long as the scope refers to it.
class CleanProjectFolder : public ::testing::Test {
 protected:
  CleanProjectFolder() { Project.SetFileName(Folder.Path() + "P.vrprj"); }
  TScratchFolder Folder;
  TProject Project;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
};

TEST_F(CleanProjectFolder, ListsEachExtensionOnceAndTicksTheGeneratedOnes) {
  Folder.Write("P.vrsc", "");
  Folder.Write("P.LST", "");
  Folder.Write("Sub/Other.lst", "");
  Folder.Write("P.bmk", "");
  Folder.Write("P.asm", "");
  TfrmCleanProjectFolder window(&Project);
  window.show();
  WaitForClean(window);
  std::vector<TShownExtension> shown = ShownExtensions(window.Tree());
  // Sorted without regard to case, so the expectation does not depend on the order in which the
  // window lists them. ".LST" appears once for P.LST and Sub/Other.lst.
  std::sort(shown.begin(), shown.end(),
            [](const auto& a, const auto& b) { return CompareText(a.Text, b.Text) < 0; });
  EXPECT_EQ(
      shown,
      (std::vector<TShownExtension>{
          {".asm", true, true}, {".bmk", false, false}, {".LST", true, true}, {".vrsc", false, false}}));
}

TEST_F(CleanProjectFolder, DeletesTheTickedTypesInSubFoldersAndLeavesTheProjectLists) {
  const std::string listing = Folder.Write("P.lst", "");
  const std::string deep = Folder.Write("Sub/Deep/D.lst", "");
  const std::string source = Folder.Write("P.vrsc", "");
  Project.AddFile(listing, false, -1, false, 0);
  ASSERT_EQ(Project.Outputs.Count(), 1);
  TfrmCleanProjectFolder window(&Project);
  window.show();
  WaitForClean(window);

  // Answering No must leave both the window and the files alone; no status timer is needed for
  // this run.
  Dialogs.Answer(mrNo);
  window.Clean();
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(FileExists(listing));

  Dialogs.Answer(mrYes);
  CloseStatusWhenDone(window);
  window.Clean();
  EXPECT_EQ(window.result(), mrOk);
  EXPECT_FALSE(FileExists(listing));
  EXPECT_FALSE(FileExists(deep));
  EXPECT_TRUE(FileExists(source));
  EXPECT_EQ(Project.Outputs.Count(), 0);
  // The two are P.lst and Sub/Deep/D.lst; P.vrsc is not ticked and stays.
  EXPECT_EQ(FromQ(window.Status()->Label()->text()), "2 file(s) was deleted.");
}

TEST_F(CleanProjectFolder, AnEmptyFolderDeletesNothing) {
  TfrmCleanProjectFolder window(&Project);
  window.show();
  WaitForClean(window);
  EXPECT_EQ(window.Tree()->topLevelItemCount(), 0);
  // Even with nothing to delete, the status window appears and has to be closed.
  Dialogs.Answer(mrYes);
  CloseStatusWhenDone(window);
  window.Clean();
  EXPECT_EQ(FromQ(window.Status()->Label()->text()), "0 file(s) was deleted.");
}

}  // namespace
}  // namespace vel::ide
