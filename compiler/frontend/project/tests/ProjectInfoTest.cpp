/*
 * Checks how TProjectInfo reads a project file and finds sources on disk. Plain name derivation
 * needs no files, while the other tests write small projects into a temporary folder, load or fill
 * a TProjectInfo, and compare the paths it returns. TSourceFinder is built from the same object
 * and must agree with its direct look-up.
 */
#include "compiler/frontend/project/ProjectInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vel {
namespace {

class ProjectInfoFiles : public ::testing::Test {
 protected:
  // mkdtemp replaces the X characters in place, so the pattern has to be a writable string. The
  // slash is added because file names are appended directly.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "projectinfo-XXXXXX").string();
    Folder = std::string(mkdtemp(pattern.data())) + "/";
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }
  // Creates the parent folders, so names such as "Two/unit.vrsc" work at once. Binary mode keeps
  // line ends exactly as given.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(Folder + name).parent_path());
    std::ofstream(Folder + name, std::ios::binary) << bytes;
    return Folder + name;
  }
  std::string Folder;
};

TEST(ProjectInfo, ProjectFileNameDerivesTheOutputNames) {
  TProjectInfo info;
  info.SetProjectFileName("/work/demo.vrprj");
  EXPECT_EQ(info.ProjectFolder, "/work/");
  EXPECT_EQ(info.HexFileName, "/work/demo.hex");
  EXPECT_EQ(info.LstFileName, "/work/demo.lst");
  EXPECT_EQ(info.AsmFileName, "/work/demo.asm");
  EXPECT_EQ(info.DbgFileName, "/work/demo.dbg");
  EXPECT_EQ(info.CfgFileName, "/work/demo.cfg");
  // Clearing the project name clears the derived names as well, so no output path of the earlier
  // project remains.
  info.SetProjectFileName("");
  EXPECT_EQ(info.HexFileName, "");
  EXPECT_EQ(info.ProjectFolder, "");
}

TEST_F(ProjectInfoFiles, FindInSearchPathsTakesTheFirstFolderThatHoldsTheFile) {
  TProjectInfo info;
  // Without search paths the result is an empty string.
  EXPECT_EQ(info.FindInSearchPaths("x.vrsc"), "");
  Write("B/x.vrsc", "");
  Write("C/x.vrsc", "");
  // Folder A is never created; the search passes over it and stops at B, although C holds the file
  // too.
  info.SearchPaths.Add(Folder + "A/");
  info.SearchPaths.Add(Folder + "B/");
  info.SearchPaths.Add(Folder + "C/");
  EXPECT_EQ(info.FindInSearchPaths("x.vrsc"), Folder + "B/x.vrsc");
  EXPECT_EQ(info.FindInSearchPaths("X.VRSC"), Folder + "B/x.vrsc");  // as it exists on disk
  EXPECT_EQ(info.FindInSearchPaths(""), "");
}

// A unit's source: the first listed source of that file name that exists (the name's case and
// folder aside), else the search paths; the finder answers as the single look-up does.
TEST_F(ProjectInfoFiles, SourceFileIsTheFirstExistingSourceOfThatName) {
  TProjectInfo info;
  info.Sources.Add(Folder + "Gone/Unit.vrsc");  // listed, missing on disk
  info.Sources.Add(Write("Main.vrsc", ""));
  info.Sources.Add(Write("Two/unit.vrsc", ""));
  info.Sources.Add(Write("Three/Unit.vrsc", ""));
  // Cuts the returned path after "Paths/", six characters past the folder, to get the search
  // folder with its slash.
  info.SearchPaths.Add(Write("Paths/Unit.vrsc", "").substr(0, Folder.size() + 6));
  Write("Paths/Other.vrsc", "");
  const TSourceFinder finder(info);
  const struct {
    std::string Name;
    std::string Expected;
  } cases[] = {
      {"Unit.vrsc", Folder + "Two/unit.vrsc"},
      {"UNIT.VRSC", Folder + "Two/unit.vrsc"},
      {"/elsewhere/unit.vrsc", Folder + "Two/unit.vrsc"},
      {"Main.vrsc", Folder + "Main.vrsc"},
      {"Other.vrsc", Folder + "Paths/Other.vrsc"},
      {"Missing.vrsc", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(info.FindSourceFile(c.Name), c.Expected) << c.Name;
    EXPECT_EQ(finder.Find(c.Name), c.Expected) << c.Name;
  }
}

// Large clock values are taken as Hz and smaller ones as MHz: 8000000 gives 8 while 1000 stays
// 1000. An empty or non-numeric value gives 8.
TEST_F(ProjectInfoFiles, LoadFromFileReadsClockPathsAndSources) {
  struct TCase {
    std::string Clock;
    double Mhz;
  };
  const TCase cases[] = {{"8", 8}, {"8000000", 8}, {"1000", 1000}, {"", 8}, {"fast", 8}};
  Write("second.vrsc", "");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Clock);
    const std::string project =
        Write("p.vrprj", "[DEVICE]\r\nName=P16F877A\r\nClock=" + c.Clock +
                             "\r\n[FILES]\r\nCount=2\r\nFile0=missing.vrsc\r\nFile1=second.vrsc\r\n");
    TProjectInfo info;
    info.SetProjectFileName(project);
    info.LoadFromFile();
    EXPECT_EQ(info.DeviceName, "P16F877A");
    EXPECT_EQ(info.Clock, c.Mhz);
    // The missing source is dropped, so the second file moves to index 0. It does not become the
    // main file, because that place belongs to entry 0 of the project file.
    ASSERT_EQ(info.Sources.Count(), 1);
    EXPECT_EQ(info.Sources[0], Folder + "second.vrsc");
    EXPECT_EQ(info.MainFile, "");  // entry 0 was not found
    EXPECT_EQ(info.SearchPaths.IndexOf(Folder), 0);
  }
}

// The counts are the largest 32-bit signed integer, so stepping through every possible index would
// make this test endless in practice. Path3 is found without Path0 to Path2, and the project's
// folder follows it.
TEST_F(ProjectInfoFiles, LoadFromFileReadsOnlyTheListKeysPresent) {
  Write("main.vrsc", "");
  const std::string project =
      Write("p.vrprj",
            "[DEVICE]\r\nName=P16F877A\r\n[SEARCH_PATH]\r\nCount=2147483647\r\nPath3=/opt/lib/\r\n"
            "[FILES]\r\nCount=2147483647\r\nFile0=main.vrsc\r\n");
  TProjectInfo info;
  info.SetProjectFileName(project);
  info.LoadFromFile();
  EXPECT_EQ(info.SearchPaths.CommaText(), "/opt/lib/," + Folder);
  EXPECT_EQ(info.MainFile, Folder + "main.vrsc");
}

}  // namespace
}  // namespace vel
