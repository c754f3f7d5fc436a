/*
 * A dialog that edits one value in a chosen representation. SetValue() copies the value into
 * FValue, the buttons change its representation and sign, and Display() writes its text from
 * FValue. Confirm() parses what was typed and stores the outcome in FValue and FResult, where a
 * negative result means that nothing valid was entered.
 */
#include "ide/debugger/windows/EditWatch.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"

namespace vel::ide {

TfrmEditWatch::TfrmEditWatch(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Edit Value");
  FEdit = new QLineEdit("0", this);
  FEdit->setAlignment(Qt::AlignRight);
  // The limit also cuts texts set by Display(), not only typed ones.
  FEdit->setMaxLength(39);
  auto* group = new QGroupBox("Representation", this);
  auto* radios = new QHBoxLayout(group);
  const char* captions[] = {"Dec", "Hex", "Bin", "Float", "Char"};
  // The position of a button is its ShowType, so the captions must keep the order of the kShow
  // constants.
  for (int32_t i = 0; i < static_cast<int32_t>(FRepresentations.size()); ++i) {
    auto* radio = new QRadioButton(captions[i], group);
    radios->addWidget(radio);
    FRepresentations[static_cast<std::size_t>(i)] = radio;
    // clicked fires for the user only, so calling setChecked() elsewhere does not come back here.
    connect(radio, &QRadioButton::clicked, this, [this, i] { ChooseRepresentation(i); });
  }
  FSigned = new QCheckBox("Signed", this);
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FSigned);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FEdit);
  layout->addWidget(group);
  layout->addLayout(buttons);
  // toggled fires for setChecked() too, which is how the tick set for Float reaches FValue.
  connect(FSigned, &QCheckBox::toggled, this, [this](bool on) { FValue.Signed = on; });
  connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(FEdit, &QLineEdit::returnPressed, this, [this] { Confirm(); });
  connect(cancel, &QPushButton::clicked, this, [this] {
    FResult = -1;
    reject();
  });
}

void TfrmEditWatch::SetValue(const std::string& name, const TEditedValue& value) {
  FValue = value;
  setWindowTitle(ToQ("Edit Value: " + name));
  FSigned->setChecked(value.Signed);
  // A ShowType outside the buttons' range leaves the radio buttons as they were.
  if (QRadioButton* radio = RepresentationButton(value.ShowType)) radio->setChecked(true);
  Display();
}

QRadioButton* TfrmEditWatch::RepresentationButton(int32_t showType) const {
  if (showType < 0 || showType >= static_cast<int32_t>(FRepresentations.size())) return nullptr;
  return FRepresentations[static_cast<std::size_t>(showType)];
}

void TfrmEditWatch::showEvent(QShowEvent* event) {
  Display();
  FEdit->setFocus();
  // Reset at each showing, so closing the dialog without OK or Cancel, as with Escape, also leaves
  // -1.
  FResult = -1;
  QDialog::showEvent(event);
}

void TfrmEditWatch::ChooseRepresentation(int32_t showType) {
  FValue.ShowType = showType;
  if (QRadioButton* radio = RepresentationButton(showType)) radio->setChecked(true);
  // Must come before Display(), since the tick updates FValue.Signed, which the text is made from.
  if (showType == kShowFloat) FSigned->setChecked(true);
  // The text is rebuilt from the stored value, so typing that was not confirmed is lost when the
  // representation changes.
  Display();
}

void TfrmEditWatch::Display() {
  FEdit->setText(ToQ(EditValueText(FValue)));
  // A value made of parts cannot be typed as one text, so it is only shown.
  FEdit->setReadOnly(FValue.Aggregate);
}

// The dialog closes also after a text that did not read; the value is then all ones.
void TfrmEditWatch::Confirm() {
  const TEditValueResult read = ParseEditValue(FValue, FromQ(FEdit->text()));
  FResult = read.Result;
  FValue.Value = read.Value;
  if (read.Result < 0) {
    Dialogs().ShowError(kInvalidNumberFormat, read.Content, read.Details);
    FEdit->setFocus();
    reject();
    return;
  }
  // A result of 0 or more is also the representation the text was read in, which replaces the one
  // chosen by button.
  FValue.ShowType = read.Result;
  accept();
}

}  // namespace vel::ide
