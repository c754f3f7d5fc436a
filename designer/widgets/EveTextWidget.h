// What the EVE text widgets (button, keys, toggle, text, number) share: the caption cell with
// its font, the ROM font flag, the character range, the alignment value for the generator, the
// bounds, and for the self-drawn ones the brush interface and the caption drawn over the face.
#pragma once

#include <QRectF>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "designer/canvas/DiagramParts.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/widgets/DgrBlockWidget.h"
#include "designer/widgets/EveLook.h"
#include "designer/widgets/LegacyEveText.h"

namespace vel::designer {

class TEveTextWidget : public TDgrWidget, public IQnTextProperty, public IQnBoundsProperty {
 public:
  TDiagramFont Font;
  uint8_t StartChar = 0;
  uint8_t EndChar = 127;
  TTextAlignment TextAlign = TTextAlignment::_taNoAlignmentObject;
  bool SystemFont = true;
  int32_t MaxLength = 0;

  // The common conversion, then the text values when the legacy widget offers them.
  void Assign(const IQnLegacyWidget& source);

  std::string Caption() const { return CaptionCell().Text; }
  TTextCell& CaptionCell() const { return *TextCells.front(); }

  // IQnTextProperty: the font operations act on the caption cell's font; the setters copy the
  // value into Font.
  std::string GetCaption() override { return Caption(); }
  int32_t GetMaxLength() override { return MaxLength; }
  TTextAlignment GetTextAlign() override { return TextAlign; }
  std::string GetFontName() override { return CaptionCell().Font.Name; }
  TColor GetFontColor() override { return CaptionCell().Font.Color; }
  int32_t GetFontSize() override { return CaptionCell().Font.Size; }
  uint8_t GetStartChar() override { return StartChar; }
  uint8_t GetEndChar() override { return EndChar; }
  TFontStyles GetFontStyle() override { return CaptionCell().Font.Style; }
  bool GetSystemFont() override { return SystemFont; }
  void SetCaption(const std::string& value) override;
  void SetMaxLength(int32_t value) override { MaxLength = value; }
  void SetTextAlign(TTextAlignment value) override;
  void SetFontName(const std::string& value) override;
  void SetFontColor(TColor value) override;
  void SetFontSize(int32_t value) override;
  void SetStartChar(uint8_t value) override { StartChar = value; }
  void SetEndChar(uint8_t value) override { EndChar = value; }
  void SetFontStyle(TFontStyles value) override;
  void SetSystemFont(bool value) override { SystemFont = value; }
  // IQnBoundsProperty
  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetWidth() override { return Width(); }
  double GetHeight() override { return Height(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }
  void SetWidth(double value) override { TCustomDiagramBlock::SetWidth(value); }
  void SetHeight(double value) override { TCustomDiagramBlock::SetHeight(value); }

 protected:
  // One caption cell without word wrap, centred both ways, in white "Roboto" 10; Font a copy of
  // it; the EVE sounds.
  TEveTextWidget();
  // The published properties of the class: the common ones, the text ones (Font, TextCells,
  // MinWidth, MinHeight, StartChar, EndChar, TextAlign, SystemFont, Caption, MaxLength) and own.
  static std::vector<TPropInfo> EveTextProps(std::initializer_list<std::string_view> names,
                                             std::vector<TPropInfo> own = {});
  // The caption, its font and the font fields; the widgets add their own fields.
  virtual void AssignText(const TLegacyEveTextValues& v);
  // Hides the nine handles, or shows all but the rotation handle.
  void HideSizeHandles(bool hide);
  // The block's width published as "width".
  static TPropInfo LowerCaseWidthProp();
};

// The brush interface of the self-drawn EVE text widgets over their Color, ColorTo, press
// colours and the block gradient.
class TEveFaceWidget : public TWithBrushProperty<TEveTextWidget> {
 public:
  // Color and the selection colour; in an EVE project also the gradient's start colour.
  void SetColor(TColor value) override;
  // In an EVE project also the gradient's end colour.
  void SetColorTo(TColor value) override;

 protected:
  TEveFaceWidget() = default;
};

// The text centred both ways in the rectangle in the font; raised first draws a black copy
// centred in the copy's rectangle.
void PaintEveCaption(const TCustomDiagramBlock& widget, TCanvas& canvas, const QRectF& r, const QRectF& copy,
                     std::string_view text, TCanvasFont font, bool raised);

}  // namespace vel::designer
