/*
 * Keeps a constant catalogue of the property interfaces and, for each, a function that tests a
 * live widget for it. An entry pairs text (name, identifier, operations, class names) with Answers
 * instantiated for that interface, which asks the widget itself through Supports; the text and the
 * test are not derived from each other. Other units reach the table through PropertyInterfaces,
 * and can call the stored function with a widget pointer. Nothing has to be registered first,
 * since the table is a constant expression. A method added to or renamed in an interface needs its
 * entry edited by hand.
 */
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/CornerRadiusProperty.h"
#include "designer/properties/EventProperties.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/InspectorProperties.h"
#include "designer/properties/LinePointsProperty.h"
#include "designer/properties/NumberProperty.h"
#include "designer/properties/OpacityProperty.h"
#include "designer/properties/PenProperty.h"
#include "designer/properties/ProgressProperty.h"
#include "designer/properties/PropertyInterfaces.h"
#include "designer/properties/RadiusProperty.h"
#include "designer/properties/ScaleProperties.h"
#include "designer/properties/SpinnerProperty.h"
#include "designer/properties/StateProperty.h"
#include "designer/properties/StaticProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/properties/TimeProperty.h"
#include "designer/properties/VerticalTextProperty.h"
#include "designer/properties/VisibleProperty.h"

namespace vel::designer {
namespace {

template <class I>
bool Answers(IInterface* widget) {
  // The cast inside Supports is a dynamic_cast, so the answer comes from the object's run-time
  // type, not the Classes text; it works because IInterface has a virtual destructor and is
  // therefore polymorphic. It can go from the root to whichever interface the object also derives
  // from, which a static_cast cannot do from a virtual base. A null widget yields a null pointer
  // and so false, the same answer as a widget without the interface. For a class that publicly
  // derives from IQnLinePointsProperty but not from IQnBoundsProperty, the first instantiation
  // returns true, the second false.
  return Supports<I>(widget) != nullptr;
}

// One entry per interface, 39 in all. With AllBut set, Classes names the classes that lack the
// interface; otherwise it names those that have it. IQnBoundsProperty excepts Circle,
// CircleButton, EveClock, EveDial, EveGauge and Line: the first five are the list of
// IQnRadiusProperty and Line is that of IQnLinePointsProperty. Names must be matched as whole
// words, since Button is also part of ButtonRound. Adjacent literals join without a gap, so a
// wrapped line needs its trailing space, or EveKeys and EveText become EveKeysEveText. Entries
// beyond PropertyInterfaceCount do not compile; too few leave blank ones at the end.
constexpr std::array<TPropertyInterfaceInfo, PropertyInterfaceCount> Interfaces{{
    {.Name = "IQnOpacityProperty",
     .Guid = "{C1DC6A72-57F9-4D6C-B3D0-E5855085BA62}",
     .Operations = "GetOpacity SetOpacity",
     .AllBut = true,
     .Classes = "EveGradient EveSpinner",
     .Answers = Answers<IQnOpacityProperty>},
    {.Name = "IQnStaticProperty",
     .Guid = "{6D5426AE-F438-438A-9258-B5923701BB7A}",
     .Operations = "GetStatic SetStatic",
     .Classes =
         "Box BoxRound Circle Line Polygon Label Button ButtonRound CircleButton Image EveButton EveKeys "
         "EveText EveNumber EveGradient",
     .Answers = Answers<IQnStaticProperty>},
    {.Name = "IQnBrushProperty",
     .Guid = "{9B795545-A038-484F-9D87-C8446BB0231F}",
     .Operations = "GetTransparent GetColor GetColorTo GetPressColorEnabled GetPressColor GetPressColorTo "
                   "GetGradientEnabled GetGradientDirection GetGradientStartColor GetGradientEndColor "
                   "GetGradientBackup SetTransparent SetColor SetColorTo SetPressColorEnabled SetPressColor "
                   "SetPressColorTo SetGradientEnabled SetGradientDirection SetGradientStartColor "
                   "SetGradientEndColor SetGradientBackup",
     .AllBut = true,
     .Classes = "Line Label Image EveText EveNumber EveScreenSaver",
     .Answers = Answers<IQnBrushProperty>},
    {.Name = "IQnPenProperty",
     .Guid = "{E9850E07-3B46-45B3-A403-99050C682FB0}",
     .Operations = "GetPenWidth GetPenColor SetPenWidth SetPenColor SetPenStyle",
     .Classes =
         "Box BoxRound Circle Line Polygon Button ButtonRound CircleButton CheckBox RadioButton ProgressBar "
         "EveClock EveDial EveGauge EveToggle EveSketch",
     .Answers = Answers<IQnPenProperty>},
    {.Name = "IQnBoundsProperty",
     .Guid = "{D2140E7C-3C1F-4A3E-A0D1-A19F45B8D098}",
     .Operations = "GetLeft GetTop GetWidth GetHeight SetLeft SetTop SetWidth SetHeight",
     .AllBut = true,
     .Classes = "Circle Line CircleButton EveClock EveDial EveGauge",
     .Answers = Answers<IQnBoundsProperty>},
    {.Name = "IQnInspectorProperties",
     .Guid = "{22FC2F18-F55E-45A3-9677-F363E7958226}",
     .Operations = "GetObjectProperties SetObjectProperties",
     .AllBut = true,
     .Classes = "",
     .Answers = Answers<IQnInspectorProperties>},
    {.Name = "IQnVisibleProperty",
     .Guid = "{6D40A642-91F1-4626-8D10-C921A56A7CA0}",
     .Operations = "GetVisible SetVisible",
     .AllBut = true,
     .Classes = "EveSpinner EveScreenSaver",
     .Answers = Answers<IQnVisibleProperty>},
    {.Name = "IQnEventProperties",
     .Guid = "{60F1D729-FB0C-4C2F-9788-D340F49E45AB}",
     .Operations =
         "GetActive GetOnUp GetOnDown GetOnClick GetOnPress GetToneUp GetToneDown GetToneClick "
         "GetTonePress GetPitchUp GetPitchDown GetPitchClick GetPitchPress GetVolumeUp GetVolumeDown "
         "GetVolumeClick GetVolumePress GetSoundUp GetSoundDown GetSoundClick GetSoundPress SetToneUp "
         "SetToneDown SetToneClick SetTonePress SetPitchUp SetPitchDown SetPitchClick SetPitchPress "
         "SetVolumeUp SetVolumeDown SetVolumeClick SetVolumePress SetSoundUp SetSoundDown SetSoundClick "
         "SetSoundPress SetActive SetOnUp SetOnDown SetOnClick SetOnPress",
     .AllBut = true,
     .Classes = "Line ProgressBar EveProgressBar EveSpinner EveScreenSaver",
     .Answers = Answers<IQnEventProperties>},
    {.Name = "IQnCornerRadiusProperty",
     .Guid = "{B9146A6C-1270-46FF-A96E-9CBE4036AA4F}",
     .Operations = "GetCornerRadius SetCornerRadius GetRounded SetRounded",
     .Classes = "BoxRound ButtonRound CheckBox ProgressBar",
     .Answers = Answers<IQnCornerRadiusProperty>},
    {.Name = "IQnRadiusProperty",
     .Guid = "{0266D773-DB56-447D-AF4B-8067CCE02767}",
     .Operations = "GetLeft GetTop GetRadius SetRadius SetLeft SetTop",
     .Classes = "Circle CircleButton EveClock EveDial EveGauge",
     .Answers = Answers<IQnRadiusProperty>},
    {.Name = "IQnVerticalTextProperty",
     .Guid = "{C82B7A1E-BB59-47D4-8391-7DF3BA79B268}",
     .Operations = "GetVerticalText GetTextAlignVertical SetVerticalText SetTextAlignVertical",
     .Classes = "Label Button ButtonRound CircleButton",
     .Answers = Answers<IQnVerticalTextProperty>},
    {.Name = "IQnTextProperty",
     .Guid = "{81C70427-E52E-42FE-9B5E-8D12AD5F3834}",
     .Operations = "GetCaption GetMaxLength GetTextAlign GetFontName GetFontColor GetFontSize GetStartChar "
                   "GetEndChar GetFontStyle GetSystemFont SetCaption SetMaxLength SetTextAlign SetFontName "
                   "SetFontColor SetFontSize SetStartChar SetEndChar SetFontStyle SetSystemFont",
     .Classes =
         "Label Button ButtonRound CircleButton CheckBox RadioButton ProgressBar EveButton EveKeys EveText "
         "EveNumber EveToggle",
     .Answers = Answers<IQnTextProperty>},
    {.Name = "IQnFlatProperty",
     .Guid = "{EB726CFD-9123-4867-BFF1-FBC87F60F14D}",
     .Operations = "GetFlat SetFlat",
     .Classes = "EveButton EveClock EveDial EveGauge EveKeys EveToggle EveSlider EveScrollBar EveProgressBar",
     .Answers = Answers<IQnFlatProperty>},
    {.Name = "IQnSecondVisibleProperty",
     .Guid = "{5771C662-BF0C-409B-83CF-B13D21D2D10A}",
     .Operations = "GetSecondVisible SetSecondVisible",
     .Classes = "EveClock",
     .Answers = Answers<IQnSecondVisibleProperty>},
    {.Name = "IQnHourMinuteVisibleProperty",
     .Guid = "{06BEF7DD-221F-4B8B-8D11-3932EDECC200}",
     .Operations = "GetHourMinuteVisible SetHourMinuteVisible",
     .Classes = "EveClock",
     .Answers = Answers<IQnHourMinuteVisibleProperty>},
    {.Name = "IQnTimeProperty",
     .Guid = "{A8F9B452-2378-44C0-BB6F-8F204F70319E}",
     .Operations = "GetHour GetMinute GetSecond GetMiliSecond SetHour SetMinute SetSecond SetMiliSecond",
     .Classes = "EveClock",
     .Answers = Answers<IQnTimeProperty>},
    {.Name = "IQnNoBGProperty",
     .Guid = "{15C93BFC-1EC5-4283-83C5-E9B41FCF2D99}",
     .Operations = "GetNoBG SetNoBG",
     .Classes = "EveClock EveGauge",
     .Answers = Answers<IQnNoBGProperty>},
    {.Name = "IQnTicksVisibleProperty",
     .Guid = "{1E44E636-A695-49BD-A61E-5C3905467FCD}",
     .Operations = "GetTicksVisible SetTicksVisible",
     .Classes = "EveClock EveGauge",
     .Answers = Answers<IQnTicksVisibleProperty>},
    {.Name = "IQnValueProperty",
     .Guid = "{0FF28DD4-8BE4-457E-88D6-76340BD489CE}",
     .Operations = "GetValue SetValue",
     .Classes = "EveDial EveGauge EveNumber EveSlider EveScrollBar EveProgressBar",
     .Answers = Answers<IQnValueProperty>},
    {.Name = "IQnTicksProperty",
     .Guid = "{05532B36-9C8F-429B-B6E1-0C6C99F32CDE}",
     .Operations = "GetMinor GetMajor SetMinor SetMajor",
     .Classes = "EveGauge",
     .Answers = Answers<IQnTicksProperty>},
    {.Name = "IQnRangeProperty",
     .Guid = "{26D07122-A653-4C12-8914-3EF3C91274E6}",
     .Operations = "GetRange SetRange",
     .Classes = "EveGauge EveSlider EveScrollBar EveProgressBar",
     .Answers = Answers<IQnRangeProperty>},
    {.Name = "IQnNoPTRProperty",
     .Guid = "{F77B5999-2553-412C-BADC-5F8F2EA7FDF5}",
     .Operations = "GetNoPTR SetNoPTR",
     .Classes = "EveGauge",
     .Answers = Answers<IQnNoPTRProperty>},
    {.Name = "IQnImageTransformProperty",
     .Guid = "{340342C1-BA7E-4C24-BF63-4281D56287AB}",
     .Operations =
         "GetAngle GetScaleX GetScaleY GetRotationCenterLeft GetRotationCenterTop SetAngle SetScaleX "
         "SetScaleY SetRotationCenterLeft SetRotationCenterTop",
     .Classes = "Image",
     .Answers = Answers<IQnImageTransformProperty>},
    {.Name = "IQnImageProperties",
     .Guid = "{3837680C-163A-4E28-A113-F2156C0D25FE}",
     .Operations =
         "GetPicturePath GetPictureName GetPictureRatio GetOriginalWidth GetOriginalHeight "
         "GetPictureWidth GetPictureHeight GetPixelMap GetGraphic GetPicture SetPicturePath "
         "SetPictureName SetPictureRatio LoadPicture SetOriginalWidth SetOriginalHeight "
         "SetPictureWidth SetPictureHeight StorePictureRatio ClearPixelMap SetPixelMapValue SetPicture",
     .Classes = "Image EveScreenSaver",
     .Answers = Answers<IQnImageProperties>},
    {.Name = "IQnBlendColorProperty",
     .Guid = "{AB986D81-E311-440B-B615-96C554E81AB2}",
     .Operations = "GetBlendColor SetBlendColor",
     .Classes = "Image EveScreenSaver",
     .Answers = Answers<IQnBlendColorProperty>},
    {.Name = "IQnAutoSizeProperty",
     .Guid = "{F24DCCE8-3D28-4951-9A3D-86B3D559BF8F}",
     .Operations = "GetAutoSize SetAutoSize",
     .Classes = "EveKeys",
     .Answers = Answers<IQnAutoSizeProperty>},
    {.Name = "IQnLinePointsProperty",
     .Guid = "{7E44AF86-26FB-431A-A1ED-B988188D142D}",
     .Operations =
         "GetFirstLeft GetFirstTop GetSecondLeft GetSecondTop SetFirstLeft SetFirstTop SetSecondLeft "
         "SetSecondTop",
     .Classes = "Line",
     .Answers = Answers<IQnLinePointsProperty>},
    {.Name = "IQnProgressProperty",
     .Guid = "{B0E7E970-607B-4556-9F8A-8CCEED9074DD}",
     .Operations = "GetSmooth GetShowPercentage GetShowPosition GetMinPos GetMaxPos GetPosition SetSmooth "
                   "SetShowPercentage SetShowPosition SetMinPos SetMaxPos SetPosition",
     .Classes = "ProgressBar",
     .Answers = Answers<IQnProgressProperty>},
    {.Name = "IQnBackColorProperty",
     .Guid = "{D75EE9F6-8D77-4A82-8E19-5AB448AC9987}",
     .Operations = "GetBackColor SetBackColor",
     .Classes = "CheckBox RadioButton ProgressBar EveToggle EveSlider EveScrollBar EveProgressBar EveSketch",
     .Answers = Answers<IQnBackColorProperty>},
    {.Name = "IQnCheckedProperty",
     .Guid = "{143EF5A7-773E-4F55-AABD-D9EF9314BF1F}",
     .Operations = "GetChecked SetChecked",
     .Classes = "CheckBox RadioButton",
     .Answers = Answers<IQnCheckedProperty>},
    {.Name = "IQnClearProperty",
     .Guid = "{3B93F66D-207E-43BA-91F6-99BD0A854E97}",
     .Operations = "GetClear SetClear",
     .Classes = "EveSketch",
     .Answers = Answers<IQnClearProperty>},
    {.Name = "IQnColorFormatProperty",
     .Guid = "{E71356F1-8B04-4E41-9E1D-7610D474ACDD}",
     .Operations = "GetColorFormat SetColorFormat",
     .Classes = "EveSketch",
     .Answers = Answers<IQnColorFormatProperty>},
    {.Name = "IQnDrawColorProperty",
     .Guid = "{32A94327-BCF0-4786-A956-D1E1C1958D56}",
     .Operations = "GetDrawColor SetDrawColor",
     .Classes = "EveSketch",
     .Answers = Answers<IQnDrawColorProperty>},
    {.Name = "IQnEnabledProperty",
     .Guid = "{DFA35001-8D9C-43E5-8844-A6A5582C48B0}",
     .Operations = "GetEnabled SetEnabled",
     .Classes = "EveSketch EveSpinner EveScreenSaver",
     .Answers = Answers<IQnEnabledProperty>},
    {.Name = "IQnSizeProperty",
     .Guid = "{03CCBF48-466A-4A11-ACD3-8FFE83F11C54}",
     .Operations = "GetSize SetSize",
     .Classes = "EveScrollBar",
     .Answers = Answers<IQnSizeProperty>},
    {.Name = "IQnThumbColorProperty",
     .Guid = "{6F995728-4BB4-4496-ABA2-CB0B8315B05B}",
     .Operations = "GetThumbColor SetThumbColor",
     .Classes = "EveSlider",
     .Answers = Answers<IQnThumbColorProperty>},
    {.Name = "IQnSpinnerProperty",
     .Guid = "{D000DABB-26B1-4A63-BFAA-30EAB93677B5}",
     .Operations = "GetStyle GetScale SetStyle SetScale",
     .Classes = "EveSpinner",
     .Answers = Answers<IQnSpinnerProperty>},
    {.Name = "IQnStateProperty",
     .Guid = "{648CFF19-5ED4-4FCB-9AE1-2E552DF90236}",
     .Operations =
         "GetState GetStateOffCaption GetStateOnCaption SetState SetStateOffCaption SetStateOnCaption",
     .Classes = "EveToggle",
     .Answers = Answers<IQnStateProperty>},
    {.Name = "IQnNumberProperty",
     .Guid = "{84467705-7C9E-4F63-A8AB-0A0FE1A33AF7}",
     .Operations = "GetSigned GetLength SetSigned SetLength",
     .Classes = "EveNumber",
     .Answers = Answers<IQnNumberProperty>},
}};

}  // namespace

// Gives other units read access to the table, whose own name is local to this one. The count is
// part of the returned type, so it is known at compile time and a caller can loop over the result
// without asking for a length. Entries come in the order written above: index 0 is
// IQnOpacityProperty, 4 is IQnBoundsProperty and 38 is IQnNumberProperty. An entry put in the
// middle moves the ones after it, so a look-up by Name lasts longer than one by index. To test a
// widget, call an entry's Answers with the widget's IInterface pointer.
const std::array<TPropertyInterfaceInfo, PropertyInterfaceCount>& PropertyInterfaces() {
  // Binds the reference to the array itself, so nothing is copied and each call yields the same
  // address. The array has static storage duration, so the reference stays valid until the program
  // ends and a caller may keep it or pointers to its entries. Being constexpr, it is filled in
  // before dynamic initialisation starts, which makes the call usable from the initialiser of a
  // global in another unit, whatever the order. It is also const, so the return type has to be
  // const too, and threads can read it at once without a lock.
  return Interfaces;
}

}  // namespace vel::designer
