// A fixed-seed mutation run of whole builds: damaged sources, compiled libraries and project files
// must end in messages and exit code 0 or 1, never in a crash or a hang (sanitizer builds run it too).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "compiler/driver/ConsoleMessages.h"
#include "compiler/driver/TallixDriver.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

using testing::TScratchFolder;

// Binary mode keeps every byte, which compiled libraries need. A file that cannot be opened gives
// an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A few edits of the kinds that damage text and binary files alike.
std::string Mutate(std::string s, std::mt19937& rng) {
  // An index from 0 to n - 1, or 0 for n = 0, where n - 1 would wrap to the largest value.
  auto pick = [&](std::size_t n) {
    return n == 0 ? std::size_t{0} : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  static constexpr std::string_view Pieces[] = {
      ";",          "begin",           "end",       "(",  ")", "[", "'",
      "{$IFDEF X}", "999999999999",    "$FFFFFFFF", ":=", "^", ".", "=",
      "\n",         "Count=2147483647"};
  // One to four edits, each made on the result of the one before. An edit may leave the string
  // empty, so the kinds that need a character check for it again.
  const int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits; ++e) {
    switch (pick(5)) {
      case 0:
        if (!s.empty()) s[pick(s.size())] = static_cast<char>(rng());
        break;
      case 1:
        if (!s.empty()) s.erase(pick(s.size()), 1 + pick(16));
        break;
      case 2:
        // Size plus one allows the position after the last character, so a piece may also be
        // appended.
        s.insert(pick(s.size() + 1), Pieces[pick(std::size(Pieces))]);
        break;
      case 3: {  // a stretch repeated
        if (s.empty()) break;
        const std::size_t at = pick(s.size());
        // substr makes a copy first, so the string is not read while it grows. Near the end the
        // stretch is simply shorter.
        s.insert(at, s.substr(at, 1 + pick(32)));
        break;
      }
      default:
        s.resize(pick(s.size() + 1));
        break;
    }
  }
  return s;
}

// Each build gets a new driver, but Folder stays for the whole test, so files written in one turn
// are still there in the next.
class TallixMutation : public ::testing::Test {
 protected:
  void SetUp() override {
    SetConsoleSink([](std::string_view) {});
  }
  void TearDown() override { SetConsoleSink({}); }

  int Build(const std::vector<std::string>& args) {
    ResetErrorRecordPrinted();
    TTallixDriver driver;
    driver.ProgramFolder = std::string(VEL_BIN_DIR) + "/";
    return driver.Run(args);
  }

  // Puts empty units under the run-time libraries' names into Folder, which Args passes as a
  // search folder.
  void WriteRuntimeUnits() {
    for (const char* library : {"__Lib_System", "__Lib_Math", "__Lib_MathDouble"})
      Folder.Write(std::string(library) + ".vrsc",
                   std::string("unit ") + library + ";\nimplementation\nend.\n");
  }

  std::vector<std::string> Args(const std::string& main) const {
    return {"-MSF", "-pP16F877A", "-fo8", "-SP" + Folder.Path(), main};
  }

  TScratchFolder Folder;
};

TEST_F(TallixMutation, DamagedSourcesEndInMessages) {
  std::vector<std::string> sources;
  for (const char* name : {"routines", "loops", "cases", "nested", "params", "addresses"})
    sources.push_back(ReadFile(std::string(VEL_SOURCE_DIR) + "/tests/fixtures/mir/" + name + ".vrsc"));
  // Kept last on purpose: sources.back() serves as the intact util in the even turns below.
  sources.push_back(
      "unit util;\ninterface\nfunction twice(x: byte): byte;\nimplementation\n"
      "function twice(x: byte): byte;\nbegin\n  result := x + x;\nend;\nend.\n");
  WriteRuntimeUnits();
  std::mt19937 rng(20261214);
  for (int i = 0; i < 60; ++i) {
    const std::string& source = sources[static_cast<std::size_t>(i) % sources.size()];
    const std::string text = Mutate(source, rng);
    SCOPED_TRACE(text);
    // Odd turns damage the unit and leave the program whole; even turns do the reverse. With seven
    // sources, an odd number, each takes both parts: source 0 is the program in turn 0 and the
    // unit in turn 7.
    Folder.Write("util.vrsc", i % 2 ? text : sources.back());
    Folder.Write("main.vrsc", i % 2 ? "program main;\nuses util;\nbegin\nend.\n" : text);
    const int code = Build(Args("main.vrsc"));
    ASSERT_TRUE(code == 0 || code == 1);
  }
}

TEST_F(TallixMutation, DamagedLibrariesEndInMessages) {
  WriteRuntimeUnits();
  Folder.Write("util.vrsc",
               "unit util;\nvar count: byte;\nprocedure clear;\nimplementation\n"
               "procedure clear;\nbegin\n  count := 0;\nend;\nend.\n");
  Folder.Write("main.vrsc", "program main;\nuses util;\nbegin\n  clear;\n  count := 2;\nend.\n");
  // This undamaged build produces the util.vlb that is mutated below.
  Build(Args("main.vrsc"));
  const std::string library = ReadFile(Folder.Path() + "util.vlb");
  // Without this check the loop could run on an empty string and prove nothing about libraries.
  ASSERT_FALSE(library.empty());
  std::mt19937 rng(1214);
  for (int i = 0; i < 40; ++i) {
    // Each turn starts from the intact copy, so damage does not pile up and a library rebuilt by
    // the last turn does not matter.
    Folder.Write("util.vlb", Mutate(library, rng));
    // An older source keeps the damaged library in use.
    std::filesystem::last_write_time(
        Folder.Path() + "util.vrsc",
        std::filesystem::last_write_time(Folder.Path() + "util.vlb") - std::chrono::hours(1));
    const int code = Build(Args("main.vrsc"));
    ASSERT_TRUE(code == 0 || code == 1);
  }
}

TEST_F(TallixMutation, DamagedProjectFilesEndInMessages) {
  WriteRuntimeUnits();
  Folder.Write("main.vrsc", "program main;\nbegin\nend.\n");
  // The text names the device, clock and source itself, so the build below needs no options for
  // them, and damage to any of these lines reaches the driver.
  const std::string project =
      "[DEVICE]\r\nName=P16F877A\r\nClock=8000000\r\n[MEMORY_MODEL]\r\nValue=0\r\n"
      "[BUILD_TYPE]\r\nValue=0\r\n[FILES]\r\nFile0=main.vrsc\r\nCount=1\r\n"
      "[SEARCH_PATH]\r\nCount=0\r\n[OPENED_FILES]\r\nFile0=main.vrsc\r\nCount=1\r\n"
      "[EXPANDED NODES]\r\nCount=0\r\n[Useses]\r\nCount=0\r\n";
  std::mt19937 rng(730);
  for (int i = 0; i < 40; ++i) {
    const std::string text = Mutate(project, rng);
    SCOPED_TRACE(text);
    const std::string file = Folder.Write("p.vrprj", text);
    const int code = Build({"-MSF", "-PF", file});
    ASSERT_TRUE(code == 0 || code == 1);
  }
}

}  // namespace
}  // namespace vel
