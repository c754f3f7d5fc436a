// The texts of the FT8xx driver's touch routines: object lookup, touch stack, event dispatch,
// touch-panel handlers and click effects, and the types and table entries they go with.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "designer/codegen/Fonts.h"
#include "designer/codegen_ft800/tests/Ft800Fixture.h"
#include "designer/properties/TextProperty.h"

namespace vel::designer::testing {
namespace {

using TEmitter = void (TCodeGeneratorFT800_Pascal::*)(TStringList&);

// Checks the Pascal text that the generator emits for touch handling, without building or running
// it. Tests open a project, add screens and widgets, take a generator and call its emitters. This
// helper runs one emitter into a fresh list, so the routines of one generator can be checked
// apart. Driven supplies a generator that has already written a driver, while Prepared alone
// serves the tests of types, list entries and fonts. Short routines are compared whole, longer
// ones by the lines that vary with the widgets and screens of the project.
std::vector<std::string> EmittedLines(TCodeGeneratorFT800_Pascal& generator, TEmitter emitter) {
  TStringList list;
  (generator.*emitter)(list);
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

// Matches a whole line, so indentation, trailing blanks and a comment at the line's end all count.
// Where a line is expected to be absent, the indent given must still be the emitter's own, or the
// check proves nothing.
bool HasTouchLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Lines that contain `piece`.
std::size_t CountContaining(const std::vector<std::string>& lines, const std::string& piece) {
  // Counts lines, not occurrences: a line that holds the piece twice adds one.
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(piece) != std::string::npos;
  }));
}

class Ft800TouchText : public Ft800Fixture {
 protected:
  // A generator whose driver was written once, so that the current-screen prefix is set.
  std::unique_ptr<TCodeGeneratorFT800_Pascal> Driven() {
    std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared();
    // The returned text is dropped; the call is made for the state it leaves behind. A test of a
    // routine that names the current screen has to start from this generator, not from a merely
    // prepared one.
    generator->GenerateDriver();
    return generator;
  }
};

TEST_F(Ft800TouchText, ProcessEventAndProcessCEventCarryOutSoundThenAction) {
  OpenProject("FT800");
  AddWidget(*AddScreen("Home"), "TDgrButton", "Button1");
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Driven();
  const std::vector<std::string> expected{
      "",
      "procedure ProcessEvent(pEvent: ^TEvent);",
      "begin",
      "  if (pEvent) then",
      "  begin",
      "    if (pEvent^.Sound.SndAct = VISTEL_SNDACT_PLAY) then",
      "      FT800_Sound_SetAndPlay(pEvent^.Sound.Effect, pEvent^.Sound.Pitch, pEvent^.Sound.Volume)",
      "    else if (pEvent^.Sound.SndAct = VISTEL_SNDACT_STOP) then",
      "      FT800_Sound_Stop();",
      "    if (pEvent^.Action) then",
      "      pEvent^.Action();",
      "  end;",
      "end;"};
  EXPECT_EQ(EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddProcessEvent), expected);
  // The const routine must be the dynamic one with the parameter renamed, so its expected text is
  // derived from the first instead of being written out again.
  std::vector<std::string> constForm;
  for (std::string line : expected) {
    // The search resumes 7 characters on, the length of the new name. In "  if (pEvent) then" the
    // match is at 6, the next search starts at 13, behind "pEventC". Resuming at the match itself
    // would find "pEvent" inside "pEventC" again and never end. The sound line holds the name
    // three times, hence the loop.
    for (std::size_t at = line.find("pEvent"); at != std::string::npos; at = line.find("pEvent", at + 7))
      line.replace(at, 6, "pEventC");
    constForm.push_back(line);
  }
  // The heading differs in more than the parameter: the routine's name and the pointer type change
  // too, so the line is replaced as a whole. Index 1 is the heading because index 0 is the blank
  // line before the routine.
  constForm[1] = "procedure ProcessCEvent(pEventC: ^TCEvent);";
  EXPECT_EQ(EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddProcessCEvent), constForm);
}

TEST_F(Ft800TouchText, ProcessTPDownSearchesByTagThenByPoint) {
  OpenProject("FT812");
  AddWidget(*AddScreen("Home"), "TDgrButton", "Button1");
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Driven();
  const std::vector<std::string> lines =
      EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddProcessTPDown);
  // The lookup by tag sits under two tests: tag 0 takes no part in the search, and 255, the
  // default value, cannot tell objects apart and leaves the search to the point.
  EXPECT_TRUE(
      HasTouchLine(lines, "  if (TouchS.Tag) then        // objects must not have zero for tag value"));
  EXPECT_TRUE(
      HasTouchLine(lines, "    if (TouchS.Tag <> 255) then // can not search objects by default tag value"));
  EXPECT_TRUE(HasTouchLine(lines, "      GetActiveObjectByXY(TouchS.X, TouchS.Y, @TouchS.ActObjInfo);"));
  // On a dynamic screen the redraw takes the screen pointer; a project with a const screen passes
  // CurrentScreenID instead, as the const screen test further down shows for the up handler.
  EXPECT_TRUE(HasTouchLine(lines, "    DrawScreen(CurrentScreen);"));
  EXPECT_TRUE(HasTouchLine(lines, "      ProcessEvent(CurrentScreen^.OnDown);"));
  // The only screen is dynamic, so the handler must not refer to the routine for const events.
  EXPECT_EQ(CountContaining(lines, "ProcessCEvent"), 0U);
  EXPECT_EQ(lines.back(), "end;");
}

// Which forms IsInsideObject and OnEvent take for the kinds of objects a project has.
struct TObjectKindsCase {
  const char* Name;
  std::vector<std::pair<const char*, bool>> Widgets;  // class, static
  // ConstForms and DynamicForms say whether the variables and calls for records in code memory and
  // in RAM appear; both can be true at once. Cases says whether the routines branch on the
  // object's type.
  bool ConstForms, DynamicForms, Cases;
  const char* FirstTest;  // the area test opened with "if"; none without objects of events
};

class Ft800ObjectKinds : public Ft800TouchText, public ::testing::WithParamInterface<TObjectKindsCase> {};

TEST_P(Ft800ObjectKinds, PressAreasAndEventsOnlyForTheKindsUsed) {
  const TObjectKindsCase& c = GetParam();
  OpenProject("FT800");
  TQnScreen* screen = AddScreen("Home");
  int number = 0;
  // The counter goes up before use, so the widgets are named Object1, Object2 and so on, and two
  // widgets of one class do not share a name.
  for (const auto& [className, isStatic] : c.Widgets)
    AddWidget(*screen, className, "Object" + std::to_string(++number), isStatic);
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Driven();
  const std::vector<std::string> inside =
      EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddIsInsideObject);
  const std::vector<std::string> onEvent = EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddOnEvent);
  EXPECT_EQ(HasTouchLine(inside, "var ptrPressRectC:   TCRectPtr;"), c.ConstForms);
  // Beyond the declaration tested above, no line may mention the const pointer when the const form
  // is not used.
  EXPECT_EQ(CountContaining(inside, "ptrPressRectC") > 0, c.ConstForms);
  EXPECT_EQ(HasTouchLine(inside, "var ptrPressRect:   TRectPtr;"), c.DynamicForms);
  // An empty FirstTest would mean that no such line is expected. With both kinds present, the
  // dynamic pointer is the one tested by the opening "if".
  EXPECT_EQ(HasTouchLine(inside, "  " + std::string(c.FirstTest) + " then"), c.FirstTest[0] != '\0');
  EXPECT_EQ(HasTouchLine(onEvent, "var ppEventC: ^code ^TCEvent;"), c.ConstForms);
  EXPECT_EQ(HasTouchLine(onEvent, "    ProcessCEvent(pEventC);"), c.ConstForms);
  EXPECT_EQ(HasTouchLine(onEvent, "    ProcessEvent(pEvent);"), c.DynamicForms);
  EXPECT_EQ(HasTouchLine(inside, "  case (AObjInfo^.Type_) of"), c.Cases);
  EXPECT_EQ(HasTouchLine(onEvent, "  case (AObjInfo^.Type_) of"), c.Cases);
  // This comparison with the stored hit point is expected in each of the cases, whatever kinds the
  // project has.
  EXPECT_TRUE(HasTouchLine(inside, "  if ((AObjInfo^.HitX = X) and (AObjInfo^.HitY = Y)) then"));
  EXPECT_EQ(inside.back(), "end;");
  EXPECT_EQ(onEvent.back(), "end;");
}

// "NoEvents" shows that the dynamic forms do not depend on the objects: a line and a progress bar
// give no type branches, yet the RAM pointer and the ProcessEvent call are still written. "Both"
// uses a static and a dynamic button, so that one class alone brings in the two forms.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Ft800ObjectKinds,
    ::testing::Values(
        TObjectKindsCase{"DynamicOnly",
                         {{"TDgrButton", false}, {"TDgrCircle", false}},
                         false,
                         true,
                         true,
                         "if (ptrPressRect)"},
        TObjectKindsCase{"StaticOnly",
                         {{"TDgrButton", true}, {"TDgrCircle", true}},
                         true,
                         false,
                         true,
                         "if (ptrPressRectC)"},
        TObjectKindsCase{"NoEvents",
                         {{"TDgrLine", false}, {"TDgrProgressBar", false}},
                         false,
                         true,
                         false,
                         "if (ptrPressRect)"},
        TObjectKindsCase{
            "Both", {{"TDgrButton", true}, {"TDgrButton", false}}, true, true, true, "if (ptrPressRect)"}),
    [](const ::testing::TestParamInfo<TObjectKindsCase>& info) { return std::string(info.param.Name); });

TEST_F(Ft800TouchText, WithoutObjectsOfEventsTheLookupsOnlyClearTheRecord) {
  OpenProject("FT800");
  TQnScreen* screen = AddScreen("Home");
  AddWidget(*screen, "TDgrLine", "Line1");
  AddWidget(*screen, "TDgrProgressBar", "ProgressBar1");
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Driven();
  // The whole routine is pinned. The memset leaves Obj at 0 and no search follows, so the
  // generated code takes the else branch and returns 0 without storing the tag. The loop variable
  // and the progress bar pointer are declared all the same, and the blank after "else" belongs to
  // the text.
  const std::vector<std::string> byTag{
      "",
      "function GetActiveObjectByTag(ATag: byte; AObjInfo: TObjInfoPtr): byte;",
      "var i: byte;",
      "var pProgressBar: ^TProgressBar;",
      "var ptrO: ^code ^byte;",
      "begin",
      "  // clear current object info",
      "  memset(TBytePtr(AObjInfo), 0, sizeof(TObjInfo));",
      "",
      "  // Find object with specified tag value.",
      "",
      "  if (AObjInfo^.Obj) then",
      "  begin",
      "    AObjInfo^.HitTag := ATag;",
      "    Result := 1;",
      "  end",
      "  else ",
      "  begin",
      "    Result := 0;",
      "  end;",
      "end;"};
  EXPECT_EQ(EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddGetActiveObjectByTag), byTag);
  const std::vector<std::string> byPoint =
      EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddGetActiveObjectByXY);
  // No loop means no object list is walked, while the start value of hiOrder and the storing of
  // the hit point remain part of the routine.
  EXPECT_EQ(CountContaining(byPoint, "while"), 0U);
  EXPECT_TRUE(HasTouchLine(byPoint, "  hiOrder := -1;"));
  EXPECT_TRUE(HasTouchLine(byPoint, "    AObjInfo^.HitY := Y;"));
}

// The flags a found object gets: its own click effect and the repaint test of its type.
struct TFoundFlagsCase {
  // Class is the name handed to AddWidget; ShortName is what the generator puts after "p" for the
  // pointer variable, so "EveToggle" gives pEveToggle.
  const char* Class;
  const char* ShortName;
  // True for types whose state a click changes by itself, which the lookups mark with a flag of
  // their own.
  bool Intrinsic;
  const char* RepaintTest;  // first line of the test in the tag search; "" for none
};

class Ft800FoundFlags : public Ft800TouchText, public ::testing::WithParamInterface<TFoundFlagsCase> {};

TEST_P(Ft800FoundFlags, ByTypeInBothLookups) {
  const TFoundFlagsCase& c = GetParam();
  OpenProject("FT812");
  AddWidget(*AddScreen("Home"), c.Class, "Object1");
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Driven();
  const std::vector<std::string> byTag =
      EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddGetActiveObjectByTag);
  const std::vector<std::string> byPoint =
      EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddGetActiveObjectByXY);
  const std::string intrinsic = "AObjInfo^.Flags := AObjInfo^.Flags or VISTEL_INT_INTRINSIC_CLICK_EFF;";
  // The same statement stands 8 blanks deep in the tag search and 14 in the point search. The
  // indents are part of the check, so a change of nesting in either routine has to be followed
  // here.
  EXPECT_EQ(HasTouchLine(byTag, "        " + intrinsic), c.Intrinsic);
  EXPECT_EQ(HasTouchLine(byPoint, "              " + intrinsic), c.Intrinsic);
  const std::string repaint =
      "AObjInfo^.Flags := AObjInfo^.Flags or VISTEL_INT_REPAINT_ON_DOWN or VISTEL_INT_REPAINT_ON_UP;";
  const bool repaints = c.RepaintTest[0] != '\0';
  // The repaint flags are indented one step further than the click flag because they hang on the
  // type's colour test. A type without such a test must not have them at this place.
  EXPECT_EQ(HasTouchLine(byTag, "          " + repaint), repaints);
  EXPECT_EQ(HasTouchLine(byPoint, "                " + repaint), repaints);
  // With an empty RepaintTest there is no line to look for; the sought string would be nothing but
  // blanks.
  if (repaints) {
    EXPECT_TRUE(HasTouchLine(byTag, "        " + std::string(c.RepaintTest)));
    EXPECT_TRUE(HasTouchLine(byPoint, "              " + std::string(c.RepaintTest)));
  }
  const std::string s = c.ShortName;
  EXPECT_TRUE(HasTouchLine(byTag, "    if (p" + s + "^.Tag = ATag) then"));
  // The point search compares each candidate's Order with hiOrder and stores the Order of the
  // object it takes, so the stacking order decides between objects that overlap. The tag search
  // needs only the tag.
  EXPECT_TRUE(HasTouchLine(byPoint, "    if (p" + s + "^.Order < hiOrder) then"));
  EXPECT_TRUE(HasTouchLine(byPoint, "              hiOrder         := p" + s + "^.Order;"));
}

// The toggle compares its background colour with its colour, where the other types with a test use
// the press colour. The label has no test and so never asks for a repaint. For the two buttons the
// condition runs on after "or", and only its first line is compared here.
INSTANTIATE_TEST_SUITE_P(
    Types, Ft800FoundFlags,
    ::testing::Values(
        TFoundFlagsCase{"TDgrButton", "Button", false, "if ((pButton^.Press_Color <> pButton^.Color) or"},
        TFoundFlagsCase{"TDgrEveButton", "EveButton", false,
                        "if ((pEveButton^.Press_Color <> pEveButton^.Color) or"},
        TFoundFlagsCase{"TDgrEveToggle", "EveToggle", true,
                        "if (pEveToggle^.Background_Color <> pEveToggle^.Color) then"},
        TFoundFlagsCase{"TDgrLabel", "Label", false, ""},
        TFoundFlagsCase{"TDgrCheckBox", "CheckBox", true,
                        "if (pCheckBox^.Press_Color <> pCheckBox^.Color) then"},
        TFoundFlagsCase{"TDgrCircle", "Circle", false, "if (pCircle^.Press_Color <> pCircle^.Color) then"}),
    [](const ::testing::TestParamInfo<TFoundFlagsCase>& info) { return std::string(info.param.ShortName); });

TEST_F(Ft800TouchText, ButtonGroupRepaintTestNamesTheFamilysGradientConstant) {
  OpenProject("FT812");
  AddWidget(*AddScreen("Home", true), "TDgrButton", "Button1", true);
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Driven();
  const std::vector<std::string> byTag =
      EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddGetActiveObjectByTag);
  // The pointer starts at the last entry of the list: with one button the count is 1, and the
  // start is CButtons + 0. The project's only screen is const, hence the list and count names with
  // a C.
  EXPECT_TRUE(HasTouchLine(byTag, "  ptrCO := CurrentQnScreen.CButtons+CurrentQnScreen.CButtonsCount-1;"));
  // The second gradient colour matters only when the button has a gradient, which is why its
  // comparison is joined with "and". The constant carries the controller's name, so an FT812
  // project must not get the FT800 one.
  EXPECT_TRUE(HasTouchLine(byTag, "            ((pCButton^.Gradient <> _FT812_BRUSH_GR_NONE) and"));
  EXPECT_TRUE(HasTouchLine(byTag, "             (pCButton^.Press_ColorTo <> pCButton^.ColorTo))) then"));
}

// The click effects follow the kinds used; Process_TP_Up calls them only when the routine exists.
struct TClickEffectsCase {
  const char* Name;
  std::vector<const char*> Classes;
  // Routine tells whether the effects routine is written at all; the other three tell which
  // branches it holds.
  bool Routine, CheckBox, Radio, Toggle;
};

class Ft800ClickEffects : public Ft800TouchText, public ::testing::WithParamInterface<TClickEffectsCase> {};

TEST_P(Ft800ClickEffects, BranchesOfTheKindsUsed) {
  const TClickEffectsCase& c = GetParam();
  OpenProject("FT800");
  TQnScreen* screen = AddScreen("Home");
  int number = 0;
  for (const char* className : c.Classes) AddWidget(*screen, className, "Object" + std::to_string(++number));
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Driven();
  const std::vector<std::string> effects =
      EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddProcessIntrinsicClickEffects);
  const std::vector<std::string> up = EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddProcessTPUp);
  // When no used kind has an effect, the emitter adds nothing, not even the blank line that opens
  // a routine.
  EXPECT_EQ(!effects.empty(), c.Routine);
  // The call in the up handler has to appear and vanish together with the routine, or the
  // generated unit would call a procedure it does not define.
  EXPECT_EQ(HasTouchLine(up, "    ProcessIntrinsicClickEffects(@actObj);"), c.Routine);
  // One more line of the up handler mentions isClick when there are click effects to run: 4 lines
  // against 3.
  EXPECT_EQ(CountContaining(up, "isClick"), c.Routine ? 4U : 3U);
  EXPECT_EQ(HasTouchLine(effects, "    VISTEL_OT_CHECKBOX :"), c.CheckBox);
  // A check box flips its state, since xor 1 turns 0 into 1 and 1 into 0. The missing blank after
  // ":=" is part of the emitted text.
  EXPECT_EQ(HasTouchLine(
                effects,
                "      TCheckBoxPtr(AObjInfo^.Obj)^.Checked :=TCheckBoxPtr(AObjInfo^.Obj)^.Checked xor 1;"),
            c.CheckBox);
  // A radio button is set to 1, not flipped, so a second click leaves it selected.
  EXPECT_EQ(HasTouchLine(effects, "      TRadioButtonPtr(AObjInfo^.Obj)^.Checked := 1;"), c.Radio);
  // The step count and the redraw inside the effects routine are expected only when a toggle is
  // used; check boxes and radio buttons bring neither.
  EXPECT_EQ(HasTouchLine(effects, "const TOGGLE_STEP_CNT: byte = 15;"), c.Toggle);
  EXPECT_EQ(HasTouchLine(effects, "    VISTEL_OT_EVETOGGLE :"), c.Toggle);
  EXPECT_EQ(HasTouchLine(effects, "        DrawScreen(CurrentScreen);"), c.Toggle);
  // Without the routine the vector is empty, and indexing it or calling back() would be undefined
  // behaviour.
  if (c.Routine) {
    EXPECT_EQ(effects[1], "procedure ProcessIntrinsicClickEffects(AObjInfo: TObjInfoPtr); ");
    EXPECT_EQ(effects.back(), "end;");
  }
}

// The first case adds a plain button to the check box to show that a kind without an effect adds
// no branch, and the last one uses only such kinds.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Ft800ClickEffects,
    ::testing::Values(
        TClickEffectsCase{"CheckBoxOnly", {"TDgrCheckBox", "TDgrButton"}, true, true, false, false},
        TClickEffectsCase{"RadioOnly", {"TDgrRadioButton"}, true, false, true, false},
        TClickEffectsCase{"ToggleAndCheckBox", {"TDgrEveToggle", "TDgrCheckBox"}, true, true, false, true},
        TClickEffectsCase{"None", {"TDgrButton", "TDgrLabel"}, false, false, false, false}),
    [](const ::testing::TestParamInfo<TClickEffectsCase>& info) { return std::string(info.param.Name); });

// The animation switches by the kinds of screens.
struct TAnimationCase {
  const char* Name;
  std::vector<bool> Screens;  // const flags
  // Complete texts of the two routines, blank first line included.
  std::vector<std::string> Disable, Enable;
};

class Ft800AnimationSwitches : public Ft800TouchText, public ::testing::WithParamInterface<TAnimationCase> {};

TEST_P(Ft800AnimationSwitches, FormOfTheScreens) {
  const TAnimationCase& c = GetParam();
  OpenProject("FT800");
  int number = 0;
  // One flag makes one screen with its own spinner, and the counter keeps the names of both apart.
  for (const bool isConst : c.Screens) {
    const std::string n = std::to_string(++number);
    AddWidget(*AddScreen("Screen" + n, isConst), "TDgrEveSpinner", "EveSpinner" + n);
  }
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Driven();
  // The expected texts still step by two blanks from column 0, so the routines must not take over
  // an indent set on the generator.
  generator->SetIndent(3);
  EXPECT_EQ(EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddDisableEveAnimation), c.Disable);
  EXPECT_EQ(EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddEnableEveAnimation), c.Enable);
}

// Const screens are marked by bit 0x8000 in their ID. The generated code tests the bit and clears
// it with xor to get the index: 0x8001 becomes 1 and selects CScreens[1]. An ID without the bit
// indexes DScreens, a branch that is left out when all screens are const. With dynamic screens
// only, no ID is needed and the routines take the screen's pointer.
INSTANTIATE_TEST_SUITE_P(
    Screens, Ft800AnimationSwitches,
    ::testing::Values(
        TAnimationCase{
            "ConstOnly",
            {true},
            {"", "procedure DisableEveAnimation(aScreenID : word);", "begin",
             "  if (aScreenID and 0x8000) then", "  begin", "    aScreenID := aScreenID xor 0x8000;",
             "    CScreens[aScreenID]^.EveAnimation^ := 0;", "  end", "end;"},
            {"", "procedure EnableEveAnimation(aScreenID : dword; AEveAnimation : TBytePtr);", "begin",
             "  if (aScreenID and 0x8000) then", "  begin", "    aScreenID := aScreenID xor 0x8000;",
             "    CScreens[aScreenID]^.EveAnimation^ := AEveAnimation;", "  end", "end;"}},
        TAnimationCase{
            "Both",
            {false, true},
            {"", "procedure DisableEveAnimation(aScreenID : word);", "begin",
             "  if (aScreenID and 0x8000) then", "  begin", "    aScreenID := aScreenID xor 0x8000;",
             "    CScreens[aScreenID]^.EveAnimation^ := 0;", "  end", "  else",
             "    DScreens[aScreenID]^.EveAnimation^ := 0;", "end;"},
            {"", "procedure EnableEveAnimation(aScreenID : dword; AEveAnimation : TBytePtr);", "begin",
             "  if (aScreenID and 0x8000) then", "  begin", "    aScreenID := aScreenID xor 0x8000;",
             "    CScreens[aScreenID]^.EveAnimation^ := AEveAnimation;", "  end", "  else",
             "    DScreens[aScreenID]^.EveAnimation^ := AEveAnimation;", "end;"}},
        TAnimationCase{"DynamicOnly",
                       {false, false},
                       {"", "procedure DisableEveAnimation(AScreen : ^TScreen);", "begin",
                        "  AScreen^.EveAnimation^ := 0;", "end;"},
                       {"", "procedure EnableEveAnimation(AScreen : ^TScreen; AEveAnimation : TBytePtr);",
                        "begin", "  AScreen^.EveAnimation^ := AEveAnimation;", "end;"}}),
    [](const ::testing::TestParamInfo<TAnimationCase>& info) { return std::string(info.param.Name); });

TEST_F(Ft800TouchText, ConstScreenEventsGoThroughBothEventRoutines) {
  OpenProject("FT800");
  AddWidget(*AddScreen("Home", true), "TDgrButton", "Button1", true);
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Driven();
  const std::vector<std::string> press =
      EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddProcessTPPress);
  // The screen's own press event runs when no object is touched or when SniffObjectEvents is set,
  // and the record's Static field picks the event routine at run time. After that the handler
  // leaves if Obj is 0, so OnEvent is not called without an object.
  const std::vector<std::string> expectedPress{
      "",
      "procedure Process_TP_Press();",
      "begin",
      "  // Screen Event",
      "  if (CurrentQnScreen.Active) then",
      "    if ((CurrentQnScreen.SniffObjectEvents) or (TouchS.ActObjInfo.Obj = 0)) then",
      "      if (CurrentQnScreen.Static) then",
      "        ProcessCEvent(CurrentQnScreen.OnPress)",
      "      else",
      "        ProcessEvent(CurrentQnScreen.OnPress);",
      "",
      "  // Object Event",
      "  if (TouchS.ActObjInfo.Obj = 0) then",
      "    Exit;",
      "",
      "  OnEvent(@TouchS.ActObjInfo, VISTEL_EVT_PRESS);",
      "end;"};
  EXPECT_EQ(press, expectedPress);
  // A tag change is an event of the screen alone: the Active test and the choice by Static are
  // there, but no object part follows.
  const std::vector<std::string> tagChange = {"",
                                              "procedure Process_TP_TagChange();",
                                              "begin",
                                              "  // Screen Event",
                                              "  if (CurrentQnScreen.Active) then",
                                              "    if (CurrentQnScreen.Static) then",
                                              "      ProcessCEvent(CurrentQnScreen.OnTagChange)",
                                              "    else",
                                              "      ProcessEvent(CurrentQnScreen.OnTagChange);",
                                              "end;"};
  EXPECT_EQ(EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddProcessTPTagChange), tagChange);
  EXPECT_TRUE(HasTouchLine(EmittedLines(*generator, &TCodeGeneratorFT800_Pascal::AddProcessTPUp),
                           "    DrawScreen(CurrentScreenID);"));
}

// With the touch panel disabled the driver answers no touches: none of the touch routines.
TEST_F(Ft800TouchText, TouchDisabledWritesNoTouchRoutine) {
  // The second argument switches the touch panel off. The check box and the button are added so
  // that lookups, events and click effects would all have something to work on; the empty results
  // then come from the switch and not from a bare screen.
  OpenProject("FT800", false);
  TQnScreen* screen = AddScreen("Home");
  AddWidget(*screen, "TDgrCheckBox", "CheckBox1");
  AddWidget(*screen, "TDgrButton", "Button1");
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Driven();
  for (const TEmitter emitter :
       {&TCodeGeneratorFT800_Pascal::AddGetActiveObjectByXY,
        &TCodeGeneratorFT800_Pascal::AddGetActiveObjectByTag, &TCodeGeneratorFT800_Pascal::AddProcessEvent,
        &TCodeGeneratorFT800_Pascal::AddProcessCEvent, &TCodeGeneratorFT800_Pascal::AddOnEvent,
        &TCodeGeneratorFT800_Pascal::AddProcessVistelStack,
        &TCodeGeneratorFT800_Pascal::AddProcessIntrinsicClickEffects,
        &TCodeGeneratorFT800_Pascal::AddProcessTPPress, &TCodeGeneratorFT800_Pascal::AddProcessTPUp,
        &TCodeGeneratorFT800_Pascal::AddProcessTPDown, &TCodeGeneratorFT800_Pascal::AddProcessTPTagChange})
    EXPECT_TRUE(EmittedLines(*generator, emitter).empty());
  // Calling the emitters one by one does not show what the driver puts together, so its complete
  // text is searched too. The names end in "(" to catch declarations and calls alike.
  const std::string driver = UnitText(generator->GenerateDriver());
  for (const char* routine : {"GetActiveObjectByTag(", "ProcessVistelStack(", "Process_TP_Up(", "OnEvent("})
    EXPECT_EQ(driver.find(routine), std::string::npos) << routine;
}

TEST_F(Ft800TouchText, SingleConstScreenTableEntry) {
  OpenProject("FT800");
  AddScreen("Home", true);
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Driven();
  // 32768 is 0x8000, the const bit with index 0. The sole entry is also the last and therefore has
  // no comma, and the newline in front makes sure the match begins at the start of a line.
  EXPECT_NE(UnitText(generator->GenerateDriver())
                .find("\n  @Home            // matching ID: HomeScreenID = 32768\n"),
            std::string::npos);
}

TEST_F(Ft800TouchText, EventAndPressAreaTypes) {
  OpenProject("FT800");
  AddScreen("Home");
  // The type declarations are taken from a generator that has not written a driver. The type name
  // passed in shows up as the type of the rectangles' fields; the const records differ from the
  // dynamic ones by their names and the closing "code".
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared();
  TStringList lines;
  generator->AddEventRecordTypes(lines, "integer");
  generator->AddPressAreaTypes(lines, "integer");
  EXPECT_EQ(UnitText(lines),
            "type TDrawHandlerProc = Procedure(aObj: TPointer);\n"
            "type TDrawHandler     = ^TDrawHandlerProc;\n"
            "\n"
            "type TEvtActionProc = procedure();\n"
            "type TEvtAction     = ^TEvtActionProc;\n"
            "\n"
            "type TEvtSound = record\n"
            "  SndAct: byte;\n"
            "  Effect: byte;\n"
            "  Pitch:  byte;\n"
            "  Volume: byte;\n"
            "end;\n"
            "\n"
            "type TCEvent = record\n"
            "  Action: TEvtAction;\n"
            "  Sound:  TEvtSound;\n"
            "end; code;\n"
            "\n"
            "type TEvent = record\n"
            "  Action: TEvtAction;\n"
            "  Sound:  TEvtSound;\n"
            "end;\n"
            "\n"
            "type TCRect = record\n"
            "  Left:   integer;\n"
            "  Top:    integer;\n"
            "  Width:  integer;\n"
            "  Height: integer;\n"
            "end; code;\n"
            "type TCRectPtr = ^TCRect;\n"
            "\n"
            "type TRect = record\n"
            "  Left:   integer;\n"
            "  Top:    integer;\n"
            "  Width:  integer;\n"
            "  Height: integer;\n"
            "end;\n"
            "type TRectPtr = ^TRect;\n"
            "\n");
}

TEST_F(Ft800TouchText, ObjectListEntriesLastWithoutComma) {
  OpenProject("FT800");
  TQnScreen* screen = AddScreen("Home");
  AddWidget(*screen, "TDgrButton", "Button1");
  // The label stands between the buttons to show that the list picks one type and keeps the order
  // of the rest.
  AddWidget(*screen, "TDgrLabel", "Label1");
  AddWidget(*screen, "TDgrButton", "Button2");
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared();
  TStringList lines;
  generator->AddObjectListEntries(lines, *screen, TObjTypes::_otButton);
  // Entries are padded to one width, so the last has a blank where the other has its comma. A
  // trailing comma would break the generated array.
  EXPECT_EQ(UnitText(lines), "  @Button1,             \n  @Button2              \n");
  lines.Clear();
  generator->AddObjectListEntries(lines, *screen, TObjTypes::_otCheckBox);
  // A type that the screen does not use yields no line at all, not an empty one.
  EXPECT_EQ(lines.Count(), 0);
}

// A font table ends in code whatever the converter indents its last line; the declarations get
// each table's first line.
TEST_F(Ft800TouchText, FontTablesEndInCode) {
  OpenProject("FT800");
  TQnScreen* screen = AddScreen("Home");
  for (const auto& [name, size] : {std::pair{"Tahoma", 11}, std::pair{"Verdana", 9}}) {
    // AddWidget's result is cast to the text interface to reach the font settings; a label without
    // it would end the test at the assertion instead of at a null pointer.
    auto* text = dynamic_cast<IQnTextProperty*>(AddWidget(*screen, "TDgrLabel", std::string(name) + "Label"));
    ASSERT_NE(text, nullptr);
    text->SetFontName(name);
    text->SetFontSize(size);
    text->SetSystemFont(false);
  }
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared();
  // Stands in for the real converter with the layout the generator has to cut: eight lines ahead
  // of the const line, CRLF line ends, and a last line indented by a mix of blanks and a tab. None
  // of these may survive in the tables.
  generator->SetFontConverter([](const TFontConversion& c, std::string& text, std::string&) {
    const std::string name = c.Family + std::to_string(c.Size);
    text = "0\r\n1\r\n2\r\n3\r\n4\r\n// Font name: " + name + "\r\n6\r\n7\r\nconst " + name +
           " : array[1] of byte = (\r\n  0x00\r\n \t );\r\n";
    return true;
  });
  // No driver is generated in this test, so the fonts are collected by an explicit call before the
  // tables are written.
  generator->CollectFonts(generator->Fonts());
  TStringList lines, declarations;
  // The entry must be gone afterwards, which shows that the declarations are replaced and not
  // appended to.
  declarations.Add("stale");
  generator->AddFontTables(lines, declarations);
  // The converter named the table Tahoma11, but the output says Tahoma11_Regular: the generator
  // puts its own name in the const line. The last line becomes "); code;" at column 0.
  EXPECT_EQ(UnitText(lines),
            "\nconst Tahoma11_Regular : array[1] of byte = (\n  0x00\n); code;\n"
            "\nconst Verdana9_Regular : array[1] of byte = (\n  0x00\n); code;\n");
  EXPECT_EQ(UnitText(declarations),
            "const Tahoma11_Regular : array[1] of byte = (\nconst Verdana9_Regular : array[1] of byte = (\n");
}

}  // namespace
}  // namespace vel::designer::testing
