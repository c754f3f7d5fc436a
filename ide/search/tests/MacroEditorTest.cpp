// The macro list over a scratch program folder: the names of the macro files, renames in place
// that move the file or are refused with the old name kept, new names, and Delete Macro's
// question and its failure.
#include "ide/search/MacroEditor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "platform/FileNames.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Makes a file impossible to delete for as long as it lives; false where the system refuses.
class TUndeletable {
 public:
  // Deleting a file needs write permission on its folder, so for a normal user it is enough to
  // make the folder read-only. Root passes over permission bits, so there the file itself gets the
  // immutable flag, which not every file system supports; Locked() tells whether the lock took
  // hold.
  TUndeletable(const std::string& file, const std::string& folder) : FFile(file), FFolder(folder) {
    if (geteuid() != 0) {
      FLocked = chmod(folder.c_str(), 0500) == 0;
      return;
    }
    FLocked = SetImmutable(true);
  }
  // Undoes the lock so that the scratch folder can be removed afterwards. The object must
  // therefore be destroyed before the folder, which holds when it is declared after it.
  ~TUndeletable() {
    if (geteuid() != 0)
      chmod(FFolder.c_str(), 0700);
    else if (FLocked)
      SetImmutable(false);
  }
  // A copy would lift the lock in its own destructor while the first object still relies on it.
  TUndeletable(const TUndeletable&) = delete;
  TUndeletable& operator=(const TUndeletable&) = delete;
  bool Locked() const { return FLocked; }

 private:
  // Reads the file's flags, changes the one bit and writes them back, so other flags survive. If
  // reading fails, nothing is written; the descriptor is closed either way.
  bool SetImmutable(bool on) const {
    const int fd = open(FFile.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
  }
  std::string FFile, FFolder;
  bool FLocked = false;
};

// Reads the names from the visible rows, so a test sees what the list shows after a refused
// rename.
std::vector<std::string> MacroNames(const TfrmMacroEditor& list) {
  std::vector<std::string> names;
  for (int row = 0; row < list.View()->topLevelItemCount(); ++row)
    names.push_back(FromQ(list.View()->topLevelItem(row)->text(0)));
  return names;
}

TEST(MacroEditor, ListsMacroFilesAndRenamesThemInPlace) {
  vel::testing::TScratchFolder folder;
  // Only the two .mac files inside Macros may be listed: the extension counts in either case,
  // notes.txt has another one, and Other.mac lies outside the folder.
  for (const char* name : {"Macros/beta.mac", "Macros/Alpha.MAC", "Macros/notes.txt", "Other.mac"})
    folder.Write(name, "recorded");
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope(dialogs);
  TfrmMacroEditor list;
  // The folder must be set before LoadMacroList, which reads the files from it.
  list.ProgramFolder = folder.Path();
  list.LoadMacroList();
  ASSERT_EQ(MacroNames(list), (std::vector<std::string>{"Alpha", "beta"}));

  struct TCase {
    const char* Name;
    bool Taken;
  };
  // The refused names are two with path parts, one that differs from Alpha only in case, and a
  // blank one. "Gamma" has to be last, because it moves beta.mac away while the earlier cases
  // expect the row to be "beta" still.
  const TCase cases[] = {
      {"../Up", false}, {"sub/x", false}, {"ALPHA", false}, {"  ", false}, {"Gamma", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::size_t before = dialogs.Calls().size();
    // Setting the item's text sets off the same change signal as an edit in place. The row's text
    // is read back below because a refusal restores the old name.
    list.View()->topLevelItem(1)->setText(0, c.Name);
    const std::string now = FromQ(list.View()->topLevelItem(1)->text(0));
    EXPECT_EQ(now, c.Taken ? c.Name : "beta");
    // Holds for both outcomes: `now` is "beta" after a refusal and "Gamma" after the move, and the
    // file must go by the name shown.
    EXPECT_EQ(FileExists(folder.Path() + "Macros/" + now + ".mac"), true);
    EXPECT_EQ(FileExists(folder.Path() + "Macros/beta.mac"), !c.Taken);
    // Exactly one message for a refusal and none for a rename, counted from `before` since the
    // calls add up over the loop.
    ASSERT_EQ(dialogs.Calls().size(), before + (c.Taken ? 0U : 1U));
    if (!c.Taken) {
      EXPECT_EQ(dialogs.Calls().back().Instruction, "Invalid character");
      EXPECT_EQ(dialogs.Calls().back().Content, "Attempt to use an invalid character in Macro name");
    }
  }
  EXPECT_TRUE(FileExists(folder.Path() + "Macros/Alpha.MAC"));
  EXPECT_TRUE(FileExists(folder.Path() + "Other.mac"));

  int deletes = 0;
  // The Delete key only calls the handler; here that counts the calls and deletes nothing.
  list.OnDeleteMacro = [&deletes] { ++deletes; };
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QCoreApplication::sendEvent(list.View(), &del);
  EXPECT_EQ(deletes, 1);
}

TEST(MacroNames, SmallestFreeNumberWithoutRegardToCase) {
  EXPECT_EQ(NewMacroName({}), "Macro1");
  EXPECT_EQ(NewMacroName({"Macro1", "macro2"}), "Macro3");
  // The first gap is taken, not the number after the highest: 2 is in use but 1 is free.
  EXPECT_EQ(NewMacroName({"MACRO2", "Other"}), "Macro1");
}

TEST(MacroEditor, NewMacroTakesTheFreeNameAndRenamesWithoutAFile) {
  vel::testing::TScratchFolder folder;
  for (const char* name : {"Macros/Macro1.mac", "Macros/macro2.mac"}) folder.Write(name, "m");
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope(dialogs);
  TfrmMacroEditor list;
  list.ProgramFolder = folder.Path();
  list.LoadMacroList();
  // "macro2" blocks number 2 despite its case, so the new entry is Macro3. It has no file yet, so
  // the rename below must go through without a file to move and without a message.
  list.NewMacro();
  EXPECT_EQ(list.SelectedName(), "Macro3");
  list.View()->currentItem()->setText(0, "Blink");
  EXPECT_EQ(list.SelectedName(), "Blink");
  EXPECT_EQ(list.MacroFile("Blink"), folder.Path() + "Macros/Blink.mac");
  EXPECT_TRUE(dialogs.Calls().empty());
}

TEST(MacroEditor, DeleteAsksAndKeepsWhatItCouldNotDelete) {
  vel::testing::TScratchFolder folder;
  for (const char* name : {"Macros/Keep.mac", "Macros/Gone.mac"}) folder.Write(name, "m");
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope(dialogs);
  TfrmMacroEditor macros;
  macros.ProgramFolder = folder.Path();
  macros.LoadMacroList();
  ASSERT_EQ(macros.Names(), (std::vector<std::string>{"Gone", "Keep"}));
  // Row 0 is "Gone", as the names checked above are in order.
  macros.View()->setCurrentItem(macros.View()->topLevelItem(0));
  // The answer has to be set before DeleteMacro, which asks its question during the call.
  dialogs.Answer(mrNo);
  macros.DeleteMacro();
  EXPECT_EQ(macros.View()->topLevelItemCount(), 2);
  ASSERT_EQ(dialogs.Calls().size(), 1u);
  EXPECT_EQ(dialogs.Calls()[0].Instruction, "Delete \"Gone\"?");
  EXPECT_EQ(dialogs.Calls()[0].Content, "Do you want to delete \"Gone\"?");
  EXPECT_EQ(dialogs.Calls()[0].Details,
            "You are trying to delete existing macro. If you choose \"Yes\", the macro will be permanently "
            "deleted. "
            "Choose \"No\" to keep the macro.");
  // "No" left the row in place and current, so the same macro is asked about again.
  dialogs.Answer(mrYes);
  macros.DeleteMacro();
  EXPECT_EQ(macros.Names(), std::vector<std::string>{"Keep"});
  EXPECT_FALSE(FileExists(folder.Path() + "Macros/Gone.mac"));

  macros.View()->setCurrentItem(macros.View()->topLevelItem(0));
  // Declared after `folder`, so the lock is lifted before the folder is cleaned up, also when the
  // test is skipped.
  const TUndeletable lock(folder.Path() + "Macros/Keep.mac", folder.Path() + "Macros");
  if (!lock.Locked()) GTEST_SKIP() << "no file can be made undeletable here";
  dialogs.Answer(mrYes);
  macros.DeleteMacro();
  EXPECT_EQ(macros.Names(), std::vector<std::string>{"Keep"});
  // The calls are the question answered with No, the two answered with Yes, and last the error for
  // "Keep". The row must stay because its file does.
  ASSERT_EQ(dialogs.Calls().size(), 4u);
  EXPECT_EQ(dialogs.Calls()[3].Kind, "ShowError");
  EXPECT_TRUE(FileExists(folder.Path() + "Macros/Keep.mac"));
}

}  // namespace
}  // namespace vel::ide
