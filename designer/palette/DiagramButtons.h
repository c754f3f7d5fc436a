// TDiagramButtons: the palette control of the tool palette: categories, each a gray caption bar
// followed by its buttons (image and caption). It reports presses, moves and clicks to its
// hooks and starts the drag of a button.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vel::designer {

// One palette item.
struct TDiagramButton {
  std::string Caption;
  std::string Category;
  QPixmap Image;  // null when the caption has no picture
};

class TDiagramButtons final : public QWidget {
 public:
  struct TCategory {
    std::string Caption;
    QColor Color;
    std::vector<std::unique_ptr<TDiagramButton>> Buttons;
  };

  explicit TDiagramButtons(QWidget* parent = nullptr);
  ~TDiagramButtons() override;

  void ClearCategories();
  void AddCategory(const std::string& caption, QColor color);
  // Nullptr when there is no category of that caption.
  TDiagramButton* AddButton(const std::string& category, const std::string& caption, QPixmap image);
  const std::vector<TCategory>& Categories() const { return FCategories; }

  // The item at a point of this control; nullptr over a caption bar or empty space.
  TDiagramButton* ItemAt(QPoint point) const;
  QRect ItemRect(const TDiagramButton& item) const;

  // Whether the user may reorder buttons by dragging them inside the palette; this palette
  // never reorders, the flag only records the wish.
  bool AllowReorder = false;
  // The cursor number shown while an item is dragged.
  int32_t DragCursor = 0;
  // Starts dragging the item onto a screen; returns once the drag ended. True when dropped.
  bool StartDrag(const TDiagramButton& item);

  std::function<void(TDiagramButton&)> OnButtonClick;
  std::function<void(QPoint)> OnMouseDown;
  // Moves with no button held, and moves with a button held once the pointer left the press
  // point by the platform's drag distance.
  std::function<void(QPoint)> OnMouseMove;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Relayout();

  std::vector<TCategory> FCategories;
  TDiagramButton* FPressed = nullptr;  // not owned
  TDiagramButton* FHot = nullptr;      // not owned
  QPoint FPressPoint;
  bool FDragging = false;
};

}  // namespace vel::designer
