/*
 * Tests the byte-wise text helpers and the functions that read and write whole files. The text
 * tests are mostly tables of edge cases; the file tests work in temporary folders that vanish with
 * the test. A write goes through a temporary file that is renamed, which is why links,
 * permissions, leftovers and failures each have a test. LastWriteError speaks of the latest write,
 * so it is asked right after the call it belongs to.
 */
#include "platform/Text.h"
#include "platform/FileBuffer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/tests/TempFolder.h"

using namespace vel;

// The characters next to the letter ranges ('@', '[', '`' and '{') and the Latin-1 letters 0xE4
// and 0xC4 must come through unchanged.
TEST(Text, CaseFoldingTouchesAsciiLettersOnly) {
  EXPECT_EQ(UpperCase("abzAZ09_@[`{\xe4\xc4"), "ABZAZ09_@[`{\xe4\xc4");
  EXPECT_EQ(LowerCase("ABZaz09_@[`{\xe4\xc4"), "abzaz09_@[`{\xe4\xc4");
  EXPECT_EQ(UpCase('q'), 'Q');
  EXPECT_EQ(LoCase('\xc4'), '\xc4');
}

TEST(Text, CompareTextAndCompareStr) {
  struct TCase {
    const char* A;
    const char* B;
    int Text;  // sign of CompareText
    int Str;   // sign of CompareStr
  };
  // In "abcdefgh_" against "ABCDEFGHa" the first eight bytes agree once folded and the ninth
  // decides: '_' (95) is above 'A' (65), so CompareText is positive. CompareStr stops at the first
  // byte, where 'a' (97) is above 'A'.
  static constexpr TCase Cases[] = {
      {.A = "abc", .B = "ABC", .Text = 0, .Str = 1},   {.A = "a", .B = "b", .Text = -1, .Str = -1},
      {.A = "_", .B = "a", .Text = 1, .Str = -1},  // folds to upper: '_' > 'A', but '_' < 'a'
      {.A = "ab", .B = "abc", .Text = -1, .Str = -1},  {.A = "", .B = "", .Text = 0, .Str = 0},
      {.A = "\xe4", .B = "\xc4", .Text = 1, .Str = 1},  // no folding beyond ASCII
      {.A = "\x80", .B = "z", .Text = 1, .Str = 1},     // bytes compare unsigned
      // Longer than a word: equal words, a case difference or a difference in a later word.
      {.A = "Long.Name.Of.A.Unit", .B = "LONG.NAME.OF.A.UNIT", .Text = 0, .Str = 1},
      {.A = "abcdefgh_", .B = "ABCDEFGHa", .Text = 1, .Str = 1},
      {.A = "abcdefgh_", .B = "abcdefgha", .Text = 1, .Str = -1},
      {.A = "abcdefghijklmnop", .B = "abcdefghijklmnoq", .Text = -1, .Str = -1},
      {.A = "abcdefghIJKLMNOPq", .B = "abcdefghijklmnop", .Text = 1, .Str = -1},
      {.A = "abcdefgh", .B = "abcdefghi", .Text = -1, .Str = -1},
  };
  // Reduces a result to -1, 0 or 1, since the size of the number is not part of what is tested.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(std::string(c.A) + " vs " + c.B);
    EXPECT_EQ(sign(CompareText(c.A, c.B)), c.Text);
    // Swapping the operands must flip the sign, or sorting by this function would be inconsistent.
    EXPECT_EQ(sign(CompareText(c.B, c.A)), -c.Text);
    EXPECT_EQ(sign(CompareStr(c.A, c.B)), c.Str);
    EXPECT_EQ(SameText(c.A, c.B), c.Text == 0);
  }
}

TEST(Text, TrimDropsBytesUpToBlank) {
  EXPECT_EQ(Trim("\t \x01 a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a \x1f"), "  a");
  // 0xA0 is above the blank when bytes are taken as unsigned; as a signed char it would be
  // negative and be cut off.
  EXPECT_EQ(Trim(" \xa0"), "\xa0");
  EXPECT_EQ(Trim("   "), "");
}

// Positions start at 1, and Pos answers 0 for "not found", for an empty search string and for an
// offset of 0.
TEST(Text, PosCopyDeleteNeverFail) {
  struct TPos {
    const char* Sub;
    const char* S;
    std::size_t Offset;
    std::size_t Expected;
  };
  static constexpr TPos PosCases[] = {
      {.Sub = "b", .S = "abc", .Offset = 1, .Expected = 2},
      {.Sub = "", .S = "abc", .Offset = 1, .Expected = 0},
      {.Sub = "c", .S = "abc", .Offset = 4, .Expected = 0},
      {.Sub = "a", .S = "aba", .Offset = 2, .Expected = 3},
      {.Sub = "a", .S = "aba", .Offset = 0, .Expected = 0},
      {.Sub = "abcd", .S = "abc", .Offset = 1, .Expected = 0},
      {.Sub = "B", .S = "abc", .Offset = 1, .Expected = 0},
  };
  for (const TPos& c : PosCases) {
    SCOPED_TRACE(std::string(c.Sub) + " in " + c.S);
    EXPECT_EQ(Pos(c.Sub, c.S, c.Offset), c.Expected);
  }
  struct TCut {
    std::ptrdiff_t Index;
    std::ptrdiff_t Count;
    const char* Copied;
    const char* Left;  // after Delete
  };
  // Copy treats an index below 1 as 1 and keeps the count, so -5 with 3 gives "abc". Delete does
  // nothing for such an index. Both cut a count that runs past the end, and a negative one does
  // nothing.
  static constexpr TCut Cuts[] = {
      {.Index = 2, .Count = 3, .Copied = "bcd", .Left = "aef"},
      {.Index = 0, .Count = 2, .Copied = "ab", .Left = "abcdef"},
      {.Index = -5, .Count = 3, .Copied = "abc", .Left = "abcdef"},
      {.Index = 5, .Count = 100, .Copied = "ef", .Left = "abcd"},
      {.Index = 7, .Count = 1, .Copied = "", .Left = "abcdef"},
      {.Index = 2, .Count = -1, .Copied = "", .Left = "abcdef"},
      {.Index = 1, .Count = 6, .Copied = "abcdef", .Left = ""},
  };
  for (const TCut& c : Cuts) {
    SCOPED_TRACE(testing::Message() << c.Index << "," << c.Count);
    EXPECT_EQ(Copy("abcdef", c.Index, c.Count), c.Copied);
    std::string s = "abcdef";
    Delete(s, c.Index, c.Count);
    EXPECT_EQ(s, c.Left);
  }
}

TEST(Text, StartsEndsAndReplace) {
  EXPECT_TRUE(StartsText("ab", "ABC"));
  EXPECT_FALSE(StartsText("abcd", "abc"));
  EXPECT_TRUE(EndsText(".PAS", "unit.pas"));
  // A suffix longer than the text cannot match, while an empty prefix matches any text.
  EXPECT_FALSE(EndsText("x", ""));
  EXPECT_TRUE(StartsText("", "x"));
  EXPECT_EQ(StringReplaceAll("aXbxc", "x", "-", true), "a-b-c");
  // Without the last argument case matters, so 'X' stays.
  EXPECT_EQ(StringReplaceAll("aXbxc", "x", "-"), "aXb-c");
  // Matches are taken from the left without overlapping: the first two letters become "b" and the
  // third is left.
  EXPECT_EQ(StringReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(StringReplaceAll("abc", "", "z"), "abc");
  // Inserted text is not searched again, or this call would never end. Two matches of two letters
  // become eight letters.
  EXPECT_EQ(StringReplaceAll("abab", "ab", "abab"), "abababab");
}

TEST(Text, FileBytesRoundTripEveryByte) {
  test::TTempFolder dir;
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // Mixed line ends would show any translation between text and file.
  all += "\r\n\n\r";
  const std::string path = dir / "bytes.bin";
  ASSERT_TRUE(WriteFileBytes(path, all));
  std::string back;
  ASSERT_TRUE(ReadFileBytes(path, back));
  EXPECT_EQ(back, all);
  // Overwriting leaves exactly one file: the temporary one was renamed.
  ASSERT_TRUE(WriteFileBytes(path, "short"));
  ASSERT_TRUE(ReadFileBytes(path, back));
  EXPECT_EQ(back, "short");
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
      1);
}

TEST(Text, ReadFileBytesOfEverySize) {
  test::TTempFolder dir;
  struct TCase {
    std::size_t Size;
  };
  // Covers empty, a single byte, one below and exactly 4096, and a size well beyond that.
  constexpr TCase cases[] = {{0}, {1}, {4095}, {4096}, {70000}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Size);
    std::string data(c.Size, 'x');
    // 7 is odd, so the pattern repeats after 256 bytes and not sooner; a block lost or shifted by
    // less than that shows.
    for (std::size_t i = 0; i < c.Size; ++i) data[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(WriteFileBytes(dir / "f.bin", data));
    // Old contents must be replaced, even by an empty file.
    std::string back = "stale";
    ASSERT_TRUE(ReadFileBytes(dir / "f.bin", back));
    EXPECT_EQ(back, data);
    TFileBuffer buffer;
    ASSERT_TRUE(buffer.Read(dir / "f.bin"));
    EXPECT_EQ(buffer.View(), data);
  }
  // Neither a folder nor a missing file reads, and the bytes stay as they were.
  std::string kept = "kept";
  EXPECT_FALSE(ReadFileBytes(dir.Path(), kept));
  EXPECT_FALSE(ReadFileBytes(dir / "missing", kept));
  EXPECT_EQ(kept, "kept");
  TFileBuffer none;
  EXPECT_FALSE(none.Read(dir.Path()));
  EXPECT_FALSE(none.Read(dir / "missing"));
  EXPECT_TRUE(none.View().empty());
  // A file that reports no size is read to its end, growing the storage while it is read.
  std::string status;
  ASSERT_TRUE(ReadFileBytes("/proc/self/status", status));
  // The contents change from run to run, so just a field name that is always there is looked for.
  EXPECT_NE(status.find("Name:"), std::string::npos);
  TFileBuffer statusBuffer;
  ASSERT_TRUE(statusBuffer.Read("/proc/self/status"));
  EXPECT_NE(statusBuffer.View().find("Name:"), std::string::npos);
  EXPECT_GT(statusBuffer.View().size(), 1u);
}

TEST(Text, WritingThroughALinkKeepsTheLink) {
  test::TTempFolder dir;
  ASSERT_TRUE(WriteFileBytes(dir / "target", "old"));
  // Renaming a new file onto the link's own path would replace the link, so the write has to find
  // the target first.
  std::filesystem::create_symlink(dir / "target", dir / "link");
  ASSERT_TRUE(WriteFileBytes(dir / "link", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(dir / "target", bytes));
  EXPECT_EQ(bytes, "new");
}

// A link that leads out of its folder is not written through: the write fails, the link and
// what it leads to stay as they were.
TEST(Text, WritingThroughALinkOutOfItsFolderFails) {
  namespace fs = std::filesystem;
  test::TTempFolder dir;
  ASSERT_TRUE(fs::create_directory(dir / "project"));
  ASSERT_TRUE(fs::create_directory(dir / "project/sub"));
  ASSERT_TRUE(WriteFileBytes(dir / "outside", "theirs"));
  ASSERT_TRUE(WriteFileBytes(dir / "project/sub/inside", "old"));
  // Two ways out, an absolute path and a relative one, where "../outside" counts from the folder
  // of the link. The third link stays below its folder and may be written through.
  fs::create_symlink(dir / "outside", dir / "project/Blink.dct");
  fs::create_symlink("../outside", dir / "project/relative.dct");
  fs::create_symlink("sub/inside", dir / "project/kept.dct");
  EXPECT_FALSE(WriteFileBytes(dir / "project/Blink.dct", "mine"));
  EXPECT_FALSE(WriteFileBytes(dir / "project/relative.dct", "mine"));
  EXPECT_TRUE(WriteFileBytes(dir / "project/kept.dct", "new"));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(dir / "outside", bytes));
  EXPECT_EQ(bytes, "theirs");
  EXPECT_TRUE(fs::is_symlink(dir / "project/Blink.dct"));
  ASSERT_TRUE(ReadFileBytes(dir / "project/sub/inside", bytes));
  EXPECT_EQ(bytes, "new");
  // A document the user saves is written wherever its link leads; the link stays.
  ASSERT_TRUE(WriteDocumentBytes(dir / "project/relative.dct", "saved"));
  // The same link was refused to WriteFileBytes above; WriteDocumentBytes follows it and changes
  // the file outside.
  ASSERT_TRUE(ReadFileBytes(dir / "outside", bytes));
  EXPECT_EQ(bytes, "saved");
  EXPECT_TRUE(fs::is_symlink(dir / "project/relative.dct"));
}

// A rewritten file keeps its permissions, but its owner can always read it back.
TEST(Text, RewritingKeepsPermissionsAndStaysReadable) {
  namespace fs = std::filesystem;
  test::TTempFolder dir;
  struct TCase {
    fs::perms Before, After;
  };
  // Owner read and write are added and the other bits kept: 0640 stays, 0 becomes 0600, and 0104
  // becomes 0704.
  const TCase cases[] = {
      {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
      {fs::perms::none, fs::perms::owner_read | fs::perms::owner_write},
      {fs::perms::owner_exec | fs::perms::others_read, fs::perms::owner_all | fs::perms::others_read},
  };
  for (const TCase& c : cases) {
    ASSERT_TRUE(WriteFileBytes(dir / "f", "old"));
    fs::permissions(dir / "f", c.Before);
    ASSERT_TRUE(WriteFileBytes(dir / "f", "new"));
    EXPECT_EQ(fs::status(dir / "f").permissions(), c.After);
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(dir / "f", bytes));
    EXPECT_EQ(bytes, "new");
  }
}

// Modes spread over all a file may have when it is rewritten (a step of 013 reaches every bit
// with and without its neighbours): its bits stay, with read and write for its owner added.
TEST(Text, RewritingKeepsEveryModeReadable) {
  namespace fs = std::filesystem;
  test::TTempFolder dir;
  // Octal, so the step is 11 and the loop tries 47 modes. Mode 013, for example, must come back as
  // 0613.
  for (unsigned mode = 0; mode <= 0777; mode += 013) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(WriteFileBytes(dir / "f", "old"));
    fs::permissions(dir / "f", static_cast<fs::perms>(mode));
    ASSERT_TRUE(WriteFileBytes(dir / "f", "new"));
    EXPECT_EQ(fs::status(dir / "f").permissions(), static_cast<fs::perms>(mode | 0600));
  }
}

TEST(Text, FileBytesFailures) {
  test::TTempFolder dir;
  std::string bytes = "kept";
  EXPECT_FALSE(ReadFileBytes(dir / "missing", bytes));
  EXPECT_FALSE(ReadFileBytes(dir.Path(), bytes));
  EXPECT_EQ(bytes, "kept");
  EXPECT_FALSE(WriteFileBytes(dir / "no/such/folder/f", "x"));
  // This text is the system's own for a missing path; the one for a folder comes from the platform
  // unit.
  EXPECT_EQ(LastWriteError(), "No such file or directory");
  EXPECT_FALSE(WriteFileBytes(dir.Path(), "x"));
  EXPECT_EQ(LastWriteError(), "a folder has that name");
}

// A failed write says why; a file over the size limit stands for a full disk.
TEST(Text, AFailedWriteTellsItsReason) {
  test::TTempFolder dir, outside;
  ASSERT_TRUE(WriteFileBytes(outside / "theirs", "theirs"));
  std::filesystem::create_symlink(outside / "theirs", dir / "link");
  EXPECT_FALSE(WriteFileBytes(dir / "link", "mine"));
  EXPECT_EQ(LastWriteError(), "a link leading outside its folder");
  EXPECT_TRUE(WriteFileBytes(dir / "written", "x"));
  // A successful write clears the reason left by the failure before it.
  EXPECT_EQ(LastWriteError(), "");
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Just the soft limit is lowered; the hard one stays, so the process may raise it again
  // afterwards.
  small.rlim_cur = 4;
  // Going over the limit raises SIGXFSZ, which ends the process by default. It must be ignored
  // before the limit is set, so that the write fails with an error instead.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked after the limit is restored, because the limit holds for every
  // file this process writes, test output included.
  const bool written = WriteFileBytes(dir / "big", "more than four bytes");
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(written);
  EXPECT_EQ(LastWriteError(), "File too large");
  // The failed write must not leave a partial file under the final name.
  EXPECT_FALSE(std::filesystem::exists(dir / "big"));
}

// Links leading out of their folder, at any depth below a folder, or to nothing.
TEST(Text, LinksLeadingOutOfTheirFolder) {
  test::TTempFolder dir, outside;
  std::filesystem::create_directories(dir / "a/b");
  ASSERT_TRUE(WriteFileBytes(dir / "a/b/file", "x"));
  std::filesystem::create_symlink(dir / "a/b/file", dir / "a/b/inside");
  EXPECT_FALSE(IsLinkLeadingOut(dir / "a/b/inside"));
  EXPECT_FALSE(IsLinkLeadingOut(dir / "a/b/file"));
  EXPECT_EQ(FindLinkLeadingOut(dir.Path()), "");
  // The second target, a/b/../.., is the temporary folder itself, which lies above the folder "a"
  // holding the link. The third leads to a path that does not exist.
  const struct {
    std::string Link, Target;
  } cases[] = {{"a/b/out", outside.Path()}, {"a/up", dir / "a/b/../.."}, {"a/b/nothing", dir / "missing"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Link);
    std::filesystem::create_symlink(c.Target, dir / c.Link);
    EXPECT_TRUE(IsLinkLeadingOut(dir / c.Link));
    EXPECT_EQ(FindLinkLeadingOut(dir.Path()), dir / c.Link);
    // Removed so that the next round can find no link but its own.
    std::filesystem::remove(dir / c.Link);
  }
  std::filesystem::create_symlink(outside.Path(), dir / "History");
  // The starting folder may itself be such a link; it is reported and not searched through.
  EXPECT_EQ(FindLinkLeadingOut(dir / "History"), dir / "History");
}

// Temporary files of a killed write go once their process is gone; others stay.
TEST(Text, StaleTemporaryFilesGo) {
  test::TTempFolder dir;
  // Carries the id of this running process, so it must be taken for a write still going on.
  const std::string own = "P.vrsc.~" + std::to_string(getpid()) + ".2";
  // The first two end in a process id and a number, and the ids lie above the highest that Linux
  // gives out. The other two miss the pattern: one ends in "txt", the other has "x" for the id.
  for (const char* name :
       {"Demo.vistel.~999999999.5", "u.vrsc.~999999998.1", "notes.~999999999.txt", "a.~x.1"})
    ASSERT_TRUE(WriteFileBytes(dir / name, "half"));
  ASSERT_TRUE(WriteFileBytes(dir / own, "saving"));
  RemoveStaleTempFiles(dir.Path());
  EXPECT_FALSE(std::filesystem::exists(dir / "Demo.vistel.~999999999.5"));
  EXPECT_FALSE(std::filesystem::exists(dir / "u.vrsc.~999999998.1"));
  for (const std::string& name : {own, std::string("notes.~999999999.txt"), std::string("a.~x.1")})
    EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
}

TEST(Text, Latin1AndUtf8) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  const std::string utf8 = Latin1ToUtf8(all);
  // The 128 ASCII bytes stay single and the other 128 take two each, 384 in all.
  EXPECT_EQ(utf8.size(), 128u + 2 * 128u);
  EXPECT_EQ(Latin1ToUtf8("\xe9"), "\xc3\xa9");
  EXPECT_EQ(Utf8ToLatin1(utf8), all);
  struct TCase {
    const char* In;
    const char* Out;
  };
  // A well-formed character beyond 0xFF becomes one '?', whatever its length. Malformed bytes pass
  // through as they are; the overlong pair C0 AF would otherwise turn into a plain '/'.
  static constexpr TCase Cases[] = {
      {.In = "\xe2\x82\xac", .Out = "?"},             // euro sign is beyond Latin-1
      {.In = "\xf0\x9f\x98\x80!", .Out = "?!"},       // four-byte form
      {.In = "a\xc3", .Out = "a\xc3"},                // cut short
      {.In = "\xc3\x28", .Out = "\xc3\x28"},          // bad continuation
      {.In = "\xc0\xaf", .Out = "\xc0\xaf"},          // overlong
      {.In = "\xe0\x80\xaf", .Out = "\xe0\x80\xaf"},  // overlong
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.In);
    EXPECT_EQ(Utf8ToLatin1(c.In), c.Out);
  }
}
