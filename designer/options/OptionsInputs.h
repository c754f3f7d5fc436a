// The inputs of the options windows: a radio group, the ordered registry of every input a window
// holds (what snapshots and connection groups walk), and the connection groups' name=value pairs.
#pragma once

#include <QGroupBox>
#include <QPointer>
#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QLabel;

namespace vel {
class TStringList;
}

namespace vel::designer {

// A group box of radio buttons, one of which is chosen by its index.
class TRadioGroup final : public QGroupBox {
 public:
  TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
  int ItemIndex() const;
  // Checks the button of that index (its toggle signals fire); -1 or out of range clears none.
  void SetItemIndex(int index);
  std::string ItemText() const;
  QButtonGroup* Group() const { return FGroup; }

 private:
  QButtonGroup* FGroup = nullptr;
};

// The kinds of recorded inputs, in the order a snapshot restores them.
enum class TInputKind : uint8_t {
  ComboBox,
  CheckBox,
  RadioButton,
  RadioGroup,
  Memo,
  SpinEdit,
  ValidateEdit,
  AdvancedEdit,
  MaskedEdit,
  LabeledEdit,
};
inline constexpr int InputKindCount = 10;

struct TInput {
  QPointer<QWidget> Control;
  QPointer<QLabel> Label;  // the caption of a labelled edit or a selector in a connection group
  TInputKind Kind{};
};

// Every input of one window in the window's order. Controls that are freed drop out by themselves.
class TInputRegistry {
 public:
  // The kind follows the control's class: QComboBox, QCheckBox, QRadioButton, TRadioGroup,
  // QPlainTextEdit, QSpinBox, QDoubleSpinBox, QLineEdit (masked with an input mask, labelled with
  // a label, else advanced). Returns the control.
  template <class T>
  T* Add(T* control, QLabel* label = nullptr) {
    AddInput(control, label);
    return control;
  }
  // Forgets the inputs inside `group` (it is about to refill them).
  void RemoveInside(const QWidget* group);
  const std::vector<TInput>& Inputs() const { return FInputs; }
  // The inputs inside `group`, nested group and scroll boxes included, in order.
  std::vector<TInput> Inside(const QWidget* group) const;

 private:
  void AddInput(QWidget* control, QLabel* label);
  std::vector<TInput> FInputs;
};

// Nothing for an empty list or an empty name; an existing name takes the value; a new one is
// appended.
void SetConnectionValue(TStringList& list, std::string_view name, std::string_view value);
// The group's pairs into the list: labelled edit "label=text", check box
// "caption_SPI_LINES=True/False", selector "label=selected text".
void ApplyConnectionGroup(const TInputRegistry& registry, const QWidget* group, TStringList& list);
// The other way: edits show the value named by their label; check boxes follow caption +
// "_SPI_LINES" when present; selectors take their second item, then the value named by the
// upper-cased label when there is one.
void FillConnectionGroup(const TInputRegistry& registry, const QWidget* group, const TStringList& list);

}  // namespace vel::designer
