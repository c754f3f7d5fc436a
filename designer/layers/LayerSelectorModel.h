// TLayerSelectorModel: the layers window's model. It remembers the active screen's diagram and
// hands the layer commands to the window.
#pragma once

#include <QPointer>
#include <string_view>

#include "designer/commands/Command.h"
#include "designer/commands/Observable.h"

namespace vel::designer {

class TatDiagram;

class TLayerSelectorModel final : public TObservable {
 public:
  // The active screen's diagram; not owned: the screen's, cleared when the screen goes.
  QPointer<TatDiagram> Diagram;

  void DoObjectCommand(std::string_view name, const TObjParam& object);
};

}  // namespace vel::designer
