// The canvas-state emitters of the FT8xx draw routines: brush, pen, tag, co-processor options and
// values, font and full-size bitmap, and the pressed look of the touched object.
#include <functional>
#include <string>
#include <string_view>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/Ft800DrawText.h"
#include "designer/project/ProjectVistel.h"

namespace vel::designer {

std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

std::string Field(std::string_view a, std::string_view field) {
  return Cat({a, "^.", field});
}

std::string CallLine(std::string_view family, std::string_view name, std::initializer_list<std::string_view> args,
                     std::string_view terminator) {
  std::string line = Cat({family, name, "("});
  bool first = true;
  for (std::string_view arg : args) {
    if (!first) line += ", ";
    line += arg;
    first = false;
  }
  return Cat({line, ")", terminator});
}

std::string ConstSuffix(const TCodeGeneratorFT800_Pascal& generator, TObjTypes type) {
  const std::string prefix = generator.GetConstPrefix(IsStaticObjType(type));
  return prefix.empty() ? std::string() : "_" + prefix;
}

bool UsesBinaryResourceFile(const TCodeGeneratorFT800_Pascal& generator) {
  return generator.Project() != nullptr && generator.Project()->UsesBinaryResources();
}

std::string PressedStateTest(std::string_view a, TObjTypes type) {
  return Cat({"if ((", ObjTypeToConstName(type), " = TouchS.ActObjInfo.Type_) and (", a, " = ",
              ObjTypeToTypeName(type), "Ptr(TouchS.ActObjInfo.Obj))) then"});
}

namespace {

// The test, the then-call without terminator, the else line, the else-call with ";".
void AddThenElseCalls(TCodeGeneratorFT800_Pascal& generator, TStringList& lines, std::string_view test,
                      std::string_view elseLine, const std::function<void(bool inThen)>& call) {
  generator.AddLine(&lines, test);
  generator.IncIndent();
  generator.SetStatementTerminator("");
  call(true);
  generator.DecIndent();
  generator.AddLine(&lines, elseLine);
  generator.IncIndent();
  generator.SetStatementTerminator(";");
  call(false);
  generator.DecIndent();
}

}  // namespace

void TCodeGeneratorFT800_Pascal::AddCanvasBrushSingleColor(TStringList& lines, std::string_view style,
                                                           std::string_view color, std::string_view opacity) {
  AddLine(&lines, CallLine(FT8xxName(), "_Canvas_BrushSingleColor", {style, color, opacity}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasBrushDualColor(TStringList& lines, std::string_view style,
                                                         std::string_view color, std::string_view color2,
                                                         std::string_view opacity) {
  AddLine(&lines,
          CallLine(FT8xxName(), "_Canvas_BrushDualColor", {style, color, color2, opacity}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasBrush(TStringList& lines, std::string_view style, std::string_view gradient,
                                                std::string_view color, std::string_view color2,
                                                std::string_view pressColor, std::string_view opacity) {
  AddLine(&lines, CallLine(FT8xxName(), "_Canvas_Brush", {style, gradient, color, color2, pressColor, opacity},
                           FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasBrushGradient(TStringList& lines, std::string_view style,
                                                        std::string_view gradient, std::string_view color,
                                                        std::string_view color2, std::string_view opacity) {
  AddLine(&lines, CallLine(FT8xxName(), "_Canvas_BrushGradient", {style, gradient, color, color2, opacity},
                           FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasTag(TStringList& lines, std::string_view tag) {
  AddLine(&lines, CallLine(FT8xxName(), "_Canvas_Tag", {tag}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasDrawingOptions(TStringList& lines, std::string_view options) {
  AddLine(&lines, CallLine(FT8xxName(), "_Canvas_CPGraphics_DrawingOptions", {options}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasPen(TStringList& lines, std::string_view width, std::string_view color,
                                              std::string_view opacity) {
  AddLine(&lines, CallLine(FT8xxName(), "_Canvas_Pen", {width, color, opacity}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasTime(TStringList& lines, std::string_view hours, std::string_view minutes,
                                               std::string_view seconds, std::string_view milliseconds) {
  AddLine(&lines, CallLine(FT8xxName(), "_Canvas_CPGraphics_Time", {hours, minutes, seconds, milliseconds},
                           FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasMajorMinor(TStringList& lines, std::string_view major,
                                                     std::string_view minor) {
  AddLine(&lines, CallLine(FT8xxName(), "_Canvas_CPGraphics_Major", {major}, FStatementTerminator));
  AddLine(&lines, CallLine(FT8xxName(), "_Canvas_CPGraphics_Minor", {minor}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasRange(TStringList& lines, std::string_view range) {
  AddLine(&lines, CallLine(FT8xxName(), "_Canvas_CPGraphics_Range", {range}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasValue(TStringList& lines, std::string_view value) {
  AddLine(&lines, CallLine(FT8xxName(), "_Canvas_CPGraphics_Value", {value}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasSize(TStringList& lines, std::string_view size) {
  AddLine(&lines, CallLine(FT8xxName(), "_Canvas_CPGraphics_Size", {size}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasFont(TStringList& lines, std::string_view handle, std::string_view fontName,
                                               std::string_view source, std::string_view color,
                                               std::string_view opacity) {
  const std::string_view name = UsesBinaryResourceFile(*this) ? "_Canvas_FontExt" : "_Canvas_Font";
  AddLine(&lines, CallLine(FT8xxName(), name, {handle, fontName, source, color, opacity}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasFontSystem(TStringList& lines, std::string_view handle,
                                                     std::string_view color, std::string_view opacity) {
  AddLine(&lines, CallLine(FT8xxName(), "_Canvas_FontSystem", {handle, color, opacity}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddCanvasBitmapFullSize(TStringList& lines, std::string_view suffix,
                                                         std::string_view handle, std::string_view pictureName,
                                                         std::string_view source, std::string_view blendColor,
                                                         std::string_view opacity) {
  AddLine(&lines, CallLine(FT8xxName(), Cat({"_Canvas_BitmapFullSize", suffix}),
                           {handle, pictureName, source, blendColor, opacity}, FStatementTerminator));
}

void TCodeGeneratorFT800_Pascal::AddObjectBrush(TStringList& lines, std::string_view a, TObjTypes type) {
  const std::string solid = Cat({"_", FT8xxName(), "_BRUSH_STYLE_SOLID"});
  AddThenElseCalls(*this, lines, PressedStateTest(a, type), "else ", [&](bool pressed) {
    AddCanvasBrushSingleColor(lines, solid, Field(a, pressed ? "Press_Color" : "Color"), Field(a, "Opacity"));
  });
}

void TCodeGeneratorFT800_Pascal::AddObjectGradientBrush(TStringList& lines, std::string_view a, TObjTypes type) {
  const std::string solid = Cat({"_", FT8xxName(), "_BRUSH_STYLE_SOLID"});
  const std::string gradientTest = Cat({"if (", a, "^.Gradient <> _", FT8xxName(), "_BRUSH_GR_NONE) then"});
  // The gradient test and its two brushes; `pressed` chooses the colours.
  const auto addChoice = [&](bool pressed, std::string_view elseLine) {
    AddLine(&lines, "begin");
    IncIndent();
    AddLine(&lines, gradientTest);
    IncIndent();
    SetStatementTerminator("");
    AddCanvasBrushGradient(lines, solid, Field(a, "Gradient"), Field(a, pressed ? "Press_Color" : "Color"),
                           Field(a, pressed ? "Press_ColorTo" : "ColorTo"), Field(a, "Opacity"));
    DecIndent();
    AddLine(&lines, elseLine);
    IncIndent();
    SetStatementTerminator(";");
    AddCanvasBrushSingleColor(lines, solid, Field(a, pressed ? "Press_Color" : "Color"), Field(a, "Opacity"));
    DecIndent();
    DecIndent();
  };
  AddLine(&lines, PressedStateTest(a, type));
  addChoice(true, "else");
  AddLine(&lines, "end");
  AddLine(&lines, "else ");
  addChoice(false, "else ");
  AddLine(&lines, "end;");
}

void TCodeGeneratorFT800_Pascal::AddEveGradientBrush(TStringList& lines, std::string_view a, TObjTypes type) {
  const std::string& p = FT8xxName();
  const std::string solid = Cat({"_", p, "_BRUSH_STYLE_SOLID"});
  const std::string bottomToTop = Cat({"_", p, "_BRUSH_GR_BOTTOM_TO_TOP"});
  if (type == TObjTypes::_otEveKeys || type == TObjTypes::_otStaticEveKeys) {
    SetStatementTerminator(";");
    AddCanvasBrush(lines, solid, bottomToTop, Field(a, "Color"), Field(a, "ColorTo"), Field(a, "Press_Color"),
                   Field(a, "Opacity"));
    return;
  }
  const bool button = type == TObjTypes::_otEveButton || type == TObjTypes::_otStaticEveButton;
  const std::string gradient = button ? bottomToTop : Field(a, "Gradient");
  const std::string opacity = button ? Field(a, "Opacity") : "255";
  AddThenElseCalls(*this, lines, PressedStateTest(a, type), "else", [&](bool pressed) {
    AddCanvasBrushGradient(lines, solid, gradient, Field(a, pressed ? "Press_Color" : "Color"),
                           Field(a, pressed ? "Press_ColorTo" : "ColorTo"), opacity);
  });
}

void TCodeGeneratorFT800_Pascal::AddObjectBrushByFields(TStringList& lines, std::string_view a,
                                                        std::string_view pressedField, std::string_view normalField,
                                                        TObjTypes type) {
  const std::string solid = Cat({"_", FT8xxName(), "_BRUSH_STYLE_SOLID"});
  AddThenElseCalls(*this, lines, PressedStateTest(a, type), "else", [&](bool pressed) {
    AddCanvasBrushSingleColor(lines, solid, Field(a, pressed ? pressedField : normalField), Field(a, "Opacity"));
  });
}

void TCodeGeneratorFT800_Pascal::AddObjectDualColorBrush(TStringList& lines, std::string_view a, TObjTypes type) {
  AddObjectDualColorBrushByFields(lines, a, "Press_Color", "Background_Color", "Color", type);
}

void TCodeGeneratorFT800_Pascal::AddObjectDualColorBrushByFields(TStringList& lines, std::string_view a,
                                                                 std::string_view pressedField,
                                                                 std::string_view normalField,
                                                                 std::string_view secondField, TObjTypes type) {
  const std::string solid = Cat({"_", FT8xxName(), "_BRUSH_STYLE_SOLID"});
  AddThenElseCalls(*this, lines, PressedStateTest(a, type), "else", [&](bool pressed) {
    AddCanvasBrushDualColor(lines, solid, Field(a, pressed ? pressedField : normalField), Field(a, secondField),
                            Field(a, "Opacity"));
  });
}

void TCodeGeneratorFT800_Pascal::AddObjectTag(TStringList& lines, std::string_view a, TObjTypes) {
  AddLine(&lines, Cat({"if (", a, "^.Tag) then"}));
  IncIndent();
  AddCanvasTag(lines, Field(a, "Tag"));
  DecIndent();
}

void TCodeGeneratorFT800_Pascal::AddObjectDrawingOptions(TStringList& lines, std::string_view a, TObjTypes type) {
  using enum TObjTypes;
  const std::string& p = FT8xxName();
  const auto option = [&](std::string_view test, std::string_view addition) {
    AddLine(&lines, test);
    IncIndent();
    AddLine(&lines, Cat({"drawOptions := drawOptions or ", addition}));
    DecIndent();
  };
  const auto flag = [&](std::string_view field, std::string_view test, std::string_view name) {
    option(Cat({"if (", a, "^.", field, test, ") then"}), Cat({"_", p, "_CP_DRAW_OPT_", name, ";"}));
  };
  const bool text = type == _otEveText || type == _otStaticEveText;
  const bool number = type == _otEveNumber || type == _otStaticEveNumber;
  AddLine(&lines, "drawOptions := 0;");
  if (!text && !number) flag("Flat", "", "FLAT");
  if (type == _otEveKeys || type == _otStaticEveKeys) {
    option(PressedStateTest(a, type), "TouchS.Tag;");
    flag("AutoSize", "", "CENTER");
  }
  if (type == _otEveClock || type == _otEveGauge) {
    flag("NoBackground", "", "NOBACK");
    flag("TicksVisible", " = 0", "NOTICKS");
  }
  if (type == _otEveGauge) flag("NoPointer", "", "NOPTR");
  if (type == _otEveClock) {
    flag("HandsVisible", " = 0", "NOPTR");
    flag("SecsVisible", " = 0", "NOSECS");
  }
  if (text || number) {
    option(Cat({"if (", a, "^.TextAlign = taCenter) then"}), Cat({"_", p, "_CP_DRAW_OPT_CENTER"}));
    option(Cat({"else if (", a, "^.TextAlign = taCenterX) then"}), Cat({"_", p, "_CP_DRAW_OPT_CENTERX"}));
    option(Cat({"else if (", a, "^.TextAlign = taCenterY) then"}), Cat({"_", p, "_CP_DRAW_OPT_CENTERY"}));
    option(Cat({"else if (", a, "^.TextAlign = taRightX) then"}), Cat({"_", p, "_CP_DRAW_OPT_RIGHTX;"}));
  }
  if (number) {
    flag("Signed", "", "SIGNED");
    AddLine(&lines, Cat({"drawOptions := drawOptions or ", a, "^.Text_Length;"}));
  }
  AddCanvasDrawingOptions(lines, "drawOptions");
}

void TCodeGeneratorFT800_Pascal::AddObjectPen(TStringList& lines, std::string_view a, TObjTypes) {
  AddCanvasPen(lines, Field(a, "Pen_Width"), Field(a, "Pen_Color"), Field(a, "Opacity"));
}

void TCodeGeneratorFT800_Pascal::AddObjectTime(TStringList& lines, std::string_view a, TObjTypes) {
  AddCanvasTime(lines, Field(a, "Hour"), Field(a, "Min"), Field(a, "Sec"), "0");
}

void TCodeGeneratorFT800_Pascal::AddObjectMajorMinor(TStringList& lines, std::string_view a, TObjTypes) {
  AddCanvasMajorMinor(lines, Field(a, "Major"), Field(a, "Minor"));
}

void TCodeGeneratorFT800_Pascal::AddObjectRange(TStringList& lines, std::string_view a, TObjTypes) {
  AddCanvasRange(lines, Field(a, "Range"));
}

void TCodeGeneratorFT800_Pascal::AddObjectValue(TStringList& lines, std::string_view a, TObjTypes) {
  AddCanvasValue(lines, Field(a, "Value"));
}

void TCodeGeneratorFT800_Pascal::AddObjectSize(TStringList& lines, std::string_view a, TObjTypes) {
  AddCanvasSize(lines, Field(a, "Size"));
}

void TCodeGeneratorFT800_Pascal::AddObjectFont(TStringList& lines, std::string_view a, TObjTypes) {
  AddThenElseCalls(*this, lines, Cat({"if (", a, "^.FontHandle >= 16) then"}), "else", [&](bool system) {
    if (system)
      AddCanvasFontSystem(lines, Field(a, "FontHandle"), Field(a, "Font_Color"), Field(a, "Opacity"));
    else
      AddCanvasFont(lines, Field(a, "FontHandle"), Field(a, "FontName"), Field(a, "Source"), Field(a, "Font_Color"),
                    Field(a, "Opacity"));
  });
}

}  // namespace vel::designer
