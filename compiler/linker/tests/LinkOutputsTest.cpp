// The end of the HEX file (configuration words, EEPROM records), the memory report, the call-tree
// file and the listing of small linked programs.
#include <fstream>

#include "compiler/linker/tests/LinkFixture.h"
#include "compiler/frontend/library/VlbReader.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

using testing::Instr;
using testing::TUnitBuilder;
using K = TOperandKind;

// Splits at CR LF and drops the pair. A final piece without one is kept and a closing CR LF adds
// no empty entry, so both "a\r\nb" and "a\r\nb\r\n" give two lines. Empty lines in between stay,
// which keeps the indexes used on listings true to the file.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// "address:value" entries of a configuration file for the device.
std::string ConfigFile(const std::string& device, const std::vector<std::string>& values) {
  std::string text = "<?xml version=\"1.0\"?><MCU_DEVICE_FLAGS><DEVICE><DEVICE_NAME>" + device +
                     "</DEVICE_NAME><VALUE><COUNT>" + IntToStr(static_cast<int64_t>(values.size())) + "</COUNT>";
  for (std::size_t i = 0; i < values.size(); ++i)
    text += "<VALUE" + IntToStr(static_cast<int64_t>(i)) + "><VAL>" + values[i] + "</VAL></VALUE" +
            IntToStr(static_cast<int64_t>(i)) + ">";
  return text + "</VALUE></DEVICE></MCU_DEVICE_FLAGS>";
}

// Adds a small program that links for PIC16 and PIC18 alike, and readers for what the link leaves
// behind. Units pile up in FUnits and Link saves and links all of them, so a test that loops over
// cases clears FUnits before it builds the next program.
class LinkOutputs : public testing::TLinkFixture {
 protected:
  // main: MOVLW 5; MOVWF x; CALL Sub; GOTO $, Sub: RETURN.
  void SmallProgram(const std::string& device) {
    // Comes first because it creates FMcu, from which the next line takes the family.
    UseDevice(device);
    const auto family = static_cast<TPicFamily>(FMcu->Family);
    // Opcode numbers differ between the families, so the mnemonic is looked up in the device's own
    // table. A missing mnemonic is reported as a failure and yields 0, since the lambda must
    // return a value and cannot stop the test itself.
    const auto op = [&](const char* mnemonic) {
      for (const TInstrDef& def : InstructionTable(family))
        if (def.Mnemonic == mnemonic) return def.Op;
      ADD_FAILURE() << mnemonic;
      return uint8_t{0};
    };
    TUnitBuilder& unit = Unit("main.vrsc");
    unit.Register("STATUS", family == TPicFamily::PIC18 ? 0xFD8 : 3);
    TSymbol* main = unit.Routine("main");
    TSymbol* sub = unit.Routine("Sub");
    TSymbol* x = unit.Global("x", 1);
    // The reference record is what gets x allocated; the symbol operand of MOVWF alone does not
    // add one. In the same way Call writes the call record, apart from the CALL instruction below.
    unit.Uses(main, x);
    unit.Call(main, sub);
    unit.Code(main, Instr(op("MOVLW"), K::_okLiteral, 5));
    // The symbol passed last replaces the operand's value 0 with its record index when the unit is
    // saved, so the index need not be known here.
    unit.Code(main, Instr(op("MOVWF"), K::_okRamSymbol), x);
    unit.Code(main, Instr(op("CALL"), K::_okRamSymbol, 0, K::_okLiteral, 0), sub);
    unit.Code(main, Instr(op("GOTO"), K::_okRelative, 0));
    // RETURN carries a literal operand on the PIC18, its fast-return bit, here 0; the PIC16
    // instruction has none.
    unit.Code(sub, family == TPicFamily::PIC18 ? Instr(op("RETURN"), K::_okLiteral, 0) : Instr(op("RETURN")));
  }
  std::vector<std::string> HexLines() const { return Lines(testing::ReadFileText(FProject.HexFileName)); }
  // Everything that is not an error: hints, warnings and the memory report. Records and Messages
  // are filled together, so one index serves both.
  std::vector<std::string> Hints() const {
    std::vector<std::string> hints;
    for (std::size_t i = 0; i < Records.size(); ++i)
      if (Records[i]->Kind != TMessageKind::Error) hints.push_back(Messages[i]);
    return hints;
  }
};

// The HEX file's last lines for each family's configuration words: one record from the lowest
// address, in address order, the addresses between the file's values erased, then the end record.
TEST_F(LinkOutputs, ConfigurationWordsEndTheHexFile) {
  struct TCase {
    const char* Device;
    std::vector<std::string> Values;
    std::vector<std::string> Tail;
  };
  // HEX records count bytes, so a PIC16 word address is doubled: 0x2007 becomes 0x400E, and 0x3F72
  // is written low byte first as 72 3F. 0x8007 doubles to 0x1000E, which needs an extended address
  // record of 0001 and leaves offset 000E. PIC18 addresses are byte addresses already. P16F1825
  // lists its words in descending order to show the sorting; P16F1619 leaves out 0x8008, which
  // appears as FFFF.
  const TCase cases[] = {
      {"P16F877A", {"0x2007:0x3F72"}, {":02400E00723FFF", ":00000001FF"}},
      {"P16F1825",
       {"0x8008:0x1FFF", "0x8007:0x3FE4"},
       {":020000040001F9", ":04000E00E43FFF1FAD", ":00000001FF"}},
      {"P16F1619",
       {"0x8007:0x3FE4", "0x8009:0x1FFF"},
       {":020000040001F9", ":06000E00E43FFFFFFF1FAD", ":00000001FF"}},
      {"P18F4520",
       {"0x300000:0x00", "0x300001:0x08", "0x300003:0x1E"},
       {":020000040030CA", ":040000000008FF1ED7", ":00000001FF"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    // Without this the previous device's main.vrsc would be linked along with the new one.
    FUnits.clear();
    SmallProgram(c.Device);
    // The temporary stream closes at the end of the statement, so the file is complete before Link
    // reads it.
    std::ofstream(FProject.CfgFileName) << ConfigFile(c.Device, c.Values);
    Link();
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    const std::vector<std::string> lines = HexLines();
    // Stops the test when there are too few lines, as the subtraction below would otherwise step
    // before the first one.
    ASSERT_GE(lines.size(), c.Tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(c.Tail.size()), lines.end()),
              c.Tail);
  }
}

TEST_F(LinkOutputs, UnusableConfigurationFiles) {
  SmallProgram("P16F877A");
  // Missing: a hint naming the file; the HEX file has no configuration words.
  Link();
  EXPECT_TRUE(Errors().empty());
  EXPECT_THAT(Hints(), ::testing::Contains("40 File 'project.cfg' not found "));
  EXPECT_THAT(HexLines(), ::testing::Not(::testing::Contains(::testing::StartsWith(":02400E"))));
  // Made for another device: a warning that says so.
  std::ofstream(FProject.CfgFileName) << ConfigFile("P16F84A", {"0x2007:0x3F72"});
  Link();
  EXPECT_TRUE(Errors().empty());
  EXPECT_THAT(Hints(), ::testing::Contains(::testing::HasSubstr("not made for P16F877A")));
  EXPECT_THAT(HexLines(), ::testing::Not(::testing::Contains(":02400E00723FFF")));
  // A word given twice is refused, and no HEX file is left.
  std::ofstream(FProject.CfgFileName) << ConfigFile("P16F877A", {"0x2007:0x3F72", "0x2007:0x3F70"});
  Link();
  EXPECT_THAT(Errors(), ::testing::ElementsAre("4 Configuration word at 0x2007 is given twice in 'project.cfg'"));
  // The earlier links of this test use the same HEX path, so this also rules out a file left over
  // from them.
  EXPECT_FALSE(FileExists(FProject.HexFileName));
}

// An entry the device cannot hold is an error naming it, and no HEX file is written.
TEST_F(LinkOutputs, ConfigurationEntriesAreChecked) {
  struct TCase {
    const char* Device;
    std::string Entry;
    std::string Error;
  };
  // Several entries sit just past a limit: 0x2008 follows the PIC16 word at 0x2007, 0x8009 follows
  // the two words of P16F1825, 0x2FFFFF lies one below the PIC18 area, and 0x100 is one more than
  // a byte holds. The value -1 must be refused as too wide, not cut down to 0x3FFF.
  const TCase cases[] = {
      {"P16F877A", "0x0000:0x1234", "names an address outside the configuration words of P16F877A"},
      {"P16F877A", "0x2008:0x3FFF", "names an address outside"},
      {"P16F877A", ":0x3FFF", "is not an address and a value"},
      {"P16F877A", "0x2007:", "is not an address and a value"},
      {"P16F877A", "0x2007:0x7FFFFFFF", "has a value wider than the configuration word (at most 0x3FFF)"},
      {"P16F877A", "0x2007:-1", "has a value wider"},
      {"P16F1825", "0x8009:0x3FFF", "names an address outside"},
      {"P18F4520", "0x300001:0x100", "has a value wider than the configuration word (at most 0x00FF)"},
      {"P18F4520", "0x2FFFFF:0x00", "names an address outside"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Entry);
    FUnits.clear();
    SmallProgram(c.Device);
    std::ofstream(FProject.CfgFileName) << ConfigFile(c.Device, {c.Entry});
    Link();
    ASSERT_EQ(Errors().size(), 1u);
    // The message is checked in two parts: the opening quotes the entry as it was written, and the
    // case supplies the reason that follows.
    EXPECT_THAT(Errors().front(), ::testing::HasSubstr("Configuration entry '" + c.Entry + "' in 'project.cfg' "));
    EXPECT_THAT(Errors().front(), ::testing::HasSubstr(c.Error));
    EXPECT_FALSE(FileExists(FProject.HexFileName));
  }
}

TEST_F(LinkOutputs, EepromFileIsCheckedAndMerged) {
  struct TCase {
    const char* Name;
    const char* Device;
    std::string File;
    std::string Error;  // empty: merged
    std::vector<std::string> Tail;
  };
  // PIC18 EEPROM data lies at 0xF00000, hence the upper address 00F0; PIC16 word 0x2100 is byte
  // 0x4200. A file may lack its address record or its end record, and an end record it does have
  // is not copied before the linker's own. Overlapping bytes are accepted when equal: offset 1
  // holds 55 in both records of the last case, and both records are written. With AA there
  // instead, the link fails.
  const TCase cases[] = {
      {"PIC18 with its address record",
       "P18F4520",
       ":0200000400F00A\r\n:02000000AB55FE\r\n:00000001FF\r\n",
       "",
       {":0200000400F00A", ":02000000AB55FE", ":00000001FF"}},
      {"PIC18 address record added",
       "P18F4520",
       ":02000000AB55FE\r\n",
       "",
       {":0200000400F00A", ":02000000AB55FE", ":00000001FF"}},
      {"PIC16 words at 0x2100", "P16F877A", ":044200001100220087\r\n:00000001FF\r\n", "", {":044200001100220087", ":00000001FF"}},
      {"bad checksum", "P18F4520", ":02000000AB5501\r\n", "line 1 is not a valid record", {}},
      {"outside the EEPROM", "P18F4520", ":0200000400F00A\r\n:02010000AB55FD\r\n", "data at 0xF00100 lies outside", {}},
      {"program memory", "P16F877A", ":020000000000FE\r\n", "data at 0x0000 lies outside", {}},
      {"overlap with other data", "P18F4520", ":0200000400F00A\r\n:02000000AB55FE\r\n:01000100AA54\r\n",
       "data at 0xF00001 is given twice with different values", {}},
      {"overlap with the same data",
       "P18F4520",
       ":02000000AB55FE\r\n:0100010055A9\r\n",
       "",
       {":02000000AB55FE", ":0100010055A9", ":00000001FF"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FUnits.clear();
    SmallProgram(c.Device);
    FProject.EepromHexFile = FFolder.Path() + "eeprom.hex";
    // Binary mode keeps the CR LF pairs as given; text mode on Windows would turn each into CR CR
    // LF.
    std::ofstream(FProject.EepromHexFile, std::ios::binary) << c.File;
    Link();
    if (!c.Error.empty()) {
      ASSERT_EQ(Errors().size(), 1u);
      EXPECT_THAT(Errors().front(), ::testing::HasSubstr(c.Error));
      EXPECT_FALSE(FileExists(FProject.HexFileName));
      // A failed link has no HEX file, so the tail comparison below applies to merged cases alone.
      continue;
    }
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    const std::vector<std::string> lines = HexLines();
    ASSERT_GE(lines.size(), c.Tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(c.Tail.size()), lines.end()),
              c.Tail);
  }
}

TEST_F(LinkOutputs, MemoryReportAndCallTree) {
  SmallProgram("P16F877A");
  FProject.ProjectName = "project.vrprj";
  std::vector<std::string> summaries;
  // The closing message arrives through its own callback, not among Messages. LinkFiles assigns
  // FOnMessage at each link but not this one, so the test sets it before linking.
  FLinker.FOnSummary = [&](std::unique_ptr<TErrorStructure> r) {
    summaries.push_back(IntToStr(r->Number) + " " + r->Text + " " + r->FileName);
  };
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  // One byte of 352 is below 1 %; the vector table's 3 words and the routines' 7 take 10 of 8192.
  EXPECT_THAT(Hints(), ::testing::IsSupersetOf({"144 Used RAM (bytes): 1 (1%)  Free RAM (bytes): 351 (99%)",
                                                 "144 Used ROM (program words): 10 (1%)  Free ROM (program words): 8182 (99%)"}));
  EXPECT_EQ(summaries, std::vector<std::string>{"145 Project Linked Successfully project.vrprj"});
  EXPECT_EQ(testing::ReadFileText(ExtractFilePath(FProject.DbgFileName) + "project_callertable.txt"), "main\r\n\tSub\r\n");
}

// Variables at fixed addresses that share bytes count each byte once; x of the program adds one.
TEST_F(LinkOutputs, UsedRamCountsSharedBytesOnce) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<int32_t, int32_t>> Variables;  // address, size
    int Used;
  };
  // For "overlapping", 0x40 to 0x43 and 0x42 to 0x45 cover six bytes, and x makes seven. Some
  // cases name the higher address first, so the count must not depend on the order of declaration.
  const TCase cases[] = {
      {"apart", {{0x40, 2}, {0x50, 1}}, 4},
      {"overlapping", {{0x40, 4}, {0x42, 4}}, 7},
      {"inside another", {{0x41, 1}, {0x40, 4}}, 5},
      {"adjacent", {{0x42, 2}, {0x40, 2}}, 5},
      {"same bytes", {{0x40, 1}, {0x48, 3}, {0x40, 1}}, 5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FUnits.clear();
    SmallProgram("P16F877A");
    // No routine refers to these variables; their fixed addresses are enough for them to count as
    // used.
    for (std::size_t i = 0; i < c.Variables.size(); ++i)
      FUnits.front()->Global("v" + IntToStr(static_cast<int64_t>(i)), c.Variables[i].second,
                             c.Variables[i].first);
    Link();
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    // The " (" after the number keeps an expected 5 from matching 50 or more.
    EXPECT_THAT(Hints(), ::testing::Contains(
                             ::testing::StartsWith("144 Used RAM (bytes): " + IntToStr(c.Used) + " (")));
  }
}

// The success message comes after the last output file is written.
TEST_F(LinkOutputs, LinkedSuccessfullyFollowsEveryOutput) {
  SmallProgram("P16F877A");
  // The listing, the debug file and the address list are written with debug information on, so all
  // five outputs can be expected.
  FLinker.SetDebugInfo(true);
  const std::vector<std::string> outputs = {FProject.HexFileName, FProject.LstFileName, FProject.DbgFileName,
                                            ChangeFileExt(FProject.DbgFileName, ".dlt"),
                                            ExtractFilePath(FProject.DbgFileName) + "project_callertable.txt"};
  std::vector<std::string> missing;
  int summaries = 0;
  // Looks for the files while the link is still running. A check after Link returns would also
  // pass if the message had come too early.
  FLinker.FOnSummary = [&](std::unique_ptr<TErrorStructure>) {
    ++summaries;
    for (const std::string& file : outputs)
      if (!FileExists(file)) missing.push_back(file);
  };
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  // Guards the next check: had the callback not run, the list of missing files would be empty as
  // well.
  EXPECT_EQ(summaries, 1);
  EXPECT_THAT(missing, ::testing::IsEmpty());
}

// A routine reached along many paths is expanded under its first caller only: a diamond, and 20
// levels of two routines each calling both of the next level (2^21 lines if every path were written).
TEST_F(LinkOutputs, CallTreeExpandsEachRoutineOnce) {
  struct TCase {
    int Levels;  // 0: the diamond
    std::string Text;
  };
  // C is reached first through A, so D appears below it there; under B, C gets its line but no
  // subtree. Depth is shown by one tab per level.
  const std::vector<TCase> cases = {
      {0, "main\r\n\tA\r\n\t\tC\r\n\t\t\tD\r\n\tB\r\n\t\tC\r\n"},
      {20, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Levels);
    FUnits.clear();
    // SmallProgram is not used here, so the device is set directly. The deepest case nests 20
    // calls, which fits the 31 levels of the PIC18 return stack; the P16F877A has 8.
    UseDevice("P18F4520");
    FProject.ProjectName = "project.vrprj";
    TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* main = unit.Routine("main");
    if (c.Levels == 0) {
      TSymbol* a = unit.Routine("A");
      TSymbol* b = unit.Routine("B");
      TSymbol* shared = unit.Routine("C");
      unit.Call(main, a);
      unit.Call(main, b);
      unit.Call(a, shared);
      unit.Call(b, shared);
      unit.Call(shared, unit.Routine("D"));
    } else {
      std::vector<TSymbol*> callers{main};
      for (int level = 1; level <= c.Levels; ++level) {
        // A braced list is evaluated from left to right, so routine "a" of a level is always
        // created before "b".
        const std::vector<TSymbol*> next{unit.Routine("L" + IntToStr(level) + "a"),
                                         unit.Routine("L" + IntToStr(level) + "b")};
        for (TSymbol* caller : callers)
          for (TSymbol* callee : next) unit.Call(caller, callee);
        callers = next;
      }
    }
    Link();
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    const std::string text =
        testing::ReadFileText(ExtractFilePath(FProject.DbgFileName) + "project_callertable.txt");
    if (c.Levels == 0) {
      EXPECT_EQ(text, c.Text);
    } else {
      // One line for main and one per call.
      EXPECT_LT(text.size(), 1000000u);
      // For 20 levels that is 1 line for main, 2 for its calls and 4 for each of the 19 further
      // levels, 79 in all.
      EXPECT_EQ(Lines(text).size(), 1u + 2u + 4u * static_cast<std::size_t>(c.Levels - 1));
    }
  }
}

// The listing of a PIC16 program with every output bit, and with only the save bit.
TEST_F(LinkOutputs, ListingLinesAndSymbolTables) {
  SmallProgram("P16F877A");
  FLinker.SetDebugInfo(true);
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  // The linker chooses these addresses, so the expected lines are built from the linked symbols,
  // which are found by link name with its underscore.
  const int32_t main = Global("_main")->Address;
  const int32_t x = Global("_x")->Address;
  const std::vector<std::string> lines = Lines(testing::ReadFileText(FProject.LstFileName));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], ";  LST file generated by KorvaListExporter - v.2.0 ");
  EXPECT_EQ(lines[4], ";Address Opcode \tASM");
  EXPECT_THAT(lines, ::testing::Contains("0x" + IntToHex(main, 4) + "\t0x3005      \tMOVLW      5"));
  // Only the end is compared, because the address and opcode before it depend on where the code
  // and x were placed.
  EXPECT_THAT(lines, ::testing::Contains(::testing::EndsWith("\tMOVWF      _x")));
  EXPECT_THAT(lines, ::testing::Contains("; end of _main"));
  const auto symbols = std::find(lines.begin(), lines.end(), "Symbol List:");
  ASSERT_NE(symbols, lines.end());
  EXPECT_EQ(std::vector<std::string>(symbols + 1, symbols + 4),
            (std::vector<std::string>{"//** Routines locations **", "//ADDRESS    SIZE    PROCEDURE",
                                      "//----------------------------------------------"}));
  // The size in brackets is in program words: 6 for main, which with the single word of Sub makes
  // the 7 routine words of the memory report.
  EXPECT_THAT(lines, ::testing::Contains("0x" + IntToHex(main, 4) + "       [6]    _main"));
  EXPECT_THAT(lines, ::testing::Contains("//** Variables locations ** "));
  EXPECT_THAT(lines, ::testing::Contains("0x" + IntToHex(x, 4) + "       [1]    _x"));
  // Kept for comparison with the address list of a later link.
  const std::string addresses = testing::ReadFileText(ChangeFileExt(FProject.DbgFileName, ".dlt"));
  EXPECT_FALSE(addresses.empty());
  // The debug file: the unit names, and per routine an address record and one record a word,
  // main's first one marking the start of a line.
  TSymbolOwnerList owned;
  TVlbReader reader(owned);
  ASSERT_EQ(reader.LoadDebugFile(FProject.DbgFileName), 0);
  EXPECT_GE(reader.UnitNames.IndexOf("main.vrsc"), 0);
  std::vector<TDebugCodeStruct> records;
  for (const auto& r : reader.Model().DebugCodes) records.push_back(*r);
  // The debug file counts bytes while the symbol holds a word address, hence the doubling. The
  // record after the address record is main's first word, 0x3005, stored low byte first as 05 30.
  const auto mainStart = std::find_if(records.begin(), records.end(), [&](const TDebugCodeStruct& r) {
    return r.Count == TDebugCodeStruct::AddressRecord && r.Address() == static_cast<uint32_t>(main) * 2;
  });
  ASSERT_NE(mainStart, records.end());
  ASSERT_LT(mainStart + 1, records.end());
  EXPECT_EQ((mainStart + 1)->Count, 2);
  EXPECT_EQ((mainStart + 1)->Bytes[0], 0x05);
  EXPECT_EQ((mainStart + 1)->Bytes[1], 0x30);
  EXPECT_EQ((mainStart + 1)->Flags, TDebugCodeStruct::BodyStartFlag);
  EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const TDebugCodeStruct& r) { return r.Count == 2; }), 8);

  // With the save bit alone, the address and opcode columns and the symbol tables drop out, though
  // debug information is still on.
  FLinker.SetOutputOptions(0x10);
  Link();
  const std::vector<std::string> plain = Lines(testing::ReadFileText(FProject.LstFileName));
  EXPECT_EQ(plain[4], ";\tASM");
  EXPECT_THAT(plain, ::testing::Contains("  \tMOVLW      5"));
  EXPECT_THAT(plain, ::testing::Not(::testing::Contains("Symbol List:")));

  // Without the save bit the lines are only counted: the address list numbers them the same.
  FLinker.SetOutputOptions(0xFF & ~0x10u);
  Link();
  // The link before this one did write a listing, so the file must also be removed, not merely
  // left unwritten.
  EXPECT_FALSE(FileExists(FProject.LstFileName));
  EXPECT_EQ(testing::ReadFileText(ChangeFileExt(FProject.DbgFileName, ".dlt")), addresses);

  // Without debug information there is no listing, debug file or address list.
  FLinker.SetDebugInfo(false);
  // All bits are set again, the save bit included, so the listing's absence below is due to debug
  // information being off.
  FLinker.SetOutputOptions(255);
  Link();
  EXPECT_FALSE(FileExists(FProject.LstFileName));
  EXPECT_FALSE(FileExists(FProject.DbgFileName));
  EXPECT_TRUE(FileExists(FProject.HexFileName));
}

}  // namespace
}  // namespace vel
