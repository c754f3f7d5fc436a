/*
 * Checks what the PIC descriptions hold and answer after loading XML definition files. A test
 * joins string pieces into a minimal valid body for its family, adds the elements it is about, and
 * has the fixture wrap them in a root element and write them to the test's own folder.
 * LoadFromFile then reads the returned path. The file name is input as well, because the family is
 * taken from it. The last two tests work without the fixture, mainly on new objects or ones filled
 * by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "compiler/frontend/mcu/McuInfo.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

// Writes definition files into a folder of their own.
class McuDefinitionFiles : public ::testing::Test {
 protected:
  // The process id and the test's name together make the folder unique, so tests running in
  // parallel never see each other's files.
  void SetUp() override {
    FFolder = fs::temp_directory_path() / ("vel_mcu_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(FFolder);
  }
  // Runs after a failed ASSERT too, so nothing is left behind in the temporary folder.
  void TearDown() override { fs::remove_all(FFolder); }

  // The body goes in unescaped, which lets a test write broken XML. Writing the same name again
  // replaces the file, and the stream is closed before the path is returned.
  std::string Write(const std::string& name, const std::string& body) {
    const fs::path path = FFolder / name;
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<MCU>" << body << "</MCU>\n";
    return path.string();
  }

  fs::path FFolder;
};

std::string Pair(const char* element, const char* low, const char* high) {
  return std::string("<") + element + "><MIN_ADDR>" + low + "</MIN_ADDR><MAX_ADDR>" + high + "</MAX_ADDR></" +
         element + ">";
}

// Two adjoining banks of 128 bytes. The end of the last one, 0xFF, is also the end expected for
// memory space 1.
const std::string Pic16Banks =
    "<BANK><NUMBER>0</NUMBER><MIN_ADDR>0</MIN_ADDR><MAX_ADDR>0x7F</MAX_ADDR></BANK>"
    "<BANK><NUMBER>1</NUMBER><MIN_ADDR>0x80</MIN_ADDR><MAX_ADDR>0xFF</MAX_ADDR></BANK>";

// A body that loads without errors when extra is empty. The default ROM end 0x7FF makes exactly
// one page of 2048 words, and RAM 0x20..0x6F holds 80 bytes; later expectations count on these
// numbers.
std::string Pic16(const std::string& extra, const char* romEnd = "0x7FF") {
  return Pair("ROM", "0", romEnd) + "<RAM>" + Pair("R1", "0x20", "0x6F") + "</RAM>" + Pic16Banks + extra;
}

// Has no CALLSTACK, without which a PIC18 load fails, so a test that expects success must pass one
// in extra.
std::string Pic18(const std::string& extra) {
  return Pair("ROM", "0", "0x7FFF") + "<RAM>" + Pair("R", "0", "0xFFF") + "</RAM><GPREND>0x600</GPREND>" +
         extra;
}

TEST_F(McuDefinitionFiles, CutsPic16RomIntoPagesOf2048Words) {
  struct TCase {
    const char* RomEnd;
    std::vector<std::pair<int64_t, int64_t>> Pages;
  };
  // Covers full pages, a short last page and a ROM smaller than one page: 3071 gives 0..2047 and a
  // rest of 1024 words.
  const TCase cases[] = {
      {"8191", {{0, 2047}, {2048, 4095}, {4096, 6143}, {6144, 8191}}},
      {"3071", {{0, 2047}, {2048, 3071}}},
      {"1023", {{0, 1023}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.RomEnd);
    TMcuInfoPIC16 mcu;
    ASSERT_TRUE(mcu.LoadFromFile(Write("P16F877A.vdev", Pic16("", c.RomEnd))));
    // Must be an ASSERT, since the loop below indexes RomRanges by the number of expected pages.
    ASSERT_EQ(mcu.RomRanges.size(), c.Pages.size());
    for (std::size_t i = 0; i < c.Pages.size(); ++i) {
      EXPECT_EQ(mcu.RomRanges[i].RangeStart, c.Pages[i].first);
      EXPECT_EQ(mcu.RomRanges[i].RangeEnd, c.Pages[i].second);
    }
    EXPECT_EQ(mcu.GetRomEnd(), c.Pages.back().second);
  }
}

// The range 0x20..0x16F has 336 bytes and gives pieces of 256 and 80. Pieces are counted from the
// start of the range, not from multiples of 256: the first ends at 0x20 + 0xFF = 0x11F.
TEST_F(McuDefinitionFiles, SplitsRamIntoPiecesOf256Bytes) {
  TMcuInfoPIC16 mcu;
  const std::string body =
      Pair("ROM", "0", "0x7FF") + "<RAM>" + Pair("ANY", "0x20", "0x16F") + "</RAM>" + Pic16Banks;
  ASSERT_TRUE(mcu.LoadFromFile(Write("P16F877A.vdev", body)));
  ASSERT_EQ(mcu.RamRanges.size(), 2u);
  EXPECT_EQ(mcu.RamRanges[0].RangeStart, 0x20);
  EXPECT_EQ(mcu.RamRanges[0].RangeEnd, 0x11F);
  EXPECT_EQ(mcu.RamRanges[1].RangeStart, 0x120);
  EXPECT_EQ(mcu.RamRanges[1].RangeEnd, 0x16F);
  // Space 1 runs from 0 to the end of the last bank.
  ASSERT_EQ(mcu.SfrRanges.size(), 1u);
  EXPECT_EQ(mcu.SfrRanges[0].RangeEnd, 0xFF);
}

TEST_F(McuDefinitionFiles, SortsVectorsAndMeasuresTheirSpacing) {
  // The higher address comes first, so the order checked below can only come from sorting. The
  // entry with the unreadable address is dropped without failing the load.
  const std::string ivt =
      "<IVT><V><ADDRESS>0x18</ADDRESS><NAME>Low</NAME></V><V><ADDRESS>0x08</ADDRESS><NAME>High</NAME></V>"
      "<V><ADDRESS>junk</ADDRESS><NAME>Skipped</NAME></V></IVT>";
  TMcuInfoPIC16 pic16;
  ASSERT_TRUE(pic16.LoadFromFile(Write("P16F877A.vdev", Pic16(ivt))));
  ASSERT_EQ(pic16.Vectors.size(), 2u);
  EXPECT_EQ(pic16.Vectors[0].Name, "High");
  EXPECT_EQ(pic16.Vectors[0].Address, 0x08);
  EXPECT_EQ(pic16.Vectors[1].Address, 0x18);
  // The spacing is the distance between the two sorted addresses, 0x18 - 0x08 = 16.
  EXPECT_EQ(pic16.VectorSpacing, 16);
  EXPECT_TRUE(pic16.IsInterruptVector(0x18));
  // 0x10 lies between the two vectors: only an exact vector address counts, not the space behind
  // one.
  EXPECT_FALSE(pic16.IsInterruptVector(0x10));

  TMcuInfoPIC18 pic18;
  ASSERT_TRUE(
      pic18.LoadFromFile(Write("P18F4520.vdev", Pic18("<CALLSTACK><MAX>31</MAX></CALLSTACK>" + ivt))));
  EXPECT_EQ(pic18.VectorSpacing, 16);
}

// A spacing needs two vectors. With one, the PIC16 load still succeeds, while the PIC18 load fails
// and counts an error.
TEST_F(McuDefinitionFiles, SingleVectorIsAnErrorOnlyOnPic18) {
  const std::string ivt = "<IVT><V><ADDRESS>4</ADDRESS><NAME>Int</NAME></V></IVT>";
  TMcuInfoPIC16 pic16;
  EXPECT_TRUE(pic16.LoadFromFile(Write("P16F877A.vdev", Pic16(ivt))));
  TMcuInfoPIC18 pic18;
  EXPECT_FALSE(
      pic18.LoadFromFile(Write("P18F4520.vdev", Pic18("<CALLSTACK><MAX>31</MAX></CALLSTACK>" + ivt))));
  EXPECT_GT(pic18.ErrorCount, 0);
}

// Element names are case-sensitive: PIC16 reads "max", PIC18 reads "MAX". For PIC16 the wrong
// spelling is the same as no depth at all, leaving 0 and no error.
TEST_F(McuDefinitionFiles, CallStackElementNamesDifferByFamily) {
  TMcuInfoPIC16 pic16;
  ASSERT_TRUE(pic16.LoadFromFile(Write("P16F877A.vdev", Pic16("<CALLSTACK><MAX>8</MAX></CALLSTACK>"))));
  EXPECT_EQ(pic16.CallStackDepth, 0);
  ASSERT_TRUE(pic16.LoadFromFile(Write("P16F877A.vdev", Pic16("<CALLSTACK><max>16</max></CALLSTACK>"))));
  EXPECT_EQ(pic16.GetCallStackDepth(), 16);
  pic16.SetIcdBuild(true);
  // An ICD build gives up one level of the stack: 16 - 1 = 15.
  EXPECT_EQ(pic16.GetCallStackDepth(), 15);

  TMcuInfoPIC18 pic18;
  ASSERT_TRUE(
      pic18.LoadFromFile(Write("P18F4520.vdev", Pic18("<CALLSTACK><max>8</max><MAX>31</MAX></CALLSTACK>"))));
  EXPECT_EQ(pic18.CallStackDepth, 31);
  // Without a CALLSTACK the PIC18 load fails, unlike the PIC16 one.
  EXPECT_FALSE(pic18.LoadFromFile(Write("P18F4520.vdev", Pic18(""))));
}

TEST_F(McuDefinitionFiles, MissingRequiredPartsFailTheLoad) {
  struct TCase {
    const char* What;
    std::string Body;
  };
  // Each case lacks or spoils a single part. The huge range would need 8,388,608 pieces of 256
  // bytes, so it has to be refused instead of split.
  const TCase cases[] = {
      {"no ROM", "<RAM>" + Pair("R", "0x20", "0x6F") + "</RAM>" + Pic16Banks},
      {"no RAM", Pair("ROM", "0", "0x7FF") + Pic16Banks},
      {"no BANK", Pair("ROM", "0", "0x7FF") + "<RAM>" + Pair("R", "0x20", "0x6F") + "</RAM>"},
      {"bad bank number", Pic16("<BANK><NUMBER>x</NUMBER></BANK>")},
      {"bad call stack", Pic16("<CALLSTACK><max>deep</max></CALLSTACK>")},
      {"library without ALIAS", Pic16("<LIBRARIES><L><TYPE>SYSTEM</TYPE><FILE>a</FILE></L></LIBRARIES>")},
      {"huge RAM range",
       Pair("ROM", "0", "0x7FF") + "<RAM>" + Pair("R", "0", "0x7FFFFFFF") + "</RAM>" + Pic16Banks},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TMcuInfoPIC16 mcu;
    EXPECT_FALSE(mcu.LoadFromFile(Write("P16F877A.vdev", c.Body)));
    EXPECT_GT(mcu.ErrorCount, 0);
  }
  TMcuInfoPIC16 mcu;
  // Has to stay ahead of the next check, which creates a file of this name; here the file does not
  // exist yet.
  EXPECT_FALSE(mcu.LoadFromFile((FFolder / "P16F84.vdev").string()));
  EXPECT_FALSE(mcu.LoadFromFile(Write("P16F84.vdev", "<unclosed")));
}

// The access bank is 256 bytes in two parts. ACCESSBANK gives the size of the low part, 0..95; the
// other 160 bytes are the top of RAM, from 4096 - 160 = 3936 (0xF60) to 4095.
TEST_F(McuDefinitionFiles, AccessBankOf96Bytes) {
  TMcuInfoPIC18 mcu;
  ASSERT_TRUE(mcu.LoadFromFile(
      Write("P18F4520.vdev", Pic18("<ACCESSBANK>96</ACCESSBANK><CALLSTACK><MAX>31</MAX></CALLSTACK>"))));
  EXPECT_EQ(mcu.AccessLow.RangeStart, 0);
  EXPECT_EQ(mcu.AccessLow.RangeEnd, 95);
  EXPECT_EQ(mcu.AccessHigh.RangeStart, 3936);
  EXPECT_EQ(mcu.AccessHigh.RangeEnd, 4095);
  EXPECT_EQ(mcu.GetAccessBankHighStart(), 0xF60);
  // 0x5F is 95, the last address of the low part, and 0x60 is the first one outside it.
  EXPECT_TRUE(mcu.IsAccessBankAddress(0x5F));
  EXPECT_FALSE(mcu.IsAccessBankAddress(0x60));
  // Space 1 runs from GPREND to the end of RAM.
  ASSERT_EQ(mcu.SfrRanges.size(), 1u);
  EXPECT_EQ(mcu.SfrRanges[0].RangeStart, 0x600);
  EXPECT_EQ(mcu.SfrRanges[0].RangeEnd, 0xFFF);
  mcu.SelectMemorySpace(0);
  // Space 0 ends where GPREND starts, so it has 0x600 bytes, while GetRamTop still gives the end
  // of the whole RAM.
  EXPECT_EQ(mcu.GetRamSize(), 0x600);
  EXPECT_EQ(mcu.GetRamTop(), 0xFFF);
}

// The type is matched without regard to case: "System" here and "SYSTEM" in other tests both
// select the system lists.
TEST_F(McuDefinitionFiles, SortsLibrariesBySystemType) {
  TMcuInfoPIC16 mcu;
  const std::string libraries =
      "<LIBRARIES><L><TYPE>System</TYPE><FILE>__Lib_System</FILE><ALIAS>System</ALIAS></L>"
      "<L><TYPE>UART</TYPE><FILE>Lib_Uart</FILE><ALIAS>UART</ALIAS></L>"
      "<L><TYPE>LCD</TYPE><FILE>Lib_Lcd</FILE><ALIAS>Lcd</ALIAS></L></LIBRARIES>";
  ASSERT_TRUE(mcu.LoadFromFile(Write("P16F877A.vdev", Pic16(libraries))));
  ASSERT_EQ(mcu.GetSystemLibraryFiles().Count(), 1);
  EXPECT_EQ(mcu.GetSystemLibraryFiles()[0], "__Lib_System");
  EXPECT_EQ(mcu.SystemLibraryAliases[0], "System");
  ASSERT_EQ(mcu.GetLibraryFiles().Count(), 2);
  ASSERT_EQ(mcu.GetLibraryAliases().size(), 2u);
  EXPECT_EQ(mcu.GetLibraryAliases()[1].Alias, "Lcd");
  // FileIndex counts within the ordinary files alone, so the system library ahead of them does not
  // shift it.
  EXPECT_EQ(mcu.GetLibraryFiles()[mcu.GetLibraryAliases()[1].FileIndex], "Lib_Lcd");

  // An empty FILE counts an error but is listed all the same.
  EXPECT_FALSE(mcu.LoadFromFile(Write(
      "P16F877A.vdev", Pic16("<LIBRARIES><L><TYPE>X</TYPE><FILE> </FILE><ALIAS>A</ALIAS></L></LIBRARIES>"))));
  // One and not three: even a load that fails has first dropped the libraries of the load before
  // it.
  EXPECT_EQ(mcu.GetLibraryFiles().Count(), 1);
}

TEST_F(McuDefinitionFiles, FamilyComesFromTheFileName) {
  const std::string pic18Body = Pic18("<CALLSTACK><MAX>31</MAX></CALLSTACK>");
  struct TCase {
    const char* FileName;
    uint8_t Family;
    bool IsPic18;
  };
  // Expects 2 for P18 names, 1 for the P16F1827 and P16LF1829LIN names and 0 for P16F877A. Neither
  // lower case nor letters behind the number may change the result.
  const TCase cases[] = {
      {"P18F45K22.vdev", 2, true},     {"p18f45k22.VDEV", 2, true}, {"P16F1827.vdev", 1, false},
      {"P16LF1829LIN.vdev", 1, false}, {"P16F877A.vdev", 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.FileName);
    TMcuInfoPIC18 mcu;
    // The result is ignored on purpose: the body is the same PIC18 text under every name, and only
    // what the name decides is tested.
    mcu.LoadFromFile(Write(c.FileName, pic18Body));
    EXPECT_EQ(mcu.Family, c.Family);
    EXPECT_EQ(mcu.IsPic18, c.IsPic18);
  }
}

TEST_F(McuDefinitionFiles, OptionalPic16ElementsAreReadEachOnItsOwn) {
  const std::string extra =
      "<RX><MIN_ADDR>0x70</MIN_ADDR><MAX_ADDR>0x7B</MAX_ADDR></RX>"
      "<ICD><HWBRKPNO>3</HWBRKPNO><START_ADDR>0x1F00</START_ADDR>" +
      Pair("BADRAM", "0x65", "0x6F") + "</ICD>" + Pair("BADRAM", "0x30", "0x31") +
      Pair("BADRAM", "0x8F", "0x90") +
      "<MAPPEDMEMORY><MIN_ADDR>0x70</MIN_ADDR><MAX_ADDR>0x7F</MAX_ADDR>"
      "<MIN_ADDR>0xF0</MIN_ADDR><MAX_ADDR>0xFF</MAX_ADDR></MAPPEDMEMORY>" +
      Pair("EEPROM", "0", "0xFF");
  TMcuInfoPIC16 mcu;
  ASSERT_TRUE(mcu.LoadFromFile(Write("P16F877A.vdev", Pic16(extra))));
  EXPECT_EQ(mcu.GetRxStart(), 0x70);
  EXPECT_EQ(mcu.GetRxEnd(), 0x7B);
  EXPECT_TRUE(mcu.IcdInfoComplete);
  EXPECT_EQ(mcu.HwBreakpoints, 3);
  EXPECT_EQ(mcu.IcdStartAddress, 0x1F00);
  // The BADRAM inside ICD goes to IcdExcluded, and the two outside it go to Excluded; the lists
  // must not mix.
  ASSERT_EQ(mcu.IcdExcluded.size(), 1u);
  ASSERT_EQ(mcu.Excluded[0].size(), 2u);
  EXPECT_TRUE(mcu.HasEeprom);
  // Both ends belong to a range, so 0..0xFF has 256 bytes.
  EXPECT_EQ(mcu.EepromRange.Size(), 256);
  // One MAPPEDMEMORY element carries two address pairs. 0x70 lies in the first and 0xF5 in the
  // second, while 0x20 lies in neither.
  EXPECT_TRUE(mcu.IsMappedAddress(1, 0x70));
  EXPECT_TRUE(mcu.IsMappedAddress(0, 0xF5));
  EXPECT_FALSE(mcu.IsMappedAddress(1, 0x20));

  mcu.SelectMemorySpace(0);
  // 0x20..0x6F has 80 bytes and the pair 0x30..0x31 takes away two. The pair 0x8F..0x90 lies
  // outside the range and takes nothing.
  EXPECT_EQ(mcu.GetRamSize(), 80 - 2);  // the BADRAM pair inside 0x20..0x6F
  // An excluded address still belongs to its range: exclusion lowers the size but does not split
  // the range.
  EXPECT_EQ(mcu.FindRamRange(0x31), 0);
  EXPECT_EQ(mcu.FindIcdRange(0x66), -1);  // not an ICD build
  mcu.SetIcdBuild(true);
  EXPECT_EQ(mcu.FindIcdRange(0x66), 0);
  // The area reaches to the end of the last BADRAM pair, past the end of RAM at 0x6F.
  EXPECT_EQ(mcu.GetAreaEnd(), 0x90);
  EXPECT_EQ(mcu.FindBank(0x85), 1);
  EXPECT_EQ(mcu.FindRomRange(0x100), 0);
}

// Loads a definition with many optional elements and then a minimal one into the same object. What
// the second file does not mention must be back at its empty value.
TEST_F(McuDefinitionFiles, ReloadLeavesNothingOfThePreviousDevice) {
  const std::string full =
      "<IVT><V><ADDRESS>4</ADDRESS><NAME>Int</NAME></V></IVT>"
      "<RX><MIN_ADDR>0x70</MIN_ADDR><MAX_ADDR>0x7B</MAX_ADDR></RX>"
      "<LIBRARIES><L><TYPE>SYSTEM</TYPE><FILE>__Lib_System</FILE><ALIAS>S</ALIAS></L></LIBRARIES>"
      "<ICD><HWBRKPNO>3</HWBRKPNO>" +
      Pair("BADRAM", "0x65", "0x6F") + "</ICD>" + Pair("BADRAM", "0x30", "0x31") +
      "<MAPPEDMEMORY><MIN_ADDR>0x70</MIN_ADDR><MAX_ADDR>0x7F</MAX_ADDR></MAPPEDMEMORY>" +
      Pair("EEPROM", "0", "0xFF");
  TMcuInfoPIC16 mcu;
  ASSERT_TRUE(mcu.LoadFromFile(Write("P16F877A.vdev", Pic16(full))));
  ASSERT_TRUE(mcu.LoadFromFile(Write("P16F84.vdev", Pic16(""))));
  EXPECT_TRUE(mcu.Vectors.empty());
  EXPECT_EQ(mcu.GetRxStart(), -1);
  EXPECT_EQ(mcu.GetSystemLibraryFiles().Count(), 0);
  EXPECT_TRUE(mcu.IcdExcluded.empty());
  EXPECT_TRUE(mcu.Excluded[0].empty());
  EXPECT_TRUE(mcu.MappedGroups.empty());
  EXPECT_FALSE(mcu.HasEeprom);
  // Both files define two banks, so four here would mean that a load appends to the old list.
  EXPECT_EQ(mcu.Banks.size(), 2u);
  EXPECT_EQ(mcu.RamRanges.size(), 1u);
}

TEST(McuInfo, NewAndEmptyDescriptions) {
  TMcuInfoPIC16 mcu;
  EXPECT_EQ(mcu.BitIndex, 16);
  EXPECT_EQ(mcu.IcdStartAddress, -1);
  EXPECT_EQ(mcu.HwBreakpoints, 1);
  // -1 stands for an absent range, as 0 would be a valid address.
  EXPECT_EQ(mcu.GetRxStart(), -1);
  EXPECT_EQ(mcu.GetRxEnd(), -1);
  EXPECT_EQ(mcu.GetRomEnd(), 0);
  mcu.SelectMemorySpace(3);
  EXPECT_EQ(mcu.GetRamEnd(), 0);
  EXPECT_EQ(mcu.GetRamSize(), 0);
  mcu.SelectMemorySpace(7);  // no ranges: queries answer empty
  EXPECT_EQ(mcu.GetRamSize(), 0);
  // Nothing is expected of the result; the call just has to return when the selected space has no
  // ranges.
  mcu.AllocateAt(0x20);

  // The plain description cannot read a definition.
  TMcuInfoPIC plain;
  EXPECT_FALSE(plain.LoadFromFile(VEL_SOURCE_DIR "/CMakeLists.txt"));
}

TEST(McuInfo, Pic18VectorModes) {
  TMcuInfoPIC18 mcu;
  // The vectors are filled in by hand before any mode is set, because SetVectorMode works out
  // VectorSpacing.
  mcu.Vectors = {{.Name = "High", .Address = 8}, {.Name = "Low", .Address = 0x18}};
  mcu.MivtVectors = {{.Name = "INT0", .Address = 0x08}, {.Name = "TMR0", .Address = 0x1A}};
  mcu.SetVectorMode(1);
  EXPECT_EQ(mcu.GetVectorMode(), 1);
  // In mode 1 the spacing is a fixed 2 and is not measured; the two table addresses are 18 apart.
  EXPECT_EQ(mcu.VectorSpacing, 2);
  EXPECT_FALSE(mcu.IsInterruptVector(0x18));  // an IVT address that is not in the table
  EXPECT_TRUE(mcu.IsInterruptVector(0x1A));
  // An unknown mode falls back to 0, where the spacing is measured from Vectors again: 0x18 - 8 =
  // 0x10.
  mcu.SetVectorMode(5);
  EXPECT_EQ(mcu.GetVectorMode(), 0);
  EXPECT_EQ(mcu.VectorSpacing, 0x10);
  EXPECT_TRUE(mcu.IsInterruptVector(0x18));
}

}  // namespace
}  // namespace vel
