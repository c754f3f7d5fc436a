/*
 * Puts a three-way question with radio buttons and reports the answer as one of the dr constants.
 * Ask is the whole round trip: it builds the dialog, runs it and reads Choice only after OK.
 * Choice and RadioButton map between buttons and numbers in opposite directions, so a new answer
 * has to be added to both.
 */
#include "ide/editor/DropFileDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vel::ide {

TDropFileDialog::TDropFileDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("DropFileDialog");
  setWindowTitle("Drag and drop file");
  auto* icon = new QLabel(this);
  const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
  auto* instruction = new QLabel("<b>What do you want to do with the dragged file?</b>", this);
  auto* content =
      new QLabel("Select one of the buttons to instruct editor what to do with the dragged file.", this);
  content->setWordWrap(true);
  FOpen = new QRadioButton("Open file in new tab", this);
  FInsert = new QRadioButton("Insert text at cursor", this);
  FAppend = new QRadioButton("Append text to current file", this);
  // The three buttons share a parent, which makes them mutually exclusive in Qt; checking one here
  // means OK always has an answer.
  FOpen->setChecked(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* text = new QVBoxLayout;
  text->addWidget(instruction);
  text->addWidget(content);
  for (QRadioButton* radio : {FOpen, FInsert, FAppend}) text->addWidget(radio);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
}

// Opening is the fallback and needs no test of its own.
int TDropFileDialog::Choice() const {
  if (FInsert->isChecked()) return drInsertText;
  if (FAppend->isChecked()) return drAppendText;
  return drOpenFile;
}

// Null for a number that is not an answer, including the 0 that Ask returns for Cancel.
QRadioButton* TDropFileDialog::RadioButton(int number) const {
  switch (number) {
    case drOpenFile:
      return FOpen;
    case drInsertText:
      return FInsert;
    case drAppendText:
      return FAppend;
    default:
      return nullptr;
  }
}

int TDropFileDialog::Ask(QWidget* parent) {
  TDropFileDialog dialog(parent);
  return dialog.exec() == QDialog::Accepted ? dialog.Choice() : 0;
}

}  // namespace vel::ide
