/*
 * Builds the driver's default settings as Pascal typed constants. Each record is first assembled
 * as plain strings, either from the board's display chip and touch controller or from fixed
 * values, and is turned into text only afterwards. The defining form writes the head and a
 * bracketed value list per record, and the external form writes the heads alone. Both forms share
 * the same record list, the same head text and the same written flag, so the names and types
 * declared in the include file match those defined in the driver.
 */
#include "designer/codegen_ft800/Ft800Configuration.h"

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "designer/codegen/ObjTypes.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/DisplayChipFT800.h"
#include "designer/hardware/TPControllerFT800.h"

namespace vel::designer {

namespace {

// Value is emitted as it stands, so it must already be valid Pascal text; Description only ends up
// in the trailing comment. Key is a view and owns nothing, so it has to refer to text that
// outlives the record, as the string literals used here do.
struct TElement {
  std::string Value, Description;
  std::string_view Key = {};  // the board's parameter it comes from; empty for a fixed value
};

// Suffix ends the constant's name and TypeSuffix its type name. A record with Written false stays
// in the list but is left out of both output forms.
struct TConfigRecord {
  std::string Suffix, TypeSuffix;
  bool Written = true;
  std::vector<TElement> Elements;
};

// The mask keeps the output at four digits, so the text takes six characters and a terminator and
// fits the buffer. Without it a larger value would be cut short by snprintf.
std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value & 0xFFFF);
  return text;
}

// Packs the three settings as three-bit fields, red highest. Settings of 6, 6 and 6 give 384 + 48
// + 6 = 438, written as 0x01B6. A setting above 7 would carry into the bits above its own field.
std::string OutBits(const TQnDisplayChip_FT800& d) {
  return Hex4(static_cast<unsigned>(d.OUT_BITS_RED) * 64 + static_cast<unsigned>(d.OUT_BITS_GREEN) * 8 +
              static_cast<unsigned>(d.OUT_BITS_BLUE));
}

// RGB 0, BGR 1, GBR 2, GRB 3, BRG 4, RBG 5; the orders from GBR on skip four codes.
std::string OutSwizzle(const TQnDisplayChip_FT800& d) {
  const auto order = static_cast<unsigned>(d.RGB_ORDER);
  // The bit order is the lowest bit and the colour order sits above it. BGR with bit order 1 gives
  // 3, or 0x0003; GBR with 0 gives 4 and then 8 after the skip; RBG with 1 gives 11 and then 15,
  // or 0x000F.
  const unsigned value = 2 * order + static_cast<unsigned>(d.BIT_ORDER);
  return Hex4(order < 2 ? value : value + 4);
}

// The values are written by position, and the field names appear only in the descriptions, so the
// order here decides which field gets which value. Rotate is reduced to 0 or 1: whatever is not
// exactly "0", an empty setting included, becomes 1 and so is never reported as empty.
TConfigRecord DisplayRecord(const TBoard& board, const TQnDisplayChip_FT800& d, const std::string& family) {
  return {
      "DISPLAY",
      "Display",
      true,
      {{d.CLOCK_FREQUENCY, "Frequency          = main clock frequency", "CLOCK_FREQUENCY"},
       {d.GetRenderCode(), "OutRenderMode      = 0 normal, 1 write, 2 read", "RENDER"},
       {d.SCANLINE, "RenderReadScanLine = scanline for read render mode", "SCANLINE"},
       {"0", "RenderWriteTrigger = trigger for write render mode (read only)"},
       {d.HCYCLE, "hCycle             = number if horizontal cycles for display", "HCYCLE"},
       {d.HOFFSET, "hOffset            = horizontal offset from starting signal", "HOFFSET"},
       {std::to_string(board.Width), "hSize              = width resolution"},
       {d.HSYNCH0, "hSync0             = hsync falls", "HSYNCH0"},
       {d.HSYNCH1, "hSync1             = hsync rise", "HSYNCH1"},
       {d.VCYCLE, "vCycle             = number of vertical cycles for display", "VCYCLE"},
       {d.VOFFSET, "vOffset            = vertical offset from start signal", "VOFFSET"},
       {std::to_string(board.Height), "vSize              = height resolution"},
       {d.VSYNCH0, "vSync0             = vsync falls", "VSYNCH0"},
       {d.VSYNCH1, "vSync1             = vsync rise", "VSYNCH1"},
       {d.ROTATE == "0" ? "0" : "1", "Rotate             = rotate display"},
       {OutBits(d), "OutBits            = output bits resolution"},
       {"0", "OutDither          = output number of bits"},
       {OutSwizzle(d), "OutSwizzle         = output swizzle"},
       {d.GetClockSpreadCode(), "OutCSpread         = output clock spread enable", "CLOCK_SPREAD"},
       {d.GetClockPolarityCode(), "PClockPolarity     = clock polarity: 0 - rising edge, 1 - falling edge",
        "CLOCK_POLARITY"},
       {d.CLOCK_PRESCALER,
        "PClock             = clock prescaler of " + family + ": - 0 means disable and >0 means 48MHz/pclock",
        "CLOCK_PRESCALER"}}};
}

// The caller decides whether the record is written; the elements are filled in either way. The two
// mode codes come from the controller's getters, the other four straight from its settings.
TConfigRecord TouchRecord(const TQnTPController_FT800& t, bool written) {
  return {"TOUCH",
          "Touch",
          written,
          {{t.GetTouchModeCode(),
            "TouchMode        = touch screen mode (2 bits): 0 - off, 1 - oneshot, 2 - frame, 3 - continuous"},
           {t.GetTouchAdcModeCode(),
            "TouchADCMode     = touch screen adc mode (1 bit): 0 - singleended, 1 - differential"},
           {t.TOUCH_CHARGE, "TouchCharge      = Touchscreen charge time, units of 6 clocks", "TOUCH_CHARGE"},
           {t.TOUCH_SETTLE, "TouchSettle      = touch screen settle time - 4 bits", "TOUCH_SETTLE"},
           {t.TOUCH_OVERSAMPLE, "TouchOversample  = touch screen oversample - 4 bits", "TOUCH_OVERSAMPLE"},
           {t.TOUCH_THRESHOLD, "TouchRZThreshold = Touchscreen resistance threshold", "TOUCH_THRESHOLD"}}};
}

// Starts with an empty element list and fills it from a table, so the table's order A to F is the
// order of the emitted values.
TConfigRecord TouchTransformRecord(const TQnTPController_FT800& t, bool written) {
  TConfigRecord record{"TOUCHTRANSFORM", "TouchTransform", written, {}};
  const std::pair<const std::string*, std::string_view> values[] = {
      {&t.TRANSFORM_A, "TRANSFORM_A"}, {&t.TRANSFORM_B, "TRANSFORM_B"}, {&t.TRANSFORM_C, "TRANSFORM_C"},
      {&t.TRANSFORM_D, "TRANSFORM_D"}, {&t.TRANSFORM_E, "TRANSFORM_E"}, {&t.TRANSFORM_F, "TRANSFORM_F"}};
  for (const auto& [value, key] : values) {
    // The last character of the key names the coefficient: "TRANSFORM_C" yields "C" and the
    // description "TransformC = ...". A key that did not end in its letter would mislabel the
    // element.
    const std::string letter(1, key.back());
    record.Elements.push_back(
        {*value, "Transform" + letter + " = touch matrix transformation coefficient " + letter, key});
  }
  return record;
}

// The two variants differ in the width of the values. With 1 meaning output, 0xFC leaves bits 0
// and 1 as inputs, while 0xFFF0 leaves bits 0 to 3 as inputs.
TConfigRecord GpioRecord(bool eightBit) {
  if (eightBit)
    return {"GPIO",
            "GPIO",
            true,
            {{"0xFC", "GPIODIR = GPIO direction: 1 - output, 0 - input (8bit wide)"},
             {"0xFF", "GPIO    = GPIO data latch"}}};
  return {"GPIO",
          "GPIO",
          true,
          {{"0xFFF0", "GPIODIR = GPIO direction: 1 - output, 0 - input (16bit wide)"},
           {"0xFFFF", "GPIO    = GPIO data latch"}}};
}

TConfigRecord PwmRecord(const TQnDisplayChip_FT800& d) {
  return {"PWM",
          "PWM",
          true,
          {{d.BACKLIGHT_FREQUENCY, "Freq = PWM frequency - 14 bits", "BACKLIGHT_FREQUENCY"},
           {d.BACKLIGHT_INTENSITY, "Duty = PWM duty cycle, 0 to 128 is the range", "BACKLIGHT_INTENSITY"}}};
}

// Interrupts start disabled twice over: the global enable is 0, and 255 sets all eight mask bits,
// where 1 means masked.
const TConfigRecord InterruptRecord{
    "INTERRUPT",
    "Interrupt",
    true,
    {{"0", "Flags  = interrupt flags (read only)"},
     {"0", "Enable = global interrupt enable: 1 - enabled, 0 - disabled"},
     {"255",
      "Mask   = interrupt mask value (individual interrupt enable): 1 - masked/disabled, 0 - enabled"}}};

const TConfigRecord SoundRecord{
    "SOUND", "Sound", true, {{"0", "Volume"}, {"0", "Effect"}, {"0", "Pitch"}, {"0", "Play"}}};

const TConfigRecord AudioRecord{"AUDIO",
                                "Audio",
                                true,
                                {{"0", "Volume"},
                                 {"0", "StartAddress"},
                                 {"0", "Length"},
                                 {"8000", "Frequency"},
                                 {"0", "Format"},
                                 {"0", "Loop = audio playback mode"},
                                 {"0", "Play"}}};

// For the family "FT800" and the display record this gives "const VISTEL_FT800_CONFIG_DISPLAY:
// TFT800Display". The caller adds " =" or "; external;".
std::string Head(const TConfigRecord& record, const std::string& family) {
  return "const VISTEL_" + family + "_CONFIG_" + record.Suffix + ": T" + family + record.TypeSuffix;
}

// An element without value would not compile: the board setting it comes from is named.
void ReportEmptyValues(const TConfigRecord& record, const TBoard& board, TGenerationReport& report) {
  // Each empty element gives an error of its own, so one run names all the missing settings of a
  // record.
  for (const TElement& element : record.Elements)
    if (element.Value.empty())
      report.AddError("The board " + board.Name + " has no valid " + std::string(element.Key) +
                      " for the display controller's configuration record " + record.Suffix);
}

void AddRecord(TStringList& lines, const TConfigRecord& record, const std::string& family, bool last) {
  lines.Add(Head(record, family) + " =");
  lines.Add("(");
  for (std::size_t i = 0; i < record.Elements.size(); ++i) {
    std::string line =
        "  " + PadRight(record.Elements[i].Value + ",", 16) + " // " + record.Elements[i].Description;
    // The last element must not be followed by a comma. Replacing it with a space keeps the
    // comments aligned: "0," becomes "0 ". The first comma in the line is the separator only as
    // long as the value itself contains none.
    if (i + 1 == record.Elements.size()) line[line.find(',')] = ' ';
    lines.Add(line);
  }
  lines.Add(");");
  if (!last) lines.Add("");
}

}  // namespace

void AddDefaultConfiguration(TStringList& lines, bool external, const TBoard& board,
                             const std::string& family, bool touchEnabled, TGenerationReport& report) {
  // Stand in when the board has no controller or one of another type, since dynamic_cast yields
  // null in both cases. They are constant and shared by all calls.
  static const TQnDisplayChip_FT800 noDisplay;
  static const TQnTPController_FT800 noTouch{true};
  const auto* display = dynamic_cast<const TQnDisplayChip_FT800*>(board.DisplayController);
  const auto* touch = dynamic_cast<const TQnTPController_FT800*>(board.TouchController);
  const TQnDisplayChip_FT800& d = display != nullptr ? *display : noDisplay;
  const TQnTPController_FT800& t = touch != nullptr ? *touch : noTouch;
  // This is the order of the defining form. Records that do not apply are still built, but marked
  // as not written.
  const std::vector<TConfigRecord> records{DisplayRecord(board, d, family),
                                           TouchRecord(t, touchEnabled && board.IsFT80xTouchModel()),
                                           TouchTransformRecord(t, touchEnabled && board.CalibrationPreset),
                                           GpioRecord(board.IsFT800Or801()),
                                           PwmRecord(d),
                                           InterruptRecord,
                                           SoundRecord,
                                           AudioRecord};
  lines.Add("// Default configuration parameters");
  // Each suffix is looked up in the record list, so a new record needs its suffix added to this
  // list too, or it gets no external declaration. Empty values are not checked here, because no
  // values are written.
  if (external) {
    // The include file declares them in an order of its own.
    for (const char* suffix :
         {"PWM", "GPIO", "SOUND", "AUDIO", "DISPLAY", "INTERRUPT", "TOUCH", "TOUCHTRANSFORM"})
      for (const TConfigRecord& record : records)
        if (record.Suffix == suffix && record.Written) lines.Add(Head(record, family) + "; external;");
  } else {
    for (const TConfigRecord& record : records) {
      if (!record.Written) continue;
      // An error does not stop the output; the record is still written, with the value missing.
      ReportEmptyValues(record, board, report);
      // The last record is recognised by its address in the vector, hence the loop by reference.
      // The audio record at the end is always written; a skipped record in that place would leave
      // a blank line before the closing comment.
      AddRecord(lines, record, family, &record == &records.back());
    }
  }
  lines.Add("// ~Default configuration parameters");
}

}  // namespace vel::designer
