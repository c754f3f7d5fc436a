// The main window's typing aids on the editors: code templates from "AutoComplete.ini" picked
// from the "Auto Complete" list (Ctrl+J) with their placeholders filled in, and autocorrect of a
// finished word from the options' list and, on request, the case of the unit's declarations,
// with a short notification of each correction.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ide/projects/AutoCompleteFile.h"
#include "ide/projects/AutoCorrectFile.h"

class QLabel;
class QTimer;

namespace vel::ide {

class TCodeAssistantList;
class TCodeExplorerTree;
class TfrmEditor;
class TfrmMain;
class TMainFiles;
class TMainProjects;

class TMainAutoComplete final : public QObject {
 public:
  TMainAutoComplete(TfrmMain& main, TMainFiles& files, TMainProjects& projects);
  ~TMainAutoComplete() override;
  TMainAutoComplete(const TMainAutoComplete&) = delete;
  TMainAutoComplete& operator=(const TMainAutoComplete&) = delete;

  // The templates of "AutoComplete.ini" beside the program, read again.
  void LoadTemplates();
  const std::vector<TCodeTemplate>& Templates() const { return FTemplates; }
  // The templates whose names begin with the token (every one for none) in the list at the caret.
  void ShowAutoCompleteList(const std::string& token);
  TCodeAssistantList& AutoCompleteList() const { return *FList; }
  // Inserts the current row's template in place of the token before the caret.
  void CompleteAutoComplete();
  // The template text with its placeholders filled in.
  std::string ReplacePlaceholders(std::string text) const;

  // The autocorrect pairs: the extra ones, then the options' list with its tags removed.
  void LoadAutoCorrectList(const std::vector<TAutoCorrectPair>& extra);
  // The case pairs of the explorer's declarations when the option asks for them.
  void UpdateCaseCorrection(TCodeExplorerTree& tree);
  const std::vector<TAutoCorrectPair>& AutoCorrectList() const { return FCorrections; }
  bool AutoCorrectEnabled() const { return FCorrectEnabled; }
  // The notification of a correction; the message is kept in LastNotification.
  void AutoCorrectNotify(const std::string& typed, const std::string& correction, int32_t column,
                         int32_t line);
  std::string LastNotification;
  QLabel* NotificationBox() const { return FNotification; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Attach(TfrmEditor& editor);
  void CharAdded(TfrmEditor& editor, int character);
  TfrmEditor* ActiveEditor() const;

  TfrmMain& FMain;
  TMainFiles& FFiles;
  TMainProjects& FProjects;
  std::vector<TCodeTemplate> FTemplates;
  std::vector<TAutoCorrectPair> FCorrections;
  bool FCorrectEnabled = true;
  TCodeAssistantList* FList = nullptr;   // child of the main window
  QLabel* FNotification = nullptr;       // a window of its own, child of the main window
  QTimer* FNotificationTimer = nullptr;  // child
  std::function<void(TfrmEditor& editor)> FPreviousOpened;
};

}  // namespace vel::ide
