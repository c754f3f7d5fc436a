// The screens of a design under test, kept alive with it, and widgets placed on them by class name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "designer/canvas/DiagramControl.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/properties/StaticProperty.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"

namespace vel::designer::testing {

class TDesignScreens {
 public:
  // A screen named so, const or dynamic, appended to Screens.
  TQnScreen* AddScreen(const std::string& name, bool isConst = false) {
    auto& screen = FScreens.emplace_back(std::make_unique<TQnScreen>());
    screen->QnDiagram()->SetName(name);
    screen->QnDiagram()->Static_ = isConst;
    Screens.push_back(screen.get());
    return screen.get();
  }
  // A widget of the registered class on the screen, named so unless the name is empty.
  static TDiagramControl* AddWidget(TQnScreen& screen, const std::string& className, const std::string& name = {},
                                    bool isStatic = false) {
    std::unique_ptr<TStreamable> created = ComponentClasses().Find(className)->Create();
    auto* control = dynamic_cast<TDiagramControl*>(created.release());
    if (!name.empty()) control->SetName(name);
    if (auto* property = dynamic_cast<IQnStaticProperty*>(control)) property->SetStatic(isStatic);
    return screen.QnDiagram()->AddObject(std::unique_ptr<TDiagramControl>(control));
  }

  std::vector<TQnScreen*> Screens;

 private:
  std::vector<std::unique_ptr<TQnScreen>> FScreens;
};

}  // namespace vel::designer::testing
