// TLayerSelectorController: the layers window's link in the chain of designer controllers. It
// owns the layers model and window, binds the window's actions and grid events to commands and
// hands the layer commands to the model.
#pragma once

#include <memory>

#include "designer/commands/Controller.h"

class QAction;

namespace vel::designer {

class TfrmLayerSelector;
class TLayerSelectorModel;

class TLayerSelectorController final : public TController {
 public:
  TLayerSelectorController();
  ~TLayerSelectorController() override;

  TfrmLayerSelector& Form() const { return *FForm; }
  TLayerSelectorModel& Model() const { return *FModel; }

 protected:
  void HandleObjectCommand(std::string_view name, const TObjParam& object) override;

 private:
  void AddLayerExecute(QAction& action);
  void DeleteLayerExecute(QAction& action);
  void SetLayerVisibleExecute(QAction& action);
  void LockLayerExecute(QAction& action);
  void ShowAllLayerObjectsExecute(QAction& action);
  void DiagramSetUpdate(QAction& action);
  void DeleteLayerUpdate(QAction& action);

  std::unique_ptr<TLayerSelectorModel> FModel;
  std::unique_ptr<TfrmLayerSelector> FForm;
};

}  // namespace vel::designer
