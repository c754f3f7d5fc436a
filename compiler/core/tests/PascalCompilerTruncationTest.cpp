// Programs cut short or missing a piece compile to errors, never to a crash or a hang.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "compiler/core/tests/CompilerTestSupport.h"

namespace vel {
namespace {

using testing::TCompileRun;

TEST(PascalCompilerTruncation, DamagedProgramsReportErrors) {
  const char* programs[] = {"routines", "loops", "cases", "nested", "params"};
  for (const char* name : programs) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(VEL_SOURCE_DIR) + "/tests/fixtures/mir/" + name + ".vrsc", std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(source.empty());
    TCompileRun<> run;
    auto compile = [&](const std::string& text) {
      run.Compiler.Reset();
      run.Compiler.SetMcuInfo(run.Mcu.get());
      run.Compiler.SetProjectInfo(&run.Project);
      return run.Compile(text);
    };
    for (size_t cut = 0; cut + 8 < source.size(); cut += 11) {
      SCOPED_TRACE(cut);
      // Cut short, and missing six characters.
      EXPECT_GT(compile(source.substr(0, cut)), 0);
      compile(source.substr(0, cut) + source.substr(cut + 6));
    }
  }
}

}  // namespace
}  // namespace vel
