/*
 * Feeds small inline processor headers and linker scripts through the device builder and checks
 * the text written from the result. Device() chains the two parsers into BuildDevice; the tests
 * then pass the device to UnitText for the Pascal declarations or to DefinitionText for the tagged
 * memory map, and look for exact fragments with Has(). The reserved word test alone skips this
 * path and calls PascalName directly. The tests share no mutable state, but several use the same
 * mid-range header and script, so changing an address there shifts what more than one of them must
 * expect.
 */
#include "tools/mcugen/DefinitionWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tools/mcugen/DeviceModel.h"
#include "tools/mcugen/GputilsFiles.h"

namespace vel {
namespace {

// A small mid-range header in gputils' layout.
const char* const Pic16Header = R"(
W                EQU  H'0000'
F                EQU  H'0001'
;----- Register Files -----------------------------------------------------
INDF             EQU  H'0000'
STATUS           EQU  H'0003'
PCLATH           EQU  H'000A'
TMR1             EQU  H'000E'
TMR1L            EQU  H'000E'
TMR1H            EQU  H'000F'
SSPSTAT          EQU  H'0094'
;----- STATUS Bits -----------------------------------------------------
C                EQU  H'0000'
NOT_TO           EQU  H'0004'
TO               EQU  H'0004'
;----- SSPSTAT Bits -----------------------------------------------------
C                EQU  H'0000'
IN               EQU  H'0002'
;==========================================================================
       __MAXRAM  H'01FF'
       __BADRAM  H'008F'-H'0090', H'0105'
_CONFIG          EQU  H'2007'
_FOSC_LP         EQU  H'3FFC'
)";

// The two code pages adjoin (0x7FF, then 0x800) and are expected as a single ROM range. The bank
// limits below reappear in the expected RAM, RX, EEPROM and ICD ranges, so change them together.
const char* const Pic16Script = R"(
CODEPAGE   NAME=page0      START=0x0               END=0x7FF
CODEPAGE   NAME=page1      START=0x800             END=0xFFF
CODEPAGE   NAME=.config    START=0x2007            END=0x2007         PROTECTED
CODEPAGE   NAME=eedata     START=0x2100            END=0x217F         PROTECTED
DATABANK   NAME=sfr0       START=0x0               END=0x1F           PROTECTED
DATABANK   NAME=gpr0       START=0x20              END=0x6F
DATABANK   NAME=gpr1       START=0xA0              END=0xEF
SHAREBANK  NAME=gprnobnk   START=0x70            END=0x7F
SHAREBANK  NAME=gprnobnk   START=0xF0            END=0xFF           PROTECTED
)";

// An empty result means either that the header did not parse or that BuildDevice turned the device
// down; callers cannot tell which. The name matters as well as the texts, since BuildDevice
// receives it too.
std::optional<TDevice> Device(const std::string& name, const char* headerText, const char* scriptText) {
  TProcessorHeader header;
  TLinkerScript script;
  if (!ParseProcessorHeader(headerText, header)) return std::nullopt;
  ParseLinkerScript(scriptText, script);
  return BuildDevice(name, header, script);
}

// The match is exact and case-sensitive, so indentation, line breaks and tag case in an expected
// fragment all count.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Mcugen, RenamesReservedWords) {
  struct TCase {
    const char* Name;
    const char* Declared;
  };
  // Reserved words are matched whatever their case, and the name keeps its own spelling: "in"
  // becomes "in_", "Byte" becomes "Byte_". Only whole names count, so NOT_TO and RX9 stay as they
  // are although they contain TO and RX.
  constexpr TCase cases[] = {
      {"TO", "TO_"},       {"in", "in_"},        {"RX", "RX_"},  {"REPEAT", "REPEAT_"}, {"Byte", "Byte_"},
      {"SLEEP", "SLEEP_"}, {"NOT_TO", "NOT_TO"}, {"RX9", "RX9"}, {"PORTA", "PORTA"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(PascalName(c.Name), c.Declared);
  }
}

TEST(Mcugen, DeclaresRegistersBitsAndWorkingRegisters) {
  const std::optional<TDevice> device = Device("P16F999", Pic16Header, Pic16Script);
  ASSERT_TRUE(device);
  const std::string unit = UnitText(*device);
  EXPECT_TRUE(Has(unit, "unit P16F999;\n"));
  EXPECT_TRUE(Has(unit, "  W = 0; register;\n  F = 1; register;\n"));
  EXPECT_TRUE(Has(unit, "  ICS_AUTO = 0;\n  ICS_OFF = 3;\n"));  // the "ics" modes
  // TMR1 and TMR1L share address 0x000E, with TMR1H right after it. The name without a suffix
  // becomes the word over the pair, while the high half keeps its own byte declaration.
  EXPECT_TRUE(Has(unit, "  TMR1: word; absolute 0x000E; volatile; sfr;\n"));
  EXPECT_TRUE(Has(unit, "  TMR1H: byte; absolute 0x000F; volatile; sfr;\n"));
  // R0 to R15 fill the unprotected share bank exactly: 0x70 + 15 = 0x7F. An R16 would fall outside
  // it.
  EXPECT_TRUE(Has(unit, "  R0: byte; absolute 0x0070; volatile; rx;\n"));
  EXPECT_TRUE(Has(unit, "  R15: byte; absolute 0x007F; volatile; rx;\n"));
  EXPECT_FALSE(Has(unit, "R16"));
  // The constant needs the underscore because TO is reserved. The sbit name is built from the
  // plain name, giving TO_bit and not TO__bit.
  EXPECT_TRUE(Has(unit, "  TO_ = 4; register;\n"));
  EXPECT_TRUE(Has(unit, "  TO_bit: sbit at STATUS.4;\n"));
  EXPECT_TRUE(Has(unit, "  IN_bit: sbit at SSPSTAT.2;\n"));
  // A bit name met again is declared once, for the first register.
  EXPECT_TRUE(Has(unit, "  C_bit: sbit at STATUS.0;\n"));
  EXPECT_FALSE(Has(unit, "C_bit: sbit at SSPSTAT"));
  EXPECT_FALSE(Has(unit, "_FOSC_LP"));  // configuration options are no bits
  EXPECT_TRUE(Has(unit, "\nimplementation\n\nend.\n"));
}

TEST(Mcugen, WritesThePic16MemoryMap) {
  const std::optional<TDevice> device = Device("P16F999", Pic16Header, Pic16Script);
  ASSERT_TRUE(device);
  const std::string vdev = DefinitionText(*device);
  EXPECT_TRUE(Has(vdev, "<ROM><MIN_ADDR>0x0000</MIN_ADDR><MAX_ADDR>0x0FFF</MAX_ADDR></ROM>"));
  // Common RAM holds R0..R15.
  EXPECT_TRUE(Has(vdev, "<RANGE><MIN_ADDR>0x0020</MIN_ADDR><MAX_ADDR>0x006F</MAX_ADDR></RANGE>"));
  // The cut-off prefix catches a RAM range starting anywhere from 0x0070 to 0x007F.
  EXPECT_FALSE(Has(vdev, "<RANGE><MIN_ADDR>0x007"));
  EXPECT_TRUE(Has(vdev, "<RX><MIN_ADDR>0x0070</MIN_ADDR><MAX_ADDR>0x007F</MAX_ADDR></RX>"));
  // Banks are 0x80 bytes long, so __MAXRAM 0x01FF gives 0x200 / 0x80 = 4 of them, numbered 0 to 3;
  // the last starts at 3 * 0x80 = 0x0180.
  EXPECT_TRUE(
      Has(vdev, "<BANK><NUMBER>3</NUMBER><MIN_ADDR>0x0180</MIN_ADDR><MAX_ADDR>0x01FF</MAX_ADDR></BANK>"));
  EXPECT_FALSE(Has(vdev, "<NUMBER>4</NUMBER>"));
  EXPECT_TRUE(Has(vdev, "<CALLSTACK><max>8</max></CALLSTACK>"));
  // A single address in __BADRAM becomes a range with equal ends.
  EXPECT_TRUE(Has(vdev, "<BADRAM><MIN_ADDR>0x0105</MIN_ADDR><MAX_ADDR>0x0105</MAX_ADDR></BADRAM>"));
  EXPECT_TRUE(Has(vdev,
                  "<MIN_ADDR>0x0070</MIN_ADDR><MAX_ADDR>0x007F</MAX_ADDR>\n"
                  "    <MIN_ADDR>0x00F0</MIN_ADDR><MAX_ADDR>0x00FF</MAX_ADDR>"));
  // EEPROM addresses count from the start of the script's eedata page: 0x217F - 0x2100 = 0x007F.
  EXPECT_TRUE(Has(vdev, "<EEPROM><MIN_ADDR>0x0000</MIN_ADDR><MAX_ADDR>0x007F</MAX_ADDR></EEPROM>"));
  // The debug executive takes the last 256 words and the top of bank 0's RAM.
  EXPECT_TRUE(Has(vdev,
                  "  <ICD>\n    <HWBRKPNO>1</HWBRKPNO>\n    <START_ADDR>0x0F00</START_ADDR>\n"
                  "    <BADRAM><MIN_ADDR>0x0065</MIN_ADDR><MAX_ADDR>0x006F</MAX_ADDR></BADRAM>\n  </ICD>\n"));
}

// The supply range comes from the table of name patterns; a device it does not cover gets none.
TEST(Mcugen, WritesTheSupplyVoltageOfTheDevicesTheTableCovers) {
  // Header and script are the same for each case, so only the name can change the outcome. P16F877
  // shows that the entry matching P16F877A does not cover the name without its suffix. A null Vdd
  // means no VDD element at all.
  const struct {
    const char* Name;
    const char* Vdd;
  } cases[] = {
      {"P16F877A", "<VDD><RANGE><MIN>4.0</MIN><MAX>5.5</MAX></RANGE><NOMINAL>5.0</NOMINAL></VDD>"},
      {"P16F887", "<VDD><RANGE><MIN>2.0</MIN><MAX>5.5</MAX></RANGE><NOMINAL>5.0</NOMINAL></VDD>"},
      {"P16F877", nullptr},
      {"P16F999", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<TDevice> device = Device(c.Name, Pic16Header, Pic16Script);
    ASSERT_TRUE(device) << c.Name;
    const std::string vdev = DefinitionText(*device);
    if (c.Vdd != nullptr)
      EXPECT_TRUE(Has(vdev, c.Vdd)) << c.Name;
    else
      EXPECT_FALSE(Has(vdev, "<VDD>")) << c.Name;
  }
}

TEST(Mcugen, LeavesOutDevicesOfOtherCores) {
  // Baseline: no PCLATH at 0x0A.
  EXPECT_FALSE(
      Device("P16F54", ";----- Register Files ---\nSTATUS EQU H'0003'\n__MAXRAM H'001F'\n", Pic16Script));
  // An enhanced core whose name the compiler would read as a mid-range one.
  const char* enhanced =
      ";----- Register Files ---\nBSR EQU H'0008'\nPCLATH EQU H'000A'\n       __MAXRAM  H'0FFF'\n";
  const std::optional<TDevice> p16f1827 = Device("P16F1827", enhanced, Pic16Script);
  ASSERT_TRUE(p16f1827);
  // The enhanced core's debug executive lies outside program memory; it claims no RAM.
  EXPECT_TRUE(Has(DefinitionText(*p16f1827),
                  "  <ICD>\n    <HWBRKPNO>3</HWBRKPNO>\n    <START_ADDR>0x1000</START_ADDR>\n  </ICD>\n"));
  // Same header and script as the accepted P16F1827, so the refusal comes from the name alone.
  EXPECT_FALSE(Device("P12LF1840T39A", enhanced, Pic16Script));
}

TEST(Mcugen, Pic18TakesTheNonExtendedBranchAndItsOwnRules) {
  // FSR0 EQU 0 stands before the register section and is not an address. The word FSR0 expected
  // below lies at FSR0L's address, 0x0FE9.
  const char* header =
      "FSR0 EQU 0\nW EQU 0\nACCESS EQU 0\n;----- Register Files ---\nFSR0L EQU H'0FE9'\nFSR0H EQU H'0FEA'\n"
      "STATUS EQU H'0FD8'\n;----- STATUS Bits ---\nOV EQU H'0003'\n;=====\n       __MAXRAM  H'0FFF'\n"
      "       __BADRAM  H'0300'-H'0F7F'\n";
  // Only the #ELSE branch defines accessram, whose 0x00 to 0x5F gives the 96 bytes expected as
  // ACCESSBANK.
  const char* script =
      "CODEPAGE NAME=page START=0x0 END=0x3FFF\n#IFDEF _EXTENDEDMODE\n  DATABANK NAME=gpre START=0x0 "
      "END=0x5F\n"
      "#ELSE\n  ACCESSBANK NAME=accessram START=0x0 END=0x5F\n#FI\nDATABANK NAME=gpr0 START=0x60 END=0xFF\n"
      "DATABANK NAME=gpr1 START=0x100 END=0x2FF\nACCESSBANK NAME=accesssfr START=0xF80 END=0xFFF PROTECTED\n";
  const std::optional<TDevice> device = Device("P18F2420", header, script);
  ASSERT_TRUE(device);
  const std::string vdev = DefinitionText(*device);
  // GPREND is exclusive: one past the end of gpr1, 0x2FF + 1.
  EXPECT_TRUE(Has(vdev, "<GPREND>0x0300</GPREND>"));
  EXPECT_TRUE(Has(vdev, "<ACCESSBANK>96</ACCESSBANK>"));
  EXPECT_TRUE(Has(vdev, "<CALLSTACK><MAX>31</MAX></CALLSTACK>"));
  EXPECT_TRUE(Has(vdev, "<RX><MIN_ADDR>0x0000</MIN_ADDR><MAX_ADDR>0x000F</MAX_ADDR></RX>"));
  // The bytes of R0 to R15 are listed as bad RAM too, although the header's __BADRAM does not name
  // them.
  EXPECT_TRUE(Has(vdev, "<BADRAM><MIN_ADDR>0x0000</MIN_ADDR><MAX_ADDR>0x000F</MAX_ADDR></BADRAM>"));
  EXPECT_TRUE(Has(vdev, "<ADDRESS>0x0018</ADDRESS><NAME>Interrupt_Low</NAME>"));
  EXPECT_FALSE(Has(vdev, "MAPPEDMEMORY"));
  // The reserved RAM is the top 12 bytes of gpr1, ending just below GPREND.
  EXPECT_TRUE(Has(vdev,
                  "  <ICD>\n    <HWBRKPNO>3</HWBRKPNO>\n    <START_ADDR>0x3DC0</START_ADDR>\n"
                  "    <BADRAM><MIN_ADDR>0x02F4</MIN_ADDR><MAX_ADDR>0x02FF</MAX_ADDR></BADRAM>\n  </ICD>\n"));
  const std::string unit = UnitText(*device);
  EXPECT_TRUE(Has(unit, "  FSR0: word; absolute 0x0FE9; volatile; sfr;\n"));
  EXPECT_TRUE(Has(unit, "  ACCESS = 0; register;\n"));
  EXPECT_TRUE(Has(unit, "  R15: byte; absolute 0x000F; volatile; rx;\n"));
  EXPECT_TRUE(Has(unit, "  OV_bit: sbit at STATUS.3;\n"));
}

}  // namespace
}  // namespace vel
