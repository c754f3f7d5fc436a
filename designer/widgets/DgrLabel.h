// TDgrLabel: a line of text of the palette group "Common", sized to its caption; it has no fill
// or outline of its own.
#pragma once

#include <cstdint>
#include <string>

#include "designer/canvas/DiagramParts.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/properties/VerticalTextProperty.h"
#include "designer/widgets/DgrBlockWidget.h"

namespace vel::designer {

class TDgrLabel final : public TWithStaticProperty<TDgrWidget>,
                        public IQnVerticalTextProperty,
                        public IQnTextProperty,
                        public IQnBoundsProperty {
 public:
  TDgrLabel();

  TDiagramFont Font;
  uint8_t StartChar = 32;
  uint8_t EndChar = 127;
  TTextAlignment TextAlign = TTextAlignment::_taNoAlignmentObject;
  bool SystemFont = false;
  int32_t MaxLength = 0;

  bool VerticalText() const { return FVerticalText; }
  // The label's own font takes its caption's name, size, colour and style.
  void TakeCaptionFont();

  // IQnVerticalTextProperty: switching re-prepares the caption; no vertical alignment.
  bool GetVerticalText() override { return FVerticalText; }
  TTextAlignmentVertical GetTextAlignVertical() override { return TTextAlignmentVertical::_tavNone; }
  void SetVerticalText(bool value) override;
  void SetTextAlignVertical(TTextAlignmentVertical) override {}
  // IQnTextProperty: the caption and font of the first text cell.
  std::string GetCaption() override { return CaptionCell().Text; }
  int32_t GetMaxLength() override { return MaxLength; }
  TTextAlignment GetTextAlign() override { return TTextAlignment::_taNoAlignmentObject; }
  std::string GetFontName() override { return CaptionCell().Font.Name; }
  TColor GetFontColor() override { return CaptionCell().Font.Color; }
  int32_t GetFontSize() override { return CaptionCell().Font.Size; }
  uint8_t GetStartChar() override { return StartChar; }
  uint8_t GetEndChar() override { return EndChar; }
  TFontStyles GetFontStyle() override { return CaptionCell().Font.Style; }
  bool GetSystemFont() override { return SystemFont; }
  // Stores the text through PrepareCaptionText.
  void SetCaption(const std::string& value) override;
  void SetMaxLength(int32_t value) override { MaxLength = value; }
  void SetTextAlign(TTextAlignment value) override { TextAlign = value; }
  void SetFontName(const std::string& value) override { CaptionCell().Font.Name = value; }
  void SetFontColor(TColor value) override { CaptionCell().Font.Color = value; }
  void SetFontSize(int32_t value) override { CaptionCell().Font.Size = value; }
  void SetStartChar(uint8_t value) override { StartChar = value; }
  void SetEndChar(uint8_t value) override { EndChar = value; }
  // Also copies the style into Font and redraws.
  void SetFontStyle(TFontStyles value) override;
  void SetSystemFont(bool value) override { SystemFont = value; }
  // IQnBoundsProperty: the height follows the caption.
  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetWidth() override { return Width(); }
  double GetHeight() override { return Height(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }
  void SetWidth(double value) override { TCustomDiagramBlock::SetWidth(value); }
  void SetHeight(double) override {}

  // The label takes its caption's extent.
  void LayOut() override;
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrLabelOld"; }
  // The caption cell as the legacy label has it, its caption settings and font; the legacy
  // class keeps the maximum caption length in its shadow.
  void AssignOwn(const TLegacyWidgetValues& v) override;

 private:
  bool FVerticalText = false;

  TTextCell& CaptionCell() const { return *TextCells.front(); }
};

}  // namespace vel::designer
