// TfrmBuildStatus: the messages window. It owns the messages of the builds since it was last
// cleared, shows them under the "Hints", "Warnings" and "Errors" filters, and keeps the log
// lines from which the build log is written.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ide/build/CompilerMessages.h"

class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace vel {
class TIniFile;
}

namespace vel::ide {

class TfrmBuildStatus final : public QWidget {
 public:
  static constexpr int ColumnCount = 4;
  static constexpr const char* LogHeader = "Line\tMessageNo\tFile Name";

  explicit TfrmBuildStatus(QWidget* parent = nullptr);
  ~TfrmBuildStatus() override;

  // Empties the log (header line only), the rows and the messages.
  void ClearMessages();
  uint64_t ClearCount() const { return FClearCount; }  // ClearMessages calls so far
  // Takes the message; shows it when the filters allow and returns its row, else -1.
  int AddMessage(std::unique_ptr<TIdeMessage> message);
  // Rebuilds the rows from the messages under the current filters; adds no log lines.
  void RefillList();
  // Selects the row, scrolls it into view and runs the double-click action; nothing out of range.
  void GotoMessage(int row);

  int RowCount() const;
  const TIdeMessage* RowMessage(int row) const;  // nullptr out of range
  std::size_t MessageCount() const { return FMessages.size(); }
  const std::vector<std::string>& LogLines() const { return FLog; }
  // "Copy as text" of one row: line, number, text and file separated by blanks.
  std::string RowText(int row) const;
  // "Copy all as text": every row followed by CR LF.
  std::string AllRowsText() const;
  void CopyAsText() const;
  void CopyAllAsText() const;

  void SetFilters(bool hints, bool warnings, bool errors);
  QCheckBox* HintsBox() const { return FHints; }
  QCheckBox* WarningsBox() const { return FWarnings; }
  QCheckBox* ErrorsBox() const { return FErrors; }
  QTreeWidget* MessagesList() const { return FList; }

  // The filters and column widths in the main window's settings section; a width not stored
  // there keeps the one that fits the column.
  void ReadSettings(const TIniFile& ini, std::string_view section);
  void WriteSettings(TIniFile& ini, std::string_view section) const;

  // The double-click action on a row.
  std::function<void(const TIdeMessage& message)> OnMessageDblClick;

 private:
  bool IsVisible(const TIdeMessage& message) const;
  void FitColumns();
  QTreeWidgetItem* AddRow(std::size_t index);

  std::vector<std::unique_ptr<TIdeMessage>> FMessages;
  uint64_t FClearCount = 0;
  std::vector<std::string> FLog;
  QTreeWidget* FList = nullptr;  // children
  QCheckBox* FHints = nullptr;
  QCheckBox* FWarnings = nullptr;
  QCheckBox* FErrors = nullptr;
};

}  // namespace vel::ide
