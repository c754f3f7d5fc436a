/*
 * Turns the inputs of a window into text and back. Take walks the window's registry and files each
 * value under the kind of its control; Restore goes through the kinds in enum order and writes
 * each text through the matching cast. ValueOf and WriteValue must stay mirror images: a new kind
 * needs a case in both and a larger InputKindCount. The registry is held by reference, and both
 * methods do nothing once the window is gone.
 */
#include "designer/options/ProjectVistelMemento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "ide/common/QtText.h"

namespace vel::designer {

using ide::FromQ;
using ide::ToQ;

namespace {

std::string BoolText(bool value) {
  return value ? "True" : "False";
}

std::string ValueOf(const TInput& input) {
  QWidget* control = input.Control.data();
  switch (input.Kind) {
    case TInputKind::ComboBox:
      return FromQ(static_cast<QComboBox*>(control)->currentText());
    case TInputKind::CheckBox:
      return BoolText(static_cast<QCheckBox*>(control)->isChecked());
    case TInputKind::RadioButton:
      return BoolText(static_cast<QRadioButton*>(control)->isChecked());
    case TInputKind::RadioGroup:
      return std::to_string(static_cast<TRadioGroup*>(control)->ItemIndex());
    case TInputKind::Memo:
      return FromQ(static_cast<QPlainTextEdit*>(control)->toPlainText());
    case TInputKind::SpinEdit:
      return std::to_string(static_cast<QSpinBox*>(control)->value());
    case TInputKind::ValidateEdit:
      // Seventeen significant digits are enough to tell any two doubles apart, so the text does
      // not lose precision.
      return FromQ(QString::number(static_cast<QDoubleSpinBox*>(control)->value(), 'g', 17));
    case TInputKind::AdvancedEdit:
    case TInputKind::MaskedEdit:
    case TInputKind::LabeledEdit:
      return FromQ(static_cast<QLineEdit*>(control)->text());
  }
  return {};
}

void WriteValue(TInputKind kind, QWidget* control, const std::string& text) {
  switch (kind) {
    case TInputKind::ComboBox: {
      auto* combo = static_cast<QComboBox*>(control);
      // The items are searched without regard to case. Text that is not listed is put into an
      // editable box as if typed, and leaves the selection of a fixed list alone.
      const int index = combo->findText(ToQ(text), Qt::MatchFixedString);
      if (index >= 0)
        combo->setCurrentIndex(index);
      else if (combo->isEditable())
        combo->setEditText(ToQ(text));
      break;
    }
    case TInputKind::CheckBox:
      static_cast<QCheckBox*>(control)->setChecked(text == "True");
      break;
    case TInputKind::RadioButton:
      // In an exclusive group, writing False to the checked button has no effect; it is the button
      // recorded as True that moves the check back.
      static_cast<QRadioButton*>(control)->setChecked(text == "True");
      break;
    case TInputKind::RadioGroup:
      static_cast<TRadioGroup*>(control)->SetItemIndex(std::stoi(text));
      break;
    case TInputKind::Memo:
      static_cast<QPlainTextEdit*>(control)->setPlainText(ToQ(text));
      break;
    case TInputKind::SpinEdit:
      static_cast<QSpinBox*>(control)->setValue(std::stoi(text));
      break;
    case TInputKind::ValidateEdit:
      static_cast<QDoubleSpinBox*>(control)->setValue(std::stod(text));
      break;
    case TInputKind::AdvancedEdit:
    case TInputKind::MaskedEdit:
    case TInputKind::LabeledEdit:
      static_cast<QLineEdit*>(control)->setText(ToQ(text));
      break;
  }
}

}  // namespace

TProjectVistelMemento::TProjectVistelMemento(QWidget* window, const TInputRegistry& registry)
    : FWindow(window), FRegistry(registry) {}

void TProjectVistelMemento::Take() {
  if (FWindow.isNull()) return;
  for (std::vector<TValue>& values : FValues) values.clear();
  FPatternName.clear();
  for (const TInput& input : FRegistry.Inputs()) {
    if (input.Control.isNull()) continue;
    const std::string value = ValueOf(input);
    // The pattern selector is recognised by its object name. The controller later compares this
    // text with the current selection to see whether the pattern was switched.
    if (input.Kind == TInputKind::ComboBox && input.Control->objectName() == "BoardCB") FPatternName = value;
    FValues[static_cast<std::size_t>(input.Kind)].push_back({.Control = input.Control, .Text = value});
  }
}

void TProjectVistelMemento::Restore() {
  if (FWindow.isNull()) return;
  // A write fires signals whose handlers may free a control further on, so each pointer is tested
  // right before its own write. No handler may call Take meanwhile, as that clears the lists being
  // walked.
  for (std::size_t kind = 0; kind < FValues.size(); ++kind)
    for (const TValue& value : FValues[kind])
      if (!value.Control.isNull())
        WriteValue(static_cast<TInputKind>(kind), value.Control.data(), value.Text);
}

}  // namespace vel::designer
