/*
 * Lists the main window's dock widgets with their docking state and brings the chosen one forward.
 * FillList builds the rows and FDocks side by side, and Selected turns the current row back into a
 * dock by its index. The list is a snapshot: docks added or moved later appear after another
 * FillList call.
 */
#include "ide/shell/WindowList.h"

#include <QApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMainWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vel::ide {

namespace {

QString DockState(const QMainWindow& main, const QDockWidget& dock) {
  // Tested first, so a floating window that is hidden still reads "Floating".
  if (dock.isFloating()) return "Floating";
  if (dock.isHidden()) return "Hidden";
  // The cast is needed because dockWidgetArea takes a non-const pointer, although it only looks
  // the dock up.
  switch (main.dockWidgetArea(const_cast<QDockWidget*>(&dock))) {
    case Qt::LeftDockWidgetArea:
      return "Docked left";
    case Qt::RightDockWidgetArea:
      return "Docked right";
    case Qt::TopDockWidgetArea:
      return "Docked top";
    case Qt::BottomDockWidgetArea:
      return "Docked bottom";
    default:
      return "Docked";
  }
}

}  // namespace

TfrmWindowList::TfrmWindowList(QMainWindow& main) : QDialog(&main), FMain(main) {
  setWindowTitle("Window List");
  lvWindows = new QTreeWidget;
  lvWindows->setColumnCount(2);
  lvWindows->setHeaderLabels({"Window", "State"});
  lvWindows->setRootIsDecorated(false);
  lvWindows->header()->setStretchLastSection(true);
  btnOk = new QPushButton("OK");
  btnCancel = new QPushButton("Cancel");
  btnHelp = new QPushButton("&Help");
  btnOk->setDefault(true);
  connect(btnOk, &QPushButton::clicked, this, &TfrmWindowList::OkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(lvWindows, &QTreeWidget::itemDoubleClicked, this, &TfrmWindowList::OkClick);
  // Keeps OK in step with the selection, so it is enabled only while a row stands for a dock.
  connect(lvWindows, &QTreeWidget::currentItemChanged, this, &TfrmWindowList::UpdateButtons);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {btnOk, btnCancel, btnHelp}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lvWindows, 1);
  layout->addLayout(buttons);
  resize(420, 360);
}

void TfrmWindowList::FillList() {
  lvWindows->clear();
  FDocks.clear();
  QTreeWidgetItem* active = nullptr;
  for (QDockWidget* dock : FMain.findChildren<QDockWidget*>()) {
    // Skipped before either list grows; a row without its entry in FDocks would shift every later
    // selection.
    if (dock->windowTitle().trimmed().toLower() == "editors") continue;
    auto* item = new QTreeWidgetItem(lvWindows, {dock->windowTitle().trimmed(), DockState(FMain, *dock)});
    item->setIcon(0, dock->windowIcon());
    FDocks.push_back(dock);
    // The active window is the visible dock that contains the widget with the keyboard focus.
    if (dock->isVisible() && dock->isAncestorOf(QApplication::focusWidget())) active = item;
  }
  lvWindows->resizeColumnToContents(0);
  if (active != nullptr) lvWindows->setCurrentItem(active);
  UpdateButtons();
}

void TfrmWindowList::UpdateButtons() {
  btnOk->setEnabled(Selected() != nullptr);
}

QDockWidget* TfrmWindowList::Selected() const {
  // Without a current item the index is -1, which gives no dock.
  const int row = lvWindows->indexOfTopLevelItem(lvWindows->currentItem());
  return row >= 0 && row < static_cast<int>(FDocks.size()) ? FDocks[static_cast<std::size_t>(row)] : nullptr;
}

void TfrmWindowList::OkClick() {
  QDockWidget* dock = Selected();
  if (dock == nullptr) return;
  // A hidden dock must be shown before it can be raised above its tab neighbours and activated.
  dock->show();
  dock->raise();
  dock->activateWindow();
  accept();
}

}  // namespace vel::ide
