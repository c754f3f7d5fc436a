/*
 * Compiles small programs and checks how statements are analysed and lowered to MIR. Error cases
 * look up a message by its number and compare its text and line, while lowering cases cut the
 * instructions of the main block out of the listing and compare them exactly. Some tests instead
 * look at the compiler's MIR items, at its error count or at the lines where a certain hint
 * appears. Expected listings contain label and temporary numbers, so a change in the order of
 * lowering shows up here even when the resulting program would do the same.
 */
#include <gtest/gtest.h>

#include "compiler/core/tests/CompilerTestSupport.h"
#include "platform/Text.h"

namespace vel {
namespace {

using testing::TCompileRun;

TEST(PascalCompilerStmt, StatementErrors) {
  struct TCase {
    const char* Name;
    const char* Source;
    int32_t Number;
    int32_t Line;
    const char* Text;
  };
  const TCase cases[] = {
      {"duplicate case label",
       "program p;\nvar b: byte;\nbegin\n  case b of\n    1: b := 2;\n    1: b := 3;\n  end;\nend.\n", 373, 6,
       "Case label must be unique."},
      {"duplicate case label in one arm",
       "program p;\nvar b: byte;\nbegin\n  case b of\n    1, 1: b := 2;\n  end;\nend.\n", 373, 5,
       "Case label must be unique."},
      {"real case label", "program p;\nvar b: byte;\nbegin\n  case b of\n    1.5: b := 2;\n  end;\nend.\n",
       304, 5, "Syntax error: Expected \"byte\" but \"real\" found"},
      {"assigning the loop variable",
       "program p;\nvar i: byte;\nbegin\n  for i := 1 to 3 do\n    i := 2;\nend.\n", 349, 5,
       "Assignment to for loop variable is not allowed"},
      {"nested loops over one variable",
       "program p;\nvar i: byte;\nbegin\n  for i := 1 to 3 do\n    for i := 1 to 2 do ;\nend.\n", 349, 5,
       "Assignment to for loop variable is not allowed"},
      {"for over a real", "program p;\nvar r: real;\nbegin\n  for r := 1 to 3 do ;\nend.\n", 304, 4,
       "Syntax error: Expected \"integral type\" but \"real\" found"},
      {"for bound out of range", "program p;\nvar i: byte;\nbegin\n  for i := 1 to 300 do ;\nend.\n", 305, 4,
       "Argument is out of range \"300\" to \"byte\""},
      {"bit 9 of a byte", "program p;\nvar b: byte;\nbegin\n  b.9 := 1;\nend.\n", 305, 4,
       "Argument is out of range \"9\""},
      {"assigning a constant", "program p;\nconst c = 5;\nbegin\n  c := 1;\nend.\n", 325, 4,
       "Constant cannot be assigned to"},
      {"with over a byte", "program p;\nvar b: byte;\nbegin\n  with b do ;\nend.\n", 371, 4,
       "With statment cannot be used with this argument \"byte\""},
      {"condition of record type",
       "program p;\ntype R = record x: byte; end;\nvar v: R;\nbegin\n  if v then ;\nend.\n", 304, 5,
       "Syntax error: Expected \"simple type or pointer\" but \"record\" found"},
      {"function without result", "program p;\nfunction F: byte;\nbegin\nend;\nbegin\nend.\n", 348, 4,
       "Return value of the function \"F\" is not defined"},
      {"parameter named result",
       "program p;\nfunction F(result: byte): byte;\nbegin\n  F := 1;\nend;\nbegin\nend.\n", 373, 2,
       "'result' can not be parameter name"},
      {"forward with another result type",
       "program p;\nfunction F: byte; forward;\nfunction F: word;\nbegin\n  F := 1;\nend;\nbegin\nend.\n",
       362, 3, "Routine prototype is different from previous declaration"},
      {"forward passing by value, then by reference",
       "program p;\nprocedure P(x: byte); forward;\nprocedure P(var x: byte);\nbegin\nend;\nbegin\nend.\n",
       362, 3, "Routine prototype is different from previous declaration"},
      {"function returning bit", "program p;\nfunction F: bit;\nbegin\nend;\nbegin\nend.\n", 365, 2,
       "Function return value cannot be of bit type"},
      {"delay of a variable", "program p;\nvar b: byte;\nbegin\n  Delay_ms(b);\nend.\n", 304, 4,
       "Syntax error: Expected \"constant expression\" but \"complex expression\" found"},
      {"negative delay", "program p;\nbegin\n  Delay_us(-1);\nend.\n", 305, 3,
       "Argument is out of range \"-1. Argument must be greater than or equal to 0.\""},
      {"org before the main begin", "program p;\norg 100;\nbegin\nend.\n", 373, 2,
       "Org for main procedure must be placed after main label"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCompileRun<> run;
    run.Compile(c.Source);
    // The lookup goes by number, so further messages from the same source do not fail the case.
    const auto* error = run.Find(c.Number);
    ASSERT_NE(error, nullptr) << run.Report();
    EXPECT_EQ(error->Text, c.Text) << run.Report();
    EXPECT_EQ(error->Line, c.Line);
    // An error of any of these sorts must keep the library from being written.
    EXPECT_FALSE(run.LibraryWritten());
  }
}

// The instructions of the main program between its begin and its exit label.
std::vector<std::string> MainBody(TCompileRun<>& run) {
  // Cuts the listing after the header of main and before its last two entries, the exit label and
  // the end. With eight entries and the header at index 3, entries 4 and 5 are returned. Main must
  // be the last routine in the listing for this to hold.
  std::vector<std::string> listing = run.Listing();
  size_t begin = 0;
  while (begin < listing.size() && listing[begin].rfind("_main:", 0) != 0) ++begin;
  // Header, exit label and end make three entries at least. When no header is found, begin equals
  // the size and the test holds as well, so an empty result can mean a missing main or an empty
  // body.
  if (listing.size() < begin + 3) return {};
  return {listing.begin() + static_cast<std::ptrdiff_t>(begin) + 1, listing.end() - 2};
}

TEST(PascalCompilerStmt, StatementsLowerToMir) {
  struct TCase {
    const char* Name;
    const char* Declarations;
    const char* Body;
    std::vector<std::string> Mir;
  };
  // In the loop, label 2 is its top, 3 its exit and 6 the end of the case, so break must jump to 3
  // and not to 6. The goto 6 after it is the normal end of the arm and stays in the listing. In
  // the last case the fields w, area and inc lie at offsets 0, 1 and 2 of v, so area becomes _v+1
  // although a function Area exists.
  const TCase cases[] = {
      {"a variable assigned to itself", "var b: byte;", "b := b;", {}},
      {"a delay of 0 emits nothing", "", "Delay_us(0);", {}},
      {"break in a case arm leaves the loop",
       "var b: byte;",
       "while b > 0 do\n  case b of\n    1: break;\n  end;",
       {"2:   (midx: 0)", "\tT1 <1> <-  0 > _b   (midx: 0)", "\tif (!T1) then goto 3   (midx: 0)",
        "8:   (midx: 0)", "\tT2 <1> <-  _b != 1   (midx: 0)", "\tif (T2) then goto 9   (midx: 0)",
        "7:   (midx: 0)", "\tgoto\t3   (midx: 0)", "\tgoto\t6   (midx: 0)", "9:   (midx: 0)",
        "6:   (midx: 0)", "\tgoto\t2   (midx: 0)", "3:   (midx: 0)"}},
      {"a constant bit", "var b: byte;", "b.3 := 1;", {"\t_b.b3 <0> <- 1   (midx: 0)"}},
      {"with fields named like routines are stored and read, not called",
       "type R = record w, area, inc: byte; end;\nvar v: R; x: byte;\n"
       "function Area(a: byte): byte;\nbegin\n  Result := a;\nend;",
       "with v do\nbegin\n  area := 5;\n  inc := area;\n  x := inc;\nend;",
       {"\t_v+1 <1> <- 5   (midx: 0)", "\t_v+2 <1> <- _v+1   (midx: 0)", "\t_x <1> <- _v+2   (midx: 0)"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCompileRun<> run;
    run.Compile(std::string("program p;\n") + c.Declarations + "\nbegin\n" + c.Body + "\nend.\n");
    EXPECT_EQ(run.CompileErrors(), "");
    // The comparison covers the order of the instructions and their label and temporary numbers.
    EXPECT_EQ(MainBody(run), c.Mir);
    EXPECT_EQ(run.Find(1022), nullptr);
  }
}

// The same source is compiled twice, once with nil and once with 0 in its place, and both must
// give the same instructions. It uses nil in an assignment and on either side of a comparison.
TEST(PascalCompilerStmt, NilIsThePointerZero) {
  const std::string source =
      "program p;\nvar pt: ^byte; b: byte;\nbegin\n  pt := nil;\n  if pt = NIL then b := 1;\n"
      "  if nil <> pt then b := 2;\nend.\n";
  TCompileRun<> withNil;
  withNil.Compile(source);
  EXPECT_EQ(withNil.CompileErrors(), "");
  TCompileRun<> withZero;
  // Both spellings in the source, nil and NIL, are replaced one after the other.
  withZero.Compile(StringReplaceAll(StringReplaceAll(source, "nil", "0"), "NIL", "0"));
  EXPECT_EQ(MainBody(withNil), MainBody(withZero));
  // Two empty bodies would be equal as well, so the body must have instructions for the comparison
  // above to mean anything. It also makes front valid on the next line.
  ASSERT_FALSE(MainBody(withNil).empty());
  EXPECT_EQ(MainBody(withNil).front().rfind("\t_pt <", 0), 0u);
}

// The message names the type of the destination, and an addition does not turn nil into a number:
// nil + 1 is still reported as nil assigned to a word.
TEST(PascalCompilerStmt, NilNeedsAPointerDestination) {
  struct TCase {
    const char* Statement;
    const char* Text;
  };
  const TCase cases[] = {
      {"b := nil;", "Incompatible types (\"nil\" to \"byte\")"},
      {"wv := nil + 1;", "Incompatible types (\"nil\" to \"word\")"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Statement);
    TCompileRun<> run;
    run.Compile(std::string("program p;\nvar b: byte; wv: word;\nbegin\n  ") + c.Statement + "\nend.\n");
    // One mistake must give one error, with no further ones following from it.
    EXPECT_EQ(run.Compiler.GetErrorCount(), 1) << run.Report();
    const auto* error = run.Find(327);
    ASSERT_NE(error, nullptr) << run.Report();
    EXPECT_EQ(error->Text, c.Text);
    EXPECT_EQ(error->Line, 4);
  }
}

// In the first source A calls B while B is still without a body. In the second the interface
// heading plays the part of the forward declaration. Neither may lead to error 356, the missing
// implementation.
TEST(PascalCompilerStmt, ForwardAndInterfaceRoutinesAreImplementedLater) {
  struct TCase {
    const char* Name;
    const char* Source;
  };
  const TCase cases[] = {
      {"forward",
       "program p;\nprocedure B; forward;\nprocedure A;\nbegin\n  B;\nend;\nprocedure B;\nbegin\nend;\n"
       "begin\n  A;\nend.\n"},
      {"interface",
       "unit u;\nfunction F: byte;\nimplementation\nfunction F: byte;\nbegin\n  F := 1;\n"
       "end;\nend.\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCompileRun<> run;
    run.Compile(c.Source);
    EXPECT_EQ(run.CompileErrors(), "");
    EXPECT_EQ(run.Find(356), nullptr);
  }
}

TEST(PascalCompilerStmt, WithFieldsAndVariableBits) {
  TCompileRun<> run;
  run.Compile(
      "program p;\ntype R = record x, y: byte; end;\nvar v: R;\n    b, n: byte;\n    c: char;\nbegin\n"
      "  with v do y := 2;\n  b.n := 1;\n  b.n := c;\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  // The bit number is a variable, so a mask is computed at run time. With n = 2 and b = 1 the mask
  // T4 is 4: if the low bit of c is set, b becomes 4 | 1 = 5; if it is clear, the code jumps to
  // label 3 and b becomes 251 & 1 = 1. The first assignment needs no jump because its value is
  // known.
  const std::vector<std::string> expected = {
      "\t_v+1 <1> <- 2   (midx: 0)",
      // A constant value sets the bit.
      "\tT1 <1> <-  1 shl _n   (midx: 0)", "\tT2 <1> <-  T1 | _b   (midx: 0)", "\t_b <1> <- T2   (midx: 0)",
      // A variable value tests its low bit.
      "\tT4 <1> <-  1 shl _n   (midx: 0)", "\tT5 <1> <- _b   (midx: 0)", "\tT6 <1> <-  _c & 1   (midx: 0)",
      "\tif (!T6) then goto 3   (midx: 0)", "\tT7 <1> <-  T4 | T5   (midx: 0)", "\t_b <1> <- T7   (midx: 0)",
      "\tgoto\t4   (midx: 0)", "3:   (midx: 0)", "\tT8 <1> <- ~T4   (midx: 0)",
      "\tT9 <1> <-  T8 & T5   (midx: 0)", "\t_b <1> <- T9   (midx: 0)", "4:   (midx: 0)"};
  EXPECT_EQ(MainBody(run), expected);
}

// The address of a with's record, computed at run time, is kept in a local of the routine that
// must get a place of its own: typed as a pointer and referenced, never reported as unused.
TEST(PascalCompilerStmt, WithOverAComputedElementKeepsItsAddress) {
  // The index i is a variable, so the address of v[i] is not known when compiling. The body uses
  // the record twice, through x and, inside an inner loop, through y[k], and both must work from
  // the address kept on entry.
  TCompileRun<> run;
  run.Compile(
      "program p;\ntype R = record x: byte; y: array[2] of word; end;\nvar v: array[3] of R;\n"
      "    i, k: byte;\nbegin\n  for i := 0 to 2 do\n    with v[i] do\n    begin\n      x := i;\n"
      "      for k := 0 to 1 do y[k] := k;\n    end;\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  EXPECT_EQ(run.Find(1001), nullptr) << run.Report();
  int holders = 0;
  for (const auto& instr : run.Compiler.Mir().Items) {
    const TSymbol* dest = instr->Dest;
    // Instructions may have no destination, so that is tested before the name is read. The name
    // prefix picks out the local that holds the address.
    if (!dest || dest->Name.rfind("indwith?", 0) != 0) continue;
    ++holders;
    EXPECT_EQ(dest->TypeKind, TSymbolTypeKind::_tkPointer);
    EXPECT_TRUE(dest->Referenced);
  }
  // One such instruction in the whole program means that the address is stored once per entry into
  // the with, and not computed again for each field.
  EXPECT_EQ(holders, 1);
}

TEST(PascalCompilerStmt, ByteParameterByReferenceTakesACharQuietly) {
  TCompileRun<> run;
  run.Compile(
      "program p;\nvar c: char;\n    w: word;\nprocedure P(var x: byte);\nbegin\n  x := 1;\nend;\nbegin\n"
      "  P(c);\n  P(w);\nend.\n");
  std::vector<int32_t> lines;
  for (const auto& m : run.Messages)
    if (m.Number == 1018) lines.push_back(m.Line);
  EXPECT_EQ(lines, std::vector<int32_t>{10}) << run.Report();
}

// The assignment compiles without an error, but the conversion is announced by a warning that
// names both types.
TEST(PascalCompilerStmt, RealAssignedToAWordIsConverted) {
  TCompileRun<> run;
  run.Compile("program p;\nvar w: word;\n    r: real;\nbegin\n  w := r;\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  const auto* hint = run.Find(1009);
  ASSERT_NE(hint, nullptr) << run.Report();
  EXPECT_EQ(hint->Text, "Warning: Implicit typecast performed from \"real\" to \"word\"");
}

// The expression parser reads the name's token again after the call has moved the token window on.
TEST(PascalCompilerStmt, BuiltinProcedureUsedAsAValueIsAnError) {
  struct TCase {
    const char* Source;
    std::string Errors;
  };
  // The position is that of the name Delay_ms, column 8 in the assignments and column 11 in the
  // constant, even when more of the expression follows the call. A constant declared without a
  // type has no destination type to name, so the message says "value".
  const TCase cases[] = {
      {"program p;\nvar x: byte;\nbegin\n  x := Delay_ms(1);\nend.\n",
       "327 4/8 Incompatible types (\"procedure\" to \"byte\")\n"},
      {"program p;\nvar x: byte;\nbegin\n  x := Delay_ms(1) + 1;\nend.\n",
       "327 4/8 Incompatible types (\"procedure\" to \"byte\")\n"},
      {"program p;\nconst c = Delay_ms(1);\nbegin\nend.\n",
       "327 2/11 Incompatible types (\"procedure\" to \"value\")\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    TCompileRun<> run;
    run.Compile(c.Source);
    // Compares as many characters as the expected text has, so the first error must match exactly
    // while later ones may follow it.
    EXPECT_EQ(run.CompileErrors().substr(0, c.Errors.size()), c.Errors);
  }
}

}  // namespace
}  // namespace vel
