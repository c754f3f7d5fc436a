/*
 * Appends the draw procedures of the generated program to one list of source lines, picking them
 * by the object kinds the project uses. The set of used kinds, the shared drawing names and the
 * const text prefix are fetched from the generator up front and handed to one add routine after
 * another. The call order is therefore the order of the procedures in the output, with the hit
 * test and accessors first.
 */
#include "designer/codegen_tft/DrawRoutines.h"

#include "designer/codegen/ObjTypes.h"
#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/codegen_tft/DrawButtons.h"
#include "designer/codegen_tft/DrawProgressBar.h"
#include "designer/codegen_tft/DrawShapes.h"
#include "designer/codegen_tft/HitTest.h"
#include "designer/project/ProjectVistel.h"

namespace vel::designer {

void AddDrawRoutines(TStringList& lines, const TCodeGeneratorBase& generator) {
  using enum TObjTypes;
  const TObjTypesSet used = generator.UsedObjTypes();
  const TDrawNames names = MakeDrawNames(generator);
  const std::string c = generator.GetConstPrefix(true);
  // The dynamic form when its kind is used, then the const form when its kind is.
  const auto both = [&](TObjTypes dynamic, TObjTypes constant, const auto& add) {
    // The two tests are independent: a project with both _otCircle and _otStaticCircle gets
    // DrawCircle followed by DrawCCircle, and one with neither gets no circle procedure.
    if (used.Contains(dynamic)) add(false);
    if (used.Contains(constant)) add(true);
  };
  AddHitTestAndAccessors(lines, generator);
  // The conditional yields a temporary std::string that lives only until the call ends, so the
  // callee may read its view but must not keep it.
  both(_otButton, _otStaticButton, [&](bool k) { AddDrawButton(lines, names, k, k ? c : ""); });
  both(_otButton_Round, _otStaticButton_Round,
       [&](bool k) { AddDrawRoundButton(lines, names, k, k ? c : ""); });
  both(_otLabel, _otStaticLabel, [&](bool k) { AddDrawLabel(lines, names, k, k ? c : ""); });
  const TProjectVistel* project = generator.Project();
  // A null project counts as having no binary resources, which leaves the choice of image calls to
  // the two picture flags.
  const TImageSource images{project != nullptr && project->UsesBinaryResources(),
                            generator.HasBitmapPictures(), generator.HasJpegPictures(),
                            generator.Names().ImageRoutineName};
  both(_otImage, _otStaticImage, [&](bool k) { AddDrawImage(lines, names, k, images); });
  both(_otCircle, _otStaticCircle, [&](bool k) { AddDrawCircle(lines, names, k); });
  both(_otCircleButton, _otStaticCircleButton,
       [&](bool k) { AddDrawCircleButton(lines, names, k, k ? c : ""); });
  both(_otBox, _otStaticBox, [&](bool k) { AddDrawBox(lines, names, k); });
  both(_otBox_Round, _otStaticBox_Round, [&](bool k) { AddDrawRoundBox(lines, names, k); });
  both(_otLine, _otStaticLine, [&](bool k) { AddDrawLine(lines, names, k); });
  if (used.Contains(_otCheckBox)) AddDrawCheckBox(lines, names);
  if (used.Contains(_otRadioButton)) AddDrawRadioButton(lines, names);
  if (used.Contains(_otProgressBar)) {
    AddProgressBarHelpers(lines, names);
    AddDrawProgressBar(lines, names);
  }
}

}  // namespace vel::designer
