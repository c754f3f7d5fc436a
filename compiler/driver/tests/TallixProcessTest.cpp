// tallix run as a process: console bytes and exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/TallixRun.h"

namespace vel {
namespace {

using testing::RunTallix;
using testing::TScratchFolder;

// The middle of the usage text between this head and the tail below is not spelled out here; the
// first test pins its length by counting lines.
constexpr std::string_view UsageHead =
    "\r\n\r\nUsage:  Tallix.exe [-<opt> [-<opt>]] [<infile> [-<opt>]] [-<opt>]]\r\n"
    "        <opt>    - compiler option\r\n";
constexpr std::string_view UsageTail =
    "-PF                 Project file name\r\n"
    "-UICD               build for Pindrel\r\n"
    "-GC                 Generate COFF file\r\n\r\n";

// Counts line feeds alone, so an ending of "\r\r\n" is still one line.
std::size_t CountLines(std::string_view text) {
  return std::ranges::count(text, '\n');
}

TEST(TallixProcess, NoArgumentPrintsUsageThenError365InLongForm) {
  const auto run = RunTallix({});
  // Long-form messages end in "\r\r\n", one carriage return more than the usage text and the
  // short-form records have.
  const std::string error =
      "error[365](, Line: 0, Column: 0): device parameter missing (for example -PAT82...)\r\r\n";
  ASSERT_TRUE(run.Output.starts_with(UsageHead));
  // Nothing may stand between the usage text and the error. The tail holds "-PF ", so the find and
  // rfind comparison below cannot pass merely because both found nothing.
  ASSERT_TRUE(run.Output.ends_with(std::string(UsageTail) + error));
  // 34 line feeds belong to the usage text and one to the error line, so an option line added or
  // dropped in the middle shows up here.
  EXPECT_EQ(CountLines(run.Output), 34u + 1u);
  EXPECT_EQ(run.ExitCode, 1);
  // Each option once; -SP says what it takes as a folder.
  EXPECT_EQ(run.Output.find("-PF "), run.Output.rfind("-PF "));
  EXPECT_NE(run.Output.find("-SP  <directory>    Add <directory> to the search path list\r\n"
                            "                    (a folder such as . or src, or a file in it)\r\n"),
            std::string::npos);
}

TEST(TallixProcess, ShortFormSwitchesDriverRecords) {
  const auto run = RunTallix({"-MSF"});
  // Equality over the whole output also shows that this run prints no usage text, unlike the run
  // without arguments. The record ends with the byte 0xFF before its line end.
  EXPECT_EQ(run.Output, "365\t0\t\tdevice parameter missing (for example -PAT82...)\xFF\r\n");
  EXPECT_EQ(run.ExitCode, 1);
  // Options match without regard to case, and a lone "-" takes the next argument as an option.
  EXPECT_EQ(RunTallix({"-", "msf"}).Output, run.Output);
}

TEST(TallixProcess, UnknownOptionEndsTheRunWithUsage) {
  // The device option is valid, so the errors come from "-Zap" alone.
  const auto run = RunTallix({"-pP16F877A", "-Zap", "x.vrsc"});
  const std::string expected =
      "error[350]( , Line: 0, Column: 0): Unknown commmand line Option: 'Zap'\r\r\n"
      "error[367](, Line: 0, Column: 0): invalid parameter string\r\r\n";
  // Here both errors come before the usage text, the reverse of the order in the run without
  // arguments.
  ASSERT_TRUE(run.Output.starts_with(expected + std::string(UsageHead)));
  // Ending with the tail means that no record about x.vrsc or the device follows.
  EXPECT_TRUE(run.Output.ends_with(UsageTail));
  EXPECT_EQ(run.ExitCode, 1);
}

TEST(TallixProcess, LoneDashAtTheEndIsAnInvalidParameterString) {
  // "-MSF" stands first, so the error for the dash already comes out as a short-form record.
  const auto run = RunTallix({"-MSF", "-"});
  EXPECT_TRUE(run.Output.starts_with("367\t0\t\tinvalid parameter string\xFF\r\n"));
  EXPECT_EQ(run.ExitCode, 1);
}

TEST(TallixProcess, FileArgumentsAreSortedByExtension) {
  TScratchFolder folder;
  folder.Write("a.VRSC", "program a; begin end.");
  // The run is given no folder of its own, so "-SP" has to lead it to a.VRSC in the scratch
  // folder.
  const auto run =
      RunTallix({"-MSF", "-pP16F877A", "-fo8", "-SP" + folder.Path(), "a.VRSC", "noext", "b.txt"});
  EXPECT_NE(run.Output.find("351\t0\t \tFile exstension missing: 'noext'\xFF\r\n"), std::string::npos);
  EXPECT_NE(run.Output.find("352\t0\t \tIllegal file type: 'b.txt'\xFF\r\n"), std::string::npos);
  // No complaint quotes a.VRSC, so the upper-case extension is accepted.
  EXPECT_EQ(run.Output.find("'a.VRSC'"), std::string::npos);
  // A rejected file argument brings the usage text, and the build goes on to the device.
  EXPECT_NE(run.Output.find(UsageHead), std::string::npos);
  // 356 is the record for a missing main function; its absence shows that a.VRSC was taken as the
  // main source although the two other files were refused.
  EXPECT_EQ(run.Output.find("356\t"), std::string::npos);
  EXPECT_EQ(run.ExitCode, 1);
}

TEST(TallixProcess, MissingClockGivesWarning142) {
  TScratchFolder folder;
  folder.Write("main.vrsc", "program main; begin end.");
  // No "-fo" option is given, which brings the warning, and no "-MSF", so it is expected in the
  // long form.
  const auto run = RunTallix({"-pP16F877A", "-SP" + folder.Path(), "main.vrsc"});
  EXPECT_TRUE(run.Output.starts_with(
      "warning[1500](, Line: 0, Column: 0): Bad or missing fosc parameter. Default value 8MHz used\r\r\n"))
      << run.Output;
  EXPECT_EQ(run.ExitCode, 0);  // a warning: the program is still built
}

TEST(TallixProcess, MissingFilesAndMainFile) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Expected;
  };
  // None of these runs gives "-fo8", yet the exact comparison leaves no room for the clock
  // warning, so each error has to end its run before that point.
  const TCase cases[] = {
      {{"-MSF", "-pP16F877A"}, "364\t0\t\tno files specifed\xFF\r\n"},
      {{"-MSF", "-pP16F877A", "lib.vlb"}, "356\t0\t\tmain function is not defined\xFF\r\n"},
      {{"-MSF", "-pP16F877A", "absent.vrsc"}, "340\t0\t \tFile 'absent.vrsc' not found\xFF\r\n"},
  };
  for (const TCase& c : cases) {
    // The last argument labels a failure; back() needs every case to have at least one.
    SCOPED_TRACE(c.Args.back());
    const auto run = RunTallix(c.Args);
    EXPECT_EQ(run.Output, c.Expected);
    EXPECT_EQ(run.ExitCode, 1);
  }
}

// The main source is found as named, relative to the current folder or absolute, and "-SP ."
// names the current folder.
TEST(TallixProcess, MainSourceAndFoldersAsNamedOnTheCommandLine) {
  TScratchFolder folder;
  folder.Write("main.vrsc", "program main; begin end.");
  // These library units declare nothing, so they add no names of their own to the program.
  for (const char* library : {"__Lib_System", "__Lib_Math", "__Lib_MathDouble"})
    folder.Write(std::string(library) + ".vrsc",
                 std::string("unit ") + library + ";\nimplementation\nend.\n");
  struct TCase {
    const char* Name;
    std::vector<std::string> Args;
  };
  // The absolute case joins the names directly, which relies on Path() ending in a separator. The
  // last case passes "-SP" and its folder as two arguments.
  const TCase cases[] = {
      {"relative", {"-MSF", "-pP16F877A", "-fo8", "main.vrsc"}},
      {"absolute", {"-MSF", "-pP16F877A", "-fo8", folder.Path() + "main.vrsc"}},
      {"current folder", {"-MSF", "-pP16F877A", "-fo8", "-SP", ".", "main.vrsc"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The second argument makes the scratch folder the current one, which the relative name and
    // "." depend on.
    const auto run = RunTallix(c.Args, folder.Path());
    // The record must carry the full path in all three cases, however the source was named.
    EXPECT_NE(run.Output.find("\t" + folder.Path() + "main.vrsc\tCompilation Started"), std::string::npos)
        << run.Output;
    EXPECT_EQ(run.Output.find("356\t"), std::string::npos);
    EXPECT_EQ(run.Output.find("1501\t"), std::string::npos);
  }
}

// With neither a project file nor -N, a program links with the device's system libraries and its
// outputs take the main file's name.
TEST(TallixProcess, ProgramWithoutProjectLinksToHexBesideIt) {
  TScratchFolder folder;
  folder.Write("main.vrsc", "program main;\nvar total: word;\nbegin\n  total := total + 3;\nend.\n");
  for (const char* device : {"P16F887", "P16F1825", "P18F4520"}) {
    SCOPED_TRACE(device);
    // Without this, the hex file of the previous device would satisfy the check below. Removing a
    // file that is not there, as in the first round, is no error.
    std::filesystem::remove(folder.Path() + "main.hex");
    const auto run = RunTallix({"-MSF", std::string("-p") + device, "-fo8", "main.vrsc"}, folder.Path());
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    // 141 is the record of a completed build.
    EXPECT_NE(run.Output.find("141\t"), std::string::npos) << run.Output;
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "main.hex"));
  }
}

// A build that fails before the link leaves none of the previous build's outputs.
TEST(TallixProcess, FailedBuildRemovesThePreviousOutputs) {
  struct TCase {
    const char* What;
    std::vector<std::string> Args;
  };
  const TCase cases[] = {
      {"compile error", {"-MSF", "-pP16F887", "-fo8", "-DBG", "-GC", "main.vrsc"}},
      {"unknown device", {"-MSF", "-pP16F999", "-fo8", "-DBG", "-GC", "main.vrsc"}},
  };
  const char* outputs[] = {"main.hex", "main.lst", "main.dbg", "main.dlt"};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // A new folder for each case keeps the outputs of one case from being seen in the next.
    TScratchFolder folder;
    folder.Write("main.vrsc", "program main;\nvar total: word;\nbegin\n  total := total + 3;\nend.\n");
    const auto good = RunTallix({"-MSF", "-pP16F887", "-fo8", "-DBG", "-GC", "main.vrsc"}, folder.Path());
    ASSERT_EQ(good.ExitCode, 0) << good.Output;
    // The outputs must exist first; otherwise their absence after the failed build would prove
    // nothing.
    for (const char* file : outputs) ASSERT_TRUE(std::filesystem::exists(folder.Path() + file)) << file;
    // The new text drops the declaration of total, so the assignment cannot compile. In the other
    // case the source stays valid and the device name alone makes the build fail.
    if (std::string(c.What) == "compile error") folder.Write("main.vrsc", "program main;\nbegin\n  total := 1;\nend.\n");
    const auto bad = RunTallix(c.Args, folder.Path());
    EXPECT_NE(bad.ExitCode, 0) << bad.Output;
    for (const char* file : outputs) EXPECT_FALSE(std::filesystem::exists(folder.Path() + file)) << file;
  }
}

// A device name becomes part of file names: anything but letters, digits and "_" is refused.
TEST(TallixProcess, DeviceNamesNeverReachAPath) {
  TScratchFolder folder;
  folder.Write("src/main.vrsc", "program main; begin end.");
  folder.Write("x/Y.vrsc", "unit Y; implementation end.");
  // Started in src, "../x/Y" would lead to the folder x beside it, where a compilable Y.vrsc is
  // waiting.
  const auto run = RunTallix({"-MSF", "-p../x/Y", "-fo8", "main.vrsc"}, folder.Path() + "src");
  EXPECT_EQ(run.Output, "340\t0\t \tFile '../x/Y.vdev' not found\xFF\r\n");
  EXPECT_EQ(run.ExitCode, 1);
  // A library here would mean that the device name had been followed to Y.vrsc and the unit built.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "x/Y.vlb"));
}

// A build that does not get through prints no message 141 and ends with exit code 1.
TEST(TallixProcess, FailedBuildEndsWithExitCode1) {
  TScratchFolder folder;
  // The assignment has no expression, so the build stops at the compile although device, clock and
  // file are all valid.
  folder.Write("main.vrsc", "program main; begin x := ; end.");
  const auto run = RunTallix({"-MSF", "-pP16F877A", "-fo8", "-SP" + folder.Path(), "main.vrsc"});
  EXPECT_EQ(run.Output.find("141\t"), std::string::npos) << run.Output;
  EXPECT_EQ(run.ExitCode, 1);
}

}  // namespace
}  // namespace vel
