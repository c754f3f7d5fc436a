// The one-flag interfaces: each reads and writes the Boolean property it is named after.
#pragma once

#include "designer/properties/Interface.h"

namespace vel::designer {

// Flat: drawn without the 3D look of the EVE widgets.
class IQnFlatProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{EB726CFD-9123-4867-BFF1-FBC87F60F14D}";

  virtual bool GetFlat() = 0;
  virtual void SetFlat(bool value) = 0;
};

// SecondVisible: the clock shows its second hand.
class IQnSecondVisibleProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{5771C662-BF0C-409B-83CF-B13D21D2D10A}";

  virtual bool GetSecondVisible() = 0;
  virtual void SetSecondVisible(bool value) = 0;
};

// HourMinuteVisible: the clock shows its hour and minute hands.
class IQnHourMinuteVisibleProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{06BEF7DD-221F-4B8B-8D11-3932EDECC200}";

  virtual bool GetHourMinuteVisible() = 0;
  virtual void SetHourMinuteVisible(bool value) = 0;
};

// NoBG: the dial face is drawn without its background.
class IQnNoBGProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{15C93BFC-1EC5-4283-83C5-E9B41FCF2D99}";

  virtual bool GetNoBG() = 0;
  virtual void SetNoBG(bool value) = 0;
};

// TicksVisible: the dial face shows its tick marks.
class IQnTicksVisibleProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{1E44E636-A695-49BD-A61E-5C3905467FCD}";

  virtual bool GetTicksVisible() = 0;
  virtual void SetTicksVisible(bool value) = 0;
};

// NoPTR: the gauge is drawn without its pointer.
class IQnNoPTRProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{F77B5999-2553-412C-BADC-5F8F2EA7FDF5}";

  virtual bool GetNoPTR() = 0;
  virtual void SetNoPTR(bool value) = 0;
};

// AutoSize: the widget sizes itself to its content.
class IQnAutoSizeProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{F24DCCE8-3D28-4951-9A3D-86B3D559BF8F}";

  virtual bool GetAutoSize() = 0;
  virtual void SetAutoSize(bool value) = 0;
};

// Checked: the state of a check box or radio button; the setter redraws.
class IQnCheckedProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{143EF5A7-773E-4F55-AABD-D9EF9314BF1F}";

  virtual bool GetChecked() = 0;
  virtual void SetChecked(bool value) = 0;
};

// Clear: the sketch area is cleared when the screen is shown.
class IQnClearProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{3B93F66D-207E-43BA-91F6-99BD0A854E97}";

  virtual bool GetClear() = 0;
  virtual void SetClear(bool value) = 0;
};

// Enabled: the widget runs (a spinner turns, a sketch or a screen saver works).
class IQnEnabledProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{DFA35001-8D9C-43E5-8844-A6A5582C48B0}";

  virtual bool GetEnabled() = 0;
  virtual void SetEnabled(bool value) = 0;
};

}  // namespace vel::designer
