// Decoding and encoding of instruction words through the family tables.
#include "compiler/frontend/mcu/InstructionTables.h"

#include <bit>

namespace vel {

namespace {

// Reads an unsigned field: from 0x0785, position 0 and width 7 give 5, and position 7 and width 1
// give 1.
int32_t Field(uint32_t word, int pos, int width) {
  return static_cast<int32_t>((word >> pos) & ((1u << width) - 1));
}

// Sign-extends a field of any width used here by flipping its top bit and subtracting that bit's
// weight. For 9 bits, 0x1FF becomes 255 - 256 = -1 and 0x0FF becomes 511 - 256 = 255.
int32_t SignedField(uint32_t word, int pos, int width) {
  const uint32_t v = (word >> pos) & ((1u << width) - 1);
  const uint32_t sign = 1u << (width - 1);
  return static_cast<int32_t>(v ^ sign) - static_cast<int32_t>(sign);
}

// Inverse of Field and SignedField. Masking the two's complement pattern keeps the low bits, so -1
// in 9 bits becomes 0x1FF and reads back as -1; a value too wide for its field loses its high bits
// without an error.
uint16_t Put(int32_t value, int pos, int width) {
  return static_cast<uint16_t>((static_cast<uint32_t>(value) & ((1u << width) - 1)) << pos);
}

// Further words of PIC18 instructions carry 1111 in their top four bits, which leaves 12 bits for
// operand data.
bool IsSecondWord(uint16_t w) {
  return (w & 0xF000) == 0xF000;
}

// Fills the operands of a matched row; false when its further words are missing or malformed.
bool DecodeOperands(const TInstrDef& row, std::span<const uint16_t> words, TDecodedInstr& out) {
  // Must come before the loop, which reads words[1] and words[2] according to the row's length.
  if (words.size() < row.Words) return false;
  for (int i = 1; i < row.Words; ++i)
    if (!IsSecondWord(words[i])) return false;
  const uint32_t w = words[0];
  auto& op = out.Operands;
  int n = 0;
  switch (row.Form) {
    case TOperandForm::None:
      break;
    case TOperandForm::FileDest:
      op = {Field(w, 0, 7), Field(w, 7, 1), 0};
      n = 2;
      break;
    case TOperandForm::File:
      op = {Field(w, 0, 7), 0, 0};
      n = 1;
      break;
    case TOperandForm::Bit:
      op = {Field(w, 0, 7), Field(w, 7, 3), 0};
      n = 2;
      break;
    case TOperandForm::Literal8:
      op = {Field(w, 0, 8), 0, 0};
      n = 1;
      break;
    case TOperandForm::Address11:
      op = {Field(w, 0, 11), 0, 0};
      n = 1;
      break;
    case TOperandForm::Literal5:
      op = {Field(w, 0, 5), 0, 0};
      n = 1;
      break;
    case TOperandForm::Literal7:
      op = {Field(w, 0, 7), 0, 0};
      n = 1;
      break;
    case TOperandForm::Relative9:
      op = {SignedField(w, 0, 9), 0, 0};
      n = 1;
      break;
    case TOperandForm::Tris:
      op = {Field(w, 0, 3), 0, 0};
      n = 1;
      break;
    case TOperandForm::FsrLiteral6:
      op = {Field(w, 6, 1), SignedField(w, 0, 6), 0};
      n = 2;
      break;
    case TOperandForm::FsrMode:
      op = {Field(w, 2, 1), Field(w, 0, 2), 0};
      n = 2;
      break;
    // The displacement comes first and the FSR number second, the reverse of FsrLiteral6, because
    // the assembly text is written k[n].
    case TOperandForm::FsrIndexed:
      op = {SignedField(w, 0, 6), Field(w, 6, 1), 0};
      n = 2;
      break;
    case TOperandForm::FileDestAccess:
      op = {Field(w, 0, 8), Field(w, 9, 1), Field(w, 8, 1)};
      n = 3;
      break;
    case TOperandForm::FileAccess:
      op = {Field(w, 0, 8), Field(w, 8, 1), 0};
      n = 2;
      break;
    case TOperandForm::BitAccess:
      op = {Field(w, 0, 8), Field(w, 9, 3), Field(w, 8, 1)};
      n = 3;
      break;
    case TOperandForm::FileFile:
      op = {Field(w, 0, 12), Field(words[1], 0, 12), 0};
      n = 2;
      break;
    case TOperandForm::Relative8:
      op = {SignedField(w, 0, 8), 0, 0};
      n = 1;
      break;
    case TOperandForm::Relative11:
      op = {SignedField(w, 0, 11), 0, 0};
      n = 1;
      break;
    // The first word holds the low 8 bits of the address and the second the high 12: 0xEC34 with
    // 0xF012 gives 0x34 | 0x012 << 8 = 0x1234 and s = 0.
    case TOperandForm::Call20:
      op = {Field(w, 0, 8) | Field(words[1], 0, 12) << 8, Field(w, 8, 1), 0};
      n = 2;
      break;
    case TOperandForm::Goto20:
      op = {Field(w, 0, 8) | Field(words[1], 0, 12) << 8, 0, 0};
      n = 1;
      break;
    case TOperandForm::Fast:
      op = {Field(w, 0, 1), 0, 0};
      n = 1;
      break;
    // Here the first word holds the high part of the literal, unlike in Call20: its low 4 bits go
    // above the 8 bits taken from the second word.
    case TOperandForm::Lfsr:
      op = {Field(w, 4, 2), Field(w, 0, 4) << 8 | Field(words[1], 0, 8), 0};
      n = 2;
      break;
    case TOperandForm::Literal6:
      op = {Field(w, 0, 6), 0, 0};
      n = 1;
      break;
    // Both 14-bit addresses cross a word boundary, and the second word serves both: bits 2 to 11
    // end the source, bits 0 and 1 begin the destination.
    case TOperandForm::FileFileLong:
      op = {Field(w, 0, 4) << 10 | Field(words[1], 2, 10),
            Field(words[1], 0, 2) << 12 | Field(words[2], 0, 12), 0};
      n = 2;
      break;
    case TOperandForm::Data16:
      op = {Field(w, 0, 16), 0, 0};
      n = 1;
      break;
  }
  out.OperandCount = n;
  out.Words = row.Words;
  return true;
}

}  // namespace

// A family value outside the enum gets an empty table, so lookups give nullptr and decoding finds
// no match.
std::span<const TInstrDef> InstructionTable(TPicFamily family) {
  switch (family) {
    case TPicFamily::PIC16:
      return P16Instructions;
    case TPicFamily::PIC16_Enh:
      return P16EnhInstructions;
    case TPicFamily::PIC18:
      return P18Instructions;
  }
  return {};
}

const TInstrDef* FindInstruction(TPicFamily family, int opcode) {
  const auto table = InstructionTable(family);
  // The sign is tested first because the cast would turn a negative opcode into a huge index.
  if (opcode < 0 || static_cast<std::size_t>(opcode) >= table.size()) return nullptr;
  return &table[opcode];
}

bool IsRegisterOperand(TPicFamily family, int opcode) {
  const TInstrDef* row = FindInstruction(family, opcode);
  return row && row->RegisterOperand;
}

// Copies the format piece by piece, putting the next operand at each "%s". With "ADDWF      %s,
// %s" and the operands "x" and "", the text becomes "ADDWF      x," and then ends in a blank in
// place of the comma.
void AppendInstructionText(std::string& out, std::string_view format,
                           const std::array<std::string, 3>& operands) {
  const std::size_t start = out.size();
  // Blanks that would lead the text are left out as they come.
  const auto put = [&](std::string_view piece) {
    std::size_t from = 0;
    // Nothing appended yet means this piece would begin the text. The blanks that pad the data
    // word's format are dropped here, and so are those of a first operand, while text already in
    // out is left alone.
    if (out.size() == start)
      while (from < piece.size() && static_cast<unsigned char>(piece[from]) <= ' ') ++from;
    out += piece.substr(from);
  };
  std::size_t next = 0;
  std::size_t i = 0;
  while (i < format.size()) {
    // At most three places are filled; once the operands are used up, the rest of the format is
    // copied as it stands.
    const std::size_t place = next < operands.size() ? format.find("%s", i) : std::string_view::npos;
    if (place == std::string_view::npos) {
      put(format.substr(i));
      break;
    }
    put(format.substr(i, place - i));
    put(operands[next++]);
    i = place + 2;
  }
  while (out.size() > start && static_cast<unsigned char>(out.back()) <= ' ') out.pop_back();
  // Comes after the trim, since the comma is exposed only when the blank behind it is gone; the
  // new blank is therefore kept.
  if (out.size() > start && out.back() == ',') out.back() = ' ';
}

bool IsSkipInstruction(TPicFamily family, int opcode) {
  // The numbers mean something only within a family: 20 is BTFSC on PIC16, DECFSZ on enhanced
  // PIC16 and RLCF on PIC18, so each case must use its own enum.
  const auto one = [&](auto... ops) { return ((opcode == Opc(ops)) || ...); };
  switch (family) {
    case TPicFamily::PIC16:
      return one(TP16Op::DECFSZ, TP16Op::INCFSZ, TP16Op::BTFSC, TP16Op::BTFSS);
    case TPicFamily::PIC16_Enh:
      return one(TP16EnhOp::DECFSZ, TP16EnhOp::INCFSZ, TP16EnhOp::BTFSC, TP16EnhOp::BTFSS);
    case TPicFamily::PIC18:
      return one(TP18Op::CPFSEQ, TP18Op::CPFSGT, TP18Op::CPFSLT, TP18Op::DECFSZ, TP18Op::DCFSNZ,
                 TP18Op::INCFSZ, TP18Op::INFSNZ, TP18Op::TSTFSZ, TP18Op::BTFSC, TP18Op::BTFSS);
  }
  return false;
}

TDecodedInstr DecodeInstruction(TPicFamily family, std::span<const uint16_t> words) {
  TDecodedInstr best;
  if (words.empty()) return best;
  // Starts below zero so that the PIC18 data word, which fixes 0 bits, can still be accepted as a
  // match.
  int bestBits = -1;
  for (const TInstrDef& row : InstructionTable(family)) {
    // PIC16 masks cover 14 bits at most, so bits 14 and 15 of a word are ignored for both PIC16
    // families.
    if ((words[0] & row.Mask) != row.Opcode) continue;
    const int bits = std::popcount(row.Mask);
    // Testing for "not more" keeps the earlier of two equally specific rows.
    if (bits <= bestBits) continue;
    TDecodedInstr candidate;
    // A row whose further words do not fit is dropped and the search goes on: on PIC18, 0xC012
    // followed by 0x0000 is not a MOVFF and ends as the data word 0xC012.
    if (!DecodeOperands(row, words, candidate)) continue;
    candidate.Index = row.Op;
    best = candidate;
    bestBits = bits;
  }
  return best;
}

TEncodedInstr EncodeInstruction(TPicFamily family, int opcode, std::span<const int32_t> operands) {
  TEncodedInstr out;
  const TInstrDef* row = FindInstruction(family, opcode);
  if (!row) return out;
  std::array<int32_t, 3> op{};
  // Missing operands keep the 0 they were given above, and a fourth or later one is ignored.
  for (std::size_t i = 0; i < op.size() && i < operands.size(); ++i) op[i] = operands[i];
  uint16_t w = row->Opcode;
  // Further words start with the 1111 marker that IsSecondWord asks for, so what is encoded here
  // can be decoded again.
  uint16_t w2 = 0xF000;
  uint16_t w3 = 0xF000;
  switch (row->Form) {
    case TOperandForm::None:
      break;
    case TOperandForm::FileDest:
      w |= Put(op[0], 0, 7) | Put(op[1], 7, 1);
      break;
    case TOperandForm::File:
      w |= Put(op[0], 0, 7);
      break;
    case TOperandForm::Bit:
      w |= Put(op[0], 0, 7) | Put(op[1], 7, 3);
      break;
    case TOperandForm::Literal8:
      w |= Put(op[0], 0, 8);
      break;
    case TOperandForm::Address11:
      w |= Put(op[0], 0, 11);
      break;
    case TOperandForm::Literal5:
      w |= Put(op[0], 0, 5);
      break;
    case TOperandForm::Literal7:
      w |= Put(op[0], 0, 7);
      break;
    // The signed forms need no special care: Put keeps the low bits of a negative distance, and
    // SignedField restores the sign.
    case TOperandForm::Relative9:
      w |= Put(op[0], 0, 9);
      break;
    case TOperandForm::Tris:
      w |= Put(op[0], 0, 3);
      break;
    case TOperandForm::FsrLiteral6:
      w |= Put(op[0], 6, 1) | Put(op[1], 0, 6);
      break;
    case TOperandForm::FsrMode:
      w |= Put(op[0], 2, 1) | Put(op[1], 0, 2);
      break;
    case TOperandForm::FsrIndexed:
      w |= Put(op[0], 0, 6) | Put(op[1], 6, 1);
      break;
    case TOperandForm::FileDestAccess:
      w |= Put(op[0], 0, 8) | Put(op[1], 9, 1) | Put(op[2], 8, 1);
      break;
    case TOperandForm::FileAccess:
      w |= Put(op[0], 0, 8) | Put(op[1], 8, 1);
      break;
    case TOperandForm::BitAccess:
      w |= Put(op[0], 0, 8) | Put(op[1], 9, 3) | Put(op[2], 8, 1);
      break;
    case TOperandForm::FileFile:
      w |= Put(op[0], 0, 12);
      w2 |= Put(op[1], 0, 12);
      break;
    case TOperandForm::Relative8:
      w |= Put(op[0], 0, 8);
      break;
    case TOperandForm::Relative11:
      w |= Put(op[0], 0, 11);
      break;
    // The address is split to match DecodeOperands: bits 0 to 7 into the first word next to s,
    // bits 8 to 19 into the second.
    case TOperandForm::Call20:
      w |= Put(op[0], 0, 8) | Put(op[1], 8, 1);
      w2 |= Put(op[0] >> 8, 0, 12);
      break;
    case TOperandForm::Goto20:
      w |= Put(op[0], 0, 8);
      w2 |= Put(op[0] >> 8, 0, 12);
      break;
    case TOperandForm::Fast:
      w |= Put(op[0], 0, 1);
      break;
    case TOperandForm::Lfsr:
      w |= Put(op[0], 4, 2) | Put(op[1] >> 8, 0, 4);
      w2 |= Put(op[1], 0, 8);
      break;
    case TOperandForm::Literal6:
      w |= Put(op[0], 0, 6);
      break;
    case TOperandForm::FileFileLong:
      w |= Put(op[0] >> 10, 0, 4);
      w2 |= Put(op[0], 2, 10) | Put(op[1] >> 12, 0, 2);
      w3 |= Put(op[1], 0, 12);
      break;
    // Assigns instead of merging, since the operand is the whole word.
    case TOperandForm::Data16:
      w = Put(op[0], 0, 16);
      break;
  }
  out.Count = row->Words;
  out.Words = {w, w2, w3};
  // Words beyond Count are set to 0, so the marker does not show in one- and two-word results.
  if (out.Count < 3) out.Words[2] = 0;
  if (out.Count < 2) out.Words[1] = 0;
  return out;
}

}  // namespace vel
