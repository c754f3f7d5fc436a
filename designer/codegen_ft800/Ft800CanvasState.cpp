// The canvas-state emitters of the FT8xx draw routines: brush, pen, tag, co-processor options and
// values, font and full-size bitmap, and the pressed look of the touched object.
#include <functional>
#include <string>
#include <string_view>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/Ft800DrawText.h"
#include "designer/project/ProjectVistel.h"

namespace vel::designer {

// Appends the parts in order and returns a string that owns its text, so the views need to stay
// valid just for the duration of the call. An empty list gives an empty string, and empty parts
// add nothing.
std::string JoinText(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

// Builds a Pascal field access through a pointer: "AButton" and "Color" give "AButton^.Color". The
// first argument must therefore name a pointer in the generated code, not a record.
std::string FieldOf(std::string_view a, std::string_view field) {
  return JoinText({a, "^.", field});
}

// Builds one call as text without emitting it. With family "FT800", name "_Canvas_Tag", one
// argument "a^.Tag" and terminator ";" the result is "FT800_Canvas_Tag(a^.Tag);". The name must
// bring its own leading underscore, because nothing is put between family and name.
std::string LibraryCallLine(std::string_view family, std::string_view name,
                            std::initializer_list<std::string_view> args, std::string_view terminator) {
  std::string line = JoinText({family, name, "("});
  bool first = true;
  for (std::string_view arg : args) {
    // The separator goes before every argument but the first, so no comma trails and an empty list
    // yields "()".
    if (!first) line += ", ";
    line += arg;
    first = false;
  }
  return JoinText({line, ")", terminator});
}

// The constant starts with an underscore, unlike the library calls: family "FT800" gives
// "_FT800_BRUSH_STYLE_SOLID".
std::string SolidBrushStyle(std::string_view family) {
  return JoinText({"_", family, "_BRUSH_STYLE_SOLID"});
}

// Turns the generator's constant prefix for static or non-static objects into a name suffix. The
// underscore is added only when there is a prefix, so an empty one leaves the call name unchanged
// instead of ending it in "_".
std::string ConstCallSuffix(const TCodeGeneratorFT800_Pascal& generator, TObjTypes type) {
  const std::string prefix = generator.GetConstPrefix(IsStaticObjType(type));
  return prefix.empty() ? std::string() : "_" + prefix;
}

// A generator without a project counts as not using binary resources; the null test must come
// first because the second operand dereferences the pointer.
bool KeepsResourcesInBinaryFile(const TCodeGeneratorFT800_Pascal& generator) {
  return generator.Project() != nullptr && generator.Project()->UsesBinaryResources();
}

// Generates the condition that the touched object is the one being drawn. It compares the type
// constant as well as the address, and casts the stored pointer to the object's own pointer type
// for the second comparison. The inner parentheses are required, since "and" binds tighter than
// "=" in Pascal.
std::string PressedStateTest(std::string_view a, TObjTypes type) {
  return JoinText({"if ((", ObjTypeToConstName(type), " = TouchS.ActObjInfo.Type_) and (", a, " = ",
                   ObjTypeToTypeName(type), "Ptr(TouchS.ActObjInfo.Obj))) then"});
}

namespace {

// The test, the then-call without terminator, the else line, the else-call with ";".
void AddThenElseCalls(TCodeGeneratorFT800_Pascal& generator, TStringList& lines, std::string_view test,
                      std::string_view elseLine, const std::function<void(bool inThen)>& call) {
  // There is no begin/end around either branch, so the callback must emit exactly one statement
  // each time. A second one would fall outside the "if" and cut the "else" off from it.
  generator.AddLine(&lines, test);
  generator.IncIndent();
  // Pascal allows no semicolon before "else", so the call in the then branch has to end bare. The
  // emitters pick this up through FStatementTerminator, which is why it is set before the callback
  // runs.
  generator.SetStatementTerminator("");
  call(true);
  generator.DecIndent();
  generator.AddLine(&lines, elseLine);
  generator.IncIndent();
  // The else call closes the whole if statement. The terminator is left at ";" afterwards;
  // whatever the caller had set before is not restored.
  generator.SetStatementTerminator(";");
  call(false);
  generator.DecIndent();
}

}  // namespace

// Like the other AddCanvas emitters, this writes its call with the current FStatementTerminator,
// so the same method serves before an "else" and as a complete statement. The arguments are Pascal
// expressions already in text form and are inserted unchanged.
void TCodeGeneratorFT800_Pascal::AddCanvasBrushSingleColor(TStringList& lines, std::string_view style,
                                                           std::string_view color, std::string_view opacity) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Canvas_BrushSingleColor", {style, color, opacity},
                                  FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasBrushDualColor(TStringList& lines, std::string_view style,
                                                         std::string_view color, std::string_view color2,
                                                         std::string_view opacity) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Canvas_BrushDualColor", {style, color, color2, opacity},
                                  FStatementTerminator));
}

// Takes the pressed colour as an argument of its own, so one call covers both states and needs no
// pressed test around it, unlike the gradient and single-colour brushes.
void TCodeGeneratorFT800_Pascal::AddCanvasBrush(TStringList& lines, std::string_view style,
                                                std::string_view gradient, std::string_view color,
                                                std::string_view color2, std::string_view pressColor,
                                                std::string_view opacity) {
  AddLine(&lines,
          LibraryCallLine(FT8xxName(), "_Canvas_Brush", {style, gradient, color, color2, pressColor, opacity},
                          FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasBrushGradient(TStringList& lines, std::string_view style,
                                                        std::string_view gradient, std::string_view color,
                                                        std::string_view color2, std::string_view opacity) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Canvas_BrushGradient",
                                  {style, gradient, color, color2, opacity}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasTag(TStringList& lines, std::string_view tag) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Canvas_Tag", {tag}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasDrawingOptions(TStringList& lines, std::string_view options) {
  AddLine(&lines,
          LibraryCallLine(FT8xxName(), "_Canvas_CPGraphics_DrawingOptions", {options}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasPen(TStringList& lines, std::string_view width,
                                              std::string_view color, std::string_view opacity) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Canvas_Pen", {width, color, opacity}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasTime(TStringList& lines, std::string_view hours,
                                               std::string_view minutes, std::string_view seconds,
                                               std::string_view milliseconds) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Canvas_CPGraphics_Time",
                                  {hours, minutes, seconds, milliseconds}, FStatementTerminator));
}

// Emits two statements, so it can't serve as the single unbracketed statement of a then or else
// branch; both lines also need a ";" terminator in force.
void TCodeGeneratorFT800_Pascal::AddCanvasMajorMinor(TStringList& lines, std::string_view major,
                                                     std::string_view minor) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Canvas_CPGraphics_Major", {major}, FStatementTerminator));
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Canvas_CPGraphics_Minor", {minor}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasRange(TStringList& lines, std::string_view range) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Canvas_CPGraphics_Range", {range}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasValue(TStringList& lines, std::string_view value) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Canvas_CPGraphics_Value", {value}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasSize(TStringList& lines, std::string_view size) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Canvas_CPGraphics_Size", {size}, FStatementTerminator));
}

// The binary resource setting changes just the routine name; both variants receive the same five
// arguments in the same order.
void TCodeGeneratorFT800_Pascal::AddCanvasFont(TStringList& lines, std::string_view handle,
                                               std::string_view fontName, std::string_view source,
                                               std::string_view color, std::string_view opacity) {
  const std::string_view name = KeepsResourcesInBinaryFile(*this) ? "_Canvas_FontExt" : "_Canvas_Font";
  AddLine(&lines, LibraryCallLine(FT8xxName(), name, {handle, fontName, source, color, opacity},
                                  FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasFontSystem(TStringList& lines, std::string_view handle,
                                                     std::string_view color, std::string_view opacity) {
  AddLine(&lines,
          LibraryCallLine(FT8xxName(), "_Canvas_FontSystem", {handle, color, opacity}, FStatementTerminator));
}

// The suffix is glued straight onto the routine name, so it must carry its own underscore if one
// is wanted: "_Const" gives "_Canvas_BitmapFullSize_Const", and an empty suffix gives the plain
// name.
void TCodeGeneratorFT800_Pascal::AddCanvasBitmapFullSize(TStringList& lines, std::string_view suffix,
                                                         std::string_view handle,
                                                         std::string_view pictureName,
                                                         std::string_view source, std::string_view blendColor,
                                                         std::string_view opacity) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), JoinText({"_Canvas_BitmapFullSize", suffix}),
                                  {handle, pictureName, source, blendColor, opacity}, FStatementTerminator));
}

// Pressed and normal state differ only in the colour field, Press_Color or Color. Both calls share
// the solid style and the object's Opacity.
void TCodeGeneratorFT800_Pascal::AddObjectBrush(TStringList& lines, std::string_view a, TObjTypes type) {
  const std::string solid = SolidBrushStyle(FT8xxName());
  AddThenElseCalls(*this, lines, PressedStateTest(a, type), "else ", [&](bool pressed) {
    AddCanvasBrushSingleColor(lines, solid, FieldOf(a, pressed ? "Press_Color" : "Color"),
                              FieldOf(a, "Opacity"));
  });
}

// Generates two nested decisions: pressed or not outside, gradient or plain colour inside. That
// gives four possible brush calls, of which one runs. The plain brush uses the first colour of the
// pair and ignores the second.
void TCodeGeneratorFT800_Pascal::AddObjectGradientBrush(TStringList& lines, std::string_view a,
                                                        TObjTypes type) {
  const std::string solid = SolidBrushStyle(FT8xxName());
  const std::string gradientTest =
      JoinText({"if (", a, "^.Gradient <> _", FT8xxName(), "_BRUSH_GR_NONE) then"});
  // The gradient test and its two brushes; `pressed` chooses the colours.
  const auto addChoice = [&](bool pressed, std::string_view elseLine) {
    // The begin/end pair is needed because the branch holds an if/else of its own; it keeps the
    // outer "else" from attaching to the inner "if". The matching "end" is written by the caller,
    // since its terminator depends on the branch.
    AddLine(&lines, "begin");
    IncIndent();
    AddLine(&lines, gradientTest);
    IncIndent();
    // The gradient call stands directly before the inner "else" and so must have no semicolon; the
    // single-colour call after it closes the inner statement and gets one back.
    SetStatementTerminator("");
    AddCanvasBrushGradient(lines, solid, FieldOf(a, "Gradient"),
                           FieldOf(a, pressed ? "Press_Color" : "Color"),
                           FieldOf(a, pressed ? "Press_ColorTo" : "ColorTo"), FieldOf(a, "Opacity"));
    DecIndent();
    AddLine(&lines, elseLine);
    IncIndent();
    SetStatementTerminator(";");
    AddCanvasBrushSingleColor(lines, solid, FieldOf(a, pressed ? "Press_Color" : "Color"),
                              FieldOf(a, "Opacity"));
    DecIndent();
    // Undoes the indent taken after "begin", so that the caller's "end" lines up with it.
    DecIndent();
  };
  AddLine(&lines, PressedStateTest(a, type));
  addChoice(true, "else");
  // This "end" has no semicolon because the outer "else" follows; the one after the normal branch
  // ends the whole statement with "end;".
  AddLine(&lines, "end");
  AddLine(&lines, "else ");
  addChoice(false, "else ");
  AddLine(&lines, "end;");
}

// Chooses between three forms. Keys get one brush call with all colours, buttons a pressed test
// with a fixed bottom-to-top gradient and their own Opacity, and other types a pressed test with
// their own Gradient field and a constant opacity of 255.
void TCodeGeneratorFT800_Pascal::AddEveGradientBrush(TStringList& lines, std::string_view a, TObjTypes type) {
  const std::string& p = FT8xxName();
  const std::string solid = SolidBrushStyle(p);
  const std::string bottomToTop = JoinText({"_", p, "_BRUSH_GR_BOTTOM_TO_TOP"});
  if (type == TObjTypes::_otEveKeys || type == TObjTypes::_otStaticEveKeys) {
    // This path has no then/else pair to set the terminator, so it is set here. Both paths thus
    // end with ";" in force.
    SetStatementTerminator(";");
    AddCanvasBrush(lines, solid, bottomToTop, FieldOf(a, "Color"), FieldOf(a, "ColorTo"),
                   FieldOf(a, "Press_Color"), FieldOf(a, "Opacity"));
    return;
  }
  const bool button = type == TObjTypes::_otEveButton || type == TObjTypes::_otStaticEveButton;
  const std::string gradient = button ? bottomToTop : FieldOf(a, "Gradient");
  const std::string opacity = button ? FieldOf(a, "Opacity") : "255";
  AddThenElseCalls(*this, lines, PressedStateTest(a, type), "else", [&](bool pressed) {
    AddCanvasBrushGradient(lines, solid, gradient, FieldOf(a, pressed ? "Press_Color" : "Color"),
                           FieldOf(a, pressed ? "Press_ColorTo" : "ColorTo"), opacity);
  });
}

// Variant of AddObjectBrush for objects whose colours live in other fields. The two names are
// inserted as given, so both must exist in the record type that `a` points to.
void TCodeGeneratorFT800_Pascal::AddObjectBrushByFields(TStringList& lines, std::string_view a,
                                                        std::string_view pressedField,
                                                        std::string_view normalField, TObjTypes type) {
  const std::string solid = SolidBrushStyle(FT8xxName());
  AddThenElseCalls(*this, lines, PressedStateTest(a, type), "else", [&](bool pressed) {
    AddCanvasBrushSingleColor(lines, solid, FieldOf(a, pressed ? pressedField : normalField),
                              FieldOf(a, "Opacity"));
  });
}

// Here Background_Color is the first colour and Color the second, so pressing replaces the
// background while Color stays.
void TCodeGeneratorFT800_Pascal::AddObjectDualColorBrush(TStringList& lines, std::string_view a,
                                                         TObjTypes type) {
  AddObjectDualColorBrushByFields(lines, a, "Press_Color", "Background_Color", "Color", type);
}

// Only the first colour depends on the touch state; the second field and Opacity are the same in
// both branches.
void TCodeGeneratorFT800_Pascal::AddObjectDualColorBrushByFields(TStringList& lines, std::string_view a,
                                                                 std::string_view pressedField,
                                                                 std::string_view normalField,
                                                                 std::string_view secondField,
                                                                 TObjTypes type) {
  const std::string solid = SolidBrushStyle(FT8xxName());
  AddThenElseCalls(*this, lines, PressedStateTest(a, type), "else", [&](bool pressed) {
    AddCanvasBrushDualColor(lines, solid, FieldOf(a, pressed ? pressedField : normalField),
                            FieldOf(a, secondField), FieldOf(a, "Opacity"));
  });
}

// The tag call is the single statement under the "if", so no begin/end is needed. It uses the
// terminator currently in force, which must be ";" when another statement follows.
void TCodeGeneratorFT800_Pascal::AddObjectTag(TStringList& lines, std::string_view a, TObjTypes) {
  AddLine(&lines, JoinText({"if (", a, "^.Tag) then"}));
  IncIndent();
  AddCanvasTag(lines, FieldOf(a, "Tag"));
  DecIndent();
}

// Generates code that collects option bits in the Pascal variable drawOptions and then passes them
// on in one call. The routine being generated must declare that variable. Which tests are written
// is decided here by object type; whether a bit is set is decided when the generated code runs.
void TCodeGeneratorFT800_Pascal::AddObjectDrawingOptions(TStringList& lines, std::string_view a,
                                                         TObjTypes type) {
  using enum TObjTypes;
  const std::string& p = FT8xxName();
  // Writes a test line and an indented OR assignment. The addition supplies its own semicolon, or
  // leaves it out when an "else" follows, so FStatementTerminator has no effect on these lines.
  const auto option = [&](std::string_view test, std::string_view addition) {
    AddLine(&lines, test);
    IncIndent();
    AddLine(&lines, JoinText({"drawOptions := drawOptions or ", addition}));
    DecIndent();
  };
  // The test text is appended to the field. An empty one checks the field itself, while " = 0"
  // inverts it for options that switch something off: "TicksVisible" with "NOTICKS" gives "if
  // (a^.TicksVisible = 0) then", followed by the OR with the NOTICKS constant.
  const auto flag = [&](std::string_view field, std::string_view test, std::string_view name) {
    option(JoinText({"if (", a, "^.", field, test, ") then"}),
           JoinText({"_", p, "_CP_DRAW_OPT_", name, ";"}));
  };
  const bool text = type == _otEveText || type == _otStaticEveText;
  const bool number = type == _otEveNumber || type == _otStaticEveNumber;
  // The variable must be cleared before the first OR, because all later lines only add bits.
  AddLine(&lines, "drawOptions := 0;");
  if (!text && !number) flag("Flat", "", "FLAT");
  if (type == _otEveKeys || type == _otStaticEveKeys) {
    // For the pressed keys object the touched tag is merged into the options. The co-processor's
    // keys command reads a character code there and draws that key as pressed.
    option(PressedStateTest(a, type), "TouchS.Tag;");
    flag("AutoSize", "", "CENTER");
  }
  if (type == _otEveClock || type == _otEveGauge) {
    flag("NoBackground", "", "NOBACK");
    flag("TicksVisible", " = 0", "NOTICKS");
  }
  if (type == _otEveGauge) flag("NoPointer", "", "NOPTR");
  // The clock reuses the NOPTR option to hide its hands, driven by HandsVisible, where the gauge
  // takes it from NoPointer.
  if (type == _otEveClock) {
    flag("HandsVisible", " = 0", "NOPTR");
    flag("SecsVisible", " = 0", "NOSECS");
  }
  // The four alignment tests form one if/else-if chain, so at most one centring or right-align
  // option is set. The first three assignments have no semicolon because an "else" follows; the
  // fourth closes the chain. Any new case must keep that pattern.
  if (text || number) {
    option(JoinText({"if (", a, "^.TextAlign = taCenter) then"}), JoinText({"_", p, "_CP_DRAW_OPT_CENTER"}));
    option(JoinText({"else if (", a, "^.TextAlign = taCenterX) then"}),
           JoinText({"_", p, "_CP_DRAW_OPT_CENTERX"}));
    option(JoinText({"else if (", a, "^.TextAlign = taCenterY) then"}),
           JoinText({"_", p, "_CP_DRAW_OPT_CENTERY"}));
    option(JoinText({"else if (", a, "^.TextAlign = taRightX) then"}),
           JoinText({"_", p, "_CP_DRAW_OPT_RIGHTX;"}));
  }
  if (number) {
    flag("Signed", "", "SIGNED");
    // The length is ORed in as a plain number, not as a flag. The co-processor's number command
    // takes the digit count from the low bits of its options.
    AddLine(&lines, JoinText({"drawOptions := drawOptions or ", a, "^.Text_Length;"}));
  }
  AddCanvasDrawingOptions(lines, "drawOptions");
}

// The type parameter is unused here and in the time, value, range, size and major/minor emitters
// below: they read fixed field names, so the record behind `a` must have those fields.
void TCodeGeneratorFT800_Pascal::AddObjectPen(TStringList& lines, std::string_view a, TObjTypes) {
  AddCanvasPen(lines, FieldOf(a, "Pen_Width"), FieldOf(a, "Pen_Color"), FieldOf(a, "Opacity"));
}

// Milliseconds are passed as a constant 0, so the time has whole-second resolution.
void TCodeGeneratorFT800_Pascal::AddObjectTime(TStringList& lines, std::string_view a, TObjTypes) {
  AddCanvasTime(lines, FieldOf(a, "Hour"), FieldOf(a, "Min"), FieldOf(a, "Sec"), "0");
}

void TCodeGeneratorFT800_Pascal::AddObjectMajorMinor(TStringList& lines, std::string_view a, TObjTypes) {
  AddCanvasMajorMinor(lines, FieldOf(a, "Major"), FieldOf(a, "Minor"));
}

void TCodeGeneratorFT800_Pascal::AddObjectRange(TStringList& lines, std::string_view a, TObjTypes) {
  AddCanvasRange(lines, FieldOf(a, "Range"));
}

void TCodeGeneratorFT800_Pascal::AddObjectValue(TStringList& lines, std::string_view a, TObjTypes) {
  AddCanvasValue(lines, FieldOf(a, "Value"));
}

void TCodeGeneratorFT800_Pascal::AddObjectSize(TStringList& lines, std::string_view a, TObjTypes) {
  AddCanvasSize(lines, FieldOf(a, "Size"));
}

// The callback's flag means "system font" here, not "pressed". Handles from 16 up belong to the
// fonts built into the chip and need no font name or source; with FontHandle 15 the generated code
// takes the else branch and passes FontName and Source as well.
void TCodeGeneratorFT800_Pascal::AddObjectFont(TStringList& lines, std::string_view a, TObjTypes) {
  AddThenElseCalls(*this, lines, JoinText({"if (", a, "^.FontHandle >= 16) then"}), "else", [&](bool system) {
    if (system)
      AddCanvasFontSystem(lines, FieldOf(a, "FontHandle"), FieldOf(a, "Font_Color"), FieldOf(a, "Opacity"));
    else
      AddCanvasFont(lines, FieldOf(a, "FontHandle"), FieldOf(a, "FontName"), FieldOf(a, "Source"),
                    FieldOf(a, "Font_Color"), FieldOf(a, "Opacity"));
  });
}

}  // namespace vel::designer
