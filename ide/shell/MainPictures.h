// The main window's pictures, compiled in from data/ide (scripts/ide-icons draws them): the tool
// bar actions' icons by action name, the docked pages' pictures by image index and the splitter
// pictures with their drawing.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QProxyStyle>
#include <array>
#include <string_view>

class QPainter;
class QRect;

namespace vel::ide {

// The action's 16 x 16 icon; a null icon for an action without one.
QIcon ToolBarIcon(std::string_view actionName);
// The docked page's picture of the image index; a null icon for an index without one.
QIcon PageImage(int index);

// "SPLITTER_1" to "SPLITTER_4": the line and the grip of a splitter that runs along the width
// (orientation 0), then of one that runs along the height (orientation 1).
class TSplitterPictures {
 public:
  static constexpr int GripLength = 40;
  static constexpr int GripStep = 4;

  TSplitterPictures();
  bool Loaded() const;
  // The line picture at every pixel along the rectangle, a grip of GripLength pixels centred in
  // it (the grip picture every GripStep pixels); nothing for a rectangle too short for the grip
  // or another orientation.
  void Draw(QPainter& painter, const QRect& rect, int orientation) const;

 private:
  std::array<QPixmap, 4> FPictures;
};

// The main window's style: its dock separators drawn with the splitter pictures.
class TSplitterStyle final : public QProxyStyle {
 public:
  explicit TSplitterStyle(QStyle* base);
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  const TSplitterPictures& Pictures() const { return FPictures; }

 private:
  TSplitterPictures FPictures;
};

}  // namespace vel::ide
