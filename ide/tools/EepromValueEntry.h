// The EEPROM editor's value entry ("EEPROM Edit: "): a start address and one typed value at a
// time (decimal, hexadecimal, float or string), validated while it is typed, written with an
// input of its type, the start address moving on by the value's size.
#pragma once

#include <QGroupBox>
#include <array>
#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vel {
class TIniFile;
}

namespace vel::ide {

class IEepromPrompts;
class TEepromEditImage;

class TEepromValueEntry final : public QGroupBox {
 public:
  enum TFormat { fmDec, fmHex, fmFloat, fmString };

  TEepromValueEntry(TEepromEditImage& image, IEepromPrompts& prompts, QWidget* parent);

  std::function<void(const std::string&text)> ShowStatus, ShowStatusError;
  // After every write.
  std::function<void()> OnWritten;
  // Off while a grid cell is committed: grid edits never move the start address.
  bool AutoIncrementAllowed = true;

  // A double-click on a byte: its address becomes the start, the value box takes the focus.
  void StartAt(int address);
  // A row written through the row editor's dialog: the start moves on when AutoInc is ticked.
  void AdvanceTo(int address);
  // The texts, options and format, under the section's "<control>.<property>" keys.
  void LoadSettings(const TIniFile& ini, const std::string& section);
  void SaveSettings(TIniFile& ini, const std::string& section) const;

 private:
  void CreateControls();
  QGroupBox* CreateDecGroup();
  QGroupBox* CreateHexGroup();
  QGroupBox* CreateFloatGroup();
  QGroupBox* CreateStringGroup();
  QButtonGroup* AddRadioGroup(QGroupBox* box, std::initializer_list<const char*> captions, int checked);
  QLineEdit* ValueBox() const;
  void FormatChosen(int format);
  // Validates one box: its colour and the status line; true when valid.
  bool Validate(QLineEdit* box, const std::string& reason, bool address);
  bool ValidateAddress();
  bool ValidateValue();
  std::string ValueReason() const;
  void Enter();
  int ValueSize(const std::string& stringBytes) const;

  TEepromEditImage& FImage;
  IEepromPrompts& FPrompts;
  QLineEdit* FAddress = nullptr;
  QCheckBox* FAutoInc = nullptr;
  QButtonGroup* FFormat = nullptr;
  QStackedWidget* FValues = nullptr;
  QLineEdit* FDec = nullptr;
  QCheckBox* FSigned = nullptr;
  QButtonGroup* FDecSize = nullptr;
  QLineEdit* FHex = nullptr;
  QButtonGroup* FHexSize = nullptr;
  QLineEdit* FFloat = nullptr;
  QButtonGroup* FFloatFormat = nullptr;
  QLabel* FStringLabel = nullptr;
  QLineEdit* FString = nullptr;
  QCheckBox* FHexString = nullptr;
};

}  // namespace vel::ide
