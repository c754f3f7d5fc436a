// TfrmFindInFiles ("Find In Files"): the text, where to search (the current file, every open
// file or a folder tree by mask), case and whole words, the histories kept in its INI file; and
// the search of files on disk into the results window.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QToolButton;

namespace vel::ide {

class TfrmFindResults;

// The modal result of a failed check: the dialog is shown again.
inline constexpr int mrRetry = 4;

class TfrmFindInFiles final : public QDialog {
 public:
  enum TWhere : int { wsCurrentFile = 0, wsOpenFiles = 1, wsDirectories = 2 };

  // Settings in `iniFile` under "frmFindInFiles\".
  TfrmFindInFiles(std::string iniFile, TfrmFindResults& results, QWidget* parent = nullptr);
  ~TfrmFindInFiles() override;

  // Before showing: the prefilled text goes to the top of the history, the first entries of the
  // histories are chosen and the text field has the focus.
  void Prepare(const std::string& prefill);
  // Inserts the folder at the top of the path history unless it is there.
  void AddPath(const std::string& folder);

  std::string TextToFind() const;
  int WhereToSearch() const;
  bool CaseSensitive() const;
  bool WholeWords() const;
  bool IncludeSubdirectories() const;
  std::string Path() const;
  std::string Mask() const;

  // The searches; true when a stop was requested (the flag is then cleared).
  bool SearchFile(const std::string& fileName);
  bool SearchFolder();

  QComboBox* ComboBoxTextToFind = nullptr;
  QRadioButton* WhereButtons[3]{};
  QCheckBox* CheckBox2 = nullptr;  // case sensitive
  QCheckBox* CheckBox4 = nullptr;  // whole words
  QComboBox* ComboBoxPath = nullptr;
  QComboBox* ComboBoxMask = nullptr;
  QCheckBox* CheckBox5 = nullptr;  // include subdirectories
  QToolButton* Button4 = nullptr;  // "..."

 protected:
  void accept() override;

 private:
  void Build();
  void LoadSettings();
  void SaveSettings() const;
  void BrowseFolder();
  bool SearchSubfolder(const std::string& folder);
  // True when the search is to end.
  bool SearchEntry(const std::string& path, bool isFolder);

  std::string FIniFile;
  TfrmFindResults& FResults;
  QGroupBox* FDirectoryOptions = nullptr;
};

}  // namespace vel::ide
