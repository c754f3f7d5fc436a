// TfrmSettings: the designer's settings page of the options window: pages "General",
// "Windows font" and "System font" chosen in a tree, with previews of the two default fonts.
#pragma once

#include <QWidget>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "designer/commands/Observable.h"
#include "designer/core/Dialog.h"
#include "designer/properties/PropertyTypes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace vel::designer {

class TColorPicker;

// What the form shows and hands back. Sizes travel as the selectors' texts.
struct TSettingsFormValues {
  int32_t ActiveNode = 0;
  bool ShowHintOnUselected = true;
  bool CodeMergeEnabled = true;
  bool ShowAutoMergeMsg = true;
  bool ShowMergeManuallyMsg = true;
  bool MergeResources = false;
  bool ShowCodeGeneratedMsg = true;
  std::string FontName, FontSize;
  TColor FontColor = 0;
  TFontStyles FontStyle;
  int32_t FontStartChar = 0, FontEndChar = 0;
  std::string SystemFontName, SystemFontSize;
  TColor SystemFontColor = 0;
  // Shown: the first character of the system font, which chooses its character set. Handed
  // back: the item of the character-set list, -1 when none is selected.
  int32_t SystemFontStartChar = 0;
  int SystemCharset = -1;
};

class TfrmSettings final : public QWidget, public IObserver {
 public:
  enum TPage : int { pgGeneral, pgWindowsFont, pgSystemFont };

  explicit TfrmSettings(QWidget* parent = nullptr);

  // Load: each selector selects the value, or its first item when it does not list it; the size
  // and character-set lists follow the system font.
  void ShowValues(const TSettingsFormValues& values);
  TSettingsFormValues Values() const;

  void Refresh(const TCommand& command) override;

  // Every edit of the user reports the control; a change of the system font selector reports
  // the selector first.
  std::function<void(QObject* control)> OnSettingChanged;
  std::function<void(QObject* selector)> OnSystemFontChanged;
  // The options window that hosts the form: its modified mark, and keeping it open after OK.
  std::function<void(bool modified)> SetOptionsModified;
  std::function<void()> KeepOptionsOpen;

  QTreeWidget* Tree() const { return FTree; }
  QStackedWidget* Pages() const { return FPages; }
  QCheckBox* CheckBox(int index) const { return FChecks[static_cast<std::size_t>(index)]; }
  QComboBox* FontSelector() const { return FFontSelector; }
  QComboBox* FontSizeSelector() const { return FFontSizeSelector; }
  TColorPicker* FontColorPicker() const { return FFontColor; }
  QToolButton* StyleButton(TFontStyle style) const { return FStyleButtons[static_cast<std::size_t>(style)]; }
  QSpinBox* StartCharEdit() const { return FStartChar; }
  QSpinBox* EndCharEdit() const { return FEndChar; }
  QComboBox* SystemFontSelector() const { return FSystemFontSelector; }
  QComboBox* SystemFontSize() const { return FSystemFontSize; }
  TColorPicker* SystemFontColor() const { return FSystemFontColor; }
  QComboBox* SystemCharsetSelector() const { return FSystemCharset; }
  QLabel* WindowsPreview() const { return FWindowsPreview; }
  QLabel* SystemPreview() const { return FSystemPreview; }

 private:
  QWidget* CreateGeneralPage();
  QWidget* CreateWindowsFontPage();
  QWidget* CreateSystemFontPage();
  void ConnectEdits();
  void Edited(QObject* control);
  void SettingChanged(QObject* control);
  void ShowPage(int index);
  void AdjustSystemSizes(const QString& fontName, int32_t storedSize);
  void AdjustSystemCharsets(const QString& fontName, int32_t storedStartChar);
  void ShowInvalidCharRange();
  void UpdateMergeChecks();
  void UpdateWindowsPreview();
  void UpdateSystemPreview();

  bool FUpdating = false;  // the form itself changes its controls: no edit is reported
  TDialog FDialog;
  QTreeWidget* FTree = nullptr;
  QStackedWidget* FPages = nullptr;
  std::array<QCheckBox*, 6> FChecks{};
  QComboBox* FFontSelector = nullptr;
  QComboBox* FFontSizeSelector = nullptr;
  TColorPicker* FFontColor = nullptr;
  std::array<QToolButton*, 4> FStyleButtons{};
  QSpinBox* FStartChar = nullptr;
  QSpinBox* FEndChar = nullptr;
  QLabel* FWindowsPreview = nullptr;
  QComboBox* FSystemFontSelector = nullptr;
  QComboBox* FSystemFontSize = nullptr;
  TColorPicker* FSystemFontColor = nullptr;
  QComboBox* FSystemCharset = nullptr;
  QLabel* FSystemPreview = nullptr;
};

}  // namespace vel::designer
