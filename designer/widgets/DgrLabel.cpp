/*
 * Shows a single caption in a block that takes its size from the text. The caption lives in the
 * text cell, whose font is mirrored in the label's own Font, so code that changes one must keep
 * the other in step. Text set through SetCaption is first prepared for the current direction, and
 * LayOut then measures the result.
 */
#include "designer/widgets/DgrLabel.h"

#include <memory>

#include "designer/project/ProjectKinds.h"
#include "designer/widgets/CaptionText.h"
#include "designer/widgets/TextWidgetProps.h"

namespace vel::designer {

TDgrLabel::TDgrLabel() {
  // The cell must exist before CaptionCell is used.
  TextCells.push_back(std::make_unique<TTextCell>());
  TTextCell& cell = CaptionCell();
  cell.Font.Size = 8;
  cell.Font.Style = {};
  cell.Alignment = THorzAlign::taCenter;
  cell.VertAlign = TVertAlign::vaCenter;
  cell.Text = "Text";
  cell.WordWrap = false;
  Restrictions = {TRestriction::crNoResize};
  if (IsEveProject()) {
    cell.Font.Name = "Roboto";
    StartChar = 0;
    SystemFont = true;
    cell.Font.Size = 10;
    SetEveSoundDefaults();
  }
  // Comes after the EVE branch so that Font receives the final name and size, Roboto at 10 there.
  TakeCaptionFont();
  // Moved, never resized by handle.
  for (int h = 0; h <= static_cast<int>(TBlockHandle::bhRotation); ++h)
    HiddenHandles.Include(static_cast<TBlockHandle>(h));
  // Replaces the whole set, so the EVE changes have to follow it.
  ObjectProperties = TObjectProperties::FromWords(0x3FB00087, 0x03C00007, 0x08000002, 0);
  if (IsEveProject()) {
    ObjectProperties.Exclude(TObjectProperty::_opVerticalText);
    for (int p = static_cast<int>(TObjectProperty::_opSoundUp);
         p <= static_cast<int>(TObjectProperty::_opTonePress); ++p)
      ObjectProperties.Include(static_cast<TObjectProperty>(p));
  }
}

// A one-time copy of name, size, colour and style; the fonts are not linked afterwards.
void TDgrLabel::TakeCaptionFont() {
  const TDiagramFont& caption = CaptionCell().Font;
  Font.Name = caption.Name;
  Font.Size = caption.Size;
  Font.Color = caption.Color;
  Font.Style = caption.Style;
}

// The flag is stored first because SetCaption reads it while preparing the current text again.
void TDgrLabel::SetVerticalText(bool value) {
  FVerticalText = value;
  SetCaption(CaptionCell().Text);
}

// Only the prepared text is kept, not the value passed in.
void TDgrLabel::SetCaption(const std::string& value) {
  CaptionCell().Text = PrepareCaptionText(value, FVerticalText);
}

// Writes both fonts, so the mirror made by TakeCaptionFont stays true for the style.
void TDgrLabel::SetFontStyle(TFontStyles value) {
  CaptionCell().Font.Style = value;
  Font.Style = value;
  Redraw();
}

// Text and direction go directly into their fields: through the setters the caption would be
// prepared once more. The two fonts are filled from separate legacy values and may differ.
// MaxLength arrives in ShadowHOffset.
void TDgrLabel::AssignOwn(const TLegacyWidgetValues& v) {
  StartChar = v.StartChar;
  EndChar = v.EndChar;
  CaptionCell().Text = v.CaptionText;
  AssignLegacyFont(v.CaptionFont, CaptionCell().Font);
  TextAlign = v.TextAlign;
  SystemFont = v.SystemFont;
  FVerticalText = v.VerticalText;
  AssignLegacyFont(v.Font, Font);
  MaxLength = static_cast<int32_t>(v.ShadowHOffset);
}

// Wrapping is switched off before measuring, so both sizes are those of unwrapped text. The
// top-left corner stays, and the label grows or shrinks to the right and downwards.
void TDgrLabel::LayOut() {
  CaptionCell().WordWrap = false;
  SetBounds(Left(), Top(), GetCaptionWidth(*this), GetCaptionHeight(*this));
}

void TDgrLabel::Paint(TCanvas& canvas) {
  canvas.Save();
  PaintCaption(*this, canvas);
  canvas.Restore();
}

const TClassInfo& TDgrLabel::ClassInfo() const {
  using TL = TDgrLabel;
  // VerticalText goes through its setter, unlike the plain fields, so setting it prepares the
  // caption held at that moment.
  static const TClassInfo info(
      "TDgrLabel", nullptr,
      PublishedProps(
          {"Tag",           "Left",        "Top",          "Width",        "Height",    "Color",
           "TextCells",     "Font",        "MinWidth",     "MinHeight",    "Shadow",    "Hint",
           "Gradient",      "Transparent", "Visible",      "Layer",        "LayerName", "Transparency",
           TouchEventProps, "ColorTo",     "PressColor",   "PressColorTo", "Static_",   "StartChar",
           "EndChar",       "TextAlign",   "VerticalText", "SystemFont",   SoundProps,  "Active",
           "MaxLength"},
          {ObjectProp("Font", &TL::Font), FieldProp("MinWidth", &TCustomDiagramBlock::MinWidth),
           FieldProp("MinHeight", &TCustomDiagramBlock::MinHeight),
           CollectionProp("TextCells", &TCustomDiagramBlock::TextCells),
           FieldProp("StartChar", &TL::StartChar), FieldProp("EndChar", &TL::EndChar),
           FieldProp("TextAlign", &TL::TextAlign, std::optional<TTextAlignment>(), TextAlignmentConv()),
           AccessorProp<TL, bool>(
               "VerticalText", [](const TL& l) { return l.VerticalText(); },
               [](TL& l, bool v) { l.SetVerticalText(v); }),
           FieldProp("SystemFont", &TL::SystemFont), FieldProp("MaxLength", &TL::MaxLength)}));
  return info;
}

}  // namespace vel::designer
