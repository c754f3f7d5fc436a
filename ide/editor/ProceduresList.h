// TfrmProceduresList: the routines of the active file with their lines, in a two-column tree
// ("Line", "Name") under a search box. A header click sorts by that column; a double click or
// Enter jumps to the routine.
#pragma once

#include <QWidget>
#include <cstddef>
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

  // Empties the lists; the tree follows at the next RefreshTree.
  void Clear();
  void AddRoutine(const std::string& name, TSymbol* symbol);
  // Makes the tree show the lists: only rows whose name, line or kind changed are touched.
  void RefreshTree();
  // The first routine whose lines hold the line; none when no routine does.
  TSymbol* RoutineAtLine(int32_t line) const;
  // Sorts by the column in its current direction, then reverses that direction for next time.
  void SortByColumn(int column);

  QTreeWidget* Tree() const { return FTree; }
  TSearchEdit* SearchBox() const { return FSearchBox; }
  // The tree's routine of a row.
  TSymbol* NodeRoutine(const QTreeWidgetItem* node) const;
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
  struct TRoutineRow {
    std::string Name;
    TSymbol* Routine = nullptr;
    int32_t Line = 1;
    bool Procedure = false;
  };
  void ShowRow(QTreeWidgetItem& node, const TRoutineRow& row, int widest) const;
  bool TreeSorted() const;

  std::vector<TRoutineRow> FRows;
  // What the tree shows: row i of FShown in FNodes[i].
  std::vector<TRoutineRow> FShown;
  std::vector<QTreeWidgetItem*> FNodes;
  int FShownWidest = -1;  // the width the lines are padded to
  std::vector<Qt::SortOrder> FDirections{Qt::AscendingOrder, Qt::AscendingOrder};
  QTreeWidget* FTree = nullptr;
  TSearchEdit* FSearchBox = nullptr;
};

}  // namespace vel::ide
