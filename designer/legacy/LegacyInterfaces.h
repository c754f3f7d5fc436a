// The widget property interfaces as the legacy widgets answer them: plain accessors over the
// block's values and the library properties that keep them. A legacy class lists these in its
// declaration order and gives Self() once.
#pragma once

#include <cmath>

#include "designer/legacy/LegacyBlock.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/CornerRadiusProperty.h"
#include "designer/properties/EventProperties.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/InspectorProperties.h"
#include "designer/properties/OpacityProperty.h"
#include "designer/properties/PenProperty.h"
#include "designer/properties/RadiusProperty.h"
#include "designer/properties/StaticProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/properties/VerticalTextProperty.h"
#include "designer/properties/VisibleProperty.h"

namespace vel::designer {

// Every mixin reaches the block through Self().
class TLegacyInterface {
 protected:
  // Each mixin inherits this class virtually, so a widget that combines several has one shared
  // base and one Self() to override. Without the virtual inheritance each mixin would carry its
  // own copy of the base.
  virtual TLegacyBlock& Self() = 0;
  // Protected and not virtual: outside code cannot delete a block through this base.
  ~TLegacyInterface() = default;
};

// Opacity is 100 less Transparency.
class TLegacyOpacity : public IQnOpacityProperty, protected virtual TLegacyInterface {
 public:
  // Transparency 30 reads as opacity 70, and setting 70 stores 30 again. Neither direction clamps
  // the value.
  int32_t GetOpacity() override { return 100 - Self().Transparency; }
  void SetOpacity(int32_t value) override { Self().Transparency = 100 - value; }
};

// Shown on the device: Shadow.VOffset.
class TLegacyVisible : public IQnVisibleProperty, protected virtual TLegacyInterface {
 public:
  // A nonzero offset of either sign counts as visible, while the setter writes exactly 1 or 0. The
  // library's own Visible is among the block's Kept values and takes no part.
  bool GetVisible() override { return Self().Shadow.VOffset != 0; }
  void SetVisible(bool value) override { Self().Shadow.VOffset = value ? 1 : 0; }
};

class TLegacyStatic : public IQnStaticProperty, protected virtual TLegacyInterface {
 public:
  bool GetStatic() override { return Self().Static_; }
  void SetStatic(bool value) override { Self().Static_ = value; }
};

class TLegacyFlat : public IQnFlatProperty, protected virtual TLegacyInterface {
 public:
  bool GetFlat() override { return Self().Flat; }
  void SetFlat(bool value) override { Self().Flat = value; }
};

// The 96-member set of the time in the first 96 bits.
class TLegacyObjectProperties : public IQnInspectorProperties, protected virtual TLegacyInterface {
 public:
  TObjectProperties GetObjectProperties() override { return Self().ObjectPropertySet; }
  void SetObjectProperties(const TObjectProperties& value) override;
};

// Events, sounds and the active flag (RotateFont of the first text cell).
class TLegacyEvents : public IQnEventProperties, protected virtual TLegacyInterface {
 public:
  // Unlike SetActive this adds no cell: a block without cells reads True and stays without cells.
  bool GetActive() override { return Self().ActiveFlag(); }
  // The index stands for the touch event in all five arrays: 0 up, 1 down, 2 click, 3 press. A
  // getter and its setter must use the same index, or a value would come back under another event.
  std::string GetOnUp() override { return Self().OnEvent[0]; }
  std::string GetOnDown() override { return Self().OnEvent[1]; }
  std::string GetOnClick() override { return Self().OnEvent[2]; }
  std::string GetOnPress() override { return Self().OnEvent[3]; }
  std::string GetToneUp() override { return Self().Tone[0]; }
  std::string GetToneDown() override { return Self().Tone[1]; }
  std::string GetToneClick() override { return Self().Tone[2]; }
  std::string GetTonePress() override { return Self().Tone[3]; }
  std::string GetPitchUp() override { return Self().Pitch[0]; }
  std::string GetPitchDown() override { return Self().Pitch[1]; }
  std::string GetPitchClick() override { return Self().Pitch[2]; }
  std::string GetPitchPress() override { return Self().Pitch[3]; }
  int32_t GetVolumeUp() override { return Self().Volume[0]; }
  int32_t GetVolumeDown() override { return Self().Volume[1]; }
  int32_t GetVolumeClick() override { return Self().Volume[2]; }
  int32_t GetVolumePress() override { return Self().Volume[3]; }
  std::string GetSoundUp() override { return Self().Sound[0]; }
  std::string GetSoundDown() override { return Self().Sound[1]; }
  std::string GetSoundClick() override { return Self().Sound[2]; }
  std::string GetSoundPress() override { return Self().Sound[3]; }
  // Tones, pitches and sounds are stored at full length; the cut to 255 characters applies to the
  // event strings below.
  void SetToneUp(const std::string& value) override { Self().Tone[0] = value; }
  void SetToneDown(const std::string& value) override { Self().Tone[1] = value; }
  void SetToneClick(const std::string& value) override { Self().Tone[2] = value; }
  void SetTonePress(const std::string& value) override { Self().Tone[3] = value; }
  void SetPitchUp(const std::string& value) override { Self().Pitch[0] = value; }
  void SetPitchDown(const std::string& value) override { Self().Pitch[1] = value; }
  void SetPitchClick(const std::string& value) override { Self().Pitch[2] = value; }
  void SetPitchPress(const std::string& value) override { Self().Pitch[3] = value; }
  void SetVolumeUp(int32_t value) override { Self().Volume[0] = value; }
  void SetVolumeDown(int32_t value) override { Self().Volume[1] = value; }
  void SetVolumeClick(int32_t value) override { Self().Volume[2] = value; }
  void SetVolumePress(int32_t value) override { Self().Volume[3] = value; }
  void SetSoundUp(const std::string& value) override { Self().Sound[0] = value; }
  void SetSoundDown(const std::string& value) override { Self().Sound[1] = value; }
  void SetSoundClick(const std::string& value) override { Self().Sound[2] = value; }
  void SetSoundPress(const std::string& value) override { Self().Sound[3] = value; }
  void SetActive(bool value) override { Self().SetActiveFlag(value); }
  // Short strings: at most 255 characters.
  void SetOnUp(const std::string& value) override { Self().OnEvent[0] = value.substr(0, 255); }
  // A 300-character string keeps its first 255; a shorter or empty one passes whole, since substr
  // from position 0 cannot go out of range.
  void SetOnDown(const std::string& value) override { Self().OnEvent[1] = value.substr(0, 255); }
  void SetOnClick(const std::string& value) override { Self().OnEvent[2] = value.substr(0, 255); }
  void SetOnPress(const std::string& value) override { Self().OnEvent[3] = value.substr(0, 255); }
};

// The fill. The press colour is Shadow.Color; Color set also sets SelColor. Where
// GradientFollowsColor answers True, Color and ColorTo set also set the gradient's colours.
class TLegacyBrush : public IQnBrushProperty, protected virtual TLegacyInterface {
 public:
  bool GetTransparent() override { return Self().Transparent; }
  TColor GetColor() override { return Self().Color; }
  TColor GetColorTo() override { return Self().ColorTo; }
  bool GetPressColorEnabled() override { return Self().PressColorEnabled; }
  // The block's PressColor field is not touched by this pair, so the value kept there can differ
  // from the one returned here.
  TColor GetPressColor() override { return Self().Shadow.Color; }
  TColor GetPressColorTo() override { return Self().PressColorTo; }
  bool GetGradientEnabled() override { return Self().FillGradient.Visible; }
  TGradientKind GetGradientDirection() override { return Self().FillGradient.Direction; }
  TColor GetGradientStartColor() override { return Self().FillGradient.StartColor; }
  TColor GetGradientEndColor() override { return Self().FillGradient.EndColor; }
  bool GetGradientBackup() override { return Self().GradientBackup; }
  void SetTransparent(bool value) override { Self().Transparent = value; }
  // Where the gradient follows, this writes its StartColor and SetColorTo its EndColor, both in
  // EVE projects only. SelColor is set in any project.
  void SetColor(TColor value) override;
  void SetColorTo(TColor value) override;
  void SetPressColorEnabled(bool value) override { Self().PressColorEnabled = value; }
  void SetPressColor(TColor value) override { Self().Shadow.Color = value; }
  void SetPressColorTo(TColor value) override { Self().PressColorTo = value; }
  void SetGradientEnabled(bool value) override { Self().FillGradient.Visible = value; }
  void SetGradientDirection(TGradientKind value) override { Self().FillGradient.Direction = value; }
  // Writes the gradient alone and leaves Color as it is. Where the gradient follows the colour,
  // the later call wins: SetColor after this replaces the start colour.
  void SetGradientStartColor(TColor value) override { Self().FillGradient.StartColor = value; }
  void SetGradientEndColor(TColor value) override { Self().FillGradient.EndColor = value; }
  void SetGradientBackup(bool value) override { Self().GradientBackup = value; }

 protected:
  // Override point for widgets whose gradient is tied to Color and ColorTo; False keeps them
  // apart. True alone is not enough, since the setters also ask for an EVE project.
  virtual bool GradientFollowsColor() { return false; }
};

// The style can be set but has no getter here; MarkPen, for one, reads Pen.Style directly.
class TLegacyPen : public IQnPenProperty, protected virtual TLegacyInterface {
 public:
  // A fractional width is rounded, halves away from zero: 1.5 reads as 2 and 0.4 as 0. Writing the
  // read value back therefore loses the fraction.
  int32_t GetPenWidth() override { return static_cast<int32_t>(std::lround(Self().Pen.Width)); }
  TColor GetPenColor() override { return Self().Pen.Color; }
  void SetPenWidth(int32_t value) override { Self().Pen.Width = value; }
  void SetPenColor(TColor value) override { Self().Pen.Color = value; }
  void SetPenStyle(TPenStyle value) override { Self().Pen.Style = value; }
};

// The setters name TCustomDiagramBlock, so its version runs without virtual dispatch, even in a
// widget class that overrides a setter of the same name.
class TLegacyBounds : public IQnBoundsProperty, protected virtual TLegacyInterface {
 public:
  double GetLeft() override { return Self().Left(); }
  double GetTop() override { return Self().Top(); }
  double GetWidth() override { return Self().Width(); }
  double GetHeight() override { return Self().Height(); }
  void SetLeft(double value) override { Self().TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { Self().TCustomDiagramBlock::SetTop(value); }
  // TLegacyMarkBlock overrides this with an empty body, so there a width set through the interface
  // has no effect.
  void SetWidth(double value) override { Self().TCustomDiagramBlock::SetWidth(value); }
  void SetHeight(double value) override { Self().TCustomDiagramBlock::SetHeight(value); }
};

// Round widgets: the radius is half the width; setting it makes the block a square.
class TLegacyRadius : public IQnRadiusProperty, protected virtual TLegacyInterface {
 public:
  // Left and Top are those of the bounding box, not of the circle's centre, so a larger radius
  // extends the block to the right and down.
  double GetLeft() override { return Self().Left(); }
  double GetTop() override { return Self().Top(); }
  // Height plays no part: a block 40 wide and 30 high reads 20, and setting 20 again makes it 40
  // by 40.
  double GetRadius() override { return Self().Width() / 2; }
  void SetRadius(double value) override;
  void SetLeft(double value) override { Self().TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { Self().TCustomDiagramBlock::SetTop(value); }
};

// CornerRadius as a plain store; the corners are always rounded.
class TLegacyCornerRadius : public IQnCornerRadiusProperty, protected virtual TLegacyInterface {
 public:
  int32_t GetCornerRadius() override { return Self().CornerRadius; }
  void SetCornerRadius(int32_t value) override { Self().CornerRadius = value; }
  // Does not depend on CornerRadius: a stored 0 still reads as rounded, and SetRounded ignores its
  // argument.
  bool GetRounded() override { return true; }
  void SetRounded(bool) override {}
};

// The caption and its font in the first text cell; the caption is stored with
// PrepareCaptionText after VerticalText. The maximum length is Shadow.HOffset; the system font
// reads False outside an EVE project; a font style set adds to the style the font has.
class TLegacyCellText : public IQnTextProperty, protected virtual TLegacyInterface {
 public:
  // FirstCell adds a cell to a block that has none, so even this read, like those of the font, can
  // change the block.
  std::string GetCaption() override { return Self().FirstCell().Text; }
  // The cast drops a fraction where GetPenWidth rounds: 12.7 reads as 12.
  int32_t GetMaxLength() override { return static_cast<int32_t>(Self().Shadow.HOffset); }
  // Kept on the block, apart from the cell's own Alignment, which AlignmentStep derives from it.
  TTextAlignment GetTextAlign() override { return Self().TextAlign; }
  std::string GetFontName() override { return Self().FirstCell().Font.Name; }
  TColor GetFontColor() override { return Self().FirstCell().Font.Color; }
  int32_t GetFontSize() override { return Self().FirstCell().Font.Size; }
  uint8_t GetStartChar() override { return Self().StartChar; }
  uint8_t GetEndChar() override { return Self().EndChar; }
  TFontStyles GetFontStyle() override { return Self().FirstCell().Font.Style; }
  // Masks the stored flag without changing it: a flag set in another kind of project reads True
  // once the project is an EVE one.
  bool GetSystemFont() override;
  // What is stored depends on VerticalText at this moment, and GetCaption returns that stored
  // form, which can differ from the text given.
  void SetCaption(const std::string& value) override { Self().SetCellCaption(value); }
  void SetMaxLength(int32_t value) override { Self().Shadow.HOffset = value; }
  void SetTextAlign(TTextAlignment value) override { Self().TextAlign = value; }
  void SetFontName(const std::string& value) override { Self().FirstCell().Font.Name = value; }
  void SetFontColor(TColor value) override { Self().FirstCell().Font.Color = value; }
  void SetFontSize(int32_t value) override { Self().FirstCell().Font.Size = value; }
  void SetStartChar(uint8_t value) override { Self().StartChar = value; }
  void SetEndChar(uint8_t value) override { Self().EndChar = value; }
  // With italic in the font, setting bold leaves bold and italic; an empty set changes nothing. No
  // setter of this class removes a style.
  void SetFontStyle(TFontStyles value) override;
  void SetSystemFont(bool value) override { Self().SystemFont = value; }
};

// Setting VerticalText stores the caption again after the new flag.
class TLegacyVerticalText : public IQnVerticalTextProperty, protected virtual TLegacyInterface {
 public:
  bool GetVerticalText() override { return Self().VerticalText; }
  TTextAlignmentVertical GetTextAlignVertical() override { return Self().TextAlignVertical; }
  // Starts from the text already in the first cell, since the caption as first given is not kept;
  // a block without cells gets one.
  void SetVerticalText(bool value) override;
  void SetTextAlignVertical(TTextAlignmentVertical value) override { Self().TextAlignVertical = value; }
};

}  // namespace vel::designer
