/*
 * Checks the display chip descriptions: names and connections from the catalogue, loading and
 * saving in boards and designer files, and the codes and parameters of the FT800 and TIVA classes.
 * XML input is parsed from short texts in memory, so no files are needed. The round trips write
 * with one object and read into a second, so a value that was not written cannot pass by still
 * being in memory.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "designer/hardware/DisplayChip.h"
#include "designer/hardware/DisplayChipFT800.h"
#include "designer/hardware/DisplayChipTIVA.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel::designer {
namespace {

// Turns the list into a vector so that order and content are compared, and printed on failure, in
// one step.
std::vector<std::string> DisplayItems(const TStringList& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list[i]);
  return items;
}

// The returned node points into the document, so the caller must keep the document alive while
// using it. EXPECT_TRUE is used since ASSERT_TRUE returns without a value and cannot stand in a
// function with a result.
pugi::xml_node ParseDisplayXml(pugi::xml_document& document, const char* text) {
  EXPECT_TRUE(document.load_string(text));
  return document.document_element();
}

TEST(DisplayChip, CatalogueNamesAreNormalised) {
  struct TCase {
    const char* Element;
    const char* Name;
  };
  // A dash becomes an underscore in HX8347-D, and the upper case endings _8BIT and _16BITS become
  // _8bit and _16bit. The ending matters because Is16Bit compares it with regard to case; the
  // mixed form _8Bit is left as it is.
  const TCase cases[] = {
      {"HX8347-D", "HX8347_D"},         {"hx8347-d", "HX8347_D"},
      {"SSD1963_8BIT", "SSD1963_8bit"}, {"ILI9341_16BITS", "ILI9341_16bit"},
      {"SSD1963_8Bit", "SSD1963_8Bit"}, {"ILI9341", "ILI9341"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Element);
    pugi::xml_document document;
    TQnDisplayChip controller;
    controller.LoadDefinition(ParseDisplayXml(document, (Joined("<", c.Element) + "/>").c_str()));
    EXPECT_EQ(controller.Name, c.Name);
  }
}

TEST(DisplayChip, DefinitionSplitsDirectionPairsAndReadsMaxima) {
  pugi::xml_document document;
  TQnDisplayChip controller;
  controller.LoadDefinition(ParseDisplayXml(document, R"(<ILI9341><TFT_MODULE_CONNECTIONS>
      <TFT_WR>LATE.1</TFT_WR><TFT_WR_Direction>TRISE.1</TFT_WR_Direction></TFT_MODULE_CONNECTIONS>
      <MAX_DISP_WIDTH>320</MAX_DISP_WIDTH></ILI9341>)"));
  EXPECT_EQ(DisplayItems(controller.AllConnections),
            (std::vector<std::string>{"TFT_WR=LATE.1", "TFT_WR_Direction=TRISE.1"}));
  EXPECT_EQ(DisplayItems(controller.ConnectionsWithoutDirection),
            (std::vector<std::string>{"TFT_WR=LATE.1"}));
  // After loading, the working list holds the full set; SelectConnections(false) later swaps in
  // the list without directions.
  EXPECT_EQ(DisplayItems(controller.Connections), DisplayItems(controller.AllConnections));
  EXPECT_EQ(controller.MaxDisplayWidth, 320);
  // The definition has no height, and the missing number reads as 0.
  EXPECT_EQ(controller.MaxDisplayHeight, 0);
  controller.SelectConnections(false);
  EXPECT_EQ(DisplayItems(controller.Connections), (std::vector<std::string>{"TFT_WR=LATE.1"}));
}

TEST(DisplayChip, BoardConnectionsComeSortedWithDirectionsLast) {
  pugi::xml_document document;
  TQnDisplayChip controller;
  // The input is out of order on purpose. Pins and directions are sorted as two groups, so RST
  // comes before CS_Direction, which plain sorting by name would not give.
  controller.LoadFromBoard(ParseDisplayXml(document, R"(<B><TFT_MODULE_CONNECTIONS><RST>a</RST>
      <CS_Direction>b</CS_Direction><CS>c</CS><RST_Direction>d</RST_Direction></TFT_MODULE_CONNECTIONS></B>)"));
  EXPECT_EQ(DisplayItems(controller.Connections),
            (std::vector<std::string>{"CS=c", "RST=a", "CS_Direction=b", "RST_Direction=d"}));

  // A board without connections keeps the ones the description had.
  controller.LoadFromBoard(ParseDisplayXml(document, "<B/>"));
  EXPECT_EQ(controller.Connections.Count(), 4);
}

TEST(DisplayChip, DesignerFileRoundTripsTheConnections) {
  TQnDisplayChip written;
  written.Connections.Add("TFT_RS=LATC.0");
  written.Connections.Add("TFT_CS=LATE.2");
  TStringList lines;
  written.WriteProjectInfo(lines);
  EXPECT_EQ(DisplayItems(lines), (std::vector<std::string>{"", "TFT_CONNECTION_START", "TFT_RS=LATC.0",
                                                           "TFT_CS=LATE.2", "TFT_CONNECTION_END", ""}));
  TQnDisplayChip read;
  read.ReadProjectInfo(lines);
  // Writing keeps the order RS, CS, but reading sorts, so the round trip preserves the pairs and
  // not their order.
  EXPECT_EQ(DisplayItems(read.Connections), (std::vector<std::string>{"TFT_CS=LATE.2", "TFT_RS=LATC.0"}));
}

TEST(DisplayChip, Is16BitByNameList) {
  struct TCase {
    const char* Name;
    bool Is16Bit;
  };
  // Two rules are covered: listed names match in either case, as ili9481 does, and other names
  // count by the ending _16bit, which must match exactly. ABC_16BIT is therefore not 16-bit.
  const TCase cases[] = {{"ili9481", true},      {"SSD1963", true},    {"HX8347_D_16bit", true},
                         {"ABC_16bit", true},    {"ABC_16BIT", false}, {"ILI9341", false},
                         {"SSD1963_8Bit", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TQnDisplayChip controller;
    controller.Name = c.Name;
    EXPECT_EQ(controller.Is16Bit(), c.Is16Bit);
  }
}

TEST(DisplayChipFT800, DesignerFileLinesAndRoundTrip) {
  TQnDisplayChip_FT800 written;
  written.VSYNCH0 = "0";
  written.VSIZE = "272";
  written.HSIZE = "480";
  written.CLOCK_PRESCALER = "5";
  written.OUT_BITS_RED = TFT800_RGB_VALUE::_rv6;
  written.RGB_ORDER = TFT800_RGB_ORDER::_roBGR;
  written.BIT_ORDER = TFT800_BIT_ORDER::_boREVERSE;
  written.BACKLIGHT_INTENSITY = "128";
  TStringList lines;
  written.WriteProjectInfo(lines);
  const int start = lines.IndexOf("TFT_PARAMETERS_START");
  // A missing marker gives a negative index, so the test stops here before using it to reach the
  // lines below.
  ASSERT_GE(start, 0);
  // Names are padded to 16 characters before the equals sign. BACKLIGHT_INTENSITY is longer than
  // that and gets a single space instead.
  EXPECT_EQ(lines[start + 1], "VSYNCH0         = 0");
  EXPECT_EQ(lines[start + 16], "OUT_BITS_RED    = 6");
  EXPECT_EQ(lines[start + 22], "BACKLIGHT_INTENSITY = 128");
  // The end marker 23 lines after the start means 22 parameters between them; adding one moves
  // these offsets.
  EXPECT_EQ(lines[start + 23], "TFT_PARAMETERS_END");

  TQnDisplayChip_FT800 read;
  read.ReadProjectInfo(lines);
  EXPECT_EQ(read.OUT_BITS_RED, TFT800_RGB_VALUE::_rv6);
  EXPECT_EQ(read.RGB_ORDER, TFT800_RGB_ORDER::_roBGR);
  EXPECT_EQ(read.BIT_ORDER, TFT800_BIT_ORDER::_boREVERSE);
  EXPECT_EQ(read.CLOCK_PRESCALER, "5");
  EXPECT_EQ(read.BACKLIGHT_INTENSITY, "128");
  EXPECT_EQ(read.VSIZE, "");  // the sizes are not in the designer file
  EXPECT_EQ(read.HSIZE, "");
}

TEST(DisplayChipFT800, BoardKeepsEveryParameterAndUnknownEnumsReadAsTheFirst) {
  TQnDisplayChip_FT800 written;
  written.Connections.Add("FT800_CS=LATC.0");
  written.VSIZE = "480";
  written.OUT_BITS_BLUE = TFT800_RGB_VALUE::_rv5;
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("BOARD");
  written.SaveToBoard(root);
  // The connections come before the parameters in a saved board.
  EXPECT_STREQ(root.first_child().name(), "TFT_MODULE_CONNECTIONS");
  EXPECT_STREQ(root.child("TFT_PARAMETERS").first_child().name(), "VSYNCH0");
  EXPECT_STREQ(root.child("TFT_PARAMETERS").last_child().name(), "BACKLIGHT_INTENSITY");

  TQnDisplayChip_FT800 read;
  read.LoadFromBoard(root);
  EXPECT_EQ(read.VSIZE, "480");
  EXPECT_EQ(read.OUT_BITS_BLUE, TFT800_RGB_VALUE::_rv5);
  EXPECT_EQ(DisplayItems(read.Connections), (std::vector<std::string>{"FT800_CS=LATC.0"}));

  root.child("TFT_PARAMETERS").child("RGB_ORDER").text().set("PURPLE");
  root.child("TFT_PARAMETERS").remove_child("OUT_BITS_BLUE");
  // Set to something other than the first value, so the result below must come from reading the
  // unknown word PURPLE. Likewise OUT_BITS_BLUE still holds _rv5 from the first load and must fall
  // back to _rv0 once its element is gone.
  read.RGB_ORDER = TFT800_RGB_ORDER::_roRBG;
  read.LoadFromBoard(root);
  EXPECT_EQ(read.RGB_ORDER, TFT800_RGB_ORDER::_roRGB);
  EXPECT_EQ(read.OUT_BITS_BLUE, TFT800_RGB_VALUE::_rv0);
  EXPECT_EQ(read.GetParameter("RGB_ORDER"), "RGB");
}

TEST(DisplayChipFT800, CodesCompareExactly) {
  TQnDisplayChip_FT800 controller;
  // The parameters are free texts here. FALL is a known word and gives 1, whereas enabled in lower
  // case is not recognised and gives an empty code, with no fallback value.
  controller.CLOCK_POLARITY = "FALL";
  controller.CLOCK_SPREAD = "enabled";
  controller.RENDER = "WRITE";
  EXPECT_EQ(controller.GetClockPolarityCode(), "1");
  EXPECT_EQ(controller.GetClockSpreadCode(), "");
  EXPECT_EQ(controller.GetRenderCode(), "2");
}

TEST(DisplayChipTIVA, WritesParametersWithoutConnections) {
  TQnDisplayChip_TIVA written;
  // Added so that the missing connection section means the class leaves connections out, not that
  // there were none to write.
  written.Connections.Add("TFT_CS=LATE.2");
  written.PALLETE = "NONE";
  written.DMA_PING_PONG_TRANSFER = "True";
  TStringList lines;
  written.WriteProjectInfo(lines);
  EXPECT_LT(lines.IndexOf("TFT_CONNECTION_START"), 0);
  // Whole lines are compared, padding included, and the two parameters checked here use different
  // widths. An empty value still gets its line.
  EXPECT_EQ(lines[2], "CLOCK_FREQUENCY             = ");
  EXPECT_GE(lines.IndexOf("DMA_PING_PONG_TRANSFER            = True"), 0);

  TQnDisplayChip_TIVA read;
  read.ReadProjectInfo(lines);
  EXPECT_EQ(read.PALLETE, "NONE");
  EXPECT_EQ(read.DMA_PING_PONG_TRANSFER, "True");

  pugi::xml_document document;
  pugi::xml_node root = document.append_child("BOARD");
  written.SaveToBoard(root);
  // The board format leaves the connections out as well, as the designer file does.
  EXPECT_FALSE(root.child("TFT_MODULE_CONNECTIONS"));
  TQnDisplayChip_TIVA fromBoard;
  fromBoard.LoadFromBoard(root);
  EXPECT_EQ(fromBoard.PALLETE, "NONE");
}

}  // namespace
}  // namespace vel::designer
