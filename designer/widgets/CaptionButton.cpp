/*
 * Keeps a button's caption and its font settings in step between the first text cell and the
 * button's own fields. Caption text goes through SetCaption, which removes the line breaks and
 * puts them in again when the text is vertical, so the same call serves for new text and for a
 * switch of direction. The constructor creates the cell that the other methods rely on. Legacy
 * values are taken over in bulk, and two static helpers list the published properties and
 * inspector rows.
 */
#include "designer/widgets/CaptionButton.h"

#include <memory>

#include "designer/project/ProjectKinds.h"
#include "designer/widgets/CaptionText.h"
#include "designer/widgets/TextWidgetProps.h"

namespace vel::designer {

TDgrCaptionButton::TDgrCaptionButton() {
  // Must come first: CaptionCell takes the front of TextCells without a check, and SetCaption
  // already needs it.
  TextCells.push_back(std::make_unique<TTextCell>());
  SetCaption("Text");
  Font.Size = 8;
  CaptionCell().WordWrap = false;
  CaptionCell().Alignment = THorzAlign::taCenter;
  CaptionCell().VertAlign = TVertAlign::vaCenter;
  if (IsEveProject()) {
    StartChar = 0;
    SetSystemFont(true);
  }
}

void TDgrCaptionButton::SetCaption(const std::string& value) {
  CaptionCell().Text = PrepareCaptionText(value, FVerticalText);
  Redraw();
}

void TDgrCaptionButton::SetSystemFont(bool value) {
  SystemFont = value;
  FontType = value ? "SystemFont" : "WindowsFont";
}

// The flag is set before SetCaption reads it. The stored text can be passed in again because its
// breaks are removed first: "OK" becomes "O", CR LF, "K" when vertical and "OK" again when
// switched back.
void TDgrCaptionButton::SetVerticalText(bool value) {
  FVerticalText = value;
  SetCaption(Caption());
}

void TDgrCaptionButton::SetTextAlignVertical(TTextAlignmentVertical value) {
  TextAlignVertical = value;
  Redraw();
}

void TDgrCaptionButton::SetTextAlign(TTextAlignment value) {
  TextAlign = value;
  Redraw();
}

// The cell's font and Font both get the value, since the getters read the name from the cell but
// the size from Font.
void TDgrCaptionButton::SetFontName(const std::string& value) {
  CaptionCell().Font.Name = value;
  Font.Name = value;
}

void TDgrCaptionButton::SetFontColor(TColor value) {
  CaptionCell().Font.Color = value;
  Font.Color = value;
}

void TDgrCaptionButton::SetFontSize(int32_t value) {
  CaptionCell().Font.Size = value;
  Font.Size = value;
  Redraw();
}

void TDgrCaptionButton::SetFontStyle(TFontStyles value) {
  CaptionCell().Font.Style = value;
  Font.Style = value;
  Redraw();
}

// The direction has to be taken over before SetCaption, which would otherwise lay out the text by
// the old flag.
void TDgrCaptionButton::AssignOwn(const TLegacyWidgetValues& v) {
  AssignLegacyCaption(v);
  SetCaption(v.CaptionText);
}

void TDgrCaptionButton::AssignLegacyCaption(const TLegacyWidgetValues& v) {
  CaptionCell().Text = v.CaptionText;
  AssignLegacyFont(v.CaptionFont, CaptionCell().Font);
  StartChar = v.StartChar;
  EndChar = v.EndChar;
  TextAlign = v.TextAlign;
  TextAlignVertical = v.TextAlignVertical;
  SetSystemFont(v.SystemFont);
  // Written directly, because SetVerticalText would prepare the caption again and the cell is to
  // keep the legacy text here.
  FVerticalText = v.VerticalText;
  AssignLegacyFont(v.Font, Font);
  // The cast drops a fraction: 12.7 gives 12.
  MaxLength = static_cast<int32_t>(v.ShadowHOffset);
}

// Accessors stand where a write has further effects. VerticalText and Caption may be set in either
// order, as each prepares the text with the other's current value.
std::vector<TPropInfo> TDgrCaptionButton::CaptionProps() {
  using TB = TDgrCaptionButton;
  return {
      ObjectProp("Font", &TB::Font),
      FieldProp("MinWidth", &TCustomDiagramBlock::MinWidth),
      FieldProp("MinHeight", &TCustomDiagramBlock::MinHeight),
      CollectionProp("TextCells", &TCustomDiagramBlock::TextCells),
      FieldProp("StartChar", &TB::StartChar),
      FieldProp("EndChar", &TB::EndChar),
      FieldProp("TextAlign", &TB::TextAlign, std::optional<TTextAlignment>(), TextAlignmentConv()),
      FieldProp("TextAlignVertical", &TB::TextAlignVertical, std::optional<TTextAlignmentVertical>(),
                TextAlignmentVerticalConv()),
      AccessorProp<TB, bool>(
          "VerticalText", [](const TB& b) { return b.VerticalText(); },
          [](TB& b, bool v) { b.SetVerticalText(v); }),
      AccessorProp<TB, bool>(
          "SystemFont", [](const TB& b) { return b.SystemFont; }, [](TB& b, bool v) { b.SetSystemFont(v); }),
      AccessorProp<TB, std::string>(
          "Caption", [](const TB& b) { return b.Caption(); }, [](TB& b, std::string v) { b.SetCaption(v); }),
      FieldProp("MaxLength", &TB::MaxLength),
      FieldProp("FontType", &TB::FontType)};
}

TObjectProperties TDgrCaptionButton::RoundButtonRows(std::initializer_list<TObjectProperty> sizeRows,
                                                     bool eve) {
  using enum TObjectProperty;
  TObjectProperties rows;
  for (TObjectProperty p : {_opName, _opLeft, _opTop}) rows.Include(p);
  for (TObjectProperty p : sizeRows) rows.Include(p);
  for (TObjectProperty p :
       {_opCaption,   _opTextAlign,     _opMaxLength,   _opFontType,  _opFontName,   _opFontSize,
        _opFontColor, _opFontStartChar, _opFontEndChar, _opFontStyle, _opPenWidth,   _opPenColor,
        _opVisible,   _opActive,        _opOpacity,     _opColor,     _opPressColor, _opOnUp,
        _opOnDown,    _opOnClick,       _opOnPress,     _opStatic,    _opTag})
    rows.Include(p);
  if (eve) {
    // Takes the whole run of enumerators from _opSoundUp to _opTonePress, so an enumerator
    // inserted between them also becomes a row here.
    for (auto p = static_cast<int>(_opSoundUp); p <= static_cast<int>(_opTonePress); ++p)
      rows.Include(static_cast<TObjectProperty>(p));
  } else {
    for (TObjectProperty p :
         {_opTextAlignVertical, _opVerticalText, _opTransparent, _opGradientEnabled, _opGradientDirection,
          _opGradientStartColor, _opGradientEndColor, _opPressColorEnabled})
      rows.Include(p);
  }
  return rows;
}

}  // namespace vel::designer
