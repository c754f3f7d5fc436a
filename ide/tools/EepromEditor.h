// The EEPROM editor (Tools > EEPROM Editor): the chosen device's data EEPROM as a grid, its
// device and size lists, Fill, Load and Save of ".eed", Intel HEX and text files, the value
// entry and the status line. The main window binds it to the active project.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ide/tools/EepromHex.h"
#include "ide/tools/EepromImage.h"
#include "ide/tools/EepromPrompts.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vel {
class TIniFile;
}

namespace vel::ide {

class TEepromGridView;
class TEepromValueEntry;
class TfrmCharCellEditor;

// The editor's messages and questions as the shared task dialogs.
class TEepromDialogPrompts final : public IEepromPrompts {
 public:
  void Warn(std::string_view text) override;
  void Inform(std::string_view text) override;
  TAnswer AskYesNo(std::string_view text) override;
  TAnswer AskYesNoCancel(std::string_view text) override;
  TAnswer AskAbortIgnore(std::string_view text) override;
};

class TfrmEeprom final : public QWidget {
 public:
  static constexpr const char* SettingsSection = "frmEEPROM";
  static constexpr const char* CustomDevice = "Custom";

  explicit TfrmEeprom(QWidget* parent);
  ~TfrmEeprom() override;

  TEepromEditImage& Image() { return FImage; }
  TEepromGridView& Grid() { return *FGrid; }

  // While false, the device range and the Intel HEX reader show no message and ask nothing.
  bool Interactive = true;
  // The active project's EEPROM HEX file; empty without one.
  std::string ProjectHexFile;
  // A HEX file became ProjectHexFile.
  std::function<void()> OnIHEXFile;
  // "&Help", and Esc (the tool window shown or hidden).
  std::function<void()> OnHelp;
  std::function<void()> OnToggleWindow;
  // The definition file of a device of the list.
  std::function<std::string(const std::string& device)> DefinitionOf;

  // "Custom" followed by the devices; "Custom" chosen.
  void FillDeviceList(const std::vector<std::string>& devices);
  // Chooses the device and runs the device change; false, with no device chosen, when it is not
  // listed.
  bool SelectDevice(const std::string& device);
  std::string DeviceName() const;
  void SetDefaultFileNames(const std::string& folder, const std::string& projectFile);
  void SetFileFlags(uint32_t value) { FImage.FileFlags = value; }
  bool LoadEedFileDispatcher(const std::string& file);
  THexLoad LoadIntelHexFile(const std::string& file);
  void ShowStatus(const std::string& text);
  void ShowStatusError(const std::string& text);
  std::string StatusText() const;

  void LoadSettings(const TIniFile& ini);
  void SaveSettings(TIniFile& ini) const;
  // Unsaved changes: "Do you want to save changes?", Yes saving.
  void FormClose();

  // The Load and Save commands.
  void LoadWithDialog();
  void SaveWithDialog(int filterIndex = 2);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateControls();
  QWidget* CreateSidePanel();
  void DeviceChanged();
  void LoadDeviceEepromRange(bool showMessages);
  void SizeChanged();
  void RebuildGrid(bool ask);
  void SetSizeIndex(int index);
  void Fill();
  bool ValidateFillValue();
  bool CommitCell(int address, const QString& text);
  // The row editor's result for the row, after its questions; false when nothing was written.
  // `fromDialog`: the start address moves on as AutoInc says.
  bool ApplyRowText(int row, const QString& hex, bool fromDialog);
  void RowTextDoubleClicked(int row);
  void ImageChanged();
  bool SaveAs(const std::string& file, const std::string& extension);
  void AdoptHexFile(const std::string& file);
  THexLayout Layout() const;

  TEepromEditImage FImage;
  TEepromDialogPrompts FPrompts;
  TEepromGridView* FGrid = nullptr;
  TEepromValueEntry* FEntry = nullptr;
  TfrmCharCellEditor* FRowEditor = nullptr;  // child, hidden while not in use
  QGroupBox* FGridGroup = nullptr;
  QLineEdit* FFillValue = nullptr;
  QComboBox* FDevices = nullptr;
  QComboBox* FSizes = nullptr;
  QLabel* FStatus = nullptr;
  int64_t FMinAddr = 0, FMaxAddr = -1;
  int64_t FSavedMinAddr = 0, FSavedMaxAddr = -1;
  int FPreviousSize = 0, FPreviousDevice = 0;
  bool FChanging = false;  // the lists set by the program
  std::string FDialogFolder, FDialogFileName;
};

}  // namespace vel::ide
