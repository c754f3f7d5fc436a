// Synchronous editing: the identifiers that occur more than once in a selected block form groups;
// in the mode an edit inside one occurrence is made at the same offset in every occurrence of its
// group, and the whole mode is one step of the undo history. The block is tinted, every grouped
// occurrence framed and the current group shaded with the control's indicators; a button beside
// the block in the gutter, or the shortcut, enters and ends the mode. One per editor control.
#pragma once

#include <QColor>
#include <QKeySequence>
#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QKeyEvent;
class QTimer;
class QToolButton;

namespace vel::ide {

class TEditorControl;
class TTokenizerThread;
struct TTokenPos;
struct TTokenVal;

class TSynEditSynchroPlugin final : public QObject {
  Q_OBJECT

 public:
  // Becomes a child of the control; its key handling comes before the handlers installed earlier.
  explicit TSynEditSynchroPlugin(TEditorControl& editor);
  ~TSynEditSynchroPlugin() override;

  QKeySequence Shortcut{Qt::CTRL | Qt::SHIFT | Qt::Key_J};
  QColor SelBlockColor{0xC0, 0xDC, 0xC0};  // money green
  QColor TokenRectColor{Qt::red};
  QColor TokenFillColor{0xA0, 0xA0, 0xA4};  // medium grey

  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool caseSensitive);
  void SetExcludedWords(const std::vector<std::string>& words);

  // The tokenizer found groups in the selection (or, in the mode, in the block).
  bool Ready() const { return FReady; }
  bool Active() const { return FMode; }
  QToolButton* GutterButton() const { return FButton; }
  // Waits for the tokenizer of the selection; nothing happens without a group.
  void EnterMode();
  void ExitMode();
  // Tab and Shift+Tab: the next and the previous group, wrapping around.
  void NextGroup();
  void PreviousGroup();
  int GroupIndex() const { return FGroupIndex; }
  const TTokenVal* CurrentGroup() const { return FGroup; }
  TTokenizerThread& Tokenizer() const { return *FThread; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Lines and columns from 1.
  struct TBlock {
    int32_t BeginLine = 0, BeginColumn = 0, EndLine = 0, EndColumn = 0;
  };
  enum class TEdit { Insert, DeleteBack, DeleteForward, Cut };

  long PositionOf(int32_t line, int32_t column) const;
  void LineColumnOf(long position, int32_t& line, int32_t& column) const;
  bool InBlock(int32_t line, int32_t column) const;
  bool SelectionIsBlock() const;
  void StartTokenizing();
  void SelectionChanged();
  void TokenizerNotified();
  bool HandleModeKey(const QKeyEvent& event);
  bool IsModeKey(const QKeyEvent& event) const;
  void SelectGroup(int index);
  void FollowCaret();
  void TextChanged();
  void Edit(TEdit kind, std::string_view text);
  // Replaces the offsets [from, to) of every occurrence of the current group by `text`.
  void EditGroup(int32_t from, int32_t to, std::string_view text);
  void Undo();
  void DrawIndicators();
  void ClearIndicators();
  void PlaceButton();

  TEditorControl& FEditor;
  std::unique_ptr<TTokenizerThread> FThread;
  QToolButton* FButton = nullptr;  // child of the control's viewport
  QTimer* FSelectionTimer = nullptr;
  bool FCaseSensitive = false;
  bool FMode = false;
  bool FReady = false;
  bool FUndoOpen = false;
  bool FEditing = false;  // our own changes of text, caret and selection
  TBlock FBlock;
  TTokenVal* FGroup = nullptr;
  TTokenPos* FOccurrence = nullptr;
  int FGroupIndex = -1;
};

}  // namespace vel::ide
