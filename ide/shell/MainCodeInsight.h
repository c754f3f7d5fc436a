// The main window's code insight on the active editor: the "Code Assistant" list (Ctrl+Space and
// after "."), the parameter hint (Ctrl+Shift+Space and 200 ms after "("), Find Declaration
// (Ctrl+D), Find Interface/Implementation (Ctrl+Shift+Down) and the identifier word list the
// project's checker accepts.
#pragma once

#include <QObject>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ide/editor/CodeExplorerGroups.h"
#include "ide/editor/SymbolSearch.h"

class QTimer;

namespace vel {
class TSymbol;
}

namespace vel::ide {

class IWatchValues;
class TCodeAssistantList;
class TCodeExplorerTree;
class TEditorControl;
class TfrmEditor;
class TfrmMain;
class TMainFiles;
class TMainProjects;

class TMainCodeInsight final : public QObject {
 public:
  TMainCodeInsight(TfrmMain& main, TMainFiles& files, TMainProjects& projects);
  ~TMainCodeInsight() override;
  TMainCodeInsight(const TMainCodeInsight&) = delete;
  TMainCodeInsight& operator=(const TMainCodeInsight&) = delete;

  // The search over the editor's explorer and the active project; `groups` holds the nodes.
  TSymbolSearch SearchOf(const TfrmEditor& editor, TExplorerNodes& groups) const;
  TSymbol* FindSymbolAtCaret(std::string_view word, TSymbolList* list, uint16_t flags) const;

  void ShowCodeAssistant();
  void CloseCodeAssistant();
  // Inserts the current row in place of the word before the caret.
  void CompleteCodeAssistant();
  TCodeAssistantList& CodeAssistant() const { return *FList; }
  // The list's least width in pixels (the width the user gave it once dragged) and the most
  // rows it shows at once (stored settings).
  int ListWidth = 200;
  int ListLines = 10;
  // Typing one of these closes the list; "*" is one unless the options allow it as a wildcard.
  std::string EndOfTokenChr = "()[]. *&-+/?:,;|^%~!=><@";
  void ShowParamHint();
  // The last hint shown: its text and the highlighted parameter.
  std::string HintText;
  std::string HintParameter;

  TSymbol* FindDeclaration(const std::string& word);
  void actFindDeclarationExecute();
  void GotoCounterpart(int32_t line);
  void UpdateIdentifierWordList(TCodeExplorerTree& tree);

  // Cleared while a word is resolved without moving the caret.
  bool JumpsEnabled = true;

  // The watch window of the debug session; none until one answers.
  IWatchValues* WatchValues = nullptr;
  // "Add To Watch List": the variable at the caret and the member path written after it.
  void actAddWatchExecute();
  // The value hint's text for the word at a place of the active editor; empty when none.
  std::string ValueHintText(int32_t line, int32_t column) const;
  // While debugging: the hint at a place of the editor, shown above the mouse position.
  void ShowValueHint(int32_t line, int32_t column, const QPoint& mouse);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FUserSized = false;
  void CreateActions();
  void Attach(TfrmEditor& editor);
  void CharAdded(TfrmEditor& editor, int character);
  bool HandleListKey(int key);
  // Shows the rows that begin with the word before the caret; none closes the list.
  void FilterList();
  bool HandleHover(TfrmEditor& editor, const QPoint& at);
  TfrmEditor* ActiveEditor() const;
  void PlaceList(TEditorControl& control);

  TfrmMain& FMain;
  TMainFiles& FFiles;
  TMainProjects& FProjects;
  TCodeAssistantList* FList = nullptr;  // child of the editor it is shown on, else of the main window
  QTimer* FHintTimer = nullptr;         // child
  std::function<void(TfrmEditor& editor)> FPreviousOpened;
};

}  // namespace vel::ide
