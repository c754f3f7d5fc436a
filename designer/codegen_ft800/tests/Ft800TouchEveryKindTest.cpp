// The touch routines of the design of every widget kind equal their reviewed texts on an FT800
// and an FT812.
#include <memory>
#include <string>

#include "designer/codegen_ft800/tests/Ft800EveryKind.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

// Pins the touch part of the generated Pascal driver as one text for each controller. The test
// opens a project for the controller named by the parameter, builds the shared design and lets one
// generator append types, object list entries and routines to a single list, which is then
// compared with a stored file. The list is cumulative, so the order of the calls is part of the
// expected text.
class Ft800TouchEveryKind : public Ft800EveryKindFixture,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(Ft800TouchEveryKind, RoutinesEqualTheirReviewedText) {
  OpenProject(GetParam());
  BuildEveryKindDesign();
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared(EveryKindHandlers());
  // Runs before the emitters because it leaves state in the generator that they read, such as the
  // prefix of the current screen; its text is not used here.
  generator->GenerateDriver();
  TStringList lines;
  generator->AddEventRecordTypes(lines, "integer");
  generator->AddPressAreaTypes(lines, "integer");
  for (TQnScreen* screen : Screens)
    for (const TObjTypes type : {TObjTypes::_otButton, TObjTypes::_otStaticButton, TObjTypes::_otCheckBox}) {
      lines.Add("// " + screen->GetName() + " " + std::string(ObjTypeToListName(type)));
      generator->AddObjectListEntries(lines, *screen, type);
    }
  using G = TCodeGeneratorFT800_Pascal;
  for (const auto emitter :
       {&G::AddIsInsideObject, &G::AddDisableEveAnimation, &G::AddEnableEveAnimation,
        &G::AddGetActiveObjectByXY, &G::AddGetActiveObjectByTag, &G::AddProcessEvent, &G::AddProcessCEvent,
        &G::AddOnEvent, &G::AddProcessIntrinsicClickEffects, &G::AddProcessTPPress, &G::AddProcessTPUp,
        &G::AddProcessTPDown, &G::AddProcessTPTagChange, &G::AddProcessVistelStack})
    (generator.get()->*emitter)(lines);
  const std::string name = "EveryKind_touch_" + std::string(GetParam()) + ".txt";
  const std::string expected = vel::testing::ReadFileText(std::string(VEL_SOURCE_DIR) +
                                                          "/designer/codegen_ft800/tests/expected/" + name);
  // An empty expected text stops the test with the file's name instead of a long mismatch.
  ASSERT_FALSE(expected.empty()) << name;
  EXPECT_EQ(UnitText(lines), expected) << name;
}

INSTANTIATE_TEST_SUITE_P(Controllers, Ft800TouchEveryKind, ::testing::Values("FT800", "FT812"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace vel::designer::testing
