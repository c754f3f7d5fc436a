// Projects built by tallix that the linker refuses, each with its numbered error and no HEX file.
#include <gtest/gtest.h>

#include "compiler/linker/tests/TallixProject.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {
namespace {

using testing::TTallixProject;

// main -> P1 -> ... -> Pn, each routine storing its number.
// A procedure of about 3500 words: more than a PIC16 page.
std::string BigRoutine() {
  std::string text = "program prog;\nvar total: word;\nprocedure Big;\nbegin\n";
  // The constants run from 300 (i = 0) to 5193 (i = 699). They are all above 255, so both bytes of
  // the word take part in each addition, and no two statements are alike.
  for (int i = 0; i < 700; ++i) text += "  total := total + " + IntToStr(300 + 7 * i) + ";\n";
  return text + "end;\nbegin\n  Big;\nend.\n";
}

// Builds a program whose calls nest `length` deep. The routines are written from the last down to
// P1, so each callee is declared before its caller: Chain(2) gives P2, then P1, which stores 1 and
// calls P2. The last routine calls nothing.
std::string Chain(int length) {
  std::string text = "program prog;\nvar g: byte;\n";
  for (int i = length; i >= 1; --i)
    text += "procedure P" + IntToStr(i) + ";\nbegin\n  g := " + IntToStr(i) + ";\n" +
            (i < length ? "  P" + IntToStr(i + 1) + ";\n" : "") + "end;\n";
  // Main's own call of P1 takes a stack level too: inside P8 of Chain(8), eight return addresses
  // are pending.
  return text + "begin\n  P1;\nend.\n";
}

TEST(LinkTallix, ProgramsTheLinkerRefuses) {
  struct TCase {
    const char* Name;
    std::string Source;
    std::vector<std::string> Errors;  // none: the program links
  };
  const TCase cases[] = {
      {"eight nested calls fit eight stack levels", Chain(8), {}},
      {"nine do not", Chain(9), {"433 Not enough RAM for call stack"}},
      {"recursion",
       "program prog;\nvar g: byte;\nprocedure Again;\nbegin\n  g := 1;\n  Again;\nend;\nbegin\n  "
       "Again;\nend.\n",
       {"364 Recursion or cross-calling of 'Again'"}},
      {"parameter shared with the interrupt",
       "program prog;\nvar g: byte;\nprocedure Put(v: byte);\nbegin\n  g := v;\nend;\nprocedure "
       "interrupt;\nbegin\n"
       "  Put(1);\nend;\nbegin\n  Put(2);\nend.\n",
       {"365 Reentrancy is not allowed: function 'Put' called from two threads"}},
      {"unresolved extern", "program prog;\nprocedure Missing; external;\nbegin\n  Missing;\nend.\n",
       {"360 Unresolved extern 'Missing'"}},
      {"a routine larger than a page",
       BigRoutine(),
       {"342 There is not enough ROM space ", "304 function size exceeds page boundaries [Big]"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTallixProject project("P16F877A", "prog", c.Source);
    const testing::TTallixRun run = project.Build();
    const std::vector<std::string> messages = TTallixProject::LinkMessages(run);
    // The whole list is compared, so an extra message fails as well, and for the oversized routine
    // 342 must come before 304.
    EXPECT_EQ(messages, c.Errors) << run.Output;
    // A HEX file must exist exactly when no error is expected; a refused program that still leaves
    // one fails here.
    EXPECT_EQ(FileExists(project.HexFile()), c.Errors.empty());
  }
}

// PIC16 data pointers have eight bits: a heap the allocator can only place above 0xFF (bank 0
// holds 96 bytes, less the working registers) is refused rather than left without blocks.
TEST(LinkTallix, Pic16HeapMustLieBelow0x100) {
  struct TCase {
    int Heap;
    std::vector<std::string> Errors;  // none: the program links
  };
  const TCase cases[] = {
      {48, {}},
      {96, {"304 The heap (96 bytes) is reached indirectly and must lie below address 0x100"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Heap);
    TTallixProject project(
        "P16F877A", "prog",
        "program prog;\nvar block: ^byte;\nbegin\n  HeapInit;\n  GetMem(block, 8);\n  block^ := 1;\nend.\n");
    // The size is passed as text in an argument of its own after the switch.
    const testing::TTallixRun run = project.Build({"-HEAP", IntToStr(c.Heap)});
    EXPECT_EQ(TTallixProject::LinkMessages(run), c.Errors) << run.Output;
    EXPECT_EQ(FileExists(project.HexFile()), c.Errors.empty());
  }
}

TEST(LinkTallix, NameDefinedByTwoUnitsIsError355) {
  TTallixProject project("P16F877A", "prog", "program prog;\nuses ua, ub;\nbegin\n  SetA;\n  SetB;\nend.\n");
  // File name and routine name both come from the letter: "a" gives ua.vrsc with SetA. As the
  // routines differ, h is the one name the two units both define.
  for (const std::string unit : {"a", "b"}) {
    const std::string routine = "Set" + UpperCase(unit);
    project.Write("u" + unit + ".vrsc", "unit u" + unit + ";\nvar h: byte;\nprocedure " + routine +
                                            ";\nimplementation\nprocedure " + routine +
                                            ";\nbegin\n  h := 1;\nend;\nend.\n");
  }
  // Both unit files must be on disk by now, since the program's uses clause names them. ua stands
  // first there, and the expected text reports ub's h as the second definition.
  const testing::TTallixRun run = project.Build();
  EXPECT_EQ(TTallixProject::LinkMessages(run),
            std::vector<std::string>{"355 Redefinition of 'h [ub.vrsc] '. 'h' already defined in 'ua.vrsc'"})
      << run.Output;
  EXPECT_FALSE(FileExists(project.HexFile()));
}

}  // namespace
}  // namespace vel
