/*
 * Turns a designer object into the ordered field values of its TFT record. TftObjectValues writes
 * the owner and order, then AddKindValues selects the steps for the object's kind, and each step
 * reads one or more property interfaces through TValueWriter. A property the object does not offer
 * yields an empty value instead of a skipped field, so positions still match the record types. The
 * remaining functions number a screen's objects, give the screen size and collect event handler
 * names, and share the small text and rounding helpers.
 */
#include "designer/codegen_tft/TftObjectValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen/Colors.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/hardware/Board.h"
#include "designer/project/ProjectVistel.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/CornerRadiusProperty.h"
#include "designer/properties/EventProperties.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/LinePointsProperty.h"
#include "designer/properties/PenProperty.h"
#include "designer/properties/ProgressProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/properties/VerticalTextProperty.h"
#include "designer/properties/VisibleProperty.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "designer/widgets/CaptionText.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

using enum TObjTypes;

std::string Flag(bool value) {
  return value ? "1" : "0";
}

// Appends the fields of one object in record order.
class TValueWriter {
 public:
  // Holds references only, so the generator, the object and the vector must outlive the writer.
  TValueWriter(const TCodeGeneratorBase& generator, TDiagramControl& object,
               std::vector<TTftFieldValue>& values)
      : FGenerator(generator), FObject(object), FValues(values) {}

  // The default label has to be built before the field is moved from; for "Left" it becomes
  // ".Left".
  void Add(std::string field, std::string value, std::string label = {}) {
    if (label.empty()) label = "." + field;
    FValues.push_back({std::move(field), std::move(label), std::move(value)});
  }
  template <typename T>
  T* As() {
    // Null when the object does not implement the interface. Callers test for this and add empty
    // values, which keeps the number of fields fixed for a kind.
    return dynamic_cast<T*>(&FObject);
  }

  void Bounds() {
    // Position and size are rounded separately, so left plus width may differ by a pixel from the
    // rounded right edge.
    const QRectF rect = FObject.BoundsRect();
    Add("Left", std::to_string(RoundToPixel(rect.left())));
    Add("Top", std::to_string(RoundToPixel(rect.top())));
    Add("Width", std::to_string(RoundToPixel(rect.width())));
    Add("Height", std::to_string(RoundToPixel(rect.height())));
  }
  // Left, Top and the radius: half the width.
  void Round() {
    const QRectF rect = FObject.BoundsRect();
    Add("Left", std::to_string(RoundToPixel(rect.left())));
    Add("Top", std::to_string(RoundToPixel(rect.top())));
    // Halved before rounding, with ties going to the even number: a width of 25 gives 12.5 and
    // then 12, a width of 27 gives 13.5 and then 14.
    Add("Radius", std::to_string(RoundToPixel(rect.width() / 2)));
  }
  void Pen() {
    auto* pen = As<IQnPenProperty>();
    Add("Pen_Width", pen ? std::to_string(pen->GetPenWidth()) : "");
    Add("Pen_Color", pen ? TftColorText(pen->GetPenColor()) : "");
  }
  void Visible() {
    auto* visible = As<IQnVisibleProperty>();
    Add("Visible", visible ? Flag(visible->GetVisible()) : "");
  }
  void Active() {
    auto* events = As<IQnEventProperties>();
    Add("Active", events ? Flag(events->GetActive()) : "");
  }
  // The record says whether the background is filled.
  void Transparent() {
    auto* brush = As<IQnBrushProperty>();
    Add("Transparent", brush ? Flag(!brush->GetTransparent()) : "");
  }
  // The name must match the caption that AddObjectDeclaration declares for the same object.
  void Caption() { Add("Caption", AddressOf(FObject.GetName() + "_Caption")); }
  // Left, centre or right; `sides` only left or right.
  void TextAlign(bool sides) {
    auto* text = As<IQnTextProperty>();
    std::string value;
    if (text != nullptr) switch (text->GetTextAlign()) {
        case TTextAlignment::_taLeft:
          value = "_taLeft";
          break;
        case TTextAlignment::_taCenter:
          // Check boxes and radio buttons pass `sides`, so a centred caption leaves their field
          // empty.
          value = sides ? "" : "_taCenter";
          break;
        case TTextAlignment::_taRight:
          value = "_taRight";
          break;
        default:
          break;
      }
    Add("TextAlign", value);
  }
  void TextAlignVertical() {
    auto* vertical = As<IQnVerticalTextProperty>();
    std::string value;
    if (vertical != nullptr) switch (vertical->GetTextAlignVertical()) {
        case TTextAlignmentVertical::_tavTop:
          value = "_tavTop";
          break;
        case TTextAlignmentVertical::_tavMiddle:
          value = "_tavMiddle";
          break;
        case TTextAlignmentVertical::_tavBottom:
          value = "_tavBottom";
          break;
        default:
          break;
      }
    Add("TextAlignVertical", value);
  }
  void Font() {
    auto* text = As<IQnTextProperty>();
    std::string name;
    // The font is looked up by its full description, including the character range, and the found
    // name then passes through GetDefaultFontName. An empty result leaves the field empty instead
    // of writing a lone "@".
    if (text != nullptr)
      name = FGenerator.GetDefaultFontName(
          FGenerator.FindFontName({.Name = text->GetFontName(),
                                   .Size = text->GetFontSize(),
                                   .Style = static_cast<int32_t>(text->GetFontStyle().Bits()),
                                   .StartChar = text->GetStartChar(),
                                   .EndChar = text->GetEndChar(),
                                   .SystemFont = text->GetSystemFont()}));
    Add("Fontname", name.empty() ? "" : AddressOfResource(name), ".FontName");
  }
  void FontColor(std::string label = ".Font_Color") {
    auto* text = As<IQnTextProperty>();
    Add("Font_Color", text ? TftColorText(text->GetFontColor()) : "", std::move(label));
  }
  void VerticalText() {
    auto* vertical = As<IQnVerticalTextProperty>();
    Add("VerticalText", vertical ? Flag(vertical->GetVerticalText()) : "");
  }
  // The gradient always runs top to bottom or left to right: the colours of the other two
  // directions are exchanged.
  void Fill() {
    auto* brush = As<IQnBrushProperty>();
    // Five empty fields hold the places of the fill, so the fields after it do not shift.
    if (brush == nullptr) {
      for (const char* field :
           {"Gradient", "Gradient_Orientation", "Gradient_Start_Color", "Gradient_End_Color", "Color"})
        Add(field, "");
      return;
    }
    // The orientation flag has two values, so the four directions collapse into two. For example,
    // grBottomTop from red to blue is written as orientation 0 with start blue and end red, and
    // grRightLeft likewise as orientation 1 with the colours exchanged.
    const TGradientKind direction = brush->GetGradientDirection();
    const bool across = direction == TGradientKind::grLeftRight || direction == TGradientKind::grRightLeft;
    const bool reversed = direction == TGradientKind::grBottomTop || direction == TGradientKind::grRightLeft;
    const TColor start = reversed ? brush->GetGradientEndColor() : brush->GetGradientStartColor();
    const TColor end = reversed ? brush->GetGradientStartColor() : brush->GetGradientEndColor();
    Add("Gradient", Flag(brush->GetGradientEnabled()));
    Add("Gradient_Orientation", Flag(across));
    Add("Gradient_Start_Color", TftColorText(start));
    Add("Gradient_End_Color", TftColorText(end));
    Add("Color", TftColorText(brush->GetColor()));
  }
  void CornerRadius() {
    auto* corner = As<IQnCornerRadiusProperty>();
    Add("Corner_Radius", corner ? std::to_string(corner->GetCornerRadius()) : "", ".CornerRadius");
  }
  void Rounded() {
    auto* corner = As<IQnCornerRadiusProperty>();
    Add("Rounded", corner ? Flag(corner->GetRounded()) : "");
  }
  void Press() {
    auto* brush = As<IQnBrushProperty>();
    Add("PressColEnabled", brush ? Flag(brush->GetPressColorEnabled()) : "");
    Add("Press_Color", brush ? TftColorText(brush->GetPressColor()) : "");
  }
  void Checked() {
    auto* checked = As<IQnCheckedProperty>();
    Add("Checked", checked ? Flag(checked->GetChecked()) : "");
  }
  void BackgroundColor() {
    auto* back = As<IQnBackColorProperty>();
    Add("Background_Color", back ? TftColorText(back->GetBackColor()) : "");
  }
  void Picture() {
    // Without image properties the path is empty, and the type and ratio fields below then stay
    // empty too.
    auto* image = As<IQnImageProperties>();
    const std::string path = image ? image->GetPicturePath() : std::string();
    // The placeholder picture is registered under the empty path.
    const std::string name =
        FGenerator.Images().GetImageName(SameText(path, "NO_IMAGE.BMP") ? std::string() : path);
    Add("Picture_Name", name.empty() ? "" : AddressOfResource(name));
    // Visible and Active stand between the name and the type because the image record has them
    // there.
    Visible();
    Active();
    // A path without a dot gives npos, which is clamped to the path's size so that substr returns
    // an empty text instead of throwing. For "photo.jpg" the result is ".JPG", giving picture type
    // 1.
    const std::string extension = UpperCase(path.substr(std::min(path.size(), path.find_last_of('.'))));
    const bool bitmap = extension == ".BMP";
    const bool jpeg = extension == ".JPG" || extension == ".JPEG";
    // An extension other than these three leaves both type and ratio empty.
    Add("Picture_Type", bitmap ? "0" : jpeg ? "1" : "");
    // A JPEG picture is drawn at its own size.
    Add("Picture_Ratio", bitmap && image ? std::to_string(image->GetPictureRatio()) : jpeg ? "1" : "");
  }
  void LinePoints() {
    auto* points = As<IQnLinePointsProperty>();
    Add("First_Point_X", points ? std::to_string(RoundToPixel(points->GetFirstLeft())) : "");
    Add("First_Point_Y", points ? std::to_string(RoundToPixel(points->GetFirstTop())) : "");
    Add("Second_Point_X", points ? std::to_string(RoundToPixel(points->GetSecondLeft())) : "");
    Add("Second_Point_Y", points ? std::to_string(RoundToPixel(points->GetSecondTop())) : "");
  }
  void Progress() {
    auto* progress = As<IQnProgressProperty>();
    Add("Min", progress ? std::to_string(progress->GetMinPos()) : "");
    Add("Max", progress ? std::to_string(progress->GetMaxPos()) : "");
    Add("Position", progress ? std::to_string(progress->GetPosition()) : "");
    // Starts equal to Position, so the record begins with no difference between the two.
    Add("Prev_Position", progress ? std::to_string(progress->GetPosition()) : "");
    Add("Show_Position", progress ? Flag(progress->GetShowPosition()) : "");
    Add("Show_Percentage", progress ? Flag(progress->GetShowPercentage()) : "");
    Add("Smooth", progress ? Flag(progress->GetSmooth()) : "");
  }

 private:
  // Fonts and pictures in a binary resource file are named by their offset, in code by address.
  std::string AddressOfResource(const std::string& name) const {
    const TProjectVistel* project = FGenerator.Project();
    // Without a project the resource is taken to be in code and gets the "@".
    return project != nullptr && project->UsesBinaryResources() ? name : AddressOf(name);
  }

  const TCodeGeneratorBase& FGenerator;
  TDiagramControl& FObject;
  std::vector<TTftFieldValue>& FValues;
};

// The order of the calls in a case is the field order of that kind's record in TFTRecordTypes.cpp;
// changing one side alone would put values under the wrong fields. A dynamic kind and its static
// counterpart share a case because their fields are the same. Kinds without a case, polygons among
// them, add nothing here and keep only the owner and order.
void AddKindValues(TValueWriter& w, TObjTypes kind) {
  switch (kind) {
    case _otButton:
    case _otStaticButton:
    case _otButton_Round:
    case _otStaticButton_Round:
    case _otCircleButton:
    case _otStaticCircleButton: {
      const bool circle = kind == _otCircleButton || kind == _otStaticCircleButton;
      if (circle)
        w.Round();
      else
        w.Bounds();
      w.Pen();
      w.Visible();
      w.Active();
      w.Transparent();
      w.Caption();
      w.TextAlign(false);
      w.TextAlignVertical();
      w.Font();
      // Only the label differs between the button shapes; the field name stays Font_Color.
      w.FontColor(circle ? ".Font_Color" : ".FontColor");
      w.VerticalText();
      w.Fill();
      // The radius sits between the fill and the press colours, as in the record of the rounded
      // button.
      if (kind == _otButton_Round || kind == _otStaticButton_Round) w.CornerRadius();
      w.Press();
      return;
    }
    case _otLabel:
    case _otStaticLabel:
      w.Bounds();
      w.Caption();
      w.Font();
      w.FontColor();
      w.VerticalText();
      w.Visible();
      w.Active();
      return;
    case _otImage:
    case _otStaticImage:
      w.Bounds();
      w.Picture();
      return;
    case _otCircle:
    case _otStaticCircle:
    case _otBox:
    case _otStaticBox:
    case _otBox_Round:
    case _otStaticBox_Round:
      if (kind == _otCircle || kind == _otStaticCircle)
        w.Round();
      else
        w.Bounds();
      w.Pen();
      w.Visible();
      w.Active();
      w.Transparent();
      w.Fill();
      if (kind == _otBox_Round || kind == _otStaticBox_Round) w.CornerRadius();
      w.Press();
      return;
    case _otLine:
    case _otStaticLine: {
      w.LinePoints();
      // A line takes its Color field from the pen and has no brush fields. Pen() cannot be used,
      // as it would add Pen_Color right after the width, where the record has Visible.
      auto* pen = w.As<IQnPenProperty>();
      w.Add("Pen_Width", pen ? std::to_string(pen->GetPenWidth()) : "");
      w.Visible();
      w.Add("Color", pen ? TftColorText(pen->GetPenColor()) : "");
      return;
    }
    case _otCheckBox:
    case _otRadioButton:
      w.Bounds();
      w.Pen();
      w.Visible();
      w.Active();
      w.Checked();
      w.Transparent();
      w.Caption();
      // True restricts the alignment to left and right.
      w.TextAlign(true);
      w.Font();
      w.FontColor();
      w.Fill();
      // The two kinds differ only here: a check box has corner fields where a radio button has a
      // background colour.
      if (kind == _otCheckBox) {
        w.Rounded();
        w.CornerRadius();
      } else {
        w.BackgroundColor();
      }
      w.Press();
      return;
    case _otProgressBar:
      w.Bounds();
      w.Pen();
      w.Visible();
      // Follows Visible directly, because the progress bar's record has no Active field.
      w.Transparent();
      w.Caption();
      w.Font();
      w.FontColor();
      w.Fill();
      w.BackgroundColor();
      w.Progress();
      w.Rounded();
      w.CornerRadius();
      return;
    default:
      return;
  }
}

}  // namespace

bool IsTftPolygon(TObjTypes kind) {
  return kind == _otPolygon || kind == _otStaticPolygon;
}

std::string AddressOf(std::string identifier) {
  // The parameter is a copy, so putting "@" in front leaves the caller's text unchanged.
  return identifier.insert(0, 1, '@');
}

int32_t RoundToPixel(double value) {
  // Rounds in the current floating-point mode, by default to nearest with ties to even: 2.5
  // becomes 2 and 3.5 becomes 4. The value must fit in 32 bits.
  return static_cast<int32_t>(std::nearbyint(value));
}

std::string TftColorText(TColor color) {
  char text[16];
  // Zero padding keeps four digits, so a converted value of 31 is written as 0x001F.
  std::snprintf(text, sizeof text, "0x%04X", ColorToRgb565(color, false, false));
  return text;
}

std::string TftCaption(TDiagramControl& object) {
  auto* text = dynamic_cast<IQnTextProperty*>(&object);
  // Prepares the caption with the same arguments as AddObjectDeclaration, so both work from the
  // same text. An object without a text property gives an empty caption.
  return text != nullptr ? PrepareCaptionText(text->GetCaption(), false) : std::string();
}

std::vector<TTftFieldValue> TftObjectValues(const TCodeGeneratorBase& generator, TDiagramControl& object,
                                            const TQnScreen& screen, int32_t order) {
  std::vector<TTftFieldValue> values;
  TValueWriter writer(generator, object, values);
  // The same test in AddRecord decides which owner field the record declares, so the value always
  // has the matching type.
  if (generator.HasConstScreens())
    writer.Add("OwnerScreenID", std::to_string(generator.GetScreenID(&screen)), ".OwnerScreenID");
  else
    writer.Add("OwnerScreenAddress", AddressOf(screen.GetName()), ".OwnerScreen");
  // The owner and Order lead in the record of every shape, so they are added before the steps that
  // depend on the kind.
  writer.Add("Order", std::to_string(order));
  AddKindValues(writer, GetObjType(object));
  return values;
}

void ForEachScreenObject(const TQnScreen& screen,
                         const std::function<void(TDiagramControl&, int32_t)>& visit) {
  // The screen must have a diagram, and its objects must not be null, since both are dereferenced
  // directly.
  const TQnDiagram& diagram = *screen.QnDiagram();
  int32_t order = 0;
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i) {
    TDiagramControl& object = *diagram.Object(i);
    visit(object, order);
    // Only drawn kinds advance the number, and they do so after the visit. An undrawn object
    // therefore receives the number of the next drawn one: drawn, undrawn, drawn are visited with
    // 0, 1, 1.
    if (IsDrawnObjType(GetObjType(object))) ++order;
  }
}

std::pair<int32_t, int32_t> TftScreenSize(const TCodeGeneratorBase& generator, const TQnScreen& screen) {
  const TBoard* board = generator.Board();
  if (board == nullptr) return {0, 0};
  // Orientation 1 takes the board's size as it is and any other value swaps it: a board of 320 by
  // 240 then gives 240 by 320. With no board the size is 0 by 0.
  if (screen.QnDiagram()->Orientation() == 1) return {board->Width, board->Height};
  return {board->Height, board->Width};
}

std::vector<std::string> TftEventHandlers(TDiagramControl& object) {
  if (!ObjTypeHasEvents(GetObjType(object))) return {};
  auto* events = dynamic_cast<IQnEventProperties*>(&object);
  // Four empty names keep the up, down, click, press positions for a kind that has events, while a
  // kind without events returns an empty list above. Callers can index the result only after
  // checking that it is not empty.
  if (events == nullptr) return {"", "", "", ""};
  return {events->GetOnUp(), events->GetOnDown(), events->GetOnClick(), events->GetOnPress()};
}

}  // namespace vel::designer
