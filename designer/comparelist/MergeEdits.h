// TfrmMergeEdits: the side-by-side editor of one listed file. The left pane holds the user-side
// result of the merge, the right pane the proposed merge; line n of either pane reads record
// n - 1 of the file's final comparison, which the editor shades by kind.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "designer/merge/Diff.h"
#include "platform/StringList.h"

class QLineEdit;
class QsciScintilla;

namespace vel::designer {

class TfrmMergeEdits final : public QWidget {
 public:
  using TRefreshHandler = std::function<void(const TStringList& left, const TStringList& right)>;
  using TSavedHandler = std::function<void(const std::string& path)>;

  explicit TfrmMergeEdits(QWidget* parent = nullptr);
  ~TfrmMergeEdits() override;

  // The worker's comparison of the two texts; not owned.
  void SetDiff(TDiff* diff);
  const TDiff* Diff() const { return FDiff; }
  void LoadFiles(const std::string& leftFile, const std::string& rightFile);
  void SetRefreshHandler(TRefreshHandler handler) { FRefresh = std::move(handler); }
  void SetSavedHandler(TSavedHandler handler) { FSaved = std::move(handler); }
  // Called whenever what the compare list's actions read may have changed.
  void SetStateHandler(std::function<void()> handler) { FStateChanged = std::move(handler); }

  QsciScintilla* LeftPane() const { return FLeft; }
  QsciScintilla* RightPane() const { return FRight; }
  // The pane with the focus, the right one when both report it; nullptr for none.
  QsciScintilla* FocusedPane() const;

  // Copies the run of differing lines from the source's caret line downwards, or that line only,
  // into the target pane.
  void CopyBlock(QsciScintilla* target, QsciScintilla* source, bool singleLine);
  void CopyAll(bool toRight);
  // Writes the modified panes, the right one first.
  void Save();
  // Compares the panes anew and realigns them with empty filler lines.
  void Refresh();
  bool CanRefresh() const;
  bool IsModified() const;
  bool SourceChanged() const { return FSourceChanged; }
  void GoToFirstDifference(QsciScintilla* pane = nullptr);
  void GoToNextDifference(QsciScintilla* pane = nullptr);
  void GoToPreviousDifference(QsciScintilla* pane = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QsciScintilla* CreatePane(const char* name);
  QsciScintilla* PickPane(QsciScintilla* pane) const;
  QsciScintilla* OtherPane(const QsciScintilla* pane) const { return pane == FLeft ? FRight : FLeft; }
  bool HandleKey(QsciScintilla* pane, int key, Qt::KeyboardModifiers modifiers);
  // A copy key while the panes are out of line: the user is told to refresh first.
  bool CopyBlocked() const;
  void Changed();
  // The kind of record `index`, none beyond the list.
  TChangeKind Kind(int index) const;
  void MarkCopied(int index);
  // Replaces lines first..last of the target by those of the source.
  void CopyLines(QsciScintilla* target, QsciScintilla* source, int first, int last);
  void MoveCarets(int line);
  // Keeps the target line away from the pane's bottom edge.
  void ScrollTowards(QsciScintilla* pane, int line);
  void Sync(const QsciScintilla* from);
  void Shade();
  void SavePane(QsciScintilla* pane, std::string& fileName, QLineEdit* header);
  void NotifyState();

  QLineEdit* FLeftHeader;
  QLineEdit* FRightHeader;
  QsciScintilla* FLeft;
  QsciScintilla* FRight;
  std::string FLeftFileName, FRightFileName;
  bool FSuppressChange = false;
  bool FSourceChanged = false;
  bool FCopied = false;  // records were marked done by copies since the last comparison
  bool FSyncing = false;
  TRefreshHandler FRefresh;
  TSavedHandler FSaved;
  std::function<void()> FStateChanged;
  TDiff* FDiff = nullptr;
};

}  // namespace vel::designer
