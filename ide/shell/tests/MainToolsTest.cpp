// The external tools and the programmer: the commands they make, and the main window starting
// them for its active project and editor through a recording starter.
#include "ide/shell/MainTools.h"

#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>
#include <set>

#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileNames.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

namespace fs = std::filesystem;

// Checks the command lines made for external tools and for the programmer, first as plain values
// and then as the main window starts them. The TEST cases call the command-making functions
// directly, with no window. The MainTools fixture opens a real window on a scratch project and
// replaces its StartProgram with a recorder, so no process runs. Its tests call Open first, then
// Trigger an action, and read the recorded commands from Started.
TTool ToolOf(std::string fileName, std::string parameters) {
  TTool tool;
  tool.FileName = std::move(fileName);
  tool.Parameters = std::move(parameters);
  return tool;
}

// Placeholders are filled inside arguments that are already separated, so the quoted project path
// with its space stays one argument. While values.Editor is unset, %ROW has no value and is passed
// on as the literal text.
TEST(ToolCommands, FillThePlaceholdersArgumentByArgument) {
  TToolValues values;
  values.ProjectFile = "/my projects/P.vrprj";
  values.Device = "P16F887";
  values.Clock = 20000000;
  const TTool tool = ToolOf("/usr/bin/tool", "%CHIP_NAME %CLOCK %ROW \"%PROJECT_FILE_NAME\" -x");
  EXPECT_EQ(
      ToolCommand(tool, values),
      (TProgramCommand{"/usr/bin/tool", {"PIC16F887", "20000000", "%ROW", "/my projects/P.vrprj", "-x"}}));
  values.Editor =
      TToolValues::TEditorValues{.FileName = "/a b/u.vrsc", .Row = 12, .Column = 3, .Word = "PORTB"};
  const TTool editorTool = ToolOf("t", "%ROW:%COLUMN %WORD_AT_CURSOR %UNIT_FILE_NAME");
  EXPECT_EQ(ToolCommand(editorTool, values).Arguments,
            (std::vector<std::string>{"12:3", "PORTB", "/a b/u.vrsc"}));
  // Quotes group text but do not end an argument: "b c" followed directly by d gives `b cd`. An
  // empty pair of quotes gives an empty argument, while runs of spaces give none.
  EXPECT_EQ(SplitArguments("  a  \"b c\"d \"\" "), (std::vector<std::string>{"a", "b cd", ""}));
  EXPECT_EQ(ChipName("P18F4520"), "PIC18F4520");
}

// A link is accepted by its scheme: http and https pass, while a file URL and a bare path come
// back as an empty string. Malformed XML gives the same empty result, so a caller has one value to
// test for.
TEST(ToolCommands, TakeOnlyWebAddressesFromTheSoftwareLinks) {
  const auto links = [](const std::string& link) {
    return ReadSoftwareLink("<LINKS><VELLORAN><PIC><DOWNLOAD>" + link +
                            "</DOWNLOAD></PIC></VELLORAN></LINKS>");
  };
  EXPECT_EQ(links("https://example.org/get"), "https://example.org/get");
  EXPECT_EQ(links("http://example.org/get"), "http://example.org/get");
  EXPECT_EQ(links("file:///etc/passwd"), "");
  EXPECT_EQ(links("/usr/bin/xterm"), "");
  EXPECT_EQ(ReadSoftwareLink("<broken"), "");
}

TEST(ToolCommands, MakeTheProgrammerCommandForTheProject) {
  const std::set<std::string> installed = {"/suite/S", "/old/G", "/old/JK"};
  // Stands in for the check whether a program exists. The returned lambda holds its own copy of
  // the set, because it is called long after `names` is gone, and it makes a std::string since
  // this set cannot look up a string_view.
  const auto only = [](std::set<std::string> names) {
    return [names](std::string_view path) { return names.contains(std::string(path)); };
  };
  TProgrammerSetup base{.Suite = "/suite/S",
                        .General = "/old/G",
                        .Pic18JK = "/old/JK",
                        .HexFile = "/p/P.hex",
                        .Device = "P18F45K22"};
  struct TCase {
    std::string What;
    TProgrammerSetup Setup;
    std::function<bool(std::string_view)> Exists;
    std::string Program;
    std::vector<std::string> Arguments;  // empty: the error dialog with `Content`
    std::string Content;
  };
  // Changes a copy, so one case's settings cannot leak into the next through `base`.
  const auto with = [&base](auto change) {
    TProgrammerSetup setup = base;
    change(setup);
    return setup;
  };
  // Arguments are compared in order, so a row also fixes the position of each switch. With all
  // three programs installed the suite is chosen over the older ones. A voltage of 3300 becomes
  // -VO330, and a target that is not to be powered gets -VO0. P18F46J50 needs the J/K program:
  // with only the general one present the result is an error, not a fallback.
  const TCase cases[] = {
      {"release", base, only(installed), "/suite/S", {"-w", "-fC/p/P.hex", "-pPIC18F45K22"}, ""},
      {"EEPROM",
       with([](auto& s) { s.UseEeprom = true; }),
       only(installed),
       "/suite/S",
       {"-w", "-f/p/P.hex", "-pPIC18F45K22"},
       ""},
      {"power",
       with([](auto& s) {
         s.CanSupplyPower = s.PowerTarget = true;
         s.Voltage = 3300;
       }),
       only(installed),
       "/suite/S",
       {"-w", "-fC/p/P.hex", "-VO330", "-pPIC18F45K22"},
       ""},
      {"no power",
       with([](auto& s) { s.CanSupplyPower = true; }),
       only(installed),
       "/suite/S",
       {"-w", "-fC/p/P.hex", "-VO0", "-pPIC18F45K22"},
       ""},
      {"ICD and close",
       with([](auto& s) { s.IcdBuild = s.CloseWhenFinished = true; }),
       only(installed),
       "/suite/S",
       {"-w", "-fC/p/P.hex", "-Q", "-DON", "-pPIC18F45K22"},
       ""},
      {"J/K",
       with([](auto& s) { s.Device = "P18F46J50"; }),
       only({"/old/JK"}),
       "/old/JK",
       {"-w", "-f/p/P.hex", "-pPIC18F46J50"},
       ""},
      {"J/K missing",
       with([](auto& s) { s.Device = "P18F46J50"; }),
       only({"/old/G"}),
       "",
       {},
       "Registry entry for Sondrik PIC18 J/K programmer was not found"},
      {"general",
       with([](auto& s) { s.Device = "P16F887"; }),
       only({"/old/G"}),
       "/old/G",
       {"-w", "-f/p/P.hex", "-fC/p/P.hex", "-pPIC16F887"},
       ""},
      {"none", base, only({}), "", {}, "Registry entry for Sondrik Suite programmer was not found"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const TProgrammerCommand made = ProgrammerCommand(c.Setup, c.Exists);
    if (c.Arguments.empty()) {
      EXPECT_FALSE(made.Command.has_value());
      EXPECT_EQ(made.Instruction, "Registry entry not found");
      EXPECT_EQ(made.Content, c.Content);
    } else {
      // Must be fatal, since the next lines dereference the optional.
      ASSERT_TRUE(made.Command.has_value());
      EXPECT_EQ(made.Command->Program, c.Program);
      EXPECT_EQ(made.Command->Arguments, c.Arguments);
    }
  }
}

// A program folder of its own (tools, registry and settings), the device data linked in.
class MainTools : public ::testing::Test {
 protected:
  // Everything the window reads at start is laid out before any test creates it. Defs and Uses are
  // links to the built data, so the scratch program folder knows the devices without copying them.
  // The suite program is an empty file: it only has to exist at the place registry.ini names.
  MainTools() {
    fs::create_directories(Program());
    for (const char* name : {"Defs", "Uses"})
      fs::create_symlink(std::string(VEL_BIN_DIR) + "/" + name, Program() + name);
    TTools tools;
    // Slot 0 is the tool that actTool1 starts. Its program path contains a space, which must
    // survive unsplit.
    tools[0] = ToolOf("/opt/my tool/run", "%CHIP_NAME %CLOCK %ROW %PROJECT_FILE_NAME");
    TToolsFile(Program() + "tools.ini").Write(tools);
    Folder.Write("prog/registry.ini",
                 "[Software\\Quarnex\\Sondrik Suite for PIC]\nDefault=" + Folder.Path() + "suite\n");
    Folder.Write("suite/Sondrik Suite for PIC", "");
  }
  // The window goes first, while its folder and dialogs still exist. The working directory then
  // moves out, so the process is not left standing in the scratch folder when Folder is destroyed
  // after this body.
  ~MainTools() override {
    Window.reset();
    fs::current_path(fs::temp_directory_path());
  }
  std::string Program() const { return Folder.Path() + "prog/"; }
  // Writes the unit before the project that lists it, then opens the project as a start argument.
  // The folder name has a space on purpose. StartProgram is replaced only once the window exists,
  // and returning true reports a successful start.
  void Open(const std::string& device, const std::string& unit) {
    Folder.Write("my project/Main.vrsc", unit);
    const std::string project =
        Folder.Write("my project/P.vrprj", vel::testing::ProjectFileText(device, 20000000, {"Main.vrsc"}));
    Window = CreateMainWindow(Program(), {project});
    Window->show();
    Window->Tools().StartProgram = [this](const TProgramCommand& command, std::string&) {
      Started.push_back(command);
      return true;
    };
  }
  // UpdateAll recomputes the enabled states, which could otherwise be those from before the last
  // change. A failed ASSERT leaves only this helper, so the calling test goes on and fails again
  // at its own check of Started.
  void Trigger(const char* id) {
    Window->Actions().UpdateAll();
    QAction* action = Window->Actions().Find(id);
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
  }

  // The order matters: Scope refers to Dialogs and must follow it, and Window comes after them so
  // that it is destroyed before them.
  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
  std::vector<TProgramCommand> Started;
};

TEST_F(MainTools, StartsTheToolWithTheProjectAndCaretValues) {
  // One program line, 14 blank lines and `end.` make 16 lines, so row 12 is a real position for
  // the caret.
  std::string unit = "program Main;\n";
  for (int i = 0; i < 14; ++i) unit += "\n";
  Open("P16F887", unit + "end.\n");
  TfrmEditor* editor = Window->Files().GetActiveEditor();
  ASSERT_NE(editor, nullptr);
  editor->SrcEditor()->SetCaret(12, 1);
  Trigger("actTool1");
  ASSERT_EQ(Started.size(), 1U);
  EXPECT_EQ(Started[0],
            (TProgramCommand{"/opt/my tool/run",
                             {"PIC16F887", "20000000", "12", Folder.Path() + "my project/P.vrprj"}}));
  // Closing the editors leaves the project active. The tool is still enabled, but with no caret to
  // ask, its third argument stays the literal %ROW, and no dialog appears.
  Window->Files().CloseAll();
  Trigger("actTool1");
  ASSERT_EQ(Started.size(), 2U);
  EXPECT_EQ(Started[1].Arguments[2], "%ROW");
  EXPECT_TRUE(Dialogs.Calls().empty());
}

TEST_F(MainTools, ProgramsAndRemembersTheNewerHexFile) {
  Open("P18F45K22", "program Main;\nend.\n");
  const std::string hex = Folder.Write("my project/P.hex", ":00000001FF\n");
  // Set two hours back so that the later touch gives a clearly greater time, however coarse the
  // file system's time stamps are.
  fs::last_write_time(hex, fs::file_time_type::clock::now() - std::chrono::hours(2));
  Trigger("actProgram");
  ASSERT_EQ(Started.size(), 1U);
  // The switch and the path form one argument, although the path contains the space of "my
  // project".
  EXPECT_EQ(Started[0], (TProgramCommand{Folder.Path() + "suite/Sondrik Suite for PIC",
                                         {"-w", "-fC" + hex, "-pPIC18F45K22"}}));
  EXPECT_EQ(Window->Tools().LastProgrammed, hex);
  const double first = Window->Tools().LastProgrammedTime;
  fs::last_write_time(hex, fs::file_time_type::clock::now());
  Trigger("actProgram");
  EXPECT_GT(Window->Tools().LastProgrammedTime, first);
  EXPECT_TRUE(Window->ActiveProject()->Programmed);
  EXPECT_TRUE(Dialogs.Calls().empty());
}

}  // namespace
}  // namespace vel::ide
