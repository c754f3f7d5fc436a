// The driver's routines that draw a screen in its objects' order with the touched object on top,
// and one object through the table of draw handlers.
#include <string>

#include "designer/codegen/SourceTexts.h"
#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/Ft800ScreenResources.h"
#include "designer/hardware/Board.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

using enum TObjTypes;

std::string ShortNameOf(TObjTypes type) {
  return std::string(ObjTypeToShortName(type));
}

void AddCounterDeclarations(TStringList& lines, TObjTypesSet types) {
  const int32_t width = MaxObjShortNameLength(types);
  ForEachFt800ObjType(types, [&](TObjTypes type) {
    lines.Add("var " + PadRight("cnt" + ShortNameOf(type) + ":", width + 4) + " byte;");
  });
}

// The variables step through a screen's list of object pointers, hence two carets: p^ is the
// object's address and p^^ the object.
void AddObjectPointerDeclarations(TStringList& lines, TObjTypesSet types, const std::string& qualifier) {
  const int32_t width = MaxObjShortNameLength(types);
  ForEachFt800ObjType(types, [&](TObjTypes type) {
    if (type == _otAudio) return;
    lines.Add("var " + PadRight("p" + ShortNameOf(type) + ":", width + 2) + " ^" + qualifier + " ^" +
              std::string(ObjTypeToTypeName(type)) + ";");
  });
}

void AddCounterInits(TStringList& lines, const std::string& prefix, TObjTypesSet types) {
  const int32_t width = MaxObjShortNameLength(types);
  ForEachFt800ObjType(types, [&](TObjTypes type) {
    lines.Add("  cnt" + PadRight(ShortNameOf(type), width) + " := " + prefix +
              std::string(ObjTypeToListName(type)) + "Count;");
  });
}

void AddObjectPointerInits(TStringList& lines, const std::string& prefix, TObjTypesSet types) {
  const int32_t width = MaxObjShortNameLength(types);
  ForEachFt800ObjType(types, [&](TObjTypes type) {
    lines.Add("  p" + PadRight(ShortNameOf(type), width) + " := " + prefix +
              std::string(ObjTypeToListName(type)) + ";");
  });
}

// Draws the objects of each type whose next object stands at cOrder; spinners take no part.
void AddDrawByOrderBlock(TStringList& lines, TObjTypesSet types) {
  // The emitted test looks at the next object of a type alone, so the lists must be sorted by
  // Order. After a run of one type, continue starts a new pass. With buttons at 0 and 1 and a
  // label at 2, the first pass draws both buttons and leaves cOrder at 2, and the next draws the
  // label. A used-up list gets a zero pointer, which the outer if skips. The object at actObjOrder
  // is not drawn but still stepped over, or the inner loop would not end.
  ForEachFt800ObjType(types, [&](TObjTypes type) {
    if (type == _otEveSpinner) return;
    const std::string s = ShortNameOf(type);
    AddLines(lines,
             {"    if (p" + s + ") then", "    begin", "      while (p" + s + "^^.Order = cOrder) do",
              "      begin", "        if (actObjOrder <> cOrder) then // draw pressed object at the end",
              "          Draw" + s + "(p" + s + "^);", "        Inc(cOrder);", "        Inc(p" + s + ");",
              "        Dec(cnt" + s + ");", "        if (cnt" + s + " = 0) then", "        begin",
              "          p" + s + " := 0;", "          break;", "        end;", "      end;",
              "      if (saveOrder <> cOrder) then", "        continue;", "    end;", ""});
  });
}

// The emitted block does nothing when the display already has the screen's size. Otherwise it
// takes over the size and sets the rotation: 0 or 1 when wider than high, else 2 or 3, with
// Rotate180 as the low bit. A square screen takes the second branch.
void AddDisplaySizeSwitch(TStringList& lines, const std::string& p, const std::string& r) {
  const std::string rotate = "VISTEL_" + p + "_CONFIG_DISPLAY.Rotate180 mod 2";
  AddLines(lines,
           {"", "  if ((" + p + "_Controller.Display.Width <> " + r + "Width) or",
            "      (" + p + "_Controller.Display.Height <> " + r + "Height)) then", "  begin",
            "    " + p + "_Controller.Display.Width := " + r + "Width;",
            "    " + p + "_Controller.Display.Height := " + r + "Height;", "    " + p + "_Canvas_UnClip();",
            "", "    if (" + p + "_Controller.Display.Width > " + p + "_Controller.Display.Height) then",
            "      " + p + "_CP_CmdSetRotate(" + rotate + ")", "    else",
            "      " + p + "_CP_CmdSetRotate((" + rotate + ") + 2);", "  end;", ""});
}

}  // namespace

// The emitted order matters: the current screen is switched and its resources loaded before the
// counters and pointers are read and the frame is built. Lines given to lines.Add carry their own
// indentation, while AddLine uses the one from SetIndent.
void TCodeGeneratorFT800_Pascal::AddDrawScreenO(TStringList& lines) {
  const std::string& p = FT8xxName();
  const std::string& r = FCurrentScreenPrefix;
  const bool byID = HasConstScreens();
  const TObjTypesSet used = Ft800DrawnObjTypes(UsedObjTypes());
  lines.Add("");
  lines.Add(byID ? "procedure DrawScreenO(aScreenID: word; aOptions: byte);"
                 : "procedure DrawScreenO(aScreen: ^TScreen; aOptions: byte);");
  lines.Add("var cOrder, saveOrder: byte;");
  // An integer, since its start value -1 must differ from each value the byte cOrder can take.
  lines.Add("var actObjOrder: integer;");
  lines.Add("var pwmDuty: byte;");
  lines.Add("  // counter variables");
  AddCounterDeclarations(lines, used);
  lines.Add("  // pointer variables");
  AddObjectPointerDeclarations(lines, used,
                               StringReplaceAll(GetCodeQualifier(TLanguage::_lngPascal), ";", ""));
  // The old duty is saved for the end of the routine. The third argument of the fade is duty / 32
  // rounded up: 128 gives 159 div 32 = 4, and 1 gives 1. The cast to word makes room for sums
  // beyond a byte, such as 255 + 31 = 286.
  AddLines(lines, {"begin", "  // process screen switching effects",
                   "  if (aOptions and VISTEL_DISPLAY_EFF_LIGHTS_FADE) then", "  begin",
                   "    " + p + "_PWM_Get(0, @pwmDuty);",
                   "    " + p + "_PWM_FadeOut(pwmDuty, 0, (word(pwmDuty)+31) div 32, 1);", "  end",
                   "  else if (aOptions and VISTEL_DISPLAY_EFF_LIGHTS_OFF) then", "  begin",
                   "    " + p + "_PWM_Get(0, @pwmDuty);", "    " + p + "_PWM_Duty(0);", "  end;", ""});
  // The comparison has to come before the current screen is replaced below. A leftover active
  // object would belong to the old screen, yet be drawn on the new one.
  lines.Add(byID ? "  if (CurrentScreenID <> aScreenID) then" : "  if (CurrentScreen <> aScreen) then");
  lines.Add("    // clear active object when drawing to new screen");
  lines.Add("    memset(@TouchS.ActObjInfo, 0, sizeof(TObjInfo));");
  lines.Add("");
  if (byID) {
    lines.Add("  SetCurrentQnScreenByIndex(aScreenID);");
    lines.Add("  CurrentScreenID := aScreenID;");
  } else {
    lines.Add("  CurrentScreen := aScreen;");
  }
  lines.Add("");
  // The same test decides whether LoadCurrentScreenResToGRAM is emitted at all, so the call has a
  // target. The routine needs the current screen set above.
  if (!TFt800LoadSets(*this).Empty()) {
    lines.Add("  LoadCurrentScreenResToGRAM(aOptions);");
    lines.Add("");
  }
  lines.Add("  // init counter variables");
  AddCounterInits(lines, r, used);
  lines.Add("  // init pointer variables");
  AddObjectPointerInits(lines, r, used);
  lines.Add("");
  lines.Add("  " + p + "_Screen_BeginUpdateCP();");
  if (FBoard != nullptr && (FBoard->IsFT810Or811() || FBoard->IsFT812Or813()))
    AddDisplaySizeSwitch(lines, p, r);
  SetIndent(1);
  AddLine(&lines, p + "_Canvas_BrushSingleColor(_" + p + "_BRUSH_STYLE_SOLID, " + r + "Color, 255)" +
                      StatementTerminator());
  AddLines(lines,
           {"  " + p + "_Canvas_Tag(0);", "  " + p + "_Screen_Clear(_" + p + "_CLEAR_ALL);",
            "  " + p + "_CP_CmdStop();", "", "  actObjOrder := -1;", "  if (TouchS.ActObjInfo.Obj) then",
            "    if (TouchS.ActObjInfo.Flags and VISTEL_INT_BRING_TO_FRONT) then",
            "      actObjOrder := TouchS.ActObjInfo.Order;", "", "  cOrder := 0;",
            "  while (cOrder < " + r + "ObjectsCount) do", "  begin", "    saveOrder := cOrder;"});
  AddDrawByOrderBlock(lines, used);
  // The increment is reached when no type has an object at cOrder, for example where a spinner
  // stands. Without it the loop would stay on that order.
  AddLines(lines, {"    Inc(cOrder);", "  end;", "", "  // draw pressed object now",
                   "  if (TouchS.ActObjInfo.Obj) then",
                   "    DrawObject(TouchS.ActObjInfo.Obj, TouchS.ActObjInfo.Type_);", ""});
  SetIndent(1);
  // A nonzero result of DrawEveSpinner ends the loop with the count above 0. The coprocessor's
  // spinner then swaps the frames itself, so the code waits for a swap instead of showing the
  // list. A count of 0 means that the loop ran out, and the frame ends as in a project without
  // spinners.
  if (used.Contains(_otEveSpinner)) {
    AddLine(&lines, "while(cntEveSpinner > 0) do");
    AddLine(&lines, "begin");
    SetIndent(2);
    AddLine(&lines, "if(DrawEveSpinner(pEveSpinner^) <> 0) then");
    SetIndent(3);
    AddLine(&lines, "break;");
    SetIndent(2);
    AddLine(&lines, "Inc(pEveSpinner);");
    AddLine(&lines, "Dec(cntEveSpinner);");
    SetIndent(1);
    AddLine(&lines, "end;");
    lines.Add("");
    AddLine(&lines, "if (cntEveSpinner = 0) then");
    AddLine(&lines, "begin");
    SetIndent(2);
    AddLine(&lines, p + "_Screen_EndUpdate();");
    AddLine(&lines, p + "_Screen_Show();");
    SetIndent(1);
    AddLine(&lines, "end");
    AddLine(&lines, "else");
    AddLine(&lines, "begin");
    SetIndent(2);
    AddLine(&lines, p + "_CP_EndUpdate();");
    AddLine(&lines, p + "_Display_WaitSwapComplete(2000);");
    SetIndent(1);
    AddLine(&lines, "end;");
  } else {
    AddLine(&lines, p + "_Screen_EndUpdate();");
    AddLine(&lines, p + "_Screen_Show();");
  }
  SetIndent(0);
  // Tests the options in the same order as at the start, so pwmDuty is read just when it was
  // filled.
  AddLines(lines, {"", "  // process screen switching effects",
                   "  if (aOptions and VISTEL_DISPLAY_EFF_LIGHTS_FADE) then",
                   "    " + p + "_PWM_FadeIn(0, pwmDuty, 1, 3)",
                   "  else if (aOptions and VISTEL_DISPLAY_EFF_LIGHTS_OFF) then",
                   "    " + p + "_PWM_Duty(pwmDuty);", "", "end;"});
}

// DrawScreen merely chooses the options for DrawScreenO: a new screen is loaded in full and faded
// in, while a redraw of the current one asks for no loading and no light effect.
void TCodeGeneratorFT800_Pascal::AddDrawScreen(TStringList& lines) {
  AddDrawScreenO(lines);
  lines.Add("");
  const bool byID = HasConstScreens();
  const std::string argument = byID ? "aScreenID" : "aScreen";
  lines.Add(byID ? "procedure DrawScreen(aScreenID: word);" : "procedure DrawScreen(aScreen: ^TScreen);");
  lines.Add("begin");
  lines.Add(byID ? "  if (aScreenID <> CurrentScreenID) then" : "  if (aScreen <> CurrentScreen) then");
  lines.Add("    DrawScreenO(" + argument + ", VISTEL_LOAD_RES_ALL or VISTEL_DISPLAY_EFF_LIGHTS_FADE)");
  lines.Add("  else");
  lines.Add("    DrawScreenO(" + argument + ", VISTEL_LOAD_RES_NONE);");
  lines.Add("end;");
}

// The type indexes the handler table without a range check, so the caller must pass a valid one. A
// zero entry draws nothing.
void TCodeGeneratorFT800_Pascal::AddDrawObject(TStringList& lines) const {
  AddLines(lines,
           {"", "procedure DrawObject(aObj: TPointer; aObjType: byte);", "var drawHandler: TDrawHandler;",
            "begin", "  drawHandler := TDrawHandler(DrawHandlerTable[aObjType]);", "  if (drawHandler) then",
            "    drawHandler(aObj);", "end;"});
}

}  // namespace vel::designer
