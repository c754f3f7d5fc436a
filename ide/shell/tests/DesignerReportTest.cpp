// A hand-edited design whose names the generated program cannot declare: "Generate Vistel Code"
// and "Build" stop with an error naming each, and no file of the project changes.
#include <filesystem>
#include <map>

#include "designer/codegen/GeneratorRegistry.h"
#include "designer/codegen/tests/BaseOnlyGenerator.h"
#include "ide/shell/tests/DesignerMainFixture.h"
#include "tests/support/DesignerGeneration.h"

namespace vel::ide::testing {
namespace {

// Every file of the folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) ReadFileBytes(entry.path().string(), files[entry.path().string()]);
  return files;
}

bool Shows(const std::vector<std::string>& messages, std::string_view text) {
  return std::find(messages.begin(), messages.end(), text) != messages.end();
}

class DesignerReport : public DesignerMainFixture {
 protected:
  void TearDown() override { designer::SetCodeGeneratorFactory(designer::TGeneratorKind::gkTFT, FSaved); }
  // A generator for the TFT projects, so that "Generate Vistel Code" is offered.
  void InstallGenerator() {
    FSaved = designer::SetCodeGeneratorFactory(designer::TGeneratorKind::gkTFT, [] {
      return std::make_unique<designer::testing::TBaseOnlyGenerator>();
    });
  }

 private:
  designer::TCodeGeneratorFactory FSaved;
};

TEST_F(DesignerReport, BadNamesStopGenerationAndBuild) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  Trigger("actAddScreen");
  Drop(*ActiveScreen()->QnDiagram(), "Box", QPoint(80, 60));
  Trigger("actSaveAll");
  Window.reset();
  // The user edits the designer file by hand: both screens are called Main, the box begin.
  const std::string design = Folder.Path() + "Demo.vistel";
  std::string text;
  ASSERT_TRUE(ReadFileBytes(design, text));
  ASSERT_NE(text.find("Box1"), std::string::npos);
  for (const auto& [from, to] : {std::pair{"Screen1", "Main"}, {"Screen2", "Main"}, {"Box1", "begin"}})
    text = StringReplaceAll(text, from, to);
  ASSERT_TRUE(WriteFileBytes(design, text));

  InstallGenerator();
  vel::testing::TDesignerGeneration generation;
  ASSERT_TRUE(generation.Open(Folder.Path() + "Demo.vrprj"));
  const auto before = Snapshot(generation.Folder.Path());
  EXPECT_FALSE(generation.Generate());
  std::vector<std::string> messages = generation.Messages();
  EXPECT_TRUE(Shows(messages, "Screen name \"Main\" is used twice"));
  EXPECT_TRUE(Shows(messages, "Object name \"begin\" on screen Main is a reserved word"));
  EXPECT_TRUE(Shows(messages, "Vistel Code Generation failed"));
  EXPECT_FALSE(Shows(messages, "Vistel Code Generation succesfully finished"));

  ASSERT_TRUE(generation.Trigger("actBuild"));
  messages = generation.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_TRUE(StartsText("Finished (with errors)", messages.back()));
  // The build starts a new list of messages.
  EXPECT_TRUE(Shows(messages, "Object name \"begin\" on screen Main is a reserved word"));
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "Vistel Code Generation failed"), 1);
  const TfrmBuildStatus& status = generation.Window->BuildStatus();
  for (int row = 0; row < status.RowCount(); ++row)
    EXPECT_NE(status.RowMessage(row)->Number, CommandLineNumber) << "the compiler was started";
  // The build log is the only file written.
  auto after = Snapshot(generation.Folder.Path());
  const std::string log = after[generation.Folder.Path() + "Demo.log"];
  EXPECT_NE(log.find("Object name \"begin\" on screen Main is a reserved word"), std::string::npos) << log;
  EXPECT_NE(log.find("Finished (with errors)"), std::string::npos) << log;
  after.erase(generation.Folder.Path() + "Demo.log");
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace vel::ide::testing
