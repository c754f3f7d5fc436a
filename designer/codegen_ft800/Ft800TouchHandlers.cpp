// The driver's touch-panel handlers and the click effects of check boxes, radio buttons and
// toggles.
#include <string>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/Ft800TouchTypes.h"

namespace vel::designer {

namespace {

// Writes the Pascal handlers for the touch phases down, press, up and tag change, and the routine
// that applies the built-in click effects. In the generated code the handlers share TouchS: down
// fills its active object, press uses it, and up copies and clears it. AddScreenEventBlock writes
// the screen's own event, which comes before the object's event in each handler that has both.
// Apart from that helper, what is written depends on whether the touch panel is enabled, and for
// the click effects also on the object types in use.
std::string RedrawScreenLine(const TCodeGeneratorAbstract& generator) {
  return generator.HasConstScreens() ? "DrawScreen(CurrentScreenID);" : "DrawScreen(CurrentScreen);";
}

// The current screen's own event `event`; all but the tag change only when the screen sniffs the
// objects' events or no object is active.
void AddScreenEventBlock(TStringList& lines, const TCodeGeneratorAbstract& generator,
                         const std::string& event) {
  // A tag change belongs to the screen and not to an object, so it has no sniff test; the other
  // events are nested one level deeper because of that test.
  const bool tagChange = event == "OnTagChange";
  const std::string j = tagChange ? "" : "  ";
  const std::string screen = generator.HasConstScreens() ? "CurrentQnScreen" : "CurrentScreen^";
  lines.Add("  if (" + screen + ".Active) then");
  if (!tagChange)
    lines.Add("    if ((" + screen + ".SniffObjectEvents) or (TouchS.ActObjInfo.Obj = 0)) then");
  if (generator.HasConstScreens()) {
    // A static screen keeps its events as constant records, which ProcessCEvent takes, while
    // ProcessEvent takes those in RAM. The else binds to this innermost if, so an inactive screen
    // runs neither call.
    lines.Add(j + "    if (CurrentQnScreen.Static) then");
    lines.Add(j + "      ProcessCEvent(CurrentQnScreen." + event + ")");
    lines.Add(j + "    else");
    lines.Add(j + "      ProcessEvent(CurrentQnScreen." + event + ");");
  } else {
    lines.Add(j + "    ProcessEvent(CurrentScreen^." + event + ");");
  }
}

}  // namespace

// The generated search tries the tag first and falls back to coordinates when the tag is the
// default 255 or finds nothing. A tag of 0 skips both searches, so the touch then has no active
// object. The search must precede the screen event, whose condition reads ActObjInfo.Obj. The
// repaint comes before OnEvent, so the pressed look is drawn before the object's action runs.
void TCodeGeneratorFT800_Pascal::AddProcessTPDown(TStringList& lines) {
  if (!TouchPanelEnabled()) return;
  for (const char* line :
       {"", "procedure Process_TP_Down();", "begin", "  // Search for active object",
        "  if (TouchS.Tag) then        // objects must not have zero for tag value", "  begin",
        "    if (TouchS.Tag <> 255) then // can not search objects by default tag value",
        "      GetActiveObjectByTag(TouchS.Tag, @TouchS.ActObjInfo);",
        "    if (TouchS.ActObjInfo.Obj = 0) then // object not found by tag, search by coordinates",
        "      GetActiveObjectByXY(TouchS.X, TouchS.Y, @TouchS.ActObjInfo);", "  end;", "",
        "  // Screen Event"})
    lines.Add(line);
  AddScreenEventBlock(lines, *this, "OnDown");
  for (const char* line : {"", "  // Object Event", "  if (TouchS.ActObjInfo.Obj = 0) then", "    Exit;", "",
                           "  if (TouchS.ActObjInfo.Flags and VISTEL_INT_REPAINT_ON_DOWN) then"})
    lines.Add(line);
  lines.Add("    " + RedrawScreenLine(*this));
  for (const char* line : {"", "  OnEvent(@TouchS.ActObjInfo, VISTEL_EVT_DOWN);", "end;"}) lines.Add(line);
}

// Press does no search of its own: it keeps reporting to the object found on down, even when the
// finger has moved off it.
void TCodeGeneratorFT800_Pascal::AddProcessTPPress(TStringList& lines) {
  if (!TouchPanelEnabled()) return;
  for (const char* line : {"", "procedure Process_TP_Press();", "begin", "  // Screen Event"})
    lines.Add(line);
  AddScreenEventBlock(lines, *this, "OnPress");
  for (const char* line : {"", "  // Object Event", "  if (TouchS.ActObjInfo.Obj = 0) then", "    Exit;", "",
                           "  OnEvent(@TouchS.ActObjInfo, VISTEL_EVT_PRESS);", "end;"})
    lines.Add(line);
}

void TCodeGeneratorFT800_Pascal::AddProcessTPUp(TStringList& lines) {
  if (!TouchPanelEnabled()) return;
  for (const char* line : {"", "procedure Process_TP_Up();", "var isClick: byte;", "    actObj: TObjInfo;",
                           "begin", "  // Screen Event"})
    lines.Add(line);
  // The screen event has to be written before ActObjInfo is cleared, since its condition tests
  // whether an object is active.
  AddScreenEventBlock(lines, *this, "OnUp");
  // The handler goes on with the copy in actObj, so TouchS is already free of the old object when
  // the object's events run. The click test uses the last touched position, as ProcessVistelStack
  // stores new coordinates only after this handler returns.
  for (const char* line : {"", "  actObj := TouchS.ActObjInfo;", "  // Cler active object info",
                           "  memset(TBytePtr(@TouchS.ActObjInfo), 0, sizeof(TObjInfo));", "",
                           "  // Object Event", "  if (actObj.Obj = 0) then", "    Exit;", "",
                           "  isClick := IsInsideObject(@actObj, TouchS.X, TouchS.Y);", ""})
    lines.Add(line);
  // This is the same condition under which the routine itself is written, so the call cannot refer
  // to a missing procedure.
  if (UsesIntrinsicClickEffects(UsedObjTypes()))
    for (const char* line : {"  if (isClick) then", "    ProcessIntrinsicClickEffects(@actObj);", ""})
      lines.Add(line);
  // The flag is read from actObj after the click effects have run, so a changed Checked value is
  // shown by this repaint, and a toggle that cleared the flag is not painted again.
  lines.Add("  if (actObj.Flags and VISTEL_INT_REPAINT_ON_UP) then");
  lines.Add("    " + RedrawScreenLine(*this));
  // Up is sent wherever the finger was lifted; a click follows it only when that point was inside
  // the object.
  for (const char* line : {"", "  OnEvent(@actObj, VISTEL_EVT_UP);", "  if (isClick) then",
                           "    OnEvent(@actObj, VISTEL_EVT_CLICK);", "end;"})
    lines.Add(line);
}

void TCodeGeneratorFT800_Pascal::AddProcessTPTagChange(TStringList& lines) {
  if (!TouchPanelEnabled()) return;
  for (const char* line : {"", "procedure Process_TP_TagChange();", "begin", "  // Screen Event"})
    lines.Add(line);
  AddScreenEventBlock(lines, *this, "OnTagChange");
  lines.Add("end;");
}

// Writes a case branch only for the used types among check box, radio button and toggle, and
// nothing when none is used. At run time an object without the intrinsic click flag is left alone.
void TCodeGeneratorFT800_Pascal::AddProcessIntrinsicClickEffects(TStringList& lines) {
  if (!TouchPanelEnabled()) return;
  using enum TObjTypes;
  const TObjTypesSet used = UsedObjTypes();
  if (!UsesIntrinsicClickEffects(used)) return;
  lines.Add("");
  lines.Add("procedure ProcessIntrinsicClickEffects(AObjInfo: TObjInfoPtr); ");
  // Only the toggle branch needs these variables, for its animation loop.
  if (used.Contains(_otEveToggle))
    for (const char* line :
         {"var i: byte;", "    toggleStepVal: integer;", "const TOGGLE_STEP_CNT: byte = 15;"})
      lines.Add(line);
  for (const char* line : {"begin", "  if (AObjInfo^.Flags and VISTEL_INT_INTRINSIC_CLICK_EFF = 0) then",
                           "    Exit;", "", "  case (AObjInfo^.Type_) of"})
    lines.Add(line);
  if (used.Contains(_otCheckBox)) {
    const std::string k(ObjTypeToTypeName(_otCheckBox));
    lines.Add("    " + ObjTypeToConstName(_otCheckBox) + " :");
    lines.Add("    begin");
    // The xor with 1 flips Checked between 0 and 1, whereas the radio button below is set to 1 and
    // stays set on a second click.
    lines.Add("      " + k + "Ptr(AObjInfo^.Obj)^.Checked :=" + k + "Ptr(AObjInfo^.Obj)^.Checked xor 1;");
    lines.Add("    end;");
  }
  if (used.Contains(_otRadioButton)) {
    lines.Add("    " + ObjTypeToConstName(_otRadioButton) + " :");
    lines.Add("    begin");
    lines.Add("      " + std::string(ObjTypeToTypeName(_otRadioButton)) +
              "Ptr(AObjInfo^.Obj)^.Checked := 1;");
    lines.Add("    end;");
  }
  if (used.Contains(_otEveToggle)) {
    const std::string toggle = std::string(ObjTypeToTypeName(_otEveToggle)) + "Ptr(AObjInfo^.Obj)^.State";
    // The knob moves in 15 redrawn steps of 65535 div 15 = 4369. Since 15 * 4369 is exactly 65535,
    // State runs from 0 to 65535, or back to 0 with the step negated, without a remainder. The
    // loop has already drawn the final state, so the branch clears the repaint flag in the
    // caller's copy.
    for (const std::string& line :
         {"    " + ObjTypeToConstName(_otEveToggle) + " :", std::string("    begin"),
          std::string("      toggleStepVal := 65535 div TOGGLE_STEP_CNT;"), "      if (" + toggle + ") then",
          std::string("        toggleStepVal := -toggleStepVal;"),
          std::string("      for i:=1 to TOGGLE_STEP_CNT do"), std::string("      begin"),
          "        " + toggle + " := " + toggle + " + toggleStepVal;", "        " + RedrawScreenLine(*this),
          std::string("      end;"),
          std::string("      AObjInfo^.Flags := AObjInfo^.Flags and not VISTEL_INT_REPAINT_ON_UP;"),
          std::string("    end;")})
      lines.Add(line);
  }
  lines.Add("  end;");
  lines.Add("end;");
}

}  // namespace vel::designer
