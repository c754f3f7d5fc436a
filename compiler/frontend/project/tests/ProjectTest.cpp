/*
 * Tests loading, saving and copying of TProject files against real folders on disk. A test usually
 * writes a project text with Lines and Write, loads it, inspects the lists and device data, then
 * saves and compares the text read back. Entries are relative to the project file but absolute in
 * memory, so many checks concern that conversion. The fixture gives the shared Project its program
 * folder before any load, because the standard search folders depend on it.
 */
#include "compiler/frontend/project/Project.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "platform/FileNames.h"

namespace vel {
namespace {

// Ends every line, the last one included, with CR LF. Expected fragments built this way match
// whole lines of a saved file, so "Count=1" cannot match the start of "Count=12".
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) (text += line) += "\r\n";
  return text;
}

class ProjectFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X characters in place and creates the folder, giving each test one of
    // its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "project-XXXXXX").string();
    Folder = std::string(mkdtemp(pattern.data())) + "/";
    Project.Processor().ProgramFolder = ProgramFolder;
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }

  // Creates missing parent folders and returns the full path, so the result can go straight to
  // LoadFromFile. Binary mode leaves the line ends untouched.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(Folder + name).parent_path());
    std::ofstream(Folder + name, std::ios::binary) << bytes;
    return Folder + name;
  }
  // Reads in binary, so comparisons cover line ends as well as text.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  const std::string ProgramFolder = std::string(VEL_BIN_DIR) + "/";
  std::string Folder;
  TProject Project;
};

// Sections the save updates in place come first, then those it rewrites, in the order it writes them.
const std::string EverySection = Lines({
    "[DEVICE]",
    "Name=P18F4520",
    "Clock=20000000",
    "",
    "[HEADER_PATH]",
    "Count=1",
    "Path0=./inc/",
    "",
    "[HEADERS]",
    "Count=1",
    "File0=./inc/board.h",
    "",
    "[Vistel]",
    "File=demo.vistel",
    "",
    "[MEMORY_MODEL]",
    "Value=1",
    "",
    "[BUILD_TYPE]",
    "Value=1",
    "",
    "[ACTIVE_TAB]",
    "Value=main.vrsc",
    "",
    "[USE_EEPROM]",
    "Value=1",
    "",
    "[USE_HEAP]",
    "Value=1",
    "",
    "[HEAP_SIZE]",
    "Value=100",
    "",
    "[EEPROM_DEFINITION]",
    "Value=data.ihex",
    "",
    "[FILES]",
    "Count=2",
    "File0=main.vrsc",
    "File1=./src/unit1.vrsc",
    "",
    "[BINARIES]",
    "Count=1",
    "File0=../lib/extra.vlb",
    "",
    "[IMAGES]",
    "Count=1",
    "File0=logo.bmp",
    "ActiveImageIndex=0",
    "",
    "[OPENED_FILES]",
    "Count=1",
    "File0=main.vrsc",
    "",
    "[EEPROM]",
    "Count=1",
    "File0=data.eed",
    "",
    "[ACTIVE_COMMENTS_FILES]",
    "Count=0",
    "",
    "[OTHER_FILES]",
    "Count=1",
    "File0=./doc/readme.txt",
    "",
    "[SEARCH_PATH]",
    "Path0=./src/",
    "Path1=/opt/vellib/",
    "Count=2",
    "",
    "[PLDS]",
    "Count=1",
    "File0=board.pld",
    "",
    "[Useses]",
    "Count=2",
    "File0=UART",
    "File1=ADC",
    "",
    "[INTERRUPT_DEFS]",
    "VECTOR_MODE=1",
    "IVT_BASE=00000018",
    "",
    "[EXPANDED_NODES]",
    "Project=1",
    "Sources=0",
    "Count=2",
    "",
    "[LIB_EXPANDED_NODES]",
    "System=1",
    "Count=1",
    "",
    "[VDD]",
    "Voltage=3.3",
});

// The two sources exist on disk, while entries such as logo.bmp and extra.vlb do not; the text
// must survive the round trip in either case.
TEST_F(ProjectFile, EverySectionRoundTripsByteForByte) {
  Write("main.vrsc", "program main; begin end.");
  Write("src/unit1.vrsc", "unit unit1; implementation end.");
  const std::string file = Write("demo.vrprj", EverySection);
  ASSERT_EQ(Project.LoadFromFile(file), &Project);

  EXPECT_EQ(Project.DeviceName, "P18F4520");
  EXPECT_EQ(Project.Clock, 20000000);
  auto* pic18 = dynamic_cast<TMcuInfoPIC18*>(Project.McuInfo());
  ASSERT_NE(pic18, nullptr);
  // IVT_BASE is read as hexadecimal: 00000018 is 24.
  EXPECT_EQ(pic18->GetVectorBase(), 24);
  EXPECT_EQ(pic18->GetVectorMode(), 1);
  EXPECT_EQ(pic18->HeapSize, 100);
  EXPECT_EQ(Project.Sources[1], Folder + "src/unit1.vrsc");
  EXPECT_EQ(Project.ActiveTab, Folder + "main.vrsc");
  EXPECT_EQ(Project.EepromFileName, Folder + "data.ihex");
  ASSERT_GE(Project.SearchPaths.Count(), 3);
  // The two standard folders and the project's own folder come ahead of the listed paths in
  // memory. The file lists two other paths, so the save has to leave these three out for the text
  // to match.
  EXPECT_EQ(Project.SearchPaths[0], ProgramFolder + "Defs/");
  EXPECT_EQ(Project.SearchPaths[1], ProgramFolder + "uses/P18/");
  EXPECT_EQ(Project.SearchPaths[2], Folder);
  // Filling the lists during a load must not mark the project as modified.
  EXPECT_FALSE(Project.Modified);

  ASSERT_TRUE(Project.SaveToFile(file));
  // Compares the whole file, so section order, empty lines and the place of each Count line matter
  // too.
  EXPECT_EQ(Read(file), EverySection);
}

TEST_F(ProjectFile, VectorBaseIsWrittenAsEightHexDigits) {
  // The device name is stored in upper case, whichever way it is given.
  Project.SetDeviceName("p18f45k22");
  EXPECT_EQ(Project.DeviceName, "P18F45K22");
  // 24 is 18 in hexadecimal, and padding to eight digits gives the 00000018 expected below.
  dynamic_cast<TMcuInfoPIC18&>(*Project.McuInfo()).SetVectorBase(24);
  const std::string file = Folder + "v.vrprj";
  Project.SetFileName(file);
  ASSERT_TRUE(Project.SaveToFile(file));
  EXPECT_NE(Read(file).find("IVT_BASE=00000018\r\n"), std::string::npos);
  // A second project reads the file, so the value has to come from disk and not from the object
  // that wrote it.
  TProject loaded;
  ASSERT_TRUE(loaded.LoadFromFile(file));
  EXPECT_EQ(dynamic_cast<TMcuInfoPIC18&>(*loaded.McuInfo()).GetVectorBase(), 24);
}

// Saving keeps entries whose files or folders are missing at that moment; standard folders are not written.
TEST_F(ProjectFile, SaveKeepsMissingEntries) {
  Write("a.vrsc", "");
  Write("c.vrsc", "");
  // The source b.vrsc and the folder gone/ are never created. Path1 is the project's own folder
  // and Path2 a standard one, so of three paths one is written back and its count becomes 1.
  const std::string file =
      Write("p.vrprj", Lines({"[DEVICE]", "Name=P16F877A", "[FILES]", "Count=3", "File0=a.vrsc",
                              "File1=b.vrsc", "File2=c.vrsc", "[SEARCH_PATH]", "Count=3", "Path0=./gone/",
                              "Path1=./", "Path2=" + ProgramFolder + "Defs/"}));
  ASSERT_TRUE(Project.LoadFromFile(file));
  ASSERT_TRUE(Project.SaveToFile(file));
  const std::string saved = Read(file);
  EXPECT_NE(saved.find(Lines({"[FILES]", "Count=3", "File0=a.vrsc", "File1=b.vrsc", "File2=c.vrsc"})),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find(Lines({"[SEARCH_PATH]", "Path0=./gone/", "Count=1"})), std::string::npos) << saved;
  TProject again;
  ASSERT_TRUE(again.LoadFromFile(file));
  // Loading keeps the missing source as well, so repeated load and save cycles do not shorten the
  // list.
  EXPECT_EQ(again.Sources.Count(), 3);
}

// Saved into another folder, the entries still name the same files, and the header sections stay.
TEST_F(ProjectFile, SaveToAnotherFolderKeepsWhatTheEntriesName) {
  Write("a/main.vrsc", "");
  Write("a/lib/util.vrsc", "");
  Write("a/inc/defs.h", "");
  const std::string file =
      Write("a/p.vrprj",
            Lines({"[DEVICE]", "Name=P16F877A", "[FILES]", "Count=1", "File0=main.vrsc", "[SEARCH_PATH]",
                   "Count=1", "Path0=./lib/", "[HEADER_PATH]", "Count=1", "Path0=./inc/", "[HEADERS]",
                   "Count=1", "File0=./inc/defs.h", "[ACTIVE_TAB]", "Value=main.vrsc"}));
  ASSERT_TRUE(Project.LoadFromFile(file));
  // The target folder is made beforehand, so the save has a place to write to.
  std::filesystem::create_directories(Folder + "b");
  ASSERT_TRUE(Project.SaveToFile(Folder + "b/q.vrprj"));
  const std::string saved = Read(Folder + "b/q.vrprj");
  struct TCase {
    const char* Name;
    std::string Section;
  };
  // Each entry is now relative to b/, hence the "../a/" prefix. In this new file the header paths
  // come before their Count, whereas saving over an existing section, as in the round-trip test,
  // keeps the order found there.
  const TCase cases[] = {
      {"sources", Lines({"[FILES]", "Count=1", "File0=../a/main.vrsc"})},
      {"search paths", Lines({"[SEARCH_PATH]", "Path0=../a/lib/", "Count=1"})},
      {"header paths", Lines({"[HEADER_PATH]", "Path0=../a/inc/", "Count=1"})},
      {"headers", Lines({"[HEADERS]", "Count=1", "File0=../a/inc/defs.h"})},
      {"active tab", Lines({"[ACTIVE_TAB]", "Value=../a/main.vrsc"})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_NE(saved.find(c.Section), std::string::npos) << saved;
  }
  TProject again;
  ASSERT_TRUE(again.LoadFromFile(Folder + "b/q.vrprj"));
  ASSERT_EQ(again.Sources.Count(), 1);
  // FindFile changes its argument: the bare name goes in and the full path comes back, still
  // pointing into folder a.
  std::string main = "main.vrsc";
  EXPECT_TRUE(again.FindFile(main, true));
  EXPECT_EQ(main, Folder + "a/main.vrsc");
  EXPECT_GE(again.HeaderPaths.IndexOf(Folder + "a/inc/"), 0);
}

// Headers are written into the project's own file as well; a file without the section reads
// with no headers and gains an empty one.
TEST_F(ProjectFile, HeadersStayInTheProjectsOwnFile) {
  Write("main.vrsc", "");
  Write("inc/defs.h", "");
  const std::string file =
      Write("p.vrprj", Lines({"[DEVICE]", "Name=P16F877A", "[FILES]", "Count=1", "File0=main.vrsc"}));
  ASSERT_TRUE(Project.LoadFromFile(file));
  EXPECT_EQ(Project.Headers.Count(), 0);
  // The header is added by its full path; the saved entry must be relative to the project and the
  // loaded one full again.
  Project.AddFile(Folder + "inc/defs.h", false, -1, false, 0);
  ASSERT_TRUE(Project.SaveToFile(file));
  const std::string saved = Read(file);
  EXPECT_NE(saved.find(Lines({"[HEADERS]", "Count=1", "File0=./inc/defs.h"})), std::string::npos) << saved;
  TProject again;
  ASSERT_TRUE(again.LoadFromFile(file));
  ASSERT_EQ(again.Headers.Count(), 1);
  EXPECT_EQ(again.Headers[0], Folder + "inc/defs.h");
}

TEST_F(ProjectFile, LoadingLeavesTheWorkingFolderAndTheFileAlone) {
  // The first section name has a space instead of an underscore, and its second entry has no
  // value. The load accepts that spelling and drops the empty entry, leaving "0=Sources".
  const std::string text = Lines({"[DEVICE]", "Name=p16f1827", "[EXPANDED NODES]", "Count=2", "0=Sources",
                                  "1=", "[LIB_EXPANDED_NODES]", "Math=1", "Count=1"});
  const std::string file = Write("old.vrprj", text);
  // Relative entries must be resolved without changing the process's working folder, which other
  // code shares.
  const auto before = std::filesystem::current_path();
  ASSERT_TRUE(Project.LoadFromFile(file));
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_EQ(Read(file), text);
  // The device name is in lower case here and still selects the enhanced PIC16 description.
  EXPECT_NE(dynamic_cast<TMcuInfoPIC16_Enh*>(Project.McuInfo()), nullptr);
  EXPECT_EQ(Project.ExpandedNodes.CommaText(), "0=Sources");
  EXPECT_EQ(Project.LibExpandedNodes.CommaText(), "Math=1");

  ASSERT_TRUE(Project.SaveToFile(file));
  // Saving moves the nodes to the section spelled with an underscore and removes the other, so the
  // file does not hold two versions of the list.
  const std::string saved = Read(file);
  EXPECT_EQ(saved.find("[EXPANDED NODES]"), std::string::npos);
  EXPECT_NE(saved.find(Lines({"[EXPANDED_NODES]", "0=Sources", "Count=1"})), std::string::npos) << saved;
}

// Counts are not trusted: only the keys present are read, in the order of their numbers.
TEST_F(ProjectFile, ListCountsReadOnlyTheKeysPresent) {
  Write("a.vrsc", "");
  Write("b.vrsc", "");
  // The largest 32-bit signed integer: a loop from zero up to such a count would take far too long
  // for a test.
  const std::string huge = "Count=2147483647";
  // File1 stands before File0 to show that numbers, not lines, set the order. File01, Filex and
  // File-1 are not taken as numbered keys, and the header paths have a count with no keys at all.
  const std::string file = Write("p.vrprj", Lines({"[DEVICE]",
                                                   "Name=P16F877A",
                                                   "[FILES]",
                                                   huge,
                                                   "File1=b.vrsc",
                                                   "File0=a.vrsc",
                                                   "File01=x",
                                                   "Filex=y",
                                                   "File-1=z",
                                                   "[SEARCH_PATH]",
                                                   huge,
                                                   "Path0=./",
                                                   "[OPENED_FILES]",
                                                   huge,
                                                   "File5=a.vrsc",
                                                   "[EXPANDED NODES]",
                                                   huge,
                                                   "3=Sources",
                                                   "[Useses]",
                                                   huge,
                                                   "File7=UART",
                                                   "[HEADER_PATH]",
                                                   huge,
                                                   "[BINARIES]",
                                                   "Count=1",
                                                   "File0=x.vlb",
                                                   "File1=y.vlb"}));
  ASSERT_TRUE(Project.LoadFromFile(file));
  EXPECT_EQ(Project.Sources.CommaText(), Folder + "a.vrsc," + Folder + "b.vrsc");
  EXPECT_EQ(Project.OpenedFiles.CommaText(), Folder + "a.vrsc");
  EXPECT_EQ(Project.ExpandedNodes.CommaText(), "3=Sources");
  EXPECT_EQ(Project.UsedLibraries.CommaText(), "UART");
  // The count is still an upper limit: with Count=1, File1 is ignored although it is present.
  EXPECT_EQ(Project.Binaries.CommaText(), Folder + "x.vlb");
}

// A long list reads in time proportional to it: entries equal but for case count once, in the
// order first listed, and the folder of missing sources joins the search paths once.
TEST_F(ProjectFile, LongListsKeepOrderAndListEachEntryOnce) {
  constexpr int Entries = 20000;
  Write("sub/found.vrsc", "");
  std::string text = Lines({"[DEVICE]", "Name=P16F877A", "[FILES]"});
  // The two extra entries are File20000 and File20001, written out as literals below. Changing
  // Entries means changing those key numbers too.
  text += "Count=" + std::to_string(Entries + 2) + "\r\n";
  for (int i = 0; i < Entries; ++i)
    text += "File" + std::to_string(i) + "=./sub/u" + std::to_string(i) + ".vrsc\r\n";
  // File20000 equals u7.vrsc but for case and is dropped. That leaves 20001 of 20002 sources, with
  // found.vrsc at index 20000. Of the three notes, A.TXT is dropped in the same way.
  text += Lines({"File20000=./SUB/U7.VRSC", "File20001=./sub/found.vrsc", "[OTHER_FILES]", "Count=3",
                 "File0=./notes/a.txt", "File1=./notes/A.TXT", "File2=./notes/b.txt"});
  const std::string file = Write("p.vrprj", text);
  const TFileLookupScope lookups;  // as tallix reads it
  ASSERT_TRUE(Project.LoadFromFile(file));
  ASSERT_EQ(Project.Sources.Count(), Entries + 1);
  // Indexes 7 and 8 lie at the entry that was repeated: it keeps its first spelling, and the one
  // after it is not shifted.
  for (const int i : {0, 7, 8, Entries - 1})
    EXPECT_EQ(Project.Sources[i], Folder + "sub/u" + std::to_string(i) + ".vrsc");
  EXPECT_EQ(Project.Sources[Entries], Folder + "sub/found.vrsc");
  EXPECT_EQ(Project.OtherFiles.CommaText(), Folder + "notes/a.txt," + Folder + "notes/b.txt");
  // Counts exact matches, since IndexOf would show that the folder is present but not that it is
  // there just once.
  int subFolders = 0;
  for (int i = 0; i < Project.SearchPaths.Count(); ++i)
    subFolders += Project.SearchPaths[i] == Folder + "sub/";
  EXPECT_EQ(subFolders, 1);
}

TEST_F(ProjectFile, MissingOrUnreadableFileLoadsNothing) {
  // A file that does not exist gives a null result.
  EXPECT_EQ(Project.LoadFromFile(Folder + "none.vrprj"), nullptr);
  TProject fresh;
  fresh.Processor().ProgramFolder = ProgramFolder;
  // An empty file does load: the device is named UNKNOWN, the clock is 10000000, and a PIC16
  // description stands in, so McuInfo is not null.
  ASSERT_TRUE(fresh.LoadFromFile(Write("empty.vrprj", "")));
  EXPECT_EQ(fresh.DeviceName, "UNKNOWN");
  EXPECT_EQ(fresh.Clock, 10000000);
  EXPECT_NE(dynamic_cast<TMcuInfoPIC16*>(fresh.McuInfo()), nullptr);
}

TEST_F(ProjectFile, TwoSourceFoldersJoinTheSearchPaths) {
  Write("a/one.vrsc", "");
  Write("b/two.vrsc", "");
  ASSERT_TRUE(Project.LoadFromFile(Write("p.vrprj", Lines({"[DEVICE]", "Name=P16F877A", "[FILES]", "Count=2",
                                                           "File0=a/one.vrsc", "File1=b/two.vrsc"}))));
  EXPECT_GE(Project.SearchPaths.IndexOf(Folder + "a/"), 0);
  EXPECT_GE(Project.SearchPaths.IndexOf(Folder + "b/"), 0);
  std::string name = "two.vrsc";
  EXPECT_TRUE(Project.FindFile(name, false));
  EXPECT_EQ(name, Folder + "b/two.vrsc");
  // A failed search empties the argument, so a caller that still needs the name must keep its own
  // copy.
  name = "absent.vrsc";
  EXPECT_FALSE(Project.FindFile(name, false));
  EXPECT_EQ(name, "");
}

TEST_F(ProjectFile, SaveAsCopyCopiesWithoutOverwritingAndReportsFailures) {
  Write("main.vrsc", "new main");
  Write("demo.cfg", "<cfg/>");
  Project.SetFileName(Folder + "demo.vrprj");
  Project.SetDeviceName("P16F877A");
  Project.SetClock(4000000);
  Project.AddFileEntry(Project.Sources, Folder + "main.vrsc", false, 0, -1, false);
  // This file is never created, so copying it has to fail while the rest of the copy goes on.
  Project.AddFileEntry(Project.Binaries, Folder + "gone.vlb", false, 0, -1, false);
  Project.UsedLibraries.Add("UART");
  // A file of the same name already waits in the target folder; its text must outlast the copy.
  Write("copy/main.vrsc", "kept");

  TStringList failed;
  auto copy = Project.SaveAsCopy(Folder + "copy/other.vrprj", ProgramFolder, failed);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Read(Folder + "copy/main.vrsc"), "kept");
  // The configuration file follows the project's name, so demo.cfg is copied as other.cfg.
  EXPECT_EQ(Read(Folder + "copy/other.cfg"), "<cfg/>");
  // Failures are listed by the path of the original file, while the copied project already names
  // the place in its own folder.
  EXPECT_EQ(failed.CommaText(), Folder + "gone.vlb");
  EXPECT_EQ(copy->Binaries[0], Folder + "copy/gone.vlb");
  // The original had no opened files; the copy lists its main source as opened.
  EXPECT_EQ(copy->OpenedFiles[0], Folder + "copy/main.vrsc");
  EXPECT_EQ(copy->DeviceName, "P16F877A");
  EXPECT_EQ(copy->Clock, 4000000);
  EXPECT_EQ(copy->UsedLibraries.CommaText(), "UART");
}

}  // namespace
}  // namespace vel
