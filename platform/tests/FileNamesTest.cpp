/*
 * Checks the splitting, expanding and comparing of file names, and the lookup that finds files
 * whatever the case of the name asked for. The first tests work on strings; the others build a
 * small tree in a temporary folder through ResolveFixture. Lookups are tried both without and
 * within a TFileLookupScope: answers gathered outside the scope serve as the expected ones inside
 * it. Changes made during a scope must then show at the next lookup. The tree holds names that
 * differ in case alone, so these tests need a case-sensitive file system.
 */
#include "platform/FileNames.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/FileDates.h"
#include "platform/StringList.h"
#include "platform/Text.h"
#include "platform/tests/TempFolder.h"

using namespace vel;

// The extension starts at the last dot of the file name, the bare name ends at the first:
// "b.tar.gz" gives ".gz" and "b". Dir is Path without its closing slash, except where that slash
// is the root or follows another one.
TEST(FileNames, Parts) {
  struct TCase {
    const char* Name;
    const char* Path;
    const char* Dir;
    const char* File;
    const char* Ext;
    const char* Bare;
  };
  static constexpr TCase Cases[] = {
      {.Name = "/a/b.c", .Path = "/a/", .Dir = "/a", .File = "b.c", .Ext = ".c", .Bare = "b"},
      {.Name = "/a/b.tar.gz", .Path = "/a/", .Dir = "/a", .File = "b.tar.gz", .Ext = ".gz", .Bare = "b"},
      {.Name = ".bashrc", .Path = "", .Dir = "", .File = ".bashrc", .Ext = ".bashrc", .Bare = ""},
      {.Name = "a.b/c", .Path = "a.b/", .Dir = "a.b", .File = "c", .Ext = "", .Bare = "c"},
      {.Name = "b", .Path = "", .Dir = "", .File = "b", .Ext = "", .Bare = "b"},
      {.Name = "/b", .Path = "/", .Dir = "/", .File = "b", .Ext = "", .Bare = "b"},
      {.Name = "a.", .Path = "", .Dir = "", .File = "a.", .Ext = ".", .Bare = "a"},
      {.Name = "/x/y/", .Path = "/x/y/", .Dir = "/x/y", .File = "", .Ext = "", .Bare = ""},
      {.Name = "x//y", .Path = "x//", .Dir = "x//", .File = "y", .Ext = "", .Bare = "y"},
      {.Name = "", .Path = "", .Dir = "", .File = "", .Ext = "", .Bare = ""},
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ExtractFilePath(c.Name), c.Path);
    EXPECT_EQ(ExtractFileDir(c.Name), c.Dir);
    EXPECT_EQ(ExtractFileName(c.Name), c.File);
    EXPECT_EQ(ExtractFileExt(c.Name), c.Ext);
    EXPECT_EQ(ExtractBareFileName(c.Name), c.Bare);
  }
}

TEST(FileNames, ChangeExtAndDelimiters) {
  EXPECT_EQ(ChangeFileExt("/a/b.c", ".o"), "/a/b.o");
  EXPECT_EQ(ChangeFileExt("a.b/c", ".o"), "a.b/c.o");
  // The whole of ".bashrc" counts as extension, so nothing of it remains.
  EXPECT_EQ(ChangeFileExt(".bashrc", ".x"), ".x");
  EXPECT_EQ(ChangeFileExt("a.c", ""), "a");
  // Just the part from the last dot on is replaced.
  EXPECT_EQ(ChangeFileExt("a.tar.gz", ".zip"), "a.tar.zip");
  EXPECT_EQ(ChangeFileExt("a.b/", ".o"), "a.b/.o");  // a dot in a folder name is no extension
  EXPECT_EQ(IncludeTrailingPathDelimiter("a"), "a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("a/"), "a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");  // never turns "here" into the root
  EXPECT_EQ(ExcludeTrailingPathDelimiter("a/"), "a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("a"), "a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");  // the root stays the root
  EXPECT_TRUE(SameFileName("/A/B.PAS", "/a/b.pas"));
  EXPECT_FALSE(SameFileName("a.pas", "a.pa"));
  EXPECT_LT(CompareFileName("A.pas", "b.PAS"), 0);
}

// Dots and doubled slashes are folded away and ".." stops at the root. A closing slash survives
// where the name had one: "/a/b/../" gives "/a/" but "/a/b/.." gives "/a".
TEST(FileNames, ExpandFileName) {
  const std::string cwd = GetCurrentDir();
  // Stops here if the folder can't be found, since the expected values of the relative names are
  // built from it.
  ASSERT_FALSE(cwd.empty());
  struct TCase {
    const char* Name;
    std::string Expected;
  };
  const TCase cases[] = {
      {"/a/./b/../c", "/a/c"},
      {"/a/b/", "/a/b/"},
      {"/..", "/"},
      {"/a/..", "/"},
      {"//a///b", "/a/b"},
      {"/a/b/..", "/a"},
      {"/a/b/../", "/a/"},
      {"x/y", cwd + "/x/y"},
      {".", cwd},
      {"", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ExpandFileName(c.Name), c.Expected);
  }
}

// The base counts up to its last slash; what follows is taken for a file name. Common folders
// match without regard to case, and each base folder left over becomes one "../": from "/a/b/" to
// "/x/y/z" there are two. With a relative base and an absolute name there is nothing to relate,
// and the name comes back as it is.
TEST(FileNames, ExtractRelativePath) {
  struct TCase {
    const char* Base;
    const char* Name;
    const char* Expected;
  };
  static constexpr TCase Cases[] = {
      {.Base = "/a/b/", .Name = "/a/c/x.pas", .Expected = "../c/x.pas"},
      {.Base = "/a/", .Name = "/a/x.pas", .Expected = "x.pas"},
      {.Base = "/a/b/c.dpr", .Name = "/a/b/d/e.pas", .Expected = "d/e.pas"},
      {.Base = "/A/B/", .Name = "/a/b/x", .Expected = "x"},
      {.Base = "/a/b/", .Name = "/x/y/z", .Expected = "../../x/y/z"},
      {.Base = "/a/b", .Name = "/a/b/z", .Expected = "b/z"},  // "b" is a file name here
      {.Base = "rel/", .Name = "/abs/x", .Expected = "/abs/x"},
      {.Base = "p/q/", .Name = "p/r/s", .Expected = "../r/s"},
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(std::string(c.Base) + " -> " + c.Name);
    EXPECT_EQ(ExtractRelativePath(c.Base, c.Name), c.Expected);
  }
}

namespace {
// <tmp>/Dir/Sub/File.TXT, <tmp>/Dir/a and <tmp>/Dir/A.
class ResolveFixture : public ::testing::Test {
 protected:
  // Runs before each test on a fixture object of its own, so a test may rename or delete these
  // files without disturbing the others. Dir/a and Dir/A exist side by side to tell an exact match
  // from one that ignores case.
  void SetUp() override {
    ASSERT_FALSE(Dir.Path().empty());
    std::filesystem::create_directories(Dir / "Dir/Sub");
    ASSERT_TRUE(WriteFileBytes(Dir / "Dir/Sub/File.TXT", "data"));
    ASSERT_TRUE(WriteFileBytes(Dir / "Dir/a", "lower"));
    ASSERT_TRUE(WriteFileBytes(Dir / "Dir/A", "upper"));
  }
  test::TTempFolder Dir;
};

// Each component is corrected by itself, while "..", a closing slash and the empty name are kept.
// If one component can't be found, the name comes back unchanged as a whole, including the leading
// "dir" that does exist.
TEST_F(ResolveFixture, ResolvesEachComponent) {
  struct TCase {
    std::string In;
    std::string Out;
  };
  const TCase cases[] = {
      {Dir / "dir/sub/file.txt", Dir / "Dir/Sub/File.TXT"},
      {Dir / "DIR/SUB/", Dir / "Dir/Sub/"},
      {Dir / "dir/a", Dir / "Dir/a"},  // an exact match wins
      {Dir / "dir/A", Dir / "Dir/A"},
      {Dir / "dir/sub/../SUB/file.txt", Dir / "Dir/Sub/../Sub/File.TXT"},
      {Dir / "dir/missing/file.txt", Dir / "dir/missing/file.txt"},  // unresolved: unchanged
      {Dir / "Dir/Sub/File.TXT", Dir / "Dir/Sub/File.TXT"},
      {"", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.In);
    EXPECT_EQ(ResolvePathCase(c.In), c.Out);
  }
  // FileExists and DirectoryExists ignore case as well, but each answers false for the other kind.
  EXPECT_TRUE(FileExists(Dir / "DIR/sub/FILE.txt"));
  EXPECT_FALSE(FileExists(Dir / "dir/sub"));
  EXPECT_TRUE(DirectoryExists(Dir / "dir/SUB"));
  EXPECT_FALSE(DirectoryExists(Dir / "dir/sub/file.txt"));
  EXPECT_FALSE(FileExists(Dir / "dir/nothing"));
  EXPECT_FALSE(FileExists(""));
}

// Among names equal but for case, a lookup without an exact match takes the least, byte by byte;
// names that only share a prefix with it do not match.
TEST_F(ResolveFixture, NamesEqualButForCaseResolveToTheLeast) {
  for (const char* name : {"Dir/mixed", "Dir/MIXED", "Dir/Mixed", "Dir/MIXE", "Dir/mixedX"})
    ASSERT_TRUE(WriteFileBytes(Dir / name, name));
  // Upper-case letters have the lower byte values, so of MIXED, Mixed and mixed the first is the
  // least.
  EXPECT_EQ(ResolvePathCase(Dir / "dir/mIxed"), Dir / "Dir/MIXED");
  EXPECT_EQ(ResolvePathCase(Dir / "dir/Mixed"), Dir / "Dir/Mixed");
  // "mixe" finds MIXE, its equal in length, and not one of the longer names; "mix" finds nothing
  // and stays as written.
  EXPECT_EQ(ResolvePathCase(Dir / "dir/mixe"), Dir / "Dir/MIXE");
  EXPECT_EQ(ResolvePathCase(Dir / "dir/mix"), Dir / "dir/mix");
}

// A folder's listing is read once and kept; a change to the folder shows at the next lookup,
// also when the folder last changed long before it was listed.
TEST_F(ResolveFixture, LookupsFollowChangesToAListedFolder) {
  const std::string sub = Dir / "Dir/Sub";
  // Sets the folder's modification time to the same old moment at each call, so that this time
  // alone doesn't tell one state of the folder from another.
  const auto backdate = [&] {
    const timespec old[2] = {{.tv_sec = 1000000000, .tv_nsec = 0}, {.tv_sec = 1000000000, .tv_nsec = 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, sub.c_str(), old, 0), 0);
  };
  backdate();
  // This lookup makes the folder known before anything in it changes.
  EXPECT_EQ(ResolvePathCase(Dir / "dir/sub/file.txt"), Dir / "Dir/Sub/File.TXT");
  EXPECT_FALSE(FileExists(Dir / "dir/sub/NEW.txt"));  // not there yet
  ASSERT_TRUE(WriteFileBytes(sub + "/New.Txt", "new"));
  EXPECT_EQ(ResolvePathCase(Dir / "dir/sub/NEW.txt"), Dir / "Dir/Sub/New.Txt");
  backdate();
  EXPECT_TRUE(FileExists(Dir / "dir/sub/new.txt"));
  // Renames past the library's own functions, so nothing tells the lookup about the change; it has
  // to notice by itself.
  std::filesystem::rename(sub + "/New.Txt", sub + "/NEWER.txt");
  EXPECT_FALSE(FileExists(Dir / "dir/sub/new.txt"));
  EXPECT_EQ(ResolvePathCase(Dir / "dir/sub/newer.TXT"), Dir / "Dir/Sub/NEWER.txt");
}

// A run finds names in a large folder as the file system does: long names that differ only in
// their middle, bytes that differ in bit 5 but are not letters, the exact name before the least
// equal but for case, names of up to eight bytes and names that share their first eight bytes,
// a trailing blank. The folder takes more than one read of its entries.
TEST_F(ResolveFixture, RunScopeFindsNamesInALargeFolder) {
  std::filesystem::create_directories(Dir / "Many");
  // Creates P1000.vdev to P2199.vdev. The lookups below ask for the first, the last and P2200, one
  // beyond the end.
  for (int i = 0; i < 1200; ++i)
    ASSERT_TRUE(WriteFileBytes(Dir / ("Many/P" + std::to_string(1000 + i) + ".vdev"), "x"));
  // '@' and '`' differ in bit 5 alone, as do '[' and '{', so folding by that bit would wrongly
  // match "a@b" with "A`B". Seven77, EIGHT888 and eight8889 have seven, eight and nine characters,
  // around the eight-byte border.
  for (const char* name : {"Many/Head-middle-A-tail.vlb", "Many/Head-middle-B-tail.vlb", "Many/a@b",
                           "Many/a[b", "Many/Long.Name.X", "Many/LONG.name.x", "Many/long.NAME.x", "Many/q",
                           "Many/Ab", "Many/ab ", "Many/Seven77", "Many/EIGHT888", "Many/eight8889",
                           "Many/Eight888.x"})
    ASSERT_TRUE(WriteFileBytes(Dir / name, name));
  const char* lookups[] = {
      "many/head-MIDDLE-b-tail.VLB",
      "many/HEAD-middle-a-TAIL.vlb",
      "many/head-middle-c-tail.vlb",
      "many/A`B",
      "many/a@B",
      "many/A{b",
      "many/long.name.x",
      "many/long.NAME.x",
      "many/p2199.VDEV",
      "many/P2200.vdev",
      "many/p1000.vdev",
      "many/Q",
      "many/AB",
      "many/aB ",
      "many/a",
      "many/SEVEN77",
      "many/seven7",
      "many/eight888",
      "many/EIGHT8889",
      "many/eight888.X",
      "many/eight8880",
      "many/",
  };
  // The answers without a scope are collected first and become the expected values for the scope.
  std::vector<std::string> outside;
  for (const char* name : lookups) outside.push_back(ResolvePathCase(Dir / name));
  // Some answers are also held against the names written above; otherwise an error common to both
  // ways of looking up would pass. At index 6, LONG.name.x wins because 'O' sorts before 'o'.
  EXPECT_EQ(outside[0], Dir / "Many/Head-middle-B-tail.vlb");
  EXPECT_EQ(outside[6], Dir / "Many/LONG.name.x");
  EXPECT_EQ(outside[8], Dir / "Many/P2199.vdev");
  EXPECT_EQ(outside[12], Dir / "Many/Ab");
  EXPECT_EQ(outside[13], Dir / "Many/ab ");
  EXPECT_EQ(outside[18], Dir / "Many/eight8889");
  // Needs a name: an unnamed object would end with its own statement, and the loop would run
  // outside the scope.
  const TFileLookupScope run;
  for (std::size_t i = 0; i < std::size(lookups); ++i) {
    SCOPED_TRACE(lookups[i]);
    EXPECT_EQ(ResolvePathCase(Dir / lookups[i]), outside[i]);
  }
}

TEST_F(ResolveFixture, RelativePathsFromTheWorkingFolder) {
  const std::string old = GetCurrentDir();
  // The working folder belongs to the whole process. The results are therefore stored first and
  // checked after the way back, so that a failed check can't leave later tests in the wrong
  // folder.
  ASSERT_EQ(::chdir(Dir.Path().c_str()), 0);
  const std::string resolved = ResolvePathCase("dir/SUB/file.txt");
  const bool exists = FileExists("./DIR/sub/file.txt");
  const std::string cwd = GetCurrentDir();
  ASSERT_EQ(::chdir(old.c_str()), 0);
  // A relative name stays relative; its case is corrected and no folder is put in front.
  EXPECT_EQ(resolved, "Dir/Sub/File.TXT");
  EXPECT_TRUE(exists);
  // Both sides are made canonical, as the temporary folder may itself be reached through a link.
  EXPECT_TRUE(SameFileName(std::filesystem::canonical(cwd).string(),
                           std::filesystem::canonical(Dir.Path()).string()));
}

TEST_F(ResolveFixture, FileOperations) {
  // New folders go below the existing ones, whatever the case used.
  EXPECT_TRUE(ForceDirectories(Dir / "dir/sub/new/deep/"));
  // Looks with the exact spelling: the new folders must be in the existing Dir/Sub and not in a
  // second "dir/sub".
  EXPECT_TRUE(std::filesystem::is_directory(Dir / "Dir/Sub/new/deep"));
  EXPECT_TRUE(ForceDirectories(Dir / "DIR"));
  // A file stands where a folder would be needed.
  EXPECT_FALSE(ForceDirectories(Dir / "dir/sub/file.txt/x"));

  EXPECT_TRUE(CopyFile(Dir / "dir/sub/file.txt", Dir / "dir/copy.txt", true));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(Dir / "Dir/copy.txt", bytes));
  EXPECT_EQ(bytes, "data");
  // With true as the last argument an existing target is refused, even when it is spelled in
  // another case.
  EXPECT_FALSE(CopyFile(Dir / "dir/sub/file.txt", Dir / "DIR/COPY.TXT", true));
  EXPECT_TRUE(CopyFile(Dir / "dir/a", Dir / "DIR/COPY.TXT", false));  // overwrites Dir/copy.txt
  ASSERT_TRUE(ReadFileBytes(Dir / "Dir/copy.txt", bytes));
  EXPECT_EQ(bytes, "lower");
  EXPECT_FALSE(CopyFile(Dir / "dir/nothing", Dir / "x", false));
  // A file isn't copied onto itself, although overwriting is allowed here.
  EXPECT_FALSE(CopyFile(Dir / "dir/a", Dir / "dir/a", false));

  EXPECT_FALSE(RenameFile(Dir / "dir/copy.txt", Dir / "dir/a"));        // the target exists
  // The target resolves to the source itself, which must not count as an existing file in the way.
  EXPECT_TRUE(RenameFile(Dir / "dir/copy.txt", Dir / "dir/Copy.txt"));  // only the case changes
  EXPECT_TRUE(std::filesystem::exists(Dir / "Dir/Copy.txt"));
  EXPECT_TRUE(RenameFile(Dir / "dir/COPY.txt", Dir / "dir/sub/moved.txt"));
  EXPECT_TRUE(std::filesystem::exists(Dir / "Dir/Sub/moved.txt"));
  EXPECT_FALSE(RenameFile(Dir / "dir/nothing", Dir / "dir/other"));

  EXPECT_FALSE(DeleteFile(Dir / "dir/sub"));  // folders are not files
  EXPECT_TRUE(DeleteFile(Dir / "DIR/SUB/MOVED.TXT"));
  EXPECT_FALSE(std::filesystem::exists(Dir / "Dir/Sub/moved.txt"));
  EXPECT_FALSE(DeleteFile(Dir / "dir/sub/moved.txt"));
}

TEST_F(ResolveFixture, CopyKeepsModificationTime) {
  const std::filesystem::path source = Dir / "Dir/a";
  // Two days back, so that a copy stamped with the time of copying can't pass for one that kept
  // the old time.
  const auto old = std::filesystem::last_write_time(source) - std::chrono::hours(48);
  std::filesystem::last_write_time(source, old);
  ASSERT_TRUE(CopyFile(Dir / "dir/a", Dir / "dir/b", true));
  EXPECT_EQ(std::filesystem::last_write_time(Dir / "Dir/b"), old);
}

// Inside a run's scope every look-up answers as the file system does, and the run's own writes,
// renames and removals show at once.
TEST_F(ResolveFixture, RunScopeAnswersAsTheFileSystem) {
  // One link leads to an existing file and one to nothing; the second exists as a directory entry
  // but has no file behind it.
  ASSERT_EQ(::symlink((Dir / "Dir/Sub/File.TXT").c_str(), (Dir / "Dir/link").c_str()), 0);
  ASSERT_EQ(::symlink((Dir / "Dir/gone").c_str(), (Dir / "Dir/dangling").c_str()), 0);
  const std::string paths[] = {
      Dir / "dir/sub/file.txt",
      Dir / "DIR/SUB/",
      Dir / "dir/a",
      Dir / "dir/A",
      Dir / "dir/sub/../SUB/file.txt",
      Dir / "dir/missing/file.txt",
      Dir / "Dir/Sub/File.TXT",
      Dir / "dir/sub",
      Dir / "dir/SUB/.",
      Dir / "dir/link",
      Dir / "DIR/dangling",
      Dir / "dir/nothing",
      Dir.Path(),
      "/",
      "",
      [this] {  // thousands of missing folders
        std::string path = Dir / "dir/sub/";
        // 30000 folders of two characters make a path of more than 60000 bytes, which must still
        // be answered the same in both ways.
        for (int i = 0; i < 30000; ++i) path += "x/";
        return path + "file.txt";
      }(),
  };
  // One path's answers from five functions. The defaulted comparison covers each field, so a
  // single differing answer fails the test.
  struct TAnswer {
    std::string Resolved;
    bool File, Folder;
    int32_t Age;
    std::string Existing;
    bool operator==(const TAnswer&) const = default;
  };
  const auto answer = [](const std::string& path) {
    return TAnswer{ResolvePathCase(path), FileExists(path), DirectoryExists(path), FileAge(path), ExistingFile(path)};
  };
  std::vector<TAnswer> outside;
  for (const std::string& path : paths) outside.push_back(answer(path));
  // Ties two functions together: ExistingFile gives the resolved name when FileExists says yes,
  // and otherwise an empty string.
  for (const TAnswer& a : outside) EXPECT_EQ(a.Existing, a.File ? a.Resolved : std::string());
  {
    const TFileLookupScope run;
    // The inner scope must neither change the answers nor end the outer one's work.
    const TFileLookupScope nested;  // the outermost scope counts
    for (std::size_t i = 0; i < std::size(paths); ++i) {
      SCOPED_TRACE(paths[i]);
      EXPECT_EQ(answer(paths[i]), outside[i]);
    }
    ASSERT_TRUE(WriteFileBytes(Dir / "Dir/Sub/New.Txt", "new"));
    EXPECT_EQ(ResolvePathCase(Dir / "dir/sub/NEW.txt"), Dir / "Dir/Sub/New.Txt");
    const std::optional<TFileStamp> before = FileStamp(Dir / "Dir/Sub/New.Txt");
    // The second write puts a new file with five bytes instead of three in the place of the first,
    // so a stamp remembered from before would be out of date.
    ASSERT_TRUE(WriteFileBytes(Dir / "Dir/Sub/New.Txt", "newer"));
    EXPECT_NE(FileStamp(Dir / "Dir/Sub/New.Txt"), before);
    EXPECT_TRUE(DeleteFile(Dir / "dir/sub/new.txt"));
    EXPECT_FALSE(FileExists(Dir / "dir/sub/new.txt"));
    // A name written beside a listed one equal but for case: the least spelling wins, as outside.
    ASSERT_TRUE(WriteFileBytes(Dir / "Dir/Sub/FILE.txt", "other"));
    // FILE.txt comes before File.TXT because 'I' is less than 'i'. The exact spelling in the next
    // check still finds File.TXT.
    EXPECT_EQ(ResolvePathCase(Dir / "dir/sub/file.Txt"), Dir / "Dir/Sub/FILE.txt");
    EXPECT_EQ(ExistingFile(Dir / "Dir/Sub/File.TXT"), Dir / "Dir/Sub/File.TXT");
    EXPECT_TRUE(DeleteFile(Dir / "Dir/Sub/FILE.txt"));
    // With FILE.txt gone, the lookup must fall back to the other spelling, and so must a request
    // for the removed name itself.
    EXPECT_EQ(ResolvePathCase(Dir / "dir/sub/file.Txt"), Dir / "Dir/Sub/File.TXT");
    EXPECT_EQ(ExistingFile(Dir / "Dir/Sub/FILE.txt"), Dir / "Dir/Sub/File.TXT");
    EXPECT_TRUE(ForceDirectories(Dir / "dir/Made/"));
    EXPECT_TRUE(DirectoryExists(Dir / "DIR/MADE"));
    EXPECT_TRUE(RenameFile(Dir / "dir/a", Dir / "dir/made/b"));
    EXPECT_EQ(ResolvePathCase(Dir / "dir/made/B"), Dir / "Dir/Made/b");
    // Dir/a has moved away, so the name that used to match exactly now finds Dir/A.
    EXPECT_EQ(ResolvePathCase(Dir / "dir/a"), Dir / "Dir/A");
  }
  // Asked once more after both scopes have ended: the rename is on the disk and not just in what
  // the scope remembered.
  EXPECT_EQ(ResolvePathCase(Dir / "dir/made/B"), Dir / "Dir/Made/b");
}

// A search of several folders answers as asking each folder in turn, outside a run and inside
// one, also after the run writes a name into an earlier folder than the one holding it or
// removes it there, and after the list changes.
TEST_F(ResolveFixture, FolderSearchAnswersAsEachFolderInTurn) {
  std::filesystem::create_directories(Dir / "One/Item.vlb");  // a folder, not a file
  // Two/ holds shared.vlb and both.x in two spellings each, while One/ has just one shared.vlb.
  // This sets the order of folders against the exactness of the spelling.
  std::filesystem::create_directories(Dir / "Two/Sub");
  for (const char* name :
       {"One/Unit.vrsc", "One/shared.vlb", "Two/shared.vlb", "Two/SHARED.VLB", "Two/Unit2.vrsc",
        "Two/Item.vlb", "Two/preFix.vlb", "Two/Sub/x.vrsc", "Two/both.x", "Two/BOTH.X"})
    ASSERT_TRUE(WriteFileBytes(Dir / name, name));
  TStringList folders;
  // Folder and name are joined as they stand. "Two/pre" has no closing slash and so acts as a
  // prefix: with "Fix.vlb" it makes "Two/preFix.vlb". The missing folder and the one with 5000
  // characters must be passed over without ending the search.
  for (const std::string& folder : {Dir / "missing/", Dir / std::string(5000, 'x') + "/", Dir / "one/",
                                    Dir / "TWO/", Dir / "Two/pre", Dir / "One/"})
    folders.Add(folder);
  const std::string beyondPathMax(5000, 'n');
  const std::string names[] = {"unit.VRSC", "shared.vlb", "SHARED.VLB", "Both.x",     "both.x",
                               "item.vlb",  "Fix.vlb",    "sub/x.vrsc", "Sub/X.VRSC", "nothing",
                               "..",        "",           beyondPathMax};
  // The plain form of the search, which FindInFolders must agree with: it asks folder after folder
  // and takes the first file found.
  const auto eachInTurn = [&folders](const std::string& name) {
    for (int i = 0; i < folders.Count(); ++i)
      if (std::string found = ExistingFile(folders[i] + name); !found.empty()) return found;
    return std::string();
  };
  std::vector<std::string> outside;
  for (const std::string& name : names) {
    outside.push_back(eachInTurn(name));
    EXPECT_EQ(FindInFolders(folders, name), outside.back()) << name;
  }
  EXPECT_EQ(outside[0], Dir / "One/Unit.vrsc");
  // The order of folders outweighs the spelling: Two/SHARED.VLB matches exactly, but One/ is asked
  // earlier.
  EXPECT_EQ(outside[2], Dir / "One/shared.vlb");  // the first folder holding it wins
  EXPECT_EQ(outside[3], Dir / "Two/BOTH.X");      // the least spelling, without an exact one
  EXPECT_EQ(outside[4], Dir / "Two/both.x");
  EXPECT_EQ(outside[5], Dir / "Two/Item.vlb");  // a folder of that name is passed over
  EXPECT_EQ(outside[6], Dir / "Two/preFix.vlb");
  EXPECT_EQ(outside[8], Dir / "Two/Sub/x.vrsc");
  const TFileLookupScope run;
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(FindInFolders(folders, names[i]), outside[i]) << names[i];
  }
  // One change to the tree and the answer expected right after it.
  struct TStep {
    const char* Written;  // null: Removed is removed
    const char* Removed;
    const char* Name;
    const char* Found;
  };
  // The steps build on each other. One/UNIT2.vrsc hides the file in Two/; One/unit2.vrsc then
  // changes nothing, as the upper-case spelling is less. Removing the two in turn uncovers first
  // the lower-case name and then Two/Unit2.vrsc again.
  static constexpr TStep Steps[] = {
      {.Written = "One/UNIT2.vrsc", .Removed = nullptr, .Name = "Unit2.VRSC", .Found = "One/UNIT2.vrsc"},
      {.Written = "One/unit2.vrsc", .Removed = nullptr, .Name = "Unit2.VRSC", .Found = "One/UNIT2.vrsc"},
      {.Written = nullptr, .Removed = "One/UNIT2.vrsc", .Name = "Unit2.VRSC", .Found = "One/unit2.vrsc"},
      {.Written = nullptr, .Removed = "One/unit2.vrsc", .Name = "Unit2.VRSC", .Found = "Two/Unit2.vrsc"},
      {.Written = "Two/New.vlb", .Removed = nullptr, .Name = "new.vlb", .Found = "Two/New.vlb"},
      {.Written = "One/new.VLB", .Removed = nullptr, .Name = "new.vlb", .Found = "One/new.VLB"},
      {.Written = "Two/preOnly.vlb", .Removed = nullptr, .Name = "Only.vlb", .Found = "Two/preOnly.vlb"},
  };
  for (const TStep& step : Steps) {
    SCOPED_TRACE(step.Written ? step.Written : step.Removed);
    if (step.Written) {
      ASSERT_TRUE(WriteFileBytes(Dir / step.Written, "written"));
    } else {
      ASSERT_TRUE(DeleteFile(Dir / step.Removed));
    }
    // Both ways are asked after each step, so a remembered answer that has gone stale shows up in
    // the step that caused it.
    EXPECT_EQ(FindInFolders(folders, step.Name), Dir / step.Found);
    EXPECT_EQ(eachInTurn(step.Name), Dir / step.Found);
  }
  // A list that changes is searched as it now stands.
  folders.Insert(0, Dir / "two/");
  EXPECT_EQ(FindInFolders(folders, "unit2.vrsc"), Dir / "Two/Unit2.vrsc");
  // Two/ now comes first and holds the exact spelling, so it wins over One/ until the entry is
  // deleted again.
  EXPECT_EQ(FindInFolders(folders, "shared.vlb"), Dir / "Two/shared.vlb");
  folders.Delete(0);
  EXPECT_EQ(FindInFolders(folders, "shared.vlb"), Dir / "One/shared.vlb");
}

}  // namespace
