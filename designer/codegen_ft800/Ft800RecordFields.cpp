/*
 * Works out the name, Pascal type and value text of each field in the record of a display object.
 * Ft800RecordFields builds a short-lived table for one widget, and the table appends fields in a
 * fixed order, asking the widget which property interfaces or class name it has. The widget alone
 * settles which fields exist, while the values are read from the object, if one is given, so a
 * declaration and a value list made for the same type line up field by field. The free functions
 * turn colours, pictures, fonts and gradients into the text that the table and other callers use.
 * The width of the name column is measured separately, from a list of names of its own.
 */
#include "designer/codegen_ft800/Ft800RecordFields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen/Colors.h"
#include "designer/codegen/DesignResources.h"
#include "designer/codegen/Pictures.h"
#include "designer/codegen/SourceTexts.h"
#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/hardware/Board.h"
#include "designer/project/ProjectVistel.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/CornerRadiusProperty.h"
#include "designer/properties/EventProperties.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/LinePointsProperty.h"
#include "designer/properties/NumberProperty.h"
#include "designer/properties/OpacityProperty.h"
#include "designer/properties/PenProperty.h"
#include "designer/properties/ProgressProperty.h"
#include "designer/properties/RadiusProperty.h"
#include "designer/properties/ScaleProperties.h"
#include "designer/properties/SpinnerProperty.h"
#include "designer/properties/StateProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/properties/TimeProperty.h"
#include "designer/properties/VisibleProperty.h"
#include "designer/resources/BmpImage.h"
#include "designer/resources/ImageUtils.h"
#include "designer/screens/QnScreen.h"
#include "designer/widgets/DgrImage.h"
#include "designer/widgets/WidgetTag.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// Compares the exact class name, so a class derived from the named one does not match, whereas the
// interface tests accept any class that implements the interface.
bool IsRecordWidgetClass(const TDiagramControl& widget, std::string_view className) {
  return widget.ClassInfo().ClassName() == className;
}

// The same test as the table's Has, for Ft800FieldNameWidth, which works without a table.
template <class I>
bool RecordWidgetSupports(TDiagramControl& widget) {
  return dynamic_cast<I*>(&widget) != nullptr;
}

std::string RecordFlag(bool value) {
  return value ? "1" : "0";
}

// Halves go to the even neighbour.
int64_t RecordRoundedNumber(double value) {
  // With the default floating-point rounding mode 2.5 gives 2 and 3.5 gives 4; std::round would
  // give 3 and 4.
  return static_cast<int64_t>(std::nearbyint(value));
}
std::string RecordRounded(double value) {
  return std::to_string(RecordRoundedNumber(value));
}

// Four decimals and a ".", whatever the locale.
std::string RecordFixedFour(double value) {
  // 1.5 becomes "1.5000". A number too long for the 64 characters makes to_chars report an error,
  // and the text falls back to zero instead of being cut off.
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
  return error == std::errc() ? std::string(text, end) : std::string("0.0000");
}

// An alignment without a case of its own, _taNoAlignmentObject among them, comes out as taNone.
std::string RecordTextAlignName(TTextAlignment align) {
  switch (align) {
    case TTextAlignment::_taLeft:
      return "taLeft";
    case TTextAlignment::_taCenter:
      return "taCenter";
    case TTextAlignment::_taRight:
      return "taRight";
    case TTextAlignment::_taCenterX:
      return "taCenterX";
    case TTextAlignment::_taCenterY:
      return "taCenterY";
    case TTextAlignment::_taRightX:
      return "taRightX";
    default:
      return "taNone";
  }
}

// The result keeps its dot and is in capitals, so "logo.bmp" gives ".BMP" and callers can compare
// it with one spelling. A path without a dot gives an empty string.
std::string RecordUpperExtension(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  return dot == std::string::npos ? std::string() : UpperCase(path.substr(dot));
}

// Writes the fields of one record type in order; with an object, each with the object's value.
class TFt800RecordTable {
 public:
  // Keeps references to the generator and the widget and a pointer to the object, so all three
  // must outlive the table.
  TFt800RecordTable(const TCodeGeneratorFT800_Pascal& generator, TDiagramControl& widget, bool isStatic,
                    const TFt800RecordObject* object)
      : FGenerator(generator), FWidget(widget), FStatic(isStatic), FObject(object) {
    // Without a project the resources count as not binary, and names are then written as
    // addresses.
    const TProjectVistel* project = generator.Project();
    FBinary = project != nullptr && project->UsesBinaryResources();
    FColor = generator.ColorTypeName();
    // The type shared by Picture_Name and FontName. It depends on FBinary, which therefore has to
    // be set first.
    FNamePointer = FBinary ? "TPointer" : "^" + CodeWord() + " char";
  }

  // The order of the calls is the order of the fields in the record, so moving a block moves its
  // field in the declaration and in the values alike. A condition here may ask only the type
  // widget; testing the object would give objects of one type different field lists.
  std::vector<TFt800RecordField> Build() {
    Owner();
    // The spinner's record has no Order field, so its Visible or Opacity field, if it has one,
    // follows the owner directly.
    if (!Is("TDgrEveSpinner")) Field("Order", "byte", [&] { return std::to_string(FObject->Order); });
    if (Has<IQnVisibleProperty>())
      Field("Visible", "byte", [&] { return RecordFlag(Of<IQnVisibleProperty>().GetVisible()); });
    // Scales 0 to 100 onto 0 to 255 in whole numbers: 50 gives 12750 / 100 = 127 and 100 gives
    // 255. The multiplication has to come first, since 50 / 100 would already be 0.
    if (Has<IQnOpacityProperty>())
      Field("Opacity", "byte",
            [&] { return std::to_string(Of<IQnOpacityProperty>().GetOpacity() * 255 / 100); });
    // The field is in every record; an object for which WidgetTag returns null gets 0.
    Field("Tag", "byte", [&] {
      const int32_t* tag = WidgetTag(FObject->Object);
      return std::to_string(tag != nullptr ? *tag : 0);
    });
    if (Has<IQnBoundsProperty>()) Bounds();
    if (Is("TDgrLine")) LinePoints();
    if (Has<IQnImageProperties>()) Picture();
    if (Has<IQnRadiusProperty>()) {
      Field("Left", Coordinate, [&] { return RecordRounded(Of<IQnRadiusProperty>().GetLeft()); });
      Field("Top", Coordinate, [&] { return RecordRounded(Of<IQnRadiusProperty>().GetTop()); });
      Field("Radius", Coordinate, [&] { return RecordRounded(Of<IQnRadiusProperty>().GetRadius()); });
    }
    if (Has<IQnPenProperty>()) {
      Field("Pen_Width", "byte", [&] { return std::to_string(Of<IQnPenProperty>().GetPenWidth()); });
      Field("Pen_Color", FColor, [&] { return Color(Of<IQnPenProperty>().GetPenColor()); });
    }
    if (Has<IQnDrawColorProperty>())
      Field("Draw_Color", FColor, [&] { return Color(Of<IQnDrawColorProperty>().GetDrawColor()); });
    if (Has<IQnBackColorProperty>())
      Field("Background_Color", FColor, [&] { return Color(Of<IQnBackColorProperty>().GetBackColor()); });
    // Picked by class name and not by interface, so Of relies here on the slider class
    // implementing IQnThumbColorProperty.
    if (Is("TDgrEveSlider"))
      Field("Thumb_Color", FColor, [&] { return Color(Of<IQnThumbColorProperty>().GetThumbColor()); });
    if (Has<IQnBrushProperty>()) Brush();
    if (Has<IQnColorFormatProperty>())
      Field("ColorFormat", "byte", [&] {
        // The value is the name of a constant, put together from the chip name and the format
        // name, and not a number, although the field is a byte.
        return "_" + FGenerator.FT8xxName() +
               GetBitmapFormatName(Of<IQnColorFormatProperty>().GetColorFormat() != 0);
      });
    if (Has<IQnClearProperty>())
      Field("Clear", "byte", [&] { return RecordFlag(Of<IQnClearProperty>().GetClear()); });
    // A sketch has a fixed 0 here, unlike pictures and fonts, which use -1 when there is no
    // address to give.
    if (Is("TDgrEveSketch")) Field("Source", "longint", [] { return std::string("0"); });
    // Style and Scale are written as the ordinals of their enumerations, so reordering the
    // enumerators would change the generated values.
    if (Is("TDgrEveSpinner")) {
      Field("Style", "byte",
            [&] { return std::to_string(static_cast<int>(Of<IQnSpinnerProperty>().GetStyle())); });
      Field("Scale", "byte",
            [&] { return std::to_string(static_cast<int>(Of<IQnSpinnerProperty>().GetScale())); });
    }
    if (Has<IQnTextProperty>()) Text();
    if (Has<IQnCornerRadiusProperty>())
      Field("Corner_Radius", "byte",
            [&] { return std::to_string(Of<IQnCornerRadiusProperty>().GetCornerRadius()); });
    if (Has<IQnCheckedProperty>())
      Field("Checked", "byte", [&] { return RecordFlag(Of<IQnCheckedProperty>().GetChecked()); });
    if (Has<IQnTimeProperty>()) {
      Field("Hour", "byte", [&] { return std::to_string(Of<IQnTimeProperty>().GetHour()); });
      Field("Min", "byte", [&] { return std::to_string(Of<IQnTimeProperty>().GetMinute()); });
      Field("Sec", "byte", [&] { return std::to_string(Of<IQnTimeProperty>().GetSecond()); });
    }
    if (Has<IQnTicksProperty>()) {
      Field("Major", "byte", [&] { return std::to_string(Of<IQnTicksProperty>().GetMajor()); });
      Field("Minor", "byte", [&] { return std::to_string(Of<IQnTicksProperty>().GetMinor()); });
    }
    // A number widget gets a longint and a Signed field right after it; the other widgets with a
    // value get a word and no sign field.
    if (Has<IQnValueProperty>()) {
      const bool number = Is("TDgrEveNumber");
      Field("Value", number ? "longint" : "word",
            [&] { return RecordRounded(Of<IQnValueProperty>().GetValue()); });
      if (number) Field("Signed", "byte", [&] { return RecordFlag(Of<IQnNumberProperty>().GetSigned()); });
    }
    if (Has<IQnRangeProperty>())
      Field("Range", "word", [&] { return std::to_string(Of<IQnRangeProperty>().GetRange()); });
    if (Has<IQnSizeProperty>())
      Field("Size", "word", [&] { return std::to_string(Of<IQnSizeProperty>().GetSize()); });
    if (Is("TDgrProgressBar")) Progress();
    // The two states are the ends of the word's range, not 0 and 1 as in the flag fields.
    if (Is("TDgrEveToggle"))
      Field("State", "word", [&] { return std::string(Of<IQnStateProperty>().GetState() ? "65535" : "0"); });
    Flags();
    if (Has<IQnImageTransformProperty>()) Transform();
    if (Has<IQnEventProperties>()) Events();
    // Moves the list out, so a table can be built only once.
    return std::move(FFields);
  }

 private:
  static constexpr const char* Coordinate = "integer";

  // The value callback runs at once, and only when there is an object. That is why callbacks may
  // use FObject without a test and capture locals by reference, and why a table without an object
  // leaves its values empty.
  template <class F>
  void Field(std::string name, std::string type, F&& value) {
    FFields.push_back(
        {std::move(name), std::move(type), FObject != nullptr ? std::string(value()) : std::string()});
  }
  bool Is(std::string_view className) const { return IsRecordWidgetClass(FWidget, className); }
  // Asks the type widget, not the object, so the answer is also there when only a declaration is
  // wanted.
  template <class I>
  bool Has() const {
    return dynamic_cast<I*>(&FWidget) != nullptr;
  }
  // The object's interface; the object is of the type widget's class.
  template <class I>
  I& Of() const {
    // The cast is not tested, so the caller must first have asked Has for the same interface or
    // know from the class name that it is implemented. An object of another class than the
    // widget's would break this.
    return *dynamic_cast<I*>(&FObject->Object);
  }
  // The qualifier loses its semicolons so that it can stand inside a type, between "^" and "
  // char".
  std::string CodeWord() const {
    return StringReplaceAll(FGenerator.GetCodeQualifier(TLanguage::_lngPascal), ";", "");
  }
  std::string Color(TColor color) const { return Ft800ColorText(FGenerator, color); }
  // The object's name + the suffix, addressed.
  std::string AddressOfName(std::string_view suffix) const {
    // An object named Button1 with the suffix "_Caption" gives "@Button1_Caption".
    std::string text = "@";
    text += FObject->Object.GetName();
    text += suffix;
    return text;
  }
  // Fonts and pictures in a binary resource file are named by their offset, in code by address.
  std::string Resource(const std::string& identifier) const {
    return FBinary ? identifier : "@" + identifier;
  }
  // Asks the object for its own type, whereas FStatic holds what the caller said about the record
  // type.
  bool StaticObject() const { return IsStaticObjType(GetObjType(FObject->Object)); }

  // Both the name and the type of the first field depend on the screens: const screens are
  // referred to by a numeric ID, others by the address of the screen variable.
  void Owner() {
    if (FGenerator.HasConstScreens()) {
      Field("OwnerScreenID", "word", [&] {
        // The screen is found by comparing names, with empty slots in the list skipped. If none
        // matches, the ID is 0.
        for (const TQnScreen* screen : FGenerator.Screens())
          if (screen != nullptr && screen->GetName() == FObject->ScreenName)
            return std::to_string(FGenerator.GetScreenID(screen));
        return std::string("0");
      });
    } else {
      Field("OwnerScreen", "TPointer", [&] { return "@" + FObject->ScreenName; });
    }
  }

  // A screen saver's record has a size but no position, and a spinner's has a position but no
  // size.
  void Bounds() {
    const auto bounds = [&]() -> IQnBoundsProperty& { return Of<IQnBoundsProperty>(); };
    if (!Is("TDgrEveScreenSaver")) {
      const auto position = [&](bool left) {
        // For a spinner the corner and half the size are rounded separately and then added: left
        // 10 and width 40 give 30.
        IQnBoundsProperty& b = bounds();
        // A spinner is placed by its centre.
        if (Is("TDgrEveSpinner"))
          return std::to_string(RecordRoundedNumber(left ? b.GetLeft() : b.GetTop()) +
                                RecordRoundedNumber((left ? b.GetWidth() : b.GetHeight()) / 2));
        // An image with both a transform and a blend colour reports the corner of its rotated
        // shape. If the object is not a TDgrImage, the plain corner below is used.
        if (Has<IQnImageTransformProperty>() && Has<IQnBlendColorProperty>())
          if (auto* image = dynamic_cast<TDgrImage*>(&FObject->Object))
            return RecordRounded(left ? image->GetRotatedLeft() : image->GetRotatedTop());
        return RecordRounded(left ? b.GetLeft() : b.GetTop());
      };
      Field("Left", Coordinate, [&] { return position(true); });
      Field("Top", Coordinate, [&] { return position(false); });
    }
    if (!Is("TDgrEveSpinner")) {
      const auto size = [&](bool width) {
        // Pictures report their original size, not the bounds they occupy on the screen, so
        // resizing the widget's bounds does not by itself change these two fields.
        if (Has<IQnImageProperties>()) {
          IQnImageProperties& image = Of<IQnImageProperties>();
          return std::to_string(width ? image.GetOriginalWidth() : image.GetOriginalHeight());
        }
        return RecordRounded(width ? bounds().GetWidth() : bounds().GetHeight());
      };
      Field("Width", Coordinate, [&] { return size(true); });
      Field("Height", Coordinate, [&] { return size(false); });
    }
  }

  void LinePoints() {
    Field("First_Point_X", Coordinate,
          [&] { return RecordRounded(Of<IQnLinePointsProperty>().GetFirstLeft()); });
    Field("First_Point_Y", Coordinate,
          [&] { return RecordRounded(Of<IQnLinePointsProperty>().GetFirstTop()); });
    Field("Second_Point_X", Coordinate,
          [&] { return RecordRounded(Of<IQnLinePointsProperty>().GetSecondLeft()); });
    Field("Second_Point_Y", Coordinate,
          [&] { return RecordRounded(Of<IQnLinePointsProperty>().GetSecondTop()); });
  }

  void Picture() {
    Field("Picture_Name", FNamePointer,
          [&] { return Resource(Ft800PictureIdentifier(FGenerator, FObject->Object)); });
    Field("Picture_Type", "byte", [&] {
      IQnImageProperties& image = Of<IQnImageProperties>();
      // The depth stays 0 unless the path ends in .BMP and the file can be read and parsed. The
      // format is then chosen from the path and name with 0 as the depth.
      int bits = 0;
      std::string bytes;
      // The picture's path is resolved against the project folder before the file is read.
      if (RecordUpperExtension(image.GetPicturePath()) == ".BMP" &&
          ReadPictureBytes(ResolvedPicturePath(image.GetPicturePath(), FGenerator.ProjectFolder()), bytes))
        if (const std::optional<TBmpImage> bitmap = TBmpImage::Parse(bytes)) bits = bitmap->BitsPerPixel();
      return std::to_string(GetFT800BitmapFormat(image.GetPicturePath(), image.GetPictureName(), bits));
    });
    // A picture of neither kind is drawn at its own size.
    Field("Picture_Ratio", "byte", [&] {
      return RecordUpperExtension(Of<IQnImageProperties>().GetPicturePath()) == ".BMP"
                 ? std::to_string(Of<IQnImageProperties>().GetPictureRatio())
                 : std::string("1");
    });
    // Each picture record has this field, even for a class without a blend colour, so the
    // interface is tested here and not fetched through Of. The default 0xFFFFFF is white.
    Field("Blend_Color", FColor, [&] {
      auto* blend = dynamic_cast<IQnBlendColorProperty*>(&FObject->Object);
      return Color(blend != nullptr ? blend->GetBlendColor() : 0xFFFFFF);
    });
    // Only a static object with a block in the graphics RAM plan has an address to write; a
    // dynamic object gets -1 even if the plan holds a block for it.
    Field("Source", "longint", [&] {
      const TFT800GRamInfoItem* block =
          StaticObject() ? FGenerator.GRamPlan().FindByObject(&FObject->Object) : nullptr;
      return block != nullptr ? std::to_string(block->Address) : std::string("-1");
    });
  }

  void Brush() {
    const auto brush = [&]() -> IQnBrushProperty& { return Of<IQnBrushProperty>(); };
    // A sketch takes nothing but its transparency from the brush, so none of the colour fields
    // below apply to it.
    if (Is("TDgrEveSketch")) {
      Field("Transparent", "byte", [&] { return RecordFlag(brush().GetTransparent()); });
      return;
    }
    Field("Color", FColor, [&] { return Color(brush().GetColor()); });
    if (!Is("TDgrProgressBar") && !Is("TDgrEveProgressBar") && !Is("TDgrEveSpinner"))
      Field("Press_Color", FColor, [&] { return Color(brush().GetPressColor()); });
    // These three classes get the second colour pair and the Gradient field. The Eve button and
    // the Eve keys get the colour pair alone.
    const bool gradient = Is("TDgrEveGradient") || Is("TDgrBox") || Is("TDgrButton");
    if (gradient || Is("TDgrEveButton") || Is("TDgrEveKeys")) {
      Field("ColorTo", FColor, [&] { return Color(brush().GetColorTo()); });
      Field("Press_ColorTo", FColor, [&] { return Color(brush().GetPressColorTo()); });
    }
    if (gradient) Field("Gradient", "byte", [&] { return Ft800GradientText(FGenerator, brush()); });
  }

  void Text() {
    const auto text = [&]() -> IQnTextProperty& { return Of<IQnTextProperty>(); };
    // A toggle has one caption per state, so two pointers take the place of the single Caption
    // field. For static types the code qualifier goes into the pointer type.
    if (Is("TDgrEveToggle")) {
      const std::string type = FStatic ? "^" + CodeWord() + " char" : "^ char";
      Field("StateOFF_Caption", type, [&] { return AddressOfName("_StateOFF_Caption"); });
      Field("StateON_Caption", type, [&] { return AddressOfName("_StateON_Caption"); });
    } else if (!Is("TDgrEveNumber")) {
      Field("Caption", FStatic ? "^" + CodeWord() + " char" : "^char",
            [&] { return AddressOfName("_Caption"); });
    } else {
      // A number widget has no caption string to point to; the length of its text takes that
      // place.
      Field("Text_Length", "byte", [&] { return std::to_string(Of<IQnNumberProperty>().GetLength()); });
    }
    // The type widget decides whether the field exists, and the object supplies only the value. An
    // object that differs from the widget in this still gets the field, with taNone if it has no
    // alignment.
    if (dynamic_cast<IQnTextProperty&>(FWidget).GetTextAlign() != TTextAlignment::_taNoAlignmentObject)
      Field("TextAlign", "TTextAlign", [&] { return RecordTextAlignName(text().GetTextAlign()); });
    Field("FontName", FNamePointer, [&] { return Ft800FontNameValue(FGenerator, FObject->Object); });
    Field("Font_Color", FColor, [&] { return Color(text().GetFontColor()); });
    // A font without a block in graphics RAM is not loaded.
    const auto font = [&]() -> std::pair<std::string, std::string> {
      if (text().GetSystemFont()) return {std::to_string(GetRomFontHandle(FObject->Object)), "-1"};
      const TFontFT800GRamInfoItem* block = FGenerator.GRamPlan().FindFontByObject(&FObject->Object);
      if (block == nullptr) return {"0", "-1"};
      return {std::to_string(block->FontHandle), StaticObject() ? std::to_string(block->Address) : "-1"};
    };
    Field("FontHandle", "byte", [&] { return font().first; });
    Field("Source", "longint", [&] { return font().second; });
  }

  void Progress() {
    const auto progress = [&]() -> IQnProgressProperty& { return Of<IQnProgressProperty>(); };
    Field("Min", "word", [&] { return std::to_string(progress().GetMinPos()); });
    Field("Max", "word", [&] { return std::to_string(progress().GetMaxPos()); });
    Field("Position", "word", [&] { return std::to_string(progress().GetPosition()); });
    Field("Show_Position", "byte", [&] { return RecordFlag(progress().GetShowPosition()); });
    Field("Show_Percentage", "byte", [&] { return RecordFlag(progress().GetShowPercentage()); });
    Field("Smooth", "byte", [&] { return RecordFlag(progress().GetSmooth()); });
  }

  // Each flag depends on an interface of its own, so a record may hold any selection of them, in
  // this order.
  void Flags() {
    if (Has<IQnFlatProperty>())
      Field("Flat", "byte", [&] { return RecordFlag(Of<IQnFlatProperty>().GetFlat()); });
    if (Has<IQnNoBGProperty>())
      Field("NoBackground", "byte", [&] { return RecordFlag(Of<IQnNoBGProperty>().GetNoBG()); });
    if (Has<IQnNoPTRProperty>())
      Field("NoPointer", "byte", [&] { return RecordFlag(Of<IQnNoPTRProperty>().GetNoPTR()); });
    if (Has<IQnAutoSizeProperty>())
      Field("AutoSize", "byte", [&] { return RecordFlag(Of<IQnAutoSizeProperty>().GetAutoSize()); });
    if (Has<IQnHourMinuteVisibleProperty>())
      Field("HandsVisible", "byte",
            [&] { return RecordFlag(Of<IQnHourMinuteVisibleProperty>().GetHourMinuteVisible()); });
    if (Has<IQnSecondVisibleProperty>())
      Field("SecsVisible", "byte",
            [&] { return RecordFlag(Of<IQnSecondVisibleProperty>().GetSecondVisible()); });
    if (Has<IQnTicksVisibleProperty>())
      Field("TicksVisible", "byte",
            [&] { return RecordFlag(Of<IQnTicksVisibleProperty>().GetTicksVisible()); });
  }

  // The angle and the centre are whole numbers, while the two scales are real constants with four
  // decimals, so 1.25 is written as "1.2500".
  void Transform() {
    const auto transform = [&]() -> IQnImageTransformProperty& { return Of<IQnImageTransformProperty>(); };
    Field("RotationAngle", "integer", [&] { return std::to_string(transform().GetAngle()); });
    Field("RotationCenterLeft", "integer",
          [&] { return std::to_string(transform().GetRotationCenterLeft()); });
    Field("RotationCenterTop", "integer", [&] { return std::to_string(transform().GetRotationCenterTop()); });
    Field("ScaleX", "real", [&] { return RecordFixedFour(transform().GetScaleX()); });
    Field("ScaleY", "real", [&] { return RecordFixedFour(transform().GetScaleY()); });
  }

  void Events() {
    // Static types point to TCEvent and dynamic ones to TEvent, matching the other pointer types
    // that depend on FStatic.
    const std::string event = FStatic ? "^TCEvent" : "^TEvent";
    Field("Active", "byte", [&] { return RecordFlag(Of<IQnEventProperties>().GetActive()); });
    // Counts along with the names, so OnUp is 0 and OnPress is 3. HasEventHandler is asked by this
    // number, so the names must stay in the order of its event kinds.
    int32_t kind = 0;
    for (const char* name : {"OnUp", "OnDown", "OnClick", "OnPress"}) {
      // An event with a handler points to a variable named after the object, such as
      // "@Button1_OnClick"; one without gets 0. The callback captures kind by reference, which
      // works because Field calls it before the increment.
      Field(name, event, [&] {
        return HasEventHandler(FObject->Object, kind) ? AddressOfName(std::string("_") + name)
                                                      : std::string("0");
      });
      ++kind;
    }
  }

  const TCodeGeneratorFT800_Pascal& FGenerator;
  TDiagramControl& FWidget;
  const bool FStatic;
  // Null when only names and types are wanted. It is read only in value callbacks and in helpers
  // they call, which Field skips in that case.
  const TFt800RecordObject* FObject;
  bool FBinary = false;
  std::string FColor, FNamePointer;
  std::vector<TFt800RecordField> FFields;
};

}  // namespace

std::string Ft800ColorText(const TCodeGeneratorFT800_Pascal& generator, TColor color) {
  // Without a board the colour is converted as for boards other than FT812 and FT813.
  const bool display24Bit = generator.Board() != nullptr && generator.Board()->IsFT812Or813();
  char text[16];
  // Short values are padded and longer ones kept whole: 0x1F is written as "0x001F", while a
  // six-digit colour keeps its six digits.
  std::snprintf(text, sizeof text, "0x%04X", ColorToRgb565(color, display24Bit, false));
  return text;
}

// Returns the bare identifier, to which the table adds the "@" where needed; Ft800FontNameValue
// below decides on the "@" itself. An object without image properties gives an empty string.
std::string Ft800PictureIdentifier(const TCodeGeneratorFT800_Pascal& generator, TDiagramControl& object) {
  auto* image = dynamic_cast<IQnImageProperties*>(&object);
  if (image == nullptr) return {};
  const std::string path = image->GetPicturePath();
  // The placeholder picture is registered under the empty path.
  return generator.Images().GetImageName(SameText(path, "NO_IMAGE.BMP") ? std::string() : path);
}

std::string Ft800FontNameValue(const TCodeGeneratorFT800_Pascal& generator, TDiagramControl& object) {
  auto* text = dynamic_cast<IQnTextProperty*>(&object);
  if (text == nullptr) return {};
  // A system font has no identifier in the generated resources, so its ROM handle is written as a
  // number, without "@".
  if (text->GetSystemFont()) return std::to_string(GetRomFontHandle(object));
  // The font is looked up by its full description, character range included, and not by its name
  // alone. SystemFont can be fixed to false because system fonts have already returned.
  const std::string identifier = GetFontIdentifierOfName(
      generator.FindFontName({.Name = text->GetFontName(),
                              .Size = text->GetFontSize(),
                              .Style = static_cast<int32_t>(text->GetFontStyle().Bits()),
                              .StartChar = text->GetStartChar(),
                              .EndChar = text->GetEndChar(),
                              .SystemFont = false}));
  const TProjectVistel* project = generator.Project();
  // The same rule as the table's Resource: a bare identifier with binary resources, an address
  // otherwise, also when there is no project.
  return project != nullptr && project->UsesBinaryResources() ? identifier : "@" + identifier;
}

// A brush with its gradient switched off still gets a constant, built from the chip name: "FT800"
// would give "_FT800_BRUSH_GR_NONE". The direction is read only when the gradient is on.
std::string Ft800GradientText(const TCodeGeneratorFT800_Pascal& generator, IQnBrushProperty& brush) {
  return brush.GetGradientEnabled()
             ? GetGradientStyleName(brush.GetGradientDirection(), generator.FT8xxName())
             : "_" + generator.FT8xxName() + "_BRUSH_GR_NONE";
}

// The result is also null when the type has a class name but the registry has no entry for it, so
// callers must test it. The caller owns the new widget.
std::unique_ptr<TStreamable> Ft800TypeWidget(TObjTypes type) {
  const std::string_view className = ObjTypeToClass(static_cast<uint8_t>(type));
  const TClassEntry* entry = className.empty() ? nullptr : ComponentClasses().Find(std::string(className));
  return entry != nullptr ? entry->Create() : nullptr;
}

// The table lives only for this call and the result holds nothing but strings, so the widget and
// the object need not outlive it.
std::vector<TFt800RecordField> Ft800RecordFields(const TCodeGeneratorFT800_Pascal& generator,
                                                 TDiagramControl& widget, bool isStatic,
                                                 const TFt800RecordObject* object) {
  return TFt800RecordTable(generator, widget, isStatic, object).Build();
}

// Measures a list of names kept here and not the fields that Build makes, so a longer field name
// added there does not widen the column until it is measured here too.
int32_t Ft800FieldNameWidth(TDiagramControl& widget, bool hasConstScreens) {
  // These are the lengths of "OwnerScreenID" and "OwnerScreen", the first field of every record.
  std::size_t width = hasConstScreens ? 13 : 11;
  // Can only widen the column, so the order of the calls does not matter.
  const auto measure = [&](bool applies, std::string_view name) {
    if (applies) width = std::max(width, name.size());
  };
  const auto is = [&](std::string_view className) { return IsRecordWidgetClass(widget, className); };
  measure(RecordWidgetSupports<IQnVisibleProperty>(widget), "Visible");
  measure(RecordWidgetSupports<IQnEventProperties>(widget), "OnPress");
  measure(RecordWidgetSupports<IQnBoundsProperty>(widget), "Height");
  // Counted for any widget with a brush, also for classes whose record leaves this field out.
  measure(RecordWidgetSupports<IQnBrushProperty>(widget), "Press_ColorTo");
  measure(RecordWidgetSupports<IQnColorFormatProperty>(widget), "ColorFormat");
  measure(RecordWidgetSupports<IQnClearProperty>(widget), "Clear");
  measure(is("TDgrEveSketch"), "Status");
  measure(is("TDgrEveSpinner"), "Style");
  // At 16 characters this is the longest name measured, so a widget with a background colour
  // always gets a width of 16.
  measure(RecordWidgetSupports<IQnBackColorProperty>(widget), "Background_Color");
  // One name stands for all the text fields. None of the three is longer than 11 characters, so
  // text alone does not widen the column beyond its starting width.
  if (RecordWidgetSupports<IQnTextProperty>(widget))
    measure(true, is("TDgrEveToggle") ? "Right_Color" : is("TDgrEveNumber") ? "Text_Length" : "Font_Color");
  measure(RecordWidgetSupports<IQnPenProperty>(widget), "Pen_Color");
  measure(RecordWidgetSupports<IQnDrawColorProperty>(widget), "Draw_Color");
  measure(RecordWidgetSupports<IQnCheckedProperty>(widget), "Checked");
  measure(RecordWidgetSupports<IQnCornerRadiusProperty>(widget), "Corner_Radius");
  measure(RecordWidgetSupports<IQnRadiusProperty>(widget), "Radius");
  measure(RecordWidgetSupports<IQnOpacityProperty>(widget), "Opacity");
  measure(RecordWidgetSupports<IQnFlatProperty>(widget), "Flat");
  measure(RecordWidgetSupports<IQnNoBGProperty>(widget), "NoBackground");
  measure(RecordWidgetSupports<IQnNoPTRProperty>(widget), "NoPointer");
  measure(RecordWidgetSupports<IQnAutoSizeProperty>(widget), "AutoSize");
  measure(RecordWidgetSupports<IQnHourMinuteVisibleProperty>(widget), "HandsVisible");
  measure(RecordWidgetSupports<IQnSecondVisibleProperty>(widget), "SecsVisible");
  measure(RecordWidgetSupports<IQnTicksVisibleProperty>(widget), "TicksVisible");
  measure(RecordWidgetSupports<IQnValueProperty>(widget), "Value");
  measure(RecordWidgetSupports<IQnValueProperty>(widget) && is("TDgrEveNumber"), "Signed");
  measure(RecordWidgetSupports<IQnRangeProperty>(widget), "Range");
  measure(RecordWidgetSupports<IQnSizeProperty>(widget), "Size");
  // At most one of these names counts. With const screens only the line's, at 14 characters, can
  // exceed the starting width of 13.
  if (is("TDgrLine"))
    measure(true, "Second_Point_X");
  else if (RecordWidgetSupports<IQnImageProperties>(widget))
    measure(true, "Picture_Ratio");
  else
    measure(is("TDgrAudio"), "Buffer_Size");
  return static_cast<int32_t>(width);
}

}  // namespace vel::designer
