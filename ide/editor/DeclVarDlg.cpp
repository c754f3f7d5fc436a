/*
 * Asks for a type, an optional array dimension and a volatile flag, and turns the answers into one
 * "var" declaration. Execute refreshes the type list and runs the dialog modally; BuildDeclaration
 * reads the widgets directly, so its result follows whatever they hold when it is called. The
 * variable name reaches the declaration only as an argument, not through the label.
 */
#include "ide/editor/DeclVarDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"

namespace vel::ide {

namespace {

// The count also marks where the provider's names begin in the combo box: Execute cuts the list
// back to this size, so the constructor must add these entries first.
constexpr std::array<const char*, 10> BuiltinTypes{"bit",     "byte",  "char",    "short", "word",
                                                   "integer", "dword", "longint", "real",  "double"};

}  // namespace

TfrmDeclVarDlg::TfrmDeclVarDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("frmDeclVarDlg");
  setWindowTitle("Declare Local Variable");
  setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(this);
  auto* groupLayout = new QVBoxLayout(group);
  lblVarName = new QLabel("Variable name", group);
  lblVarName->setObjectName("lblVarName");
  QFont bold = lblVarName->font();
  bold.setBold(true);
  lblVarName->setFont(bold);
  groupLayout->addWidget(lblVarName);
  cbTypeName = new QComboBox(group);
  cbTypeName->setObjectName("cbTypeName");
  cbTypeName->setEditable(true);
  cbTypeName->setAccessibleName("Type");
  for (const char* type : BuiltinTypes) cbTypeName->addItem(type);
  cbTypeName->setEditText("integer");
  groupLayout->addWidget(cbTypeName);
  auto* arrayRow = new QHBoxLayout;
  chbArray = new QCheckBox("&array", group);
  arrayRow->addWidget(chbArray);
  auto* dimensionLabel = new QLabel("Dimension:", group);
  arrayRow->addWidget(dimensionLabel);
  edDimension = new QLineEdit("0", group);
  edDimension->setObjectName("edDimension");
  edDimension->setAccessibleName("Dimension:");
  edDimension->setEnabled(false);
  dimensionLabel->setBuddy(edDimension);
  arrayRow->addWidget(edDimension);
  groupLayout->addLayout(arrayRow);
  chbVolatile = new QCheckBox("&volatile", group);
  groupLayout->addWidget(chbVolatile);
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOk = new QPushButton("O&k", this);
  btnCancel = new QPushButton("&Cancel", this);
  btnOk->setDefault(true);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  // The box starts unchecked and the dimension field disabled, so this one signal keeps the two in
  // step.
  connect(chbArray, &QCheckBox::toggled, edDimension, &QWidget::setEnabled);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  cbTypeName->installEventFilter(this);
  edDimension->installEventFilter(this);
}

// The type and dimension go in exactly as typed. For the name x and type byte, dimension 8 with
// the array box checked gives "var x: array[8] of byte;", and volatile alone gives "var x : byte;
// volatile;".
std::string TfrmDeclVarDlg::BuildDeclaration(const std::string& name) const {
  const std::string type = FromQ(cbTypeName->currentText());
  std::string text = chbArray->isChecked()
                         ? "var " + name + ": array[" + FromQ(edDimension->text()) + "] of " + type
                         : "var " + name + " : " + type;
  if (chbVolatile->isChecked()) text += "; volatile";
  return text + ";";
}

int TfrmDeclVarDlg::Execute() {
  // Read before the list is rebuilt, because removing and adding items can change the edit text; a
  // type chosen last time is thus proposed again.
  const QString proposed = cbTypeName->currentText();
  // Drops the names an earlier showing added, from the end, so they neither pile up nor outlive
  // the file they came from.
  while (cbTypeName->count() > static_cast<int>(BuiltinTypes.size()))
    cbTypeName->removeItem(cbTypeName->count() - 1);
  if (GetTypeNames)
    for (const std::string& name : GetTypeNames()) cbTypeName->addItem(ToQ(name));
  cbTypeName->setEditText(proposed.isEmpty() ? QString("integer") : proposed);
  if (parentWidget() != nullptr)
    move(parentWidget()->window()->geometry().center() -
         QPoint(sizeHint().width() / 2, sizeHint().height() / 2));
  cbTypeName->setFocus();
  return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

// Enter in either watched field accepts the dialog; returning true keeps the key from the field
// itself.
bool TfrmDeclVarDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vel::ide
