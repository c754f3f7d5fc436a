/*
 * Writes the Pascal routines that configure the display and touch controllers, calibrate the panel
 * and start the program. The configuration writers take their values from the board's controller
 * object, turn settings into library constants through TBoardSettings, and write nothing when the
 * board has another controller. The calibration writers draw through TCalibrationWriter, which
 * puts the display library's prefix and suffix on each call. AddStartTP writes Start_TP, which
 * runs the configured routines in their needed order, and closes the unit with "end.". The order
 * of the statements written is the order in which the hardware is set up.
 */
#include "designer/codegen_tft/TouchSetup.h"

#include <string_view>

#include "designer/codegen_tft/BoardSettings.h"
#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/DisplayChipTIVA.h"
#include "designer/hardware/TPControllerFT5X.h"
#include "designer/hardware/TPControllerSTMPE610.h"
#include "designer/hardware/TPControllerTSC2006.h"
#include "designer/project/ProjectVistel.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

constexpr std::string_view Indent = "    ";

using std::to_string;

// The result is null without a board, without a touch controller, or with a controller of another
// class. The configuration writers rely on this to return early.
template <typename T>
const T* Controller(const TCodeGeneratorBase& generator) {
  const TBoard* board = generator.Board();
  return board != nullptr ? dynamic_cast<const T*>(board->TouchController) : nullptr;
}

// The header of a set-up routine: a procedure with a TSC2006 panel, else a function of a byte.
std::string RoutineHeader(const TCodeGeneratorBase& generator, std::string_view name) {
  // The blanks of both parts add up: a byte function reads "function FT5XX6_Config()  : byte;" and
  // a procedure "procedure TFTIntern_Config() ;".
  const bool tsc2006 = generator.Board()->IsTSC2006();
  return (tsc2006 ? "procedure " : "function ") + std::string(name) + "() " + (tsc2006 ? ";" : " : byte;");
}

// Adds the semicolon itself, so callers leave it off. Lines that continue on the next one, or that
// carry a comment behind the semicolon, go through lines.Add instead.
void AddStatement(TStringList& lines, const std::string& text) {
  lines.Add(std::string(Indent) + text + ";");
}

// The pieces a calibration writes under the display library's prefix and suffix.
class TCalibrationWriter {
 public:
  // The prefix and suffix are copied but the line list is held by reference, so it must outlive
  // the writer. Callers also add to the same list directly, and the lines interleave in call
  // order.
  TCalibrationWriter(const TCodeGeneratorBase& generator, TStringList& lines)
      : P(generator.Names().DisplayPrefix), S(generator.Names().DisplaySuffix), FLines(lines) {}

  void Call(const std::string& text) { AddStatement(FLines, P + text); }
  // Coordinates are passed as text so that a caller can give a number or an expression. The text
  // goes between single quotes unescaped, so it must hold no apostrophe.
  void Text(std::string_view text, const std::string& x, const std::string& y) {
    Call("Write_Text('" + std::string(text) + "', " + x + ", " + y + ")");
  }
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Call("Line(" + to_string(x1) + ", " + to_string(y1) + ", " + to_string(x2) + ", " + to_string(y2) + ")");
  }
  void Brush(std::string_view colour) { Call("Set_Brush(1, " + std::string(colour) + S + ", 0, 0, 0, 0)"); }
  void Pen(std::string_view colour) { Call("Set_Pen(" + std::string(colour) + S + ", 3)"); }
  // The font argument is only the part before defaultFont: "TFT_" gives @TFT_defaultFont.
  void Font(std::string_view font, std::string_view colour) {
    Call("Set_Font(@" + std::string(font) + "defaultFont, " + std::string(colour) + S + ", FO_HORIZONTAL" +
         S + ")");
  }
  void Empty() { FLines.Add(""); }
  // For routines outside the display library, such as Delay_ms, which must not get its prefix.
  void Plain(const std::string& text) { AddStatement(FLines, text); }

  const std::string P, S;

 private:
  TStringList& FLines;
};

void AddCalibrateHeader(TStringList& lines) {
  lines.Add("");
  lines.Add("procedure Calibrate();");
  lines.Add("  begin");
}

void AddCalibrateFooter(TStringList& lines) {
  lines.Add("  end;");
  lines.Add("");
}

// X and Y are text because a corner can be an expression over the library's size variables, such
// as the height name followed by "-1".
struct TCorner {
  std::string X, Y;
  std::string_view Constant;
};

// One white dot at a corner, its calibration, then the dot erased.
void AddCornerStep(TCalibrationWriter& out, const TCodeGeneratorBase& generator, const TCorner& corner,
                   bool last) {
  // Drawing and erasing use the same circle text, so the black one covers the white one exactly.
  const std::string circle = "Circle(" + corner.X + ", " + corner.Y + ", 3)";
  // Clears what the controller still holds from the corner before, so that the new point is not
  // calibrated with old samples.
  if (generator.Board()->IsSTMPE610()) out.Plain("STMPE610_ClearInterruptFlagsAndFIFO()");
  out.Brush("CL_WHITE");
  out.Call(circle);
  out.Plain(generator.Names().TouchPrefix + "CalibratePoint(" + std::string(corner.Constant) + ")");
  // On the first three corners the half second passes with the dot still showing; on the last the
  // dot goes first and the wait ends the routine.
  if (!last) out.Plain("Delay_ms(500)");
  out.Brush("CL_BLACK");
  out.Call(circle);
  if (last) out.Plain("Delay_ms(500)");
}

// A corner mark of three strokes, each as x1, y1, x2, y2, with its caption. LinesAfterText only
// sets whether the caption's call is written before or after the strokes.
struct TArrow {
  int32_t Lines[3][4];
  std::string_view Text;
  int32_t TextX, TextY;
  bool LinesAfterText;
};

void AddArrow(TCalibrationWriter& out, const TArrow& arrow) {
  const auto text = [&] { out.Text(arrow.Text, to_string(arrow.TextX), to_string(arrow.TextY)); };
  if (arrow.LinesAfterText) text();
  for (const auto& l : arrow.Lines) out.Line(l[0], l[1], l[2], l[3]);
  if (!arrow.LinesAfterText) text();
}

// The blanks only line up the trailing comments. The count must not be negative, since the cast to
// size_t would turn it into a huge length.
void AddCalibrateCall(TStringList& lines, bool maximum, int32_t blanks) {
  lines.Add(std::string(Indent) + (maximum ? "TP_TFT_Calibrate_Max();" : "TP_TFT_Calibrate_Min();") +
            std::string(static_cast<std::size_t>(blanks), ' ') +
            (maximum ? "// Calibration of TP maximum" : "// Calibration of TP minimum"));
}

}  // namespace

// Quarter turns become 1 to 3, and any other number passes through unchanged: 0 stays 0, but 45
// would stay 45.
int32_t GetFT5XRotationCode(int32_t degrees) {
  switch (degrees) {
    case 90:
      return 1;
    case 180:
      return 2;
    case 270:
      return 3;
    default:
      return degrees;
  }
}

// "1000" becomes "0x1000", while "0x1000" and "0X1000" stay as they are.
std::string MemorySpaceOffsetText(const std::string& offset) {
  return Contains(UpperCase(offset), "0X") ? offset : "0x" + offset;
}

void AddTFTInternConfig(const TCodeGeneratorBase& generator, TBoardSettings& settings, TStringList& lines) {
  const TBoard* board = generator.Board();
  // The cast is null for any other display controller, so AddInitializeTouchPanel can call this
  // for every board.
  const auto* tiva =
      board != nullptr ? dynamic_cast<const TQnDisplayChip_TIVA*>(board->DisplayController) : nullptr;
  if (tiva == nullptr) return;
  // Ping-pong transfer shows up in three places that belong together: the restart flag of the
  // mode, the DMA flag and a second frame buffer call.
  const bool pingPong = settings.SettingToBool("DMA_PING_PONG_TRANSFER", tiva->DMA_PING_PONG_TRANSFER);
  const std::string width = to_string(board->Width);
  const std::string height = to_string(generator.DisplayHeight());
  const std::string clock = to_string(generator.Project()->Clock);
  lines.Add(RoutineHeader(generator, "TFTIntern_Config"));
  lines.Add("var Timings : TLCDRasterTiming;");
  lines.Add("begin");
  AddStatement(lines, "GPIO_Alternate_Function_Enable(@_GPIO_MODULE_LCD_RASTER_24BPP)");
  AddStatement(lines, "SYSCTL_RCGCLCD := 0x01");
  AddStatement(lines, "TFTIntern_ModeSet(_TFT_INTERN_MODE_RASTER" +
                          std::string(pingPong ? " or _TFT_INTERN_MODE_AUTO_UFLOW_RESTART" : "") + ", " +
                          tiva->CLOCK_FREQUENCY + ", " + clock + ")");
  AddStatement(lines, "TFTIntern_RasterConfigSet(" +
                          settings.Translate(translations::TIVAPallete, tiva->PALLETE) + " or " +
                          settings.TIVADataLoading(tiva->DATA_LOADING) + ", 0)");
  // Each setting becomes one library constant, and the constants are joined with "or" into a
  // single flag word.
  AddStatement(lines,
               "Timings.config :=  " + settings.Translate(translations::TIVATimingSync, tiva->TIMING_SYNC) +
                   " or " + settings.Translate(translations::TIVAOEActive, tiva->OE_ACTIVE) + " or " +
                   settings.Translate(translations::TIVAPxlClockActive, tiva->PXL_CLOCK_ACTIVE) + " or " +
                   settings.Translate(translations::TIVAHsyncActive, tiva->HSYNC_ACTIVE) + " or " +
                   settings.Translate(translations::TIVAVsyncActive, tiva->VSYNC_ACTIVE));
  AddStatement(lines, "Timings.displayWidth  := " + width);
  AddStatement(lines, "Timings.displayHeight := " + height);
  AddStatement(lines, "Timings.horizontalFrontPorch := " + tiva->HORIZONTAL_FRONT_PORCH);
  AddStatement(lines, "Timings.horizontalBackPorch  := " + tiva->HORIZONTAL_BACK_PORCH);
  AddStatement(lines, "Timings.horizontalSyncWidth  := " + tiva->HORIZONTAL_SYNC_WIDTH);
  AddStatement(lines, "Timings.verticalFrontPorch   := " + tiva->VERTICAL_FRONT_PORCH);
  AddStatement(lines, "Timings.verticalBackPorch    := " + tiva->VERTICAL_BACK_PORCH);
  AddStatement(lines, "Timings.verticalSyncWidth    := " + tiva->VERTICAL_SYNC_WIDTH);
  AddStatement(lines, "Timings.biasLineCount        := 0");
  AddStatement(lines, "TFTIntern_RasterTimingSet(@Timings)");
  AddStatement(lines, "TFTIntern_SetDisplaySize(" + width + ", " + height + ")");
  AddStatement(lines, "TFTIntern_DMAConfigSet(" + settings.TIVADMAPriority(tiva->DMA_PRIORITY) + " or " +
                          settings.Translate(translations::TIVADMAFifoSize, tiva->DMA_FIFO_SIZE) + " or " +
                          settings.Translate(translations::TIVADMABurstSize, tiva->DMA_BURST_SIZE) + " or " +
                          settings.Translate(translations::TIVADMAByteOrder, tiva->DMA_BYTE_ORDER) +
                          (pingPong ? " or _TFT_INTERN_DMA_PING_PONG" : "") + ")");
  // The size counts two bytes a pixel: 480 by 272 gives 261120. The multiplication is done in 64
  // bits so that large panels do not overflow. The final bracket closes the
  // TFTIntern_RasterFrameBufferSet call that the lines below open.
  const std::string frame =
      "^dword(" + tiva->MAPPED_MEMORY_SPACE + "+" + MemorySpaceOffsetText(tiva->MEMORY_SPACE_OFFSET) + ")," +
      to_string(2 * static_cast<int64_t>(board->Width) * generator.DisplayHeight()) + ")";
  AddStatement(lines, "TFTIntern_RasterFrameBufferSet(0, " + frame);
  // The second buffer gets the same address and size as the first.
  if (pingPong) AddStatement(lines, "TFTIntern_RasterFrameBufferSet(1, " + frame);
  // The palette sits at the start of the mapped memory, and the frame begins MEMORY_SPACE_OFFSET
  // bytes behind it.
  AddStatement(lines, "TFTIntern_RasterPaletteSet(_TFT_INTERN_PALETTE_TYPE_DIRECT, ^dword(" +
                          tiva->MAPPED_MEMORY_SPACE + "), 0, 0, 0)");
  AddStatement(lines, "TFTIntern_SetMemoryStartAddr(^word(" + tiva->MAPPED_MEMORY_SPACE + "))");
  // The raster is switched on last, when timing, DMA, frame buffer and palette are in place.
  AddStatement(lines, "TFTIntern_RasterEnable()");
  lines.Add("end;");
  lines.Add("");
}

void AddTSC2006Config(const TCodeGeneratorBase& generator, TBoardSettings& settings, TStringList& lines) {
  const auto* tsc = Controller<TQnTPController_TSC2006>(generator);
  if (tsc == nullptr) return;
  // One resolution setting feeds two registers through separate tables, so both tables must cover
  // the same set of values.
  const std::string cb1 = settings.Translate(translations::TSC2006ResolutionCB1, tsc->ADC_RESOLUTION);
  const std::string cfr0 = settings.Translate(translations::TSC2006ResolutionCFR0, tsc->ADC_RESOLUTION);
  lines.Add("");
  lines.Add("procedure TSC2006_Config() ;");
  lines.Add("begin");
  // On PIC a direction bit of 0 makes the pin an output; the other architectures use the GPIO
  // library call instead.
  if (generator.Board()->Architecture == TArchitecture::_arPIC) {
    AddStatement(lines, "TSC2006_CS_DIRECTION := 0");
    AddStatement(lines, "TSC2006_RST_DIRECTION := 0");
  } else {
    for (const std::string& pin : {tsc->TSC2006_CS, tsc->TSC2006_RST}) {
      // Splits a pin such as "GPIOC_ODR.B13" into the port "GPIOC_ODR" and the number "13",
      // skipping the dot and one letter after it. A pin without a dot gives the whole text as port
      // and an empty number. The length test keeps substr from throwing when the text ends at the
      // dot.
      const std::size_t dot = pin.find('.');
      const std::string port = pin.substr(0, dot);
      const std::string number = dot == std::string::npos || dot + 2 > pin.size() ? "" : pin.substr(dot + 2);
      AddStatement(lines, "GPIO_Digital_Output(@" + port + ", _GPIO_PINMASK_" + number + ")");
    }
  }
  AddStatement(lines, "TSC2006_Reset()");
  AddStatement(lines, "TSC2006_WriteCB1(" + cb1 + " or _TSC2006_CB1_STOP or  _TSC2006_CB1_SWRST)");
  AddStatement(lines, "TSC2006_WriteCB1(0)");
  // One statement spread over three lines: the first two are added without a semicolon, and the
  // AddStatement after them closes both brackets and ends it.
  lines.Add(std::string(Indent) + "TSC2006_WriteCB0(_TSC2006_CB0_CMD_WRITE_REG or  _TSC2006_CB0_ADDR_CFR0,");
  lines.Add(std::string(Indent) + "                  (_TSC2006_CFR0_TSC_CONV or  _TSC2006_CFR0_STS_NRML or " +
            cfr0 + " or " +
            settings.Translate(translations::TSC2006ConversionClock, tsc->ADC_CONVERSION_CLOCK) + " or " +
            settings.Translate(translations::TSC2006StabilizationTime, tsc->STABILIZATION_TIME) + " or ");
  AddStatement(lines, std::string(18, ' ') +
                          settings.Translate(translations::TSC2006PrechargeTime, tsc->PRECHARGE_TIME) +
                          " or " + settings.Translate(translations::TSC2006SenseTime, tsc->SENSE_TIME) +
                          " or " + settings.TSC2006LongerSamplingMode(tsc->LONGER_SAMPLING_MODE) + "))");
  AddStatement(
      lines,
      "TSC2006_WriteCB0(_TSC2006_CB0_CMD_WRITE_REG, _TSC2006_CB0_ADDR_CFR1  or _TSC2006_CFR1_BTD_0mS)");
  AddStatement(lines,
               "TSC2006_WriteCB0(_TSC2006_CB0_CMD_WRITE_REG or _TSC2006_CB0_ADDR_CFR2, "
               "(_TSC2006_CFR2_DAV1 or _TSC2006_CFR2_ZONE_DIS or _TSC2006_CFR2_MAVE_DIS))");
  AddStatement(lines, "TSC2006_WriteCB1(" + cb1 + " or _TSC2006_CB1_CF_XYZ1Z2_SCAN)");
  AddStatement(lines, "TSC2006_SetTouchPressureThreshold(" + tsc->TOUCH_TRESHOLD + ")");
  AddStatement(lines, "TSC2006_SetDisplaySize(" + to_string(generator.DisplayWidth()) + ", " +
                          to_string(generator.DisplayHeight()) + ")");
  lines.Add("end;");
  lines.Add("");
}

void AddSTMPE610Config(const TCodeGeneratorBase& generator, TBoardSettings& settings, TStringList& lines) {
  const auto* tp = Controller<TQnTPController_STMPE610>(generator);
  if (tp == nullptr) return;
  // Written twice, once right after the reset and again when the size has been set.
  const std::string modules = "STMPE610_Module(STMPE610_MODULE_TS or STMPE610_MODULE_ADC, STMPE610_ENABLE)";
  lines.Add("");
  lines.Add(RoutineHeader(generator, "STMPE610_Config"));
  lines.Add("begin");
  AddStatement(lines, "STMPE610_SetI2CAddress(" +
                          settings.Translate(translations::STMPE610I2CAddress, tp->TP_I2C_ADDRESS) + ")");
  // A nonzero answer means that the chip did not respond as expected. The routine then leaves
  // early without STMPE610_OK, and the code from AddStartTP stops the program in an endless loop.
  lines.Add(std::string(Indent) + "if (STMPE610_IsOperational() <> 0) then");
  lines.Add(std::string(Indent) + "begin");
  AddStatement(lines, std::string(Indent) + "Result := STMPE610_IO_NOT_OPERATIONAL");
  AddStatement(lines, std::string(Indent) + "Exit");
  AddStatement(lines, "end");
  lines.Add("");
  AddStatement(lines, "STMPE610_Reset()");
  AddStatement(lines, modules);
  AddStatement(lines, "STMPE610_AlternateFunction(STMPE610_GPIO_PIN1, STMPE610_ENABLE)");
  // Added as a raw line because a comment follows the semicolon.
  lines.Add(std::string(Indent) +
            "STMPE610_SetGPIOPin(STMPE610_GPIO_PIN1, 0);   // IN1 to \"0\" -> I2C communication");
  AddStatement(lines, "STMPE610_SetSize(" + to_string(generator.DisplayWidth()) + "," +
                          to_string(generator.DisplayHeight()) + ")");
  AddStatement(lines, modules);
  if (settings.SettingToBool("ENABLE_INTERRUPTS", tp->ENABLE_INTERRUPTS)) {
    static constexpr std::string_view Sources[] = {
        "STMPE610_IE_TOUCH_DET",  "STMPE610_IE_FIFO_TH", "STMPE610_IE_FIFO_0FLOW", "STMPE610_IE_FIFO_FULL",
        "STMPE610_IE_FIFO_EMPTY", "STMPE610_IE_ADC",     "STMPE610_IE_GPIO"};
    // Entry i belongs to Sources[i] and to the setting INTERRUPT_TRIGGERS followed by i, so both
    // arrays must keep the same order and length.
    const std::string* triggers[] = {&tp->INTERRUPT_TRIGGERS0, &tp->INTERRUPT_TRIGGERS1,
                                     &tp->INTERRUPT_TRIGGERS2, &tp->INTERRUPT_TRIGGERS3,
                                     &tp->INTERRUPT_TRIGGERS4, &tp->INTERRUPT_TRIGGERS5,
                                     &tp->INTERRUPT_TRIGGERS6};
    // With triggers 0 and 1 on, the text is "STMPE610_IE_TOUCH_DET or STMPE610_IE_FIFO_TH". With
    // none on, "0" is written so that the call still has its first argument.
    std::string sources;
    for (std::size_t i = 0; i < std::size(Sources); ++i)
      if (settings.SettingToBool("INTERRUPT_TRIGGERS" + to_string(i), *triggers[i]))
        sources += (sources.empty() ? "" : " or ") + std::string(Sources[i]);
    AddStatement(lines, "STMPE610_EnableInterrupt(" + (sources.empty() ? std::string("0") : sources) +
                            ", STMPE610_ENABLE)");
    AddStatement(lines,
                 "STMPE610_ConfigureInterrupt(" +
                     settings.Translate(translations::STMPE610InterruptPolarity, tp->INTERRUPT_POLARITY) +
                     " or " + settings.Translate(translations::STMPE610InterruptType, tp->INTERRUPT_TYPE) +
                     " or STMPE610_INT_ENABLE_ALL)");
  } else {
    AddStatement(lines, "STMPE610_ConfigureInterrupt(STMPE610_INT_STOP_ALL)");
  }
  AddStatement(lines,
               "STMPE610_SetADC(" +
                   settings.Translate(translations::STMPE610ADCSampleTime, tp->ADC_SAMPLE_TIME) + " or " +
                   settings.Translate(translations::STMPE610ADCResolution, tp->ADC_RESOLUTION) + " or " +
                   settings.Translate(translations::STMPE610ADCVoltRef, tp->ADC_VOLT_REF) + ")");
  // Two statements on one line; AddStatement supplies only the last semicolon.
  AddStatement(lines, "Delay_10ms(); Delay_10ms()");
  AddStatement(lines, "STMPE610_SetADCClock(" +
                          settings.Translate(translations::STMPE610ADCClock, tp->ADC_CLOCK) + ")");
  AddStatement(lines,
               "STMPE610_AlternateFunction(STMPE610_GPIO_PIN4 or STMPE610_GPIO_PIN5 or "
               "STMPE610_GPIO_PIN6 or STMPE610_GPIO_PIN7, STMPE610_DISABLE)");
  AddStatement(lines,
               "STMPE610_ConfigureTSC(" +
                   settings.Translate(translations::STMPE610AverageSample, tp->AVERAGE_SAMPLE_CTRL) + ", " +
                   settings.Translate(translations::STMPE610TouchDetectDelay, tp->TOUCH_DETECT_DELAY) + ", " +
                   settings.Translate(translations::STMPE610TPSettlingTime, tp->TP_SETTLING_TIME) + ")");
  AddStatement(lines, "STMPE610_SetFIFOThreshold(" + tp->FIFO_THRESHOLD_SIZE + ")");
  AddStatement(lines, "STMPE610_ResetFIFO()");
  AddStatement(
      lines, "STMPE610_TSIDrive(" + settings.Translate(translations::STMPE610TPIDrive, tp->TP_IDRIVE) + ")");
  AddStatement(lines, "STMPE610_TSControl(" +
                          settings.Translate(translations::STMPE610TrackingIndex, tp->TRACKING_INDEX) +
                          " or STMPE610_TSC_CTRL_ACQU_XYZ or STMPE610_TSC_CTRL_ENABLE)");
  AddStatement(lines, "STMPE610_ZDataFraction(STMPE610_FRACP4_WHOLP4)");
  AddStatement(lines, "STMPE610_SetTouchPressureThreshold(" + tp->TP_THRESHOLD + ")");
  // Pending interrupts are cleared before the control register is written, so none from the set-up
  // itself is left over.
  AddStatement(lines, "STMPE610_ClearInterrupts()");
  AddStatement(lines, "STMPE610_WriteReg(STMPE610_INT_CTRL_REG, 0x01)");
  AddStatement(lines, "Result := STMPE610_OK");
  lines.Add("end;");
  lines.Add("");
}

void AddFT5XX6Config(const TCodeGeneratorBase& generator, TStringList& lines) {
  const auto* ft5x = Controller<TQnTPController_FT5X>(generator);
  if (ft5x == nullptr) return;
  // The degrees arrive as text, and text that is not a number counts as 0. A rotation of 180
  // degrees is written as 2.
  const int32_t rotation = GetFT5XRotationCode(StrToIntDef(RotationToDegrees(ft5x->Rotation), 0));
  lines.Add("");
  lines.Add(RoutineHeader(generator, "FT5XX6_Config"));
  lines.Add("begin");
  lines.Add("  FT5XX6_SetI2CAddress(" + ft5x->I2C_ADDR + ");");
  lines.Add("  if (FT5XX6_IsOperational() <> FT5XX6_OK) then");
  lines.Add("  begin");
  lines.Add("    Result :=  FT5XX6_FAILURE;");
  lines.Add("    Exit;");
  lines.Add("  end;");
  lines.Add("  FT5XX6_SetDefaultMode();");
  // The controller's Name becomes part of a library constant, so it must be spelled as the library
  // spells it.
  lines.Add("  FT5XX6_SetController(_TC_" + ft5x->Name + ");");
  lines.Add("  FT5XX6_SetSizeAndRotation(" + to_string(generator.DisplayWidth()) + "," +
            to_string(generator.DisplayHeight()) + "," + to_string(rotation) + ");");
  lines.Add("Result := FT5XX6_OK;");
  lines.Add("end;");
}

void AddControllerCalibrate(const TCodeGeneratorBase& generator, TStringList& lines) {
  TCalibrationWriter out(generator, lines);
  const bool intern = generator.Board()->IsTIVA();
  // The corners are written with the library's size variables and not with numbers; the TIVA
  // library names them differently.
  const std::string wn = out.P + (intern ? "DisplayWidth" : "DISP_WIDTH");
  const std::string hn = out.P + (intern ? "DisplayHeight" : "DISP_HEIGHT");
  const int32_t w = generator.DisplayWidth();
  const int32_t h = generator.DisplayHeight();
  // Keeps the two caption lines on narrow panels: a width of 240 gives x positions 5 and 15, while
  // 128 would give -51 and -41, so both become 0.
  const auto atLeast0 = [](int32_t v) { return to_string(v < 0 ? 0 : v); };
  AddCalibrateHeader(lines);
  out.Call("Fill_Screen(CL_BLACK" + out.S + ")");
  out.Font(out.P, "CL_WHITE");
  out.Text("Touch points on the screen as they", atLeast0((w - 230) / 2), atLeast0(h / 2 - 15));
  out.Text("appear to calibrate touchscreen.", atLeast0((w - 210) / 2), atLeast0(h / 2 + 15));
  // The two controllers go round the screen in opposite directions.
  const TCorner stmpe610[] = {{"0", "0", "STMPE610_FIRST_CORNER"},
                              {"0", hn + "-1", "STMPE610_SECOND_CORNER"},
                              {wn + "-1", hn + "-1", "STMPE610_THIRD_CORNER"},
                              {wn + "-1", "0", "STMPE610_FOURTH_CORNER"}};
  const TCorner tsc2006[] = {{"0", "0", "_TSC2006_DISP_0_0"},
                             {wn + "-1", "0", "_TSC2006_DISP_XMAX_0"},
                             {wn + "-1", hn + "-1", "_TSC2006_DISP_XMAX_YMAX"},
                             {"0", hn + "-1", "_TSC2006_DISP_0_YMAX"}};
  // Any controller but the STMPE610 takes the TSC2006 round. Both arrays have the four rows that
  // the loop below reads.
  const TCorner* corners = generator.Board()->IsSTMPE610() ? stmpe610 : tsc2006;
  for (int i = 0; i < 4; ++i) AddCornerStep(out, generator, corners[i], i == 3);
  AddCalibrateFooter(lines);
}

// Calibrates with two opposite corners only, one for the minimum and one for the maximum. Each
// step shows a mark in white, calibrates and waits half a second. The first mark is then redrawn
// in black to erase it.
void AddResistiveCalibrate(const TCodeGeneratorBase& generator, TStringList& lines) {
  TCalibrationWriter out(generator, lines);
  const TBoard& board = *generator.Board();
  const int32_t w = generator.DisplayWidth();
  const int32_t h = generator.DisplayHeight();
  const bool rotated = board.RotatedCalibration;
  // A square panel counts as landscape.
  const bool landscape = w >= h;
  const std::string font = "TFT" + out.S + "_";
  constexpr std::string_view Instruction = "Touch selected corners for calibration";
  TArrow first{};
  TArrow second{};
  // The instruction stands at the left edge, half-way down, on a portrait panel.
  const bool textAtLeft = !landscape;
  const std::string textX = textAtLeft ? "1" : "50";
  // On a portrait panel of 240 by 320 the text stands at 160, or at 120 when the calibration is
  // rotated, as the width is then halved.
  const std::string textY = !textAtLeft ? "80" : to_string((rotated ? w : h) / 2);
  // The four cases differ in the corners they mark. Rotated landscape goes from bottom right to
  // top left, rotated portrait from bottom left to top right, plain landscape from top right to
  // bottom left, and plain portrait from bottom right to top left. On 320 by 240 the first case's
  // strokes all end at 319, 239.
  if (rotated && landscape) {
    first = {{{w - 5, h - 1, w - 1, h - 1}, {w - 11, h - 11, w - 1, h - 1}, {w - 1, h - 6, w - 1, h - 1}},
             "first here",
             w - 110,
             h - 20,
             false};
    second = {{{0, 0, 5, 0}, {0, 0, 0, 5}, {0, 0, 10, 10}}, "now here ", 20, 5, true};
  } else if (rotated) {
    first = {{{0, h - 1, 5, h - 1}, {0, h - 1, 0, h - 6}, {0, h - 1, 10, h - 11}},
             "first here",
             20,
             h - 30,
             false};
    second = {
        {{w - 1, 0, w - 6, 0}, {w - 1, 0, w - 1, 5}, {w - 1, 0, w - 11, 10}}, "now here ", h / 2, 15, true};
  } else if (landscape) {
    first = {{{w - 5, 1, w - 1, 1}, {w - 10, 10, w - 1, 1}, {w - 1, 5, w - 1, 1}},
             "first here",
             w - 90,
             20,
             false};
    second = {
        {{0, h - 1, 0, h - 5}, {0, h - 1, 5, h - 1}, {0, h - 1, 10, h - 10}}, "now here ", 15, h - 40, false};
  } else {
    first = {{{w - 11, h - 11, w - 1, h - 1}, {w - 7, h - 1, w - 1, h - 1}, {w - 1, h - 7, w - 1, h - 1}},
             "first here",
             h / 2,
             h - 30,
             false};
    second = {{{0, 0, 10, 10}, {0, 0, 6, 0}, {0, 0, 0, 6}}, "now here", 20, 5, false};
  }
  // Says which end the first mark calibrates; the second call takes the opposite one, so minimum
  // and maximum are both done once.
  const bool maxFirst = board.CalibrateMaxFirst;
  AddCalibrateHeader(lines);
  out.Pen("CL_WHITE");
  out.Font(font, "CL_WHITE");
  out.Text(Instruction, textX, textY);
  AddArrow(out, first);
  out.Empty();
  AddCalibrateCall(lines, maxFirst, 22);
  out.Plain("Delay_ms(500)");
  out.Empty();
  // Pen and font both turn black because the mark has strokes and a caption. They must turn white
  // again before the second mark.
  out.Pen("CL_BLACK");
  out.Font(font, "CL_BLACK");
  AddArrow(out, first);
  out.Empty();
  out.Pen("CL_WHITE");
  out.Font(font, "CL_WHITE");
  AddArrow(out, second);
  out.Empty();
  AddCalibrateCall(lines, !maxFirst, maxFirst ? 22 : 23);
  // The second mark and the instruction stay on the screen; Start_TP fills the screen right after
  // Calibrate returns.
  out.Plain("Delay_ms(500)");
  AddCalibrateFooter(lines);
}

// The written order matters: microcontroller and external memory come first, then the display, the
// touch controller and its calibration, and the objects and first screen last.
void AddStartTP(const TCodeGeneratorBase& generator, TStringList& lines) {
  const TBoard& board = *generator.Board();
  const TProjectVistel& project = *generator.Project();
  const std::string& p = generator.Names().DisplayPrefix;
  const bool stmpe610 = board.IsSTMPE610();
  const bool ft5x = board.IsFT5XTouchController();
  lines.Add("");
  lines.Add("procedure Start_TP();");
  // The record is needed only for preset constants, so it is declared only when the lines that
  // fill it are written.
  if (stmpe610 && board.CalibrationPreset) lines.Add("var TPConstsStruct : TTPConstants;");
  lines.Add("  begin");
  if (board.McuInit.Count() > 0) {
    AddStatement(lines, "Init_MCU()");
    lines.Add("");
  }
  // Comes before InitializeTouchPanel, which hands TFT_Get_Data to the display library when
  // resources are in a binary file.
  if (project.UsesBinaryResources() && board.ExtMem.INIT.Count() > 0) {
    AddStatement(lines, "Init_Ext_Mem()");
    lines.Add("");
  }
  AddStatement(lines, "InitializeTouchPanel()");
  if (project.TouchPanelEnabled) {
    if (stmpe610 || ft5x) {
      const std::string x = stmpe610 ? "STMPE610" : "FT5XX6";
      // Success runs an empty block; on failure the program stays in the endless loop and draws
      // nothing.
      lines.Add("    if (" + x + "_Config() = " + x + "_OK) then");
      lines.Add("      begin");
      lines.Add("      end");
      lines.Add("    else");
      lines.Add("      while (TRUE) do ;");
      lines.Add("");
    }
    lines.Add("");
    if (!board.CalibrationPreset) {
      // FT5X panels skip this because AddInitializeTouchPanel writes no Calibrate for them.
      if (!ft5x) {
        AddStatement(lines, "Delay_ms(1000)");
        AddStatement(lines, p + "Fill_Screen(0)");
        AddStatement(lines, "Calibrate()");
        AddStatement(lines, p + "Fill_Screen(0)");
        lines.Add("");
      }
    } else {
      lines.Add("    // You can get calibration constants using touch panel calibration example");
      const TQnTPController* tp = board.TouchController;
      // FT5X boards match none of the three branches, so with a preset they get only the comment
      // line.
      if (board.IsDefaultTouchController()) {
        lines.Add("    TP_TFT_Set_Calibration_Consts(" + to_string(tp->XMin) + ", " + to_string(tp->XMax) +
                  ", " + to_string(tp->YMin) + ", " + to_string(tp->YMax) +
                  ");    // Set calibration constants");
      } else if (const auto* stmpe = Controller<TQnTPController_STMPE610>(generator)) {
        AddStatement(lines, "TPConstsStruct.X_Min := " + stmpe->XMIN);
        AddStatement(lines, "TPConstsStruct.X_Max := " + stmpe->XMAX);
        AddStatement(lines, "TPConstsStruct.Y_Min := " + stmpe->YMIN);
        AddStatement(lines, "TPConstsStruct.Y_Max := " + stmpe->YMAX);
        // In landscape the setting is copied as text. In portrait it moves on three steps modulo
        // 4: 0 becomes 3 and 1 becomes 0. Text that is not a number counts as 0 there.
        const std::string rotate = generator.DisplayWidth() >= generator.DisplayHeight()
                                       ? stmpe->ROTATION
                                       : to_string((StrToIntDef(stmpe->ROTATION, 0) + 3) % 4);
        AddStatement(lines, "TPConstsStruct.Rotate := " + rotate);
        AddStatement(lines, "STMPE610_SetCalibrationConsts(@TPConstsStruct)");
      } else if (const auto* tsc = Controller<TQnTPController_TSC2006>(generator)) {
        AddStatement(lines, "TSC2006_SetCalibrationConsts(" + tsc->X_MIN + ", " + tsc->X_MAX + ", " +
                                tsc->Y_MIN + ", " + tsc->Y_MAX + ")");
      }
      lines.Add("");
    }
  }
  lines.Add("    InitializeObjects();");
  for (const TQnScreen* screen : generator.Screens()) {
    // Null entries are skipped, and only a screen marked as start screen is drawn.
    if (screen == nullptr || !screen->QnDiagram()->StartScreen) continue;
    const std::string name = screen->QnDiagram()->GetName();
    // The display size is set before DrawScreen is called. Const screens are then passed by their
    // ID and others by address.
    lines.Add("    display_width := " + name + ".Width;");
    lines.Add("    display_height := " + name + ".Height;");
    lines.Add(generator.HasConstScreens()
                  ? "    DrawScreen(" + to_string(generator.GetScreenID(screen)) + ");"
                  : "    DrawScreen(@" + name + ");");
  }
  lines.Add("  end;");
  lines.Add("");
  // Ends the Pascal unit, so nothing may be added to the list after this call.
  lines.Add("end.");
}

// Leaves the list untouched, without even the blank line, when touch is off or there is no
// controller code to copy.
void AddTouchAdcInitCode(const TCodeGeneratorBase& generator, TStringList& lines) {
  const TBoard* board = generator.Board();
  if (!generator.TouchPanelEnabled() || board == nullptr || board->TouchController == nullptr ||
      board->TouchController->AdcInitCode.Count() == 0)
    return;
  lines.Add("");
  lines.AddStrings(board->TouchController->AdcInitCode);
}

// Does nothing when the resources stay in code. Otherwise one line in any of the three lists is
// enough to pass; which routines they define is not examined.
void CheckExternMemoryCode(TCodeGeneratorBase& generator) {
  const TBoard* board = generator.Board();
  if (board == nullptr || !generator.Project()->UsesBinaryResources()) return;
  const TExtMem& memory = board->ExtMem;
  if (memory.DECL.Count() > 0 || memory.INIT.Count() > 0 || memory.READ.Count() > 0) return;
  generator.Report().AddError("The board " + board->Name +
                              " has no EXT_MEM code (DECL, INIT, READ), which a project "
                              "keeping its resources in a binary file needs: it defines Init_Ext_Mem and "
                              "TFT_Get_Data. Keep the resources in code or add the board's EXT_MEM code.");
}

}  // namespace vel::designer
