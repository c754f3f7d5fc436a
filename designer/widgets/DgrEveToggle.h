// TDgrEveToggle: the EVE toggle switch: a track with round ends, the knob at its left (off) or
// right (on) end and the caption of the state in the free part of the track.
#pragma once

#include <string>

#include "designer/properties/ColorProperties.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/PenProperty.h"
#include "designer/properties/StateProperty.h"
#include "designer/widgets/EveTextWidget.h"

namespace vel::designer {

class TDgrEveToggle final : public TEveFaceWidget,
                            public IQnStateProperty,
                            public IQnBackColorProperty,
                            public IQnFlatProperty,
                            public IQnPenProperty {
 public:
  TDgrEveToggle();

  bool State = false;
  std::string StateOffCaption = "Off";
  std::string StateOnCaption = "On";
  TColor BackColor = 0xD17802;
  bool Flat = false;

  // The caption of the current state.
  const std::string& StateCaption() const { return State ? StateOnCaption : StateOffCaption; }

  // IQnStateProperty: the state redraws, the captions are stored.
  bool GetState() override { return State; }
  std::string GetStateOffCaption() override { return StateOffCaption; }
  std::string GetStateOnCaption() override { return StateOnCaption; }
  void SetState(bool value) override;
  void SetStateOffCaption(const std::string& value) override { StateOffCaption = value; }
  void SetStateOnCaption(const std::string& value) override { StateOnCaption = value; }
  // IQnBackColorProperty
  TColor GetBackColor() override { return BackColor; }
  void SetBackColor(TColor value) override;
  // IQnFlatProperty: stored; shown at the next paint.
  bool GetFlat() override { return Flat; }
  void SetFlat(bool value) override { Flat = value; }
  // The toggle keeps no maximum length.
  void SetMaxLength(int32_t) override {}
  // Plain colour stores.
  void SetColor(TColor value) override;
  void SetColorTo(TColor value) override { TDgrWidget::SetColorTo(value); }
  // IQnPenProperty
  int32_t GetPenWidth() override;
  TColor GetPenColor() override { return Pen.Color; }
  void SetPenWidth(int32_t value) override { Pen.Width = value; }
  void SetPenColor(TColor value) override { Pen.Color = value; }
  void SetPenStyle(TPenStyle value) override { Pen.Style = value; }

  // The height of the state caption; at least its width plus twice that height wide.
  void LayOut() override;
  // A sunken track (PressColor while pressed, else BackColor), the raised knob in Color and the
  // state caption beside it.
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrEveToggleOld"; }
  void AssignText(const TLegacyEveTextValues& v) override;
};

}  // namespace vel::designer
