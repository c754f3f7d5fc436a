// TDgrEveText and TDgrEveNumber: one line of text, or one integer, in a ROM or custom font, sized
// to the text and placed by an anchor point that the alignment chooses.
#pragma once

#include <cstdint>
#include <string>

#include "designer/properties/NumberProperty.h"
#include "designer/properties/ScaleProperties.h"
#include "designer/widgets/EveTextWidget.h"

namespace vel::designer {

// What the two share: the anchor point as the position, the size of the text.
class TEveAnchoredText : public TWithStaticProperty<TEveTextWidget> {
 public:
  // The anchor point's offset from the top-left corner under the alignment.
  static QPointF AnchorOffset(TTextAlignment align, double width, double height);

  // Keeps the anchor point where it is: the block moves.
  void SetTextAlign(TTextAlignment value) override;
  // IQnBoundsProperty: the anchor point.
  double GetLeft() override;
  double GetTop() override;
  void SetLeft(double value) override;
  void SetTop(double value) override;

 protected:
  // Cell text and hint; no shape, no handles, not resized by the user.
  TEveAnchoredText(const std::string& text, const std::string& hint);
  // The size of the caption.
  void FitText();
};

class TDgrEveText final : public TEveAnchoredText {
 public:
  TDgrEveText();

  void LayOut() override { FitText(); }
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrEveTextOld"; }
  void AssignOwn(const TLegacyWidgetValues& v) override { MaxLength = static_cast<int32_t>(v.ShadowHOffset); }
};

class TDgrEveNumber final : public TEveAnchoredText, public IQnNumberProperty, public IQnValueProperty {
 public:
  TDgrEveNumber();

  double Value = 0;
  uint8_t Length = 0;
  bool Signed = false;

  // The nearest integer (halves to even) in decimal, padded with zeros to Length digits or cut
  // to its last Length digits, after "-" when Value is below 0.
  static std::string NumberText(double value, uint8_t length);

  // IQnNumberProperty, IQnValueProperty: Value redraws.
  bool GetSigned() override { return Signed; }
  uint8_t GetLength() override { return Length; }
  void SetSigned(bool value) override { Signed = value; }
  void SetLength(uint8_t value) override { Length = value; }
  double GetValue() override { return Value; }
  void SetValue(double value) override;
  // Stored without a redraw; the next layout writes the number over it.
  void SetCaption(const std::string& value) override { CaptionCell().Text = value; }
  // The digits and "-" only.
  uint8_t GetStartChar() override { return 0; }
  uint8_t GetEndChar() override { return 57; }
  void SetStartChar(uint8_t) override { StartChar = 0; }
  void SetEndChar(uint8_t) override { EndChar = 57; }

  // The number's text, then its size.
  void LayOut() override;
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrEveNumberOld"; }
  void AssignText(const TLegacyEveTextValues& v) override;
  void AssignOwn(const TLegacyWidgetValues& v) override { MaxLength = static_cast<int32_t>(v.ShadowHOffset); }
};

}  // namespace vel::designer
