/*
 * Tests how lines of inline assembly become PIC instructions, on classic PIC16, enhanced PIC16 and
 * PIC18 devices. Most tests compile a small program, enter its empty procedure Work, feed single
 * lines to the compiler and compare the rendered instruction and error numbers with a table.
 * Others read what the lines left behind in the routine's record, such as the pointer registers it
 * uses. The last tests compile whole programs, because labels, source lines and calls only come
 * together across a block.
 */
#include <gtest/gtest.h>

#include "compiler/pic/PicAsmRules.h"
#include "compiler/pic/tests/AsmTestCompiler.h"

namespace vel::testing {
namespace {

// Registers, constants and variables the assembly lines name, declared as the device's
// definition unit declares them (registers and working registers keep their plain names).
constexpr std::string_view P16Declarations = R"(
const Z = 2; register; W = 0; register; F = 1; register; K = $1234; register;
var STATUS: byte; absolute 3; volatile; sfr;
    FSR: byte; absolute 4; volatile; sfr;
    R5: byte; absolute $75; volatile; rx;
    buffer: array[0..9] of byte; absolute $123;
    cnt: byte;
    flag: bit;
)";

// FSR0L at 4 and FSR1H at 7 belong to different pointers, so the tests meet both a low and a high
// byte.
constexpr std::string_view P16EnhDeclarations = R"(
const W = 0; register; F = 1; register;
var FSR0L: byte; absolute 4; volatile; sfr;
    FSR1H: byte; absolute 7; volatile; sfr;
    cnt: byte;
)";

// ACCESS and BANKED are plain constants 0 and 1, which lets a line spell out the access operand
// that is otherwise filled in by default.
constexpr std::string_view P18Declarations = R"(
const W = 0; register; F = 1; register; ACCESS = 0; register; BANKED = 1; register;
var PRODL: byte; absolute $FF3; volatile; sfr;
    TBLPTRU: byte; absolute $FF8; volatile; sfr;
    FSR2L: byte; absolute $FD9; volatile; sfr;
    cnt: byte;
)";

// Pairs a device name with the declarations that suit its family; the declared addresses differ
// between families, so the two must be chosen together.
struct TDevice {
  const char* Name;
  std::string_view Declarations;
};

constexpr TDevice P16{"P16F877A", P16Declarations};
constexpr TDevice P16Enh{"P16F1827", P16EnhDeclarations};
constexpr TDevice P18{"P18F4520", P18Declarations};
// Shares the PIC18 declarations and differs only in the device, whose larger RAM widens the ranges
// for MOVFF, LFSR and MOVLB.
constexpr TDevice P18Large{"P18F26K42", P18Declarations};

// A compiled program with the device's declarations and an empty procedure Work; lines are then
// assembled one by one as if in Work's body.
class TAsmRun : public TCompileRun<TAsmTestCompiler> {
 public:
  // Work has to exist in the compiled program before EnterRoutine can make it current; what the
  // later lines use is then recorded in its FuncPart.
  explicit TAsmRun(const TDevice& device) : TCompileRun<TAsmTestCompiler>(device.Name) {
    Compile("program AsmTest;\n" + std::string(device.Declarations) +
            "procedure Work;\nbegin\nend;\nbegin\n  Work;\nend.\n");
    Messages.clear();
    Compiler.EnterRoutine(Compiler.Routine("Work"));
  }

  // The rendered instructions of one line and the numbers of the messages it gave.
  std::string Assemble(std::string_view line, int32_t recordKind = 1) {
    // Messages, error count and lines are reset so that each result belongs to one line alone. The
    // routine's usage record is not reset and carries over from line to line.
    Messages.clear();
    Compiler.ErrorCount = 0;
    Compiler.Lines.clear();
    Compiler.EmitAsmInstruction(line, recordKind, 7, true);
    std::string text;
    // back() needs at least one entry, so the compiler must append a line even when it rejects the
    // text. Such a line has no instructions, and the result is then just the error, as in " !13".
    for (const TAsmInstr& instr : Compiler.Lines.back().Instructions()) {
      const TInstrDef& row = InstructionTable(Compiler.PicFamily())[static_cast<std::size_t>(instr.Index)];
      if (!text.empty()) text += "; ";
      // The row's form tells how many operands the instruction has, so the renderer prints that
      // many.
      text += RenderInstr(Compiler.PicFamily(), instr, Compiler.Labels(), OperandRoles(row.Form).size());
    }
    // Message 313 appears as !13, 305 as !5 and 341 as !41. The leading space stays even when no
    // instruction was rendered, so expected strings need it too.
    for (const TMessage& m : Messages) text += " !" + std::to_string(m.Number - 300);
    return text;
  }
};

struct TLineCase {
  std::string_view Line;
  std::string_view Expected;  // rendered instruction, then " !n" for each error n
};

// Runs all lines through the same compiler, which works because Assemble clears the previous
// result. A mismatch does not stop the remaining lines.
void CheckLines(TAsmRun& run, std::initializer_list<TLineCase> cases, int32_t recordKind = 1) {
  for (const TLineCase& c : cases) {
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(run.Assemble(c.Line, recordKind), c.Expected);
  }
}

TEST(PicInlineAssembler, ResolvesPic16OperandForms) {
  TAsmRun run(P16);
  ASSERT_EQ(run.CompileErrors(), "");
  // A variable with a fixed address is folded to a number: buffer is at $123, so
  // lo_addr(_buffer+1) is the low byte of $124, 36. cnt has no fixed address and stays symbolic.
  // An offset on a constant selects a byte instead of adding: K+1 is byte 1 of $1234, $12 or 18.
  // An unknown name after CALL becomes a label reference, shown as L:, and gives no error yet.
  CheckLines(run, {
                      {"movwf STATUS ; set", "11 MOVWF @3"},
                      {"MOVWF _cnt", "11 MOVWF _cnt+0"},
                      {"MOVLW lo_addr(_buffer+1)", "28 MOVLW #36"},
                      {"MOVLW hi_addr(_buffer)", "28 MOVLW #1"},
                      {"MOVLW higher_addr(_cnt)", "28 MOVLW higher _cnt+0"},
                      {"MOVLW hi_addr(_cnt+3)", "28 MOVLW hi _cnt+3"},
                      {"ADDWF _buffer+2-1, W", "0 ADDWF @292, #0"},
                      {"BTFSS STATUS, Z", "21 BTFSS @3, #2"},
                      {"MOVLW K+1", "28 MOVLW #18"},
                      {"MOVLW -1", "28 MOVLW #-1"},
                      {"MOVLW $1F", "28 MOVLW #31"},
                      {"MOVLW %101", "28 MOVLW #5"},
                      {"MOVLW bitPos(_flag)", "28 MOVLW bitPos _flag+0"},
                      {"MOVLW bitMask(_flag)", "28 MOVLW bitMask _flag+0"},
                      {"NOP", "12 NOP"},
                      {"CLRW", "3 CLRW"},
                      {"GOTO $+1", "26 GOTO $+1"},
                      {"GOTO 0x7FF", "26 GOTO #2047"},
                      {"CALL _Work", "24 CALL _Work+0"},
                      {"MOVLW _Work", "28 MOVLW _Work+0"},
                      {"CALL elsewhere", "24 CALL L:elsewhere"},
                      {"MOVLW 5+", "28 MOVLW L:5+"},
                  });
}

TEST(PicInlineAssembler, RejectsMalformedPic16Lines) {
  TAsmRun run(P16);
  // Most rejected lines still yield an instruction, with a missing operand set to 0 and a surplus
  // one dropped. RESET and FOO yield none, since this family has no such instruction. Error 41
  // marks an address or bit function applied to the wrong kind of operand: a number, a constant,
  // or a byte where a bit is needed.
  CheckLines(run, {
                      {"ADDLW 5+", "22 ADDLW 5++0 !13"},
                      {"CLRW 5", "3 CLRW !13"},
                      {"MOVWF STATUS, 1", "11 MOVWF @3 !13"},
                      {"MOVWF", "11 MOVWF @0 !13"},
                      {"RESET", " !13"},
                      {"FOO 1", " !13"},
                      {"MOVWF _nothing", "11 MOVWF _nothing+0 !13"},
                      {"MOVWF _buffer+x", "11 MOVWF @0 !13"},
                      {"MOVLW lo_addr(5)", "28 MOVLW #5 !41"},
                      {"MOVLW hi_addr(K)", "28 MOVLW #52 !41"},
                      {"MOVLW bitPos(_cnt)", "28 MOVLW bitPos _cnt+0 !41"},
                      {"GOTO elsewhere+1", "26 GOTO L:elsewhere !13"},
                      {"ADDWF STATUS, F, W", "0 ADDWF @3, #1 !13"},
                  });
}

// Numbers that do not fit their field are errors, never cut to it.
TEST(PicInlineAssembler, RejectsNumbersOutsideTheirFields) {
  TAsmRun run(P16);
  // The out-of-range number is kept in the rendered operand beside the error. Literals may be
  // written signed or unsigned, so -1 and 255 pass while -129 and 256 do not. K+8 asks for a byte
  // beyond the constant and reads as 0. The last two lines sit exactly on the upper limit and must
  // pass.
  CheckLines(run, {
                      {"MOVLW 256", "28 MOVLW #256 !5"},
                      {"MOVLW -129", "28 MOVLW #-129 !5"},
                      {"BSF STATUS, 8", "19 BSF @3, #8 !5"},
                      {"BCF STATUS, -1", "18 BCF @3, #-1 !5"},
                      {"MOVWF 0x200", "11 MOVWF #512 !5"},
                      {"ADDWF STATUS, 2", "0 ADDWF @3, #2 !5"},
                      {"GOTO 0x2000", "26 GOTO #8192 !5"},
                      {"MOVLW K+8", "28 MOVLW #0 !5"},
                      {"MOVWF 0x1FF", "11 MOVWF #511"},
                      {"RETLW 255", "30 RETLW #255"},
                  });
  TAsmRun enhanced(P16Enh);
  // The ADDFSR literal is a signed six-bit number, so 31 is the largest and 32 fails.
  CheckLines(enhanced, {
                           {"MOVLB 31", "29 MOVLB #31"},
                           {"MOVLB 32", "29 MOVLB #32 !5"},
                           {"MOVLP 128", "30 MOVLP #128 !5"},
                           {"TRIS 4", "47 TRIS #4 !5"},
                           {"ADDFSR FSR0, 32", "48 ADDFSR @0, #32 !5"},
                           {"ADDFSR 2, 0", "48 ADDFSR #2, #0 !5"},
                       });
  TAsmRun pic18(P18);
  // GOTO 0x1001 fits the field but is odd; PIC18 program addresses count bytes and instructions
  // start at even ones. MOVFF and LFSR stop at 0xFFF on this device.
  CheckLines(pic18, {
                        {"MOVLB 16", "63 MOVLB #16 !5"},
                        {"MOVFF 0x1000, 0", "16 MOVFF #4096, #0 !5"},
                        {"LFSR 3, 0", "62 LFSR #3, #0 !5"},
                        {"LFSR 0, 0x1000", "62 LFSR #0, #4096 !5"},
                        {"ADDWF 0x20, F, 2", "0 ADDWF #32, #1, #2 !5"},
                        {"GOTO 0x1001", "48 GOTO #4097 !5"},
                        {"CALL 0x200, 2", "45 CALL #512, #2 !5"},
                    });
  // Above 4 KB of RAM the linker writes MOVFFL and the long LFSR literal.
  TAsmRun large(P18Large);
  // The limit here is fourteen bits: 0x3FF5 passes and 0x4000 fails. LFSR 0, 0x1000, an error on
  // the smaller device, is accepted.
  CheckLines(large, {
                        {"MOVFF 0x3FF5, 0x3FE6", "16 MOVFF #16373, #16358"},
                        {"MOVFF 0x4000, 0", "16 MOVFF #16384, #0 !5"},
                        {"LFSR 0, 0x1000", "62 LFSR #0, #4096"},
                        {"MOVLB 63", "63 MOVLB #63"},
                    });
}

TEST(PicInlineAssembler, ReadsEnhancedIndirectForms) {
  TAsmRun run(P16Enh);
  // For the stepping forms the first operand is the pointer and the second the mode: 0 for ++FSR,
  // 1 for --FSR, 2 for FSR++, 3 for FSR--. Offset forms use a separate table row with the offset
  // first, and a bare FSR1 counts as offset 0. INDF names work like FSR names, and case does not
  // matter. A broken bracket falls back to the stepping row with zero operands and an error.
  CheckLines(run, {
                      {"MOVIW ++FSR1", "49 MOVIW @1, @0"},
                      {"MOVIW --INDF0", "49 MOVIW @0, @1"},
                      {"MOVWI FSR1++", "51 MOVWI @1, @2"},
                      {"MOVWI fsr0--", "51 MOVWI @0, @3"},
                      {"MOVIW 3[FSR0]", "50 MOVIW #3, @0"},
                      {"MOVIW -32[INDF1]", "50 MOVIW #-32, @1"},
                      {"MOVWI FSR1", "52 MOVWI @0, @1"},
                      {"MOVIW 2[1]", "50 MOVIW #2, #1"},
                      {"MOVIW 3[FSR0", "49 MOVIW @0, @0 !13"},
                      {"MOVIW 3[FSR0]x", "49 MOVIW @0, @0 !13"},
                      {"MOVIW 32[FSR0]", "50 MOVIW #32, @0 !5"},
                      {"MOVIW ++FSR0, 1", "49 MOVIW @0, @0 !13"},
                      {"ADDFSR FSR1, -3", "48 ADDFSR @1, #-3"},
                      {"ADDFSR 6, 5", "48 ADDFSR #1, #5"},
                      {"BRA $+3", "34 BRA $+3"},
                      {"RESET", "45 RESET"},
                      {"RETFIE", "39 RETFIE"},
                      {"CLRW", "7 CLRW"},
                  });
}

TEST(PicInlineAssembler, FillsPic18DefaultsByRecordKind) {
  TAsmRun run(P18);
  // An omitted destination becomes 1, the file register. Record kind 1 sets an omitted access
  // operand to 1, banked; the same lines under kind 0 below get 0. The flag of RETURN and CALL is
  // 0 even under kind 1.
  CheckLines(run,
             {
                 {"ADDWF 0x20", "0 ADDWF #32, #1, #1"},
                 {"CLRF 0x20", "3 CLRF #32, #1"},
                 {"BCF 0x20, 3", "31 BCF #32, #3, #1"},
                 {"RETURN", "57 RETURN #0"},
                 {"CALL _Work", "45 CALL _Work+0, #0"},
             },
             1);
  CheckLines(run,
             {
                 {"ADDWF 0x20", "0 ADDWF #32, #1, #0"},
                 {"ADDWF 0x20, W", "0 ADDWF #32, #0, #0"},
                 {"CLRF 0x20", "3 CLRF #32, #0"},
                 {"BCF 0x20, 3", "31 BCF #32, #3, #0"},
                 {"RETFIE", "55 RETFIE #0"},
             },
             0);
  // These lines run under the default record kind 1. $+1 is refused because a PIC18 jump distance
  // must be even, while $+4 passes. FSR2 and FSR2L both name pointer 2.
  CheckLines(run, {
                      {"GOTO $+1", "48 GOTO $+1 !13"},
                      {"GOTO $+4", "48 GOTO $+4"},
                      {"BRA there", "43 BRA L:there"},
                      {"BTG 0x20, 7, BANKED", "35 BTG #32, #7, #1"},
                      {"LFSR FSR2, 0x123", "62 LFSR @2, #291"},
                      {"LFSR FSR2L, 0x123", "62 LFSR @2, #291"},
                      {"MOVFF 0x20, 0xFFF", "16 MOVFF #32, #4095"},
                      {"TBLRD*+", "70 TBLRD*+"},
                      {"DAW", "47 DAW"},
                      {"DAW 5", "47 DAW !13"},
                      {"MOVWF", "17 MOVWF @0, #1 !13"},
                      {"NOP", "49 NOP"},
                      {"RETLW 5", "56 RETLW #5"},
                  });
}

TEST(PicInlineAssembler, RecordsTheRegistersALineUses) {
  struct TCase {
    const TDevice* Device;
    std::string_view Line;
    // Bit n stands for working register n. On the PIC16 they lie at $70 to $7F, so 0x7F sets bit
    // 15; on the PIC18 they start at address 0.
    uint32_t Rx;
    // One bit per pointer: 1 for FSR0, 2 for FSR1, 4 for FSR2.
    int32_t Fsr;
    bool Product;
    bool Table;
  };
  // Only access to a register counts: MOVLW R5 loads a literal and marks nothing. The pointer may
  // also be implied by the instruction, as in LFSR 1 or TBLWT*, which names no register at all.
  const TCase cases[] = {
      {&P16, "MOVWF R5", 1u << 5, 0, false, false},
      {&P16, "MOVF 0x7F, W", 1u << 15, 0, false, false},
      {&P16, "MOVLW R5", 0, 0, false, false},
      {&P16, "MOVWF FSR", 0, 1, false, false},
      {&P16Enh, "MOVWF FSR1H", 0, 2, false, false},
      {&P16Enh, "MOVIW ++FSR1", 0, 2, false, false},
      {&P16Enh, "ADDFSR FSR0, 1", 0, 1, false, false},
      {&P18, "MOVWF 0x3, ACCESS", 1u << 3, 0, false, false},
      {&P18, "MOVFF 0x20, 0x5", 1u << 5, 0, false, false},
      {&P18, "LFSR 1, 0x100", 0, 2, false, false},
      {&P18, "MOVF PRODL, W", 0, 0, true, false},
      {&P18, "CLRF TBLPTRU", 0, 0, false, true},
      {&P18, "TBLWT*", 0, 0, false, true},
      {&P18, "INCF FSR2L, F", 0, 4, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    // Each case needs a new run, because marks left in Work's FuncPart by an earlier line would
    // add to the next one's.
    TAsmRun run(*c.Device);
    run.Assemble(c.Line);
    const TFuncContent& part = *run.Compiler.CurrentRoutine()->FuncPart;
    EXPECT_EQ(part.RxMask, c.Rx);
    EXPECT_EQ(part.FsrMask, c.Fsr);
    EXPECT_EQ(part.UsesProduct, c.Product);
    EXPECT_EQ(part.UsesTablePointer, c.Table);
  }
}

// A library compiled without allocation (-ANL) has no register addresses yet: the registers are
// known by name.
TEST(PicInlineAssembler, RecordsRegistersWithoutAddressesByName) {
  struct TCase {
    const TDevice* Device;
    const char* Register;
    std::string_view Line;
    int32_t Fsr;
    bool Product;
    bool Table;
  };
  const TCase cases[] = {
      {&P16Enh, "FSR1H", "MOVWF FSR1H", 2, false, false},
      {&P18, "PRODL", "MOVF PRODL, W", 0, true, false},
      {&P18, "TBLPTRU", "CLRF TBLPTRU", 0, false, true},
      {&P18, "FSR2L", "INCF FSR2L, F", 4, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    TAsmRun run(*c.Device);
    TSymbol* reg = run.Compiler.FindSymbolByRealName(c.Register);
    ASSERT_NE(reg, nullptr);
    // The declaration gave the register a fixed address, so it is removed by hand, with -1 meaning
    // none. This must come before Assemble, which records the use while it reads the line.
    reg->Address = -1;
    run.Assemble(c.Line);
    const TFuncContent& part = *run.Compiler.CurrentRoutine()->FuncPart;
    EXPECT_EQ(part.FsrMask, c.Fsr);
    EXPECT_EQ(part.UsesProduct, c.Product);
    EXPECT_EQ(part.UsesTablePointer, c.Table);
  }
}

// An assembly block inside a routine: labels, jumps, calls and the source line of each line.
TEST(PicInlineAssembler, CompilesAnAssemblyBlock) {
  TCompileRun<TAsmTestCompiler> run("P16F877A");
  const std::string source =
      "program Blocks;\n"
      "var cnt: byte;\n"
      "procedure Blink;\nbegin\nend;\n"
      "procedure Work;\n"
      "label done;\n"
      "begin\n"
      "  asm\n"
      "    loop: DECFSZ _cnt, 1\n"
      "    GOTO loop\n"
      "    GOTO later\n"
      "    CALL _Blink\n"
      "    later:\n"
      "    GOTO done\n"
      "  end;\n"
      "  done:\n"
      "end;\n"
      "begin\n  Work;\nend.\n";
  run.Compile(source);
  EXPECT_EQ(run.CompileErrors(), "");
  const auto& lines = run.Compiler.Lines;
  ASSERT_EQ(lines.size(), 6u);
  const TLabelList& labels = run.Compiler.Labels();
  ASSERT_EQ(lines[0].Labels().size(), 1u);
  EXPECT_EQ(labels[lines[0].Labels()[0]], "loop");
  EXPECT_EQ(lines[0].Line, 10);
  EXPECT_EQ(lines[5].Line, 15);
  auto target = [&](std::size_t i) { return labels[lines[i].Instructions().at(0).Ops[0].Value]; };
  EXPECT_EQ(target(1), "loop");
  EXPECT_EQ(target(2), "later");
  EXPECT_EQ(lines[4].Labels().size(), 1u);
  // "done" is a Pascal label declared in Work, not one placed in the block, so its jump is told by
  // the operand's form instead of by name.
  EXPECT_EQ(lines[5].Instructions().at(0).Ops[0].Form, 8);
  TSymbol* work = run.Compiler.Routine("Work");
  ASSERT_NE(work, nullptr);
  std::vector<TSymbol*> called;
  // The list can hold symbols other than routines, so only functions are compared; Blink must
  // appear exactly once.
  for (const TCallItem& item : *work->FuncPart->Calls)
    if (item.Symbol->Kind == TSymbolKind::_skFunction) called.push_back(item.Symbol);
  EXPECT_EQ(called, std::vector<TSymbol*>{run.Compiler.Routine("Blink")});
}

TEST(PicInlineAssembler, ReportsLabelsPlacedTwiceOrNever) {
  TCompileRun<TAsmTestCompiler> run("P16F877A");
  run.Compile(
      "program Labels;\n"
      "procedure Work;\n"
      "begin\n"
      "  asm\n"
      "    again: NOP\n"
      "    again: NOP\n"
      "    GOTO missing\n"
      "  end;\n"
      "end;\n"
      "begin\n  Work;\nend.\n");
  EXPECT_EQ(run.CompileErrors(),
            "334 6/0 Duplicated label \"again: NOP\"\n"
            "303 7/0 Identifier \"missing\" was not declared\n");
  // The second "again:" still compiles its instruction.
  ASSERT_EQ(run.Compiler.Lines.size(), 3u);
  EXPECT_EQ(run.Compiler.Lines[1].Instructions().size(), 1u);
}

// "goto" with the routine's own name restarts it through an inline GOTO; another routine's name
// is no label.
TEST(PicInlineAssembler, GotoTheRoutineItself) {
  struct TCase {
    const char* Device;
    // Position of GOTO in the family's instruction table; inserting a row ahead of it shifts this
    // number and the ones in the line tables above.
    int32_t GotoIndex;
  };
  constexpr TCase cases[] = {{"P16F877A", 26}, {"P16F1827", 38}, {"P18F4520", 48}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    TCompileRun<TAsmTestCompiler> run(c.Device);
    run.Compile(
        "program Again;\n"
        "procedure Other;\nbegin\nend;\n"
        "procedure Work;\nbegin\n  goto Work;\nend;\n"
        "begin\n  Work;\nend.\n");
    EXPECT_EQ(run.CompileErrors(), "");
    std::vector<TAsmInstr> jumps;
    // Steps with a label number of 0 or more mark positions, not instructions, and are skipped.
    for (const TAsmStep& step : run.Compiler.Program)
      if (step.Label < 0) jumps.push_back(step.Instr);
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps[0].Index, c.GotoIndex);
    EXPECT_EQ(jumps[0].RecordKind, 0);
    EXPECT_EQ(jumps[0].Ops[0].Form, 1);
    // The target is the routine's own symbol, so no label has to be placed at its start.
    EXPECT_EQ(jumps[0].Ops[0].Symbol, run.Compiler.Routine("Work"));
  }
  TCompileRun<TAsmTestCompiler> other("P16F877A");
  other.Compile(
      "program Elsewhere;\n"
      "procedure Other;\nbegin\nend;\n"
      "procedure Work;\nbegin\n  goto Other;\nend;\n"
      "begin\n  Work;\nend.\n");
  EXPECT_EQ(other.CompileErrors(), "303 7/8 Identifier \"Other\" was not declared\n");
}

}  // namespace
}  // namespace vel::testing
