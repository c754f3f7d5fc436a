// The tables and charts of the statistics window.
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "compiler/frontend/symbols/Symbol.h"
#include "ide/tools/NodeItem.h"
#include "ide/tools/RoutineChart.h"
#include "ide/tools/StatGeneratorPIC.h"
#include "platform/Numbers.h"

namespace vel::ide {

namespace {

// Used both for the row's size hint and for the height of the whole table, which must agree or
// rows would be cut off.
constexpr int NodeHeight = 22;
constexpr const char* SortHint =
    "* Click on column header to sort table by Address, Name, Unigue Assembler Name or Size";

// The tag must be a symbol, as FillTable sets it; it is not checked for nullptr. The rows read the
// symbol whenever a text is needed, so the symbols have to outlive the rows.
const TSymbol& SymbolOf(const TBasicNodeData& data) {
  return *static_cast<const TSymbol*>(data.Tag);
}

// The cases follow the column order given in CreateSymbolPage, with the size as the default for
// the last column.
std::string SymbolTexts(const TBasicNodeData& data, int column) {
  const TSymbol& s = SymbolOf(data);
  switch (column) {
    case 0: return "0x" + IntToHex(s.Address, 4);
    case 1: return s.Name;
    case 2: return s.AsmName;
    default: return IntToStr(s.Size);
  }
}

std::string ConstantTexts(const TBasicNodeData& data, int column) {
  const TSymbol& s = SymbolOf(data);
  // Unlike in the other tables, the address has no 0x in front.
  return column == 0 ? IntToHex(s.Address, 4) : s.Name;
}

// The node's running number is its caption.
std::string SfrTexts(const TBasicNodeData& data, int column) {
  const TSymbol& s = SymbolOf(data);
  switch (column) {
    case 0: return data.Caption;
    case 1: return "0x" + IntToHex(s.Address, 4);
    default: return s.Name;
  }
}

// The widths belong to the columns by position, and a column without a width keeps the default.
QTreeWidget* NewTable(QWidget* parent, const QStringList& columns, const std::vector<int>& widths) {
  auto* tree = new QTreeWidget(parent);
  tree->setRootIsDecorated(false);
  tree->setUniformRowHeights(true);
  tree->setHeaderLabels(columns);
  // FillTable makes the tree as high as its content, so scrolling is left to the window's scroll
  // area.
  tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (std::size_t i = 0; i < widths.size(); ++i) tree->setColumnWidth(static_cast<int>(i), widths[i]);
  return tree;
}

// Rows of 22 pixels; the tree as high as its rows. Numbered from `number` when it is 0 or more.
void FillTable(QTreeWidget& tree, const TSymbolList& symbols, TNodeItem::TTexts texts, int number = -1) {
  // Painting is held back until all rows are in, which avoids a repaint for each one.
  tree.setUpdatesEnabled(false);
  tree.clear();
  for (TSymbol* s : symbols) {
    // With a number of 0 or more the caption is the running number, counted up per row; otherwise
    // it is the symbol's name. The symbol itself travels as the tag.
    auto* item = new TNodeItem(TBasicNodeData(number >= 0 ? IntToStr(number++) : s->Name, -1, s), texts);
    item->setSizeHint(0, QSize(-1, NodeHeight));
    tree.addTopLevelItem(item);
  }
  tree.setUpdatesEnabled(true);
  // Ten rows take 220 pixels, to which the header's height and 4 spare pixels are added. The
  // height has to be set again after each fill, since it follows the number of rows.
  tree.setFixedHeight(NodeHeight * tree.topLevelItemCount() + tree.header()->sizeHint().height() + 4);
}

}  // namespace

// Serves both the variables and the functions page. The tree and the caption go back through the
// references to the members that FillSymbolTree and SortTable use.
QWidget* TStatGeneratorPIC::CreateSymbolPage(TSymbolTable table, QTreeWidget*& tree, QLabel*& caption) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  caption = new QLabel(ToQ(TBuildStatistics::SortCaption(table, 0)), page);
  caption->setTextFormat(Qt::RichText);
  layout->addWidget(caption);
  layout->addWidget(new QLabel(SortHint, page));
  tree = NewTable(page, {"Address", "Name", "Unique Assembler Name", "Size In Bytes"}, {120, 250, 270, 150});
  tree->setAccessibleName(table == TSymbolTable::Variables ? "Variables" : "Functions");
  layout->addWidget(tree);
  // The header emits sectionClicked only while its sections are clickable, and the table does not
  // turn on the tree's own sorting.
  tree->header()->setSectionsClickable(true);
  connect(tree->header(), &QHeaderView::sectionClicked, this,
          [this, table](int column) { SortTable(table, column); });
  return page;
}

QWidget* TStatGeneratorPIC::CreateSfrPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("SFR Locations", page));
  auto* row = new QHBoxLayout;
  // The loop variable is a reference to the pointer, so each new tree is stored in FSfrTrees from
  // left to right.
  for (QTreeWidget*& tree : FSfrTrees) {
    tree = NewTable(page, {"No", "Address", "Name"}, {60, 100, 130});
    row->addWidget(tree, 0, Qt::AlignTop);
  }
  layout->addLayout(row);
  return page;
}

QWidget* TStatGeneratorPIC::CreateConstantsPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("ROM Memory Constants", page));
  FConstTree = NewTable(page, {"Address", "Name"}, {150, 300});
  FConstTree->header()->setSectionsClickable(true);
  // This table is sorted inside the widget and always ascending. The order is not kept in the
  // statistics, so the next fill brings back the order of Constants.
  connect(FConstTree->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { FConstTree->sortItems(column, Qt::AscendingOrder); });
  layout->addWidget(FConstTree);
  return page;
}

void TStatGeneratorPIC::FillSymbolTree(TSymbolTable table) {
  if (table == TSymbolTable::Variables)
    FillTable(*FVariableTree, FStatistics.Variables(), SymbolTexts);
  else
    FillTable(*FFunctionTree, FStatistics.Functions(), SymbolTexts);
}

void TStatGeneratorPIC::SortTable(TSymbolTable table, int column) {
  // Sorts the list in the statistics first and then rebuilds the rows from it, because FillTable
  // shows the symbols in list order.
  FStatistics.SortSymbols(table, column);
  FillSymbolTree(table);
  QLabel* caption = table == TSymbolTable::Variables ? FVariablesCaption : FFunctionsCaption;
  caption->setText(ToQ(TBuildStatistics::SortCaption(table, column)));
}

void TStatGeneratorPIC::FillSfrTrees() {
  const TSymbolList sfrs = FStatistics.SfrSymbols();
  std::array<TSymbolList, 3> parts;
  // SfrTableOf must give 0, 1 or 2, as its result is used directly as an index. Within a table the
  // symbols keep their order.
  for (std::size_t i = 0; i < sfrs.size(); ++i)
    parts[static_cast<std::size_t>(SfrTableOf(static_cast<int>(i), static_cast<int>(sfrs.size())))].push_back(sfrs[i]);
  // With parts of 20, 20 and 19 symbols the tables start at 0, 20 and 40. An empty part leaves the
  // next start unchanged.
  int first = 0;
  for (std::size_t t = 0; t < parts.size(); ++t) {
    QTreeWidget& tree = *FSfrTrees[t];
    FillTable(tree, parts[t], SfrTexts, first);  // the numbers run on across the three tables
    first += tree.topLevelItemCount();
  }
}

void TStatGeneratorPIC::FillConstantsTree() {
  const TSymbolList constants = FStatistics.Constants();
  FillTable(*FConstTree, constants, ConstantTexts);
  // Without constants the table is hidden, header included, and it comes back when a later build
  // has some.
  FConstTree->setVisible(!constants.empty());
}

void TStatGeneratorPIC::FillCharts() {
  const auto fill = [](TRoutineChart& chart, std::string title, std::vector<TChartEntry> entries) {
    // The height depends on the number of entries, so it is worked out before they are moved into
    // the chart.
    const TChartHeights heights = ChartHeights(static_cast<int>(entries.size()));
    chart.SetEntries(std::move(title), std::move(entries));
    chart.setFixedHeight(heights.Chart);
  };
  fill(*FNameChart, "Functions sorted by name", FStatistics.NameChart());
  fill(*FSizeChart, "Functions sorted by size", FStatistics.SizeChart());
  fill(*FAddressChart, "Functions sorted by address", FStatistics.AddressChart());
}

}  // namespace vel::ide
