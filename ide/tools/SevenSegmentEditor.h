// The seven-segment editor: one digit with its point; a click switches a segment or the point
// and the window shows the byte for a common-cathode and a common-anode display.
#pragma once

#include <QWidget>
#include <cstdint>

class QButtonGroup;
class QLineEdit;
class QGroupBox;

namespace vel {
class TIniFile;
}

namespace vel::ide {

class TdsLed;
class TdsSevenSegmentDisplay;

class Tfrm7SegDisplay final : public QWidget {
 public:
  static constexpr const char* SettingsSection = "frm7SegDisplay";

  explicit Tfrm7SegDisplay(QWidget* parent = nullptr);
  ~Tfrm7SegDisplay() override;
  Tfrm7SegDisplay(const Tfrm7SegDisplay&) = delete;
  Tfrm7SegDisplay& operator=(const Tfrm7SegDisplay&) = delete;

  // The common-cathode byte: segments a to g in bits 0 to 6, the point in bit 7.
  uint8_t DataByte() const;
  // The digit's background and the point's panel; the segments and point when off, and the
  // format group.
  void SetThemeColours(const QColor& back, const QColor& off);

  void LoadSettings(const TIniFile& ini);
  void SaveSettings(TIniFile& ini) const;

 private:
  void dsSevenSegmentDisplay1MouseUp(const QPoint& position);
  void RadioGroup1Click();

  TdsSevenSegmentDisplay* dsSevenSegmentDisplay1 = nullptr;
  QWidget* dsPanel = nullptr;
  TdsLed* dsLed1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QGroupBox* FFormatBox = nullptr;
  QButtonGroup* RadioGroup1 = nullptr;
};

}  // namespace vel::ide
