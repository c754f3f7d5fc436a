// The types and objects units, the objects include file and InitObjects of the design with every
// kind equal their reviewed texts, and build with the FT8xx units into one program.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "designer/codegen_ft800/Ft800Constants.h"
#include "designer/codegen_ft800/tests/Ft800EveryKind.h"
#include "platform/Text.h"
#include "tests/support/DisplayBus.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

std::string ExpectedEveryKind(const std::string& name) {
  return vel::testing::ReadFileText(std::string(VEL_SOURCE_DIR) + "/designer/codegen_ft800/tests/expected/" +
                                    name);
}

class EveryKindUnits : public Ft800EveryKindFixture {
 protected:
  void SetUp() override {
    OpenProject("FT812");
    BuildEveryKindDesign();
    Generator = Prepared(EveryKindHandlers());
    ASSERT_TRUE(Generator->GenerateResources().has_value());
  }

  std::unique_ptr<TCodeGeneratorFT800_Pascal> Generator;
};

TEST_F(EveryKindUnits, EqualTheReviewedTexts) {
  TStringList init;
  Generator->AddInitObjectsRoutine(init);
  for (const auto& [name, text] :
       {std::pair{"EveryKind_types.vrsc", UnitText(Generator->GenerateTypes())},
        std::pair{"EveryKind_objects.vrsc", UnitText(Generator->GenerateObjects())},
        std::pair{"EveryKind_objects.inc", IncludeText("objects")},
        std::pair{"EveryKind_InitObjects.txt", UnitText(init)}}) {
    const std::string expected = ExpectedEveryKind(name);
    ASSERT_FALSE(expected.empty()) << name;
    EXPECT_EQ(text, expected) << name;
  }
  EXPECT_FALSE(Generator->Report().HasErrors());
}

// The units and the include file with a driver of the declarations they need and InitObjects,
// built with the FT812 units and run: the records' fields, the typed constants' values, the
// external declarations and the assignments fit, and each object's Tag, Order and last number
// read back as written, from program memory for a static object and after InitObjects for a
// dynamic one.
TEST_F(EveryKindUnits, BuildAndRunWithTheFamilyUnits) {
  const std::string objects = UnitText(Generator->GenerateObjects());
  const vel::testing::TScratchFolder folder;
  folder.Write("MyDisplayProject_types.vrsc", UnitText(Generator->GenerateTypes()));
  folder.Write("MyDisplayProject_objects.vrsc", objects);
  folder.Write("MyDisplayProject_objects.inc", IncludeText("objects"));
  folder.Write("MyDisplayProject_resources.vrsc", WithoutRepeatedArrays(*Generator->GenerateResources()));
  folder.Write("MyDisplayProject_events_code.vrsc", UnitText(Generator->GenerateEventsCode({})));

  // The driver: the constants, the current screen, the animation table, a draw routine of each
  // name the draw handler table takes, and InitObjects.
  TStringList include, driver;
  driver.Add("unit MyDisplayProject_driver;");
  driver.Add(
      "uses MyDisplayProject_types, MyDisplayProject_objects, MyDisplayProject_resources, "
      "MyDisplayProject_events_code;");
  for (auto [lines, external] : {std::pair{&driver, false}, std::pair{&include, true}}) {
    AddTextAlignmentConstants(*lines, external);
    AddSoundActionConstants(*lines, external);
    const std::string ext = external ? " external;" : "";
    lines->Add("var CurrentQnScreen: TQnScreen;" + ext);
    lines->Add("var CurrentScreenID: word;" + ext);
    lines->Add("var ScreensEveAnimationTable: array[2] of TBytePtr;" + ext);
  }
  std::vector<std::string> drawRoutines;
  for (std::size_t at = 0; (at = objects.find("  @Draw", at)) != std::string::npos; ++at)
    drawRoutines.push_back(objects.substr(at + 3, objects.find_first_of(", ", at + 3) - at - 3));
  for (const std::string& routine : drawRoutines) {
    include.Add("procedure " + routine + "(aObj: TPointer); external;");
    driver.Add("procedure " + routine + "(aObj: TPointer);");
  }
  driver.Add("procedure InitObjects();");
  driver.Add("implementation");
  for (const std::string& routine : drawRoutines)
    for (const std::string& line :
         {"procedure " + routine + "(aObj: TPointer);", std::string("begin"), std::string("end;")})
      driver.Add(line);
  Generator->AddInitObjectsRoutine(driver);
  driver.Add("end.");
  folder.Write("MyDisplayProject_driver.inc", UnitText(include));
  folder.Write("MyDisplayProject_driver.vrsc", UnitText(driver));

  // The program compares each object's Tag, Order and last number with the value written; it
  // leaves the number of differences in LATD and the first one's number in LATB.
  std::vector<std::string> checks;
  std::string body;
  for (TQnScreen* screen : Screens)
    for (int32_t i = 0; i < screen->QnDiagram()->ObjectCount(); ++i) {
      TDiagramControl& object = *screen->QnDiagram()->Object(i);
      const bool isStatic = IsStaticObject(object);
      TStringList lines;
      Generator->AddObjectInitBlock(lines, screen->GetName(), object, i, isStatic);
      std::vector<std::pair<std::string, std::string>> numbers;  // field, value
      for (int k = 0; k < lines.Count(); ++k) {
        std::string line = Trim(lines[k]);
        std::string field, value;
        if (isStatic) {
          field = line.substr(line.find("// ") + 4 + object.GetName().size());
          value = Trim(line.substr(0, line.find("//")));
          if (value.ends_with(",")) value.pop_back();
        } else {
          if (!line.starts_with(object.GetName() + ".")) continue;
          field =
              Trim(line.substr(object.GetName().size() + 1, line.find(":=") - object.GetName().size() - 1));
          value = line.substr(line.find(":= ") + 3);
          value.pop_back();
        }
        const bool number = !value.empty() && value.find_first_not_of("-0123456789") == std::string::npos;
        const bool hex = value.starts_with("0x");
        if (number || hex) numbers.emplace_back(field, value);
      }
      ASSERT_FALSE(numbers.empty()) << object.GetName();
      std::vector<std::pair<std::string, std::string>> picked;
      for (const auto& number : numbers)
        if (number.first == "Tag" || number.first == "Order") picked.push_back(number);
      picked.push_back(numbers.back());
      for (const auto& [field, value] : picked) {
        checks.push_back(object.GetName() + "." + field + " = " + value);
        body += "  if " + object.GetName() + "." + field + " <> " + value + " then Fault(" +
                std::to_string(checks.size()) + ");\n";
      }
    }
  ASSERT_LT(checks.size(), 256u);
  std::string program =
      "program EveryKind;\nuses MyDisplayProject_driver, MyDisplayProject_events_code;\n"
      "var Faults, FirstFault: byte;\n"
      "procedure Fault(aCheck: byte);\nbegin\n  Inc(Faults);\n  if FirstFault = 0 then\n    FirstFault := "
      "aCheck;\n"
      "end;\n"
      "begin\n  Faults := 0;\n  FirstFault := 0;\n  InitObjects();\n" +
      body + "  LATD := Faults;\n  LATB := FirstFault;\n";
  // The linker keeps a routine whose address a statement takes only when a call reaches it too: the
  // program calls the handlers.
  for (const std::string& handler : EveryKindHandlers()) program += "  " + handler + "();\n";
  folder.Write("EveryKind.vrsc", program + "end.\n");

  const vel::testing::TTallixRun built = vel::testing::RunTallix(
      {"-PP18F4620", "-DBG", "-SP" + folder.Path(), "EveryKind.vrsc", "MyDisplayProject_driver.vrsc",
       "MyDisplayProject_objects.vrsc", "MyDisplayProject_types.vrsc", "MyDisplayProject_resources.vrsc",
       "MyDisplayProject_events_code.vrsc", "FT812.vlb", "FT812_Types.vlb", "FT812_Defs.vlb", "SPI.vlb"},
      folder.Path());
  ASSERT_EQ(built.ExitCode, 0) << built.Output;
  vel::testing::TDisplayBusRecorder simulator("P18F4620", {});
  const vel::testing::TBusRun run = simulator.Run(folder.Path() + "EveryKind.dbg", 2'000'000);
  ASSERT_TRUE(run.Error.empty()) << run.Error;
  const uint8_t first = simulator.Ram(vel::testing::kLatB);
  EXPECT_EQ(simulator.Ram(vel::testing::kLatD), 0)
      << (first > 0 && first <= checks.size() ? checks[first - 1u] : "");
}

}  // namespace
}  // namespace vel::designer::testing
