// The three-way merge of one file and of a generation's files, on scratch folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "designer/merge/Merge.h"
#include "designer/merge/MergeFiles.h"
#include "platform/Text.h"
#include "platform/tests/TempFolder.h"

namespace vel::designer {
namespace {

using TLines = std::vector<std::string>;

// Each line ends in CR LF, the last one too, which is the form the merge results are compared with
// byte for byte.
std::string Joined(const TLines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Returns void because a failing ASSERT_TRUE leaves the function with a plain return.
void Write(const std::string& path, const TLines& lines) {
  ASSERT_TRUE(WriteFileBytes(path, Joined(lines)));
}

// A missing or unreadable file gives nullopt, which keeps it apart from a file that exists but is
// empty.
std::optional<std::string> Read(const std::string& path) {
  std::string bytes;
  if (!std::filesystem::exists(path) || !ReadFileBytes(path, bytes)) return std::nullopt;
  return bytes;
}

class MergeTest : public ::testing::Test {
 protected:
  // Must stay declared before the paths below, whose initialisers use it.
  test::TTempFolder Folder;
  // The name of New contains "_driver", which Merge requires before it takes over the connections
  // block; the importedProject argument then decides.
  std::string Base = Folder / "base.vrsc", User = Folder / "user.vrsc", New = Folder / "new_driver.vrsc";
};

// Each row gives the three inputs, the verdict, the changed flag and the bytes expected on disk:
// R1 in the proposed merge, R2 in the user's file.
TEST_F(MergeTest, Table) {
  struct TCase {
    const char* Name;
    std::optional<TLines> Base;
    TLines User, New;
    bool Merges, Changed;
    std::optional<TLines> R1, R2;  // none: nothing written
    bool Imported = false;
  };
  const TLines connections{"unit d;", "// TFT module connections", "a := 1;", "b := 2;",
                           "// end TFT module connections", "end."};
  // Against the base, the user edited b inside the block and added a line after it, so one merge
  // shows both what the block replacement overrides and what it leaves alone.
  const TLines userConnections{"unit d;", "// TFT module connections", "a := 1;", "b := 7;",
                               "// end TFT module connections", "mine;", "end."};
  // The opening marker differs in case from the user's, which shows that the marker is found in
  // either spelling and that the new file's spelling ends up in the result.
  const TLines newConnections{"unit d;", "// TFT Module Connections", "a := 3;", "b := 4;",
                              "// end TFT module connections", "end."};
  // In the row with a deleted line, b is replaced by g without a conflict because the user never
  // touched it, c returns because the new file still has it, and the added "mine" survives. In the
  // row without base no user change can be told apart, so "u" is kept and x against y is a
  // conflict. In the two driver rows the edit of b counts as a conflict; only the imported project
  // replaces the block on both sides, which leaves no modify record and lets the merge pass.
  const TCase cases[] = {
      {"blanks, tabs and case only", TLines{"begin", "x := 1;", "end."}, {"BEGIN ", "\tx:=1;", "End."},
       {"begin", "x := 1;", "end."}, true, false, std::nullopt, std::nullopt},
      {"user lines added, generator changes elsewhere",
       TLines{"begin", "x := 1;", "loop", "end;", "end."},
       {"begin", "x := 1;", "loop", "mine1;", "mine2;", "end;", "end."},
       {"begin", "x := 2;", "loop", "end;", "end."}, true, true,
       TLines{"begin", "x := 2;", "loop", "mine1;", "mine2;", "end;", "end."},
       TLines{"begin", "x := 2;", "loop", "mine1;", "mine2;", "end;", "end."}},
      {"user edit of a line the generator left", TLines{"a", "b", "c"}, {"a", "mine", "c"}, {"a", "b", "c"},
       false, true, TLines{"a", "b", "c"}, TLines{"a", "mine", "c"}},
      {"generator change the user did not touch, a deleted line back",
       TLines{"a", "b", "c", "d"}, {"a", "b", "d", "mine"}, {"a", "g", "c", "d"}, true, true,
       TLines{"a", "g", "c", "d", "mine"}, TLines{"a", "g", "c", "d", "mine"}},
      {"without base", std::nullopt, {"a", "u", "b", "x"}, {"a", "b", "y"}, false, false,
       TLines{"a", "u", "b", "y"}, TLines{"a", "u", "b", "x"}},
      {"user line beside a generator change", TLines{"a", "b", "c"}, {"a", "mine", "b", "c"}, {"a", "g", "c"},
       true, true, TLines{"a", "mine", "g", "c"}, TLines{"a", "mine", "g", "c"}},
      {"driver block of an imported project", connections, userConnections, newConnections, true, true,
       TLines{"unit d;", "// TFT Module Connections", "a := 3;", "b := 4;", "// end TFT module connections",
              "mine;", "end."},
       TLines{"unit d;", "// TFT Module Connections", "a := 3;", "b := 4;", "// end TFT module connections",
              "mine;", "end."},
       true},
      {"driver block of a project not imported", connections, userConnections, newConnections, false, true,
       TLines{"unit d;", "// TFT Module Connections", "a := 3;", "b := 4;", "// end TFT module connections",
              "mine;", "end."},
       TLines{"unit d;", "// TFT Module Connections", "a := 3;", "b := 7;", "// end TFT module connections",
              "mine;", "end."}},
  };
  for (const TCase& c : cases) {
    // The rows share one folder, so a base or result left by the row before would be taken for
    // this one's; the user and new files are simply overwritten.
    std::filesystem::remove(Base);
    std::filesystem::remove(New + "mg");
    std::filesystem::remove(User + "mg");
    if (c.Base) Write(Base, *c.Base);
    Write(User, c.User);
    Write(New, c.New);
    std::vector<std::string> handed;
    TfrmMerge merge;
    merge.SetFileMergedHandler([&](const std::string& path) { handed.push_back(path); });
    bool changed = false;
    EXPECT_EQ(merge.Merge(Base, User, New, changed, c.Imported), c.Merges) << c.Name;
    EXPECT_EQ(changed, c.Changed) << c.Name;
    // Without R1 the file must not exist at all.
    EXPECT_EQ(Read(New + "mg"), c.R1 ? std::optional(Joined(*c.R1)) : std::nullopt) << c.Name;
    // Without R2 the user's file must keep its exact bytes, such as the "BEGIN " with its trailing
    // blank in the first row.
    EXPECT_EQ(Read(User), Joined(c.R2 ? *c.R2 : c.User)) << c.Name;
    // The project takes the proposed merge, or with a conflict the user's side.
    const std::vector<std::string> expected =
        !c.R1 ? std::vector<std::string>{} : std::vector<std::string>{c.Merges ? New + "mg" : User + "mg"};
    // Comparing the whole list also proves that the handler runs once per written merge and not at
    // all when nothing was written.
    EXPECT_EQ(handed, expected) << c.Name;
    if (!c.Merges) {
      EXPECT_EQ(Read(User + "mg"), Read(User)) << c.Name;
    }
  }
}

// The user's copy equals the base, so Merge returns before it reaches the assignment of changed,
// and the caller's true must survive. MergeGeneratedFiles depends on this when it passes one flag
// through all its merges.
TEST_F(MergeTest, ChangedIsNeverCleared) {
  Write(Base, {"a"});
  Write(User, {"a"});
  Write(New, {"b"});
  TfrmMerge merge;
  bool changed = true;
  EXPECT_TRUE(merge.Merge(Base, User, New, changed));
  EXPECT_TRUE(changed);
}

TEST_F(MergeTest, WithoutTheUsersCopyNothingIsWritten) {
  Write(New, {"a"});
  // The pass without a base has to come first, since the second pass writes the base into the same
  // folder. With a base present, the missing user's copy must still end the merge before changed
  // is set.
  for (const bool withBase : {false, true}) {
    if (withBase) Write(Base, {"a"});
    TfrmMerge merge;
    bool changed = false;
    EXPECT_TRUE(merge.Merge(Base, User, New, changed));
    EXPECT_FALSE(changed);
    EXPECT_FALSE(std::filesystem::exists(User));
    EXPECT_FALSE(std::filesystem::exists(New + "mg"));
  }
}

TEST_F(MergeTest, CompareListsOfAnEmptySideLeavesNoRecords) {
  TfrmMerge merge;
  TStringList left, right;
  left.SetText("a\r\nb\r\n");
  right.SetText("a\r\nc\r\n");
  // This first call leaves a modify record behind, so the count of 0 below shows that the old
  // records are dropped, not merely that none are added.
  merge.CompareLists(left, right);
  EXPECT_EQ(merge.SecondDiff().Modifies(), 1);
  merge.CompareLists(left, TStringList());
  EXPECT_EQ(merge.SecondDiff().Count(), 0);
  // The texts are taken over even though the comparison is skipped.
  EXPECT_EQ(merge.LeftLines().Text(), left.Text());
}

// A result that cannot be written fails its own file only; the changed flag dates every later
// merge result two seconds on.
TEST(MergeFilesTest, EachFileIsMergedOnItsOwn) {
  test::TTempFolder folder;
  // The trailing "/" matters, because file names are appended to these strings directly.
  const TMergeFolders folders{folder / "old/", folder / "user/", folder / "new/"};
  for (const std::string& f : {folders.Base, folders.User, folders.New}) std::filesystem::create_directories(f);
  for (const char* unit : {"P_main.vrsc", "P_resources.vrsc", "P_driver.vrsc"}) {
    // In each file "mine" is an added line that pairs with g, so it is kept in front of it, while
    // b is dropped because the new file no longer has it and the user did not add it.
    Write(folders.Base + unit, {"a", "b"});
    Write(folders.User + unit, {"a", "mine", "b"});
    Write(folders.New + unit, {"a", "g"});
  }
  std::filesystem::create_directories(folders.New + "P_main.vrscmg");  // cannot be written over
  std::vector<std::string> handed;
  // The second flag is importedProject; mergeResources is false, so the resources file is left out
  // although it exists in all three folders.
  const TMergeRun run = MergeGeneratedFiles("P", folders, false, false,
                                            [&](const std::string& path) { handed.push_back(path); });
  ASSERT_EQ(run.Files.size(), 2U);
  // The failing first file already counts: Merge sets changed before it tries to write.
  EXPECT_TRUE(run.Changed);
  EXPECT_EQ(run.Files[0].Name, "P_main.vrsc");
  EXPECT_FALSE(run.Files[0].Merged);
  EXPECT_EQ(run.Files[0].Error, "Cannot write " + folders.New + "P_main.vrscmg");
  EXPECT_EQ(run.Files[1].Name, "P_driver.vrsc");
  EXPECT_TRUE(run.Files[1].Merged);
  // The write error is thrown before the handler is reached, so P_main hands over nothing.
  EXPECT_EQ(handed, std::vector<std::string>{folders.New + "P_driver.vrscmg"});
  EXPECT_EQ(Read(folders.New + "P_driver.vrscmg"), Joined({"a", "mine", "g"}));
  EXPECT_FALSE(std::filesystem::exists(folders.New + "P_resources.vrscmg"));
  // The new file itself is never re-dated, which makes it the reference for the merge result's
  // time.
  const auto written = std::filesystem::last_write_time(folders.New + "P_driver.vrsc");
  // The result is moved two seconds on; asking for one leaves a margin for coarse file times.
  EXPECT_GE(std::filesystem::last_write_time(folders.New + "P_driver.vrscmg") - written, std::chrono::seconds(1));

  // A null handler becomes an empty std::function, which Merge tests before calling. P_main still
  // fails in this run, and the files after it are merged all the same.
  const TMergeRun withResources = MergeGeneratedFiles("P", folders, true, false, nullptr);
  ASSERT_EQ(withResources.Files.size(), 3U);
  // The resources file comes between main and driver, so it takes index 1.
  EXPECT_EQ(withResources.Files[1].Name, "P_resources.vrsc");
  EXPECT_TRUE(std::filesystem::exists(folders.New + "P_resources.vrscmg"));
}

}  // namespace
}  // namespace vel::designer
