/*
 * Keeps track of a window's input controls and moves connection settings between them and a
 * name=value list. Each control is recorded with a kind derived from its class, and that kind
 * later decides which cast reads or writes it, so the two must agree. ApplyConnectionGroup and
 * FillConnectionGroup walk the same controls of a group in opposite directions, with the label's
 * text or the check box's caption as the key. Controls are held by QPointer, so one that has been
 * freed is passed over.
 */
#include "designer/options/OptionsInputs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "ide/common/QtText.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel::designer {

using ide::FromQ;
using ide::ToQ;

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), FGroup(new QButtonGroup(this)) {
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    // The item's position becomes the button's id, so ItemIndex can return the checked id
    // directly; with nothing checked Qt gives -1.
    FGroup->addButton(button, i);
    layout->addWidget(button);
  }
}

int TRadioGroup::ItemIndex() const {
  return FGroup->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* button = FGroup->button(index)) button->setChecked(true);
}

std::string TRadioGroup::ItemText() const {
  QAbstractButton* button = FGroup->checkedButton();
  return button != nullptr ? FromQ(button->text()) : std::string();
}

void TInputRegistry::AddInput(QWidget* control, QLabel* label) {
  // Stays for a plain line edit. A control of a class not tested below would keep it too and later
  // be cast to QLineEdit, so a new class needs its own test and kind.
  TInputKind kind = TInputKind::AdvancedEdit;
  if (qobject_cast<QComboBox*>(control) != nullptr) {
    kind = TInputKind::ComboBox;
  } else if (qobject_cast<QCheckBox*>(control) != nullptr) {
    kind = TInputKind::CheckBox;
  } else if (qobject_cast<QRadioButton*>(control) != nullptr) {
    kind = TInputKind::RadioButton;
  } else if (dynamic_cast<TRadioGroup*>(control) != nullptr) {
    // TRadioGroup declares no Q_OBJECT, so qobject_cast cannot recognise it; the test for it is a
    // dynamic_cast.
    kind = TInputKind::RadioGroup;
  } else if (qobject_cast<QPlainTextEdit*>(control) != nullptr) {
    kind = TInputKind::Memo;
  } else if (qobject_cast<QSpinBox*>(control) != nullptr) {
    kind = TInputKind::SpinEdit;
  } else if (qobject_cast<QDoubleSpinBox*>(control) != nullptr) {
    kind = TInputKind::ValidateEdit;
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    if (!edit->inputMask().isEmpty()) kind = TInputKind::MaskedEdit;
    // A label outranks an input mask: a masked edit that has a label is recorded as a labelled
    // one, and so takes part in the connection groups.
    if (label != nullptr) kind = TInputKind::LabeledEdit;
  }
  FInputs.push_back({.Control = control, .Label = label, .Kind = kind});
}

void TInputRegistry::RemoveInside(const QWidget* group) {
  // Entries of freed controls go in the same pass; the null test must come first, as isAncestorOf
  // needs a live widget.
  std::erase_if(FInputs, [group](const TInput& input) {
    return input.Control.isNull() || group->isAncestorOf(input.Control);
  });
}

std::vector<TInput> TInputRegistry::Inside(const QWidget* group) const {
  std::vector<TInput> inside;
  for (const TInput& input : FInputs)
    if (!input.Control.isNull() && group->isAncestorOf(input.Control)) inside.push_back(input);
  return inside;
}

void SetConnectionValue(TStringList& list, std::string_view name, std::string_view value) {
  // An empty list stays empty, so applying a group adds to existing connections but does not start
  // a list.
  if (list.Count() == 0 || name.empty()) return;
  // An existing entry keeps the spelling of its name (names compare without regard to case).
  const int index = list.IndexOfName(name);
  if (index >= 0)
    list.Put(index, list.Names(index) + "=" + std::string(value));
  else
    list.Add(std::string(name) + "=" + std::string(value));
}

namespace {

std::string LabelText(const TInput& input) {
  return input.Label.isNull() ? std::string() : FromQ(input.Label->text());
}

}  // namespace

void ApplyConnectionGroup(const TInputRegistry& registry, const QWidget* group, TStringList& list) {
  for (const TInput& input : registry.Inside(group)) {
    if (input.Kind == TInputKind::LabeledEdit) {
      SetConnectionValue(list, LabelText(input),
                         FromQ(static_cast<QLineEdit*>(input.Control.data())->text()));
    } else if (input.Kind == TInputKind::CheckBox) {
      const auto* box = static_cast<QCheckBox*>(input.Control.data());
      SetConnectionValue(list, FromQ(box->text()) + "_SPI_LINES", box->isChecked() ? "True" : "False");
    } else if (input.Kind == TInputKind::ComboBox && !input.Label.isNull()) {
      // The label gives the entry its name, which is why a selector without one is skipped.
      SetConnectionValue(list, LabelText(input),
                         FromQ(static_cast<QComboBox*>(input.Control.data())->currentText()));
    }
  }
}

void FillConnectionGroup(const TInputRegistry& registry, const QWidget* group, const TStringList& list) {
  for (const TInput& input : registry.Inside(group)) {
    if (input.Kind == TInputKind::LabeledEdit) {
      static_cast<QLineEdit*>(input.Control.data())->setText(ToQ(list.Values(LabelText(input))));
    } else if (input.Kind == TInputKind::CheckBox) {
      auto* box = static_cast<QCheckBox*>(input.Control.data());
      const std::string name = FromQ(box->text()) + "_SPI_LINES";
      // A missing entry leaves the box as it is, unlike a selector, which is reset before its
      // lookup.
      if (list.IndexOfName(name) >= 0) box->setChecked(SameText(list.Values(name), "True"));
    } else if (input.Kind == TInputKind::ComboBox && !input.Label.isNull()) {
      auto* combo = static_cast<QComboBox*>(input.Control.data());
      // The fallback is set before the lookup: with three items it is index 1, with one item index
      // 0, and with none -1, which selects nothing. It stays when the list has no entry for the
      // selector or names a value that is not among the items.
      combo->setCurrentIndex(combo->count() > 1 ? 1 : combo->count() - 1);
      const std::string name = UpperCase(LabelText(input));
      if (list.IndexOfName(name) >= 0) {
        const int index = combo->findText(ToQ(list.Values(name)), Qt::MatchFixedString);
        if (index >= 0) combo->setCurrentIndex(index);
      }
    }
  }
}

}  // namespace vel::designer
