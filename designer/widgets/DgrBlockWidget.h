// TDgrWidgetCore, TDgrWidget and TDgrBlockWidget: what the widgets share: the common published
// properties with their TFT-library and EVE defaults, the pressed look, opacity, and mixins for
// the property interfaces of touch events, brush, pen and the static flag.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "designer/canvas/DiagramBlock.h"
#include "designer/componenttext/PropertyTable.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/EventProperties.h"
#include "designer/properties/InspectorProperties.h"
#include "designer/properties/ObjectProperties.h"
#include "designer/properties/OpacityProperty.h"
#include "designer/properties/PenProperty.h"
#include "designer/properties/StaticProperty.h"
#include "designer/properties/VisibleProperty.h"
#include "designer/widgets/DgrGradient.h"
#include "designer/widgets/LegacyWidget.h"

namespace vel::designer {

// Index of a touch event in the per-event members.
enum class TTouchEvent : uint8_t { teUp, teDown, teClick, tePress };

// What every widget has: the common members, their defaults, the legacy conversion and the
// interfaces all widgets offer. The mixins below add the interfaces of opacity, the touch
// events, the brush and the pen, for the widgets that have them.
class TDgrWidgetCore : public TCustomDiagramBlock, public IQnInspectorProperties, public IQnVisibleProperty {
 public:
  int32_t Tag = 0;
  bool Visible = true;
  bool Active = true;
  bool Static_ = false;
  bool PressColorEnabled = true;
  TColor PressColor = 0xE2E2E2;
  TColor PressColorTo = 0;
  bool GradientBackup = false;
  TDgrGradient FillGradient;  // published as "Gradient"
  // Handler names, tones, pitches, volumes and sound actions by TTouchEvent.
  std::array<std::string, 4> OnEvent;
  std::array<std::string, 4> Tone;
  std::array<std::string, 4> Pitch;
  std::array<int32_t, 4> Volume{};
  std::array<std::string, 4> Sound;
  // Not published: Create sets it.
  TObjectProperties ObjectProperties;

  // Converts the legacy widget of the same kind; throws TAssignError for any other source.
  void Assign(const IQnLegacyWidget& source);

  // True while the user holds the mouse on this selected widget.
  bool PressedLook() const;
  // The fill: clear when transparent, else the gradient when it is shown with a direction, else
  // PressColor in the pressed look or Color.
  TCanvasBrush WidgetBrush() const;
  // The outline; a clear pen is fully transparent.
  TCanvasPen WidgetPen() const;

  virtual TColor GetColorTo() { return FColorTo; }
  virtual void SetColorTo(TColor value) { FColorTo = value; }
  // IQnInspectorProperties: the setter redraws.
  TObjectProperties GetObjectProperties() override { return ObjectProperties; }
  void SetObjectProperties(const TObjectProperties& value) override;
  // IQnVisibleProperty
  bool GetVisible() override { return Visible; }
  void SetVisible(bool value) override { Visible = value; }

 protected:
  // The TFT-library defaults every filled block widget starts with.
  TDgrWidgetCore();
  // The EVE sounds: volumes 100, "XYLOPHONE", "A5", "None".
  void SetEveSoundDefaults();
  void Redraw() { Changed(); }
  // The legacy class this class converts ("TDgrBoxOld").
  virtual std::string LegacyClassName() const = 0;
  // Copies what the class has beyond the common members.
  virtual void AssignOwn(const TLegacyWidgetValues&) {}
  // Puts the widget's own values into the common fields its conversion does not copy.
  virtual void KeepOwnValues(TLegacyWidgetValues&) const {}

  // Stand in a published list for the groups every widget with touch events shares: the four
  // handlers (OnUp, OnDown, OnClick, OnPress) and the sixteen sound properties (the tones Up,
  // Down, Press, Click, then the pitches, volumes and sound actions Up, Down, Click, Press).
  static constexpr std::string_view TouchEventProps = "<touch events>";
  static constexpr std::string_view SoundProps = "<sounds>";
  static std::span<const std::string_view> TouchEventNames();
  static std::span<const std::string_view> SoundNames();

  // The published properties of a widget class in its declaration order: each name is one of
  // the class's own (given in own), a common one or one of the shared groups above.
  static std::vector<TPropInfo> PublishedProps(std::initializer_list<std::string_view> names,
                                               std::vector<TPropInfo> own = {});

 private:
  TColor FColorTo = 0;
};

// A block whose opacity is 100 less its transparency.
template <class Base>
class TWithOpacityProperty : public Base, public IQnOpacityProperty {
 public:
  int32_t GetOpacity() override { return 100 - this->Transparency; }
  void SetOpacity(int32_t value) override { this->Transparency = 100 - value; }
};

// A widget reacting to touch: its handler names, tones, pitches, volumes and sound actions.
template <class Base>
class TWithEventProperties : public Base, public IQnEventProperties {
 public:
  bool GetActive() override { return this->Active; }
  std::string GetOnUp() override { return this->OnEvent[0]; }
  std::string GetOnDown() override { return this->OnEvent[1]; }
  std::string GetOnClick() override { return this->OnEvent[2]; }
  std::string GetOnPress() override { return this->OnEvent[3]; }
  std::string GetToneUp() override { return this->Tone[0]; }
  std::string GetToneDown() override { return this->Tone[1]; }
  std::string GetToneClick() override { return this->Tone[2]; }
  std::string GetTonePress() override { return this->Tone[3]; }
  std::string GetPitchUp() override { return this->Pitch[0]; }
  std::string GetPitchDown() override { return this->Pitch[1]; }
  std::string GetPitchClick() override { return this->Pitch[2]; }
  std::string GetPitchPress() override { return this->Pitch[3]; }
  int32_t GetVolumeUp() override { return this->Volume[0]; }
  int32_t GetVolumeDown() override { return this->Volume[1]; }
  int32_t GetVolumeClick() override { return this->Volume[2]; }
  int32_t GetVolumePress() override { return this->Volume[3]; }
  std::string GetSoundUp() override { return this->Sound[0]; }
  std::string GetSoundDown() override { return this->Sound[1]; }
  std::string GetSoundClick() override { return this->Sound[2]; }
  std::string GetSoundPress() override { return this->Sound[3]; }
  void SetToneUp(const std::string& value) override { this->Tone[0] = value; }
  void SetToneDown(const std::string& value) override { this->Tone[1] = value; }
  void SetToneClick(const std::string& value) override { this->Tone[2] = value; }
  void SetTonePress(const std::string& value) override { this->Tone[3] = value; }
  void SetPitchUp(const std::string& value) override { this->Pitch[0] = value; }
  void SetPitchDown(const std::string& value) override { this->Pitch[1] = value; }
  void SetPitchClick(const std::string& value) override { this->Pitch[2] = value; }
  void SetPitchPress(const std::string& value) override { this->Pitch[3] = value; }
  void SetVolumeUp(int32_t value) override { this->Volume[0] = value; }
  void SetVolumeDown(int32_t value) override { this->Volume[1] = value; }
  void SetVolumeClick(int32_t value) override { this->Volume[2] = value; }
  void SetVolumePress(int32_t value) override { this->Volume[3] = value; }
  void SetSoundUp(const std::string& value) override { this->Sound[0] = value; }
  void SetSoundDown(const std::string& value) override { this->Sound[1] = value; }
  void SetSoundClick(const std::string& value) override { this->Sound[2] = value; }
  void SetSoundPress(const std::string& value) override { this->Sound[3] = value; }
  void SetActive(bool value) override { this->Active = value; }
  void SetOnUp(const std::string& value) override { this->OnEvent[0] = value.substr(0, 255); }
  void SetOnDown(const std::string& value) override { this->OnEvent[1] = value.substr(0, 255); }
  void SetOnClick(const std::string& value) override { this->OnEvent[2] = value.substr(0, 255); }
  void SetOnPress(const std::string& value) override { this->OnEvent[3] = value.substr(0, 255); }
};

// The widget without brush and pen interfaces (the label); TDgrBlockWidget adds them.
class TDgrWidget : public TWithEventProperties<TWithOpacityProperty<TDgrWidgetCore>> {
 protected:
  TDgrWidget() = default;
};

// A filled widget: colours, press colours and the gradient.
template <class Base>
class TWithBrushProperty : public Base, public IQnBrushProperty {
 public:
  bool GetTransparent() override { return this->Transparent; }
  TColor GetColor() override { return this->Color; }
  TColor GetColorTo() override { return Base::GetColorTo(); }
  bool GetPressColorEnabled() override { return this->PressColorEnabled; }
  TColor GetPressColor() override { return this->PressColor; }
  TColor GetPressColorTo() override { return this->PressColorTo; }
  bool GetGradientEnabled() override { return this->FillGradient.Visible; }
  TGradientKind GetGradientDirection() override { return this->FillGradient.Direction; }
  TColor GetGradientStartColor() override { return this->FillGradient.StartColor; }
  TColor GetGradientEndColor() override { return this->FillGradient.EndColor; }
  bool GetGradientBackup() override { return this->GradientBackup; }
  void SetTransparent(bool value) override {
    this->Transparent = value;
    this->Redraw();
  }
  // Also the selection colour.
  void SetColor(TColor value) override {
    this->Color = value;
    this->SelColor = value;
  }
  void SetColorTo(TColor value) override { Base::SetColorTo(value); }
  void SetPressColorEnabled(bool value) override { this->PressColorEnabled = value; }
  void SetPressColor(TColor value) override { this->PressColor = value; }
  void SetPressColorTo(TColor value) override { this->PressColorTo = value; }
  void SetGradientEnabled(bool value) override { this->FillGradient.Visible = value; }
  void SetGradientDirection(TGradientKind value) override { this->FillGradient.Direction = value; }
  void SetGradientStartColor(TColor value) override { this->FillGradient.StartColor = value; }
  void SetGradientEndColor(TColor value) override { this->FillGradient.EndColor = value; }
  void SetGradientBackup(bool value) override { this->GradientBackup = value; }
};

// A widget with an outline.
template <class Base>
class TWithPenProperty : public Base, public IQnPenProperty {
 public:
  int32_t GetPenWidth() override { return static_cast<int32_t>(std::lround(this->Pen.Width)); }
  TColor GetPenColor() override { return this->Pen.Color; }
  void SetPenWidth(int32_t value) override { this->Pen.Width = value; }
  void SetPenColor(TColor value) override { this->Pen.Color = value; }
  void SetPenStyle(TPenStyle value) override { this->Pen.Style = value; }
};

class TDgrBlockWidget : public TWithPenProperty<TWithBrushProperty<TDgrWidget>> {
 protected:
  TDgrBlockWidget() = default;
};

// A widget whose static flag the property interfaces offer.
template <class Base>
class TWithStaticProperty : public Base, public IQnStaticProperty {
 public:
  bool GetStatic() override { return this->Static_; }
  void SetStatic(bool value) override { this->Static_ = value; }
};

}  // namespace vel::designer
