/*
 * Builds the font dialog and keeps its boxes, preview and result in step. Choice reads the widgets
 * into a TFontChoice, and UpdatePreview draws from that same result, so the preview follows what a
 * caller would get. Font, colour and style changes go straight to UpdatePreview, while a size
 * passes through SizeEntered first. The event filter sends Enter in the size and character boxes
 * to their handlers. FLastValidSize holds the size to fall back on when the typed one cannot be
 * used.
 */
#include "designer/resources/FontSelector.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "designer/core/ColorPicker.h"
#include "ide/common/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

constexpr int32_t FontSizes[] = {8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32, 64, 72, 85, 100, 120};

bool ValidSize(int32_t size) {
  return size >= 3 && size <= 120;
}

QToolButton* StyleToggle(const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setCheckable(true);
  return button;
}

}  // namespace

TfrmFontSelector::TfrmFontSelector(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Select Font");
  cbFont = new QFontComboBox(this);
  cbSize = new QComboBox(this);
  cbSize->setEditable(true);
  // Typed sizes outside the list are accepted but not added to it.
  cbSize->setInsertPolicy(QComboBox::NoInsert);
  for (int32_t size : FontSizes) cbSize->addItem(QString::number(size));
  cpColor = new TColorPicker(this);
  seStartChar = new QSpinBox(this);
  seEndChar = new QSpinBox(this);
  for (QSpinBox* box : {seStartChar, seEndChar}) {
    box->setRange(0, 255);
    // While digits are being typed, value() stays at the last committed number, hence the
    // interpretText calls in the Enter handlers.
    box->setKeyboardTracking(false);
  }
  btnBold = StyleToggle("B", this);
  btnItalic = StyleToggle("I", this);
  btnUnderline = StyleToggle("U", this);
  btnStrikeOut = StyleToggle("S", this);
  lblPreview = new QLabel("Preview Text", this);
  lblPreview->setAlignment(Qt::AlignCenter);
  lblPreview->setMinimumSize(260, 90);
  lblPreview->setFrameShape(QFrame::StyledPanel);

  auto* styles = new QHBoxLayout;
  for (QToolButton* button : {btnBold, btnItalic, btnStrikeOut, btnUnderline}) styles->addWidget(button);
  styles->addWidget(cpColor);
  styles->addStretch();
  auto* form = new QFormLayout;
  form->addRow("Font:", cbFont);
  form->addRow("Size:", cbSize);
  form->addRow("Start Char:", seStartChar);
  form->addRow("End Char:", seEndChar);
  form->addRow("Style:", styles);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  btnOk = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(lblPreview);
  layout->addWidget(buttons);

  connect(cbFont, &QFontComboBox::currentFontChanged, this, [this] { UpdatePreview(); });
  // activated comes from the user's pick alone, so setting the index in Reset does not run
  // SizeEntered.
  connect(cbSize, &QComboBox::activated, this, [this] { SizeEntered(); });
  // Keys typed in an editable combo box go to its line edit, so the filter sits there.
  cbSize->lineEdit()->installEventFilter(this);
  seStartChar->installEventFilter(this);
  seEndChar->installEventFilter(this);
  cpColor->OnChange = [this] { UpdatePreview(); };
  for (QToolButton* button : {btnBold, btnItalic, btnUnderline, btnStrikeOut})
    connect(button, &QToolButton::toggled, this, [this] { UpdatePreview(); });
  // Must come last: it sets the boxes and draws the preview, which reads them all.
  Reset();
}

void TfrmFontSelector::SetOkCaption(const QString& caption) {
  btnOk->setText(caption);
}

QToolButton* TfrmFontSelector::StyleButton(TFontStyle style) const {
  switch (style) {
    case TFontStyle::fsBold:
      return btnBold;
    case TFontStyle::fsItalic:
      return btnItalic;
    case TFontStyle::fsUnderline:
      return btnUnderline;
    case TFontStyle::fsStrikeOut:
      return btnStrikeOut;
  }
  return btnBold;
}

void TfrmFontSelector::Reset() {
  cbFont->setCurrentFont(QFont("Tahoma"));
  cbSize->setCurrentIndex(0);
  FLastValidSize = FontSizes[0];
  seStartChar->setValue(32);
  seEndChar->setValue(127);
  cpColor->SetColor(FromQColor(palette().color(QPalette::WindowText)));
  for (QToolButton* button : {btnBold, btnItalic, btnUnderline, btnStrikeOut}) button->setChecked(false);
  cbFont->setFocus();
  // Needed although some setters signal: a value that did not change emits nothing, and setting
  // the size index triggers no preview.
  UpdatePreview();
}

TFontChoice TfrmFontSelector::Choice() const {
  // What the boxes show: the family the font box found for a font the system lacks, and a
  // valid size typed without Enter.
  TFontChoice choice;
  const QString shown = cbFont->currentText();
  choice.Name = (shown.isEmpty() ? cbFont->currentFont().family() : shown).toStdString();
  int32_t typed = 0;
  // Text that is no number or lies outside 3 to 120 is passed over: after a valid 12, a typed 200
  // still gives 12.
  choice.Size = TryStrToInt(Trim(cbSize->currentText().toStdString()), typed) && ValidSize(typed)
                    ? typed
                    : FLastValidSize;
  choice.Color = cpColor->Color();
  choice.StartChar = static_cast<uint8_t>(seStartChar->value());
  choice.EndChar = static_cast<uint8_t>(seEndChar->value());
  for (TFontStyle style :
       {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline, TFontStyle::fsStrikeOut})
    if (StyleButton(style)->isChecked()) choice.Style.Include(style);
  return choice;
}

// Text that is not a number brings a warning; a number out of range is dropped silently. Either
// way the box is rewritten from FLastValidSize, so 200 after a valid 12 turns back into 12.
void TfrmFontSelector::SizeEntered() {
  int32_t size = 0;
  if (!TryStrToInt(Trim(cbSize->currentText().toStdString()), size))
    ide::Dialogs().AskWarning("Font size must be numeric integer value.", "", "");
  else if (ValidSize(size))
    FLastValidSize = size;
  cbSize->setEditText(QString::number(FLastValidSize));
  UpdatePreview();
}

// When the two limits clash, the start just entered gives way, not the end: with end 127, a start
// of 130 becomes 126.
void TfrmFontSelector::StartCharEntered() {
  seStartChar->interpretText();
  if (seEndChar->value() <= seStartChar->value()) seStartChar->setValue(seEndChar->value() - 1);
}

// Here the end gives way: with start 65, an entered 60 becomes 66, while 65 is left as it is.
void TfrmFontSelector::EndCharEntered() {
  seEndChar->interpretText();
  if (seStartChar->value() > seEndChar->value()) seEndChar->setValue(seStartChar->value() + 1);
}

bool TfrmFontSelector::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == cbSize->lineEdit())
        SizeEntered();
      else if (watched == seStartChar)
        StartCharEntered();
      else if (watched == seEndChar)
        EndCharEntered();
      // Enter is consumed here; otherwise it would reach the dialog and press its default button.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmFontSelector::UpdatePreview() {
  const TFontChoice choice = Choice();
  QFont font(QString::fromStdString(choice.Name));
  // Qt needs a pixel size above 0, which holds because Choice yields 3 to 120.
  font.setPixelSize(choice.Size);
  font.setBold(choice.Style.Contains(TFontStyle::fsBold));
  font.setItalic(choice.Style.Contains(TFontStyle::fsItalic));
  font.setUnderline(choice.Style.Contains(TFontStyle::fsUnderline));
  font.setStrikeOut(choice.Style.Contains(TFontStyle::fsStrikeOut));
  lblPreview->setFont(font);
  QPalette colours = lblPreview->palette();
  colours.setColor(QPalette::WindowText, ToQColor(choice.Color));
  lblPreview->setPalette(colours);
}

}  // namespace vel::designer
