// The analysis tick of an editor: what it feeds the code explorer and the project, how it waits
// for a busy main window, and the caret offer of an active comment.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/ActiveCommentNames.h"
#include "ide/editor/AnalysisProject.h"
#include "ide/editor/CodeExplorer.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// A project that records what the analysis asks of it.
class TRecordingProject final : public IAnalysisProject {
 public:
  const TProject& Project() const override {
    // Throwing from the accessor lets a test break an analysis in the middle, at the point where
    // it asks for the project.
    if (Failing) throw std::runtime_error("the project cannot be read");
    return FProject;
  }
  // One flag answers for all file names, so a test switches the edited file in or out of the
  // project as a whole.
  bool IsProjectUnit(const std::string& /*fileName*/) const override { return Unit; }
  // The name is copied into a string because a view may not outlive the call.
  void UpdateUnitList(std::string_view unitName) override { Updates.emplace_back(unitName); }
  void AddActiveCommentFile(const std::string& fileName) override { AddedFiles.push_back(fileName); }

  TProject FProject;
  bool Unit = true;
  bool Failing = false;
  std::vector<std::string> Updates;  // "" for the whole list
  std::vector<std::string> AddedFiles;
};

class EditorAnalysis : public ::testing::Test {
 protected:
  void SetUp() override {
    Editor.resize(700, 400);
    Editor.GetProcessor = [] { return nullptr; };
    // The flag is read on each call, so a test can give the editor a project, or take it away,
    // between two ticks.
    Editor.GetActiveProject = [this]() -> IAnalysisProject* { return WithProject ? &Project : nullptr; };
    Editor.CodeInsightBusy = [this] { return Busy; };
    // Clearing goes back to the fixture's own flag, so a test can see when the editor gives up
    // waiting.
    Editor.ClearCodeInsightBusy = [this] { Busy = false; };
    Editor.OnCodeExplorerUpdated = [this](TCodeExplorerTree&) { ++Updates; };
    Project.FProject.SetFileName(Folder.Path() + "Robot.vrprj");
  }

  // Opens the text under the name and runs the tick.
  void Analyse(const std::string& fileName, const std::string& text) {
    // The name is set before the highlighter is selected because the kind of file follows from its
    // extension, and the tick treats .vrsc, .asm and other files differently.
    Editor.SetFileName(Folder.Path() + fileName);
    Editor.SelectHighlighter();
    Editor.SrcEditor()->SetTextBytes(text);
    Rerun();
  }
  void Rerun() {
    // A finished tick leaves Analysed true. Resetting it requests a new run, and calling the timer
    // handler directly avoids waiting for the event loop.
    Editor.Analysed = false;
    Editor.Timer1Timer();
  }
  std::vector<std::string> TopCaptions() const {
    std::vector<std::string> captions;
    for (int i = 0; i < Tree().topLevelItemCount(); ++i)
      captions.push_back(FromQ(Tree().topLevelItem(i)->text(0)));
    return captions;
  }
  QTreeWidgetItem* Group(const char* caption) const {
    for (int i = 0; i < Tree().topLevelItemCount(); ++i)
      if (Tree().topLevelItem(i)->text(0) == caption) return Tree().topLevelItem(i);
    // A missing caption gives null, so callers that go straight on to a child rely on the group
    // being there.
    return nullptr;
  }
  TCodeExplorerTree& Tree() const { return *Editor.CodeExplorer(); }

  // The order of these members matters. The editor comes last and is destroyed first, while the
  // project, flags and dialogs that its callbacks use still exist. The scope follows the dialogs
  // it refers to for the same reason.
  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  TRecordingProject Project;
  bool WithProject = false;
  bool Busy = false;
  int Updates = 0;
  TfrmEditor Editor;
};

TEST_F(EditorAnalysis, OnlyTheFirstErrorIsKeptUnderATenthGroup) {
  Analyse("Robot.vrsc", "program Robot;\nvar A byte;\nvar B word\nbegin\nend.\n");
  ASSERT_EQ(Tree().topLevelItemCount(), 10);
  QTreeWidgetItem* error = Tree().topLevelItem(9);
  EXPECT_EQ(FromQ(error->text(0)), "Error");
  EXPECT_EQ(TCodeExplorerTree::NodeIcon(error), ciErrorGroup);
  ASSERT_EQ(error->childCount(), 1);
  EXPECT_EQ(FromQ(error->child(0)->text(0)), "[!error]:Syntax error: Expected \":\" but \"byte\" found");
  EXPECT_EQ(Editor.ErrorSymbol().DeclLine, 2);
  // The total is only bounded from below, since one mistake can lead to further messages.
  EXPECT_GE(Editor.ErrorCount, 1);

  Editor.SrcEditor()->SetTextBytes("program Robot;\nvar A: byte;\nbegin\nend.\n");
  Rerun();
  EXPECT_EQ(TopCaptions(),
            (std::vector<std::string>{"Web links", "Image links", "Active Comments", "Uses", "Externs",
                                      "Forwards", "Types", "Globals", "Functions"}));
  // Both runs notify the listener, the one with errors as well as the one without.
  EXPECT_EQ(Updates, 2);
}

TEST_F(EditorAnalysis, OtherPascalFilesAreNotAnalysed) {
  for (const char* name : {"Robot.pas", "Robot.vrpp"}) {
    SCOPED_TRACE(name);
    Analyse(name, "program Robot;\nvar A: byte;\nbegin\nend.\n");
    // The tick still counts as done, so such a file is not tried again and again, but the tree
    // stays empty and no listener is called.
    EXPECT_TRUE(Editor.Analysed);
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
  }
  EXPECT_EQ(Updates, 0);
}

TEST_F(EditorAnalysis, AssemblyFilesListTheirLabels) {
  // Labels become top-level nodes without any group. _Other is listed although no end comment
  // follows it, and local is left out for lack of an underscore.
  Analyse("Robot.asm", "_main:\r\n\tNOP\r\n; end of _main\r\nlocal:\r\n_Other:\r\n");
  EXPECT_EQ(TopCaptions(), (std::vector<std::string>{"_main", "_Other"}));
  EXPECT_FALSE(Editor.SrcEditor()->FoldingEnabled());
  EXPECT_EQ(Updates, 1);
}

// Dropping a unit from the uses clause may leave units behind: the whole list is recomputed;
// otherwise each used unit adds what it reaches.
TEST_F(EditorAnalysis, TheUsesClauseOfAProjectUnitKeepsTheUnitList) {
  WithProject = true;
  Analyse("Robot.vrsc", "program Robot;\nuses Motors, Lcd;\nbegin\nend.\n");
  // On the first run there is no earlier uses clause to compare with, so each used unit is
  // reported by name, in source order.
  EXPECT_EQ(Project.Updates, (std::vector<std::string>{"Motors", "Lcd"}));

  Project.Updates.clear();
  // Adding Keys drops nothing, so all three names are sent again and not just the new one.
  Editor.SrcEditor()->SetTextBytes("program Robot;\nuses Motors, Lcd, Keys;\nbegin\nend.\n");
  Rerun();
  EXPECT_EQ(Project.Updates, (std::vector<std::string>{"Motors", "Lcd", "Keys"}));

  Project.Updates.clear();
  // Lcd disappears here. A single request for the whole list replaces the requests by name,
  // although Motors and Keys are still used.
  Editor.SrcEditor()->SetTextBytes("program Robot;\nuses Motors, Keys;\nbegin\nend.\n");
  Rerun();
  EXPECT_EQ(Project.Updates, std::vector<std::string>{""});

  Project.Updates.clear();
  // The next source drops Keys as well, but a file outside the project must not touch the
  // project's unit list.
  Project.Unit = false;
  Editor.SrcEditor()->SetTextBytes("program Robot;\nuses Motors;\nbegin\nend.\n");
  Rerun();
  EXPECT_TRUE(Project.Updates.empty());
}

TEST_F(EditorAnalysis, ABusyMainWindowDelaysTheAnalysis) {
  Busy = true;
  // The tick inside Analyse is the first one skipped, which the count of 1 below confirms.
  Analyse("Robot.vrsc", "program Robot;\nbegin\nend.\n");
  EXPECT_FALSE(Editor.Analysed);
  EXPECT_EQ(Editor.SkippedTicks, 1);
  EXPECT_TRUE(Editor.Timer1()->isActive());
  // These 99 ticks bring the row to 100 skipped ones, and the busy flag has to survive them all.
  for (int i = 0; i < 99; ++i) Editor.Timer1Timer();
  EXPECT_TRUE(Busy);
  Editor.Timer1Timer();  // the 101st in a row
  EXPECT_FALSE(Busy);
  // The tick that clears the flag does no analysis itself. The next one finds the window free,
  // runs, and sets the count back to zero.
  EXPECT_FALSE(Editor.Analysed);
  Editor.Timer1Timer();
  EXPECT_TRUE(Editor.Analysed);
  EXPECT_EQ(Editor.SkippedTicks, 0);
  EXPECT_EQ(Tree().topLevelItemCount(), 9);
}

// The run fails after the reset freed the symbols of the last one: no node keeps one.
TEST_F(EditorAnalysis, AFailureDuringTheAnalysisStillEndsTheTick) {
  Analyse("Robot.vrsc", "program Robot;\nvar Speed: byte;\nbegin\nend.\n");
  // This proves that a node did hold a symbol before the failure. Without it the check for null
  // symbols below could pass on a tree that never had any.
  ASSERT_NE(TCodeExplorerTree::NodeSymbol(Group("Globals")->child(0)), nullptr);
  WithProject = true;
  Project.Failing = true;
  Rerun();
  // Analysing must be reset on the failure path too, and Analysed set, or the tick would count as
  // still running or still due.
  EXPECT_FALSE(Editor.Analysing);
  EXPECT_TRUE(Editor.Analysed);
  // The iterator visits nested nodes as well, so a pointer left behind at any depth is caught.
  for (QTreeWidgetItemIterator it(&Tree()); *it != nullptr; ++it)
    EXPECT_EQ(TCodeExplorerTree::NodeSymbol(*it), nullptr) << FromQ((*it)->text(0));
  Project.Failing = false;
  // The editor recovers by itself once the project can be read again.
  Rerun();
  EXPECT_EQ(Tree().topLevelItemCount(), 9);
}

TEST_F(EditorAnalysis, NodesKeepTheirExpansionAcrossRuns) {
  Analyse("Robot.vrsc", "program Robot;\nprocedure Turn(Angle: byte);\nbegin\nend;\nbegin\nend.\n");
  QTreeWidgetItem* functions = Group("Functions");
  ASSERT_NE(functions, nullptr);
  functions->setExpanded(true);
  // Index 1 is Turn because the program body, listed as main, sorts before it.
  QTreeWidgetItem* turn = functions->child(1);
  ASSERT_EQ(FromQ(turn->text(0)), "Turn");
  turn->setExpanded(true);

  // The new variable fills the Globals group and moves Turn down a line, so the tree has to be
  // updated around nodes that already exist.
  Editor.SrcEditor()->SetTextBytes(
      "program Robot;\nvar Speed: byte;\nprocedure Turn(Angle: byte);\nbegin\nend;\nbegin\nend.\n");
  Rerun();
  // Comparing pointers shows that the item itself is reused. Expansion belongs to the item, so a
  // rebuilt one would come up collapsed.
  EXPECT_EQ(Group("Functions"), functions);
  EXPECT_TRUE(functions->isExpanded());
  EXPECT_TRUE(functions->child(1)->isExpanded());
  EXPECT_EQ(FromQ(Group("Globals")->child(0)->text(0)), "Speed");
}

TEST_F(EditorAnalysis, CopyIndentsEachLevelOneTabMore) {
  Analyse("Robot.vrsc", "program Robot;\nprocedure Turn(Angle: byte);\nbegin\nend;\nbegin\nend.\n");
  Tree().setCurrentItem(Group("Functions"));
  Tree().CopySelectedNode1Click();
  // Indentation is relative to the copied node: Functions has no tab, its children have one and
  // the parameter Angle has two. Copying the whole tree gives the same lines, as groups are at the
  // top level.
  EXPECT_EQ(FromQ(QApplication::clipboard()->text()), "Functions\r\n\tmain\r\n\tTurn\r\n\t\tAngle\r\n");
  Tree().CopyToClipboard1Click();
  const std::string whole = FromQ(QApplication::clipboard()->text());
  EXPECT_TRUE(whole.starts_with("Web links\r\nImage links\r\nActive Comments\r\nUses\r\n")) << whole;
  EXPECT_TRUE(whole.ends_with("Functions\r\n\tmain\r\n\tTurn\r\n\t\tAngle\r\n")) << whole;
}

TEST_F(EditorAnalysis, TheNodeOfTheSymbolUnderTheCaretIsBold) {
  Analyse("Robot.vrsc",
          "program Robot;\n"    // 1
          "var Speed: byte;\n"  // 2
          "procedure Turn;\n"   // 3
          "begin\n"             // 4
          "end;\n"              // 5
          "begin\n"             // 6
          "end.\n");            // 7
  // Both symbols belong to the run just made. The loop only moves the caret and starts no new run,
  // so the pointers stay usable.
  const TSymbol* speed = TCodeExplorerTree::NodeSymbol(Group("Globals")->child(0));
  const TSymbol* turn = TCodeExplorerTree::NodeSymbol(Group("Functions")->child(1));
  ASSERT_NE(speed, nullptr);
  ASSERT_NE(turn, nullptr);
  struct TCase {
    int32_t Line, Column;
    bool SpeedBold, TurnBold;
  };
  const TCase cases[] = {{2, 5, true, false},  {2, 9, true, false}, {2, 10, false, false},
                         {2, 4, false, false}, {4, 1, false, true}, {6, 1, false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Line) + ":" + std::to_string(c.Column));
    Editor.SrcEditor()->SetCaret(c.Line, c.Column);
    EXPECT_EQ(Tree().IsBold(*speed), c.SpeedBold);
    EXPECT_EQ(Tree().IsBold(*turn), c.TurnBold);
  }
}

TEST(ActiveCommentNames, NamesFromTheCaretLine) {
  struct TCase {
    const char* Line;
    const char* Name;
  };
  // The name is what follows "ac:", or the text after the comment mark if there is no such prefix,
  // with blanks removed. A closing brace stays in the name, which later makes the name invalid.
  const TCase cases[] = {
      {"  { ac:motor }", "motor}"},
      {"{ac:motor}", "motor}"},
      {"// ac: left motor", "leftmotor"},
      {"// plain note", "plainnote"},
      {"ac:", ""},
      {"motor", "motor"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(ActiveCommentName(c.Line), c.Name);
  }
  const std::vector<std::pair<const char*, const char*>> valid{
      {"motor", "motor"}, {"motor}", "motor"}, {"left motor", "left_motor"},
      {"2nd", "_2nd"},    {"&", "_"},          {"", "_"}};
  // MakeValidName drops the trailing brace, turns a blank into an underscore and puts one before a
  // leading digit, so "2nd" becomes "_2nd".
  for (const auto& [name, filtered] : valid) EXPECT_EQ(MakeValidName(name), filtered) << name;
}

class EditorCaretOffer : public EditorAnalysis {
 protected:
  void OpenComment(const char* line) {
    Analyse("Robot.vrsc", std::string("program Robot;\n") + line + "\nbegin\nend.\n");
    Editor.SrcEditor()->SetCaret(2, 5);
    Editor.PlaceCaretOffer();
  }
  QPushButton& Button() const { return *Editor.AdvGlowButton1(); }
};

TEST_F(EditorCaretOffer, WithoutAProjectThereIsNoButton) {
  // Qt reports a child of a hidden window as not visible, so without showing the editor the check
  // below would hold for the wrong reason.
  Editor.show();
  OpenComment("{ac:motor}");
  EXPECT_FALSE(Button().isVisible());
}

TEST_F(EditorCaretOffer, ACommentNameThatIsNoValidNameIsRefused) {
  Editor.show();
  WithProject = true;
  OpenComment("{ac:motor}");
  ASSERT_TRUE(Button().isVisible());
  EXPECT_EQ(FromQ(Button().text()), "Add Comment To Project");
  // The name read from the caret line is "motor}", brace included. The click ends in one message,
  // with nothing written to disk and nothing added to the project.
  Button().click();
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Invalid character for a Active File file name");
  EXPECT_TRUE(Project.AddedFiles.empty());
  EXPECT_FALSE(FileExists(Folder.Path() + "motor}.xml"));
}

TEST_F(EditorCaretOffer, AddsANewCommentFileToTheProject) {
  Editor.show();
  WithProject = true;
  // A line comment has no closing mark, so the name is plain "motor" and passes the check that
  // stops the braced form.
  OpenComment("// ac:motor");
  ASSERT_TRUE(Button().isVisible());
  Button().click();
  EXPECT_TRUE(Dialogs.Calls().empty());
  const std::string file = Folder.Path() + "motor.xml";
  EXPECT_EQ(Project.AddedFiles, std::vector<std::string>{file});
  const std::string xml = vel::testing::ReadFileText(file);
  // Some tags are searched without their closing bracket, so attributes or a self-closing form are
  // accepted as well.
  for (const char* part : {"<motor>", "<Attributes>", "<Url", "<Image", "<File",
                           "<OnLeftClick>None</OnLeftClick>", "<OnMouseOver>None</OnMouseOver>"})
    EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;

  // The recording project only notes the request, so the test enters the file in the project's
  // list itself. With the file listed, the same caret position offers editing instead of adding.
  Project.FProject.ActiveCommentsFiles.Add(file);
  Editor.PlaceCaretOffer();
  EXPECT_EQ(FromQ(Button().text()), "Edit Current Comment");
}

}  // namespace
}  // namespace vel::ide
