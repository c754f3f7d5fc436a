// TfrmEditor: the window of one open file. It shows the file's text in a TEditorControl (or a
// picture), keeps the line markers of the gutter (breakpoints, executable lines, bookmarks,
// collapsed fold lines) on their lines while the text changes, paints the execution and error
// lines, chooses its highlighter by extension and reloads when the file changes outside. 400 ms
// after the last change it analyses a Pascal unit (symbols, first error, fold regions, the
// project's unit list) or scans the labels of an assembly or listing file, and shows the result
// in its code explorer.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/symbols/ErrorStructure.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "ide/editor/AsmLabels.h"
#include "ide/editor/CommentLinks.h"
#include "ide/editor/FileKinds.h"
#include "ide/editor/LineMarkers.h"
#include "ide/editor/Navigation.h"
#include "ide/editor/ReplacePrompt.h"

class QLabel;
class QPushButton;
class QTimer;
class QUrl;

namespace vel {
class TProcessor;
}  // namespace vel

namespace vel::ide {

class IAnalysisProject;
class TCodeExplorerTree;
class TEditorControl;
class TNoEmitCompilerDovra;
class TPairHighlighter;
class TSearchEdit;
class TactiveImage;
class TSynEditSynchroPlugin;
class TUnderliner;

inline constexpr std::string_view ErrorSymbolPrefix = "[!error]:";
inline constexpr std::string_view AddCommentCaption = "Add Comment To Project";
inline constexpr std::string_view EditCommentCaption = "Edit Current Comment";
inline constexpr std::string_view InterruptAssistantCaption = "Interrupt Assistant";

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
  // The event handler the designer inserted last.
  std::string LastInsertedHandler;
  int ExternalChangePolicy = ecAsk;
  int32_t ErrorLine = -1;  // -1 or 0 for none
  int32_t ExecutionLine = -1;
  bool Analysed = false;  // the text has not changed since the last analysis
  bool Analysing = false;
  bool IncrementalSearch = false;
  std::string IncrementalText;
  // The marks of the comment commands; SetCommentStyle keeps the three in step.
  int CommentStyle = 0;
  std::string CommentOpen = "{";
  std::string CommentClose = "}";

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

  // Set by the main window for the analysis: the active project's library set and the project
  // (none without an active project), the code-insight busy flag, the program folder.
  std::function<TProcessor*()> GetProcessor;
  std::function<IAnalysisProject*()> GetActiveProject;
  std::function<bool()> CodeInsightBusy;
  std::function<void()> ClearCodeInsightBusy;
  std::string ProgramFolder;  // with its trailing "/"
  // After each analysis and label scan, with the explorer.
  std::function<void(TCodeExplorerTree& tree)> OnCodeExplorerUpdated;
  // After an analysis of a modified text (the designer's events file).
  std::function<void(TEditorControl& control)> OnAnalysedModified;
  // The jumps of the explorer: the place left goes on the back stack; a file, line and column.
  std::function<void(const TNavigationDesc& place)> PushNavigationPoint;
  std::function<void(const std::string& fileName, int32_t line, int32_t column, bool markError)> SelectInFile;
  // The windows the caret offer opens.
  std::function<void()> ShowActiveCommentsEditor;
  std::function<void()> ShowInterruptAssistant;
  // F1's help keyword: the selected text, else the word at the caret, else "keyboard shortcuts".
  std::string HelpKeyword() const;

  // Both return true when anything failed; the state reached so far stays.
  bool LoadFromFile(const std::string& path);
  bool SaveToFile(const std::string& path);
  void SetFileName(const std::string& path);
  bool IsModified() const;
  // Marks the text modified, as a new file starts.
  void SetModified(bool modified);
  // A whole new text (a new file's skeleton, generated code), marked modified and analysed anew.
  void ReplaceText(std::string_view bytes);
  // Compares the file's date with FileAge and applies ExternalChangePolicy; a modified text is
  // asked about under every policy.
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

  // The analysis tick: a ".vrsc" text is analysed, the labels of a ".asm" or ".lst" text are
  // scanned; other files are not looked at. From the timer (`inBackground`) a text of at least
  // BackgroundAnalysisLines lines is compiled on a thread of its own and its results taken
  // when it is done; any other call finishes the analysis before it returns.
  void Timer1Timer(bool inBackground = false);
  static constexpr int32_t BackgroundAnalysisLines = 10'000;
  QTimer* Timer1() const { return FTimer1; }
  int32_t SkippedTicks = 0;  // ticks skipped in a row while the main window was busy
  int32_t ErrorCount = 0;    // of the last analysis
  TNoEmitCompilerDovra& Analyzer() const { return *FAnalyzer; }
  TProjectInfo& ProjectInfo() { return FProjectInfo; }
  // The first error of the last analysis that had one.
  const TSymbol& ErrorSymbol() const { return FErrorSymbol; }
  std::string ModuleName;
  int32_t ModuleEndLine = 0;

  // The code explorer: its page (search box and tree) lives in the main window's panel.
  TCodeExplorerTree* CodeExplorer() const { return FCodeExplorer; }
  QWidget* CodeExplorerPage() const { return FCodeExplorerPage.data(); }
  TSearchEdit* SearchBox() const { return FSearchBox; }
  TCommentLinks& Links() { return *FLinks; }
  const TAsmContainer& AsmLabels() const { return *FAsmLabels; }
  void BuildCodeExplorer();
  void ShowAsmLabels();
  void CETreeDblClicked();
  void GotoCodeExplorerNode();
  // The zero-based line of the active comment "ac:" + name, or -1.
  int32_t FindActiveCommentLine(std::string_view name) const;

  // The caret offer: a button beside the caret for an active comment or an interrupt word.
  QPushButton* AdvGlowButton1() const { return FOfferButton; }
  void PlaceCaretOffer();
  void HideCaretOffer();
  void AdvGlowButton1Click();
  void AddActiveCommentToProject(std::string name);
  // Redraws the markers of every line.
  void RefreshMarkers();

  // Editor commands; each is one step of the undo history.
  void SetCommentStyle(int style);
  // The caret line, or the selection by the comment style.
  void CommentSelection();
  void UncommentSelection();
  void ToggleLineComment();  // Ctrl+/
  // Block indent or unindent of the selected lines; without a selection a tab or a back-tab.
  void IndentCode();
  void OutdentCode();

  // The link underline and the pair highlighter of the text control.
  TUnderliner& Underliner() const { return *FUnderliner; }
  TPairHighlighter& PairHighlighter() const { return *FPairHighlighter; }
  bool HighlightBeginEnd = true;
  bool HighlightBrackets = true;
  void SetHighlightBeginEnd(bool on);
  void SetHighlightBrackets(bool on);
  // Over the pair at the caret, when there is one, nothing is selected and the line has text.
  void SelectToMatchingPair();
  void GotoMatchingPair();
  // Whether a Pascal token of one of the kinds (TTokenKind values) covers the 0-based byte offset
  // of the line or ends right there.
  bool HasTokenAt(int32_t line, int32_t offset, std::initializer_list<int> kinds) const;

  // Synchronous editing on the text control.
  TSynEditSynchroPlugin& SynchroPlugin() const { return *FSynchro; }
  void SetSyncEditCaseSensitive(bool caseSensitive);

  // Incremental search: while it is on the text is read-only, typed characters extend the searched
  // text and Backspace shortens it; Esc ends it.
  bool ReadOnlyBeforeSearch = false;
  void SetIncrementalSearch(bool on);
  // Selects the first match from the caret line on; its column, 0 when there is none.
  int32_t FindIncremental(std::string_view text);
  void ShowSearchMessage(bool found, const std::string& text);
  void HideSearchMessage();
  QLabel* SearchMessage() const { return FSearchMessage; }  // nullptr until the first message
  // The replace prompt's place and answers between the matches of one replace.
  TReplacePromptState ReplacePrompt;

  // Files dropped at `at` (viewport coordinates): the "Drag and drop file" question, then each is
  // opened, inserted below the caret line or appended to the text.
  void SrcEditorDropFiles(QPoint at, const std::vector<std::string>& files);
  // A library routine dropped at `at`: its name and "(" go to the drop point.
  void SrcEditorDragDrop(QPoint at, const std::string& routine, bool fromTextControl);
  std::function<int()> AskDropFileAction;  // the question; the dialog when unset
  // The library manager checks the library of the routine it drags; false when it drags none.
  std::function<bool()> CheckDraggedLibrary;
  std::function<void()> ShowParameterCompletion;

  // Token tests at a text place (column and line from 1); the caret variants look at the
  // character before the caret; IsCaretInComment tells whether text typed at the caret lands in
  // a comment. The mouse variants take a viewport point and give the token's text.
  bool IsLinkAt(int32_t column, int32_t line) const;
  bool IsImageLinkAt(int32_t column, int32_t line) const;
  bool IsActiveCommentAt(int32_t column, int32_t line) const;
  bool IsCommentAt(int32_t column, int32_t line) const;
  bool IsInterruptKeywordAt(int32_t column, int32_t line) const;
  bool IsLinkAtCaret() const;
  bool IsImageLinkAtCaret() const;
  bool IsActiveCommentAtCaret() const;
  bool IsCaretInComment() const;
  bool IsLinkAtMouse(QPoint point, std::string* token = nullptr) const;
  bool IsImageLinkAtMouse(QPoint point, std::string* token = nullptr) const;
  bool IsActiveCommentAtMouse(QPoint point, std::string* token = nullptr) const;
  std::string GetWordAtMouse(QPoint point) const;
  std::string WordAtPosition(long position) const;
  // The active project's image that an "img://" link names; empty when none.
  std::string ResolveImageLink(std::string_view link) const;
  // The picture beside the mouse after the active-image delay (activeImageTimer), unless a
  // preview is showing or on its way.
  void ShowImagePreview(const std::string& imageFile);
  void activeImageTimerTimer();
  static constexpr int ActiveImageInterval = 800;  // ms

  // Pointer actions. A click opens an http:// or https:// link, or the project image an image
  // link names, through OpenUrl (the desktop's handler when unset).
  std::function<void(const QUrl& url)> OpenUrl;
  std::function<void(const std::string& word)> OnFollowLink;  // Ctrl+click on a linked word
  enum class TActiveCommentEvent : uint8_t { Hover, Click, RightClick, DoubleClick };
  std::function<void(TActiveCommentEvent event, const std::string& token, int32_t line)> OnActiveCommentEvent;
  // The mouse over the text without Ctrl: its text place (0, 0 outside the text) and point.
  std::function<void(int32_t column, int32_t line, QPoint point)> OnMouseHover;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SrcEditorChange();
  void TextReplaced();
  void ScheduleRefreshMarkers();
  void ReloadFromFile(int32_t age);
  void ShowPicture();
  void CreateCodeExplorer();
  // Steps of the tick.
  bool SkipWhileBusy();
  void PrepareAnalysis();
  void CompileAnalysis(const std::string& text, const std::string& name);
  void PublishAnalysis();
  void BackgroundAnalysisDone();
  void AnalysisFailed();
  void WaitForBackgroundAnalysis();
  void UpdateProjectUnits(IAnalysisProject& project, const std::vector<std::string>& previous);
  void FinishTick(bool counted);
  void ScanLabels();
  bool IsBoldNode(const TSymbol& symbol) const;
  // The kind of the Pascal token at the caret (tkNull outside any).
  int CaretTokenKind() const;
  bool IsInterruptKeywordAtCaret() const;
  bool HandleOfferKey(const class QKeyEvent& event);
  // Tab with a selection, Ctrl+/ and Ctrl+digit (a navigation point, then the jump to that
  // bookmark); true when the key was used.
  bool HandleCommandKey(const class QKeyEvent& event);
  void ShiftSelectedLines(bool indent);
  bool HandleSearchKey(const class QKeyEvent& event);
  bool HandleDropEvent(QObject* watched, QEvent& event);
  // The Pascal token kind at a text place, tkNull outside every token; its text in `token`.
  int TokenKindAt(int32_t column, int32_t line, std::string* token = nullptr) const;
  int TokenKindIn(const std::string& text, int32_t column, int32_t line, std::string* token = nullptr) const;
  bool TokenAtMouse(QPoint point, int kind, std::string* token, int32_t* line = nullptr) const;
  bool HandlePointerEvent(QEvent& event);
  void SrcEditorClick(const class QMouseEvent& event);
  void SrcEditorMouseMove(const class QMouseEvent& event);
  void MakeImagePreview();
  TactiveImage* FImagePreview = nullptr;  // made on first use
  QPoint FPressPoint;

  TEditorControl* FSrcEditor = nullptr;  // child
  QLabel* FImage = nullptr;              // child
  QTimer* FTimer1 = nullptr;             // child
  QTimer* FActiveImageTimer = nullptr;   // child
  QPixmap FPicture;
  TLineMarkers FMarkers;
  TTestPlugin FPlugin{FMarkers};
  // Both over the control's fold definitions: the analyzer of the last analysis, whose symbols
  // the explorer shows, and the one the next analysis runs in.
  std::unique_ptr<TNoEmitCompilerDovra> FAnalyzer;
  std::unique_ptr<TNoEmitCompilerDovra> FNextAnalyzer;
  std::optional<TErrorStructure> FFirstError;  // of the run in FNextAnalyzer
  std::vector<std::string> FPreviousUnits;     // of a project unit, before the run
  std::thread FAnalysisThread;                 // compiles into FNextAnalyzer
  uint64_t FChanges = 0;                       // text changes so far
  uint64_t FAnalysedChanges = 0;               // FChanges when the running analysis took the text
  TProjectInfo FProjectInfo;
  TSymbol FErrorSymbol;
  std::unique_ptr<TCommentLinks> FLinks = std::make_unique<TCommentLinks>();
  std::unique_ptr<TCommentLinks> FNextLinks = std::make_unique<TCommentLinks>();  // of the running analysis
  std::unique_ptr<TAsmContainer> FAsmLabels;
  std::unique_ptr<TUnderliner> FUnderliner;
  std::unique_ptr<TPairHighlighter> FPairHighlighter;
  QPointer<QWidget> FCodeExplorerPage;         // moved into the main window's panel; deleted here
  TCodeExplorerTree* FCodeExplorer = nullptr;  // child of the page
  TSearchEdit* FSearchBox = nullptr;           // child of the page
  QPushButton* FOfferButton = nullptr;         // child of the text control's viewport
  TSynEditSynchroPlugin* FSynchro = nullptr;   // child of the text control
  QLabel* FSearchMessage = nullptr;            // child window, made on first use
  QTimer* FSearchMessageTimer = nullptr;       // child of the message
  THighlighterKind FHighlighterKind = THighlighterKind::None;
  bool FRefreshPending = false;
};

}  // namespace vel::ide
