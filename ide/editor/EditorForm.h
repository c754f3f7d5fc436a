// TfrmEditor: the window of one open file. It shows the file's text in a TEditorControl (or a
// picture), keeps the line markers of the gutter (breakpoints, executable lines, bookmarks,
// collapsed fold lines) on their lines while the text changes, paints the execution and error
// lines, chooses its highlighter by extension, reloads when the file changes outside, and finds
// the text's fold regions 400 ms after the last change.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ide/editor/FileKinds.h"
#include "ide/editor/FoldRegionRecorder.h"
#include "ide/editor/LineMarkers.h"

class QLabel;
class QTimer;

namespace vel::ide {

class TEditorControl;

// What "If Opened Source File Is Externally Modified" says: ask, reload, or anything else ignore.
inline constexpr int ecAsk = 0;
inline constexpr int ecReload = 1;
inline constexpr int ecIgnore = 2;

// The execution line's scroll rule in screen rows: a line above the window puts it 5 rows below
// the new top, one in the last two rows of the window or below it 3 rows below the new top;
// otherwise the window stays (nothing).
std::optional<int32_t> ExecutionLineTopRow(int32_t row, int32_t topRow, int32_t rowsInWindow);

class TfrmEditor final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int AnalysisInterval = 400;

  explicit TfrmEditor(QWidget* parent = nullptr);
  ~TfrmEditor() override;

  TEditorControl* SrcEditor() const { return FSrcEditor; }
  QLabel* JvImage1() const { return FImage; }

  std::string PendingEventName;   // a designer event handler inserted but not yet saved
  uint8_t GeneratedFileKind = 0;  // the designer-generated file this is; 0 for any other file
  std::string FileName;           // full path
  std::string ShortName;          // shown on the tab
  std::string RegisteredName;     // the path the main window registered the editor under
  bool IsNewFile = false;         // never saved: Save becomes Save As
  bool IsPicture = false;
  bool Closing = false;
  int32_t FileAge = -1;  // date of FileName when last loaded, saved or accepted; -1 for none
  int ExternalChangePolicy = ecAsk;
  int32_t ErrorLine = -1;  // -1 or 0 for none
  int32_t ExecutionLine = -1;
  bool Analysed = false;  // the text has not changed since the last analysis
  bool Analysing = false;
  bool IncrementalSearch = false;
  std::string IncrementalText;

  // Called after every change, load, save and line-comment toggle.
  std::function<void(TfrmEditor&)> OnTextChanged;
  // The text control placed (true) or cleared (false) a bookmark mark.
  std::function<void(int mark, bool placed)> OnBookmarkChanged;
  std::function<void(const std::string& fileName)> OnOpenFile;  // a file dropped on the text
  // Lines inserted (delta > 0) or deleted (delta < 0): before the breakpoints move, and after.
  std::function<void(int32_t first, int32_t delta)> OnLinesShifting;
  std::function<void(int32_t first, int32_t delta)> OnLinesShifted;
  // A breakpoint or bookmark went with its deleted line: the lists elsewhere drop their entry.
  std::function<void(const std::string& shortName, int32_t line)> OnBreakpointLineDeleted;
  std::function<void(int32_t line, const std::string& fileName)> OnBookmarkLineDeleted;
  // A press in the gutter's marker strip: toggle a breakpoint on the caret's line.
  std::function<void()> OnToggleBreakpointAtCaret;

  // Both return true when anything failed; the state reached so far stays.
  bool LoadFromFile(const std::string& path);
  bool SaveToFile(const std::string& path);
  void SetFileName(const std::string& path);
  bool IsModified() const;
  // Marks the text modified, as a new file starts.
  void SetModified(bool modified);
  // Compares the file's date with FileAge and applies ExternalChangePolicy.
  void CheckExternalChange();

  void SetExecutionLine(int32_t line);  // -1 for none
  void SetErrorLine(int32_t line);      // -1 for none

  // Markers; `row` is a screen row, converted to its text line through the folding.
  TLineMarkers& Markers() { return FMarkers; }
  const TLineMarkers& Markers() const { return FMarkers; }
  void AddBreakpointLine(int32_t row, bool enabled);
  void ToggleBreakpoint(int32_t row);
  void ToggleBreakpointEnabled(int32_t row);
  void ClearBreakpoints();
  int32_t FindBreakpoint(int32_t line) const { return FMarkers.FindBreakpoint(line); }
  int32_t IsExecutableLine(int32_t line) const { return FMarkers.IsExecutableLine(line); }
  // Unless the line has one; with `place` also puts the control's mark `number` on the line.
  void AddBookmark(int32_t line, int32_t number, std::string fileName, std::string comment, bool place);
  void RemoveBookmark(int32_t line);

  void SelectHighlighter();  // by FileName's extension
  void SelectHighlighterOf(std::string_view extension);
  THighlighterKind HighlighterKind() const { return FHighlighterKind; }
  // The folding part of applying the editor options: the five fold definitions, folding on or
  // off, indent guides.
  void ApplyFoldOptions(bool foldingEnabled, bool showIndentGuides);

  // The analysis tick: the fold regions of a ".vrsc" text, handed to the control.
  void Timer1Timer();
  QTimer* Timer1() const { return FTimer1; }
  // Redraws the markers of every line.
  void RefreshMarkers();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SrcEditorChange();
  void ScheduleRefreshMarkers();
  void ReloadFromFile(int32_t age);
  void RunFoldAnalysis();
  void ShowPicture();

  TEditorControl* FSrcEditor = nullptr;  // child
  QLabel* FImage = nullptr;              // child
  QTimer* FTimer1 = nullptr;             // child
  QPixmap FPicture;
  TLineMarkers FMarkers;
  TTestPlugin FPlugin{FMarkers};
  std::unique_ptr<TFoldRegionRecorder> FFoldRecorder;  // over the control's fold definitions
  THighlighterKind FHighlighterKind = THighlighterKind::None;
  bool FRefreshPending = false;
};

}  // namespace vel::ide
