/*
 * Shows build messages in a filtered list and keeps a text log of them. FMessages owns the
 * messages, shown or hidden, and a row stores the index of its message, so row numbers and message
 * indexes differ once a filter hides something. AddMessage stores a message and, if the filters
 * let it through, adds a row and a log line. Changing a filter rebuilds the rows from FMessages
 * but leaves the log alone. Double clicks and GotoMessage both end in OnMessageDblClick, through
 * which the owner opens the place.
 */
#include "ide/build/BuildStatus.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "ide/common/QtText.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"

namespace vel::ide {

namespace {

// The values are column positions: the captions, the texts in AddRow and the numbers in the stored
// width keys follow the same order.
enum TColumn : int { clLine = 0, clNumber = 1, clText = 2, clUnit = 3 };
constexpr std::array<const char*, TfrmBuildStatus::ColumnCount> ColumnCaptions{"Line", "Message No.",
                                                                               "Message Text", "Unit"};

QColor KindColour(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Diagnostics:
      return QColor(0x00, 0x80, 0x80);
    case TMessageKind::Error:
      return QColor(0xFF, 0x00, 0x00);
    case TMessageKind::Hint:
      return QColor(0x00, 0x00, 0x80);
    case TMessageKind::Warning:
      return QColor(0x80, 0x00, 0x80);
    case TMessageKind::None:
      break;
  }
  // Messages without a kind take the palette's text colour, so they follow the desktop theme.
  return QApplication::palette().color(QPalette::WindowText);
}

std::string LogLine(const TIdeMessage& m) {
  return std::string(LogPrefix(m.Kind)) + IntToStr(m.Line) + "\t" + IntToStr(m.Number) + "\t" + m.Text +
         "\t" + m.FileName;
}

// A cell whose text is cut shows it whole in a tooltip.
class TCutTextTips final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data().toString();
    // The padding is counted on both sides of the text. With a margin of 3, a text 100 pixels wide
    // needs 106: a cell of 105 gets the tooltip, one of 106 does not.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    if (option.fontMetrics.horizontalAdvance(text) + 2 * margin > view->visualRect(index).width())
      QToolTip::showText(event->globalPos(), text, view, view->visualRect(index));
    else
      QToolTip::hideText();
    // True tells the view that the event is handled, also when the text fits and the tooltip was
    // just hidden.
    return true;
  }
};

QCheckBox* AddFilterBox(QWidget* parent, QHBoxLayout* bar, const char* caption) {
  auto* box = new QCheckBox(caption, parent);
  box->setChecked(true);
  bar->addWidget(box);
  return box;
}

}  // namespace

TfrmBuildStatus::TfrmBuildStatus(QWidget* parent) : QWidget(parent) {
  setObjectName("frmBuildStatus");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  FHints = AddFilterBox(this, bar, "Hints");
  FWarnings = AddFilterBox(this, bar, "Warnings");
  FErrors = AddFilterBox(this, bar, "Errors");
  bar->addStretch(1);
  layout->addLayout(bar);
  FList = new QTreeWidget(this);
  FList->setObjectName("MessagesList");
  FList->setRootIsDecorated(false);
  FList->setSelectionBehavior(QAbstractItemView::SelectRows);
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FList->setColumnCount(ColumnCount);
  QStringList captions;
  for (const char* caption : ColumnCaptions) captions << caption;
  FList->setHeaderLabels(captions);
  FList->setItemDelegate(new TCutTextTips(FList));
  FitColumns();
  layout->addWidget(FList);
  // Qt emits clicked for the user's clicks but not for setChecked, so SetFilters can set three
  // boxes and refill the list once.
  for (QCheckBox* box : {FHints, FWarnings, FErrors})
    connect(box, &QCheckBox::clicked, this, [this] { RefillList(); });
  connect(FList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // The row leads to the message through its stored index, since the row number alone is not a
    // position in FMessages.
    const TIdeMessage* message = RowMessage(FList->indexOfTopLevelItem(item));
    if (message != nullptr && OnMessageDblClick) OnMessageDblClick(*message);
  });
  // With this policy Qt builds the context menu from the actions added to the list below.
  FList->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* copy = new QAction("Copy as text", FList);
  connect(copy, &QAction::triggered, this, [this] { CopyAsText(); });
  auto* copyAll = new QAction("Copy all as text", FList);
  connect(copyAll, &QAction::triggered, this, [this] { CopyAllAsText(); });
  FList->addAction(copy);
  FList->addAction(copyAll);
  // Gives the log its header line before the first message arrives.
  ClearMessages();
}

TfrmBuildStatus::~TfrmBuildStatus() = default;

void TfrmBuildStatus::ClearMessages() {
  ++FClearCount;
  FLog.assign(1, LogHeader);
  // The rows go before the messages, because a row whose message is gone would lead RowMessage
  // past the end of FMessages.
  FList->setUpdatesEnabled(false);
  FList->clear();
  FList->setUpdatesEnabled(true);
  while (!FMessages.empty()) FMessages.pop_back();
}

bool TfrmBuildStatus::IsVisible(const TIdeMessage& m) const {
  switch (MessageKindOf(m.Number)) {
    case TMessageKind::Error:
      // The closing line of a failed build stays visible with Errors switched off, so the outcome
      // can still be seen.
      return m.Number == FinishedWithErrorsNumber || FErrors->isChecked();
    case TMessageKind::Hint:
      return FHints->isChecked();
    case TMessageKind::Warning:
      return FWarnings->isChecked();
    case TMessageKind::Diagnostics:
    case TMessageKind::None:
      break;
  }
  return true;
}

QTreeWidgetItem* TfrmBuildStatus::AddRow(std::size_t index) {
  const TIdeMessage& m = *FMessages[index];
  auto* item = new QTreeWidgetItem(
      QStringList{QString::number(m.Line), QString::number(m.Number), ToQ(m.Text), ToQ(m.FileName)});
  // This index stays right while messages are appended and when rows are rebuilt; ClearMessages
  // removes rows and messages together.
  item->setData(0, Qt::UserRole, static_cast<qulonglong>(index));
  const QColor colour = KindColour(m.Kind);
  for (int i = 0; i < ColumnCount; ++i) item->setForeground(i, colour);
  FList->addTopLevelItem(item);
  return item;
}

// Returns the new row, or -1 for a message the filters hide. A hidden message is still stored, so
// RefillList can show it later.
int TfrmBuildStatus::AddMessage(std::unique_ptr<TIdeMessage> message) {
  FMessages.push_back(std::move(message));
  const TIdeMessage& m = *FMessages.back();
  if (!IsVisible(m)) return -1;
  QTreeWidgetItem* item = AddRow(FMessages.size() - 1);
  // Log lines are written for messages visible on arrival. With Hints off, a hint gets no log
  // line, and ticking the box later adds its row but not the line.
  FLog.push_back(LogLine(m));
  FList->scrollToItem(item);
  return FList->indexOfTopLevelItem(item);
}

void TfrmBuildStatus::RefillList() {
  FList->setUpdatesEnabled(false);
  // This deletes the row items, so the selection is lost and row numbers may change. With messages
  // 0 to 3 and number 1 hidden, row 1 shows message 2.
  FList->clear();
  for (std::size_t i = 0; i < FMessages.size(); ++i)
    if (IsVisible(*FMessages[i])) AddRow(i);
  FList->setUpdatesEnabled(true);
}

void TfrmBuildStatus::GotoMessage(int row) {
  // A row outside the list, such as the -1 of a hidden message, is ignored.
  if (row < 0 || row >= RowCount()) return;
  QTreeWidgetItem* item = FList->topLevelItem(row);
  FList->scrollToItem(item);
  FList->setCurrentItem(item);
  try {
    if (OnMessageDblClick) OnMessageDblClick(*RowMessage(row));
  } catch (...) {
    // Going to a message never ends a build.
  }
}

int TfrmBuildStatus::RowCount() const {
  return FList->topLevelItemCount();
}

// Gives nullptr for a row outside the list. The window keeps ownership, and the pointer stays
// valid until ClearMessages, even as more messages are added.
const TIdeMessage* TfrmBuildStatus::RowMessage(int row) const {
  if (row < 0 || row >= RowCount()) return nullptr;
  const auto index = FList->topLevelItem(row)->data(0, Qt::UserRole).toULongLong();
  return FMessages[static_cast<std::size_t>(index)].get();
}

std::string TfrmBuildStatus::RowText(int row) const {
  const TIdeMessage* m = RowMessage(row);
  if (m == nullptr) return "";
  return IntToStr(m->Line) + " " + IntToStr(m->Number) + " " + m->Text + " " + m->FileName;
}

// Takes the rows now shown, so hidden messages are left out; each row ends with a line break, the
// last one too.
std::string TfrmBuildStatus::AllRowsText() const {
  std::string text;
  for (int row = 0; row < RowCount(); ++row) text += RowText(row) + "\r\n";
  return text;
}

void TfrmBuildStatus::CopyAsText() const {
  // Without a current item the index is -1 and the clipboard keeps its content.
  const int row = FList->indexOfTopLevelItem(FList->currentItem());
  if (row >= 0) QApplication::clipboard()->setText(ToQ(RowText(row)));
}

void TfrmBuildStatus::CopyAllAsText() const {
  if (RowCount() > 0) QApplication::clipboard()->setText(ToQ(AllRowsText()));
}

void TfrmBuildStatus::SetFilters(bool hints, bool warnings, bool errors) {
  FHints->setChecked(hints);
  FWarnings->setChecked(warnings);
  FErrors->setChecked(errors);
  RefillList();
}

// Until widths are stored, the columns fit what they hold: line and number as narrow as their
// captions, the unit a file name, the text the widest.
void TfrmBuildStatus::FitColumns() {
  const QFontMetrics metrics(FList->font());
  const QHeaderView& header = *FList->header();
  // Measures a run of zeros in the list's font plus 12 pixels of room: with digits 7 pixels wide,
  // six characters give 6 * 7 + 12 = 54.
  const auto characters = [&](int count) { return metrics.horizontalAdvance(QString(count, '0')) + 12; };
  // The header's own size hint is the lower limit, so a caption wider than the expected content is
  // not cut.
  FList->setColumnWidth(clLine, std::max(header.sectionSizeHint(clLine), characters(6)));
  FList->setColumnWidth(clNumber, std::max(header.sectionSizeHint(clNumber), characters(5)));
  FList->setColumnWidth(clText, characters(72));
  FList->setColumnWidth(clUnit, std::max(header.sectionSizeHint(clUnit), characters(20)));
}

void TfrmBuildStatus::ReadSettings(const TIniFile& ini, std::string_view section) {
  // Missing keys switch the filters on, and SetFilters refills the list to match.
  SetFilters(ini.ReadBool(section, "ShowHints", true), ini.ReadBool(section, "ShowWarnings", true),
             ini.ReadBool(section, "ShowErrors", true));
  // A missing width falls back to the current one, which on a new window is the width FitColumns
  // chose.
  for (int i = 0; i < ColumnCount; ++i)
    FList->setColumnWidth(
        i, ini.ReadInteger(section, "MessagesColumn" + IntToStr(i) + "Width", FList->columnWidth(i)));
}

void TfrmBuildStatus::WriteSettings(TIniFile& ini, std::string_view section) const {
  // The section keys here must match those in ReadSettings, or the stored values are passed over
  // for the defaults.
  const auto word = [](const QCheckBox* box) { return box->isChecked() ? "TRUE" : "FALSE"; };
  ini.WriteString(section, "ShowHints", word(FHints));
  ini.WriteString(section, "ShowWarnings", word(FWarnings));
  ini.WriteString(section, "ShowErrors", word(FErrors));
  for (int i = 0; i < ColumnCount; ++i)
    ini.WriteInteger(section, "MessagesColumn" + IntToStr(i) + "Width", FList->columnWidth(i));
}

}  // namespace vel::ide
