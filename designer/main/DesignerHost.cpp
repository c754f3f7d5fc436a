/*
 * Registers one creating function for each of four designer controllers. Installing makes no
 * controller; each function runs when its controller is asked for.
 */
#include "designer/main/DesignerHost.h"

#include <memory>

#include "designer/core/DesignerControllers.h"
#include "designer/display/DisplayController.h"
#include "designer/display/DisplayModel.h"
#include "designer/inspector/InspectorController.h"
#include "designer/layers/LayerSelectorController.h"
#include "designer/palette/ToolsController.h"

namespace vel::designer {

void InstallDesignerControllerFactories() {
  using enum TDesignerControllerKind;
  SetDesignerControllerFactory(Tools, [] { return std::make_unique<TToolsController>(); });
  SetDesignerControllerFactory(Display, [] { return std::make_unique<TDisplayController>(); });
  // The inspector's "Action" rows list the display model's handler names.
  SetDesignerControllerFactory(Inspector, [] {
    // Looked up when the inspector is made, not at installation. The inspector receives a pointer
    // into the display's model, or null without a display, so the list must outlive its use there.
    auto* display = dynamic_cast<TDisplayController*>(DesignerController(Display));
    return std::make_unique<TInspectorController>(display != nullptr ? &display->Model().HandlerNames
                                                                     : nullptr);
  });
  SetDesignerControllerFactory(LayerSelector, [] { return std::make_unique<TLayerSelectorController>(); });
}

}  // namespace vel::designer
