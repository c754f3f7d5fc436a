/*
 * Shows the breakpoint store as a flat two-column list and passes the user's actions on. Changes
 * go to FRows first, and Refresh() then rebuilds the whole view from it, so an item's position is
 * also its row number in the store. Ticks travel the other way, from the view through Ticked()
 * into FRows, and FFilling keeps the window's own writes from being taken for clicks. Opening and
 * deleting are left to callbacks, which may be unset.
 */
#include "ide/debugger/windows/BreakPoints.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"

namespace vel::ide {

namespace {

// 0x00BBGGRR
QColor WindowsColour(uint32_t colour) {
  // The lowest byte is red while QColor takes red first, so 0x000000FF becomes QColor(255, 0, 0).
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace

TfrmBreakPoints::TfrmBreakPoints(QWidget* parent) : QWidget(parent) {
  FView = new QTreeWidget(this);
  FView->setColumnCount(2);
  FView->setHeaderLabels({"Enable/Line", "File Name"});
  FView->setRootIsDecorated(false);
  FView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FView->setSelectionMode(QAbstractItemView::SingleSelection);
  FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Qt builds the pop-up menu from the view's own actions, so AddMenuAction() only has to add one.
  FView->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Without this the header does not emit sectionClicked, and sorting by column would not work.
  FView->header()->setSectionsClickable(true);
  FView->header()->setStretchLastSection(false);
  FView->setColumnWidth(TBreakPoints::kCaptionColumn, 160);
  FView->setColumnWidth(TBreakPoints::kFileColumn, 350);
  // The filter sees key presses before the tree does, which lets Delete be taken over.
  FView->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FView);

  connect(FView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // itemChanged also fires for texts and colours, and while Refresh() fills the items. Only the
    // caption column has the tick box.
    if (FFilling || column != TBreakPoints::kCaptionColumn) return;
    Ticked(FView->indexOfTopLevelItem(item), item->checkState(column) == Qt::Checked);
  });
  connect(FView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (OnOpenRow) OnOpenRow(FView->indexOfTopLevelItem(item));
  });
  // The selected breakpoint stays selected in its new place.
  connect(FView->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    const int selected = SelectedRow();
    // Taken as a copy before sorting, because the sort moves the rows and Refresh() deletes the
    // items. The row is found again by value, so among equal rows the first is selected.
    const TBreakPoint point = selected < 0 ? TBreakPoint{} : FRows.Row(selected);
    FRows.SortByColumn(column);
    Refresh();
    for (int row = 0; selected >= 0 && row < FRows.Count(); ++row) {
      if (FRows.Row(row) == point) {
        FView->setCurrentItem(FView->topLevelItem(row));
        break;
      }
    }
  });
  // After the press is handled: the editor it opens may replace the rows.
  FRows.OnAdvancedBreakpoints = [this] {
    // Queued with this widget as context: the call runs from the event loop and is dropped if the
    // widget is destroyed first. The callback is tested when it runs, so it may be set later.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (OnAdvancedBreakpoints) OnAdvancedBreakpoints();
        },
        Qt::QueuedConnection);
  };
}

// Fills the existing store row by row, so those who hold List() see the new rows. `rows` must not
// be this window's own Rows(), which would be cleared before it is copied.
void TfrmBreakPoints::SetRows(const TBreakPoints& rows) {
  FRows.Clear();
  for (int row = 0; row < rows.Count(); ++row) FRows.Add(rows.Row(row));
  Refresh();
}

void TfrmBreakPoints::ToggleBreakpoint(const std::string& fileName, int64_t line, int64_t code) {
  FRows.ToggleBreakpoint(fileName, line, code);
  Refresh();
}

void TfrmBreakPoints::SetAdvancedBreakpoints(const std::vector<std::string>* texts) {
  FRows.SetAdvancedBreakpoints(texts);
  Refresh();
}

void TfrmBreakPoints::Clear() {
  FRows.Clear();
  Refresh();
}

void TfrmBreakPoints::DeleteRow(int row) {
  // SelectedRow() gives -1 when nothing is selected, so its result can be passed here unchecked.
  if (row < 0 || row >= FRows.Count()) return;
  FRows.Delete(row);
  Refresh();
}

void TfrmBreakPoints::SetRowLine(int row, int64_t line) {
  if (row < 0 || row >= FRows.Count()) return;
  FRows.SetLine(row, line);
  Refresh();
}

int TfrmBreakPoints::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = FView->selectedItems();
  return selected.isEmpty() ? -1 : FView->indexOfTopLevelItem(selected.front());
}

// Clearing the view deletes its items and with them the selection; a caller that wants to keep it
// must set it again, as the header click does.
void TfrmBreakPoints::Refresh() {
  FFilling = true;
  FView->clear();
  // Asked once, so all rows are coloured for the same state. Without a callback the target counts
  // as stopped.
  const bool running = IsTargetRunning && IsTargetRunning();
  for (int row = 0; row < FRows.Count(); ++row) {
    // Passing the view as parent appends the item and gives the view ownership.
    auto* item = new QTreeWidgetItem(FView);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setText(TBreakPoints::kCaptionColumn, ToQ(FRows.Caption(row)));
    item->setText(TBreakPoints::kFileColumn, ToQ(FRows.Row(row).FileName));
    item->setCheckState(TBreakPoints::kCaptionColumn, FRows.Row(row).Enabled ? Qt::Checked : Qt::Unchecked);
    const QBrush background(WindowsColour(FRows.RowColour(row, running)));
    for (int column = 0; column < FView->columnCount(); ++column) item->setBackground(column, background);
  }
  FFilling = false;
}

void TfrmBreakPoints::SetOnCheck(std::function<void(int row, bool changed)> onCheck) {
  FRows.OnCheck = std::move(onCheck);
}

TBreakpointSave TfrmBreakPoints::SaveToFile(const std::string& fileName) const {
  const TBreakpointSave saved = SaveBreakpoints(FRows, fileName);
  // Only NotSaved brings up a message; other outcomes go back to the caller silently.
  if (saved == TBreakpointSave::NotSaved)
    Dialogs().ShowError(kBreakpointsNotSavedCaption, kBreakpointsNotSavedText, "");
  return saved;
}

int32_t TfrmBreakPoints::LoadFromFile(const std::string& fileName, const std::string& listingFileName) {
  const TBreakpointLoad load = LoadBreakpoints(FRows, fileName, listingFileName);
  // Done before the message, so the list already shows what was read while the dialog is open.
  Refresh();
  if (!load.Damaged.empty()) {
    std::string details;
    // One entry per line, gathered so that many damaged entries still give a single dialog.
    for (const std::string& entry : load.Damaged) details += entry + "\n";
    Dialogs().ShowError("Breakpoints not read", "Some breakpoints of " + fileName + " could not be read.",
                        details);
  }
  return load.Result;
}

void TfrmBreakPoints::AddMenuAction(QAction* action) {
  FView->addAction(action);
}

bool TfrmBreakPoints::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FView && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    if (OnDeleteBreakPoint) OnDeleteBreakPoint();
    // The key is consumed even when no callback is set, so the tree never handles Delete itself.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// An advanced row keeps its tick.
void TfrmBreakPoints::Ticked(int row, bool checked) {
  if (row < 0 || row >= FRows.Count()) return;
  // Tick() answers with the state the row really has. Unticking a row that must stay enabled
  // passes false and gets true back, and the box is then set again below.
  const bool enabled = FRows.Tick(row, checked);
  if (enabled == checked) return;
  // Without the flag, putting the tick back would fire itemChanged and enter this method again.
  FFilling = true;
  FView->topLevelItem(row)->setCheckState(TBreakPoints::kCaptionColumn,
                                          enabled ? Qt::Checked : Qt::Unchecked);
  FFilling = false;
}

}  // namespace vel::ide
