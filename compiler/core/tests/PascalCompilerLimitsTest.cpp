// Values past what a declaration or the device can hold, and the messages that report them: one
// record per fault, each naming the value or at most the start of a long token.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "compiler/core/tests/CompilerTestSupport.h"

namespace vel {
namespace {

using testing::TCompileRun;

// One source text and what compiling it must report. An empty Errors means that no error at all is
// allowed. The default Absent is a control character that the messages do not contain, so that
// check passes unless a case sets its own text.
struct TCase {
  const char* Name;
  const char* Device;
  std::string Source;
  std::string Errors;           // the first compiler errors, one a line; the parse stops after them
  std::string Absent = "\x01";  // a text no record may hold
};

void RunCases(std::span<const TCase> cases) {
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets its own run, so errors cannot carry over from the previous one.
    TCompileRun<> run(c.Device);
    run.Compile(c.Source);
    const std::string errors = run.CompileErrors();
    // Cutting to the expected length makes this a prefix comparison, so later errors are
    // tolerated. An empty expectation would match everything, hence the separate check below.
    EXPECT_EQ(errors.substr(0, c.Errors.size()), c.Errors);
    if (c.Errors.empty()) {
      EXPECT_EQ(errors, "");
    }
    // The search covers all reported errors, including those beyond the compared prefix, which is
    // how follow-up messages are caught.
    EXPECT_EQ(errors.find(c.Absent), std::string::npos) << errors;
  }
}

TEST(PascalCompilerLimits, StringDimensionsAreCheckedBeforeNarrowing) {
  // The echoed 4294967295 shows that the length is tested at full width; as a signed 32-bit number
  // it would be -1. A length of 65535 passes that test, but the terminator makes it 65536 bytes,
  // so 369 is reported at the variable instead of at the number.
  const TCase cases[] = {
      {"2^31 - 1", "P16F877A", "program p;\nvar s: string[2147483647];\nbegin\nend.\n",
       "305 2/15 Argument is out of range \"2147483647\"\n"},
      {"2^32 - 1", "P16F877A", "program p;\nvar s: string[4294967295];\nbegin\nend.\n",
       "305 2/15 Argument is out of range \"4294967295\"\n"},
      {"64 KB with its terminator", "P16F877A", "program p;\nvar s: string[65535];\nbegin\nend.\n",
       "369 2/5 Object must be smaller than 64kb in size: \"s\"\n"},
      {"short", "P18F4520", "program p;\nvar s: string[20];\nbegin\n  s := 'ab';\nend.\n", ""},
  };
  RunCases(cases);
}

TEST(PascalCompilerLimits, LocalObjectsOf64KbAreRefusedLikeGlobals) {
  // Indices 0 to 65535 take 65536 bytes. Both names in the shared declaration get a record at
  // their own column, 5 and 10.
  const TCase cases[] = {
      {"local array", "P16F877A",
       "program p;\nprocedure q;\nvar big, other: array[0..65535] of byte;\nbegin\nend;\nbegin\n  q;\nend.\n",
       "369 3/5 Object must be smaller than 64kb in size: \"big\"\n"
       "369 3/10 Object must be smaller than 64kb in size: \"other\"\n"},
      {"just below", "P18F4520",
       "program p;\nprocedure q;\nvar v: array[0..99] of byte;\nbegin\n  v[1] := 2;\nend;\nbegin\n  "
       "q;\nend.\n",
       ""},
  };
  RunCases(cases);
}

TEST(PascalCompilerLimits, AddressesAreCheckedAgainstTheDevice) {
  // The bounds are exclusive: $200 is 512, the first address after four banks of 128 bytes, while
  // $1A0 is 416 and fits. Likewise $2000 is 8192, one past the last program word, while $1000 is
  // accepted.
  const TCase cases[] = {
      {"absolute past the data space", "P16F877A",
       "program p;\nvar v: byte; absolute $FFFFFFFF;\nbegin\n  v := 1;\nend.\n",
       "305 2/23 Argument is out of range \"4294967295\"\n"},
      {"absolute past the last bank", "P16F877A",
       "program p;\nvar v: byte; absolute $200;\nbegin\n  v := 1;\nend.\n",
       "305 2/23 Argument is out of range \"512\"\n"},
      {"absolute in the last bank", "P16F877A",
       "program p;\nvar v: byte; absolute $1A0;\nbegin\n  v := 1;\nend.\n", ""},
      {"PIC18 register space", "P18F4520",
       "program p;\nvar v: byte; absolute $F80;\nbegin\n  v := 1;\nend.\n", ""},
      {"routine org past the program memory", "P16F877A",
       "program p;\nprocedure q; org $7FFFFFFF;\nbegin\nend;\nbegin\n  q;\nend.\n",
       "305 2/18 Argument is out of range \"2147483647\"\n", "\"begin\" but \"begin\""},
      {"main org past the program memory", "P16F877A", "program p;\nbegin org $2000;\nend.\n",
       "305 2/11 Argument is out of range \"8192\"\n"},
      {"main org in the program memory", "P16F877A", "program p;\nbegin org $1000;\nend.\n", ""},
  };
  RunCases(cases);
}

TEST(PascalCompilerLimits, MessagesEchoTheStartOfALongToken) {
  const std::string name(100000, 'a');
  TCompileRun<> run;
  run.Compile("program p;\nvar b: byte;\nbegin\n  b := " + name + ";\nend.\n");
  // Exactly 60 characters of the name are kept before the dots, and comparing the whole text also
  // rules out a second record.
  EXPECT_EQ(run.CompileErrors(), "303 4/8 Identifier \"" + std::string(60, 'a') + "...\" was not declared\n");
}

TEST(PascalCompilerLimits, OneRecordPerFault) {
  const TCase cases[] = {
      {"preprocessor error", "P16F877A", "program p;\n{$IFDEF X}\nbegin\nend.\n",
       "332 5/1 Preprocessor Error: \"(Line: 5): $ENDIF expected\"\n", "program"},
      {"pointer to itself", "P16F877A", "program p;\ntype t = ^t;\nbegin\nend.\n",
       "337 2/11 Unknown type \"t\"\n", "Unknown type \"\""},
      {"routine heading", "P16F877A",
       "program p;\nprocedure q; org $7FFFFFFF;\nvar b: byte;\nbegin\nend;\nbegin\n  q;\nend.\n",
       "305 2/18 Argument is out of range \"2147483647\"\n", "missing implementation"},
  };
  RunCases(cases);
}

}  // namespace
}  // namespace vel
