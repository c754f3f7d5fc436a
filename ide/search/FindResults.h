// TfrmFindResults ("Find In Files Results"): one row per line that holds the text (line/column,
// the line, the file), the HTML context of the selected row, the count in the status bar, and
// "Goto line" and "Stop Search".
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QSplitter;
class QTextBrowser;
class QToolBar;
class QTreeWidget;

namespace vel {
class TIniFile;
}

namespace vel::ide {

// One result row's data.
struct TFindData {
  int32_t Line = 0;    // from 1
  int32_t Column = 0;  // from 1: the first match in the line
  std::string FileName;
  std::vector<std::string> Context;  // HTML lines
};

class TfrmFindResults final : public QWidget {
 public:
  explicit TfrmFindResults(QWidget* parent = nullptr);

  std::string FSearchText;
  bool FStopRequested = false;
  void RequestStop(bool flag) { FStopRequested = flag; }
  void ClearResults();
  void AddResult(const std::string& lineText, TFindData data);
  int Count() const { return static_cast<int>(FRows.size()); }
  const TFindData& Row(int row) const { return FRows[static_cast<std::size_t>(row)]; }
  void SelectRow(int row);
  int SelectedRow() const;
  void GotoSelected();
  void SetStatus(const std::string& text);
  // The column widths and the context panel's height, under "frmFindResults\".
  void ReadSettings(const TIniFile& settings);
  void WriteSettings(TIniFile& settings) const;
  // Puts a main-window action on the tool bar, in front of "Goto line".
  void AddToolBarAction(QAction* action);

  // "Goto line": file, line, column and the length to select.
  std::function<void(const std::string& fileName, int32_t line, int32_t column, int32_t length)> OnGotoLine;

  QTreeWidget* SearchResults() const { return FView; }
  QTextBrowser* ContextView() const { return FContext; }
  QLabel* Status() const { return FStatus; }
  QPushButton* GotoButton() const { return FGoto; }
  QPushButton* StopButton() const { return FStop; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowContext();
  void UpdateCount();

  QToolBar* FToolBar = nullptr;
  QAction* FFirstButton = nullptr;
  QPushButton* FGoto = nullptr;
  QPushButton* FStop = nullptr;
  QSplitter* FSplitter = nullptr;
  QTreeWidget* FView = nullptr;
  QTextBrowser* FContext = nullptr;
  QLabel* FStatus = nullptr;
  std::vector<TFindData> FRows;
};

}  // namespace vel::ide
