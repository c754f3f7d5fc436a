// TfrmVistelOptionsTabs: the pages of a designer project's settings: the new pattern's name (in
// the wizard only), the general settings, the custom display routines, the display page of the
// controller's kind, the touch page of the touch controller's kind and the resources. The pages
// are placed into the options window or into the pattern wizard.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "designer/commands/Observable.h"
#include "designer/options/OptionsInputs.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace vel::designer {

class TBoard;
class TController;
class TVistelOptionsModel;

// Pager indexes, in the order the pages stand.
enum TOptionsPage : int {
  opPatternWizzard,
  opGeneral,
  opSetActive,
  opTftGeneric,
  opTftEve,
  opTftTiva,
  opTouchDefault,
  opTouchEve,
  opTouchSTMPE610,
  opTouchTSC2006,
  opTouchFT5X,
  opResources,
};

class TfrmVistelOptionsTabs final : public QWidget, public IObserver {
 public:
  TfrmVistelOptionsTabs(TController& controller, TVistelOptionsModel& model, QWidget* parent = nullptr);
  ~TfrmVistelOptionsTabs() override;

  void Refresh(const TCommand& command) override;

  // Shows the board on every page.
  void LoadPages(TBoard& board);
  void DisplayControllerChanged(TBoard& board);
  void TouchControllerChanged(TBoard& board);
  // A new pattern from scratch: routine templates in the memos, first controllers, zeros.
  void ResetPagesToTemplates();
  // The pages into the board; its name is the pattern-name edit for a new pattern, else
  // `patternName`. EConvertError for an integer field that holds no integer.
  void ApplyPages(TBoard& board, bool newPattern, const std::string& patternName);
  // For the wizard (on) or the options window (off): the tab row, the "PatternWizzard" page and
  // the inputs that change a pattern's hardware.
  void SetWizardLayout(bool wizard);
  // "Locate Resource File" is enabled while the project's binary resource file exists.
  void UpdateLocateButton();
  // The project's binary resource file, shown in the file manager.
  void LocateResourceFile();

  const TInputRegistry& Inputs() const { return FInputs; }
  // Pages that are shown, in order.
  std::vector<int> VisiblePages() const;
  void ShowNextPage(int step);

  QTabWidget* Pager = nullptr;
  // "PatternWizzard"
  QWidget* CreateGroup = nullptr;
  QRadioButton* FromScratch = nullptr;
  QRadioButton* FromExisting = nullptr;
  QComboBox* WizardBoardCB = nullptr;
  QLineEdit* PatternNameEdit = nullptr;
  // "General"
  QComboBox* DeviceCB = nullptr;
  QLineEdit* ClockEdit = nullptr;
  QComboBox* SchemeCB = nullptr;
  QPlainTextEdit* McuInitMemo = nullptr;
  QComboBox* ControllerCB = nullptr;
  QSpinBox* WidthEdit = nullptr;
  QSpinBox* HeightEdit = nullptr;
  QCheckBox* DbcBox = nullptr;
  QCheckBox* CustomRoutinesBox = nullptr;
  QComboBox* TPControllerCB = nullptr;
  QLabel* TPDescription = nullptr;
  // "Set Active"
  QPlainTextEdit* SetIndexMemo = nullptr;
  QPlainTextEdit* WriteCommandMemo = nullptr;
  QPlainTextEdit* WriteDataMemo = nullptr;
  QPlainTextEdit* AdditionalCodeMemo = nullptr;
  // "TFT"
  QWidget* TftConnections = nullptr;  // generic: one labelled edit per connection
  QWidget* EveConnections = nullptr;
  QSlider* BacklightIntensity = nullptr;
  // "Touch Panel" (default)
  QLineEdit* ReadXEdit = nullptr;
  QLineEdit* ReadYEdit = nullptr;
  QLineEdit* ThresholdEdit = nullptr;
  QPlainTextEdit* AdcInitMemo = nullptr;
  QWidget* TouchConnections = nullptr;
  QLineEdit* XMinEdit = nullptr;
  QLineEdit* XMaxEdit = nullptr;
  QLineEdit* YMinEdit = nullptr;
  QLineEdit* YMaxEdit = nullptr;
  // "Touch Panel" (STMPE610)
  QListWidget* InterruptTriggers = nullptr;
  TRadioGroup* I2cAddressGroup = nullptr;
  // "TouchPanel" (FT5X)
  QLineEdit* FT5XI2cNo = nullptr;
  QLineEdit* FT5XI2cAddr = nullptr;
  QComboBox* RotationCB = nullptr;
  // "Resources"
  QRadioButton* Internally = nullptr;
  QRadioButton* Externally = nullptr;
  QComboBox* MediaCB = nullptr;
  QCheckBox* JpegAsBmpBox = nullptr;
  QCheckBox* FileSystemBox = nullptr;
  QPlainTextEdit* DeclMemo = nullptr;
  QPlainTextEdit* InitMemo = nullptr;
  QPlainTextEdit* ReadMemo = nullptr;
  QPushButton* LocateButton = nullptr;

 protected:
  // Each explicit showing (not a tab or window around it coming into view) takes a snapshot.
  void setVisible(bool visible) override;

 private:
  // One input bound to a board value by key.
  struct TKeyedInput {
    std::string Key;
    QWidget* Control = nullptr;
  };
  // What every touch page has.
  struct TTouchPage {
    QCheckBox* Enable = nullptr;
    QRadioButton* Preset = nullptr;
    QRadioButton* Manual = nullptr;
    QWidget* Calibration = nullptr;  // enabled with Preset
    QWidget* Fields = nullptr;       // enabled with Enable
  };

  void CreatePatternPage();
  void CreateGeneralPage();
  void CreateSetActivePage();
  void CreateTftPages();
  void CreateTouchPages();
  void CreateResourcesPage();
  QWidget* AddPage(const char* caption);
  // A labelled edit or, with items, a labelled selector, added to the grid and registered. An
  // editable selector offers its items and keeps any other text typed or loaded.
  QWidget* AddKeyed(QGridLayout* grid, int row, int column, const std::string& key, const QStringList& items,
                    std::vector<TKeyedInput>& inputs, bool editable = false);
  QPlainTextEdit* AddMemo(QPlainTextEdit* memo);
  TTouchPage AddTouchCommon(QWidget* page, QWidget* fields, QWidget* calibration);
  // Every edit of an input not handled on its own counts as an edit of the options.
  void ConnectEdited(QWidget* control);
  void Edited();
  void SendPager();
  // Labelled edits for the connections' names, in two columns.
  void BuildConnectionEdits(QWidget* group, const TStringList& connections);
  void FillDisplayPage(TBoard& board);
  void FillTouchPage(TBoard& board);
  void ShowDisplayPages(int page);
  void ShowTouchPage(int page);
  void ApplyDisplay(TBoard& board);
  void ApplyTouch(TBoard& board);
  void OnDisplayControllerSelected();
  void OnTouchControllerSelected();
  void OnDeviceSelected();
  void SetTouchEnabled(bool enabled);
  void EnableCalibration(QObject* button);
  void EnableExternalControls();

  TController& FController;
  TVistelOptionsModel& FModel;
  TInputRegistry FInputs;
  int FLoading = 0;  // while above 0, control changes are the pages' own
  std::vector<TKeyedInput> FEveParameters, FTivaParameters, FEveTouch, FStmpe, FTsc;
  std::vector<TTouchPage> FTouchPages;  // default, FT8xx, STMPE610, TSC2006, FT5X
  QTimer* FLocateTimer = nullptr;
};

}  // namespace vel::designer
