// TSnaplingTabImage: the number badge on a page tab of the package browser.
#pragma once

#include <QImage>
#include <string>

namespace vel::ide {

class TSnaplingTabImage {
 public:
  // The text on a copy of the picture: one or two characters in bold, "99+" smaller; four or
  // more characters leave the picture as it is.
  static QImage Render(const std::string& text, const QImage& picture);
  // The badge's ground: a red disc.
  static const QImage& Ground();
};

}  // namespace vel::ide
