// The COFF file of tallix-built programs, read back by gputils' gpvo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "compiler/linker/COFFWriterPIC.h"
#include "compiler/linker/tests/TallixProject.h"
#include "platform/Text.h"

namespace vel {
namespace {

using testing::TTallixProject;

// Globals of simple, array and record types, a routine with a local and a parameter, and names
// of 7 and 8 characters (kept in the entry, kept in the string table).
constexpr const char* Program =
    "program prog;\n"
    "type TPair = record\n  lo, hi: byte;\nend;\n"
    "var\n  counter: byte;\n  total16: word;\n  longname: word;\n  table: array[4] of byte;\n"
    "  pair: TPair;\n"
    "procedure AddTo(step: byte);\nvar doubled: byte;\nbegin\n  doubled := step + step;\n"
    "  total16 := total16 + doubled;\nend;\n"
    "begin\n  counter := 3;\n  table[1] := counter;\n  pair.hi := 4;\n  longname := 9;\n  "
    "AddTo(counter);\nend.\n";

testing::TTallixRun BuildWith(const TTallixProject& project, const std::vector<std::string>& options) {
  std::vector<std::string> args{"-MSF", "-SP" + project.Folder(), "-PF" + project.ProjectFile()};
  args.insert(args.end(), options.begin(), options.end());
  return testing::RunTallix(args);
}

TEST(LinkCoff, GpvoReadsTheFileAndNamesTheProcessor) {
  struct TCase {
    const char* Device;
    const char* Processor;  // as gpvo prints it
  };
  for (const TCase& c : {TCase{"P16F887", "16f887"}, TCase{"P18F4620", "18f4620"}}) {
    SCOPED_TRACE(c.Device);
    TTallixProject project(c.Device, "prog", Program);
    const testing::TTallixRun run = BuildWith(project, {"-DBG", "-GC"});
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_THAT(run.Output, ::testing::HasSubstr("COFF file successfully generated"));
    const std::string cof = project.Folder() + "prog.cof";
    ASSERT_TRUE(FileExists(cof));
    const testing::TTallixRun gpvo = testing::RunProgram("/usr/bin/gpvo", {cof});
    ASSERT_EQ(gpvo.ExitCode, 0) << gpvo.Output;
    EXPECT_THAT(gpvo.Output, ::testing::ContainsRegex(std::string("Processor Type +") + c.Processor));
    EXPECT_THAT(gpvo.Output, ::testing::ContainsRegex("\\.text0"));
    // Variables lie in the data sections, routines in the text sections.
    EXPECT_THAT(gpvo.Output, ::testing::ContainsRegex("counter +\\.data0"));
    EXPECT_THAT(gpvo.Output, ::testing::ContainsRegex("AddTo +\\.text"));
    for (const char* name :
         {"counter", "total16", "longname", "table", "pair", "AddTo", "doubled", "step", "prog.vrsc"})
      EXPECT_THAT(gpvo.Output, ::testing::HasSubstr(name)) << name;
  }
}

// Each ".file" entry of gpvo's symbol table: the file it names and the symbol names up to its ".eof".
std::map<std::string, std::set<std::string>> SymbolsByFile(const std::string& gpvoOutput) {
  std::map<std::string, std::set<std::string>> files;
  std::set<std::string>* current = nullptr;
  std::istringstream lines(gpvoOutput);
  bool inTable = false;
  bool fileNext = false;
  for (std::string line; std::getline(lines, line);) {
    inTable = inTable || line.starts_with("Symbol Table");
    std::istringstream words(line);
    std::string first;
    std::string second;
    words >> first >> second;
    if (!inTable) continue;
    if (fileNext && first == "file" && second == "=") {
      std::string name;
      words >> name;
      current = &files[name];
      fileNext = false;
    } else if (first.size() == 4 && std::isdigit(static_cast<unsigned char>(first[0]))) {
      fileNext = second == ".file";
      if (second == ".eof") current = nullptr;
      if (current) current->insert(second);
    }
  }
  return files;
}

// The routines and unit-level variables of a unit follow its own ".file" entry, which names the
// project's source, whatever the case the program used the unit in.
TEST(LinkCoff, EachFileListsItsOwnSymbols) {
  TTallixProject project("P16F887", "prog",
                         "program prog;\nuses COUNTING;\nvar counter: byte;\nbegin\n  counter := 3;\n"
                         "  CountBy(counter);\nend.\n");
  project.Write("Counting.vrsc",
                "unit Counting;\nvar tally: byte;\nprocedure CountBy(x: byte);\nimplementation\n"
                "procedure CountBy(x: byte);\nbegin\n  tally := tally + x;\nend;\nend.\n");
  project.Write("prog.vrprj", testing::ProjectFileText("P16F887", 8000000, {"prog.vrsc", "Counting.vrsc"}));
  const testing::TTallixRun run = BuildWith(project, {"-DBG", "-GC"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const testing::TTallixRun gpvo = testing::RunProgram("/usr/bin/gpvo", {project.Folder() + "prog.cof"});
  ASSERT_EQ(gpvo.ExitCode, 0) << gpvo.Output;
  const auto files = SymbolsByFile(gpvo.Output);
  const auto program = files.find(project.Folder() + "prog.vrsc");
  const auto unit = files.find(project.Folder() + "Counting.vrsc");
  ASSERT_NE(program, files.end()) << gpvo.Output;
  ASSERT_NE(unit, files.end()) << gpvo.Output;
  using ::testing::Contains;
  using ::testing::IsSupersetOf;
  using ::testing::Not;
  EXPECT_THAT(program->second, IsSupersetOf({"counter", "main"}));
  EXPECT_THAT(unit->second, IsSupersetOf({"tally", "CountBy", "x"}));
  for (const char* name : {"tally", "CountBy"}) EXPECT_THAT(program->second, Not(Contains(name)));
  EXPECT_THAT(unit->second, Not(Contains("counter")));
}

TEST(LinkCoff, NeedsTheDebugInformationOfTheSameBuild) {
  TTallixProject project("P16F887", "prog", Program);
  ASSERT_EQ(BuildWith(project, {"-DBG", "-GC"}).ExitCode, 0);
  const std::string cof = project.Folder() + "prog.cof";
  ASSERT_TRUE(FileExists(cof));
  // Without -DBG the old file goes and no new one is made from a stale debug file.
  const testing::TTallixRun run = BuildWith(project, {"-GC"});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_THAT(run.Output, ::testing::HasSubstr("COFF file not generated"));
  EXPECT_FALSE(FileExists(cof));
}

// A folder in the way of an output file: the link fails with an error naming the file and
// leaves no HEX file.
TEST(LinkCoff, UnwritableOutputsAreErrorsNamingThem) {
  for (const char* extension : {".cof", ".dlt"}) {
    SCOPED_TRACE(extension);
    TTallixProject project("P16F887", "prog", Program);
    const std::string blocked = project.Folder() + "prog" + extension;
    ASSERT_TRUE(std::filesystem::create_directory(blocked));
    const testing::TTallixRun run = BuildWith(project, {"-DBG", "-GC"});
    EXPECT_NE(run.ExitCode, 0) << run.Output;
    EXPECT_THAT(run.Output, ::testing::HasSubstr(blocked)) << run.Output;
    EXPECT_THAT(run.Output, ::testing::Not(::testing::HasSubstr("COFF file successfully generated")));
    EXPECT_FALSE(FileExists(project.HexFile()));
  }
}

TEST(LinkCoff, ProcessorTypes) {
  struct TCase {
    const char* Name;
    uint32_t Type;
  };
  const TCase cases[] = {
      {"P16F887", 0x887F},   {"P16F84A", 0x84AF},
      {"P16F877A", 0x877AF}, {"P16F876A", 0xF876A},
      {"P18F4620", 0x4620},  {"P18F46202", 0x4620},
      {"P18F1220", 0xA122},  {"P18LF13K22", 0xA133},
      {"P18F24J50", 0xD450}, {"P18F67J60", 0xB760},
      {"P16F1825", 0},       {"P12F675", 0},
      {"p16f887", 0},        {"", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(CoffProcessorType(c.Name), c.Type);
  }
}

}  // namespace
}  // namespace vel
