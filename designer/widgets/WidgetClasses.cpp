/*
 * Fills a class registry with an entry for each widget class, so that a class name met in
 * component text can lead to a new object. An entry joins the name to a factory, a caption and a
 * category, and the Entry template derives the factory from the widget type. Registering creates
 * no widget; that happens when a factory is called. The registry passed in is changed in place.
 */
#include "designer/widgets/WidgetClasses.h"

#include <memory>

#include "designer/widgets/DgrAudio.h"
#include "designer/widgets/DgrBox.h"
#include "designer/widgets/DgrBoxRound.h"
#include "designer/widgets/DgrButton.h"
#include "designer/widgets/DgrButtonRound.h"
#include "designer/widgets/DgrCheckBox.h"
#include "designer/widgets/DgrCircle.h"
#include "designer/widgets/DgrCircleButton.h"
#include "designer/widgets/DgrEveButton.h"
#include "designer/widgets/DgrEveClock.h"
#include "designer/widgets/DgrEveDial.h"
#include "designer/widgets/DgrEveGauge.h"
#include "designer/widgets/DgrEveGradient.h"
#include "designer/widgets/DgrEveKeys.h"
#include "designer/widgets/DgrEveProgressBar.h"
#include "designer/widgets/DgrEveScreenSaver.h"
#include "designer/widgets/DgrEveSketch.h"
#include "designer/widgets/DgrEveSpinner.h"
#include "designer/widgets/DgrEveText.h"
#include "designer/widgets/DgrEveToggle.h"
#include "designer/widgets/DgrImage.h"
#include "designer/widgets/DgrLabel.h"
#include "designer/widgets/DgrLine.h"
#include "designer/widgets/DgrPolygon.h"
#include "designer/widgets/DgrProgressBar.h"
#include "designer/widgets/DgrRadioButton.h"
#include "designer/widgets/DgrScrollBar.h"
#include "designer/widgets/DgrSlider.h"

namespace vel::designer {
namespace {

// W needs a default constructor and must derive from TStreamable, because the factory makes a W
// and returns it as a unique_ptr to that base, which the caller then owns. The lambda captures
// nothing, as the type is fixed by the template argument. The compiler does not compare className
// with W, so the two must be kept matching by hand in each call.
template <class W>
TClassEntry Entry(std::string className, std::string caption, std::string category) {
  return {std::move(className), [] { return std::unique_ptr<TStreamable>(std::make_unique<W>()); },
          std::move(caption), std::move(category)};
}

}  // namespace

// In each call the string equals the C++ class name, while the caption is free text: TDgrBoxRound
// appears as "Rounded Box". A new widget needs its header included above and a call here before
// component text can name it.
void RegisterWidgetClasses(TClassRegistry& classes) {
  classes.Register(Entry<TDgrBox>("TDgrBox", "Box", "Basic"));
  classes.Register(Entry<TDgrBoxRound>("TDgrBoxRound", "Rounded Box", "Basic"));
  classes.Register(Entry<TDgrButton>("TDgrButton", "Button", "Common"));
  classes.Register(Entry<TDgrCheckBox>("TDgrCheckBox", "CheckBox", "Common"));
  classes.Register(Entry<TDgrCircle>("TDgrCircle", "Circle", "Basic"));
  classes.Register(Entry<TDgrLabel>("TDgrLabel", "Label", "Common"));
  classes.Register(Entry<TDgrLine>("TDgrLine", "Line", "Basic"));
  classes.Register(Entry<TDgrRadioButton>("TDgrRadioButton", "Radio Button", "Common"));
  // Not on the palette.
  classes.Register(Entry<TDgrPolygon>("TDgrPolygon", "", ""));
  // Registered although it is off the palette, so that component text can still name it.
  classes.Register(Entry<TDgrAudio>("TDgrAudio", "", ""));
  classes.Register(Entry<TDgrEveButton>("TDgrEveButton", "EveButton", "EVE"));
  classes.Register(Entry<TDgrEveKeys>("TDgrEveKeys", "EveKeys", "EVE"));
  classes.Register(Entry<TDgrEveText>("TDgrEveText", "EveText", "EVE"));
  classes.Register(Entry<TDgrEveNumber>("TDgrEveNumber", "EveNumber", "EVE"));
  classes.Register(Entry<TDgrEveToggle>("TDgrEveToggle", "EveToggle", "EVE"));
  // Slider and scroll bar exist here only as EVE classes, while the progress bar is registered
  // both under "EVE" and under "Common".
  classes.Register(Entry<TDgrEveSlider>("TDgrEveSlider", "EveSlider", "EVE"));
  classes.Register(Entry<TDgrEveScrollBar>("TDgrEveScrollBar", "EveScrollBar", "EVE"));
  classes.Register(Entry<TDgrEveProgressBar>("TDgrEveProgressBar", "EveProgressBar", "EVE"));
  classes.Register(Entry<TDgrProgressBar>("TDgrProgressBar", "ProgressBar", "Common"));
  classes.Register(Entry<TDgrImage>("TDgrImage", "Image", "Common"));
  classes.Register(Entry<TDgrCircleButton>("TDgrCircleButton", "Circle Button", "Common"));
  classes.Register(Entry<TDgrButtonRound>("TDgrButtonRound", "Rounded Button", "Common"));
  classes.Register(Entry<TDgrEveClock>("TDgrEveClock", "EveClock", "EVE"));
  classes.Register(Entry<TDgrEveGauge>("TDgrEveGauge", "EveGauge", "EVE"));
  classes.Register(Entry<TDgrEveDial>("TDgrEveDial", "EveDial", "EVE"));
  classes.Register(Entry<TDgrEveSketch>("TDgrEveSketch", "EveSketch", "EVE"));
  classes.Register(Entry<TDgrEveSpinner>("TDgrEveSpinner", "EveSpinner", "EVE"));
  classes.Register(Entry<TDgrEveGradient>("TDgrEveGradient", "EveGradient", "EVE"));
  classes.Register(Entry<TDgrEveScreenSaver>("TDgrEveScreenSaver", "EveScreenSaver", "EVE"));
}

}  // namespace vel::designer
