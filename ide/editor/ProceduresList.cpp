#include "ide/editor/ProceduresList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>

#include "compiler/frontend/symbols/Symbol.h"
#include "ide/common/IDEUtils.h"
#include "ide/common/MatchHighlightDelegate.h"
#include "ide/common/QtText.h"
#include "ide/common/SearchEdit.h"
#include "ide/editor/CodeExplorer.h"
#include "ide/editor/CodeExplorerGroups.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr int LineColumn = 0;
constexpr int NameColumn = 1;
constexpr std::size_t MaxChangesInPlace = 64;

// A row of the tree. Its place in the lists and its line are plain members: the view is told of
// nothing when they change. Lines compare as numbers, names without regard to case; equal ones in
// the order of the lists.
class TRoutineNode final : public QTreeWidgetItem {
 public:
  std::size_t Row = 0;
  int32_t Line = 0;

  bool operator<(const QTreeWidgetItem& item) const override {
    const auto& other = static_cast<const TRoutineNode&>(item);
    const QTreeWidget* tree = treeWidget();
    const int column = tree != nullptr ? tree->sortColumn() : LineColumn;
    const int order = column == LineColumn
                          ? (Line > other.Line) - (Line < other.Line)
                          : CompareText(FromQ(text(NameColumn)), FromQ(other.text(NameColumn)));
    if (order != 0) return order < 0;
    // A descending sort asks the other way round.
    const bool descending = tree != nullptr && tree->header()->sortIndicatorOrder() == Qt::DescendingOrder;
    return descending ? other.Row < Row : Row < other.Row;
  }
};

}  // namespace

TfrmProceduresList::TfrmProceduresList(QWidget* parent) : QWidget(parent) {
  setObjectName("frmProceduresList");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  FTree = new QTreeWidget(this);
  FTree->setObjectName("RoutineTree");
  FSearchBox = TSearchEdit::CreateForTree(this, FTree, "Search proceure list", true, nullptr);
  FSearchBox->UseDataText = true;
  layout->addWidget(FTree);
  FTree->setColumnCount(2);
  FTree->setHeaderLabels({"Line", "Name"});
  FTree->headerItem()->setToolTip(LineColumn, "Sort routines  by line");
  FTree->headerItem()->setToolTip(NameColumn, "Sort routines by name");
  FTree->setColumnWidth(LineColumn, 151);
  FTree->setColumnWidth(NameColumn, 300);
  FTree->setRootIsDecorated(false);
  // One line a row: the view need not measure every row above one to place it.
  FTree->setUniformRowHeights(true);
  FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTree->setAllColumnsShowFocus(true);
  // The name column with the search box's matches highlighted.
  FTree->setItemDelegate(new TMatchHighlightDelegate(FTree, [box = FSearchBox](const QModelIndex& index) {
    return index.column() == NameColumn ? FromQ(box->text()) : std::string();
  }));
  FTree->header()->setSectionsClickable(true);
  FTree->header()->setSortIndicatorShown(true);
  FTree->sortItems(LineColumn, Qt::AscendingOrder);
  connect(FTree->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortByColumn(column); });
  connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this] { RoutineTreeDblClick(); });
  FTree->installEventFilter(this);
  FTree->viewport()->installEventFilter(this);
}

int32_t TfrmProceduresList::RoutineLine(const TSymbol& routine) {
  return routine.DeclLine > 0 ? routine.DeclLine : 1;
}

TSymbol* TfrmProceduresList::NodeRoutine(const QTreeWidgetItem* node) const {
  if (node == nullptr) return nullptr;
  const std::size_t row = static_cast<const TRoutineNode*>(node)->Row;
  return row < FShown.size() ? FShown[row].Routine : nullptr;
}

void TfrmProceduresList::Clear() {
  FRows.clear();
}

void TfrmProceduresList::AddRoutine(const std::string& name, TSymbol* symbol) {
  const bool procedure = symbol != nullptr && symbol->TypeLink != nullptr &&
                         symbol->TypeLink->TypeKind == TSymbolTypeKind::_tkVoid;
  FRows.push_back({name, symbol, symbol != nullptr ? RoutineLine(*symbol) : 1, procedure});
}

// Every line is as wide as the widest on the tree's font: blanks go in front.
void TfrmProceduresList::ShowRow(QTreeWidgetItem& node, const TRoutineRow& row, int widest) const {
  const QFontMetrics metrics(FTree->font());
  QString line = QString::number(row.Line);
  while (metrics.horizontalAdvance(line) < widest) line.prepend(' ');
  node.setText(LineColumn, line);
  node.setText(NameColumn, ToQ(row.Name));
  node.setData(0, NodeDataTextRole, ToQ(row.Name));
  node.setIcon(NameColumn, CodeExplorerIcon(row.Procedure ? ciProcedure : ciFunction));
}

bool TfrmProceduresList::TreeSorted() const {
  const bool ascending = FTree->header()->sortIndicatorOrder() == Qt::AscendingOrder;
  for (int i = 1; i < FTree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem& before = *FTree->topLevelItem(i - 1);
    const QTreeWidgetItem& after = *FTree->topLevelItem(i);
    if (ascending ? after < before : before < after) return false;
  }
  return true;
}

void TfrmProceduresList::RefreshTree() {
  int32_t largest = 0;
  for (const TRoutineRow& row : FRows) largest = std::max(largest, row.Line);
  const int widest = QFontMetrics(FTree->font()).horizontalAdvance(QString::number(largest));
  const bool repad = widest != FShownWidest;
  // Most rows gone: a new tree is cheaper than taking them out one by one.
  if (FRows.size() < FNodes.size() / 2) {
    FTree->clear();
    FNodes.clear();
    FShown.clear();
  }
  // A routine keeps the node that shows its name (the node of its place when that shows it); the
  // nodes of names gone show the new names.
  std::unordered_map<std::string, std::vector<std::size_t>> shownByName;
  std::vector<QTreeWidgetItem*> nodes(FRows.size(), nullptr);
  std::vector<bool> taken(FNodes.size(), false);
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < FRows.size(); ++i) {
    std::size_t k = i;
    if (i >= FNodes.size() || taken[i] || FShown[i].Name != FRows[i].Name) {
      if (shownByName.empty())
        for (std::size_t j = FNodes.size(); j-- > 0;) shownByName[FShown[j].Name].push_back(j);
      const auto found = shownByName.find(FRows[i].Name);
      if (found == shownByName.end()) continue;
      std::vector<std::size_t>& places = found->second;
      while (!places.empty() && taken[places.back()]) places.pop_back();
      if (places.empty()) continue;
      k = places.back();
    }
    nodes[i] = FNodes[k];
    taken[k] = true;
    if (repad || FRows[i].Line != FShown[k].Line || FRows[i].Procedure != FShown[k].Procedure)
      changed.push_back(i);
  }
  std::vector<QTreeWidgetItem*> spare;
  for (std::size_t k = 0; k < FNodes.size(); ++k)
    if (!taken[k]) spare.push_back(FNodes[k]);
  for (std::size_t i = 0; i < FRows.size() && !spare.empty(); ++i) {
    if (nodes[i] != nullptr) continue;
    nodes[i] = spare.back();
    spare.pop_back();
    changed.push_back(i);
  }
  const bool added = std::find(nodes.begin(), nodes.end(), nullptr) != nodes.end();
  const bool moved = !changed.empty() || added || !spare.empty();
  for (std::size_t i = 0; i < FRows.size(); ++i) {
    if (auto* node = static_cast<TRoutineNode*>(nodes[i])) {
      node->Row = i;
      node->Line = FRows[i].Line;
    }
  }
  FNodes = std::move(nodes);
  FShown = FRows;  // the same rows with this analysis's symbols
  if (!moved) return;

  FTree->setUpdatesEnabled(false);
  for (QTreeWidgetItem* node : spare) delete node;
  // A node in the tree tells the view of every change it takes, at a cost that grows with the
  // tree: many changed rows are taken out, changed and put back at once.
  if (changed.size() > MaxChangesInPlace) {
    QTreeWidgetItem* current = FTree->currentItem();
    const bool selected = current != nullptr && current->isSelected();
    const int scrolled = FTree->verticalScrollBar()->value();
    const QList<QTreeWidgetItem*> all = FTree->invisibleRootItem()->takeChildren();
    for (std::size_t i : changed) ShowRow(*FNodes[i], FRows[i], widest);
    FTree->addTopLevelItems(all);
    if (current != nullptr)
      FTree->setCurrentItem(current, 0,
                            selected ? QItemSelectionModel::SelectCurrent : QItemSelectionModel::NoUpdate);
    FTree->verticalScrollBar()->setValue(scrolled);
  } else {
    for (std::size_t i : changed) ShowRow(*FNodes[i], FRows[i], widest);
  }
  QList<QTreeWidgetItem*> fresh;
  for (std::size_t i = 0; i < FRows.size(); ++i) {
    if (FNodes[i] != nullptr) continue;
    auto* node = new TRoutineNode;
    node->Row = i;
    node->Line = FRows[i].Line;
    ShowRow(*node, FRows[i], widest);
    FNodes[i] = node;
    fresh.append(node);
  }
  FTree->addTopLevelItems(fresh);
  FShownWidest = widest;
  if (!TreeSorted()) FTree->sortItems(FTree->sortColumn(), FTree->header()->sortIndicatorOrder());
  // The line numbers take the room they need; the names the rest.
  if (repad) FTree->resizeColumnToContents(LineColumn);
  FTree->setUpdatesEnabled(true);
  if (!FSearchBox->text().isEmpty())
    TIDEUtils::FilterTree(FromQ(FSearchBox->text()), FTree, true, FSearchBox->RegexButton()->isChecked());
}

TSymbol* TfrmProceduresList::RoutineAtLine(int32_t line) const {
  for (const TRoutineRow& row : FRows)
    if (row.Routine != nullptr && row.Routine->DeclLine <= line && row.Routine->ScopeEndLine >= line)
      return row.Routine;
  return nullptr;
}

void TfrmProceduresList::SortByColumn(int column) {
  if (column != LineColumn && column != NameColumn) return;
  Qt::SortOrder& direction = FDirections[static_cast<std::size_t>(column)];
  FTree->sortItems(column, direction);
  direction = direction == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void TfrmProceduresList::RoutineTreeDblClick() {
  const TSymbol* routine = NodeRoutine(FTree->currentItem());
  if (routine == nullptr) return;
  if (OnPushNavigation) OnPushNavigation();
  if (OnJump) OnJump(RoutineLine(*routine), routine->DeclColumn);
}

void TfrmProceduresList::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FSearchBox->UpdateButtonGlyph(FSearchBox->text());
}

bool TfrmProceduresList::eventFilter(QObject* watched, QEvent* event) {
  // A click into the tree holds the filtering until the next key typed into the box.
  if (watched == FTree->viewport() && event->type() == QEvent::MouseButtonPress)
    FSearchBox->IgnoreChange = true;
  if (watched == FTree && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      RoutineTreeDblClick();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vel::ide
