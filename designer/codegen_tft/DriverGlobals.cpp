/*
 * Writes the global declarations of the generated touch driver: coordinates, pen state, the
 * pressed object and the display size, followed by pointers and an order variable for each used
 * object kind. A table maps each kind to its variable names, and a kind the project doesn't use
 * adds no globals. Nothing is written unless the board has both a display and a touch controller.
 */
#include "designer/codegen_tft/DriverGlobals.h"

#include <array>
#include <string>
#include <string_view>

#include "designer/codegen/ObjTypes.h"
#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/codegen_tft/TouchDispatch.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/TPController.h"

namespace vel::designer {

namespace {

// The kinds the touch routines look at, and the progress bar, in the order of their globals.
struct TTouchKind {
  TObjTypes Type;
  std::string_view Stem;   // of the local_ and exec_ pointers
  std::string_view Order;  // the order variable
};

// The order names are spelled out because they can't be derived from the stems: round_box goes
// with box_round_order. The array size is fixed, so a new row also needs a larger count, or it
// won't compile.
constexpr std::array<TTouchKind, 19> TouchKinds{{
    {TObjTypes::_otButton, "button", "button_order"},
    {TObjTypes::_otStaticButton, "cbutton", "cbutton_order"},
    {TObjTypes::_otButton_Round, "round_button", "round_button_order"},
    {TObjTypes::_otStaticButton_Round, "round_cbutton", "round_cbutton_order"},
    {TObjTypes::_otLabel, "label", "label_order"},
    {TObjTypes::_otStaticLabel, "clabel", "clabel_order"},
    {TObjTypes::_otImage, "image", "image_order"},
    {TObjTypes::_otStaticImage, "cimage", "cimage_order"},
    {TObjTypes::_otCircle, "circle", "circle_order"},
    {TObjTypes::_otStaticCircle, "ccircle", "ccircle_order"},
    {TObjTypes::_otCircleButton, "circle_button", "circle_button_order"},
    {TObjTypes::_otStaticCircleButton, "ccircle_button", "ccircle_button_order"},
    {TObjTypes::_otBox, "box", "box_order"},
    {TObjTypes::_otStaticBox, "cbox", "cbox_order"},
    {TObjTypes::_otBox_Round, "round_box", "box_round_order"},
    {TObjTypes::_otStaticBox_Round, "round_cbox", "cbox_round_order"},
    {TObjTypes::_otCheckBox, "checkbox", "checkbox_order"},
    {TObjTypes::_otRadioButton, "radio_button", "radio_button_order"},
    {TObjTypes::_otProgressBar, "progress_bar", "progress_bar_order"},
}};

// The object count and the pressed flag are declared even when no kind matches. A used
// _otBox_Round then adds local_round_box, exec_round_box and box_round_order, both pointers being
// typed by the record name of that kind.
void AddTouchGlobals(TStringList& lines, const TCodeGeneratorBase& generator) {
  lines.Add("var");
  lines.Add("    _object_count : integer;");
  lines.Add("    object_pressed : byte;");
  for (const TTouchKind& kind : TouchKinds) {
    if (!generator.UsedObjTypes().Contains(kind.Type)) continue;
    const std::string record(ObjTypeToTypeName(kind.Type));
    lines.Add("    local_" + std::string(kind.Stem) + " : ^" + record + ";");
    lines.Add("    exec_" + std::string(kind.Stem) + " : ^" + record + ";");
    lines.Add("    " + std::string(kind.Order) + " : integer;");
  }
}

}  // namespace

void AddDriverGlobals(TStringList& lines, const TCodeGeneratorBase& generator) {
  const TBoard* board = generator.Board();
  // The test runs before the first Add, so a board that fails it leaves the list untouched; it
  // also makes the TouchController access below valid.
  if (board == nullptr || board->DisplayController == nullptr || board->TouchController == nullptr) return;
  lines.Add("// Global variables");
  lines.Add("var Xcoord, Ycoord : word;");
  if (board->IsDefaultTouchController())
    lines.Add("const ADC_THRESHOLD = " + std::to_string(board->TouchController->AdcThreshold) + ";");
  lines.Add("var PenDown : byte;");
  // A pointer into code memory needs the wider type once const objects exist.
  const std::string pressed = PressedObjectTypeName(generator);
  // The alias must precede PressedObject, which is declared with it; any other type name is used
  // as returned, with no declaration added here.
  if (pressed == "TPointer") lines.Add("type TPointer = dword;");
  lines.Add("var PressedObject : " + pressed + ";");
  lines.Add("var PressedObjectType : integer;");
  lines.Add("var display_width, display_height : word;");
  lines.Add("");
  AddTouchGlobals(lines, generator);
  lines.Add("");
}

}  // namespace vel::designer
