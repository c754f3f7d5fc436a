/*
 * Builds the items of the project tree and paints their 16 by 16 icons in code, without image
 * files. An item gets its kind, project and image number once, in the constructor, and takes its
 * icon from NodeIcon, which draws a number on first use and then serves it from a cache. Of()
 * turns plain tree items back into nodes by their type mark. Caption and colour live in column 0
 * of the item.
 */
#include "ide/projects/ProjectNode.h"

#include <QPainter>
#include <QPainterPath>
#include <map>

#include "ide/common/QtText.h"

namespace vel::ide {

namespace {

constexpr int IconSize = 16;

// The half coordinates put the one-pixel outline on pixel centres, which keeps straight edges
// sharp under antialiasing.
void DrawFolder(QPainter& painter, const QColor& colour) {
  QPainterPath path;
  path.moveTo(1.5, 3.5);
  path.lineTo(6.5, 3.5);
  path.lineTo(8, 5);
  path.lineTo(14.5, 5);
  path.lineTo(14.5, 13.5);
  path.lineTo(1.5, 13.5);
  path.closeSubpath();
  painter.setPen(QPen(colour.darker(150), 1));
  painter.setBrush(colour);
  painter.drawPath(path);
}

void DrawPage(QPainter& painter, const QColor& band) {
  QPainterPath page;
  page.moveTo(3.5, 1.5);
  page.lineTo(10, 1.5);
  page.lineTo(12.5, 4);
  page.lineTo(12.5, 14.5);
  page.lineTo(3.5, 14.5);
  page.closeSubpath();
  painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
  painter.setBrush(Qt::white);
  painter.drawPath(page);
  painter.fillRect(QRectF(5, 6, 6, 2), band);
  painter.fillRect(QRectF(5, 9.5, 6, 1), band.lighter(130));
  painter.fillRect(QRectF(5, 11.5, 4, 1), band.lighter(130));
}

void DrawProject(QPainter& painter) {
  painter.setPen(QPen(QColor(0x1f, 0x3f, 0x66), 1));
  painter.setBrush(QColor(0x3a, 0x6e, 0xa5));
  painter.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
  painter.fillRect(QRectF(4, 5, 8, 1.5), Qt::white);
  painter.fillRect(QRectF(4, 8, 8, 1.5), Qt::white);
  painter.fillRect(QRectF(4, 11, 5, 1), Qt::white);
}

// Only numbers that DrawIcon does not treat as a project or a group get here. An unlisted number
// gives a grey band, not an error.
QColor BandOf(int image) {
  switch (image) {
    case 180:
      return QColor(0x2b, 0x6c, 0xb0);  // sources
    case 182:
      return QColor(0x8a, 0x6d, 0x3b);  // binaries, defines, EEPROM
    case 183:
      return QColor(0x2f, 0x85, 0x5a);  // images
    case 184:
      return QColor(0xdd, 0x6b, 0x20);  // output files
    case 185:
      return QColor(0x71, 0x80, 0x96);  // other files
    case 187:
      return QColor(0x6b, 0x46, 0xc1);  // designer file
    case 154:
      return QColor(0xc5, 0x30, 0x30);  // active comments
    default:
      return QColor(0xa0, 0xa0, 0xa0);
  }
}

QIcon DrawIcon(int image) {
  QPixmap picture(IconSize, IconSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  if (image == ProjectImage)
    DrawProject(painter);
  else if (image == GroupImage)
    DrawFolder(painter, QColor(0xe8, 0xc3, 0x4a));
  else if (image == OtherGroupImage)
    DrawFolder(painter, QColor(0xb8, 0xb8, 0xb8));
  else
    DrawPage(painter, BandOf(image));
  return QIcon(picture);
}

}  // namespace

// UserType is the mark that Of() tests, so no other item class in the tree may use it. Only file
// nodes can be edited in place.
TProjectNode::TProjectNode(TKind kind, TProject* project, const std::string& caption, int image)
    : QTreeWidgetItem(UserType), Kind(kind), Project(project), Image(image) {
  SetCaption(caption);
  setIcon(0, NodeIcon(image));
  if (kind == TKind::File) setFlags(flags() | Qt::ItemIsEditable);
}

// The type test comes before the cast, as a static_cast checks nothing itself; nullptr is accepted
// and returned.
TProjectNode* TProjectNode::Of(QTreeWidgetItem* item) {
  return item != nullptr && item->type() == UserType ? static_cast<TProjectNode*>(item) : nullptr;
}

const TProjectNode* TProjectNode::Of(const QTreeWidgetItem* item) {
  return item != nullptr && item->type() == UserType ? static_cast<const TProjectNode*>(item) : nullptr;
}

// Counts the parents: a top-level project is 0, and a file in a group directly below it is 2.
int TProjectNode::Level() const {
  int level = 0;
  for (const QTreeWidgetItem* up = parent(); up != nullptr; up = up->parent()) ++level;
  return level;
}

std::string TProjectNode::Caption() const {
  return FromQ(text(0));
}

void TProjectNode::SetCaption(const std::string& caption) {
  setText(0, ToQ(caption));
}

// The state is used as an index without a check, so it must be 0, 1 or 2, and the colours must
// stay in the order of Normal, Missing and New.
void TProjectNode::SetColourState(int state) {
  FColourState = state;
  static const QColor colours[] = {QColor(Qt::black), QColor(Qt::red), QColor(Qt::blue)};
  setForeground(0, colours[state]);
}

QIcon NodeIcon(int image) {
  static std::map<int, QIcon> icons;
  auto found = icons.find(image);
  if (found == icons.end()) found = icons.emplace(image, DrawIcon(image)).first;
  return found->second;
}

}  // namespace vel::ide
