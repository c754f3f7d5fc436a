// Placement and the HEX file: vector tables, pages, relative calls, record cutting, 64 KB
// splits, the long form and files that cannot be written.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/linker/HexRecords.h"
#include "compiler/linker/tests/LinkFixture.h"

namespace vel {
namespace {

using ::testing::ElementsAre;
using testing::Instr;
using testing::TUnitBuilder;
using K = TOperandKind;

std::vector<std::string> HexLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Program bytes by byte address.
std::map<uint32_t, uint8_t> HexBytes(const std::vector<std::string>& lines) {
  std::map<uint32_t, uint8_t> bytes;
  uint32_t upper = 0;
  for (const std::string& line : lines) {
    const auto at = [&](std::size_t i) {
      return static_cast<uint32_t>(std::stoul(line.substr(1 + 2 * i, 2), nullptr, 16));
    };
    const uint32_t count = at(0), address = at(1) << 8 | at(2), type = at(3);
    if (type == 4) upper = (at(4) << 8 | at(5)) << 16;
    if (type != 0) continue;
    for (uint32_t i = 0; i < count; ++i) bytes[upper + address + i] = static_cast<uint8_t>(at(4 + i));
  }
  return bytes;
}

uint16_t WordAt(const std::map<uint32_t, uint8_t>& bytes, uint32_t byteAddress) {
  return static_cast<uint16_t>(bytes.at(byteAddress) | bytes.at(byteAddress + 1) << 8);
}

class ProgramImage : public testing::TLinkFixture {
 protected:
  TSymbol* Routine(TUnitBuilder& unit, const std::string& name, int32_t address, int nops) {
    TSymbol* routine = unit.Routine(name);
    routine->Address = address;
    const uint8_t nop = FMcu->Family == 2 ? Opc(TP18Op::NOP) : Opc(TP16Op::NOP);
    for (int i = 0; i < nops; ++i) unit.Code(routine, Instr(nop));
    return routine;
  }
  std::vector<std::string> LinkLines() {
    Link();
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    return HexLines(FProject.HexFileName);
  }
};

// Above the first page, the jump at address 0 selects main's page first.
TEST_F(ProgramImage, Pic16VectorTableSelectsThePageOfMain) {
  UseDevice("P16F877A");
  TUnitBuilder& unit = Unit("main.vrsc");
  unit.Register("PCLATH", 10);
  Routine(unit, "main", 0x900, 1);
  const auto bytes = HexBytes(LinkLines());
  EXPECT_EQ(WordAt(bytes, 0), 0x158A);  // BSF PCLATH,3
  EXPECT_EQ(WordAt(bytes, 2), 0x2900);  // GOTO 0x100 of page 1
}

TEST_F(ProgramImage, Pic16RoutineLargerThanAPageIsRefused) {
  UseDevice("P16F877A");
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  TSymbol* big = Routine(unit, "Big", -1, 2100);
  unit.Call(main, big);
  Link();
  EXPECT_THAT(Errors(), ElementsAre("42 There is not enough ROM space ",
                                    "4 function size exceeds page boundaries [Big]"));
  EXPECT_FALSE(FileExists(FProject.HexFileName));
}

// Records are cut every 16 bytes from each routine's start, not at 16-byte boundaries.
TEST_F(ProgramImage, RecordsAreCutFromTheRoutineStart) {
  UseDevice("P16F877A");
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  TSymbol* sub = Routine(unit, "Sub", -1, 19);
  unit.Code(sub, Instr(Opc(TP16Op::RETURN)));
  unit.Call(main, sub);
  unit.Code(main, Instr(Opc(TP16Op::CALL), K::_okRamSymbol), sub);
  const std::vector<std::string> lines = LinkLines();
  ASSERT_EQ(Linked("Sub")->Address, 3);  // right after the vector table's three words
  std::vector<std::string> heads;
  for (const std::string& line : lines) heads.push_back(line.substr(0, 9));
  EXPECT_THAT(heads, ::testing::IsSupersetOf({":10000600", ":10001600", ":08002600"}));
  EXPECT_EQ(lines.back(), ":00000001FF");
}

// A PIC18 instruction that crosses 64 KB is split there; the upper address follows.
TEST_F(ProgramImage, Pic18RecordsStopAt64KilobytesAndTheUpperAddressFollows) {
  UseDevice("P18F8722");
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = Routine(unit, "main", 0xFFF0, 7);
  unit.Code(main, Instr(Opc(TP18Op::GOTO), K::_okAbsolute, 0x100));
  const std::vector<std::string> lines = LinkLines();
  const auto high = std::find(lines.begin(), lines.end(), ":020000040001F9");
  ASSERT_NE(high, lines.end());
  ASSERT_NE(high, lines.begin());
  EXPECT_EQ((high - 1)->substr(0, 9), ":10FFF000");
  EXPECT_EQ((high + 1)->substr(0, 9), ":02000000");
  const auto bytes = HexBytes(lines);
  EXPECT_EQ(WordAt(bytes, 0xFFFE), 0xEF80);  // GOTO 0x100: first word, then the second after 64 KB
  EXPECT_EQ(WordAt(bytes, 0x10000), 0xF000);
}

TEST_F(ProgramImage, Pic18NearCallBecomesRcall) {
  struct TCase {
    int32_t Distance;
    bool Relative;
  };
  constexpr TCase cases[] = {{2048, true}, {2050, false}, {-2046, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Distance);
    UseDevice("P18F4520");
    FUnits.clear();
    TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* main = Routine(unit, "main", 0x1000, 0);
    TSymbol* sub = Routine(unit, "Sub", 0x1000 + c.Distance, 0);
    unit.Code(sub, Instr(Opc(TP18Op::RETURN), K::_okLiteral, 0));
    unit.Call(main, sub);
    unit.Code(main, Instr(Opc(TP18Op::CALL), K::_okRamSymbol, 0, K::_okLiteral, 0), sub);
    const auto bytes = HexBytes(LinkLines());
    const uint16_t word = WordAt(bytes, 0x1000);
    EXPECT_EQ((word & 0xF800) == 0xD800, c.Relative) << std::hex << word;
  }
}

// Two interrupt routines of a PIC18 take their places freely; the vector table jumps to them.
TEST_F(ProgramImage, Pic18VectorTableJumpsToBothInterruptRoutines) {
  UseDevice("P18F4520");
  TUnitBuilder& unit = Unit("main.vrsc");
  unit.Routine("main");
  TSymbol* high = unit.Interrupt("interrupt", 8, 1);
  TSymbol* low = unit.Interrupt("interrupt_low", 0x18, 0);
  unit.LowPrioritySaves();
  unit.Code(high, Instr(Opc(TP18Op::RETFIE), K::_okLiteral, 1));
  unit.Code(low, Instr(Opc(TP18Op::RETFIE), K::_okLiteral, 0));
  const auto bytes = HexBytes(LinkLines());
  const auto gotoTo = [](int32_t address) { return static_cast<uint16_t>(0xEF00 | ((address / 2) & 0xFF)); };
  EXPECT_EQ(WordAt(bytes, 0x00), gotoTo(Linked("main")->Address));
  EXPECT_EQ(WordAt(bytes, 0x04), 0x0000);
  EXPECT_EQ(WordAt(bytes, 0x08), gotoTo(Linked("interrupt")->Address));
  EXPECT_EQ(WordAt(bytes, 0x0C), 0x0000);
  EXPECT_EQ(WordAt(bytes, 0x18), gotoTo(Linked("interrupt_low")->Address));
  EXPECT_GE(Linked("interrupt")->Address, 0x1C);
}

// PIC18 vector-table mode: each handler's slot at 8 + 2 x its vector number holds its address
// divided by 4, a slot without handler 0; the handlers are placed freely, four-byte aligned.
TEST_F(ProgramImage, Pic18VectorTableSlotsHoldTheHandlers) {
  UseDevice("P18F26K42");
  dynamic_cast<TMcuInfoPIC18&>(*FMcu).SetVectorMode(1);
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  unit.Code(main, Instr(Opc(TP18Op::GOTO), K::_okRelative, 0));
  unit.LowPrioritySaves();
  for (const auto& [name, vector, level] : {std::tuple{"OnIoc", 7, 0}, std::tuple{"OnInt0", 8, 1}}) {
    TSymbol* handler = unit.Interrupt(name, vector, level);
    handler->Alignment = 4;
    unit.Code(handler, Instr(Opc(TP18Op::NOP)));
    unit.Code(handler, Instr(Opc(TP18Op::RETFIE), K::_okLiteral, level));
  }
  const auto bytes = HexBytes(LinkLines());
  for (const auto& [name, vector] : {std::pair{"OnIoc", 7}, std::pair{"OnInt0", 8}}) {
    SCOPED_TRACE(name);
    const int32_t address = Linked(name)->Address;
    EXPECT_EQ(address % 4, 0);
    EXPECT_GE(address, 8 + 2 * 16);
    EXPECT_EQ(WordAt(bytes, static_cast<uint32_t>(8 + 2 * vector)), address / 4);
  }
  EXPECT_EQ(WordAt(bytes, 8 + 2 * 6), 0);
}

// A MOVFF that reaches above 4 KB of RAM is written as the three-word MOVFFL.
TEST_F(ProgramImage, Pic18MovffAbove4KilobytesBecomesMovffl) {
  UseDevice("P18F26K42");
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = Routine(unit, "main", 0x100, 0);
  unit.Code(main, Instr(Opc(TP18Op::MOVFF), K::_okAbsolute, 0x100, K::_okAbsolute, 0x1200));
  const auto bytes = HexBytes(LinkLines());
  EXPECT_EQ(WordAt(bytes, 0x100), 0x0060);
  EXPECT_EQ(WordAt(bytes, 0x102), 0xF401);
  EXPECT_EQ(WordAt(bytes, 0x104), 0xF200);
  EXPECT_THAT(CodeOf("main"), ElementsAre("MOVFFL 256,4608"));
}

TEST_F(ProgramImage, HexFileThatCannotBeWrittenIsAnErrorAndLeavesNoFile) {
  UseDevice("P16F877A");
  Unit("main.vrsc").Routine("main");
  FProject.HexFileName = FFolder.Path() + "absent/project.hex";
  Link();
  EXPECT_THAT(Errors(), ElementsAre("4 Could not save as " + FProject.HexFileName +
                                    " because file is already in use or was left open"));
  EXPECT_FALSE(DirectoryExists(FFolder.Path() + "absent"));
}

// The long form: the whole image from address 0 in 16-byte records, gaps erased.
TEST(HexRecords, LongFormFillsTheGapsWithTheErasedValue) {
  TStringList lines;
  lines.Add(HexDataRecord(0x0000, std::vector<uint8_t>{1, 2, 3, 4}));
  lines.Add(HexDataRecord(0x0020, std::vector<uint8_t>{5, 6}));
  for (const bool words : {true, false}) {
    SCOPED_TRACE(words);
    const TStringList full = ConvertToLongHex(lines, words);
    ASSERT_EQ(full.Count(), 3);
    const std::string gap = words ? "FF3F" : "FFFF";
    std::string filler;
    for (int i = 0; i < 8; ++i) filler += gap;
    EXPECT_EQ(full[0].substr(0, 41), ":1000000001020304" + filler.substr(0, 24));
    EXPECT_EQ(full[1].substr(0, 41), ":10001000" + filler);
    EXPECT_EQ(full[2].substr(0, 13), ":100020000506");
  }
  EXPECT_EQ(HexExtendedAddressRecord(1), ":020000040001F9");
}

// Bytes put in runs of any length give the records of the same bytes put one by one: cut 16
// bytes from the start, at the 64 KB boundary, with the upper address before the next block.
TEST(HexRecords, RunsOfAnyLengthGiveTheRecordsOfSingleBytes) {
  std::vector<uint8_t> bytes(70);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  const auto write = [&](uint32_t start, std::size_t piece) {
    TStringList lines;
    int32_t upper = 0;
    {
      THexWriter hex(lines, upper);
      hex.Begin(start);
      for (std::size_t at = 0; at < bytes.size(); at += piece)
        hex.Put(std::span<const uint8_t>(bytes).subspan(at, std::min(piece, bytes.size() - at)));
    }
    std::vector<std::string> records;
    for (int i = 0; i < lines.Count(); ++i) records.push_back(lines[i]);
    return records;
  };
  for (const uint32_t start : {0x0000u, 0x0003u, 0xFFE5u, 0x1FFF0u}) {
    const std::vector<std::string> single = write(start, 1);
    for (const std::size_t piece : {2u, 5u, 16u, 17u, 70u}) {
      SCOPED_TRACE(std::to_string(start) + " " + std::to_string(piece));
      EXPECT_EQ(write(start, piece), single);
    }
  }
  const std::vector<std::string> across = write(0xFFE5, 70);
  ASSERT_EQ(across.size(), 6u);
  EXPECT_EQ(across[1].substr(0, 9), ":0BFFF500");  // the rest of the block
  EXPECT_EQ(across[2], HexExtendedAddressRecord(1));
  EXPECT_EQ(across[3].substr(0, 9), ":10000000");
}

}  // namespace
}  // namespace vel
