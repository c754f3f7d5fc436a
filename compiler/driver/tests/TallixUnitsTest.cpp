// Projects of several units built by tallix: units built on demand, rebuilds, cycles and failures.
// tallix runs from a program folder of its own, so that rebuilding the definition and run-time
// libraries touches no other test's files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compiler/linker/tests/TallixProject.h"
#include "platform/Text.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;
using testing::TallixRecords;
using testing::TProgramFolder;
using testing::TScratchFolder;
using testing::TTallixRecord;
using testing::TTallixRun;

class TallixUnits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Bin = std::make_unique<TProgramFolder>(std::vector<std::string>{"P16F877A"});
  }
  static void TearDownTestSuite() { Bin.reset(); }

  // Main uses UnitA and UnitB, UnitB uses UnitA; the project lists UnitA as well.
  void WriteThreeUnits() {
    Project.Write("Main.vrsc",
                  "program Main;\nuses UnitA, UnitB;\nvar total: byte;\nbegin\n"
                  "  total := AddA(1) + AddB(2);\n  PORTB := total;\nend.\n");
    Project.Write("UnitA.vrsc",
                  "unit UnitA;\nfunction AddA(x: byte): byte;\nimplementation\n"
                  "function AddA(x: byte): byte;\nbegin\n  result := x + 10;\nend;\nend.\n");
    Project.Write("UnitB.vrsc",
                  "unit UnitB;\nuses UnitA;\nfunction AddB(x: byte): byte;\nimplementation\n"
                  "function AddB(x: byte): byte;\nbegin\n  result := AddA(x) + 20;\nend;\nend.\n");
    WriteProject({"Main.vrsc", "UnitA.vrsc"});
  }
  void WriteProject(const std::vector<std::string>& files, const std::string& clockHz = "8000000") {
    std::string text = "[DEVICE]\r\nName=P16F877A\r\nClock=" + clockHz +
                       "\r\n\r\n[FILES]\r\nCount=" + std::to_string(files.size()) + "\r\n";
    for (std::size_t i = 0; i < files.size(); ++i)
      text += "File" + std::to_string(i) + "=" + files[i] + "\r\n";
    Project.Write("Main.vrprj", text);
  }
  TTallixRun Build(const std::vector<std::string>& options = {}) const {
    std::vector<std::string> args{"-MSF", "-PF" + Project.Path() + "Main.vrprj"};
    args.insert(args.end(), options.begin(), options.end());
    // Run from another folder: the project's folder is found through the project file alone.
    return RunProgram(Bin->Program(), args, Bin->Path());
  }
  // The files compiled by the run, in order, from the compiler's "Compiling unit" hints.
  static std::vector<std::string> Compiled(const TTallixRun& run) {
    std::vector<std::string> files;
    for (const TTallixRecord& r : TallixRecords(run.Output))
      if (r.Number == "1015") files.push_back(r.File);
    return files;
  }
  // The same without the definition unit and the run-time libraries.
  static std::vector<std::string> ProjectUnits(const TTallixRun& run) {
    std::vector<std::string> files = Compiled(run);
    std::erase_if(files,
                  [](const std::string& f) { return f.starts_with("P16F877A") || f.starts_with("__"); });
    return files;
  }
  static bool Completed(const TTallixRun& run) { return run.Output.find("\n141\t") != std::string::npos; }
  static const TTallixRecord* Find(const std::vector<TTallixRecord>& records, const std::string& number) {
    const auto at = std::ranges::find(records, number, &TTallixRecord::Number);
    return at == records.end() ? nullptr : &*at;
  }
  // Moves a file's date an hour back, as an edit would change it.
  void Touch(const std::string& name) const {
    const fs::path path = Project.Path() + name;
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
  }
  bool Exists(const std::string& name) const { return fs::exists(Project.Path() + name); }
  std::string Read(const std::string& name) const {
    std::string bytes;
    ReadFileBytes(Project.Path() + name, bytes);
    return bytes;
  }

  static inline std::unique_ptr<TProgramFolder> Bin;
  TScratchFolder Project;
};

TEST_F(TallixUnits, ChangedUnitRebuildsItselfAndItsDependantsOnly) {
  WriteThreeUnits();
  const std::string projectText = Read("Main.vrprj");
  struct TStep {
    const char* Name;
    const char* Touched;
    std::vector<std::string> Compiled;  // after the program's own hint
  };
  const TStep steps[] = {
      {"first build", nullptr, {"UnitA.vrsc", "UnitB.vrsc"}},
      {"nothing changed", nullptr, {}},
      {"UnitB changed", "UnitB.vrsc", {"UnitB.vrsc"}},
      {"UnitA changed", "UnitA.vrsc", {"UnitA.vrsc", "UnitB.vrsc"}},
      {"nothing changed again", nullptr, {}},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    if (step.Touched) Touch(step.Touched);
    const TTallixRun run = Build();
    std::vector<std::string> expected{"Main.vrsc"};
    expected.insert(expected.end(), step.Compiled.begin(), step.Compiled.end());
    EXPECT_EQ(ProjectUnits(run), expected) << run.Output;
    EXPECT_TRUE(Completed(run)) << run.Output;
  }
  EXPECT_TRUE(Exists("Main.hex"));
  // Loading the project did not rewrite it.
  EXPECT_EQ(Read("Main.vrprj"), projectText);
}

// A unit whose code depends on the clock is rebuilt for another clock, with its dependants.
TEST_F(TallixUnits, OtherClockRebuildsOnlyTheUnitsThatUseIt) {
  WriteThreeUnits();
  Project.Write("UnitA.vrsc",
                "unit UnitA;\nfunction AddA(x: byte): byte;\nimplementation\n"
                "function AddA(x: byte): byte;\nbegin\n  result := x + Clock_MHz;\nend;\nend.\n");
  Project.Write("UnitC.vrsc", "unit UnitC;\nvar counterC: byte;\nimplementation\nend.\n");
  WriteProject({"Main.vrsc", "UnitC.vrsc"});
  ASSERT_TRUE(Completed(Build()));
  WriteProject({"Main.vrsc", "UnitC.vrsc"}, "4000000");
  const TTallixRun run = Build();
  EXPECT_EQ(ProjectUnits(run), (std::vector<std::string>{"Main.vrsc", "UnitA.vrsc", "UnitB.vrsc"}))
      << run.Output;
  EXPECT_TRUE(Completed(run)) << run.Output;
}

// -RA and -R rebuild every unit with a source, each once, the definition unit first.
TEST_F(TallixUnits, RebuildOptionsBuildEveryUnitOnce) {
  WriteThreeUnits();
  ASSERT_TRUE(Completed(Build()));
  for (const char* option : {"-RA", "-R"}) {
    SCOPED_TRACE(option);
    fs::remove(Bin->Path() + "Defs/P16F877A.vlb");
    const TTallixRun run = Build({option});
    const std::vector<std::string> expected{
        "P16F877A.vrsc", "__Lib_System.vrsc", "__Lib_Math.vrsc", "__Lib_MathDouble.vrsc",
        "Main.vrsc",     "UnitA.vrsc",        "UnitB.vrsc"};
    EXPECT_EQ(Compiled(run), expected) << run.Output;
    EXPECT_TRUE(Completed(run)) << run.Output;
  }
}

// Units reached along several paths are built once each, after the units they use; a cycle behind
// them is still found, naming its own units only.
TEST_F(TallixUnits, SharedUnitsBuildOnceAndACycleBehindThemIsFound) {
  const auto unit = [](const std::string& name, const std::string& uses) {
    return "unit " + name + ";\n" + (uses.empty() ? "" : "uses " + uses + ";\n") + "var v" + name +
           ": byte;\nimplementation\nend.\n";
  };
  Project.Write("Main.vrsc", "program Main;\nuses UnitA, UnitD;\nbegin\nend.\n");
  Project.Write("UnitA.vrsc", unit("UnitA", "UnitB, UnitC"));
  Project.Write("UnitB.vrsc", unit("UnitB", ""));
  Project.Write("UnitC.vrsc", unit("UnitC", "UnitB"));
  Project.Write("UnitD.vrsc", unit("UnitD", "UnitC, UnitB, UnitA"));
  WriteProject({"Main.vrsc"});
  const TTallixRun shared = Build();
  EXPECT_EQ(ProjectUnits(shared),
            (std::vector<std::string>{"Main.vrsc", "UnitB.vrsc", "UnitC.vrsc", "UnitA.vrsc", "UnitD.vrsc"}))
      << shared.Output;
  EXPECT_TRUE(Completed(shared)) << shared.Output;

  Project.Write("UnitB.vrsc", unit("UnitB", "UnitE"));
  Project.Write("UnitE.vrsc", unit("UnitE", "UnitF"));
  Project.Write("UnitF.vrsc", unit("UnitF", "UnitB"));
  const TTallixRun cyclic = Build();
  const std::vector<TTallixRecord> records = TallixRecords(cyclic.Output);
  const TTallixRecord* cycle = Find(records, "368");
  ASSERT_NE(cycle, nullptr) << cyclic.Output;
  EXPECT_EQ(cycle->File, "UnitF.vrsc");
  EXPECT_EQ(cycle->Text, "Recursive build of units is not allowed (\"UnitB -> UnitE -> UnitF -> UnitB\")");
  EXPECT_FALSE(Completed(cyclic)) << cyclic.Output;
}

TEST_F(TallixUnits, CycleIsError368NamingItsUnits) {
  Project.Write("Main.vrsc", "program Main;\nuses UnitA;\nbegin\nend.\n");
  Project.Write("UnitA.vrsc", "unit UnitA;\nuses UnitB;\nimplementation\nend.\n");
  Project.Write("UnitB.vrsc", "unit UnitB;\n\nuses  UnitA;\nimplementation\nend.\n");
  WriteProject({"Main.vrsc"});
  const TTallixRun run = Build();
  const auto records = TallixRecords(run.Output);
  const TTallixRecord* cycle = Find(records, "368");
  ASSERT_NE(cycle, nullptr) << run.Output;
  EXPECT_EQ(cycle->File, "UnitB.vrsc");
  EXPECT_EQ(cycle->Line, "3/7");
  EXPECT_EQ(cycle->Text, "Recursive build of units is not allowed (\"UnitA -> UnitB -> UnitA\")");
  EXPECT_FALSE(Completed(run));
  for (const char* library : {"Main.vlb", "UnitA.vlb", "UnitB.vlb"}) EXPECT_FALSE(Exists(library)) << library;
}

TEST_F(TallixUnits, MissingUnitIsError307AtItsName) {
  Project.Write("Main.vrsc", "program Main;\nuses UnitA;\nbegin\nend.\n");
  Project.Write("UnitA.vrsc", "unit UnitA;\nuses Gone;\nimplementation\nend.\n");
  WriteProject({"Main.vrsc"});
  const TTallixRun run = Build();
  const auto records = TallixRecords(run.Output);
  const TTallixRecord* missing = Find(records, "307");
  ASSERT_NE(missing, nullptr) << run.Output;
  EXPECT_EQ(missing->File, "UnitA.vrsc");
  EXPECT_EQ(missing->Line, "2/6");
  EXPECT_EQ(missing->Text, "File \"Gone.vrsc\" not found");
  EXPECT_FALSE(Completed(run));
}

// A unit whose library cannot be written fails the build; nothing reports success.
TEST_F(TallixUnits, UnwritableLibraryFailsTheBuild) {
  WriteThreeUnits();
  fs::create_directory(Project.Path() + "UnitB.vlb");
  const TTallixRun run = Build();
  const auto records = TallixRecords(run.Output);
  const TTallixRecord* error = Find(records, "355");
  ASSERT_NE(error, nullptr) << run.Output;
  EXPECT_EQ(error->File, "UnitB.vrsc");
  EXPECT_EQ(error->Text, "File \"" + Project.Path() + "UnitB.vlb\" is not accessible");
  EXPECT_EQ(run.Output.find(Project.Path() + "Main.vrsc\tCompiled Successfully"), std::string::npos)
      << run.Output;
  EXPECT_FALSE(Completed(run));
  EXPECT_FALSE(Exists("Main.vlb"));
}

}  // namespace
}  // namespace vel
