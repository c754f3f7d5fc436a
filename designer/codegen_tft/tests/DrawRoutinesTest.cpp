// The driver's draw procedures, hit test and accessors: the routine texts of the two every-kind
// designs equal their reviewed texts, the switches of board and project change the lines they
// should, and the accessor table is whole.
#include <string>
#include <vector>

#include "designer/codegen_tft/DrawRoutines.h"
#include "designer/codegen_tft/HitTest.h"
#include "designer/codegen_tft/tests/TftDesign.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

// Compares the generated Pascal text of the draw procedures, the hit test and the object accessors
// with expected text, without compiling it. A test opens a project, adds screens and widgets and
// calls Routines(), which runs the generator and leaves the joined output in Text, where Has()
// searches. Two designs are compared as whole files, the accessor table row by row, and the
// parameterised cases look only for the lines that a board or project setting changes. Project
// settings have to be in place before Routines(), as the text is generated at that moment.
class DrawRoutinesTest : public TftDesignFixture {
 protected:
  // The routine section for the fixture's screens, the picture kinds noted first.
  std::vector<std::string> Routines(TPictureKinds pictures = {}) {
    // A new generator for each call, so picture kinds noted in one call do not carry over to the
    // next. They have to be noted before AddDrawRoutines, which chooses the body of DrawImage by
    // them.
    TTftBaseOnly generator;
    Prepare(generator);
    generator.NotePictureKinds(pictures);
    TStringList lines;
    AddDrawRoutines(lines, generator);
    Text = UnitText(lines);
    return LinesOf(lines);
  }
  // The added newline ties the match to the end of a line, so a line that goes on after the
  // searched text is not found. The start is not tied; the leading blanks in the searched strings
  // are what pins the indentation.
  bool Has(const std::string& line) const { return Text.find(line + "\n") != std::string::npos; }
  std::size_t At(const std::string& line) const { return Text.find(line + "\n"); }

  std::string Text;
};

std::string ReviewedRoutines(const std::string& name) {
  // The path starts at the source directory, so the result does not depend on the directory the
  // test is started from.
  return vel::testing::ReadFileText(std::string(VEL_SOURCE_DIR) + "/designer/codegen_tft/tests/expected/" +
                                    name);
}

// The lines that correct the progress-bar routines (an empty range, a position outside it, a
// percentage in word arithmetic, hatching against an undivided percentage, sector colours over the
// absolute x); the reviewed texts hold them too.
const std::vector<std::string> CorrectedProgressBarLines{
    "function GetPBPercentage(AProgressBar : ^TProgressBar; APosition : word) : word;",
    "  if ((AProgressBar^.Max <= AProgressBar^.Min) or (APosition <= AProgressBar^.Min)) then",
    "  else if (APosition >= AProgressBar^.Max) then",
    "    result := dword(APosition - AProgressBar^.Min) * 100 div (AProgressBar^.Max - AProgressBar^.Min);",
    "  locPosition := GetPBPercentage(AProgressBar, AProgressBar^.Position);",
    "      locEndPos := locPosition;",
    "      locStartPos := GetPBPercentage(AProgressBar, AProgressBar^.Prev_Position);",
    "  tmpWidth, tmpRound, startcolor, endcolor : word;",
    "                                                 0, 100);",
    "                                                 locPosition, 100);",
    "              if  (cnt - tmpRound + 3 >=  tmpWidth * locPosition div 100) then",
    "                TFT_Rectangle(AProgressBar^.Left + cnt, AProgressBar^.Top, AProgressBar^.Left + "
    "tmpRound  + "
    "tmpWidth * locPosition div 100, AProgressBar^.Top + AProgressBar^.Height)",
    "          startcolor := GetColorFromGradientRange(AProgressBar^.Gradient_Start_Color, "
    "AProgressBar^.Gradient_End_Color, AStartPos - AProgressBar^.Left - tmpRound, tmpWidth);",
    "          endcolor   := GetColorFromGradientRange(AProgressBar^.Gradient_Start_Color, "
    "AProgressBar^.Gradient_End_Color, AEndPos - AProgressBar^.Left - tmpRound, tmpWidth);",
};

TEST_F(DrawRoutinesTest, EveryKindDesignsEqualTheReviewedTexts) {
  for (const bool isConst : {false, true}) {
    SCOPED_TRACE(isConst ? "const" : "dynamic");
    // Both designs are built in one fixture object. Without clearing the list, the const design
    // would be generated together with the screens of the dynamic one.
    Screens.clear();
    OpenProject({});
    if (isConst)
      BuildConstDesign();
    else
      BuildDynamicDesign();
    Routines();
    EXPECT_EQ(Text, ReviewedRoutines(isConst ? "EveryKindConst_draw.vrsc" : "EveryKindDynamic_draw.vrsc"));
    // Looks redundant after the comparison above, but still fails if the expected file is replaced
    // by output that lacks these lines. They hold the percentage rule: a position at or below Min,
    // or an empty range, is caught first, then one at or above Max, and in between dword(1500 - 0)
    // * 100 div 2000 gives 75, where the product 150000 would overflow a word.
    for (const std::string& line : CorrectedProgressBarLines) EXPECT_TRUE(Has(line)) << line;
  }
}

TEST_F(DrawRoutinesTest, HitTestIsTheRectangleTest) {
  OpenProject({});
  AddWidget(*AddScreen("Main"), "TDgrButton", "Button1");
  const std::vector<std::string> lines = Routines();
  ASSERT_GE(lines.size(), 10u);
  // The -1 makes the last column and row belong to the object: Left 10 and Width 40 accept X from
  // 10 to 49, and 50 is outside. The text starts with an empty line, which counts as one of the
  // ten.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10),
            (std::vector<std::string>{
                "", "function IsInsideObject (X, Y, Left, Top, Width, Height : word) : byte; // static",
                "begin", "  if ( (Left<= X) and (Left+ Width - 1 >= X) and",
                "       (Top <= Y)  and (Top + Height - 1 >= Y) ) then", "    Result := 1", "  else",
                "    Result := 0;", "end;", ""}));
  // The screen holds a list of pointers to records. objPtr is moved to the entry at `index`, and
  // one dereference then yields the pointer to the record. The routine does no range check, so the
  // caller has to keep the index below the object count.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 10, lines.begin() + 18),
            (std::vector<std::string>{"function GetButton (index : byte) : ^TButton; // static",
                                      "var objPtr : ^ const code ^TButton;", "  begin",
                                      "    objPtr := CurrentScreen^.Buttons + index;",
                                      "    Result := objPtr^;", "  end;", "", ""}));
}

TEST_F(DrawRoutinesTest, AccessorTableIsWhole) {
  struct TRow {
    TObjTypes Type;
    std::string Accessor, List, Record;
  };
  using enum TObjTypes;
  // The order of the rows is part of the expectation. Ten kinds have a dynamic and a static row,
  // the static one directly after the dynamic one and with a C before accessor, list and record
  // name; check box, radio button and progress bar have only the dynamic row.
  const std::vector<TRow> expected{
      {_otButton, "GetButton", "Buttons", "TButton"},
      {_otStaticButton, "GetCButton", "CButtons", "TCButton"},
      {_otButton_Round, "GetRoundButton", "Buttons_Round", "TButton_Round"},
      {_otStaticButton_Round, "GetCRoundButton", "CButtons_Round", "TCButton_Round"},
      {_otLabel, "GetLabel", "Labels", "TLabel"},
      {_otStaticLabel, "GetCLabel", "CLabels", "TCLabel"},
      {_otImage, "GetImage", "Images", "TImage"},
      {_otStaticImage, "GetCImage", "CImages", "TCImage"},
      {_otCircle, "GetCircle", "Circles", "TCircle"},
      {_otStaticCircle, "GetCCircle", "CCircles", "TCCircle"},
      {_otCircleButton, "GetCircleButton", "CircleButtons", "TCircleButton"},
      {_otStaticCircleButton, "GetCCircleButton", "CCircleButtons", "TCCircleButton"},
      {_otBox, "GetBox", "Boxes", "TBox"},
      {_otStaticBox, "GetCBox", "CBoxes", "TCBox"},
      {_otBox_Round, "GetBox_Round", "Boxes_Round", "TBox_Round"},
      {_otStaticBox_Round, "GetCBox_Round", "CBoxes_Round", "TCBox_Round"},
      {_otLine, "GetLine", "Lines", "TLine"},
      {_otStaticLine, "GetCLine", "CLines", "TCLine"},
      {_otPolygon, "GetPolygon", "Polygons", "TPolygon"},
      {_otStaticPolygon, "GetCPolygon", "CPolygons", "TCPolygon"},
      {_otCheckBox, "GetCheckBox", "CheckBoxes", "TCheckBox"},
      {_otRadioButton, "GetRadioButton", "RadioButtons", "TRadioButton"},
      {_otProgressBar, "GetProgressBar", "ProgressBars", "TProgressBar"},
  };
  std::vector<TRow> table;
  for (const TObjectAccessor& a : ObjectAccessors())
    table.push_back({a.Type, std::string(a.Accessor), std::string(a.List), "T" + std::string(a.ShortName)});
  // Has to stop the test on a mismatch, because the loop below indexes both tables with one
  // counter.
  ASSERT_EQ(table.size(), expected.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].Type, expected[i].Type) << i;
    EXPECT_EQ(table[i].Accessor, expected[i].Accessor) << i;
    EXPECT_EQ(table[i].List, expected[i].List) << i;
    EXPECT_EQ(table[i].Record, expected[i].Record) << i;
  }
  // The record type is the kind's own; a far board reads code memory far.
  for (const TObjectAccessor& a : ObjectAccessors())
    EXPECT_EQ(ObjTypeToTypeName(a.Type), "T" + std::string(a.ShortName));
  // Entry 2 is the rounded button, as the table above shows. The prefix is passed with its dot and
  // the qualifier with its surrounding blanks, since both go into the text as they are.
  TStringList lines;
  AddObjectAccessor(lines, ObjectAccessors()[2], "CurrentQnScreen.", " const code far ");
  EXPECT_EQ(LinesOf(lines),
            (std::vector<std::string>{"function GetRoundButton (index : byte) : ^TButton_Round; // static",
                                      "var objPtr : ^ const code far ^TButton_Round;", "  begin",
                                      "    objPtr := CurrentQnScreen.Buttons_Round + index;",
                                      "    Result := objPtr^;", "  end;", ""}));
}

// One design and the lines it must and must not produce. The board goes to OpenProject, the
// widgets onto a single screen in the given order, and the picture kinds to the generator.
struct TSwitchCase {
  // Becomes part of the test's name, so it has to be unique within the suite and consist of
  // letters, digits and underscores.
  const char* Title;
  TTftBoard Board;
  std::vector<std::pair<std::string, bool>> Widgets;  // class and static flag, on one screen
  TPictureKinds Pictures;
  std::vector<std::string> Present;  // in this order
  // Searched in the whole text, regardless of the position of the lines in Present.
  std::vector<std::string> Absent;
};

// DrawRoutinesTest is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DrawRoutineSwitches : public DrawRoutinesTest, public ::testing::WithParamInterface<TSwitchCase> {};

TEST_P(DrawRoutineSwitches, WriteTheirLines) {
  const TSwitchCase& c = GetParam();
  OpenProject(c.Board);
  TQnScreen* screen = AddScreen("Main");
  int n = 0;
  for (const auto& [className, isStatic] : c.Widgets)
    AddWidget(*screen, className, "Object" + std::to_string(++n), isStatic);
  Routines(c.Pictures);
  // The search goes on behind the last hit, which checks the order and lets the same line be
  // expected twice: the bitmap case lists one TFT_Image call for DrawImage and one for DrawCImage.
  // After a miss the position stays where it was, so the remaining lines are still looked for and
  // reported.
  std::size_t from = 0;
  for (const std::string& line : c.Present) {
    const std::size_t at = Text.find(line + "\n", from);
    EXPECT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << Text;
    if (at != std::string::npos) from = at + line.size();
  }
  for (const std::string& line : c.Absent) EXPECT_FALSE(Has(line)) << "present: " << line;
}

// Used both ways: all of them absent without a progress bar, all present with one. In the second
// use the order counts, so it has to follow the generated text. The first entry is only the
// opening line of a header that continues on the next line.
const std::vector<std::string> ProgressBarRoutines{
    "function GetColorFromGradientRange(start_color, end_color,",
    "procedure Update_Percentage(AProgressBar : ^TProgressBar; locPosition : word);",
    "procedure Update_Sector(AProgressBar : ^TProgressBar; AStartPos, AEndPos : word; ASectorAction : byte);",
    "procedure UpdatePBPosition(AProgressBar : ^TProgressBar);",
    "procedure DrawProgressBar(AProgressBar : ^TProgressBar);"};

// Each case changes one thing. The static button is added first in the second case, yet the
// dynamic routine must come first. The TIVA case passes the addresses of two local variables for
// the text size, so these must be declared and set to 0 before the call. The 16-bit library puts
// its suffix on procedures, constants and variables alike. A centred check box has no branch of
// its own, which the joined text with three closing ends pins down. With BinaryResources one
// TFT_Ext_Image call serves both picture kinds, so no type test is written.
INSTANTIATE_TEST_SUITE_P(
    Boards, DrawRoutineSwitches,
    ::testing::Values(
        TSwitchCase{
            "ConstButtonWritesConstText",
            {},
            {{"TDgrButton", true}},
            {},
            {"procedure DrawCButton(Abutton : ^TCButton);",
             "        TFT_Write_Const_Text_Return_Pos(Abutton^.Caption, Abutton^.Left, Abutton^.Top);",
             "        TFT_Write_Const_Text(Abutton^.Caption, ALeft, ATop);"},
            {"procedure DrawButton(Abutton : ^TButton);", "var caption_length, caption_height : word;"}},
        TSwitchCase{"BothButtonKindsDynamicFirst",
                    {},
                    {{"TDgrButton", true}, {"TDgrButton", false}},
                    {},
                    {"procedure DrawButton(Abutton : ^TButton);",
                     "        TFT_Write_Text_Return_Pos(Abutton^.Caption, Abutton^.Left, Abutton^.Top);",
                     "procedure DrawCButton(Abutton : ^TCButton);"},
                    {}},
        TSwitchCase{
            "InternalControllerMeasuresItself",
            {.Display = "TIVA"},
            {{"TDgrButton", false}, {"TDgrCheckBox", false}, {"TDgrProgressBar", false}},
            {},
            {"procedure DrawButton(Abutton : ^TButton);", "var ALeft, ATop : word;",
             "var caption_length, caption_height : word;", "  begin", "        caption_length := 0;",
             "        caption_height := 0;",
             "        TFTIntern_Write_Text_Return_Pos(Abutton^.Caption, @caption_length, @caption_height);",
             "procedure DrawCheckBox(ACheckBox : ^TCheckBox);", "var caption_length, caption_height : word;",
             "            caption_length := 0;",
             "procedure Update_Percentage(AProgressBar : ^TProgressBar; locPosition : word);",
             "  caption_length, caption_height : word;",
             "procedure DrawProgressBar(AProgressBar : ^TProgressBar);",
             "  caption_length, caption_height : word;"},
            {"        TFTIntern_Write_Text_Return_Pos(Abutton^.Caption, Abutton^.Left, Abutton^.Top);"}},
        TSwitchCase{
            "SixteenBitLibraryFontOrientations",
            {.Display = "ILI9341_16bit"},
            {{"TDgrButton", false}},
            {},
            {"          TFT_16bit_Set_Font(Abutton^.FontName, Abutton^.Font_Color, FO_VERTICAL_COLUMN_16bit)",
             "          TFT_16bit_Set_Font(Abutton^.FontName, Abutton^.Font_Color, FO_HORIZONTAL_16bit);",
             "          ALeft := Abutton^.Left + (Abutton^.Width - caption_length_16bit) div 2"},
            {}},
        TSwitchCase{"CentredCheckBoxOnlySetsBrushPenAndFont",
                    {},
                    {{"TDgrCheckBox", false}},
                    {},
                    {"      TFT_Set_Pen(ACheckBox^.Pen_Color, ACheckBox^.Pen_Width);",
                     "      TFT_Set_Font(ACheckBox^.FontName, ACheckBox^.Font_Color, FO_HORIZONTAL);",
                     "      if (ACheckBox^.TextAlign = _taLeft) then",
                     "      else if (ACheckBox^.TextAlign = _taRight) then",
                     "          TFT_Write_Text(ACheckBox^.Caption, ACheckBox^.Left + 3, ACheckBox^.Top + "
                     "(ACheckBox^.Height - caption_height) div 2);\n        end;\n    end;\nend;"},
                    {"_taCenter"}},
        TSwitchCase{
            "NoProgressBarNoneOfItsRoutines", {}, {{"TDgrButton", false}}, {}, {}, ProgressBarRoutines},
        TSwitchCase{
            "ProgressBarAllItsRoutines", {}, {{"TDgrProgressBar", false}}, {}, ProgressBarRoutines, {}},
        TSwitchCase{
            "BothPictureKindsChooseByType",
            {},
            {{"TDgrImage", false}},
            {.Bitmap = true, .Jpeg = true},
            {"        if (AImage^.Picture_Type = 0) then",
             "          TFT_Image(AImage^.Left, AImage^.Top, AImage^.Picture_Name, AImage^.Picture_Ratio);",
             "        if (AImage^.Picture_Type = 1) then",
             "          TFT_Image_Jpeg(AImage^.Left, AImage^.Top, AImage^.Picture_Name);"},
            {"    // No images found in Project"}},
        TSwitchCase{
            "BitmapsOnlyNoTypeTest",
            {},
            {{"TDgrImage", false}, {"TDgrImage", true}},
            {.Bitmap = true},
            {"procedure DrawImage(AImage : ^TImage);",
             "        TFT_Image(AImage^.Left, AImage^.Top, AImage^.Picture_Name, AImage^.Picture_Ratio);",
             "procedure DrawCImage(AImage : ^TCImage);",
             "        TFT_Image(AImage^.Left, AImage^.Top, AImage^.Picture_Name, AImage^.Picture_Ratio);"},
            {"        if (AImage^.Picture_Type = 0) then"}},
        TSwitchCase{"BinaryResourcesExtImage",
                    {.BinaryResources = true},
                    {{"TDgrImage", false}},
                    {.Bitmap = true, .Jpeg = true},
                    {"        TFT_Ext_Image(AImage^.Left, AImage^.Top, AImage^.Picture_Name, "
                     "AImage^.Picture_Ratio);"},
                    {"        if (AImage^.Picture_Type = 0) then", "    // No images found in Project"}}),
    [](const ::testing::TestParamInfo<TSwitchCase>& info) { return std::string(info.param.Title); });

// The accessors read the const screen's record, and the far qualifier on a far board.
TEST_F(DrawRoutinesTest, ConstScreensAndFarBoards) {
  OpenProject({});
  // Set on the opened project and before Routines(). The architecture decides whether pointers
  // into code memory carry the far qualifier, which the check box line below expects.
  Project->Board().Architecture = TArchitecture::_arAVR;
  TQnScreen* main = AddScreen("Main");
  // Makes the screen itself const, so its lists are reached through the record CurrentQnScreen
  // instead of the pointer CurrentScreen.
  main->QnDiagram()->Static_ = true;
  AddWidget(*main, "TDgrButton", "Button1", true);
  AddWidget(*main, "TDgrBoxRound", "BoxRound1", true);
  // A dynamic widget on the const screen: its list keeps the name without C, but is still read
  // from the const screen's record.
  AddWidget(*main, "TDgrCheckBox", "CheckBox1");
  Routines();
  EXPECT_TRUE(Has("    objPtr := CurrentQnScreen.CButtons + index;")) << Text;
  EXPECT_TRUE(Has("    objPtr := CurrentQnScreen.CBoxes_Round + index;"));
  EXPECT_TRUE(Has("    objPtr := CurrentQnScreen.CheckBoxes + index;"));
  EXPECT_TRUE(Has("var objPtr : ^ const code far ^TCheckBox;"));
  // The search is for the bare prefix over the whole text, so a single routine still going through
  // the pointer would fail here.
  EXPECT_EQ(Text.find("CurrentScreen^."), std::string::npos);
}

}  // namespace
}  // namespace vel::designer::testing
