/*
 * Keeps the caption, font and character range settings of the EVE text widgets, with the font held
 * twice: in the caption cell, which the font getters read, and in the block's Font. The
 * constructor, the legacy import and the font setters write both copies, so a change to one path
 * must touch the two. CaptionCell returns the front of TextCells without a check, so the list must
 * keep at least one cell. Painting is a free function that passes the text on to PaintCellText,
 * and the face class carries its colours into the gradient in an EVE project.
 */
#include "designer/widgets/EveTextWidget.h"

#include <memory>

#include "designer/project/ProjectKinds.h"
#include "designer/widgets/CaptionText.h"
#include "designer/widgets/EveLook.h"
#include "designer/widgets/TextWidgetProps.h"

namespace vel::designer {

TEveTextWidget::TEveTextWidget() {
  // CaptionCell returns the front of TextCells, so the cell has to be in the list before the next
  // line takes its reference.
  TextCells.push_back(std::make_unique<TTextCell>());
  TTextCell& cell = CaptionCell();
  cell.WordWrap = false;
  cell.Alignment = THorzAlign::taCenter;
  cell.VertAlign = TVertAlign::vaCenter;
  cell.Font.Name = "Roboto";
  cell.Font.Size = 10;
  cell.Font.Color = 0xFFFFFF;
  cell.Font.Style = {};
  Font.Name = cell.Font.Name;
  Font.Size = cell.Font.Size;
  Font.Color = cell.Font.Color;
  Font.Style = cell.Font.Style;
  SetEveSoundDefaults();
}

void TEveTextWidget::Assign(const IQnLegacyWidget& source) {
  TDgrWidget::Assign(source);
  // A source that offers only the common values leaves the caption, fonts and range as they were.
  // AssignText is virtual, so the fields a derived widget adds are also in place before the single
  // redraw.
  if (const auto* text = dynamic_cast<const IQnLegacyEveText*>(&source)) {
    AssignText(text->LegacyEveTextValues());
    Redraw();
  }
}

void TEveTextWidget::AssignText(const TLegacyEveTextValues& v) {
  CaptionCell().Text = v.Caption;
  // One pass writes the cell's font and the block's Font from the same legacy values, which keeps
  // the two equal after an import.
  for (TDiagramFont* font : {&CaptionCell().Font, &Font}) {
    font->Name = v.Font.Name;
    font->Size = v.Font.Size;
    font->Color = v.Font.Color;
    font->Style = v.Font.Style;
  }
  TextAlign = v.TextAlign;
  SystemFont = v.SystemFont;
  StartChar = v.StartChar;
  EndChar = v.EndChar;
}

void TEveTextWidget::SetCaption(const std::string& value) {
  CaptionCell().Text = value;
  Redraw();
}

void TEveTextWidget::SetTextAlign(TTextAlignment value) {
  TextAlign = value;
  Redraw();
}

void TEveTextWidget::SetFontName(const std::string& value) {
  CaptionCell().Font.Name = value;
  Font.Name = value;
  Redraw();
}

void TEveTextWidget::SetFontColor(TColor value) {
  CaptionCell().Font.Color = value;
  Font.Color = value;
}

void TEveTextWidget::SetFontSize(int32_t value) {
  CaptionCell().Font.Size = value;
  Font.Size = value;
  Redraw();
}

void TEveTextWidget::SetFontStyle(TFontStyles value) {
  CaptionCell().Font.Style = value;
  Font.Style = value;
  Redraw();
}

std::vector<TPropInfo> TEveTextWidget::EveTextProps(std::initializer_list<std::string_view> names,
                                                    std::vector<TPropInfo> own) {
  using TW = TEveTextWidget;
  // Setting the published Caption writes the cell's text directly and does not go through
  // SetCaption, so it causes no redraw of its own.
  std::vector<TPropInfo> text{
      ObjectProp("Font", &TW::Font),
      FieldProp("MinWidth", &TCustomDiagramBlock::MinWidth),
      FieldProp("MinHeight", &TCustomDiagramBlock::MinHeight),
      CollectionProp("TextCells", &TCustomDiagramBlock::TextCells),
      FieldProp("StartChar", &TW::StartChar),
      FieldProp("EndChar", &TW::EndChar),
      FieldProp("TextAlign", &TW::TextAlign, std::optional<TTextAlignment>(), TextAlignmentConv()),
      AccessorProp<TW, bool>(
          "SystemFont", [](const TW& w) { return w.SystemFont; }, [](TW& w, bool v) { w.SetSystemFont(v); }),
      AccessorProp<TW, std::string>(
          "Caption", [](const TW& w) { return w.Caption(); },
          [](TW& w, std::string v) { w.CaptionCell().Text = std::move(v); }),
      FieldProp("MaxLength", &TW::MaxLength)};
  // The class's own come first: they replace a text property of the same name.
  for (TPropInfo& p : text) own.push_back(std::move(p));
  return PublishedProps(names, std::move(own));
}

void TEveTextWidget::HideSizeHandles(bool hide) {
  // The assignment replaces the whole set, so handles hidden by an earlier call come back when
  // hide is false.
  HiddenHandles = {TBlockHandle::bhRotation};
  if (!hide) return;
  // Relies on bhRotation following all size handles in the enumeration: the loop adds each value
  // from 0 up to the one before it.
  for (int h = 0; h < static_cast<int>(TBlockHandle::bhRotation); ++h)
    HiddenHandles.Include(static_cast<TBlockHandle>(h));
}

TPropInfo TEveTextWidget::LowerCaseWidthProp() {
  return AccessorProp<TCustomDiagramBlock, double>(
      "width", [](const TCustomDiagramBlock& b) { return b.Width(); },
      [](TCustomDiagramBlock& b, double v) { b.SetWidth(v); });
}

void TEveFaceWidget::SetColor(TColor value) {
  TWithBrushProperty::SetColor(value);
  // Outside an EVE project the gradient keeps its own start colour, and only the inherited setter
  // takes effect.
  if (IsEveProject()) FillGradient.StartColor = value;
}

void TEveFaceWidget::SetColorTo(TColor value) {
  TWithBrushProperty::SetColorTo(value);
  if (IsEveProject()) FillGradient.EndColor = value;
}

void PaintEveCaption(const TCustomDiagramBlock& widget, TCanvas& canvas, const QRectF& r, const QRectF& copy,
                     std::string_view text, TCanvasFont font, bool raised) {
  if (text.empty()) return;
  if (raised) {
    // The black copy is painted first so that the text in its own colour lies on top where the two
    // overlap.
    TCanvasFont black = font;
    black.Color = 0x000000;
    PaintCellText(widget, canvas, copy, text, black, THorzAlign::taCenter, TVertAlign::vaCenter, false);
  }
  PaintCellText(widget, canvas, r, text, font, THorzAlign::taCenter, TVertAlign::vaCenter, false);
}

}  // namespace vel::designer
