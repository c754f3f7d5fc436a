// Whole programs built by tallix, counted in their listing: what each shape of source costs at
// the lowest and the highest optimisation level.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "compiler/linker/tests/ProgramListing.h"

namespace vel {
namespace {

using testing::BuildListing;
using testing::Listed;
using testing::TProgramListing;

constexpr const char* SizeDevices[] = {"P16F887", "P16F1825", "P18F4520"};

// main's instructions of a program at -O0 and -O6, per device.
struct TSizeCase {
  const char* Name;
  const char* Source;
  int Main[3][2];  // per device of SizeDevices: at -O0, at -O6
};

void ExpectMainSizes(std::span<const TSizeCase> cases) {
  for (const TSizeCase& c : cases)
    for (int d = 0; d < 3; ++d)
      for (int l = 0; l < 2; ++l) {
        const int level = l == 0 ? 0 : 6;
        SCOPED_TRACE(std::string(c.Name) + ", " + SizeDevices[d] + " -O" + std::to_string(level));
        TProgramListing listing = BuildListing(SizeDevices[d], c.Source, level);
        ASSERT_EQ(listing.Error, "");
        EXPECT_EQ(static_cast<int>(listing.Main().size()), c.Main[d][l]) << Listed(listing.Main());
      }
}

// main without its end, from its first read of Slot.
std::vector<std::string> MainFromSlotRead(TProgramListing& listing) {
  std::vector<std::string> code = listing.Main();
  if (!code.empty()) code.pop_back();
  return {std::find(code.begin(), code.end(), "MOVF _Slot, 0"), code.end()};
}

// main's code of a one-statement program, without bank selections and its end, at -O0 and -O6.
struct TMainCodeCase {
  const char* Device;
  const char* Body;
  std::vector<std::string> Code;
};

void ExpectMainCode(std::span<const TMainCodeCase> cases, const std::string& vars) {
  for (const TMainCodeCase& c : cases)
    for (int level : {0, 6}) {
      SCOPED_TRACE(std::string(c.Device) + " -O" + std::to_string(level) + ": " + c.Body);
      TProgramListing listing =
          BuildListing(c.Device, "program prog;\nvar " + vars + "\nbegin\n  " + c.Body + "\nend.\n", level);
      ASSERT_EQ(listing.Error, "");
      std::vector<std::string> code;
      for (const std::string& line : listing.Main())
        if (!line.starts_with("BCF STATUS") && !line.starts_with("MOVLB")) code.push_back(line);
      if (!code.empty()) code.pop_back();
      EXPECT_EQ(code, c.Code) << Listed(listing.Main());
    }
}

TEST(CodeSize, GlobalsComputedInPlace) {
  const TSizeCase cases[] = {
      {"a global read right after it is computed",
       "program prog;\nvar B: byte; Mid: word; Sum: dword;\nbegin\n  Mid := Mid * 3 + B;\n  Sum := Sum + "
       "Mid;\n"
       "  Sum := Sum + B;\nend.\n",
       {{78, 47}, {31, 31}, {28, 28}}},
  };
  ExpectMainSizes(cases);
}

TEST(CodeSize, OnlyWhatTheCodeReachesTakesWords) {
  constexpr const char* Plain = "program prog;\nvar Count: byte;\nbegin\n  Count := 1;\nend.\n";
  constexpr const char* Endless =
      "program prog;\nvar Count: byte;\nbegin\n  while true do\n    Inc(Count);\nend.\n";
  constexpr const char* WithHandler =
      "program prog;\nvar Count: byte;\nprocedure interrupt;\nbegin\n  Inc(Count);\nend;\nbegin\n"
      "  Count := 1;\nend.\n";
  struct TCase {
    const char* Name;
    const char* Device;
    const char* Source;
    std::vector<std::string> Vectors;  // the code before the first routine
    const char* MainEnd;               // main's last instruction
  };
  const TCase cases[] = {
      {"no handler", "P16F887", Plain, {"GOTO 3"}, "GOTO $+0"},
      {"no handler", "P16F1825", Plain, {"GOTO 3"}, "GOTO $+0"},
      {"no handler: the reset jump alone", "P18F4520", Plain, {"GOTO 4"}, "BRA $+0"},
      {"a handler at its vector, main after it", "P18F4520", WithHandler, {"GOTO 12"}, "BRA $+0"},
      {"an endless loop ends main", "P16F887", Endless, {"GOTO 3"}, "GOTO L__main2"},
      {"an endless loop ends main", "P18F4520", Endless, {"GOTO 4"}, "BRA L__main2"},
  };
  for (const TCase& c : cases)
    for (int level : {0, 6}) {
      SCOPED_TRACE(std::string(c.Device) + " -O" + std::to_string(level) + ": " + c.Name);
      TProgramListing listing = BuildListing(c.Device, c.Source, level);
      ASSERT_EQ(listing.Error, "");
      EXPECT_FALSE(listing.Routines.contains("___FillZeros"));
      EXPECT_EQ(listing.Routines[""], c.Vectors);
      ASSERT_FALSE(listing.Main().empty());
      EXPECT_EQ(listing.Main().back(), c.MainEnd) << Listed(listing.Main());
    }
}

TEST(CodeSize, ATestOfOneBitIsOneSkip) {
  struct TCase {
    const char* Condition;
    const char* Skip;  // the one skip instruction of main on PIC16 (PIC18 skips the other way)
  };
  const TCase cases[] = {
      {"(Crc and $8000) <> 0", "BTFSS _Crc+1, 7"}, {"(Crc and $8000) = 0", "BTFSC _Crc+1, 7"},
      {"Crc.15 = 1", "BTFSS _Crc+1, 7"},           {"Crc.15 = 0", "BTFSC _Crc+1, 7"},
      {"(Tiny and 4) <> 0", "BTFSS _Tiny, 2"},     {"(Big and $10000) <> 0", "BTFSS _Big+2, 0"},
  };
  for (const TCase& c : cases)
    for (const char* device : SizeDevices)
      for (int level : {0, 6}) {
        SCOPED_TRACE(std::string(device) + " -O" + std::to_string(level) + ": " + c.Condition);
        TProgramListing listing =
            BuildListing(device,
                         std::string("program prog;\nvar Crc: word; Tiny, Hits: byte; Big: "
                                     "dword;\nbegin\n  if ") +
                             c.Condition + " then\n    Inc(Hits);\nend.\n",
                         level);
        ASSERT_EQ(listing.Error, "");
        std::vector<std::string> skips;
        for (const std::string& line : listing.Main())
          if (line.starts_with("BTFS") || line.find("AND") != std::string::npos ||
              line.find("IOR") != std::string::npos || line.find("XOR") != std::string::npos)
            skips.push_back(line);
        std::string skip = c.Skip;
        if (std::string(device).starts_with("P18"))
          skip = (skip[4] == 'S' ? "BTFSC" : "BTFSS") + skip.substr(5);
        EXPECT_EQ(skips, std::vector<std::string>{skip}) << Listed(listing.Main());
      }
}

TEST(CodeSize, AWidenedByteShiftedByWholeBytesIsAByteMove) {
  struct TCase {
    const char* Device;
    std::vector<std::string> Code;  // main without its end
  };
  const TCase cases[] = {
      {"P18F4520", {"CLRF _Wide+3", "MOVFF _Low8, _Wide+2", "CLRF _Wide", "CLRF _Wide+1"}},
      {"P16F1825",
       {"MOVLB 0", "CLRF _Wide+3", "MOVF _Low8, 0", "MOVWF _Wide+2", "CLRF _Wide", "CLRF _Wide+1"}},
  };
  for (const TCase& c : cases)
    for (int level : {0, 6}) {
      SCOPED_TRACE(std::string(c.Device) + " -O" + std::to_string(level));
      TProgramListing listing = BuildListing(
          c.Device,
          "program prog;\nvar Low8: byte; Wide: dword;\nbegin\n  Wide := dword(Low8) shl 16;\nend.\n", level);
      ASSERT_EQ(listing.Error, "");
      std::vector<std::string> code = listing.Main();
      if (!code.empty()) code.pop_back();
      EXPECT_EQ(code, c.Code);
    }
}

// An array that lies in one 256-byte block: its element address is the base and an 8-bit add.
TEST(CodeSize, AnElementAddressIsTheBaseAndAByteAdd) {
  struct TCase {
    const char* Device;
    int Level;
    std::vector<std::string> Code;  // main without its end
  };
  const TCase cases[] = {
      {"P18F4520", 6, {"LFSR 0, _Items", "MOVF _Slot, 0", "ADDWF FSR0L, 1", "MOVFF POSTINC0, _Swap"}},
      {"P18F4520",
       0,
       {"MOVFF _Slot, R0", "LFSR 0, _Items", "MOVF R0, 0", "ADDWF FSR0L, 1", "MOVFF POSTINC0, _Swap"}},
      {"P16F1825",
       6,
       {"MOVLB 0", "MOVF _Slot, 0", "ADDLW _Items", "MOVWF FSR0", "MOVLW hi_addr(_Items)", "MOVWF FSR0H",
        "MOVF INDF0, 0", "MOVWF _Swap"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device) + " -O" + std::to_string(c.Level));
    TProgramListing listing = BuildListing(c.Device,
                                           "program prog;\nvar Items: array[0..31] of byte; Slot, Swap: "
                                           "byte;\nbegin\n  Swap := Items[Slot];\nend.\n",
                                           c.Level);
    ASSERT_EQ(listing.Error, "");
    std::vector<std::string> code = listing.Main();
    if (!code.empty()) code.pop_back();
    EXPECT_EQ(code, c.Code);
  }
}

// PIC18: two elements read for one comparison each keep their own pointer register, so neither
// address goes through working registers.
TEST(CodeSize, TwoElementsComparedKeepTwoPointerRegisters) {
  TProgramListing listing =
      BuildListing("P18F4520",
                   "program prog;\nvar Items: array[0..31] of byte; Slot, Swap: "
                   "byte;\nbegin\n  if Items[Slot] > Items[Slot + 1] then Swap := 1;\nend.\n",
                   6);
  ASSERT_EQ(listing.Error, "");
  const std::vector<std::string> code = listing.Main();
  const std::vector<std::string> expected = {"LFSR 0, _Items",     "MOVF _Slot, 0",     "ADDWF FSR0L, 1",
                                             "LFSR 2, _Items+1",   "MOVF _Slot, 0",     "ADDWF FSR2L, 1",
                                             "MOVFF POSTINC0, R2", "MOVFF POSTINC2, R1"};
  ASSERT_GE(code.size(), expected.size()) << Listed(code);
  EXPECT_EQ(std::vector<std::string>(code.begin(), code.begin() + expected.size()), expected) << Listed(code);
}

// On the PIC16 families every read through a pointer takes the same register: an element's
// address is built there right before its use, not kept in a working register and copied; the
// neighbour of the same index is a step of the register, and the same element no step at all. A
// comparison reads the element it compares through the register; an element read for the next
// one's comparison or store stays in W across the step.
TEST(CodeSize, AnElementAddressIsBuiltRightBeforeItsUse) {
  struct TCase {
    const char* Device;
    std::vector<std::string> Code;  // main from its first element address
  };
  const TCase cases[] = {
      {"P16F887",
       {"MOVF _Slot, 0", "ADDLW _Items", "MOVWF FSR", "MOVF INDF, 0", "INCF FSR, 1", "SUBWF INDF, 0",
        "BTFSC STATUS, 0", "GOTO L__main2", "MOVF INDF, 0", "DECF FSR, 1", "MOVWF INDF"}},
      {"P16F1825",
       {"MOVF _Slot, 0", "ADDLW _Items", "MOVWF FSR0", "MOVLW hi_addr(_Items)", "MOVWF FSR0H",
        "MOVF INDF0, 0", "INCF FSR0, 1", "SUBWF INDF0, 0", "BTFSC STATUS, 0"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    TProgramListing listing =
        BuildListing(c.Device,
                     "program prog;\nvar Items: array[0..31] of byte; Slot: byte;\nbegin\n"
                     "  if Items[Slot] > Items[Slot + 1] then\n"
                     "    Items[Slot] := Items[Slot + 1];\nend.\n",
                     6);
    ASSERT_EQ(listing.Error, "");
    const std::vector<std::string> code = listing.Main();
    const auto first = std::find(code.begin(), code.end(), "MOVF _Slot, 0");
    ASSERT_GE(code.end() - first, static_cast<std::ptrdiff_t>(c.Code.size())) << Listed(code);
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(c.Code.size())), c.Code)
        << Listed(code);
  }
}

// PIC16 families: the pointer register steps from one element of an index to another only while
// it holds the first and the index is unchanged; a store through a pointer, a write of the index
// or a read of a wider element builds the address again.
TEST(CodeSize, ThePointerRegisterStepsBetweenElementsOfOneIndex) {
  struct TCase {
    const char* Name;
    const char* Body;
    std::vector<std::string> Code;  // P16F887's main from its first element address, without its end
  };
  const TCase cases[] = {
      {"neighbours up and down",
       "Swap := Items[Slot + 3] + Items[Slot];",
       {"MOVF _Slot, 0", "ADDLW _Items+3", "MOVWF FSR", "MOVF INDF, 0", "MOVWF R0", "MOVLW 3", "SUBWF FSR, 1",
        "MOVF INDF, 0", "ADDWF R0, 0", "MOVWF _Swap"}},
      {"the index written between",
       "Swap := Items[Slot]; Slot := Slot + 1; Swap := Swap + Items[Slot];",
       {"MOVF _Slot, 0", "ADDLW _Items", "MOVWF FSR", "MOVF INDF, 0", "MOVWF _Swap", "INCF _Slot, 1",
        "MOVF _Slot, 0", "ADDLW _Items", "MOVWF FSR", "MOVF INDF, 0", "ADDWF _Swap, 1"}},
      {"a store through the register between",
       "Items[Slot] := Swap; Swap := Items[Slot + 1];",
       {"MOVF _Slot, 0", "ADDLW _Items", "MOVWF FSR", "MOVF _Swap, 0", "MOVWF INDF", "MOVF _Slot, 0",
        "ADDLW _Items+1", "MOVWF FSR", "MOVF INDF, 0", "MOVWF _Swap"}},
      {"another array read between",
       "Swap := Items[Slot]; Swap := Swap + Others[Slot]; Swap := Swap + Items[Slot + 1];",
       {"MOVF _Slot, 0", "ADDLW _Items", "MOVWF FSR", "MOVF INDF, 0", "MOVWF _Swap", "MOVF _Slot, 0",
        "ADDLW _Others", "MOVWF FSR", "MOVF INDF, 0", "ADDWF _Swap, 1", "MOVF _Slot, 0", "ADDLW _Items+1",
        "MOVWF FSR", "MOVF INDF, 0", "ADDWF _Swap, 1"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TProgramListing listing =
        BuildListing("P16F887",
                     std::string("program prog;\nvar Items, Others: array[0..31] of byte; Slot, Swap: "
                                 "byte;\nbegin\n  ") +
                         c.Body + "\nend.\n",
                     6);
    ASSERT_EQ(listing.Error, "");
    EXPECT_EQ(MainFromSlotRead(listing), c.Code) << Listed(listing.Main());
  }
}

// Enhanced PIC16: an element copied onto its neighbour goes through the first pointer register and
// W (read, step by one, write, step back) when the second register is loaded again before anything
// reads it; a wider step or a second register left as it is keeps both registers.
TEST(CodeSize, AnElementMovesToItsNeighbourThroughOneRegister) {
  struct TCase {
    const char* Body;
    std::vector<std::string> Code;  // P16F1825's main from its first element address, without its end
  };
  const TCase cases[] = {
      {"Swap := Items[Slot]; Items[Slot] := Items[Slot + 1]; Items[Slot + 1] := Swap;",
       {"MOVF _Slot, 0", "ADDLW _Items", "MOVWF FSR0", "MOVLW hi_addr(_Items)", "MOVWF FSR0H",
        "MOVF INDF0, 0", "MOVWF _Swap", "INCF FSR0, 1", "MOVF INDF0, 0", "DECF FSR0, 1", "MOVWF INDF0",
        "INCF FSR0, 1", "MOVF _Slot, 0", "ADDLW _Items+1", "MOVWF FSR1", "MOVLW hi_addr(_Items+1)",
        "MOVWF FSR1H", "MOVF _Swap, 0", "MOVWF INDF1"}},
      {"Items[Slot + 2] := Items[Slot]; Items[Slot] := Swap;",
       {"MOVF _Slot, 0", "ADDLW _Items", "MOVWF FSR0", "MOVLW hi_addr(_Items)", "MOVWF FSR0H",
        "MOVF _Slot, 0", "ADDLW _Items+2", "MOVWF FSR1", "MOVLW hi_addr(_Items+2)", "MOVWF FSR1H",
        "MOVF INDF0, 0", "MOVWF INDF1", "MOVF _Slot, 0", "ADDLW _Items", "MOVWF FSR1",
        "MOVLW hi_addr(_Items)", "MOVWF FSR1H", "MOVF _Swap, 0", "MOVWF INDF1"}},
      {"Items[Slot] := Items[Slot + 1];",
       {"MOVF _Slot, 0", "ADDLW _Items+1", "MOVWF FSR0", "MOVLW hi_addr(_Items+1)", "MOVWF FSR0H",
        "MOVF _Slot, 0", "ADDLW _Items", "MOVWF FSR1", "MOVLW hi_addr(_Items)", "MOVWF FSR1H",
        "MOVF INDF0, 0", "MOVWF INDF1"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    TProgramListing listing = BuildListing(
        "P16F1825",
        std::string("program prog;\nvar Items: array[0..31] of byte; Slot, Swap: byte;\nbegin\n  ") + c.Body +
            "\nend.\n",
        6);
    ASSERT_EQ(listing.Error, "");
    EXPECT_EQ(MainFromSlotRead(listing), c.Code) << Listed(listing.Main());
  }
}

// A constant added to a byte index joins the base address while the element lies inside the
// array; past its end the byte sum stays, as it wraps.
TEST(CodeSize, AConstantInTheIndexJoinsTheBase) {
  struct TCase {
    const char* Device;
    const char* Index;
    std::vector<std::string> Code;  // main without its end
  };
  const TCase cases[] = {
      {"P16F887",
       "Slot + 1",
       {"BCF STATUS, 5", "BCF STATUS, 6", "MOVF _Slot, 0", "ADDLW _Items+1", "MOVWF FSR", "MOVF INDF, 0",
        "MOVWF _Swap"}},
      {"P16F1825",
       "Slot + 1",
       {"MOVLB 0", "MOVF _Slot, 0", "ADDLW _Items+1", "MOVWF FSR0", "MOVLW hi_addr(_Items+1)", "MOVWF FSR0H",
        "MOVF INDF0, 0", "MOVWF _Swap"}},
      {"P18F4520",
       "Slot + 31",
       {"LFSR 0, _Items+31", "MOVF _Slot, 0", "ADDWF FSR0L, 1", "MOVFF POSTINC0, _Swap"}},
      {"P18F4520",
       "Slot + 32",
       {"MOVLW 32", "ADDWF _Slot, 0", "MOVWF R0", "LFSR 0, _Items", "MOVF R0, 0", "ADDWF FSR0L, 1",
        "MOVFF POSTINC0, _Swap"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device) + ": " + c.Index);
    TProgramListing listing = BuildListing(
        c.Device,
        std::string("program prog;\nvar Items: array[0..31] of byte; Slot, Swap: byte;\nbegin\n  Swap "
                    ":= Items[") +
            c.Index + "];\nend.\n",
        6);
    ASSERT_EQ(listing.Error, "");
    std::vector<std::string> code = listing.Main();
    if (!code.empty()) code.pop_back();
    EXPECT_EQ(code, c.Code) << Listed(listing.Main());
  }
}

// The calls and MULWF instructions of main, in order.
std::vector<std::string> Products(TProgramListing& listing) {
  std::vector<std::string> found;
  for (const std::string& line : listing.Main())
    if (line.starts_with("CALL") || line.starts_with("MULWF"))
      found.push_back(line.substr(0, line.find(',')));
  return found;
}

TEST(CodeSize, ProductsOfNarrowFactorsUseTheirWidth) {
  struct TCase {
    const char* Device;
    const char* Body;
    std::vector<std::string> Products;
  };
  const TCase cases[] = {
      {"P16F887", "Word2 := Word1 * Byte1;", {"CALL _Mul_16X8_U"}},
      {"P16F887", "Word2 := Byte1 * Word1;", {"CALL _Mul_16X8_U"}},
      {"P16F887", "Word2 := Byte1 * Byte2;", {"CALL _Mul_8X8_U"}},
      {"P16F887", "Word2 := Word1 * 300;", {"CALL _Mul_16X16_U"}},
      {"P16F887", "Word2 := Word1 * 201;", {"CALL _Mul_16X8_U"}},
      {"P16F887", "Sint := Sint * Byte1;", {"CALL _Mul_16X8_U"}},
      {"P16F887", "Dw := Word1 * Byte1;", {"CALL _Mul_16X8_U"}},
      {"P16F887", "Dw := Byte1 * Byte2;", {"CALL _Mul_8X8_U"}},
      {"P16F887", "Dw := Word1 * Word1;", {"CALL _Mul_16X16_U"}},
      {"P16F887", "Lw := Sint * Byte1;", {"CALL _Mul_32x32_U"}},
      {"P16F887", "Word2 := word(Byte1) * Word1;", {"CALL _Mul_16X8_U"}},
      {"P16F887", "Word2 := Word1 * word(Byte1);", {"CALL _Mul_16X8_U"}},
      {"P16F887", "Dw := dword(Word1) * Word2;", {"CALL _Mul_16X16_U"}},
      {"P16F887", "Dw := dword(Sint) * Word2;", {"CALL _Mul_32x32_U"}},
      {"P16F1825", "Word2 := word(Byte1) * (Byte2 + 1);", {"CALL _Mul_16X8_U"}},
      {"P16F1825", "Word2 := Word1 * Byte1;", {"CALL _Mul_16X8_U"}},
      {"P16F1825", "Word2 := Byte1 * Byte2;", {"CALL _Mul_8X8_U"}},
      {"P18F4520", "Word2 := Word1 * Byte1;", {"MULWF _Byte1", "MULWF _Byte1"}},
      {"P18F4520", "Word2 := Byte1 * Byte2;", {"MULWF _Byte2"}},
      {"P18F4520", "Word2 := Word1 * Word2;", {"MULWF _Word2", "MULWF _Word2+1", "MULWF _Word2"}},
      {"P18F4520", "Word2 := word(Byte1) * Word1;", {"MULWF _Byte1", "MULWF _Byte1"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device) + ": " + c.Body);
    TProgramListing listing =
        BuildListing(c.Device,
                     std::string("program prog;\nvar Byte1, Byte2: byte; Word1, Word2: word; Sint: integer; "
                                 "Dw: dword; Lw: longint;\nbegin\n  ") +
                         c.Body + "\nend.\n",
                     0);
    ASSERT_EQ(listing.Error, "");
    EXPECT_EQ(Products(listing), c.Products) << Listed(listing.Main());
    EXPECT_FALSE(listing.Routines.contains("___MulU32") && c.Products[0] != "CALL _Mul_32x32_U");
  }
}

// Byte arithmetic on the PIC16 families: a byte sum widened to a word takes the carry as its high
// byte; a byte times a constant keeps the factor in W between the shifts, and its last add leaves
// the product in W for a store or a constant added; other uses read it from its register.
TEST(CodeSize, ByteSumsAndConstantProductsStayShort) {
  const TMainCodeCase cases[] = {
      {"P16F887",
       "Word2 := Byte1 + 1;",
       {"MOVLW 1", "ADDWF _Byte1, 0", "MOVWF _Word2", "CLRF _Word2+1", "RLF _Word2+1, 1"}},
      {"P16F887",
       "Word2 := Byte1 + Byte2;",
       {"MOVF _Byte2, 0", "ADDWF _Byte1, 0", "MOVWF _Word2", "CLRF _Word2+1", "RLF _Word2+1, 1"}},
      {"P16F1825",
       "Word2 := Byte1 + Byte2;",
       {"MOVF _Byte2, 0", "ADDWF _Byte1, 0", "MOVWF _Word2", "CLRF _Word2+1", "RLF _Word2+1, 1"}},
      {"P18F4520",
       "Word2 := Byte1 + Byte2;",
       {"MOVF _Byte2, 0", "ADDWF _Byte1, 0", "MOVWF _Word2", "CLRF _Word2+1", "RLCF _Word2+1, 1"}},
      {"P16F887",
       "Byte2 := Byte1 * 13;",
       {"MOVF _Byte1, 0", "MOVWF R0", "RLF R0, 1", "BCF R0, 0", "ADDWF R0, 1", "RLF R0, 1", "BCF R0, 0",
        "RLF R0, 1", "BCF R0, 0", "ADDWF R0, 0", "MOVWF _Byte2"}},
      {"P16F1825",
       "Byte2 := Byte1 * 13;",
       {"MOVF _Byte1, 0", "MOVWF R0", "LSLF R0, 1", "ADDWF R0, 1", "LSLF R0, 1", "LSLF R0, 1", "ADDWF R0, 0",
        "MOVWF _Byte2"}},
      {"P16F887",
       "Byte2 := Byte1 * 13 + 7;",
       {"MOVF _Byte1, 0", "MOVWF R0", "RLF R0, 1", "BCF R0, 0", "ADDWF R0, 1", "RLF R0, 1", "BCF R0, 0",
        "RLF R0, 1", "BCF R0, 0", "ADDWF R0, 0", "ADDLW 7", "MOVWF _Byte2"}},
      {"P16F1825",
       "Byte2 := Byte1 * 13 + 7;",
       {"MOVF _Byte1, 0", "MOVWF R0", "LSLF R0, 1", "ADDWF R0, 1", "LSLF R0, 1", "LSLF R0, 1", "ADDWF R0, 0",
        "ADDLW 7", "MOVWF _Byte2"}},
      {"P16F887",
       "Byte2 := Byte1 * 13 - Byte2;",
       {"MOVF _Byte1, 0", "MOVWF R0", "RLF R0, 1", "BCF R0, 0", "ADDWF R0, 1", "RLF R0, 1", "BCF R0, 0",
        "RLF R0, 1", "BCF R0, 0", "ADDWF R0, 1", "MOVF _Byte2, 0", "SUBWF R0, 0", "MOVWF _Byte2"}},
  };
  ExpectMainCode(cases, "Byte1, Byte2: byte; Word2: word;");
}

// PIC16: a table element's address is built in the read routine's address register itself; after
// a read the page bits stay as the read left them when the whole program lies in the first page,
// and go back to the reader's page when the table lies in another.
TEST(CodeSize, ATableReadBuildsItsAddressInPlace) {
  const std::vector<std::string> firstPage = {"ADDLW _Table",
                                              "MOVWF ___DoICPAddr",
                                              "MOVLW hi_addr(_Table)",
                                              "BTFSC STATUS, 0",
                                              "ADDLW 1",
                                              "ADDWF R0+1, 0",
                                              "MOVWF ___DoICPAddr+1",
                                              "CALL _____DoICP",
                                              "MOVWF _Value",
                                              "INCF ___DoICPAddr, 1",
                                              "BTFSC STATUS, 2",
                                              "INCF ___DoICPAddr+1, 1",
                                              "CALL _____DoICP",
                                              "MOVWF _Value+1",
                                              "GOTO $+0"};
  const std::vector<std::string> secondPage = {"ADDLW 0",
                                               "MOVWF ___DoICPAddr",
                                               "MOVLW 9",
                                               "BTFSC STATUS, 0",
                                               "ADDLW 1",
                                               "ADDWF R0+1, 0",
                                               "MOVWF ___DoICPAddr+1",
                                               "CALL _____DoICP",
                                               "BCF PCLATH, 3",
                                               "BCF PCLATH, 4",
                                               "MOVWF _Value",
                                               "INCF ___DoICPAddr, 1",
                                               "BTFSC STATUS, 2",
                                               "INCF ___DoICPAddr+1, 1",
                                               "CALL _____DoICP",
                                               "BCF PCLATH, 3",
                                               "BCF PCLATH, 4",
                                               "MOVWF _Value+1",
                                               "GOTO $+0"};
  struct TCase {
    const char* Placement;
    const std::vector<std::string>* Code;  // main from the address's low byte on
  };
  const TCase cases[] = {{"", &firstPage}, {" org $900;", &secondPage}};
  for (const TCase& c : cases)
    for (int level : {0, 6}) {
      SCOPED_TRACE(std::string("table") + c.Placement + " -O" + std::to_string(level));
      TProgramListing listing = BuildListing(
          "P16F887",
          std::string("program prog;\nconst Table: array[4] of word = (1000, 2000, 3000, 4000);") +
              c.Placement + "\nvar Slot: byte; Value: word;\nbegin\n  Value := Table[Slot];\nend.\n",
          level);
      ASSERT_EQ(listing.Error, "");
      const std::vector<std::string>& code = listing.Main();
      const auto from = std::find(code.begin(), code.end(), c.Code->front());
      EXPECT_EQ(std::vector<std::string>(from, code.end()), *c.Code) << Listed(code);
    }
}

// Values no wider than their bytes: the high byte of a word read by a byte operation is read in
// place; a byte index scaled into a PIC18 table offset is a word; above an unsigned byte added to
// a constant only the carry joins the constant's bytes, shifted in alone where the constant's byte
// is zero (on the PIC16 W takes the constant's byte or the one above it, and the constant is never
// copied to the working registers); PIC18 numbers set and clear their bytes of
// ones and zeros in place.
TEST(CodeSize, ValuesTakeOnlyTheirBytes) {
  const TMainCodeCase cases[] = {
      {"P16F887",
       "Byte2 := byte(Word2 shr 8) xor Byte1;",
       {"MOVF _Byte1, 0", "XORWF _Word2+1, 0", "MOVWF _Byte2"}},
      {"P18F4520",
       "Byte2 := byte(Word2 shr 8) xor Byte1;",
       {"MOVF _Byte1, 0", "XORWF _Word2+1, 0", "MOVWF _Byte2"}},
      {"P18F4520",
       "Wide := Byte1 + $1234FF;",
       {"MOVLW 255", "ADDWF _Byte1, 0", "MOVWF _Wide", "CLRF _Wide+1", "MOVLW 52", "ADDWFC _Wide+1, 1",
        "CLRF _Wide+2", "MOVLW 18", "ADDWFC _Wide+2, 1", "CLRF _Wide+3", "RLCF _Wide+3, 1"}},
      {"P18F4520", "Word2 := $FFFF;", {"SETF _Word2", "SETF _Word2+1"}},
      {"P18F4520",
       "Wide := $FF00FF12;",
       {"MOVLW 18", "MOVWF _Wide", "SETF _Wide+1", "CLRF _Wide+2", "SETF _Wide+3"}},
      {"P18F4520",
       "Long := -2;",
       {"MOVLW 254", "MOVWF _Long", "SETF _Long+1", "SETF _Long+2", "SETF _Long+3"}},
      {"P16F1825",
       "Wide := Byte1 + $1234FF;",
       {"MOVLW 255", "ADDWF _Byte1, 0", "MOVWF _Wide", "CLRF _Wide+1", "MOVLW 52", "ADDWFC _Wide+1, 1",
        "CLRF _Wide+2", "MOVLW 18", "ADDWFC _Wide+2, 1", "CLRF _Wide+3", "RLF _Wide+3, 1"}},
      {"P16F887",
       "Wide := Byte1 + $1234FF;",
       {"MOVLW 255", "ADDWF _Byte1, 0", "MOVWF _Wide", "MOVLW 52", "BTFSC STATUS, 0", "MOVLW 53",
        "MOVWF _Wide+1", "MOVLW 18", "MOVWF _Wide+2", "CLRF _Wide+3"}},
      {"P16F887",
       "Wide := Word2 + 70000;",
       {"MOVLW 112", "ADDWF _Word2, 0", "MOVWF _Wide", "MOVLW 17", "MOVWF _Wide+1", "MOVF _Word2+1, 0",
        "BTFSC STATUS, 0", "INCFSZ _Word2+1, 0", "ADDWF _Wide+1, 1", "MOVLW 1", "BTFSC STATUS, 0",
        "MOVLW 2", "MOVWF _Wide+2", "CLRF _Wide+3"}},
  };
  ExpectMainCode(cases, "Byte1, Byte2: byte; Word2: word; Wide: dword; Long: longint;");
  TProgramListing table = BuildListing(
      "P18F4520",
      "program prog;\nconst Table: array[4] of word = (1000, 2000, 3000, 4000);\nvar Slot: byte; "
      "Value: word;\nbegin\n  Value := Table[Slot];\nend.\n",
      6);
  ASSERT_EQ(table.Error, "");
  const std::vector<std::string> offset = {"MOVFF _Slot, R0", "CLRF R1",       "RLCF R0, 1",
                                           "BCF R0, 0",       "RLCF R1, 1",    "MOVLW _Table",
                                           "ADDWF R0, 0",     "MOVWF TBLPTR",  "MOVLW hi_addr(_Table)",
                                           "ADDWFC R1, 0",    "MOVWF TBLPTRH", "CLRF TBLPTRU",
                                           "TBLRD*+"};
  ASSERT_GE(table.Main().size(), offset.size());
  EXPECT_EQ(std::vector<std::string>(table.Main().begin(), table.Main().begin() + offset.size()), offset)
      << Listed(table.Main());
}

// An unsigned value copied into a wider variable clears the bytes above it; a signed one fills
// them with its sign.
TEST(CodeSize, AWidenedCopyClearsItsUpperBytes) {
  const TMainCodeCase cases[] = {
      {"P18F4520", "Word2 := Byte1;", {"MOVFF _Byte1, _Word2", "CLRF _Word2+1"}},
      {"P18F4520",
       "Wide := Word2;",
       {"MOVFF _Word2, _Wide", "MOVFF _Word2+1, _Wide+1", "CLRF _Wide+2", "CLRF _Wide+3"}},
      {"P18F4520",
       "Long := Short1;",
       {"MOVF _Short1, 0", "MOVWF _Long", "MOVLW 0", "BTFSC _Short1, 7", "MOVLW 255", "MOVWF _Long+1",
        "MOVWF _Long+2", "MOVWF _Long+3"}},
      {"P16F887", "Word2 := Byte1;", {"MOVF _Byte1, 0", "MOVWF _Word2", "CLRF _Word2+1"}},
      {"P16F1825",
       "Wide := Word2;",
       {"MOVF _Word2, 0", "MOVWF _Wide", "MOVF _Word2+1, 0", "MOVWF _Wide+1", "CLRF _Wide+2",
        "CLRF _Wide+3"}},
  };
  ExpectMainCode(cases, "Byte1: byte; Short1: short; Word2: word; Wide: dword; Long: longint;");
}

// A byte known to be zero is cleared in place: of a number, of a routine's address, and on the
// PIC16 families a byte equal to the one before reuses W.
TEST(CodeSize, AZeroByteIsClearedInPlace) {
  const std::vector<std::string> address = {"MOVLW _Step",   "MOVWF _Wide",  "MOVLW hi_addr(_Step)",
                                            "MOVWF _Wide+1", "CLRF _Wide+2", "CLRF _Wide+3"};
  const TMainCodeCase cases[] = {
      {"P16F887", "Word2 := 256;", {"CLRF _Word2", "MOVLW 1", "MOVWF _Word2+1"}},
      {"P16F1825", "Word2 := $8000;", {"CLRF _Word2", "MOVLW 128", "MOVWF _Word2+1"}},
      {"P16F887", "Word2 := $0101;", {"MOVLW 1", "MOVWF _Word2", "MOVWF _Word2+1"}},
      {"P16F887", "Wide := @Step;", address},
      {"P16F1825", "Wide := @Step;", address},
      {"P18F4520", "Wide := @Step;", address},
  };
  ExpectMainCode(cases, "Word2: word; Wide: dword;\nprocedure Step;\nbegin\n  Inc(Word2);\nend;");
}

// PIC16: a variable just loaded and stored elsewhere is still in W for the next statement, and a
// value just stored is not loaded back where its zero flag goes unread.
TEST(CodeSize, AValueStillInWIsNotLoadedAgain) {
  const TMainCodeCase cases[] = {
      {"P16F887",
       "Byte2 := Byte1; Byte1 := Byte1 * 3;",
       {"MOVF _Byte1, 0", "MOVWF _Byte2", "MOVWF R0", "RLF R0, 1", "BCF R0, 0", "ADDWF R0, 0",
        "MOVWF _Byte1"}},
      {"P16F1825",
       "Byte2 := Byte1; Byte1 := Byte1 * 3;",
       {"MOVF _Byte1, 0", "MOVWF _Byte2", "MOVWF R0", "LSLF R0, 1", "ADDWF R0, 0", "MOVWF _Byte1"}},
  };
  ExpectMainCode(cases, "Byte1, Byte2: byte;");
  const TMainCodeCase elements[] = {
      {"P16F887",
       "Byte2 := Items[Byte1];",
       {"DECF _Byte1, 0", "MOVWF R0", "ADDLW _Items", "MOVWF FSR", "MOVF INDF, 0", "MOVWF _Byte2"}},
      {"P16F1825",
       "Byte2 := Items[Byte1];",
       {"DECF _Byte1, 0", "MOVWF R0", "ADDLW _Items", "MOVWF FSR0", "MOVLW hi_addr(_Items)", "MOVWF FSR0H",
        "MOVF INDF0, 0", "MOVWF _Byte2"}},
  };
  ExpectMainCode(elements, "Items: array[1..8] of byte; Byte1, Byte2: byte;");
}

// PIC18: the table pointer's upper byte of a constant's element is zero with at most 64 KB of
// program memory; above that the carry of the offset joins the address's upper byte.
TEST(CodeSize, TheTablePointersUpperByteTakesACarryOnlyAbove64KB) {
  struct TCase {
    const char* Device;
    std::vector<std::string> Upper;  // main from its clearing of TBLPTRU to the first table read
  };
  const TCase cases[] = {
      {"P18F4520", {"CLRF TBLPTRU", "TBLRD*+"}},
      {"P18F6722", {"CLRF TBLPTRU", "MOVLW higher_addr(_Table)", "ADDWFC TBLPTRU, 1", "TBLRD*+"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    TProgramListing listing = BuildListing(
        c.Device,
        "program prog;\nconst Table: array[4] of word = (1000, 2000, 3000, 4000);\nvar Slot: byte; "
        "Value: word;\nbegin\n  Value := Table[Slot];\nend.\n",
        6);
    ASSERT_EQ(listing.Error, "");
    const std::vector<std::string>& code = listing.Main();
    const auto from = std::find(code.begin(), code.end(), "CLRF TBLPTRU");
    const auto to = std::find(from, code.end(), "TBLRD*+");
    EXPECT_EQ(std::vector<std::string>(from, to == code.end() ? to : to + 1), c.Upper) << Listed(code);
  }
}

// A variable shifted left by whole bytes and combined with another: the upper bytes are the other's
// combined with the variable's low bytes, the low bytes the other's own; the shifted variable may
// be the destination itself.
TEST(CodeSize, AShiftedValueCombinedWithAnotherTakesItsLowBytes) {
  struct TCase {
    const char* Device;
    std::vector<std::string> Code;  // main without bank selections and its end
  };
  const TCase cases[] = {
      {"P16F887",
       {"MOVF _Word1, 0", "XORWF _Word3+1, 0", "MOVWF _Word2+1", "MOVF _Word3, 0", "MOVWF _Word2",
        "MOVF _Wide, 0", "IORWF _Wide2+2, 0", "MOVWF _Wide+2", "MOVF _Wide2+3, 0", "IORWF _Wide+1, 0",
        "MOVWF _Wide+3", "MOVF _Wide2, 0", "MOVWF _Wide", "MOVF _Wide2+1, 0", "MOVWF _Wide+1"}},
      {"P18F4520",
       {"MOVF _Word1, 0", "XORWF _Word3+1, 0", "MOVWF _Word2+1", "MOVFF _Word3, _Word2", "MOVF _Wide, 0",
        "IORWF _Wide2+2, 0", "MOVWF _Wide+2", "MOVF _Wide2+3, 0", "IORWF _Wide+1, 0", "MOVWF _Wide+3",
        "MOVFF _Wide2, _Wide", "MOVFF _Wide2+1, _Wide+1"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    TProgramListing listing =
        BuildListing(c.Device,
                     "program prog;\nvar Word1, Word2, Word3: word; Wide, Wide2: dword;\nbegin\n  Word2 := "
                     "(Word1 shl 8) xor Word3;\n  Wide := (Wide shl 16) or Wide2;\nend.\n",
                     6);
    ASSERT_EQ(listing.Error, "");
    std::vector<std::string> code;
    for (const std::string& line : listing.Main())
      if (!line.starts_with("BCF STATUS")) code.push_back(line);
    if (!code.empty()) code.pop_back();
    EXPECT_EQ(code, c.Code) << Listed(listing.Main());
  }
}

// A word shifted left by a byte and combined with a table word: the table word's low byte is
// copied, its high byte combined with the shifted word's low byte; the index reads the high byte
// of the word in place.
TEST(CodeSize, AWordShiftedByAByteTakesOnlyItsLowByte) {
  struct TCase {
    const char* Device;
    std::vector<std::string> Code;  // main from its read of Seed, without its end
  };
  const TCase cases[] = {
      {"P16F887",
       {"MOVF _Seed, 0",
        "XORWF _Crc+1, 0",
        "MOVWF R0",
        "MOVLW 7",
        "ANDWF R0, 1",
        "CLRF R0+1",
        "RLF R0, 1",
        "RLF R0+1, 1",
        "BCF R0, 0",
        "MOVF R0, 0",
        "ADDLW _Table",
        "MOVWF ___DoICPAddr",
        "MOVLW hi_addr(_Table)",
        "BTFSC STATUS, 0",
        "ADDLW 1",
        "ADDWF R0+1, 0",
        "MOVWF ___DoICPAddr+1",
        "CALL _____DoICP",
        "MOVWF R0",
        "INCF ___DoICPAddr, 1",
        "BTFSC STATUS, 2",
        "INCF ___DoICPAddr+1, 1",
        "CALL _____DoICP",
        "MOVWF R0+1",
        "MOVF _Crc, 0",
        "XORWF R1, 0",
        "MOVWF _Crc+1",
        "MOVF R0, 0",
        "MOVWF _Crc"}},
      {"P16F1825", {"MOVF _Seed, 0", "XORWF _Crc+1, 0", "MOVWF R0",      "MOVLW 7",
                    "ANDWF R0, 1",   "CLRF R1",         "LSLF R0, 1",    "RLF R1, 1",
                    "MOVLW _Table",  "ADDWF R0, 0",     "MOVWF FSR0",    "MOVLW hi_addr(_Table)",
                    "ADDWFC R1, 0",  "MOVWF FSR0H",     "MOVF INDF0, 0", "MOVWF R0",
                    "ADDFSR 0, 1",   "MOVF INDF0, 0",   "MOVWF R1",      "MOVF _Crc, 0",
                    "XORWF R1, 0",   "MOVWF _Crc+1",    "MOVF R0, 0",    "MOVWF _Crc"}},
      {"P18F4520",
       {"MOVF _Seed, 0",
        "XORWF _Crc+1, 0",
        "MOVWF R0",
        "MOVLW 7",
        "ANDWF R0, 1",
        "CLRF R1",
        "RLCF R0, 1",
        "BCF R0, 0",
        "RLCF R1, 1",
        "MOVLW _Table",
        "ADDWF R0, 0",
        "MOVWF TBLPTR",
        "MOVLW hi_addr(_Table)",
        "ADDWFC R1, 0",
        "MOVWF TBLPTRH",
        "CLRF TBLPTRU",
        "TBLRD*+",
        "MOVFF TABLAT, R0",
        "TBLRD*+",
        "MOVFF TABLAT, R1",
        "MOVF _Crc, 0",
        "XORWF R1, 0",
        "MOVWF _Crc+1",
        "MOVFF R0, _Crc"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    TProgramListing listing = BuildListing(
        c.Device,
        "program prog;\nconst Table: array[0..7] of word = ($1021, $2042, $3063, $4084, $50A5, $60C6, $70E7, "
        "$8108);\nvar Crc: word; Seed: byte;\nbegin\n  Crc := (Crc shl 8) xor Table[(byte(Crc shr 8) xor "
        "Seed) and "
        "7];\nend.\n",
        6);
    ASSERT_EQ(listing.Error, "");
    std::vector<std::string> code = listing.Main();
    if (!code.empty()) code.pop_back();
    EXPECT_EQ(std::vector<std::string>(std::find(code.begin(), code.end(), "MOVF _Seed, 0"), code.end()),
              c.Code)
        << Listed(listing.Main());
  }
}

// The run-time routines of the products, in program words.
TEST(CodeSize, NarrowProductRoutinesStaySmall) {
  struct TCase {
    const char* Device;
    const char* Routine;
    int Words;
  };
  const TCase cases[] = {
      {"P16F887", "_Mul_8X8_U", 14},  {"P16F887", "_Mul_16X8_U", 21},  {"P16F887", "_Mul_16X16_U", 23},
      {"P16F1825", "_Mul_8X8_U", 13}, {"P16F1825", "_Mul_16X8_U", 18}, {"P16F1825", "_Mul_16X16_U", 20},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device) + ": " + c.Routine);
    TProgramListing listing = BuildListing(
        c.Device,
        "program prog;\nvar Byte1, Byte2: byte; Word1, Word2: word;\nbegin\n  Word2 := Byte1 * Byte2;\n"
        "  Word2 := Word1 * Byte1;\n  Word2 := Word1 * Word2;\nend.\n",
        0);
    ASSERT_EQ(listing.Error, "");
    EXPECT_EQ(static_cast<int>(listing.Routines[c.Routine].size()), c.Words);
  }
}

}  // namespace
}  // namespace vel
