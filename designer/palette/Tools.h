// TfrmTools: the tool palette window. It shows the palette registry's widgets as buttons in
// their categories, with the image of each caption, and follows the tools model.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "designer/commands/Observable.h"

namespace vel::designer {

class TDiagramButtons;
struct TDiagramButton;

// The palette's pictures, each named after a caption.
using TPngImageList = std::vector<std::pair<QString, QPixmap>>;
// The palette pictures of the designer's resources.
TPngImageList PaletteImages();

class TfrmTools final : public QWidget, public IObserver {
 public:
  explicit TfrmTools(QWidget* parent = nullptr);
  ~TfrmTools() override;

  TDiagramButtons& dBtnsTools() const { return *FButtons; }
  const TPngImageList& pngToolsImages() const { return FImages; }
  // The first image named like the caption (without regard to case); null when there is none.
  QPixmap ImageOf(const std::string& caption) const;
  // The cursor number a pressed button gave the screens; 0 is the default cursor.
  int32_t ScreenCursor() const { return FScreenCursor; }

  void SetOnButtonClick(std::function<void(TDiagramButton&)> hook);
  // A null hook is ignored.
  void SetOnMouseDown(std::function<void(QPoint)> hook);
  void SetOnMouseMove(std::function<void(QPoint)> hook);

  void Refresh(const TCommand& command) override;

 private:
  void BuildPalette();

  TDiagramButtons* FButtons = nullptr;  // a child
  TPngImageList FImages;
  int32_t FScreenCursor = 0;
};

}  // namespace vel::designer
