// A button that shows a colour and lets the user choose another in the colour dialog.
#pragma once

#include <QToolButton>
#include <functional>

#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

class TColorPicker final : public QToolButton {
 public:
  explicit TColorPicker(QWidget* parent = nullptr);

  TColor Color() const { return FColor; }
  // Shows the colour; no change event.
  void SetColor(TColor color);
  // Called after the user chose a colour.
  std::function<void()> OnChange;

 private:
  void Choose();

  TColor FColor = 0;
};

// Class-library colour values (0x00BBGGRR) and Qt's colours; system colours read as black.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

}  // namespace vel::designer
