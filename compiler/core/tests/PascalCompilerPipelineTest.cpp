// Compiles small sources with tallix and checks the compiler's records and libraries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/frontend/library/VLBFile.h"
#include "platform/FileDates.h"
#include "platform/FileNames.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

using testing::RunTallix;
using testing::TScratchFolder;
using testing::TTallixRun;

// One record of tallix's information form: number, line "/" column, file and text.
struct TRecord {
  std::string Number;
  std::string Position;
  std::string File;
  std::string Text;
};

// Splits the output at each terminator, the byte 0xFF followed by CR and LF, and then splits the
// piece before it at its tabs. Text after the last terminator is ignored, and a piece that does
// not have exactly four fields is dropped, so other output can't shift the fields of a record.
std::vector<TRecord> Records(const std::string& output) {
  std::vector<TRecord> records;
  std::size_t start = 0;
  for (std::size_t end; (end = output.find("\xFF\r\n", start)) != std::string::npos; start = end + 3) {
    std::vector<std::string> fields;
    std::size_t from = start;
    // A tab that belongs to a later record lies beyond end, and a failed search gives npos, which
    // is larger than end too, so both stop the loop.
    for (std::size_t tab; (tab = output.find('\t', from)) < end; from = tab + 1)
      fields.push_back(output.substr(from, tab - from));
    fields.push_back(output.substr(from, end - from));
    if (fields.size() == 4) records.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return records;
}

// The compiler's records of one file, in order, as "number line/column text".
std::vector<std::string> RecordsOf(const std::string& output, const std::string& file) {
  std::vector<std::string> lines;
  for (const TRecord& r : Records(output))
    if (r.File == file) lines.push_back(r.Number + " " + r.Position + " " + r.Text);
  return lines;
}

// Builds for a P16F877A with empty run-time libraries, built from source by the run.
TTallixRun Build(const TScratchFolder& folder, const std::string& mainFile) {
  // The three libraries must be in the folder before the run starts, because the run builds them
  // from these sources. Tests write their own files first and then call this function.
  for (const std::string library : {"__Lib_System", "__Lib_Math", "__Lib_MathDouble"})
    folder.Write(library + ".vrsc", "unit " + library + ";\nimplementation\nend.\n");
  return RunTallix({"-MSF", "-pP16F877A", "-fo8", "-SP" + folder.Path(), mainFile}, folder.Path());
}

// Lib1 has no library yet, so the run has to compile it while building main. The test first checks
// the two records about Lib1.vrsc and then loads the written library to check its general
// information and symbols.
TEST(PascalCompilerPipeline, UsedUnitIsCompiledIntoItsLibrary) {
  TScratchFolder folder;
  folder.Write("main.vrsc", "program main;\nuses Lib1;\nbegin\nend.\n");
  folder.Write(
      "Lib1.vrsc",
      "unit Lib1;\nconst Limit = 10;\nvar counter: byte;\nimplementation\nvar hidden: word;\nend.\n");
  const TTallixRun run = Build(folder, "main.vrsc");
  const std::vector<std::string> records = RecordsOf(run.Output, "Lib1.vrsc");
  ASSERT_EQ(records.size(), 2u) << run.Output;
  EXPECT_EQ(records[0], "1015 1/1 Hint: Compiling unit \"" + folder.Path() + "Lib1.vrsc\"");
  // The position of this record is left out of the comparison: the first five characters are the
  // number and a space, and the search from index 5 finds the space after the position, where the
  // text starts.
  EXPECT_EQ(records[1].substr(0, 5), "1010 ");
  EXPECT_EQ(records[1].substr(records[1].find(' ', 5)), " Hint: Unit \"Lib1.vrsc\" has been recompiled");

  TVLBFile library;
  ASSERT_EQ(library.LoadFromFile(folder.Path() + "Lib1.vlb", TVlbLoadMode::All), 0);
  EXPECT_EQ(library.LoadedVersion, VlbFormatVersion);
  std::vector<int> kinds;
  for (const auto& info : library.GeneralInfos) kinds.push_back(info->Kind);
  // The checks below index by place in the list, not by kind: index 4 holds kind 5 and index 5
  // holds kind 8. A change to this order must be carried into them.
  ASSERT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 5, 8}));
  EXPECT_EQ(library.GeneralInfos[0]->Text, "P16F877A");
  EXPECT_EQ(library.GeneralInfos[1]->Text, "Lib1.vrsc");
  // The library keeps the file date of the source it was built from.
  EXPECT_EQ(library.GeneralInfos[2]->Value, FileAge(folder.Path() + "Lib1.vrsc"));
  EXPECT_EQ(library.GeneralInfos[3]->Value, 0);
  EXPECT_EQ(library.GeneralInfos[3]->Text, "zzz");
  EXPECT_EQ(library.GeneralInfos[4]->Value, 0);  // libraries not unallocated
  EXPECT_EQ(library.GeneralInfos[5]->Value, 0);  // not an in-circuit-debugger build
  bool counter = false, hidden = false;
  for (const auto& symbol : library.Symbols) {
    counter |= symbol->Name == "counter";
    hidden |= symbol->Name == "hidden";
  }
  EXPECT_TRUE(counter);
  // A variable declared after implementation is stored in the library as well as the interface
  // ones.
  EXPECT_TRUE(hidden);
}

// Two spaces after uses put the name in column 7, so the expected position shows that the error
// points at the name and not at the keyword. No library may be left after the error.
TEST(PascalCompilerPipeline, ModuleUsingItselfIsError322) {
  TScratchFolder folder;
  folder.Write("main.vrsc", "program main;\nuses  main;\nbegin\nend.\n");
  const TTallixRun run = Build(folder, "main.vrsc");
  const std::vector<std::string> records = RecordsOf(run.Output, "main.vrsc");
  ASSERT_GE(records.size(), 2u) << run.Output;
  EXPECT_EQ(records[1], "322 2/7 Unit cannot recursively use itself");
  EXPECT_FALSE(FileExists(folder.Path() + "main.vlb"));
}

// A used unit that uses itself closes a cycle before it is compiled.
TEST(PascalCompilerPipeline, UsedUnitUsingItselfIsError368) {
  TScratchFolder folder;
  folder.Write("main.vrsc", "program main;\nuses Loop1;\nbegin\nend.\n");
  folder.Write("Loop1.vrsc", "unit Loop1;\nuses Loop1;\nimplementation\nend.\n");
  const TTallixRun run = Build(folder, "main.vrsc");
  const std::vector<std::string> records = RecordsOf(run.Output, "Loop1.vrsc");
  // A single record means that no "Compiling unit" hint came for Loop1: the cycle was found before
  // its compilation began.
  ASSERT_EQ(records.size(), 1u) << run.Output;
  EXPECT_EQ(records[0], "368 2/6 Recursive build of units is not allowed (\"Loop1 -> Loop1\")");
  EXPECT_FALSE(FileExists(folder.Path() + "Loop1.vlb"));
  EXPECT_FALSE(FileExists(folder.Path() + "main.vlb"));
}

TEST(PascalCompilerPipeline, ErrorsCarryTheirLineAndColumn) {
  struct TCase {
    std::string_view Source;
    std::string_view Record;
  };
  constexpr TCase cases[] = {
      {"program main;\nvar x: byte;\nvar  x: byte;\nbegin\nend.\n",
       "314 3/6 Identifier \"x\" has been already declared in \"main.vrsc\""},
      {"program main;\nvar x: byte;\nbegin\n  y := 1;\nend.\n", "303 4/3 Identifier \"y\" was not declared"},
      {"program main;\nvar big: array[0..65535] of byte;\nbegin\nend.\n",
       "369 2/5 Object must be smaller than 64kb in size: \"big\""},
      {"program main\nbegin\nend.\n", "304 2/1 Syntax error: Expected \";\" but \"begin\" found"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    // Each case gets a folder of its own, so a main.vlb from another case can't affect the check
    // for a missing library.
    TScratchFolder folder;
    folder.Write("main.vrsc", std::string(c.Source));
    const TTallixRun run = Build(folder, "main.vrsc");
    const std::vector<std::string> records = RecordsOf(run.Output, "main.vrsc");
    ASSERT_GE(records.size(), 2u) << run.Output;
    EXPECT_EQ(records[1], c.Record);
    EXPECT_FALSE(FileExists(folder.Path() + "main.vlb"));
  }
}

}  // namespace
}  // namespace vel
