/*
 * Runs the watch window: picking variables, showing their values in a tree, editing them and
 * keeping the list in a watch file. FTree owns the nodes and knows their values; the items of
 * FView mirror it, each holding a plain pointer to its node. Edits from a cell or from the dialog
 * meet in Write, which changes memory through FTree, tells OnWrite and refreshes the texts.
 * StartSession loads the variables and the file, and EndSession saves the file if needed and
 * unbinds the debugger. Items must go before the nodes they point to.
 */
#include "ide/debugger/windows/WatchValues.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/AbstractDebuger.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/debugger/EditWatch.h"
#include "ide/debugger/WatchFile.h"
#include "ide/debugger/windows/EditWatch.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

enum TColumn { kName = 0, kValue = 1, kAddress = 2 };
// Holds the address of the item's TWatchNode as an integer, in the name column only.
constexpr int kNodeRole = Qt::UserRole;
// The picker's entries: the variable's position, its names, whether its RAM changed.
constexpr int kIndexRole = Qt::UserRole, kNameRole = Qt::UserRole + 1, kAsmRole = Qt::UserRole + 2,
              kChangedRole = Qt::UserRole + 3;
constexpr int kPickerNameWidth = 120;

QColor FromBgr(uint32_t bgr) {
  // Red sits in the low byte: 0x0167E5 becomes red 0xE5, green 0x67, blue 0x01, an orange.
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

// The value editor's line: Up and Down move the caret as Left and Right do; Enter and Tab
// commit.
class TWatchValueLine final : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<void()> OnCommit;

 protected:
  // Caught here and not in keyPressEvent, because QWidget::event uses Tab and Backtab to move the
  // focus before keyPressEvent would see them.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (OnCommit) OnCommit();
        return true;
      }
    }
    return QLineEdit::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
      // A replacement event with the same modifiers, so Shift with Up extends the selection as
      // Shift with Left does.
      QKeyEvent moved(event->type(), event->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                      event->modifiers());
      QLineEdit::keyPressEvent(&moved);
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
};

// The editor over a value cell: the text and a button that opens "Edit Value". Leaving it
// commits; Escape restores the text.
class TWatchValueDelegate final : public QStyledItemDelegate {
 public:
  explicit TWatchValueDelegate(TfrmWatchValues* window) : QStyledItemDelegate(window), FWindow(window) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    // No editor for the other columns keeps names and addresses read-only, although the item's
    // editable flag covers the whole row.
    if (index.column() != kValue) return nullptr;
    auto* editor = new QWidget(parent);
    editor->setAutoFillBackground(true);
    auto* line = new TWatchValueLine(editor);
    line->setObjectName("valueLine");
    auto* button = new QToolButton(editor);
    button->setText("...");
    auto* layout = new QHBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(line);
    layout->addWidget(button);
    // The view gives the focus to the container; the proxy passes it on so that typing starts in
    // the line.
    editor->setFocusProxy(line);
    // createEditor is const, but Finish emits signals and is not, and the callbacks need to call
    // it later.
    auto* self = const_cast<TWatchValueDelegate*>(this);
    line->OnCommit = [self, editor] { self->Finish(editor, true); };
    // The line holds the focus, not the container, so Escape and the loss of focus can only be
    // seen on the line.
    line->installEventFilter(self);
    // The dialog writes the value itself: the text typed so far is dropped.
    connect(button, &QToolButton::clicked, FWindow, [self, editor, w = FWindow] {
      self->Finish(editor, false);
      w->EditSelected();
    });
    return editor;
  }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object->objectName() != "valueLine") return QStyledItemDelegate::eventFilter(object, event);
    auto* editor = static_cast<QWidget*>(object)->parentWidget();
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      Finish(editor, false);
      return true;
    }
    if (event->type() == QEvent::FocusOut) {
      const QWidget* now = QApplication::focusWidget();
      // Moving to the "..." button stays inside the editor and must not end it. Focus going
      // elsewhere, or to no widget at all, commits the text.
      if (now == nullptr || !editor->isAncestorOf(now)) Finish(editor, true);
    }
    return false;
  }
  void Finish(QWidget* editor, bool commit) {
    // Closing an editor takes its focus away, which leads back here through FocusOut. The property
    // makes the first call decide, so a text is not committed twice and Escape is not followed by
    // a commit.
    if (editor->property("finished").toBool()) return;
    editor->setProperty("finished", true);
    // Committed before closing, because setModelData still reads the line inside the editor.
    if (commit) emit commitData(editor);
    emit closeEditor(editor);
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* line = editor->findChild<QLineEdit*>("valueLine")) line->setText(index.data().toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* line = editor->findChild<QLineEdit*>("valueLine");
    // The index points at the value cell, while the node pointer is stored in the name cell of the
    // same row.
    auto* node =
        reinterpret_cast<TWatchNode*>(index.siblingAtColumn(kName).data(kNodeRole).value<quintptr>());
    // The typed text is not put into the model. CommitEdit parses it, writes the value and lets
    // the cell be refreshed from the tree.
    if (line != nullptr && node != nullptr) FWindow->CommitEdit(FWindow->ItemOf(node), line->text());
  }
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex&) const override {
    editor->setGeometry(option.rect);
  }

 private:
  TfrmWatchValues* FWindow;
};

// A picker entry: "[0x0020]  name" padded to 120 pixels and the assembly name in brackets, or
// in purple when the two names are the same; red when the variable's RAM changed.
class TWatchPickerDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString text = item.text;
    // With the text emptied, the style draws only the background and the selection; the two names
    // are painted on top below.
    item.text.clear();
    const QStyle* style = item.widget != nullptr ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    const QString asmName = index.data(kAsmRole).toString();
    const bool same = asmName == index.data(kNameRole).toString();
    QColor colour = item.palette.color((item.state & QStyle::State_Selected) != 0 ? QPalette::HighlightedText
                                                                                  : QPalette::Text);
    if (same) colour = QColor(128, 0, 128);
    // Assigned last, so a changed variable is red even where equal names would make it purple.
    if (index.data(kChangedRole).toBool()) colour = Qt::red;
    painter->save();
    painter->setPen(colour);
    const QRect room = item.rect.adjusted(3, 0, -3, 0);
    painter->drawText(room, Qt::AlignVCenter | Qt::AlignLeft, text);
    if (!same) {
      // The second name starts at 120 pixels or 8 past a longer text: a width of 90 gives 120, a
      // width of 150 gives 158.
      const int at = std::max(kPickerNameWidth, item.fontMetrics.horizontalAdvance(text) + 8);
      painter->drawText(room.adjusted(at, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, "(" + asmName + ")");
    }
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QFontMetrics& metrics = option.fontMetrics;
    const int text = std::max(kPickerNameWidth, metrics.horizontalAdvance(index.data().toString()) + 8);
    // Reserves room for the bracketed name even when paint leaves it out, so the width is never
    // too small.
    size.setWidth(text + metrics.horizontalAdvance("(" + index.data(kAsmRole).toString() + ")") + 6);
    return size;
  }
};

// Numbers of the address column; texts that are none sort last.
int64_t AddressKey(const QString& text) {
  // Cuts off a bit number: "0x0020.3" becomes "0x0020" and is parsed as "$0020". Bits of one byte
  // thus get equal keys and keep their order in the stable sort.
  std::string digits = FromQ(text.section('.', 0, 0));
  int64_t value = 0;
  if (!StartsText("0x", digits) || !TryStrToInt64(Joined("$", digits.substr(2)), value)) return INT64_MAX;
  return value;
}

std::string PickerText(const TSymbol& symbol) {
  // Only the low 16 bits are shown: address 0x10020 reads "[0x0020]".
  return Joined("[0x", IntToHex(symbol.Address & 0xFFFF, 4)) + "]  " + symbol.Name;
}

}  // namespace

TfrmWatchValues::TfrmWatchValues(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Watch Values");
  FToolBar = new QToolBar(this);
  const auto addAction = [this](const QString& text, QKeySequence key, auto slot) {
    QAction* action = FToolBar->addAction(text);
    action->setShortcut(key);
    // The shortcuts act only while the focus is within this window, so Insert and Delete keep
    // their meaning in the rest of the application.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  addAction("Properties", QKeySequence(), [this] { EditSelected(); });
  addAction("Add", QKeySequence(Qt::Key_Insert), [this] { AddSelected(); });
  addAction("Remove", QKeySequence(Qt::Key_Delete), [this] { RemoveSelected(); });
  addAction("Add All", QKeySequence(), [this] { AddAll(); });
  addAction("Remove All", QKeySequence(), [this] { RemoveAll(); });

  FPicker = new QComboBox(this);
  FPicker->setMinimumWidth(160);
  FPicker->setItemDelegate(new TWatchPickerDelegate(FPicker));
  FSearch = new QLineEdit(this);
  FSearchButton = new QToolButton(this);
  FSearchButton->setText("Add");
  FFreeze = new QCheckBox("Peripherals Freeze", this);
  FFreeze->setChecked(true);
  FAdvanced = new QCheckBox("Advanced Breakpoints", this);

  FView = new QTreeWidget(this);
  FView->setColumnCount(3);
  FView->setHeaderLabels({"Name", "Value", "Address"});
  FView->setColumnWidth(kName, 100);
  FView->setColumnWidth(kValue, 80);
  FView->setColumnWidth(kAddress, 80);
  FView->setEditTriggers(QAbstractItemView::EditKeyPressed);
  // One delegate for every column: it gives the value an editor and the name and address none.
  FView->setItemDelegate(new TWatchValueDelegate(this));
  FView->setContextMenuPolicy(Qt::CustomContextMenu);
  FView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FView->header()->setSectionsClickable(true);

  FMenu = new QMenu(this);
  // Action finds the toolbar's actions, so the menu shares those very objects and their enabled
  // state. The toolbar has to be filled first.
  for (const char* shared : {"Add", "Remove", "Properties"}) FMenu->addAction(Action(shared));
  connect(FMenu->addAction("Copy Selected To Clipboard"), &QAction::triggered, this,
          [this] { CopyToClipboard(false); });
  connect(FMenu->addAction("Copy All To Clipboard"), &QAction::triggered, this,
          [this] { CopyToClipboard(true); });

  FStatusBar = new QWidget(this);
  FStatusBar->setAutoFillBackground(true);
  FPcPanel = new QLabel(FStatusBar);
  FPcPanel->setMinimumWidth(100);
  FStatePanel = new QLabel(FStatusBar);
  FStatePanel->setMinimumWidth(200);
  auto* status = new QHBoxLayout(FStatusBar);
  status->setContentsMargins(4, 1, 4, 1);
  status->addWidget(FPcPanel);
  status->addWidget(FStatePanel, 1);

  auto* pickRow = new QHBoxLayout;
  pickRow->addWidget(new QLabel("Select variable from list:", this));
  pickRow->addWidget(FPicker, 1);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(new QLabel("Search for variable by assembly name:", this));
  searchRow->addWidget(FSearch, 1);
  searchRow->addWidget(FSearchButton);
  auto* checks = new QHBoxLayout;
  checks->addWidget(FFreeze);
  checks->addWidget(FAdvanced);
  checks->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(FToolBar);
  layout->addLayout(pickRow);
  layout->addLayout(searchRow);
  layout->addLayout(checks);
  layout->addWidget(FView, 1);
  layout->addWidget(FStatusBar);

  FTimer = new QTimer(this);
  FTimer->setInterval(300);
  connect(FTimer, &QTimer::timeout, this, [this] { UpdateStatusBar(); });

  connect(FView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    UpdateCommands();
    // Selecting a single value opens its editor straight away, but only with a session, since
    // CommitEdit would discard the text without one.
    if (item != nullptr && (item->flags() & Qt::ItemIsEditable) != 0 && FTree.Session() != nullptr)
      FView->editItem(item, kValue);
  });
  connect(FView, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateCommands(); });
  connect(FView, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelected(); });
  connect(FView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    // Expansion is remembered in the node, so it survives a rebuild or a sort. Changes made by the
    // program while it restores that state are not recorded.
    if (!FFilling) FTree.SetExpanded(*NodeOf(item), true);
  });
  connect(FView, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (!FFilling) FTree.SetExpanded(*NodeOf(item), false);
  });
  connect(FView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { FMenu->popup(FView->viewport()->mapToGlobal(at)); });
  connect(FView->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortByColumn(column); });
  connect(FPicker, &QComboBox::currentIndexChanged, this, [this] { UpdateCommands(); });
  FPicker->installEventFilter(this);
  connect(FSearch, &QLineEdit::textChanged, this, [this] { SearchEdited(); });
  connect(FSearchButton, &QToolButton::clicked, this, [this] { AddSelected(); });
  connect(FAdvanced, &QCheckBox::toggled, this, [this](bool on) {
    if (OnAdvancedBreakpoints) OnAdvancedBreakpoints(on);
  });
  // This signal comes from the whole application. The connection is kept so that the destructor
  // can cut it before the child widgets go.
  FFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { UpdateCommands(); });
  SetTargetState(TTargetState::Paused);
  UpdateCommands();
}

// The children go after this: their focus changes must not reach the window any more.
TfrmWatchValues::~TfrmWatchValues() {
  disconnect(FFocusWatch);
}

// Finds an action by its visible text, toolbar first, so a changed caption must be changed in the
// callers too. An unknown text gives null, which UpdateCommands does not expect.
QAction* TfrmWatchValues::Action(const QString& text) const {
  for (QAction* action : FToolBar->actions())
    if (action->text() == text) return action;
  for (QAction* action : FMenu->actions())
    if (action->text() == text) return action;
  return nullptr;
}

TWatchNode* TfrmWatchValues::NodeOf(const QTreeWidgetItem* item) {
  // The pointer is only as good as the node: it must not be followed once FTree has dropped that
  // node.
  return item == nullptr ? nullptr
                         : reinterpret_cast<TWatchNode*>(item->data(kName, kNodeRole).value<quintptr>());
}

QTreeWidgetItem* TfrmWatchValues::ItemOf(const TWatchNode* node) const {
  if (node == nullptr) return nullptr;
  // Walks the whole view, nested items included; null when no item shows the node.
  for (QTreeWidgetItemIterator it(FView); *it != nullptr; ++it)
    if (NodeOf(*it) == node) return *it;
  return nullptr;
}

bool TfrmWatchValues::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FPicker && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      AddSelected();
      // Handled here, so the combo box does not see Enter as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmWatchValues::StartSession(TAbstractDebuger& session, const std::string& watchFileName) {
  FTree.Clear();
  FView->clear();
  FSearch->clear();
  FTree.SetSession(&session);
  FWatchFileName = watchFileName;
  std::vector<TSymbol*> variables;
  // The position in this list is the variable's index from here on: the picker stores it, and
  // AddVariable and FindVariable work with it.
  for (int k = 0; k < session.Watches->Count(); ++k) variables.push_back(session.Watches->Watch(k)->Symbol);
  FTree.SetVariables(std::move(variables));
  FTimer->start();
  FillPicker();
  // Comes after SetSession and SetVariables, so the tree already has its debugger and variables
  // when the file's items are applied.
  ReadWatchFile();
  // Sorts by the displayed text, so a picker position no longer equals a variable index;
  // kIndexRole still links the two.
  FPicker->model()->sort(0);
  // Loading is not a user change. Starting from false, EndSession saves only what is altered
  // later.
  FTree.Modified = false;
  UpdateStatusBar();
  UpdateCommands();
}

void TfrmWatchValues::FillPicker() {
  FPicker->clear();
  QStringList names;
  const std::vector<TSymbol*>& variables = FTree.Variables();
  for (std::size_t k = 0; k < variables.size(); ++k) {
    // The second argument lands in Qt::UserRole, which is kIndexRole.
    FPicker->addItem(ToQ(PickerText(*variables[k])), static_cast<int>(k));
    FPicker->setItemData(FPicker->count() - 1, ToQ(variables[k]->Name), kNameRole);
    FPicker->setItemData(FPicker->count() - 1, ToQ(variables[k]->AsmName), kAsmRole);
    names << ToQ(variables[k]->AsmName);
  }
  auto* completer = new QCompleter(names, FSearch);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  FSearch->setCompleter(completer);
  // The picker has just been refilled, so the search text is matched again and its button set
  // accordingly.
  SearchEdited();
}

void TfrmWatchValues::ReadWatchFile() {
  // No file name or no file yet is normal and passes without a message.
  if (FWatchFileName.empty() || !std::filesystem::exists(FWatchFileName)) return;
  std::vector<TWatchFileItem> items;
  // Qualified, because the member of the same name would otherwise hide the free function.
  const bool read = vel::ide::ReadWatchFile(FWatchFileName, items);
  // Applied whatever the result was; the error is shown only after the tree has been rebuilt.
  FTree.ApplyFileItems(items);
  Rebuild();
  if (!read) {
    const std::string text = WatchNotReadableText(FWatchFileName);
    Dialogs().ShowError(kWatchNotReadable, text, text);
  }
}

void TfrmWatchValues::EndSession() {
  if (FTree.Modified && !FWatchFileName.empty()) {
    // When saving fails, Modified stays true and the list remains in memory.
    if (SaveWatchFile(FWatchFileName, FTree.FileItems()))
      FTree.Modified = false;
    else
      Dialogs().ShowError(kWatchNotWritable, WatchNotWritableText(FWatchFileName), kWatchCheckPath);
  }
  FTimer->stop();
  // The nodes are kept, so the watches stay listed after the session; UpdateValues then redraws
  // them without a debugger.
  FTree.SetSession(nullptr);
  SetTargetState(TTargetState::Paused);
  UpdateValues();
}

void TfrmWatchValues::AddItem(TWatchNode& node, QTreeWidgetItem* parent) {
  auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FView);
  item->setData(kName, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
  // Only single values can be edited; an aggregate is changed through its members.
  if (!node.IsAggregate()) item->setFlags(item->flags() | Qt::ItemIsEditable);
  // Members become child items recursively, in the order the node holds them.
  for (auto& child : node.Children) AddItem(*child, item);
  RefreshItem(item);
}

void TfrmWatchValues::Rebuild() {
  FFilling = true;
  FView->clear();
  for (const auto& node : FTree.Nodes()) AddItem(*node, nullptr);
  // Done once the items are in the view, as an item outside it cannot be expanded. FFilling stops
  // the handlers from writing the state back meanwhile.
  for (QTreeWidgetItemIterator it(FView); *it != nullptr; ++it) (*it)->setExpanded(NodeOf(*it)->Expanded);
  FFilling = false;
  UpdateCommands();
}

void TfrmWatchValues::RefreshItem(QTreeWidgetItem* item) {
  const TWatchNode& node = *NodeOf(item);
  item->setText(kName, ToQ(node.Name));
  item->setText(kValue, ToQ(FTree.ValueText(node)));
  item->setText(kAddress, ToQ(FTree.AddressText(node)));
  item->setToolTip(kValue, ToQ(FTree.HintText(node)));
  const QColor background = FromBgr(FTree.Background(node));
  for (int column = kName; column <= kAddress; ++column) item->setBackground(column, background);
  item->setForeground(kValue, FTree.IsChanged(node) ? QBrush(Qt::red) : palette().text());
  QFont font = FView->font();
  font.setItalic(TWatchTree::IsFunctionType(node));
  item->setFont(kValue, font);
}

void TfrmWatchValues::UpdateValues() {
  for (QTreeWidgetItemIterator it(FView); *it != nullptr; ++it) RefreshItem(*it);
  const TAbstractDebuger* session = FTree.Session();
  for (int k = 0; k < FPicker->count(); ++k) {
    const TSymbol& symbol =
        *FTree.Variables()[static_cast<std::size_t>(FPicker->itemData(k, kIndexRole).toInt())];
    bool changed = false;
    // Program memory and constants have no RAM to compare, so they are never marked as changed.
    const bool inRam = symbol.MemorySpace != TMemorySpace::_msCode && !symbol.IsConst();
    // Checks byte by byte and stops at the first change: size 2 at 0x20 tests 0x20 and 0x21. A
    // size of 0 still tests one byte, and a negative address none.
    for (int32_t b = 0;
         session != nullptr && inRam && symbol.Address >= 0 && b < std::max(symbol.Size, 1) && !changed; ++b)
      changed = session->IsRamChanged(symbol.Address + b);
    FPicker->setItemData(k, changed, kChangedRole);
  }
  UpdateStatusBar();
}

void TfrmWatchValues::SetTargetState(TTargetState state) {
  FState = state;
  QPalette colours = FStatusBar->palette();
  const QColor face = palette().color(QPalette::Button);
  // Plain when paused, orange when stepping, and yellow for the remaining state: 0x00F0F0 is red
  // and green at 0xF0 without blue.
  colours.setColor(QPalette::Window, state == TTargetState::Paused     ? face
                                     : state == TTargetState::Stepping ? FromBgr(0x0167E5)
                                                                       : FromBgr(0x00F0F0));
  FStatusBar->setPalette(colours);
  UpdateStatusBar();
}

void TfrmWatchValues::SetHardwareState(THardwareState state) {
  FHardware = state;
  // Stepping also recolours the bar; the other hardware states change only the text.
  if (state == THardwareState::Stepping) SetTargetState(TTargetState::Stepping);
  UpdateStatusBar();
}

void TfrmWatchValues::UpdateStatusBar() {
  const TAbstractDebuger* session = FTree.Session();
  FPcPanel->setText(session ? ToQ(Joined("PC= 0x", IntToHex(session->PC, 6))) : QString());
  std::string state;
  switch (FHardware) {
    case THardwareState::None:
      // Without hardware the panel shows the count and time supplied by the callback, or stays
      // empty if none is set. The timer calls this every 300 ms to keep it current.
      state = CurrentCountTime ? CurrentCountTime() : std::string();
      break;
    case THardwareState::Starting:
      state = "Starting HW debugger";
      break;
    case THardwareState::Stepping:
      state = "Stepping Mode";
      break;
    case THardwareState::Running:
      state = "Real Time Mode";
      break;
    case THardwareState::Paused:
      state = "Paused";
      break;
  }
  FStatePanel->setText(ToQ(state));
}

void TfrmWatchValues::UpdateCommands() {
  const bool selected = FView->currentItem() != nullptr;
  const QWidget* focus = QApplication::focusWidget();
  // An open cell editor is a child of the viewport. Remove is disabled meanwhile, so the Delete
  // key erases a character instead of removing the watch.
  const bool editing = focus != nullptr && FView->viewport()->isAncestorOf(focus);
  Action("Add")->setEnabled(FPicker->count() > 0 && FPicker->currentIndex() >= 0);
  Action("Add All")->setEnabled(FPicker->count() > 0);
  Action("Remove")->setEnabled(selected && !editing);
  Action("Properties")->setEnabled(selected);
  Action("Remove All")->setEnabled(FView->topLevelItemCount() > 0);
}

void TfrmWatchValues::SearchEdited() {
  const int found = FTree.FindVariable(FromQ(FSearch->text()), -1);
  FSearchButton->setEnabled(found >= 0);
  // The search gives a variable index; findData turns it into the row of the sorted picker.
  if (found >= 0) FPicker->setCurrentIndex(FPicker->findData(found));
}

void TfrmWatchValues::AddSelected() {
  if (FPicker->currentIndex() >= 0) AddVariable(FPicker->currentData().toInt());
}

TWatchNode* TfrmWatchValues::AddVariable(int32_t index) {
  const int entry = FPicker->findData(index);
  if (entry >= 0) FPicker->setCurrentIndex(entry);
  TWatchNode* node = FTree.AddWatch(index);
  // The tree may decline and return null; then no item is added, and the caller gets the null.
  if (node != nullptr) AddItem(*node, nullptr);
  UpdateCommands();
  return node;
}

void TfrmWatchValues::AddAll() {
  for (int k = 0; k < FPicker->count(); ++k)
    if (TWatchNode* node = FTree.AddWatch(FPicker->itemData(k).toInt())) AddItem(*node, nullptr);
  UpdateCommands();
}

void TfrmWatchValues::RemoveSelected() {
  // A member cannot be removed by itself: the loop climbs to the top node, and the whole watch
  // goes.
  const TWatchNode* node = NodeOf(FView->currentItem());
  if (node == nullptr) return;
  while (node->Parent != nullptr) node = node->Parent;
  // The item goes first with its children, because they point to nodes that the next call drops.
  delete ItemOf(node);
  FTree.Remove(node);
  UpdateCommands();
}

void TfrmWatchValues::RemoveAll() {
  // View before tree, for the same reason as in RemoveSelected.
  FView->clear();
  FTree.Clear();
  UpdateCommands();
}

void TfrmWatchValues::Write(const TWatchNode& node, int64_t value) {
  FTree.WriteValue(node, value);
  if (OnWrite) OnWrite(static_cast<int32_t>(FTree.Address(node)), value);
  // Refreshes everything, since other watches may show the same bytes.
  UpdateValues();
}

void TfrmWatchValues::CommitEdit(QTreeWidgetItem* item, const QString& text) {
  const TWatchNode* node = NodeOf(item);
  if (node == nullptr || FTree.Session() == nullptr || node->IsAggregate()) return;
  const std::string typed = FromQ(text);
  // Merely leaving a cell commits too. Equal text means nothing was typed, so no write takes
  // place.
  if (typed == FTree.ValueText(*node)) return;
  const TWatchEditResult read = FTree.ParseEdit(*node, typed);
  if (read.Value) {
    Write(*node, *read.Value);
  } else {
    // Without a content text there is no message; the cell just returns to its old value.
    if (!read.Content.empty()) Dialogs().ShowError(read.Caption, read.Content, read.Details);
    RefreshItem(item);
  }
}

void TfrmWatchValues::EditSelected() {
  QTreeWidgetItem* item = FView->currentItem();
  TWatchNode* node = NodeOf(item);
  if (node == nullptr) return;
  // Created on first use and then reused; as a child of the window it is deleted with it.
  if (FEditDialog == nullptr) FEditDialog = new TfrmEditWatch(this);
  // Remembered to tell a changed value from a mere change of representation; 0 stands in when
  // there is no session.
  const int64_t before = FTree.Session() ? FTree.Value(*node) : 0;
  FEditDialog->SetValue(node->Name, {.Size = node->IsBit() ? 1 : node->Size,
                                     .Aggregate = node->IsAggregate(),
                                     .Value = before,
                                     .Signed = node->Signed,
                                     .ShowType = node->ShowType});
  FEditDialog->exec();
  // Negative after Cancel and after a text that did not read, so the node stays as it was.
  if (FEditDialog->Result() < 0) return;
  const bool constant = node->Symbol != nullptr && node->Symbol->IsConst();
  // In these cases memory is left alone, because the value is the same or cannot be written here;
  // only the way it is shown changes.
  if (FEditDialog->Value() == before || constant || node->ProgramMemory || node->IsAggregate() ||
      FTree.Session() == nullptr) {
    TWatchTree::SetShowType(*node, FEditDialog->Representation(), FEditDialog->Signed());
  } else {
    // Set before Write, whose refresh already displays the value in the new representation.
    node->ShowType = FEditDialog->Representation();
    node->Signed = FEditDialog->Signed();
    Write(*node, FEditDialog->Value());
  }
  // The representation belongs to the watch list, so EndSession has a reason to save even if no
  // value changed.
  FTree.Modified = true;
  UpdateValues();
}

void TfrmWatchValues::CopyToClipboard(bool all) {
  QStringList lines;
  // Visits nested items too, also those inside collapsed parents. Each line is name, value and
  // address, separated by tabs.
  for (QTreeWidgetItemIterator it(FView); *it != nullptr; ++it) {
    if (!all && !(*it)->isSelected()) continue;
    lines << (*it)->text(kName) + "\t" + (*it)->text(kValue) + "\t" + (*it)->text(kAddress);
  }
  QApplication::clipboard()->setText(lines.join("\r\n"));
}

void TfrmWatchValues::SortByColumn(int column) {
  if (column == kValue) return;
  // A second click on the same column reverses the order; another column starts ascending.
  FSortAscending = column == FSortColumn ? !FSortAscending : true;
  FSortColumn = column;
  // Only top-level items are taken out and sorted; members move with their parent in unchanged
  // order.
  QList<QTreeWidgetItem*> items;
  while (FView->topLevelItemCount() > 0) items << FView->takeTopLevelItem(0);
  const bool ascending = FSortAscending;
  std::stable_sort(items.begin(), items.end(),
                   [column, ascending](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
                     if (column == kName) {
                       const int order = CompareText(FromQ(a->text(kName)), FromQ(b->text(kName)));
                       return ascending ? order < 0 : order > 0;
                     }
                     const int64_t x = AddressKey(a->text(kAddress)), y = AddressKey(b->text(kAddress));
                     // INT64_MAX marks an address that is no number. Such rows go last in both
                     // directions: 32 against MAX is true, MAX against 32 is false, and two of
                     // them count as equal.
                     if (x == INT64_MAX || y == INT64_MAX) return y == INT64_MAX && x != INT64_MAX;
                     return ascending ? x < y : x > y;
                   });
  FFilling = true;
  FView->addTopLevelItems(items);
  // Taking items out of the view loses their expansion, so it is restored from the nodes.
  for (QTreeWidgetItemIterator it(FView); *it != nullptr; ++it) (*it)->setExpanded(NodeOf(*it)->Expanded);
  FFilling = false;
}

}  // namespace vel::ide
