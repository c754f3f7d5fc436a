/*
 * Shows a set of editor options in form controls and reads the controls back into a fresh options
 * value. The constructor fills the controls from the options it is given and notes the font name
 * along with the family the font box settled on. Options() only reads the controls, so the
 * caller's own object is not changed. OK and Cancel differ just in the dialog result, so the
 * caller has to check that before applying Options().
 */
#include "ide/projects/EditorOptionsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ide/common/QtText.h"

namespace vel::ide {

namespace {

// The box is created without a parent; adding it to a layout that already belongs to a group box
// hands it to that group box, which then deletes it.
QCheckBox* AddOption(QLayout* layout, const char* caption, bool checked) {
  auto* box = new QCheckBox(caption);
  box->setChecked(checked);
  layout->addWidget(box);
  return box;
}

QSpinBox* NumberBox(int minimum, int maximum, int value) {
  auto* box = new QSpinBox;
  // The range has to come before the value: a new spin box runs from 0 to 99 and clamps, so a
  // value of 120 would be cut to 99. A value outside the given limits is pulled to the nearer one,
  // and Options() then returns that.
  box->setRange(minimum, maximum);
  box->setValue(value);
  return box;
}

// The caret shapes in the order of TCaretShape.
QComboBox* CaretBox(const char* line, TCaretShape shape) {
  auto* box = new QComboBox;
  box->addItems({line, "Block"});
  box->setCurrentIndex(static_cast<int>(shape));
  return box;
}

// An index other than the Block row, including -1 for no selection, reads as Line.
TCaretShape CaretOf(const QComboBox* box) {
  return box->currentIndex() == static_cast<int>(TCaretShape::Block) ? TCaretShape::Block : TCaretShape::Line;
}

}  // namespace

TEditorOptionsDlg::TEditorOptionsDlg(const TEditorControlOptions& o, QWidget* parent)
    : QDialog(parent), FFontName(o.FontName) {
  using TLimits = TEditorControlOptions;
  setWindowTitle("Editor Options");

  auto* gutter = new QGroupBox("Gutter");
  auto* gutterColumn = new QVBoxLayout(gutter);
  chkGutterVisible = AddOption(gutterColumn, "&Visible", o.GutterVisible);
  chkLineNumbers = AddOption(gutterColumn, "Show &line numbers", o.ShowLineNumbers);
  connect(chkGutterVisible, &QCheckBox::toggled, chkLineNumbers, &QCheckBox::setEnabled);
  // The signal fires on changes alone, and the tick was set before the connection, so the starting
  // state is applied by hand. Disabling keeps the tick, and Options() still reports it.
  chkLineNumbers->setEnabled(o.GutterVisible);

  auto* text = new QGroupBox("Text");
  auto* form = new QFormLayout(text);
  cbFont = new QFontComboBox;
  cbFont->setCurrentFont(QFont(ToQ(o.FontName)));
  // Read back from the box rather than taken from the options, because the box may show another
  // family than the one asked for.
  FShownFamily = cbFont->currentFont().family();
  form->addRow("&Font:", cbFont);
  seFontSize = NumberBox(TLimits::MinFontSize, TLimits::MaxFontSize, o.FontSize);
  form->addRow("&Size:", seFontSize);
  seTabWidth = NumberBox(TLimits::MinTabWidth, TLimits::MaxTabWidth, o.TabWidth);
  form->addRow("&Tab width:", seTabWidth);
  seRightEdge = NumberBox(0, TLimits::MaxRightEdge, o.RightEdge);
  // The special text replaces the number at the minimum, so 0 is shown as "None" and still comes
  // back as 0.
  seRightEdge->setSpecialValueText("None");
  form->addRow("&Right edge:", seRightEdge);

  auto* caret = new QGroupBox("Caret");
  auto* caretForm = new QFormLayout(caret);
  cbInsertCaret = CaretBox("Vertical Line", o.InsertCaret);
  caretForm->addRow("&Insert caret:", cbInsertCaret);
  cbOverwriteCaret = CaretBox("Horizontal Line", o.OverwriteCaret);
  caretForm->addRow("&Overwrite caret:", cbOverwriteCaret);
  chkInsertMode = new QCheckBox("Insert &mode");
  chkInsertMode->setChecked(o.InsertMode);
  caretForm->addRow(chkInsertMode);

  auto* behaviour = new QGroupBox("Options");
  auto* options = new QVBoxLayout(behaviour);
  chkAutoIndent = AddOption(options, "&Auto indent", o.AutoIndent);
  chkTabsToSpaces = AddOption(options, "Tabs to s&paces", o.TabsToSpaces);
  chkSmartTabDelete = AddOption(options, "Smart tab &delete", o.SmartTabDelete);
  chkScrollPastEol = AddOption(options, "Scroll past end of li&ne", o.ScrollPastEol);
  chkScrollPastEof = AddOption(options, "Scroll past end of fil&e", o.ScrollPastEof);
  chkShowSpecialChars = AddOption(options, "Show spe&cial characters", o.ShowSpecialChars);
  chkWordWrap = AddOption(options, "&Word wrap", o.WordWrap);
  options->addStretch();

  auto* left = new QVBoxLayout;
  for (QWidget* group : {gutter, text, caret}) left->addWidget(group);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addWidget(behaviour);
  auto* buttons = new QDialogButtonBox;
  btnOK = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  btnCancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
  btnOK->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(buttons);
}

TEditorControlOptions TEditorOptionsDlg::Options() const {
  TEditorControlOptions o;
  const QString family = cbFont->currentFont().family();
  // If "Mono A" was stored and the box shows "Sans B" for it, an untouched box returns "Mono A",
  // while choosing "Serif C" returns "Serif C". Choosing the family that was already shown counts
  // as no change.
  o.FontName = family == FShownFamily ? FFontName : FromQ(family);
  o.FontSize = seFontSize->value();
  o.TabWidth = seTabWidth->value();
  o.RightEdge = seRightEdge->value();
  o.GutterVisible = chkGutterVisible->isChecked();
  o.ShowLineNumbers = chkLineNumbers->isChecked();
  o.InsertCaret = CaretOf(cbInsertCaret);
  o.OverwriteCaret = CaretOf(cbOverwriteCaret);
  o.InsertMode = chkInsertMode->isChecked();
  o.WordWrap = chkWordWrap->isChecked();
  o.AutoIndent = chkAutoIndent->isChecked();
  o.TabsToSpaces = chkTabsToSpaces->isChecked();
  o.SmartTabDelete = chkSmartTabDelete->isChecked();
  o.ScrollPastEol = chkScrollPastEol->isChecked();
  o.ScrollPastEof = chkScrollPastEof->isChecked();
  o.ShowSpecialChars = chkShowSpecialChars->isChecked();
  return o;
}

}  // namespace vel::ide
