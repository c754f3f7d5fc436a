#include "ide/editor/CodeAssistantList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "ide/common/QtText.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr int TextIndent = 4;  // pixels before a row's text
constexpr int ColumnGap = 8;   // pixels between the widest text of a column and the next column
constexpr int ResizeEdge = 6;  // pixels at the right edge where a drag resizes the list
constexpr int InsertRole = Qt::UserRole + 1;
constexpr int DisplayRole = Qt::UserRole + 2;

QColor FromBgr(int colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QFont RunFont(const QFont& base, const TMarkupRun& run) {
  QFont font = base;
  font.setBold(run.Bold);
  return font;
}

// Paints the rows' mark-up: colours, bold runs and columns.
class TMarkupDelegate final : public QStyledItemDelegate {
 public:
  explicit TMarkupDelegate(TCodeAssistantList& list) : QStyledItemDelegate(&list), FList(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.text.clear();
    option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, option.widget);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QColor normal = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    int x = option.rect.left() + TextIndent;
    int column = 0;
    for (const TMarkupRun& run : ParseMarkup(FromQ(index.data(DisplayRole).toString()))) {
      if (run.Column != column) {
        column = run.Column;
        x = std::max(x + ColumnGap, option.rect.left() + TextIndent + FList.ColumnStart(column));
      }
      const QFont font = RunFont(option.font, run);
      painter->setFont(font);
      painter->setPen(run.Colour >= 0 && !selected ? FromBgr(run.Colour) : normal);
      const QString text = ToQ(run.Text);
      painter->drawText(QRect(x, option.rect.top(), option.rect.right() - x, option.rect.height()),
                        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
      x += QFontMetrics(font).horizontalAdvance(text);
    }
    painter->restore();
  }

 private:
  const TCodeAssistantList& FList;
};

}  // namespace

std::vector<TMarkupRun> ParseMarkup(std::string_view text) {
  std::vector<TMarkupRun> runs;
  TMarkupRun current;
  auto flush = [&] {
    if (!current.Text.empty()) runs.push_back(current);
    current.Text.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      current.Text += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      current.Text += '\\';
      ++i;
      continue;
    }
    const std::size_t open = text.find('{', i);
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) {
      current.Text += text.substr(i);
      break;
    }
    const std::string_view command = text.substr(i + 1, open - i - 1);
    const std::string_view argument = text.substr(open + 1, close - open - 1);
    flush();
    if (command == "color") {
      const std::string digits(argument);
      current.Colour = !digits.empty() && digits[0] != '-' ? std::atoi(digits.c_str()) : -1;
    } else if (command == "style" && argument.size() == 2 && UpCase(argument[1]) == 'B') {
      current.Bold = argument[0] == '+' || (argument[0] == '~' && !current.Bold);
    } else if (command == "column") {
      ++current.Column;
    }
    i = close;
  }
  flush();
  return runs;
}

std::string MarkupPlainText(std::string_view text) {
  std::string plain;
  int column = 0;
  for (const TMarkupRun& run : ParseMarkup(text)) {
    if (run.Column != column && !plain.empty()) plain += ' ';
    column = run.Column;
    plain += run.Text;
  }
  return plain;
}

TCodeAssistantList::TCodeAssistantList(QWidget* parent) : QListWidget(parent) {
  setObjectName("CodeAssistant");
  setAccessibleName("Code Assistant");
  setWindowTitle("Code Assistant");
  setFocusPolicy(Qt::NoFocus);
  setItemDelegate(new TMarkupDelegate(*this));
  setMouseTracking(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  hide();
}

void TCodeAssistantList::SetItems(std::vector<std::string> insert, std::vector<std::string> display) {
  clear();
  FInsert = std::move(insert);
  for (std::size_t i = 0; i < FInsert.size() && i < display.size(); ++i) {
    auto* item = new QListWidgetItem(ToQ(FInsert[i]), this);
    item->setData(Qt::AccessibleDescriptionRole, ToQ(MarkupPlainText(display[i])));
    item->setData(InsertRole, ToQ(FInsert[i]));
    item->setData(DisplayRole, ToQ(display[i]));
  }
}

// Each column starts after the widest text a shown row has in the columns before it.
void TCodeAssistantList::MeasureColumns() {
  std::vector<int> widest;  // by column
  for (int i = 0; i < count(); ++i) {
    if (item(i)->isHidden()) continue;
    std::vector<int> row;
    for (const TMarkupRun& run : ParseMarkup(FromQ(item(i)->data(DisplayRole).toString()))) {
      if (static_cast<int>(row.size()) <= run.Column) row.resize(run.Column + 1, 0);
      row[run.Column] += QFontMetrics(RunFont(font(), run)).horizontalAdvance(ToQ(run.Text));
    }
    widest.resize(std::max(widest.size(), row.size()), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widest[c] = std::max(widest[c], row[c]);
  }
  FColumnStarts.assign(1, 0);
  for (int width : widest) FColumnStarts.push_back(FColumnStarts.back() + width + ColumnGap);
}

int TCodeAssistantList::ColumnStart(int column) const {
  if (column < 0 || FColumnStarts.empty()) return 0;
  return FColumnStarts[std::min<std::size_t>(column, FColumnStarts.size() - 1)];
}

int TCodeAssistantList::ContentWidth() const {
  return TextIndent + (FColumnStarts.empty() ? 0 : FColumnStarts.back()) + 2 * frameWidth() +
         verticalScrollBar()->sizeHint().width();
}

bool TCodeAssistantList::OnResizeEdge(const QPoint& at) const {
  return at.x() >= viewport()->width() - ResizeEdge;
}

// A drag at the right edge of the rows sets the width the user wants; the list tells it when let go.
void TCodeAssistantList::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnResizeEdge(event->position().toPoint())) {
    FDragFrom = event->globalPosition().toPoint().x() - width();
    return;
  }
  QListWidget::mousePressEvent(event);
}

void TCodeAssistantList::mouseMoveEvent(QMouseEvent* event) {
  if (FDragFrom) {
    resize(std::max(ResizeEdge * 4, event->globalPosition().toPoint().x() - *FDragFrom), height());
    return;
  }
  viewport()->setCursor(OnResizeEdge(event->position().toPoint()) ? Qt::SizeHorCursor : Qt::ArrowCursor);
  QListWidget::mouseMoveEvent(event);
}

void TCodeAssistantList::mouseReleaseEvent(QMouseEvent* event) {
  if (FDragFrom) {
    FDragFrom.reset();
    if (OnResized) OnResized(width());
    return;
  }
  QListWidget::mouseReleaseEvent(event);
}

void TCodeAssistantList::Filter(std::string_view word) {
  QListWidgetItem* first = nullptr;
  for (int i = 0; i < count(); ++i) {
    QListWidgetItem* row = item(i);
    const bool shown = StartsText(word, FromQ(row->data(InsertRole).toString()));
    row->setHidden(!shown);
    if (shown && first == nullptr) first = row;
  }
  MeasureColumns();
  setCurrentItem(first);
}

std::string TCodeAssistantList::CurrentInsert() const {
  const QListWidgetItem* row = currentItem();
  return row != nullptr && !row->isHidden() ? FromQ(row->data(InsertRole).toString()) : std::string();
}

int TCodeAssistantList::VisibleCount() const {
  int shown = 0;
  for (int i = 0; i < count(); ++i) shown += item(i)->isHidden() ? 0 : 1;
  return shown;
}

}  // namespace vel::ide
