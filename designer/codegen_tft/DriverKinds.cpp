/*
 * Holds the two constant tables behind the generated screen-drawing and touch code, and the lookup
 * that joins them. One table keeps a row of names and codes per object kind; the other lists the
 * same 21 kinds in drawing order. Code that walks the drawing order gets just a type from it and
 * turns that into a row with DriverKind. Polygon kinds appear in neither table.
 */
#include "designer/codegen_tft/DriverKinds.h"

#include <algorithm>

namespace vel::designer {

namespace {

using enum TObjTypes;

}  // namespace

// The codes are not row numbers: a dynamic kind has 0 to 7 and its static twin that value plus 8,
// so button is 0 and cbutton 8, round_box 7 and round_cbox 15. Check boxes and radio buttons take
// 16 and 17. Lines and progress bars carry -1, which makes IsTouchKind false. Labels and images
// can be touched but show no press colour, so their RestoreComment is empty.
const std::array<TDriverKind, 21> DriverKinds{{
    {_otButton, "button", "GetButton", "DrawButton", "button_order", 0, true, " Buttons", "Buttons", "Button"},
    {_otStaticButton, "cbutton", "GetCButton", "DrawCButton", "cbutton_order", 8, true, " CButtons", "CButtons",
     "CButton"},
    {_otButton_Round, "round_button", "GetRoundButton", "DrawRoundButton", "round_button_order", 1, true,
     " Buttons with Round Edges", "Buttons with Round Edges", "Round Button"},
    {_otStaticButton_Round, "round_cbutton", "GetCRoundButton", "DrawCRoundButton", "round_cbutton_order", 9,
     true, " CButtons with Round Edges", "CButtons with Round Edges", "Round CButton"},
    {_otLabel, "label", "GetLabel", "DrawLabel", "label_order", 2, false, " Labels", "Labels", ""},
    {_otStaticLabel, "clabel", "GetCLabel", "DrawCLabel", "clabel_order", 10, false, " CLabels", "CLabels", ""},
    {_otImage, "image", "GetImage", "DrawImage", "image_order", 3, false, " Images", "Images", ""},
    {_otStaticImage, "cimage", "GetCImage", "DrawCImage", "cimage_order", 11, false, " CImages", "CImages", ""},
    {_otCircle, "circle", "GetCircle", "DrawCircle", "circle_order", 4, true, " Circles", "Circles", "Circle"},
    {_otStaticCircle, "ccircle", "GetCCircle", "DrawCCircle", "ccircle_order", 12, true, " CCircles", "CCircles",
     "CCircle"},
    {_otCircleButton, "circle_button", "GetCircleButton", "DrawCircleButton", "circle_button_order", 5, true,
     " Circle Buttons", "Circle Buttons", "Circle Button"},
    {_otStaticCircleButton, "ccircle_button", "GetCCircleButton", "DrawCCircleButton", "ccircle_button_order",
     13, true, " CCircle Buttons", "CCircle Buttons", "CCircle Button"},
    {_otBox, "box", "GetBox", "DrawBox", "box_order", 6, true, " Boxes", "Boxes", "Box"},
    {_otStaticBox, "cbox", "GetCBox", "DrawCBox", "cbox_order", 14, true, " CBoxes", "CBoxes", "CBox"},
    {_otBox_Round, "round_box", "GetBox_Round", "DrawRoundBox", "box_round_order", 7, true,
     " Boxes with Round Edges", "Boxes with Round Edges", "Round Box"},
    {_otStaticBox_Round, "round_cbox", "GetCBox_Round", "DrawCRoundBox", "cbox_round_order", 15, true,
     " CBoxes with Round Edges", "CBoxes with Round Edges", "CRound Box"},
    {_otLine, "line", "GetLine", "DrawLine", "", -1, false, "", "", ""},
    {_otStaticLine, "cline", "GetCLine", "DrawCLine", "", -1, false, "", "", ""},
    {_otCheckBox, "checkbox", "GetCheckBox", "DrawCheckBox", "checkbox_order", 16, true, "CheckBoxes",
     "CheckBoxes", "Check box"},
    {_otRadioButton, "radio_button", "GetRadioButton", "DrawRadioButton", "radio_button_order", 17, true,
     "RadioButtons", "RadioButtons", "Radio Button"},
    {_otProgressBar, "progress_bar", "GetProgressBar", "DrawProgressBar", "", -1, false, "", "", ""},
}};

// Must name the same kinds as the table above; _otImage, for example, has index 6 there and 16
// here. An entry left out would still compile, because the array fills up with zero values.
const std::array<TObjTypes, 21> DrawLoopOrder{
    _otButton, _otStaticButton, _otButton_Round, _otStaticButton_Round, _otLabel,       _otStaticLabel,
    _otCircle, _otStaticCircle, _otCircleButton, _otStaticCircleButton, _otBox,         _otStaticBox,
    _otBox_Round, _otStaticBox_Round, _otLine,   _otStaticLine,         _otImage,       _otStaticImage,
    _otCheckBox, _otRadioButton, _otProgressBar};

const TDriverKind& DriverKind(TObjTypes type) {
  // Precondition: the type has a row, which a polygon kind does not. The returned reference points
  // into the constant table, so it stays valid.
  return *std::find_if(DriverKinds.begin(), DriverKinds.end(),
                       [type](const TDriverKind& kind) { return kind.Type == type; });
}

}  // namespace vel::designer
