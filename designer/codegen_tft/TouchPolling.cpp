/*
 * Writes the Pascal text that polls the touch panel and starts the display and panel up, choosing
 * the lines by the board's touch and display controllers. The written Check_TP turns panel
 * readings into calls of the Process_TP routines, with PenDown as its memory between polls. The
 * set-up section writes helper routines first and InitializeTouchPanel after them, since its body
 * calls them. Two checks on the board's custom display routines complete it: one copies their
 * code, the other reports those that are undefined.
 */
#include "designer/codegen_tft/TouchPolling.h"

#include <string>
#include <string_view>

#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/codegen/SourceTexts.h"
#include "designer/codegen_tft/TouchSetup.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/hardware/TPController.h"
#include "designer/project/ProjectVistel.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// Each of these reads returns 0 when it has a position. FT5X panels do not come through here:
// AddCheckTP writes their read itself.
std::string PositionRead(const TBoard& board) {
  if (board.IsSTMPE610()) return "        if (STMPE610_GetLastCoordinates(@Xcoord, @Ycoord) = 0) then";
  if (board.IsTSC2006()) return "        if (TSC2006_GetCoordinates(@Xcoord, @Ycoord) = 0) then";
  return "        if (TP_TFT_Get_Coordinates(@Xcoord, @Ycoord) = 0) then";
}

// The board's lines define the routine: a procedure or function of that name.
bool DefinesRoutine(const TBoard& board, std::string_view name) {
  // Both sides are compared in lower case because Pascal names ignore case.
  const std::string wanted = LowerCase(name);
  for (const TStringList* code : {&board.AdditionalCode, &board.SetIndex, &board.WriteCommand, &board.WriteData})
    for (int i = 0; i < code->Count(); ++i) {
      const std::string line = LowerCase((*code)[i]);
      for (std::string_view keyword : {"procedure ", "function "}) {
        const std::size_t at = line.find(keyword);
        if (at == std::string::npos) continue;
        const std::string rest = Trim(line.substr(at + keyword.size()));
        // The character after the name must end it: "procedure Write_Data(" defines Write_Data,
        // while "procedure Write_Data_Bus(" does not, as an underscore follows.
        if (rest.starts_with(wanted) &&
            (rest.size() == wanted.size() || rest[wanted.size()] == '(' || rest[wanted.size()] == ';' ||
             rest[wanted.size()] == ' '))
          return true;
      }
    }
  return false;
}

}  // namespace

void AddCheckTP(TStringList& lines, const TCodeGeneratorBase& generator) {
  const TBoard& board = *generator.Board();
  const std::string& tp = generator.Names().TouchPrefix;
  // The gesture is read only where Process_TP_Gesture exists.
  const bool gestures = board.IsFT5XTouchController() && generator.ControllerGestures().Count() > 0;
  lines.Add("procedure Check_TP();");
  if (gestures) lines.Add("  var gestureid: byte;");
  lines.Add("  begin");
  lines.Add("    if (" + tp + (board.IsDefaultTouchController() ? "Press_Detect" : "PressDetect") + "()) then");
  lines.Add("      begin");
  if (board.IsFT5XTouchController()) {
    if (gestures)
      AddLines(lines, {"         gestureid := FT5XX6_GetGesture();", "         if (gestureid <> 0) then",
                       "            Process_TP_Gesture(gestureid);"});
    lines.Add("         if (FT5XX6_GetCoordinates(@Xcoord, @Ycoord) = 0) then");
  } else {
    lines.Add(PositionRead(board));
  }
  // Press fires on each poll with a position, down only on the first one, when PenDown is still 0.
  // The panel is not read after the release, so up gets the last coordinates stored in Xcoord and
  // Ycoord.
  AddLines(lines, {"            // After a PRESS is detected read X-Y and convert it to Display dimensions space",
                   "          begin", "            Process_TP_Press(Xcoord, Ycoord);", "            if PenDown = 0 then",
                   "              begin", "                PenDown := 1;", "                Process_TP_Down(Xcoord, Ycoord);",
                   "              end;", "          end;", "      end", "    else if PenDown = 1 then", "      begin",
                   "        PenDown := 0;", "        Process_TP_Up(Xcoord, Ycoord);", "      end;", "  end;"});
}

void AddCustomTftRoutines(TStringList& lines, const TCodeGeneratorBase& generator) {
  const TBoard& board = *generator.Board();
  if (!board.CustomTftRoutines) return;
  // ADDITIONAL_CODE goes first, so the three routines after it can use what it declares.
  for (const TStringList* code : {&board.AdditionalCode, &board.SetIndex, &board.WriteCommand, &board.WriteData}) {
    lines.Add("");
    lines.AddStrings(*code);
  }
  lines.Add("");
}

void CheckCustomTftRoutines(TCodeGeneratorBase& generator) {
  const TBoard* board = generator.Board();
  if (board == nullptr || !board->CustomTftRoutines) return;
  std::string missing;
  // Collects all the gaps before reporting, so one error can read "Set_Index, Write_Data".
  for (std::string_view name : {"Set_Index", "Write_Command", "Write_Data"})
    if (!DefinesRoutine(*board, name)) missing += (missing.empty() ? "" : ", ") + std::string(name);
  if (missing.empty()) return;
  generator.Report().AddError("The board " + board->Name +
                              " sets CUSTOM_TFT_ROUTINES but its code (ADDITIONAL_CODE, SET_INDEX, "
                              "WRITE_COMMAND, WRITE_DATA) does not define " +
                              missing + ", which the display library is handed.");
}

void AddInitializeTouchPanel(TStringList& lines, const TCodeGeneratorBase& generator, TBoardSettings& settings) {
  const TBoard& board = *generator.Board();
  const std::string& p = generator.Names().DisplayPrefix;
  const bool touch = generator.TouchPanelEnabled();
  const bool resistive = board.IsDefaultTouchController();
  const std::string size = std::to_string(generator.DisplayWidth()) + ", " + std::to_string(generator.DisplayHeight());
  lines.Add("");
  AddCustomTftRoutines(lines, generator);
  if (resistive) AddTouchAdcInitCode(generator, lines);
  generator.AddExternMemoryRead(&lines);
  AddTFTInternConfig(generator, settings, lines);
  if (touch && board.IsTSC2006()) AddTSC2006Config(generator, settings, lines);
  AddLines(lines, {"procedure InitializeTouchPanel(); // static", "  begin"});
  if (touch && resistive) lines.Add("    Init_ADC();");
  if (generator.IsTft16BitOnDsPicOrPic32() && !board.DBC) lines.Add("    TFT_DataPort_Direction := 0;");
  if (board.CustomTftRoutines) lines.Add("    " + p + "Set_Active(@Set_Index, @Write_Command, @Write_Data);");
  // The branches name the start-up routine: HX8347D uses the plain TFT_Init, TIVA the
  // TFTIntern_Config written above, and other boards a routine named after their display
  // controller.
  if (board.IsHX8347D())
    lines.Add("    TFT_Init(" + size + ");");
  else if (board.IsTIVA())
    lines.Add("    TFTIntern_Config();");
  else
    lines.Add("    TFT_Init_" + board.DisplayController->Name + "(" + size + ");");
  if (board.DBC) lines.Add("    " + p + "Set_DBC_SSD1963(255);");
  if (touch && board.IsTSC2006()) lines.Add("    TSC2006_Config();");
  if (generator.Project()->UsesBinaryResources()) lines.Add("    " + p + "Set_Ext_Buffer(@TFT_Get_Data);");
  lines.Add("");
  if (touch && !board.IsSTMPE610() && !board.IsTSC2006() && !board.IsFT5XTouchController()) {
    const TQnTPController& tp = *board.TouchController;
    lines.Add("    TP_TFT_Init(" + size + ", " + std::to_string(tp.ReadXChannel) + ", " +
              std::to_string(tp.ReadYChannel) + ");" + std::string(34, ' ') + "// Initialize touch panel");
    lines.Add("    TP_TFT_Set_ADC_Threshold(ADC_THRESHOLD);" + std::string(28, ' ') +
              "// Set touch panel ADC threshold");
  }
  // PenDown starts at 0, so the first touch counts as a new press and no release is dispatched
  // before it.
  AddLines(lines, {"", "    PenDown := 0;", "    PressedObject := 0;", "    PressedObjectType := -1;", "  end;", ""});
  // AddStartTP writes the call to Calibrate under matching conditions: touch enabled, no preset,
  // not an FT5X panel. Change both together, or the call and the routine no longer go in pairs.
  if (!board.CalibrationPreset && touch && !board.IsFT5XTouchController()) {
    if (resistive)
      AddResistiveCalibrate(generator, lines);
    else
      AddControllerCalibrate(generator, lines);
  }
}

}  // namespace vel::designer
