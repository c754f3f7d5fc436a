/*
 * Works the search path panel through its list, edit, keys, actions and clipboard, and checks the
 * resulting rows. The fixture loads four source folders and lets a project decide whether a folder
 * may be removed. Tests change the list and read it back as one string of rows joined by
 * semicolons, so content and order are compared at once. Applying, restoring and closing reach the
 * owner through callbacks, which the tests count.
 */
#include "ide/projects/SearchPaths.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "platform/IntObject.h"
#include "platform/StringList.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

class SearchPaths : public ::testing::Test {
 protected:
  SearchPaths() {
    // The project lies in p/, so the relative path ./lib/ means p/lib/ in the scratch folder.
    FProject.SetFileName(FFolder.Path() + "p/p.vrprj");
    FFolder.Write("p/lib/util.vrsc", "unit util;\nend.\n");
    FFolder.Write("other/x.txt", "");
    // This file makes ./lib/ the one listed folder that may not be removed.
    FProject.AddFile(FFolder.Path() + "p/lib/util.vrsc", false, -1, false, 0);
    FPanel.ProjectFolder = FFolder.Path() + "p/";
    FPanel.CanRemoveSearchPath = [this](const std::string& folder) {
      return !FProject.HasFileInFolder(folder);
    };
    // The tests address these rows by number: 0 other/ exists, 1 ./lib/ is relative and holds a
    // project file, 2 gone/ does not exist, 3 /usr/ is absolute and exists.
    TStringList folders;
    for (const std::string& f :
         {FFolder.Path() + "other/", std::string("./lib/"), FFolder.Path() + "gone/", std::string("/usr/")})
      folders.Add(f);
    FPanel.SetPaths(TfrmSearchPaths::pkSources, folders);
  }
  TfrmSearchPaths::TPathList& Sources() { return FPanel.Part(TfrmSearchPaths::pkSources); }
  std::string Captions() {
    std::string text;
    for (int i = 0; i < Sources().List->topLevelItemCount(); ++i)
      text += FromQ(Sources().List->topLevelItem(i)->text(0)) + ";";
    return text;
  }
  std::string Selected() {
    std::string text;
    for (QTreeWidgetItem* item : Sources().List->selectedItems()) text += FromQ(item->text(0)) + ";";
    return text;
  }
  void Select(std::initializer_list<int> rows) {
    // setSelected adds to a multiple selection, so the old one is cleared first.
    Sources().List->clearSelection();
    for (int row : rows) Sources().List->topLevelItem(row)->setSelected(true);
  }
  void Press(int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent handles the event before it returns and does not take ownership, so an event on
    // the stack will do.
    QApplication::sendEvent(Sources().List, &event);
  }

  vel::testing::TScratchFolder FFolder;
  TProject FProject;
  testing::TRecordingDialogs FDialogs;
  TDialogsScope FScope{FDialogs};
  // Declared last and so destroyed first, while the project its callback asks is still alive.
  TfrmSearchPaths FPanel;
};

TEST_F(SearchPaths, AFolderListedInAnotherCaseCannotBeAddedAgain) {
  Select({0});
  EXPECT_EQ(FromQ(Sources().Edit->text()), FFolder.Path() + "other/");
  // Differs from row 1 only in case and counts as the same folder, so it can neither be added nor
  // replace another.
  Sources().Edit->setText("./LIB/");
  EXPECT_FALSE(Sources().Add->isEnabled());
  EXPECT_FALSE(Sources().Replace->isEnabled());
  Sources().Edit->setText("./src/");
  EXPECT_TRUE(Sources().Add->isEnabled());
  EXPECT_TRUE(Sources().Replace->isEnabled());
  // Typing in the edit does not change the list, so there is nothing to apply yet.
  EXPECT_FALSE(FPanel.ApplyButton()->isEnabled());

  // Insert appends the text of the edit as row 4 and moves the selection to it.
  Press(Qt::Key_Insert);
  EXPECT_EQ(Captions(), FFolder.Path() + "other/;./lib/;" + FFolder.Path() + "gone/;/usr/;./src/;");
  EXPECT_EQ(Selected(), "./src/;");
  EXPECT_TRUE(FPanel.Modified());
  EXPECT_TRUE(FPanel.ApplyButton()->isEnabled());
  const TStringList paths = FPanel.Paths(TfrmSearchPaths::pkSources);
  // Each path carries a flag as its object: 1 for ./src/ in row 4, 0 for the absolute /usr/ in row
  // 3.
  EXPECT_EQ(paths.Objects(4), IntToObject(1));  // relative
  EXPECT_EQ(paths.Objects(3), IntToObject(0));

  int applied = 0;
  FPanel.OnApplySearchPaths = [&] { ++applied; };
  FPanel.Apply();
  EXPECT_EQ(applied, 1);
  EXPECT_FALSE(FPanel.ApplyButton()->isEnabled());
}

TEST_F(SearchPaths, AFolderHoldingAProjectFileIsNotRemoved) {
  // One folder in use blocks the whole removal: gone/ could go, but it stays together with ./lib/,
  // and the selection is kept.
  Select({1, 2});
  Press(Qt::Key_Delete);
  ASSERT_EQ(FDialogs.Calls().size(), 1U);
  EXPECT_EQ(FDialogs.Calls()[0].Kind, "ShowError");
  EXPECT_EQ(FDialogs.Calls()[0].Instruction, "Selected path cannot be deleted");
  EXPECT_EQ(FDialogs.Calls()[0].Content, "Selected path cannot be deleted");
  EXPECT_EQ(
      FDialogs.Calls()[0].Details,
      "One or more project files refer to the selected path.\nTo remove the selected path from the list, "
      "make sure that referring project files are excluded from the current project.\nUse the Project "
      "Manager to Add/Remove project files.");
  EXPECT_EQ(Selected(), "./lib/;" + FFolder.Path() + "gone/;");
  EXPECT_FALSE(FPanel.Modified());

  Select({0, 2});  // the middle selection moves up into the place of the last removed
  // Rows 0 and 2 go. The folder after the last removed one, /usr/, is now row 1 and becomes
  // selected.
  Sources().Remove->trigger();
  EXPECT_EQ(Captions(), "./lib/;/usr/;");
  EXPECT_EQ(Selected(), "/usr/;");
  // This is the last row, so nothing moves into its place and the selection ends up empty.
  Select({1});
  Press(Qt::Key_Delete);
  EXPECT_EQ(Selected(), "");
  EXPECT_TRUE(FPanel.Modified());
}

TEST_F(SearchPaths, ClipboardAndInvalidFolders) {
  Select({0, 3});
  FPanel.CopyToClipboard();
  EXPECT_EQ(FromQ(QApplication::clipboard()->text()), FFolder.Path() + "other/\r\n/usr/\r\n");

  // Both line endings are understood and the blank line is skipped. /USR/ is already listed in
  // another case, so two of the three folders are added; whether they exist is not checked when
  // pasting.
  QApplication::clipboard()->setText(ToQ("/no/such/folder/\r\n\r\n/USR/\n./inc/\r\n"));
  FPanel.Paste();
  EXPECT_EQ(Captions(),
            FFolder.Path() + "other/;./lib/;" + FFolder.Path() + "gone/;/usr/;/no/such/folder/;./inc/;");
  EXPECT_EQ(Selected(), "/no/such/folder/;./inc/;");

  // Relative source folders are resolved against the project folder.
  EXPECT_TRUE(FPanel.FolderExists(TfrmSearchPaths::pkSources, "./lib/"));
  EXPECT_FALSE(FPanel.FolderExists(TfrmSearchPaths::pkSources, "./inc/"));
  // Removes gone/ and the two pasted folders. ./lib/ stays, because it is looked up in the project
  // folder, where it exists.
  Sources().RemoveInvalid->trigger();
  EXPECT_EQ(Captions(), FFolder.Path() + "other/;./lib/;/usr/;");
}

TEST_F(SearchPaths, ShowingHidesTheHeadersAndEscapeRestores) {
  FPanel.show();
  EXPECT_TRUE(Sources().Part->isVisible());
  EXPECT_FALSE(FPanel.Part(TfrmSearchPaths::pkHeaders).Part->isVisible());
  // Showing the panel also selects the first row.
  EXPECT_EQ(Selected(), FFolder.Path() + "other/;");
  int restored = 0, closed = 0;
  FPanel.OnRestoreSearchPaths = [&] { ++restored; };
  FPanel.OnCloseSearchPaths = [&] { ++closed; };
  Press(Qt::Key_Escape);
  EXPECT_EQ(restored, 1);
  // Ok raises the restore callback as well, which brings its count to 2, while the close callback
  // has run once over both steps.
  FPanel.Ok();
  EXPECT_EQ(restored, 2);
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace vel::ide
