#include "designer/codegen_tft/ObjectsUnit.h"

#include <string>

#include "designer/codegen/CodeGenerator.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"

namespace vel::designer {

void AddScreenIDConstants(TStringList& lines, const TCodeGeneratorAbstract& generator) {
  if (!generator.HasConstScreens()) return;
  lines.Add("");
  for (const TQnScreen* screen : generator.Screens())
    if (screen != nullptr)
      lines.Add(PadRight22("  const " + screen->QnDiagram()->GetName() + "ScreenID") + " = " +
                std::to_string(generator.GetScreenID(screen)) + ";");
  lines.Add("");
}

}  // namespace vel::designer
