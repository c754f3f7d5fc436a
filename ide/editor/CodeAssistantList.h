// TCodeAssistantList: the "Code Assistant" pop-up over an editor. Each row shows a display text
// in completion mark-up (\color{}, \style{+B}/\style{-B}, \column{}, "\\") and inserts its own
// text; only the rows whose inserted text begins with the word being typed are shown.
#pragma once

#include <QListWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel::ide {

// One run of a mark-up text: its plain text, colour (none: the list's own) and weight, and the
// column it starts.
struct TMarkupRun {
  std::string Text;
  int Colour = -1;  // $00BBGGRR; -1 for the default colour
  bool Bold = false;
  int Column = 0;
};
std::vector<TMarkupRun> ParseMarkup(std::string_view text);
// The plain text of a mark-up text: runs joined, columns by a blank.
std::string MarkupPlainText(std::string_view text);

class TCodeAssistantList final : public QListWidget {
 public:
  explicit TCodeAssistantList(QWidget* parent);

  void SetItems(std::vector<std::string> insert, std::vector<std::string> display);
  // Shows the rows whose inserted text begins with `word` (without regard to case).
  void Filter(std::string_view word);
  // The inserted text of the current row; empty when none is shown.
  std::string CurrentInsert() const;
  int VisibleCount() const;
  // Where a column's text starts, in pixels from the row's text; each column starts after the
  // widest text the shown rows have in the one before it.
  int ColumnStart(int column) const;
  // The width that shows every row whole, with the frame and a vertical scroll bar.
  int ContentWidth() const;
  // Called with the new width when the user has dragged the list's right edge.
  std::function<void(int)> OnResized;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void MeasureColumns();
  bool OnResizeEdge(const QPoint& at) const;

  std::vector<std::string> FInsert;
  std::vector<int> FColumnStarts;
  std::optional<int> FDragFrom;  // the pointer's x less the width when a resize began
};

}  // namespace vel::ide
