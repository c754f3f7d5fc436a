// The "Functions Tree" page: the linker's call tree and the details of the selected routine.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "ide/tools/NodeItem.h"
#include "ide/tools/StatGeneratorPIC.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// The column is ignored because the tree has a single one.
std::string CaptionText(const TBasicNodeData& data, int) {
  return data.Caption;
}

// No symbol is attached to the node: the caption is the only link to the routine, and both
// AddCallees and NodeClicked look things up by it.
TNodeItem* NewCallItem(const std::string& caption) {
  return new TNodeItem(TBasicNodeData(caption, -1, nullptr), CaptionText);
}

// Counts the ancestors, so a top-level item has level 0 and the callee of its callee has level 2.
int ItemLevel(const QTreeWidgetItem* item) {
  int level = 0;
  for (const QTreeWidgetItem* p = item->parent(); p != nullptr; p = p->parent()) ++level;
  return level;
}

// Base is the palette role a line edit uses for the background behind its text.
void SetBoxColour(QLineEdit& box, Qt::GlobalColor colour) {
  QPalette p = box.palette();
  p.setColor(QPalette::Base, colour);
  box.setPalette(p);
}

}  // namespace

// Builds the tree on the left and the detail boxes on the right. It must run before
// LoadCallerTable and NodeClicked, which use the tree and the boxes without checking them.
QWidget* TStatGeneratorPIC::CreateCallTreePage() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  FCallTreeView = new QTreeWidget(page);
  FCallTreeView->setObjectName("VirtualStringTree1");
  FCallTreeView->setAccessibleName("Call Tree");
  FCallTreeView->setHeaderHidden(true);
  FCallTreeView->setMinimumSize(420, 560);
  left->addWidget(FCallTreeView);
  auto* buttons = new QHBoxLayout;
  auto* expand = new QPushButton("Expand All", page);
  auto* collapse = new QPushButton("Colapse All", page);
  buttons->addWidget(expand);
  buttons->addWidget(collapse);
  buttons->addStretch();
  left->addLayout(buttons);
  layout->addLayout(left);
  auto* details = new QGridLayout;
  const char* captions[] = {"Unit:", "Routine Name:", "Real Routine Name:", "Routine Size (bytes):",
                            "Return type:", "Routine Start Address:", "Routine End Address:",
                            "Current Depth:", "Max Stack Depth:", "Call Frequency:"};
  // Counts boxes, not rows, and must run in the order of TRoutineBox. The two address rows take
  // two boxes each, so row 5 fills boxes 5 and 6, row 6 fills 7 and 8, and row 7 goes on with
  // rbCurrentDepth, which is 9.
  int box = 0;
  for (int row = 0; row < 10; ++row) {
    auto* label = new QLabel(captions[row], page);
    details->addWidget(label, row, 0);
    const bool address = row == 5 || row == 6;
    for (int part = 0; part < (address ? 2 : 1); ++part) {
      auto* edit = new QLineEdit(page);
      edit->setReadOnly(true);
      edit->setAccessibleName(part == 0 ? label->text() : label->text() + " hexadecimal");
      FBoxes[static_cast<std::size_t>(box++)] = edit;
      if (part == 1) details->addWidget(new QLabel("=", page), row, 2);
      // An address row puts its decimal box in column 1 and its hexadecimal box in column 3, with
      // the equals sign between them; a single box spans all three columns.
      details->addWidget(edit, row, part == 0 ? 1 : 3, 1, address ? 1 : 3);
    }
  }
  // The empty row below the last box takes the spare height, which keeps the boxes together at the
  // top.
  details->setRowStretch(10, 1);
  layout->addLayout(details);

  connect(FCallTreeView, &QTreeWidget::currentItemChanged, this, [this] { NodeClicked(); });
  // Callees of a repeated routine are added only when its item is opened.
  connect(FCallTreeView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { AddCallees(*item); });
  connect(expand, &QPushButton::clicked, this, [this] { ExpandAll(); });
  connect(collapse, &QPushButton::clicked, this, [this] {
    FCallTreeView->setUpdatesEnabled(false);
    FCallTreeView->collapseAll();
    FCallTreeView->setUpdatesEnabled(true);
  });
  return page;
}

// The table is looked for in the folder of the loaded debug file, under a name made from
// ProjectFileName, so both must be set beforehand. A file that cannot be read leaves one item with
// the message in place of the tree.
void TStatGeneratorPIC::LoadCallerTable() {
  const std::string fileName = ExtractFilePath(FStatistics.DbgFileName()) +
                               ExtractBareFileName(ProjectFileName) + "_callertable.txt";
  const bool read = FCallTree.LoadFromFile(ResolvePathCase(fileName));
  FCallTreeView->setUpdatesEnabled(false);
  FCallTreeView->clear();
  if (!read) {
    FCallTreeView->addTopLevelItem(NewCallItem("No call tree: " + fileName + " could not be read"));
  } else {
    const std::vector<TCallNode>& nodes = FCallTree.Nodes();
    // Runs parallel to the nodes, so a node's Parent index also finds its item. A parent must come
    // before its children in the list, because its entry is nullptr until its own turn.
    std::vector<TNodeItem*> items(nodes.size(), nullptr);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      items[i] = NewCallItem(nodes[i].Caption);
      if (nodes[i].Parent < 0)
        FCallTreeView->addTopLevelItem(items[i]);
      else
        items[static_cast<std::size_t>(nodes[i].Parent)]->addChild(items[i]);
      // A later occurrence of a routine stands for the callees written under the first.
      if (nodes[i].Children.empty() && !FCallTree.Callees(nodes[i].Caption).empty())
        items[i]->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
  }
  FCallTreeView->setUpdatesEnabled(true);
  ExpandAll();
  // This figure belongs to the whole tree, so it is written once per load and not with each
  // selected routine.
  FBoxes[rbMaxStackDepth]->setText(ToQ(IntToStr(FCallTree.MaxStackDepth())));
}

// Every node shown is expanded; a later occurrence gets its callees, themselves left closed (a
// routine that calls itself would never end).
void TStatGeneratorPIC::ExpandAll() {
  // The items are collected before any is opened, because opening one emits itemExpanded and
  // AddCallees then inserts new items into the tree being walked.
  std::vector<QTreeWidgetItem*> items;
  for (QTreeWidgetItemIterator it(FCallTreeView); *it != nullptr; ++it) items.push_back(*it);
  FCallTreeView->setUpdatesEnabled(false);
  for (QTreeWidgetItem* item : items) item->setExpanded(true);
  FCallTreeView->setUpdatesEnabled(true);
}

void TStatGeneratorPIC::AddCallees(QTreeWidgetItem& item) {
  // Items that already have children, from the file or from an earlier opening, are left alone, so
  // opening one again adds no duplicates.
  if (item.childCount() > 0) return;
  for (const std::string& callee : FCallTree.Callees(FromQ(item.text(0)))) {
    TNodeItem* child = NewCallItem(callee);
    // The child is still empty, so the indicator is forced on to let the user open it and bring in
    // its own callees.
    if (!FCallTree.Callees(callee).empty()) child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    item.addChild(child);
  }
  // From here on the real children decide whether the arrow is shown.
  item.setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// The routine is found without regard to case, as the language names routines.
void TStatGeneratorPIC::NodeClicked() {
  const QTreeWidgetItem* item = FCallTreeView->currentItem();
  // There is no current item after the tree has been cleared.
  if (item == nullptr) return;
  const std::string caption = FromQ(item->text(0));
  const TSymbol* routine = nullptr;
  for (const TSymbol* s : FStatistics.Symbols())
    if (s->Kind == TSymbolKind::_skFunction && SameText(s->Name, caption)) {
      routine = s;
      break;
    }
  // An unknown routine turns all boxes red and writes ERROR into them, except for the maximum
  // stack depth, which holds for the whole tree. A later hit turns them white again.
  for (std::size_t i = 0; i < FBoxes.size(); ++i) {
    SetBoxColour(*FBoxes[i], routine != nullptr ? Qt::white : Qt::red);
    if (routine == nullptr && i != rbMaxStackDepth) FBoxes[i]->setText("ERROR");
  }
  if (routine == nullptr) return;
  // Widened before the addition, so the sum is made in 64 bits. A start of 256 with a size of 16
  // gives 272, shown in hexadecimal as 0x0110.
  const int64_t end = int64_t{routine->Address} + routine->Size;
  // Each text is paired with its box by name, so the order here is free. A routine without a type
  // link is described as _tkNone.
  const std::array<std::pair<TRoutineBox, std::string>, 10> texts{{
      {rbUnit, routine->DeclFile},
      {rbRoutineName, routine->AsmName},
      {rbRealRoutineName, routine->Name},
      {rbSize, IntToStr(routine->Size)},
      {rbReturnType, TypeKindName(routine->TypeLink != nullptr ? routine->TypeLink->TypeKind
                                                               : TSymbolTypeKind::_tkNone)},
      {rbStartDecimal, IntToStr(routine->Address)},
      {rbStartHex, "0x" + IntToHex(routine->Address, 4)},
      {rbEndDecimal, IntToStr(end)},
      {rbEndHex, "0x" + IntToHex(end, 4)},
      {rbCurrentDepth, IntToStr(ItemLevel(item))},
  }};
  for (const auto& [box, text] : texts) FBoxes[box]->setText(ToQ(text));
  if (const int64_t count = FCallTree.CallCount(caption); count > 0)
    FBoxes[rbCallFrequency]->setText(ToQ(IntToStr(count)));
}

}  // namespace vel::ide
