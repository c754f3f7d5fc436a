/*
 * Generates the Pascal routines that select and draw a whole screen. With const screens,
 * DrawScreen takes an ID and first has SetCurrentQnScreenByIndex copy the matching record into
 * CurrentQnScreen; otherwise it takes a pointer and keeps it in CurrentScreen. The rest of the
 * generated code reads the screen through the prefix from ScreenAccessPrefix, so it is the same
 * for both cases. It adapts the display to the screen's size, fills the background and then draws
 * the objects by merging the per-kind lists on their Order.
 */
#include "designer/codegen_tft/ScreenDrawing.h"

#include <string_view>

#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/codegen_tft/DriverKinds.h"
#include "designer/codegen/SourceTexts.h"
#include "designer/codegen_tft/TFTRecordTypes.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/hardware/TPController.h"
#include "designer/project/ProjectVistel.h"

namespace vel::designer {

namespace {

constexpr std::string_view CopyIndent = "      ";

void AddCopyLine(TStringList& lines, const std::string& target, const std::string& source) {
  lines.Add(std::string(CopyIndent) + "CurrentQnScreen." + target + ":=  " + source + ";");
}

// The statements that copy one screen of CScreens or DScreens into CurrentQnScreen.
void AddScreenRecordCopy(TStringList& lines, const TCodeGeneratorBase& generator, bool isConst) {
  const std::string source = std::string(isConst ? "CScreens" : "DScreens") + "[aScreenID]^.";
  // The top bit marks a const screen and is no part of the index: 0x8002 xor 0x8000 gives 2, the
  // entry CScreens[2]. This must precede the copies, which index with aScreenID.
  if (isConst) lines.Add(std::string(CopyIndent) + "aScreenID := aScreenID xor 0x8000;");
  for (std::string_view field : {"Color", "Width", "Height", "ObjectsCount"})
    AddCopyLine(lines, PadRight(field, 13), source + std::string(field));
  // Only the kinds of this sort of screen have fields in its source record. Fields of other kinds
  // keep the zeros that the memset left in CurrentQnScreen.
  const TObjTypesSet kinds = isConst ? generator.UsedConstObjTypes() : generator.UsedDynamicObjTypes();
  for (const TDriverKind& kind : DriverKinds) {
    if (!kinds.Contains(kind.Type)) continue;
    const std::string list(TftListName(kind.Type));
    AddCopyLine(lines, list + "Count   ", source + list + "Count");
    AddCopyLine(lines, list + "        ", source + list);
  }
  // The record carries the gesture handlers of the screen it copies.
  const TStringList& gestures = generator.ControllerGestures();
  for (int i = 0; i < gestures.Count(); ++i)
    AddCopyLine(lines, gestures[i] + "Ptr ", source + gestures[i] + "Ptr");
}

// The backlight pin has a direction register.
bool HasBacklightDirection(const TBoard& board) {
  // For the listed architectures the answer depends on the display, for the others it is yes.
  // DrawScreen's variables and the saving and restoring of the register all rely on this one
  // answer, so they agree on whether save_bled_direction exists.
  switch (board.Architecture) {
    case TArchitecture::_arARM_ST:
    case TArchitecture::_arARM_CEC:
    case TArchitecture::_arARM_NXP:
    case TArchitecture::_arFT90x:
      return board.IsEveDisplay();
    default:
      return true;
  }
}

// The backlight direction that makes the pin an output.
std::string_view BacklightOutput(const TBoard& board) {
  return board.Architecture == TArchitecture::_arAVR || board.Architecture == TArchitecture::_arARM ? "1" : "0";
}

void AddRotation(TStringList& lines, const std::string& s) {
  // A narrower screen moves the rotation one step on, any other one step back, with wrapping at
  // both ends. Going from width 320 to 240 at rotation 270 gives 0; returning from 240 to 320 at
  // rotation 0 gives 270 again.
  AddLines(lines, {"      rotation := TFTIntern_GetDisplayRotation();",
                    "      if (display_width > " + s + "Width) then", "        begin",
                    "          if (rotation = _TFT_INTERN_ROTATE_270) then",
                    "            rotation := _TFT_INTERN_ROTATE_0", "          else", "            Inc(rotation);",
                    "        end", "      else", "        begin",
                    "          if (rotation = _TFT_INTERN_ROTATE_0) then",
                    "            rotation := _TFT_INTERN_ROTATE_270", "          else",
                    "            Dec(rotation);", "        end;",
                    "        TFTIntern_SetDisplayRotation(rotation);"});
}

// The controller initialised again with the screen's size while the backlight is off.
void AddReinitialisation(TStringList& lines, const TCodeGeneratorBase& generator, const std::string& s) {
  const TBoard& board = *generator.Board();
  const std::string& p = generator.Names().DisplayPrefix;
  const bool direction = HasBacklightDirection(board);
  // The pin's state is saved before it is changed; AddDisplayFit writes the lines that restore it
  // after the new background is filled.
  lines.Add("        save_bled := " + p + "BLED;");
  if (direction) {
    lines.Add("        save_bled_direction := " + p + "BLED_Direction;");
    lines.Add("        " + p + "BLED_Direction := " + std::string(BacklightOutput(board)) + ";");
  }
  lines.Add("        " + p + "BLED           := 0;");
  if (board.CustomTftRoutines) lines.Add("        " + p + "Set_Active(@Set_Index, @Write_Command, @Write_Data);");
  const std::string size = "(" + s + "Width, " + s + "Height);";
  // The HX8347D routine has no chip name in it; for other displays the controller's name completes
  // the routine's name.
  lines.Add(board.IsHX8347D() ? "        TFT_Init" + size
                              : "        TFT_Init_" + board.DisplayController->Name + size);
}

void AddTouchPanelSize(TStringList& lines, const TCodeGeneratorBase& generator, const std::string& s) {
  const TBoard& board = *generator.Board();
  const std::string size = "(" + s + "Width, " + s + "Height);";
  // At most one controller is told the size here. The default touch panel gets it through
  // TP_TFT_Init in AddDisplayFit.
  if (board.IsFT5XTouchController())
    lines.Add("        FT5XX6_SetSize" + size);
  else if (board.IsSTMPE610())
    lines.Add("        STMPE610_SetSize" + size);
  else if (board.IsTSC2006())
    lines.Add("        TSC2006_SetDisplaySize" + size);
}

void AddDisplayFit(TStringList& lines, const TCodeGeneratorBase& generator, const std::string& s) {
  const TBoard& board = *generator.Board();
  const std::string& p = generator.Names().DisplayPrefix;
  const bool touch = generator.TouchPanelEnabled();
  // The costly setup runs only when the new size differs from the current one. With equal sizes
  // the generated code just fills the background.
  lines.Add("    if (display_width <> " + s + "Width) or (display_height <> " + s + "Height) then");
  lines.Add("      begin");
  if (board.IsTIVA())
    AddRotation(lines, s);
  else
    AddReinitialisation(lines, generator, s);
  if (touch) AddTouchPanelSize(lines, generator, s);
  // Follows the initialisation so that the external data callback is set on the controller in its
  // new state.
  if (generator.Project()->UsesBinaryResources()) lines.Add("        " + p + "Set_Ext_Buffer(@TFT_Get_Data);");
  if (touch && board.IsDefaultTouchController()) {
    const TQnTPController& tp = *board.TouchController;
    lines.Add("        TP_TFT_Init(" + s + "Width, " + s + "Height, " + std::to_string(tp.ReadXChannel) + ", " +
              std::to_string(tp.ReadYChannel) + ");" + std::string(34, ' ') + "// Initialize touch panel");
    lines.Add("        TP_TFT_Set_ADC_Threshold(ADC_THRESHOLD);" + std::string(30, ' ') +
              "// Set touch panel ADC threshold");
  }
  lines.Add("        " + p + "Fill_Screen(" + s + "Color);");
  if (board.DBC) lines.Add("        " + p + "Set_DBC_SSD1963(255);");
  // The new size is stored after the rotation code, which still compares against the old
  // display_width. The next DrawScreen compares with these values.
  lines.Add("        display_width := " + s + "Width;");
  lines.Add("        display_height := " + s + "Height;");
  // Counterpart of the saving in AddReinitialisation, which TIVA boards do not go through.
  if (!board.IsTIVA()) {
    lines.Add("        " + p + "BLED           := save_bled;");
    if (HasBacklightDirection(board)) lines.Add("        " + p + "BLED_Direction := save_bled_direction;");
  }
  // No semicolon here, because in Pascal it would end the if statement before its else.
  lines.Add("    end");
  lines.Add("    else");
  lines.Add("      " + p + "Fill_Screen(" + s + "Color);");
  lines.Add("");
  lines.Add("");
}

void AddDrawScreenKindBlock(TStringList& lines, const TDriverKind& kind, const std::string& s) {
  const std::string stem(kind.Stem);
  const std::string local = "local_" + stem;
  // One step of the merge: the next undrawn object of this kind is drawn only if its Order is due.
  // The bound is tested first so that the getter is not called past the end of the list. Objects
  // within a kind must be in ascending Order, as the index waits at the first one that does not
  // match.
  lines.Add("      if (" + stem + "_idx < " + s + std::string(TftListName(kind.Type)) + "Count) then");
  lines.Add("        begin");
  lines.Add("          " + local + " := " + std::string(kind.Getter) + "(" + stem + "_idx);");
  lines.Add("          if (order = " + local + "^.Order) then");
  lines.Add("            begin");
  lines.Add("              Inc(" + stem + "_idx);");
  lines.Add("              Inc(order);");
  lines.Add("              " + std::string(kind.Draw) + "(" + local + ");");
  lines.Add("            end;");
  lines.Add("        end;");
  lines.Add("");
}

}  // namespace

std::string ScreenAccessPrefix(const TCodeGeneratorBase& generator) {
  return generator.HasConstScreens() ? "CurrentQnScreen." : "CurrentScreen^.";
}

void AddSetCurrentScreenByIndex(TStringList& lines, const TCodeGeneratorBase& generator) {
  lines.Add("");
  lines.Add("procedure SetCurrentQnScreenByIndex(aScreenID : word);");
  lines.Add("begin");
  // Clears gesture pointers and kind fields of the previous screen that the copy below may not
  // overwrite.
  lines.Add("  memset(@CurrentQnScreen, 0, sizeof(CurrentQnScreen));");
  lines.Add("  if (aScreenID and 0x8000) then");
  lines.Add("    begin");
  AddScreenRecordCopy(lines, generator, true);
  // Without dynamic screens there is no DScreens table to read, so the else branch is left out and
  // an ID without the top bit leaves the record zeroed.
  if (generator.HasDynamicScreens()) {
    lines.Add("    end");
    lines.Add("  else");
    lines.Add("    begin");
    AddScreenRecordCopy(lines, generator, false);
  }
  lines.Add("    end;");
  lines.Add("end;");
}

void AddDrawScreen(TStringList& lines, const TCodeGeneratorBase& generator) {
  const TBoard& board = *generator.Board();
  const std::string s = ScreenAccessPrefix(generator);
  const TObjTypesSet used = generator.UsedObjTypes();
  lines.Add("");
  lines.Add(generator.HasConstScreens() ? "procedure DrawScreen(aScreenID : word);"
                                        : "procedure DrawScreen(aScreen : ^TScreen);");
  lines.Add("var order : word;");
  if (board.IsTIVA()) lines.Add("var rotation : byte;");
  // An index and a local pointer for each used kind. The same test guards the zeroing and the
  // drawing blocks below, so they name only variables declared here.
  for (const TDriverKind& kind : DriverKinds) {
    if (!used.Contains(kind.Type)) continue;
    lines.Add("var " + std::string(kind.Stem) + "_idx : byte;");
    lines.Add("    local_" + std::string(kind.Stem) + " : ^" + std::string(ObjTypeToTypeName(kind.Type)) + ";");
  }
  if (!board.IsTIVA())
    lines.Add(HasBacklightDirection(board) ? "var save_bled, save_bled_direction : byte;" : "var save_bled: byte;");
  lines.Add("");
  lines.Add("  begin");
  lines.Add("    object_pressed := 0;");
  lines.Add("    order := 0;");
  for (const TDriverKind& kind : DriverKinds)
    if (used.Contains(kind.Type)) lines.Add("    " + std::string(kind.Stem) + "_idx := 0;");
  // The current screen has to be set before the display fit, whose lines already read its Width,
  // Height and Color.
  if (generator.HasConstScreens()) {
    lines.Add("    SetCurrentQnScreenByIndex(aScreenID);");
    lines.Add("    CurrentScreenID := aScreenID;");
  } else {
    lines.Add("    CurrentScreen := aScreen;");
  }
  lines.Add("");
  AddDisplayFit(lines, generator, s);
  // The order counter moves only when an object is drawn, so Order values must run from 0 without
  // gaps for the loop to end. With buttons at 0 and 2, a label at 1 and buttons tested first, the
  // first pass draws button 0 and label 1, the second draws button 2.
  lines.Add("    while (order < " + s + "ObjectsCount) do");
  lines.Add("      begin");
  // DrawLoopOrder sets only which kind is tested first in a pass; the sequence on the display
  // still comes from Order.
  for (TObjTypes type : DrawLoopOrder)
    if (used.Contains(type)) AddDrawScreenKindBlock(lines, DriverKind(type), s);
  lines.Add("    end;");
  lines.Add("end;");
}

}  // namespace vel::designer
