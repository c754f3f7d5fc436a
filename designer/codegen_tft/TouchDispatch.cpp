/*
 * Writes the Pascal text of the driver's touch dispatch into a string list. Each touchable object
 * kind that the project uses adds its own blocks, in the order of the DriverKinds table. The
 * written Get_Object leaves its result in shared variables: an order variable and an exec_ pointer
 * for each kind, and the winning order in _object_count. The press, down and up routines call it
 * and then look for the kind whose order equals _object_count. Down records the object in
 * PressedObject and PressedObjectType, which up reads to restore its colour and to decide on a
 * click.
 */
#include "designer/codegen_tft/TouchDispatch.h"

#include <array>
#include <string_view>

#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/codegen_tft/DriverKinds.h"
#include "designer/codegen/SourceTexts.h"
#include "designer/codegen_tft/ScreenDrawing.h"
#include "designer/codegen_tft/TFTRecordTypes.h"

namespace vel::designer {

namespace {

std::string Str(std::string_view text) {
  return std::string(text);
}

std::string Exec(const TDriverKind& kind) {
  return "exec_" + Str(kind.Stem);
}

// The name padded to 20 characters, and one blank after a longer one.
std::string Padded20(const std::string& name) {
  // A name of exactly 20 characters takes the first branch too, since padding would leave no blank
  // before the := that follows.
  return name.size() >= 20 ? name + " " : PadRight(name, 20);
}

// Get_Object and the press, down and up routines share this filter, so none of them names an order
// variable that Get_Object does not fill.
template <typename F>
void ForTouchKinds(const TCodeGeneratorBase& generator, F&& write) {
  for (const TDriverKind& kind : DriverKinds)
    if (IsTouchKind(kind) && generator.UsedObjTypes().Contains(kind.Type)) write(kind);
}

// Get_Object assigns an exec_ pointer only on a hit, so without this reset the pointer would still
// name the object of an earlier touch.
void AddExecResets(TStringList& lines, const TCodeGeneratorBase& generator) {
  ForTouchKinds(generator,
                [&](const TDriverKind& kind) { lines.Add("    " + Padded20(Exec(kind)) + ":= 0;"); });
}

void AddGetObjectCall(TStringList& lines) {
  AddLines(lines, {"", "    Get_Object(X, Y);", ""});
}

// The written loop has no early exit: with hits at indexes 1 and 4 the object at 4 stays. Order
// variable and exec_ pointer are set together, so the pointer is valid whenever the order matches.
void AddGetObjectKindScan(TStringList& lines, const TDriverKind& kind, const std::string& s) {
  const std::string local = "local_" + Str(kind.Stem);
  lines.Add("    // " + Str(kind.ScanComment));
  lines.Add("    counter := " + s + Str(TftListName(kind.Type)) + "Count;");
  lines.Add("    for _object_count := 0 to counter - 1 do");
  lines.Add("      begin");
  lines.Add("        " + local + " := " + Str(kind.Getter) + "(_object_count);");
  lines.Add("        if (" + local + "^.Active <> 0) then");
  lines.Add("          if (IsInsideObject(X, Y, " + local + "^.Left, " + local + "^.Top,");
  // Circular kinds are tested by the square around them: a Radius of 15 gives 30 by 30. The 28
  // blanks plus the bracket end in the same column as the 29 blanks below.
  if (IsCircularObjType(kind.Type))
    lines.Add(std::string(28, ' ') + "(" + local + "^.Radius * 2), (" + local + "^.Radius * 2)) = 1) then");
  else
    lines.Add(std::string(29, ' ') + local + "^.Width, " + local + "^.Height) = 1) then");
  lines.Add("            begin");
  lines.Add("              " + Str(kind.OrderVariable) + " := " + local + "^.Order;");
  lines.Add("              " + Exec(kind) + " := " + local + ";");
  lines.Add("            end;");
  lines.Add("      end;");
  lines.Add("");
}

void AddPressKindBlock(TStringList& lines, const TDriverKind& kind) {
  const std::string e = Exec(kind);
  AddLines(lines,
           {"        if (_object_count = " + Str(kind.OrderVariable) + ") then",
            "          if (" + e + "^.Active <> 0) then", "            if (" + e + "^.OnPressPtr <> 0) then",
            "              begin", "                " + e + "^.OnPressPtr^();", "                exit;",
            "              end;", ""});
}

void AddDownKindBlock(TStringList& lines, const TDriverKind& kind, const std::string& cast) {
  const std::string e = Exec(kind);
  AddLines(lines, {"        if (_object_count = " + Str(kind.OrderVariable) + ") then",
                   "          if (" + e + "^.Active <> 0) then", "            begin"});
  // The same flag selects the kinds that get a restore case in Process_TP_Up. object_pressed is
  // set ahead of the draw call so that it is already 1 while the object is drawn.
  if (kind.PressColour)
    AddLines(lines, {"              if (" + e + "^.PressColEnabled <> 0) then", "                begin",
                     "                  object_pressed := 1;",
                     "                  " + Str(kind.Draw) + "(" + e + ");", "                end;"});
  // The object is recorded even without an OnDown handler, since Process_TP_Up needs it for the
  // click test. kind.Code is also the case label in AddPressColorRestoreCase.
  AddLines(lines, {"              PressedObject := " + cast + "(" + e + ");",
                   "              PressedObjectType := " + std::to_string(kind.Code) + ";",
                   "              if (" + e + "^.OnDownPtr <> 0) then", "                begin",
                   "                  " + e + "^.OnDownPtr^();", "                  exit;",
                   "                end;", "            end;", ""});
}

// Works from PressedObject and not from the release point, so an object is redrawn even when the
// pen has slid off it. The owner test skips the redraw when another screen has become current
// since the press.
void AddPressColorRestoreCase(TStringList& lines, const TCodeGeneratorBase& generator,
                              const TDriverKind& kind) {
  const std::string e = Exec(kind);
  const std::string owner = generator.HasConstScreens() ? e + "^.OwnerScreenID = CurrentScreenID"
                                                        : e + "^.OwnerScreenAddress = ^byte(CurrentScreen)";
  AddLines(lines,
           {"      // " + Str(kind.RestoreComment), "      " + std::to_string(kind.Code) + " : begin",
            "            if (PressedObject <> 0) then", "              begin",
            "                " + e + " := ^" + Str(ObjTypeToTypeName(kind.Type)) + "(PressedObject);",
            "                if ((" + e + "^.PressColEnabled <> 0) and (" + owner + ")) then",
            "                  " + Str(kind.Draw) + "(" + e + ");", "              end;", "          end;"});
}

// OnUp fires for the active object under the release point, wherever the press began. Pressing one
// button and releasing on another fires the second one's OnUp and no OnClick, because
// PressedObject differs.
void AddUpKindBlock(TStringList& lines, const TDriverKind& kind, const std::string& cast) {
  const std::string e = Exec(kind);
  const bool radio = kind.Type == TObjTypes::_otRadioButton;
  const std::string r = radio ? "  " : "";
  AddLines(lines,
           {"        // " + Str(kind.UpComment),
            "        if (_object_count = " + Str(kind.OrderVariable) + ") then", "          begin",
            "            if (" + e + "^.Active <> 0) then", "              begin",
            "                if (" + e + "^.OnUpPtr <> 0) then", "                  " + e + "^.OnUpPtr();",
            "                if PressedObject = " + cast + "(" + e + ") then"});
  // Two statements depend on the PressedObject test here, so they need a begin and end. Checked is
  // set before the click handler runs, and a button already checked is not redrawn.
  if (radio)
    AddLines(lines, {"                  begin", "                    if (" + e + "^.Checked = 0) then",
                     "                      begin", "                        " + e + "^.Checked := 1;",
                     "                        DrawRadioButton(" + e + ");", "                      end;"});
  AddLines(lines, {r + "                  if (" + e + "^.OnClickPtr <> 0) then",
                   r + "                    " + e + "^.OnClickPtr^();"});
  if (radio) lines.Add("                  end;");
  AddLines(lines, {"                PressedObject := 0;", "                PressedObjectType := -1;",
                   "                exit;", "              end;", "          end;", ""});
}

// Flips Checked on each click and redraws each time. The names exec_checkbox and checkbox_order
// are fixed text, so they must stay equal to what the check box's table row gives in the other
// routines.
void AddCheckBoxUpBlock(TStringList& lines, const std::string& cast) {
  AddLines(lines, {"        // CheckBoxes",
                   "        if (_object_count = checkbox_order) then",
                   "          begin",
                   "            if (exec_checkbox^.Active <> 0) then",
                   "              begin",
                   "                if (exec_checkbox^.OnUpPtr <> 0) then",
                   "                  exec_checkbox^.OnUpPtr();",
                   "                if PressedObject = " + cast + "(exec_checkbox) then",
                   "                  begin",
                   "                    if exec_checkbox^.Checked <> 0 then",
                   "                      exec_checkbox^.Checked := 0",
                   "                    else",
                   "                      exec_checkbox^.Checked := 1;",
                   "                    DrawCheckBox(exec_checkbox);",
                   "                    if (exec_checkbox^.OnClickPtr <> 0) then",
                   "                      exec_checkbox^.OnClickPtr^();",
                   "                  end;",
                   "                PressedObject := 0;",
                   "                PressedObjectType := -1;",
                   "                Exit;",
                   "              end;",
                   "          end;",
                   ""});
}

struct TGesture {
  std::string_view Name, Constant;
};

constexpr std::array<TGesture, 6> GestureChecks{{{"OnSwipeUp", "ft5xx6_gest_move_up"},
                                                 {"OnSwipeLeft", "ft5xx6_gest_move_left"},
                                                 {"OnSwipeDown", "ft5xx6_gest_move_down"},
                                                 {"OnSwipeRight", "ft5xx6_gest_move_right"},
                                                 {"OnZoomIn", "FT5XX6_GEST_ZOOM_IN"},
                                                 {"OnZoomOut", "FT5XX6_GEST_ZOOM_OUT"}}};

}  // namespace

// With both static and dynamic objects the answer is TPointer, and so it is with neither; only
// dynamic objects alone give TBytePtr.
std::string PressedObjectTypeName(const TCodeGeneratorBase& generator) {
  return generator.HasStaticObjects() || !generator.HasDynamicObjects() ? "TPointer" : "TBytePtr";
}

// Writes three passes: order variables set to -1, a scan of each kind's list, then the maximum.
// Orders 3 and 7 from two kinds leave 7 in _object_count, and -1 means nothing was hit.
void AddGetObject(TStringList& lines, const TCodeGeneratorBase& generator) {
  const std::string s = ScreenAccessPrefix(generator);
  AddLines(lines, {"", "procedure Get_Object( X : word; Y : word);", "var counter : integer;", "  begin"});
  ForTouchKinds(generator, [&](const TDriverKind& kind) {
    lines.Add("    " + Padded20(Str(kind.OrderVariable)) + ":= -1;");
  });
  ForTouchKinds(generator, [&](const TDriverKind& kind) { AddGetObjectKindScan(lines, kind, s); });
  // _object_count served as loop counter in the scans, so it has to go back to -1 before the
  // maximum is taken.
  lines.Add("    _object_count := -1;");
  ForTouchKinds(generator, [&](const TDriverKind& kind) {
    const std::string order(kind.OrderVariable);
    lines.Add("    if (" + order + " >  _object_count ) then");
    lines.Add("      _object_count := " + order + ";");
  });
  AddLines(lines, {"  end;", ""});
}

void AddProcessTPPress(TStringList& lines, const TCodeGeneratorBase& generator) {
  AddLines(lines, {"", "procedure Process_TP_Press( X : word; Y : word); // static", "  begin"});
  AddExecResets(lines, generator);
  AddGetObjectCall(lines);
  AddLines(lines, {"    if (_object_count <> -1) then", "      begin"});
  ForTouchKinds(generator, [&](const TDriverKind& kind) { AddPressKindBlock(lines, kind); });
  AddLines(lines, {"      end;", "  end;", ""});
}

void AddProcessTPDown(TStringList& lines, const TCodeGeneratorBase& generator) {
  const std::string cast = PressedObjectTypeName(generator);
  AddLines(lines, {"procedure Process_TP_Down( X : word; Y : word); // static", "  begin",
                   "    object_pressed      := 0;"});
  AddExecResets(lines, generator);
  AddGetObjectCall(lines);
  AddLines(lines, {"    if (_object_count <> -1) then", "      begin"});
  ForTouchKinds(generator, [&](const TDriverKind& kind) { AddDownKindBlock(lines, kind, cast); });
  AddLines(lines, {"      end;", "  end;", ""});
}

// The colour restore is written ahead of the Get_Object call because both assign exec_ pointers:
// run afterwards, it would replace the object just found with the one pressed.
void AddProcessTPUp(TStringList& lines, const TCodeGeneratorBase& generator) {
  const std::string cast = PressedObjectTypeName(generator);
  AddLines(lines, {"procedure Process_TP_Up( X : word; Y : word); // static", "  begin"});
  // Without a kind that has press colours the case statement would have no branches, so it is left
  // out as a whole.
  bool pressColours = false;
  ForTouchKinds(generator, [&](const TDriverKind& kind) { pressColours = pressColours || kind.PressColour; });
  if (pressColours) {
    lines.Add("    case PressedObjectType of");
    ForTouchKinds(generator, [&](const TDriverKind& kind) {
      if (kind.PressColour) AddPressColorRestoreCase(lines, generator, kind);
    });
    AddLines(lines, {"    end;", ""});
  }
  // Labels and images are reset with one blank more after the const kinds' names.
  ForTouchKinds(generator, [&](const TDriverKind& kind) {
    if (!kind.PressColour) lines.Add("    " + Exec(kind) + std::string(10, ' ') + ":= 0;");
  });
  AddGetObjectCall(lines);
  AddLines(lines, {"    if (_object_count <> -1) then", "      begin"});
  ForTouchKinds(generator, [&](const TDriverKind& kind) {
    if (kind.Type == TObjTypes::_otCheckBox)
      AddCheckBoxUpBlock(lines, cast);
    else
      AddUpKindBlock(lines, kind, cast);
  });
  // Serves the releases that reach no block's exit. Without it a press on empty ground followed by
  // a release on the old object would count as a click.
  AddLines(lines, {"      end;", "    PressedObject := 0;", "    PressedObjectType := -1;", "  end;", ""});
}

void AddProcessTPGesture(TStringList& lines, const TCodeGeneratorBase& generator) {
  const TStringList& listed = generator.ControllerGestures();
  // With no gestures listed no routine is written, so whoever writes a call to it must test the
  // same count, as AddCheckTP does.
  if (listed.Count() == 0) return;
  const std::string s = ScreenAccessPrefix(generator);
  AddLines(lines, {"procedure Process_TP_Gesture(aGestID : byte);", "begin"});
  for (const TGesture& gesture : GestureChecks) {
    if (listed.IndexOf(Str(gesture.Name)) < 0) continue;
    const std::string pointer = s + Str(gesture.Name) + "Ptr";
    AddLines(lines, {"  if (aGestID = " + Str(gesture.Constant) + ") then",
                     "    if (" + pointer + " <> 0) then", "      " + pointer + "();", "  "});
  }
  AddLines(lines, {"end;", ""});
}

}  // namespace vel::designer
