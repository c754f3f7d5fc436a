// The options window's pages that edit files of their own: colour schemes, auto-correct,
// templates and external tools.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/projects/EditorOptionsDlg.h"
#include "ide/projects/Options.h"
#include "ide/projects/SchemePreview.h"
#include "ide/projects/ToolShortCuts.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// The dynamic property under which a colour button keeps its colour number; the style sheet is
// only its display.
constexpr const char* ColourProperty = "colour";
// Holds a comment, key words, a hexadecimal and a decimal number, an asm block and a string, so a
// change to those tokens has something to show on.
constexpr const char* PreviewText =
    "{ Syntax highlighting }\n"
    "program Preview;\n"
    "const Limit = $FF; // hexadecimal\n"
    "var Count: byte;\n"
    "begin\n"
    "  Count := 10 + Limit;\n"
    "  asm\n"
    "    NOP\n"
    "  end;\n"
    "  Msg := 'Text';\n"
    "end.\n";

// A button without the property would read as 0; AddColourButton avoids that by setting clNone at
// once.
int32_t ButtonColour(const QPushButton* button) {
  return button->property(ColourProperty).toInt();
}

// The number goes into the property even when it gives no valid colour. The button then loses its
// style sheet and looks plain, while ButtonColour still returns the exact number for saving.
void SetButtonColour(QPushButton* button, int32_t colour) {
  button->setProperty(ColourProperty, colour);
  const QColor c = ColourFromNumber(colour);
  button->setStyleSheet(c.isValid() ? QString("background-color: %1").arg(c.name()) : QString());
}

// The label and button are created without a parent; the grid already belongs to a group box,
// which becomes their parent when they are added.
QPushButton* AddColourButton(QGridLayout* grid, int row, const char* caption) {
  grid->addWidget(new QLabel(caption), row, 0);
  auto* button = new QPushButton;
  button->setFixedWidth(60);
  SetButtonColour(button, clNone);
  grid->addWidget(button, row, 1);
  return button;
}

// Cells cannot be edited in place, so the boxes under a list are the way to change its text. One
// whole row at a time is selected, which lets the handlers work with currentRow alone.
QTableWidget* TwoColumnList(const char* first, const char* second) {
  auto* table = new QTableWidget(0, 2);
  table->setHorizontalHeaderLabels({first, second});
  table->horizontalHeader()->setStretchLastSection(true);
  table->verticalHeader()->hide();
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return table;
}

// The item has no owner until the caller puts it in a table.
QTableWidgetItem* ColouredItem(const std::string& text, Qt::GlobalColor colour) {
  auto* item = new QTableWidgetItem(ToQ(text));
  item->setForeground(colour);
  return item;
}

}  // namespace

// Editor colours.

QWidget* TfrmOptions::CreateColorsPage() {
  // Reads the scheme names from FSettingsFolder, so the folder must be set before the pages are
  // built. The signals are connected after the lists are filled, so filling them runs no handler.
  auto* page = new QWidget;
  auto* layout = new QGridLayout(page);
  layout->addWidget(new QLabel("<b>Editor Colors</b>"), 0, 0, 1, 3);
  auto* schemeRow = new QHBoxLayout;
  cbColorScheme = new QComboBox;
  cbColorScheme->setEditable(true);
  cbColorScheme->setMinimumWidth(180);
  auto* newScheme = new QPushButton("New Scheme");
  auto* deleteScheme = new QPushButton("Delete");
  schemeRow->addWidget(new QLabel("Color Scheme:"));
  schemeRow->addWidget(cbColorScheme);
  schemeRow->addWidget(newScheme);
  schemeRow->addWidget(deleteScheme);
  schemeRow->addStretch();
  layout->addLayout(schemeRow, 1, 0, 1, 3);
  lbTokens = new QListWidget;
  layout->addWidget(lbTokens, 2, 0, 2, 1);

  auto* token = new QGroupBox("Token");
  auto* tokenGrid = new QGridLayout(token);
  btnForeground = AddColourButton(tokenGrid, 0, "Foreground:");
  btnBackground = AddColourButton(tokenGrid, 1, "Background:");
  CheckBoxBold = new QCheckBox("Bold");
  CheckBoxItalic = new QCheckBox("Italic");
  CheckBoxUnderline = new QCheckBox("Underline");
  CheckBoxStrikeOut = new QCheckBox("Strikeout");
  int row = 2;
  // The colour buttons take rows 0 and 1, so the four boxes land in rows 2 to 5, each across both
  // columns.
  for (QCheckBox* box : {CheckBoxBold, CheckBoxItalic, CheckBoxUnderline, CheckBoxStrikeOut})
    tokenGrid->addWidget(box, row++, 0, 1, 2);
  layout->addWidget(token, 2, 1);

  auto* editor = new QGroupBox("Editor");
  auto* editorGrid = new QGridLayout(editor);
  btnActiveLine = AddColourButton(editorGrid, 0, "Active Line Color");
  CheckBox9 = new QCheckBox("Show Active Line");
  CheckBox9->setChecked(true);
  editorGrid->addWidget(CheckBox9, 1, 0, 1, 2);
  editorGrid->addWidget(new QLabel("<i>Gutter Colors</i>"), 2, 0, 1, 2);
  btnGutterFrom = AddColourButton(editorGrid, 3, "Gradient From:");
  btnGutterTo = AddColourButton(editorGrid, 4, "Gradient To:");
  btnGutterFont = AddColourButton(editorGrid, 5, "Font:");
  layout->addWidget(editor, 2, 2);

  SynEdit1 = new QPlainTextEdit;
  SynEdit1->setPlainText(PreviewText);
  SynEdit1->setReadOnly(true);
  // Its tokenizer holds the attributes being edited; FillTokens below reads it, so the highlighter
  // has to exist first.
  FHighlighter = new TSchemeHighlighter(SynEdit1->document());
  layout->addWidget(SynEdit1, 3, 1, 1, 2);
  layout->setRowStretch(3, 1);

  for (const std::string& name : TColorSchemeFile::SchemeNames(FSettingsFolder))
    cbColorScheme->addItem(ToQ(name));
  FillTokens();
  // activated reports only the user's choice. SelectScheme calls setCurrentIndex itself, and with
  // currentIndexChanged that would lead straight back into it.
  connect(cbColorScheme, &QComboBox::activated, this,
          [this](int index) { SelectScheme(FromQ(cbColorScheme->itemText(index))); });
  connect(newScheme, &QPushButton::clicked, this, &TfrmOptions::NewScheme);
  connect(deleteScheme, &QPushButton::clicked, this, &TfrmOptions::DeleteScheme);
  connect(lbTokens, &QListWidget::currentRowChanged, this, &TfrmOptions::TokenSelected);
  for (QCheckBox* box : {CheckBoxBold, CheckBoxItalic, CheckBoxUnderline, CheckBoxStrikeOut})
    connect(box, &QCheckBox::toggled, this, &TfrmOptions::TokenChanged);
  // All six buttons share one handler, which tells token colours from editor colours by the
  // button's address.
  for (QPushButton* button :
       {btnForeground, btnBackground, btnActiveLine, btnGutterFrom, btnGutterTo, btnGutterFont})
    connect(button, &QPushButton::clicked, this, [this, button] { PickColour(button); });
  // Not guarded by FLoading: LoadScheme sets the box from the same field, so the handler only
  // writes the value back and repaints.
  connect(CheckBox9, &QCheckBox::toggled, this, [this](bool on) {
    FColours.ActiveLineVisible = on;
    ApplyPreviewColours();
  });
  return page;
}

// Taken from the list, not the folder. A name that is only typed in the edit field is missing
// until SaveScheme adds it.
std::vector<std::string> TfrmOptions::SchemeNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < cbColorScheme->count(); ++i) names.push_back(FromQ(cbColorScheme->itemText(i)));
  return names;
}

void TfrmOptions::SelectScheme(const std::string& name) {
  // MatchFixedString ignores case, so "zedar" finds an entry "Zedar".
  const int index = cbColorScheme->findText(ToQ(name), Qt::MatchFixedString);
  if (index >= 0) cbColorScheme->setCurrentIndex(index);
  // Must follow setCurrentIndex, which puts the entry's own text in the field. It also shows a
  // name that the list does not contain.
  cbColorScheme->setEditText(ToQ(name));
  // LoadScheme takes the name from this field, so it is set first.
  FSchemeName = name;
  LoadScheme();
  SetModified();
}

// A missing file leaves the preview as it was.
void TfrmOptions::LoadScheme() {
  // The name becomes part of a file name, so it is checked before a file is looked for.
  if (!TColorSchemeFile::IsValidName(FSchemeName)) return;
  // Read fills the tokenizer's attributes and FColours; the controls below are then set from those
  // two.
  if (!TColorSchemeFile(FSettingsFolder, FSchemeName).Read(FHighlighter->Tokenizer(), FColours)) return;
  // The boxes and buttons are now set from the values just read. Without the count their signals
  // would mark the window modified and let TokenChanged write half-filled boxes back into the
  // scheme.
  ++FLoading;
  FillTokens();
  CheckBox9->setChecked(FColours.ActiveLineVisible);
  SetButtonColour(btnActiveLine, FColours.ActiveLineColor);
  SetButtonColour(btnGutterFrom, FColours.GutterFromColor);
  SetButtonColour(btnGutterTo, FColours.GutterToColor);
  SetButtonColour(btnGutterFont, FColours.GutterFontColor);
  lbTokens->setCurrentRow(0);
  // Called directly because currentRowChanged comes only when the row really changes; if row 0 is
  // already current, the boxes would keep the old scheme's values.
  TokenSelected();
  ApplyPreviewColours();
  --FLoading;
}

// Row i stands for attribute i, and TokenSelected and TokenChanged use the row as the attribute
// index, so the list must not be sorted or filtered.
void TfrmOptions::FillTokens() {
  lbTokens->clear();
  const TSynPasSyn& tokenizer = FHighlighter->Tokenizer();
  for (int i = 0; i < tokenizer.AttrCount(); ++i) lbTokens->addItem(ToQ(tokenizer.Attribute(i).Name()));
}

void TfrmOptions::TokenSelected() {
  const int row = lbTokens->currentRow();
  // There is no current row while the list is being cleared and refilled.
  if (row < 0) return;
  const TSynHighlighterAttributes& attribute = FHighlighter->Tokenizer().Attribute(row);
  // Each setChecked can emit toggled. Moving from an italic token to a bold one, ticking Bold
  // would otherwise call TokenChanged while Italic is still ticked, and the new token would be
  // stored as bold and italic. The count nests, so a call from LoadScheme leaves that method's
  // guard in place.
  ++FLoading;
  SetButtonColour(btnForeground, attribute.Foreground());
  SetButtonColour(btnBackground, attribute.Background());
  CheckBoxBold->setChecked(attribute.Style().Contains(TFontStyle::fsBold));
  CheckBoxItalic->setChecked(attribute.Style().Contains(TFontStyle::fsItalic));
  CheckBoxUnderline->setChecked(attribute.Style().Contains(TFontStyle::fsUnderline));
  CheckBoxStrikeOut->setChecked(attribute.Style().Contains(TFontStyle::fsStrikeOut));
  --FLoading;
}

// Writes the boxes and both colour buttons into the selected token. The modified mark is left to
// the signals joined in ConnectModified and to PickColour.
void TfrmOptions::TokenChanged() {
  const int row = lbTokens->currentRow();
  if (FLoading > 0 || row < 0) return;
  TSynHighlighterAttributes& attribute = FHighlighter->Tokenizer().Attribute(row);
  // The style is built from empty, so an unticked box removes its style: with Bold and Underline
  // ticked the result is exactly those two.
  TFontStyles style;
  if (CheckBoxBold->isChecked()) style.Include(TFontStyle::fsBold);
  if (CheckBoxItalic->isChecked()) style.Include(TFontStyle::fsItalic);
  if (CheckBoxUnderline->isChecked()) style.Include(TFontStyle::fsUnderline);
  if (CheckBoxStrikeOut->isChecked()) style.Include(TFontStyle::fsStrikeOut);
  attribute.SetStyle(style);
  attribute.SetForeground(ButtonColour(btnForeground));
  attribute.SetBackground(ButtonColour(btnBackground));
}

void TfrmOptions::PickColour(QPushButton* button) {
  const QColor chosen = QColorDialog::getColor(ColourFromNumber(ButtonColour(button)), this);
  // The colour dialog returns an invalid colour when it is cancelled.
  if (!chosen.isValid()) return;
  SetButtonColour(button, NumberFromColour(chosen));
  if (button == btnForeground || button == btnBackground) {
    TokenChanged();
  } else {
    // All four buttons are copied whichever was clicked; the other three hold the numbers they
    // were loaded with, so their fields do not change.
    FColours.ActiveLineColor = ButtonColour(btnActiveLine);
    FColours.GutterFromColor = ButtonColour(btnGutterFrom);
    FColours.GutterToColor = ButtonColour(btnGutterTo);
    FColours.GutterFontColor = ButtonColour(btnGutterFont);
    ApplyPreviewColours();
  }
  // Needed here because ConnectModified joins only checkable buttons, and the colour buttons are
  // not checkable.
  SetModified();
}

// The preview's page takes the background of the space token and, on the line of the caret,
// the active-line colour.
void TfrmOptions::ApplyPreviewColours() {
  QPalette palette = SynEdit1->palette();
  if (const QColor background = ColourFromNumber(FHighlighter->Tokenizer().SpaceAttri.Background());
      background.isValid())
    palette.setColor(QPalette::Base, background);
  if (const QColor text = ColourFromNumber(FHighlighter->Tokenizer().IdentifierAttri.Foreground());
      text.isValid())
    palette.setColor(QPalette::Text, text);
  SynEdit1->setPalette(palette);
  // setExtraSelections replaces the whole set, so the empty list removes the highlighted line when
  // the active line is switched off.
  QList<QTextEdit::ExtraSelection> lines;
  if (FColours.ActiveLineVisible) {
    QTextEdit::ExtraSelection line;
    line.format.setBackground(ColourFromNumber(FColours.ActiveLineColor));
    // Paints across the full width of the view; the cursor has no selected text, so its background
    // would otherwise not show as a line.
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    line.cursor = SynEdit1->textCursor();
    lines.append(line);
  }
  SynEdit1->setExtraSelections(lines);
}

// The dialog works on a copy: Cancel leaves the sample editor as it was.
void TfrmOptions::OpenEditorOptions() {
  TEditorOptionsDlg dialog(FEditorOptions, this);
  if (dialog.exec() != QDialog::Accepted) return;
  FEditorOptions = dialog.Options();
  ShowEditorOptions();
  // The mark makes OK save and return mrOk; the options themselves reach settings.ini through
  // SavePlacement when the window closes.
  SetModified();
}

// FEditorOptions is not watched, so this must be called after each change to it: the constructor
// does so after RestorePlacement, and OpenEditorOptions after the dialog.
void TfrmOptions::ShowEditorOptions() {
  const QFont font(ToQ(FEditorOptions.FontName), FEditorOptions.FontSize);
  SynEdit1->setFont(font);
  // The tab stop is a distance in pixels, not a number of characters: a space 8 wide with a
  // TabWidth of 4 gives 32. It has to be worked out from the same font that is set above.
  SynEdit1->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(' ') * FEditorOptions.TabWidth);
  SynEdit1->setLineWrapMode(FEditorOptions.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// The name must stay a file of the settings folder.
bool TfrmOptions::SaveScheme() {
  // The text of the edit field decides the name, not FSchemeName, so typing a new name saves the
  // present colours as another scheme and leaves the old file alone.
  const std::string name = Trim(FromQ(cbColorScheme->currentText()));
  if (!TColorSchemeFile::IsValidName(name)) {
    Dialogs().ShowError("Invalid scheme name", "The scheme name \"" + name + "\" is not valid.",
                        "A scheme name cannot be empty or hold \"/\" or \"..\".");
    return false;
  }
  // If writing fails, the list and FSchemeName keep their former state.
  if (!TColorSchemeFile(FSettingsFolder, name).Write(FHighlighter->Tokenizer(), FColours)) return false;
  // The comparison ignores case, so saving "zedar" beside "Zedar" adds no second entry.
  if (cbColorScheme->findText(ToQ(name), Qt::MatchFixedString) < 0) cbColorScheme->addItem(ToQ(name));
  FSchemeName = name;
  return true;
}

// Only proposes a free name in the edit field. No file is written until SaveScheme stores the
// present colours under it, and the name can still be changed before that.
void TfrmOptions::NewScheme() {
  const std::string name = TColorSchemeFile::NewSchemeName(SchemeNames());
  // An empty name means that no free one was left.
  if (name.empty()) {
    Dialogs().ShowError("Too many schemes", "Too many schemes",
                        "Maximum number of color schemes is limited to 100.");
    return;
  }
  cbColorScheme->setEditText(ToQ(name));
  cbColorScheme->setFocus();
}

void TfrmOptions::DeleteScheme() {
  const std::string name = FromQ(cbColorScheme->currentText());
  // System schemes are refused before anything else, so the question and the deletion below are
  // never reached for them.
  if (TColorSchemeFile::IsSystemScheme(name)) {
    Dialogs().ShowError(
        "Attempt to erase system section", "System section cannot be erased",
        "\"Duskfall\" and \"Zedar\" are system sections which are required for proper functioning.");
    return;
  }
  if (!TColorSchemeFile::IsValidName(name)) {
    Dialogs().ShowError("Invalid scheme name", "The scheme name \"" + name + "\" is not valid.",
                        "A scheme name cannot be empty or hold \"/\" or \"..\".");
    return;
  }
  const std::string quoted = "\"" + name + "\"";
  if (Dialogs().AskAddRemove(
          "Delete " + quoted + "?", "Do you want to delete " + quoted + "?",
          "You are trying to delete existing color scheme. If you choose \"Yes\", the scheme will "
          "be permanently deleted. Choose \"No\" to keep the scheme.") != mrYes)
    return;
  const TColorSchemeFile file(FSettingsFolder, name);
  // A scheme without a file, listed but not on disk, counts as deleted and only leaves the list.
  // If the file exists and cannot be deleted, the entry stays, so the list still matches the
  // folder.
  if (file.Exists() && !DeleteFile(ResolvePathCase(file.FileName()))) return;
  if (const int index = cbColorScheme->currentIndex(); index >= 0) cbColorScheme->removeItem(index);
  // Moves on to the first remaining scheme so that its colours replace the deleted one's.
  if (cbColorScheme->count() > 0) SelectScheme(FromQ(cbColorScheme->itemText(0)));
  SetModified();
}

// Auto correct.

QWidget* TfrmOptions::CreateAutoCorrectPage() {
  // The check boxes get their defaults before the signals are connected; ApplySettings later sets
  // the stored values and the enabled state.
  auto* page = new QWidget;
  auto* layout = new QGridLayout(page);
  layout->addWidget(new QLabel("<b>Auto Correct</b>"), 0, 0, 1, 3);
  CheckBox5 = new QCheckBox("&Enable Auto Correct");
  CheckBox5->setChecked(true);
  layout->addWidget(CheckBox5, 1, 0, 1, 3);
  sgAutoCorrect = TwoColumnList("Original", "Replacement");
  layout->addWidget(sgAutoCorrect, 2, 0, 1, 3);
  layout->addWidget(new QLabel("Original:"), 3, 0);
  edOriginal = new QLineEdit;
  layout->addWidget(edOriginal, 3, 1);
  layout->addWidget(new QLabel("Replacement:"), 4, 0);
  edReplacement = new QLineEdit;
  layout->addWidget(edReplacement, 4, 1);
  btnAddCorrection = new QPushButton("Add");
  btnRemoveCorrection = new QPushButton("Remove");
  layout->addWidget(btnAddCorrection, 3, 2);
  layout->addWidget(btnRemoveCorrection, 4, 2);
  gbAdvanced = new QGroupBox("Advanced");
  auto* advanced = new QVBoxLayout(gbAdvanced);
  JvXPCheckbox1 = new QCheckBox("Correct Case to Match Declaration");
  JvXPCheckbox1->setChecked(true);
  AdvOfficeCheckBox1 = new QCheckBox("Show Notification");
  AdvOfficeCheckBox1->setChecked(true);
  advanced->addWidget(JvXPCheckbox1);
  advanced->addWidget(AdvOfficeCheckBox1);
  layout->addWidget(gbAdvanced, 5, 0, 1, 3);
  layout->setRowStretch(2, 1);
  connect(CheckBox5, &QCheckBox::toggled, this, &TfrmOptions::EnableAutoCorrect);
  connect(btnAddCorrection, &QPushButton::clicked, this, &TfrmOptions::AddCorrection);
  connect(btnRemoveCorrection, &QPushButton::clicked, this, &TfrmOptions::RemoveCorrection);
  connect(sgAutoCorrect, &QTableWidget::currentCellChanged, this, &TfrmOptions::CorrectionSelected);
  // textEdited reports typing only, not setText. With textChanged, choosing another row would set
  // the Original box first, and CorrectionEdited would then write the previous row's replacement
  // into the newly chosen row.
  connect(edOriginal, &QLineEdit::textEdited, this, &TfrmOptions::CorrectionEdited);
  connect(edReplacement, &QLineEdit::textEdited, this, &TfrmOptions::CorrectionEdited);
  return page;
}

// CheckBox5 is not in the list, since it has to stay usable to switch the feature on again.
void TfrmOptions::EnableAutoCorrect(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{btnAddCorrection, btnRemoveCorrection, sgAutoCorrect,
                                                    edOriginal, edReplacement, gbAdvanced})
    w->setEnabled(enabled);
  QPalette palette = sgAutoCorrect->palette();
  palette.setColor(QPalette::Base, enabled ? Qt::white : QColor(0xC0, 0xC0, 0xC0));
  sgAutoCorrect->setPalette(palette);
}

// Relies on both cells of each row holding an item, because item returns null for a cell that was
// never set; AppendCorrection always sets both.
std::vector<TAutoCorrectPair> TfrmOptions::Corrections() const {
  std::vector<TAutoCorrectPair> pairs;
  for (int row = 0; row < sgAutoCorrect->rowCount(); ++row)
    pairs.push_back({FromQ(sgAutoCorrect->item(row, 0)->text()), FromQ(sgAutoCorrect->item(row, 1)->text())});
  return pairs;
}

void TfrmOptions::AppendCorrection(const TAutoCorrectPair& pair) {
  // The count before the insertion is the index of the new last row: with 3 rows the pair goes
  // into row 3.
  const int row = sgAutoCorrect->rowCount();
  sgAutoCorrect->insertRow(row);
  sgAutoCorrect->setItem(row, 0, ColouredItem(pair.Original, Qt::red));
  sgAutoCorrect->setItem(row, 1, ColouredItem(pair.Correction, Qt::blue));
}

void TfrmOptions::AddCorrection() {
  // An empty Original box adds a placeholder pair, to be selected and edited afterwards. Nothing
  // looks for duplicates, so the same original can be listed twice.
  if (edOriginal->text().isEmpty())
    AppendCorrection({"Original", "Replacement"});
  else
    AppendCorrection({FromQ(edOriginal->text()), FromQ(edReplacement->text())});
  CorrectionSelected();
  SetModified();
}

void TfrmOptions::RemoveCorrection() {
  // Without a current row nothing is removed and the window is not marked modified.
  if (const int row = sgAutoCorrect->currentRow(); row >= 0) {
    sgAutoCorrect->removeRow(row);
    SetModified();
  }
}

void TfrmOptions::CorrectionSelected() {
  const int row = sgAutoCorrect->currentRow();
  // The table reports row -1 when its current row disappears, as when LoadSettings empties it; the
  // boxes then keep their text.
  if (row < 0) return;
  edOriginal->setText(sgAutoCorrect->item(row, 0)->text());
  edReplacement->setText(sgAutoCorrect->item(row, 1)->text());
}

void TfrmOptions::CorrectionEdited() {
  const int row = sgAutoCorrect->currentRow();
  // Without a current row the typed text stays in the boxes, where AddCorrection picks it up.
  if (row < 0) return;
  sgAutoCorrect->item(row, 0)->setText(edOriginal->text());
  sgAutoCorrect->item(row, 1)->setText(edReplacement->text());
  SetModified();
}

// Templates.

QWidget* TfrmOptions::CreateAutoCompletePage() {
  // The page's three editors work on one template: the keyword and description live in the table's
  // cells, the body in FTemplateTexts at the same row index.
  auto* page = new QWidget;
  auto* layout = new QGridLayout(page);
  layout->addWidget(new QLabel("<b>Auto Complete (CTRL + J)</b>"), 0, 0, 1, 3);
  sgTemplates = TwoColumnList("Key word", "Description");
  layout->addWidget(sgTemplates, 1, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  btnAddTemplate = new QPushButton("Add");
  btnRemoveTemplate = new QPushButton("Remove");
  buttons->addWidget(btnAddTemplate);
  buttons->addWidget(btnRemoveTemplate);
  buttons->addStretch();
  layout->addLayout(buttons, 1, 2);
  layout->addWidget(new QLabel("Key word:"), 2, 0);
  edKeyword = new QLineEdit;
  layout->addWidget(edKeyword, 2, 1);
  layout->addWidget(new QLabel("Description:"), 3, 0);
  edDescription = new QLineEdit;
  layout->addWidget(edDescription, 3, 1);
  SynEdit2 = new QPlainTextEdit;
  SynEdit2->setFont(QFont("Courier New", 10));
  FTemplateHighlighter = new TSchemeHighlighter(SynEdit2->document());
  layout->addWidget(SynEdit2, 4, 0, 1, 3);
  layout->setRowStretch(1, 1);
  layout->setRowStretch(4, 1);
  connect(btnAddTemplate, &QPushButton::clicked, this, &TfrmOptions::AddTemplate);
  connect(btnRemoveTemplate, &QPushButton::clicked, this, &TfrmOptions::RemoveTemplate);
  connect(sgTemplates, &QTableWidget::currentCellChanged, this, &TfrmOptions::TemplateSelected);
  connect(edKeyword, &QLineEdit::textEdited, this,
          [this](const QString& text) { TemplateHeaderEdited(0, text); });
  connect(edDescription, &QLineEdit::textEdited, this,
          [this](const QString& text) { TemplateHeaderEdited(1, text); });
  // QPlainTextEdit has no signal for typing alone, so this one also fires on setPlainText;
  // TemplateTextEdited tells the two apart by FLoading.
  connect(SynEdit2, &QPlainTextEdit::textChanged, this, &TfrmOptions::TemplateTextEdited);
  // The filter sees the table's keys before the table does, which is how eventFilter can take
  // Insert and Delete.
  sgTemplates->installEventFilter(this);
  return page;
}

// Insert and Delete in the template list add and remove.
bool TfrmOptions::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sgTemplates && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Insert) AddTemplate();
    if (key == Qt::Key_Delete) RemoveTemplate();
    // Returning true keeps the table from handling the key as well.
    if (key == Qt::Key_Insert || key == Qt::Key_Delete) return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Replaces the table and FTemplateTexts together. Row and text positions must agree, because every
// other template method uses one index for both.
void TfrmOptions::FillTemplates(const std::vector<TCodeTemplate>& templates) {
  ++FLoading;
  sgTemplates->setRowCount(0);
  FTemplateTexts.clear();
  for (const TCodeTemplate& t : templates) {
    const int row = sgTemplates->rowCount();
    sgTemplates->insertRow(row);
    sgTemplates->setItem(row, 0, new QTableWidgetItem(ToQ(t.Keyword)));
    sgTemplates->setItem(row, 1, new QTableWidgetItem(ToQ(t.Description)));
    FTemplateTexts.push_back(t.Text);
  }
  --FLoading;
}

// Needs one entry in FTemplateTexts for each row and an item in both cells; FillTemplates and
// AddTemplate provide them.
std::vector<TCodeTemplate> TfrmOptions::Templates() const {
  std::vector<TCodeTemplate> templates;
  for (int row = 0; row < sgTemplates->rowCount(); ++row)
    templates.push_back({FromQ(sgTemplates->item(row, 0)->text()), FromQ(sgTemplates->item(row, 1)->text()),
                         FTemplateTexts[static_cast<std::size_t>(row)]});
  return templates;
}

// The current row, else the first, else -1. With three templates and none chosen, typing a keyword
// changes row 0; with an empty list it changes nothing.
int TfrmOptions::FocusedTemplate() const {
  const int row = sgTemplates->currentRow();
  return row >= 0 ? row : (sgTemplates->rowCount() > 0 ? 0 : -1);
}

void TfrmOptions::TemplateSelected() {
  const int row = sgTemplates->currentRow();
  if (row < 0) return;
  // setPlainText below emits textChanged; without the count, merely choosing a template would
  // store its text again and mark the window modified.
  ++FLoading;
  edKeyword->setText(sgTemplates->item(row, 0)->text());
  edDescription->setText(sgTemplates->item(row, 1)->text());
  // Templates are kept with "\r\n" line ends while the editor works with "\n"; TemplateTextEdited
  // converts back.
  SynEdit2->setPlainText(ToQ(StringReplaceAll(FTemplateTexts[static_cast<std::size_t>(row)], "\r\n", "\n")));
  --FLoading;
}

// Column 0 is the keyword and column 1 the description; the cell itself is the only store for
// either.
void TfrmOptions::TemplateHeaderEdited(int column, const QString& text) {
  const int row = FocusedTemplate();
  if (row < 0) return;
  sgTemplates->item(row, column)->setText(text);
  SetModified();
}

void TfrmOptions::TemplateTextEdited() {
  // Uses the current row and not FocusedTemplate, so with none chosen the typed body is not stored
  // under the first template.
  const int row = sgTemplates->currentRow();
  if (FLoading > 0 || row < 0) return;
  // toPlainText separates lines with "\n", so "a\nb" becomes "a\r\nb" before StoredText gets it.
  FTemplateTexts[static_cast<std::size_t>(row)] =
      TAutoCompleteFile::StoredText(StringReplaceAll(FromQ(SynEdit2->toPlainText()), "\n", "\r\n"));
  SetModified();
}

void TfrmOptions::AddTemplate() {
  btnAddTemplate->setEnabled(false);
  sgTemplates->clearSelection();
  // Drops the current cell, so that no earlier template is the current one while the new row is
  // being built.
  sgTemplates->setCurrentCell(-1, -1);
  const int row = sgTemplates->rowCount();
  sgTemplates->insertRow(row);
  // Both items and the text must exist before the new row becomes current: that change calls
  // TemplateSelected, which reads the two cells and FTemplateTexts at this index.
  sgTemplates->setItem(row, 0, new QTableWidgetItem);
  sgTemplates->setItem(row, 1, new QTableWidgetItem);
  FTemplateTexts.push_back("{put your code here|}");
  // The new template is the one the boxes below edit, not the first one.
  sgTemplates->setCurrentCell(row, 0);
  SetModified();
  btnAddTemplate->setEnabled(true);
}

void TfrmOptions::RemoveTemplate() {
  const int row = sgTemplates->currentRow();
  if (row < 0) return;
  // Disabled while the question is open and enabled again below, whatever the answer.
  btnRemoveTemplate->setEnabled(false);
  if (Dialogs().AskAddRemove(
          "Delete selected item?", "Do you want to delete the selected item?",
          "You are trying to delete auto complete item. If you choose \"Yes\", the item will be "
          "permanently deleted. Choose \"No\" to leave the item intact.") == mrYes) {
    sgTemplates->removeRow(row);
    // The text must go along with its row. If row 1 of three were removed alone, the last template
    // would move to row 1 and be saved with the removed template's body.
    FTemplateTexts.erase(FTemplateTexts.begin() + row);
    SetModified();
  }
  btnRemoveTemplate->setEnabled(true);
}

// Tools.

QWidget* TfrmOptions::CreateToolsPage() {
  // Fills both lists before connecting their signals, so building the page does not call
  // ToolEdited, which needs FTools and the navigation items.
  auto* page = new QWidget;
  auto* layout = new QGridLayout(page);
  layout->addWidget(new QLabel("<b>Tools</b>"), 0, 0, 1, 3);
  edToolName = new QLineEdit;
  edToolFile = new QLineEdit;
  edToolParameters = new QLineEdit;
  ComboBox1 = new QComboBox;
  // List position i is ToolShortCuts()[i]; SelectTool and ToolEdited convert between the two by
  // index, so entries must not be sorted or left out.
  for (const uint16_t shortCut : ToolShortCuts()) ComboBox1->addItem(ShortCutText(shortCut));
  ComboBox2 = new QComboBox;
  for (const TToolMacro& m : ToolMacros) ComboBox2->addItem(ToQ(m.Macro));
  auto* insert = new QPushButton("Insert");
  auto* clear = new QPushButton("Clear all fields");
  layout->addWidget(new QLabel("Tool Name:"), 1, 0);
  layout->addWidget(edToolName, 1, 1, 1, 2);
  layout->addWidget(new QLabel("File Name:"), 2, 0);
  layout->addWidget(edToolFile, 2, 1, 1, 2);
  layout->addWidget(new QLabel("Parameters:"), 3, 0);
  layout->addWidget(edToolParameters, 3, 1, 1, 2);
  layout->addWidget(new QLabel("Macro:"), 4, 0);
  layout->addWidget(ComboBox2, 4, 1);
  layout->addWidget(insert, 4, 2);
  layout->addWidget(new QLabel("Shortcut:"), 5, 0);
  layout->addWidget(ComboBox1, 5, 1);
  layout->addWidget(clear, 6, 2);
  layout->setRowStretch(7, 1);
  // textChanged rather than textEdited, because Insert and Clear change the boxes from code and
  // those changes must be stored too. SelectTool holds FLoading up while it fills the boxes.
  for (QLineEdit* edit : {edToolName, edToolFile, edToolParameters})
    connect(edit, &QLineEdit::textChanged, this, &TfrmOptions::ToolEdited);
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TfrmOptions::ToolEdited);
  connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The index is -1 when nothing is chosen, which must not be used to index ToolMacros.
    if (index >= 0) ComboBox2->setToolTip(ToQ(ToolMacros[static_cast<std::size_t>(index)].Description));
  });
  // The first entry became current while the list was filled, before the connection existed, so
  // its hint is set by hand.
  ComboBox2->setToolTip(ToQ(ToolMacros[0].Description));
  connect(insert, &QPushButton::clicked, this, [this] {
    // The macro is added at the end after a space, wherever the cursor stands; setText then makes
    // ToolEdited store the result.
    edToolParameters->setText(edToolParameters->text() + " " + ComboBox2->currentText());
    edToolParameters->setFocus();
  });
  connect(clear, &QPushButton::clicked, this, [this] {
    for (QLineEdit* edit : {edToolName, edToolFile, edToolParameters}) edit->clear();
    // No choice in the shortcut list is stored by ToolEdited as shortcut 0.
    ComboBox1->setCurrentIndex(-1);
  });
  return page;
}

// Replaces all of FTools with the file's contents, so unsaved tool edits are dropped. The
// navigation items must exist by now, because captions and icons are set on them.
void TfrmOptions::LoadTools() {
  FTools = TToolsFile(FSettingsFolder + TToolsFile::Name).Read();
  ++FLoading;
  QFileIconProvider icons;
  for (int t = 0; t < ToolCount; ++t) {
    const TTool& tool = FTools[static_cast<std::size_t>(t)];
    FToolItems[static_cast<std::size_t>(t)]->setText(0, ToQ(ToolCaption(tool, t)));
    FToolItems[static_cast<std::size_t>(t)]->setIcon(
        0, tool.FileName.empty() ? QIcon() : icons.icon(QFileInfo(ToQ(tool.FileName))));
  }
  --FLoading;
  // Refreshes the boxes for the tool that was being shown, since its data may just have changed.
  SelectTool(FCurrentTool);
}

void TfrmOptions::SelectTool(int index) {
  if (index < 0 || index >= ToolCount) return;
  FCurrentTool = index;
  const TTool& tool = FTools[static_cast<std::size_t>(index)];
  // FCurrentTool already names the new tool while the boxes still show the old one. Going from
  // tool 0 to tool 1, the first setText would otherwise call ToolEdited and copy tool 0's file
  // name and parameters into tool 1.
  ++FLoading;
  edToolName->setText(FToolItems[static_cast<std::size_t>(index)]->text(0));
  edToolFile->setText(ToQ(tool.FileName));
  edToolParameters->setText(ToQ(tool.Parameters));
  const auto& keys = ToolShortCuts();
  const auto found = std::find(keys.begin(), keys.end(), tool.ShortCut);
  // A shortcut that is not in the list shows as no choice.
  ComboBox1->setCurrentIndex(found == keys.end() ? -1 : static_cast<int>(found - keys.begin()));
  --FLoading;
}

// Copies all the boxes into the current tool on each change, so FTools follows the typing and
// SaveSettings can write it without reading the controls.
void TfrmOptions::ToolEdited() {
  if (FLoading > 0) return;
  TTool& tool = FTools[static_cast<std::size_t>(FCurrentTool)];
  QTreeWidgetItem* item = FToolItems[static_cast<std::size_t>(FCurrentTool)];
  tool.Name = FromQ(edToolName->text());
  item->setText(0, ToQ(ToolCaption(tool, FCurrentTool)));
  // The icon is looked up only when the file name differs, so typing a name or parameters does not
  // query the file's icon at each key.
  if (const std::string file = FromQ(edToolFile->text()); file != tool.FileName) {
    tool.FileName = file;
    item->setIcon(0, file.empty() ? QIcon() : QFileIconProvider().icon(QFileInfo(ToQ(file))));
  }
  tool.Parameters = FromQ(edToolParameters->text());
  const int shortCut = ComboBox1->currentIndex();
  // The reverse of the search in SelectTool: position 3 gives ToolShortCuts()[3], and no choice
  // gives 0.
  tool.ShortCut = shortCut < 0 ? 0 : ToolShortCuts()[static_cast<std::size_t>(shortCut)];
  SetModified();
}

}  // namespace vel::ide
