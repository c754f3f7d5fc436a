/*
 * Checks the instruction tables in two ways. First the rows of the three families are encoded from
 * sample operands and decoded back, and malformed input is tried. Then, if gputils is installed,
 * gpasm assembles the sources below, gpdasm lists the result, and the words decoded here must
 * render to the same text. ParseGpdasm supplies address, words and text for that comparison. The
 * round trip alone would pass if encoder and decoder shared a mistake; the outside tools would
 * show it.
 */
#include "compiler/frontend/mcu/InstructionTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Text.h"

namespace vel {
namespace {

// Operands that fit every field, cut by the encoder where a field is narrower.
constexpr std::array<int32_t, 3> SampleOperands(TOperandForm form) {
  // Signed fields get negative samples so that the round trip also proves sign extension: a
  // decoder that forgot it would return 253 for -3 in an 8-bit field.
  switch (form) {
    case TOperandForm::Relative8:
    case TOperandForm::Relative9:
    case TOperandForm::Relative11:
      return {-3, 0, 0};
    case TOperandForm::FsrLiteral6:
      return {1, -5, 0};
    case TOperandForm::FsrIndexed:
      return {-7, 1, 0};
    case TOperandForm::FsrMode:
      return {1, 2, 0};
    case TOperandForm::FileFile:
      return {0x123, 0xABC, 0};
    case TOperandForm::FileFileLong:
      return {0x2345, 0x1ABC, 0};
    case TOperandForm::Call20:
      return {0xFEDCB, 1, 0};
    case TOperandForm::Goto20:
      return {0x12345, 0, 0};
    case TOperandForm::Lfsr:
      return {2, 0xABC, 0};
    case TOperandForm::Data16:
      return {0x0001, 0, 0};  // no instruction has this word
    default:
      return {5, 1, 1};
  }
}

// The default sample 5 is binary 101: a 3-bit Tris field keeps it whole, while the single Fast bit
// keeps 1. The other forms must return their samples unchanged.
int32_t CutToField(TOperandForm form, int32_t v) {
  if (form == TOperandForm::Tris) return v & 7;
  if (form == TOperandForm::Fast) return v & 1;
  return v;
}

TEST(InstructionTables, EveryRowEncodesAndDecodesBack) {
  for (TPicFamily family : {TPicFamily::PIC16, TPicFamily::PIC16_Enh, TPicFamily::PIC18}) {
    for (const TInstrDef& row : InstructionTable(family)) {
      SCOPED_TRACE(std::to_string(static_cast<int>(family)) + " " + std::to_string(row.Op) + " " +
                   std::string(row.Mnemonic));
      const auto ops = SampleOperands(row.Form);
      const TEncodedInstr enc = EncodeInstruction(family, row.Op, ops);
      // Must hold before the decode below, which takes its span length from enc.Count.
      ASSERT_EQ(enc.Count, row.Words);
      const TDecodedInstr dec = DecodeInstruction(family, std::span(enc.Words.data(), enc.Count));
      // The second RETLW form shares its encoding with the first.
      const int expected =
          family == TPicFamily::PIC18 && row.Op == Opc(TP18Op::RETLW2) ? Opc(TP18Op::RETLW) : row.Op;
      EXPECT_EQ(dec.Index, expected);
      EXPECT_EQ(dec.Words, row.Words);
      for (int i = 0; i < dec.OperandCount; ++i)
        EXPECT_EQ(dec.Operands[i], CutToField(row.Form, ops[i])) << i;
    }
  }
}

TEST(InstructionTables, MissingOrMalformedFurtherWordsDoNotDecode) {
  // In a PIC18 two-word instruction the second word has 1111 as its top four bits. 0xC123, 0xF456
  // is thus MOVFF from 0x123 to 0x456, while 0x0456 cannot be a continuation.
  const uint16_t movff[] = {0xC123, 0xF456};
  EXPECT_EQ(DecodeInstruction(TPicFamily::PIC18, std::span(movff, 2)).Index, Opc(TP18Op::MOVFF));
  // Alone or with a second word that is no continuation, the first word is a data word.
  EXPECT_EQ(DecodeInstruction(TPicFamily::PIC18, std::span(movff, 1)).Index, Opc(TP18Op::DATA));
  const uint16_t broken[] = {0xC123, 0x0456};
  EXPECT_EQ(DecodeInstruction(TPicFamily::PIC18, std::span(broken, 2)).Index, Opc(TP18Op::DATA));
  // A PIC16 word that no instruction has.
  const uint16_t unused[] = {0x0002};
  EXPECT_EQ(DecodeInstruction(TPicFamily::PIC16, std::span(unused, 1)).Index, -1);
  EXPECT_EQ(DecodeInstruction(TPicFamily::PIC16, {}).Index, -1);
  // An opcode without a table row encodes to zero words, which callers can tell from a real
  // instruction by Count.
  EXPECT_EQ(EncodeInstruction(TPicFamily::PIC16, 35, {}).Count, 0);
}

// --- Cross-check with gpasm and gpdasm ---

std::string Printf(const char* fmt, long a, long b = 0, long c = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

// Writes decimals the gputils way, with a dot before the digits and the sign before the dot: -5
// becomes "-.5".
std::string Dec(int32_t v) {
  return Joined(v < 0 ? "-." : ".", std::to_string(v < 0 ? -v : v));
}

// The instruction as gpdasm prints it at the given address (PIC18 byte address, else word address).
std::string RenderLikeGpdasm(TPicFamily family, const TDecodedInstr& d, long addr, uint16_t word) {
  // Needs a decoded instruction: d.Index is used as a row number, so the caller rules out -1
  // first.
  const TInstrDef& row = InstructionTable(family)[d.Index];
  const auto& o = d.Operands;
  std::string ops;
  switch (row.Form) {
    case TOperandForm::None:
      // The listing shows such a word as data, including its low 12 bits. They are taken from the
      // raw word, which is why it is passed in beside the decoded form.
      if (family == TPicFamily::PIC18 && d.Index == Opc(TP18Op::NOP2)) return Printf("dw      0x%04lx", word);
      return LowerCase(row.Mnemonic);
    case TOperandForm::FileDest:
    case TOperandForm::Bit:
      ops = Printf("0x%02lx, 0x%lx", o[0], o[1]);
      break;
    case TOperandForm::File:
    case TOperandForm::Literal8:
    case TOperandForm::Literal5:
    case TOperandForm::Literal7:
      ops = Printf("0x%02lx", o[0]);
      break;
    case TOperandForm::Address11:
      ops = Printf("0x%04lx", o[0]);
      break;
    case TOperandForm::Relative9:
      // Offsets count from the following word. The first bra in the enhanced source sits at 0x22
      // and holds -33, so its target is 0x22 + 1 - 33 = 0x0002, which is $-32.
      ops = Printf("0x%04lx", addr + 1 + o[0]);
      break;
    case TOperandForm::Tris:
      // The field holds the low three bits only, so the rest of the address is put back: tris 7
      // shows as 0x67.
      ops = Printf("0x%02lx", 0x60 | o[0]);
      break;
    case TOperandForm::FsrLiteral6:
      // The operand is the FSR number 0 or 1, but the listing names the register by its file
      // address, 4 for FSR0 and 6 for FSR1.
      ops = std::to_string(o[0] ? 6 : 4) + ", " + Dec(o[1]);
      break;
    case TOperandForm::FsrMode: {
      // The # flag adds 0x to nonzero values only, so the two registers show as 0 and 0x1.
      const std::string n = Printf("%#lx", o[0]);
      static constexpr const char* kModes[] = {"++", "--", "++", "--"};
      // Modes 0 and 1 change the pointer before the access and put the sign in front; modes 2 and
      // 3 change it afterwards and put it behind.
      ops = o[1] < 2 ? kModes[o[1]] + n : n + kModes[o[1]];
      break;
    }
    case TOperandForm::FsrIndexed:
      ops = Dec(o[0]) + "[" + std::to_string(o[1]) + "]";
      break;
    case TOperandForm::FileDestAccess:
    case TOperandForm::BitAccess:
      ops = Printf("0x%02lx, 0x%lx, 0x%lx", o[0], o[1], o[2]);
      break;
    case TOperandForm::FileAccess:
      ops = Printf("0x%02lx, 0x%lx", o[0], o[1]);
      break;
    case TOperandForm::FileFile:
      ops = Printf("0x%03lx, 0x%03lx", o[0], o[1]);
      break;
    case TOperandForm::Relative8:
    case TOperandForm::Relative11:
      // PIC18 listings use byte addresses while offsets count words from the next instruction. A
      // branch to itself holds -1: addr + 2 - 2 = addr.
      ops = Printf("0x%06lx", addr + 2 + 2 * o[0]);
      break;
    case TOperandForm::Call20:
      // The field holds a word address and the listing a byte address: call 0x1234 is stored as
      // 0x91A and doubled again here.
      ops = Printf("0x%06lx, 0x%lx", 2L * o[0], o[1]);
      break;
    case TOperandForm::Goto20:
      ops = Printf("0x%06lx", 2L * o[0]);
      break;
    case TOperandForm::Fast:
    case TOperandForm::Literal6:
      ops = Printf("0x%lx", o[0]);
      break;
    case TOperandForm::Lfsr:
      ops = Printf("0x%lx, 0x%03lx", o[0], o[1]);
      break;
    case TOperandForm::FileFileLong:
      ops = Printf("0x%04lx, 0x%04lx", o[0], o[1]);
      break;
    case TOperandForm::Data16:
      return Printf("dw      0x%04lx", o[0]);
  }
  std::string text = LowerCase(row.Mnemonic);
  // Operands start in column 8 of the text, so the mnemonic is padded with blanks to that width.
  text.resize(8, ' ');
  return text + ops;
}

// One instruction of a gpdasm listing. Words has more than one entry when the instruction spans
// several words, and Text is the trimmed mnemonic with its operands.
struct TGpdasmLine {
  long Addr = 0;
  std::vector<uint16_t> Words;
  std::string Text;
};

// Reads lines of the form "address: word text" with hexadecimal numbers and skips lines without a
// colon. A line with a word but no text holds a further word of the instruction before it, so it
// is appended there and gives no entry of its own.
std::vector<TGpdasmLine> ParseGpdasm(const std::string& out) {
  std::vector<TGpdasmLine> lines;
  std::istringstream in(out);
  std::string s;
  while (std::getline(in, s)) {
    const auto colon = s.find(':');
    if (colon == std::string::npos) continue;
    const long addr = std::strtol(s.substr(0, colon).c_str(), nullptr, 16);
    const std::string rest = Trim(s.substr(colon + 1));
    const auto wordEnd = rest.find(' ');
    const uint16_t word = static_cast<uint16_t>(std::strtoul(rest.substr(0, wordEnd).c_str(), nullptr, 16));
    if (wordEnd == std::string::npos) {
      if (!lines.empty()) lines.back().Words.push_back(word);
      continue;
    }
    lines.push_back({addr, {word}, Trim(rest.substr(wordEnd))});
  }
  return lines;
}

// Returns true only when the command exits with 0; its output is thrown away, so it also serves to
// probe whether a tool is installed.
bool RunTool(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Has to use every PIC16 instruction at least once, because the test fails for a table row that no
// listed line decodes to. A new row therefore needs a line here too.
constexpr const char* kP16Source = R"(
        radix dec
        org 0
        addwf 0x21, 0
        andwf 0x22, 1
        clrf 0x23
        clrw
        comf 0x7f, 1
        decf 0x24, 0
        decfsz 0x25, 1
        incf 0x26, 1
        incfsz 0x27, 0
        iorwf 0x28, 1
        movf 0x29, 0
        movwf 0x2a
        nop
        rlf 0x2b, 1
        rrf 0x2c, 0
        subwf 0x2d, 1
        swapf 0x2e, 0
        xorwf 0x2f, 1
        bcf 0x30, 0
        bsf 0x31, 7
        btfsc 0x32, 3
        btfss 0x33, 4
        addlw 0x12
        andlw 0xf0
        call 0x7ff
        clrwdt
        goto 0x123
        iorlw 0x01
        movlw 0xff
        retfie
        retlw 0x42
        return
        sleep
        sublw 0x10
        xorlw 0x80
        end
)";

// The include supplies the names FSR0 and FSR1. Several operands sit at the limits of their
// fields, such as -32 and 31 for the signed 6-bit literals.
constexpr const char* kP16EnhSource = R"(
        include p16f1827.inc
        radix dec
        org 0
        addwf 0x21, 0
        addwfc 0x22, 1
        andwf 0x23, 1
        asrf 0x24, 0
        lslf 0x25, 1
        lsrf 0x26, 1
        clrf 0x27
        clrw
        comf 0x28, 1
        decf 0x29, 0
        incf 0x2a, 1
        iorwf 0x2b, 0
        movf 0x2c, 1
        movwf 0x2d
        rlf 0x2e, 1
        rrf 0x2f, 0
        subwf 0x30, 1
        subwfb 0x31, 0
        swapf 0x32, 1
        xorwf 0x33, 0
        decfsz 0x34, 1
        incfsz 0x35, 0
        bcf 0x36, 1
        bsf 0x37, 2
        btfsc 0x38, 5
        btfss 0x39, 6
        addlw 0x11
        andlw 0x22
        iorlw 0x33
        movlb 0x1f
        movlp 0x7f
        movlw 0x44
        sublw 0x55
        xorlw 0x66
        bra $-32
        bra $+255
        brw
        call 0x7fe
        callw
        goto 0x10
        retfie
        retlw 0x77
        return
        clrwdt
        nop
        option
        reset
        sleep
        tris 7
        addfsr FSR1, 31
        addfsr FSR0, -32
        moviw ++FSR0
        moviw --FSR1
        moviw FSR0++
        moviw FSR1--
        moviw -32[FSR0]
        moviw 7[FSR1]
        movwi ++FSR1
        movwi FSR0++
        movwi 31[FSR1]
        movwi -1[FSR0]
        end
)";

// The origin leaves room for backward branches. They reach the field limits: bra $-2046 holds
// -1024, the lowest 11-bit offset, and bnc $+256 holds 127, the highest 8-bit one. The dw line
// covers the second NOP form.
constexpr const char* kP18Source = R"(
        radix dec
        org 0x1000
        addwf 0x20, 1, 0
        addwfc 0x21, 0, 1
        andwf 0x22, 1, 1
        clrf 0x23, 0
        comf 0x24, 0, 0
        cpfseq 0x25, 1
        cpfsgt 0x26, 0
        cpfslt 0x27, 1
        decf 0x28, 1, 0
        decfsz 0x29, 0, 1
        dcfsnz 0x2a, 1, 1
        incf 0x2b, 0, 0
        incfsz 0x2c, 1, 0
        infsnz 0x2d, 0, 1
        iorwf 0x2e, 1, 1
        movf 0x2f, 0, 0
        movff 0xfff, 0x001
        movwf 0x30, 1
        mulwf 0x31, 0
        negf 0x32, 1
        rlcf 0x33, 1, 0
        rlncf 0x34, 0, 1
        rrcf 0x35, 1, 1
        rrncf 0x36, 0, 0
        setf 0x37, 1
        subfwb 0x38, 1, 0
        subwf 0x39, 0, 1
        subwfb 0x3a, 1, 1
        swapf 0x3b, 0, 0
        tstfsz 0x3c, 1
        xorwf 0xff, 1, 0
        bcf 0x40, 0, 0
        bsf 0x41, 7, 1
        btfsc 0x42, 3, 0
        btfss 0x43, 4, 1
        btg 0x44, 5, 0
        bc $+4
        bn $-254
        bnc $+256
        bnn $
        bnov $+2
        bnz $-2
        bov $+8
        bra $-2046
        bz $+16
        call 0x7ffe, 0
        call 0x1234, 1
        clrwdt
        daw
        goto 0x2346
        nop
        dw 0xf123
        pop
        push
        rcall $+2048
        reset
        retfie 0
        retfie 1
        retlw 0x99
        return 1
        return 0
        sleep
        addlw 0x01
        andlw 0x02
        iorlw 0x03
        lfsr 1, 0xabc
        movlb 0xf
        movlw 0x04
        mullw 0x05
        sublw 0x06
        xorlw 0x07
        tblrd*
        tblrd*+
        tblrd*-
        tblrd+*
        tblwt*
        tblwt*+
        tblwt*-
        tblwt+*
        end
)";

TEST(InstructionTables, DecodingMatchesGpdasm) {
  if (!RunTool("gpasm --version") || !RunTool("gpdasm --version")) {
    GTEST_SKIP() << "gputils not installed";
  }
  const auto dir = std::filesystem::temp_directory_path() / ("vel_instr_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct TCase {
    TPicFamily Family;
    const char* Processor;
    const char* Source;
  };
  const TCase cases[] = {{TPicFamily::PIC16, "p16f877a", kP16Source},
                         {TPicFamily::PIC16_Enh, "p16f1827", kP16EnhSource},
                         {TPicFamily::PIC18, "p18f4520", kP18Source}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Processor);
    const std::string base = (dir / c.Processor).string();
    std::ofstream(base + ".asm") << c.Source;
    ASSERT_TRUE(RunTool("gpasm -p " + std::string(c.Processor) + " -o " + base + ".hex " + base + ".asm"));
    // Calls std::system directly, since RunTool would send the listing to /dev/null instead of the
    // file.
    ASSERT_EQ(std::system(
                  ("gpdasm -p " + std::string(c.Processor) + " " + base + ".hex > " + base + ".dis").c_str()),
              0);
    std::string out;
    ASSERT_TRUE(ReadFileBytes(base + ".dis", out));
    const auto lines = ParseGpdasm(out);
    // Without this lower limit a listing that could not be parsed would give no lines and skip
    // every comparison.
    ASSERT_GT(lines.size(), 30u);
    std::vector<bool> seen(InstructionTable(c.Family).size());
    for (const TGpdasmLine& line : lines) {
      SCOPED_TRACE(line.Text);
      const TDecodedInstr d = DecodeInstruction(c.Family, line.Words);
      // Guards the table lookup in RenderLikeGpdasm and the index into seen, neither of which may
      // get -1.
      ASSERT_GE(d.Index, 0);
      EXPECT_EQ(d.Words, static_cast<int>(line.Words.size()));
      EXPECT_EQ(RenderLikeGpdasm(c.Family, d, line.Addr, line.Words[0]), line.Text);
      seen[d.Index] = true;
    }
    // Every row but those that share an encoding, PIC18's MOVFFL (not in gpasm) and its data word.
    for (std::size_t i = 0; i < seen.size(); ++i) {
      const bool exempt = c.Family == TPicFamily::PIC18 &&
                          (i == Opc(TP18Op::RETLW2) || i == Opc(TP18Op::MOVFFL) || i == Opc(TP18Op::DATA));
      EXPECT_TRUE(exempt || seen[i]) << "opcode " << i << " not covered";
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vel
