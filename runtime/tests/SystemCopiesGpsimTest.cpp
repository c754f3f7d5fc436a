// The data-memory copies of the system libraries, called from a program of each family and run
// in gpsim: block copy, text copy, finding the end of a text and zero fill.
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
  const bool enhanced = family == TRuntimeFamily::P16Enh;
  s << Point(family, BlockDest, Source) << Count(family, 12)
    << Call(family, enhanced ? "___CA2A" : "___CA2AW");
  s << Point(family, TextDest, Source) << Call(family, "___CS2S") << StorePointer(family, Pointers);
  s << Point(family, TextDest, Source) << Call(family, "___FZinS") << StorePointer(family, Pointers + 1);
  s << Point(family, Filled, Source) << Count(family, 4) << Call(family, "___FillZeros");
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
}

INSTANTIATE_TEST_SUITE_P(Devices, SystemCopiesGpsim, ::testing::Values("P16F887", "P16F1825", "P18F4520"));

}  // namespace
}  // namespace vel
