/*
 * Edits one row of characters in two linked forms: a single text with control names in angle
 * brackets, and one box per symbol. Either input updates the symbol list, from which the other
 * form, the hex preview and the resulting hex string are rebuilt. Two flags silence the change
 * signals while one side writes into the other, so that updates do not bounce back. The caller
 * sets the row text before Execute and reads the hex string after it returns true.
 */
#include "ide/tools/CharCellEditor.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <string>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/tools/CharTable.h"
#include "platform/Numbers.h"

namespace vel::ide {

namespace {

// A control name's code; -1 for any other text.
int SymbolNameCode(const QString& symbol) {
  // The empty text is answered here, so the name lookup is not called with it.
  return symbol.isEmpty() ? -1 : NameToCode(FromQ(symbol));
}

// The byte a symbol stands for: its control code or its one character's in the code page;
// characters the table does not hold stand for "?".
uint8_t SymbolByte(const QString& symbol) {
  // The symbol must not be empty, because the first character is taken without a check;
  // UpdateCellPreview tests for that. A control name wins over a character.
  if (const int code = SymbolNameCode(symbol); code >= 0) return static_cast<uint8_t>(code);
  const QList<uint> characters = symbol.toUcs4();
  return CodePageByte(static_cast<char32_t>(characters.front())).value_or('?');
}

}  // namespace

TfrmCharCellEditor::TfrmCharCellEditor(QWidget* parent) : QDialog(parent) {
  setObjectName("frmCharCellEditor");
  setWindowTitle("CharCellEditor");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  CreateControls();
}

TfrmCharCellEditor::~TfrmCharCellEditor() = default;

void TfrmCharCellEditor::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  // Ties the dialog to its layout's size, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* input = new QGroupBox("String Input: ", this);
  auto* inputLayout = new QHBoxLayout(input);
  StringInputEditBox = new QLineEdit(input);
  StringInputEditBox->setObjectName("StringInputEditBox");
  inputLayout->addWidget(StringInputEditBox);
  layout->addWidget(input);

  auto* preview = new QGroupBox("Row preview: ", this);
  auto* previewLayout = new QGridLayout(preview);
  auto* symbols = new QGroupBox("Symbol Input: ", this);
  auto* symbolsLayout = new QHBoxLayout(symbols);
  for (int i = 0; i < SymbolCount; ++i) {
    const QString number = QString::number(i);
    previewLayout->addWidget(new QLabel(QString("%1").arg(i, 2, 16, QChar('0')).toUpper(), preview), 0, i,
                             Qt::AlignCenter);
    QLineEdit*& cell = FCells[static_cast<std::size_t>(i)];
    cell = new QLineEdit(preview);
    cell->setObjectName("Cell" + number + "EditBox");
    cell->setEnabled(false);
    cell->setFixedWidth(34);
    cell->setAlignment(Qt::AlignCenter);
    previewLayout->addWidget(cell, 1, i);
    QLineEdit*& box = FSymbolBoxes[static_cast<std::size_t>(i)];
    box = new QLineEdit(symbols);
    box->setObjectName("Symbol" + number + "EditBox");
    // Three characters match the longest name ParseRowText accepts between the brackets.
    box->setMaxLength(3);
    box->setFixedWidth(34);
    box->setAlignment(Qt::AlignCenter);
    box->installEventFilter(this);
    symbolsLayout->addWidget(box);
    connect(box, &QLineEdit::textChanged, this, [this, i] { SymbolChanged(i); });
  }
  layout->addWidget(preview);
  layout->addWidget(symbols);

  auto* apply = new QGroupBox("Apply changes: ", this);
  auto* applyLayout = new QHBoxLayout(apply);
  auto* ok = new QPushButton("OK", apply);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", apply);
  cancel->setObjectName("CancelButton");
  applyLayout->addStretch();
  applyLayout->addWidget(ok);
  applyLayout->addWidget(cancel);
  layout->addWidget(apply);

  StringInputEditBox->installEventFilter(this);
  connect(StringInputEditBox, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (FStringEvents) ParseRowText(text);
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Splits the text into symbols, stopping when the row is full. "A<NUL>B" gives A, NUL and B: after
// the "<" the index is 2 and the ">" at 5 lies within 2 + 4. A bracketed text that is no known
// name is not special, and its "<" becomes a symbol of its own.
void TfrmCharCellEditor::ParseRowText(const QString& text) {
  for (QString& symbol : FSymbols) symbol.clear();
  ParseState = psExact;
  // One element per character, so that one outside the 16-bit range takes a single cell and the
  // index arithmetic below holds.
  std::u32string characters;
  for (const uint c : text.toUcs4()) characters += static_cast<char32_t>(c);
  const std::size_t size = characters.size();
  std::size_t taken = 0, i = 0;
  while (i < size && taken < SymbolCount) {
    QString symbol = QString::fromUcs4(&characters[i], 1);
    if (characters[i++] == '<') {
      // A name closed by ">" within the next four positions.
      const std::size_t close = characters.find(U'>', i);
      if (close != std::u32string::npos && close < i + 4) {
        const QString name = QString::fromUcs4(characters.data() + i, static_cast<qsizetype>(close - i));
        if (SymbolNameCode(name) >= 0) {
          symbol = name;
          i = close + 1;
        }
      }
    }
    FSymbols[taken++] = symbol;
  }
  // The state stays exact only if the row is full and no text is left over; an overlong text keeps
  // its first symbols and the rest is ignored.
  if (taken == SymbolCount && i < size) ParseState = psMore;
  if (taken < SymbolCount) ParseState = psLess;
  // Setting the boxes would otherwise call SymbolChanged, which rewrites the text the user is
  // still typing. The style is cleared because a box may still be red from an earlier invalid
  // entry.
  FSymbolEvents = false;
  for (std::size_t k = 0; k < SymbolCount; ++k) {
    FSymbolBoxes[k]->setText(FSymbols[k]);
    FSymbolBoxes[k]->setStyleSheet({});
  }
  FSymbolEvents = true;
  UpdateCellPreview();
}

void TfrmCharCellEditor::UpdateCellPreview() {
  RowHex.clear();
  for (std::size_t k = 0; k < SymbolCount; ++k) {
    const QString& symbol = FSymbols[k];
    // An empty symbol adds no digits, so the row's hex is two digits per filled symbol: A and B
    // alone give "4142".
    const QString hex = symbol.isEmpty() ? QString() : ToQ(IntToHex(SymbolByte(symbol), 2));
    FCells[k]->setText(hex);
    RowHex += hex;
  }
}

void TfrmCharCellEditor::BuildRowText() {
  QString text;
  for (const QString& symbol : FSymbols) text += SymbolNameCode(symbol) >= 0 ? "<" + symbol + ">" : symbol;
  // Without this the new text would be parsed again, overwriting the very box being edited.
  FStringEvents = false;
  StringInputEditBox->setText(text);
  FStringEvents = true;
}

// An entry must be a control name or exactly one character. Typing "NUL" passes through "N",
// accepted as a letter, then "NU", shown in red, and then the name. While a box is red, the symbol
// list, the text and the preview keep the last accepted value.
void TfrmCharCellEditor::SymbolChanged(int index) {
  if (!FSymbolEvents) return;
  QLineEdit* box = FSymbolBoxes[static_cast<std::size_t>(index)];
  const QString text = box->text();
  if (SymbolNameCode(text) < 0 && text.toUcs4().size() != 1) {
    box->setStyleSheet("QLineEdit { color: #FF0000; }");
    return;
  }
  box->setStyleSheet({});
  FSymbols[static_cast<std::size_t>(index)] = text;
  BuildRowText();
  UpdateCellPreview();
}

// Runs after the focus has moved on, and calls it back only when the box was left empty; other
// invalid texts stay marked in red.
void TfrmCharCellEditor::SymbolLeft(int index) {
  QLineEdit* box = FSymbolBoxes[static_cast<std::size_t>(index)];
  if (!box->text().isEmpty()) return;
  Dialogs().ShowError("Invalid input: Symbol #" + std::to_string(index) + ". Empty string.", "", "");
  box->setFocus();
}

bool TfrmCharCellEditor::Execute() {
  if (exec() == QDialog::Accepted) return true;
  // Cancelling empties the result, since the preview has been filling it during editing.
  RowHex.clear();
  return false;
}

void TfrmCharCellEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  StringInputEditBox->setText(RowText);
  // Called explicitly because setText emits no change signal when the text is the same as before,
  // as when the dialog is opened again with an equal row.
  ParseRowText(RowText);
  StringInputEditBox->setFocus();
}

bool TfrmCharCellEditor::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  // Delayed until the line edit has handled the press, which would otherwise place the cursor and
  // drop the selection.
  if (box != nullptr && event->type() == QEvent::MouseButtonPress)
    QTimer::singleShot(0, box, &QLineEdit::selectAll);
  // Switching windows or opening a popup does not count as leaving a box. The check is postponed
  // so that no error dialog opens in the middle of the focus change, and visibility is tested
  // again because the dialog may have been closed in between, for instance by Cancel.
  if (box != nullptr && event->type() == QEvent::FocusOut && isVisible()) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    for (int i = 0; i < SymbolCount; ++i)
      if (box == FSymbolBoxes[static_cast<std::size_t>(i)] && reason != Qt::ActiveWindowFocusReason &&
          reason != Qt::PopupFocusReason)
        QTimer::singleShot(0, this, [this, i] {
          if (isVisible()) SymbolLeft(i);
        });
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vel::ide
