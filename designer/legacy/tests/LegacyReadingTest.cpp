// Old component text read into the legacy classes: what the text holds replaces the construction
// defaults, what it leaves out keeps them, and the library's published set reads as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "designer/componenttext/ComponentStreamer.h"
#include "designer/componenttext/ComponentTextError.h"
#include "designer/componenttext/ComponentTextReader.h"
#include "designer/import/OldDesign.h"
#include "designer/legacy/DgrEveButtonOld.h"
#include "designer/widgets/LegacyEveText.h"
#include "platform/StringList.h"
#include "platform/Text.h"
#include "designer/legacy/tests/LegacyTestSupport.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

// Reads one object from component text with a fresh registry holding the old classes. A text that
// cannot be read throws TComponentTextError to the caller; an object that is no TLegacyBlock gives
// null and is freed by its unique_ptr.
std::unique_ptr<TLegacyBlock> Read(const std::string& text) {
  RegisterLegacyWidgets();
  TClassRegistry classes;
  RegisterOldDgrObjects(classes);
  std::unique_ptr<TStreamable> object = LoadComponentText(text, classes);
  auto* block = dynamic_cast<TLegacyBlock*>(object.get());
  if (block == nullptr) return nullptr;
  // Ownership is given up only after the cast has succeeded, and the next line takes it over.
  // Releasing earlier would leak the object on the null return.
  object.release();
  return std::unique_ptr<TLegacyBlock>(block);
}

// Gives values to many properties of one round button and then checks them in LegacyValues,
// together with defaults that must survive, such as the Tag, which has no line in the text.
TEST(LegacyReading, TheTextReplacesTheCellsAndLeavesOutDefaults) {
  testing::TProjectKindScope kind(false);
  const auto button = Read(
      "object ButtonRound1: TDgrButtonRoundOld\r\n"
      "  Left = 12.000000000000000000\r\n  Top = 30.000000000000000000\r\n  Width = 80.000000000000000000\r\n"
      "  Height = 30.000000000000000000\r\n  Angle = 15.000000000000000000\r\n"
      "  Brush.Color = clYellow\r\n  Color = clRed\r\n  SelColor = clRed\r\n  ClipText = False\r\n"
      "  TextCells = <\r\n    item\r\n      Text = 'Go'\r\n      Font.Charset = DEFAULT_CHARSET\r\n"
      "      Font.Color = clBlue\r\n      Font.Height = -13\r\n      Font.Name = 'Arial'\r\n"
      "      Font.Style = [fsBold]\r\n      RotateFont = True\r\n      WordWrap = False\r\n    end>\r\n"
      "  Restrictions = [crNoRotation, crKeepRatio]\r\n  Cursor = crHandPoint\r\n"
      "  Shadow.Color = 14869218\r\n  Shadow.HOffset = 5.000000000000000000\r\n"
      "  Shadow.VOffset = 0\r\n  Gradient.Visible = True\r\n  Gradient.Direction = grLeftRight\r\n"
      "  Bitmap.Data = {0000}\r\n  StringData = 'x'\r\n  OnUp = 'GoUp'\r\n  ColorTo = clWhite\r\n"
      "  PressColor = clGreen\r\n  PressColorTo = clBlack\r\n  PressColorEnabled = True\r\n  Static_ = True\r\n"
      "  StartChar = 32\r\n  EndChar = 90\r\n  TextAlign = _taRight\r\n  TextAlignVertical = _tavNone\r\n"
      "  VerticalText = False\r\n  CornerRadius = 8\r\n  SystemFont = True\r\n  SoundUp = 'Start'\r\n"
      "end\r\n");
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->TextCells.size(), 1u) << "reading the collection replaces the two cells";
  const TLegacyWidgetValues v = button->LegacyValues();
  EXPECT_EQ(v.Tag, 255) << "no Tag line";
  EXPECT_EQ(v.Width, 80);
  // Colours keep red in the lowest byte and blue in the highest, so clRed is 0x0000FF and clBlue,
  // further down, 0xFF0000.
  EXPECT_EQ(v.Color, 0x0000FF);
  EXPECT_EQ(v.CaptionText, "Go");
  EXPECT_EQ(v.CaptionFont.Name, "Arial");
  // The text holds a font height in pixels, the values a size in points. At 96 dots per inch 13 *
  // 72 / 96 = 9.75, which rounds to 10.
  EXPECT_EQ(v.CaptionFont.Size, 10);
  EXPECT_EQ(v.CaptionFont.Color, 0xFF0000);
  EXPECT_TRUE(v.FirstCellRotateFont);
  // A whole number in the text is accepted for a property that other lines write with decimals, as
  // with HOffset = 5.000000000000000000.
  EXPECT_EQ(v.ShadowVOffset, 0);
  EXPECT_EQ(v.ShadowHOffset, 5);
  // The text gives the colour in decimal: 14869218 is 0xE2E2E2.
  EXPECT_EQ(v.ShadowColor, 0xE2E2E2);
  EXPECT_EQ(v.PressColor, 0x008000);
  EXPECT_TRUE(v.GradientVisible);
  EXPECT_EQ(v.GradientDirection, TGradientKind::grLeftRight);
  // Index 0 of both OnEvent and Sound belongs to the "up" event: OnUp and SoundUp fill these
  // entries.
  EXPECT_EQ(v.OnEvent[0], "GoUp");
  EXPECT_EQ(v.Sound[0], "Start");
  EXPECT_EQ(v.EndChar, 90);
  EXPECT_EQ(v.TextAlign, TTextAlignment::_taRight);
  EXPECT_EQ(v.TextAlignVertical, TTextAlignmentVertical::_tavNone);
  EXPECT_EQ(v.CornerRadius, 8);
  EXPECT_TRUE(v.SystemFont);
  EXPECT_TRUE(v.Static_);
  // The cursor is held in Kept under its property name as the identifier that stood in the text,
  // so what was read is not lost.
  EXPECT_EQ(button->Kept.at("Cursor"), TTextValue::Ident("crHandPoint"));
  EXPECT_TRUE(button->LegacyRestrictions.Contains(TLegacyRestriction::crKeepRatio));
}

// The item in TextCells carries neither text nor font; Caption and the Font lines stand on the
// component itself and are expected in the button's text values.
TEST(LegacyReading, EveButtonReadsItsFontIntoTheFirstCellAndKeepsItsWhitePen) {
  const auto read = Read(
      "object EveButton1: TDgrEveButtonOld\r\n  Left = 5.000000000000000000\r\n"
      "  Top = 6.000000000000000000\r\n  TextCells = <\r\n    item\r\n      RotateFont = True\r\n"
      "    end>\r\n  width = 120.000000000000000000\r\n  Caption = 'Start'\r\n  Flat = True\r\n"
      "  Font.Charset = DEFAULT_CHARSET\r\n  Font.Color = clYellow\r\n  Font.Height = -16\r\n"
      "  Font.Name = 'Roboto'\r\n  Font.Style = []\r\nend\r\n");
  ASSERT_NE(read, nullptr);
  auto& button = dynamic_cast<TDgrEveButtonOld&>(*read);
  // The text writes this property as "width": names are matched without regard to case.
  EXPECT_EQ(button.Width(), 120);
  // No Pen line is in the text, so the white pen of the construction has to survive the reading.
  EXPECT_EQ(button.Pen.Color, 0xFFFFFF);
  const TLegacyEveTextValues v = button.LegacyEveTextValues();
  EXPECT_EQ(v.Caption, "Start");
  EXPECT_EQ(v.Font.Name, "Roboto");
  // Height -16 gives 16 * 72 / 96 = 12 points.
  EXPECT_EQ(v.Font.Size, 12);
  EXPECT_EQ(v.Font.Color, 0x00FFFF);
  EXPECT_TRUE(v.Flat);
}

// Reads a label with the drawing block's properties, such as Shape, LinkPoints and Metafile,
// beside the widget's own, and then checks that names outside its published set are refused.
TEST(LegacyReading, LabelReadsTheTextBlockSet) {
  testing::TProjectKindScope kind(false);
  const auto label = Read(
      "object Label1: TDgrLabelOld\r\n  Left = 20.000000000000000000\r\n  Top = 40.000000000000000000\r\n"
      "  Width = 60.000000000000000000\r\n  Height = 16.000000000000000000\r\n  Shape = bsNoShape\r\n"
      "  LinkPoints = <>\r\n  Metafile.Data = {0000}\r\n  TextCells = <\r\n    item\r\n"
      "      Text = 'Hello'\r\n      Font.Name = 'Arial'\r\n      RotateFont = False\r\n    end>\r\n"
      "  Shadow.VOffset = 0\r\n  OnClick = 'Hi'\r\n  PressColor = clRed\r\n  StartChar = 48\r\n"
      "  TextAlign = _taCenter\r\n  VerticalText = False\r\n  SystemFont = False\r\n  ToneUp = 'BELL'\r\n"
      "end\r\n");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Shape, TBlockShape::bsNoShape);
  // The metafile's data is not interpreted by this check; one stored value shows that the
  // Metafile.Data line was taken in.
  EXPECT_EQ(label->MetaFile.Values.size(), 1u);
  const TLegacyWidgetValues v = label->LegacyValues();
  EXPECT_EQ(v.Left, 20);
  EXPECT_EQ(v.Height, 16);
  EXPECT_EQ(v.CaptionText, "Hello");
  EXPECT_FALSE(v.FirstCellRotateFont);
  EXPECT_EQ(v.ShadowVOffset, 0);
  // OnClick fills index 2 of OnEvent, whereas OnUp in the button's text fills index 0.
  EXPECT_EQ(v.OnEvent[2], "Hi");
  EXPECT_EQ(v.PressColor, 0x0000FF);
  EXPECT_EQ(v.StartChar, 48);
  EXPECT_EQ(v.Tone[0], "BELL");
  EXPECT_EQ(v.TextAlign, TTextAlignment::_taCenter) << "kept as read; the interface answers no alignment";
  // The published set depends on the class: TextAlignVertical and PressColorEnabled are read by
  // the round button in the first test, but a label refuses them. Each name gets a text of its
  // own, so one refusal cannot hide another.
  for (const char* own : {"  TextAlignVertical = _tavTop\r\n", "  MaxLength = 4\r\n", "  PressColorEnabled = True\r\n"})
    EXPECT_THROW(Read(std::string("object L: TDgrLabelOld\r\n") + own + "end\r\n"), TComponentTextError) << own;
}

// The values in the text differ from the construction defaults, for instance Checked and Rounded,
// which start as true, and the corner radius, which starts as 3. A property that was skipped in
// reading would therefore show up.
TEST(LegacyReading, CheckBoxAndRadioButtonReadTheirMarkValues) {
  testing::TProjectKindScope kind(false);
  const auto box = Read(
      "object CheckBox1: TDgrCheckBoxOld\r\n  BackColor = clRed\r\n  TextAlign = _taRight\r\n"
      "  Checked = False\r\n  CornerRadius = 5\r\n  Rounded = False\r\n  SystemFont = True\r\nend\r\n");
  ASSERT_NE(box, nullptr);
  TLegacyWidgetValues v = box->LegacyValues();
  EXPECT_EQ(v.Control.BackColor, 0x0000FF);
  EXPECT_FALSE(v.Control.Checked);
  EXPECT_FALSE(v.Control.Rounded);
  EXPECT_EQ(v.CornerRadius, 5);
  EXPECT_EQ(v.TextAlign, TTextAlignment::_taRight);
  const auto radio = Read("object Radio1: TDgrRadioButtonOld\r\n  Checked = False\r\n  GradientBackup = False\r\nend\r\n");
  ASSERT_NE(radio, nullptr);
  v = radio->LegacyValues();
  EXPECT_FALSE(v.Control.Checked);
  // The text has no BackColor line, so the radio button keeps its construction colour. The check
  // box's value in the same variable was overwritten just before.
  EXPECT_EQ(v.Control.BackColor, 0x808080);
  EXPECT_FALSE(v.GradientBackup);
  // Rounded is published by the check box but not by the radio button, so the same line that was
  // read above is an error here.
  EXPECT_THROW(Read("object R: TDgrRadioButtonOld\r\n  Rounded = True\r\nend\r\n"), TComponentTextError);
}

TEST(LegacyReading, AnUnknownPropertyOrValueIsRefusedWithItsLine) {
  const std::pair<const char*, const char*> rows[] = {
      {"  Tag = 3\r\n  Bogus = 1\r\n", "Line 3"},
      {"  TextAlign = _taMiddle\r\n", "Line 2"},
      {"  Restrictions = [crNoFly]\r\n", "Line 2"},
  };
  for (const auto& [lines, line] : rows) {
    try {
      Read(std::string("object B: TDgrButtonOld\r\n") + lines + "end\r\n");
      // Reached only when Read did not throw. An exception of another type is not caught below and
      // fails the test as well.
      ADD_FAILURE() << lines;
    } catch (const TComponentTextError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(line)) << e.what();
    }
  }
}

// Walks the table of old classes and makes one object of each, so an entry added to the table
// without a registered class fails here, as does a property published twice, for instance by a
// class and its base.
TEST(LegacyReading, EveryOldClassExistsAndPublishesEachNameOnce) {
  RegisterLegacyWidgets();
  for (const TOldDgrObject& old : OldDgrObjects) {
    const TClassEntry* entry = LegacyClasses().Find(std::string(old.ClassName));
    ASSERT_NE(entry, nullptr) << old.ClassName;
    const std::unique_ptr<TStreamable> made = entry->Create();
    ASSERT_NE(dynamic_cast<IQnLegacyWidget*>(made.get()), nullptr) << old.ClassName;
    std::vector<std::string> names;
    // Upper case makes two names that differ only in case count as the same, in keeping with a
    // reader that accepts "width" for Width.
    for (const TPropInfo* p : made->ClassInfo().Properties()) names.push_back(UpperCase(p->Name));
    // adjacent_find compares neighbours only, so equal names have to be brought together by
    // sorting first.
    std::sort(names.begin(), names.end());
    const auto twice = std::adjacent_find(names.begin(), names.end());
    // The message, and with it the dereference of twice, is evaluated only when the check fails.
    // On success twice is the end iterator and must not be dereferenced.
    EXPECT_EQ(twice, names.end()) << old.ClassName << " publishes " << *twice << " twice";
  }
}

// The old text of every EVE class, as a version 6 design holds it, read by the legacy classes.
TEST(LegacyReading, EveClassesReadTheirOldText) {
  // Reads a whole screen from a fixture instead of single objects: the lines are loaded, class
  // names are changed to the old classes, the text is parsed, and the values of each child are
  // collected by component name.
  testing::TProjectKindScope kind(true);
  RegisterLegacyWidgets();
  TClassRegistry classes;
  RegisterOldDgrObjects(classes);
  RegisterAllDgrObjects(classes);
  std::string text;
  // A missing fixture ends the test here, before an empty text could lead to confusing failures
  // further down.
  ASSERT_TRUE(ReadFileBytes(std::string(VEL_SOURCE_DIR) + "/designer/legacy/tests/fixtures/OldEveDisplay.vistel", text));
  TStringList lines;
  lines.SetText(text);
  // Works on the lines in place and has to run before the parsing, since the registry is searched
  // by the class names found in the text.
  RenameToOldClasses(lines);
  const std::string renamed = lines.Text();
  TComponentTextReader reader(renamed);
  std::unique_ptr<TStreamable> screen = ObjectFromText(reader.ReadObject(), classes);
  std::map<std::string, TLegacyWidgetValues> read;
  std::map<std::string, TLegacyEveTextValues> texts;
  for (TStreamable* child : screen->StreamChildren()) {
    const auto* legacy = dynamic_cast<const IQnLegacyWidget*>(child);
    // A child that was not made as a legacy class stops the test at once and is reported by its
    // name.
    ASSERT_NE(legacy, nullptr) << child->GetName();
    EXPECT_EQ(legacy->LegacyClassName(), child->ClassInfo().ClassName());
    read[child->GetName()] = legacy->LegacyValues();
    // Only part of the classes carry text values, so texts may have fewer entries than read.
    if (const auto* eveText = dynamic_cast<const IQnLegacyEveText*>(child))
      texts[child->GetName()] = eveText->LegacyEveTextValues();
  }
  // This count has to come before the look-ups below, because operator[] adds a default entry for
  // a missing name. Two children with the same name would also show here, as they share one entry.
  ASSERT_EQ(read.size(), 15u);
  EXPECT_EQ(read["Clock1"].Eve.Hour, 10);
  EXPECT_EQ(read["Clock1"].Eve.Minute, 8);
  EXPECT_EQ(read["Clock1"].Eve.Second, 0);
  EXPECT_TRUE(read["Clock1"].Eve.Flat);
  EXPECT_EQ(read["Clock1"].OnEvent[0], "ClockUp");
  // The fraction has to survive: the value is a floating-point number, not an integer.
  EXPECT_EQ(read["Dial1"].Eve.Value, 16383.75);
  EXPECT_EQ(read["Gauge1"].Eve.MajorTick, 10) << "not in the text: the construction value";
  EXPECT_EQ(read["Gauge1"].Eve.MinorTick, 5);
  EXPECT_EQ(read["Gauge1"].Eve.Range, 100);
  EXPECT_EQ(read["Gauge1"].Eve.Value, 30);
  // The width shows that the bitmap data in the text was turned into a picture; PictureFailed and
  // the name are separate values.
  EXPECT_EQ(read["ScreenSaver1"].Image.Picture.width(), 4) << "the streamed bitmap";
  EXPECT_FALSE(read["ScreenSaver1"].Image.PictureFailed);
  EXPECT_EQ(read["ScreenSaver1"].Image.PictureName, "saver");
  EXPECT_TRUE(read["ScreenSaver1"].Eve.Enabled);
  // The identifier in the text has an underscore that the enumerator lacks, so the reading must
  // map one spelling to the other.
  EXPECT_EQ(read["Spinner1"].Eve.SpinnerStyle, TSpinnerStyle::_ssLineDots) << "_ssLine_Dots";
  EXPECT_EQ(read["Spinner1"].Color, 0x0000FF);
  EXPECT_EQ(texts["Keys1"].Caption, "ABC");
  EXPECT_TRUE(texts["Keys1"].AutoSize);
  EXPECT_EQ(read["Keys1"].Width, 150) << "width in lower case";
  EXPECT_TRUE(texts["Toggle1"].State);
  // The two captions of the toggle are separate values, and State tells which of them applies.
  EXPECT_EQ(texts["Toggle1"].StateOffCaption, "Aus");
  EXPECT_EQ(texts["Toggle1"].StateOnCaption, "Ein");
  EXPECT_EQ(texts["Toggle1"].BackColor, 0x800080);
  EXPECT_EQ(read["Gradient1"].GradientDirection, TGradientKind::grVertOutIn);
  EXPECT_EQ(read["Sketch1"].Eve.DrawColor, 0xFF0000);
  EXPECT_EQ(read["Sketch1"].Eve.ColorFormat, 2);
  EXPECT_TRUE(read["Sketch1"].Eve.Clear);
  // The values of scroll bar and slider are in the Control group, those of clock, gauge and sketch
  // in the Eve group.
  EXPECT_EQ(read["ScrollBar1"].Control.Size, 30);
  EXPECT_EQ(read["ScrollBar1"].Control.BackColor, 0x008000);
  EXPECT_EQ(read["Slider1"].Control.ThumbColor, 0x00FFFF);
  EXPECT_EQ(texts["Text1"].Caption, "Hello");
  EXPECT_EQ(texts["Text1"].TextAlign, TTextAlignment::_taCenter);
  EXPECT_EQ(texts["Number1"].Value, 42);
  EXPECT_EQ(texts["Number1"].Length, 5);
  EXPECT_TRUE(texts["Number1"].Signed);
  EXPECT_EQ(texts["Number1"].EndChar, 57);
}

}  // namespace
}  // namespace vel::designer
