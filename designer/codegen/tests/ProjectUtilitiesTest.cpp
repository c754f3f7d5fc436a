// Identifiers from free text, checked resource names, XML names, the designer file of a project
// and the folder copy of the backups; none of them moves the current folder.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "designer/codegen/ProjectUtilities.h"
#include "designer/codegen/tests/CodeGenFixture.h"
#include "designer/hardware/BoardXml.h"
#include "platform/FileNames.h"

namespace vel::designer::testing {
namespace {

namespace fs = std::filesystem;

class ProjectUtilitiesTest : public CodeGenFixture {};

TEST_F(ProjectUtilitiesTest, IdentifiersAndNames) {
  // A space becomes an underscore, a dot is dropped and a leading digit gets an underscore before
  // it: "12 px.font" gives "_12_pxfont".
  for (const auto& [text, identifier] :
       {std::pair{"12 px.font", "_12_pxfont"}, {"Tahoma", "Tahoma"}, {"", "_"}})
    EXPECT_EQ(MakeIdentifier(text), identifier) << text;
  struct TCase {
    std::string Name, Kind;
    bool Valid;
    std::string Instruction;  // of the warning shown, if any
  };
  // Folder and extension don't count against a name: "_logo2.JPG" passes, while "/p/My
  // Project.vistel" fails for the space in its base name. The font name is refused without a
  // warning.
  for (const TCase& c :
       {TCase{"logo 2.bmp", "picture", false, "Wrong Image name"}, TCase{"_logo2.JPG", "picture", true, ""},
        TCase{"/p/My Project.vistel", "project", false, "Wrong Project name"},
        TCase{"Demo.vistel", "project", true, ""}, TCase{"9font", "font", false, ""}}) {
    // The recorded dialogs pile up over the cases. Without this count, a case that shows none
    // would be judged by the warning of an earlier one.
    const std::size_t before = Hardware.Dialogs.Calls().size();
    EXPECT_EQ(ValidateResourceName(c.Name, c.Kind), c.Valid) << c.Name;
    const auto& calls = Hardware.Dialogs.Calls();
    EXPECT_EQ(calls.size() > before ? calls.back().Instruction : "", c.Instruction) << c.Name;
  }
  // XML reserves names that begin with "xml" in any case, and a name can't begin with a digit.
  for (const auto& [text, valid] : {std::pair{"XmlData", false}, {"1data", false}, {"data-1.a", true}})
    EXPECT_EQ(IsValidXmlName(text), valid) << text;
  EXPECT_EQ(TimeStampString().size(), 14U);
  EXPECT_EQ(GetSpinnerScaleNames()->CommaText(), "_scNone,_scHalf_Screen,_scFull_Screen");
}

TEST_F(ProjectUtilitiesTest, DesignerFileOfAProjectLeavesTheCurrentFolder) {
  const std::string cwd = GetCurrentDir();
  // A relative entry is resolved against the project file's folder, not the current one, and its
  // backslashes become slashes. An absolute path is returned as it stands, and a missing entry
  // gives an empty string.
  const std::string project = Hardware.Write("Demo.vrprj", "[Vistel]\r\nFile=Design\\Demo.vistel\r\n");
  EXPECT_EQ(GetVistelFileOfProject(project), Hardware.File("Design/Demo.vistel"));
  Hardware.Write("Abs.vrprj", "[Vistel]\r\nFile=/x/Demo.vistel\r\n");
  EXPECT_EQ(GetVistelFileOfProject(Hardware.File("Abs.vrprj")), "/x/Demo.vistel");
  Hardware.Write("None.vrprj", "[Vistel]\r\n");
  EXPECT_EQ(GetVistelFileOfProject(Hardware.File("None.vrprj")), "");
  EXPECT_EQ(GetCurrentDir(), cwd);
  // The version stands in the block after the screens' objects, so the reader has to get past
  // them.
  const std::string design =
      Hardware.Write("Demo.vistel",
                     "object Screen1: TQnDiagram\r\nend\r\nPROJECT_INFO_START\r\n  VERSION = 7\r\n"
                     "PROJECT_INFO_END\r\n");
  EXPECT_EQ(GetProjectFileVersion(design), 7);
  // A project block without a version throws; callers get no default number.
  EXPECT_THROW(
      GetProjectFileVersion(Hardware.Write("Old.vistel", "PROJECT_INFO_START\r\nPROJECT_INFO_END\r\n")),
      EConvertError);
}

TEST_F(ProjectUtilitiesTest, CopyFolderCopiesNewerFilesAndClearsReadOnly) {
  const std::string cwd = GetCurrentDir();
  const std::string from = Hardware.File("from");
  const std::string to = Hardware.File("to/deep");
  ASSERT_TRUE(ForceDirectories(from + "/sub"));
  WriteFileBytes(from + "/new.vrsc", "new");
  WriteFileBytes(from + "/old.vrsc", "old source");
  WriteFileBytes(from + "/skip.txt", "no");
  WriteFileBytes(from + "/sub/inner.vrsc", "inner");
  // The source is made read-only so that the copy shows whether the mode was carried over; the
  // copy must be writable.
  chmod((from + "/new.vrsc").c_str(), 0444);
  ASSERT_TRUE(ForceDirectories(to));
  WriteFileBytes(to + "/old.vrsc", "kept");
  // The destination's copy is the newer one: it stays.
  fs::last_write_time(to + "/old.vrsc", fs::last_write_time(from + "/old.vrsc") + std::chrono::hours(1));
  // Without recursion the sub-folder is neither copied nor created, and the mask keeps skip.txt
  // out.
  EXPECT_TRUE(CopyFolder(from, to, "*.vrsc", 2, false, false, true));
  std::string bytes;
  ReadFileBytes(to + "/new.vrsc", bytes);
  EXPECT_EQ(bytes, "new");
  EXPECT_EQ(access((to + "/new.vrsc").c_str(), W_OK), 0);
  ReadFileBytes(to + "/old.vrsc", bytes);
  EXPECT_EQ(bytes, "kept");
  EXPECT_FALSE(FileExists(to + "/skip.txt"));
  EXPECT_FALSE(DirectoryExists(to + "/sub"));
  // An older destination copy is replaced; recursion with flatten brings the sub-folder's files.
  fs::last_write_time(to + "/old.vrsc", fs::last_write_time(from + "/old.vrsc") - std::chrono::hours(1));
  // The fifth and sixth arguments are now true: inner.vrsc lands directly in the destination
  // instead of in a sub-folder there. new.vrsc is still read-only at the source during this second
  // run.
  EXPECT_TRUE(CopyFolder(from, to, "*.vrsc", 2, true, true, true));
  ReadFileBytes(to + "/old.vrsc", bytes);
  EXPECT_EQ(bytes, "old source");
  EXPECT_TRUE(FileExists(to + "/inner.vrsc"));
  EXPECT_EQ(GetCurrentDir(), cwd);
  chmod((from + "/new.vrsc").c_str(), 0644);
}

}  // namespace
}  // namespace vel::designer::testing
