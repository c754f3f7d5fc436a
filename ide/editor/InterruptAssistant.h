// The interrupt assistant: a small stay-on-top dialog that writes the skeleton of an interrupt
// routine (header with its "iv", "ilevel" and "ics" directives, empty body) at the caret of the
// active source editor. TfrmInterruptAssistantPIC is the form for the PIC families.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <string_view>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vel {
class TSymbol;
}

namespace vel::ide {

class TfrmEditor;

// The address the skeleton gives a named vector outside vector-table mode; empty for none.
std::string InterruptVectorAddress(std::string_view vector);

class TfrmInterruptAssistant : public QDialog {
 public:
  explicit TfrmInterruptAssistant(QWidget* parent = nullptr);

  // The editor the skeleton goes to; nullptr without one.
  std::function<TfrmEditor*()> ActiveEditor;
  // Whether the Edit Project dialog shows its interrupt-mode choice (a PIC18 in vector mode).
  std::function<bool()> ShowsInterruptModeChoice;
  // The dialog became active (true) or lost activation (false).
  std::function<void(bool active)> OnActiveChanged;

  void ClearVectors();
  void AddVector(const TSymbol& vector);
  void btnOKClick();
  // A combo's list is open: Esc and Enter are then the list's.
  bool AnyComboDroppedDown() const;

  QLabel* lblVoid() const { return FVoid; }
  QLineEdit* edHandlerName() const { return FHandlerName; }
  QLabel* lblIV() const { return FIV; }
  QComboBox* cbIVT() const { return FIVT; }
  QLabel* lblILevel() const { return FILevel; }
  QComboBox* cbILevel() const { return FILevelBox; }
  QLabel* lblICS() const { return FICS; }
  QComboBox* cbICS() const { return FICSBox; }
  QPushButton* btnOK() const { return FOK; }
  QPushButton* btnChange() const { return FChange; }
  QLabel* lblGeneralInfo() const { return FGeneralInfo; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QLabel* FVoid = nullptr;
  QLineEdit* FHandlerName = nullptr;
  QLabel* FIV = nullptr;
  QComboBox* FIVT = nullptr;
  QLabel* FILevel = nullptr;
  QComboBox* FILevelBox = nullptr;
  QLabel* FICS = nullptr;
  QComboBox* FICSBox = nullptr;
  QPushButton* FOK = nullptr;
  QPushButton* FChange = nullptr;
  QLabel* FGeneralInfo = nullptr;
};

// No priority level, context saving "AUTO" or "OFF", no "Change".
class TfrmInterruptAssistantPIC final : public TfrmInterruptAssistant {
 public:
  explicit TfrmInterruptAssistantPIC(QWidget* parent = nullptr);
};

}  // namespace vel::ide
