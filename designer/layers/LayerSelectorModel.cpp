/*
 * Applies renames and changes of the current layer to the diagram, and passes the other listed
 * layer commands on to the attached observers unchanged. A command with any other name is dropped.
 */
#include "designer/layers/LayerSelectorModel.h"

#include <string>

#include "designer/commands/CommandNames.h"
#include "designer/display/DisplayModel.h"
#include "designer/screens/LayerStruct.h"
#include "designer/screens/QnDiagram.h"

namespace vel::designer {

void TLayerSelectorModel::DoObjectCommand(std::string_view name, const TObjParam& object) {
  if (name == cmdLayerGridAcceptedEdit) {
    auto* layer = object.As<TLayerStruct>();
    if (layer == nullptr || Diagram == nullptr) return;
    // An index without a layer gives null and renames nothing. Observers are not notified of a
    // rename.
    if (TDiagramLayer* entry = Diagram->LayerAt(layer->Layer)) entry->Name = layer->Name;
  } else if (name == cmdLayerGridCellSelected) {
    auto* layer = object.As<TLayerStruct>();
    if (layer == nullptr || Diagram == nullptr) return;
    // Set before Notify, so observers already find the new current layer.
    if (auto* screen = dynamic_cast<TQnDiagram*>(Diagram.data())) screen->CurrLayer = layer->Layer;
    Notify(TCommand(std::string(name), layer->Layer, TObjParam(Diagram.data()),
                    layer->FromGrid ? "True" : "False"));
  } else if (IsOneOf(name, {cmdLoadAllLayers, cmdAddNewLayer, cmdRemoveLayer, cmdSetLayerNotVisible,
                            cmdLayerGridDblClicked, cmdClearAllLayers, cmdClearAllLayersSelection,
                            cmdSelectAllLayerObjects, cmdLockLayer})) {
    Notify(TCommand(std::string(name), 0, object));
  }
}

}  // namespace vel::designer
