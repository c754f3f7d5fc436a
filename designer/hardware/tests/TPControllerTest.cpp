/*
 * Checks that touch panel controllers keep their settings through both of their stored forms: the
 * marked text sections of a designer file and the XML of a board definition. A typical test fills
 * a controller, writes it, compares the exact lines or elements, then reads them into a fresh
 * controller so that no value can survive from the first. Defaults for missing entries and the
 * conversions between stored texts and numbers are checked beside the round trips. The exact
 * comparisons fix spacing and order, so a change to either in a writer fails here.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "designer/hardware/TPController.h"
#include "designer/hardware/TPControllerFT5X.h"
#include "designer/hardware/TPControllerFT800.h"
#include "designer/hardware/TPControllerSTMPE610.h"
#include "designer/hardware/TPControllerTSC2006.h"
#include "platform/StringList.h"

namespace vel::designer {
namespace {

std::vector<std::string> TouchItems(const TStringList& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list[i]);
  return items;
}

// Three sections are expected in a fixed order with a blank line between them: pins, ADC numbers
// and ADC code. Numbers that were never set are written as 0 rather than left out, and keys are
// padded to 14 characters with no blank after the sign.
TEST(TPController, DesignerFileLinesOfTheResistivePanel) {
  TQnTPController written;
  written.Connections.Add("DriveX_Left=LATB.0");
  written.XMin = 120;
  written.ReadYChannel = 1;
  written.AdcInitCode.Add("procedure Init_ADC();");
  TStringList lines;
  written.WriteProjectInfo(lines);
  EXPECT_EQ(TouchItems(lines),
            (std::vector<std::string>{"TP_CONNECTION_START", "DriveX_Left=LATB.0", "TP_CONNECTION_END", "",
                                      "TP_ADC_START", "READ_X_CH_NO  =0", "READ_Y_CH_NO  =1",
                                      "ADC_THRESHOLD =0", "X_MIN         =120", "X_MAX         =0",
                                      "Y_MIN         =0", "Y_MAX         =0", "TP_ADC_END", "",
                                      "ADC_CODE_START", "procedure Init_ADC();", "ADC_CODE_END"}));
  TQnTPController read;
  read.ReadProjectInfo(lines);
  EXPECT_EQ(read.XMin, 120);
  EXPECT_EQ(read.ReadYChannel, 1);
  EXPECT_EQ(TouchItems(read.Connections), TouchItems(written.Connections));
  EXPECT_EQ(TouchItems(read.AdcInitCode), TouchItems(written.AdcInitCode));
}

// The XML names two of the numbers and has no ADC_INIT, so loading must fill in the four-line
// routine itself.
TEST(TPController, BoardWithoutAdcCodeGetsTheDefaultRoutine) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string("<B><READ_X_CH_NO>3</READ_X_CH_NO><Y_MAX>900</Y_MAX></B>"));
  TQnTPController controller;
  controller.LoadFromBoard(document.document_element());
  EXPECT_EQ(controller.ReadXChannel, 3);
  EXPECT_EQ(controller.YMax, 900);
  EXPECT_EQ(TouchItems(controller.AdcInitCode),
            (std::vector<std::string>{"procedure Init_ADC();", "begin", " //Place your code here", "end;"}));

  // Element order is part of what is checked: ADC_INIT belongs between READ_Y_CH_NO and
  // ADC_THRESHOLD. The connections element is expected even though this controller has no pins.
  pugi::xml_document saved;
  controller.SaveToBoard(saved.append_child("B"));
  std::vector<std::string> order;
  for (pugi::xml_node child : saved.document_element().children()) order.push_back(child.name());
  EXPECT_EQ(order,
            (std::vector<std::string>{"TOUCH_PANEL_MODULE_CONNECTIONS", "READ_X_CH_NO", "READ_Y_CH_NO",
                                      "ADC_INIT", "ADC_THRESHOLD", "X_MIN", "X_MAX", "Y_MIN", "Y_MAX"}));
}

// The constructor's false selects the capacitive engine, whose section holds two mode lines and
// six transforms. Unset transforms are still written, with nothing after the sign. Keys are padded
// to 17 characters; TOUCH_OPERATION_MODE has 20 and gets one blank instead.
TEST(TPControllerFT800, CapacitiveEngineWritesTwoModeLinesThenTransforms) {
  TQnTPController_FT800 written(false);
  written.CapacitiveTouchMode = "CONTINUOUS";
  written.TOUCH_OPERATION_MODE = "EXTENDED";
  written.TOUCH_CHARGE = "6000";  // a resistive parameter: not written
  written.TRANSFORM_A = "32768";
  TStringList lines;
  written.WriteProjectInfo(lines);
  EXPECT_EQ(TouchItems(lines),
            (std::vector<std::string>{"", "TOUCH_PANEL_START", "TOUCH_MODE       = CONTINUOUS",
                                      "TOUCH_OPERATION_MODE = EXTENDED", "TRANSFORM_A      = 32768",
                                      "TRANSFORM_B      = ", "TRANSFORM_C      = ", "TRANSFORM_D      = ",
                                      "TRANSFORM_E      = ", "TRANSFORM_F      = ", "TOUCH_PANEL_END"}));
}

// The section exists but has no mode keys, so the defaults come from the reader while TRANSFORM_A
// shows that the section was really read. The same lines go to both engines because each has its
// own mode fields to fill.
TEST(TPControllerFT800, MissingModesReadAsTheirDefaults) {
  const TStringList lines = [] {
    TStringList l;
    for (const char* line : {"TOUCH_PANEL_START", "TRANSFORM_A      = 1", "TOUCH_PANEL_END"}) l.Add(line);
    return l;
  }();
  TQnTPController_FT800 resistive(true);
  resistive.ReadProjectInfo(lines);
  EXPECT_EQ(resistive.TouchMode, "CONTINUOUS");
  EXPECT_EQ(resistive.GetTouchModeCode(), "3");
  EXPECT_EQ(resistive.TRANSFORM_A, "1");
  TQnTPController_FT800 capacitive(false);
  capacitive.ReadProjectInfo(lines);
  EXPECT_EQ(capacitive.CapacitiveTouchMode, "CONTINUOUS");
  EXPECT_EQ(capacitive.TOUCH_OPERATION_MODE, "COMPATIBILITY(SINGLE-TOUCH)");

  // The codes are texts derived from the current mode names, so changing the field changes the
  // next answer: CONTINUOUS gave "3" above and OneShot gives "1".
  resistive.TouchMode = "OneShot";
  resistive.TOUCH_ADC_MODE = "Differential";
  EXPECT_EQ(resistive.GetTouchModeCode(), "1");
  EXPECT_EQ(resistive.GetTouchAdcModeCode(), "1");
}

TEST(TPControllerFT800, BoardRoundTripOfTheResistiveEngine) {
  TQnTPController_FT800 written(true);
  written.TouchMode = "FRAME";
  written.TOUCH_THRESHOLD = "1200";
  written.TRANSFORM_F = std::string("7");
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("B");
  written.SaveToBoard(root);
  // This engine writes no pins element, unlike the resistive panel, which writes one even when it
  // is empty.
  EXPECT_FALSE(root.child("TOUCH_PANEL_MODULE_CONNECTIONS"));
  TQnTPController_FT800 read(true);
  read.LoadFromBoard(root);
  EXPECT_EQ(read.TouchMode, "FRAME");
  EXPECT_EQ(read.TOUCH_THRESHOLD, "1200");
  EXPECT_EQ(read.TRANSFORM_F, "7");
}

// Rotation is kept as a count of quarter turns, so index 2 is stored as 180 and must come back as
// 2 from the text as well as from the XML. Keys in this section do not share one column, and the
// expected lines hold each key's own padding.
TEST(TPControllerFT5X, RotationIsWrittenInDegreesAndReadBackAsIndex) {
  TQnTPController_FT5X written;
  written.I2C_ADDR = "0x38";
  written.I2C_NO = 2;
  written.Rotation = 2;
  // Gestures go only into the board's XML: the expected text lines below do not contain this one,
  // while the board round trip at the end returns it.
  written.Gestures.Add("OnZoomIn");
  TStringList lines;
  written.WriteProjectInfo(lines);
  EXPECT_EQ(TouchItems(lines), (std::vector<std::string>{"", "TP_FT5X_START", "I2C_ADDR           = 0x38",
                                                         "I2C_NO                = 2",
                                                         "ROTATION          = 180", "TP_FT5X_END"}));
  TQnTPController_FT5X fromFile;
  fromFile.ReadProjectInfo(lines);
  EXPECT_EQ(fromFile.Rotation, 2);
  EXPECT_EQ(fromFile.I2C_NO, 2);
  EXPECT_EQ(fromFile.I2C_ADDR, "0x38");

  pugi::xml_document document;
  pugi::xml_node root = document.append_child("B");
  written.SaveToBoard(root);
  EXPECT_STREQ(root.child("TOUCH_PANEL_MODULE_FT5X").child("ROTATION").text().get(), "180");
  TQnTPController_FT5X fromBoard;
  fromBoard.LoadFromBoard(root);
  EXPECT_EQ(fromBoard.Rotation, 2);
  EXPECT_EQ(TouchItems(fromBoard.Gestures), (std::vector<std::string>{"OnZoomIn"}));
}

// Both notations are accepted on reading: "270" and "3" each give index 3. A text that is neither,
// such as "45" or an empty one, gives 0, and an index outside the four turns, such as 7, is
// written as "0".
TEST(TPControllerFT5X, RotationTexts) {
  struct TCase {
    const char* Text;
    int32_t Index;
  };
  const TCase cases[] = {{"0", 0}, {"90", 1}, {"180", 2}, {"270", 3}, {"1", 1}, {"3", 3}, {"45", 0}, {"", 0}};
  for (const TCase& c : cases) {
    // Names the text being tried in the failure message, since one assertion serves all the cases.
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(RotationFromText(c.Text), c.Index);
  }
  EXPECT_EQ(RotationToDegrees(3), "270");
  EXPECT_EQ(RotationToDegrees(7), "0");
}

// These sections are long, so a few lines are checked by index along with the total count. Adding,
// removing or moving a key in either writer means updating these numbers.
TEST(TPControllerModules, TSC2006AndSTMPE610AlignTheirKeys) {
  TQnTPController_TSC2006 tsc;
  tsc.TSC2006_CS = "LATA.5";
  TStringList lines;
  tsc.WriteProjectInfo(lines);
  EXPECT_EQ(lines[1], "TP_TSC2006_START");
  EXPECT_EQ(lines[2], "TSC2006_CS            = LATA.5");
  EXPECT_EQ(lines.Count(), 18);
  TQnTPController_TSC2006 tscRead;
  tscRead.ReadProjectInfo(lines);
  EXPECT_EQ(tscRead.TSC2006_CS, "LATA.5");

  TQnTPController_STMPE610 stmpe;
  stmpe.ROTATION = "90";
  // The indexes below count from an empty list, so the first controller's 18 lines must go first.
  lines.Clear();
  stmpe.WriteProjectInfo(lines);
  EXPECT_EQ(lines[1], "TP_STMPE610_START");
  // With 30 lines in all, index 28 is the last but one, so ROTATION is the final key before the
  // section closes.
  EXPECT_EQ(lines[28], "ROTATION             = 90");
  EXPECT_EQ(lines.Count(), 30);

  pugi::xml_document document;
  pugi::xml_node root = document.append_child("B");
  stmpe.SaveToBoard(root);
  TQnTPController_STMPE610 stmpeRead;
  stmpeRead.LoadFromBoard(root);
  EXPECT_EQ(stmpeRead.ROTATION, "90");
}

}  // namespace
}  // namespace vel::designer
