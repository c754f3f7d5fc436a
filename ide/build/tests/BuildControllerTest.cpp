/*
 * Runs the build controller against a shell script that plays the compiler, with real files in a
 * temporary folder. A test opens the project, writes a script whose printf output is the
 * compiler's byte stream, and calls DoBuild or triggers an action. It then looks at the rows of
 * the messages window, the controller's counters, the log file and the arguments the script
 * recorded. The hooks of the controller are lambdas that note their calls, which shows the order
 * of the steps and the ones left out. The script has to be written before the build starts, since
 * the controller launches it by path.
 */
#include "ide/build/BuildController.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QObject>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/build/BuildStatus.h"
#include "ide/common/ActionRegistry.h"
#include "ide/common/tests/RecordingDialogs.h"

namespace vel::ide {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR of each line end. A file that is missing or empty gives an empty
// string, so callers check sizes or content afterwards.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits at LF only, so a CR stays at the end of each line; a final LF adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A project in a folder whose name holds a blank, built by a fake compiler script.
class BuildController : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "build ctl-XXXXXX").string();
    // mkdtemp writes the chosen name into the buffer, which is why it needs a modifiable string.
    // The slash at the end lets file names be appended directly.
    Folder = std::string(mkdtemp(pattern.data())) + "/";
    std::ofstream(Folder + "P.vrprj")
        << "[DEVICE]\r\nName=P16F877A\r\nClock=8000000\r\n[FILES]\r\nCount=1\r\n"
           "File0=P.vrsc\r\n";
    std::ofstream(Folder + "P.vrsc") << "program P;\r\nbegin\r\nend.\r\n";
    Controller.CompilerProgram = Folder + "fakec";
    // Reads the pointer at each call, so the controller sees no project until OpenProject has run.
    Controller.ActiveProject = [this] { return Project.get(); };
    Controller.SetProjectCompiled = [this](bool compiled) { Compiled = compiled; };
  }
  void TearDown() override { fs::remove_all(Folder); }

  // The fake compiler: records its arguments and input, then runs `body` (sh, printf escapes).
  void FakeCompiler(const std::string& body) {
    // Each argument goes on its own line of args.txt, which keeps an argument with blanks whole.
    // `head` waits for two bytes or the end of input before the body prints anything. Tests also
    // use args.txt as proof that the compiler ran.
    const std::string script = Folder + "fakec";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << Folder
                          << "args.txt\"\nhead -c 2 > \"" << Folder << "stdin.bin\"\n"
                          << body << "\n";
    ::chmod(script.c_str(), 0755);
  }
  std::vector<int32_t> RowNumbers() const {
    std::vector<int32_t> numbers;
    for (int row = 0; row < Messages.RowCount(); ++row) numbers.push_back(Messages.RowMessage(row)->Number);
    return numbers;
  }
  const TIdeMessage& Row(int row) const { return *Messages.RowMessage(row); }
  // Needs at least one row: without rows the pointer is null and must not be dereferenced.
  const TIdeMessage& LastRow() const { return Row(Messages.RowCount() - 1); }

  // The project P.vrprj as the project manager holds it.
  void OpenProject() {
    Project = std::make_unique<TProject>();
    Project->Processor().ProgramFolder = Folder;
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_NE(Project->LoadFromFile(Folder + "P.vrprj"), nullptr);
  }

  std::string Folder;
  std::unique_ptr<TProject> Project;
  bool Compiled = false;
  QObject Owner;
  TActionRegistry Actions{Owner};
  TfrmBuildStatus Messages;
  // Declared last because it is given the window and the actions by reference: members are
  // destroyed in reverse order, so the controller goes before them.
  TBuildController Controller{fs::temp_directory_path().string() + "/", Messages, Actions};
};

TEST_F(BuildController, ChunkedOutputGivesMessagesCountsClosingLineAndLog) {
  OpenProject();
  // The pauses cut the stream at awkward places: between CR and LF, and inside the position
  // "12/5". The octal \377 is the 0xFF that ends a record, and \351 is a byte above ASCII that
  // must arrive unchanged.
  FakeCompiler(
      "printf '155\\t0/0\\t \\tAvailable RAM\\377\\r\\n133\\t0/0\\tP.vrsc\\tCompilation Started\\377\\r'\n"
      "sleep 0.1\nprintf '\\n324\\t12/'\nsleep 0.1\n"
      "printf '5\\tP.vrsc\\tUnknown \"?fake_1\" ? \\351\\377\\r\\n'\n"
      "printf '139\\t0/0\\t \\tAll files Compiled in 5 ms\\377\\r\\n'");
  EXPECT_EQ(Controller.DoBuild(false, false, true, false), 1);
  // The echoed command (1) comes first, then the four records in order, then the closing line
  // (102).
  EXPECT_EQ(RowNumbers(), (std::vector<int32_t>{1, 155, 133, 324, 139, 102}));
  const TIdeMessage& error = Row(3);
  EXPECT_EQ(error.Line, 12);
  EXPECT_EQ(error.Column, 5);
  EXPECT_EQ(error.FileName, "P.vrsc");
  EXPECT_EQ(error.Text, "Unknown \"?fake_1\" ? \xE9");
  EXPECT_EQ(Controller.BuildErrorCount, 1);
  // Row indexes start at 0, and the command line takes the first row, so record 324 is at 3. The
  // build also leaves that row selected.
  EXPECT_EQ(Controller.FirstErrorIndex, 3);
  EXPECT_EQ(Messages.MessagesList()->currentItem(), Messages.MessagesList()->topLevelItem(3));
  EXPECT_TRUE(LastRow().Text.starts_with("Finished (with errors): "));
  EXPECT_EQ(LastRow().FileName, "P.vrprj");
  EXPECT_FALSE(Compiled);
  EXPECT_FALSE(Controller.Building);

  const std::vector<std::string> log = Lines(ReadAll(Folder + "P.log"));
  // One line per row and no header line in the file.
  ASSERT_EQ(log.size(), 6U);
  EXPECT_TRUE(log[0].starts_with("0\t1\tfakec -MSF -DBG -pP16F877A -Y -DL -O11111104 -fo8 -N\"" + Folder));
  // The log gives the line without the column. The "\r" is the CR that Lines leaves in place.
  EXPECT_EQ(log[3], "error: 12\t324\tUnknown \"?fake_1\" ? \xE9\tP.vrsc\r");
  EXPECT_TRUE(log[5].starts_with("error: 0\t102\tFinished (with errors): "));

  const std::vector<std::string> args = Lines(ReadAll(Folder + "args.txt"));
  ASSERT_GE(args.size(), 9U);
  EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 7),
            (std::vector<std::string>{"-MSF", "-DBG", "-pP16F877A", "-Y", "-DL", "-O11111104", "-fo8"}));
  EXPECT_EQ(args[7], "-N" + Folder + "P.vrprj");
  EXPECT_NE(std::find(args.begin(), args.end(), "-SP" + Folder), args.end());
  EXPECT_EQ(args.back(), "P.vrsc");
  // The controller sends CR LF to the compiler's input.
  EXPECT_EQ(ReadAll(Folder + "stdin.bin"), "\r\n");
}

TEST_F(BuildController, ClosingLineFollowsMessage139AndTheErrors) {
  OpenProject();
  struct TCase {
    const char* Name;
    std::string Output;
    int Result;
    int32_t Closing;
  };
  // Success needs both message 139 and no counted error. The second case has 139 but also 340,
  // which is in the error band, and its records follow each other without a line break. The last
  // two lack 139 and fail although no error was reported.
  const std::vector<TCase> cases{
      {"success",
       "133\\t0/0\\tP.vrsc\\tStarted\\377\\r\\n139\\t0/0\\t \\tAll files Compiled in 5 ms\\377\\r\\n", 0,
       103},
      {"139 after an error", "340\\t1/1\\tP.vrsc\\tbad\\377139\\t0/0\\t \\tAll files Compiled in 5 ms\\377",
       1, 102},
      {"never 139", "133\\t0/0\\tP.vrsc\\tStarted\\377\\r\\n", 1, 102},
      {"nothing at all", "", 1, 102},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FakeCompiler("printf '" + c.Output + "'");
    EXPECT_EQ(Controller.DoBuild(false, false, true, false), c.Result);
    EXPECT_EQ(LastRow().Number, c.Closing);
    // The first case leaves this true, so the following ones also prove that a failed build
    // reports false instead of reporting nothing.
    EXPECT_EQ(Compiled, c.Result == 0);
    EXPECT_EQ(LastRow().Text.starts_with("Finished successfully: "), c.Result == 0);
  }
}

TEST_F(BuildController, UnendedRecordShowsOnceAndLogsHoldTheirOwnBuild) {
  OpenProject();
  // The second record has no 0xFF and must still appear, once, when the output ends. Its number
  // 1040 is a hint, so the build still closes with 103.
  FakeCompiler("printf '139\\t0/0\\t \\tAll files Compiled\\377\\r\\n1040\\t1\\t\\tNo separator at the end'");
  Controller.DoBuild(false, false, true, false);
  EXPECT_EQ(RowNumbers(), (std::vector<int32_t>{1, 139, 1040, 103}));
  FakeCompiler("printf '139\\t0/0\\t \\tAll files Compiled\\377'");
  // The third argument is false here, and the rows of the first build stay above the new ones.
  EXPECT_EQ(Controller.DoBuild(false, false, false, false), 0);
  EXPECT_EQ(RowNumbers(), (std::vector<int32_t>{1, 139, 1040, 103, 1, 139, 103}));
  const std::vector<std::string> log = Lines(ReadAll(Folder + "P.log"));
  // Three lines for the second build's three rows: the log is written anew although the window
  // still shows both builds.
  ASSERT_EQ(log.size(), 3U);
  EXPECT_TRUE(log[0].starts_with("0\t1\tfakec "));
}

TEST_F(BuildController, CompilerThatCannotStartIsReportedAndLogged) {
  OpenProject();
  Controller.CompilerProgram = Folder + "no such compiler";
  EXPECT_EQ(Controller.DoBuild(false, false, true, false), 1);
  // The first 102 gives the reason, the second is the usual closing line, so a failed start ends
  // like any other failed build.
  EXPECT_EQ(RowNumbers(), (std::vector<int32_t>{1, 102, 102}));
  EXPECT_NE(Row(1).Text.find("cannot be started"), std::string::npos);
  EXPECT_TRUE(LastRow().Text.starts_with("Finished (with errors): "));
  EXPECT_FALSE(Compiled);
  EXPECT_NE(ReadAll(Folder + "P.log").find("cannot be started"), std::string::npos);
}

// A successful build lists its output files in the project (the ".asm" ones only while they are
// generated) and tells the project's node.
TEST_F(BuildController, SuccessListsTheOutputFiles) {
  OpenProject();
  int changes = 0;
  Project->OnChange = [&](TProject&, const std::string&) { ++changes; };
  // Message 139 arrives, but the error makes the build fail, so neither the list nor the project's
  // change callback may be touched.
  FakeCompiler("printf '324\\t1/1\\tP.vrsc\\tbad\\377139\\t0/0\\t \\tAll files Compiled\\377'");
  Controller.DoBuild(false, false, true, false);
  EXPECT_EQ(Project->Outputs.Count(), 0);
  EXPECT_EQ(changes, 0);
  FakeCompiler("printf '139\\t0/0\\t \\tAll files Compiled\\377'");
  // Built twice to show that the list doesn't grow with repeated builds, while the callback runs
  // once for each.
  for (int i = 0; i < 2; ++i) ASSERT_EQ(Controller.DoBuild(false, false, true, false), 0);
  std::vector<std::string> outputs;
  for (int i = 0; i < Project->Outputs.Count(); ++i) outputs.push_back(Project->Outputs[i]);
  EXPECT_EQ(outputs, (std::vector<std::string>{Folder + "P.hex", Folder + "P.asm", Folder + "P.lst",
                                               Folder + "P.log"}));
  EXPECT_EQ(changes, 2);
  // Listing the outputs must not mark the project as modified, or the next build would ask for a
  // save.
  EXPECT_FALSE(Project->Modified);

  Controller.OutputOptions = [] {
    TOutputOptions options;
    options.GenerateAsm = false;
    return options;
  };
  ASSERT_EQ(Controller.DoBuild(false, false, true, false), 0);
  // The entry of the earlier builds has to go, so the list is brought up to date and not merely
  // added to; the hex, list and log files remain.
  EXPECT_EQ(Project->Outputs.IndexOf(Folder + "P.asm"), -1);
  EXPECT_EQ(Project->Outputs.Count(), 3);
}

// A modified project is saved before the compiler reads it; one that stays modified is not built.
TEST_F(BuildController, AModifiedProjectIsSavedFirst) {
  OpenProject();
  FakeCompiler("printf '139\\t0/0\\t \\tAll files Compiled\\377'");
  std::vector<std::string> order;
  Controller.ApplyLibrarySelection = [&] {
    order.push_back("libraries");
    // The controller has to undo this flag: the first build below must reach the compiler without
    // calling SaveProject.
    Project->SetModified(true);  // a selection never counts as a change
  };
  Controller.SaveModifiedProjectFiles = [&] {
    order.push_back("files");
    return 0;
  };
  // While false, SaveProject leaves the project modified, which must end the build with result 1.
  bool saves = false;
  Controller.SaveProject = [&](TProject& project) {
    order.push_back("project");
    if (saves) project.SetModified(false);
    return saves;
  };
  EXPECT_EQ(Controller.DoBuild(false, false, true, false), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"libraries", "files"}));

  order.clear();
  Project->SetModified(true);
  EXPECT_EQ(Controller.DoBuild(false, false, true, false), 1);
  EXPECT_EQ(order, (std::vector<std::string>{"libraries", "files", "project"}));
  EXPECT_TRUE(Project->Modified);
  saves = true;
  // Left by the first build; removed so that its return proves the compiler ran again.
  fs::remove(Folder + "args.txt");
  EXPECT_EQ(Controller.DoBuild(false, false, true, false), 0);
  EXPECT_TRUE(fs::exists(Folder + "args.txt"));
}

TEST_F(BuildController, NothingIsBuiltWithoutProjectOrWhenSavingFails) {
  FakeCompiler("printf '139\\t0/0\\t \\tAll files Compiled\\377'");
  EXPECT_EQ(Controller.DoBuild(false, false, true, false), 1);
  OpenProject();
  // A result other than 0 stops the build.
  Controller.SaveModifiedProjectFiles = [] { return 1; };
  EXPECT_EQ(Controller.DoBuild(false, false, true, false), 1);
  // Both attempts end before the command line is echoed, so there isn't even a first row.
  EXPECT_EQ(Messages.RowCount(), 0);
  EXPECT_FALSE(fs::exists(Folder + "args.txt"));
}

TEST_F(BuildController, OldDebugFileGoesBeforeTheBuild) {
  OpenProject();
  std::ofstream(Folder + "P.dbg") << "old";
  // The script prints error 340 only if P.dbg still exists when it starts. The result is 1 in both
  // cases, so the error count is what tells them apart.
  FakeCompiler("test -e \"" + Folder + "P.dbg\" && printf '340\\t0\\tP.dbg\\tstill there\\377'");
  EXPECT_EQ(Controller.DoBuild(false, false, true, false), 1);  // no 139 either way
  EXPECT_EQ(Controller.BuildErrorCount, 0);
}

TEST_F(BuildController, UnwritableLogShowsTheSharedError) {
  OpenProject();
  // A directory in the log file's place makes writing fail whatever the user's permissions are.
  fs::create_directory(Folder + "P.log");
  FakeCompiler("printf '139\\t0/0\\t \\tAll files Compiled\\377'");
  testing::TRecordingDialogs dialogs;
  // The recorder has to be in place before the build, which reports the failure through the shared
  // dialogs.
  TDialogsScope scope(dialogs);
  Controller.DoBuild(false, false, true, false);
  ASSERT_EQ(dialogs.Calls().size(), 1U);
  EXPECT_EQ(dialogs.Calls()[0].Instruction, "File not saved.");
  EXPECT_EQ(dialogs.Calls()[0].Content, "\"" + Folder + "P.log\" could not be saved.");
  // 103 shows that a log that can't be written doesn't turn a successful build into a failed one.
  EXPECT_EQ(LastRow().Number, 103);  // the messages stay
}

TEST_F(BuildController, BuildActionsNeedAProjectAndNoBuildRunning) {
  Actions.UpdateAll();
  EXPECT_FALSE(Actions.Find("actBuild")->isEnabled());
  OpenProject();
  Actions.UpdateAll();
  for (const char* id : {"actBuild", "actRebuildAllSources", "actBuildProgram"})
    EXPECT_TRUE(Actions.Find(id)->isEnabled()) << id;
  bool simulator = true;
  // The hook takes the flag by reference, so changing the flag is enough; UpdateAll then makes the
  // actions ask again.
  Controller.SimulatorRunning = [&] { return simulator; };
  Actions.UpdateAll();
  EXPECT_FALSE(Actions.Find("actBuildProgram")->isEnabled());

  bool programmed = false;
  simulator = false;
  // Needed before the trigger below: QAction ignores trigger() while it is disabled.
  Actions.UpdateAll();
  Controller.RunProgrammer = [&] { programmed = true; };
  FakeCompiler("printf '324\\t1/1\\tP.vrsc\\tbad\\377139\\t0/0\\t \\tAll files Compiled\\377'");
  Actions.Find("actBuildProgram")->trigger();
  // The programmer must not run after a build with errors, even though message 139 came.
  EXPECT_FALSE(programmed);
  EXPECT_EQ(Controller.BuildErrorCount, 1);
  FakeCompiler("printf '139\\t0/0\\t \\tAll files Compiled\\377'");
  Actions.Find("actBuildProgram")->trigger();
  EXPECT_TRUE(programmed);
  Actions.Find("actRebuildAllSources")->trigger();
  const std::vector<std::string> args = Lines(ReadAll(Folder + "args.txt"));
  // This action asks for all sources, which adds "-RA".
  EXPECT_NE(std::find(args.begin(), args.end(), "-RA"), args.end());
}

TEST_F(BuildController, EveryBuildAddsThePackageFolders) {
  OpenProject();
  Controller.PackageUsesFolders = [] { return std::vector<std::string>{"/pkg/Lcd/"}; };
  FakeCompiler("printf '139\\t0/0\\t \\tAll files Compiled\\377'");
  // The first argument of DoBuild selects a library build, visible as "-L"; the package folder
  // must be passed either way.
  for (bool library : {false, true}) {
    EXPECT_EQ(Controller.DoBuild(library, false, true, false), 0);
    const std::vector<std::string> args = Lines(ReadAll(Folder + "args.txt"));
    EXPECT_EQ(std::find(args.begin(), args.end(), "-L") != args.end(), library);
    EXPECT_NE(std::find(args.begin(), args.end(), "-SP/pkg/Lcd/"), args.end());
  }
}

TEST_F(BuildController, DoubleClickOpensTheSourceOrTheSearchPaths) {
  OpenProject();
  FakeCompiler(
      "printf '324\\t3/7\\tP.vrsc\\tbad\\377324\\t1/1\\tGone.vrsc\\tx\\3771501\\t0\\t\\tSpecified search "
      "path does "
      "not exist: x\\377'");
  Controller.DoBuild(false, false, true, false);
  std::vector<std::string> opened;
  int searchPaths = 0;
  Controller.SelectInFile = [&](const std::string& f, int line, int column) {
    opened.push_back(f + ":" + std::to_string(line) + ":" + std::to_string(column));
  };
  Controller.EditSearchPaths = [&] { ++searchPaths; };
  // Starts at 1 because row 0 is the command line. GotoMessage runs the same action as a double
  // click.
  for (int row = 1; row <= 3; ++row) Messages.GotoMessage(row);
  // The message holds only "P.vrsc", and the hook gets the full path with line and column. The
  // file that doesn't exist opens nothing, and 1501 leads to the search paths.
  EXPECT_EQ(opened, std::vector<std::string>{Folder + "P.vrsc:3:7"});
  EXPECT_EQ(searchPaths, 1);
}

}  // namespace
}  // namespace vel::ide
