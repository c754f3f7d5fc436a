// A unit the family's run-time folder ships becomes a selectable library of the family's devices:
// the definition mcugen writes lists it, the library manager shows it, checking it puts it on
// tallix's command line and the build links it. Over a scratch copy of the P18 family folder.
#include <gtest/gtest.h>

#include <QTreeWidgetItemIterator>
#include <filesystem>

#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/build/commandline/CommandLine.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/projects/LibraryManager.h"
#include "ide/projects/LibraryTree.h"
#include "ide/projects/tests/GpasmConfig.h"
#include "tests/support/TallixRun.h"
#include "tools/mcugen/DefinitionWriter.h"
#include "tools/mcugen/RuntimeUnits.h"

namespace vel::ide {
namespace {

namespace fs = std::filesystem;

// The folder layout, the definition file, the compiler's device switch and the project file are
// all built from this name, so they cannot drift apart.
constexpr const char* kDevice = "P18F4520";

// The file with its time, so that a compiled library stays newer than its source.
void CopyWithTime(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  // copy_file does not promise to keep the time of the original, so it is set in a second step.
  fs::last_write_time(to, fs::last_write_time(from));
}

// Builds a small program folder with the compiler, the device's definition unit and the P18
// run-time files. The test adds a unit and a definition to it, which must not end up in the real
// build output.
class RuntimeLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path bin = VEL_BIN_DIR;
    // Ends with a slash, because the code below appends names to it directly.
    Prog = Folder.Path() + "prog/";
    fs::create_directories(Prog + "Defs");
    fs::create_directories(Prog + "Uses/P18");
    CopyWithTime(bin / "tallix", Prog + "tallix");
    for (const char* ext : {".vrsc", ".vlb"})
      CopyWithTime(bin / "Defs" / (std::string(kDevice) + ext), Prog + "Defs/" + kDevice + ext);
    // Subfolders are skipped; copy_file would fail on them.
    for (const auto& entry : fs::directory_iterator(bin / "Uses/P18"))
      if (entry.is_regular_file()) CopyWithTime(entry.path(), Prog + "Uses/P18/" + entry.path().filename().string());
    // Just the source is written. It is there before WriteDefinition lists the folder's units,
    // which is how Scratch gets into the definition.
    Folder.Write("prog/Uses/P18/Scratch.vrsc",
                 "unit Scratch;\nfunction ScratchTwice(x: byte): byte;\nimplementation\n"
                 "function ScratchTwice(x: byte): byte;\nbegin\n  result := x + x;\nend;\nend.\n");
  }

  // The device's definition as mcugen writes it for the scratch family folder.
  std::string WriteDefinition() const {
    // Each step that fails returns an empty string, for example when the device headers are not
    // found, and the test stops on that before it compiles anything.
    const std::string headers = testing::GpasmHeaderFolder();
    std::string headerText, scriptText;
    // The linker script is looked up beside the header folder, in lkr.
    if (headers.empty() || !ReadFileBytes(headers + "p18f4520.inc", headerText) ||
        !ReadFileBytes(headers + "../lkr/18f4520_g.lkr", scriptText))
      return {};
    TProcessorHeader header;
    TLinkerScript script;
    if (!ParseProcessorHeader(headerText, header)) return {};
    ParseLinkerScript(scriptText, script);
    const std::optional<TDevice> device = BuildDevice(kDevice, header, script);
    if (!device) return {};
    // The argument pairs the family name with its folder, in the form P18=folder.
    const std::optional<TFamilyFolders> family = ParseFamilyFolders("P18=" + Prog + "Uses/P18");
    if (!family) return {};
    // Write returns the path of the new file, which the caller later loads as the definition.
    return Folder.Write("prog/Defs/" + std::string(kDevice) + ".vdev",
                        DefinitionText(*device, SelectableUnits(family->Folders)));
  }

  vel::testing::TScratchFolder Folder;
  std::string Prog;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
};

TEST_F(RuntimeLibrary, FamilyUnitIsSelectedAndLinked) {
  const std::string definition = WriteDefinition();
  ASSERT_FALSE(definition.empty());
  // The family's libraries compiled as the build compiles them.
  Folder.Write("lib/Build.vrsc", "program Build;\nuses Scratch;\nbegin\nend.\n");
  // Runs in the lib folder, so Build.vrsc is given by its bare name, while the search path leads
  // to Scratch in the scratch family folder.
  const vel::testing::TTallixRun compiled = vel::testing::RunProgram(
      Prog + "tallix", {"-MSF", std::string("-p") + kDevice, "-fo8", "-SP" + Prog + "Uses/P18/", "Build.vrsc"},
      Folder.Path() + "lib");
  ASSERT_EQ(compiled.ExitCode, 0) << compiled.Output;

  // The program has no uses clause, so ScratchTwice has to come from the library selected below.
  Folder.Write("p/Main.vrsc", "program Main;\nvar twice: byte;\nbegin\n  twice := ScratchTwice(21);\nend.\n");
  const std::string file = Folder.Write("p/Main.vrprj", vel::testing::ProjectFileText(kDevice, 8000000, {"Main.vrsc"}));
  TProject project;
  project.Processor().ProgramFolder = Prog;
  ASSERT_NE(project.LoadFromFile(file), nullptr);
  project.AddDefaultSearchPaths();
  // The project's device data comes from the definition just written, and the manager is given the
  // same data. A unit missing from the definition would therefore be missing from the tree.
  ASSERT_TRUE(project.McuInfo()->LoadFromFile(definition));
  TfrmLibraryManager manager(Prog);
  // The callback holds a reference to the project, which is declared before the manager and
  // outlives it.
  manager.ActiveProject = [&project] { return &project; };
  manager.SetMcuInfo(project.McuInfo(), definition);
  manager.RebuildTree(1);
  TLibManagerNode* scratch = nullptr;
  // The iterator visits nodes at every depth, so the test does not depend on the group under which
  // the unit is listed.
  for (QTreeWidgetItemIterator it(manager.Tree()); *it != nullptr; ++it)
    if (LibNode(*it)->Caption() == "Scratch") scratch = LibNode(*it);
  ASSERT_NE(scratch, nullptr) << "the library manager does not list the family's unit";
  // Setting the check mark is the whole selection: the manager reacts to the change and enters the
  // library in the project's UsedLibraries, with no further call.
  scratch->setCheckState(0, Qt::Checked);
  ASSERT_EQ(project.UsedLibraries.Count(), 1);
  ASSERT_TRUE(project.SaveToFile(file));

  TCommandInputs inputs;
  inputs.ProgramName = Prog + "tallix";
  inputs.SystemLibraries = DeviceSystemLibraries(project, Prog);
  const TCompilerCommand command = BuildCommandLine(project, TOutputOptions{}, {}, inputs);
  // Text is the command in one string with quoted names, used for the search and the failure
  // output; the run below takes the separate Arguments.
  EXPECT_NE(command.Text.find("\"Scratch.vlb\""), std::string::npos) << command.Text;
  const vel::testing::TTallixRun built = vel::testing::RunProgram(Prog + "tallix", command.Arguments, Folder.Path() + "p");
  ASSERT_EQ(built.ExitCode, 0) << command.Text << "\n" << built.Output;
  // A zero exit code does not show that the function was linked, so its name is looked up in the
  // listing.
  EXPECT_NE(vel::testing::ReadFileText(Folder.Path() + "p/Main.lst").find("ScratchTwice"), std::string::npos);
}

}  // namespace
}  // namespace vel::ide
