// TDgrCaptionButton: what the push buttons with a caption share (button, circle button, rounded
// button): the caption in the first text cell, written one character a line when vertical, its
// font, character range and alignments.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "designer/canvas/DiagramParts.h"
#include "designer/properties/TextProperty.h"
#include "designer/properties/VerticalTextProperty.h"
#include "designer/widgets/DgrBlockWidget.h"

namespace vel::designer {

class TDgrCaptionButton : public TWithStaticProperty<TDgrBlockWidget>,
                          public IQnVerticalTextProperty,
                          public IQnTextProperty {
 public:
  TDiagramFont Font;
  std::string FontType;
  uint8_t StartChar = 32;
  uint8_t EndChar = 127;
  TTextAlignment TextAlign = TTextAlignment::_taCenter;
  TTextAlignmentVertical TextAlignVertical = TTextAlignmentVertical::_tavMiddle;
  bool SystemFont = false;
  int32_t MaxLength = 0;

  // The caption cell's text as stored: with its line breaks when the text is vertical.
  std::string Caption() const { return CaptionCell().Text; }
  // Stores the text through PrepareCaptionText and redraws.
  void SetCaption(const std::string& value) override;
  bool VerticalText() const { return FVerticalText; }
  // Also sets FontType to "SystemFont" or "WindowsFont".
  void SetSystemFont(bool value) override;

  // IQnVerticalTextProperty: switching re-prepares the caption.
  bool GetVerticalText() override { return FVerticalText; }
  TTextAlignmentVertical GetTextAlignVertical() override { return TextAlignVertical; }
  void SetVerticalText(bool value) override;
  void SetTextAlignVertical(TTextAlignmentVertical value) override;
  // IQnTextProperty: name and colour of the caption cell's font, size and style of Font; the
  // setters write the caption cell's font and copy the value into Font.
  std::string GetCaption() override { return Caption(); }
  int32_t GetMaxLength() override { return MaxLength; }
  TTextAlignment GetTextAlign() override { return TextAlign; }
  std::string GetFontName() override { return CaptionCell().Font.Name; }
  TColor GetFontColor() override { return CaptionCell().Font.Color; }
  int32_t GetFontSize() override { return Font.Size; }
  uint8_t GetStartChar() override { return StartChar; }
  uint8_t GetEndChar() override { return EndChar; }
  TFontStyles GetFontStyle() override { return Font.Style; }
  bool GetSystemFont() override { return SystemFont; }
  void SetMaxLength(int32_t value) override { MaxLength = value; }
  void SetTextAlign(TTextAlignment value) override;
  void SetFontName(const std::string& value) override;
  void SetFontColor(TColor value) override;
  void SetFontSize(int32_t value) override;
  void SetStartChar(uint8_t value) override { StartChar = value; }
  void SetEndChar(uint8_t value) override { EndChar = value; }
  void SetFontStyle(TFontStyles value) override;

 protected:
  // One caption cell, "Text", centred, without word wrap, Font of size 8; in an EVE project
  // StartChar 0 and the controller's fonts.
  TDgrCaptionButton();
  TTextCell& CaptionCell() const { return *TextCells.front(); }
  // The caption cell, fonts and caption settings of a legacy button, then its caption through
  // SetCaption (one character a line when vertical).
  void AssignOwn(const TLegacyWidgetValues& v) override;
  // The same without applying the caption again: the cell keeps the legacy text. The legacy
  // buttons keep the maximum caption length in their shadow.
  void AssignLegacyCaption(const TLegacyWidgetValues& v);
  // The published caption properties: Font, MinWidth, MinHeight, TextCells, StartChar,
  // EndChar, TextAlign, TextAlignVertical, VerticalText, SystemFont, Caption, MaxLength,
  // FontType.
  static std::vector<TPropInfo> CaptionProps();
  // The inspector rows of the circle and rounded buttons with their size rows, per project kind.
  static TObjectProperties RoundButtonRows(std::initializer_list<TObjectProperty> sizeRows, bool eve);

 private:
  bool FVerticalText = false;
};

}  // namespace vel::designer
