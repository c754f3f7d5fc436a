/*
 * Builds a settings widget with a tree that chooses one of three pages, and reports edits through
 * OnSettingChanged. The reaction comes back through Refresh, which leads to SettingChanged to mark
 * the options as modified and redraw a preview. ShowValues and Values translate between the
 * widgets and a TSettingsFormValues. FUpdating is set while code changes the widgets, so that the
 * signals this causes are not taken for edits by the user.
 */
#include "designer/core/SettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "designer/commands/Command.h"
#include "designer/commands/CommandNames.h"
#include "designer/core/ColorPicker.h"
#include "designer/core/FontLists.h"
#include "ide/common/QtText.h"
#include "platform/Numbers.h"

namespace vel::designer {

namespace {

// One index serves these names, the rows of the tree, the pages of the stack and the pg constants,
// so their order has to stay the same everywhere.
constexpr std::array<const char*, 3> PageNames{"General", "Windows font", "System font"};

constexpr std::array<const char*, 6> CheckCaptions{
    "Show hint on unselected object", "Enable code merge",    "Show auto merge info message",
    "Show merge manually message",    "Merge resource files", "Show message when code is generated"};
// The values index both FChecks and CheckCaptions, and the array in ShowValues lists its flags in
// the same order. A new entry has to take the same position in all of them.
enum TCheck : int {
  ckShowHint,
  ckCodeMerge,
  ckAutoMergeMsg,
  ckMergeManuallyMsg,
  ckMergeResources,
  ckCodeGeneratedMsg
};

struct TStyleButtonRow {
  TFontStyle Style;
  const char* Caption;
  const char* Hint;
};
// Building, filling, reading and previewing the buttons all run over these rows. FStyleButtons is
// indexed by the style's enum value, so the row order decides only how the buttons stand on the
// page.
constexpr std::array<TStyleButtonRow, 4> StyleButtonRows{{
    {.Style = TFontStyle::fsBold, .Caption = "B", .Hint = "Bold"},
    {.Style = TFontStyle::fsItalic, .Caption = "I", .Hint = "Italic"},
    {.Style = TFontStyle::fsUnderline, .Caption = "U", .Hint = "Underline"},
    {.Style = TFontStyle::fsStrikeOut, .Caption = "S", .Hint = "Strikeout"},
}};

constexpr const char* PreviewText = "AaBbCcXxYyZz 0123456789";
// Character codes the edits take; the range check refuses what lies outside 0..255.
constexpr int CharEditLimit = 9999;

// Selects the item that reads `text`, else the first item.
void SelectOrFirst(QComboBox* combo, const QString& text) {
  // By default findText compares the whole text with regard to case and gives -1 when nothing
  // matches. An empty combo box is left with no selection.
  const int index = combo->findText(text);
  combo->setCurrentIndex(index >= 0 ? index : (combo->count() > 0 ? 0 : -1));
}

// Clearing and filling change the current text and emit signals, so once the edits are connected a
// caller needs FUpdating set.
void FillCombo(QComboBox* combo, const std::vector<std::string>& items) {
  combo->clear();
  for (const std::string& item : items) combo->addItem(ide::ToQ(item));
}

// Sets all four attributes, so a style missing from the set is switched off and not inherited from
// the font passed in.
void ApplyStyle(QFont& font, TFontStyles style) {
  font.setBold(style.Contains(TFontStyle::fsBold));
  font.setItalic(style.Contains(TFontStyle::fsItalic));
  font.setUnderline(style.Contains(TFontStyle::fsUnderline));
  font.setStrikeOut(style.Contains(TFontStyle::fsStrikeOut));
}

// Changes one role in a copy of the label's palette, so the white background given by
// CreatePreview stays.
void SetPreviewColor(QLabel* preview, TColor color) {
  QPalette palette = preview->palette();
  palette.setColor(QPalette::WindowText, ToQColor(color));
  preview->setPalette(palette);
}

QLabel* CreatePreview(QWidget* parent) {
  auto* preview = new QLabel(PreviewText, parent);
  preview->setAlignment(Qt::AlignCenter);
  preview->setMinimumHeight(64);
  preview->setFrameShape(QFrame::StyledPanel);
  // A label does not paint its background by default; without this the white set below would not
  // show.
  preview->setAutoFillBackground(true);
  QPalette palette = preview->palette();
  palette.setColor(QPalette::Window, Qt::white);
  preview->setPalette(palette);
  return preview;
}

QSpinBox* CreateCharEdit(QWidget* parent) {
  auto* edit = new QSpinBox(parent);
  // A spin box limited to 0..255 would not let 300 be typed, and the message about an invalid
  // range could not appear for it.
  edit->setRange(-CharEditLimit, CharEditLimit);
  return edit;
}

}  // namespace

TfrmSettings::TfrmSettings(QWidget* parent) : QWidget(parent) {
  FTree = new QTreeWidget(this);
  FTree->setObjectName("SettingsTree");
  FTree->setHeaderHidden(true);
  FTree->setRootIsDecorated(false);
  FTree->setFixedWidth(140);
  for (const char* name : PageNames) FTree->addTopLevelItem(new QTreeWidgetItem(QStringList{name}));

  FPages = new QStackedWidget(this);
  FPages->addWidget(CreateGeneralPage());
  FPages->addWidget(CreateWindowsFontPage());
  FPages->addWidget(CreateSystemFontPage());

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(FTree);
  layout->addWidget(FPages, 1);
  // All pages have to exist by now, because the connections use their widgets directly.
  ConnectEdits();
  // Selecting the first row emits a tree change, but OnSettingChanged is assigned only after
  // construction, so nothing is reported.
  ShowPage(pgGeneral);
}

QWidget* TfrmSettings::CreateGeneralPage() {
  auto* page = new QGroupBox(PageNames[pgGeneral], this);
  auto* layout = new QVBoxLayout(page);
  for (std::size_t i = 0; i < FChecks.size(); ++i) {
    FChecks[i] = new QCheckBox(CheckCaptions[i], page);
    layout->addWidget(FChecks[i]);
  }
  layout->addStretch(1);
  return page;
}

QWidget* TfrmSettings::CreateWindowsFontPage() {
  auto* page = new QGroupBox(PageNames[pgWindowsFont], this);
  // Created without a parent because the page's own layout is the vertical one below, which takes
  // this one over in addLayout.
  auto* form = new QFormLayout;
  FFontSelector = new QComboBox(page);
  FFontSelector->setObjectName("FontSelector");
  FillCombo(FFontSelector, InstalledFontNames());
  form->addRow("Font:", FFontSelector);
  FFontSizeSelector = new QComboBox(page);
  FFontSizeSelector->setObjectName("FontSizeSelector");
  // Any text can be typed here, which is why the preview skips a size that is not a positive
  // number and the controller converts the text with a default.
  FFontSizeSelector->setEditable(true);
  for (std::string_view size : WindowsFontSizes) FFontSizeSelector->addItem(ide::ToQ(size));
  form->addRow("Size:", FFontSizeSelector);
  FFontColor = new TColorPicker(page);
  FFontColor->setObjectName("FontColorPicker");
  form->addRow("Color:", FFontColor);
  auto* styles = new QHBoxLayout;
  for (const TStyleButtonRow& row : StyleButtonRows) {
    auto* button = new QToolButton(page);
    button->setText(row.Caption);
    button->setToolTip(row.Hint);
    button->setCheckable(true);
    QFont font = button->font();
    ApplyStyle(font, TFontStyles{row.Style});
    button->setFont(font);
    FStyleButtons[static_cast<std::size_t>(row.Style)] = button;
    styles->addWidget(button);
  }
  styles->addStretch(1);
  form->addRow("Style:", styles);
  FStartChar = CreateCharEdit(page);
  FStartChar->setObjectName("FontStartChar");
  form->addRow("Start Char:", FStartChar);
  FEndChar = CreateCharEdit(page);
  FEndChar->setObjectName("FontEndChar");
  form->addRow("End Char:", FEndChar);
  FWindowsPreview = CreatePreview(page);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addWidget(FWindowsPreview);
  layout->addStretch(1);
  return page;
}

QWidget* TfrmSettings::CreateSystemFontPage() {
  auto* page = new QGroupBox(PageNames[pgSystemFont], this);
  auto* form = new QFormLayout;
  FSystemFontSelector = new QComboBox(page);
  FSystemFontSelector->setObjectName("SystemFontSelector");
  for (std::string_view name : SystemFontNames) FSystemFontSelector->addItem(ide::ToQ(name));
  form->addRow("Font:", FSystemFontSelector);
  // This list and the character sets stay empty here, since they depend on the font;
  // AdjustSystemSizes and AdjustSystemCharsets fill them.
  FSystemFontSize = new QComboBox(page);
  FSystemFontSize->setObjectName("SystemFontSize");
  form->addRow("Size:", FSystemFontSize);
  FSystemFontColor = new TColorPicker(page);
  FSystemFontColor->setObjectName("SystemFontColor");
  form->addRow("Color:", FSystemFontColor);
  FSystemCharset = new QComboBox(page);
  FSystemCharset->setObjectName("SystemFontCharset");
  form->addRow("Char set:", FSystemCharset);
  FSystemPreview = CreatePreview(page);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addWidget(FSystemPreview);
  layout->addStretch(1);
  return page;
}

void TfrmSettings::ConnectEdits() {
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this] { Edited(FTree); });
  for (QCheckBox* check : FChecks)
    connect(check, &QCheckBox::toggled, this, [this, check] { Edited(check); });
  // This second connection does not look at FUpdating, so the dependent boxes follow the merge box
  // while ShowValues is loading too.
  connect(FChecks[ckCodeMerge], &QCheckBox::toggled, this, [this] { UpdateMergeChecks(); });
  for (QComboBox* combo : {FFontSelector, FFontSizeSelector, FSystemFontSize, FSystemCharset})
    connect(combo, &QComboBox::currentTextChanged, this, [this, combo] { Edited(combo); });
  // Kept apart from the other combo boxes because the size and character set lists depend on the
  // font. The request to adjust them goes out before the edit is reported, as the preview that
  // follows an edit reads the size.
  connect(FSystemFontSelector, &QComboBox::currentTextChanged, this, [this] {
    if (FUpdating) return;
    if (OnSystemFontChanged) OnSystemFontChanged(FSystemFontSelector);
    Edited(FSystemFontSelector);
  });
  for (QToolButton* button : FStyleButtons)
    connect(button, &QToolButton::toggled, this, [this, button] { Edited(button); });
  for (QSpinBox* edit : {FStartChar, FEndChar})
    connect(edit, &QSpinBox::valueChanged, this, [this, edit] { Edited(edit); });
  FFontColor->OnChange = [this] { Edited(FFontColor); };
  // Redraws the preview directly, so it follows the colour even when Edited reports nothing.
  FSystemFontColor->OnChange = [this] {
    UpdateSystemPreview();
    Edited(FSystemFontColor);
  };
}

// An edit that arrives while FUpdating is set, or with no callback assigned, is dropped and not
// kept for later.
void TfrmSettings::Edited(QObject* control) {
  if (!FUpdating && OnSettingChanged) OnSettingChanged(control);
}

void TfrmSettings::ShowValues(const TSettingsFormValues& values) {
  FUpdating = true;
  // The stored page may not exist: with three pages, -1 and 3 both lead to the general page.
  ShowPage(values.ActiveNode >= 0 && values.ActiveNode < FPages->count() ? values.ActiveNode : pgGeneral);
  const std::array<bool, 6> checks{values.ShowHintOnUselected, values.CodeMergeEnabled,
                                   values.ShowAutoMergeMsg,    values.ShowMergeManuallyMsg,
                                   values.MergeResources,      values.ShowCodeGeneratedMsg};
  for (std::size_t i = 0; i < checks.size(); ++i) FChecks[i]->setChecked(checks[i]);
  // A check box emits toggled only when its state changes. If the merge box already had the stored
  // value, no signal came, so the dependent boxes are set here as well.
  UpdateMergeChecks();

  SelectOrFirst(FFontSelector, ide::ToQ(values.FontName));
  SelectOrFirst(FFontSizeSelector, ide::ToQ(values.FontSize));
  FFontColor->SetColor(values.FontColor);
  for (const TStyleButtonRow& row : StyleButtonRows)
    StyleButton(row.Style)->setChecked(values.FontStyle.Contains(row.Style));
  FStartChar->setValue(values.FontStartChar);
  FEndChar->setValue(values.FontEndChar);

  SelectOrFirst(FSystemFontSelector, ide::ToQ(values.SystemFontName));
  // The font has to be selected first, since both lists depend on it, and its own handler returns
  // early while FUpdating is set. The combo box's text is used, not the stored name, because an
  // unknown name has just fallen back to the first font.
  AdjustSystemSizes(FSystemFontSelector->currentText(), StrToIntDef(values.SystemFontSize, 0));
  AdjustSystemCharsets(FSystemFontSelector->currentText(), values.SystemFontStartChar);
  FSystemFontColor->SetColor(values.SystemFontColor);
  // No edits were reported during loading, so both previews are redrawn once all values are in
  // place.
  UpdateWindowsPreview();
  UpdateSystemPreview();
  FUpdating = false;
}

TSettingsFormValues TfrmSettings::Values() const {
  TSettingsFormValues values;
  // The index is -1 when no row is current, which becomes page 0.
  values.ActiveNode = std::max(0, FTree->indexOfTopLevelItem(FTree->currentItem()));
  values.ShowHintOnUselected = FChecks[ckShowHint]->isChecked();
  values.CodeMergeEnabled = FChecks[ckCodeMerge]->isChecked();
  values.ShowAutoMergeMsg = FChecks[ckAutoMergeMsg]->isChecked();
  values.ShowMergeManuallyMsg = FChecks[ckMergeManuallyMsg]->isChecked();
  values.MergeResources = FChecks[ckMergeResources]->isChecked();
  values.ShowCodeGeneratedMsg = FChecks[ckCodeGeneratedMsg]->isChecked();
  values.FontName = ide::FromQ(FFontSelector->currentText());
  values.FontSize = ide::FromQ(FFontSizeSelector->currentText());
  values.FontColor = FFontColor->Color();
  for (const TStyleButtonRow& row : StyleButtonRows)
    if (StyleButton(row.Style)->isChecked()) values.FontStyle.Include(row.Style);
  values.FontStartChar = FStartChar->value();
  values.FontEndChar = FEndChar->value();
  values.SystemFontName = ide::FromQ(FSystemFontSelector->currentText());
  values.SystemFontSize = ide::FromQ(FSystemFontSize->currentText());
  values.SystemFontColor = FSystemFontColor->Color();
  // An index, not a text; it is -1 while the list is empty, and the controller then leaves the
  // stored range alone.
  values.SystemCharset = FSystemCharset->currentIndex();
  return values;
}

void TfrmSettings::Refresh(const TCommand& command) {
  if (command.IsCommand(cmdSettingHasChanged)) {
    SettingChanged(command.GetObjParam().As<QObject>());
  } else if (command.IsCommand(cmdAdjustSystemSizeCombo) || command.IsCommand(cmdAdjustSystemCharsetCombo)) {
    // The cast gives nullptr for a null object or one that is not a combo box, and the command is
    // then ignored.
    const auto* selector = qobject_cast<const QComboBox*>(command.GetObjParam().As<QObject>());
    if (selector == nullptr) return;
    // Refilling a list changes its text, which would otherwise be reported as another edit by the
    // user.
    FUpdating = true;
    if (command.IsCommand(cmdAdjustSystemSizeCombo))
      AdjustSystemSizes(selector->currentText(), command.GetIntParam());
    else
      AdjustSystemCharsets(selector->currentText(), command.GetIntParam());
    FUpdating = false;
  } else if (command.IsCommand(cmdStartCharInvalid)) {
    ShowInvalidCharRange();
  }
}

// Compares the control by address to choose the preview to redraw. Check boxes, the character
// edits and the character set match no branch: they mark the options as modified, but no preview
// depends on them.
void TfrmSettings::SettingChanged(QObject* control) {
  if (control == nullptr) return;
  if (SetOptionsModified) SetOptionsModified(true);
  if (control == FTree) {
    FPages->setCurrentIndex(std::max(0, FTree->indexOfTopLevelItem(FTree->currentItem())));
    if (SetOptionsModified) SetOptionsModified(false);
  } else if (control == FFontSelector || control == FFontSizeSelector || control == FFontColor ||
             std::find(FStyleButtons.begin(), FStyleButtons.end(), control) != FStyleButtons.end()) {
    UpdateWindowsPreview();
  } else if (control == FSystemFontSelector || control == FSystemFontSize || control == FSystemFontColor) {
    UpdateSystemPreview();
  }
}

// Sets the stack itself because the tree's signal switches pages only by way of a reported edit,
// which FUpdating suppresses.
void TfrmSettings::ShowPage(int index) {
  FTree->setCurrentItem(FTree->topLevelItem(index));
  FPages->setCurrentIndex(index);
}

void TfrmSettings::AdjustSystemSizes(const QString& fontName, int32_t storedSize) {
  const std::vector<std::string> sizes = SystemFontSizes(ide::FromQ(fontName));
  // A font name without sizes leaves the list and its selection as they were.
  if (sizes.empty()) return;
  FillCombo(FSystemFontSize, sizes);
  // A stored size the font lacks falls back to the first: 16 selects "8" for "Helvetica" and "10"
  // for "Nouveau IBM".
  SelectOrFirst(FSystemFontSize, QString::number(storedSize));
}

void TfrmSettings::AdjustSystemCharsets(const QString& fontName, int32_t storedStartChar) {
  const std::vector<std::string> charsets = SystemFontCharsets(ide::FromQ(fontName));
  if (charsets.empty()) return;
  FillCombo(FSystemCharset, charsets);
  // The second entry needs both a font with two sets and a stored start of 128: "Nouveau IBM" then
  // gets index 1, "Roboto" still 0.
  FSystemCharset->setCurrentIndex(charsets.size() > 1 && storedStartChar == 128 ? 1 : 0);
}

void TfrmSettings::ShowInvalidCharRange() {
  if (SetOptionsModified) SetOptionsModified(false);
  if (KeepOptionsOpen) KeepOptionsOpen();
  // Without the flag, turning to the page would be reported as an edit of the tree.
  FUpdating = true;
  ShowPage(pgWindowsFont);
  FUpdating = false;
  // The page has to be in front before its edit can take the focus. This comes before the dialog,
  // which is modal and returns only once it is answered.
  FEndChar->setFocus();
  FDialog.Execute(dbOk, diInformation, "Warning", "Invalid char set values.",
                  "End Char value should be greater than Start Char value.", "", "", "");
}

// The boxes are disabled but keep their check marks, so Values still reads them and they return
// unchanged when merging is switched on again.
void TfrmSettings::UpdateMergeChecks() {
  const bool merge = FChecks[ckCodeMerge]->isChecked();
  for (int i : {ckAutoMergeMsg, ckMergeManuallyMsg, ckMergeResources})
    FChecks[static_cast<std::size_t>(i)]->setEnabled(merge);
}

void TfrmSettings::UpdateWindowsPreview() {
  QFont font = FWindowsPreview->font();
  font.setFamily(FFontSelector->currentText());
  // Text that is not a number converts to 0, which QFont does not accept as a point size; the
  // label then keeps its previous size.
  if (const int size = FFontSizeSelector->currentText().toInt(); size > 0) font.setPointSize(size);
  TFontStyles style;
  for (const TStyleButtonRow& row : StyleButtonRows)
    if (StyleButton(row.Style)->isChecked()) style.Include(row.Style);
  ApplyStyle(font, style);
  FWindowsPreview->setFont(font);
  SetPreviewColor(FWindowsPreview, FFontColor->Color());
}

void TfrmSettings::UpdateSystemPreview() {
  QFont font = FSystemPreview->font();
  // Qt looks for an installed family of this name and substitutes another font when there is none,
  // so the preview may only approximate the system font.
  font.setFamily(FSystemFontSelector->currentText());
  if (const int size = FSystemFontSize->currentText().toInt(); size > 0) font.setPointSize(size);
  FSystemPreview->setFont(font);
  SetPreviewColor(FSystemPreview, FSystemFontColor->Color());
}

}  // namespace vel::designer
