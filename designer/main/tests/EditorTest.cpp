// The editor controller: the regeneration through a stand-in generator, in order, with the
// generated lists handed to the editor container and the binary resource file written beside
// the project; a kind of project without a generator sends nothing and says why.
#include "designer/codegen/CodeGenerator.h"
#include "designer/codegen/GeneratorRegistry.h"
#include "designer/core/GenerationStop.h"
#include "designer/main/EditorModel.h"
#include "designer/main/tests/MainFixture.h"
#include "platform/FileNames.h"

namespace vel::designer::testing {
namespace {

// Records each operation; every generated file is one line naming it.
class TStandInGenerator final : public TCodeGeneratorAbstract {
 public:
  // Holds a reference to the fixture's list, so the recorded calls remain after the generator is
  // gone; the list has to outlive the generator.
  explicit TStandInGenerator(std::vector<std::string>& calls) : FCalls(calls) {}

  TStringList GenerateTypes() override { return Made("types"); }
  TStringList GenerateObjects() override { return Made("objects"); }
  TStringList GenerateDriver() override { return Made("driver"); }
  TStringList GenerateEventsCode(const TStringList& events) override {
    TStringList lines = Made("events");
    lines.AddStrings(events);
    return lines;
  }
  TStringList GenerateMain() override { return Made("main"); }
  std::optional<TStringList> GenerateResources() override { return Made("resource"); }
  std::optional<TStringList> GenerateResourcesHeader() override { return Made("resource header"); }
  std::optional<std::string> GenerateBinaryResources() override {
    FCalls.push_back("binary");
    // The length 4 counts R, S, C and the byte 1; a test compares the written file with these same
    // bytes.
    return std::string("RSC\x01", 4);
  }
  void FillUsedObjectTypes() override { FCalls.push_back("fill"); }
  // Leaves no entry in Calls, so the expected orders below do not show when the libraries are
  // asked for.
  TStringList GetRequiredLibraries() override {
    TStringList libraries;
    libraries.Add("TFT_Library");
    return libraries;
  }

 private:
  // For MyDisplayProject with one screen, Made("types") records "types" and returns the single
  // line "types of MyDisplayProject with 1 screen(s)". The text thus also proves that the
  // generator was given the project and its screens.
  TStringList Made(const std::string& what) {
    FCalls.push_back(what);
    TStringList lines;
    lines.Add(what + " of " + ProjectName() + " with " + std::to_string(Screens().size()) + " screen(s)");
    return lines;
  }
  std::vector<std::string>& FCalls;
};

// The editor container as the environment attaches it: the generated lists by command name.
class TStandInContainer final : public IDesignerEditorContainer {
 public:
  void Refresh(const TCommand& command) override {
    // Keeps the command name and the first line of its list. A parameter that is no string list,
    // or an empty list, leaves nothing after the colon.
    const auto* lines = command.GetObjParam().As<TStringList>();
    Received.push_back(command.Name() + ": " + (lines != nullptr && lines->Count() > 0 ? (*lines)[0] : ""));
  }
  // Keeps the handler, so a test can act as the events file's editor by calling EventsFileChanged.
  void SetEventsFileChanged(TEventsFileChanged handler) override { EventsFileChanged = std::move(handler); }

  std::vector<std::string> Received;
  TEventsFileChanged EventsFileChanged;
};

class EditorTest : public MainFixture {
 protected:
  void SetUp() override {
    // With a null factory TFT projects have no generator during these tests, which the
    // missing-generator test depends on.
    FSavedFactories[0] = SetCodeGeneratorFactory(TGeneratorKind::gkTFT, nullptr);
    FSavedFactories[1] = SetCodeGeneratorFactory(
        TGeneratorKind::gkFT8xx, [this] { return std::make_unique<TStandInGenerator>(Calls); });
    FSavedContainer = SetEditorContainerSource([this] { return &Container; });
    MainFixture::SetUp();
    EditorController()->Model().OnMessageLine = [this](const std::string& line) { Messages.push_back(line); };
  }
  void TearDown() override {
    MainFixture::TearDown();
    SetEditorContainerSource(FSavedContainer);
    SetCodeGeneratorFactory(TGeneratorKind::gkTFT, FSavedFactories[0]);
    SetCodeGeneratorFactory(TGeneratorKind::gkFT8xx, FSavedFactories[1]);
  }

  std::vector<std::string> Calls;
  std::vector<std::string> Messages;
  TStandInContainer Container;

 private:
  TCodeGeneratorFactory FSavedFactories[2];
  TEditorContainerSource FSavedContainer;
};

TEST_F(EditorTest, FT8xxProjectWithResourcesInCodeGeneratesInOrder) {
  OpenProject("FT812", true);
  AddScreen();
  EXPECT_TRUE(GenerateDesignerCode());
  // "binary" is missing because this project keeps its resources in code; the last check confirms
  // that no .RES file was written.
  EXPECT_EQ(Calls,
            (std::vector<std::string>{"fill", "resource", "types", "driver", "events", "main", "objects"}));
  // Seven calls lead to six lists, because filling the used object types produces no text for the
  // container.
  EXPECT_EQ(Container.Received,
            (std::vector<std::string>{
                std::string(cmdGenerateResourceFile) + ": resource of MyDisplayProject with 1 screen(s)",
                std::string(cmdGenerateTypesFile) + ": types of MyDisplayProject with 1 screen(s)",
                std::string(cmdGenerateDriverFile) + ": driver of MyDisplayProject with 1 screen(s)",
                std::string(cmdGenerateEventsFile) + ": events of MyDisplayProject with 1 screen(s)",
                std::string(cmdGenerateMainFile) + ": main of MyDisplayProject with 1 screen(s)",
                std::string(cmdGenerateObjectsFile) + ": objects of MyDisplayProject with 1 screen(s)",
            }));
  // The libraries the generated code needs joined the project's.
  EXPECT_EQ(EditorController()->Model().RequiredLibraries().CommaText(), "TFT_Library");
  EXPECT_GE(Project->UsedLibraries.IndexOf("TFT_Library"), 0);
  EXPECT_TRUE(Messages.empty());
  EXPECT_FALSE(FileExists(Folder.File("MyDispla.RES")));
}

TEST_F(EditorTest, BinaryResourcesFollowTheTypesIntoTheirFile) {
  OpenProject("FT812", false);
  AddScreen();
  EXPECT_TRUE(GenerateDesignerCode());
  // Differs from the run with resources in code by one step: "binary", between the types and the
  // driver.
  EXPECT_EQ(Calls, (std::vector<std::string>{"fill", "resource", "types", "binary", "driver", "events",
                                             "main", "objects"}));
  // The file name is the first eight letters of MyDisplayProject with .RES added.
  EXPECT_EQ(Folder.Read("MyDispla.RES"), std::string("RSC\x01", 4));
  EXPECT_EQ(EditorController()->Model().Generator()->ResourceFileName(), "MyDispla.RES");
  // A non-FT8xx sequence leaves out the types file.
  EXPECT_EQ(
      DesignerGenerateSequence(false, false),
      (std::vector<std::string_view>{cmdOnGenerateCode, cmdFillUsedObjectTypesOnScreens, cmdFillUsedEvents,
                                     cmdGenerateResourceFile, cmdGenerateDriverFile, cmdGenerateEventsFile,
                                     cmdGenerateMainFile, cmdGenerateObjectsFile, cmdAfterGenerateCode}));
}

// A controller that cannot keep the user's edits stops the generation before any file is made.
class TStoppingController final : public TController {
 protected:
  void HandleIntegerCommand(std::string_view name, int32_t) override {
    // cmdOnGenerateCode opens the sequence, so throwing here comes before the generator is asked
    // for anything.
    if (name == cmdOnGenerateCode) throw EGenerationStopped("Cannot create /p/History");
  }
};

TEST_F(EditorTest, AStopAtTheStartWritesNothingAndSaysWhy) {
  OpenProject("FT812", true);
  AddScreen();
  // The control center takes ownership; the returned pointer serves only to unregister the
  // controller again.
  TController* stopping = ControlCenter().RegisterController(std::make_unique<TStoppingController>());
  Recorder->Names.clear();
  TGenerationReport report;
  // The exception does not reach the caller: the result is false and its text becomes the only
  // entry of the report.
  EXPECT_FALSE(GenerateDesignerCode(nullptr, &report));
  // Unregistered before the checks, because a failing ASSERT leaves the test at once and would
  // skip a later clean-up.
  ControlCenter().UnregisterController(stopping);
  EXPECT_TRUE(Calls.empty());
  EXPECT_TRUE(Container.Received.empty());
  ASSERT_EQ(report.Entries().size(), 1U);
  EXPECT_EQ(report.Entries()[0].Text, "Cannot create /p/History");
  EXPECT_TRUE(report.HasErrors());
}

TEST_F(EditorTest, NoGeneratorForTheKindSendsNothingAndSaysWhy) {
  AddScreen();  // the HX8347-D board: a TFT project, whose kind has no generator here
  // Drops the names recorded during set-up, so the empty list checked below speaks for the
  // generation alone.
  Recorder->Names.clear();
  bool started = false;
  // The callback marks the start of a generation; it must not run when the project's kind has no
  // generator.
  EXPECT_FALSE(GenerateDesignerCode([&started] { started = true; }));
  EXPECT_FALSE(started);
  EXPECT_TRUE(Recorder->Names.empty());
  EXPECT_TRUE(Calls.empty());
  // ASSERT rather than EXPECT, since the next checks read Messages[0].
  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_EQ(Messages[0], MissingGeneratorMessage(*Project));
  EXPECT_NE(Messages[0].find("no code generator for TFT display projects"), std::string::npos);
  EXPECT_FALSE(HasCodeGenerator(ActiveGeneratorKind()));
  EXPECT_TRUE(MissingGeneratorMessage(*Project).size() > 0);
}

TEST_F(EditorTest, DesignerTextAndHandlerStubsReachTheContainer) {
  OpenProject("FT812", true);
  AddScreen();
  // A save asks the display for the designer file; its lines reach the container.
  ControlCenter().SendStringCommand(cmdGenerateVistelFileRequest, Project->DesignerFileName);
  ASSERT_EQ(Container.Received.size(), 1U);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the designer text itself open.
  EXPECT_EQ(Container.Received[0].rfind(std::string(cmdVistelFileGeneratedResponse) + ": ", 0), 0U);
  // Missing handlers become stubs before "end." of the events text.
  std::vector<std::string> names{"OkButtonOnClick"};
  // The names travel by address, so the vector has to live through the call.
  ControlCenter().SendObjectCommand(cmdAddMissingHandlerFunctions, TObjParam(&names));
  TStringList events;
  events.SetText("unit Demo_events;\nimplementation\nend.\n");
  TStringList stubs = EditorController()->Model().Generator()->GenerateHandlerStubs(events, names);
  // The input has plain line feeds and the result CR LF pairs. The stub goes in front of the
  // closing "end.", set off by an empty line.
  EXPECT_EQ(stubs.Text(),
            "unit Demo_events;\r\nimplementation\r\n\r\nprocedure OkButtonOnClick();\r\n  begin\r\n  "
            "end;\r\nend.\r\n");
  // The events file's editor reports its routines through the controller.
  ASSERT_TRUE(static_cast<bool>(Container.EventsFileChanged));
  // Cleared so that the report of the routines has to be the only command recorded.
  Recorder->Names.clear();
  std::vector<std::string> routines{"OkButtonOnClick"};
  Container.EventsFileChanged(routines);
  EXPECT_EQ(Recorder->Names, (std::vector<std::string>{std::string(cmdUpdateEventsFileChanged)}));
}

}  // namespace
}  // namespace vel::designer::testing
