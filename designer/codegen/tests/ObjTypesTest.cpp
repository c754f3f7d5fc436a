// The object kinds: names, the class mapping both ways and the predicates.
#include "designer/codegen/ObjTypes.h"
#include "designer/resources/ResourceCollection.h"
#include "designer/codegen/tests/CodeGenFixture.h"
#include "designer/properties/StaticProperty.h"

namespace vel::designer::testing {
namespace {

using enum TObjTypes;

class ObjTypesTest : public CodeGenFixture {};

TEST_F(ObjTypesTest, NamesOfKinds) {
  EXPECT_EQ(ObjTypeToConstName(_otStaticEveKeys), "VISTEL_OT_CEVEKEYS");
  // Pins the enum value itself at 29, so renumbering the kinds fails here.
  EXPECT_EQ(static_cast<int>(_otStaticEveKeys) - 1, 28);
  EXPECT_EQ(ObjTypeToTypeName(_otEveScrollBar), "TEveScrollbar");
  EXPECT_EQ(ObjTypeToShortName(_otEveScrollBar), "EveScrollBar");
  EXPECT_EQ(ObjTypeToListName(_otStaticEveKeys), "CEveKeys");
  EXPECT_EQ(ObjTypeToConstName(_otUnknown), "");
  // 0x85 is 0x80 + 5: the top bit is ignored, and both numbers give the class of kind 5. A number
  // without a class, such as 45, gives an empty name.
  EXPECT_EQ(ObjTypeToClass(0x85), "TDgrLabel");
  EXPECT_EQ(ObjTypeToClass(5), "TDgrLabel");
  EXPECT_EQ(ObjTypeToClass(45), "");
  // "EveScreenSaver" has 14 characters and outdoes "Box"; an empty set has length 0.
  EXPECT_EQ(MaxObjShortNameLength({_otBox, _otEveScreenSaver}), 14);
  EXPECT_EQ(MaxObjListNameLength({}), 0);
  EXPECT_EQ(FontStyleToStr(0), "");
  // The style is a bit set: 5 = 1 + 4 gives Bold and UnderLine, 15 sets all four bits, and 16 lies
  // outside them and gives no text.
  EXPECT_EQ(FontStyleToStr(5), "BoldUnderLine");
  EXPECT_EQ(FontStyleToStr(15), "BoldItalicUnderLineStrike");
  EXPECT_EQ(FontStyleToStr(16), "");
  EXPECT_EQ(PadRight22("Button"), "Button                ");
}

TEST_F(ObjTypesTest, PredicatesOverKinds) {
  int statics = 0;
  // Walks the enum by number, so a new static kind changes the count and must be entered here.
  for (int t = 0; t < ObjTypeCount; ++t) statics += IsStaticObjType(static_cast<TObjTypes>(t)) ? 1 : 0;
  EXPECT_EQ(statics, 15);
  EXPECT_TRUE(InStaticObjTypeSet(_otStaticEveKeys));
  EXPECT_FALSE(IsStaticObjType(_otEveKeys));
  EXPECT_TRUE(IsCircularObjType(_otEveDial));
  EXPECT_FALSE(IsCircularObjType(_otEveKeys));
  EXPECT_FALSE(ObjTypeHasEvents(_otEveScreenSaver));
  EXPECT_TRUE(ObjTypeHasEvents(_otUnknown));
  EXPECT_FALSE(HasEventObjTypes({_otLine, _otAudio}));
  EXPECT_TRUE(UsesCaptionObjects({_otLine, _otStaticEveText}));
  EXPECT_TRUE(UsesRunningCoprocessorObjects({_otEveSketch}));
  EXPECT_FALSE(UsesPressColorObjTypes({_otLabel, _otEveButton}));
  EXPECT_EQ(GetResourceObjTypes({_otButton, _otBox, _otImage, _otEveToggle, _otLine}),
            (TObjTypesSet{_otButton, _otImage, _otEveToggle}));
}

TEST_F(ObjTypesTest, WidgetsGetTheirKinds) {
  TQnScreen* screen = AddScreen("Screen1");
  struct TCase {
    std::string ClassName;
    bool Static;
    TObjTypes Type;
  };
  // A check box asked to be static keeps its ordinary kind, while a button changes to its static
  // one.
  for (const TCase& c :
       {TCase{"TDgrButton", false, _otButton}, TCase{"TDgrButton", true, _otStaticButton},
        TCase{"TDgrEveNumber", true, _otStaticEveNumber}, TCase{"TDgrCheckBox", true, _otCheckBox},
        TCase{"TDgrEveScrollBar", false, _otEveScrollBar}, TCase{"TDgrAudio", false, _otAudio}}) {
    TDiagramControl* control = AddWidget(*screen, c.ClassName);
    // Classes without the static property fail the cast and are left as they were created.
    if (auto* property = dynamic_cast<IQnStaticProperty*>(control)) property->SetStatic(c.Static);
    EXPECT_EQ(GetObjType(*control), c.Type) << c.ClassName << " " << c.Static;
    // The way back loses the static flag: _otButton and _otStaticButton both lead to "TDgrButton".
    EXPECT_EQ(ObjTypeToClass(static_cast<uint8_t>(c.Type)), c.ClassName);
  }
}

}  // namespace
}  // namespace vel::designer::testing
