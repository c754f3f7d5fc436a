/*
 * Stacks caption bars and button rows from top to bottom and turns mouse input on them into hook
 * calls. No rectangle is stored: painting, hit testing and the size hint each walk the categories
 * with the same fixed heights, so a change to one walk has to be made in the others. The
 * categories own the buttons, while the pressed and hot pointers only refer to them, so clearing
 * resets both before the buttons are freed. The mouse handlers report moves but start no drag
 * themselves; that is left to a caller of StartDrag.
 */
#include "designer/palette/DiagramButtons.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "designer/core/DgrDragButton.h"
#include "designer/core/ScreenCursors.h"

namespace vel::designer {

namespace {

constexpr int CategoryHeight = 22;
constexpr int ButtonHeight = 30;
constexpr int ImageSize = 24;

}  // namespace

TDiagramButtons::TDiagramButtons(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt sends moves only while a button is held, and the hot row would not follow
  // the pointer.
  setMouseTracking(true);
  setToolTip("Click on control and then click on display to insert");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

TDiagramButtons::~TDiagramButtons() = default;

void TDiagramButtons::ClearCategories() {
  FPressed = nullptr;
  FHot = nullptr;
  FCategories.clear();
  Relayout();
}

void TDiagramButtons::AddCategory(const std::string& caption, QColor color) {
  FCategories.push_back({caption, color, {}});
  Relayout();
}

// The first category with this caption gets the button. Each button has its own heap allocation,
// so the returned pointer stays valid while more buttons are added, until ClearCategories frees
// it.
TDiagramButton* TDiagramButtons::AddButton(const std::string& category, const std::string& caption,
                                           QPixmap image) {
  for (TCategory& c : FCategories) {
    if (c.Caption != category) continue;
    c.Buttons.push_back(
        std::make_unique<TDiagramButton>(TDiagramButton{caption, category, std::move(image)}));
    Relayout();
    return c.Buttons.back().get();
  }
  return nullptr;
}

void TDiagramButtons::Relayout() {
  setFixedHeight(sizeHint().height());
  update();
}

QSize TDiagramButtons::sizeHint() const {
  int height = 0;
  // One category with three buttons takes 22 + 3 * 30 = 112 pixels; an empty category still takes
  // its bar.
  for (const TCategory& c : FCategories)
    height += CategoryHeight + static_cast<int>(c.Buttons.size()) * ButtonHeight;
  return {160, height};
}

// Matches by address, not by caption, so a copy of a button gives an empty rectangle.
QRect TDiagramButtons::ItemRect(const TDiagramButton& item) const {
  int top = 0;
  for (const TCategory& c : FCategories) {
    top += CategoryHeight;
    for (const std::unique_ptr<TDiagramButton>& b : c.Buttons) {
      if (b.get() == &item) return {0, top, width(), ButtonHeight};
      top += ButtonHeight;
    }
  }
  return {};
}

TDiagramButton* TDiagramButtons::ItemAt(QPoint point) const {
  if (point.x() < 0 || point.x() >= width()) return nullptr;
  int top = 0;
  for (const TCategory& c : FCategories) {
    top += CategoryHeight;
    const int count = static_cast<int>(c.Buttons.size());
    // With two buttons in the first category, y = 60 gives (60 - 22) / 30 = 1, the second button.
    // y = 21 is still on the bar, and y = 82 is already past the last row.
    if (point.y() >= top && point.y() < top + count * ButtonHeight)
      return c.Buttons[static_cast<std::size_t>((point.y() - top) / ButtonHeight)].get();
    top += count * ButtonHeight;
  }
  return nullptr;
}

bool TDiagramButtons::StartDrag(const TDiagramButton& item) {
  auto* data = new QMimeData;  // owned by the drag
  data->setData(PaletteDragFormat, QByteArray::fromStdString(item.Caption));
  auto* drag = new QDrag(this);  // deletes itself when done
  drag->setMimeData(data);
  const QPixmap cursor = WidgetCursorPixmap(DragCursor);
  if (!cursor.isNull()) {
    drag->setPixmap(cursor);
    drag->setHotSpot({0, 0});
  }
  // The drag runs its own event loop inside exec. While the flag is set, mouseMoveEvent does not
  // call OnMouseMove, whose handler could otherwise start a second drag within this one.
  FDragging = true;
  const Qt::DropAction done = drag->exec(Qt::CopyAction);
  FDragging = false;
  // The release that ends a drag goes to the drag and not to mouseReleaseEvent, so the pressed row
  // is reset here.
  FPressed = nullptr;
  update();
  return done != Qt::IgnoreAction;
}

void TDiagramButtons::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  int top = 0;
  const QFontMetrics metrics(font());
  for (const TCategory& c : FCategories) {
    const QRect bar(0, top, width(), CategoryHeight);
    p.fillRect(bar, c.Color);
    p.setPen(Qt::white);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(bar.adjusted(6, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QString::fromStdString(c.Caption));
    // The rows below are measured with the metrics of the normal font, so the bold of the bar must
    // not carry over to them.
    p.setFont(font());
    top += CategoryHeight;
    for (const std::unique_ptr<TDiagramButton>& b : c.Buttons) {
      const QRect r(0, top, width(), ButtonHeight);
      if (b.get() == FPressed)
        p.fillRect(r.adjusted(1, 1, -1, -1), palette().highlight());
      else if (b.get() == FHot)
        p.fillRect(r.adjusted(1, 1, -1, -1), palette().midlight());
      if (!b->Image.isNull())
        p.drawPixmap(QRect(6, top + (ButtonHeight - ImageSize) / 2, ImageSize, ImageSize), b->Image);
      p.setPen(b.get() == FPressed ? palette().highlightedText().color() : palette().text().color());
      // The text starts at x = 38, right of the image, and is width - 42 wide, which leaves 4
      // pixels free at the right edge. Eliding uses the same width.
      p.drawText(
          QRect(6 + ImageSize + 8, top, width() - ImageSize - 18, ButtonHeight),
          Qt::AlignVCenter | Qt::AlignLeft,
          metrics.elidedText(QString::fromStdString(b->Caption), Qt::ElideRight, width() - ImageSize - 18));
      top += ButtonHeight;
    }
  }
}

void TDiagramButtons::mousePressEvent(QMouseEvent* event) {
  FPressPoint = event->position().toPoint();
  if (event->button() == Qt::LeftButton) FPressed = ItemAt(FPressPoint);
  update();
  if (OnMouseDown) OnMouseDown(FPressPoint);
}

void TDiagramButtons::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (TDiagramButton* hot = ItemAt(point); hot != FHot) {
    FHot = hot;
    update();
  }
  if (FDragging) return;
  const bool held = event->buttons() != Qt::NoButton;
  // The distance is the sum of both axes: with a drag distance of 10, a held move by (4, 5) is
  // dropped and one by (6, 4) is reported.
  if (held && (point - FPressPoint).manhattanLength() < QApplication::startDragDistance()) return;
  if (OnMouseMove) OnMouseMove(point);
}

// A click needs the left button pressed and released over the same item. The pressed pointer is
// cleared before the hook runs, so the hook finds no press pending.
void TDiagramButtons::mouseReleaseEvent(QMouseEvent* event) {
  TDiagramButton* pressed = FPressed;
  FPressed = nullptr;
  update();
  if (event->button() != Qt::LeftButton || pressed == nullptr) return;
  if (ItemAt(event->position().toPoint()) == pressed && OnButtonClick) OnButtonClick(*pressed);
}

void TDiagramButtons::leaveEvent(QEvent*) {
  FHot = nullptr;
  update();
}

}  // namespace vel::designer
