/*
 * Checks how option equates in a processor header become configuration registers, fields and
 * settings, and how these are written into a device definition. Most tests feed a small header
 * text through ParseProcessorHeader and ConfigRegistersOf, then compare each field as one line of
 * text. The others build a TDevice or the parsed headers by hand, to test the writer and the
 * choice of common descriptions alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/mcugen/DefinitionWriter.h"
#include "tools/mcugen/DeviceModel.h"
#include "tools/mcugen/GputilsFiles.h"

namespace vel {
namespace {

std::vector<TConfigRegister> RegistersOf(const std::string& options, TDeviceFamily family) {
  // The parser returns true only for a text with a register list, so a minimal one goes in front.
  // The ";=====" line then closes that list; without it the _CONFIG equates would be stored as
  // ordinary registers and no addresses would be found.
  TProcessorHeader header;
  EXPECT_TRUE(
      ParseProcessorHeader(";----- Register Files ---\nSTATUS EQU H'0003'\n;=====\n" + options, header));
  return ConfigRegistersOf(header, family);
}

// "KEY mask: setting=value ...", one field a line.
std::vector<std::string> Fields(const TConfigRegister& reg) {
  // Masks and values come out in decimal, so bit 13 (H'2000') reads as 8192 in the expectations.
  std::vector<std::string> lines;
  for (const TConfigField& f : reg.Fields) {
    std::string line = f.Key + " " + std::to_string(f.Mask) + ":";
    for (const TConfigSetting& s : f.Settings) line += " " + s.Name + "=" + std::to_string(s.Value);
    lines.push_back(line);
  }
  return lines;
}

// One field per blank-line block; aliases of an earlier value and shorthands without a field
// name are dropped; comment lines inside do not part the block.
TEST(McugenConfig, Pic16FieldsFromOptionBlocks) {
  const std::vector<TConfigRegister> registers = RegistersOf(R"(
_CONFIG1         EQU  H'2007'
_CONFIG2         EQU  H'2008'

;----- CONFIG1 Options --------------------------------------------------
_FOSC_LP         EQU  H'3FFC'    ; LP oscillator
_LP_OSC          EQU  H'3FFC'    ; LP oscillator
_FOSC_HS         EQU  H'3FFE'    ; HS oscillator
_FOSC_INTOSCIO   EQU  H'3FFD'    ; PORTB<4:0> & more
_INTOSCIO        EQU  H'3FFD'    ; INTOSCIO oscillator
_FOSC_EXTRC      EQU  H'3FFF'

_WDTE_OFF        EQU  H'3FFB'    ; WDT disabled
;;;; Begin: Added in gputils
_WDTE_ON         EQU  H'3FFF'    ; WDT enabled

_CP_ON           EQU  H'1FFF'    ; Code protected
_CP_ALL          EQU  H'1FFF'    ; Code protected
_CP_OFF          EQU  H'3FFF'    ; Code protection off

;----- CONFIG2 Options --------------------------------------------------
;----- DEVID Equates --------------------------------------------------
_DEVID1          EQU  H'2006'
)",
                                                             TDeviceFamily::PIC16);
  // ASSERT rather than EXPECT, because the lines below index the vector. _DEVID1 adds no third
  // register, as its name does not start with _CONFIG.
  ASSERT_EQ(registers.size(), 2u);
  EXPECT_EQ(registers[0].Key, "CONFIG1");
  EXPECT_EQ(registers[0].Address, 0x2007);
  // A mask holds the bits in which the values of a block differ. H'3FFC' to H'3FFF' differ in bits
  // 0 and 1, so FOSC has mask 3 and HS (H'3FFE') the value 2. H'1FFF' and H'3FFF' differ in bit 13
  // alone, and _CP_ALL vanishes because it repeats the value of _CP_ON.
  EXPECT_EQ(Fields(registers[0]), (std::vector<std::string>{"FOSC 3: LP=0 HS=2 INTOSCIO=1 EXTRC=3",
                                                            "WDTE 4: OFF=0 ON=4", "CP 8192: ON=0 OFF=8192"}));
  // H'2007' joins the three masks: 8192 + 4 + 3.
  EXPECT_EQ(registers[0].UnusedMask, 0x3FFF & ~0x2007);
  EXPECT_EQ(registers[0].Fields[0].Description, "Oscillator Selection bits");
  // The text comes from the _FOSC_INTOSCIO line, not from its shorthand _INTOSCIO with the same
  // value.
  EXPECT_EQ(registers[0].Fields[0].Settings[2].Description, "PORTB<4:0> & more");
  EXPECT_EQ(registers[0].Fields[0].Settings[3].Description, "EXTRC");  // no comment
  // Neither the header nor a shared text describes WDTE here, so this wording is mcugen's own. CP
  // has none from any source and shows its key.
  EXPECT_EQ(registers[0].Fields[1].Description, "Watchdog Timer Enable bit");
  EXPECT_EQ(registers[0].Fields[2].Description, "CP");
  EXPECT_EQ(registers[1].Address, 0x2008);
  // A heading without options still leaves the register in the result, with all 14 bits unused.
  EXPECT_TRUE(registers[1].Fields.empty());
  EXPECT_EQ(registers[1].UnusedMask, 0x3FFF);
}

// PIC18 options drop their register's suffix; of aliases the suffixed one names the setting;
// older headers write "_HS_OSC" and "_MC_MODE"; a lone option covers the bits it clears.
TEST(McugenConfig, Pic18SuffixesAndOlderNames) {
  const std::vector<TConfigRegister> registers = RegistersOf(R"(
_CONFIG1H        EQU  H'300001'
_CONFIG3L        EQU  H'300004'
_CONFIG4L        EQU  H'300006'

;----- CONFIG1H Options --------------------------------------------------
_LP_OSC              EQU  H'F8'    ; LP oscillator
_LP_OSC_1H           EQU  H'F8'    ; LP oscillator
_HS_OSC_1H           EQU  H'FA'    ; HS oscillator

_WDTPS_1_1H          EQU  H'E1'    ; 1:1
_1K                  EQU  H'F5'    ; 1:1024
_WDTPS_1K_1H         EQU  H'F5'    ; 1:1024
;----- CONFIG3L Options --------------------------------------------------
_MPB_MODE            EQU  H'FD'    ; Boot Block mode
_MODE_MPB_3L         EQU  H'FD'    ; Boot Block mode
_MC_MODE             EQU  H'FF'    ; Microcontroller mode
;----- CONFIG4L Options --------------------------------------------------
_ICPRT_OFF_4L        EQU  H'DF'    ; ICPORT disabled
)",
                                                             TDeviceFamily::PIC18);
  ASSERT_EQ(registers.size(), 3u);
  EXPECT_EQ(registers[0].Address, 0x300001);
  // H'F8' and H'FA' differ in bit 1, which gives OSC the mask 2. H'E1' and H'F5' differ in bits 2
  // and 4, so WDTPS has mask 20, and its two values on that mask are 0 and 20.
  EXPECT_EQ(Fields(registers[0]), (std::vector<std::string>{"OSC 2: LP=0 HS=2", "WDTPS 20: 1=0 1K=20"}));
  // Eight bits here, not fourteen: H'FF' without 2 and 20 (H'16') leaves H'E9'.
  EXPECT_EQ(registers[0].UnusedMask, 0xE9);
  // _MPB_MODE and _MODE_MPB_3L share H'FD' and make one setting. The older form _MC_MODE must land
  // in the same field, although its words stand the other way round.
  EXPECT_EQ(Fields(registers[1]), (std::vector<std::string>{"MODE 2: MPB=0 MC=2"}));
  // With no second value to compare, the mask is the bit that H'DF' clears, bit 5 or 32, and the
  // setting's value on it is 0.
  EXPECT_EQ(Fields(registers[2]), (std::vector<std::string>{"ICPRT 32: OFF=0"}));
}

// Older headers name the registers by number ("_CONFIG1" for CONFIG1H) and put several fields
// in one block.
TEST(McugenConfig, OlderHeadersByAddressAndRuns) {
  const std::vector<TConfigRegister> pic18 = RegistersOf(R"(
_CONFIG1        EQU  H'300001'
;----- CONFIG1H Options --------------------------------------------------
_LP_OSC_1            EQU  H'F8'    ; LP oscillator
_HS_OSC_1            EQU  H'FA'    ; HS oscillator
)",
                                                         TDeviceFamily::PIC18);
  ASSERT_EQ(pic18.size(), 1u);
  // The heading says CONFIG1H but the equate says CONFIG1, so the names cannot be matched
  // directly. The key follows the equate, and the short suffix "_1" has to be dropped from the
  // options as "_1H" is.
  EXPECT_EQ(pic18[0].Key, "CONFIG1");
  EXPECT_EQ(Fields(pic18[0]), (std::vector<std::string>{"OSC 2: LP=0 HS=2"}));

  // No blank line parts these options, so the fields must be told apart by their names. The
  // indented LIST is not an option line and must not disturb them.
  const std::vector<TConfigRegister> pic16 = RegistersOf(R"(
_CONFIG1         EQU  H'2007'
;----- CONFIG1 Options --------------------------------------------------
_CP_ON                       EQU     H'3FEF'
_CP_OFF                      EQU     H'3FFF'
_PWRTE_ON                    EQU     H'3FFF'
_PWRTE_OFF                   EQU     H'3FF7'
_LP_OSC                      EQU     H'3FFC'
_HS_OSC                      EQU     H'3FFE'
	LIST
)",
                                                         TDeviceFamily::PIC16);
  ASSERT_EQ(pic16.size(), 1u);
  // _PWRTE_ON has the value H'3FFF' that _CP_OFF already used in this block, and only OFF is
  // expected for PWRTE. Its mask is then the bit that H'3FF7' clears, 8. CP differs in H'10',
  // which is 16 in decimal.
  EXPECT_EQ(Fields(pic16[0]),
            (std::vector<std::string>{"CP 16: ON=0 OFF=16", "PWRTE 8: OFF=0", "OSC 2: LP=0 HS=2"}));
}

TEST(McugenConfig, WritesTheConfigurationPart) {
  // Filled by hand, so that a change in parsing cannot break this test. The descriptions contain
  // '<', '>' and '&' to exercise the escaping.
  TDevice device;
  device.Name = "P16F999";
  device.Config = {{.Key = "CONFIG",
                    .Address = 0x2007,
                    .UnusedMask = 0x3FFC,
                    .Fields = {{.Key = "FOSC",
                                .Description = "Oscillator Selection bits",
                                .Mask = 3,
                                .Settings = {{.Name = "LP", .Value = 0, .Description = "LP <low power>"},
                                             {.Name = "HS", .Value = 2, .Description = "HS & fast"}}}}}};
  const std::string text = DefinitionText(device);
  // Each setting repeats the field's mask as WREQ, next to its own value. Numbers are written as
  // '$' and four hex digits, and the indentation is part of the comparison.
  const std::string expected =
      "  <CFG>\n"
      "    <CFGBITS>\n"
      "      <COUNT>1</COUNT>\n"
      "      <CFGBITS0>\n"
      "        <SKEY>CONFIG</SKEY>\n"
      "        <WADDR>$2007</WADDR>\n"
      "        <WUNUSED>$3FFC</WUNUSED>\n"
      "        <FIELD>\n"
      "          <COUNT>1</COUNT>\n"
      "          <FIELD0>\n"
      "            <SKEY>FOSC</SKEY><SDESC>Oscillator Selection "
      "bits</SDESC><WMASK>$0003</WMASK><WINIT>-1</WINIT>"
      "<SFLAGS></SFLAGS>\n"
      "            <SETTING>\n"
      "              <COUNT>2</COUNT>\n"
      "              <SETTING0><WREQ>$0003</WREQ><WVALUE>$0000</WVALUE><SDESC>LP &lt;low "
      "power&gt;</SDESC></SETTING0>\n"
      "              <SETTING1><WREQ>$0003</WREQ><WVALUE>$0002</WVALUE><SDESC>HS &amp; "
      "fast</SDESC></SETTING1>\n"
      "            </SETTING>\n"
      "          </FIELD0>\n"
      "        </FIELD>\n"
      "      </CFGBITS0>\n"
      "    </CFGBITS>\n"
      "  </CFG>\n"
      "</MCU_DEFINITION>\n";
  // Guards the subtraction below: sizes are unsigned, so a shorter text would wrap round to a huge
  // offset and substr would throw.
  ASSERT_GE(text.size(), expected.size());
  // Only the end of the text is compared, so the parts before the configuration can change without
  // touching this test.
  EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

// A PIC18 header describes its keys in its settings list; mcugen's own texts for the keys the
// IDE's default rules read stand over a header's; a key a header leaves undescribed takes the
// text the other headers give it, and only a key no one describes shows as itself.
TEST(McugenConfig, FieldDescriptionsFromTheHeadersSettingsLists) {
  // The four keys cover the four sources of a description: PLLEN mcugen's own text, PWRT the
  // header's list, BOREN the shared texts, NEW none at all.
  TProcessorHeader header;
  ASSERT_TRUE(ParseProcessorHeader(R"(
;----- Register Files ---
STATUS EQU H'0FD8'
;==========================================================================
;
;   IMPORTANT: For the PIC18 devices, the __CONFIG directive has been
;              superseded by the CONFIG directive.  The following settings
;              are available for this device.
;
;   4 X PLL Enable bit:
;     PLLEN = OFF          PLL disabled
;     PLLEN = ON           PLL enabled
;
;   Power-up Timer Enable bit:
;     PWRT = ON            PWRT enabled
;     PWRT = OFF           PWRT disabled
;
;   NAME            Address
;   CONFIG1H        300001h
;
;==========================================================================
_CONFIG1H        EQU  H'300001'

;----- CONFIG1H Options --------------------------------------------------
_PLLEN_OFF_1H        EQU  H'BF'    ; PLL disabled
_PLLEN_ON_1H         EQU  H'FF'    ; PLL enabled

_PWRT_ON_1H          EQU  H'F7'    ; PWRT enabled
_PWRT_OFF_1H         EQU  H'FF'    ; PWRT disabled

_BOREN_OFF_1H        EQU  H'EF'    ; BOR disabled
_BOREN_ON_1H         EQU  H'FF'    ; BOR enabled

_NEW_OFF_1H          EQU  H'DF'    ; off
_NEW_ON_1H           EQU  H'FF'    ; on
)",
                                   header));
  // The IMPORTANT paragraph and the NAME table leave no entries: their lines neither end in a
  // colon at the right indent nor have the "KEY = value" form. The colon of a description is cut
  // off.
  EXPECT_EQ(header.FieldTexts,
            (TFieldTexts{{"PLLEN", "4 X PLL Enable bit"}, {"PWRT", "Power-up Timer Enable bit"}}));
  // PWRT is given a different text here on purpose, to show that the header's own list wins over
  // the shared one.
  const TFieldTexts shared{{"BOREN", "Brown-out Reset Enable bits"}, {"PWRT", "Power-up Timer bit"}};
  const std::vector<TConfigRegister> registers = ConfigRegistersOf(header, TDeviceFamily::PIC18, shared);
  ASSERT_EQ(registers.size(), 1u);
  std::vector<std::string> described;
  for (const TConfigField& field : registers[0].Fields)
    described.push_back(field.Key + ": " + field.Description);
  // PLLEN loses the "4 X" of the header's text, which shows that mcugen's wording replaced it.
  EXPECT_EQ(described, (std::vector<std::string>{"PLLEN: PLL Enable bit", "PWRT: Power-up Timer Enable bit",
                                                 "BOREN: Brown-out Reset Enable bits", "NEW: NEW"}));
}

// Texts naming a number describe their own device's range or block, never another's.
TEST(McugenConfig, CommonFieldTextsTakeTheTextMostHeadersGive) {
  // Sets nothing but the field texts, the one part of a header that matters to this test.
  const auto headerWith = [](TFieldTexts texts) {
    TProcessorHeader header;
    header.FieldTexts = std::move(texts);
    return header;
  };
  // For CP the text with the address range occurs three times, "Code Protection bits" twice and
  // "Code Protection bit" once. A plain count would pick the range, so the expected result proves
  // that texts with numbers are left out before counting.
  const std::vector<TProcessorHeader> headers{
      headerWith({{"CP", "Code Protection bit"}, {"WDT", "Watchdog"}}),
      headerWith({{"CP", "Code Protection bits"}, {"WRT", "Write Protection bit"}}),
      headerWith({{"CP", "Code Protection bits"}, {"WDT", "A watchdog"}}),
      headerWith({{"CP", "Code Protect 00000-03FFF"}, {"CP0", "Code Protection Block 0"}}),
      headerWith({{"CP", "Code Protect 00000-03FFF"}}),
      headerWith({{"CP", "Code Protect 00000-03FFF"}}),
  };
  // CP0 is missing because its one text names a number. For WDT the tie goes to the text that
  // sorts first, not to the earlier header, which said "Watchdog". A single mention, as for WRT,
  // is enough.
  EXPECT_EQ(CommonFieldTexts(headers), (TFieldTexts{{"CP", "Code Protection bits"},
                                                    {"WDT", "A watchdog"},  // a tie: the first in order
                                                    {"WRT", "Write Protection bit"}}));
}

}  // namespace
}  // namespace vel
