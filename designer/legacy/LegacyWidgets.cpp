#include "designer/legacy/LegacyWidgets.h"

#include <memory>

#include "designer/import/LegacyClasses.h"
#include "designer/legacy/DgrBoxOld.h"
#include "designer/legacy/DgrButtonOld.h"
#include "designer/legacy/DgrCheckBoxOld.h"
#include "designer/legacy/DgrCircleOld.h"
#include "designer/legacy/DgrEveButtonOld.h"
#include "designer/legacy/DgrImageOld.h"
#include "designer/legacy/DgrLabelOld.h"
#include "designer/legacy/DgrLineOld.h"
#include "designer/legacy/DgrProgressBarOld.h"
#include "designer/legacy/DgrRadioButtonOld.h"

namespace vel::designer {
namespace {

template <class T>
void Add(const char* className) {
  LegacyClasses().Register({className, [] { return std::make_unique<T>(); }, "", ""});
}

}  // namespace

void RegisterLegacyWidgets() {
  Add<TDgrBoxOld>("TDgrBoxOld");
  Add<TDgrBoxRoundOld>("TDgrBoxRoundOld");
  Add<TDgrButtonOld>("TDgrButtonOld");
  Add<TDgrButtonRoundOld>("TDgrButtonRoundOld");
  Add<TDgrEveButtonOld>("TDgrEveButtonOld");
  Add<TDgrCircleOld>("TDgrCircleOld");
  Add<TDgrCircleButtonOld>("TDgrCircleButtonOld");
  Add<TDgrLabelOld>("TDgrLabelOld");
  Add<TDgrLineOld>("TDgrLineOld");
  Add<TDgrRadioButtonOld>("TDgrRadioButtonOld");
  Add<TDgrCheckBoxOld>("TDgrCheckBoxOld");
  Add<TDgrProgressBarOld>("TDgrProgressBarOld");
  Add<TDgrEveProgressBarOld>("TDgrEveProgressBarOld");
  Add<TDgrImageOld>("TDgrImageOld");
}

}  // namespace vel::designer
