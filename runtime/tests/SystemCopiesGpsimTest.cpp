// The copies of the system libraries, called from a program of each family and run in gpsim:
// block and text copies from data and program memory, text copies with a limit, finding the end of
// a text, zero fill.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "runtime/tests/RuntimeProgram.h"

namespace vel {
namespace {

using testing::TRuntimeFamily;

// Bank 0 holds the source, 24 bytes from 0x20: 7k + 1, except a 0 at 0x2A that ends the text,
// and what the program stores directly; the copies write bank 1 through the pointers.
constexpr int Source = 0x20;
constexpr int SourceSize = 24;
constexpr int TextEnd = 0x2A;
constexpr int BlockDest = 0xA0;  // 12 bytes copied as a block
constexpr int TextDest = 0xB0;   // the text copied up to its 0
constexpr int Pointers = 0x40;   // the pointer after the text copy, after the end search
constexpr int Filled = 0x48;     // 4 of 5 bytes set to 0xFF cleared
constexpr int CutDest = 0x50;    // the text cut to 4 characters, 8 bytes set to 0xFF before
constexpr int LimitDest = 0x58;  // the text with room for 20 characters, 12 bytes set to 0xFF before

int SourceByte(int k) {
  return Source + k == TextEnd ? 0 : (7 * k + 1) & 0xFF;
}

std::string Set(TRuntimeFamily family, int address, int value) {
  std::ostringstream s;
  s << "    MOVLW " << value << "\n";
  if (family == TRuntimeFamily::P18)
    s << "    MOVWF " << address << ", 1\n";  // bank 0 is selected at reset
  else
    s << "    MOVWF " << address << "\n";
  return s.str();
}

// Points the destination pointer (PIC16 FSR, else FSR1) at `address`, the source pointer (PIC16
// R1, enhanced PIC16 FSR0, PIC18 FSR2) at `source`.
std::string Point(TRuntimeFamily family, int address, int source) {
  std::ostringstream s;
  switch (family) {
    case TRuntimeFamily::P16:
      s << "    MOVLW " << address << "\n    MOVWF FSR\n    MOVLW " << source << "\n    MOVWF R1\n";
      break;
    case TRuntimeFamily::P16Enh:
      s << "    MOVLW " << address << "\n    MOVWF FSR1L\n    CLRF FSR1H\n    MOVLW " << source
        << "\n    MOVWF FSR0L\n    CLRF FSR0H\n";
      break;
    default:
      s << "    LFSR 1, " << address << "\n    LFSR 2, " << source << "\n";
      break;
  }
  return s.str();
}

// Loads a count in the family's form: PIC16 R2; enhanced R0 and R1 = count div 256 + 1; PIC18
// the word R1:R0.
std::string Count(TRuntimeFamily family, int count) {
  std::ostringstream s;
  const std::string a = family == TRuntimeFamily::P18 ? ", 0" : "";
  if (family == TRuntimeFamily::P16) {
    s << "    MOVLW " << count << "\n    MOVWF R2\n";
  } else {
    s << "    MOVLW " << count % 256 << "\n    MOVWF R0" << a << "\n";
    s << "    MOVLW " << count / 256 + (family == TRuntimeFamily::P16Enh ? 1 : 0) << "\n    MOVWF R1" << a
      << "\n";
  }
  return s.str();
}

std::string StorePointer(TRuntimeFamily family, int address) {
  std::ostringstream s;
  const std::string low = family == TRuntimeFamily::P16 ? "FSR" : "FSR1L";
  s << "    MOVF " << low << ", W" << (family == TRuntimeFamily::P18 ? ", 0" : "") << "\n";
  s << (family == TRuntimeFamily::P18 ? "    MOVWF " + std::to_string(address) + ", 1\n"
                                      : "    MOVWF " + std::to_string(address) + "\n");
  return s.str();
}

std::string Call(TRuntimeFamily family, const std::string& routine) {
  return "    CALL " + routine + (family == TRuntimeFamily::P18 ? ", 0" : "") + "\n";
}

std::string CopiesProgram(TRuntimeFamily family) {
  std::ostringstream s;
  s << "program Copies;\n\nbegin\n  asm\n";
  for (int k = 0; k < SourceSize; ++k) s << Set(family, Source + k, SourceByte(k));
  for (int k = 0; k < 5; ++k) s << Set(family, Filled + k, 0xFF);
  for (int k = 0; k < 20; ++k) s << Set(family, CutDest + k, 0xFF);
  const bool enhanced = family == TRuntimeFamily::P16Enh;
  s << Point(family, BlockDest, Source) << Count(family, 12)
    << Call(family, enhanced ? "___CA2A" : "___CA2AW");
  s << Point(family, TextDest, Source) << Call(family, "___CS2S") << StorePointer(family, Pointers);
  s << Point(family, TextDest, Source) << Call(family, "___FZinS") << StorePointer(family, Pointers + 1);
  s << Point(family, Filled, Source) << Count(family, 4) << Call(family, "___FillZeros");
  s << Point(family, CutDest, Source) << Count(family, 4) << Call(family, "___CS2SL")
    << StorePointer(family, Pointers + 2);
  s << Point(family, LimitDest, Source) << Count(family, 20) << Call(family, "___CS2SL")
    << StorePointer(family, Pointers + 3);
  s << "  end;\nend.\n";
  return s.str();
}

class SystemCopiesGpsim : public ::testing::TestWithParam<const char*> {};

TEST_P(SystemCopiesGpsim, CopiesFindAndClearDataMemory) {
  const TRuntimeFamily family = testing::FamilyOf(GetParam());
  const testing::TProgramRun run = testing::RunProgram(GetParam(), CopiesProgram(family), 3000, 0x100);
  ASSERT_EQ(run.Error, "");
  for (int k = 0; k < 12; ++k) EXPECT_EQ(run.Ram[BlockDest + k], SourceByte(k)) << "block byte " << k;
  EXPECT_EQ(run.Ram[BlockDest + 12], 0) << "one byte too many";
  for (int k = 0; Source + k <= TextEnd; ++k)
    EXPECT_EQ(run.Ram[TextDest + k], SourceByte(k)) << "text byte " << k;
  const int end = TextDest + TextEnd - Source;
  EXPECT_EQ(run.Ram[Pointers], end) << "the text copy leaves the pointer on the closing 0";
  EXPECT_EQ(run.Ram[Pointers + 1], end) << "the end search stops on the closing 0";
  for (int k = 0; k < 4; ++k) EXPECT_EQ(run.Ram[Filled + k], 0) << "cleared byte " << k;
  EXPECT_EQ(run.Ram[Filled + 4], 0xFF) << "one byte too many cleared";
  // The text copy with a limit: cut and closed behind the 4th character, or whole when it fits.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(run.Ram[CutDest + k], SourceByte(k)) << "cut byte " << k;
  EXPECT_EQ(run.Ram[CutDest + 4], 0) << "the cut text is closed";
  EXPECT_EQ(run.Ram[CutDest + 5], 0xFF) << "one byte too many after the cut";
  EXPECT_EQ(run.Ram[Pointers + 2], CutDest + 4) << "the cut copy leaves the pointer on the closing 0";
  for (int k = 0; Source + k <= TextEnd; ++k)
    EXPECT_EQ(run.Ram[LimitDest + k], SourceByte(k)) << "limited text byte " << k;
  EXPECT_EQ(run.Ram[LimitDest + TextEnd - Source + 1], 0xFF) << "one byte too many after the text";
  EXPECT_EQ(run.Ram[Pointers + 3], LimitDest + TextEnd - Source) << "left on the text's own closing 0";
}

// Program memory holds a RETLW table of 0x11, 0x22, 0: PIC16 reads it through "____DoICP", the
// enhanced PIC16 through FSR0 with bit 15 set, PIC18 byte by byte (the RETLW opcode 0x0C too).
std::vector<int> TableBytes(TRuntimeFamily family) {
  if (family == TRuntimeFamily::P18) return {0x11, 0x0C, 0x22, 0x0C, 0x00};
  return {0x11, 0x22, 0x00};
}

constexpr int CodeBlockDest = 0xA0;  // 3 bytes by the static-initialisation copy
constexpr int CodeCopyDest = 0xA8;   // 3 bytes by the block copy from program memory
constexpr int CodeTextDest = 0xB0;   // the table as a text

// Points the program-memory source at the table: PIC16 "__DoICPAddr" (or R0:R1 with
// `registers`), enhanced PIC16 FSR0, PIC18 TBLPTR.
std::string PointAtTable(TRuntimeFamily family, bool registers, const std::string& routine = "_Table") {
  const std::string lo = "    MOVLW lo_addr(" + routine + ")\n";
  const std::string hi = "    MOVLW hi_addr(" + routine + ")\n";
  switch (family) {
    case TRuntimeFamily::P16:
      return registers ? lo + "    MOVWF R0\n" + hi + "    MOVWF R1\n"
                       : lo + "    MOVWF ___DoICPAddr\n" + hi + "    MOVWF ___DoICPAddr+1\n";
    case TRuntimeFamily::P16Enh:
      return lo + "    MOVWF FSR0L\n" + hi + "    IORLW $80\n    MOVWF FSR0H\n";
    default:
      return lo + "    MOVWF TBLPTRL, 0\n" + hi + "    MOVWF TBLPTRH, 0\n    CLRF TBLPTRU, 0\n";
  }
}

std::string PointDest(TRuntimeFamily family, int address) {
  switch (family) {
    case TRuntimeFamily::P16:
      return "    MOVLW " + std::to_string(address) + "\n    MOVWF FSR\n";
    case TRuntimeFamily::P16Enh:
      return "    MOVLW " + std::to_string(address) + "\n    MOVWF FSR1L\n    CLRF FSR1H\n";
    default:
      return "    LFSR 1, " + std::to_string(address) + "\n";
  }
}

// The static-initialisation copy takes its count as R0 (PIC16) or R0 and R1 = count div 256,
// plus 1 when count mod 256 is not 0.
std::string InitCount(TRuntimeFamily family, int count) {
  const std::string a = family == TRuntimeFamily::P18 ? ", 0" : "";
  std::string s = "    MOVLW " + std::to_string(count) + "\n    MOVWF R0" + a + "\n";
  if (family != TRuntimeFamily::P16) s += "    MOVLW 1\n    MOVWF R1" + a + "\n";
  return s;
}

std::string CodeCopiesProgram(TRuntimeFamily family) {
  std::ostringstream s;
  s << "program CodeCopies;\n\nprocedure Table;\nbegin\n  asm\n    RETLW $11\n    RETLW $22\n    RETLW 0\n"
    << "  end;\nend;\n\nbegin\n  asm\n"
    << Call(family, "_Table");
  s << PointAtTable(family, false) << PointDest(family, CodeBlockDest) << InitCount(family, 3)
    << Call(family, "___CC2DW");
  if (family != TRuntimeFamily::P16Enh)
    s << PointAtTable(family, true) << PointDest(family, CodeCopyDest) << Count(family, 3)
      << Call(family, "___CCA2AW");
  s << PointAtTable(family, true) << PointDest(family, CodeTextDest)
    << Call(family, family == TRuntimeFamily::P16Enh ? "___CS2S" : "___CCS2S")
    << StorePointer(family, Pointers);
  s << "  end;\nend.\n";
  return s.str();
}

TEST_P(SystemCopiesGpsim, CopiesFromProgramMemory) {
  const TRuntimeFamily family = testing::FamilyOf(GetParam());
  const testing::TProgramRun run = testing::RunProgram(GetParam(), CodeCopiesProgram(family), 3000, 0x100);
  ASSERT_EQ(run.Error, "");
  const std::vector<int> table = TableBytes(family);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(run.Ram[CodeBlockDest + k], table[static_cast<std::size_t>(k)]) << "initialisation byte " << k;
    if (family != TRuntimeFamily::P16Enh) {
      EXPECT_EQ(run.Ram[CodeCopyDest + k], table[static_cast<std::size_t>(k)]) << "block byte " << k;
    }
  }
  EXPECT_EQ(run.Ram[CodeBlockDest + 3], 0) << "one byte too many";
  for (std::size_t k = 0; k < table.size(); ++k)
    EXPECT_EQ(run.Ram[CodeTextDest + static_cast<int>(k)], table[k]) << "text byte " << k;
  EXPECT_EQ(run.Ram[Pointers], CodeTextDest + static_cast<int>(table.size()) - 1) << "left on the closing 0";
}

// "____DoIFC" jumps to the routine whose address it is given (PIC16 in "__DoICPAddr", the others
// in R0:R1); that routine's return comes back behind the CALL.
std::string IndirectCallProgram(TRuntimeFamily family) {
  const bool p18 = family == TRuntimeFamily::P18;
  const std::string bank = p18 ? ", 1" : "";
  std::ostringstream s;
  s << "program Indirect;\n\nprocedure Mark;\nbegin\n  asm\n    INCF " << Pointers << ", F" << bank
    << "\n  end;\nend;\n\nbegin\n  asm\n"
    << Call(family, "_Mark");
  if (family == TRuntimeFamily::P16)
    s << PointAtTable(family, false, "_Mark");
  else
    s << "    MOVLW lo_addr(_Mark)\n    MOVWF R0" << (p18 ? ", 0" : "")
      << "\n    MOVLW hi_addr(_Mark)\n    MOVWF R1" << (p18 ? ", 0" : "") << "\n";
  s << Call(family, "_____DoIFC") << Set(family, Pointers + 1, 0xA5) << "  end;\nend.\n";
  return s.str();
}

TEST_P(SystemCopiesGpsim, IndirectCallReturnsToTheCaller) {
  const TRuntimeFamily family = testing::FamilyOf(GetParam());
  const testing::TProgramRun run = testing::RunProgram(GetParam(), IndirectCallProgram(family), 500, 0x100);
  ASSERT_EQ(run.Error, "");
  EXPECT_EQ(run.Ram[Pointers], 2) << "called directly, then through the address";
  EXPECT_EQ(run.Ram[Pointers + 1], 0xA5) << "back behind the CALL";
}

INSTANTIATE_TEST_SUITE_P(Devices, SystemCopiesGpsim, ::testing::Values("P16F887", "P16F1825", "P18F4520"));

}  // namespace
}  // namespace vel
