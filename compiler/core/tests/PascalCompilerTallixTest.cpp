// Whole programs compiled by the tallix program: the compiler reports no error of its own; what
// the code generator cannot translate yet it reports itself.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TallixRun.h"

namespace vel {
namespace {

using testing::RunTallix;
using testing::TScratchFolder;

// The records of the compiler's errors in tallix's short-form output, one a line, without those
// of code generator handlers still missing. The link that follows the compilation (against empty
// run-time libraries) is not counted.
std::string CompilerErrors(const std::string& output, const std::string& file) {
  std::string errors;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\xFF', start);
    if (end == std::string::npos) end = output.size();
    const std::string record = output.substr(start, end - start);
    start = end + 3;  // 0xFF CR LF
    if (record.find("\tAll files Compiled in ") != std::string::npos) break;
    const bool error = record.size() > 4 && record[0] == '3' && record[3] == '\t';
    if (error && record.find("\t" + file + "\t") != std::string::npos &&
        record.find("\tInternal error: \"no ") == std::string::npos)
      errors += record + "\n";
  }
  return errors;
}

TEST(PascalCompilerTallix, WholeProgramsCompile) {
  const char* programs[] = {"routines", "loops", "cases", "nested", "params"};
  for (const char* name : programs) {
    SCOPED_TRACE(name);
    TScratchFolder folder;
    const std::string file = std::string(name) + ".vrsc";
    folder.Write(file, testing::ReadFileText(std::string(VEL_SOURCE_DIR) + "/tests/fixtures/mir/" + file));
    // The device's run-time libraries, empty: built from source by the run.
    for (const char* library : {"__Lib_System", "__Lib_Math", "__Lib_MathDouble"})
      folder.Write(std::string(library) + ".vrsc",
                   std::string("unit ") + library + ";\nimplementation\nend.\n");
    const auto run = RunTallix({"-MSF", "-pP16F877A", "-fo8", "-SP" + folder.Path(), file}, folder.Path());
    EXPECT_EQ(CompilerErrors(run.Output, file), "") << run.Output;
    const bool compiled = run.Output.find("\tCompiled Successfully") != std::string::npos;
    const bool handlersMissing = run.Output.find("\tInternal error: \"no ") != std::string::npos;
    EXPECT_TRUE(compiled || handlersMissing) << run.Output;
    EXPECT_NE(run.Output.find("\t" + folder.Path() + file + "\tCompilation Started"), std::string::npos)
        << run.Output;
  }
}

}  // namespace
}  // namespace vel
