/*
 * Asks for a line number in a modal dialog built once in the constructor; each Execute call sets
 * range and value again before showing it.
 */
#include "ide/search/GotoLine.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace vel::ide {

TfrmGotoLine::TfrmGotoLine(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Go To Line");
  auto* layout = new QFormLayout(this);
  FLine = new QSpinBox(this);
  FLine->setMinimum(1);
  auto* label = new QLabel("Go To Line Nuber", this);
  label->setBuddy(FLine);
  layout->addRow(label, FLine);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::optional<int32_t> TfrmGotoLine::Execute(int32_t lineCount, int32_t line) {
  FLine->setMaximum(std::max(lineCount, 1));
  FLine->setValue(line);
  FLine->setFocus();
  FLine->selectAll();
  if (exec() != QDialog::Accepted) return std::nullopt;
  return FLine->value();
}

}  // namespace vel::ide
