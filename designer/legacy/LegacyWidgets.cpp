/*
 * Links the class names used in old component text to the C++ classes that stand for them.
 * RegisterLegacyWidgets makes one entry per class in the registry that LegacyClasses() returns,
 * with a factory that builds a default widget on demand. It has to run before a legacy widget is
 * looked up by name.
 */
#include "designer/legacy/LegacyWidgets.h"

#include <memory>

#include "designer/import/LegacyClasses.h"
#include "designer/legacy/DgrBoxOld.h"
#include "designer/legacy/DgrButtonOld.h"
#include "designer/legacy/DgrCheckBoxOld.h"
#include "designer/legacy/DgrCircleOld.h"
#include "designer/legacy/DgrEveBarOld.h"
#include "designer/legacy/DgrEveButtonOld.h"
#include "designer/legacy/DgrEveGradientOld.h"
#include "designer/legacy/DgrEveKeysOld.h"
#include "designer/legacy/DgrEveRoundOld.h"
#include "designer/legacy/DgrEveSketchOld.h"
#include "designer/legacy/DgrEveSpinnerOld.h"
#include "designer/legacy/DgrEveTextOld.h"
#include "designer/legacy/DgrImageOld.h"
#include "designer/legacy/DgrLabelOld.h"
#include "designer/legacy/DgrLineOld.h"
#include "designer/legacy/DgrProgressBarOld.h"
#include "designer/legacy/DgrRadioButtonOld.h"

namespace vel::designer {
namespace {

// The lambda captures nothing, since T is fixed by the instantiation, so T needs a default
// constructor. The name is passed apart from T and nothing ties the two together: a renamed class
// needs both changed.
template <class T>
void Add(const char* className) {
  LegacyClasses().Register({className, [] { return std::make_unique<T>(); }, "", ""});
}

}  // namespace

// A new legacy widget needs its header included above and a line here; some headers bring several
// classes.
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
  Add<TDgrEveClockOld>("TDgrEveClockOld");
  Add<TDgrEveDialOld>("TDgrEveDialOld");
  Add<TDgrEveGaugeOld>("TDgrEveGaugeOld");
  Add<TDgrEveKeysOld>("TDgrEveKeysOld");
  Add<TDgrEveSketchOld>("TDgrEveSketchOld");
  Add<TDgrEveScreenSaverOld>("TDgrEveScreenSaverOld");
  Add<TDgrEveScrollBarOld>("TDgrEveScrollBarOld");
  Add<TDgrEveSliderOld>("TDgrEveSliderOld");
  Add<TDgrEveSpinnerOld>("TDgrEveSpinnerOld");
  Add<TDgrEveToggleOld>("TDgrEveToggleOld");
  Add<TDgrEveGradientOld>("TDgrEveGradientOld");
  Add<TDgrEveTextOld>("TDgrEveTextOld");
  Add<TDgrEveNumberOld>("TDgrEveNumberOld");
}

}  // namespace vel::designer
