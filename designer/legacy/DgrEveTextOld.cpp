/*
 * Builds the legacy EVE text and number blocks on one shared base, which keeps the caption in the
 * first text cell and sets the common defaults. Position goes through an anchor: the getters add
 * the offset that TextAlign gives for the present size and the setters subtract it, so callers
 * deal in the anchor point while the block stores its plain corner. The number adds its value,
 * length and sign flag, and its paint step turns the value into the cell's caption.
 */
#include "designer/legacy/DgrEveTextOld.h"

#include <cmath>

#include "designer/widgets/DgrEveText.h"

namespace vel::designer {

TLegacyEveTextBlock::TLegacyEveTextBlock(const std::string& caption, uint8_t endChar) {
  TTextCell& cell = FirstCell();
  cell.Text = caption;
  cell.WordWrap = false;
  cell.Font.Style = {};
  cell.Font.Color = 0x472901;
  cell.Font.Size = 10;
  cell.Alignment = THorzAlign::taCenter;
  cell.VertAlign = TVertAlign::vaCenter;
  Tag = 255;
  cell.Font.Name = "Roboto";
  // The cell's font is set up first and then copied to the block's own Font, so the two start out
  // equal.
  Font.Name = cell.Font.Name;
  Font.Size = cell.Font.Size;
  Font.Color = cell.Font.Color;
  Font.Style = cell.Font.Style;
  StartChar = 0;
  EndChar = endChar;
  SystemFont = true;
  SelColor = Color;
  Shape = TBlockShape::bsNoShape;
  LegacyRestrictions = {TLegacyRestriction::crNoResize, TLegacyRestriction::crNoRotation};
  SetActiveFlag(true);
  Static_ = false;
  TCustomDiagramBlock::SetBounds(Left(), Top(), 50, 25);
  Shadow.HOffset = 0;
  Shadow.VOffset = 1;
  MinWidth = 10;
  MinHeight = 10;
  for (int i = 0; i <= static_cast<int>(TBlockHandle::bhRotation); ++i)
    HiddenHandles.Include(static_cast<TBlockHandle>(i));
  TextAlign = TTextAlignment::_taNone;
  SetEveSounds();
}

double TLegacyEveTextBlock::GetLeft() {
  return Left() + TEveAnchoredText::AnchorOffset(TextAlign, Width(), Height()).x();
}

double TLegacyEveTextBlock::GetTop() {
  return Top() + TEveAnchoredText::AnchorOffset(TextAlign, Width(), Height()).y();
}

void TLegacyEveTextBlock::SetLeft(double value) {
  // Undoes what GetLeft adds: with an offset of 25, a value of 125 puts the corner at 100, and
  // GetLeft gives 125 again. The offset is worked out from the present size, so a later resize can
  // move the anchor point.
  TCustomDiagramBlock::SetLeft(value - TEveAnchoredText::AnchorOffset(TextAlign, Width(), Height()).x());
}

void TLegacyEveTextBlock::SetTop(double value) {
  TCustomDiagramBlock::SetTop(value - TEveAnchoredText::AnchorOffset(TextAlign, Width(), Height()).y());
}

void TLegacyEveTextBlock::SetTextAlign(TTextAlignment value) {
  // Both anchor coordinates must be read before TextAlign changes, since the getters depend on it.
  // With the corner at 100, going from an offset of 25 to one of 0 writes 125 back: the block
  // shifts and the anchor stays.
  const double left = GetLeft();
  const double top = GetTop();
  TextAlign = value;
  SetLeft(left);
  SetTop(top);
}

TLegacyEveTextValues TLegacyEveTextBlock::LegacyEveTextValues() const {
  return EveTextValues(TextCells.empty() ? std::string() : TextCells.front()->Text);
}

std::vector<std::string_view> TLegacyEveTextBlock::TextNames(const std::vector<std::string_view>& own) {
  // Strings, Alignment, VertAlign and WordWrap are never stored.
  return JoinNames({{"Width", "Height", "ClipText", "TextCells", "Restrictions", "Font", "DiagramFont",
                     "MinWidth", "MinHeight", "Layer", "LayerName", "Shadow", "Transparency", "Hint"},
                    LegacyEventNames(),
                    {"Static_", "StartChar", "EndChar", "TextAlign", "SystemFont"},
                    LegacySoundNames(),
                    own});
}

TDgrEveTextOld::TDgrEveTextOld() : TLegacyEveTextBlock("Text", 127) {
  ObjectPropertySet = TObjectProperties::FromWords(0x9FF8C043, 0x07800006, 0x10000004, 0);
}

const TClassInfo& TDgrEveTextOld::ClassInfo() const {
  static const TClassInfo info("TDgrEveTextOld", nullptr,
                               LegacyProps(TLegacyBase::lbCustomDiagramBlock, TextNames({})));
  return info;
}

TDgrEveNumberOld::TDgrEveNumberOld() : TLegacyEveTextBlock("0", 57) {
  Length = 0;
  Signed = false;
  Value = 0;
  ObjectPropertySet = TObjectProperties::FromWords(0x9FF8B803, 0x07800006, 0x10000004, 0);
}

std::string TDgrEveNumberOld::Caption(double value, uint8_t length) {
  // 2^63: the first whole number past the 64-bit integers.
  constexpr double Limit = 9223372036854775808.0;
  // The rounded number serves only the range test; value itself goes on to NumberText. 2^63 is
  // already too large, hence >=, while -2^63 still fits, hence <. NaN and the infinities fail
  // isfinite and also give "?".
  const double whole = std::nearbyint(value);
  if (!std::isfinite(whole) || whole >= Limit || whole < -Limit) return "?";
  return TDgrEveNumber::NumberText(value, length);
}

TLegacyEveTextValues TDgrEveNumberOld::LegacyEveTextValues() const {
  // The caption in v is the cell's text, which PaintStep writes, so after a change of Value it can
  // lag until the next paint; the three fields below are current.
  TLegacyEveTextValues v = TLegacyEveTextBlock::LegacyEveTextValues();
  v.Value = Value;
  v.Length = Length;
  v.Signed = Signed;
  return v;
}

const TClassInfo& TDgrEveNumberOld::ClassInfo() const {
  using TN = TDgrEveNumberOld;
  static const TClassInfo info(
      "TDgrEveNumberOld", nullptr,
      LegacyProps(TLegacyBase::lbCustomDiagramBlock, TextNames({"Value", "Length", "Signed"}),
                  {FieldProp("Value", &TN::Value), FieldProp("Length", &TN::Length),
                   FieldProp("Signed", &TN::Signed)}));
  return info;
}

}  // namespace vel::designer
