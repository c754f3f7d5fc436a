// Instruction tables of the three PIC families: mnemonics, assembly formats and machine encodings.
// A row's position in its table is the opcode stored in code records and debug-code records.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vel {

// Family code as the MCU description and the chip models number them.
enum class TPicFamily : uint8_t { PIC16 = 0, PIC16_Enh = 1, PIC18 = 2 };

// Operand fields of an instruction word, with the operands in the order of the assembly text.
enum class TOperandForm : uint8_t {
  // Decoding reports 0 operands, and encoding returns the row's Opcode unchanged whatever operands
  // are passed.
  None = 0,             // no operand
  // ADDWF with f = 5 and d = 1 is 0x0700 | 5 | 1 << 7 = 0x0785.
  FileDest = 1,         // 00 oooo dfff ffff: f, d
  // Bit 7 belongs to the instruction here, not to a destination. CLRF 5 is 0x0185, and the row's
  // mask 0x3F80 covers that bit.
  File = 2,             // 00 000o 1fff ffff: f
  // BSF on bit 3 of register 5 is 0x1400 | 3 << 7 | 5 = 0x1585. A bit number above 7 is cut to its
  // low three bits.
  Bit = 3,              // 01 oobb bfff ffff: f, b
  // Read as unsigned, 0 to 255: 0x30FF decodes as MOVLW 255, not -1. To encode -1 gives the same
  // word.
  Literal8 = 4,         // oooo oooo kkkk kkkk (14 or 16 bits): k
  // Reaches 0 to 2047. A target of 0x0812 loses its bit 11, so GOTO encodes it as 0x2800 | 0x012 =
  // 0x2812.
  Address11 = 5,        // 10 okkk kkkk kkkk: k
  // Holds 0 to 31; MOVLB 3 is 0x0020 | 3 = 0x0023.
  Literal5 = 6,         // 00 0000 001k kkkk: k
  // Holds 0 to 127; MOVLP 10 is 0x3180 | 0x0A = 0x318A.
  Literal7 = 7,         // 11 0001 1kkk kkkk: k
  // Range -256 to 255. A distance of -1 leads back to the branch itself: 0x3200 | 0x1FF = 0x33FF.
  Relative9 = 8,        // 11 001n nnnn nnnn: n signed, in words after the next instruction
  // The three bits also span the words of OPTION, SLEEP and CLRWDT (0x0062 to 0x0064). Those rows
  // fix 14 bits against 11 for TRIS, so they win in decoding.
  Tris = 9,             // 00 0000 0110 0fff: f
  // k runs from -32 to 31. ADDFSR with FSR 1 and -1 is 0x3100 | 1 << 6 | 0x3F = 0x317F.
  FsrLiteral6 = 10,     // 11 0001 0nkk kkkk: n (FSR number), k signed
  // MOVIW with FSR 1 and mode 2 is 0x0010 | 1 << 2 | 2 = 0x0016. The mode is handed over as a
  // number, so the text for it must be made before formatting.
  FsrMode = 11,         // 00 0000 0001 onmm: n (FSR number), mm (0 ++FSRn, 1 --FSRn, 2 FSRn++, 3 FSRn--)
  // Same bit layout as FsrLiteral6 with the operands exchanged. MOVIW -1[FSR0] takes the operands
  // -1 and 0 and gives 0x3F3F.
  FsrIndexed = 12,      // 11 1111 onkk kkkk: k signed, n (FSR number)
  // d lies above a in the word but before it in the operands. ADDWF with f = 0x20, d = 1, a = 0 is
  // 0x2400 | 0x20 | 1 << 9 = 0x2620.
  FileDestAccess = 13,  // oooo ooda ffff ffff: f, d, a
  // With no d field the access bit is the second operand, not the third: MOVWF with f = 0x20 and a
  // = 1 is 0x6F20.
  FileAccess = 14,      // oooo oooa ffff ffff: f, a
  // BSF with f = 0x20, b = 3, a = 0 is 0x8000 | 0x20 | 3 << 9 = 0x8620.
  BitAccess = 15,       // oooo bbba ffff ffff: f, b, a
  // Full 12-bit addresses need no access bit: MOVFF 0x123 to 0x456 is 0xC123, 0xF456.
  FileFile = 16,        // 1100 ssss ssss ssss, 1111 dddd dddd dddd: s, d
  // Range -128 to 127; BZ with -2 is 0xE0FE.
  Relative8 = 17,       // oooo oooo nnnn nnnn: n signed, in words after the next instruction
  // Range -1024 to 1023; BRA with -1 is 0xD7FF, a branch to itself.
  Relative11 = 18,      // oooo onnn nnnn nnnn: n signed, in words after the next instruction
  // Address 0x12345 with s = 1 gives 0xEC00 | 0x45 | 1 << 8 = 0xED45, then 0xF123.
  Call20 = 19,          // 1110 110s kkkk kkkk, 1111 kkkk kkkk kkkk (k19..k8): k (word address), s
  // Bit 8 is fixed here where Call20 has s, so there is one operand: address 0x12345 gives 0xEF45,
  // 0xF123.
  Goto20 = 20,          // 1110 1111 kkkk kkkk, 1111 kkkk kkkk kkkk (k19..k8): k (word address)
  // RETURN is 0x0012 with s = 0 and 0x0013 with s = 1; the mask 0xFFFE leaves just that bit free.
  Fast = 21,            // 0000 0000 0001 ooos: s
  // The literal is cut to 12 bits. FSR 1 with 0x234 gives 0xEE12, 0xF034: the high digit sits in
  // the first word, the low byte in the second.
  Lfsr = 22,            // 1110 1110 00ff kkkk (k11..k8), 1111 0000 kkkk kkkk: f, k
  // Holds 0 to 63; MOVLB 5 is 0x0105.
  Literal6 = 23,        // 0000 0001 00kk kkkk: k
  // Source 0x1234 splits into 4 and 0x234, destination 0x2ABC into 2 and 0xABC. The words are
  // 0x0064, then 0xF000 | 0x234 << 2 | 2 = 0xF8D2, then 0xFABC.
  FileFileLong =
      24,       // 0000 0000 0110 ssss (s13..s10), 1111 ssss ssss ssdd (s9..s0 d13 d12), 1111 dddd dddd dddd
  // Read as unsigned, so 0xABCD decodes as 43981. When encoding, the operand replaces the row's
  // opcode bits altogether.
  Data16 = 25,  // any word: k
};

// One row describes an instruction for both directions: DecodeInstruction matches Mask and Opcode
// and splits the word by Form, and EncodeInstruction starts from Opcode and fills the same Form. A
// new Form therefore needs a case in both switches.
struct TInstrDef {
  // Stored in the row so that decoding can report it and RowsFollowEnum can check it against the
  // row's index.
  uint8_t Op = 0;             // position in the table
  // Not a unique key: NOP and RETLW on PIC18 and MOVIW and MOVWI on enhanced PIC16 each have two
  // rows.
  std::string_view Mnemonic;  // empty for the PIC18 data word
  // The places are filled from left to right, so their order must agree with the operand order
  // that Form produces.
  std::string_view Format;    // assembly text with "%s" operand places
  // Decoding takes its operand count from Form and not from this number; enhanced BRW has one
  // place but decodes with no operands.
  uint8_t Places = 0;         // "%s" places in Format
  // The number of set bits also ranks rows that match the same word. Clearing a bit here both
  // widens the match and lowers the row's rank.
  uint16_t Mask = 0;          // bits of the first word fixed by the instruction
  // Must have no bit set outside Mask, or the comparison in DecodeInstruction could not succeed
  // for any word.
  uint16_t Opcode = 0;        // their values
  // Chooses how the free bits are divided, including those of the further words.
  TOperandForm Form = TOperandForm::None;
  // More than 1 makes DecodeInstruction require that many words, the further ones beginning with
  // 1111. The value is passed on as the length in both result types.
  uint8_t Words = 1;             // program words of the instruction
  // Read through IsRegisterOperand. Literal, branch and FSR rows have it false, since their first
  // operand is a number, a target or an FSR index.
  bool RegisterOperand = false;  // the first operand is a data-memory register
};

// Bit position and width of up to three operand fields of a PIC18 instruction; width -1 is a
// single bit, 0 no field; positions from 16 on lie in the second word.
struct TOperandFields {
  // ADDWF has 0/8, 9/-1 and 8/-1: f in bits 0 to 7, d in bit 9, a in bit 8. Whether a field exists
  // must be told from its width, because position 0 is also a real position.
  int32_t Pos1 = 0, Width1 = 0, Pos2 = 0, Width2 = 0, Pos3 = 0, Width3 = 0;
};

// The values are indexes into P16Instructions and the chip model tests ranges of them, so
// inserting or moving a member means moving its table row and checking the ranges in TP16Chip.
enum class TP16Op : uint8_t {
  // Begins the first run of file instructions, which ends at CLRF.
  ADDWF = 0,
  ANDWF = 1,
  CLRF = 2,
  // Breaks the file run because it has no f field. Its mask leaves bits 0 to 6 free, so 0x0103
  // also decodes as CLRW, while encoding gives 0x0100.
  CLRW = 3,
  // Begins the second file run, which ends at MOVWF.
  COMF = 4,
  DECF = 5,
  // One of the four PIC16 skip instructions, with INCFSZ, BTFSC and BTFSS; IsSkipInstruction lists
  // them singly because they are not adjacent.
  DECFSZ = 6,
  INCF = 7,
  INCFSZ = 8,
  IORWF = 9,
  MOVF = 10,
  // Ends the second file run. Bit 7 is fixed: 0x0085 is MOVWF 5, while 0x0005 matches no row.
  MOVWF = 11,
  // Bits 5 and 6 are free in its mask 0x3F9F, so 0x0020, 0x0040 and 0x0060 decode as NOP too. It
  // separates two file runs.
  NOP = 12,
  // Begins the third file run, which goes on through the four bit instructions.
  RLF = 13,
  RRF = 14,
  SUBWF = 15,
  SWAPF = 16,
  XORWF = 17,
  // The bit instructions fix just bits 10 to 13, since the bit number and f take the other ten:
  // 0x1000, 0x1400, 0x1800 and 0x1C00.
  BCF = 18,
  BSF = 19,
  BTFSC = 20,
  // Ends the third file run; a file instruction added after it would need a new range in
  // HasFileOperand.
  BTFSS = 21,
  // Bit 8 is free on this core, so 0x3E05 and 0x3F05 both decode as ADDLW 5.
  ADDLW = 22,
  ANDLW = 23,
  // The one PIC16 opcode that IsCall accepts. IsFlowChange leaves calls out, so it has to be asked
  // about separately.
  CALL = 24,
  CLRWDT = 25,
  // The one PIC16 jump. With the three returns it makes up what IsFlowChange reports; the skip
  // instructions are not part of that.
  GOTO = 26,
  IORLW = 27,
  // Bits 8 and 9 are free, so 0x3005 and 0x3305 are the same MOVLW 5; encoding produces the first.
  MOVLW = 28,
  // Begins the return run RETFIE, RETLW, RETURN, which must stay unbroken for IsReturn.
  RETFIE = 29,
  // Counts as a return although it carries a literal. Bits 8 and 9 are free here as well: 0x3405
  // to 0x3705 in steps of 0x100 all give 5.
  RETLW = 30,
  RETURN = 31,
  SLEEP = 32,
  // Bit 8 is free, so 0x3D05 decodes as SUBLW 5 on this core; the enhanced core uses that word for
  // ADDWFC.
  SUBLW = 33,
  XORLW = 34,
  // Not an instruction but the number of rows, compared with the table size by RowsFollowEnum.
  // FindInstruction gives nullptr for it.
  Count = 35
};

// Numbered independently of TP16Op: MOVWF is 11 there and 13 here. An opcode number must therefore
// travel with its family, and records of one core cannot be read with the other's table.
enum class TP16EnhOp : uint8_t {
  // Begins the first file run, which ends at CLRF (6) and takes in the added carry and shift
  // instructions.
  ADDWF = 0,
  // Uses 0x3Dxx, which the plain PIC16 table gives to SUBLW: 0x3D05 is ADDWFC 5, 0 here and SUBLW
  // 5 there.
  ADDWFC = 1,
  ANDWF = 2,
  // ASRF, LSLF and LSRF take 0x37xx, 0x35xx and 0x36xx, words that the plain PIC16 table decodes
  // as RETLW. That is why RETLW fixes two more bits in this table.
  ASRF = 3,
  LSLF = 4,
  LSRF = 5,
  CLRF = 6,
  // The single gap in the file instructions of this core, for want of an f field.
  CLRW = 7,
  // Begins the second file run, which reaches BTFSS without a break because NOP stands further
  // down in this enum.
  COMF = 8,
  DECF = 9,
  INCF = 10,
  IORWF = 11,
  MOVF = 12,
  MOVWF = 13,
  RLF = 14,
  RRF = 15,
  SUBWF = 16,
  // Uses 0x3Bxx, which matches no row of the plain PIC16 table.
  SUBWFB = 17,
  SWAPF = 18,
  XORWF = 19,
  // DECFSZ and INCFSZ stand side by side here, but IsSkipInstruction still names each, as BCF and
  // BSF separate them from the bit tests.
  DECFSZ = 20,
  INCFSZ = 21,
  BCF = 22,
  BSF = 23,
  BTFSC = 24,
  // Ends the second file run.
  BTFSS = 25,
  // Fixes bit 8, unlike on plain PIC16, because 0x3Fxx belongs to the indexed MOVIW and MOVWI
  // here.
  ADDLW = 26,
  ANDLW = 27,
  IORLW = 28,
  // Takes 0x0020 to 0x003F. The plain PIC16 table reads 0x0020 as a NOP, so decoding with the
  // wrong family would hide a bank change.
  MOVLB = 29,
  // Differs from ADDFSR by bit 7 alone: 0x3180 to 0x31FF is MOVLP, 0x3100 to 0x317F is ADDFSR.
  MOVLP = 30,
  // Limited to 0x30xx on this core, since 0x31xx is shared by MOVLP and ADDFSR and BRA takes
  // 0x32xx and 0x33xx.
  MOVLW = 31,
  // Fixes bit 8, which leaves 0x3Dxx to ADDWFC.
  SUBLW = 32,
  XORLW = 33,
  // Begins the pair BRA, BRW that IsJump tests as a range.
  BRA = 34,
  // Has no distance in its word; all 14 bits are fixed, so decoding yields no target.
  BRW = 35,
  // Begins the pair CALL, CALLW that IsCall tests as a range.
  CALL = 36,
  // Has no address in its word, so code that follows calls cannot take a target from Operands[0],
  // which stays 0.
  CALLW = 37,
  // Cut off from BRA and BRW by the two calls, so IsJump tests it by itself.
  GOTO = 38,
  // Begins the return run, which ends at RETURN (41).
  RETFIE = 39,
  RETLW = 40,
  RETURN = 41,
  CLRWDT = 42,
  // All 14 bits are fixed, unlike on plain PIC16: here 0x0020 is MOVLB 0 and 0x0060 is TRIS 0.
  NOP = 43,
  // 0x0062 fits the TRIS row as well and is decided for OPTION by its 14 fixed bits.
  OPTION = 44,
  RESET = 45,
  SLEEP = 46,
  TRIS = 47,
  // Its f-like first operand is an FSR number, so the row does not count as a register operand.
  ADDFSR = 48,
  // Takes 0x0010 to 0x0017; MOVWI follows with 0x0018 to 0x001F, bit 3 telling the two apart.
  MOVIW = 49,
  // Same mnemonic as MOVIW but another operand form, hence a row and a number of its own. Text
  // must be chosen by opcode, not by mnemonic.
  MOVIW_IDX = 50,
  MOVWI = 51,
  // Bit 7 separates it from MOVIW_IDX: 0x3F80 to 0x3FFF against 0x3F00 to 0x3F7F.
  MOVWI_IDX = 52,
  // Must equal the 53 rows of P16EnhInstructions, or the build stops.
  Count = 53
};

// Indexes both P18Instructions and P18OperandFields, so a change of order has to be made in three
// places. TP18Chip also depends on the runs of file instructions, jumps and returns.
enum class TP18Op : uint8_t {
  // Begins the first file run, which reaches MOVF (15) without a gap.
  ADDWF = 0,
  ADDWFC = 1,
  ANDWF = 2,
  CLRF = 3,
  COMF = 4,
  // Compares and skips in one instruction; CPFSEQ, CPFSGT and CPFSLT are all in the PIC18 skip
  // list.
  CPFSEQ = 5,
  CPFSGT = 6,
  CPFSLT = 7,
  DECF = 8,
  DECFSZ = 9,
  // Skips when the result is not zero, the opposite of DECFSZ; for IsSkipInstruction both may pass
  // over the next instruction.
  DCFSNZ = 10,
  INCF = 11,
  INCFSZ = 12,
  // Counterpart of INCFSZ that skips on a result other than zero.
  INFSNZ = 13,
  IORWF = 14,
  MOVF = 15,
  // HasFileOperand is false for it while IsRegisterOperand is true, so the two queries are not
  // interchangeable. As a two-word instruction it decodes only when a 1111 word follows.
  MOVFF = 16,
  // Begins the second file run, which ends at BTG.
  MOVWF = 17,
  MULWF = 18,
  NEGF = 19,
  RLCF = 20,
  RLNCF = 21,
  RRCF = 22,
  RRNCF = 23,
  SETF = 24,
  SUBFWB = 25,
  SUBWF = 26,
  SUBWFB = 27,
  SWAPF = 28,
  // Last of the skip instructions on whole bytes; BTFSC and BTFSS complete the list of ten.
  TSTFSZ = 29,
  XORWF = 30,
  // The five bit instructions fix just the top four bits, because bit number, access bit and f
  // fill the other twelve.
  BCF = 31,
  BSF = 32,
  BTFSC = 33,
  BTFSS = 34,
  // Ends the second file run. It takes 0x7000 to 0x7FFF.
  BTG = 35,
  // Begins the jump run, which holds the eight conditional branches and BRA. IsJump does not tell
  // conditional from unconditional ones.
  BC = 36,
  BN = 37,
  BNC = 38,
  BNN = 39,
  BNOV = 40,
  BNZ = 41,
  BOV = 42,
  // Stands inside the run of conditional branches but has an 11-bit distance, so its reach is
  // eight times theirs.
  BRA = 43,
  // Ends the jump run; GOTO lies outside it and is tested separately.
  BZ = 44,
  // Two words long, with an absolute word address. It is not next to RCALL, so IsCall names both.
  CALL = 45,
  CLRWDT = 46,
  DAW = 47,
  // Fixes 8 bits of its first word. Without a following 1111 word, 0xEFxx falls back to the data
  // word.
  GOTO = 48,
  NOP = 49,
  // Matches each word from 0xF000 to 0xFFFF, the pattern of further words. Decoding that starts in
  // the middle of a MOVFF or CALL therefore gives a NOP and is back in step at the next word.
  NOP2 = 50,
  POP = 51,
  PUSH = 52,
  // Differs from BRA by bit 11: 0xD800 against 0xD000. Its target is a signed distance, so it must
  // not be read like the address of CALL.
  RCALL = 53,
  // Begins the PIC18 return run, which ends at RETURN (57).
  RESET = 54,
  RETFIE = 55,
  RETLW = 56,
  RETURN = 57,
  SLEEP = 58,
  ADDLW = 59,
  ANDLW = 60,
  IORLW = 61,
  // Loads a 12-bit literal split over two words; its first operand is the FSR number, not a
  // register address.
  LFSR = 62,
  // Fixes ten bits, so 0x0100 to 0x013F are MOVLB while 0x0140 decodes as a data word.
  MOVLB = 63,
  MOVLW = 64,
  MULLW = 65,
  // Has the same mask and opcode as RETLW, so decoding returns 56 and not this number. Encoding
  // either one with 5 gives 0x0C05.
  RETLW2 = 66,
  SUBLW = 67,
  XORLW = 68,
  // The eight table instructions fill 0x0008 to 0x000F: bit 2 tells write from read, and the low
  // two bits give the pointer step, 0 none, 1 after up, 2 after down, 3 before up.
  TBLRD = 69,
  TBLRD_POSTINC = 70,
  TBLRD_POSTDEC = 71,
  TBLRD_PREINC = 72,
  TBLWT = 73,
  TBLWT_POSTINC = 74,
  TBLWT_POSTDEC = 75,
  TBLWT_PREINC = 76,
  // The one instruction of three words. Both words after the first must begin with 1111, or 0x006x
  // decodes as a data word.
  MOVFFL = 77,
  // Fixes no bits and so matches each word, but loses to any other row that fits. Because of it,
  // decoding a non-empty PIC18 span finds a match.
  DATA = 78,
  // Also the size of P18OperandFields, though RowsFollowEnum compares it with P18Instructions
  // alone.
  Count = 79
};

// One overload for each enum turns a member into its table position, so generic helpers such as
// Between and Is can take any family's operation and still reject plain integers.
constexpr uint8_t Opc(TP16Op op) {
  return static_cast<uint8_t>(op);
}
constexpr uint8_t Opc(TP16EnhOp op) {
  return static_cast<uint8_t>(op);
}
constexpr uint8_t Opc(TP18Op op) {
  return static_cast<uint8_t>(op);
}

// clang-format off
inline constexpr std::array<TInstrDef, 35> P16Instructions{{
    {.Op = Opc(TP16Op::ADDWF), .Mnemonic = "ADDWF", .Format = "ADDWF      %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0700, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::ANDWF), .Mnemonic = "ANDWF", .Format = "ANDWF      %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0500, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::CLRF), .Mnemonic = "CLRF", .Format = "CLRF       %s", .Places = 1, .Mask = 0x3F80, .Opcode = 0x0180, .Form = TOperandForm::File, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::CLRW), .Mnemonic = "CLRW", .Format = "CLRW", .Places = 0, .Mask = 0x3F80, .Opcode = 0x0100, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16Op::COMF), .Mnemonic = "COMF", .Format = "COMF       %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0900, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::DECF), .Mnemonic = "DECF", .Format = "DECF       %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0300, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::DECFSZ), .Mnemonic = "DECFSZ", .Format = "DECFSZ     %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0B00, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::INCF), .Mnemonic = "INCF", .Format = "INCF       %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0A00, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::INCFSZ), .Mnemonic = "INCFSZ", .Format = "INCFSZ     %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0F00, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::IORWF), .Mnemonic = "IORWF", .Format = "IORWF      %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0400, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::MOVF), .Mnemonic = "MOVF", .Format = "MOVF       %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0800, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::MOVWF), .Mnemonic = "MOVWF", .Format = "MOVWF      %s", .Places = 1, .Mask = 0x3F80, .Opcode = 0x0080, .Form = TOperandForm::File, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::NOP), .Mnemonic = "NOP", .Format = "NOP", .Places = 0, .Mask = 0x3F9F, .Opcode = 0x0000, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16Op::RLF), .Mnemonic = "RLF", .Format = "RLF        %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0D00, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::RRF), .Mnemonic = "RRF", .Format = "RRF        %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0C00, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::SUBWF), .Mnemonic = "SUBWF", .Format = "SUBWF      %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0200, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::SWAPF), .Mnemonic = "SWAPF", .Format = "SWAPF      %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0E00, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::XORWF), .Mnemonic = "XORWF", .Format = "XORWF      %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0600, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::BCF), .Mnemonic = "BCF", .Format = "BCF        %s, %s", .Places = 2, .Mask = 0x3C00, .Opcode = 0x1000, .Form = TOperandForm::Bit, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::BSF), .Mnemonic = "BSF", .Format = "BSF        %s, %s", .Places = 2, .Mask = 0x3C00, .Opcode = 0x1400, .Form = TOperandForm::Bit, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::BTFSC), .Mnemonic = "BTFSC", .Format = "BTFSC      %s, %s", .Places = 2, .Mask = 0x3C00, .Opcode = 0x1800, .Form = TOperandForm::Bit, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::BTFSS), .Mnemonic = "BTFSS", .Format = "BTFSS      %s, %s", .Places = 2, .Mask = 0x3C00, .Opcode = 0x1C00, .Form = TOperandForm::Bit, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16Op::ADDLW), .Mnemonic = "ADDLW", .Format = "ADDLW      %s", .Places = 1, .Mask = 0x3E00, .Opcode = 0x3E00, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16Op::ANDLW), .Mnemonic = "ANDLW", .Format = "ANDLW      %s", .Places = 1, .Mask = 0x3F00, .Opcode = 0x3900, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16Op::CALL), .Mnemonic = "CALL", .Format = "CALL       %s", .Places = 1, .Mask = 0x3800, .Opcode = 0x2000, .Form = TOperandForm::Address11, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16Op::CLRWDT), .Mnemonic = "CLRWDT", .Format = "CLRWDT", .Places = 0, .Mask = 0x3FFF, .Opcode = 0x0064, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16Op::GOTO), .Mnemonic = "GOTO", .Format = "GOTO       %s", .Places = 1, .Mask = 0x3800, .Opcode = 0x2800, .Form = TOperandForm::Address11, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16Op::IORLW), .Mnemonic = "IORLW", .Format = "IORLW      %s", .Places = 1, .Mask = 0x3F00, .Opcode = 0x3800, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16Op::MOVLW), .Mnemonic = "MOVLW", .Format = "MOVLW      %s", .Places = 1, .Mask = 0x3C00, .Opcode = 0x3000, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16Op::RETFIE), .Mnemonic = "RETFIE", .Format = "RETFIE", .Places = 0, .Mask = 0x3FFF, .Opcode = 0x0009, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16Op::RETLW), .Mnemonic = "RETLW", .Format = "RETLW      %s", .Places = 1, .Mask = 0x3C00, .Opcode = 0x3400, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16Op::RETURN), .Mnemonic = "RETURN", .Format = "RETURN", .Places = 0, .Mask = 0x3FFF, .Opcode = 0x0008, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16Op::SLEEP), .Mnemonic = "SLEEP", .Format = "SLEEP", .Places = 0, .Mask = 0x3FFF, .Opcode = 0x0063, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16Op::SUBLW), .Mnemonic = "SUBLW", .Format = "SUBLW      %s", .Places = 1, .Mask = 0x3E00, .Opcode = 0x3C00, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16Op::XORLW), .Mnemonic = "XORLW", .Format = "XORLW      %s", .Places = 1, .Mask = 0x3F00, .Opcode = 0x3A00, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
}};

// Differs from P16Instructions in more than added rows: several shared instructions fix more bits
// here because the freed words went to new ones. A mask must not be copied from one table to the
// other without checking its neighbours.
inline constexpr std::array<TInstrDef, 53> P16EnhInstructions{{
    {.Op = Opc(TP16EnhOp::ADDWF), .Mnemonic = "ADDWF", .Format = "ADDWF      %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0700, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::ADDWFC), .Mnemonic = "ADDWFC", .Format = "ADDWFC     %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x3D00, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::ANDWF), .Mnemonic = "ANDWF", .Format = "ANDWF      %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0500, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::ASRF), .Mnemonic = "ASRF", .Format = "ASRF       %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x3700, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::LSLF), .Mnemonic = "LSLF", .Format = "LSLF       %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x3500, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::LSRF), .Mnemonic = "LSRF", .Format = "LSRF       %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x3600, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::CLRF), .Mnemonic = "CLRF", .Format = "CLRF       %s", .Places = 1, .Mask = 0x3F80, .Opcode = 0x0180, .Form = TOperandForm::File, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::CLRW), .Mnemonic = "CLRW", .Format = "CLRW       %s, %s", .Places = 2, .Mask = 0x3F80, .Opcode = 0x0100, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::COMF), .Mnemonic = "COMF", .Format = "COMF       %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0900, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::DECF), .Mnemonic = "DECF", .Format = "DECF       %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0300, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::INCF), .Mnemonic = "INCF", .Format = "INCF       %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0A00, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::IORWF), .Mnemonic = "IORWF", .Format = "IORWF       %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0400, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::MOVF), .Mnemonic = "MOVF", .Format = "MOVF       %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0800, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::MOVWF), .Mnemonic = "MOVWF", .Format = "MOVWF      %s", .Places = 1, .Mask = 0x3F80, .Opcode = 0x0080, .Form = TOperandForm::File, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::RLF), .Mnemonic = "RLF", .Format = "RLF        %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0D00, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::RRF), .Mnemonic = "RRF", .Format = "RRF        %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0C00, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::SUBWF), .Mnemonic = "SUBWF", .Format = "SUBWF      %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0200, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::SUBWFB), .Mnemonic = "SUBWFB", .Format = "SUBWFB     %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x3B00, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::SWAPF), .Mnemonic = "SWAPF", .Format = "SWAPF      %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0E00, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::XORWF), .Mnemonic = "XORWF", .Format = "XORWF      %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0600, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::DECFSZ), .Mnemonic = "DECFSZ", .Format = "DECFSZ     %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0B00, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::INCFSZ), .Mnemonic = "INCFSZ", .Format = "INCFSZ     %s, %s", .Places = 2, .Mask = 0x3F00, .Opcode = 0x0F00, .Form = TOperandForm::FileDest, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::BCF), .Mnemonic = "BCF", .Format = "BCF        %s, %s", .Places = 2, .Mask = 0x3C00, .Opcode = 0x1000, .Form = TOperandForm::Bit, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::BSF), .Mnemonic = "BSF", .Format = "BSF        %s, %s", .Places = 2, .Mask = 0x3C00, .Opcode = 0x1400, .Form = TOperandForm::Bit, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::BTFSC), .Mnemonic = "BTFSC", .Format = "BTFSC      %s, %s", .Places = 2, .Mask = 0x3C00, .Opcode = 0x1800, .Form = TOperandForm::Bit, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::BTFSS), .Mnemonic = "BTFSS", .Format = "BTFSS      %s, %s", .Places = 2, .Mask = 0x3C00, .Opcode = 0x1C00, .Form = TOperandForm::Bit, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP16EnhOp::ADDLW), .Mnemonic = "ADDLW", .Format = "ADDLW      %s", .Places = 1, .Mask = 0x3F00, .Opcode = 0x3E00, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::ANDLW), .Mnemonic = "ANDLW", .Format = "ANDLW      %s", .Places = 1, .Mask = 0x3F00, .Opcode = 0x3900, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::IORLW), .Mnemonic = "IORLW", .Format = "IORLW      %s", .Places = 1, .Mask = 0x3F00, .Opcode = 0x3800, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::MOVLB), .Mnemonic = "MOVLB", .Format = "MOVLB      %s", .Places = 1, .Mask = 0x3FE0, .Opcode = 0x0020, .Form = TOperandForm::Literal5, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::MOVLP), .Mnemonic = "MOVLP", .Format = "MOVLP      %s", .Places = 1, .Mask = 0x3F80, .Opcode = 0x3180, .Form = TOperandForm::Literal7, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::MOVLW), .Mnemonic = "MOVLW", .Format = "MOVLW      %s", .Places = 1, .Mask = 0x3F00, .Opcode = 0x3000, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::SUBLW), .Mnemonic = "SUBLW", .Format = "SUBLW      %s", .Places = 1, .Mask = 0x3F00, .Opcode = 0x3C00, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::XORLW), .Mnemonic = "XORLW", .Format = "XORLW      %s", .Places = 1, .Mask = 0x3F00, .Opcode = 0x3A00, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::BRA), .Mnemonic = "BRA", .Format = "BRA        %s", .Places = 1, .Mask = 0x3E00, .Opcode = 0x3200, .Form = TOperandForm::Relative9, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::BRW), .Mnemonic = "BRW", .Format = "BRW        %s", .Places = 1, .Mask = 0x3FFF, .Opcode = 0x000B, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::CALL), .Mnemonic = "CALL", .Format = "CALL       %s", .Places = 1, .Mask = 0x3800, .Opcode = 0x2000, .Form = TOperandForm::Address11, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::CALLW), .Mnemonic = "CALLW", .Format = "CALLW", .Places = 0, .Mask = 0x3FFF, .Opcode = 0x000A, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::GOTO), .Mnemonic = "GOTO", .Format = "GOTO       %s", .Places = 1, .Mask = 0x3800, .Opcode = 0x2800, .Form = TOperandForm::Address11, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::RETFIE), .Mnemonic = "RETFIE", .Format = "RETFIE     %s", .Places = 1, .Mask = 0x3FFF, .Opcode = 0x0009, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::RETLW), .Mnemonic = "RETLW", .Format = "RETLW      %s", .Places = 1, .Mask = 0x3F00, .Opcode = 0x3400, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::RETURN), .Mnemonic = "RETURN", .Format = "RETURN", .Places = 0, .Mask = 0x3FFF, .Opcode = 0x0008, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::CLRWDT), .Mnemonic = "CLRWDT", .Format = "CLRWDT", .Places = 0, .Mask = 0x3FFF, .Opcode = 0x0064, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::NOP), .Mnemonic = "NOP", .Format = "NOP", .Places = 0, .Mask = 0x3FFF, .Opcode = 0x0000, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::OPTION), .Mnemonic = "OPTION", .Format = "OPTION", .Places = 0, .Mask = 0x3FFF, .Opcode = 0x0062, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::RESET), .Mnemonic = "RESET", .Format = "RESET", .Places = 0, .Mask = 0x3FFF, .Opcode = 0x0001, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::SLEEP), .Mnemonic = "SLEEP", .Format = "SLEEP", .Places = 0, .Mask = 0x3FFF, .Opcode = 0x0063, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::TRIS), .Mnemonic = "TRIS", .Format = "TRIS       %s", .Places = 1, .Mask = 0x3FF8, .Opcode = 0x0060, .Form = TOperandForm::Tris, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::ADDFSR), .Mnemonic = "ADDFSR", .Format = "ADDFSR     %s, %s", .Places = 2, .Mask = 0x3F80, .Opcode = 0x3100, .Form = TOperandForm::FsrLiteral6, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::MOVIW), .Mnemonic = "MOVIW", .Format = "MOVIW      %s, %s", .Places = 2, .Mask = 0x3FF8, .Opcode = 0x0010, .Form = TOperandForm::FsrMode, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::MOVIW_IDX), .Mnemonic = "MOVIW", .Format = "MOVIW      %s[%s]", .Places = 2, .Mask = 0x3F80, .Opcode = 0x3F00, .Form = TOperandForm::FsrIndexed, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::MOVWI), .Mnemonic = "MOVWI", .Format = "MOVWI      %s, %s", .Places = 2, .Mask = 0x3FF8, .Opcode = 0x0018, .Form = TOperandForm::FsrMode, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP16EnhOp::MOVWI_IDX), .Mnemonic = "MOVWI", .Format = "MOVWI      %s[%s]", .Places = 2, .Mask = 0x3F80, .Opcode = 0x3F80, .Form = TOperandForm::FsrIndexed, .Words = 1, .RegisterOperand = false},
}};

// The masks cover all 16 bits of the word. Row order matters beyond indexing: of two rows with
// equally many fixed bits that match the same word, the earlier wins, which settles RETLW against
// RETLW2.
inline constexpr std::array<TInstrDef, 79> P18Instructions{{
    {.Op = Opc(TP18Op::ADDWF), .Mnemonic = "ADDWF", .Format = "ADDWF       %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x2400, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::ADDWFC), .Mnemonic = "ADDWFC", .Format = "ADDWFC      %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x2000, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::ANDWF), .Mnemonic = "ANDWF", .Format = "ANDWF       %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x1400, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::CLRF), .Mnemonic = "CLRF", .Format = "CLRF        %s, %s", .Places = 2, .Mask = 0xFE00, .Opcode = 0x6A00, .Form = TOperandForm::FileAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::COMF), .Mnemonic = "COMF", .Format = "COMF        %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x1C00, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::CPFSEQ), .Mnemonic = "CPFSEQ", .Format = "CPFSEQ      %s, %s", .Places = 2, .Mask = 0xFE00, .Opcode = 0x6200, .Form = TOperandForm::FileAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::CPFSGT), .Mnemonic = "CPFSGT", .Format = "CPFSGT      %s, %s", .Places = 2, .Mask = 0xFE00, .Opcode = 0x6400, .Form = TOperandForm::FileAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::CPFSLT), .Mnemonic = "CPFSLT", .Format = "CPFSLT      %s, %s", .Places = 2, .Mask = 0xFE00, .Opcode = 0x6000, .Form = TOperandForm::FileAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::DECF), .Mnemonic = "DECF", .Format = "DECF        %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x0400, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::DECFSZ), .Mnemonic = "DECFSZ", .Format = "DECFSZ      %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x2C00, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::DCFSNZ), .Mnemonic = "DCFSNZ", .Format = "DCFSNZ      %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x4C00, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::INCF), .Mnemonic = "INCF", .Format = "INCF        %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x2800, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::INCFSZ), .Mnemonic = "INCFSZ", .Format = "INCFSZ      %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x3C00, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::INFSNZ), .Mnemonic = "INFSNZ", .Format = "INFSNZ      %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x4800, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::IORWF), .Mnemonic = "IORWF", .Format = "IORWF       %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x1000, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::MOVF), .Mnemonic = "MOVF", .Format = "MOVF        %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x5000, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::MOVFF), .Mnemonic = "MOVFF", .Format = "MOVFF       %s, %s", .Places = 2, .Mask = 0xF000, .Opcode = 0xC000, .Form = TOperandForm::FileFile, .Words = 2, .RegisterOperand = true},
    {.Op = Opc(TP18Op::MOVWF), .Mnemonic = "MOVWF", .Format = "MOVWF       %s, %s", .Places = 2, .Mask = 0xFE00, .Opcode = 0x6E00, .Form = TOperandForm::FileAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::MULWF), .Mnemonic = "MULWF", .Format = "MULWF       %s, %s", .Places = 2, .Mask = 0xFE00, .Opcode = 0x0200, .Form = TOperandForm::FileAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::NEGF), .Mnemonic = "NEGF", .Format = "NEGF        %s, %s", .Places = 2, .Mask = 0xFE00, .Opcode = 0x6C00, .Form = TOperandForm::FileAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::RLCF), .Mnemonic = "RLCF", .Format = "RLCF        %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x3400, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::RLNCF), .Mnemonic = "RLNCF", .Format = "RLNCF       %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x4400, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::RRCF), .Mnemonic = "RRCF", .Format = "RRCF        %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x3000, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::RRNCF), .Mnemonic = "RRNCF", .Format = "RRNCF       %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x4000, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::SETF), .Mnemonic = "SETF", .Format = "SETF        %s, %s", .Places = 2, .Mask = 0xFE00, .Opcode = 0x6800, .Form = TOperandForm::FileAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::SUBFWB), .Mnemonic = "SUBFWB", .Format = "SUBFWB      %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x5400, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::SUBWF), .Mnemonic = "SUBWF", .Format = "SUBWF       %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x5C00, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::SUBWFB), .Mnemonic = "SUBWFB", .Format = "SUBWFB      %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x5800, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::SWAPF), .Mnemonic = "SWAPF", .Format = "SWAPF       %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x3800, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::TSTFSZ), .Mnemonic = "TSTFSZ", .Format = "TSTFSZ      %s, %s", .Places = 2, .Mask = 0xFE00, .Opcode = 0x6600, .Form = TOperandForm::FileAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::XORWF), .Mnemonic = "XORWF", .Format = "XORWF       %s, %s, %s", .Places = 3, .Mask = 0xFC00, .Opcode = 0x1800, .Form = TOperandForm::FileDestAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::BCF), .Mnemonic = "BCF", .Format = "BCF         %s, %s, %s", .Places = 3, .Mask = 0xF000, .Opcode = 0x9000, .Form = TOperandForm::BitAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::BSF), .Mnemonic = "BSF", .Format = "BSF         %s, %s, %s", .Places = 3, .Mask = 0xF000, .Opcode = 0x8000, .Form = TOperandForm::BitAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::BTFSC), .Mnemonic = "BTFSC", .Format = "BTFSC       %s, %s, %s", .Places = 3, .Mask = 0xF000, .Opcode = 0xB000, .Form = TOperandForm::BitAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::BTFSS), .Mnemonic = "BTFSS", .Format = "BTFSS       %s, %s, %s", .Places = 3, .Mask = 0xF000, .Opcode = 0xA000, .Form = TOperandForm::BitAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::BTG), .Mnemonic = "BTG", .Format = "BTG         %s, %s, %s", .Places = 3, .Mask = 0xF000, .Opcode = 0x7000, .Form = TOperandForm::BitAccess, .Words = 1, .RegisterOperand = true},
    {.Op = Opc(TP18Op::BC), .Mnemonic = "BC", .Format = "BC          %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0xE200, .Form = TOperandForm::Relative8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::BN), .Mnemonic = "BN", .Format = "BN          %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0xE600, .Form = TOperandForm::Relative8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::BNC), .Mnemonic = "BNC", .Format = "BNC         %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0xE300, .Form = TOperandForm::Relative8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::BNN), .Mnemonic = "BNN", .Format = "BNN         %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0xE700, .Form = TOperandForm::Relative8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::BNOV), .Mnemonic = "BNOV", .Format = "BNOV        %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0xE500, .Form = TOperandForm::Relative8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::BNZ), .Mnemonic = "BNZ", .Format = "BNZ         %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0xE100, .Form = TOperandForm::Relative8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::BOV), .Mnemonic = "BOV", .Format = "BOV         %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0xE400, .Form = TOperandForm::Relative8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::BRA), .Mnemonic = "BRA", .Format = "BRA         %s", .Places = 1, .Mask = 0xF800, .Opcode = 0xD000, .Form = TOperandForm::Relative11, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::BZ), .Mnemonic = "BZ", .Format = "BZ          %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0xE000, .Form = TOperandForm::Relative8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::CALL), .Mnemonic = "CALL", .Format = "CALL        %s, %s", .Places = 2, .Mask = 0xFE00, .Opcode = 0xEC00, .Form = TOperandForm::Call20, .Words = 2, .RegisterOperand = false},
    {.Op = Opc(TP18Op::CLRWDT), .Mnemonic = "CLRWDT", .Format = "CLRWDT", .Places = 0, .Mask = 0xFFFF, .Opcode = 0x0004, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::DAW), .Mnemonic = "DAW", .Format = "DAW", .Places = 0, .Mask = 0xFFFF, .Opcode = 0x0007, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::GOTO), .Mnemonic = "GOTO", .Format = "GOTO        %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0xEF00, .Form = TOperandForm::Goto20, .Words = 2, .RegisterOperand = false},
    {.Op = Opc(TP18Op::NOP), .Mnemonic = "NOP", .Format = "NOP", .Places = 0, .Mask = 0xFFFF, .Opcode = 0x0000, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::NOP2), .Mnemonic = "NOP", .Format = "NOP", .Places = 0, .Mask = 0xF000, .Opcode = 0xF000, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::POP), .Mnemonic = "POP", .Format = "POP", .Places = 0, .Mask = 0xFFFF, .Opcode = 0x0006, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::PUSH), .Mnemonic = "PUSH", .Format = "PUSH", .Places = 0, .Mask = 0xFFFF, .Opcode = 0x0005, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::RCALL), .Mnemonic = "RCALL", .Format = "RCALL       %s", .Places = 1, .Mask = 0xF800, .Opcode = 0xD800, .Form = TOperandForm::Relative11, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::RESET), .Mnemonic = "RESET", .Format = "RESET", .Places = 0, .Mask = 0xFFFF, .Opcode = 0x00FF, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::RETFIE), .Mnemonic = "RETFIE", .Format = "RETFIE      %s", .Places = 1, .Mask = 0xFFFE, .Opcode = 0x0010, .Form = TOperandForm::Fast, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::RETLW), .Mnemonic = "RETLW", .Format = "RETLW       %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0x0C00, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::RETURN), .Mnemonic = "RETURN", .Format = "RETURN      %s", .Places = 1, .Mask = 0xFFFE, .Opcode = 0x0012, .Form = TOperandForm::Fast, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::SLEEP), .Mnemonic = "SLEEP", .Format = "SLEEP", .Places = 0, .Mask = 0xFFFF, .Opcode = 0x0003, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::ADDLW), .Mnemonic = "ADDLW", .Format = "ADDLW       %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0x0F00, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::ANDLW), .Mnemonic = "ANDLW", .Format = "ANDLW       %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0x0B00, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::IORLW), .Mnemonic = "IORLW", .Format = "IORLW       %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0x0900, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::LFSR), .Mnemonic = "LFSR", .Format = "LFSR        %s, %s", .Places = 2, .Mask = 0xFFC0, .Opcode = 0xEE00, .Form = TOperandForm::Lfsr, .Words = 2, .RegisterOperand = false},
    {.Op = Opc(TP18Op::MOVLB), .Mnemonic = "MOVLB", .Format = "MOVLB       %s", .Places = 1, .Mask = 0xFFC0, .Opcode = 0x0100, .Form = TOperandForm::Literal6, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::MOVLW), .Mnemonic = "MOVLW", .Format = "MOVLW       %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0x0E00, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::MULLW), .Mnemonic = "MULLW", .Format = "MULLW       %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0x0D00, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::RETLW2), .Mnemonic = "RETLW", .Format = "RETLW       %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0x0C00, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::SUBLW), .Mnemonic = "SUBLW", .Format = "SUBLW       %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0x0800, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::XORLW), .Mnemonic = "XORLW", .Format = "XORLW       %s", .Places = 1, .Mask = 0xFF00, .Opcode = 0x0A00, .Form = TOperandForm::Literal8, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::TBLRD), .Mnemonic = "TBLRD*", .Format = "TBLRD*", .Places = 0, .Mask = 0xFFFF, .Opcode = 0x0008, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::TBLRD_POSTINC), .Mnemonic = "TBLRD*+", .Format = "TBLRD*+", .Places = 0, .Mask = 0xFFFF, .Opcode = 0x0009, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::TBLRD_POSTDEC), .Mnemonic = "TBLRD*-", .Format = "TBLRD*-", .Places = 0, .Mask = 0xFFFF, .Opcode = 0x000A, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::TBLRD_PREINC), .Mnemonic = "TBLRD+*", .Format = "TBLRD+*", .Places = 0, .Mask = 0xFFFF, .Opcode = 0x000B, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::TBLWT), .Mnemonic = "TBLWT*", .Format = "TBLWT*", .Places = 0, .Mask = 0xFFFF, .Opcode = 0x000C, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::TBLWT_POSTINC), .Mnemonic = "TBLWT*+", .Format = "TBLWT*+", .Places = 0, .Mask = 0xFFFF, .Opcode = 0x000D, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::TBLWT_POSTDEC), .Mnemonic = "TBLWT*-", .Format = "TBLWT*-", .Places = 0, .Mask = 0xFFFF, .Opcode = 0x000E, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::TBLWT_PREINC), .Mnemonic = "TBLWT+*", .Format = "TBLWT+*", .Places = 0, .Mask = 0xFFFF, .Opcode = 0x000F, .Form = TOperandForm::None, .Words = 1, .RegisterOperand = false},
    {.Op = Opc(TP18Op::MOVFFL), .Mnemonic = "MOVFFL", .Format = "MOVFFL       %s, %s", .Places = 2, .Mask = 0xFFF0, .Opcode = 0x0060, .Form = TOperandForm::FileFileLong, .Words = 3, .RegisterOperand = false},
    {.Op = Opc(TP18Op::DATA), .Mnemonic = "", .Format = "             %s", .Places = 1, .Mask = 0x0000, .Opcode = 0x0000, .Form = TOperandForm::Data16, .Words = 1, .RegisterOperand = false},
}};

// Row i belongs to row i of P18Instructions. The static assertions below do not look at this
// table, so its order rests on hand care and the trailing names. CALL and GOTO are given as one
// field of 20 bits from bit 0, although the value is split 8 and 12 over two words.
inline constexpr std::array<TOperandFields, 79> P18OperandFields{{
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // ADDWF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // ADDWFC
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // ANDWF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 8, .Width2 = -1, .Pos3 = 0, .Width3 = 0},  // CLRF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // COMF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 8, .Width2 = -1, .Pos3 = 0, .Width3 = 0},  // CPFSEQ
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 8, .Width2 = -1, .Pos3 = 0, .Width3 = 0},  // CPFSGT
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 8, .Width2 = -1, .Pos3 = 0, .Width3 = 0},  // CPFSLT
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // DECF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // DECFSZ
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // DCFSNZ
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // INCF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // INCFSZ
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // INFSNZ
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // IORWF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // MOVF
    {.Pos1 = 0, .Width1 = 12, .Pos2 = 16, .Width2 = 12, .Pos3 = 0, .Width3 = 0},  // MOVFF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 8, .Width2 = -1, .Pos3 = 0, .Width3 = 0},  // MOVWF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 8, .Width2 = -1, .Pos3 = 0, .Width3 = 0},  // MULWF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 8, .Width2 = -1, .Pos3 = 0, .Width3 = 0},  // NEGF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // RLCF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // RLNCF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // RRCF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // RRNCF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 8, .Width2 = -1, .Pos3 = 0, .Width3 = 0},  // SETF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // SUBFWB
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // SUBWF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // SUBWFB
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // SWAPF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 8, .Width2 = -1, .Pos3 = 0, .Width3 = 0},  // TSTFSZ
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = -1, .Pos3 = 8, .Width3 = -1},  // XORWF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = 3, .Pos3 = 8, .Width3 = -1},  // BCF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = 3, .Pos3 = 8, .Width3 = -1},  // BSF
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = 3, .Pos3 = 8, .Width3 = -1},  // BTFSC
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = 3, .Pos3 = 8, .Width3 = -1},  // BTFSS
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 9, .Width2 = 3, .Pos3 = 8, .Width3 = -1},  // BTG
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // BC
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // BN
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // BNC
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // BNN
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // BNOV
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // BNZ
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // BOV
    {.Pos1 = 0, .Width1 = 11, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // BRA
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // BZ
    {.Pos1 = 0, .Width1 = 20, .Pos2 = 8, .Width2 = -1, .Pos3 = 0, .Width3 = 0},  // CALL
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // CLRWDT
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // DAW
    {.Pos1 = 0, .Width1 = 20, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // GOTO
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // NOP
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // NOP
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // POP
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // PUSH
    {.Pos1 = 0, .Width1 = 11, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // RCALL
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // RESET
    {.Pos1 = 0, .Width1 = -1, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // RETFIE
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // RETLW
    {.Pos1 = 0, .Width1 = -1, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // RETURN
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // SLEEP
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // ADDLW
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // ANDLW
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // IORLW
    {.Pos1 = 4, .Width1 = 2, .Pos2 = 0, .Width2 = 4, .Pos3 = 0, .Width3 = 0},  // LFSR
    {.Pos1 = 0, .Width1 = 6, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // MOVLB
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // MOVLW
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // MULLW
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // RETLW
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // SUBLW
    {.Pos1 = 0, .Width1 = 8, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // XORLW
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // TBLRD*
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // TBLRD*+
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // TBLRD*-
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // TBLRD+*
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // TBLWT*
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // TBLWT*+
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // TBLWT*-
    {.Pos1 = 0, .Width1 = 0, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // TBLWT+*
    {.Pos1 = 0, .Width1 = 14, .Pos2 = 16, .Width2 = 14, .Pos3 = 0, .Width3 = 0},  // MOVFFL
    {.Pos1 = 0, .Width1 = 16, .Pos2 = 0, .Width2 = 0, .Pos3 = 0, .Width3 = 0},  // data word
}};  // clang-format on

// Runs at compile time and compares each row's Op with its index. If the rows of COMF and DECF
// were exchanged in P16Instructions, index 4 would hold 5 and the result would be false. The
// second parameter carries just the enum type, from which Count is taken.
template <class TTable, class TOp>
consteval bool RowsFollowEnum(const TTable& table, TOp) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].Op != i) return false;
  // Catches a member added without a row, or a row without a member, which the loop alone would
  // not notice.
  return table.size() == static_cast<std::size_t>(TOp::Count);
}
// FindInstruction indexes the table directly by opcode, so a row out of place would give a wrong
// instruction without any error at run time; this makes it a build error.
static_assert(RowsFollowEnum(P16Instructions, TP16Op{}), "P16Instructions must follow TP16Op");
// Kept apart from the check above, since the two PIC16 enums number the same instructions
// differently.
static_assert(RowsFollowEnum(P16EnhInstructions, TP16EnhOp{}), "P16EnhInstructions must follow TP16EnhOp");
// The order of P18OperandFields has to be compared by hand whenever this table changes.
static_assert(RowsFollowEnum(P18Instructions, TP18Op{}), "P18Instructions must follow TP18Op");

// The table of a family.
std::span<const TInstrDef> InstructionTable(TPicFamily family);
// Row of an opcode; nullptr when the opcode is outside the family's table.
const TInstrDef* FindInstruction(TPicFamily family, int opcode);
// Whether the opcode's first operand is a data-memory register (PIC18 MOVFF: both operands).
bool IsRegisterOperand(TPicFamily family, int opcode);
// Appends `format` with its "%s" places filled by the operand texts in order, without the blanks
// around it; a last comma (an empty last operand) becomes a blank.
void AppendInstructionText(std::string& out, std::string_view format,
                           const std::array<std::string, 3>& operands);
// Whether the opcode may pass over the instruction after it (BTFSC, INCFSZ, CPFSEQ, ...).
bool IsSkipInstruction(TPicFamily family, int opcode);

// Default values mean "no match", which is what DecodeInstruction returns for an empty span or, on
// the PIC16 families, for a word that fits no row.
struct TDecodedInstr {
  // Belongs to the family that was passed for decoding; FindInstruction with the same family gives
  // the row.
  int Index = -1;  // table position; -1 when no row matches
  // Stays 0 without a match, so a loop that advances by it must step over such a word itself.
  int Words = 0;   // program words taken
  // Tells how many entries of Operands carry meaning; a 0 beyond it is filler, not a decoded zero.
  int OperandCount = 0;
  // Branch distances are kept as they stand in the word and are not turned into addresses, since
  // decoding does not know where the instruction lies.
  std::array<int32_t, 3> Operands{};  // in the order of the assembly text; relative distances signed
};

// Decodes the instruction that starts at words[0]. The row with the most fixed bits wins, the
// first of equal rows (RETLW before its second form). A two- or three-word instruction needs its
// further words present and of the form 1111 xxxx xxxx xxxx; on PIC18 any other word decodes as
// the data word.
TDecodedInstr DecodeInstruction(TPicFamily family, std::span<const uint16_t> words);

// Holds the longest instruction, the three words of MOVFFL, so encoding needs no allocation.
struct TEncodedInstr {
  // Must be tested before Words is used, because a failed encoding has the same first word, 0, as
  // a NOP.
  int Count = 0;  // 0 for an opcode outside the table
  // Entries from Count on are 0 and are not part of the instruction.
  std::array<uint16_t, 3> Words{};
};

// Encodes an opcode with its operands (missing ones are 0); every operand is cut to its field.
TEncodedInstr EncodeInstruction(TPicFamily family, int opcode, std::span<const int32_t> operands);

}  // namespace vel
