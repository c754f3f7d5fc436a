// Helpers of the widget tests: the project kind the widgets ask for while a test runs.
#pragma once

#include "designer/project/ProjectKinds.h"

namespace vel::designer::testing {

// While it lives, widgets find an EVE project (an import of an FT800 design) or a TFT-library one.
class TProjectKindScope {
 public:
  explicit TProjectKindScope(bool eve) : FSource(SetActiveProjectSource([] { return nullptr; })) {
    SetImportedControllerName(eve ? "FT800" : "ILI9341");
  }
  ~TProjectKindScope() {
    SetImportedControllerName("");
    SetActiveProjectSource(FSource);
  }
  TProjectKindScope(const TProjectKindScope&) = delete;
  TProjectKindScope& operator=(const TProjectKindScope&) = delete;

 private:
  TActiveProjectSource FSource;
};

}  // namespace vel::designer::testing
