// Deterministic random inputs to the linker: call graphs with shared routines, damaged operand
// indexes and configuration entries. Nothing may crash; what is written stays bounded, and an
// input the device cannot take is one error and no HEX file.
#include <fstream>
#include <random>
#include <set>

#include "compiler/linker/tests/LinkFixture.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

using testing::TUnitBuilder;
using K = TOperandKind;

std::string RoutineName(int level, int i) {
  std::string name = "L";
  name += IntToStr(level);
  name += '_';
  name += IntToStr(i);
  return name;
}

class LinkerFuzz : public testing::TLinkFixture {
 protected:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRng); }
  std::mt19937 FRng{20261215};
};

// Levels of routines, each called by one or more of the level above: the call-tree file has one
// line for main and one per call, however many paths lead to a routine.
TEST_F(LinkerFuzz, CallGraphsWriteOneCallTreeLinePerCall) {
  UseDevice("P18F4520");
  for (int graph = 0; graph < 24; ++graph) {
    SCOPED_TRACE(graph);
    FUnits.clear();
    TUnitBuilder& unit = Unit("main.vrsc");
    std::vector<TSymbol*> callers{unit.Routine("main")};
    std::size_t calls = 0;
    const int levels = 1 + Pick(14);
    for (int level = 1; level <= levels; ++level) {
      std::vector<TSymbol*> next;
      for (int i = 0, width = 1 + Pick(4); i < width; ++i)
        next.push_back(unit.Routine(RoutineName(level, i)));
      for (TSymbol* callee : next) {
        std::set<TSymbol*> from{callers[static_cast<std::size_t>(Pick(static_cast<int>(callers.size())))]};
        for (TSymbol* caller : callers)
          if (Pick(2) == 0) from.insert(caller);
        for (TSymbol* caller : from) unit.Call(caller, callee);
        calls += from.size();
      }
      callers = next;
    }
    Link();
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    const std::string text =
        testing::ReadFileText(ExtractFilePath(FProject.DbgFileName) + "project_callertable.txt");
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), 1 + calls);
  }
}

// Operand indexes anywhere in their 32-bit range: a link names the damaged library at most once.
TEST_F(LinkerFuzz, DamagedOperandIndexesAreOneError) {
  UseDevice("P16F877A");
  const int32_t ends[] = {INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1, -1, 0, 1, 2, 3};
  for (int i = 0; i < 40; ++i) {
    FUnits.clear();
    TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* main = unit.Routine("main");
    unit.Routine("Sub");
    unit.Global("x", 1);
    for (int n = 1 + Pick(3); n > 0; --n) {
      const auto index =
          Pick(2) == 0 ? ends[Pick(std::size(ends))] : static_cast<int32_t>(static_cast<uint32_t>(FRng()));
      const TP16Op op = Pick(2) == 0 ? TP16Op::CALL : TP16Op::MOVWF;
      unit.Code(main, testing::P16(op, Pick(3) == 0 ? K::_okLabel : K::_okRamSymbol, index));
    }
    Link();
    const std::vector<std::string> errors = Errors();
    EXPECT_LE(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("is damaged") != std::string::npos; }),
              1);
  }
}

// Entries of addresses and values in and around the device's configuration words, and text that
// does not parse: either every entry fits and the HEX file is written, or one error names the
// file and no HEX file is left.
TEST_F(LinkerFuzz, ConfigurationEntriesFitOrAreOneError) {
  UseDevice("P16F877A");
  const char* const addresses[] = {"0x2007", "0x2007", "0x2008", "0x0000",
                                   "0x2006", "",       "-1",     "0x7FFFFFFF",
                                   "8199",   "0x",     "$2007",  "0x20070000000000000"};
  const char* const values[] = {
      "0x3F72", "0x3FFF",    "0x0", "0x4000", "0x7FFFFFFF", "", "-1", "16383", "0xFFFFFFFFFFFFFFFFFF",
      "x",      "0x3F72:0x1"};
  for (int i = 0; i < 60; ++i) {
    FUnits.clear();
    TUnitBuilder& unit = Unit("main.vrsc");
    unit.Routine("main");
    std::vector<std::string> entries;
    for (int n = Pick(3); n >= 0; --n) {
      std::string entry = addresses[Pick(std::size(addresses))];
      if (Pick(8) != 0) entry += ':';
      entry.append(values[Pick(std::size(values))]);
      entries.push_back(entry);
    }
    std::string text =
        "<?xml version=\"1.0\"?><MCU_DEVICE_FLAGS><DEVICE><DEVICE_NAME>P16F877A</DEVICE_NAME>"
        "<VALUE><COUNT>" +
        IntToStr(static_cast<int64_t>(entries.size())) + "</COUNT>";
    for (std::size_t e = 0; e < entries.size(); ++e)
      text += "<VALUE" + IntToStr(static_cast<int64_t>(e)) + "><VAL>" + entries[e] + "</VAL></VALUE" +
              IntToStr(static_cast<int64_t>(e)) + ">";
    std::ofstream(FProject.CfgFileName) << text + "</VALUE></DEVICE></MCU_DEVICE_FLAGS>";
    Link();
    const std::vector<std::string> errors = Errors();
    SCOPED_TRACE(text);
    ASSERT_LE(errors.size(), 1u) << errors.front();
    if (errors.empty()) {
      EXPECT_TRUE(FileExists(FProject.HexFileName));
    } else {
      EXPECT_NE(errors.front().find("'project.cfg'"), std::string::npos) << errors.front();
      EXPECT_FALSE(FileExists(FProject.HexFileName));
    }
  }
}

}  // namespace
}  // namespace vel
