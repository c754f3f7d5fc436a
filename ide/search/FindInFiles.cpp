/*
 * Shows the "Find In Files" dialog and searches files on disk line by line, adding each hit to the
 * results window. The widgets themselves hold the search settings: the getters read them anew
 * during a search, while the INI file is read at construction and written at destruction.
 * SearchFolder walks the tree through SearchSubfolder and SearchEntry, which call each other for
 * nested folders and SearchFile for files. Along that path a return of true means "stop", not
 * "found". The stop request lives in the results window and is set by its button while SearchFile
 * lets events run.
 */
#include "ide/search/FindInFiles.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/common/WidgetUtils.h"
#include "ide/editor/EditorControl.h"
#include "ide/search/FindResults.h"
#include "ide/search/SearchDlg.h"
#include "ide/search/SearchText.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr const char* Section = "frmFindInFiles\\";

// Accepts "\r\n", "\r" and "\n" as line ends and keeps empty lines, so index + 1 is the line
// number. A line end at the very end adds no further line: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // Steps onto the "\n" of a "\r\n" pair; otherwise the pair would count as two line ends and
    // the later line numbers would be too high.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

void ReadItems(const TIniFile& ini, const std::string& name, QComboBox& combo) {
  const std::string section = Section + name;
  const int count = ini.ReadInteger(section, "Count", 0);
  // The stored count is capped at HistoryCapacity, and a missing or negative one adds nothing.
  for (int i = 0; i < count && i < static_cast<int>(HistoryCapacity); ++i)
    combo.addItem(ToQ(ini.ReadString(section, Joined("Item", std::to_string(i)), "")));
}

void WriteItems(TIniFile& ini, const std::string& name, const QComboBox& combo) {
  const std::string section = Section + name;
  // The old section goes first, so a history that has become shorter leaves no stale ItemN entries
  // behind.
  ini.EraseSection(section);
  ini.WriteInteger(section, "Count", combo.count());
  for (int i = 0; i < combo.count(); ++i)
    ini.WriteString(section, Joined("Item", std::to_string(i)), FromQ(combo.itemText(i)));
}

QComboBox* HistoryBox(QWidget* parent, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(true);
  combo->setMaxVisibleItems(10);
  // Stops Qt from adding typed text when Enter is pressed; the histories are changed by Prepare,
  // AddPath and accept instead.
  combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

}  // namespace

TfrmFindInFiles::TfrmFindInFiles(std::string iniFile, TfrmFindResults& results, QWidget* parent)
    : QDialog(parent), FIniFile(std::move(iniFile)), FResults(results) {
  setWindowTitle("Find In Files");
  // LoadSettings fills the widgets that Build creates, so the order matters.
  Build();
  LoadSettings();
}

TfrmFindInFiles::~TfrmFindInFiles() {
  // The child widgets still exist here, since the QWidget base destructor deletes them later. The
  // settings are therefore saved even when the dialog was cancelled.
  SaveSettings();
}

void TfrmFindInFiles::Build() {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QFormLayout;
  ComboBoxTextToFind = HistoryBox(this, "ComboBoxTextToFind");
  ComboBoxTextToFind->setMinimumWidth(320);
  auto* textLabel = new QLabel("&Text to find:", this);
  textLabel->setBuddy(ComboBoxTextToFind);
  top->addRow(textLabel, ComboBoxTextToFind);
  layout->addLayout(top);
  auto* row = new QHBoxLayout;
  auto* where = new QGroupBox("Where", this);
  auto* whereLayout = new QVBoxLayout(where);
  auto* group = new QButtonGroup(where);
  // The order must follow TWhere: WhereToSearch returns the button's index as the enum value.
  const char* captions[] = {"&Current file", "&All opened files", "Search in &directories"};
  for (int i = 0; i < 3; ++i) {
    WhereButtons[i] = new QRadioButton(captions[i], where);
    group->addButton(WhereButtons[i], i);
    whereLayout->addWidget(WhereButtons[i]);
  }
  WhereButtons[0]->setChecked(true);
  row->addWidget(where);
  auto* options = new QGroupBox("Options", this);
  auto* optionsLayout = new QVBoxLayout(options);
  CheckBox2 = new QCheckBox("&Case sensitive", options);
  CheckBox4 = new QCheckBox("&Whole words", options);
  optionsLayout->addWidget(CheckBox2);
  optionsLayout->addWidget(CheckBox4);
  optionsLayout->addStretch();
  row->addWidget(options);
  layout->addLayout(row);
  FDirectoryOptions = new QGroupBox("Search directory options", this);
  auto* dirLayout = new QFormLayout(FDirectoryOptions);
  auto* pathRow = new QHBoxLayout;
  ComboBoxPath = HistoryBox(FDirectoryOptions, "ComboBoxPath");
  Button4 = new QToolButton(FDirectoryOptions);
  Button4->setText("...");
  Button4->setToolTip("Click to open Browse for folder dialog");
  pathRow->addWidget(ComboBoxPath, 1);
  pathRow->addWidget(Button4);
  auto* pathLabel = new QLabel("Pat&h:", FDirectoryOptions);
  pathLabel->setBuddy(ComboBoxPath);
  dirLayout->addRow(pathLabel, pathRow);
  ComboBoxMask = HistoryBox(FDirectoryOptions, "ComboBoxMask");
  dirLayout->addRow(new QLabel("Files mask:", FDirectoryOptions), ComboBoxMask);
  CheckBox5 = new QCheckBox("Include &subdirectories", FDirectoryOptions);
  dirLayout->addRow(CheckBox5);
  layout->addWidget(FDirectoryOptions);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(group, &QButtonGroup::idToggled, this,
          [this] { FDirectoryOptions->setEnabled(WhereToSearch() == wsDirectories); });
  // The first button was checked before the signal was connected, so the matching disabled state
  // is set by hand. LoadSettings runs later and reaches the handler when it picks another button.
  FDirectoryOptions->setEnabled(false);
  connect(Button4, &QToolButton::clicked, this, [this] { BrowseFolder(); });
  connect(ComboBoxPath->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    const QString path = ComboBoxPath->currentText();
    if (!path.isEmpty() && !path.endsWith('/')) ComboBoxPath->setEditText(path + '/');
  });
}

void TfrmFindInFiles::BrowseFolder() {
  const QString folder =
      QFileDialog::getExistingDirectory(this, "Browse for folder", ComboBoxPath->currentText());
  // A cancelled folder dialog returns an empty string, and the path then stays as it was.
  if (!folder.isEmpty()) ComboBoxPath->setEditText(ToQ(IncludeTrailingPathDelimiter(FromQ(folder))));
}

void TfrmFindInFiles::LoadSettings() {
  TIniFile ini(FIniFile);
  ini.Load();
  ReadItems(ini, "ComboBoxTextToFind.Items", *ComboBoxTextToFind);
  ReadItems(ini, "ComboBoxMask.Items", *ComboBoxMask);
  ReadItems(ini, "ComboBoxPath.Items", *ComboBoxPath);
  const int where = ini.ReadInteger(Section, "RadioGroupWhereToSearch.ItemIndex", 0);
  // A stored index out of range is brought to the nearest button: 7 selects the directories, -1
  // the current file.
  WhereButtons[std::clamp(where, 0, 2)]->setChecked(true);
  CheckBox2->setChecked(ini.ReadBool(Section, "CheckBox2.Checked", false));
  CheckBox4->setChecked(ini.ReadBool(Section, "CheckBox4.Checked", false));
  CheckBox5->setChecked(ini.ReadBool(Section, "CheckBox5.Checked", false));
}

void TfrmFindInFiles::SaveSettings() const {
  // With no INI file name, nothing is saved.
  if (FIniFile.empty()) return;
  TIniFile ini(FIniFile);
  ini.Load();
  WriteItems(ini, "ComboBoxTextToFind.Items", *ComboBoxTextToFind);
  WriteItems(ini, "ComboBoxMask.Items", *ComboBoxMask);
  WriteItems(ini, "ComboBoxPath.Items", *ComboBoxPath);
  ini.WriteInteger(Section, "RadioGroupWhereToSearch.ItemIndex", WhereToSearch());
  ini.WriteString(Section, "CheckBox2.Checked", CheckBox2->isChecked() ? "TRUE" : "FALSE");
  ini.WriteString(Section, "CheckBox4.Checked", CheckBox4->isChecked() ? "TRUE" : "FALSE");
  ini.WriteString(Section, "CheckBox5.Checked", CheckBox5->isChecked() ? "TRUE" : "FALSE");
  ini.UpdateFile();
}

void TfrmFindInFiles::Prepare(const std::string& prefill) {
  if (!prefill.empty()) {
    // The comparison respects case, so "Foo" and "foo" are separate history entries.
    const int at = ComboBoxTextToFind->findText(ToQ(prefill), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (at < 0) {
      ComboBoxTextToFind->insertItem(0, ToQ(prefill));
    } else if (at > 0) {
      // The found entry changes places with the first one; the rest do not move. Prefilling "c"
      // into a, b, c gives c, b, a.
      ComboBoxTextToFind->setItemText(at, ComboBoxTextToFind->itemText(0));
      ComboBoxTextToFind->setItemText(0, ToQ(prefill));
    }
  }
  // Inserting at 0 pushes the current entry down along with its index, so the top entry has to be
  // chosen explicitly.
  if (ComboBoxTextToFind->count() > 0) ComboBoxTextToFind->setCurrentIndex(0);
  if (ComboBoxPath->count() > 0) ComboBoxPath->setCurrentIndex(0);
  SetComboDropDownWidth(ComboBoxPath, ComboBoxPath->width());
  if (ComboBoxMask->count() > 0) ComboBoxMask->setCurrentIndex(0);
  ComboBoxTextToFind->setFocus();
}

void TfrmFindInFiles::AddPath(const std::string& folder) {
  if (ComboBoxPath->findText(ToQ(folder), Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
    ComboBoxPath->insertItem(0, ToQ(folder));
}

std::string TfrmFindInFiles::TextToFind() const {
  return FromQ(ComboBoxTextToFind->currentText());
}

int TfrmFindInFiles::WhereToSearch() const {
  for (int i = 0; i < 3; ++i)
    if (WhereButtons[i]->isChecked()) return i;
  return wsCurrentFile;
}

bool TfrmFindInFiles::CaseSensitive() const {
  return CheckBox2->isChecked();
}

bool TfrmFindInFiles::WholeWords() const {
  return CheckBox4->isChecked();
}

bool TfrmFindInFiles::IncludeSubdirectories() const {
  return CheckBox5->isChecked();
}

std::string TfrmFindInFiles::Path() const {
  return FromQ(ComboBoxPath->currentText());
}

std::string TfrmFindInFiles::Mask() const {
  const std::string mask = FromQ(ComboBoxMask->currentText());
  return mask.empty() ? "*.*" : mask;
}

// Both checks come before any history is touched, so a failed attempt leaves no entry. They end
// the dialog with mrRetry rather than an accepted result. The path is required, completed and
// remembered just for a directory search, while text and mask go into their histories in each
// mode.
void TfrmFindInFiles::accept() {
  if (TextToFind().empty()) {
    Dialogs().ShowError("Text to find not specified", "", "");
    done(mrRetry);
    return;
  }
  if (WhereToSearch() == wsDirectories && Path().empty()) {
    Dialogs().ShowError("Search directory not specified", "", "");
    done(mrRetry);
    return;
  }
  if (ComboBoxMask->currentText().isEmpty()) ComboBoxMask->setEditText("*.*");
  UpdateComboHistory(*ComboBoxTextToFind, TextToFind());
  if (WhereToSearch() == wsDirectories) {
    if (!Path().ends_with('/')) ComboBoxPath->setEditText(ToQ(Path() + "/"));
    UpdateComboHistory(*ComboBoxPath, Path());
  }
  UpdateComboHistory(*ComboBoxMask, Mask());
  // Stands in the status line until the results window writes a count, which AddResult does with
  // each hit.
  FResults.SetStatus("No matches");
  QDialog::accept();
}

// Returns whether a stop was requested, whatever was found. An unreadable file is reported and
// does not end the search by itself. The stop flag is left set here; SearchEntry clears it during
// a folder search.
bool TfrmFindInFiles::SearchFile(const std::string& fileName) {
  const std::string text = TextToFind();
  if (text.empty()) return false;
  std::string bytes;
  if (!ReadFileBytes(fileName, bytes)) {
    Dialogs().ShowError("Access is denied.", "Can not open \"" + fileName + "\"", "");
    return FResults.FStopRequested;
  }
  // Tests the whole file first, so files without the text are not split into lines. A hit here
  // need not give a row: a text that spans a line end is in no single line.
  if (FindInLine(text, bytes, CaseSensitive(), WholeWords()) > 0) {
    const std::vector<std::string> lines = SplitLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int column = FindInLine(text, lines[i], CaseSensitive(), WholeWords());
      // FindInLine returns 0 for no match and otherwise a position counted from 1. It is called
      // once per line, so a line with several matches still makes one row.
      if (column == 0) continue;
      FResults.AddResult(
          lines[i], {static_cast<int32_t>(i) + 1, EditorColumn(lines[i], column, TEditorControl::TabBlanks),
                     fileName, MatchContext(lines, static_cast<int>(i), text)});
      // Lets a click on "Stop Search" arrive and the new row be drawn. The flag is not tested
      // inside this loop, so the current file is finished before a stop takes effect.
      QCoreApplication::processEvents();
    }
  }
  return FResults.FStopRequested;
}

bool TfrmFindInFiles::SearchEntry(const std::string& path, bool isFolder) {
  // A folder that is not to be entered returns false, which means "go on". The mask is applied to
  // files and not to folders, so "*.txt" still descends into every subfolder when they are
  // included.
  if (isFolder) return IncludeSubdirectories() && SearchSubfolder(path);
  if (!MatchesFileMask(path, Mask())) return false;
  if (!SearchFile(path)) return false;
  // Cleared once at the file where the stop was noticed, so that the next search does not end at
  // once; the returned true carries the stop up through the open folders.
  FResults.FStopRequested = false;
  return true;
}

namespace {

// The entries of a folder by name; links to folders are left out, so a link cycle cannot loop.
std::vector<std::pair<std::string, bool>> FolderEntries(const std::string& folder) {
  std::vector<std::pair<std::string, bool>> entries;
  std::error_code error;
  // If the folder cannot be opened, the error code takes the failure and the loop has no entries,
  // so the folder counts as empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code statusError;
    const bool isFolder = entry.is_directory(statusError) && !entry.is_symlink(statusError);
    if (entry.is_symlink(statusError) && entry.is_directory(statusError)) continue;
    entries.emplace_back(entry.path().string(), isFolder);
  }
  // The order of a directory_iterator is unspecified; sorting by path gives results in a
  // repeatable order, with files and folders mixed.
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace

// Goes depth first: a subfolder is searched completely before the next entry of its parent. The
// first true ends the loops on all levels.
bool TfrmFindInFiles::SearchSubfolder(const std::string& folder) {
  for (const auto& [path, isFolder] : FolderEntries(folder))
    if (SearchEntry(path, isFolder)) return true;
  return false;
}

bool TfrmFindInFiles::SearchFolder() {
  return SearchSubfolder(IncludeTrailingPathDelimiter(Path()));
}

}  // namespace vel::ide
