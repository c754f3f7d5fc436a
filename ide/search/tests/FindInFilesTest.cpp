// Find In Files over a scratch folder: the masks, subfolders, whole words, the context of a
// match, a file that cannot be read, and Stop Search.
#include "ide/search/FindInFiles.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/search/FindResults.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Runs real searches over a small folder tree. A found row is written as the relative path, a
// blank, then line/column, as in "a.vrsc 2/4".
class FindInFilesFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("a.vrsc", "x := 1;\nif a < b & c then\n");
    Write("b.txt", "a < b\n");
    std::filesystem::create_directory(Folder.Path() + "sub");
    Write("sub/c.vrsc", "y := a < b;\n");
    // The link leads back to the top folder. A subfolder search that followed it would list the
    // same files again or never end, and the expected rows would no longer fit.
    std::filesystem::create_directory_symlink(Folder.Path(), Folder.Path() + "sub/loop");
    Dialog.ComboBoxTextToFind->setEditText("a < b");
    Dialog.WhereButtons[TfrmFindInFiles::wsDirectories]->setChecked(true);
    Dialog.ComboBoxPath->setEditText(ToQ(Folder.Path()));
  }
  void Write(const std::string& name, const std::string& text) const {
    WriteFileBytes(Folder.Path() + name, text);
  }
  // Pairs result `i` with the tree's top-level item `i`, so both must be in the same order.
  std::vector<std::string> Found() const {
    std::vector<std::string> rows;
    for (int i = 0; i < Results.Count(); ++i)
      rows.push_back(Joined(ExtractRelative(Results.Row(i).FileName), " ") +
                     FromQ(Results.SearchResults()->topLevelItem(i)->text(0)));
    return rows;
  }
  // Cuts the folder off by length alone: `path` must begin with Folder.Path(), which already ends
  // in its separator.
  std::string ExtractRelative(const std::string& path) const { return path.substr(Folder.Path().size()); }
  std::vector<std::string> Search(const char* mask, bool subfolders) {
    // Without this the rows of an earlier search in the same test would still be counted.
    Results.ClearResults();
    Dialog.ComboBoxMask->setEditText(mask);
    Dialog.CheckBox5->setChecked(subfolders);
    // False means that the search ran to its end; a stopped one returns true.
    EXPECT_FALSE(Dialog.SearchFolder());
    return Found();
  }

  // Exe is a folder of its own, so the INI file is not among the files that "*.*" finds. The order
  // of the members matters: Scope needs Dialogs and Dialog needs Results, and destruction in
  // reverse order ends each user before what it uses.
  vel::testing::TScratchFolder Folder, Exe;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  TfrmFindResults Results;
  TfrmFindInFiles Dialog{Exe.Path() + "findinfiles.ini", Results};
};

TEST_F(FindInFilesFolder, MasksAndSubfoldersChooseTheFiles) {
  using TRows = std::vector<std::string>;
  EXPECT_EQ(Search("*.*", true), (TRows{"a.vrsc 2/4", "b.txt 1/1", "sub/c.vrsc 1/6"}));
  EXPECT_EQ(Search("*.vrsc", true), (TRows{"a.vrsc 2/4", "sub/c.vrsc 1/6"}));
  EXPECT_EQ(Search("*.vrsc", false), (TRows{"a.vrsc 2/4"}));
  EXPECT_EQ(Search("a*.vrsc", true), TRows{});
  EXPECT_EQ(Results.Status()->text(), "No matches");
  // The HTML context shows the Pascal line as it is, the match marked.
  Search("*.vrsc", false);
  Results.SelectRow(0);
  EXPECT_TRUE(Results.ContextView()->toPlainText().contains("if a < b & c then"))
      << FromQ(Results.ContextView()->toPlainText());
  // The other two entries are the opening and closing paragraph tags.
  EXPECT_EQ(Results.Row(0).Context.size(), 2u + 2u);  // one line before, none after
  EXPECT_TRUE(Dialogs.Calls().empty());
}

TEST_F(FindInFilesFolder, OneRowPerLineWholeWordsAndUnreadableFiles) {
  Write("a.vrsc", "line one\nab ab ab := 1\nab_x xab ab+1 AB\n");
  // A link to a missing target matches the mask but cannot be opened, even by root, whom
  // permission bits would not stop.
  std::filesystem::create_symlink(Folder.Path() + "gone.vrsc", Folder.Path() + "a2.vrsc");
  Dialog.ComboBoxTextToFind->setEditText("ab");
  Dialog.CheckBox4->setChecked(true);
  using TRows = std::vector<std::string>;
  EXPECT_EQ(Search("*.vrsc", false), (TRows{"a.vrsc 2/1", "a.vrsc 3/10"}));
  // The unreadable file gives one message, and the search still counts as finished, since Search()
  // expects false.
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Access is denied.");
  EXPECT_EQ(Dialogs.Calls()[0].Content, "Can not open \"" + Folder.Path() + "a2.vrsc\"");
  // Three on a line: one row, three marks.
  const std::string& line = Results.Row(0).Context[2];
  std::size_t marks = 0;
  for (std::size_t at = line.find("color=\"red\""); at != std::string::npos;
       at = line.find("color=\"red\"", at + 1))
    ++marks;
  EXPECT_EQ(marks, 3u);
  EXPECT_EQ(Results.Status()->text(), "2 matches");
}

TEST_F(FindInFilesFolder, StopSearchEndsAfterTheCurrentFileOnly) {
  Dialog.ComboBoxMask->setEditText("*.*");
  Dialog.CheckBox5->setChecked(true);
  // The click is queued before the search starts and arrives once SearchFolder lets events run.
  // The file in hand is still completed, so its row is there and the other two files are missing.
  QTimer::singleShot(0, Results.StopButton(), &QPushButton::click);
  EXPECT_TRUE(Dialog.SearchFolder());
  EXPECT_EQ(Found(), std::vector<std::string>{"a.vrsc 2/4"});
  // The request must be cleared when the search ends, or the next search would stop early as well;
  // the three rows below show that it runs through.
  EXPECT_FALSE(Results.FStopRequested);
  Results.ClearResults();
  EXPECT_FALSE(Dialog.SearchFolder());
  EXPECT_EQ(Results.Count(), 3);
}

TEST_F(FindInFilesFolder, OkChecksTheTextAndThePathAndKeepsTheHistories) {
  QPushButton* ok = Dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  Dialog.ComboBoxTextToFind->setEditText("");
  // open() shows the dialog without blocking, so the test itself can click OK. The first try lacks
  // only the text and the second only the path, which ties each message to its own check.
  Dialog.open();
  ok->click();
  EXPECT_EQ(Dialog.result(), mrRetry);
  Dialog.ComboBoxTextToFind->setEditText("x");
  Dialog.ComboBoxPath->setEditText("");
  Dialog.open();
  ok->click();
  EXPECT_EQ(Dialog.result(), mrRetry);
  ASSERT_EQ(Dialogs.Calls().size(), 2u);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Text to find not specified");
  EXPECT_EQ(Dialogs.Calls()[1].Instruction, "Search directory not specified");
  Dialog.ComboBoxPath->setEditText(ToQ(Folder.Path()));
  // An empty mask is no error: OK accepts it and turns it into "*.*".
  Dialog.ComboBoxMask->setEditText("");
  Dialog.open();
  ok->click();
  EXPECT_EQ(Dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Dialog.Mask(), "*.*");
  EXPECT_EQ(Dialog.ComboBoxTextToFind->itemText(0), "x");
  {
    TfrmFindResults results;
    TfrmFindInFiles stored(Exe.Path() + "findinfiles.ini", results);
  }
  Dialog.AddPath("/elsewhere/");
  // The repeated path must not get a second entry; the other entry is the folder that OK kept.
  Dialog.AddPath("/elsewhere/");
  EXPECT_EQ(Dialog.ComboBoxPath->count(), 2);
}

TEST(FindResultsWindow, KeepsItsColumnsInTheSettings) {
  TfrmFindResults results;
  // 321 differs from the starting width, so reading it back in a second window proves that it came
  // through the settings. Column 2 is left alone and must still be 250 after loading.
  results.SearchResults()->setColumnWidth(1, 321);
  TIniFile settings;
  results.WriteSettings(settings);
  EXPECT_EQ(settings.ReadInteger("frmFindResults\\", "Column1", 0), 321);
  TfrmFindResults again;
  again.ReadSettings(settings);
  EXPECT_EQ(again.SearchResults()->columnWidth(1), 321);
  EXPECT_EQ(again.SearchResults()->columnWidth(2), 250);
}

}  // namespace
}  // namespace vel::ide
