// TfrmProceduresList: the routines of the active file with their lines, in a two-column tree
// ("Line", "Name") under a search box. A header click sorts by that column; a double click or
// Enter jumps to the routine.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace vel {
class TSymbol;
}

namespace vel::ide {

class TSearchEdit;

class TfrmProceduresList final : public QWidget {
 public:
  explicit TfrmProceduresList(QWidget* parent = nullptr);

  // Empties the lists and the tree.
  void Clear();
  void AddRoutine(const std::string& name, TSymbol* symbol);
  void RefreshTree();
  // The first routine whose lines hold the line; none when no routine does.
  TSymbol* RoutineAtLine(int32_t line) const;
  // Sorts by the column in its current direction, then reverses that direction for next time.
  void SortByColumn(int column);

  QTreeWidget* Tree() const { return FTree; }
  TSearchEdit* SearchBox() const { return FSearchBox; }
  // The tree's routine of a row.
  static TSymbol* NodeRoutine(const QTreeWidgetItem* node);
  static int32_t RoutineLine(const TSymbol& routine);

  // Before a jump: the active editor's place goes on the navigation history.
  std::function<void()> OnPushNavigation;
  // To the routine's line and column in the active editor.
  std::function<void(int32_t line, int32_t column)> OnJump;
  // The selected row's routine.
  void RoutineTreeDblClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<std::string> FNames;
  std::vector<TSymbol*> FRoutines;
  std::vector<int32_t> FLines;
  std::vector<Qt::SortOrder> FDirections{Qt::AscendingOrder, Qt::AscendingOrder};
  QTreeWidget* FTree = nullptr;
  TSearchEdit* FSearchBox = nullptr;
};

}  // namespace vel::ide
