/*
 * Tests the project group file at two levels: the functions that read and write it, and the
 * manager's SaveProjectGroup with its dialogs. Written files are compared byte for byte, because
 * key order, foreign entries and CRLF line ends are part of the result. Project names are stored
 * relative to the group file's folder and expanded again on reading.
 */
#include <gtest/gtest.h>

#include "ide/projects/ProjectGroupFile.h"
#include "ide/projects/tests/ProjectManagerFixture.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {
namespace {

using vel::testing::ReadFileText;
using ProjectGroup = testing::TProjectManagerFixture;

TEST(ProjectGroupFile, KeepsOtherKeysAndReadsUpToTheLastEntry) {
  vel::testing::TScratchFolder folder;
  const std::string file =
      folder.Write("g/old.vrgroup",
                   "[PROJECTS]\r\nCount=4\r\nProject0=a/a.vrprj\r\nProject3=x.vrprj\r\nNote=kept\r\n"
                   "[ActiveProject]\r\nIndex=2\r\n[Other]\r\nKey=1\r\n");
  // Project0 is rewritten where it stands and Project3 stays, although Count is now 2. Project1
  // had no line, so it is added at the end of its section; its file lies one folder up, hence the
  // "../".
  ASSERT_TRUE(WriteProjectGroup(file, {folder.Path() + "g/b/b.vrprj", folder.Path() + "c.vrprj"}, 1));
  EXPECT_EQ(ReadFileText(file),
            "[PROJECTS]\r\nCount=2\r\nProject0=b/b.vrprj\r\nProject3=x.vrprj\r\nNote=kept\r\nProject1=../"
            "c.vrprj\r\n"
            "[ActiveProject]\r\nIndex=1\r\n[Other]\r\nKey=1\r\n");

  // A Count beyond the keys present reads empty names for them; relative names are expanded.
  WriteFileBytes(file, "[projects]\r\ncount=100000000\r\nproject2=../c.vrprj\r\nProject0=/abs/a.vrprj\r\n");
  TProjectGroup group;
  ASSERT_TRUE(ReadProjectGroup(file, group));
  EXPECT_EQ(group.Projects, (std::vector<std::string>{"/abs/a.vrprj", "", folder.Path() + "c.vrprj"}));
  // The file has no [ActiveProject] section, which reads as -1.
  EXPECT_EQ(group.ActiveIndex, -1);

  // A damaged number makes no more empty entries than there are keys.
  WriteFileBytes(file, "[PROJECTS]\r\nCount=2147483647\r\nProject0=/a.vrprj\r\nProject2147483646=/b.vrprj\r\n");
  // The group object is used again, so reading must replace the earlier entries. The section has
  // three keys and the list gets three entries, with the project numbered 2147483646 in the last
  // one.
  ASSERT_TRUE(ReadProjectGroup(file, group));
  EXPECT_EQ(group.Projects, (std::vector<std::string>{"/a.vrprj", "", "/b.vrprj"}));

  // The folder does not exist; writing fails and does not create it.
  EXPECT_FALSE(WriteProjectGroup(folder.Path() + "none/g.vrgroup", {}, 0));
}

TEST_F(ProjectGroup, SavedWithTheActiveEntry) {
  const std::string a = WriteProject("group/a/a.vrprj", "P16F887", {"a.vrsc"});
  const std::string b = WriteProject("group/b/b.vrprj", "P16F887", {"b.vrsc"});
  const std::string c = WriteProject("c/c.vrprj", "P18F4520", {"c.vrsc"});
  Open(a);
  Open(b);
  // Opened without activating it, so b at index 1 stays active and Index=1 is expected in the
  // file.
  Open(c, false);
  std::vector<std::string> recent;
  FManager->Main.AddRecentProject = [&](const std::string& f) { recent.push_back(f); };
  FManager->GroupModified = true;

  const std::string groupFile = Path("group/g.vrgroup");
  ASSERT_TRUE(FManager->SaveProjectGroup(groupFile));
  EXPECT_EQ(
      ReadFileText(groupFile),
      "[PROJECTS]\r\nCount=3\r\nProject0=a/a.vrprj\r\nProject1=b/b.vrprj\r\nProject2=../c/c.vrprj\r\n\r\n"
      "[ActiveProject]\r\nIndex=1\r\n");
  EXPECT_FALSE(FManager->GroupModified);
  EXPECT_EQ(FManager->GroupFileName, groupFile);
  EXPECT_EQ(recent, std::vector<std::string>{groupFile});

  EXPECT_TRUE(FDialogs.Calls().empty());
}

TEST_F(ProjectGroup, WithoutANameTheSaveDialogAsks) {
  Open(WriteProject("p/p.vrprj", "P16F887", {"p.vrsc"}));
  // No file answer has been queued, which the manager sees as a cancelled dialog.
  EXPECT_FALSE(FManager->SaveProjectGroup());  // cancelled
  ASSERT_EQ(FDialogs.FileDialogs().size(), 1U);
  EXPECT_EQ(FDialogs.FileDialogs()[0].Filter, "Velloran Project Group (*.vrgroup)|*.vrgroup");
  EXPECT_EQ(FDialogs.FileDialogs()[0].FilterIndex, 1);
  EXPECT_EQ(FManager->GroupFileName, "");

  // The answer has no extension; the manager adds .vrgroup before it writes and remembers the
  // name.
  FDialogs.AnswerFile(Path("p/mine"));
  ASSERT_TRUE(FManager->SaveProjectGroup());
  EXPECT_EQ(FManager->GroupFileName, Path("p/mine.vrgroup"));
  EXPECT_NE(ReadFileText(Path("p/mine.vrgroup")).find("Project0=p.vrprj"), std::string::npos);
  ASSERT_TRUE(FManager->SaveProjectGroup());  // the name is known now
  // One dialog was cancelled and one answered; the third save added none.
  EXPECT_EQ(FDialogs.FileDialogs().size(), 2U);
}

TEST_F(ProjectGroup, AGroupFileThatCannotBeWrittenIsReported) {
  Open(WriteProject("p/p.vrprj", "P16F887", {"p.vrsc"}));
  FManager->GroupModified = true;
  const std::string groupFile = Path("none/g.vrgroup");
  EXPECT_FALSE(FManager->SaveProjectGroup(groupFile));
  // The flag must survive the failure, or the unsaved group would pass for a saved one.
  EXPECT_TRUE(FManager->GroupModified);
  ASSERT_EQ(FDialogs.Calls().size(), 1U);
  EXPECT_EQ(FDialogs.Calls()[0].Kind, "ShowError");
  EXPECT_NE(FDialogs.Calls()[0].Content.find(groupFile), std::string::npos);
}

}  // namespace
}  // namespace vel::ide
