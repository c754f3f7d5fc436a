/*
 * Writes the Pascal record types for object kinds and the bodies of screen records. A constant
 * table lists the fields of each kind as joined groups, and AddRecord turns one table entry into
 * text, once for the dynamic record and once more for a const one where it exists and is used. The
 * generator supplies the coordinate type, the code qualifier, the used kinds and the choice of
 * owner field. Field order in the table is the order in the generated record, and TftObjectValues
 * appends its values in that same order.
 */
#include "designer/codegen_tft/TFTRecordTypes.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/codegen_tft/TFTDeclarations.h"

namespace vel::designer {

namespace {

using enum TObjTypes;

// Describes what a field holds, not its Pascal spelling. AddRecord resolves the spelling, since
// coordinates depend on the generator and the pointer kinds depend on the target and on whether
// the record is const.
enum class TFieldType : uint8_t { Coordinate, Byte, Word, Caption, ConstBytes };

// A field written "  " + name + separator + ": " + type + ";"; without a separator the name is
// padded to 21.
struct TField {
  std::string_view Name;
  TFieldType Type;
  std::string_view Separator = {};
};

using TFields = std::vector<TField>;

// Copies the parts one after another, so the order of the arguments is the order of the record
// fields.
TFields Join(std::initializer_list<TFields> parts) {
  TFields fields;
  for (const TFields& part : parts) fields.insert(fields.end(), part.begin(), part.end());
  return fields;
}

constexpr auto C = TFieldType::Coordinate;
constexpr auto B = TFieldType::Byte;
constexpr auto W = TFieldType::Word;

// The field groups are initialized in the order they are defined here, so those that Choice joins
// must stay above it. Reordering fields in a group also needs the matching step of TValueWriter or
// AddKindValues changed, as values are appended by position.
const TFields Bounds{{"Order", B}, {"Left", C}, {"Top", C}, {"Width", C}, {"Height", C}};
const TFields Round{{"Order", B}, {"Left", C}, {"Top", C}, {"Radius", C}};
const TFields PenShown{{"Pen_Width", B}, {"Pen_Color", W}, {"Visible", B}, {"Active", B}};
// Used by the rectangular, rounded and circular buttons. Labels, check boxes, radio buttons and
// progress bars carry fewer caption fields or another order, so they spell theirs out.
const TFields CaptionFont{{"Caption", TFieldType::Caption},     {"TextAlign", B},  {"TextAlignVertical", B},
                          {"Fontname", TFieldType::ConstBytes}, {"Font_Color", W}, {"VerticalText", B}};
const TFields Fill{{"Gradient", B},
                   {"Gradient_Orientation", B},
                   {"Gradient_Start_Color", W},
                   {"Gradient_End_Color", W},
                   {"Color", W}};
// The polygon takes only Press_Color and therefore does not use this group.
const TFields Press{{"PressColEnabled", B}, {"Press_Color", W}};
const TFields Transparent{{"Transparent", B}};
// The check box's and radio button's fields up to their colour.
const TFields Choice = Join({Bounds,
                             PenShown,
                             {{"Checked", B, "               "},
                              {"Transparent", B},
                              {"Caption", TFieldType::Caption},
                              {"TextAlign", B},
                              {"Fontname", TFieldType::ConstBytes},
                              {"Font_Color", W}},
                             Fill});

struct TRecordShape {
  TObjTypes Dynamic;  // the const record, when there is one, is the kind after it
  bool HasConst;
  bool Events;
  TFields Fields;  // after the owner
};

// The table is built on the first call and then shared. Its order decides the order in which
// AddObjectRecordTypes writes the records.
const std::array<TRecordShape, 13>& Shapes() {
  static const std::array<TRecordShape, 13> shapes{{
      {_otButton, true, true, Join({Bounds, PenShown, Transparent, CaptionFont, Fill, Press})},
      {_otButton_Round, true, true,
       Join({Bounds, PenShown, Transparent, CaptionFont, Fill, {{"Corner_Radius", B, "\t    \t"}}, Press})},
      {_otLabel, true, true,
       Join({Bounds,
             {{"Caption", TFieldType::Caption},
              {"Fontname", TFieldType::ConstBytes},
              {"Font_Color", W},
              {"VerticalText", B},
              {"Visible", B},
              {"Active", B}}})},
      {_otImage, true, true,
       Join({Bounds,
             {{"Picture_Name", TFieldType::ConstBytes},
              {"Visible", B},
              {"Active", B},
              {"Picture_Type", B},
              {"Picture_Ratio", B}}})},
      {_otCircle, true, true, Join({Round, PenShown, Transparent, Fill, Press})},
      {_otCircleButton, true, true, Join({Round, PenShown, Transparent, CaptionFont, Fill, Press})},
      {_otBox, true, true, Join({Bounds, PenShown, Transparent, Fill, Press})},
      {_otBox_Round, true, true,
       Join({Bounds, PenShown, Transparent, Fill, {{"Corner_Radius", B, "\t\t   \t"}}, Press})},
      {_otLine,
       true,
       false,
       {{"Order", B},
        {"First_Point_X", C},
        {"First_Point_Y", C},
        {"Second_Point_X", C},
        {"Second_Point_Y", C},
        {"Pen_Width", B},
        {"Visible", B},
        {"Color", W}}},
      {_otPolygon, true, true, Join({Bounds, PenShown, Transparent, Fill, {{"Press_Color", W}}})},
      {_otCheckBox, false, true,
       Join({Choice, {{"Rounded", B, "\t\t\t    \t  "}, {"Corner_Radius", B, "\t\t\t  "}}, Press})},
      {_otRadioButton, false, true, Join({Choice, {{"Background_Color", W}}, Press})},
      // No Active, no event pointers.
      {_otProgressBar, false, false,
       Join({Bounds,
             {{"Pen_Width", B},
              {"Pen_Color", W},
              {"Visible", B},
              {"Transparent", B},
              {"Caption", TFieldType::Caption},
              {"Fontname", TFieldType::ConstBytes},
              {"Font_Color", W}},
             Fill,
             {{"Background_Color", W},
              {"Min", W, "\t\t\t\t\t\t\t\t\t"},
              {"Max", W},
              {"Position", W, "\t\t\t\t\t\t\t"},
              {"Prev_Position", W, "  \t\t\t"},
              {"Show_Position", B, "\t\t\t\t"},
              {"Show_Percentage", B, "\t  \t"},
              {"Smooth", B, "\t\t\t\t\t\t  \t"},
              {"Rounded", B, "\t\t\t\t      "},
              {"Corner_Radius", B, "\t\t\t  "}}})},
  }};
  return shapes;
}

// Relies on the const kind being numbered directly after its dynamic kind. This holds only for
// shapes with HasConst, so that flag must be tested before calling.
TObjTypes ConstTwin(TObjTypes dynamic) {
  return static_cast<TObjTypes>(static_cast<int>(dynamic) + 1);
}

// Without a separator, "Left" is filled with spaces to 21 characters, which puts the colon in the
// same column for names of up to 21. A given separator follows the name as it is, with no padding.
std::string FieldLine(std::string_view name, std::string_view type, std::string_view separator = {}) {
  return "  " + (separator.empty() ? PadRight(name, 21) : std::string(name) + std::string(separator)) + ": " +
         std::string(type) + ";";
}

// Whether the target keeps code-memory data behind far pointers.
bool IsFarTarget(const std::string& codeQualifier) {
  // Compares the whole text, semicolon included, so a qualifier spelled in any other way selects
  // far pointers.
  return codeQualifier != "code;";
}

void AddRecord(TStringList& lines, const TCodeGeneratorBase& generator, const TRecordShape& shape,
               bool isConst) {
  const std::string coordinate = generator.GetCoordinateTypeName(TLanguage::_lngPascal);
  const std::string qualifier = generator.GetCodeQualifier(TLanguage::_lngPascal);
  const std::string far = IsFarTarget(qualifier) ? "far " : "";
  const TObjTypes type = isConst ? ConstTwin(shape.Dynamic) : shape.Dynamic;
  lines.Add("type " + std::string(ObjTypeToTypeName(type)) + " = record");
  // With const screens the owner is a numeric ID, otherwise the address of the screen record.
  // TftObjectValues makes the same test for the value, and the two must agree.
  lines.Add(generator.HasConstScreens() ? FieldLine("OwnerScreenID", "word")
                                        : FieldLine("OwnerScreenAddress", "^byte"));
  for (const TField& field : shape.Fields) {
    std::string typeText;
    switch (field.Type) {
      case TFieldType::Coordinate:
        typeText = coordinate;
        break;
      case TFieldType::Byte:
        typeText = "byte";
        break;
      case TFieldType::Word:
        typeText = "word";
        break;
      case TFieldType::Caption:
        // A const record points to a caption that is itself a constant, while a dynamic one needs
        // a pointer to its writable caption buffer. The far marker applies only to the const form.
        typeText = isConst ? "^ const " + far + "char" : "^char";
        break;
      case TFieldType::ConstBytes:
        // Fonts and pictures are constant data for both record forms, so isConst plays no part
        // here. The result is "^ const byte", or "^ const far byte" on a far target.
        typeText = "^ const " + far + "byte";
        break;
    }
    lines.Add(FieldLine(field.Name, typeText, field.Separator));
  }
  // The event pointers come last, in the order up, down, click, press, which TftEventHandlers also
  // uses for its names.
  if (shape.Events)
    for (std::string_view pointer : {"OnUpPtr", "OnDownPtr", "OnClickPtr", "OnPressPtr"})
      lines.Add(FieldLine(pointer, "^TOnEventPtr"));
  lines.Add(isConst ? "end; " + qualifier : "end;");
  lines.Add("");
}

}  // namespace

// Only polygons depart from the general list names. AddScreenRecordBody derives both the count
// field and the pointer field from this result, so the two names stay in step.
std::string_view TftListName(TObjTypes type) {
  if (type == _otPolygon) return "Polygones";
  if (type == _otStaticPolygon) return "CPolygones";
  return ObjTypeToListName(type);
}

void AddObjectRecordTypes(TStringList& lines, const TCodeGeneratorBase& generator) {
  const TObjTypesSet used = generator.UsedObjTypes();
  for (const TRecordShape& shape : Shapes()) {
    if (used.Contains(shape.Dynamic)) AddRecord(lines, generator, shape, false);
    // HasConst is checked first, because the number after a kind without a const record belongs to
    // something else.
    if (shape.HasConst && used.Contains(ConstTwin(shape.Dynamic))) AddRecord(lines, generator, shape, true);
  }
}

void AddScreenRecordBody(TStringList& lines, const TCodeGeneratorBase& generator, TObjTypesSet kinds,
                         bool isConst) {
  const std::string qualifier = generator.GetCodeQualifier(TLanguage::_lngPascal);
  const std::string pointer = IsFarTarget(qualifier) ? " const code far " : " const code ";
  for (std::string_view field : {"Color", "Width", "Height", "ObjectsCount"})
    lines.Add("  " + PadRight(field, 27) + ": word;");
  // Walks the numeric range, so dynamic and const kinds come out interleaved in enumerator order,
  // whatever order the set was filled in.
  for (int value = static_cast<int>(_otButton); value <= static_cast<int>(_otProgressBar); ++value) {
    const auto type = static_cast<TObjTypes>(value);
    if (!kinds.Contains(type)) continue;
    const std::string list(TftListName(type));
    lines.Add("  " + PadRight(list + "Count", 27) + ": word;");
    // The field is a pointer to a constant array of object pointers: "^ const code ^" before the
    // type name, or "^ const code far ^" on a far target.
    lines.Add("  " + PadRight(list, 27) + ": ^" + pointer + "^" + std::string(ObjTypeToTypeName(type)) + ";");
  }
  AddGesturePointerFields(lines, generator.ControllerGestures());
  lines.Add(isConst ? "end; " + qualifier : "end;");
  lines.Add("");
}

}  // namespace vel::designer
