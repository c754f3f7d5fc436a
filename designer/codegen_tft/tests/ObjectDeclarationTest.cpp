// The declaration of one object: const record with its caption constant, or record variable with
// its caption buffer, by the object's class and Static_ flag.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "designer/codegen_tft/TFTObjectDeclaration.h"
#include "designer/codegen_tft/tests/TftDesign.h"
#include "designer/properties/TextProperty.h"

namespace vel::designer::testing {
namespace {

// Checks the lines that AddObjectDeclaration writes for one object, over widget classes, static
// and dynamic forms and caption lengths. Each case places the object on a screen, sets its text if
// it has any, prepares the generator and compares the complete output. The initializer of a const
// record comes from a callback, which the test replaces with one that writes a recognisable marker
// line. A separate test covers text placed in front of the declaration.
struct TDeclarationCase {
  const char* Title;
  const char* ClassName;
  bool Static;
  const char* Caption;  // nullptr: left as the widget has it
  int32_t MaxLength;
  std::vector<std::string> Lines;
};

class ObjectDeclaration : public TftDesignFixture, public ::testing::WithParamInterface<TDeclarationCase> {};

TEST_P(ObjectDeclaration, FollowsTheClassAndForm) {
  const TDeclarationCase& c = GetParam();
  OpenProject({});
  TQnScreen* screen = AddScreen("Screen1");
  // Box1 goes in first, so Object1 is the second widget on the screen, in step with the order 1
  // passed below.
  AddWidget(*screen, "TDgrBox", "Box1");
  TDiagramControl* object = AddWidget(*screen, c.ClassName, "Object1", c.Static);
  // Widgets without the text property fail this cast and are declared as they were created;
  // Caption and MaxLength of the case then have no effect.
  if (auto* text = dynamic_cast<IQnTextProperty*>(object)) {
    if (c.Caption != nullptr) text->SetCaption(c.Caption);
    text->SetMaxLength(c.MaxLength);
  }
  TTftBaseOnly generator;
  // Must follow the placing of the widgets, because it hands over the screens and counts the
  // object kinds on them.
  Prepare(generator);
  TStringList lines;
  AddObjectDeclaration(
      lines, generator, *object, "Screen1", 1, "",
      [](TStringList& out, const std::string& screenName, TDiagramControl& initialized, int32_t order) {
        // The marker shows where the callback runs and with which arguments: "<Screen1 Object1 1>"
        // is expected right after the opening line of a const record, and not at all for a
        // variable.
        out.Add("<" + screenName + " " + initialized.GetName() + " " + std::to_string(order) + ">");
      });
  // Compares the whole list in order, so an extra or missing blank line fails too. Declarations
  // with a caption end with an empty line; those of images and lines do not.
  EXPECT_THAT(LinesOf(lines), ::testing::ElementsAreArray(c.Lines));
}

// The caption size is the larger of caption length and MaxLength: "Text" with 12 gives string[12],
// "Caption" with 2 gives string[7], and an empty caption still gets string[1]. "It's\r\nTwo" has 9
// characters; without the line break 7 remain, and the apostrophe is written as Chr(39) between
// two literals. A static check box still becomes a variable, and the audio and EVE widgets yield
// no lines.
INSTANTIATE_TEST_SUITE_P(
    Objects, ObjectDeclaration,
    ::testing::Values(
        TDeclarationCase{"DynamicButton",
                         "TDgrButton",
                         false,
                         "Text",
                         0,
                         {"var Object1 : TButton;", "    Object1_Caption : string[4];", ""}},
        TDeclarationCase{"StaticButton",
                         "TDgrButton",
                         true,
                         "Text",
                         0,
                         {"    const Object1_Caption : string[4] = 'Text'; code;",
                          "    const Object1 : TCButton = ", "<Screen1 Object1 1>", ""}},
        TDeclarationCase{"MaxLengthAboveTheCaption",
                         "TDgrLabel",
                         true,
                         "Text",
                         12,
                         {"    const Object1_Caption : string[12] = 'Text'; code;",
                          "    const Object1 : TCLabel = ", "<Screen1 Object1 1>", ""}},
        // A buffer of MaxLength would not hold the caption.
        TDeclarationCase{"MaxLengthBelowTheCaption",
                         "TDgrCircleButton",
                         false,
                         "Caption",
                         2,
                         {"var Object1 : TCircleButton;", "    Object1_Caption : string[7];", ""}},
        TDeclarationCase{"EmptyCaption",
                         "TDgrButtonRound",
                         false,
                         "",
                         0,
                         {"var Object1 : TButton_Round;", "    Object1_Caption : string[1];", ""}},
        TDeclarationCase{"LineBreaksLeaveTheLiteral",
                         "TDgrButton",
                         true,
                         "It's\r\nTwo",
                         0,
                         {"    const Object1_Caption : string[7] = 'It' + Chr(39) + 'sTwo'; code;",
                          "    const Object1 : TCButton = ", "<Screen1 Object1 1>", ""}},
        TDeclarationCase{"ProgressBarBufferHoldsAPercentage",
                         "TDgrProgressBar",
                         false,
                         nullptr,
                         0,
                         {"var Object1 : TProgressBar;", "    Object1_Caption : string[5];", ""}},
        TDeclarationCase{"StaticCheckBoxIsAVariable",
                         "TDgrCheckBox",
                         true,
                         "Check",
                         0,
                         {"var Object1 : TCheckBox;", "    Object1_Caption : string[5];", ""}},
        TDeclarationCase{"DynamicImage", "TDgrImage", false, nullptr, 0, {"var Object1 : TImage;"}},
        TDeclarationCase{"StaticImage",
                         "TDgrImage",
                         true,
                         nullptr,
                         0,
                         {"    const Object1 : TCImage = ", "<Screen1 Object1 1>"}},
        TDeclarationCase{"StaticLine",
                         "TDgrLine",
                         true,
                         nullptr,
                         0,
                         {"    const Object1 : TCLine = ", "<Screen1 Object1 1>"}},
        TDeclarationCase{"NoTftRecord", "TDgrAudio", false, nullptr, 0, {}},
        TDeclarationCase{"EveWidget", "TDgrEveGauge", false, nullptr, 0, {}}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST_F(TftDesignFixture, LeadingTextGoesBeforeTheVariable) {
  OpenProject({});
  TQnScreen* screen = AddScreen("Screen1");
  TDiagramControl* box = AddWidget(*screen, "TDgrBox", "Box1", true);
  TTftBaseOnly generator;
  Prepare(generator);
  TStringList lines;
  // The box is static and keeps its const type TCBox, yet with leading text it is written as a
  // single variable line. No initializer callback is supplied, and none of its output is expected.
  AddObjectDeclaration(lines, generator, *box, "Screen1", 0, "// ", {});
  EXPECT_THAT(LinesOf(lines), ::testing::ElementsAre("// var Box1 : TCBox;"));
}

}  // namespace
}  // namespace vel::designer::testing
