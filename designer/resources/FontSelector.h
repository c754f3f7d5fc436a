// TfrmFontSelector "Select Font": a font of the resource collection with its size, colour,
// character range and style, previewed as it is chosen.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "designer/properties/PropertyTypes.h"

class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace vel::designer {

class TColorPicker;

struct TFontChoice {
  std::string Name;
  int32_t Size = 8;
  TColor Color = 0;
  uint8_t StartChar = 32;
  uint8_t EndChar = 127;
  TFontStyles Style;
};

class TfrmFontSelector final : public QDialog {
 public:
  explicit TfrmFontSelector(QWidget* parent = nullptr);

  // "Tahoma", size 8, characters 32 to 127, window-text colour, no style; the font box focused.
  void Reset();
  TFontChoice Choice() const;
  void SetOkCaption(const QString& caption);

  // Enter in the boxes.
  void SizeEntered();
  void StartCharEntered();
  void EndCharEntered();

  QFontComboBox* FontBox() const { return cbFont; }
  QComboBox* SizeBox() const { return cbSize; }
  QSpinBox* StartCharBox() const { return seStartChar; }
  QSpinBox* EndCharBox() const { return seEndChar; }
  QToolButton* StyleButton(TFontStyle style) const;
  QLabel* Preview() const { return lblPreview; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdatePreview();

  QFontComboBox* cbFont = nullptr;
  QComboBox* cbSize = nullptr;
  TColorPicker* cpColor = nullptr;
  QSpinBox* seStartChar = nullptr;
  QSpinBox* seEndChar = nullptr;
  QToolButton* btnBold = nullptr;
  QToolButton* btnItalic = nullptr;
  QToolButton* btnUnderline = nullptr;
  QToolButton* btnStrikeOut = nullptr;
  QLabel* lblPreview = nullptr;
  QPushButton* btnOk = nullptr;
  int32_t FLastValidSize = 8;
};

}  // namespace vel::designer
