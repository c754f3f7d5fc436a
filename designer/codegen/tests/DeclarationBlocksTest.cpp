// The shared declaration blocks, board code, the library list and the small texts.
#include "designer/codegen/SourceTexts.h"
#include "designer/codegen/tests/CodeGenFixture.h"

namespace vel::designer::testing {
namespace {

// Compares the text blocks the generator base writes for generated sources with expected lines,
// mostly in Pascal. Tests that depend on widgets go through UseWidgets, which adds a screen, hands
// the screen list to the generator and then has it scan the used kinds; the scan must follow the
// hand-over, since the blocks are built from its result. Library and memory code tests also open a
// project first, because the board supplies the controllers and the resource settings. The quoting
// and touch call tests use free functions and need neither.
class DeclarationBlocksTest : public CodeGenFixture {
 protected:
  // The generator's used kinds are those of one dynamic screen with the widgets.
  void UseWidgets(const std::vector<std::string>& classNames, bool constScreen = false) {
    // Names count from the screens already listed, so the first is Screen1. Earlier screens stay
    // in Screens and their kinds stay in use unless the test clears the list before the next call.
    TQnScreen* screen = AddScreen("Screen" + std::to_string(Screens.size() + 1), constScreen);
    for (const std::string& name : classNames) AddWidget(*screen, name);
    Generator.SetScreens(Screens);
    Generator.FillUsedObjectTypes();
  }
};

TEST_F(DeclarationBlocksTest, OnlyButtonsUsed) {
  // Two buttons are one used kind, so a single constant is expected, first with its value and then
  // as an external declaration.
  UseWidgets({"TDgrButton", "TDgrButton"});
  TStringList lines;
  Generator.AddObjTypeConstants(lines, TLanguage::_lngPascal, false);
  Generator.AddObjTypeConstants(lines, TLanguage::_lngPascal, true);
  EXPECT_EQ(lines.Text(),
            "// Object type constants\r\n// Usage: Vistel stack internally\r\n"
            "const VISTEL_OT_BUTTON: byte = 0;\r\n// ~Object type constants\r\n"
            "// Object type constants\r\n// Usage: Vistel stack internally\r\n"
            "const VISTEL_OT_BUTTON: byte; external;\r\n// ~Object type constants\r\n");
  lines.Clear();
  Generator.AddDrawHandlerTable(lines, TLanguage::_lngPascal, false);
  // Two comment lines, the opening line, 44 entries, the closing bracket and the end comment make
  // 49 lines, so the entries sit at indexes 3 to 46.
  ASSERT_EQ(lines.Count(), 2 + 1 + 44 + 1 + 1);
  EXPECT_EQ(lines[3], "  @DrawButton,     // Button draw handler");
  EXPECT_EQ(lines[4], "  0,               // CButton draw handler not used");
  EXPECT_EQ(lines[46], "  0                // CEveNumber draw handler not used");
  EXPECT_EQ(lines[47], ");");
  EXPECT_EQ(lines[48], "// ~Table of draw handler pointers");
  // Only the button has a handler, which leaves 43 of the 44 entries zero. Unused kinds keep their
  // place so that a kind's number still finds its entry.
  int zeros = 0;
  for (int i = 3; i < 47; ++i) zeros += StartsText("  0", lines[i]) ? 1 : 0;
  EXPECT_EQ(zeros, 43);
}

TEST_F(DeclarationBlocksTest, NothingUsed) {
  UseWidgets({});
  TStringList lines;
  // Without used kinds the constants block is left out with its comment lines, while the handler
  // table below is still written in full.
  Generator.AddObjTypeConstants(lines, TLanguage::_lngPascal, false);
  EXPECT_EQ(lines.Count(), 0);
  Generator.AddDrawHandlerTable(lines, TLanguage::_lngPascal, false);
  EXPECT_EQ(lines[3], "  " + std::string("0,") + std::string(14, ' ') + " // Button draw handler not used");
  lines.Clear();
  Generator.AddDrawHandlerTable(lines, TLanguage::_lngPascal, true);
  EXPECT_EQ(lines[2], "const DrawHandlerTable: array[44] of TPointer; external;");
  lines.Clear();
  Generator.AddEventTypeConstants(lines, TLanguage::_lngPascal, true);
  EXPECT_EQ(lines[2], "const VISTEL_EVT_UP:    byte; external;");
  // The list is not cleared after the event constants, so index 9 counts from the start of the
  // event block, not of the flag block.
  Generator.AddStackFlagConstants(lines, TLanguage::_lngPascal, false);
  EXPECT_EQ(lines[9], "const VISTEL_INT_REPAINT_ON_DOWN:     byte = 1 shl 0;");
}

TEST_F(DeclarationBlocksTest, QuotedTexts) {
  struct TCase {
    std::string Text, Quoted;
  };
  // Each apostrophe leaves the literal and becomes Chr(39). A lone apostrophe is followed by an
  // empty literal, but one that ends a text, as in ab', gets none.
  for (const TCase& c :
       {TCase{"ab'c", "'ab' + Chr(39) + 'c'"}, TCase{"'ab", "Chr(39) + 'ab'"}, TCase{"'", "Chr(39) + ''"},
        TCase{"", "''"}, TCase{"ab'", "'ab' + Chr(39)"}, TCase{"a''b", "'a' + Chr(39) + Chr(39) + 'b'"}})
    EXPECT_EQ(QuoteStringLiteral(c.Text), c.Quoted) << c.Text;
  // The file name mark is replaced at both places, whatever its case.
  EXPECT_EQ(ReplaceFileNameMark("Open(%file_name, %FILE_NAME)", "Demo.RES"), "Open(Demo.RES, Demo.RES)");
  // grInOut has no style name of its own here and shares the top to bottom one.
  for (const auto& [direction, name] :
       {std::pair{TGradientKind::grLeftTop, "_FT812_BRUSH_GR_TOP_LEFT_DIAGONAL"},
        {TGradientKind::grRightBottom, "_FT812_BRUSH_GR_BOTTOM_RIGHT_DIAGONAL"},
        {TGradientKind::grRightLeft, "_FT812_BRUSH_GR_RIGHT_TO_LEFT"},
        {TGradientKind::grInOut, "_FT812_BRUSH_GR_TOP_TO_BOTTOM"}})
    EXPECT_EQ(GetGradientStyleName(direction, "FT812"), name);
}

TEST_F(DeclarationBlocksTest, CheckTPCallTakesTheFirstCallButTheLast) {
  struct TCase {
    std::string Text, After;
  };
  // A call alone on an inner line is commented out in place. One that shares the last line with
  // other code stays as it is. A text with Start_TP but no Check_TP gets the commented call
  // appended, and a text with neither is unchanged.
  for (const TCase& c : {
           TCase{"a\r\n  Check_TP();\r\nend.\r\n", "a\r\n        //Check_TP();\r\nend.\r\n"},
           TCase{"a\r\nend; Check_TP();\r\n", "a\r\nend; Check_TP();\r\n"},
           TCase{"Start_TP();\r\nend.\r\n", "Start_TP();\r\nend.\r\n        //Check_TP();\r\n"},
           TCase{"a\r\nb\r\n", "a\r\nb\r\n"},
       }) {
    TStringList lines;
    lines.SetText(c.Text);
    AddCheckTPCall(false, lines);
    EXPECT_EQ(lines.Text(), c.After) << c.Text;
  }
}

TEST_F(DeclarationBlocksTest, RequiredLibraries) {
  OpenProject("FT812", "FT81x", false);
  // The lists are sorted and joined by commas. Here resources stay out of the code, which goes
  // with the FAT32 and Mmc libraries; the second board keeps them in the code and its list has
  // neither.
  UseWidgets({"TDgrProgressBar"}, true);
  EXPECT_EQ(Generator.GetRequiredLibraries().CommaText(),
            "Conversions,FAT32,FAT32_Defs,FAT32_Driver,FAT32_Types,FT812,FT812_Defs,FT812_Types,Mmc,"
            "Port_Expander,SPI,String,UART");
  OpenProject("ILI9341_16bit", "Default", true);
  // Without this the progress bar's screen would be scanned again and its kind would count as used
  // for the second board.
  Screens.clear();
  UseWidgets({"TDgrButton"});
  EXPECT_EQ(Generator.GetRequiredLibraries().CommaText(),
            "ADC,TFT_16bit,TFT_16bit_Defs,TFT_Fonts,TFT_TouchPanel");
  // A board flag brings the pin select library.
  Project->Board().PeripheralPinSelect = true;
  // The flag is set after the scan of used kinds and still takes effect, so the board is read at
  // the time of this call.
  EXPECT_GE(Generator.GetRequiredLibraries().IndexOf("Peripheral_Pin_Select"), 0);
}

TEST_F(DeclarationBlocksTest, ExternMemoryCodeNamesTheResourceFile) {
  OpenProject("HX8347-D", "Default", false);
  Project->Board().ExtMem.DECL.SetText("var f: string[12] = '%file_name';\r\n");
  // The name replaces the mark inside the declaration. MyDispla.RES has 8 + 1 + 3 = 12 characters
  // and just fills the string[12].
  Generator.SetResourceFileName("MyDispla.RES");
  TStringList lines;
  Generator.AddExternMemoryDeclarations(&lines);
  EXPECT_EQ(lines.Text(),
            "\r\n// Extern memory interface\r\nvar f: string[12] = 'MyDispla.RES';\r\n"
            "// End of extern memory interface\r\n\r\n");
  // With resources in the code nothing is written, not even the surrounding comment lines,
  // although the board still has declaration text.
  Project->Board().ExtMem.ResourcesInCode = true;
  lines.Clear();
  Generator.AddExternMemoryDeclarations(&lines);
  EXPECT_EQ(lines.Count(), 0);
}

}  // namespace
}  // namespace vel::designer::testing
