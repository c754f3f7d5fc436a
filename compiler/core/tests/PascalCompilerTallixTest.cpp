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

// The warnings of a program's conversions, one a line as "line: text".
std::string ConversionWarnings(const std::string& source) {
  TScratchFolder folder;
  folder.Write("conv.vrsc", source);
  const auto run = RunTallix({"-MSF", "-pP18F4520", "-SP" + folder.Path(), "conv.vrsc"}, folder.Path());
  std::string warnings;
  for (const char* number : {"1009", "1012", "1018"}) {
    for (std::size_t at = run.Output.find(std::string(number) + "\t"); at != std::string::npos;
         at = run.Output.find(std::string(number) + "\t", at + 1)) {
      const std::size_t end = run.Output.find('\xFF', at);
      const std::string record = run.Output.substr(at, end - at);
      const std::size_t position = record.find('\t') + 1;
      const std::size_t text = record.find('\t', record.find('\t', position) + 1) + 1;
      warnings +=
          record.substr(position, record.find('/', position) - position) + ": " + record.substr(text) + "\n";
    }
  }
  return warnings;
}

// A type cast asks for its conversion, so it warns of none, and its pointer goes on into a
// parameter of another pointer type without the warning, as the address "@" takes does. The same conversions
// without either still warn.
TEST(PascalCompilerTallix, TypeCastsAndAddressesAreNoSuspiciousConversions) {
  const std::string warnings = ConversionWarnings(
      "program conv;\n"
      "type TRec = record a, b : byte; end;\n"
      "var rec : TRec; pb : ^byte; pr : ^TRec; dw : dword; x : real; l : longint;\n"
      "procedure Fill(p : ^byte); begin p^ := 0; end;\n"
      "begin\n"
      "  pb := @rec;\n"
      "  Fill(@rec);\n"
      "  pr := ^TRec(pb);\n"
      "  pb := ^byte(pr);\n"
      "  pr := ^TRec(dw);\n"
      "  l := longint(x);\n"
      "  Fill(^byte(pr));\n"
      "  pb := pr;\n"
      "  pr := dw;\n"
      "end.\n");
  EXPECT_EQ(warnings,
            "14: Warning: Implicit typecast of integral value to pointer\n"
            "13: Warning: Suspicious pointer conversion\n");
}

}  // namespace
}  // namespace vel
