// TTextDragObject: what the library manager drags into a text: a routine's name, with a picture
// of that name under the mouse. The editor accepts drops that carry this kind of data only.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <optional>
#include <string>

class QMimeData;
class QObject;

namespace vel::ide {

class TTextDragObject {
 public:
  explicit TTextDragObject(std::string text) : FText(std::move(text)) {}

  const std::string& Text() const { return FText; }
  // The drag picture of the text, built on first use.
  const QPixmap& GetDragImages();
  static constexpr QPoint HotSpot{-20, -20};

  // Data that marks a drag of this kind (the caller owns it).
  QMimeData* CreateMimeData() const;
  // The dragged text when the data comes from such a drag.
  static std::optional<std::string> DraggedText(const QMimeData& data);

  // Runs the drag from `source` (modal until the drop); the drop action taken.
  Qt::DropAction Execute(QObject* source);

 private:
  std::string FText;
  QPixmap FDragImage;
};

}  // namespace vel::ide
