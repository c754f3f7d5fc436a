// TToolsController: the tool palette's link in the chain of designer controllers. It owns the
// palette's model and window, answers the palette commands and turns presses, moves and clicks
// on the palette into commands.
#pragma once

#include <QPoint>
#include <memory>

#include "designer/commands/Controller.h"

namespace vel::designer {

class TfrmTools;
class TToolsModel;
struct TDiagramButton;

class TToolsController final : public TController {
 public:
  TToolsController();
  ~TToolsController() override;

  TfrmTools& Form() const { return *FForm; }
  TToolsModel& Model() const { return *FModel; }
  // The palette item last pressed; nullptr when none.
  TDiagramButton* PressedItem() const { return FPressedItem; }

 protected:
  void HandleObjectCommand(std::string_view name, const TObjParam& object) override;

 private:
  void ButtonClicked(TDiagramButton& button);
  void MouseDown(QPoint point);
  void MouseMove(QPoint point);

  std::unique_ptr<TToolsModel> FModel;
  std::unique_ptr<TfrmTools> FForm;
  TDiagramButton* FPressedItem = nullptr;  // not owned
};

}  // namespace vel::designer
