// The legacy EVE text, TDgrEveTextOld, and number, TDgrEveNumberOld: a caption in the first text
// cell placed by the anchor point TextAlign chooses. The number writes its value as its caption at
// each paint. Their defaults are the same in every project.
#pragma once

#include <string>

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"
#include "designer/properties/ScaleProperties.h"
#include "designer/widgets/LegacyEveText.h"

namespace vel::designer {

// The text widgets' Left and Top at the anchor point; TextAlign set keeps that point in place.
class TLegacyEveTextBlock : public TLegacyCustomBlock,
                            public TLegacyOpacity,
                            public TLegacyStatic,
                            public TLegacyCellText,
                            public TLegacyBounds,
                            public TLegacyObjectProperties,
                            public TLegacyVisible,
                            public TLegacyEvents,
                            public IQnLegacyEveText {
 public:
  double GetLeft() override;
  double GetTop() override;
  void SetLeft(double value) override;
  void SetTop(double value) override;
  void SetCaption(const std::string& value) override { FirstCell().Text = value; }
  void SetTextAlign(TTextAlignment value) override;

  TLegacyEveTextValues LegacyEveTextValues() const override;

 protected:
  TLegacyEveTextBlock(const std::string& caption, uint8_t endChar);
  TLegacyBlock& Self() override { return *this; }
  // No library shape: no body.
  void BodyStep(TCanvas&) override {}
  void TextStep(TCanvas& canvas) override { SharedTextStep(canvas); }
  // The published set with the number's own names before the sounds' end.
  static std::vector<std::string_view> TextNames(const std::vector<std::string_view>& own);
};

class TDgrEveTextOld final : public TLegacyEveTextBlock {
 public:
  TDgrEveTextOld();
  const TClassInfo& ClassInfo() const override;
};

class TDgrEveNumberOld final : public TLegacyEveTextBlock, public IQnValueProperty {
 public:
  double Value = 0;
  uint8_t Length = 0;
  bool Signed = false;

  TDgrEveNumberOld();
  const TClassInfo& ClassInfo() const override;

  // The digits of the value rounded half to even, cut to or padded with zeros to Length (0: as
  // many as needed), after "-" for a negative value; "?" beyond 64-bit integers.
  static std::string Caption(double value, uint8_t length);

  double GetValue() override { return Value; }
  void SetValue(double value) override { Value = value; }

  TLegacyEveTextValues LegacyEveTextValues() const override;

 protected:
  // Writes the caption; the text step draws it.
  void PaintStep(TCanvas&) override { FirstCell().Text = Caption(Value, Length); }
};

}  // namespace vel::designer
