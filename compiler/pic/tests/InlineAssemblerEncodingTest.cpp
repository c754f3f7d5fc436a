// Every instruction of each family, assembled by the inline assembler and by gpasm from the same
// lines, must give the same program words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <span>

#include "compiler/pic/PicAsmRules.h"
#include "compiler/pic/tests/AsmTestCompiler.h"
#include "compiler/simulator/tests/GpasmProgram.h"

namespace vel::testing {
namespace {

// Checks the inline assembler word by word against gpasm, with one device for each of three PIC
// families. A family's whole table goes to gpasm as one source, while our compiler takes the same
// lines one at a time after compiling an empty program that declares the names they use.
// FieldValues turns the parsed operands into field values, and EncodeInstruction makes words of
// them. A running word address ties the two sides together, so both must keep the table's order.
// The test is skipped where gpasm cannot be run.
struct TAsmLine {
  std::string_view Text;
  // Handed on to EmitAsmInstruction. The lines that set it to 0 leave out trailing operands that
  // other lines of the same table spell out, such as the access bit.
  int32_t RecordKind = 1;
};

// Some operands need reducing to their field: IORLW -1 must give the literal 0xFF, and 0xA0 in
// MOVWF exceeds the seven address bits, leaving 0x20. GOTO $+1 is the 28th line, at word 27, so
// its target is 28.
constexpr TAsmLine P16Lines[] = {
    {"ADDWF 0x20, F"}, {"ANDWF 0x21, W"},   {"CLRF 0x22"},     {"CLRW"},           {"COMF 0x23, F"},
    {"DECF 0x24, W"},  {"DECFSZ 0x25, F"},  {"INCF 0x26, F"},  {"INCFSZ 0x27, W"}, {"IORWF 0x28, F"},
    {"MOVF 0x29, W"},  {"MOVWF STATUS"},    {"NOP"},           {"RLF 0x2A, F"},    {"RRF 0x2B, W"},
    {"SUBWF 0x2C, F"}, {"SWAPF 0x2D, W"},   {"XORWF 0x7F, F"}, {"BCF STATUS, Z"},  {"BSF 0x20, 7"},
    {"BTFSC 0x21, 0"}, {"BTFSS STATUS, 2"}, {"ADDLW 255"},     {"ANDLW 0x0F"},     {"CALL 0x123"},
    {"CLRWDT"},        {"GOTO 0x7FF"},      {"GOTO $+1"},      {"IORLW -1"},       {"MOVLW 0x5A"},
    {"RETFIE"},        {"RETLW 66"},        {"RETURN"},        {"SLEEP"},          {"SUBLW 1"},
    {"XORLW 0xAA"},    {"MOVWF 0xA0"},
};

// Several operands sit at the end of their field's range: -32 and 31 for ADDFSR and the indexed
// moves, 31 for MOVLB, 127 for MOVLP. The BRA lines cover a distance in each direction.
constexpr TAsmLine P16EnhLines[] = {
    {"ADDWF 0x20, F"},
    {"ADDWFC 0x21, W"},
    {"ANDWF 0x22, F"},
    {"ASRF 0x23, F"},
    {"LSLF 0x24, W"},
    {"LSRF 0x25, F"},
    {"CLRF 0x26"},
    {"CLRW"},
    {"COMF 0x27, W"},
    {"DECF 0x28, F"},
    {"INCF 0x29, W"},
    {"IORWF 0x2A, F"},
    {"MOVF 0x2B, W"},
    {"MOVWF 0x2C"},
    {"RLF 0x2D, F"},
    {"RRF 0x2E, W"},
    {"SUBWF 0x2F, F"},
    {"SUBWFB 0x30, W"},
    {"SWAPF 0x31, F"},
    {"XORWF 0x32, W"},
    {"DECFSZ 0x33, F"},
    {"INCFSZ 0x34, W"},
    {"BCF 0x20, 0"},
    {"BSF 0x20, 7"},
    {"BTFSC 0x21, 3"},
    {"BTFSS 0x22, 4"},
    {"ADDLW 1"},
    {"ANDLW 2"},
    {"IORLW 3"},
    {"MOVLB 31"},
    {"MOVLP 127"},
    {"MOVLW 4"},
    {"SUBLW 5"},
    {"XORLW 6"},
    {"BRA $+3"},
    {"BRA $-200"},
    {"BRW"},
    {"CALL 0x7FF"},
    {"CALLW"},
    {"GOTO 0x100"},
    {"RETFIE"},
    {"RETLW 7"},
    {"RETURN"},
    {"CLRWDT"},
    {"NOP"},
    {"OPTION"},
    {"RESET"},
    {"SLEEP"},
    {"TRIS 6"},
    {"ADDFSR FSR1, -32"},
    {"ADDFSR FSR0, 31"},
    {"MOVIW ++FSR1"},
    {"MOVIW --FSR0"},
    {"MOVIW FSR1++"},
    {"MOVIW FSR0--"},
    {"MOVIW -32[FSR1]"},
    {"MOVIW 31[FSR0]"},
    {"MOVWI ++FSR0"},
    {"MOVWI FSR1--"},
    {"MOVWI 5[FSR1]"},
};

// The branch distances reach both ends of the signed 8-bit field: BNC $+256 gives (256 - 2) / 2 =
// 127 and BNN $-254 gives (-254 - 2) / 2 = -128. MOVFF, CALL, GOTO and LFSR take two words each,
// so a line's position in the table is not its address.
constexpr TAsmLine P18Lines[] = {
    {"ADDWF 0x20, F, ACCESS"},
    {"ADDWFC 0x21, W, BANKED"},
    {"ANDWF 0x22, F, 0"},
    {"CLRF 0x23, 1"},
    {"COMF 0x24, W, 0"},
    {"CPFSEQ 0x25, 0"},
    {"CPFSGT 0x26, 1"},
    {"CPFSLT 0x27, 0"},
    {"DECF 0x28, F, 0"},
    {"DECFSZ 0x29, W, 1"},
    {"DCFSNZ 0x2A, F, 0"},
    {"INCF 0x2B, W, 0"},
    {"INCFSZ 0x2C, F, 1"},
    {"INFSNZ 0x2D, W, 0"},
    {"IORWF 0x2E, F, 0"},
    {"MOVF 0x2F, W, 0"},
    {"MOVFF 0x20, 0xF81"},
    {"MOVWF 0x30, 0"},
    {"MULWF 0x31, 1"},
    {"NEGF 0x32, 0"},
    {"RLCF 0x33, F, 0"},
    {"RLNCF 0x34, W, 1"},
    {"RRCF 0x35, F, 0"},
    {"RRNCF 0x36, W, 0"},
    {"SETF 0x37, 0"},
    {"SUBFWB 0x38, F, 0"},
    {"SUBWF 0x39, W, 1"},
    {"SUBWFB 0x3A, F, 0"},
    {"SWAPF 0x3B, W, 0"},
    {"TSTFSZ 0x3C, 0"},
    {"XORWF 0x3D, F, 0"},
    {"BCF 0x20, 0, 0"},
    {"BSF 0x20, 7, 1"},
    {"BTFSC 0x21, 3, 0"},
    {"BTFSS 0x22, 4, 0"},
    {"BTG 0x23, 5, 1"},
    {"BC $+4"},
    {"BN $-2"},
    {"BNC $+256"},
    {"BNN $-254"},
    {"BNOV $+10"},
    {"BNZ $+12"},
    {"BOV $-100"},
    {"BRA $+2046"},
    {"BZ $+2"},
    {"CALL 0x1234, 0"},
    {"CALL 0x1234, 1"},
    {"CLRWDT"},
    {"DAW"},
    {"GOTO 0x1FFFE"},
    {"NOP"},
    {"POP"},
    {"PUSH"},
    {"RCALL $-1024"},
    {"RESET"},
    {"RETFIE 0"},
    {"RETFIE 1"},
    {"RETLW 0xFF"},
    {"RETURN 0"},
    {"RETURN 1"},
    {"SLEEP"},
    {"ADDLW 1"},
    {"ANDLW 2"},
    {"IORLW 3"},
    {"LFSR FSR2, 0xFFF"},
    {"LFSR 0, 0x123"},
    {"MOVLB 15"},
    {"MOVLW 4"},
    {"MULLW 5"},
    {"SUBLW 6"},
    {"XORLW 7"},
    {"TBLRD*"},
    {"TBLRD*+"},
    {"TBLRD*-"},
    {"TBLRD+*"},
    {"TBLWT*"},
    {"TBLWT*+"},
    {"TBLWT*-"},
    {"TBLWT+*"},
    {"ADDWF 0x20", 0},
    {"CLRF 0x40", 0},
    {"BCF 0x20, 3", 0},
    {"RETURN", 0},
    {"CALL 0x100", 0},
};

// Device is the name our compiler knows, Processor the one gpasm and its include file use. Lines
// only refers to one of the constant tables above and owns nothing.
struct TFamilyCase {
  const char* Device;
  const char* Processor;
  std::string_view Declarations;
  std::span<const TAsmLine> Lines;
};

// The instruction's field values, with code addresses made what its encoding holds: a word
// address, or a distance in words from the next instruction for relative branches.
std::vector<int32_t> FieldValues(TPicFamily family, const TAsmInstr& instr, int32_t wordAddress) {
  const TInstrDef& row = InstructionTable(family)[static_cast<std::size_t>(instr.Index)];
  const auto roles = OperandRoles(row.Form);
  const bool pic18 = family == TPicFamily::PIC18;
  std::vector<int32_t> values;
  for (std::size_t i = 0; i < roles.size(); ++i) {
    // Operands and roles are matched by position, so the parser must deliver the operands in the
    // order of the form's roles.
    const TAsmOpnd& op = instr.Ops[i];
    int32_t v = op.Value;
    if (roles[i] == TOperandRole::CodeAddress) {
      // PIC18 code addresses count bytes, two to a word; on the other families an address is
      // already a word number.
      const int32_t here = pic18 ? 2 * wordAddress : wordAddress;
      // Form 11 holds an offset from the instruction itself, as written with $; other forms hold
      // the target address.
      const int32_t target = op.Form == 11 ? here + op.Value : op.Value;
      switch (row.Form) {
        case TOperandForm::Relative9:
          // The distance counts from the following word: BRA $+3 gives 2 and BRA $-200 gives -201,
          // wherever the line stands.
          v = target - (wordAddress + 1);
          break;
        case TOperandForm::Relative8:
        case TOperandForm::Relative11:
          // Target and here are byte addresses, so the next instruction is 2 further on and the
          // result is halved: BRA $+2046 gives 1022.
          v = (target - here - 2) / 2;
          break;
        default:
          // Absolute PIC18 targets become word addresses: GOTO 0x1FFFE holds 0xFFFF.
          v = pic18 ? target / 2 : target;
          break;
      }
    } else {
      // This does not stop the test: the operand's value is still used, so a wrong kind may also
      // show up as a difference in the words.
      EXPECT_TRUE(op.Form == 4 || op.Form == 10) << "operand " << i << " kind " << op.Form;
    }
    values.push_back(v);
  }
  return values;
}

TEST(InlineAssemblerEncoding, MatchesGpasmOnTheSameLines) {
  if (std::system("gpasm --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "gpasm not installed";
  // Our compiler gets W, F, ACCESS and the like only from these declarations, while gpasm takes
  // its names from the include file. A table line that uses a new name needs it declared here too,
  // with the same value.
  const TFamilyCase cases[] = {
      {"P16F877A", "p16f877a",
       "const Z = 2; register; W = 0; register; F = 1; register;\n"
       "var STATUS: byte; absolute 3; volatile; sfr;\n",
       P16Lines},
      {"P16F1827", "p16f1827", "const W = 0; register; F = 1; register;\n", P16EnhLines},
      {"P18F4520", "p18f4520",
       "const W = 0; register; F = 1; register; ACCESS = 0; register; BANKED = 1; register;\n", P18Lines},
  };
  for (const TFamilyCase& c : cases) {
    SCOPED_TRACE(c.Device);
    TCompileRun<TAsmTestCompiler> run(c.Device);
    // A failed assertion leaves the whole test, so the families after this one are not tried.
    ASSERT_EQ(run.Compile("program Encoding;\n" + std::string(c.Declarations) + "begin\nend.\n"), 0)
        << run.Report();
    const TPicFamily family = run.Compiler.PicFamily();
    // Without the decimal radix gpasm would read plain numbers as hexadecimal, and RETLW 66 would
    // differ. The blank before each line keeps the mnemonic out of the label column.
    std::string source = " include \"" + std::string(c.Processor) + ".inc\"\n radix dec\n";
    for (const TAsmLine& line : c.Lines) source += " " + std::string(line.Text) + "\n";
    source += " end\n";
    const TGpasmProgram program = AssembleFor(family, c.Processor, source);
    ASSERT_EQ(program.Error, "");
    int32_t address = 0;
    for (const TAsmLine& line : c.Lines) {
      SCOPED_TRACE(line.Text);
      // Messages and lines are emptied for each instruction, so that a complaint is reported under
      // the line that caused it and not again under later ones.
      run.Messages.clear();
      run.Compiler.Lines.clear();
      run.Compiler.EmitAsmInstruction(line.Text, line.RecordKind, 1, true);
      EXPECT_EQ(run.Report(), "");
      ASSERT_EQ(run.Compiler.Lines.back().Instructions().size(), 1u);
      const TAsmInstr instr = run.Compiler.Lines.back().Instructions()[0];
      const std::vector<int32_t> values = FieldValues(family, instr, address);
      const TEncodedInstr encoded = EncodeInstruction(family, instr.Index, values);
      ASSERT_GT(encoded.Count, 0);
      std::vector<uint16_t> expected;
      // The address advances by every word of the instruction, so after a two-word CALL the next
      // line is compared two words further on.
      for (int i = 0; i < encoded.Count; ++i, ++address) {
        ASSERT_TRUE(program.Words.contains(address));
        expected.push_back(program.Words.at(address));
      }
      const std::span<const uint16_t> ours(encoded.Words.data(), static_cast<std::size_t>(encoded.Count));
      // Three-iterator equal needs at least as many expected words as ours; the loop above has
      // collected exactly that number.
      if (!std::equal(ours.begin(), ours.end(), expected.begin())) {
        // Bits that the instruction ignores may differ (gpasm writes CLRW as 0x0103).
        const TDecodedInstr a = DecodeInstruction(family, ours);
        const TDecodedInstr b = DecodeInstruction(family, expected);
        // Words that differ must still decode to the same table row and operands, so a wrong
        // opcode or field is not excused.
        EXPECT_EQ(a.Index, b.Index);
        EXPECT_EQ(a.Operands, b.Operands);
      }
    }
    // Finds surplus words in gpasm's output, which the comparison line by line would never look
    // at.
    EXPECT_EQ(static_cast<std::size_t>(address), program.Words.size());
  }
}

}  // namespace
}  // namespace vel::testing
