// The generator base: screen identifiers, indentation, the project name, the used kinds and the
// number of objects a screen declares and draws.
#include "designer/canvas/GroupBlock.h"
#include "designer/codegen/tests/CodeGenFixture.h"

namespace vel::designer::testing {
namespace {

// Checks what the generator base derives from the screen list and its own settings, without
// generating any unit. Screens are built first and handed over with SetScreens, and
// FillUsedObjectTypes has to run before the used kinds are asked for. Counts and identifiers
// separate const from dynamic screens, while the kinds also follow widgets into groups. The last
// test needs an open project as well, because the FT8xx name comes from its board.
class GeneratorBaseTest : public CodeGenFixture {};

TEST_F(GeneratorBaseTest, ScreenIdentifiersNumberEachKindApart) {
  struct TCase {
    std::vector<bool> Const;
    std::vector<int32_t> IDs;
  };
  // Dynamic screens count from 0 and const ones from 0x8000, each kind on its own: const, dynamic,
  // const gives 0x8000, 0, 0x8001.
  for (const TCase& c :
       {TCase{{true, false, true}, {0x8000, 0, 0x8001}}, TCase{{false, false, false}, {0, 1, 2}},
        TCase{{false, true, false}, {0, 0x8000, 1}}}) {
    // Drops the previous case's screens from the list; the fixture still owns them, so no pointer
    // held by the generator dangles.
    Screens.clear();
    for (std::size_t i = 0; i < c.Const.size(); ++i) AddScreen("S" + std::to_string(i), c.Const[i]);
    Generator.SetScreens(Screens);
    for (std::size_t i = 0; i < c.IDs.size(); ++i)
      EXPECT_EQ(Generator.GetScreenID(Screens[i]), c.IDs[i]) << i;
    const auto consts = static_cast<int32_t>(std::count(c.Const.begin(), c.Const.end(), true));
    EXPECT_EQ(Generator.CountConstScreens(), consts);
    EXPECT_EQ(Generator.CountDynamicScreens(), static_cast<int32_t>(c.Const.size()) - consts);
    EXPECT_EQ(Generator.HasConstScreens(), consts > 0);
  }
  // A screen outside the list counts the listed screens of its kind.
  TQnScreen* stray = AddScreen("Stray", true);
  // SetScreens is not called again, so the last case still applies. It listed one const screen,
  // which gives 1, without the 0x8000 that listed const screens get.
  EXPECT_EQ(Generator.GetScreenID(stray), 1);
}

TEST_F(GeneratorBaseTest, IndentationAndProjectName) {
  struct TCase {
    int32_t Level;
    std::string Text;
  };
  // A level is two spaces, and a negative level counts as none.
  for (const TCase& c : {TCase{3, "      "}, TCase{0, ""}, TCase{-1, ""}, TCase{1, "  "}}) {
    Generator.SetIndent(c.Level);
    EXPECT_EQ(Generator.IndentText(), c.Text) << c.Level;
  }
  Generator.SetIndent(2);
  Generator.IncIndent();
  TStringList lines;
  Generator.AddLine(&lines, "x := 1;");
  // A null list is allowed and the line is dropped.
  Generator.AddLine(nullptr, "ignored");
  EXPECT_EQ(lines.Text(), "      x := 1;\r\n");
  Generator.SetProjectFile("/p/my.test.vrprj");
  // Only the last extension is cut off, so the inner dot stays in the name.
  EXPECT_EQ(Generator.ProjectName(), "my.test");
}

TEST_F(GeneratorBaseTest, UsedKindsAndTheObjectsAScreenDraws) {
  TQnScreen* dynamic = AddScreen("Screen1");
  TQnScreen* constScreen = AddScreen("Screen2", true);
  TDiagramControl* a = AddWidget(*dynamic, "TDgrButton");
  TDiagramControl* b = AddWidget(*dynamic, "TDgrLabel");
  AddWidget(*dynamic, "TDgrPolygon");
  AddWidget(*dynamic, "TDgrAudio");
  AddWidget(*constScreen, "TDgrBox");
  dynamic->QnDiagram()->Select(a);
  // The second argument adds the label to the selection instead of replacing the button, so that
  // there are two objects to group.
  dynamic->QnDiagram()->Select(b, true);
  ASSERT_NE(dynamic->QnDiagram()->GroupSelecteds(), nullptr);
  Generator.SetScreens(Screens);
  Generator.FillUsedObjectTypes();
  using enum TObjTypes;
  // The group block is a kind of its own; the screen's drawn objects are the button and label.
  EXPECT_TRUE(Generator.UsedObjTypes().Contains(_otUnknown));
  EXPECT_EQ(Generator.UsedDynamicObjTypes(),
            (TObjTypesSet{_otUnknown, _otButton, _otLabel, _otPolygon, _otAudio}));
  EXPECT_EQ(Generator.UsedConstObjTypes(), (TObjTypesSet{_otBox}));
  // The button and label are counted inside their group. The group block, polygon and audio are
  // used kinds but do not count.
  EXPECT_EQ(Generator.CountScreenObjects(dynamic), 2);
  EXPECT_EQ(Generator.CountScreenObjects(constScreen), 1);
  EXPECT_EQ(Generator.CountScreenObjects(nullptr), 0);
  EXPECT_EQ(Generator.CountObjectsOfType(dynamic, _otUnknown), 1);
  // AddWidget makes widgets non-static unless told otherwise, so the box counts as dynamic even on
  // the const screen.
  EXPECT_TRUE(Generator.HasDynamicObjects());
  EXPECT_FALSE(Generator.HasStaticObjects());
  EXPECT_TRUE(Generator.Report().Empty());
  TStringList names;
  Generator.AddObjectsOfTypeNames(dynamic, names, _otLabel);
  ASSERT_EQ(names.Count(), 1);
  // Names come with a trailing comma, ready for a list in the source.
  EXPECT_EQ(names[0], b->GetName() + ",");

  // Screens without objects use no kinds.
  Screens = {AddScreen("Empty")};
  Generator.SetScreens(Screens);
  // The scan starts from empty sets, so the kinds of the earlier screens do not remain.
  Generator.FillUsedObjectTypes();
  EXPECT_TRUE(Generator.UsedObjTypes().Empty());
  EXPECT_FALSE(Generator.HasDynamicObjects() || Generator.HasStaticObjects());
}

TEST_F(GeneratorBaseTest, StartScreenOrientationAndFT8xxFamily) {
  Generator.SetScreens(Screens);
  // Without any screen there is no start screen, and the flag is false.
  EXPECT_FALSE(Generator.GetStartScreenOrientationFlag());
  TQnScreen* screen = AddScreen("Main");
  screen->QnDiagram()->StartScreen = true;
  screen->QnDiagram()->SetOrientation(0);
  Generator.SetScreens(Screens);
  EXPECT_TRUE(Generator.GetStartScreenOrientationFlag());
  OpenProject("FT812", "FT81x");
  Generator.NormalizeFT8xxName();
  EXPECT_EQ(Generator.FT8xxName(), "FT812");
}

}  // namespace
}  // namespace vel::designer::testing
