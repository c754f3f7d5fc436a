/*
 * Writes the opening part of the generated driver unit, line by line in the order the Pascal
 * source needs. Two facts about the project shape the text: whether touch is enabled, which adds
 * the touch declarations, and whether it has const screens, which switches screens from pointers
 * to numeric IDs. A table supplies the draw procedure declarations for the object kinds in use.
 * Pins, globals, handlers and external memory are delegated to other writers that append to the
 * same list.
 */
#include "designer/codegen_tft/DriverUnit.h"

#include <array>
#include <string>
#include <string_view>

#include "designer/codegen/ObjTypes.h"
#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/codegen_tft/DriverGlobals.h"
#include "designer/codegen_tft/PinConnections.h"
#include "designer/codegen_tft/TFTDeclarations.h"
#include "designer/project/ProjectVistel.h"

namespace vel::designer {

namespace {

constexpr std::string_view Separator = "/////////////////////////";

// A kind may own several rows, so the table is filtered row by row and not looked up by type. A
// used progress bar yields four declarations, a used button one.
struct TDrawDeclaration {
  TObjTypes Type;
  std::string_view Line;
};

// The driver's routines of each used kind, in kind order; polygons have none.
constexpr std::array<TDrawDeclaration, 24> DrawDeclarations{{
    {TObjTypes::_otButton, "procedure DrawButton(Abutton : ^TButton);"},
    {TObjTypes::_otStaticButton, "procedure DrawCButton(Abutton : ^TCButton);"},
    {TObjTypes::_otButton_Round, "procedure DrawRoundButton(Around_button : ^TButton_Round);"},
    {TObjTypes::_otStaticButton_Round, "procedure DrawCRoundButton(Around_button : ^TCButton_Round);"},
    {TObjTypes::_otLabel, "procedure DrawLabel(ALabel : ^TLabel);"},
    {TObjTypes::_otStaticLabel, "procedure DrawCLabel(ALabel : ^TCLabel);"},
    {TObjTypes::_otImage, "procedure DrawImage(AImage : ^TImage);"},
    {TObjTypes::_otStaticImage, "procedure DrawCImage(AImage : ^TCImage);"},
    {TObjTypes::_otCircle, "procedure DrawCircle(ACircle : ^TCircle);"},
    {TObjTypes::_otStaticCircle, "procedure DrawCCircle(ACircle : ^TCCircle);"},
    {TObjTypes::_otCircleButton, "procedure DrawCircleButton(ACircle_button : ^TCircleButton);"},
    {TObjTypes::_otStaticCircleButton, "procedure DrawCCircleButton(ACircle_button : ^TCCircleButton);"},
    {TObjTypes::_otBox, "procedure DrawBox(ABox : ^TBox);"},
    {TObjTypes::_otStaticBox, "procedure DrawCBox(ABox : ^TCBox);"},
    {TObjTypes::_otBox_Round, "procedure DrawRoundBox(Around_box : ^TBox_Round);"},
    {TObjTypes::_otStaticBox_Round, "procedure DrawCRoundBox(Around_box : ^TCBox_Round);"},
    {TObjTypes::_otLine, "procedure DrawLine(Aline : ^TLine);"},
    {TObjTypes::_otStaticLine, "procedure DrawCLine(Aline : ^TCLine);"},
    {TObjTypes::_otCheckBox, "procedure DrawCheckBox(ACheckBox : ^TCheckBox);"},
    {TObjTypes::_otRadioButton, "procedure DrawRadioButton(ARadioButton : ^TRadioButton);"},
    {TObjTypes::_otProgressBar, "procedure DrawProgressBar(AProgressBar : ^TProgressBar);"},
    {TObjTypes::_otProgressBar, "procedure Update_Percentage(AProgressBar : ^TProgressBar; locPosition : word);"},
    {TObjTypes::_otProgressBar,
     "procedure Update_Sector(AProgressBar : ^TProgressBar; AStartPos, AEndPos : word; ASectorAction : byte);"},
    {TObjTypes::_otProgressBar, "procedure UpdatePBPosition(AProgressBar : ^TProgressBar);"},
}};

}  // namespace

void AddDriverHead(TStringList& lines, TCodeGeneratorBase& generator) {
  const std::string& name = generator.ProjectName();
  const TProjectVistel* project = generator.Project();
  // A generator without a project counts as having no touch panel.
  const bool touch = project != nullptr && project->TouchPanelEnabled;
  // Read once for both the DrawScreen parameter and the current-screen variable, which have to
  // agree: a word ID with const screens, a ^TScreen pointer without them.
  const bool constScreens = generator.HasConstScreens();
  lines.Add("unit " + name + "_driver;");
  lines.Add("");
  // The events unit lists this driver in its own uses clause, so the driver does not use that unit
  // in turn; the handlers are declared as externals below instead. For a project named Demo this
  // gives "uses Demo_objects, Demo_resources;".
  lines.Add("uses " + name + "_objects, " + name + "_resources;");
  lines.Add("");
  lines.Add(std::string(Separator));
  lines.Add("// External Declarations");
  AddEventHandlerDeclarations(lines, generator.EventHandlerNames(), true);
  lines.Add(std::string(Separator));
  lines.Add("");
  lines.Add(constScreens ? "procedure DrawScreen(aScreenID : word);" : "procedure DrawScreen(aScreen : ^TScreen);");
  if (touch) {
    // These two are declared under the touch condition because their bodies are written only with
    // the touch panel enabled.
    lines.Add("procedure Process_TP_Press( X : word; Y : word);");
    lines.Add("procedure Check_TP();");
  }
  lines.Add("procedure Start_TP();");
  // Table order decides the output order, whatever order the objects were placed in.
  for (const TDrawDeclaration& declaration : DrawDeclarations)
    if (generator.UsedObjTypes().Contains(declaration.Type)) lines.Add(std::string(declaration.Line));
  lines.Add("");
  generator.AddExternMemoryDeclarations(&lines, false);
  lines.Add("");
  AddPinConnections(lines, generator, generator.Report());
  AddDriverGlobals(lines, generator);
  lines.Add("");
  lines.Add("");
  lines.Add(std::string(Separator));
  lines.Add(constScreens ? "var CurrentScreenID : word;" : "var CurrentScreen : ^ TScreen;");
  lines.Add("");
}

}  // namespace vel::designer
