// The driver in-process: options, search folders and the predefined symbols of a compile.
#include <gtest/gtest.h>

#include <random>

#include "compiler/driver/Builder.h"
#include "compiler/driver/TallixDriver.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/pic/PascalCompilerPIC.h"
#include "platform/Format.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

using testing::TScratchFolder;

// Each test drives one TTallixDriver at the depth it needs: Params stops once the options are
// read, LinkProject and CompileFile run a single step, and D.Build runs the whole chain. Whatever
// the driver prints lands in Output, so most checks compare record text and ErrorCount. State in D
// and text in Output outlive a call, which is why several loops call SetUp and clear Output before
// the next case.
class Driver : public ::testing::Test {
 protected:
  void SetUp() override {
    SetConsoleSink([this](std::string_view bytes) { Output += bytes; });
    // This flag lives outside the driver, so a record printed by an earlier test would otherwise
    // still be seen by ErrorRecordPrinted here.
    ResetErrorRecordPrinted();
    D.ProgramFolder = std::string(VEL_BIN_DIR) + "/";
    D.CreateGlobalObjects();
    // The builder is created here because tests use it without going through Build: -MSF sets its
    // ShortForm, and some tests call CompileFile on it directly.
    D.Builder = std::make_unique<Tbuilder>(D);
  }
  // The sink holds a pointer to this fixture, so it has to be dropped before the fixture is
  // destroyed.
  void TearDown() override { SetConsoleSink({}); }

  // Replaces the arguments and runs the option step alone, with no compile or link. D itself is
  // not created anew, so a case that must start from untouched settings calls SetUp first.
  int32_t Params(std::vector<std::string> args) {
    D.Args = std::move(args);
    return D.HandleParams();
  }

  // The device PDEV with its definition library and the source main.vrsc, all in Folder.
  void MakeLinkProject() {
    // Empty files are enough to be found by name. An empty PDEV.vlb is still no readable library,
    // which LinkReportsALibraryItCannotRead depends on. No main.vlb is written, only its source.
    Folder.Write("PDEV.vrsc", "");
    Folder.Write("PDEV.vlb", "");
    Folder.Write("main.vrsc", "");
    D.Settings->SetDeviceName("PDEV");
    D.Settings->SearchPaths.Add(Folder.Path());
    D.Settings->Sources.Add("main.vrsc");
  }

  TTallixDriver D;
  // Text gathers here until a test clears it; SetUp leaves it alone.
  std::string Output;
  TScratchFolder Folder;
};

// The chosen family shows in the concrete class of McuInfo. The cases share one driver, so the
// third also checks that a PIC18 description gives way to a PIC16 one when the name 18F4520 lacks
// its leading P.
TEST_F(Driver, DeviceNameIsUpperCasedBeforeTheFamilyIsChosen) {
  struct TCase {
    std::string Arg, Device;
    bool Pic18;
  };
  const TCase cases[] = {
      {"-pp18f4520", "P18F4520", true},
      {"-pP18F4520", "P18F4520", true},
      {"-P18F4520", "18F4520", false},  // option P with the value 18F4520
      {"-pp16f877a", "P16F877A", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Arg);
    Params({c.Arg});
    EXPECT_EQ(D.Settings->DeviceName, c.Device);
    EXPECT_EQ(dynamic_cast<TMcuInfoPIC18*>(D.McuInfo.get()) != nullptr, c.Pic18);
    // Together with the line above this demands exactly one family: when Pic18 is true the PIC16
    // cast must fail, and when it is false the cast must succeed.
    EXPECT_NE(dynamic_cast<TMcuInfoPIC16*>(D.McuInfo.get()) != nullptr, c.Pic18);
  }
}

// The device option puts a new description in McuInfo, so an option stored there counts only when
// it comes after the device. The same -HEAP 200 is lost in the first call and kept in the second.
TEST_F(Driver, OptionsActOnTheDescriptionCurrentWhenRead) {
  Params({"-HEAP", "200", "-pP18F4520"});
  EXPECT_EQ(D.McuInfo->HeapSize, 0);  // -P replaced the description
  Params({"-pP18F4520", "-HEAP", "200", "-IVB", "0x00000018", "-UICD", "-RA"});
  auto* pic18 = dynamic_cast<TMcuInfoPIC18*>(D.McuInfo.get());
  ASSERT_NE(pic18, nullptr);
  EXPECT_EQ(pic18->HeapSize, 200);
  // 0x18 is 1 * 16 + 8 = 24.
  EXPECT_EQ(pic18->GetVectorBase(), 24);
  EXPECT_EQ(pic18->GetVectorMode(), 1);
  EXPECT_TRUE(pic18->GetIcdBuild());
  EXPECT_TRUE(pic18->RebuildAll);
  // -UICD is recorded twice, in the device description and in the settings, and both must agree.
  EXPECT_EQ(D.Settings->IcdBuild, 1);
  EXPECT_EQ(D.ErrorCount, 0);
}

// A malformed number is reported but its leading digits still count: "12x" leaves 12 and "0x1G"
// leaves 1. This differs from a well-formed number out of range, such as a heap of -1, which
// leaves 0.
TEST_F(Driver, BadIntegerValuesAreReportedAndReadUpToTheBadCharacter) {
  Params({"-MSF", "-pP18F4520", "-HEAP", "12x", "-IVB", "0x1G"});
  EXPECT_EQ(D.McuInfo->HeapSize, 12);
  // The cast to a reference throws when the description is of another family, so a wrong class
  // fails the test instead of being dereferenced.
  EXPECT_EQ(dynamic_cast<TMcuInfoPIC18&>(*D.McuInfo).GetVectorBase(), 1);
  EXPECT_NE(Output.find("458\t0\t \tBad HEAP argument: '12x'\xFF\r\n"), std::string::npos);
  EXPECT_NE(Output.find("459\t0\t \tBad interrupt vector base argument: '0x1G'\xFF\r\n"), std::string::npos);
  EXPECT_EQ(D.ErrorCount, 2);
}

TEST_F(Driver, OutputOptionsAndLevel) {
  struct TCase {
    std::vector<std::string> Args;
    int32_t Level;
    uint32_t Bits;
  };
  // The rows fit one reading of the value: its last character is the level and the characters
  // before it are output bits, the first one lowest. "1010x" sets bits 0 and 2, giving 0b101, and
  // its x counts as level 0; "11111114" sets seven bits, 0x7F, with level 4. A bare -O means level
  // 4.
  const TCase cases[] = {
      {{"-O"}, 4, 0},
      {{"-O5"}, 5, 0},
      {{"-O1010x"}, 0, 0b101},
      {{"-O11111114"}, 4, 0x7F},
      {{"-O", "0000001"}, 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args.back());
    Params(c.Args);
    EXPECT_EQ(D.OptimizationLevel, c.Level);
    EXPECT_EQ(D.OutputBits, c.Bits);
  }
}

// Option names share beginnings and may have their value attached, so a longer name must be tried
// before a shorter one: -EHdata.ihex must not be taken as -E with a value starting with H, nor -RA
// as -R.
TEST_F(Driver, PrefixMatchingFollowsTableOrder) {
  Params({"-EHdata.ihex", "-LHF", "-RA", "-DL", "-msf", "-Y", "-nDemo"});
  EXPECT_EQ(D.Settings->EepromHexFile, "data.ihex");
  EXPECT_TRUE(D.Linker->FLongHex);
  EXPECT_TRUE(D.McuInfo->RebuildAll);
  EXPECT_FALSE(D.Processor->Rebuild);
  EXPECT_TRUE(D.Processor->Unallocate);
  EXPECT_TRUE(D.Builder->ShortForm);
  EXPECT_FALSE(D.Compiler->SeparateLiterals);
  // The value Demo has no extension, so the project names get .vrprj, and the hex file takes the
  // same stem.
  EXPECT_EQ(D.Settings->ProjectFileName, "Demo.vrprj");
  EXPECT_EQ(D.Settings->ProjectName, "Demo.vrprj");
  EXPECT_EQ(D.Settings->HexFileName, "Demo.hex");
  // An option that was not recognised or had a bad value would have left a record here.
  EXPECT_EQ(Output, "");
}

// A folder option names the folder itself, with or without a trailing "/", or a file in it.
TEST_F(Driver, SearchPathOptionTakesTheFolderPart) {
  // Writing the file also creates the folder sub, so the same folder can be named both directly
  // and through a file in it.
  Folder.Write("sub/x.txt", "");
  Params({"-MSF", "-SP" + Folder.Path() + "sub", "-SP" + Folder.Path() + "sub/x.txt", "-SP/no/such/folder/",
          "-IP/no/x/", "-B", Folder.Path()});
  // The same folder given twice is kept twice at this stage, and the missing one is not added. The
  // assertion guards the indexing below.
  ASSERT_EQ(D.Settings->SearchPaths.Count(), 2);
  EXPECT_EQ(D.Settings->SearchPaths[0], Folder.Path() + "sub/");
  EXPECT_EQ(D.Settings->SearchPaths[1], Folder.Path() + "sub/");
  // The missing include folder is dropped without a record, as the exact text expected below
  // shows.
  EXPECT_EQ(D.Settings->IncludePaths.Count(), 0);
  // Since -B finds its value empty, the folder that follows is read as a file argument of its own,
  // and it has no extension.
  EXPECT_EQ(Output,
            "1501\t0\t \tSpecified search path does not exist: '/no/such/folder'\xFF\r\n"
            "1501\t0\t \tSpecified search path does not exist: ''\xFF\r\n"  // -B takes no separate value
            "351\t0\t \tFile exstension missing: '" +
                Folder.Path() + "'\xFF\r\n");
}

TEST_F(Driver, ProjectDeviceNamesChooseTheFamilyWithoutRegardToCase) {
  struct TCase {
    std::string Name, Device;
    bool Pic18;
  };
  const TCase cases[] = {
      {"p18f4520", "P18F4520", true},
      {"P16f1847", "P16F1847", false},
      {"../../x/Y", "", false},  // not a device name: never part of a path
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();  // a fresh driver: the first device named wins
    Output.clear();
    const std::string project =
        Folder.Write("p.vrprj", "[DEVICE]\r\nName=" + c.Name + "\r\nClock=8000000\r\n");
    Params({"-MSF", "-PF", project});
    EXPECT_EQ(D.Settings->DeviceName, c.Device);
    EXPECT_EQ(dynamic_cast<TMcuInfoPIC18*>(D.McuInfo.get()) != nullptr, c.Pic18);
    // For the first two names this shows that the description was found; for the third, that no
    // description file was even looked for under that name.
    EXPECT_EQ(Output.find(".vdev"), std::string::npos) << Output;
  }
}

// Reading -PF loads the device description at once, so the -IVB after it changes the loaded
// values. PrepareDevice has to notice Loaded and leave the description as it is.
TEST_F(Driver, ProjectDescriptionIsReadOnceAndKeepsTheOptionsAfterIt) {
  const std::string project = Folder.Write("p.vrprj", "[DEVICE]\r\nName=P18F4520\r\nClock=8000000\r\n");
  Params({"-MSF", "-PF", project, "-IVB", "0x00000100"});
  D.PrepareDevice();
  auto* pic18 = dynamic_cast<TMcuInfoPIC18*>(D.McuInfo.get());
  ASSERT_NE(pic18, nullptr);
  EXPECT_TRUE(pic18->Loaded);
  EXPECT_EQ(pic18->GetVectorMode(), 1);
  EXPECT_EQ(pic18->GetVectorBase(), 0x100);  // a second read would put back the default 8
  EXPECT_EQ(D.ErrorCount, 0) << Output;
}

TEST_F(Driver, OptionValuesOutOfRangeAreErrors) {
  struct TCase {
    std::vector<std::string> Args;
    // long double, because the test compares for equality: 0.001L and the double 0.001 are
    // different values.
    long double MHz;
    int32_t Heap;
    std::string Record;  // empty: accepted
  };
  // Both ends of the clock range, 0.001 and 1000 MHz, are accepted, and values just past them are
  // not. A refused clock falls back to 8, a refused heap to 0. $FFFFFFFF is 4294967295, which
  // would become -1 if it were squeezed into 32 signed bits.
  const TCase cases[] = {
      {{"-FO8"}, 8, 0, ""},
      {{"-FO1000"}, 1000, 0, ""},
      {{"-FO0.001"}, 0.001L, 0, ""},
      {{"-FO1e30"}, 8, 0, "442\t0\t \tBad or missing fosc parameter. Default value 8MHz used"},
      {{"-FO1e400"}, 8, 0, "442"},
      {{"-FO1001"}, 8, 0, "442"},
      {{"-FO0.0009"}, 8, 0, "442"},
      {{"-FO-8"}, 8, 0, "442"},
      {{"-FOnan"}, 8, 0, "442"},
      {{"-pP18F4520", "-HEAP", "100"}, 0, 100, ""},
      {{"-pP18F4520", "-HEAP", "-1"}, 0, 0, "458\t0\t \tBad HEAP argument: '-1'"},
      {{"-pP18F4520", "-HEAP$FFFFFFFF"}, 0, 0, "458\t0\t \tBad HEAP argument: '$FFFFFFFF'"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args.back());
    SetUp();
    Output.clear();
    std::vector<std::string> args{"-MSF"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    Params(args);
    // The heap cases expect 0 because without -FO the option step leaves the clock unset.
    EXPECT_EQ(D.ClockMHz, c.MHz);
    EXPECT_EQ(D.McuInfo->HeapSize, c.Heap);
    EXPECT_EQ(D.ErrorCount, c.Record.empty() ? 0 : 1) << Output;
    if (!c.Record.empty()) {
      // Only the start is compared, so a bare "442" is enough where the wording was already
      // checked by another case.
      EXPECT_TRUE(Output.starts_with(c.Record)) << Output;
    }
  }
}

// Random values of the options that take a number: each is taken within its range or is one
// error; none is taken outside it.
TEST_F(Driver, RandomOptionValuesAreTakenOrOneError) {
  static const char* const pieces[] = {"0",   "1",   "8", "9",          "$",          "$F",  "FF",
                                       "-",   "+",   ".", "e",          "e30",        "e-9", "0x",
                                       "nan", "inf", " ", "2147483647", "4294967296", ","};
  // The fixed seed makes a failing value come back on the next run with the same standard library.
  std::mt19937 rng(20261215);
  // Gives an index from 0 to n - 1; n must be at least 1, as n - 1 would wrap around for 0.
  const auto pick = [&rng](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  for (int i = 0; i < 200; ++i) {
    std::string value;
    // One to four pieces are joined, so "1" and "e30" may form 1e30, and "$" and "FF" a
    // hexadecimal number.
    for (std::size_t n = 1 + pick(4); n > 0; --n) value += pieces[pick(std::size(pieces))];
    const bool heap = i % 2 == 0;
    SCOPED_TRACE(value);
    SetUp();
    Output.clear();
    if (heap)
      Params({"-MSF", "-pP18F4520", "-HEAP", value});
    else
      Params({"-MSF", "-FO" + value});
    ASSERT_LE(D.ErrorCount, 1) << Output;
    if (D.ErrorCount != 0) continue;
    if (heap) {
      EXPECT_GE(D.McuInfo->HeapSize, 0);
    } else {
      // A NaN fails this comparison too, so one that got past the option check would be caught.
      EXPECT_GE(D.ClockMHz, 0.001L);
      EXPECT_LE(D.ClockMHz, 1000.0L);
    }
  }
}

// The device named by the project file or by -p, the IDE's form.
TEST_F(Driver, VectorTableOutsideProgramMemoryIsAnError) {
  const std::string project = Folder.Write("p.vrprj", "[DEVICE]\r\nName=P18F4520\r\nClock=8000000\r\n");
  for (const std::string& device : {"-PF" + project, std::string("-pP18F4520")})
    for (const char* base : {"0x00007FF0", "0x00008000", "-8"}) {
      SCOPED_TRACE(device + " " + base);
      SetUp();
      Output.clear();
      Params({"-MSF", device, "-IVB", base, "-SP" + std::string(VEL_BIN_DIR) + "/Uses/P18/"});
      D.PrepareDevice();
      // 32 KB end at 0x8000. The base 0x7FF0 lies 16 bytes below that, while 0x8000 is the first
      // address outside.
      const bool inside = std::string_view(base) == "0x00007FF0";  // 32 KB of program memory
      // The count covers the option step and PrepareDevice together, so a bad base reported by
      // both would fail as well.
      EXPECT_EQ(D.ErrorCount, inside ? 0 : 1) << Output;
      EXPECT_EQ(Output.find("Bad interrupt vector base argument") != std::string::npos, !inside) << Output;
    }
}

// Only Z is complained of: the model c, given as a separate argument and in lower case, passes
// silently. The record is a warning and the small model is used.
TEST_F(Driver, MemoryModelWarning) {
  Params({"-MSF", "-EZ", "-E", "c"});
  EXPECT_EQ(Output, "1510\t0\t \tunknown memmory model 'Z' small memory model used instead\xFF\r\n");
}

TEST_F(Driver, StandardFoldersLeadTheSearchPaths) {
  // The folder is also passed with -SP below, and the count of three shows that it is not listed a
  // second time.
  const std::string defs = D.ProgramFolder + "defs/";
  Folder.Write("main.vrsc", "program main; begin end.");
  D.Build({"-MSF", "-SP" + defs, "-SP" + Folder.Path(), "-pp18f4520", "-fo8", "main.vrsc"});
  const TStringList& paths = D.Settings->SearchPaths;
  ASSERT_EQ(paths.Count(), 3);
  EXPECT_EQ(paths[0], defs);
  // The family folder follows from the device, here P18 for p18f4520.
  EXPECT_EQ(paths[1], D.ProgramFolder + "uses/P18/");
  EXPECT_EQ(paths[2], Folder.Path());
}

// A folder standing where the unit's assembly text goes: the build says so and fails.
TEST_F(Driver, AnAssemblyFileThatCannotBeSavedFailsTheBuild) {
  Folder.Write("main.vrsc", "program main; begin end.");
  std::filesystem::create_directory(Folder.Path() + "main.asm");
  D.Build({"-MSF", "-pP18F4520", "-fo8", "-O11111114", "-SP" + Folder.Path(), "main.vrsc"});
  EXPECT_NE(
      Output.find("Could not save the assembly file " + Folder.Path() + "main.asm: a folder has that name"),
      std::string::npos)
      << Output;
  // The message alone is not enough: a caller that looks only at the exit code must see the
  // failure too.
  EXPECT_EQ(D.ExitCode(), 1);
}

// A link leading out of the project where the assembly text goes: not written through, and the
// message says why.
TEST_F(Driver, AnAssemblyFileLinkLeadingOutsideIsRefusedWithItsReason) {
  const TScratchFolder outside;
  const std::string kept = outside.Write("kept.asm", "theirs");
  Folder.Write("main.vrsc", "program main; begin end.");
  std::filesystem::create_symlink(kept, Folder.Path() + "main.asm");
  D.Build({"-MSF", "-pP18F4520", "-fo8", "-O11111114", "-SP" + Folder.Path(), "main.vrsc"});
  EXPECT_NE(Output.find("Could not save the assembly file " + Folder.Path() +
                        "main.asm: a link leading outside its folder"),
            std::string::npos)
      << Output;
  EXPECT_EQ(D.ExitCode(), 1);
  // The target's text must be intact, since a refusal that came after opening the file for writing
  // could already have emptied it.
  EXPECT_EQ(testing::ReadFileText(kept), "theirs");
}

TEST_F(Driver, CompileFileDefinesThePredefinedSymbols) {
  const std::string main = Folder.Write("main.vrsc", "program main; begin end.");
  // The blanks around SYM_ONE must not become part of the symbol.
  Folder.Write("extra.pld", "  SYM_ONE \r\nSYM_TWO\r\n");
  D.Settings->SetDeviceName("P18F4520");
  D.Settings->SetClock(20);
  D.Settings->IcdBuild = 1;
  D.Settings->SearchPaths.Add(Folder.Path());
  D.Settings->DefineFiles.Add("extra.pld");
  // A define file that cannot be found adds no symbol and does not keep the compile from starting.
  D.Settings->DefineFiles.Add("missing.pld");
  D.Builder->CompileFile(main, false);
  // The comparison fixes the order as well: symbols derived from the settings come first, those
  // from define files last. The clock of 20 MHz appears in hertz.
  EXPECT_EQ(D.Compiler->Defines().CommaText(),
            "P18F4520,P18,PINDREL,__FOSC_20000000__,__Velloran__,__Velloran_BUILD_730__,SYM_ONE,SYM_TWO");
  EXPECT_TRUE(Output.starts_with("133\t0/0\t" + main + "\tCompilation Started\xFF\r\n"));
}

TEST_F(Driver, MissingClockDefaultsTo8MHz) {
  const std::string main = Folder.Write("main.vrsc", "program main; begin end.");
  D.Build({"-MSF", "-pP16F877A", "-SP" + Folder.Path(), "main.vrsc"});
  EXPECT_TRUE(
      Output.starts_with("1500\t0\t\tBad or missing fosc parameter. Default value 8MHz used\xFF\r\n"));
  EXPECT_EQ(D.Settings->Clock, 8);
  EXPECT_EQ(D.ExitCode(), 0);  // a warning: the program is still built
  // Whether the run got as far as a compile depends on the libraries in bin/Defs; a compile
  // with these settings defines the default clock.
  D.Builder->CompileFile(main, false);
  EXPECT_GE(D.Compiler->Defines().IndexOf("__FOSC_8000000__"), 0);
}

// A definition file that does not load stays counted when the definition unit is compiled next;
// the definition library that could not be built then fails the library loading (153).
TEST_F(Driver, DefinitionUnitResultAddsToTheErrorCount) {
  Folder.Write("main.vrsc", "program main; begin end.");
  // The unit's source exists but its .vdev does not, so the build gets past the missing
  // description and goes on to the definition unit.
  Folder.Write("PNOSUCH.vrsc", "unit PNOSUCH; implementation end");
  D.Build({"-MSF", "-pPNOSUCH", "-fo8", "-SP" + Folder.Path(), "main.vrsc"});
  EXPECT_NE(Output.find("340\t0\t \tFile 'PNOSUCH.vdev' not found\xFF\r\n"), std::string::npos);
  EXPECT_NE(Output.find("\tPNOSUCH.vlb\tFile \""), std::string::npos);
  // If the unit's result were assigned to the count instead of added, the error for the missing
  // .vdev would be lost.
  EXPECT_EQ(D.ErrorCount, 3);
  EXPECT_EQ(D.ExitCode(), 1);
}

TEST_F(Driver, LibraryListPutsTheMcuLibrariesFirst) {
  D.McuInfo->LibraryFiles.SetCommaText("__Lib_A,__Lib_B,__Lib_C");
  D.Settings->Libraries.SetCommaText("__Lib_C.vlb,user.vlb,__Lib_B.vlb,twice.vlb,twice.vlb");
  TStringList libraries;
  D.CollectLibraryNames(libraries);
  // Extensions are dropped, the repeated name is kept once, and __Lib_A is absent because the
  // settings did not ask for it.
  EXPECT_EQ(libraries.CommaText(), "__Lib_B,__Lib_C,user,twice");
  D.Settings->Libraries.SetCommaText("__Lib_A.vlb,user.vlb,__Lib_C.vlb");
  // The list is filled anew on each call: user and twice from the call before leave no trace.
  D.CollectLibraryNames(libraries);
  EXPECT_EQ(libraries.CommaText(), "__Lib_C,__Lib_A,user");  // the first entry stays behind the moved ones
  // With this flag the list takes in all three libraries of the device, in the device's own order,
  // even __Lib_B, which the settings do not name.
  D.Processor->CheckLibraries = true;
  D.CollectLibraryNames(libraries);
  EXPECT_EQ(libraries.CommaText(), "__Lib_A,__Lib_B,__Lib_C,user");
}

TEST_F(Driver, LinkNeedsEveryLibraryArgument) {
  MakeLinkProject();
  D.Settings->Libraries.Add("absent.vlb");
  // Set by hand because no options are read here. It selects the numbered, tab-separated records;
  // the next test leaves it off and gets the long "error[...]" form.
  D.Builder->ShortForm = true;
  EXPECT_EQ(D.LinkProject(), 1);
  EXPECT_EQ(Output, "340\t0\t\tFile 'absent.vlb' not found\xFF\r\n");
  ASSERT_GE(D.LinkFiles.Count(), 2);
  EXPECT_EQ(D.LinkFiles[0], Folder.Path() + "PDEV.vlb");  // the device's library comes first
  EXPECT_EQ(D.LinkFiles[1], Folder.Path() + "main.vlb");
}

// The linker reports what it cannot link through its own messages; -R waives the linker's
// in-circuit-debugger check, set after its Reset.
TEST_F(Driver, LinkReportsALibraryItCannotRead) {
  MakeLinkProject();
  // LinkProject runs here without a build before it, so the test itself gives the linker its
  // settings and device.
  D.Linker->FProject = D.Settings.get();
  D.Linker->FMcu = D.McuInfo.get();
  D.Processor->Rebuild = true;
  // The result is the number of errors: one for the unreadable library and one for the missing
  // main function.
  EXPECT_EQ(D.LinkProject(), 2);
  EXPECT_TRUE(D.Linker->FSkipIcdCheck);
  EXPECT_EQ(Output, "error[304](PDEV.vlb, Line: 0, Column: 0): Library file '" + Folder.Path() +
                        "PDEV.vlb' is damaged or of another format\r\r\n"
                        "error[357](, Line: 0, Column: 0): main function is not defined\r\r\n");
}

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa". For this test's "not found" that makes no difference.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A device or library that cannot be had is named in one record, however it was asked for.
TEST_F(Driver, EachMissingFileIsReportedOnce) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Record;
  };
  const std::string project = "[DEVICE]\nName=%s\nClock=8000000\n[FILES]\nCount=1\nFile0=main.vrsc\n";
  Folder.Write("main.vrsc", "program main; begin end.");
  Folder.Write("PNOSUCH.vrsc", "unit PNOSUCH;\nimplementation\nend.\n");
  const std::string none = Folder.Write("none.vrprj", Format(project, {"PNONE"}));
  const std::string nosuch = Folder.Write("nosuch.vrprj", Format(project, {"PNOSUCH"}));
  // PNONE has neither source nor description, while PNOSUCH has a source only. Which file the
  // record names depends on whether the device came from -p or from a project.
  const TCase cases[] = {
      {"unknown device", {"-pPNONE", "main.vrsc"}, "340\t0\t \tFile 'PNONE.vrsc' not found"},
      {"unknown device of a project", {"-PF" + none}, "340\t0\t \tFile 'PNONE.vdev' not found"},
      {"description missing under -PF", {"-PF" + nosuch}, "340\t0\t \tFile 'PNOSUCH.vdev' not found"},
      {"missing library",
       {"-pP16F877A", "main.vrsc", "absent.vlb"},
       "307\t0/0\tabsent.vlb\tFile \"absent.vlb\" not found"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Output.clear();
    std::vector<std::string> args = {"-MSF", "-fo8", "-SP" + Folder.Path()};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    D.Build(args);
    // Counting the bare words catches a second record about the same file even when it has another
    // number or wording.
    EXPECT_EQ(Occurrences(Output, "not found"), 1u) << Output;
    EXPECT_NE(Output.find(c.Record + "\xFF\r\n"), std::string::npos) << Output;
    EXPECT_EQ(D.ExitCode(), 1);
  }
}

// A compiler that fails the way a compile may fail when memory or the disk runs out.
class TThrowingCompiler : public TPascalCompilerPIC {
 public:
  // A runtime_error carries exactly the text it is given, whereas the text of a real
  // std::bad_alloc is up to the standard library.
  int32_t Compile(bool) override { throw std::runtime_error("std::bad_alloc"); }
};

TEST_F(Driver, ExceptionInACompileIsAnErrorRecordWithItsText) {
  const std::string main = Folder.Write("main.vrsc", "program main; begin end.");
  D.Settings->SetDeviceName("P16F877A");
  // Must come after SetUp, which creates the driver's own objects, and before CompileFile, which
  // runs the compiler it finds in D.
  D.Compiler = std::make_unique<TThrowingCompiler>();
  // The exception must stop inside CompileFile and come back as one error.
  EXPECT_EQ(D.Builder->CompileFile(main, false), 1);
  EXPECT_NE(Output.find("321\t0/0\tmain.vrsc\tInternal error: \"std::bad_alloc\"\xFF\r\n"), std::string::npos)
      << Output;
  EXPECT_TRUE(ErrorRecordPrinted());
}

}  // namespace
}  // namespace vel
