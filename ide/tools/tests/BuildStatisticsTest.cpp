// The statistics of programs built by the real tallix: figures, symbol lists, charts and the call
// tree, as the statistics window reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ide/tools/BuildStatistics.h"
#include "ide/tools/CallTree.h"
#include "ide/tools/tests/StatsProgram.h"
#include "platform/Numbers.h"

namespace vel::ide {
namespace {

// Build compiles the sample program into Folder and returns the tool's output; Load then reads the
// debug file from there, so Build comes first. Statistics lives for a whole test, which lets a
// second Load show whether figures of the first one linger.
class BuildStatisticsTest : public ::testing::Test {
 protected:
  std::string Build(const std::string& device, int heap = 0) { return BuildStats(Folder, device, heap); }
  // The result is 0 when the debug file was read; the last test expects 1 for a missing one.
  int Load(const std::string& device) {
    return Statistics.LoadDbgFile(Folder.Path() + "Stats.dbg", DefinitionFile(device));
  }
  static std::vector<std::string> Names(const TSymbolList& symbols) {
    std::vector<std::string> names;
    for (const TSymbol* s : symbols) names.push_back(s->Name);
    return names;
  }
  static bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  testing::TScratchFolder Folder;
  TBuildStatistics Statistics;
};

// Compares the figures read from the debug file with those the build printed. Folder and
// Statistics are reused for all devices, so a total left over from the previous device would fail,
// for instance 8192 where the P18F4520 needs 32768.
TEST_F(BuildStatisticsTest, FiguresOfEachFamilyEqualTheLinkReport) {
  struct TCase {
    const char* Device;
    const char* Family;
    int32_t RomTotal;
  };
  for (const TCase& c : std::vector<TCase>{{"P16F887", "PIC16", 8192}, {"P16F1825", "PIC16", 8192},
                                           {"P18F4520", "PIC18", 32768}}) {
    // Adds the device name to any failure message of this pass.
    SCOPED_TRACE(c.Device);
    const std::string output = Build(c.Device);
    ASSERT_EQ(Load(c.Device), 0);
    EXPECT_EQ(Statistics.Family, c.Family);
    EXPECT_EQ(Statistics.RomTotal, c.RomTotal);
    EXPECT_EQ(Statistics.RomUsed, Reported(output, "Used ROM ("));
    // The report gives used and free amounts, so the total is checked as their sum.
    EXPECT_EQ(Statistics.RomTotal, Statistics.RomUsed + Reported(output, "Free ROM ("));
    EXPECT_EQ(Statistics.RamUsed, Reported(output, "Used RAM ("));
    EXPECT_EQ(Statistics.RamTotal, Statistics.RamUsed + Reported(output, "Free RAM ("));
    EXPECT_EQ(Statistics.HeapSize, 0);
    const std::vector<std::string> functions = Names(Statistics.Functions());
    for (const char* routine : {"Alpha", "Beta", "Gamma", "Delta", "Xeno"}) EXPECT_TRUE(Has(functions, routine)) << routine;
    const std::vector<std::string> variables = Names(Statistics.Variables());
    EXPECT_TRUE(Has(variables, "total"));
    EXPECT_TRUE(Has(variables, "counter"));
    EXPECT_TRUE(Has(Names(Statistics.Constants()), "Table"));
    const std::vector<std::string> sfrs = Names(Statistics.SfrSymbols());
    for (const char* sfr : {"PORTA", "TRISA", "TMR0"}) EXPECT_TRUE(Has(sfrs, sfr)) << sfr;
    // An ordinary variable must not turn up among the special function registers.
    EXPECT_FALSE(Has(sfrs, "total"));
  }
}

// Builds for the same device twice, first with a heap of 64 and then without. The second load must
// set the size back to 0 and remove the heap from the memory picture instead of keeping the
// earlier values.
TEST_F(BuildStatisticsTest, HeapOfOneBuildIsGoneAfterABuildWithout) {
  Build("P18F4520", 64);
  ASSERT_EQ(Load("P18F4520"), 0);
  EXPECT_EQ(Statistics.HeapSize, 64);
  EXPECT_TRUE(Statistics.Ram().HasHeap());
  Build("P18F4520");
  ASSERT_EQ(Load("P18F4520"), 0);
  EXPECT_EQ(Statistics.HeapSize, 0);
  EXPECT_FALSE(Statistics.Ram().HasHeap());
}

// Checks the three chart orders, the sorting of the tables and the call tree, all from one build.
TEST_F(BuildStatisticsTest, ChartsSortAndTheCallTreeOfTheLink) {
  Build("P16F887");
  ASSERT_EQ(Load("P16F887"), 0);
  const std::vector<TChartEntry> byAddress = Statistics.AddressChart();
  ASSERT_FALSE(byAddress.empty());
  EXPECT_TRUE(std::is_sorted(byAddress.begin(), byAddress.end(),
                             [](const TChartEntry& a, const TChartEntry& b) { return a.Address < b.Address; }));
  // The chart runs from small to large, unlike the table sorted further down, which is descending.
  const std::vector<TChartEntry> bySize = Statistics.SizeChart();
  EXPECT_TRUE(std::is_sorted(bySize.begin(), bySize.end(),
                             [](const TChartEntry& a, const TChartEntry& b) { return a.Size < b.Size; }));
  const std::vector<TChartEntry> byName = Statistics.NameChart();
  std::vector<std::string> names;
  for (const TChartEntry& e : byName) names.push_back(e.Name);
  const std::vector<std::string> routines{"Alpha", "Beta", "Delta", "Gamma", "Xeno"};
  std::vector<std::string> found;
  // Keeps only the five routines of the sample, in chart order, so other names in the program do
  // not matter. Comparing with the alphabetical list then checks the sort and that no routine is
  // missing or doubled.
  std::copy_if(names.begin(), names.end(), std::back_inserter(found),
               [&](const std::string& n) { return Has(routines, n); });
  EXPECT_EQ(found, routines);

  // Sorting by size descends on the second click, and the functions follow the shared list.
  Statistics.SortSymbols(TSymbolTable::Variables, 3);
  Statistics.SortSymbols(TSymbolTable::Variables, 3);
  const TSymbolList functions = Statistics.Functions();
  EXPECT_TRUE(std::is_sorted(functions.begin(), functions.end(),
                             [](const TSymbol* a, const TSymbol* b) { return a->Size > b->Size; }));
  EXPECT_EQ(TBuildStatistics::SortCaption(TSymbolTable::Functions, 2),
            " Functions Sorted By Unique Assembler Name  <P align=\"center\"></P>");

  // The call tree comes from a separate text file that the build leaves next to the debug file.
  TCallTree tree;
  ASSERT_TRUE(tree.LoadFromFile(Folder.Path() + "Stats_callertable.txt"));
  EXPECT_EQ(tree.MaxStackDepth(), 4);
  // Names are found whatever their case, as "GAMMA" and "gamma" show, while callees come back in
  // the spelling "Delta".
  EXPECT_EQ(tree.CallCount("GAMMA"), 2);
  EXPECT_EQ(tree.CallCount("Delta"), 2);
  EXPECT_EQ(tree.Callees("gamma"), std::vector<std::string>{"Delta"});
}

// Loads a good build first, so that there are values which a failed load could damage.
TEST_F(BuildStatisticsTest, AMissingDebugFileChangesNothing) {
  Build("P16F887");
  ASSERT_EQ(Load("P16F887"), 0);
  const std::size_t count = Statistics.Symbols().size();
  const int32_t used = Statistics.RamUsed;
  // The definition passed here is for another family. That the family stays PIC16 shows that a
  // missing debug file leaves the definition without effect too.
  EXPECT_EQ(Statistics.LoadDbgFile(Folder.Path() + "None.dbg", DefinitionFile("P18F4520")), 1);
  EXPECT_EQ(Statistics.Symbols().size(), count);
  EXPECT_EQ(Statistics.RamUsed, used);
  EXPECT_EQ(Statistics.Family, "PIC16");
  // A definition that does not load keeps the totals.
  ASSERT_EQ(Statistics.LoadDbgFile(Folder.Path() + "Stats.dbg", Folder.Path() + "Missing.vdev"), 0);
  // The load itself succeeds, and 8192 is the total kept from the first load of this test.
  EXPECT_EQ(Statistics.RomTotal, 8192);
}

}  // namespace
}  // namespace vel::ide
