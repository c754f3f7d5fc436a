// The main window's editing commands over the active editor (clipboard, undo, case, comments,
// indentation, delimiters, folding), switching between editors, the navigation history's Back
// and Forward, the macros, and the bookmarks and breakpoints windows kept in step with lines
// inserted and deleted in an editor.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QDockWidget;
class QKeySequence;

namespace vel::ide {

class TfrmEditor;
class TfrmMacroEditor;
class TfrmMain;
class TMainFiles;
class TMainMarks;

class TMainEdit final : public QObject {
 public:
  TMainEdit(TfrmMain& main, TMainFiles& files, TMainMarks& marks);
  ~TMainEdit() override;
  TMainEdit(const TMainEdit&) = delete;
  TMainEdit& operator=(const TMainEdit&) = delete;

  // 1 while a macro is recorded.
  int RecordingState() const { return FRecordingState; }

  void actNextEditorExecute();
  void actPreviousEditorExecute();
  void actNavigateBackExecute();
  void actNavigateForwardExecute();
  void actNewMacroExecute();
  void actStartRecordingMacroExecute();
  void actStopRecordingMacroExecute();
  void actPlayMacroExecute();
  void actDeleteMacroExecute();

  // The editor's notices.
  void BookmarkChanged(TfrmEditor& editor, int mark, bool set);
  void ShiftBookmarkEntries(const TfrmEditor& editor, int32_t first, int32_t delta);
  void ShiftBreakpointEntries(const TfrmEditor& editor, int32_t first, int32_t delta);

 private:
  void CreateActions();
  void CreateMacroActions();
  QAction* AddAction(const char* id, const char* caption, const QKeySequence& shortcut);
  void WireEditors();
  TfrmEditor* ActiveTextEditor() const;
  // The selection replaced by its conversion, and selected again.
  void ConvertSelection(std::string (*convert)(std::string_view));
  void ActivateNeighbour(int step);

  TfrmMain& FMain;
  TMainFiles& FFiles;
  TMainMarks& FMarks;
  TfrmMacroEditor& FMacros;  // the macro list, docked by the side windows
  QDockWidget& FMacrosDock;
  int FRecordingState = 0;
  bool FClipboardHasText = false;
  // The files' notice of a new editor as it was before this object added its own.
  std::function<void(TfrmEditor& editor)> FPreviousEditorOpened;
};

}  // namespace vel::ide
