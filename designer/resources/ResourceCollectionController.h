// The resource collection's controller and model: the window is driven through designer commands
// and observes the model.
#pragma once

#include <QPointer>
#include <memory>

#include "designer/commands/Controller.h"
#include "designer/commands/Observable.h"
#include "designer/resources/ResourceCollection.h"

namespace vel::designer {

// No state of its own: passes the style command on to the window.
class TResourceCollectionModel final : public TObservable {};

class TResourceCollectionController final : public TController {
 public:
  TResourceCollectionController();
  ~TResourceCollectionController() override;

  TfrmResourceCollection* Form() const { return FForm; }

 protected:
  void HandleStringCommand(std::string_view name, const std::string& text) override;
  void HandleObjectCommand(std::string_view name, const TObjParam& object) override;
  void HandleIntegerCommand(std::string_view name, int32_t value) override;

 private:
  std::unique_ptr<TResourceCollectionModel> FModel;
  QPointer<TfrmResourceCollection> FForm;
};

// Installs the controller's factory in the designer's controller set.
void InstallResourceCollectionController();

}  // namespace vel::designer
