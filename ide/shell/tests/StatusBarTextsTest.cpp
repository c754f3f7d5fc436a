/*
 * Checks the pure functions that compose the status bar texts and the main caption, with no window
 * created. One group feeds TStatusInputs to BuildStateText and ComputeStatusTexts and compares the
 * resulting strings; the other covers name shortening, panel width and caption with plain values.
 * Text measuring is passed in as a predicate, so a lambda that counts characters replaces real
 * font metrics and the results do not depend on installed fonts.
 */
#include "ide/shell/StatusBarTexts.h"

#include <gtest/gtest.h>

namespace vel::ide {
namespace {

TEST(StatusBarTexts, BuildStateFollowsProjectMarks) {
  struct TCase {
    bool Active, SaveAll, Compiled, Programmed;
    const char* Text;
  };
  // Save All being enabled suppresses only "Compiled", while "Programmed" stays. An inactive
  // project shows nothing, even with both marks set.
  constexpr TCase cases[] = {
      {true, false, true, false, "Compiled"}, {true, false, true, true, "Compiled\\Programmed"},
      {true, true, true, true, "Programmed"},  // after an edit something is left to save
      {true, true, true, false, ""},          {true, false, false, false, ""},
      {false, false, true, true, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TStatusInputs in;
    in.ProjectActive = c.Active;
    in.SaveAllEnabled = c.SaveAll;
    in.ProjectCompiled = c.Compiled;
    in.ProjectProgrammed = c.Programmed;
    EXPECT_EQ(BuildStateText(in), c.Text);
  }
}

TEST(StatusBarTexts, EditorPanels) {
  // Accepts every length, so file names come back unshortened here.
  const auto fitsAll = [](std::string_view) { return true; };
  TStatusInputs in;
  in.ProjectActive = true;
  in.ProjectCompiled = true;
  TStatusTexts none = ComputeStatusTexts(in, fitsAll);
  EXPECT_EQ(none.Caret, "");
  EXPECT_EQ(none.FileName, "");
  EXPECT_EQ(none.BuildState, "Compiled");  // kept without an editor

  in.Editor.emplace();
  in.Editor->CaretLine = 12;
  in.Editor->CaretColumn = 7;
  in.Editor->InsertMode = false;
  in.Editor->Modified = true;
  in.Editor->FileName = "/p/Blink.vrsc";
  TStatusTexts editing = ComputeStatusTexts(in, fitsAll);
  EXPECT_EQ(editing.Caret, "12: 7");
  EXPECT_EQ(editing.InsertMode, "Overwrite");
  EXPECT_EQ(editing.Modified, "Modified");
  EXPECT_EQ(editing.FileName, "/p/Blink.vrsc");

  // The search text takes over the file name's panel although FileName is still set in the editor
  // inputs.
  in.Editor->IncrementalSearch = true;
  in.Editor->SearchText = "PORTB";
  in.Editor->InsertMode = true;
  in.Editor->Modified = false;
  TStatusTexts searching = ComputeStatusTexts(in, fitsAll);
  EXPECT_EQ(searching.FileName, "Search: PORTB");
  EXPECT_EQ(searching.InsertMode, "Insert");
  EXPECT_EQ(searching.Modified, "");
}

TEST(StatusBarTexts, MinimizeNameDropsLeadingFolders) {
  const std::string path = "/home/user/projects/blink/Blink.vrsc";
  struct TCase {
    std::size_t Width;
    const char* Text;
  };
  // The full path has 36 characters. At width 34, keeping "user" after the ellipsis would need 35,
  // so the result starts at "projects" with 30. Width 5 cannot hold the 10 characters of the bare
  // name, yet that name is returned whole.
  constexpr TCase cases[] = {
      {100, "/home/user/projects/blink/Blink.vrsc"},
      {34, "/.../projects/blink/Blink.vrsc"},
      {25, "/.../blink/Blink.vrsc"},
      {16, "/.../Blink.vrsc"},
      {14, ".../Blink.vrsc"},
      {5, "Blink.vrsc"},  // nothing left to drop
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(MinimizeName(path, [&](std::string_view t) { return t.size() <= c.Width; }), c.Text);
  }
}

TEST(StatusBarTexts, PanelWidthAndCaption) {
  // Both widths are 620 below the argument, so the panel shrinks pixel by pixel with the window.
  EXPECT_EQ(FileNamePanelWidth(1000), 380);
  EXPECT_EQ(FileNamePanelWidth(999), 379);
  // Without a project the title stays as it is, trailing space included; the dash appears only
  // together with a path.
  EXPECT_EQ(MainCaption("Velloran v.1.0.0 BETA ", ""), "Velloran v.1.0.0 BETA ");
  EXPECT_EQ(MainCaption("Velloran v.1.0.0 BETA ", "/p/Blink.vrprj"), "Velloran v.1.0.0 BETA -/p/Blink.vrprj");
}

}  // namespace
}  // namespace vel::ide
