/*
 * Shows the hits of a file search as rows, with the context of the current row below them, and
 * passes a chosen hit on through OnGotoLine. The tree holds the visible texts and FRows the data
 * behind them, joined by row index alone. A change of the current row leads through SelectedRow to
 * ShowContext, while a double click, Enter or the button leads to GotoSelected. Stopping a search
 * just sets a flag, which the searching code has to poll.
 */
#include "ide/search/FindResults.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ide/common/QtText.h"
#include "ide/search/SearchText.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

TfrmFindResults::TfrmFindResults(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Find In Files Results");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FToolBar = new QToolBar(this);
  FGoto = new QPushButton("Goto line", FToolBar);
  FStop = new QPushButton("Stop Search", FToolBar);
  // The action of the first button is kept as the position before which AddToolBarAction inserts.
  FFirstButton = FToolBar->addWidget(FGoto);
  FToolBar->addWidget(FStop);
  layout->addWidget(FToolBar);
  FSplitter = new QSplitter(Qt::Vertical, this);
  QSplitter* splitter = FSplitter;
  FView = new QTreeWidget(splitter);
  FView->setObjectName("SearchResults");
  FView->setRootIsDecorated(false);
  FView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FView->setHeaderLabels({"Line/Column", "Text", "File Name"});
  FView->setColumnWidth(0, 100);
  FView->setColumnWidth(1, 200);
  FView->setColumnWidth(2, 250);
  FView->setStyleSheet(
      "QTreeView::item { border-right: 1px solid #d9d9d9; border-bottom: 1px solid #d9d9d9; }"
      "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }");
  // Gives eventFilter the tree's key presses before the tree handles them itself.
  FView->installEventFilter(this);
  FContext = new QTextBrowser(splitter);
  FContext->setObjectName("Context");
  splitter->addWidget(FView);
  splitter->addWidget(FContext);
  // Small enough to share a screen's height with the windows beside it (no window drawn over
  // another, also on a screen 800 pixels high): the header and a row of results; the context
  // needs no room of its own.
  const int line = fontMetrics().height();
  FView->setMinimumHeight(2 * line);
  FContext->setMinimumHeight(line);
  layout->addWidget(splitter, 1);
  FStatus = new QLabel(this);
  layout->addWidget(FStatus);
  connect(FGoto, &QPushButton::clicked, this, [this] { GotoSelected(); });
  connect(FStop, &QPushButton::clicked, this, [this] { RequestStop(true); });
  connect(FView, &QTreeWidget::currentItemChanged, this, [this] { ShowContext(); });
  connect(FView, &QTreeWidget::itemDoubleClicked, this, [this] { GotoSelected(); });
  UpdateCount();
}

namespace {

constexpr const char* SettingsSection = "frmFindResults\\";

}  // namespace

void TfrmFindResults::ReadSettings(const TIniFile& settings) {
  // A column without a stored width keeps its present one, since that is passed as the default.
  for (int column = 0; column < FView->columnCount(); ++column)
    FView->setColumnWidth(column,
                          settings.ReadInteger(SettingsSection, Joined("Column", std::to_string(column)),
                                               FView->columnWidth(column)));
  // -1 stands for "not stored" and leaves the splitter alone; 0 is a valid height.
  const int height = settings.ReadInteger(SettingsSection, "PanelHeight", -1);
  if (height >= 0) {
    // The context gets the stored height and the rows get the rest: of 400 in total, a height of
    // 150 gives 250 and 150. A height above the total leaves 0 for the rows rather than a negative
    // size.
    const int total = FSplitter->sizes().value(0) + FSplitter->sizes().value(1);
    FSplitter->setSizes({std::max(total - height, 0), height});
  }
}

void TfrmFindResults::WriteSettings(TIniFile& settings) const {
  for (int column = 0; column < FView->columnCount(); ++column)
    settings.WriteInteger(SettingsSection, Joined("Column", std::to_string(column)),
                          FView->columnWidth(column));
  settings.WriteInteger(SettingsSection, "PanelHeight", FSplitter->sizes().value(1));
}

void TfrmFindResults::AddToolBarAction(QAction* action) {
  FToolBar->insertAction(FFirstButton, action);
}

void TfrmFindResults::SetStatus(const std::string& text) {
  FStatus->setText(ToQ(text));
}

// Overwrites whatever SetStatus showed before, so a message set ahead of a search lasts until the
// next added row or clearing.
void TfrmFindResults::UpdateCount() {
  SetStatus(MatchCountText(Count()));
}

void TfrmFindResults::ClearResults() {
  FView->clear();
  FRows.clear();
  FContext->clear();
  UpdateCount();
}

// Appends one tree item and one FRows entry, which keeps item n and FRows[n] together. Sorting the
// tree or removing an item alone would pair rows with the wrong data.
void TfrmFindResults::AddResult(const std::string& lineText, TFindData data) {
  auto* item = new QTreeWidgetItem(FView);
  item->setText(0, ToQ(std::to_string(data.Line) + "/" + std::to_string(data.Column)));
  item->setText(1, ToQ(lineText));
  item->setText(2, ToQ(data.FileName));
  // The move comes last because the column texts above still read from `data`.
  FRows.push_back(std::move(data));
  UpdateCount();
}

void TfrmFindResults::SelectRow(int row) {
  // A row out of range is ignored. Otherwise the change of the current item also refreshes the
  // context through the signal connected in the constructor.
  if (row >= 0 && row < Count()) FView->setCurrentItem(FView->topLevelItem(row));
}

int TfrmFindResults::SelectedRow() const {
  return FView->currentItem() == nullptr ? -1 : FView->indexOfTopLevelItem(FView->currentItem());
}

void TfrmFindResults::ShowContext() {
  const int row = SelectedRow();
  // Row does no range check, so the -1 of SelectedRow must be caught before it is used as an
  // index.
  if (row < 0) {
    FContext->clear();
    return;
  }
  std::string html;
  // The context lines are already HTML and are joined without escaping; whoever fills TFindData
  // must have escaped the file's text.
  for (const std::string& line : Row(row).Context) html += line + "\n";
  FContext->setHtml(ToQ(html));
}

void TfrmFindResults::GotoSelected() {
  const int row = SelectedRow();
  if (row < 0 || !OnGotoLine) return;
  const TFindData& data = Row(row);
  // The file may have gone since the search, in which case nothing happens. The length passed on
  // is the byte size of FSearchText, so that field has to match the search that produced the rows.
  if (FileExists(data.FileName))
    OnGotoLine(data.FileName, data.Line, data.Column, static_cast<int32_t>(FSearchText.size()));
}

bool TfrmFindResults::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FView && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      GotoSelected();
      return true;
    }
    if (key == Qt::Key_Escape) {
      // Inside another widget, Escape hides that parent, not just this one; as a window of its own
      // it closes. Returning true keeps the key from the tree.
      if (parentWidget() != nullptr)
        parentWidget()->hide();
      else
        close();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vel::ide
