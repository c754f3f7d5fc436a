/*
 * A non-modal dialog that turns a handler name and a few choices into the text of an interrupt
 * routine and puts it into the active editor. The owner sets the callbacks and fills the vector
 * list through ClearVectors and AddVector; the OK button and the Enter key both lead to
 * btnOKClick, which checks the fields, builds the text and inserts it. Enabled states steer that
 * work: a disabled box is not checked, and a disabled label writes no directive. The derived form
 * relies on this to leave out the priority level.
 */
#include "ide/editor/InterruptAssistant.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "compiler/frontend/symbols/Symbol.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// AddVector cuts this off for display, and btnOKClick puts it back when the vector is written by
// name.
constexpr std::string_view VectorPrefix = "IVT_";

void ShowCheckMessage(std::string_view text) {
  Dialogs().ShowError(text, "", "");
}

QComboBox* NewList(QWidget* parent, const char* hint) {
  auto* box = new QComboBox(parent);
  box->setToolTip(hint);
  return box;
}

}  // namespace

// Used for the "iv" directive when btnOKClick does not write the vector's name: "HIGH" gives
// "0x0008".
std::string InterruptVectorAddress(std::string_view vector) {
  if (SameText(vector, "GENERAL")) return "0x0004";
  if (SameText(vector, "HIGH")) return "0x0008";
  if (SameText(vector, "LOW")) return "0x0018";
  return "";
}

// The captions of the "iv", "ilevel" and "ics" labels and of FVoid are more than decoration:
// btnOKClick reads them back as the keywords of the generated code, so a changed or translated
// caption changes that code.
TfrmInterruptAssistant::TfrmInterruptAssistant(QWidget* parent) : QDialog(parent) {
  setObjectName("frmInterruptAssistant");
  setWindowTitle("Interrupt Assistant");
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  setModal(false);
  FVoid = new QLabel("void", this);
  FHandlerName = new QLineEdit(this);
  FHandlerName->setObjectName("edHandlerName");
  FHandlerName->setToolTip("Interrupt handler name");
  FHandlerName->setAccessibleName("Interrupt handler name");
  FIV = new QLabel("iv", this);
  FIVT = NewList(this, "Interrupt request number");
  FIVT->setObjectName("cbIVT");
  FILevel = new QLabel("ilevel", this);
  FILevelBox = NewList(this, "Interrupt priority level");
  for (int level = 1; level <= 7; ++level) FILevelBox->addItem(QString::number(level));
  FILevelBox->setCurrentText("7");
  FICS = new QLabel("ics", this);
  FICSBox = NewList(this, "Shadow register set priority level");
  FICSBox->setObjectName("cbICS");
  FICSBox->addItems({"SRS", "SOFT", "AUTO", "OFF"});
  FOK = new QPushButton("OK", this);
  // Buttons in a QDialog are auto-default unless told otherwise and would then answer Enter
  // themselves; here keyPressEvent decides what Enter does.
  FOK->setAutoDefault(false);
  FChange = new QPushButton("Change", this);
  FChange->setAutoDefault(false);
  auto* info = new QWidget(this);
  FGeneralInfo = new QLabel(info);
  auto* infoRow = new QHBoxLayout(info);
  infoRow->setContentsMargins(0, 0, 0, 0);
  infoRow->addWidget(FGeneralInfo, 1, Qt::AlignCenter);
  infoRow->addWidget(FChange);

  auto* row = new QHBoxLayout;
  // The routine keyword is "procedure": the label grows from its design caption.
  FVoid->setText("procedure");
  for (QWidget* w : std::initializer_list<QWidget*>{FVoid, FHandlerName, FIV, FIVT, FILevel, FILevelBox, FICS,
                                                    FICSBox, FOK})
    row->addWidget(w);
  auto* column = new QVBoxLayout(this);
  column->addLayout(row);
  column->addWidget(info);
  connect(FOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

// The minimum width is reset because AddVector only ever widens the box; without this a long name
// from an earlier list would keep it wide.
void TfrmInterruptAssistant::ClearVectors() {
  FIVT->clear();
  FIVT->setMinimumWidth(0);
  adjustSize();
}

void TfrmInterruptAssistant::AddVector(const TSymbol& vector) {
  // The prefix is cut by length alone, so the names passed in are expected to carry it: "IVT_ADC"
  // is listed as "ADC". A name of four characters or fewer becomes empty and is skipped below.
  const std::string name =
      vector.Name.size() > VectorPrefix.size() ? vector.Name.substr(VectorPrefix.size()) : "";
  // The two flags together ask for the whole text in exact case, so a name is listed once while
  // names differing in case stay apart.
  if (name.empty() || FIVT->findText(ToQ(name), Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0) return;
  FIVT->addItem(ToQ(name));
  // The box grows to the widest name so far plus 25 pixels: a name 90 pixels wide asks for at
  // least 115.
  const int wanted = FIVT->fontMetrics().horizontalAdvance(ToQ(name)) + 25;
  if (wanted > FIVT->minimumWidth()) FIVT->setMinimumWidth(wanted);
}

bool TfrmInterruptAssistant::AnyComboDroppedDown() const {
  for (const QComboBox* box : {FIVT, FILevelBox, FICSBox})
    if (box->view() != nullptr && box->view()->isVisible()) return true;
  return false;
}

void TfrmInterruptAssistant::showEvent(QShowEvent* event) {
  // A list filled without a selection gets its first entry, so the checks in btnOKClick do not
  // meet an empty choice. Disabled and empty boxes are left as they are.
  for (QComboBox* box : {FIVT, FILevelBox, FICSBox})
    if (box->isEnabled() && box->count() > 0 && box->currentIndex() < 0) box->setCurrentIndex(0);
  QDialog::showEvent(event);
  FHandlerName->setFocus();
}

// The dialog sees the keys first: Esc and Enter only while no list is open.
void TfrmInterruptAssistant::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) && AnyComboDroppedDown())
    return;
  if (key == Qt::Key_Escape) {
    close();
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    btnOKClick();
  } else {
    QDialog::keyPressEvent(event);
  }
}

void TfrmInterruptAssistant::changeEvent(QEvent* event) {
  // Qt sends this event both on gaining and on losing activation, so the new state is read from
  // the window.
  if (event->type() == QEvent::ActivationChange && OnActiveChanged) OnActiveChanged(isActiveWindow());
  QDialog::changeEvent(event);
}

// Each failed check shows its message and returns with the dialog open and the text untouched, so
// the user can correct the field and try again. Without an active editor the dialog just closes.
void TfrmInterruptAssistant::btnOKClick() {
  const std::string name = FromQ(FHandlerName->text());
  if (name.empty()) return ShowCheckMessage("Interrupt handler name is not specified.");
  if (FIVT->isEnabled() && FIVT->currentText().isEmpty())
    return ShowCheckMessage("Interrupt vector number is not specified.");
  if (FILevelBox->isEnabled() && FILevelBox->currentText().isEmpty())
    return ShowCheckMessage("Interrupt level is not specified.");
  if (FICSBox->isEnabled() && FICSBox->currentText().isEmpty())
    return ShowCheckMessage("Interrupt context saving method is not specified.");
  TfrmEditor* editor = ActiveEditor ? ActiveEditor() : nullptr;
  if (editor == nullptr) {
    close();
    return;
  }
  if (ExtractFileExt(editor->FileName) != ".vrsc")
    return ShowCheckMessage("Code must be placed in source file (*.vrsc)");

  std::string routine = name;
  // Drops one "(" and one ")" because "();" is appended below: "Tick()" and "Tick" both become
  // "procedure Tick();".
  if (const std::size_t open = routine.find('('); open != std::string::npos) routine.erase(open, 1);
  if (const std::size_t close = routine.find(')'); close != std::string::npos) routine.erase(close, 1);
  std::string text = FromQ(FVoid->text()) + " " + routine + "();";
  if (FIV->isEnabled()) {
    const std::string vector = FromQ(FIVT->currentText());
    // The vector is written by name only if the callback is set and returns true and the list has
    // at least four entries. Then "ADC" gives "iv IVT_ADC;"; otherwise "LOW" gives "iv 0x0018;".
    const bool vectorTable = ShowsInterruptModeChoice && ShowsInterruptModeChoice() && FIVT->count() >= 4;
    text += ' ';
    text += FromQ(FIV->text());
    text += ' ';
    text += vectorTable ? Joined(VectorPrefix, vector) : InterruptVectorAddress(vector);
    text += ";";
  }
  // Appends one directive, led by a space, if its label is enabled. With level 7 and "AUTO" the
  // two calls add " ilevel 7; ics ICS_AUTO;" to the header line.
  const auto directive = [&text](const QLabel& label, std::string_view prefix, const QComboBox& box) {
    if (!label.isEnabled()) return;
    text += ' ';
    text += FromQ(label.text());
    text += ' ';
    text += prefix;
    text += FromQ(box.currentText());
    text += ';';
  };
  directive(*FILevel, "", *FILevelBox);
  directive(*FICS, "ICS_", *FICSBox);
  TEditorControl& control = *editor->SrcEditor();
  // The line ends come from the control, so the inserted lines use the ending it reports.
  const std::string eol(control.EolText());
  text += eol + "begin" + eol + "end;";
  const int32_t line = control.CaretLine(), column = control.CaretColumn();
  control.SetCaret(line, column);
  control.ReplaceSelectionBytes(text);
  close();
  // The keyboard goes back to the text.
  editor->window()->activateWindow();
  control.setFocus();
}

TfrmInterruptAssistantPIC::TfrmInterruptAssistantPIC(QWidget* parent) : TfrmInterruptAssistant(parent) {
  // Hiding alone would not be enough: btnOKClick tests the enabled state, and with an enabled
  // label it would still write "ilevel 7;", the default of the base form.
  for (QWidget* hidden : std::initializer_list<QWidget*>{lblILevel(), cbILevel(), btnChange()}) {
    hidden->hide();
    hidden->setEnabled(false);
  }
  // Replaces the four choices the base constructor added. The "ICS_" prefix still applies, so the
  // first entry is written as "ics ICS_AUTO;".
  cbICS()->clear();
  cbICS()->addItems({"AUTO", "OFF"});
  cbICS()->setCurrentIndex(0);
  lblGeneralInfo()->setText("Set ISR name and select Interrupt Vector address.");
  adjustSize();
}

}  // namespace vel::ide
