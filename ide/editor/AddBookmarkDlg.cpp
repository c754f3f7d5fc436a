/*
 * Builds a small form for a bookmark's line and comment and runs it modally. Execute fills the
 * fields from the caller's variables and writes them back only after OK.
 */
#include "ide/editor/AddBookmarkDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "ide/common/QtText.h"

namespace vel::ide {

TfrmAddBookmarkDlg::TfrmAddBookmarkDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Add/Edit bookmark");
  setObjectName("frmAddBookmarkDlg");
  FLine = new QSpinBox(this);
  FLine->setMinimum(1);
  FComment = new QLineEdit(this);
  FComment->setMaxLength(200);
  FComment->setMinimumWidth(300);
  auto* form = new QFormLayout;
  form->addRow("&Line:", FLine);
  form->addRow("&Comment:", FComment);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FComment, &QLineEdit::returnPressed, this, &QDialog::accept);
}

// Focus goes to the comment on each showing, although the line field comes first in the form.
void TfrmAddBookmarkDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FComment->setFocus();
}

bool TfrmAddBookmarkDlg::Execute(QWidget* parent, int32_t& line, int32_t maximum, std::string& comment) {
  TfrmAddBookmarkDlg dialog(parent);
  dialog.FLine->setMaximum(std::max(1, maximum));
  dialog.FLine->setValue(line);
  dialog.FComment->setText(ToQ(comment));
  if (dialog.exec() != QDialog::Accepted) return false;
  line = dialog.FLine->value();
  comment = FromQ(dialog.FComment->text());
  return true;
}

}  // namespace vel::ide
