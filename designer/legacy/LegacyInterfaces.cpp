/*
 * Carries out the property accessors that do more than copy one value: they also update linked
 * fields, depend on the project kind, or merge and store again what the block holds.
 */
#include "designer/legacy/LegacyInterfaces.h"

#include "designer/project/ProjectKinds.h"

namespace vel::designer {

void TLegacyObjectProperties::SetObjectProperties(const TObjectProperties& value) {
  // The fourth word is cleared, so members from 96 on are dropped.
  Self().ObjectPropertySet = TObjectProperties::FromWords(value.Word(0), value.Word(1), value.Word(2), 0);
}

void TLegacyBrush::SetColor(TColor value) {
  Self().Color = value;
  Self().SelColor = value;
  if (GradientFollowsColor() && IsEveProject()) Self().FillGradient.StartColor = value;
}

void TLegacyBrush::SetColorTo(TColor value) {
  Self().ColorTo = value;
  if (GradientFollowsColor() && IsEveProject()) Self().FillGradient.EndColor = value;
}

void TLegacyRadius::SetRadius(double value) {
  // Radius 20 gives a 40 by 40 block; left and top stay.
  Self().TCustomDiagramBlock::SetBounds(Self().Left(), Self().Top(), 2 * value, 2 * value);
}

bool TLegacyCellText::GetSystemFont() {
  return Self().SystemFont && IsEveProject();
}

void TLegacyCellText::SetFontStyle(TFontStyles value) {
  TFontStyles& style = Self().FirstCell().Font.Style;
  for (TFontStyle s : {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline, TFontStyle::fsStrikeOut})
    if (value.Contains(s)) style.Include(s);
}

void TLegacyVerticalText::SetVerticalText(bool value) {
  Self().VerticalText = value;
  // Must follow the assignment above: SetCellCaption stores the text by the new flag.
  Self().SetCellCaption(Self().FirstCell().Text);
}

}  // namespace vel::designer
