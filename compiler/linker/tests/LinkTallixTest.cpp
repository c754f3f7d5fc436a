// Projects built by tallix that the linker refuses, each with its numbered error and no HEX file.
#include <gtest/gtest.h>

#include "compiler/linker/tests/TallixProject.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {
namespace {

using testing::TTallixProject;

// main -> P1 -> ... -> Pn, each routine storing its number.
std::string Chain(int length) {
  std::string text = "program prog;\nvar g: byte;\n";
  for (int i = length; i >= 1; --i)
    text += "procedure P" + IntToStr(i) + ";\nbegin\n  g := " + IntToStr(i) + ";\n" +
            (i < length ? "  P" + IntToStr(i + 1) + ";\n" : "") + "end;\n";
  return text + "begin\n  P1;\nend.\n";
}

TEST(LinkTallix, ProgramsTheLinkerRefuses) {
  struct TCase {
    const char* Name;
    std::string Source;
    std::string Error;  // empty: the program links
  };
  const TCase cases[] = {
      {"eight nested calls fit eight stack levels", Chain(8), ""},
      {"nine do not", Chain(9), "433 Not enough RAM for call stack"},
      {"recursion",
       "program prog;\nvar g: byte;\nprocedure Again;\nbegin\n  g := 1;\n  Again;\nend;\nbegin\n  "
       "Again;\nend.\n",
       "364 Recursion or cross-calling of 'Again'"},
      {"parameter shared with the interrupt",
       "program prog;\nvar g: byte;\nprocedure Put(v: byte);\nbegin\n  g := v;\nend;\nprocedure "
       "interrupt;\nbegin\n"
       "  Put(1);\nend;\nbegin\n  Put(2);\nend.\n",
       "365 Reentrancy is not allowed: function 'Put' called from two threads"},
      {"unresolved extern", "program prog;\nprocedure Missing; external;\nbegin\n  Missing;\nend.\n",
       "360 Unresolved extern 'Missing'"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTallixProject project("P16F877A", "prog", c.Source);
    const testing::TTallixRun run = project.Build();
    const std::vector<std::string> messages = TTallixProject::LinkMessages(run);
    if (c.Error.empty()) {
      EXPECT_TRUE(messages.empty()) << run.Output;
      EXPECT_TRUE(FileExists(project.HexFile()));
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{c.Error}) << run.Output;
      EXPECT_FALSE(FileExists(project.HexFile()));
    }
  }
}

TEST(LinkTallix, NameDefinedByTwoUnitsIsError355) {
  TTallixProject project("P16F877A", "prog", "program prog;\nuses ua, ub;\nbegin\n  SetA;\n  SetB;\nend.\n");
  for (const std::string unit : {"a", "b"}) {
    const std::string routine = "Set" + UpperCase(unit);
    project.Write("u" + unit + ".vrsc", "unit u" + unit + ";\nvar h: byte;\nprocedure " + routine +
                                            ";\nimplementation\nprocedure " + routine +
                                            ";\nbegin\n  h := 1;\nend;\nend.\n");
  }
  const testing::TTallixRun run = project.Build();
  EXPECT_EQ(TTallixProject::LinkMessages(run),
            std::vector<std::string>{"355 Redefinition of 'h [ub.vrsc] '. 'h' already defined in 'ua.vrsc'"})
      << run.Output;
  EXPECT_FALSE(FileExists(project.HexFile()));
}

}  // namespace
}  // namespace vel
