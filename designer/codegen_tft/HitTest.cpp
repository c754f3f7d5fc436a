/*
 * Writes the Pascal helpers through which generated code reaches the objects of the current
 * screen: one rectangle test, then one accessor function for each used object kind. A table gives
 * the names for each kind, and AddObjectAccessor turns a row into a function. The board's
 * architecture and the use of const screens only change the pointer qualifier and the expression
 * that reads the screen.
 */
#include "designer/codegen_tft/HitTest.h"

#include <array>
#include <string>

#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/hardware/Board.h"

namespace vel::designer {

namespace {

using enum TObjTypes;

// The accessor names must match the Getter column of DriverKinds, since that table names the same
// functions for the draw and touch routines. Polygons have rows here but none there.
constexpr std::array<TObjectAccessor, 23> Accessors{{
    {_otButton, "Button", "GetButton", "Buttons"},
    {_otStaticButton, "CButton", "GetCButton", "CButtons"},
    {_otButton_Round, "Button_Round", "GetRoundButton", "Buttons_Round"},
    {_otStaticButton_Round, "CButton_Round", "GetCRoundButton", "CButtons_Round"},
    {_otLabel, "Label", "GetLabel", "Labels"},
    {_otStaticLabel, "CLabel", "GetCLabel", "CLabels"},
    {_otImage, "Image", "GetImage", "Images"},
    {_otStaticImage, "CImage", "GetCImage", "CImages"},
    {_otCircle, "Circle", "GetCircle", "Circles"},
    {_otStaticCircle, "CCircle", "GetCCircle", "CCircles"},
    {_otCircleButton, "CircleButton", "GetCircleButton", "CircleButtons"},
    {_otStaticCircleButton, "CCircleButton", "GetCCircleButton", "CCircleButtons"},
    {_otBox, "Box", "GetBox", "Boxes"},
    {_otStaticBox, "CBox", "GetCBox", "CBoxes"},
    {_otBox_Round, "Box_Round", "GetBox_Round", "Boxes_Round"},
    {_otStaticBox_Round, "CBox_Round", "GetCBox_Round", "CBoxes_Round"},
    {_otLine, "Line", "GetLine", "Lines"},
    {_otStaticLine, "CLine", "GetCLine", "CLines"},
    {_otPolygon, "Polygon", "GetPolygon", "Polygons"},
    {_otStaticPolygon, "CPolygon", "GetCPolygon", "CPolygons"},
    {_otCheckBox, "CheckBox", "GetCheckBox", "CheckBoxes"},
    {_otRadioButton, "RadioButton", "GetRadioButton", "RadioButtons"},
    {_otProgressBar, "ProgressBar", "GetProgressBar", "ProgressBars"},
}};

}  // namespace

// The span views a constant with static lifetime, so callers may keep it.
std::span<const TObjectAccessor> ObjectAccessors() {
  return Accessors;
}

void AddObjectAccessor(TStringList& lines, const TObjectAccessor& accessor, std::string_view screen,
                       std::string_view qualifier) {
  // The screen's list holds pointers, so objPtr points to a pointer and one dereference returns
  // the object's address. The index is a byte, which limits it to 0 to 255.
  const std::string type = "^T" + std::string(accessor.ShortName);
  lines.Add("function " + std::string(accessor.Accessor) + " (index : byte) : " + type + "; // static");
  // The qualifier is joined on without added blanks and so has to bring its own: " const code "
  // gives "^ const code ^TButton" for a button.
  lines.Add("var objPtr : ^" + std::string(qualifier) + type + ";");
  lines.Add("  begin");
  lines.Add("    objPtr := " + std::string(screen) + std::string(accessor.List) + " + index;");
  lines.Add("    Result := objPtr^;");
  lines.Add("  end;");
  lines.Add("");
}

void AddHitTestAndAccessors(TStringList& lines, const TCodeGeneratorBase& generator) {
  lines.Add("");
  lines.Add("function IsInsideObject (X, Y, Left, Top, Width, Height : word) : byte; // static");
  lines.Add("begin");
  // Both edges are inclusive, hence the - 1: Left 10 with Width 5 covers X from 10 to 14.
  lines.Add("  if ( (Left<= X) and (Left+ Width - 1 >= X) and");
  lines.Add("       (Top <= Y)  and (Top + Height - 1 >= Y) ) then");
  lines.Add("    Result := 1");
  lines.Add("  else");
  lines.Add("    Result := 0;");
  lines.Add("end;");
  lines.Add("");
  const TBoard* board = generator.Board();
  // Without a board the plain qualifier is used.
  const bool far = board != nullptr && (board->Architecture == TArchitecture::_arDsPIC ||
                                        board->Architecture == TArchitecture::_arAVR);
  // The prefix ends in a dot because the list name is appended directly, as in
  // "CurrentScreen^.Buttons + index".
  const std::string_view screen = generator.HasConstScreens() ? "CurrentQnScreen." : "CurrentScreen^.";
  for (const TObjectAccessor& accessor : Accessors)
    if (generator.UsedObjTypes().Contains(accessor.Type))
      AddObjectAccessor(lines, accessor, screen, far ? " const code far " : " const code ");
  lines.Add("");
}

}  // namespace vel::designer
