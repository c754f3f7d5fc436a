// The driver's implementation section: every run-time routine in its fixed order.
#include <string>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"

namespace vel::designer {

// Adds warnings to the report and writes nothing to the unit. Each polygon, static polygon or
// audio object gets its own warning, whether or not others of its type were already reported.
void TCodeGeneratorFT800_Pascal::ReportUndrawnObjects() {
  for (const TQnScreen* screen : Screens()) {
    // The screen list may hold empty entries; without this test the next line would dereference
    // null.
    if (screen == nullptr) continue;
    const TQnDiagram& diagram = *screen->QnDiagram();
    for (int32_t i = 0; i < diagram.ObjectCount(); ++i) {
      const TDiagramControl& object = *diagram.Object(i);
      const TObjTypes type = GetObjType(object);
      if (type != TObjTypes::_otPolygon && type != TObjTypes::_otStaticPolygon && type != TObjTypes::_otAudio)
        continue;
      // Static and plain polygons share the word "polygon". The screen and object names are also
      // passed separately from the message.
      Report().AddWarning("The " + std::string(type == TObjTypes::_otAudio ? "audio" : "polygon") +
                              " object " + object.GetName() + " on screen " + diagram.GetName() +
                              " is left out: the FT8xx driver neither declares nor draws it",
                          diagram.GetName(), object.GetName());
    }
  }
}

// The order of the calls is the order of the routines in the unit, and Pascal wants a routine
// declared before its use, so moving a call can break the generated program.
void TCodeGeneratorFT800_Pascal::AddDriverImplementation(TStringList& unit) {
  ReportUndrawnObjects();
  const bool touch = TouchPanelEnabled();
  AddIsInsideObject(unit);
  AddUsedDrawRoutines(unit);
  if (HasConstScreens()) AddSetCurrentQnScreenByIndex(unit);
  // The pair goes out together or not at all, depending on the object types in use.
  if (UsesRunningCoprocessorObjects(UsedObjTypes())) {
    AddDisableEveAnimation(unit);
    AddEnableEveAnimation(unit);
  }
  AddSetIdenticalImageSources(unit);
  AddSetIdenticalFontSources(unit);
  AddClearDynObjSource(unit);
  AddLoadCurrentScreenResToGRAM(unit);
  AddDrawObject(unit);
  AddDrawScreen(unit);
  // Without a touch panel none of the event routines is written, so the routines outside this
  // block must not count on them.
  if (touch) {
    AddGetActiveObjectByXY(unit);
    AddGetActiveObjectByTag(unit);
    AddProcessEvent(unit);
    AddProcessCEvent(unit);
    AddOnEvent(unit);
    AddProcessIntrinsicClickEffects(unit);
    AddProcessTPPress(unit);
    AddProcessTPUp(unit);
    AddProcessTPDown(unit);
    AddProcessTPTagChange(unit);
    AddProcessVistelStack(unit);
  }
  AddInitObjectsRoutine(unit);
  AddBoardMcuInit(&unit);
  AddExternMemoryRead(&unit);
  AddExternMemoryInit(&unit);
  AddInitVistelStack(unit);
}

}  // namespace vel::designer
