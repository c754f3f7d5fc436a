/*
 * Shows the 256 byte values as a 16 by 16 grid and offers each one in four notations. The
 * constructor stores a cell's code as item data, and painting, hints and copying start from that
 * number, not from the cell's text. Events of the grid's viewport pass through the event filter,
 * which shows hints on mouse moves and makes a right-clicked cell current before the context menu
 * opens. Copying then works on the current cell, using the same conversions as the hint.
 */
#include "ide/tools/AsciiChart.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "ide/common/Utils.h"
#include "ide/tools/CharTable.h"

namespace vel::ide {

namespace {

constexpr int AsciiCodeRole = Qt::UserRole;
const QColor ChartTint(0xCD, 0xDE, 0xFE);

// The code's decimal text in grey at the bottom, its character or name in bold red on top;
// codes 32 to 127 on the tint.
class TAsciiCellDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Paints the whole cell without calling the base delegate, so the standard text, selection fill
  // and focus frame do not appear under the two texts drawn here.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int code = index.data(AsciiCodeRole).toInt();
    painter->save();
    painter->fillRect(option.rect, code >= 32 && code <= 127 ? ChartTint : QColor(Qt::white));
    if (option.state & QStyle::State_Selected) {
      painter->setPen(option.palette.color(QPalette::Highlight));
      // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
      // height, so the rectangle is shrunk by one to stay inside the cell.
      painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    QFont font = option.font;
    painter->setFont(font);
    painter->setPen(Qt::gray);
    painter->drawText(option.rect, Qt::AlignHCenter | Qt::AlignBottom, QString::number(code));
    font.setBold(true);
    font.setPointSize(10);
    painter->setFont(font);
    painter->setPen(Qt::red);
    painter->drawText(option.rect, Qt::AlignHCenter | Qt::AlignTop, TfrmAscii::CodeText(code));
    painter->restore();
  }
};

}  // namespace

// The space is handled first because its own glyph would be invisible; after that a control name
// takes precedence over the character.
QString TfrmAscii::CodeText(int code) {
  if (code == 32) return "SPC";
  if (const std::string_view name = CodeToName(code); !name.empty())
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  const char32_t character = CodePageChar(static_cast<uint8_t>(code));
  if (character >= 0x80 && character < 0xA0) return {};  // unassigned in the code page
  return QString::fromUcs4(&character, 1);
}

QString TfrmAscii::HexText(int code) {
  // Only the digits are upper-cased, so the prefix keeps its small x: 10 gives "0x0A".
  return "0x" + QString("%1").arg(code, 2, 16, QChar('0')).toUpper();
}

QString TfrmAscii::HintText(int code) {
  return "CHR: " + CodeText(code) + "\r\nDEC: " + QString::number(code) + "\r\nHEX: " + HexText(code) +
         "\r\nBIN: " + QString::fromStdString(IntToBinGrouped(static_cast<uint64_t>(code), 8));
}

TfrmAscii::TfrmAscii(QWidget* parent) : QWidget(parent) {
  setObjectName("frmAscii");
  setWindowTitle("ASCII Chart");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  JvStringGrid1 = new QTableWidget(16, 16, this);
  JvStringGrid1->setObjectName("JvStringGrid1");
  layout->addWidget(JvStringGrid1);
  QStringList digits;
  for (int i = 0; i < 16; ++i) digits << QString::number(i, 16).toUpper();
  JvStringGrid1->setHorizontalHeaderLabels(digits);
  JvStringGrid1->setVerticalHeaderLabels(digits);
  for (QHeaderView* header : {JvStringGrid1->horizontalHeader(), JvStringGrid1->verticalHeader()}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setStyleSheet(
        "QHeaderView::section { background-color: #DADADA; color: black; "
        "font-family: Tahoma; font-weight: bold; border: 1px solid #C0C0C0; }");
  }
  JvStringGrid1->horizontalHeader()->setDefaultSectionSize(CellWidth);
  JvStringGrid1->verticalHeader()->setDefaultSectionSize(CellHeight);
  JvStringGrid1->horizontalHeader()->setMinimumSectionSize(CellWidth);
  JvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  JvStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  JvStringGrid1->setItemDelegate(new TAsciiCellDelegate(JvStringGrid1));
  // The row is the code's high hex digit and the column its low one, matching the headers: 65
  // (0x41) goes to row 65 / 16 = 4 and column 65 % 16 = 1. The table takes ownership of the items.
  for (int code = 0; code < 256; ++code) {
    auto* item = new QTableWidgetItem(CodeText(code));
    item->setData(AsciiCodeRole, code);
    JvStringGrid1->setItem(code / 16, code % 16, item);
  }
  JvStringGrid1->setCurrentCell(0, 0);
  // Without tracking, moves arrive only while a button is held. Mouse events go to the viewport
  // and not to the table itself, so the filter has to sit there.
  JvStringGrid1->viewport()->setMouseTracking(true);
  JvStringGrid1->viewport()->installEventFilter(this);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  // The order must match the texts array in Copy, which receives the position in this list: 2 is
  // the hexadecimal form in both.
  const char* items[][2] = {
      {"CopyCHR1", "Copy CHR"}, {"CopyDEC1", "Copy DEC"}, {"CopyHEX1", "Copy HEX"}, {"CopyBIN1", "Copy BIN"}};
  for (int i = 0; i < 4; ++i) {
    QAction* action = PopupMenu1->addAction(items[i][1]);
    action->setObjectName(items[i][0]);
    connect(action, &QAction::triggered, this, [this, i] { Copy(i); });
  }
  JvStringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(JvStringGrid1, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& position) {
    // The requested position is in viewport coordinates; mapping it through the table instead
    // would be off by the size of the headers.
    PopupMenu1->popup(JvStringGrid1->viewport()->mapToGlobal(position));
  });
}

TfrmAscii::~TfrmAscii() = default;

// Apart from the tooltip event, which is swallowed, events go on to the grid after being looked
// at, so its normal selection keeps working. Leaving resets the last position, so coming back to
// the same point shows the hint again.
bool TfrmAscii::eventFilter(QObject* watched, QEvent* event) {
  if (watched == JvStringGrid1->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      JvStringGrid1MouseMove(mouse->position().toPoint(), mouse->globalPosition().toPoint());
    } else if (event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton)
        if (const QModelIndex index = JvStringGrid1->indexAt(mouse->position().toPoint()); index.isValid())
          JvStringGrid1->setCurrentIndex(index);
    } else if (event->type() == QEvent::Leave) {
      QToolTip::hideText();
      FLastHint = {-1, -1};
    } else if (event->type() == QEvent::ToolTip) {
      return true;  // the hint is shown on the move already
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmAscii::JvStringGrid1MouseMove(const QPoint& position, const QPoint& global) {
  // Repeated move events at an unchanged position would otherwise rebuild and show the same hint
  // again.
  if (position == FLastHint) return;
  const QModelIndex index = JvStringGrid1->indexAt(position);
  if (!index.isValid()) {
    QToolTip::hideText();
    FLastHint = {-1, -1};
    return;
  }
  const QString hint = HintText(index.data(AsciiCodeRole).toInt());
  JvStringGrid1->viewport()->setToolTip(hint);
  FLastHint = position;
  QToolTip::showText(global, hint, JvStringGrid1->viewport());
}

// The argument is an index from 0 to 3 into the array below and is not checked; without a current
// cell the clipboard stays as it is.
void TfrmAscii::Copy(int what) {
  const QTableWidgetItem* item = JvStringGrid1->currentItem();
  if (item == nullptr) return;
  const int code = item->data(AsciiCodeRole).toInt();
  const QString texts[] = {CodeText(code), QString::number(code), HexText(code),
                           QString::fromStdString(IntToBinGrouped(static_cast<uint64_t>(code), 8))};
  QGuiApplication::clipboard()->setText(texts[what]);
}

}  // namespace vel::ide
