/*
 * Pins the composed command line argument by argument, since both the order and the spelling
 * count. The fixture sets up a small PIC18 project with default options and empty library inputs;
 * each test changes some of these and compares the arguments, in places also the echoed text.
 * GoogleTest builds a new fixture per test, so changes don't carry over, except inside the table
 * loops, where the cases share one fixture. The last test needs no project and checks the clock
 * text under a foreign locale.
 */
#include "ide/build/commandline/CommandLine.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"

namespace vel::ide {
namespace {

using TArgs = std::vector<std::string>;

// The project of the examples: /p/P.vrprj for a PIC18 at 8 MHz with one source.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    Project.SetFileName("/p/P.vrprj");
    Project.SetDeviceName("P18F45K22");
    Project.SetClock(8000000);
    Project.SearchPaths.Add("/p/");
    Project.Sources.Add("/p/P.vrsc");
  }
  TArgs Args(const TBuildRequest& request = {}) const {
    return BuildCommandLine(Project, Options, request, Inputs).Arguments;
  }
  // `from` must not exceed the number of arguments; 0 returns them all.
  static TArgs Tail(TArgs args, std::size_t from) {
    return TArgs(args.begin() + static_cast<long>(from), args.end());
  }

  TProject Project;
  TOutputOptions Options;
  TCommandInputs Inputs;
};

TEST_F(CommandLine, DefaultBuildGivesTheExactCommand) {
  const TCompilerCommand command = BuildCommandLine(Project, Options, {}, Inputs);
  // "-Y" and "-DL" are here because their options default to true. The vector holds the paths
  // bare, while the text below quotes them.
  EXPECT_EQ(command.Arguments, (TArgs{"-MSF", "-DBG", "-pP18F45K22", "-Y", "-DL", "-O11111104", "-fo8",
                                      "-N/p/P.vrprj", "-SP/p/", "P.vrsc"}));
  EXPECT_EQ(command.Text,
            "tallix -MSF -DBG -pP18F45K22 -Y -DL -O11111104 -fo8 -N\"/p/P.vrprj\" -SP\"/p/\" \"P.vrsc\"");
}

TEST_F(CommandLine, BuildRequestsChooseRebuildLibraryAndAll) {
  // "/P/" differs from the project's "/p/" only in case and must be dropped, so the expected
  // packages hold the first folder alone.
  Inputs.PackageFolders = {"/pkg/Lcd/", "/P/"};
  struct TCase {
    const char* Name;
    TBuildRequest Request;
    bool AlwaysAll;
    TArgs Flags;     // between "-DL" and "-O..."
    TArgs Packages;  // after the project's search path
  };
  // Every build searches the installed packages' folders: a program may use their libraries.
  const TArgs packages{"-SP/pkg/Lcd/"};
  const std::vector<TCase> cases{
      {"build", {}, false, {}, packages},
      {"library", {.Library = true}, false, {"-L"}, packages},
      {"recursive", {.Library = true, .Rebuild = true}, false, {"-R"}, packages},
      {"rebuild alone", {.Rebuild = true}, false, {"-R"}, packages},
      {"all", {.All = true}, false, {"-RA"}, packages},
      {"always all", {}, true, {"-RA"}, packages},
      {"library and always all", {.Library = true}, true, {"-L", "-RA"}, packages},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Assigned in every round, because the options outlive a case and an earlier "always all"
    // would otherwise leak into the next one.
    Options.AlwaysBuildAll = c.AlwaysAll;
    TArgs expected{"-MSF", "-DBG", "-pP18F45K22", "-Y", "-DL"};
    expected.insert(expected.end(), c.Flags.begin(), c.Flags.end());
    for (const char* rest : {"-O11111104", "-fo8", "-N/p/P.vrprj", "-SP/p/"}) expected.emplace_back(rest);
    expected.insert(expected.end(), c.Packages.begin(), c.Packages.end());
    expected.emplace_back("P.vrsc");
    EXPECT_EQ(Args(c.Request), expected);
  }
}

TEST_F(CommandLine, ProjectSettingsAddTheirOptionsInOrder) {
  Project.SetUseHeap(true);
  Project.McuInfo()->HeapSize = 200;
  // Build type 1 is what brings "-UICD" into the expected list.
  Project.SetBuildType(1);
  Project.SetVectorMode(true);
  // The cast to a reference throws when the description is not a PIC18 one, so the test depends on
  // the device chosen in SetUp.
  dynamic_cast<TMcuInfoPIC18&>(*Project.McuInfo()).SetVectorBase(0x18);
  Options.LongHexFormat = true;
  Options.GenerateCoff = true;
  // These two default to true, so switching them off shows that "-Y" and "-DL" disappear.
  Options.DynamicLinkStrings = false;
  Options.BuildAllAsLibrary = false;
  EXPECT_EQ(Tail(Args(), 0),
            (TArgs{"-MSF", "-DBG", "-pP18F45K22", "-HEAP", "200", "-UICD", "-LHF", "-GC", "-IVB",
                   "0x00000018", "-O11111104", "-fo8", "-N/p/P.vrprj", "-SP/p/", "P.vrsc"}));
}

TEST_F(CommandLine, VectorTableOnlyForPic18) {
  // The vector mode is on as in the test above; only the device family keeps the option out.
  Project.SetDeviceName("P16F877A");
  Project.SetVectorMode(true);
  const TArgs args = Args();
  EXPECT_EQ(std::find(args.begin(), args.end(), "-IVB"), args.end());
}

TEST_F(CommandLine, OutputDigitsFollowTheCheckBoxesAndLevel) {
  struct TCase {
    int Level;
    bool Asm, Source;
    std::string Option;
  };
  // A level not chosen yet would make the compiler read "-1" as level 1: its default stands in.
  for (const TCase& c : std::vector<TCase>{{4, true, false, "-O11111104"},
                                           {0, false, true, "-O01111110"},
                                           {5, true, true, "-O11111115"},
                                           {-1, true, false, "-O11111104"}}) {
    Options.OptimizationLevel = c.Level;
    Options.GenerateAsm = c.Asm;
    Options.IncludeSourceLines = c.Source;
    // Index 5 follows "-MSF", "-DBG", the device, "-Y" and "-DL"; an option added before it would
    // shift the position.
    EXPECT_EQ(Args()[5], c.Option);
  }
}

TEST_F(CommandLine, FilesFollowInTheirGroupsWithoutFolders) {
  Project.SetUseEeprom(true);
  Project.EepromFileName = "/p/data.ihex";
  // One name without and one with the extension: both must end in a single ".vlb".
  Inputs.SystemLibraries.Add("__Lib_System");
  Inputs.SystemLibraries.Add("__Lib_Math.vlb");
  Project.UsedLibraries.Add("Lcd Alias");  // the library manager's name; the units are linked
  Project.LibraryUnits.Add("/lib/Lcd.vrsc");
  Project.Binaries.Add("/bin/Pre.vlb");
  Project.Sources.Add("/p/Unit.vrsc");
  Project.DefineFiles.Add("/p/Defs.pld");
  const TCompilerCommand command = BuildCommandLine(Project, Options, {}, Inputs);
  // Skips the eight arguments up to and including "-N". What remains shows that the alias "Lcd
  // Alias" isn't passed and that the EEPROM file, unlike the others, keeps its folder.
  EXPECT_EQ(Tail(command.Arguments, 8),
            (TArgs{"-SP/p/", "-EH/p/data.ihex", "__Lib_System.vlb", "__Lib_Math.vlb", "Lcd.vlb", "Pre.vlb",
                   "P.vrsc", "Unit.vrsc", "Defs.pld"}));
  EXPECT_TRUE(
      command.Text.ends_with(" -EH\"/p/data.ihex\" \"__Lib_System.vlb\" \"__Lib_Math.vlb\" \"Lcd.vlb\" "
                             "\"Pre.vlb\" \"P.vrsc\" \"Unit.vrsc\" "
                             "\"Defs.pld\""));
}

TEST_F(CommandLine, BlankEepromFileIsLeftOut) {
  Project.SetUseEeprom(true);
  // Not empty, but blank: an emptiness test without trimming would let it through.
  Project.EepromFileName = "  ";
  const TArgs args = Args();
  EXPECT_EQ(
      std::count_if(args.begin(), args.end(), [](const std::string& a) { return a.starts_with("-EH"); }), 0);
}

// A decimal comma in the process's locale.
struct TCommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(CommandLineClock, ClockIsWrittenInMegahertzWithADecimalPoint) {
  // The locale object takes ownership of the facet, so it needs no delete. As the global locale it
  // reaches streams constructed later, which would then write "3,6864".
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new TCommaPunct));
  const std::vector<std::pair<int, std::string>> cases{
      {8000000, "8"}, {32768, "0.032768"}, {20000000, "20"}, {3686400, "3.6864"}, {64000000, "64"}};
  for (const auto& [hz, text] : cases) EXPECT_EQ(ClockMHzText(hz), text) << hz;
  // Put back so that later tests in this process don't see the comma; a failed EXPECT doesn't
  // leave the function, so this line is still reached.
  std::locale::global(previous);
}

}  // namespace
}  // namespace vel::ide
