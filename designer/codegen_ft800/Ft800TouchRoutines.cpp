// The driver's touch stack and event dispatch, the event and press-area types, and the switches
// of a screen's running animation.
#include <string>
#include <vector>

#include "designer/codegen/ObjTypes.h"
#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/Ft800TouchTypes.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// Writes the Pascal types and routines that carry a touch from the controller to an object's
// event. ProcessVistelStack turns touch readings into down, press, up and tag change calls;
// OnEvent finds the event record of the active object and hands it to ProcessEvent or
// ProcessCEvent; IsInsideObject tells whether a point hits an object. Static objects live in
// constant memory and need pointer types of their own, so much of the output comes in two
// versions, each written only if the project has such objects. The last two methods set and clear
// a screen's running animation.
constexpr const char* EventRecordConstEnd = "end; code;";

// The width 7 fits the longest field names with their colon, such as "Height:", so the types line
// up.
std::string EventRecordFieldLine(const std::string& name, const std::string& type) {
  return "  " + PadRight(name + ":", 7) + " " + type + ";";
}

// The constant version differs from the RAM version only in its closing line, which places the
// record in code memory; their fields must stay the same.
void AddPressAreaRecord(TStringList& lines, const std::string& name, const std::string& coordinateType,
                        bool isConst) {
  lines.Add("type " + name + " = record");
  for (const char* field : {"Left", "Top", "Width", "Height"})
    lines.Add(EventRecordFieldLine(field, coordinateType));
  lines.Add(isConst ? EventRecordConstEnd : "end;");
  lines.Add("type " + name + "Ptr = ^" + name + ";");
  lines.Add("");
}

void AddPressAreaCase(TStringList& lines, TObjTypes type) {
  const bool circular = IsCircularObjType(type);
  // For a circular type the record's Width field falls on the object's radius, which is why
  // AddAreaTest uses twice that width for both directions.
  std::string pointer = circular ? "ptrPressCircle" : "ptrPressRect";
  std::string pointerType = "TRectPtr";
  if (IsStaticObjType(type)) {
    pointer += "C";
    pointerType = "TCRectPtr";
  }
  lines.Add("    // " + std::string(ObjTypeToShortName(type)));
  lines.Add("    " + ObjTypeToConstName(type) + ": begin");
  // The rectangle is laid over the object from its Left field on, so nothing is copied. This
  // relies on the object's fields following Left in the order of TRect: Top, Width, Height, or the
  // radius for circular types.
  lines.Add("      " + pointer + " := " + pointerType + "(TPointer(@" + std::string(ObjTypeToTypeName(type)) +
            "Ptr(AObjInfo^.Obj)^.Left));");
  lines.Add("    end;");
}

// One area test of IsInsideObject; `circle` tests the square of side twice the radius.
void AddAreaTest(TStringList& lines, const std::string& pointer, bool circle, bool first) {
  const std::string p = pointer + "^.";
  const std::string width = circle ? "Width*2" : "Width";
  const std::string height = circle ? "Width*2" : "Height";
  // The const rectangle's bottom test has its own spacing.
  const std::string top = !circle && pointer == "ptrPressRectC" ? "Top +" : "Top+";
  lines.Add(std::string("  ") + (first ? "if" : "else if") + " (" + pointer + ") then");
  lines.Add("  begin");
  // Both edges count as inside: with Left 10 and Width 20 the hits are 10 to 29, since 10 + 20 - 1
  // = 29. For a circle of radius 20 the tested width is 40, giving 10 to 49.
  lines.Add("    if (" + p + "Left <= X) then");
  lines.Add("      if (" + p + "Top  <= Y) then");
  lines.Add("        if (" + p + "Left+" + p + width + "-1 >= X) then");
  lines.Add("          if (" + p + top + p + height + "-1 >= Y) then");
  lines.Add("            Result := 1;");
  // The semicolon is left off because another else if may follow; after the last test the
  // routine's closing end makes it unnecessary.
  lines.Add("  end");
}

void AddEventCase(TStringList& lines, TObjTypes type) {
  const bool isStatic = IsStaticObjType(type);
  const std::string event = isStatic ? "pEventC" : "pEvent";
  const std::string slot = isStatic ? "ppEventC" : "ppEvent";
  lines.Add("    // " + std::string(ObjTypeToShortName(type)));
  lines.Add("    " + ObjTypeToConstName(type) + ": begin");
  // The slot pointer starts at the object's OnUp field and moves on by AEventType, so the event
  // fields must follow OnUp in the order of the event type numbers. Reordering either one sends
  // events to the wrong handler.
  lines.Add("      " + slot + " := (@" + std::string(ObjTypeToTypeName(type)) + "Ptr(AObjInfo^.Obj)^.OnUp);");
  lines.Add("      " + slot + " := " + slot + " + AEventType;");
  lines.Add("      " + event + "  := " + slot + "^;");
  lines.Add("    end;");
}

void AddEventRoutine(TStringList& lines, const std::string& head, const std::string& event,
                     const std::string& family) {
  const std::string e = event + "^.";
  // A null event pointer is ignored, so objects need not have a record for each event. The sound
  // is handled before the action, and the action is called only when its pointer is set.
  for (const std::string& line :
       {std::string(), head, std::string("begin"), "  if (" + event + ") then", std::string("  begin"),
        "    if (" + e + "Sound.SndAct = VISTEL_SNDACT_PLAY) then",
        "      " + family + "_Sound_SetAndPlay(" + e + "Sound.Effect, " + e + "Sound.Pitch, " + e +
            "Sound.Volume)",
        "    else if (" + e + "Sound.SndAct = VISTEL_SNDACT_STOP) then", "      " + family + "_Sound_Stop();",
        "    if (" + e + "Action) then", "      " + e + "Action();", std::string("  end;"),
        std::string("end;")})
    lines.Add(line);
}

}  // namespace

void TCodeGeneratorFT800_Pascal::AddEventRecordTypes(TStringList& lines, const std::string&) {
  for (const char* line :
       {"type TDrawHandlerProc = Procedure(aObj: TPointer);", "type TDrawHandler     = ^TDrawHandlerProc;",
        "", "type TEvtActionProc = procedure();", "type TEvtAction     = ^TEvtActionProc;", "",
        "type TEvtSound = record"})
    lines.Add(line);
  for (const char* field : {"SndAct", "Effect", "Pitch", "Volume"})
    lines.Add(EventRecordFieldLine(field, "byte"));
  lines.Add("end;");
  lines.Add("");
  // TCEvent and TEvent share their fields and differ in where they are stored, so both come from
  // this one loop.
  for (const bool isConst : {true, false}) {
    lines.Add(isConst ? "type TCEvent = record" : "type TEvent = record");
    lines.Add(EventRecordFieldLine("Action", "TEvtAction"));
    lines.Add(EventRecordFieldLine("Sound", "TEvtSound"));
    lines.Add(isConst ? EventRecordConstEnd : "end;");
    lines.Add("");
  }
}

// Both versions are written whatever objects the project has, with the same coordinate type.
void TCodeGeneratorFT800_Pascal::AddPressAreaTypes(TStringList& lines, const std::string& coordinateType) {
  AddPressAreaRecord(lines, "TCRect", coordinateType, true);
  AddPressAreaRecord(lines, "TRect", coordinateType, false);
}

// Builds the routine in two stages: a case on the object's type sets one of the press-area
// pointers, then a chain of tests checks the point against the pointer that is set. Only the
// variables for the object kinds in use are declared, so each later part repeats the same two
// conditions.
void TCodeGeneratorFT800_Pascal::AddIsInsideObject(TStringList& lines) {
  const bool dynamic = HasDynamicObjects();
  const bool constant = HasStaticObjects();
  lines.Add("");
  lines.Add("function IsInsideObject(AObjInfo: TObjInfoPtr; X: word; Y: word): byte;");
  if (dynamic) {
    lines.Add("var ptrPressRect:   TRectPtr;");
    lines.Add("    ptrPressCircle: TRectPtr;");
  }
  if (constant) {
    lines.Add("var ptrPressRectC:   TCRectPtr;");
    lines.Add("    ptrPressCircleC: TCRectPtr;");
  }
  for (const char* line : {"begin", "  Result := 0;", ""}) lines.Add(line);
  // The pointers must start at 0, because the tests below use a non-zero pointer to tell which
  // kind of area was chosen.
  if (dynamic)
    for (const char* line : {"  ptrPressRect   := 0;", "  ptrPressCircle := 0;", ""}) lines.Add(line);
  if (constant)
    for (const char* line : {"  ptrPressRectC   := 0;", "  ptrPressCircleC := 0;", ""}) lines.Add(line);
  // A point equal to the recorded hit position counts as inside at once, without a look at the
  // object's area.
  for (const char* line : {"  if ((AObjInfo^.HitX = X) and (AObjInfo^.HitY = Y)) then", "  begin",
                           "    Result := 1;", "    Exit;", "  end;", ""})
    lines.Add(line);
  const std::vector<TObjTypes> types = TouchObjTypes(UsedObjTypes());
  // The case statement is left out when no used type takes touches, since it would have no
  // branches.
  if (!types.empty()) {
    lines.Add("  case (AObjInfo^.Type_) of");
    for (TObjTypes type : types) AddPressAreaCase(lines, type);
    lines.Add("  end;");
  }
  lines.Add("");
  bool first = true;
  // Keeps the chain well formed: the first test written starts with if and later ones with else
  // if, whichever kinds are left out. With only static objects, for instance, ptrPressRectC opens
  // the chain.
  const auto test = [&](const char* pointer, bool circle, bool written) {
    if (!written) return;
    AddAreaTest(lines, pointer, circle, first);
    first = false;
  };
  test("ptrPressRect", false, dynamic);
  test("ptrPressRectC", false, constant);
  test("ptrPressCircle", true, dynamic);
  test("ptrPressCircleC", true, constant);
  lines.Add("end;");
}

// Handles event records in RAM. The sound calls carry the controller family's prefix.
void TCodeGeneratorFT800_Pascal::AddProcessEvent(TStringList& lines) {
  if (!TouchPanelEnabled()) return;
  AddEventRoutine(lines, "procedure ProcessEvent(pEvent: ^TEvent);", "pEvent", FT8xxName());
}

// The same body as ProcessEvent, but with a parameter that points to a constant record.
void TCodeGeneratorFT800_Pascal::AddProcessCEvent(TStringList& lines) {
  if (!TouchPanelEnabled()) return;
  AddEventRoutine(lines, "procedure ProcessCEvent(pEventC: ^TCEvent);", "pEventC", FT8xxName());
}

void TCodeGeneratorFT800_Pascal::AddOnEvent(TStringList& lines) {
  if (!TouchPanelEnabled()) return;
  const bool dynamic = HasDynamicObjects();
  const bool constant = HasStaticObjects();
  lines.Add("");
  lines.Add("procedure OnEvent(AObjInfo: TObjInfoPtr; AEventType: byte);");
  if (dynamic) {
    lines.Add("var ppEvent: ^^TEvent;");
    lines.Add("    pEvent:   ^TEvent;");
  }
  if (constant) {
    // The qualifier carries a semicolon for use at the end of a declaration; inside a pointer type
    // it has to be removed.
    lines.Add("var ppEventC: ^" + StringReplaceAll(GetCodeQualifier(TLanguage::_lngPascal), ";", "") +
              " ^TCEvent;");
    lines.Add("    pEventC:  ^TCEvent;");
  }
  lines.Add("begin");
  // Cleared pointers make an object type without a case branch end in no call at all.
  if (dynamic) lines.Add("  pEvent := 0;");
  if (constant) lines.Add("  pEventC := 0;");
  const std::vector<TObjTypes> types = TouchObjTypes(UsedObjTypes());
  if (!types.empty()) {
    lines.Add("");
    lines.Add("  case (AObjInfo^.Type_) of");
    for (TObjTypes type : types) AddEventCase(lines, type);
    lines.Add("  end; // end switch");
  }
  // At most one of the two pointers is set, because each case branch fills the one for its own
  // kind of object.
  if (dynamic)
    for (const char* line : {"", "  if (pEvent) then", "    ProcessEvent(pEvent);"}) lines.Add(line);
  if (constant)
    for (const char* line : {"", "  if (pEventC) then", "    ProcessCEvent(pEventC);"}) lines.Add(line);
  lines.Add("end;");
}

void TCodeGeneratorFT800_Pascal::AddProcessVistelStack(TStringList& lines) {
  if (!TouchPanelEnabled()) return;
  const std::string& p = FT8xxName();
  // The old tag is saved before the reading, so that the last lines can tell whether this pass
  // changed it.
  for (const std::string& line :
       {std::string(), std::string("procedure ProcessVistelStack();"), std::string("var Tag, oldTag: byte;"),
        std::string("    X, Y: word;"), std::string("begin"), std::string("  oldTag := TouchS.Tag;"),
        std::string(), "  if (" + p + "_Touch_GetTagXY(@X, @Y) = 1) then", std::string("  begin"),
        "    " + p + "_Touch_GetTag(@Tag);", std::string()})
    lines.Add(line);
  // Down runs once, on the first pass that finds a touch, while Press runs on each such pass,
  // including that first one. On release Up runs before the tag and coordinates are replaced, so
  // its handlers still see the last touched point. Setting the tag to 0 then makes the comparison
  // at the end report a tag change when a tagged object is let go.
  for (const char* line : {"    TouchS.Tag := Tag;",
                           "    TouchS.X := X;",
                           "    TouchS.Y := Y;",
                           "",
                           "    if (TouchS.Pressed = 0) then",
                           "    begin",
                           "      TouchS.Pressed := 1;",
                           "      Process_TP_Down();",
                           "    end;",
                           "",
                           "    Process_TP_Press();",
                           "  end",
                           "  else if (TouchS.Pressed) then",
                           "  begin",
                           "    Process_TP_Up();",
                           "",
                           "    TouchS.Tag := 0;",
                           "    TouchS.X   := X;",
                           "    TouchS.Y   := Y;",
                           "",
                           "    TouchS.Pressed := 0;",
                           "  end;",
                           "",
                           "  if (oldTag <> TouchS.Tag) then",
                           "    Process_TP_TagChange();",
                           "end;"})
    lines.Add(line);
}

namespace {

// DisableEveAnimation or EnableEveAnimation; `value` is what goes into the screen's slot.
void AddAnimationSwitch(TCodeGeneratorAbstract& generator, TStringList& lines, const std::string& idHead,
                        const std::string& pointerHead, const std::string& value, int32_t closingLevel) {
  generator.SetIndent(0);
  lines.Add("");
  // Programs with constant screens, or without dynamic ones, identify a screen by number; the rest
  // pass a pointer to it.
  if (generator.HasConstScreens() || !generator.HasDynamicScreens()) {
    generator.AddLine(&lines, idHead);
    generator.AddLine(&lines, "begin");
    generator.IncIndent();
    // The top bit of the ID marks a screen in the CScreens table, and the xor removes it to leave
    // the index: 0x8003 becomes entry 3.
    generator.AddLine(&lines, "if (aScreenID and 0x8000) then");
    generator.AddLine(&lines, "begin");
    generator.IncIndent();
    generator.AddLine(&lines, "aScreenID := aScreenID xor 0x8000;");
    generator.AddLine(&lines, "CScreens[aScreenID]^.EveAnimation^ := " + value + ";");
    generator.DecIndent();
    generator.AddLine(&lines, "end");
    // The DScreens table is referred to only when dynamic screens exist. Otherwise an ID without
    // the top bit does nothing.
    if (generator.HasDynamicScreens()) {
      generator.AddLine(&lines, "else");
      generator.IncIndent();
      generator.AddLine(&lines, "DScreens[aScreenID]^.EveAnimation^ := " + value + ";");
    }
    // Sets the level outright, because the branch above may have left one more indent open.
    generator.SetIndent(closingLevel);
    generator.AddLine(&lines, "end;");
    return;
  }
  generator.AddLine(&lines, pointerHead);
  generator.AddLine(&lines, "begin");
  generator.IncIndent();
  // EveAnimation is a pointer to the slot, so the value is written through it and the screen
  // record itself stays unchanged.
  generator.AddLine(&lines, "AScreen^.EveAnimation^ := " + value + ";");
  generator.SetIndent(0);
  generator.AddLine(&lines, "end;");
}

}  // namespace

// Writing 0 to the slot leaves no object as the running animation, so the comparison in
// DrawEveSketch fails from the next drawing on.
void TCodeGeneratorFT800_Pascal::AddDisableEveAnimation(TStringList& lines) {
  AddAnimationSwitch(*this, lines, "procedure DisableEveAnimation(aScreenID : word);",
                     "procedure DisableEveAnimation(AScreen : ^TScreen);", "0", 0);
}

// Stores the given object's pointer in the slot. A screen has one slot, so enabling an animation
// replaces the one that was running there.
void TCodeGeneratorFT800_Pascal::AddEnableEveAnimation(TStringList& lines) {
  AddAnimationSwitch(
      *this, lines, "procedure EnableEveAnimation(aScreenID : dword; AEveAnimation : TBytePtr);",
      "procedure EnableEveAnimation(AScreen : ^TScreen; AEveAnimation : TBytePtr);", "AEveAnimation", -1);
}

}  // namespace vel::designer
