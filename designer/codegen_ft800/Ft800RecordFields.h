// The fields of an FT8xx object record: one table per record type gives the record's declaration
// in the types unit and, for an object of the type, its values in the same order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "designer/codegen/ObjTypes.h"
#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

class IQnBrushProperty;
class TCodeGeneratorFT800_Pascal;
class TDiagramControl;
class TStreamable;

struct TFt800RecordField {
  std::string Name;
  std::string Type;
  std::string Value;  // empty in a table without object
};

// The object whose values a table carries: on the screen of that name, drawn in that order.
struct TFt800RecordObject {
  TDiagramControl& Object;
  std::string ScreenName;
  int32_t Order = 0;
};

// A widget of the type's class as its constructor makes it, which decides the record's fields;
// nullptr for a type without class.
std::unique_ptr<TStreamable> Ft800TypeWidget(TObjTypes type);

// The record's fields in order, from the type widget `widget` of a static (`isStatic`) or dynamic
// type, with the values of `object` (of the same class) when given. Every field of the record gets
// a value: one the object lacks (a font without graphics-RAM block, a picture of no bitmap ratio,
// no text alignment) gets its default.
std::vector<TFt800RecordField> Ft800RecordFields(const TCodeGeneratorFT800_Pascal& generator,
                                                 TDiagramControl& widget, bool isStatic,
                                                 const TFt800RecordObject* object = nullptr);

// The width of the name column of a record declaration and of a dynamic object's assignments: the
// longest name of the widget's measure, at least 13 with const screens and 11 without.
int32_t Ft800FieldNameWidth(TDiagramControl& widget, bool hasConstScreens);

// The values of the fields that also widen a static object's value column: the picture's
// identifier in the generation's image list (empty when unknown), the font's address or built-in
// handle, the gradient's brush constant.
std::string Ft800PictureIdentifier(const TCodeGeneratorFT800_Pascal& generator, TDiagramControl& object);
std::string Ft800FontNameValue(const TCodeGeneratorFT800_Pascal& generator, TDiagramControl& object);
std::string Ft800GradientText(const TCodeGeneratorFT800_Pascal& generator, IQnBrushProperty& brush);

// "0x" + the display colour in capital hexadecimal digits, at least four.
std::string Ft800ColorText(const TCodeGeneratorFT800_Pascal& generator, TColor color);

}  // namespace vel::designer
