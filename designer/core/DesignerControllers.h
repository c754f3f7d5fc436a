// The set of designer controllers: created and registered with the control centre in a fixed
// order, which is the order every command visits them, and released as a whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace vel::designer {

class TController;

enum class TDesignerControllerKind : uint8_t {
  Tools,
  Options,
  Display,
  Inspector,
  Import,
  ResourceCollection,
  LayerSelector,
  CompareList,
  Settings,
  Main,
  Editor,
};

// Makes the controller of one kind. The folders that hold the controllers install their
// factories; a kind without one is skipped. The settings controller's is built in.
using TControllerFactory = std::function<std::unique_ptr<TController>()>;
// Returns the factory it replaces.
TControllerFactory SetDesignerControllerFactory(TDesignerControllerKind kind, TControllerFactory factory);

// The registered controller of that kind, nullptr while there is none (not owned: the control
// centre owns it).
TController* DesignerController(TDesignerControllerKind kind);

// Creates and registers every missing controller of tools, options, display, inspector, import,
// resource collection, layer selector, compare list and settings, in that order; one that
// exists is left as it is.
void CreateDesignerControllers();
// Registers a controller made elsewhere (the main controller, which makes the editor's) as the
// controller of its kind.
TController* RegisterDesignerController(TDesignerControllerKind kind,
                                        std::unique_ptr<TController> controller);
// Unregisters and frees every controller of the set: tools, display, inspector, options,
// editor, import, resource collection, layer selector, compare list, settings, main. Does
// nothing while the control centre's registry is empty.
void FreeDesignerControllers();

}  // namespace vel::designer
