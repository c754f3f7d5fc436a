/*
 * Compiles small sources without emitting code and checks the tree of groups that the code
 * explorer shows for them. The fixture runs the compiler, scans the same source for comment links
 * and passes both results to CodeExplorerGroups. The returned nodes are flattened to indented
 * text, so one comparison covers captions, icons, nesting and order. Nodes point to symbols, so
 * the fixture keeps the compiler, links and error symbol as members that live through the test.
 * The last test takes the separate path for assembly text, from ScanAsmLabels to AsmLabelNodes.
 */
#include "ide/editor/CodeExplorerGroups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "ide/analysis/NoEmitCompilerDovra.h"
#include "ide/editor/AsmLabels.h"
#include "ide/editor/CommentLinks.h"

namespace vel::ide {
namespace {

// "Caption/icon", children indented by two blanks per level.
void DescribeNodes(const TExplorerNodes& nodes, int level, std::vector<std::string>& out) {
  for (const TExplorerNode& node : nodes) {
    // A node captioned Speed with icon 9 at level 2 becomes four blanks followed by "Speed/9".
    out.push_back(std::string(static_cast<std::size_t>(2 * level), ' ') + node.Caption + "/" +
                  std::to_string(node.Icon));
    DescribeNodes(node.Children, level + 1, out);
  }
}

std::vector<std::string> Describe(const TExplorerNodes& nodes) {
  std::vector<std::string> out;
  DescribeNodes(nodes, 0, out);
  return out;
}

class ExplorerGroups : public ::testing::Test {
 protected:
  TExplorerNodes Groups(const std::string& source, const std::string& fileName = "Explored.vrsc") {
    Compiler.SetProcessor(nullptr);
    // The compiler is a fixture member and one test compiles twice, so each call resets it before
    // setting up the next source.
    Compiler.Reset();
    Compiler.SetProjectInfo(&Info);
    Compiler.SetFileName("/work/" + fileName);
    Compiler.LoadSource(source, true);
    Compiler.Compile(false);
    // The scan gets the bare file name while the compiler gets a path under /work/, which is why a
    // link's DeclFile is later compared with the bare name.
    ScanCommentLinks(source, fileName, Links);
    // The error symbol is passed on each call, even for a source without errors. The error count
    // next to it decides whether its group appears.
    Error.Name = "[!error]:broken";
    return CodeExplorerGroups(Compiler, Links, Compiler.ErrorCount, &Error);
  }

  TProjectInfo Info;
  TNoEmitCompilerDovra Compiler;
  TCommentLinks Links;
  TSymbol Error;
};

TEST_F(ExplorerGroups, ProgramInGroups) {
  // External and forward declarations move to their own groups whatever their kind: Alpha leaves
  // Globals and Later leaves Functions. Functions are sorted without regard to case, with the
  // program body listed as main between Area and Zoom. Inside Zoom the label comes last although
  // it is declared first.
  const TExplorerNodes groups = Groups(
      "program Explored;\n"
      "// see https://example.org/motor and img://board.png\n"
      "{ac:motor}\n"
      "uses Motors;\n"
      "const Limit = 10;\n"
      "type TPair = record A, B: byte; end;\n"
      "var Zeta: byte; Alpha: word; external;\n"
      "var Kept: byte; forward;\n"
      "procedure Drive(Speed: byte; var Done: boolean; const Mode: byte); external;\n"
      "procedure Later; forward;\n"
      "procedure Zoom(N: byte);\n"
      "label Again;\n"
      "const Step = 2;\n"
      "var I: byte;\n"
      "begin\n"
      "end;\n"
      "function Area: word;\n"
      "begin\n"
      "end;\n"
      "begin\n"
      "end.\n");
  EXPECT_EQ(Describe(groups), (std::vector<std::string>{
                                  "Web links/-1",
                                  "  https://example.org/motor/14",
                                  "Image links/-1",
                                  "  img://board.png/13",
                                  "Active Comments/-1",
                                  "  ac:motor/10",
                                  "Uses/-1",
                                  "  Motors/9",
                                  "Externs/-1",
                                  "  Alpha/8",
                                  "  Drive/11",
                                  "    Speed/9",
                                  "    Done/10",
                                  "    Mode/7",
                                  "Forwards/-1",
                                  "  Kept/8",
                                  "  Later/11",
                                  "Types/-1",
                                  "  TPair/14",
                                  "Globals/-1",
                                  "  Limit/7",
                                  "  Zeta/8",
                                  "Functions/-1",
                                  "  Area/12",
                                  "    Result/8",
                                  "  main/11",
                                  "  Zoom/11",
                                  "    N/9",
                                  "    Step/7",
                                  "    I/8",
                                  "    Again/13",
                              }))
      << ::testing::PrintToString(Describe(groups));
  const TSymbol* link = groups[2].Children[0].Symbol;
  // The comment opens in column 1 of the third line, so column 2 is where the text after the brace
  // starts. Both numbers count from one.
  EXPECT_EQ(link->DeclLine, 3);
  EXPECT_EQ(link->DeclColumn, 2);
  EXPECT_EQ(link->DeclFile, "Explored.vrsc");
}

TEST_F(ExplorerGroups, OnlyARunWithAnErrorHasTheErrorGroup) {
  // The missing colon is the error. It adds a tenth group, at index 9, after the nine that are
  // present even when empty.
  TExplorerNodes groups = Groups("program P;\nvar A byte;\nbegin\nend.\n");
  ASSERT_EQ(groups.size(), 10u);
  EXPECT_EQ(Describe({groups[9]}), (std::vector<std::string>{"Error/16", "  [!error]:broken/9"}));
  groups = Groups("program P;\nvar A: byte;\nbegin\nend.\n");
  EXPECT_EQ(groups.size(), 9u);
}

TEST_F(ExplorerGroups, AUnitsBodyAndPlaceholdersStayOut) {
  // LcdWidth and Lcd_Rows are declared nowhere in this source, yet the compile reports no error
  // and neither name may show up as a global. Start is declared and then implemented but gets one
  // node, and a unit has no main entry.
  const TExplorerNodes groups = Groups(
      "unit Motors;\n"
      "uses Lcd;\n"
      "var Shown: array[0..LcdWidth] of byte;\n"
      "procedure Start;\n"
      "implementation\n"
      "const Kept = Lcd_Rows;\n"
      "procedure Start;\n"
      "begin\n"
      "end;\n"
      "end.\n",
      "Motors.vrsc");
  EXPECT_EQ(Compiler.ErrorCount, 0);
  // Shown comes before Kept, so globals follow their declaration order and are not sorted like the
  // functions.
  EXPECT_EQ(Describe({groups[7], groups[8]}),
            (std::vector<std::string>{"Globals/-1", "  Shown/8", "  Kept/7", "Functions/-1", "  Start/11"}));
}

TEST(AsmLabels, ListsUnderscoreLabelsUntilTheirEndComment) {
  TAsmContainer labels;
  ScanAsmLabels(
      "; listing\r\n"        // 1
      "_Start:\r\n"          // 2
      "\tMOVLW 1\r\n"        // 3
      "local:\r\n"           // 4
      "\tGOTO local\r\n"     // 5
      "\tRETLW 'x\r\n"       // 6: an unclosed string takes the CR, the LF follows alone
      "; end of _Start\r\n"  // 7
      "_main: nop\r\n"       // 8: not a label: an instruction follows
      "_main:\n"             // 9
      "\tDB 'x\n"            // 10: an unclosed string takes the line feed
      "; end of _main\n",    // 11
      labels);
  ASSERT_EQ(labels.Labels.Count(), 2);
  const auto* start = dynamic_cast<TSymbol*>(labels.Labels.Objects(0));
  const auto* main = dynamic_cast<TSymbol*>(labels.Labels.Objects(1));
  EXPECT_EQ(start->Name, "_Start");
  EXPECT_EQ(start->DeclLine, 2);
  EXPECT_EQ(start->ScopeEndLine, 7);
  EXPECT_EQ(main->Name, "_main");
  EXPECT_EQ(main->DeclLine, 9);
  EXPECT_EQ(main->ScopeEndLine, 11);
  EXPECT_EQ(main->Kind, TSymbolKind::_skFunction);
  EXPECT_EQ(Describe(AsmLabelNodes(labels)), (std::vector<std::string>{"_Start/15", "_main/15"}));
}

}  // namespace
}  // namespace vel::ide
