// The draw routines of the used object types, in the driver's order: their frame, heads and the
// bodies made of canvas-state and drawing calls alone.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/Ft800DrawRoutineFrame.h"
#include "designer/codegen_ft800/Ft800DrawText.h"

namespace vel::designer {

namespace {

// Declared by the button routines, which have a caption, and not by the plain box and circle
// routines.
const std::vector<std::string> kDrawTextSizeLocals = {"var textWidth:  integer;", "var textHeight: integer;"};
// Goes with the bodies that contain a drawing options step. A body that gains or loses that step
// needs its frame's locals changed as well.
const std::vector<std::string> kDrawOptionsLocals = {"var drawOptions: dword;"};

// The steps with one empty line between each two.
void AddBodySteps(TStringList& lines, std::initializer_list<std::function<void()>> steps) {
  // The steps run in list order, so the list is the order of the generated code. The blank line
  // goes before each step but the first, whether or not the step writes anything, so a step
  // without output would leave two blank lines in a row.
  bool first = true;
  for (const auto& step : steps) {
    if (!first) lines.Add("");
    step();
    first = false;
  }
}

}  // namespace

TObjTypes DrawRoutineType(TObjTypes dynamicType, bool isStatic) {
  // Relies on the enumeration placing each const variant directly after its dynamic type. For a
  // type without such a variant, or for one that is already const, the result would be some
  // unrelated neighbour.
  return isStatic ? static_cast<TObjTypes>(static_cast<uint8_t>(dynamicType) + 1) : dynamicType;
}

// The same name is used in the routine's heading and handed to the body, so the generated
// statements refer to the declared parameter.
std::string DrawRoutineParameter(TObjTypes type) {
  return JoinText({"A", ObjTypeToShortName(type)});
}

void AddDrawRoutineFrame(TCodeGeneratorFT800_Pascal& generator, TStringList& lines, TObjTypes type,
                         const std::vector<std::string>& locals, TDrawBodyEmitter body) {
  // The body receives this text as a view, which is valid only until the frame returns.
  const std::string a = DrawRoutineParameter(type);
  // The indent is state of the generator and is set to fixed levels here, whatever the caller left
  // behind. The routine ends with it back at 0.
  generator.SetIndent(0);
  lines.Add("");
  generator.AddLine(&lines, JoinText({"procedure Draw", ObjTypeToShortName(type), "(", a, ": ",
                                      ObjTypeToTypeName(type), "Ptr);"}));
  // Pascal wants the variables between the heading and "begin"; an empty list adds nothing.
  for (const std::string& local : locals) generator.AddLine(&lines, local);
  generator.AddLine(&lines, "begin");
  generator.SetIndent(1);
  // The test encloses the whole body, so a hidden object sends neither drawing calls nor state
  // changes such as its tag.
  generator.AddLine(&lines, JoinText({"if (", a, "^.Visible) then"}));
  generator.AddLine(&lines, "begin");
  generator.SetIndent(2);
  (generator.*body)(lines, a, type);
  // Set again after the body, so the closing lines stay in place even if the body changed the
  // indent.
  generator.SetIndent(1);
  generator.AddLine(&lines, "end;");
  generator.SetIndent(0);
  generator.AddLine(&lines, "end;");
}

// The order of the calls is the order of the routines in the driver, so moving one changes the
// generated text. Types the project does not use get no routine.
void TCodeGeneratorFT800_Pascal::AddUsedDrawRoutines(TStringList& lines) {
  using enum TObjTypes;
  using THead = void (TCodeGeneratorFT800_Pascal::*)(TStringList&, bool);
  const TObjTypesSet used = UsedObjTypes();
  // The routine of the dynamic type, then that of its const variant, each when used.
  const auto pair = [&](TObjTypes type, THead head) {
    // The dynamic and const variants are tested independently, so a project with only static
    // buttons gets just the const routine.
    if (used.Contains(type)) (this->*head)(lines, false);
    if (used.Contains(DrawRoutineType(type, true))) (this->*head)(lines, true);
  };
  // For the types emitted in one form. It takes a closure because these emitters do not all have
  // the same parameters, and some types need more than one call.
  const auto single = [&](TObjTypes type, const std::function<void()>& add) {
    if (used.Contains(type)) add();
  };
  pair(_otButton, &TCodeGeneratorFT800_Pascal::AddDrawButton);
  pair(_otButton_Round, &TCodeGeneratorFT800_Pascal::AddDrawButtonRound);
  pair(_otLabel, &TCodeGeneratorFT800_Pascal::AddDrawLabel);
  pair(_otImage, &TCodeGeneratorFT800_Pascal::AddDrawImage);
  pair(_otCircle, &TCodeGeneratorFT800_Pascal::AddDrawCircle);
  pair(_otCircleButton, &TCodeGeneratorFT800_Pascal::AddDrawCircleButton);
  pair(_otBox, &TCodeGeneratorFT800_Pascal::AddDrawBox);
  pair(_otBox_Round, &TCodeGeneratorFT800_Pascal::AddDrawBoxRound);
  pair(_otLine, &TCodeGeneratorFT800_Pascal::AddDrawLine);
  single(_otCheckBox, [&] { AddDrawCheckBox(lines); });
  single(_otRadioButton, [&] { AddDrawRadioButton(lines); });
  single(_otProgressBar, [&] { AddDrawProgressBar(lines); });
  single(_otEveClock, [&] { AddDrawEveClock(lines, false); });
  single(_otEveGauge, [&] { AddDrawEveGauge(lines, false); });
  single(_otEveDial, [&] { AddDrawEveDial(lines, false); });
  // Called without a test against the used types here, unlike its neighbours; the same goes for
  // the slider and the spinner below.
  AddDrawEveToggleIfUsed(lines);
  single(_otEveProgressBar, [&] { AddDrawEveProgressBar(lines, false); });
  AddDrawEveSliderIfUsed(lines);
  single(_otEveScrollBar, [&] { AddDrawEveScrollBar(lines, false); });
  pair(_otEveKeys, &TCodeGeneratorFT800_Pascal::AddDrawEveKeys);
  AddDrawEveSpinnerIfUsed(lines);
  single(_otEveScreenSaver, [&] { AddDrawEveScreenSaver(lines, false); });
  single(_otEveSketch, [&] {
    // The bitmap configuration goes in ahead of the draw routine, and one test covers both, so
    // neither appears without the other.
    AddGetEveSketchBmpCfg(lines, "AEveSketch", "bmpCfg");
    AddDrawEveSketch(lines, false);
  });
  pair(_otEveButton, &TCodeGeneratorFT800_Pascal::AddDrawEveButton);
  pair(_otEveGradient, &TCodeGeneratorFT800_Pascal::AddDrawEveGradient);
  pair(_otEveText, &TCodeGeneratorFT800_Pascal::AddDrawEveText);
  pair(_otEveNumber, &TCodeGeneratorFT800_Pascal::AddDrawEveNumber);
}

// The three button kinds share one body. The frame passes it the resolved type, const variant
// included, and the body picks the shape from that.
void TCodeGeneratorFT800_Pascal::AddDrawButton(TStringList& lines, bool isStatic) {
  AddDrawRoutineFrame(*this, lines, DrawRoutineType(TObjTypes::_otButton, isStatic), kDrawTextSizeLocals,
                      &TCodeGeneratorFT800_Pascal::AddButtonBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawButtonRound(TStringList& lines, bool isStatic) {
  AddDrawRoutineFrame(*this, lines, DrawRoutineType(TObjTypes::_otButton_Round, isStatic),
                      kDrawTextSizeLocals, &TCodeGeneratorFT800_Pascal::AddButtonBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawCircleButton(TStringList& lines, bool isStatic) {
  AddDrawRoutineFrame(*this, lines, DrawRoutineType(TObjTypes::_otCircleButton, isStatic),
                      kDrawTextSizeLocals, &TCodeGeneratorFT800_Pascal::AddButtonBody);
}

// Uses the same shape body as the buttons but declares no locals, so that body must not come to
// depend on the text size variables.
void TCodeGeneratorFT800_Pascal::AddDrawBox(TStringList& lines, bool isStatic) {
  AddDrawRoutineFrame(*this, lines, DrawRoutineType(TObjTypes::_otBox, isStatic), {},
                      &TCodeGeneratorFT800_Pascal::AddBoxBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawBoxRound(TStringList& lines, bool isStatic) {
  AddDrawRoutineFrame(*this, lines, DrawRoutineType(TObjTypes::_otBox_Round, isStatic), {},
                      &TCodeGeneratorFT800_Pascal::AddBoxBody);
}

// Also without locals, although its body serves the circle button too; the rule for the box body
// applies here as well.
void TCodeGeneratorFT800_Pascal::AddDrawCircle(TStringList& lines, bool isStatic) {
  AddDrawRoutineFrame(*this, lines, DrawRoutineType(TObjTypes::_otCircle, isStatic), {},
                      &TCodeGeneratorFT800_Pascal::AddCircleBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawLabel(TStringList& lines, bool isStatic) {
  AddDrawRoutineFrame(*this, lines, DrawRoutineType(TObjTypes::_otLabel, isStatic), {},
                      &TCodeGeneratorFT800_Pascal::AddLabelBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawLine(TStringList& lines, bool isStatic) {
  AddDrawRoutineFrame(*this, lines, DrawRoutineType(TObjTypes::_otLine, isStatic), {},
                      &TCodeGeneratorFT800_Pascal::AddLineBody);
}

// The flag is ignored and the dynamic type is used whatever is passed. The gauge, dial, progress
// bar, scroll bar, toggle and slider emitters do the same.
void TCodeGeneratorFT800_Pascal::AddDrawEveClock(TStringList& lines, bool) {
  AddDrawRoutineFrame(*this, lines, TObjTypes::_otEveClock, kDrawOptionsLocals,
                      &TCodeGeneratorFT800_Pascal::AddEveClockBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawEveGauge(TStringList& lines, bool) {
  AddDrawRoutineFrame(*this, lines, TObjTypes::_otEveGauge, kDrawOptionsLocals,
                      &TCodeGeneratorFT800_Pascal::AddEveGaugeBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawEveDial(TStringList& lines, bool) {
  AddDrawRoutineFrame(*this, lines, TObjTypes::_otEveDial, kDrawOptionsLocals,
                      &TCodeGeneratorFT800_Pascal::AddEveDialBody);
}

// Honours the flag, unlike most of the emitters around it, since keys are emitted as a dynamic and
// const pair.
void TCodeGeneratorFT800_Pascal::AddDrawEveKeys(TStringList& lines, bool isStatic) {
  AddDrawRoutineFrame(*this, lines, DrawRoutineType(TObjTypes::_otEveKeys, isStatic), kDrawOptionsLocals,
                      &TCodeGeneratorFT800_Pascal::AddEveKeysBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawEveProgressBar(TStringList& lines, bool) {
  AddDrawRoutineFrame(*this, lines, TObjTypes::_otEveProgressBar, kDrawOptionsLocals,
                      &TCodeGeneratorFT800_Pascal::AddEveProgressBarBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawEveScrollBar(TStringList& lines, bool) {
  AddDrawRoutineFrame(*this, lines, TObjTypes::_otEveScrollBar, kDrawOptionsLocals,
                      &TCodeGeneratorFT800_Pascal::AddEveScrollBarBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawEveToggle(TStringList& lines, bool) {
  AddDrawRoutineFrame(*this, lines, TObjTypes::_otEveToggle, kDrawOptionsLocals,
                      &TCodeGeneratorFT800_Pascal::AddEveToggleBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawEveSlider(TStringList& lines, bool) {
  AddDrawRoutineFrame(*this, lines, TObjTypes::_otEveSlider, kDrawOptionsLocals,
                      &TCodeGeneratorFT800_Pascal::AddEveSliderBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawEveButton(TStringList& lines, bool isStatic) {
  AddDrawRoutineFrame(*this, lines, DrawRoutineType(TObjTypes::_otEveButton, isStatic), kDrawOptionsLocals,
                      &TCodeGeneratorFT800_Pascal::AddEveButtonBody);
}

// The one Eve routine in this group without a drawOptions variable, as its body has no options
// step.
void TCodeGeneratorFT800_Pascal::AddDrawEveGradient(TStringList& lines, bool isStatic) {
  AddDrawRoutineFrame(*this, lines, DrawRoutineType(TObjTypes::_otEveGradient, isStatic), {},
                      &TCodeGeneratorFT800_Pascal::AddEveGradientBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawEveText(TStringList& lines, bool isStatic) {
  AddDrawRoutineFrame(*this, lines, DrawRoutineType(TObjTypes::_otEveText, isStatic), kDrawOptionsLocals,
                      &TCodeGeneratorFT800_Pascal::AddEveTextBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawEveNumber(TStringList& lines, bool isStatic) {
  AddDrawRoutineFrame(*this, lines, DrawRoutineType(TObjTypes::_otEveNumber, isStatic), kDrawOptionsLocals,
                      &TCodeGeneratorFT800_Pascal::AddEveNumberBody);
}

// The shape comes first so that the caption is drawn over it. For a circle button the circle body
// is reused, for the other buttons the box body; both set brush, pen and tag before the caption is
// reached.
void TCodeGeneratorFT800_Pascal::AddButtonBody(TStringList& lines, std::string_view a, TObjTypes type) {
  if (IsCircularObjType(type))
    AddCircleBody(lines, a, type);
  else
    AddBoxBody(lines, a, type);
  AddObjectCaption(lines, a, type);
}

void TCodeGeneratorFT800_Pascal::AddBoxBody(TStringList& lines, std::string_view a, TObjTypes type) {
  using enum TObjTypes;
  // Only the plain button and box, with their const variants, take the gradient brush. The rounded
  // kinds fall through to the ordinary object brush, so a new type has to be added here to get a
  // gradient.
  const bool gradient =
      type == _otButton || type == _otStaticButton || type == _otBox || type == _otStaticBox;
  // Brush, pen and tag are canvas state that applies to what is drawn afterwards, so they have to
  // come before the shape. The other bodies follow the same pattern, with the drawing step last.
  AddBodySteps(lines, {[&] {
                         if (gradient)
                           AddObjectGradientBrush(lines, a, type);
                         else
                           AddObjectBrush(lines, a, type);
                       },
                       [&] { AddObjectPen(lines, a, type); }, [&] { AddObjectTag(lines, a, type); },
                       [&] { AddObjectBoxShape(lines, a, type); }});
}

// Always uses the ordinary brush, with no gradient choice as in the box body.
void TCodeGeneratorFT800_Pascal::AddCircleBody(TStringList& lines, std::string_view a, TObjTypes type) {
  AddBodySteps(lines, {[&] { AddObjectBrush(lines, a, type); }, [&] { AddObjectPen(lines, a, type); },
                       [&] { AddObjectTag(lines, a, type); }, [&] { AddObjectCircle(lines, a, type); }});
}

// Text needs neither brush nor pen, so the font takes their place ahead of the tag.
void TCodeGeneratorFT800_Pascal::AddLabelBody(TStringList& lines, std::string_view a, TObjTypes type) {
  AddBodySteps(lines, {[&] { AddObjectFont(lines, a, type); }, [&] { AddObjectTag(lines, a, type); },
                       [&] { AddObjectTextPos(lines, a, type); }});
}

// A line has no area to fill, hence a pen but no brush.
void TCodeGeneratorFT800_Pascal::AddLineBody(TStringList& lines, std::string_view a, TObjTypes type) {
  AddBodySteps(lines, {[&] { AddObjectPen(lines, a, type); }, [&] { AddObjectTag(lines, a, type); },
                       [&] { AddObjectLine(lines, a, type); }});
}

// The time is written before the tag and options, and the clock call closes the body once all its
// inputs are in place.
void TCodeGeneratorFT800_Pascal::AddEveClockBody(TStringList& lines, std::string_view a, TObjTypes type) {
  AddBodySteps(lines,
               {[&] { AddObjectBrush(lines, a, type); }, [&] { AddObjectPen(lines, a, type); },
                [&] { AddObjectTime(lines, a, type); }, [&] { AddObjectTag(lines, a, type); },
                [&] { AddObjectDrawingOptions(lines, a, type); }, [&] { AddObjectClockCP(lines, a, type); }});
}

// The fullest of these bodies: besides brush and pen it prepares the scale divisions, the range
// and the value, so that the closing gauge call has them all.
void TCodeGeneratorFT800_Pascal::AddEveGaugeBody(TStringList& lines, std::string_view a, TObjTypes type) {
  AddBodySteps(lines,
               {[&] { AddObjectBrush(lines, a, type); }, [&] { AddObjectPen(lines, a, type); },
                [&] { AddObjectMajorMinor(lines, a, type); }, [&] { AddObjectRange(lines, a, type); },
                [&] { AddObjectValue(lines, a, type); }, [&] { AddObjectTag(lines, a, type); },
                [&] { AddObjectDrawingOptions(lines, a, type); }, [&] { AddObjectGaugeCP(lines, a, type); }});
}

// Like the gauge but without scale divisions and range; only the value is prepared.
void TCodeGeneratorFT800_Pascal::AddEveDialBody(TStringList& lines, std::string_view a, TObjTypes type) {
  AddBodySteps(lines,
               {[&] { AddObjectBrush(lines, a, type); }, [&] { AddObjectPen(lines, a, type); },
                [&] { AddObjectValue(lines, a, type); }, [&] { AddObjectTag(lines, a, type); },
                [&] { AddObjectDrawingOptions(lines, a, type); }, [&] { AddObjectDialCP(lines, a, type); }});
}

// Draws with a gradient brush and a font and sets no pen. The Eve button differs only in its last
// step.
void TCodeGeneratorFT800_Pascal::AddEveKeysBody(TStringList& lines, std::string_view a, TObjTypes type) {
  AddBodySteps(lines,
               {[&] { AddEveGradientBrush(lines, a, type); }, [&] { AddObjectFont(lines, a, type); },
                [&] { AddObjectTag(lines, a, type); }, [&] { AddObjectDrawingOptions(lines, a, type); },
                [&] { AddObjectKeysCP(lines, a, type); }});
}

void TCodeGeneratorFT800_Pascal::AddEveProgressBarBody(TStringList& lines, std::string_view a,
                                                       TObjTypes type) {
  AddBodySteps(lines,
               {[&] {
                  // Brush and pen are set from named fields rather than by the common object
                  // steps: the background colour fills and the colour field goes to a pen of width
                  // 1. Both take the object's one opacity, so bar and background fade together.
                  AddCanvasBrushSingleColor(lines, SolidBrushStyle(FT8xxName()),
                                            FieldOf(a, "Background_Color"), FieldOf(a, "Opacity"));
                },
                [&] { AddCanvasPen(lines, "1", FieldOf(a, "Color"), FieldOf(a, "Opacity")); },
                [&] { AddObjectRange(lines, a, type); }, [&] { AddObjectValue(lines, a, type); },
                [&] { AddObjectTag(lines, a, type); }, [&] { AddObjectDrawingOptions(lines, a, type); },
                [&] { AddObjectProgressBarCP(lines, a, type); }});
}

void TCodeGeneratorFT800_Pascal::AddEveScrollBarBody(TStringList& lines, std::string_view a, TObjTypes type) {
  // Adds a size step to the range and value that the progress bar also has. The colours come from
  // the dual colour brush alone, so there is no separate pen step.
  AddBodySteps(lines,
               {[&] { AddObjectDualColorBrush(lines, a, type); }, [&] { AddObjectRange(lines, a, type); },
                [&] { AddObjectValue(lines, a, type); }, [&] { AddObjectSize(lines, a, type); },
                [&] { AddObjectTag(lines, a, type); }, [&] { AddObjectDrawingOptions(lines, a, type); },
                [&] { AddObjectScrollBarCP(lines, a, type); }});
}

// Has a font step but no range or value step, unlike the slider and the scroll bar.
void TCodeGeneratorFT800_Pascal::AddEveToggleBody(TStringList& lines, std::string_view a, TObjTypes type) {
  AddBodySteps(lines,
               {[&] { AddObjectDualColorBrush(lines, a, type); }, [&] { AddObjectFont(lines, a, type); },
                [&] { AddObjectTag(lines, a, type); }, [&] { AddObjectDrawingOptions(lines, a, type); },
                [&] { AddObjectToggleCP(lines, a, type); }});
}

void TCodeGeneratorFT800_Pascal::AddEveSliderBody(TStringList& lines, std::string_view a, TObjTypes type) {
  AddBodySteps(lines,
               {[&] {
                  // Names its three colour fields explicitly instead of using the dual colour
                  // brush step of the scroll bar and the toggle. The pen that follows supplies a
                  // fourth colour, with width 1.
                  AddObjectDualColorBrushByFields(lines, a, "Press_Color", "Background_Color", "Thumb_Color",
                                                  type);
                },
                [&] { AddCanvasPen(lines, "1", FieldOf(a, "Color"), FieldOf(a, "Opacity")); },
                [&] { AddObjectRange(lines, a, type); }, [&] { AddObjectValue(lines, a, type); },
                [&] { AddObjectTag(lines, a, type); }, [&] { AddObjectDrawingOptions(lines, a, type); },
                [&] { AddObjectSliderCP(lines, a, type); }});
}

// The caption is not a step of its own as in the plain buttons: the font is set beforehand and the
// closing button call comes straight after the options.
void TCodeGeneratorFT800_Pascal::AddEveButtonBody(TStringList& lines, std::string_view a, TObjTypes type) {
  AddBodySteps(lines,
               {[&] { AddEveGradientBrush(lines, a, type); }, [&] { AddObjectFont(lines, a, type); },
                [&] { AddObjectTag(lines, a, type); }, [&] { AddObjectDrawingOptions(lines, a, type); },
                [&] { AddObjectButtonCP(lines, a, type); }});
}

// With no options step the frame declares no locals; adding one here means giving the frame the
// drawOptions variable.
void TCodeGeneratorFT800_Pascal::AddEveGradientBody(TStringList& lines, std::string_view a, TObjTypes type) {
  AddBodySteps(lines, {[&] { AddEveGradientBrush(lines, a, type); }, [&] { AddObjectTag(lines, a, type); },
                       [&] { AddObjectGradientCP(lines, a, type); }});
}

// Font, tag and options precede the text call. The plain label lacks the options step and
// positions its text with a different closing step.
void TCodeGeneratorFT800_Pascal::AddEveTextBody(TStringList& lines, std::string_view a, TObjTypes type) {
  AddBodySteps(lines,
               {[&] { AddObjectFont(lines, a, type); }, [&] { AddObjectTag(lines, a, type); },
                [&] { AddObjectDrawingOptions(lines, a, type); }, [&] { AddObjectTextCP(lines, a, type); }});
}

// The same sequence as the text body up to the last step, so a change to the shared steps usually
// belongs in both.
void TCodeGeneratorFT800_Pascal::AddEveNumberBody(TStringList& lines, std::string_view a, TObjTypes type) {
  AddBodySteps(
      lines, {[&] { AddObjectFont(lines, a, type); }, [&] { AddObjectTag(lines, a, type); },
              [&] { AddObjectDrawingOptions(lines, a, type); }, [&] { AddObjectNumberCP(lines, a, type); }});
}

}  // namespace vel::designer
