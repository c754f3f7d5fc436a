/*
 * Checks the data side of the widgets: the name lists offered for sounds, the 128-bit sets that
 * say which properties a widget shows in the inspector, and the text a widget is saved to and
 * loaded from. The project kind, TFT or EVE, is state shared through TProjectKindScope, and it has
 * to be in place before a widget is constructed because the defaults depend on it. The persistence
 * tests save with SaveComponentText, load through a class registry that RegisterWidgetClasses has
 * filled, and compare both single values and a second save of the copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "designer/canvas/Diagram.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/widgets/DgrBox.h"
#include "designer/widgets/DgrBoxRound.h"
#include "designer/widgets/DgrCircle.h"
#include "designer/widgets/DgrLine.h"
#include "designer/widgets/SoundLists.h"
#include "designer/widgets/WidgetClasses.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::TProjectKindScope;

TEST(WidgetSoundLists, TonesAndPitchesAreTheInspectorLists) {
  EXPECT_EQ(ToneNames().size(), 44u);
  EXPECT_EQ(ToneNames().front(), "SILENCE");
  EXPECT_EQ(ToneNames()[9], "SHORT_PIPS_1");
  EXPECT_EQ(ToneNames()[25], "DTMF_#");
  EXPECT_EQ(ToneNames()[27], "DTMF_0");
  EXPECT_EQ(ToneNames().back(), "CLICK");
  // The list climbs by semitones like the 88 keys of a piano, so an index is the distance from A0:
  // A4 lies four octaves up at 4 * 12 = 48, and C8 comes last at 87.
  const std::vector<std::string>& pitches = PitchNames();
  ASSERT_EQ(pitches.size(), 88u);
  EXPECT_EQ(pitches[0], "A0");
  EXPECT_EQ(pitches[1], "A#0");
  EXPECT_EQ(pitches[3], "C1");
  EXPECT_EQ(pitches[48], "A4");
  EXPECT_EQ(pitches.back(), "C8");
  EXPECT_EQ(SoundActionNames(), (std::vector<std::string>{"None", "Play", "Stop"}));
}

TEST(WidgetObjectProperties, WordsAreLittleEndianBytes) {
  // The four 32-bit words fill the 16 bytes lowest byte first, so 0xC0000037 puts 0x37 at index 0
  // and 0xC0 at index 3.
  const TObjectProperties set = TObjectProperties::FromWords(0xC0000037, 0x03C7DA07, 0x08000002, 0x0003FFFC);
  EXPECT_EQ(set.Bytes()[0], 0x37);
  EXPECT_EQ(set.Bytes()[3], 0xC0);
  EXPECT_EQ(set.Bytes().size(), 16u);
  EXPECT_TRUE(set.Contains(TObjectProperty::_opName));
  EXPECT_TRUE(set.Contains(TObjectProperty::_opTag));
  EXPECT_TRUE(set.Contains(TObjectProperty::_opTonePress));
  EXPECT_FALSE(set.Contains(TObjectProperty::_opRadius));
  // Ordinal 120 still fits the 128 bits of the set. The row count in the next test runs up to this
  // number, so the two must change together.
  EXPECT_EQ(static_cast<int>(TObjectProperty::_opOnZoomOut), 120);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(TObjectProperties::FromWords(set.Word(0), set.Word(1), set.Word(2), set.Word(3)).Word(i),
              set.Word(i));
}

// One expected set: Eve picks the project kind, and Words stand in the order FromWords takes them,
// lowest word first.
struct TInspectorSetCase {
  const char* ClassName;
  bool Eve;
  uint32_t Words[4];
};

TEST(WidgetObjectProperties, EachClassHasItsSetPerProjectKind) {
  // In these rows the last word is zero for TFT and 0x0003FFFC for EVE, except for TDgrLine, whose
  // set is the same in both kinds.
  const TInspectorSetCase cases[] = {
      {"TDgrBox", false, {0xC0000037, 0x03C7DA07, 0x08000002, 0}},
      {"TDgrBox", true, {0xC0000037, 0x03CC3407, 0x08000002, 0x0003FFFC}},
      {"TDgrBoxRound", false, {0xC0000077, 0x03C7DA07, 0x08000002, 0}},
      {"TDgrBoxRound", true, {0xC0000077, 0x03C41007, 0x08000002, 0x0003FFFC}},
      {"TDgrCircle", false, {0xC000000F, 0x03C7DA07, 0x08000002, 0}},
      {"TDgrCircle", true, {0xC000000F, 0x03C41007, 0x08000002, 0x0003FFFC}},
      {"TDgrLine", false, {0xC0000001, 0x3C000001, 0x08000002, 0}},
      {"TDgrLine", true, {0xC0000001, 0x3C000001, 0x08000002, 0}},
      {"TDgrButton", false, {0xFFB900B7, 0x03C7DA07, 0x00000002, 0}},
      {"TDgrButton", true, {0xFFA100B7, 0x03CC3407, 0x08000002, 0x0003FFFC}},
      {"TDgrLabel", false, {0x3FB00087, 0x03C00007, 0x08000002, 0}},
      {"TDgrCheckBox", false, {0xFFA400E7, 0x03C7DA07, 0x08000404, 0}},
      {"TDgrCheckBox", true, {0xFFA400E7, 0x03C41007, 0x08000004, 0x0003FFFC}},
      {"TDgrRadioButton", false, {0xFFA400A7, 0x03D7DA07, 0x08000004, 0}},
      {"TDgrRadioButton", true, {0xFFA400A7, 0x03D41007, 0x08000004, 0x0003FFFC}},
  };
  TClassRegistry classes;
  RegisterWidgetClasses(classes);
  for (const TInspectorSetCase& c : cases) {
    // Opened before Create and ended with each pass of the loop, so a widget is both built and
    // asked under the kind of its own row.
    TProjectKindScope kind(c.Eve);
    std::unique_ptr<TStreamable> widget = classes.Find(c.ClassName)->Create();
    // Create hands back a TStreamable, so the dynamic_cast crosses over to IInterface before
    // Supports asks for the inspector interface. The assert must stop the test on null because the
    // pointer is used right after it.
    auto* inspector = Supports<IQnInspectorProperties>(dynamic_cast<IInterface*>(widget.get()));
    ASSERT_NE(inspector, nullptr) << c.ClassName;
    const TObjectProperties set = inspector->GetObjectProperties();
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(set.Word(i), c.Words[i]) << c.ClassName << (c.Eve ? " EVE" : " TFT") << " word " << i;
  }
  TProjectKindScope tft(false);
  int rows = 0;
  const TObjectProperties box = TDgrBox().ObjectProperties;
  // Asks for each ordinal in turn. The result agrees with the bits in the TFT row of TDgrBox
  // above: 7 in 0xC0000037, 15 in 0x03C7DA07, 2 in 0x08000002 and none in the last word, 24 in
  // all.
  for (int i = 0; i <= 120; ++i) rows += box.Contains(static_cast<TObjectProperty>(i)) ? 1 : 0;
  EXPECT_EQ(rows, 24);
}

// The value the saved text gives a property, or "" when it is not written.
std::string SavedValue(const std::string& text, const std::string& name) {
  // The leading spaces and the " = " keep a short name from matching inside a longer one: "Color"
  // finds neither "PressColor" nor "Pen.Color". The first match in the text wins.
  const std::string key = "  " + name + " = ";
  const std::size_t at = text.find(key);
  // A property saved as an empty string still has its two quotes in the text, so an empty result
  // here can only mean that no value was written.
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size();
  // The value ends at the line break, whichever style is used. With no break left, the length
  // becomes larger than the rest of the text and substr takes all of it.
  return text.substr(start, text.find_first_of("\r\n", start) - start);
}

TEST(WidgetPersistence, TftBoxSavesItsDefaults) {
  TProjectKindScope kind(false);
  TDgrBox box;
  box.SetName("Box1");
  const std::string text = SaveComponentText(box);
  EXPECT_EQ(SavedValue(text, "Tag"), "255");
  EXPECT_EQ(SavedValue(text, "Color"), "clSilver");
  // A colour that is saved without a name appears in decimal: 14869218 is 0xE2E2E2.
  EXPECT_EQ(SavedValue(text, "PressColor"), "14869218");
  EXPECT_EQ(SavedValue(text, "PressColorEnabled"), "True");
  EXPECT_EQ(SavedValue(text, "ToneUp"), "''");
  EXPECT_EQ(SavedValue(text, "PitchClick"), "''");
  EXPECT_EQ(SavedValue(text, "SoundPress"), "''");
  EXPECT_EQ(SavedValue(text, "VolumeDown"), "0");
  // ColorTo and the gradient's end colour are separate values and differ in a new TFT box, white
  // against silver. Under EVE both start as white, as the next test shows.
  EXPECT_EQ(SavedValue(text, "ColorTo"), "clWhite");
  EXPECT_EQ(SavedValue(text, "Gradient.EndColor"), "clSilver");
  // Declaration order: the tones Up, Down, Press, Click; Opacity last.
  EXPECT_LT(text.find("TonePress"), text.find("ToneClick"));
  EXPECT_LT(text.find("Visible = True"), text.find("Opacity = 100"));
}

TEST(WidgetPersistence, EveBoxSavesTheEveSounds) {
  TProjectKindScope kind(true);
  TDgrBox box;
  const std::string text = SaveComponentText(box);
  // Each of the four events starts with a playable tone, pitch and volume under EVE, where the TFT
  // box above has empty names and volume 0.
  for (const char* e : {"Up", "Down", "Click", "Press"}) {
    EXPECT_EQ(SavedValue(text, std::string("Volume") + e), "100");
    EXPECT_EQ(SavedValue(text, std::string("Tone") + e), "'XYLOPHONE'");
    EXPECT_EQ(SavedValue(text, std::string("Pitch") + e), "'A5'");
    EXPECT_EQ(SavedValue(text, std::string("Sound") + e), "'None'");
  }
  EXPECT_EQ(SavedValue(text, "PressColorTo"), "clSilver");
  EXPECT_EQ(box.GetColorTo(), 0xFFFFFF);
  EXPECT_EQ(box.FillGradient.EndColor, 0xFFFFFF);
}

// The shared handler and sound groups stand in each list where the class declares them.
TEST(WidgetPersistence, SharedGroupsAreSplicedInDeclarationOrder) {
  TProjectKindScope kind(false);
  TDgrBox box;
  std::vector<std::string> names;
  for (const TPropInfo* prop : box.ClassInfo().Properties()) names.push_back(prop->Name);
  // The tones run Up, Down, Press, Click, but pitches, volumes and sounds run Up, Down, Click,
  // Press. The order decides where a property stands in the saved text, so this list has to be
  // written out in full.
  const std::vector<std::string> own{"Tag",         "Left",         "Top",
                                     "Width",       "Height",       "Color",
                                     "Transparent", "Transparency", "Pen",
                                     "Gradient",    "Layer",        "LayerName",
                                     "ColorTo",     "OnUp",         "OnDown",
                                     "OnClick",     "OnPress",      "GradientBackup",
                                     "PressColor",  "PressColorTo", "PressColorEnabled",
                                     "Static_",     "ToneUp",       "ToneDown",
                                     "TonePress",   "ToneClick",    "PitchUp",
                                     "PitchDown",   "PitchClick",   "PitchPress",
                                     "VolumeUp",    "VolumeDown",   "VolumeClick",
                                     "VolumePress", "SoundUp",      "SoundDown",
                                     "SoundClick",  "SoundPress",   "Active",
                                     "Visible",     "Opacity"};
  // Properties that come before the box's own are not compared, only the tail of the list. Without
  // this check a shorter list would move the iterator below to a place before its beginning.
  ASSERT_GE(names.size(), own.size());
  EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(own.size()), names.end()),
            own);
}

TEST(WidgetPersistence, TagZeroIsNotWritten) {
  TProjectKindScope kind(false);
  TDgrBox box;
  // Zero is left out of the text, while a new box starts with 255 and therefore does write its
  // Tag.
  box.Tag = 0;
  EXPECT_EQ(SaveComponentText(box).find("Tag ="), std::string::npos);
  box.Tag = 7;
  EXPECT_EQ(SavedValue(SaveComponentText(box), "Tag"), "7");
}

TEST(WidgetPersistence, EachClassRoundTripsThroughText) {
  TProjectKindScope kind(false);
  TClassRegistry classes;
  RegisterWidgetClasses(classes);
  TDgrBox box;
  box.SetName("Box1");
  // The values set here differ from those of a new box, for example Tag 3 against 255 and press
  // volume 42 against 0, so a loader that skipped them would be noticed.
  box.SetBounds(10, 20, 70, 40);
  box.Transparency = 30;
  box.FillGradient.Direction = TGradientKind::grLeftRight;
  box.SetOnClick("Box1Click");
  box.SetSoundUp("Play");
  box.SetVolumePress(42);
  box.Tag = 3;
  const std::string text = SaveComponentText(box);
  std::unique_ptr<TStreamable> loaded = LoadComponentText(text, classes);
  auto& copy = dynamic_cast<TDgrBox&>(*loaded);
  EXPECT_EQ(copy.GetName(), "Box1");
  EXPECT_EQ(copy.BoundsRect(), QRectF(10, 20, 70, 40));
  EXPECT_EQ(copy.Transparency, 30);
  EXPECT_EQ(copy.FillGradient.Direction, TGradientKind::grLeftRight);
  EXPECT_EQ(copy.GetOnClick(), "Box1Click");
  EXPECT_EQ(copy.GetSoundUp(), "Play");
  EXPECT_EQ(copy.GetVolumePress(), 42);
  EXPECT_EQ(copy.Tag, 3);
  // Saving the copy again covers the properties that are not checked one by one above.
  EXPECT_EQ(SaveComponentText(copy), text);

  TDgrBoxRound round;
  round.SetName("BoxRound1");
  round.SetCornerRadius(8);
  const std::string roundText = SaveComponentText(round);
  std::unique_ptr<TStreamable> roundCopy = LoadComponentText(roundText, classes);
  EXPECT_EQ(dynamic_cast<TDgrBoxRound&>(*roundCopy).CornerRadius(), 8);
  EXPECT_EQ(SaveComponentText(*roundCopy), roundText);
}

TEST(WidgetPersistence, LoadedCircleKeepsItsSizeUnlessTheRadiusDiffers) {
  TProjectKindScope kind(false);
  TClassRegistry classes;
  RegisterWidgetClasses(classes);
  TDgrCircle circle;
  circle.SetName("Circle1");
  // The default is not square, which is what makes this test useful: half the width is 25.5, and a
  // size rebuilt from that radius would be 51 by 51.
  ASSERT_EQ(circle.BoundsRect(), QRectF(0, 0, 51, 52));
  const std::string text = SaveComponentText(circle);
  // Height has to be read before Radius. The loader then finds a radius of 25.5 that already
  // agrees with the 51 by 52 bounds and leaves them alone.
  EXPECT_LT(text.find("Height ="), text.find("Radius ="));
  std::unique_ptr<TStreamable> loaded = LoadComponentText(text, classes);
  EXPECT_EQ(dynamic_cast<TDgrCircle&>(*loaded).BoundsRect(), QRectF(0, 0, 51, 52));
  // A radius of its own sizes the circle.
  std::string edited = text;
  // 13 is the length of "Radius = 25.5". If that text were not found, replace would throw and the
  // test would fail instead of loading unedited text.
  edited.replace(edited.find("Radius = 25.5"), 13, "Radius = 30");
  loaded = LoadComponentText(edited, classes);
  EXPECT_EQ(dynamic_cast<TDgrCircle&>(*loaded).BoundsRect(), QRectF(0, 0, 60, 60));
}

TEST(WidgetPersistence, ScreenTextRoundTripsItsWidgets) {
  TProjectKindScope kind(true);
  // This form takes no registry and goes with the LoadComponentText call below, which is given
  // none either. It has to run before that load.
  RegisterWidgetClasses();
  TatDiagram screen;
  screen.SetName("Screen1");
  // The screen takes over the widget through the unique_ptr. The raw pointer that comes back is
  // only for setting values while the screen lives.
  auto* box = static_cast<TDgrBox*>(screen.AddObject(std::make_unique<TDgrBox>()));
  box->SetName("Box1");
  box->SetBounds(10, 10, 80, 30);
  auto* circle = static_cast<TDgrCircle*>(screen.AddObject(std::make_unique<TDgrCircle>()));
  circle->SetName("Circle1");
  circle->SetRadius(12);
  auto* line = static_cast<TDgrLine*>(screen.AddObject(std::make_unique<TDgrLine>()));
  line->SetName("Line1");
  const std::string text = SaveComponentText(screen);
  std::unique_ptr<TStreamable> loaded = LoadComponentText(text);
  auto& copy = dynamic_cast<TatDiagram&>(*loaded);
  // The count is asserted before objects are fetched by index. The copies are expected in the
  // order in which they were added.
  ASSERT_EQ(copy.ObjectCount(), 3);
  EXPECT_NE(dynamic_cast<TDgrBox*>(copy.Object(0)), nullptr);
  // A radius of 12 gives a square of 2 * 12 = 24, and its corner stays at the origin.
  EXPECT_EQ(dynamic_cast<TDgrCircle&>(*copy.Object(1)).BoundsRect(), QRectF(0, 0, 24, 24));
  // No point was set on the line, so this is the end point a new line has, carried through the
  // text.
  EXPECT_EQ(dynamic_cast<TDgrLine&>(*copy.Object(2)).Point(1), QPointF(150, 150));
  EXPECT_EQ(SaveComponentText(copy), text);
}

}  // namespace
}  // namespace vel::designer
