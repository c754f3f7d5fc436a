// The macro list: new names, and Delete Macro's question and its failure.
#include "ide/search/Macros.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QListWidget>

#include "ide/common/tests/RecordingDialogs.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Makes a file impossible to delete for as long as it lives; false where the system refuses.
class TUndeletable {
 public:
  // Takes two ways to the same end: a folder without write permission stops a normal user from
  // deleting its files, while root is stopped only by the immutable flag on the file.
  TUndeletable(const std::string& file, const std::string& folder) : FFile(file), FFolder(folder) {
    if (geteuid() != 0) {
      FLocked = chmod(folder.c_str(), 0500) == 0;
      return;
    }
    FLocked = SetImmutable(true);
  }
  // The folder gets its write permission back, or the file loses the flag if it was set; otherwise
  // the scratch folder could not be emptied.
  ~TUndeletable() {
    if (geteuid() != 0)
      chmod(FFolder.c_str(), 0700);
    else if (FLocked)
      SetImmutable(false);
  }
  // Two objects for one lock would release it twice, the first time too early.
  TUndeletable(const TUndeletable&) = delete;
  TUndeletable& operator=(const TUndeletable&) = delete;
  bool Locked() const { return FLocked; }

 private:
  bool SetImmutable(bool on) const {
    const int fd = open(FFile.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Only the immutable bit changes; the flags just read are otherwise written back as they were.
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
  }
  std::string FFile, FFolder;
  bool FLocked = false;
};

TEST(MacroNames, SmallestFreeNumberWithoutRegardToCase) {
  EXPECT_EQ(NewMacroName({}), "Macro1");
  EXPECT_EQ(NewMacroName({"Macro1", "macro2"}), "Macro3");
  // With 2 taken and 1 free, the gap is filled.
  EXPECT_EQ(NewMacroName({"MACRO2", "Other"}), "Macro1");
}

TEST(MacroList, DeleteAsksAndKeepsWhatItCouldNotDelete) {
  vel::testing::TScratchFolder folder;
  // The files must exist before the window is created, since its constructor takes the folder and
  // the names are checked straight after.
  for (const char* name : {"Keep.mac", "Gone.mac"}) WriteFileBytes(folder.Path() + name, "m");
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope(dialogs);
  TfrmMacros macros(folder.Path());
  ASSERT_EQ(macros.Names(), (std::vector<std::string>{"Gone", "Keep"}));
  macros.List()->setCurrentRow(0);
  // Each answer is set ahead of the call that asks. After "No" both rows remain and "Gone" stays
  // current for the second try.
  dialogs.Answer(mrNo);
  macros.DeleteMacro();
  EXPECT_EQ(macros.List()->count(), 2);
  ASSERT_EQ(dialogs.Calls().size(), 1u);
  EXPECT_EQ(dialogs.Calls()[0].Instruction, "Delete \"Gone\"?");
  EXPECT_EQ(dialogs.Calls()[0].Content, "Do you want to delete \"Gone\"?");
  EXPECT_EQ(dialogs.Calls()[0].Details,
            "You are trying to delete existing macro. If you choose \"Yes\", the macro will be permanently "
            "deleted. "
            "Choose \"No\" to keep the macro.");
  dialogs.Answer(mrYes);
  macros.DeleteMacro();
  EXPECT_EQ(macros.Names(), std::vector<std::string>{"Keep"});
  EXPECT_FALSE(FileExists(folder.Path() + "Gone.mac"));

  macros.List()->setCurrentRow(0);
  // Here the macros lie directly in the scratch folder, so that folder itself is locked. The lock
  // is destroyed first, being declared later.
  const TUndeletable lock(folder.Path() + "Keep.mac", folder.Path());
  if (!lock.Locked()) GTEST_SKIP() << "no file can be made undeletable here";
  dialogs.Answer(mrYes);
  macros.DeleteMacro();
  EXPECT_EQ(macros.Names(), std::vector<std::string>{"Keep"});
  // Three questions and then the error, which is therefore entry 3.
  ASSERT_EQ(dialogs.Calls().size(), 4u);
  EXPECT_EQ(dialogs.Calls()[3].Kind, "ShowError");
  EXPECT_TRUE(FileExists(folder.Path() + "Keep.mac"));
}

}  // namespace
}  // namespace vel::ide
