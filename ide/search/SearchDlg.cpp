/*
 * Collects what to search for, and for TfrmReplace also the replacement, and turns the controls
 * into a set of option flags on Ok. The base constructor builds the controls and then loads the
 * check boxes from the ini file; the destructor writes them back. TfrmReplace reuses all of this
 * with its own section and start flags and adds one row to the form. Each accept updates the combo
 * histories before the dialog closes. The histories and the direction are not stored in the ini
 * file.
 */
#include "ide/search/SearchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ide/common/QtText.h"
#include "ide/search/SearchText.h"
#include "platform/IniFile.h"

namespace vel::ide {

namespace {

// Paired by index with the `boxes` arrays in LoadSettings and SaveSettings, so all three need the
// same order. The strings are also the ini keys; changing one loses the setting stored under it.
const char* const StoredBoxes[] = {"cbSearchCaseSensitive", "cbSearchWholeWords", "cbSearchFromCursor",
                                   "cbSearchSelectedOnly", "cbRegularExpression"};

}  // namespace

std::vector<std::string> ComboItems(const QComboBox& combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo.count(); ++i) items.push_back(FromQ(combo.itemText(i)));
  return items;
}

// Rebuilds the combo from a copy of its items. The edit text is set last because clear() and
// setCurrentIndex() both change it.
void UpdateComboHistory(QComboBox& combo, const std::string& text) {
  std::vector<std::string> items = ComboItems(combo);
  UpdateHistory(items, text);
  combo.clear();
  for (const std::string& item : items) combo.addItem(ToQ(item));
  combo.setCurrentIndex(0);
  combo.setEditText(ToQ(text));
}

TfrmSearch::TfrmSearch(std::string iniFile, QWidget* parent)
    : TfrmSearch(std::move(iniFile), "frmSearch", 0, parent) {
  setWindowTitle("Find Text");
}

TfrmSearch::TfrmSearch(std::string iniFile, std::string section, uint8_t startOptions, QWidget* parent)
    : QDialog(parent),
      FIniFile(std::move(iniFile)),
      FSection(std::move(section)),
      FStartOptions(startOptions) {
  // The controls have to exist before the settings are loaded, because each box's built state is
  // the default for a missing key.
  Build();
  LoadSettings();
}

TfrmSearch::~TfrmSearch() {
  // Runs however the dialog was closed, so changed boxes are stored even after Cancel. The child
  // widgets still exist here; QWidget deletes them later.
  SaveSettings();
}

void TfrmSearch::Build() {
  auto* layout = new QVBoxLayout(this);
  FFields = new QWidget(this);
  auto* fields = new QFormLayout(FFields);
  fields->setContentsMargins(0, 0, 0, 0);
  cbSearchText = new QComboBox(FFields);
  cbSearchText->setEditable(true);
  cbSearchText->setObjectName("cbSearchText");
  cbSearchText->setMinimumWidth(280);
  auto* label = new QLabel("&Search for:", FFields);
  label->setBuddy(cbSearchText);
  fields->addRow(label, cbSearchText);
  layout->addWidget(FFields);
  auto* row = new QHBoxLayout;
  auto* options = new QGroupBox("Options", this);
  auto* optionsLayout = new QVBoxLayout(options);
  cbSearchCaseSensitive = new QCheckBox("C&ase sensitivity", options);
  cbSearchWholeWords = new QCheckBox("&Whole words only", options);
  cbSearchFromCursor = new QCheckBox("Search from &caret", options);
  // Checked unless the ini file says otherwise, as LoadSettings takes this state as its default.
  cbSearchFromCursor->setChecked(true);
  cbSearchSelectedOnly = new QCheckBox("&Selected text only", options);
  cbRegularExpression = new QCheckBox("&Regular expression", options);
  for (QCheckBox* box : {cbSearchCaseSensitive, cbSearchWholeWords, cbSearchFromCursor, cbSearchSelectedOnly,
                         cbRegularExpression})
    optionsLayout->addWidget(box);
  row->addWidget(options);
  rgSearchDirection = new QGroupBox("Direction", this);
  auto* directionLayout = new QVBoxLayout(rgSearchDirection);
  rbForward = new QRadioButton("&Forward", rgSearchDirection);
  rbBackward = new QRadioButton("&Backward", rgSearchDirection);
  rbForward->setChecked(true);
  directionLayout->addWidget(rbForward);
  directionLayout->addWidget(rbBackward);
  directionLayout->addStretch();
  row->addWidget(rgSearchDirection, 0, Qt::AlignTop);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  // accept() is virtual, so Ok in a TfrmReplace runs its override although the connection is made
  // here in the base class.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void TfrmSearch::LoadSettings() {
  TIniFile ini(FIniFile);
  ini.Load();
  // The section name ends in a backslash, so a full entry is "frmSearch\" with the key
  // "cbSearchWholeWords.Checked".
  const std::string section = FSection + "\\";
  QCheckBox* boxes[] = {cbSearchCaseSensitive, cbSearchWholeWords, cbSearchFromCursor, cbSearchSelectedOnly,
                        cbRegularExpression};
  for (std::size_t i = 0; i < std::size(boxes); ++i)
    boxes[i]->setChecked(
        ini.ReadBool(section, std::string(StoredBoxes[i]) + ".Checked", boxes[i]->isChecked()));
}

void TfrmSearch::SaveSettings() const {
  if (FIniFile.empty()) return;
  TIniFile ini(FIniFile);
  // Loads the file's present contents before changing the five keys, so the update starts from
  // what is stored now and not from what was read when the dialog was created. With an empty path
  // nothing is saved.
  ini.Load();
  const std::string section = FSection + "\\";
  const QCheckBox* boxes[] = {cbSearchCaseSensitive, cbSearchWholeWords, cbSearchFromCursor,
                              cbSearchSelectedOnly, cbRegularExpression};
  for (std::size_t i = 0; i < std::size(boxes); ++i)
    ini.WriteString(section, std::string(StoredBoxes[i]) + ".Checked",
                    boxes[i]->isChecked() ? "TRUE" : "FALSE");
  ini.UpdateFile();
}

std::string TfrmSearch::SearchText() const {
  return FromQ(cbSearchText->currentText());
}

// Selects the whole text, so typing replaces the suggestion and Enter accepts it.
void TfrmSearch::SetSearchText(const std::string& text) {
  cbSearchText->setEditText(ToQ(text));
  cbSearchText->lineEdit()->selectAll();
  cbSearchText->setFocus();
}

std::vector<std::string> TfrmSearch::SearchHistory() const {
  return ComboItems(*cbSearchText);
}

bool TfrmSearch::RegularExpression() const {
  return cbRegularExpression->isChecked();
}

void TfrmSearch::accept() {
  UpdateComboHistory(*cbSearchText, SearchText());
  // Starts from the flags given to the constructor: none for find, ssoReplaceAll and ssoPrompt for
  // replace. With whole words and backward chosen, find gives ssoWholeWord | ssoBackwards.
  uint8_t options = FStartOptions;
  if (cbSearchCaseSensitive->isChecked()) options |= ssoMatchCase;
  if (cbSearchWholeWords->isChecked()) options |= ssoWholeWord;
  // Inverted: the flag stands for searching the entire scope, so it is set when "Search from
  // caret" is off. The regular expression box has no flag here and is read through
  // RegularExpression().
  if (!cbSearchFromCursor->isChecked()) options |= ssoEntireScope;
  if (cbSearchSelectedOnly->isChecked()) options |= ssoSelectedOnly;
  if (rbBackward->isChecked()) options |= ssoBackwards;
  // Stored before the dialog closes, so it is ready when exec() returns. Cancel leaves the earlier
  // options in place.
  FSearchOptions = options;
  QDialog::accept();
}

// The base constructor has already built the form and loaded the settings when this body runs, so
// neither step may use cbReplaceText.
TfrmReplace::TfrmReplace(std::string iniFile, QWidget* parent)
    : TfrmSearch(std::move(iniFile), "frmReplace", ssoReplaceAll | ssoPrompt, parent) {
  setWindowTitle("Replace Text");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  cbReplaceText = new QComboBox(FFields);
  cbReplaceText->setEditable(true);
  cbReplaceText->setObjectName("cbReplaceText");
  auto* label = new QLabel("&Replace with:", FFields);
  label->setBuddy(cbReplaceText);
  // The cast relies on Build giving FFields a QFormLayout.
  static_cast<QFormLayout*>(FFields->layout())->addRow(label, cbReplaceText);
  // Created after the other controls, the field would otherwise come last in the tab order, behind
  // the buttons.
  setTabOrder(cbSearchText, cbReplaceText);
}

std::string TfrmReplace::ReplaceText() const {
  return FromQ(cbReplaceText->currentText());
}

// Updates its own history first, because the base accept() closes the dialog.
void TfrmReplace::accept() {
  UpdateComboHistory(*cbReplaceText, ReplaceText());
  TfrmSearch::accept();
}

}  // namespace vel::ide
