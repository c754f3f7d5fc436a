// The main window's projects: groups, closing with the save questions, opening, the project
// manager's caption, the project's files and the recent projects, over scratch projects with
// the device definitions beside the program.
#include "ide/shell/MainProjects.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"
#include "ide/build/BuildController.h"
#include "ide/build/BuildStatus.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/FocusWait.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/EditorStateFile.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectNode.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/search/FindInFiles.h"
#include "ide/search/FindResults.h"
#include "ide/search/tests/ModalScript.h"
#include "ide/shell/MainEditProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainMarks.h"
#include "ide/shell/MainSearch.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

namespace fs = std::filesystem;

// Opens, edits, saves and closes projects in a real main window over a scratch folder. The
// constructor links the device definitions and units into a program folder and starts the window
// there. Tests write project files with the helpers, act through Projects() or a menu command, and
// read back the project manager, the editors and the recorded dialogs. Answers are queued in
// Dialogs before the step that asks for them. NewWindow acts as a restart over the same program
// folder, so a new window reads what the last one stored.
class MainProjects : public ::testing::Test {
 protected:
  MainProjects() {
    // The folder has to exist before the links are made in it, and the links before the window
    // starts.
    fs::create_directories(ProgramFolder());
    for (const char* name : {"Defs", "Uses"})
      fs::create_symlink(std::string(VEL_BIN_DIR) + "/" + name, ProgramFolder() + name);
    NewWindow();
  }
  // Opened projects move the current folder into the scratch folder, which goes.
  ~MainProjects() override {
    Window.reset();
    fs::current_path(fs::temp_directory_path());
  }
  void NewWindow() {
    // Destroyed first on purpose: assigning alone would create the new window while the old one
    // still lives over the same settings.
    Window.reset();
    Window = CreateMainWindow(ProgramFolder());
    Window->show();
  }

  std::string ProgramFolder() const { return Folder.Path() + "prog/"; }
  // A project file with its sources (relative to its folder, written too) and more sections.
  std::string WriteProject(const std::string& name, const std::vector<std::string>& sources,
                           const std::string& extra = "") const {
    // "a/A.vrprj" gives "a/", while a bare "C.vrprj" gives just "/".
    const std::string folder = fs::path(name).parent_path().string() + "/";
    // Each source is a minimal unit named after its file: "A.vrsc" holds "unit A;" and "end.".
    for (const std::string& source : sources)
      Folder.Write(folder + source, "unit " + fs::path(source).stem().string() + ";\nend.\n");
    // The extra text is appended as it is, so it has to bring its own section header and leading
    // line break.
    return Folder.Write(name, vel::testing::ProjectFileText("P16F887", 8000000, sources) + extra);
  }
  std::string WriteGroup(const std::string& name, const std::vector<std::string>& projects, int index) const {
    // Entries count from 0: three projects give Count=3 with Project0 to Project2. The index
    // counts the same way and is written unchecked, and the paths stay relative as passed.
    std::string text = "[PROJECTS]\r\nCount=" + std::to_string(projects.size()) + "\r\n";
    for (std::size_t i = 0; i < projects.size(); ++i)
      text += "Project" + std::to_string(i) + "=" + projects[i] + "\r\n";
    text += "[ActiveProject]\r\nIndex=" + std::to_string(index) + "\r\n";
    return Folder.Write(name, text);
  }

  TMainProjects& Projects() const { return Window->Projects(); }
  TfrmProjectManager& Manager() const { return Projects().ProjectManager(); }
  // Gives an empty name when no project is active, which lets tests compare that case like any
  // other.
  std::string ActiveName() const {
    const TProject* active = Manager().ActiveProject();
    return active == nullptr ? "" : ExtractFileName(active->ProjectFileName);
  }
  std::string ManagerCaption() const { return FromQ(Projects().ProjectManagerDock()->windowTitle()); }
  // Names come in the manager's order, which the tests compare too.
  std::vector<std::string> OpenNames() const {
    std::vector<std::string> names;
    for (const auto& project : Manager().Projects())
      names.push_back(ExtractFileName(project->ProjectFileName));
    return names;
  }
  std::vector<std::string> EditorNames() const {
    std::vector<std::string> names;
    for (const TMainFiles::TEntry& entry : Window->Files().Editors())
      names.push_back(ExtractFileName(entry.Path));
    return names;
  }
  // One text per recorded call, "Kind Instruction". A call without an instruction keeps the space
  // at its end, as in "PromptOpenFiles ".
  std::vector<std::string> CallKinds() const {
    std::vector<std::string> kinds;
    for (const auto& call : Dialogs.Calls()) kinds.push_back(call.Kind + " " + call.Instruction);
    return kinds;
  }
  // Selects the first node of the tree with the caption.
  void Select(const std::string& caption) const {
    const auto items = Manager().Tree()->findItems(ToQ(caption), Qt::MatchExactly | Qt::MatchRecursive);
    // A failed assertion leaves only this helper; the test that called it goes on with the old
    // selection.
    ASSERT_FALSE(items.empty()) << caption;
    Manager().Tree()->setCurrentItem(items.front());
  }
  // The update handlers run first because they decide whether the action is enabled, and
  // triggering a disabled action does nothing.
  void Run(std::string_view action) const {
    Window->Actions().UpdateAll();
    QAction* a = Window->Actions().Find(action);
    ASSERT_TRUE(a->isEnabled()) << action;
    a->trigger();
  }

  // Declared first and so destroyed last, after everything that may still use files in it.
  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
};

// The index names an entry of the file: an entry whose project did not open activates none.
TEST_F(MainProjects, GroupActivatesTheProjectItsIndexNames) {
  // Index is the one written to the group file; Open, Active and Caption are what the manager has
  // to show afterwards.
  struct TCase {
    int Index;
    bool DeleteSecond;
    std::vector<std::string> Open;
    std::string Active, Caption;
  };
  // Index 1 of A, B, C is B, shown as [2/3]. With B deleted, index 1 activates nothing instead of
  // sliding on to C, and index 2 still means C, now the second of two: [2/2].
  const TCase cases[] = {
      {1, false, {"A.vrprj", "B.vrprj", "C.vrprj"}, "B.vrprj", "Project Manager [2/3] - B.vrprj"},
      {1, true, {"A.vrprj", "C.vrprj"}, "", "Project Manager"},
      {2, true, {"A.vrprj", "C.vrprj"}, "C.vrprj", "Project Manager [2/2] - C.vrprj"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Index);
    // All three are written again for each case, which brings back the B that an earlier case
    // deleted.
    WriteProject("a/A.vrprj", {"A.vrsc"});
    WriteProject("b/B.vrprj", {"B.vrsc"});
    WriteProject("C.vrprj", {"C.vrsc"});
    if (c.DeleteSecond) fs::remove(Folder.Path() + "b/B.vrprj");
    const std::string group = WriteGroup("G.vrgroup", {"a/A.vrprj", "b/B.vrprj", "C.vrprj"}, c.Index);
    // The recorder keeps the calls of earlier cases, so only the growth since here belongs to this
    // one.
    const std::size_t told = Dialogs.Calls().size();
    EXPECT_EQ(Projects().OpenProjectGroup(group), 0);
    // A missing project is named.
    ASSERT_EQ(Dialogs.Calls().size(), told + (c.DeleteSecond ? 1 : 0));
    if (c.DeleteSecond) {
      EXPECT_EQ(Dialogs.Calls().back().Content,
                "Project files of \"" + group + "\" are missing:\n" + Folder.Path() + "b/B.vrprj");
    }
    EXPECT_EQ(OpenNames(), c.Open);
    EXPECT_EQ(ActiveName(), c.Active);
    EXPECT_EQ(ManagerCaption(), c.Caption);
    EXPECT_EQ(Manager().GroupFileName, group);
    // The group itself, not its projects, heads the recent list.
    EXPECT_EQ(Projects().MRUProjects().Items().front(), group);
    // The opening state has to be over and the manager enabled again even when one of the projects
    // was missing.
    EXPECT_FALSE(Window->OpeningProjectGroup);
    EXPECT_TRUE(Manager().isEnabled());
  }
}

// A closed group of several projects is the last project, and the next start reopens it; a
// group of one leaves nothing to reopen.
TEST_F(MainProjects, ClosedGroupIsTheLastProject) {
  // LastProject is the value expected after the group was closed.
  struct TCase {
    std::vector<std::string> Projects;
    std::string LastProject;
  };
  // The path is relative to the program folder: from prog/ the group is "../g/G.vrgroup".
  const TCase cases[] = {
      {{"a/A.vrprj", "b/B.vrprj", "C.vrprj"}, "../g/G.vrgroup"},
      {{"a/A.vrprj"}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Projects.size());
    // Projects go below g/ as well, so that the group's relative entries resolve from the group
    // file's own folder.
    for (const std::string& project : c.Projects)
      WriteProject("g/" + project, {fs::path(project).stem().string() + ".vrsc"});
    const std::string group = WriteGroup("g/G.vrgroup", c.Projects, 0);
    ASSERT_EQ(Projects().OpenProjectGroup(group), 0);
    ASSERT_EQ(Manager().Projects().size(), c.Projects.size());
    EXPECT_EQ(Projects().CloseProjectGroup(), 0);
    EXPECT_TRUE(Manager().Projects().empty());
    EXPECT_EQ(Projects().LastProject, c.LastProject);
  }
  // Closing the window writes it; the next start opens the group again.
  ASSERT_EQ(Projects().OpenProjectGroup(WriteGroup("g/G.vrgroup", {"a/A.vrprj", "b/B.vrprj", "C.vrprj"}, 2)),
            0);
  // Closing the group sets LastProject, and only then does closing the window store it; the order
  // matters for the value read below.
  ASSERT_EQ(Projects().CloseProjectGroup(), 0);
  ASSERT_TRUE(Window->close());
  EXPECT_EQ(TIniFile(ProgramFolder() + "settings.ini").ReadString("frmMain", "Last Project", ""),
            "../g/G.vrgroup");
  NewWindow();
  // The restarted window restores the whole group, with index 2 making C the active project.
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"A.vrprj", "B.vrprj", "C.vrprj"}));
  EXPECT_EQ(ActiveName(), "C.vrprj");
  EXPECT_TRUE(Dialogs.Calls().empty());
}

// Cancel at the project's question keeps everything; cancel at a file's question gives 2; a
// save that fails after Yes keeps the project open.
TEST_F(MainProjects, ClosingAProjectFollowsItsQuestions) {
  // Answers are queued in order. Result is the code returned: 0 for closed, 1 when the project's
  // question or its save stopped the close, 2 when a file's question did. Questions also lists
  // error messages.
  struct TCase {
    const char* Name;
    bool ModifyProject, ModifyEditor, CloseEditors, RemoveFolder;
    std::vector<int> Answers;
    int Result;
    std::vector<std::string> Questions;
  };
  // In the first case project and editor are both changed, yet one question is expected: the
  // project is asked about first and Cancel ends the close there. In the third nothing is marked
  // as changed by the test, but closing the unit's editor is enough for the project to ask.
  const TCase cases[] = {
      {"cancel at the project", true, true, false, false, {mrCancel}, 1, {"AskSave Save Project"}},
      {"cancel at a file", false, true, false, false, {mrCancel}, 2, {"AskSaveToAll Save File"}},
      {"no open editor", false, false, true, false, {mrNo}, 0, {"AskSave Save Project"}},
      {"vanished folder",
       true,
       false,
       false,
       true,
       {mrYes},
       1,
       {"AskSave Save Project", "ShowError Error saving project"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = WriteProject("p/P.vrprj", {"P.vrsc"});
    ASSERT_EQ(Projects().OpenProject(file), 0);
    ASSERT_EQ(EditorNames(), std::vector<std::string>{"P.vrsc"});
    TProject& project = *Manager().ActiveProject();
    if (c.ModifyProject) project.SetModified(true);
    // Replacing the first line makes the editor modified, which leads to the file's question.
    if (c.ModifyEditor) Window->Files().GetActiveEditor()->SrcEditor()->ReplaceLineText(1, "unit Q;");
    if (c.CloseEditors) Window->Files().CloseEditor(Folder.Path() + "p/P.vrsc");
    // With the folder gone, the save that follows Yes cannot succeed.
    if (c.RemoveFolder) fs::remove_all(Folder.Path() + "p");
    int emptied = 0;
    // The three hooks share one counter, so 3 means that each list was emptied and 0 that none was
    // touched. They hold the local counter by reference and are therefore cleared before the pass
    // ends.
    Projects().Hooks.EmptyBookmarks = [&] { ++emptied; };
    Projects().Hooks.EmptyBreakpoints = [&] { ++emptied; };
    Projects().Hooks.FreeNavigationHistory = [&] { ++emptied; };
    for (int answer : c.Answers) Dialogs.Answer(answer);
    const std::size_t asked = Dialogs.Calls().size();

    EXPECT_EQ(Projects().CloseActiveProject(), c.Result);
    std::vector<std::string> questions = CallKinds();
    // Drops the calls that earlier cases recorded, leaving this close alone.
    questions.erase(questions.begin(), questions.begin() + static_cast<std::ptrdiff_t>(asked));
    EXPECT_EQ(questions, c.Questions);
    // The project may be gone exactly when the result is 0.
    EXPECT_EQ(Manager().Projects().empty(), c.Result == 0);
    EXPECT_EQ(emptied, c.Result == 0 ? 3 : 0);
    if (c.Result == 0) {
      EXPECT_EQ(Projects().LastProject, "../p/P.vrprj");
    }
    // Whatever stayed open goes without questions for the next case.
    Projects().Hooks = {};
    // Closing an editor shortens the list, so the front entry is taken anew each time.
    while (!Window->Files().Editors().empty())
      Window->Files().CloseEditor(Window->Files().Editors().front().Path);
    if (!Manager().Projects().empty()) Manager().CloseProject(Manager().ActiveProject(), false);
    fs::remove_all(Folder.Path() + "p");
  }
}

// The project manager's Delete key reaches the close while a build runs on the project.
TEST_F(MainProjects, NoProjectClosesWhileABuildRuns) {
  ASSERT_EQ(Projects().OpenProject(WriteProject("p/P.vrprj", {"P.vrsc"})), 0);
  // The flag is set by hand in place of a running build.
  Window->Building = true;
  // Both ways of closing are refused with 1, and silently: no dialog is recorded by the end.
  EXPECT_EQ(Projects().QueryCloseProject(Manager().ActiveProject(), true), 1);
  EXPECT_EQ(Projects().CloseProjectGroup(), 1);
  EXPECT_EQ(OpenNames(), std::vector<std::string>{"P.vrprj"});
  Window->Building = false;
  // Once the flag is off the same group closes, so the refusals left nothing behind that blocks
  // it.
  EXPECT_EQ(Projects().CloseProjectGroup(), 0);
  EXPECT_TRUE(Dialogs.Calls().empty());
}

// Yes to the group's question with the file choice cancelled keeps the group, which was to be
// saved; a name chosen saves it and closes.
TEST_F(MainProjects, GroupWhoseSaveWasCancelledStaysOpen) {
  ASSERT_EQ(Projects().OpenProject(WriteProject("a/A.vrprj", {"A.vrsc"})), 0);
  TOpenProjectFlags add;
  // Keeps A open beside B, which makes a group of two.
  add.CloseOthers = false;
  ASSERT_EQ(Projects().OpenProject(WriteProject("b/B.vrprj", {"B.vrsc"}), add), 0);
  // Marked by hand so that the close has a reason to ask.
  Manager().GroupModified = true;
  // Only the question gets an answer. No file name is queued, so the file choice that follows
  // counts as cancelled and the close returns 2.
  Dialogs.Answer(mrYes);
  EXPECT_EQ(Projects().CloseProjectGroup(), 2);
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"A.vrprj", "B.vrprj"}));
  EXPECT_TRUE(Manager().GroupModified);

  Dialogs.Answer(mrYes);
  // The name has no extension; the group is saved as AB.vrgroup.
  Dialogs.AnswerFile(Folder.Path() + "AB");
  EXPECT_EQ(Projects().CloseProjectGroup(), 0);
  EXPECT_TRUE(Manager().Projects().empty());
  EXPECT_TRUE(FileExists(Folder.Path() + "AB.vrgroup"));
  EXPECT_EQ(Projects().LastProject, "../AB.vrgroup");
  // Two rounds, each with the question and then the file choice: the cancelled one did not spare
  // the second its questions.
  EXPECT_EQ(CallKinds(), (std::vector<std::string>{"AskSave Save Project Group", "PromptSaveFile ",
                                                   "AskSave Save Project Group", "PromptSaveFile "}));
}

// A project whose designer file is missing is refused, named, and left as it is on disk.
TEST_F(MainProjects, ProjectWithAMissingDesignerFileIsRefused) {
  // The section names D.vistel, which is never written.
  const std::string file = WriteProject("d/D.vrprj", {"D.vrsc"}, "\n[Vistel]\nFile=D.vistel\n");
  // Kept to show that the refused open does not rewrite the project file.
  const std::string before = vel::testing::ReadFileText(file);
  EXPECT_EQ(Projects().OpenProject(file), 1);
  EXPECT_TRUE(Manager().Projects().empty());
  EXPECT_TRUE(Window->Files().Editors().empty());
  ASSERT_FALSE(Dialogs.Calls().empty());
  EXPECT_EQ(Dialogs.Calls().back().Instruction, "Cannot find .vistel file.");
  EXPECT_EQ(Dialogs.Calls().back().Content, "D.vistel associated with D.vrprj project cannot be found.");
  EXPECT_EQ(vel::testing::ReadFileText(file), before);
}

// An open project is only activated; a project without opened files opens the unit named after
// it, else its first source.
TEST_F(MainProjects, OpeningAProjectOpensItsFilesOnce) {
  // N.vrsc stands second in the list but bears the project's name, so it is the one opened. The
  // other project has no O.vrsc and falls back to First.vrsc.
  const std::string named = WriteProject("n/N.vrprj", {"First.vrsc", "N.vrsc"});
  const std::string other = WriteProject("o/O.vrprj", {"First.vrsc", "Second.vrsc"});
  ASSERT_EQ(Projects().OpenProject(named), 0);
  EXPECT_EQ(EditorNames(), std::vector<std::string>{"N.vrsc"});
  TOpenProjectFlags add;
  add.CloseOthers = false;
  ASSERT_EQ(Projects().OpenProject(other, add), 0);
  EXPECT_EQ(EditorNames(), (std::vector<std::string>{"N.vrsc", "First.vrsc"}));
  EXPECT_EQ(ActiveName(), "O.vrprj");
  EXPECT_EQ(ManagerCaption(), "Project Manager [2/2] - O.vrprj");

  // The flags are the default ones here, yet the other project stays open: for a project already
  // open only the active one changes, so the caption goes from [2/2] to [1/2] and no editor is
  // added.
  ASSERT_EQ(Projects().OpenProject(named), 0);
  EXPECT_EQ(ActiveName(), "N.vrprj");
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"N.vrprj", "O.vrprj"}));
  EXPECT_EQ(EditorNames(), (std::vector<std::string>{"N.vrsc", "First.vrsc"}));
  EXPECT_EQ(ManagerCaption(), "Project Manager [1/2] - N.vrprj");
  // The window title ends with the active project's full path.
  EXPECT_TRUE(EndsText("-" + named, FromQ(Window->windowTitle())));
  EXPECT_TRUE(Dialogs.Calls().empty());
}

// Every file picked joins the sources, but only those that are text get an editor.
TEST_F(MainProjects, AddExistingFileOpensTheTextFilesOfTheActiveProject) {
  const std::string file = WriteProject("p/P.vrprj", {"P.vrsc"});
  ASSERT_EQ(Projects().OpenProject(file), 0);
  const std::string a = Folder.Write("add/A.vrsc", "unit A;\nend.\n");
  const std::string b = Folder.Write("add/B.vrsc", "unit B;\nend.\n");
  // The byte 0x80 after 200 plain characters makes this one binary despite its .vrsc extension.
  const std::string binary = Folder.Write("add/C.vrsc", std::string(200, 'x') + "\x80" + "rest");
  // On this node the command is enabled but opens no file dialog.
  Select("Output Files");
  Run("actAddToProject");
  EXPECT_TRUE(Dialogs.FileDialogs().empty());

  Select("Sources");
  Dialogs.AnswerFiles(TFileDialogResult{{a, b, binary}, 1});
  Run("actAddToProject");
  ASSERT_EQ(Dialogs.FileDialogs().size(), 1U);
  EXPECT_EQ(Dialogs.FileDialogs()[0].FilterIndex, 1);
  const TProject& project = *Manager().ActiveProject();
  // The project's own P.vrsc and the three picked files.
  EXPECT_EQ(project.Sources.Count(), 4);
  for (const std::string& added : {a, b, binary}) EXPECT_GE(project.Sources.IndexOf(added), 0) << added;
  // C.vrsc is missing here although it was added above.
  EXPECT_EQ(EditorNames(), (std::vector<std::string>{"P.vrsc", "A.vrsc", "B.vrsc"}));
}

// A header added through the project manager is listed under its own group, and the project
// file keeps it: saved, closed and opened again, it is there.
TEST_F(MainProjects, AddedHeaderSurvivesSaveAndReopen) {
  const std::string file = WriteProject("p/P.vrprj", {"P.vrsc"});
  const std::string header = Folder.Write("p/uart.h", "#define BAUD 9600\n");
  ASSERT_EQ(Projects().OpenProject(file), 0);
  // The header is added from the Sources node on purpose: its group must follow from the file, not
  // from the selection.
  Select("Sources");
  Dialogs.AnswerFiles(TFileDialogResult{{header}, 1});
  Run("actAddToProject");
  // Returns an empty name unless exactly one node with a parent shows the header, so a header
  // listed twice fails too.
  const auto groupOfHeader = [this] {
    const auto items = Manager().Tree()->findItems("uart.h", Qt::MatchExactly | Qt::MatchRecursive);
    return items.size() == 1 && items.front()->parent() != nullptr ? FromQ(items.front()->parent()->text(0))
                                                                   : std::string();
  };
  EXPECT_EQ(groupOfHeader(), "Header Files");
  // Saved before the close, which therefore has nothing to ask about.
  Run("actSaveProject");
  Run("actCloseProject");
  ASSERT_TRUE(Manager().Projects().empty());
  ASSERT_EQ(Projects().OpenProject(file), 0);
  // The tree is built afresh from the project file here, so this covers what was stored and not
  // just what was shown.
  EXPECT_EQ(groupOfHeader(), "Header Files");
  ASSERT_EQ(Manager().ActiveProject()->Headers.Count(), 1);
  EXPECT_TRUE(SameFileName(Manager().ActiveProject()->Headers[0], header));
  // The file dialog was the only question.
  EXPECT_EQ(CallKinds(), std::vector<std::string>{"PromptOpenFiles "});
}

// No leaves the file in the project; Yes takes it out of the project and the tree, while the file
// on disk stays.
TEST_F(MainProjects, RemovingAHeaderAsksWithYesAndNo) {
  // A header that the tree shows stands among the other files.
  const std::string file = WriteProject("p/P.vrprj", {"P.vrsc"}, "\n[OTHER_FILES]\nCount=1\nFile0=uart.h\n");
  const std::string header = Folder.Write("p/uart.h", "");
  ASSERT_EQ(Projects().OpenProject(file), 0);
  Select("uart.h");
  Dialogs.Answer(mrNo);
  Run("actRemoveFromProject");
  // Selecting it again also checks that No left the node in place, since Select fails without it.
  Select("uart.h");
  Dialogs.Answer(mrYes);
  Run("actRemoveFromProject");
  ASSERT_EQ(Dialogs.Calls().size(), 2U);
  // Both rounds must ask with the same words and the full path.
  for (const auto& call : Dialogs.Calls()) {
    EXPECT_EQ(call.Kind, "AskYesNo");
    EXPECT_EQ(call.Instruction, "Remove file from project?");
    EXPECT_EQ(call.Content, "Do you want to remove the file \"" + header + "\" from project?");
    EXPECT_EQ(call.Details, "You are about to remove selected file from a project.");
  }
  EXPECT_EQ(Manager().ActiveProject()->OtherFiles.Count(), 0);
  EXPECT_TRUE(Manager().Tree()->findItems("uart.h", Qt::MatchExactly | Qt::MatchRecursive).empty());
  EXPECT_TRUE(FileExists(header));
}

// F2 edits the node in place; the file, the project and the open editor take the new name.
TEST_F(MainProjects, RenameFileRenamesTheOpenEditor) {
  ASSERT_EQ(Projects().OpenProject(WriteProject("p/P.vrprj", {"P.vrsc"})), 0);
  Select("P.vrsc");
  Run("actRenameFileInProject");
  // The tree has this line edit as a child while the node is being edited.
  auto* edit = Manager().Tree()->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  // Typed without an extension; the file keeps its .vrsc.
  edit->setText("Renamed");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(edit, &enter);
  QCoreApplication::processEvents();  // the edit commits after the key press
  const std::string renamed = Folder.Path() + "p/Renamed.vrsc";
  EXPECT_TRUE(FileExists(renamed));
  EXPECT_FALSE(FileExists(Folder.Path() + "p/P.vrsc"));
  EXPECT_GE(Manager().ActiveProject()->Sources.IndexOf(renamed), 0);
  EXPECT_EQ(EditorNames(), std::vector<std::string>{"Renamed.vrsc"});
  // The editor is looked up under the new path, and its own names must have changed along with the
  // list's.
  TfrmEditor* editor = Window->Files().FindEditor(renamed);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->FileName, renamed);
  EXPECT_EQ(editor->ShortName, "Renamed.vrsc");
  EXPECT_TRUE(Dialogs.Calls().empty());
}

// The device's unit and its generated definition, found through the project's folders.
TEST_F(MainProjects, DeviceFilesOpenFromTheDefinitions) {
  ASSERT_EQ(Projects().OpenProject(WriteProject("p/P.vrprj", {"P.vrsc"})), 0);
  // Device P16F887 is the one WriteProject puts into the project, hence the names of the two files
  // opened.
  Run("actOpenDefFile");
  Run("actOpenVMLKFile");
  EXPECT_EQ(EditorNames(), (std::vector<std::string>{"P.vrsc", "P16F887.vrsc", "P16F887.vdev"}));
  EXPECT_TRUE(Dialogs.Calls().empty());
}

// The settings panel follows the active project unless the user keeps a debug session; a
// device that the panel does not list is reported.
TEST_F(MainProjects, SettingsFollowTheActiveProject) {
  ASSERT_EQ(Projects().OpenProject(WriteProject("a/A.vrprj", {"A.vrsc"})), 0);
  TOpenProjectFlags add;
  add.CloseOthers = false;
  // A different device from A's, so the panel shows which project it follows.
  const std::string other = Folder.Write("b/B.vrprj", vel::testing::ProjectFileText("P18F4520", 8000000, {}));
  ASSERT_EQ(Projects().OpenProject(other, add), 0);
  EXPECT_EQ(Projects().Settings().Device(), "P18F4520");

  // Flag and hook together play the debugger: the hook ends the session when the answer is Yes.
  Window->DebugSessionActive = true;
  Projects().Hooks.StopDebugger = [this] { Window->DebugSessionActive = false; };
  Dialogs.Answer(mrNo);
  // A becomes active, but with the session kept the panel stays on B's device.
  Manager().SetActiveProject(Manager().Projects()[0].get());
  EXPECT_EQ(Projects().Settings().Device(), "P18F4520");
  Dialogs.Answer(mrYes);
  // Three switches give only two questions in all, and with the session stopped the panel ends on
  // A's device.
  Manager().SetActiveProject(Manager().Projects()[1].get());
  Manager().SetActiveProject(Manager().Projects()[0].get());
  EXPECT_EQ(Projects().Settings().Device(), "P16F887");
  ASSERT_EQ(Dialogs.Calls().size(), 2U);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Stop debugger?");
  EXPECT_FALSE(Window->DebugSessionActive);

  const std::string unknown =
      Folder.Write("c/C.vrprj", vel::testing::ProjectFileText("P99X999", 8000000, {}));
  // The unknown device is reported, yet the project still opens with 0.
  ASSERT_EQ(Projects().OpenProject(unknown, add), 0);
  ASSERT_EQ(Dialogs.Calls().size(), 3U);
  EXPECT_EQ(Dialogs.Calls()[2].Instruction, "File not accessible");
  EXPECT_EQ(Dialogs.Calls()[2].Content, "Failed to load device definition");
  EXPECT_EQ(Dialogs.Calls()[2].Details, "Error occured in attempt to read device definition for \"P99X999\"");
}

// A key typed into a line edit the way the keyboard delivers it.
void TypeKeys(QWidget* target, const std::string& keys) {
  for (const char key : keys) {
    // For digits and the full stop the Qt key code equals the character, so a cast will do. A
    // lower-case letter would not fit, as Qt numbers letter keys by their capitals.
    const int code = key == ',' ? int(Qt::Key_Comma) : key == '\r' ? int(Qt::Key_Return) : int(key);
    // Return carries no text, so it confirms without being inserted.
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, key == '\r' ? QString() : QString(QChar(key)));
    // Delivered at once and straight to the widget, with no need for keyboard focus.
    QCoreApplication::sendEvent(target, &press);
  }
}

// The device box lists the devices of the last builds above the separator, then the definitions
// beside the program, then those of the packages; the panel's values go into the project.
TEST_F(MainProjects, DevicePanelFollowsBuildsAndTheUser) {
  // The first entry is empty and has to be passed over. The second names the package file, whose
  // folder is the same name without .vpkg.
  Folder.Write("prog/Packages/packages.ini",
               "[PackageCount]\r\nvalue=2\r\n[Packages]\r\nPackage1=\r\nPackage2=Tiny Pack.vpkg\r\n");
  const std::string packageDefs = ProgramFolder() + "Packages/Tiny Pack/Defs/";
  fs::create_directories(packageDefs);
  // A real definition under a new file name makes a device that only the package offers.
  fs::copy_file(std::string(VEL_BIN_DIR) + "/Defs/P16F887.vdev", packageDefs + "P99TINY.vdev");
  Folder.Write("prog/Packages/Tiny Pack/Defs/P1..X.vdev", "");  // no device name: not listed
  // The fixture's window started before these files existed, so a new one is needed to list them.
  NewWindow();
  const std::string file = Folder.Write("p/P.vrprj", vel::testing::ProjectFileText("P16F877A", 8000000, {}));
  ASSERT_EQ(Projects().OpenProject(file), 0);
  TProject& project = *Manager().ActiveProject();
  TfrmProjectSettings& panel = Projects().Settings();
  QComboBox& box = *panel.cbDeviceName;
  // No such program exists, so a build leaves its command line in the log without compiling.
  Window->Build().CompilerProgram = Folder.Path() + "no-compiler";
  // The compiler's command line names the device after -p.
  const auto lastCommandLine = [this, &project] {
    // Searched from the newest line back; an empty text means that no line names the current
    // device.
    const std::vector<std::string>& log = Window->BuildStatus().LogLines();
    // The spaces on both sides keep a name from matching inside a longer one, such as P16F877 in
    // P16F877A.
    const auto line = std::find_if(log.rbegin(), log.rend(), [&project](const std::string& l) {
      return l.find(" -p" + project.DeviceName + " ") != std::string::npos;
    });
    return line == log.rend() ? std::string() : *line;
  };
  // One build for P16F877A, then one for P18F4520: the later device has to stand first in the box.
  Window->Build().DoBuild(false, false, true, false);
  box.setCurrentIndex(box.findText("P18F4520"));
  EXPECT_EQ(project.DeviceName, "P18F4520");
  Window->Build().DoBuild(false, false, true, false);
  ASSERT_NE(lastCommandLine(), "");
  EXPECT_EQ(lastCommandLine().find("-UICD"), std::string::npos) << lastCommandLine();

  std::vector<std::string> entries;
  for (int i = 0; i < box.count(); ++i) entries.push_back(FromQ(box.itemText(i)));
  // Guards the iterator arithmetic below, which needs three leading entries and one at the end.
  ASSERT_GT(entries.size(), 5U);
  EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 3),
            (std::vector<std::string>{"P18F4520", "P16F877A", "------------"}));
  // The last entry is left out because the package's devices follow the program's own instead of
  // being sorted in among them.
  EXPECT_TRUE(std::is_sorted(entries.begin() + 3, entries.end() - 1));
  EXPECT_NE(std::find(entries.begin() + 3, entries.end(), "P16F887"), entries.end());
  EXPECT_EQ(entries.back(), "P99TINY");

  box.setCurrentIndex(2);  // the separator snaps back
  EXPECT_EQ(panel.DeviceText(), "P18F4520");
  box.setEditText("P16F9");  // no device: Enter puts the project's back
  TypeKeys(box.lineEdit(), "\r");
  EXPECT_EQ(panel.DeviceText(), "P18F4520");
  box.setEditText("P16XYZ");
  // Replaces running the dialog, so the command goes on at once as if it had been cancelled.
  Window->EditProject().ExecDialog = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
  // Enter was not pressed after the typing, so it is the command that finds the unknown name and
  // restores the old one.
  Run("actEditProject");
  ASSERT_EQ(Dialogs.Calls().size(), 1U);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Bad device name.");
  EXPECT_EQ(Dialogs.Calls()[0].Content, "Previous device name P18F4520 will be restored.");
  EXPECT_EQ(Dialogs.Calls()[0].Details, "Device name P16XYZ not recognized.");
  EXPECT_EQ(panel.DeviceText(), "P18F4520");

  // Keys are typed one by one, Shown is the box's text afterwards, and Hz is the project's clock.
  // Messages is the running total of dialogs, which starts at 1 with the bad device name above.
  struct TClockCase {
    const char* Keys;
    const char* Shown;
    int32_t Hz;
    std::size_t Messages;
  };
  // Each key stores what the box reads; 1000 MHz is refused and the clock of "100" kept.
  const TClockCase clocks[] = {
      {"12,,5", "12.5", 12500000, 1}, {"1000", "100.000000", 100000000, 2}, {"0.000015", "0.000015", 15, 2}};
  // The box is in MHz. In "12,,5" the first comma becomes the decimal point and the second is
  // dropped, giving 12.5 and 12500000 Hz; "0.000015" is 15 Hz. The total stays at 2 in the last
  // case because nothing more is refused.
  for (const TClockCase& c : clocks) {
    SCOPED_TRACE(c.Keys);
    panel.advEdOscillator->clear();
    TypeKeys(panel.advEdOscillator, c.Keys);
    EXPECT_EQ(FromQ(panel.advEdOscillator->text()), c.Shown);
    EXPECT_EQ(project.Clock, c.Hz);
    EXPECT_EQ(Dialogs.Calls().size(), c.Messages);
  }
  EXPECT_EQ(Dialogs.Calls()[1].Instruction, "Invalid clock frequency.");

  // Cleared so that the check below proves the click itself marks the project as changed.
  project.SetModified(false);
  panel.HTMLrgBuildType->button(1)->click();
  // Choosing build type 1 moves the debugger choice to 1 as well.
  EXPECT_EQ(panel.HTMLrgDebugger->checkedId(), 1);
  EXPECT_EQ(project.BuildType, 1);
  EXPECT_TRUE(project.Modified);
  // The same kind of build as before, so the switch that now appears comes from the build type.
  Window->Build().DoBuild(false, false, true, false);
  EXPECT_NE(lastCommandLine().find("-UICD"), std::string::npos) << lastCommandLine();

  box.setCurrentIndex(box.findText("P99TINY"));
  EXPECT_EQ(project.DeviceName, "P99TINY");
  // Choosing a package's device also adds the package's definition folder to the search paths.
  EXPECT_GE(project.SearchPaths.IndexOf(packageDefs), 0);
  EXPECT_TRUE(project.McuInfo()->GetIcdBuild());  // the build type stays

  // The first file of the EEPROM list becomes the project's EEPROM file at a device change.
  std::vector<std::pair<std::string, bool>> eepromEditor;
  // Records each call, so the final comparison also catches a call too many.
  Projects().Hooks.SetEepromEditorFile = [&](const std::string& f, bool load) {
    eepromEditor.emplace_back(f, load);
  };
  const std::string eeprom = Folder.Write("p/Data.ihex", ":00000001FF\n");
  project.EepromFiles.Add(eeprom);
  // The device change takes the first file of the list as the EEPROM file and switches its use on.
  box.setCurrentIndex(box.findText("P16F887"));
  EXPECT_EQ(project.EepromFileName, eeprom);
  EXPECT_TRUE(project.UseEeprom);
  box.setCurrentIndex(box.findText("P16F877A"));  // the same file: the editor is left alone
  project.EepromFiles.Clear();
  // With the list emptied, the next device change clears the file and switches its use off.
  box.setCurrentIndex(box.findText("P18F4520"));
  EXPECT_EQ(project.EepromFileName, "");
  EXPECT_FALSE(project.UseEeprom);
  // Three device changes but two calls: the middle one kept the same file.
  EXPECT_EQ(eepromEditor, (std::vector<std::pair<std::string, bool>>{{eeprom, true}, {"", false}}));
}

// Shift+Ctrl+S saves the changed project with the changed files, and a project changed alone:
// closing it afterwards asks nothing, and the project opens again as it was saved.
TEST_F(MainProjects, SaveAllSavesTheChangedProject) {
  const std::string file = WriteProject("p/P.vrprj", {"P.vrsc"});
  const std::string unit = Folder.Path() + "p/P.vrsc";
  ASSERT_EQ(Projects().OpenProject(file), 0);
  TfrmProjectSettings& panel = Projects().Settings();
  // One round of change, save all, close and reopen. With typeInEditor false the project is the
  // only thing changed, which covers a save with no modified file.
  const auto changeAndSaveAll = [&](const char* clock, bool typeInEditor) {
    // The previous round closed the project and opened it again, so the unit is made the active
    // editor anew.
    Window->Files().OpenFile(unit);
    Window->activateWindow();
    TEditorControl& control = *Window->Files().GetActiveEditor()->SrcEditor();
    // The shortcut below reaches its action only in the active window.
    ASSERT_TRUE(testing::WaitForFocus(control));
    panel.advEdOscillator->clear();
    TypeKeys(panel.advEdOscillator, clock);
    ASSERT_TRUE(Manager().ActiveProject()->Modified);
    // Focus is put on the editor, where the typed key and the shortcut are sent.
    control.setFocus();
    if (typeInEditor) QTest::keyClick(&control, Qt::Key_X);
    QTest::keyClick(&control, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // Checked before the close, so a flag cleared by closing could not hide a save that did not
    // happen.
    EXPECT_FALSE(Manager().ActiveProject()->Modified);
    EXPECT_FALSE(Window->Files().GetActiveEditor()->IsModified());
    Run("actCloseProject");
    EXPECT_TRUE(Manager().Projects().empty());
    EXPECT_EQ(CallKinds(), std::vector<std::string>{});
    ASSERT_EQ(Projects().OpenProject(file), 0);
  };
  changeAndSaveAll("20", true);
  // The box reads MHz, so "20" is 20000000 Hz after the reopen.
  EXPECT_EQ(Manager().ActiveProject()->Clock, 20000000);
  std::string saved;
  ASSERT_TRUE(ReadFileBytes(unit, saved));
  // The key landed at the start of the first line, turning "unit" into "xunit"; read from disk, it
  // shows that the file was saved.
  EXPECT_EQ(saved.substr(0, 5), "xunit");
  changeAndSaveAll("4", false);
  EXPECT_EQ(Manager().ActiveProject()->Clock, 4000000);
}

// Find In Files offers the folder of every project opened, the last one first.
TEST_F(MainProjects, FindInFilesOffersTheProjectFolder) {
  const std::string first = WriteProject("a/A.vrprj", {"A.vrsc"});
  const std::string second = WriteProject("b/B.vrprj", {"B.vrsc"});
  ASSERT_EQ(Projects().OpenProject(first), 0);
  ASSERT_EQ(Projects().OpenProject(second), 0);
  std::vector<std::string> offered;
  // Set up before the key press: the dialog is modal, so the click returns only after the script
  // has closed it.
  testing::TModalScript script;
  script.Then([&](QDialog& dialog) {
    // A cast to a reference throws if some other dialog came up.
    auto& find = dynamic_cast<TfrmFindInFiles&>(dialog);
    for (int i = 0; i < find.ComboBoxPath->count(); ++i) offered.push_back(FromQ(find.ComboBoxPath->itemText(i)));
    // Both units contain this word, so a search that also covered a/ would find more than one.
    find.ComboBoxTextToFind->setEditText("unit");
    // Makes the search use the path box, which is left on its first entry.
    find.WhereButtons[TfrmFindInFiles::wsDirectories]->setChecked(true);
    find.ComboBoxMask->setEditText("*.vrsc");
    find.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  Window->activateWindow();
  // The shortcut works only in the active window, and activation arrives some time after the
  // request.
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == Window.get(), vel::testing::StateWaitMs);
  QTest::keyClick(Window.get(), Qt::Key_F3, Qt::AltModifier);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(offered, (std::vector<std::string>{Folder.Path() + "b/", Folder.Path() + "a/"}));
  // The search ran in the folder offered first.
  ASSERT_EQ(Window->Search().FindResults().Count(), 1);
  // Column 2 holds the full path of the file, here the one in the project opened last.
  EXPECT_EQ(FromQ(Window->Search().FindResults().SearchResults()->topLevelItem(0)->text(2)),
            Folder.Path() + "b/B.vrsc");
}

// An entry whose file is gone gets no item; the numbers keep their places.
TEST_F(MainProjects, RecentProjectsSkipMissingFiles) {
  const std::string a = WriteProject("a/A.vrprj", {"A.vrsc"});
  const std::string b = WriteProject("b/B.vrprj", {"B.vrsc"});
  const std::string c = WriteProject("c/C.vrprj", {"C.vrsc"});
  // Removed before it is added to the list, so the entry exists but its file does not.
  fs::remove(b);
  // Each Add puts its file in front, so adding c, b, a leaves a at 0, b at 1 and c at 2.
  for (const std::string& file : {c, b, a}) Projects().MRUProjects().Add(file);
  for (QMenu* menu : {Projects().RecentProjectsMenu(), Projects().RecentProjectsDropDown()}) {
    std::vector<std::string> captions;
    for (QAction* item : menu->actions()) captions.push_back(FromQ(item->text()));
    // The missing b keeps number 1 for itself: a shows 0 and c shows 2.
    EXPECT_EQ(captions, (std::vector<std::string>{"&0. " + a, "&2. " + c}));
  }
  ASSERT_EQ(Projects().RecentProjects().size(), 2U);
  EXPECT_EQ(Projects().RecentProjects()[1].FileName, "C.vrprj");

  // The second item bears number 2. Taking its position for the entry's number would reach the
  // missing b instead of c.
  Projects().RecentProjectsMenu()->actions()[1]->trigger();
  EXPECT_EQ(ActiveName(), "C.vrprj");
  // Opening moves the project to the front of the list.
  EXPECT_EQ(Projects().MRUProjects().Items().front(), c);
}

// The build type and the debugger agree: a project saved as ICD Debug opens with the in-circuit
// debugger chosen in the Run menu, and a choice of either follows in the other.
TEST_F(MainProjects, BuildTypeAndDebuggerFollowEachOther) {
  // The build type is stored as 1, so the checks before the first trigger show what opening alone
  // does.
  const std::string file = WriteProject("p/P.vrprj", {"P.vrsc"}, "\r\n[BUILD_TYPE]\r\nValue=1\r\n");
  ASSERT_EQ(Projects().OpenProject(file), 0);
  QAction& pindrel = *Window->Actions().Find("actPindrel");
  QAction& simulator = *Window->Actions().Find("actSimulator");
  TfrmProjectSettings& settings = Projects().Settings();
  TProject& project = *Manager().ActiveProject();
  EXPECT_TRUE(pindrel.isChecked());
  EXPECT_FALSE(simulator.isChecked());
  EXPECT_EQ(settings.HTMLrgDebugger->checkedId(), 1);

  // Triggering the simulator sets build type 0 and the in-circuit debugger sets 1, in the project
  // and in the panel alike.
  simulator.trigger();
  EXPECT_EQ(project.BuildType, 0);
  EXPECT_EQ(settings.HTMLrgBuildType->checkedId(), 0);
  pindrel.trigger();
  EXPECT_EQ(project.BuildType, 1);
  EXPECT_EQ(settings.HTMLrgBuildType->checkedId(), 1);
  // Now the other way round: the panel's build type moves the checked command in the Run menu.
  settings.HTMLrgBuildType->button(0)->click();
  EXPECT_TRUE(simulator.isChecked());
  EXPECT_FALSE(pindrel.isChecked());
  // The panel's debugger choice has to reach all three places: the menu, the project and the build
  // type.
  settings.HTMLrgDebugger->button(1)->click();
  EXPECT_TRUE(pindrel.isChecked());
  EXPECT_EQ(project.BuildType, 1);
  EXPECT_EQ(settings.HTMLrgBuildType->checkedId(), 1);
}

// A dictionary and an editor's state file that are links leading out of their folders are not
// written through: a message names each, and the files they lead to stay byte for byte.
// What a killed save left beside the project's files goes when the project is opened, once
// the process that made it is gone; the temporary files of a living process stay.
TEST_F(MainProjects, StaleTemporaryFilesGoAtOpen) {
  const std::string file = WriteProject("p/P.vrprj", {"P.vrsc"});
  // A temporary name is the file's name, ".~", a process id, a dot and a number. This one carries
  // the test's own id, so its process is alive.
  const std::string alive = Folder.Write("p/P.vrsc.~" + std::to_string(getpid()) + ".3", "saving");
  // These ids lie above the highest that Linux gives out, so no such process can be running. The
  // first file belongs to no source of the project and still has to go.
  const std::vector<std::string> stale{Folder.Write("p/Demo.vistel.~999999999.5", "half"),
                                       Folder.Write("p/P.vrsc.~999999999.1", "half"),
                                       Folder.Write("p/P.vrprj.~999999998.0", "half")};
  // Resembles a temporary name but ends in "txt" instead of a number, so it counts as the user's
  // file and stays.
  const std::string kept = Folder.Write("p/notes.~999999999.txt", "mine");
  // Queued for the open dialog that the shortcut brings up.
  Dialogs.AnswerFile(file);
  Window->activateWindow();
  // The window has to be on screen before it is sent the shortcut.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  QTest::keyClick(Window.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(OpenNames(), std::vector<std::string>{"P.vrprj"});
  for (const std::string& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::exists(alive));
  EXPECT_TRUE(fs::exists(kept));
}

// Opens and closes a project whose dictionary and whose unit's state file are links to files
// elsewhere, then compares the targets and the links with what they were.
TEST_F(MainProjects, LinksOutOfTheProjectAreNotWrittenThrough) {
  const std::string file = WriteProject("p/P.vrprj", {"P.vrsc"});
  const std::string words = Folder.Write("outside/words.txt", "theirs\r\n");
  const std::string state = Folder.Write("outside/state.ini", "[Position]\r\nLine=1\r\nColumn=9\r\n");
  // The dictionary lies beside the project file and has its name, with the extension .dct.
  fs::create_symlink(words, Folder.Path() + "p/P.dct");
  const std::string stateFolder = Folder.Path() + "state/";
  // Set before the project opens, so that the window meets the link prepared below.
  Window->Marks().EditorStateFolder = stateFolder;
  fs::create_directories(stateFolder);
  // The name comes from the function itself, so the link stands exactly where the state of this
  // unit belongs.
  const std::string stateLink = EditorStateFileName(stateFolder, Folder.Path() + "p/P.vrsc");
  fs::create_symlink(state, stateLink);

  Dialogs.AnswerFile(file);
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get(), vel::testing::StateWaitMs));
  QTest::keyClick(Window.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(OpenNames(), std::vector<std::string>{"P.vrprj"}) << ::testing::PrintToString(CallKinds());
  Run("actCloseProject");
  EXPECT_TRUE(Manager().Projects().empty()) << ::testing::PrintToString(CallKinds());

  // The open dialog is among the recorded calls too, so the errors are picked out.
  std::vector<std::string> errors;
  for (const auto& call : Dialogs.Calls())
    if (call.Kind == "ShowError") errors.push_back(call.Instruction + ": " + call.Content);
  // One message per link, the dictionary's first; neither keeps the project from opening or
  // closing.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Cannot save file: File \"" + Folder.Path() +
                            "p/P.dct\" could not be written: a link leading "
                            "outside its folder.",
                        "Cannot save editor state: File \"" + stateLink + "\" could not be written.",
                    }));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(words, bytes));
  EXPECT_EQ(bytes, "theirs\r\n");
  ASSERT_TRUE(ReadFileBytes(state, bytes));
  EXPECT_EQ(bytes, "[Position]\r\nLine=1\r\nColumn=9\r\n");
  // Checked as well because a save that replaced the link by a new file would also leave the
  // target's bytes alone.
  EXPECT_TRUE(fs::is_symlink(Folder.Path() + "p/P.dct"));
  EXPECT_TRUE(fs::is_symlink(stateLink));
}

}  // namespace
}  // namespace vel::ide
