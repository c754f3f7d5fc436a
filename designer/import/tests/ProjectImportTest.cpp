// Designer files of older versions brought to the current one, over project folders on disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "designer/import/ProjectImport.h"
#include "designer/project/ProjectKinds.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::designer {
namespace {

namespace fs = std::filesystem;

// A small design in the version 7 layout, with only the version number varying. SoundUp = 'Stop'
// is there because the step to version 8 changes it to 'None', and the FT812 controller makes the
// import count as an EVE project.
std::string Design(int version) {
  return "object Screen1: TQnDiagram\r\n  SoundUp = 'Stop'\r\nend\r\nPROJECT_INFO_START\r\nVERSION       = " +
         std::to_string(version) + "\r\nCONTROLLER    = FT812\r\nPROJECT_INFO_END\r\n";
}

// Lays out a project with a code folder, a history to be removed, and a compiler project that
// lists two files, while another file is the only one marked as open.
class ProjectImport : public ::testing::Test {
 protected:
  void SetUp() override {
    Project = Root.Path() + "Demo/";
    fs::create_directories(Project + "Demo_Code/History");
    fs::create_directories(Project + "Demo_Code/Velloran");
    WriteFileBytes(Project + "Demo_Code/History/old.txt", "x");
    WriteFileBytes(
        Project + "Demo.vrprj",
        "[FILES]\r\nCount=2\r\nFILE0=Demo_main.vrsc\r\nFILE1=Demo_Objects.vrsc\r\n[HEADERS]\r\nCount=0\r\n"
        "[OPENED_FILES]\r\nCount=1\r\nFile0=Other.vrsc\r\n");
  }
  // Rewrites the design on each call, so a second import in the same case starts from the given
  // version again. Records is not emptied between calls.
  TImportResult Import(int version, const std::string& destination = {}) {
    WriteFileBytes(Project + "Demo.vistel", Design(version));
    return ImportProject({Project + "Demo.vrprj", Project + "Demo.vistel", destination}, "20261215174800",
                         [this](const std::string& record) { Records.push_back(record); });
  }
  std::string Text(const std::string& file) const {
    std::string text;
    ReadFileBytes(Project + file, text);
    return text;
  }
  vel::testing::TScratchFolder Root;
  std::string Project;
  std::vector<std::string> Records;
};

// The full path of a successful import: the backup is made first, then the design is rewritten,
// the history removed and the compiler project linked to the design.
TEST_F(ProjectImport, Version7BecomesVersion8WithABackupBesideTheProject) {
  // A link stays a link in the backup: what it leads to outside the project is not copied.
  WriteFileBytes(Root.Path() + "private.txt", "not the project's");
  fs::create_symlink(Root.Path() + "private.txt", Project + "Demo.dct");
  const TImportResult result = Import(7);
  ASSERT_EQ(result.Kind, TImportResult::TKind::Imported) << result.Message;
  EXPECT_EQ(Text("Demo.vistel"),
            "object Screen1: TQnDiagram\r\n  SoundUp = 'None'\r\nend\r\nPROJECT_INFO_START\r\n"
            "VERSION       = 8\r\nCONTROLLER    = FT812\r\nPROJECT_INFO_END\r\n");
  // The folder name, the time stamp passed in and "_backup" make up the name, placed next to the
  // project and not inside it.
  const std::string backup = Root.Path() + "Demo_20261215174800_backup/";
  EXPECT_EQ(result.BackupFolder, backup);
  // The backup holds the folder as it was, its history included; the project's history is gone.
  std::string saved;
  ASSERT_TRUE(ReadFileBytes(backup + "Demo.vistel", saved));
  // Equality with the version 7 text shows that the copy was taken before the design was changed.
  EXPECT_EQ(saved, Design(7));
  EXPECT_TRUE(fs::exists(backup + "Demo_Code/History/old.txt"));
  EXPECT_TRUE(fs::is_symlink(backup + "Demo.dct"));
  EXPECT_FALSE(fs::exists(Project + "Demo_Code/History"));
  // One record with four columns separated by tabs; the third is the folder and the fourth the
  // message.
  EXPECT_EQ(Records, std::vector<std::string>{"  122\t0\t" + backup + "\tProject backup in:"});
  TIniFile project(Project + "Demo.vrprj");
  ASSERT_TRUE(project.Load());
  EXPECT_EQ(project.ReadString("Vistel", "File", ""), Project + "Demo.vistel");
  // The key comes from the end of the file's name: Demo_main.vrsc is stored under _etMain and
  // Demo_Objects.vrsc under _etObjects.
  EXPECT_EQ(project.ReadString("Vistel", "_etMain", ""), "Demo_main.vrsc");
  EXPECT_EQ(project.ReadString("Vistel", "_etObjects", ""), "Demo_Objects.vrsc");
  // The list held one file, Other.vrsc, and now holds two. Adding both linked files to the old
  // entry would have given three.
  EXPECT_EQ(project.ReadInteger("OPENED_FILES", "Count", 0), 2);
  EXPECT_EQ(project.ReadString("OPENED_FILES", "File1", ""), "Demo_Objects.vrsc");
  // The answer depends on the controller name that the import took from the design, so it is asked
  // before that name is cleared.
  EXPECT_TRUE(IsEveProject());
  SetImportedControllerName("");
}

// A damaged count links the files there are.
TEST_F(ProjectImport, ADamagedFileCountLinksTheFilesPresent) {
  // Both counts are the largest 32-bit integer, while only FILE0 exists. The import has to end at
  // the entries that are there and not loop up to the count.
  WriteFileBytes(Project + "Demo.vrprj",
                 "[FILES]\r\nCount=2147483647\r\nFILE0=Demo_main.vrsc\r\n[HEADERS]\r\nCount=2147483647\r\n");
  ASSERT_EQ(Import(7).Kind, TImportResult::TKind::Imported);
  TIniFile project(Project + "Demo.vrprj");
  ASSERT_TRUE(project.Load());
  // There was no list of opened files before, so this one entry was made by the import.
  EXPECT_EQ(project.ReadInteger("OPENED_FILES", "Count", 0), 1);
  EXPECT_EQ(project.ReadString("OPENED_FILES", "File0", ""), "Demo_main.vrsc");
  SetImportedControllerName("");
}

// With a destination the backup goes to a folder named after it plus "_backup", here Keep_backup,
// and the project keeps its own name inside, without a time stamp.
TEST_F(ProjectImport, ADestinationTakesTheBackupBesideIt) {
  fs::create_directories(Root.Path() + "Keep");
  const TImportResult result = Import(7, Root.Path() + "Keep");
  ASSERT_EQ(result.Kind, TImportResult::TKind::Imported) << result.Message;
  EXPECT_EQ(result.BackupFolder, Root.Path() + "Keep_backup/Demo/");
  EXPECT_TRUE(fs::exists(result.BackupFolder + "Demo.vistel"));
  // The project folder itself as destination would copy it into itself: the backup goes beside.
  const TImportResult inside = Import(7, Project + "Demo_Code");
  // The same name as without a destination, since Demo_Code lies within the project.
  EXPECT_EQ(inside.BackupFolder, Root.Path() + "Demo_20261215174800_backup/");
  SetImportedControllerName("");
}

// Covers the results that must leave the disk alone: version 8 is current, 9 is too new, and 6
// calls for the old conversion, which this text without a screen section does not pass.
TEST_F(ProjectImport, OtherVersionsChangeNothing) {
  struct TCase {
    int Version;
    TImportResult::TKind Kind;
    std::string Message;
  };
  const TCase cases[] = {{8, TImportResult::TKind::AlreadyCurrent, "No need for import."},
                         {9, TImportResult::TKind::Failed, "newer than this program reads (8)."},
                         {6, TImportResult::TKind::Failed, "The file was left as it was."}};
  for (const TCase& c : cases) {
    const TImportResult result = Import(c.Version);
    EXPECT_EQ(result.Kind, c.Kind) << c.Version;
    // Only the end is compared, which leaves the start of the message free to name the file.
    EXPECT_TRUE(result.Message.ends_with(c.Message)) << result.Message;
    EXPECT_EQ(Text("Demo.vistel"), Design(c.Version));
    EXPECT_TRUE(fs::exists(Project + "Demo_Code/History/old.txt"));
    EXPECT_TRUE(Records.empty());
  }
  // Checked after the loop, so it holds for all three versions at once.
  EXPECT_FALSE(fs::exists(Root.Path() + "Demo_20261215174800_backup"));
  // Missing files: nothing at all.
  EXPECT_EQ(ImportProject({Project + "None.vrprj", Project + "Demo.vistel", {}}, "1", {}).Kind,
            TImportResult::TKind::NothingToDo);
}

// The place beside the design is tried first, then Demo_Code with the compiler's folder in it. The
// project is moved, then removed, to reach each answer in turn; when neither place has it, or the
// design itself is missing, the result is empty.
TEST_F(ProjectImport, FindsTheCompilerProjectBesideOrInTheCodeFolder) {
  WriteFileBytes(Project + "Demo.vistel", Design(7));
  EXPECT_EQ(FindCompilerProject(Project + "Demo.vistel", "Velloran"), Project + "Demo.vrprj");
  fs::rename(Project + "Demo.vrprj", Project + "Demo_Code/Velloran/Demo.vrprj");
  EXPECT_EQ(FindCompilerProject(Project + "Demo.vistel", "Velloran"),
            Project + "Demo_Code/Velloran/Demo.vrprj");
  fs::remove(Project + "Demo_Code/Velloran/Demo.vrprj");
  EXPECT_EQ(FindCompilerProject(Project + "Demo.vistel", "Velloran"), "");
  EXPECT_EQ(FindCompilerProject(Project + "Gone.vistel", "Velloran"), "");
}

}  // namespace
}  // namespace vel::designer
