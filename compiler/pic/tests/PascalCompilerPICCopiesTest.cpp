// Block copies, string joins, addresses and calls through routine variables, read from the MIR
// the PIC layer emits for each family.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/core/tests/CompilerTestSupport.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {
namespace {

using testing::TCompileRun;

// The run-time routines the copies call, declared by the program itself.
constexpr const char* RuntimeRoutines =
    "procedure __CA2AW; begin end;\nprocedure __CCA2AW; begin end;\nprocedure __CA2A; begin end;\n"
    "procedure __CS2S; begin end;\nprocedure __CCS2S; begin end;\n";

// The stub routines stand between the caller's declarations and the main body, so each copy call
// can find its routine by name. The body is joined directly to "end.", so its statements must
// bring their own closing semicolon and newline.
std::string Program(const std::string& declarations, const std::string& body) {
  return "program p;\n" + declarations + RuntimeRoutines + "begin\n" + body + "end.\n";
}

// The instructions of the main routine, without their type-index suffix.
std::vector<std::string> MainCode(TCompileRun<>& run) {
  std::vector<std::string> lines;
  // The flag is set at the "_main:" label and never cleared, so indented lines of a routine listed
  // after main would be collected too. The comparisons rely on main being last in the listing.
  bool inMain = false;
  for (const std::string& line : run.Listing()) {
    if (line.rfind("_main:", 0) == 0) inMain = true;
    // Instructions are the lines that start with a tab. Labels and blank lines are dropped here,
    // and the emptiness test has to come before line[0] is read.
    if (!inMain || line.empty() || line[0] != '\t') continue;
    // The tab at index 0 is dropped, so the length is the suffix position less one: in "\tCALL X"
    // the suffix would start at 7, and 6 characters are kept. A line without the suffix is kept
    // whole, because npos - 1 still reaches past its end.
    lines.push_back(line.substr(1, line.find("   (midx") - 1));
  }
  return lines;
}

constexpr const char* Blocks =
    "type TBlock = record Bytes: array[0..19] of byte; end;\n"
    "const Table: array[0..19] of byte = (1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20);\n"
    "var A, B: TBlock; Buf: array[0..19] of byte; Big, Other: array[0..299] of byte;\n";

// Each case's body compiled for its device after the declarations: main's code, line by line.
struct TCodeCase {
  const char* Device;
  const char* Body;
  std::vector<std::string> Code;
};

// Every case gets a fresh compiler, so no symbol, temporary or error carries over to the next one.
// The error text is compared before the code, so a rejected program shows its message beside the
// wrong listing. EXPECT lets the remaining cases run after a failure.
void ExpectMainCode(const std::string& declarations, const std::vector<TCodeCase>& cases) {
  for (const TCodeCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device) + " " + c.Body);
    TCompileRun<> run(c.Device);
    run.Compile(Program(declarations, c.Body));
    EXPECT_EQ(run.CompileErrors(), "");
    EXPECT_EQ(MainCode(run), c.Code);
  }
}

// The order is the same throughout: destination pointer, source pointer, count, call. A constant
// source needs another pointer and another routine on the P16F877A and the P18F4520, where program
// memory is read by other means than RAM. On the P16F1827 FSR0 reaches both spaces, so both copies
// end in ___CA2A. The number in angle brackets is the width of the load, such as <3> for TBLPTRL.
TEST(PicCopies, BlockCopyPerFamilyAndSourceSpace) {
  ExpectMainCode(Blocks, {
      {"P16F877A",
       "A := B;\n",
       {"FSR <1> <- addr(_A)", "R1 <1> <- addr(_B)", "R2 <1> <- 20", "CALL ___CA2AW"}},
      {"P16F877A",
       "Buf := Table;\n",
       {"FSR <1> <- addr(_Buf)", "R0 <2> <- addr(0)", "R2 <1> <- 20", "CALL ___CCA2AW"}},
      {"P16F877A",
       "Big := Other;\n",
       {"FSR <1> <- addr(_Big)", "R1 <1> <- addr(_Other)", "R2 <1> <- 44", "CALL ___CA2AW"}},
      {"P16F1827",
       "A := B;\n",
       {"FSR1 <2> <- addr(_A)", "FSR0 <2> <- addr(_B)", "R0 <1> <- 20", "R1 <1> <- 1", "CALL ___CA2A"}},
      {"P16F1827",
       "Buf := Table;\n",
       {"FSR1 <2> <- addr(_Buf)", "FSR0 <2> <- addr(0)", "R0 <1> <- 20", "R1 <1> <- 1", "CALL ___CA2A"}},
      {"P18F4520",
       "A := B;\n",
       {"FSR1L <2> <- addr(_A)", "FSR2L <2> <- addr(_B)", "R0 <2> <- 20", "CALL ___CA2AW"}},
      {"P18F4520",
       "Buf := Table;\n",
       {"FSR1L <2> <- addr(_Buf)", "TBLPTRL <3> <- addr(0)", "R0 <2> <- 20", "CALL ___CCA2AW"}},
  });
}

// The masks must agree with the code the previous test expects, since they tell what a routine
// overwrites. Bit n of FsrMask stands for FSRn: the P16F1827 loads FSR1 and FSR0, giving 3, while
// the P18F4520 loads FSR1 and the table pointer, giving 2 and the flag. RxMask works alike, so
// 0b11 is R0 and R1.
TEST(PicCopies, CopiesMarkTheRegistersTheyUse) {
  struct TCase {
    const char* Device;
    int32_t Fsr;
    uint32_t Rx;
    bool TablePointer;
  };
  const TCase cases[] = {
      {"P16F877A", 1, 0b101, false}, {"P16F1827", 3, 0b11, false}, {"P18F4520", 2, 0b11, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    TCompileRun<> run(c.Device);
    run.Compile(Program(Blocks, "Buf := Table;\n"));
    // The program body is kept as a global routine named "main", although the source never gives
    // it that name.
    const TFuncContent& main = *run.Compiler.FindGlobalSymbol("main", false)->FuncPart;
    EXPECT_EQ(main.FsrMask, c.Fsr);
    EXPECT_EQ(main.RxMask, c.Rx);
    EXPECT_EQ(main.UsesTablePointer, c.TablePointer);
  }
}

// Pieces that always fit are joined in the destination; others, as a string appended to itself,
// in a concatenation temporary that the destination then takes cut to its size.
TEST(PicCopies, StringJoins) {
  // A string[N] holds N characters and a closing 0, and it is these declared lengths that decide
  // whether a join fits, not the text held at run time. T + 'x' needs at most 4 + 1 = 5 of the 12
  // characters in S, and T + Fixed at most 4 + 5 = 9.
  const std::string declarations =
      "const Fixed: string[5] = 'fixed';\nvar S: string[12]; T, U: string[4]; C: char;\n";
  // Three pieces go through the temporary even though 4 + 2 + 4 = 10 characters fit in S; because
  // they fit, the last copy is a plain string copy. S + 'x' may reach 13 characters, so its last
  // copy is a block of 12 bytes followed by the closing 0. Building that join in S itself would
  // overwrite the source while it is being read. The character stores are plain codes: 'x' is 120,
  // 'a' is 97 and 'b' is 98.
  ExpectMainCode(declarations, {
      {"P16F877A",
       "S := T + 'x';\n",
       {"FSR <1> <- addr(_S)", "R1 <1> <- addr(_T)", "CALL ___CS2S", "[FSR] <1> <- 120",
        "FSR <1> <-  FSR + 1", "[FSR] <1> <- 0"}},
      {"P16F1827",
       "S := T + C;\n",
       {"FSR1 <2> <- addr(_S)", "FSR0 <2> <- addr(_T)", "CALL ___CS2S", "[FSR1] <1> <- _C",
        "[FSR1] <1> <- 0"}},
      {"P16F877A",
       "S := T + 'ab' + U;\n",
       {"FSR <1> <- addr(???addstrings_temp_main_0)", "R1 <1> <- addr(_T)", "CALL ___CS2S", "[FSR] <1> <- 97",
        "FSR <1> <-  FSR + 1", "[FSR] <1> <- 98", "FSR <1> <-  FSR + 1", "R1 <1> <- addr(_U)", "CALL ___CS2S",
        "[FSR] <1> <- 0", "FSR <1> <- addr(_S)", "R1 <1> <- addr(???addstrings_temp_main_0)", "CALL ___CS2S",
        "[FSR] <1> <- 0"}},
      {"P18F4520",
       "S := T + Fixed;\n",
       {"FSR1L <2> <- addr(_S)", "FSR2L <2> <- addr(_T)", "CALL ___CS2S", "TBLPTRL <3> <- addr(0)",
        "CALL ___CCS2S", "[FSR1L] <1> <- 0"}},
      {"P16F877A",
       "S := S + 'x';\n",
       {"FSR <1> <- addr(???addstrings_temp_main_0)", "R1 <1> <- addr(_S)", "CALL ___CS2S",
        "[FSR] <1> <- 120", "FSR <1> <-  FSR + 1", "[FSR] <1> <- 0", "FSR <1> <- addr(_S)",
        "R1 <1> <- addr(???addstrings_temp_main_0)", "R2 <1> <- 12", "CALL ___CA2AW", "[FSR] <1> <- 0"}},
  });
}

// A text that may not fit its destination is copied as a block of all but the destination's last
// byte, which then takes the closing 0; one that always fits is copied up to its own 0.
TEST(PicCopies, TextsLongerThanTheirDestinationAreCut) {
  // S has 3 characters and a closing 0, hence the count of 3 wherever it receives a longer string.
  // Fixed is a string[9], also longer than S. The reverse copy, at most 3 characters into 12,
  // needs no count.
  const std::string declarations = "const Fixed: string[9] = 'fixed';\nvar S: string[3]; T: string[12];\n";
  // In each case the closing 0 is stored through the destination pointer after the call, so the
  // copy routine must leave that pointer just behind the last byte it wrote.
  ExpectMainCode(declarations, {
      {"P16F877A",
       "S := T;\n",
       {"FSR <1> <- addr(_S)", "R1 <1> <- addr(_T)", "R2 <1> <- 3", "CALL ___CA2AW", "[FSR] <1> <- 0"}},
      {"P16F877A",
       "T := S;\n",
       {"FSR <1> <- addr(_T)", "R1 <1> <- addr(_S)", "CALL ___CS2S", "[FSR] <1> <- 0"}},
      {"P16F1827",
       "S := T;\n",
       {"FSR1 <2> <- addr(_S)", "FSR0 <2> <- addr(_T)", "R0 <1> <- 3", "R1 <1> <- 1", "CALL ___CA2A",
        "[FSR1] <1> <- 0"}},
      {"P18F4520",
       "S := Fixed;\n",
       {"FSR1L <2> <- addr(_S)", "TBLPTRL <3> <- addr(0)", "R0 <2> <- 3", "CALL ___CCA2AW",
        "[FSR1L] <1> <- 0"}},
  });
}

// On the enhanced core each byte stored through FSR1 advances it by itself.
TEST(PicCopies, EnhancedStoresAdvanceThePointerThemselves) {
  TCompileRun<> run("P16F1827");
  run.Compile(Program("var S: string[12]; T: string[4];\n", "S := T + 'ab';\n"));
  std::vector<int32_t> marks;
  // The stores through a pointer are picked out by PointerBase on the destination. The walk covers
  // the whole program, not just main, which works because the stub routines have empty bodies.
  for (const auto& instr : run.Compiler.Mir().Items)
    if (instr->Dest && instr->Dest->PointerBase) marks.push_back(instr->Dest->EffectiveSize);
  // The three marks belong to 'a', 'b' and the closing 0. The first two stores advance FSR1, and
  // the last one leaves it on the 0, where a further piece would have to start.
  EXPECT_EQ(marks, (std::vector<int32_t>{PostIncrementCopyMark, PostIncrementCopyMark, NotNarrowedSize}));
}

// A literal longer than the array is cut to fit and keeps its closing 0.
TEST(PicCopies, LiteralTextIsCutToTheDestination) {
  TCompileRun<> run("P16F877A");
  // Name takes 'abcd' at offsets 0 to 3 and the closing 0 at offset 4, the last of its 5 bytes.
  // Wide receives only 'a', 'b' and 0, and its other 7 bytes are left as they were. The variables
  // are written by name, so no pointer register is loaded.
  run.Compile(Program("var Name: string[4]; Wide: string[9];\n", "Name := 'abcdefgh';\nWide := 'ab';\n"));
  EXPECT_EQ(run.CompileErrors(), "");
  EXPECT_EQ(MainCode(run),
            (std::vector<std::string>{"_Name+0 <1> <- 97", "_Name+1 <1> <- 98", "_Name+2 <1> <- 99",
                                      "_Name+3 <1> <- 100", "_Name+4 <1> <- 0", "_Wide+0 <1> <- 97",
                                      "_Wide+1 <1> <- 98", "_Wide+2 <1> <- 0"}));
}

// Text for an array in linear memory goes through the destination register.
TEST(PicCopies, LiteralTextForLinearMemory) {
  TCompileRun<> run("P16F1827");
  // A string[99] takes 100 bytes with its closing 0, which is enough to move it to linear memory
  // on this device; a variable of 80 bytes stays in banked data.
  run.Compile(Program("var Big: string[99];\n", "Big := 'ab';\n"));
  EXPECT_EQ(run.CompileErrors(), "");
  EXPECT_EQ(MainCode(run), (std::vector<std::string>{"FSR1 <2> <- addr(_Big)", "[FSR1] <1> <- 97",
                                                     "[FSR1] <1> <- 98", "[FSR1] <1> <- 0"}));
}

TEST(PicCopies, MissingCopyRoutineIsError303) {
  TCompileRun<> run("P16F877A");
  // This source is written out without Program, so the copy routines are undeclared. The copy of A
  // and B looks for __CA2AW by name and fails; the message uses the source name, which has one
  // underscore less than the name in the listing.
  run.Compile("program p;\nvar A, B: array[0..3] of byte;\nbegin\nA := B;\nend.\n");
  ASSERT_NE(run.Find(303), nullptr) << run.Report();
  EXPECT_EQ(run.Find(303)->Text, "Identifier \"__CA2AW\" was not declared");
}

// A variable's place is known when the program is linked, so "@" becomes an immediate operand
// marked "#", with the index folded in: Items[3] of bytes gives +3. Data pointers take 1 byte on
// this device, hence <1> even for the pointer to a word.
TEST(PicAddresses, AddressesOfVariablesAreConstants) {
  TCompileRun<> run("P16F877A");
  run.Compile(Program("var Items: array[0..9] of byte; Cursor: ^byte; W: word; P: ^word;\n",
                      "Cursor := @Items;\nCursor := @Items[3];\nP := @W;\n"));
  EXPECT_EQ(run.CompileErrors(), "");
  EXPECT_EQ(MainCode(run), (std::vector<std::string>{"_Cursor <1> <- #_Items", "_Cursor <1> <- #_Items+3",
                                                     "_P <1> <- #_W"}));
}

// A bit variable has no byte address of its own and an untyped constant has no storage, so neither
// can be the operand of "@".
TEST(PicAddresses, OperandsWithoutAnAddressAreError375) {
  struct TCase {
    const char* Body;
    const char* Text;
  };
  const TCase cases[] = {
      {"P := @Flag;\n", "Operator \"@\" is not applicable to operand \"Flag\""},
      {"P := @Limit;\n", "Operator \"@\" is not applicable to operand \"Limit\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    TCompileRun<> run("P16F877A");
    run.Compile(Program("const Limit = 5;\nvar Flag: bit; P: ^byte;\n", c.Body));
    // The message is dereferenced on the next line, so a missing one has to end the test here; the
    // report then shows what was issued instead.
    ASSERT_NE(run.Find(375), nullptr) << run.Report();
    EXPECT_EQ(run.Find(375)->Text, c.Text);
  }
}

// TAction takes one parameter by value and one by reference, so a call through Action shows both
// ways of passing. Accumulate has the same heading, which lets its address be assigned to a
// variable of type ^TAction.
constexpr const char* RoutineVariables =
    "type TAction = procedure(Amount: byte; var Total: word);\nTRun = procedure;\n"
    "var Action: ^TAction; Runner: ^TRun; Actions: array[0..1] of ^TRun; Count: word;\n"
    "procedure Accumulate(Amount: byte; var Total: word);\nbegin\nTotal := Total + Amount;\nend;\n";

// The caller does not know which routine it will reach, so it cannot store arguments by name. It
// loads the address of the parameter area from offset 2 of the variable, stores the arguments
// there in declared order, and then calls. Count is passed by reference, so its address is stored:
// 1 byte on the P16F877A, 2 on the P18F4520.
TEST(PicIndirectCalls, ArgumentsGoToTheCalleesArea) {
  struct TCase {
    const char* Device;
    std::vector<std::string> Code;
  };
  const TCase cases[] = {
      {"P16F877A",
       {"FSR <1> <- _Action+2", "[FSR] <1> <- 3", "FSR <1> <-  FSR + 1", "[FSR] <1> <- #_Count",
        "FSR <1> <-  FSR + 1", "CALL (*_Action)"}},
      {"P18F4520",
       {"FSR1L <2> <- _Action+2", "[FSR1L] <1> <- 3", "[FSR1L] <2> <- #_Count", "CALL (*_Action)"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    TCompileRun<> run(c.Device);
    run.Compile(Program(RoutineVariables, "Action(3, Count);\n"));
    EXPECT_EQ(run.CompileErrors(), "");
    EXPECT_EQ(MainCode(run), c.Code);
  }
}

// The word at offset 2 of a routine variable holds the address of its callee's parameters: what
// loads it is a view of the variable, as a field is of its record, so that the code reads the
// variable itself, global or local.
TEST(PicIndirectCalls, ArgumentAreaIsAViewOfTheRoutineVariable) {
  // Both calls pass arguments, one through a local variable and one through a global, so each must
  // load a parameter area.
  for (const char* device : {"P16F877A", "P18F4520"}) {
    SCOPED_TRACE(device);
    TCompileRun<> run(device);
    run.Compile(Program(std::string(RoutineVariables) +
                            "procedure Caller;\nvar Local: ^TAction;\nbegin\nLocal := @Accumulate;\n"
                            "Local(4, Count);\nend;\n",
                        "Action(3, Count);\n"));
    EXPECT_EQ(run.CompileErrors(), "");
    std::vector<std::string> areas;
    for (const auto& i : run.Compiler.Mir().Items)
      if (i->Src1 && i->Src1->AsmName.ends_with("+2") && i->Src1->Owner)
        areas.push_back(i->Src1->Owner->Name + "+" + std::to_string(i->Src1->MemberOffset));
    // Local comes first because Caller is compiled before the main body.
    EXPECT_EQ(areas, (std::vector<std::string>{"Local+2", "Action+2"}));
  }
}

TEST(PicIndirectCalls, ArgumentCountErrors) {
  struct TCase {
    const char* Body;
    int32_t Error;
  };
  // Error 309 stands for missing arguments and 310 for surplus ones. "Action^" is a call without
  // arguments and is counted like "Action()". The last case makes the call inside an expression,
  // where the same check must apply.
  const TCase cases[] = {
      {"Action^;\n", 309}, {"Action();\n", 309}, {"Runner(5);\n", 310}, {"Count := Runner(5) + 1;\n", 310}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    TCompileRun<> run("P16F877A");
    run.Compile(Program(RoutineVariables, c.Body));
    ASSERT_FALSE(run.Messages.empty());
    // Only the presence of the expected number is required, so further messages after it do not
    // fail the case.
    EXPECT_EQ(run.Find(c.Error) != nullptr, true) << run.Report();
  }
}

// The Calls list of a routine holds the routine variables it uses as well as what it calls through
// them, so entries are given by assembler name, in the order they were recorded.
std::vector<std::string> ReferencedItems(TCompileRun<>& run, const std::string& routine) {
  std::vector<std::string> names;
  for (const TCallItem& item : *run.Compiler.FindGlobalSymbol(routine, false)->FuncPart->Calls)
    names.push_back(item.Symbol->AsmName);
  return names;
}

TEST(PicIndirectCalls, CallersThroughPointersAreMarkedForTheCallGraph) {
  TCompileRun<> run("P16F877A");
  run.Compile(
      "program p;\ntype TRun = procedure;\nvar Actions: array[0..1] of ^TRun;\nprocedure Go; begin end;\n"
      "procedure Caller;\nvar Local: ^TRun;\nbegin\nLocal := @Go;\nLocal^;\nActions[1]^;\nend;\n"
      "begin\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  // The local routine variable stands for itself; the array element gets a global placeholder.
  EXPECT_EQ(ReferencedItems(run, "Caller"),
            (std::vector<std::string>{"Caller_Local", "_Actions", "?dummy_ptr__Caller_Actions+3_0"}));
  // The placeholder is the last entry because the array call is the last statement of Caller. The
  // +3 in its name is the offset of element 1, since a routine pointer takes 3 bytes on this
  // device.
  TSymbol* placeholder = run.Compiler.FindGlobalSymbol("Caller", false)->FuncPart->Calls->back().Symbol;
  EXPECT_EQ(placeholder->ScopeClass, TScopeClass::_scpGlobal);
  // The placeholder has to be entered at unit level under its own name, so that a later lookup
  // returns this same symbol and not a second one.
  EXPECT_EQ(run.Compiler.FindLocalSymbol(placeholder->Name, nullptr), placeholder);
}

// Pointer classes: a routine, a constant and a data pointer, against each other per family.
TEST(PicPointers, PointerSpacesPerFamily) {
  struct TCase {
    uint8_t Family;
    int Target;  // 0 data byte, 1 const byte
    int Source;
    int32_t Result;
  };
  // A const pointer that receives a data pointer gives 2 on families 0 and 2, where the two kinds
  // differ in size. On family 1 both take 2 bytes and the result is 0. The opposite direction is
  // still told apart there, with -1.
  const TCase cases[] = {
      {0, 0, 0, 0}, {0, 1, 0, 2}, {0, 0, 1, 1}, {1, 1, 0, 0}, {1, 0, 1, -1}, {2, 1, 0, 2},
  };
  for (const TCase& c : cases) {
    // The trace number holds the case digit by digit: 110 is family 1, const target, data source.
    SCOPED_TRACE(c.Family * 100 + c.Target * 10 + c.Source);
    TCompileRun<> run(c.Family == 0 ? "P16F877A" : c.Family == 1 ? "P16F1827" : "P18F4520");
    run.Compile("program p;\nvar A: ^byte; C: ^const byte; X: ^word; CW: ^const word;\nbegin\nend.\n");
    auto pointer = [&](int kind) { return run.Compiler.FindLocalSymbol(kind == 0 ? "A" : "C", nullptr); };
    EXPECT_EQ(run.Compiler.ComparePointerSpaces(pointer(c.Target), pointer(c.Source)), c.Result);
  }
}

// All pointers here lead to data, so the result depends on the pointed types alone. Different
// sizes, byte against word, give -4; equal sizes with different signedness, word against integer,
// give -2; a pointer against a word gives -1. A type compared with itself gives 0, also for a
// pointer to a pointer.
TEST(PicPointers, PointedTypesAreCompared) {
  TCompileRun<> run("P16F877A");
  run.Compile("program p;\nvar A: ^byte; W: ^word; I: ^integer; PP: ^^byte;\nbegin\nend.\n");
  auto find = [&](const char* name) { return run.Compiler.FindLocalSymbol(name, nullptr); };
  EXPECT_EQ(run.Compiler.ComparePointerSpaces(find("W"), find("W")), 0);
  EXPECT_EQ(run.Compiler.ComparePointerSpaces(find("A"), find("W")), -4);
  EXPECT_EQ(run.Compiler.ComparePointerSpaces(find("W"), find("I")), -2);
  EXPECT_EQ(run.Compiler.ComparePointerSpaces(find("PP"), find("W")), -1);
  EXPECT_EQ(run.Compiler.ComparePointerSpaces(find("PP"), find("PP")), 0);
}

// Fields of a constant record table read after optimisation: each dereference keeps its pointer
// into program memory, never read through a view of another type (which lost the table read).
TEST(PicPointers, OptimisedFieldReadsStayInProgramMemory) {
  for (const char* device : {"P16F887", "P16F1825", "P18F4520"}) {
    SCOPED_TRACE(device);
    TCompileRun<> run(device);
    // Both settings must be in place before Compile, because the instructions examined below are
    // those left after optimisation.
    run.Compiler.RawMir = false;
    run.Compiler.SetOptimizationLevel(6);
    run.Compile(
        "program p;\ntype TEntry = record kind: byte; weight: word; end;\n"
        "const Entries: array[3] of TEntry = ((3, 300), (7, 7000), (9, 65535));\n"
        "var ii: byte; s: dword;\nbegin\nfor ii := 0 to 2 do s := s + Entries[ii].kind * "
        "Entries[ii].weight;\n"
        "end.\n");
    int derefs = 0;
    for (const auto& instr : run.Compiler.Mir().Items) {
      if (instr->Kind != TMirInstKind::_mkOperation || instr->Op != TMirOperator::_moDeref) continue;
      ++derefs;
      SCOPED_TRACE(InstToMIRText(*instr));
      // Src1Type stays null when the pointer is read as its own type; PointsToConst then confirms
      // that the read goes to program memory.
      EXPECT_EQ(instr->Src1Type, nullptr);
      EXPECT_TRUE(PointsToConst(instr->Src1));
    }
    // One dereference is expected for kind and one for weight. Without this count the test would
    // pass if the loop met no dereference at all.
    EXPECT_EQ(derefs, 2);
  }
}

}  // namespace
}  // namespace vel
