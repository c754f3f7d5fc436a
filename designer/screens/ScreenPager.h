// TScreenPager: the pages of a design's screens, one tab each. It owns its screens and is the
// owner whose components (the screens' canvases and objects) new names must avoid.
#pragma once

#include <QTabWidget>
#include <string>
#include <string_view>

#include "designer/canvas/Diagram.h"

namespace vel::designer {

class TQnScreen;

class TScreenPager final : public QTabWidget, public TDiagramOwner {
 public:
  explicit TScreenPager(QWidget* parent = nullptr);

  // A new screen on a new page, which becomes the active one.
  TQnScreen* AddScreen();
  int32_t ScreenCount() const { return count(); }
  TQnScreen* Screen(int32_t index) const;
  TQnScreen* ActiveScreen() const;

  // A canvas or an object of any screen has the name (without regard to case).
  bool ComponentNameExists(std::string_view name) const override;

  // The name made unique over all screens (before the last page when asked): a screen's name
  // is replaced by a new screen name, an object's by a new name of its class.
  std::string UniqueName(std::string name, bool skipLastPage) const;

  // Shows the screen's caption on its tab.
  void CaptionChanged(TQnScreen& screen);
};

}  // namespace vel::designer
