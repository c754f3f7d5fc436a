#include "ide/editor/ProceduresList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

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
constexpr int RoutineRole = Qt::UserRole + 10;
constexpr int LineRole = Qt::UserRole + 11;

// Lines compare as numbers, names without regard to case.
class TRoutineNode final : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& other) const override {
    const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : LineColumn;
    if (column == LineColumn) return data(0, LineRole).toInt() < other.data(0, LineRole).toInt();
    return CompareText(FromQ(text(NameColumn)), FromQ(other.text(NameColumn))) < 0;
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

TSymbol* TfrmProceduresList::NodeRoutine(const QTreeWidgetItem* node) {
  return node == nullptr ? nullptr : static_cast<TSymbol*>(node->data(0, RoutineRole).value<void*>());
}

void TfrmProceduresList::Clear() {
  FNames.clear();
  FRoutines.clear();
  FLines.clear();
  FTree->clear();
}

void TfrmProceduresList::AddRoutine(const std::string& name, TSymbol* symbol) {
  FNames.push_back(name);
  FRoutines.push_back(symbol);
  FLines.push_back(symbol != nullptr ? RoutineLine(*symbol) : 1);
}

void TfrmProceduresList::RefreshTree() {
  FTree->setUpdatesEnabled(false);
  FTree->clear();
  // Every line is as wide as the widest on the tree's font: blanks go in front.
  const QFontMetrics metrics(FTree->font());
  const int32_t largest = FLines.empty() ? 0 : *std::max_element(FLines.begin(), FLines.end());
  const int widest = metrics.horizontalAdvance(QString::number(largest));
  for (std::size_t i = 0; i < FNames.size(); ++i) {
    QString line = QString::number(FLines[i]);
    while (metrics.horizontalAdvance(line) < widest) line.prepend(' ');
    auto* node = new TRoutineNode(FTree);
    node->setText(LineColumn, line);
    node->setText(NameColumn, ToQ(FNames[i]));
    node->setData(0, NodeDataTextRole, ToQ(FNames[i]));
    node->setData(0, RoutineRole, QVariant::fromValue(static_cast<void*>(FRoutines[i])));
    node->setData(0, LineRole, FLines[i]);
    const TSymbol* routine = FRoutines[i];
    const bool procedure = routine != nullptr && routine->TypeLink != nullptr &&
                           routine->TypeLink->TypeKind == TSymbolTypeKind::_tkVoid;
    node->setIcon(NameColumn, CodeExplorerIcon(procedure ? ciProcedure : ciFunction));
  }
  FTree->sortItems(FTree->sortColumn(), FTree->header()->sortIndicatorOrder());
  // The line numbers take the room they need; the names the rest.
  FTree->resizeColumnToContents(LineColumn);
  FTree->setUpdatesEnabled(true);
  if (!FSearchBox->text().isEmpty())
    TIDEUtils::FilterTree(FromQ(FSearchBox->text()), FTree, true, FSearchBox->RegexButton()->isChecked());
}

TSymbol* TfrmProceduresList::RoutineAtLine(int32_t line) const {
  for (TSymbol* routine : FRoutines)
    if (routine != nullptr && routine->DeclLine <= line && routine->ScopeEndLine >= line) return routine;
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
