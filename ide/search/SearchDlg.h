// TfrmSearch ("Find Text") and TfrmReplace ("Replace Text"): the text with its history, the
// direction and the five options, kept in their INI file from creation to destruction. On OK
// they compute the options byte of the search.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

namespace vel::ide {

class TfrmSearch : public QDialog {
 public:
  // The check boxes live in `iniFile` under "frmSearch\".
  TfrmSearch(std::string iniFile, QWidget* parent = nullptr);
  ~TfrmSearch() override;

  uint8_t FSearchOptions = 0;
  // The dialog's text as the search uses it, and the history (newest first).
  std::string SearchText() const;
  void SetSearchText(const std::string& text);
  std::vector<std::string> SearchHistory() const;
  bool RegularExpression() const;

  QComboBox* cbSearchText = nullptr;
  QGroupBox* rgSearchDirection = nullptr;
  QRadioButton* rbForward = nullptr;
  QRadioButton* rbBackward = nullptr;
  QCheckBox* cbSearchCaseSensitive = nullptr;
  QCheckBox* cbSearchWholeWords = nullptr;
  QCheckBox* cbSearchFromCursor = nullptr;
  QCheckBox* cbSearchSelectedOnly = nullptr;
  QCheckBox* cbRegularExpression = nullptr;

 protected:
  TfrmSearch(std::string iniFile, std::string section, uint8_t startOptions, QWidget* parent);
  void accept() override;
  // Where the replace dialog puts its own field.
  QWidget* FFields = nullptr;

 private:
  void Build();
  void LoadSettings();
  void SaveSettings() const;
  std::string FIniFile;
  std::string FSection;
  uint8_t FStartOptions = 0;
};

class TfrmReplace final : public TfrmSearch {
 public:
  // In `iniFile` under "frmReplace\".
  TfrmReplace(std::string iniFile, QWidget* parent = nullptr);

  std::string ReplaceText() const;
  QComboBox* cbReplaceText = nullptr;

 protected:
  void accept() override;
};

// A history into a drop-down: the text to the top, at most 20 entries, the text shown.
void UpdateComboHistory(QComboBox& combo, const std::string& text);
std::vector<std::string> ComboItems(const QComboBox& combo);

}  // namespace vel::ide
