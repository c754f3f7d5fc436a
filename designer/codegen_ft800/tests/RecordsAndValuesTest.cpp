// The FT8xx object records: the types unit's record types, the objects unit's declarations in
// both forms, the event records, the screen and object values of InitObjects and of the typed
// constants, and the module connections of the driver.
#include <algorithm>
#include <string>
#include <vector>

#include "designer/canvas/GroupBlock.h"
#include "designer/codegen_ft800/Ft800EventRecords.h"
#include "designer/codegen_ft800/tests/Ft800EveryKind.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/ProgressProperty.h"
#include "designer/properties/StateProperty.h"
#include "designer/widgets/DgrImage.h"
#include "tests/support/BmpFile.h"

namespace vel::designer::testing {
namespace {

// Copies the list into a vector, so that the standard algorithms work on it and whole outputs can
// be compared with EXPECT_EQ.
std::vector<std::string> RecordLines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

// The whole line must match, including padding and trailing blanks, so these checks also fix the
// column layout.
bool HasRecordLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The field names of the record type, in order; empty when the unit does not declare it.
std::vector<std::string> RecordFieldNames(const std::vector<std::string>& unit, const std::string& type) {
  // Fields are read from the line after the header up to the one that starts with "end;". Only the
  // start is compared because a dynamic record's end line has a trailing blank. From "  ScaleX:
  // real;" the two leading blanks and all from the colon on are cut, which leaves "ScaleX".
  std::vector<std::string> names;
  auto line = std::find(unit.begin(), unit.end(), "type " + type + " = record");
  // An unknown type gives an empty list, so callers check for that before they trust a count of
  // zero.
  if (line == unit.end()) return names;
  for (++line; line != unit.end() && !line->starts_with("end;"); ++line)
    names.push_back(line->substr(2, line->find(':') - 2));
  return names;
}

// The field names of the values of the record `name`: the comments of its typed constant's lines,
// or the fields its assignments set, in order.
std::vector<std::string> ValueFieldNames(const std::vector<std::string>& lines, const std::string& name) {
  // In the constant form "  0,   // Label1.Order" gives "Order" from the comment; in the
  // assignment form "  Button1.Order := 0;" gives "Order" from the left side. The dot after the
  // name keeps out companions such as Button1_Caption and Button1_OnUp.Action, which are not
  // fields of the record itself.
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    const std::string comment = "// " + name + ".";
    // Lines that are wholly a comment, starting with two blanks and the slashes, carry no value
    // and are passed over.
    if (const std::size_t at = line.find(comment); at != std::string::npos && !line.starts_with("  //"))
      names.push_back(line.substr(at + comment.size()));
    else if (line.starts_with("  " + name + ".") && line.find(" := ") != std::string::npos)
      names.push_back(line.substr(name.size() + 3, line.find(' ', name.size() + 3) - name.size() - 3));
  }
  return names;
}

// These helpers return the lines of one generator step each, so a test can check the types, the
// InitObjects routine or a single object's values on their own.
class RecordsAndValues : public Ft800EveryKindFixture {
 protected:
  std::vector<std::string> Types(TCodeGeneratorFT800_Pascal& generator) {
    return RecordLines(generator.GenerateTypes());
  }
  std::vector<std::string> InitObjects(TCodeGeneratorFT800_Pascal& generator) {
    TStringList lines;
    generator.AddInitObjectsRoutine(lines);
    return RecordLines(lines);
  }
  // Gives the values of one object in the chosen form: typed-constant lines when constantForm is
  // true, assignments otherwise. The order is the number written to the Order field, which the
  // caller must supply.
  std::vector<std::string> ObjectValues(TCodeGeneratorFT800_Pascal& generator, const std::string& screen,
                                        TDiagramControl& object, bool constantForm, int32_t order = 0) {
    TStringList lines;
    generator.AddObjectInitBlock(lines, screen, object, order, constantForm);
    return RecordLines(lines);
  }
  template <class I>
  static I& As(TDiagramControl* control) {
    // The control must implement I, because the cast's result is dereferenced without a check.
    return *dynamic_cast<I*>(control);
  }
};

TEST_F(RecordsAndValues, TypesUnitRecordsByScreenKindAndClass) {
  // The same dynamic screen is generated twice; a const screen beside it changes the owner field
  // even in the records of the dynamic objects.
  for (const bool withConstScreen : {false, true}) {
    SCOPED_TRACE(withConstScreen ? "with a const screen" : "dynamic screens only");
    // The fixture lives through both passes, so the screens of the first one must go before the
    // project is opened again.
    Screens.clear();
    OpenProject("FT800");
    TQnScreen* screen = AddScreen("Screen1");
    for (const auto& [className, name] : Ft800WidgetKinds()) AddWidget(*screen, className, name + "1");
    if (withConstScreen) AddScreen("Main", true);
    // The generator is a temporary that ends with this statement; the lines outlive it because
    // they were copied into the vector.
    const std::vector<std::string> unit = Types(*Prepared());
    ASSERT_GE(unit.size(), 5u);
    EXPECT_EQ(unit[2], "type TPointer   = dword;");
    EXPECT_EQ(unit[3], "type TBytePtr   = ^byte;");
    EXPECT_EQ(unit[4], "type TTextAlign = byte;");
    for (const char* type : {"TButton", "TEveSpinner", "TEveScreenSaver", "TLine", "TEveNumber"}) {
      const auto line = std::find(unit.begin(), unit.end(), std::string("type ") + type + " = record");
      ASSERT_NE(line, unit.end()) << type;
      // With a const screen in the project the owner is a word holding a screen ID, otherwise a
      // pointer to the screen. It is the first field, so it stands on the line right after the
      // record's header.
      const std::string owner = withConstScreen ? "  OwnerScreenID:" : "  OwnerScreen:";
      EXPECT_TRUE(line[1].starts_with(owner) && line[1].ends_with(withConstScreen ? " word;" : " TPointer;"))
          << type << ": " << line[1];
    }
    for (const char* type : {"TEveToggle", "TEveButton", "TLabel", "TProgressBar", "TEveKeys"}) {
      const std::vector<std::string> fields = RecordFieldNames(unit, type);
      // A type that is not declared would also count zero TextAlign fields, so the record must
      // first be shown to have fields.
      EXPECT_FALSE(fields.empty()) << type;
      EXPECT_EQ(std::count(fields.begin(), fields.end(), "TextAlign"), 0) << type;
    }
    const std::vector<std::string> number = RecordFieldNames(unit, "TEveNumber");
    // The number widget has a text length but no caption field, unlike what its text property
    // might suggest.
    EXPECT_EQ(std::count(number.begin(), number.end(), "Caption"), 0);
    EXPECT_EQ(std::count(number.begin(), number.end(), "Text_Length"), 1);
    EXPECT_TRUE(HasRecordLine(unit, "end; ")) << "a dynamic record ends with its blank";
    // A field name longer than its column is followed by ":" and one blank.
    EXPECT_TRUE(HasRecordLine(unit, "  RotationCenterLeft: integer;"));
    // The count runs over the whole unit, so exactly one record type has this field in this
    // layout. The name and its colon are padded to 15 characters before the type.
    EXPECT_EQ(std::count(unit.begin(), unit.end(), "  ScaleX:        real;"), 1);
  }
}

TEST_F(RecordsAndValues, ArrayBoundsOfThreeDigitsAtLeast) {
  // Bounds are padded with zeros to three digits, and longer numbers are kept whole: 2 gives 002,
  // 15 gives 015 and 1200 stays 1200.
  for (const auto& [count, array] :
       {std::pair{2, "array[002] of TLinePtr"}, std::pair{15, "array[015] of TLinePtr"},
        std::pair{1200, "array[1200] of TLinePtr"}}) {
    SCOPED_TRACE(count);
    Screens.clear();
    OpenProject("FT800");
    TQnScreen* screen = AddScreen("Screen1");
    for (int i = 0; i < count; ++i) AddWidget(*screen, "TDgrLine", "Line" + std::to_string(i + 1));
    std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared();
    const std::vector<std::string> unit = RecordLines(generator->GenerateObjects());
    // The type column is 24 wide with the semicolon, 23 without.
    const std::string head = "const Screen1_Lines: " + PadRight(std::string(array) + ";", 24);
    // The array is declared forward first and defined with its values further on, so both lines
    // must be in the unit.
    EXPECT_TRUE(HasRecordLine(unit, head + " code; forward;"));
    EXPECT_TRUE(HasRecordLine(unit, "const Screen1_Lines: " + PadRight(array, 23) + " = ("));
    // The include file declares the array once.
    const std::string include = IncludeText("objects");
    const std::string external = head + " code; external;\n";
    ASSERT_NE(include.find(external), std::string::npos) << include;
    // The first and the last match are at the same place, so there is exactly one.
    EXPECT_EQ(include.find(external), include.rfind(external));
  }
}

// The include file ends with the current screen of the project's kind: TQnScreen exists only
// beside a const screen.
TEST_F(RecordsAndValues, IncludeFileNamesTheCurrentScreenOfItsKind) {
  for (const bool withConst : {false, true}) {
    SCOPED_TRACE(withConst);
    Screens.clear();
    OpenProject("FT800");
    AddScreen("Screen1");
    if (withConst) AddScreen("Home", true);
    // The returned lines are not needed; the call is made for the include text that it produces.
    Prepared()->GenerateObjects();
    const std::string tail =
        withConst ? "var CurrentQnScreen: TQnScreen; external;\nvar CurrentScreenID: word; external;\n"
                  : "var CurrentScreen: TScreenPtr; external;\n";
    const std::string include = IncludeText("objects");
    // The line break added after the tail requires a blank line there, and the one before it makes
    // the tail start on a line of its own.
    EXPECT_NE(include.find("\n" + tail + "\n"), std::string::npos) << include;
    // The type name may not occur anywhere in the text when there are only dynamic screens, not
    // just in the last lines.
    EXPECT_EQ(include.find("TQnScreen") != std::string::npos, withConst) << include;
  }
}

TEST_F(RecordsAndValues, CaptionStringsInBothForms) {
  OpenProject("FT800");
  TQnScreen* main = AddScreen("Main", true);
  // For a const object the caption string is sized to its text: "OK" gives string[2].
  As<IQnTextProperty>(AddWidget(*main, "TDgrButton", "B1", true)).SetCaption("OK");
  TQnScreen* setup = AddScreen("Setup");
  struct TBarCase {
    const char* Name;
    int32_t MaxPos;
    int32_t MaxLength;
    const char* Declared;
  };
  // Whatever its caption; a progress bar's MaxLength is fixed.
  const TBarCase bars[] = {{"Bar1", 1000, 0, "string[4]"},
                           {"Bar2", 100000, 0, "string[6]"},
                           {"Bar3", 10, 0, "string[4]"},
                           {"Bar4", 1000, 9, "string[4]"}};
  for (const TBarCase& c : bars) {
    TDiagramControl* bar = AddWidget(*setup, "TDgrProgressBar", c.Name);
    As<IQnProgressProperty>(bar).SetMaxPos(c.MaxPos);
    As<IQnTextProperty>(bar).SetCaption("A long caption");
    As<IQnTextProperty>(bar).SetMaxLength(c.MaxLength);
  }
  // The two captions cover the ends of the length rule: an empty one gives string[0], and
  // "O'Neill" gives string[7], with the quote counted as one character and not as its escaped
  // form.
  auto& toggle = As<IQnStateProperty>(AddWidget(*setup, "TDgrEveToggle", "T1"));
  toggle.SetStateOffCaption("");
  toggle.SetStateOnCaption("O'Neill");
  const std::vector<std::string> unit = RecordLines(Prepared()->GenerateObjects());
  // The unit gives the caption and its value, while the include file repeats the declaration
  // without the value and marks it external.
  EXPECT_TRUE(HasRecordLine(unit, "const B1_Caption: string[2] = 'OK'; code;"));
  EXPECT_TRUE(HasRecordLine(unit, "const B1:         TCButton  = ("));
  const std::string include = IncludeText("objects");
  EXPECT_NE(include.find("const B1_Caption: string[2]; code; external;\n"), std::string::npos) << include;
  EXPECT_NE(include.find("const B1:         TCButton;  code; external;\n"), std::string::npos) << include;
  for (const TBarCase& c : bars) {
    // Only the start of the line is matched, as the blanks after the colon depend on the longest
    // name in the block.
    const auto line = std::find_if(unit.begin(), unit.end(), [&](const std::string& l) {
      return l.starts_with(std::string("var   ") + c.Name + "_Caption:");
    });
    ASSERT_NE(line, unit.end()) << c.Name;

    // The leading blank and the closing semicolon make this an exact match of the type.
    EXPECT_NE(line->find(std::string(" ") + c.Declared + ";"), std::string::npos) << *line;
  }
  EXPECT_TRUE(HasRecordLine(unit, "var   T1_StateOFF_Caption: string[0]; "));
  EXPECT_TRUE(HasRecordLine(unit, "var   T1_StateON_Caption:  string[7]; "));
}

TEST_F(RecordsAndValues, EventRecordValues) {
  TStringList lines;
  // The event holds the handler, the sound action, the tone, the pitch and a volume in percent.
  // The values come out as Action followed by the four Sound fields.
  AddEventRecordInit(lines, "FT800", "Button1_OnUp", {"OnUp", "Button1OnUp", "Play", "XYLOPHONE", "A5", 100},
                     false);
  EXPECT_EQ(RecordLines(lines),
            (std::vector<std::string>{"  Button1_OnUp.Action       := @Button1OnUp;",
                                      "  Button1_OnUp.Sound.SndAct := VISTEL_SNDACT_PLAY;",
                                      "  Button1_OnUp.Sound.Effect := _FT800_SOUND_XYLOPHONE;",
                                      "  Button1_OnUp.Sound.Pitch  := _FT800_SOUND_PITCH_A5;",
                                      "  Button1_OnUp.Sound.Volume := 255;"}));
  struct TCase {
    TFt800Event Event;
    std::vector<std::string> Values;  // Action, SndAct, Effect, Pitch, Volume
  };
  // Volume is scaled from 0..100 to 0..255 and cut, not rounded: 1 gives 2, 50 gives 127 and 99
  // gives 252. The action "Start" means play, while "play" in lower case is not recognised and
  // gives NONE. "#" and "*" become HASH and STAR, since they cannot stand in an identifier. A
  // missing handler, tone or pitch is written as 0.
  const TCase cases[] = {
      {{"OnUp", "", "Start", "DTMF_#", "F#5", 1},
       {"0", "VISTEL_SNDACT_PLAY", "_FT812_SOUND_DTMF_HASH", "_FT812_SOUND_PITCH_F_HASH_5", "2"}},
      {{"OnUp", "Go", "None", "DTMF_*", "C#2", 99},
       {"@Go", "VISTEL_SNDACT_NONE", "_FT812_SOUND_DTMF_STAR", "_FT812_SOUND_PITCH_C_HASH_2", "252"}},
      {{"OnUp", "Go", "Stop", "", "", 50}, {"@Go", "VISTEL_SNDACT_STOP", "0", "0", "127"}},
      {{"OnUp", "Go", "play", "CHIMES", "A5", 0},
       {"@Go", "VISTEL_SNDACT_NONE", "_FT812_SOUND_CHIMES", "_FT812_SOUND_PITCH_A5", "0"}},
  };
  for (const TCase& c : cases) {
    TStringList values;
    AddEventRecordInit(values, "FT812", "E", c.Event, false);
    std::vector<std::string> got;
    // Keeps what follows the assignment sign; the loop after it takes off the closing semicolon,
    // so the bare values can be compared.
    for (const std::string& line : RecordLines(values)) got.push_back(line.substr(line.find(":= ") + 3));
    for (std::string& value : got) value.pop_back();
    EXPECT_EQ(got, c.Values) << c.Event.Tone;
  }
  // In the typed constant the Sound part is a nested record in its own parentheses. Its last value
  // has no comma, and the field names move into comments placed one blank after the longest value.
  TStringList constant;
  AddEventRecordInit(constant, "FT800", "Button1_OnUp",
                     {"OnUp", "Button1OnUp", "Play", "XYLOPHONE", "A5", 100}, true);
  EXPECT_EQ(RecordLines(constant),
            (std::vector<std::string>{"  @Button1OnUp,           // Button1_OnUp.Action", "  (",
                                      "  VISTEL_SNDACT_PLAY,     // Button1_OnUp.Sound.SndAct",
                                      "  _FT800_SOUND_XYLOPHONE, // Button1_OnUp.Sound.Effect",
                                      "  _FT800_SOUND_PITCH_A5,  // Button1_OnUp.Sound.Pitch",
                                      "  255                     // Button1_OnUp.Sound.Volume", "  )"}));
}

// A screen event with a handler or a sound has a record: a variable that InitObjects fills for a
// dynamic screen, a typed constant for a const one; the screen's record points at it.
TEST_F(RecordsAndValues, ScreenEventRecords) {
  OpenProject("FT800");
  TQnDiagram& home = *AddScreen("Home", true)->QnDiagram();
  // Only a sound is set on the const screen, with no handler, which is enough for an event record;
  // its Action is then 0.
  home.SoundUp = "Stop";
  TQnDiagram& setup = *AddScreen("Setup")->QnDiagram();
  setup.OnPress = "SetupPress";
  setup.OnTagChange = "SetupTag";
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared({"SetupPress", "SetupTag"});
  const std::vector<std::string> unit = RecordLines(generator->GenerateObjects());
  // The constant must come directly before the record of its screen, which takes its address. The
  // offsets below count from this line: 1 is Action, 2 opens the Sound part, 3 is SndAct, 7 closes
  // Sound and 8 closes the record.
  const auto constant = std::find(unit.begin(), unit.end(), "const Home_OnUp: TCEvent  = (");
  ASSERT_NE(constant, unit.end());
  // The values' column fits the longest, the effect's name.
  EXPECT_EQ(constant[1], "  0,                      // Home_OnUp.Action");
  EXPECT_EQ(constant[3], "  VISTEL_SNDACT_STOP,     // Home_OnUp.Sound.SndAct");
  EXPECT_EQ(constant[8], ");");
  EXPECT_EQ(constant[9], "const Home:      TCScreen = (");
  EXPECT_TRUE(HasRecordLine(unit, "  @Home_OnUp,      // Home.OnUp"));
  // The event variables come before the screen's own variable, OnTagChange ahead of OnPress, and
  // their types line up on the longest name.
  const auto variables = std::find(unit.begin(), unit.end(), "var   Setup_OnTagChange: TEvent; ");
  ASSERT_NE(variables, unit.end());
  EXPECT_EQ(variables[1], "var   Setup_OnPress:     TEvent; ");
  EXPECT_EQ(variables[2], "var   Setup:             TScreen;");
  const std::string include = IncludeText("objects");
  for (const char* line : {"const Home_OnUp: TCEvent;  external;\n", "const Home:      TCScreen; external;\n",
                           "var   Setup_OnTagChange: TEvent;  external;\n"})
    EXPECT_NE(include.find(line), std::string::npos) << line << include;
  // For the dynamic screen two things are needed at run time: the screen's field is pointed at the
  // event record, and that record's Action is pointed at the handler.
  const std::vector<std::string> init = InitObjects(*generator);
  EXPECT_TRUE(HasRecordLine(init, "  Setup.OnTagChange       := @Setup_OnTagChange;"));
  EXPECT_TRUE(HasRecordLine(init, "  Setup.OnPress           := @Setup_OnPress;"));
  EXPECT_TRUE(HasRecordLine(init, "  Setup_OnPress.Action       := @SetupPress;"));
  EXPECT_TRUE(HasRecordLine(init, "  Setup_OnTagChange.Action       := @SetupTag;"));
  // The const screen's values stand in its typed constant, so InitObjects must not assign any of
  // them.
  EXPECT_FALSE(std::any_of(init.begin(), init.end(),
                           [](const std::string& line) { return line.starts_with("  Home"); }));
}

TEST_F(RecordsAndValues, ScreenValuesByOrientation) {
  OpenProject("FT800");
  TQnScreen* screen = AddScreen("Screen1");
  AddWidget(*screen, "TDgrButton", "Button1");
  AddWidget(*screen, "TDgrButton", "Button2");
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared();
  // The orientation is set after the generator was prepared, and the block still follows it, so it
  // is read when the block is written. Orientation 1 gives 480 x 272 and 0 swaps the two.
  screen->QnDiagram()->SetOrientation(1);
  TStringList lines;
  generator->AddScreenInitBlock(lines, *screen, false);
  // The whole block is compared, so the order of the fields is fixed too. Of the object kinds only
  // the buttons have a count and a list, as the screen has no others, and events without a handler
  // or sound are 0.
  EXPECT_EQ(RecordLines(lines),
            (std::vector<std::string>{
                "  // Screen1: Init block start", "  Screen1.Color             := 0x5AEB;",
                "  Screen1.Width             := 480;", "  Screen1.Height            := 272;",
                "  Screen1.ObjectsCount      := 2;", "  Screen1.ButtonsCount      := 2;",
                "  Screen1.Buttons           := @Screen1_Buttons;", "  Screen1.DynResStart       := 0;",
                "  Screen1.Active            := 1;", "  Screen1.SniffObjectEvents := 0;",
                "  Screen1.OnUp              := 0;", "  Screen1.OnDown            := 0;",
                "  Screen1.OnTagChange       := 0;", "  Screen1.OnPress           := 0;"}));
  screen->QnDiagram()->SetOrientation(0);
  TStringList portrait;
  generator->AddScreenInitBlock(portrait, *screen, false);
  // Index 0 is the block's heading and 1 the colour, so the width and height are at 2 and 3.
  EXPECT_EQ(portrait[2], "  Screen1.Width             := 272;");
  EXPECT_EQ(portrait[3], "  Screen1.Height            := 480;");
}

TEST_F(RecordsAndValues, DynamicObjectValues) {
  OpenProject("FT800");
  TQnScreen* screen = AddScreen("Screen1");
  TDiagramControl* button = AddWidget(*screen, "TDgrButton", "Button1");
  As<IQnTextProperty>(button).SetCaption("OK");
  TDiagramControl* spinner = AddWidget(*screen, "TDgrEveSpinner", "EveSpinner1");
  // The spinner's record holds its centre instead of its corner: 100 + 41 / 2 = 120 and 50 + 41 /
  // 2 = 70, with the half cut to 20.
  auto& bounds = As<IQnBoundsProperty>(spinner);
  bounds.SetLeft(100);
  bounds.SetTop(50);
  bounds.SetWidth(41);
  bounds.SetHeight(41);
  TDiagramControl* label = AddWidget(*screen, "TDgrLabel", "Label1");
  auto& text = As<IQnTextProperty>(label);
  // The quote cannot stand as it is in a quoted string, so the text must be split around it and
  // joined with Chr(39).
  text.SetCaption("ab'c");
  text.SetFontName("Helvetica");
  text.SetFontSize(14);
  text.SetSystemFont(true);
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared();

  // The owner and the order number come first in the block, ahead of the object's own properties.
  const std::vector<std::string> values = ObjectValues(*generator, "Screen1", *button, false);
  ASSERT_GE(values.size(), 2u);
  EXPECT_EQ(values[0], "  Button1.OwnerScreen   := @Screen1;");
  EXPECT_EQ(values[1], "  Button1.Order         := 0;");
  const auto caption = std::find(values.begin(), values.end(), "  Button1_Caption       := 'OK';");
  ASSERT_NE(caption, values.end());
  // The string is filled between the Gradient field and the Caption field, just before its address
  // is taken. Only 23 characters are compared here, so the gradient's value does not matter.
  EXPECT_EQ(caption[-1].substr(0, 23), "  Button1.Gradient     ");
  EXPECT_EQ(caption[1], "  Button1.Caption       := @Button1_Caption;");

  const std::vector<std::string> centre = ObjectValues(*generator, "Screen1", *spinner, false);
  EXPECT_TRUE(HasRecordLine(centre, "  EveSpinner1.Left          := 120;"));
  EXPECT_TRUE(HasRecordLine(centre, "  EveSpinner1.Top           := 70;"));

  const std::vector<std::string> labelled = ObjectValues(*generator, "Screen1", *label, false);

  EXPECT_TRUE(HasRecordLine(labelled, "  Label1_Caption     := 'ab' + Chr(39) + 'c';"));
  // A system font has no block in graphics RAM: Helvetica 14 gives ROM handle 23 both as the name
  // and as the handle, and the source is -1.
  EXPECT_TRUE(HasRecordLine(labelled, "  Label1.FontName    := 23;"));
  EXPECT_TRUE(HasRecordLine(labelled, "  Label1.FontHandle  := 23;"));
  EXPECT_TRUE(HasRecordLine(labelled, "  Label1.Source      := -1;"));
  EXPECT_TRUE(generator->Report().Empty());
}

// A static image takes its picture's graphics-RAM address; a dynamic one of the same picture is
// loaded with its screen (-1).
TEST_F(RecordsAndValues, PictureSourceOfStaticAndDynamicImages) {
  OpenProject("FT800");
  TQnScreen* main = AddScreen("Main", true);
  // Each call writes a 16 x 5 bitmap of 1 bit, so two bytes a row and ten in all, and then adds a
  // widget that shows it.
  const auto image = [&](const std::string& name, const std::string& file, bool isStatic) {
    Hardware.Write(file, vel::testing::BmpFileBytes(1, 16, {{0, 0, 0}, {255, 255, 255}},
                                                    std::vector<std::string>(5, std::string(2, '\0'))));
    auto* picture = dynamic_cast<TDgrImage*>(AddWidget(*main, "TDgrImage", name, isStatic));
    picture->PicturePath = ".\\" + file;
    picture->OriginalWidth = 16;
    picture->OriginalHeight = 5;
    return picture;
  };
  // This picture takes address 0, so the second one gets an address that cannot be mistaken for an
  // unset value.
  image("First", "a.bmp", true);
  TDgrImage* second = image("Second", "b.bmp", true);
  TDgrImage* dynamic = image("Third", "b.bmp", false);
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared();
  // The addresses come from the plan that this step makes, so it has to run before the object
  // values are asked for.
  ASSERT_TRUE(generator->GenerateResources().has_value());
  const TFT800GRamInfoItem* block = generator->GRamPlan().FindByObject(second);
  ASSERT_NE(block, nullptr);
  ASSERT_GT(block->Address, 0u);
  const std::vector<std::string> fixed = ObjectValues(*generator, "Main", *second, true, 1);
  const auto source = std::find_if(
      fixed.begin(), fixed.end(), [](const std::string& line) { return line.ends_with("// Second.Source"); });
  ASSERT_NE(source, fixed.end());
  // The comma is part of the match, so an address such as 12 is not satisfied by 120.
  EXPECT_TRUE(source->starts_with("  " + std::to_string(block->Address) + ",")) << *source;
  // The dynamic image shows b.bmp too, and its static neighbour has a block for that file, but the
  // value must still be -1.
  EXPECT_TRUE(
      HasRecordLine(ObjectValues(*generator, "Main", *dynamic, false, 2), "  Third.Source        := -1;"));
}

// A picture that is neither a bitmap nor a JPEG file is drawn at its own size; the record has its
// ratio field all the same.
TEST_F(RecordsAndValues, PictureRatioByFileKind) {
  OpenProject("FT800");
  TQnScreen* screen = AddScreen("Screen1");
  struct TCase {
    const char* Path;
    int32_t Ratio;
    const char* Written;
  };
  // The set ratio is written for bitmap files, whatever the case of the extension. For JPEG, PNG
  // and an empty path the value is 1 although 2 was set.
  const TCase cases[] = {{".\\a.bmp", 2, "2"},  {".\\b.BMP", 3, "3"}, {".\\c.jpg", 2, "1"},
                         {".\\d.jpeg", 2, "1"}, {".\\e.png", 2, "1"}, {"", 2, "1"}};
  // The images stand in the same order as the cases, so one index serves both in the loop below.
  std::vector<TDgrImage*> images;
  for (const TCase& c : cases) {
    images.push_back(dynamic_cast<TDgrImage*>(
        AddWidget(*screen, "TDgrImage", "Image" + std::to_string(images.size() + 1))));
    images.back()->PicturePath = c.Path;
    images.back()->PictureRatio = c.Ratio;
  }
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared();
  // All the images are on the screen before the generator is prepared; their values are then asked
  // for one at a time.
  for (std::size_t i = 0; i < images.size(); ++i) {
    const std::string name = images[i]->GetName();
    const std::vector<std::string> values = ObjectValues(*generator, "Screen1", *images[i], false);
    EXPECT_TRUE(HasRecordLine(values, "  " + name + ".Picture_Ratio := " + cases[i].Written + ";"))
        << cases[i].Path;
  }
}

// Values and fields come from one table: a font without a graphics-RAM block still gives its
// handle and address, a toggle whose alignment was changed gives none, and the record's fields
// and the values agree in number and order for both forms of every kind.
TEST_F(RecordsAndValues, ValuesMatchTheRecordOfEveryKind) {
  OpenProject("FT812");
  BuildEveryKindDesign();
  // The alignment is changed from its default to show that a property without a field in the
  // record does not slip into the values.
  As<IQnTextProperty>(EveryKindObject<TDiagramControl>("EveToggle1")).SetTextAlign(TTextAlignment::_taCenter);
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared(EveryKindHandlers());
  // No plan: Label2 and EveText2 have custom fonts without a block.
  const std::vector<std::string> unit = Types(*generator);
  // The dynamic objects are all filled by this one routine, so it is generated once and then
  // searched by name.
  const std::vector<std::string> init = InitObjects(*generator);
  int checked = 0;
  for (TQnScreen* screen : Screens)
    for (int32_t i = 0; i < screen->QnDiagram()->ObjectCount(); ++i) {
      TDiagramControl& object = *screen->QnDiagram()->Object(i);
      const std::string& name = object.GetName();
      const std::vector<std::string> fields =
          RecordFieldNames(unit, std::string(ObjTypeToTypeName(GetObjType(object))));
      ASSERT_FALSE(fields.empty()) << name;
      // A static object has its values in a typed constant of its own, a dynamic one in the shared
      // routine. Both are reduced to field names, which makes the two forms comparable.
      const std::vector<std::string> values =
          IsStaticObject(object)
              ? ValueFieldNames(ObjectValues(*generator, screen->GetName(), object, true, i), name)
              : ValueFieldNames(init, name);
      // Both the number and the order must agree. A typed constant is filled by position, so a
      // value out of place would land in the wrong field.
      EXPECT_EQ(values, fields) << name;
      ++checked;
    }
  // Each kind is expected once static and once dynamic. The count also keeps the test from passing
  // when the loops found nothing to check.
  EXPECT_EQ(checked, 2 * static_cast<int>(Ft800WidgetKinds().size()));
  const std::vector<std::string> text2 =
      ObjectValues(*generator, "Home", *EveryKindObject<TDiagramControl>("EveText2"), true, 5);
  // Without a block the handle is 0 and the address -1. Both lines are still written, since
  // leaving one out would shift every value after it in the constant.
  EXPECT_TRUE(HasRecordLine(text2, "  " + PadRight("0,", 18) + " // EveText2.FontHandle"));
  EXPECT_TRUE(HasRecordLine(text2, "  " + PadRight("-1,", 18) + " // EveText2.Source"));
  EXPECT_FALSE(std::any_of(init.begin(), init.end(), [](const std::string& line) {
    return line.starts_with("  EveToggle1.TextAlign");
  }));
}

// A group block takes no Order number and no declaration; a static object takes its number.
TEST_F(RecordsAndValues, OrderPassesOverGroupBlocks) {
  OpenProject("FT800");
  TQnScreen* screen = AddScreen("Screen1");
  AddWidget(*screen, "TDgrLabel", "Label1", true);
  // The diagram takes ownership of the group and hands back a plain pointer, which is used here
  // just to name it.
  auto* group = screen->QnDiagram()->AddObject(std::make_unique<TGroupBlock>());
  group->SetName("Group1");
  AddWidget(*screen, "TDgrButton", "Button2");
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared();
  const std::vector<std::string> init = InitObjects(*generator);
  // The button is the third object of the diagram, but the group is not counted: the label has 0
  // and the button 1.
  EXPECT_TRUE(HasRecordLine(init, "  Button2.Order         := 1;"));
  // A static object keeps its number in its typed constant, so InitObjects has no line for it.
  EXPECT_FALSE(std::any_of(init.begin(), init.end(),
                           [](const std::string& line) { return line.starts_with("  Label1."); }));
  const std::vector<std::string> unit = RecordLines(generator->GenerateObjects());
  EXPECT_TRUE(HasRecordLine(unit, "  0,               // Label1.Order"));
  // The group's name may not occur in any line, neither as a declaration nor in a list or a
  // comment.
  EXPECT_FALSE(std::any_of(unit.begin(), unit.end(),
                           [](const std::string& line) { return line.find("Group1") != std::string::npos; }));
}

TEST_F(RecordsAndValues, ToggleStateCaptionsAreQuoted) {
  OpenProject("FT800");
  TQnScreen* screen = AddScreen("Screen1");
  auto& toggle = As<IQnStateProperty>(AddWidget(*screen, "TDgrEveToggle", "EveToggle1"));
  toggle.SetStateOffCaption("O'Neill");
  toggle.SetStateOnCaption("");
  const std::vector<std::string> init = InitObjects(*Prepared());
  // The quote inside the caption is split out as Chr(39), in the same way as for ordinary
  // captions.
  EXPECT_TRUE(HasRecordLine(init, "  EveToggle1_StateOFF_Caption := 'O' + Chr(39) + 'Neill';"));
  // An empty caption is still assigned, as an empty string, instead of being left out.
  EXPECT_TRUE(HasRecordLine(init, "  EveToggle1_StateON_Caption  := '';"));
}

TEST_F(RecordsAndValues, ModuleConnectionsOfTheBoard) {
  OpenProject("FT800");
  AddScreen("Screen1");
  const std::vector<std::string> driver = RecordLines(Prepared()->GenerateDriver());
  const auto block = std::find(driver.begin(), driver.end(), "// TFT module connections");
  ASSERT_NE(block, driver.end());
  // The range covers the heading, the four declarations, the closing comment and the blank line
  // after it. Each pin has one declaration on the output latch and one on the direction register,
  // with the same bit number: LATC.1 goes with TRISC.1.
  EXPECT_EQ(std::vector<std::string>(block, block + 7),
            (std::vector<std::string>{
                "// TFT module connections", "var FT800_RST: sbit at LATC.1;",
                "var FT800_CS: sbit at LATC.0;", "var FT800_RST_Direction: sbit at TRISC.1;",
                "var FT800_CS_Direction: sbit at TRISC.0;", "// ~TFT module connections", ""}));

  // A board that does not connect a pin is reported, and no pin declaration is left without one.
  TStringList& connections = Project->Board().DisplayController->Connections;
  // The index is looked up by name for each pin, because the first deletion can move the entries
  // behind it.
  for (const char* pin : {"CS_Direction", "RST_Direction"}) connections.Delete(connections.IndexOfName(pin));
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared();
  const std::vector<std::string> lacking = RecordLines(generator->GenerateDriver());
  // The pins that are still connected keep their declarations; only those without a connection are
  // dropped.
  EXPECT_TRUE(HasRecordLine(lacking, "var FT800_CS: sbit at LATC.0;"));
  // A declaration with an empty address would show up as "sbit at ;", so none of the lines may
  // contain that.
  for (const std::string& line : lacking) EXPECT_EQ(line.find("sbit at ;"), std::string::npos) << line;
  std::vector<std::string> errors;
  for (const TReportEntry& entry : generator->Report().Entries()) errors.push_back(entry.Text);
  // There is one error for each removed pin and no further ones for the rest of the block.
  ASSERT_EQ(errors.size(), 2u);
  // The order of the errors is left open. Each must name the board and the pin, and the pin
  // appears in capitals though its connection is stored in mixed case.
  for (const std::string pin : {"RST_DIRECTION", "CS_DIRECTION"})
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& error) {
      return error.find("EveBoard") != std::string::npos && error.find(pin) != std::string::npos;
    })) << pin;
}

}  // namespace
}  // namespace vel::designer::testing
