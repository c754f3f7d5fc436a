/*
 * Checks the component text reader and writer against each other and against expected values. A
 * fixture text is read into an object tree, then either written back and compared byte for byte or
 * inspected value by value. Short inline texts cover alternative spellings, the position and
 * message of syntax errors, and reading several blocks out of one larger text. The tests share no
 * mutable state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "designer/componenttext/ComponentTextError.h"
#include "designer/componenttext/ComponentTextReader.h"
#include "designer/componenttext/ComponentTextWriter.h"
#include "platform/Text.h"

namespace vel::designer {
namespace {

// EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void. If
// the read fails the test is marked failed and whatever is in `text` is still returned.
std::string AllKindsFixture() {
  std::string text;
  EXPECT_TRUE(ReadFileBytes(VEL_SOURCE_DIR "/designer/componenttext/tests/fixtures/AllKinds.txt", text));
  return text;
}

// Returns a reference into `object`, which must outlive it; the first property of that name wins.
// For a missing name it records a failure and returns an empty static property, so the caller's
// comparison can still run.
const TTextProperty& PropertyNamed(const TTextObject& object, const std::string& name) {
  for (const TTextProperty& p : object.Properties)
    if (p.Name == name) return p;
  static const TTextProperty none;
  ADD_FAILURE() << "no property " << name;
  return none;
}

TEST(ComponentText, FixtureOfEveryValueKindWritesBackByteForByte) {
  const std::string text = AllKindsFixture();
  // Stops here when the fixture gave no text, before an empty string reaches the reader.
  ASSERT_FALSE(text.empty());
  const TTextObject object = ReadComponentText(text);
  EXPECT_EQ(WriteComponentText(object), text);
}

TEST(ComponentText, ReadsEachValueKind) {
  const TTextObject object = ReadComponentText(AllKindsFixture());
  EXPECT_EQ(object.Name, "Screen1");
  EXPECT_EQ(object.ClassName, "TKindsHolder");
  EXPECT_EQ(PropertyNamed(object, "Offset").Value, TTextValue::Integer(-7));
  EXPECT_EQ(PropertyNamed(object, "Ratio").Value, TTextValue::Float(12.5));
  EXPECT_EQ(PropertyNamed(object, "Whole").Value, TTextValue::Float(100.0));
  EXPECT_EQ(PropertyNamed(object, "Caption").Value, TTextValue::String("Don't\r\nstop"));
  const TTextValue& hint = PropertyNamed(object, "Hint").Value;
  // Fatal, because the substr below needs the length to be right. The prefix it takes is 21
  // characters: 19 of text plus CR and LF.
  ASSERT_EQ(hint.Text.size(), 300u);
  EXPECT_EQ(hint.Text.substr(0, 21), "It's a long caption\r\n");
  EXPECT_EQ(PropertyNamed(object, "Color").Value, TTextValue::Ident("clSilver"));
  EXPECT_EQ(PropertyNamed(object, "Options").Value, TTextValue::Set({"opFirst", "opThird"}));
  EXPECT_EQ(PropertyNamed(object, "Lines").Value.Items.size(), 5u);
  // A dotted name is one property name, not a nested object.
  EXPECT_EQ(PropertyNamed(object, "Pen.Width").Value, TTextValue::Float(2.5));
  const TTextValue& cells = PropertyNamed(object, "Cells").Value;
  ASSERT_EQ(cells.Elements.size(), 2u);
  EXPECT_EQ(cells.Elements[0][1].Name, "Font.Size");
  EXPECT_TRUE(cells.Elements[1].empty());
  EXPECT_EQ(PropertyNamed(object, "Data").Value.Text.size(), 2048u);
  ASSERT_EQ(object.Children.size(), 2u);
  EXPECT_EQ(object.Children[0].Name, "Button1");
  // A child without a name is still read, with its class.
  EXPECT_EQ(object.Children[1].Name, "");
  EXPECT_EQ(object.Children[1].ClassName, "TLabel");
}

TEST(ComponentText, AcceptsOtherSpellingsOfTheSameValues) {
  const TTextObject object =
      ReadComponentText("object A: TX\n  S = 'ab' + 'c'#65 +\n 'd'\n  R = +1.50\n  E = 1E3\nend\n");
  // The pieces join across "+" and the line break, and #65 is the character "A": "ab" + "c" + "A"
  // + "d".
  EXPECT_EQ(object.Properties[0].Value, TTextValue::String("abcAd"));
  EXPECT_EQ(object.Properties[1].Value, TTextValue::Float(1.5));
  EXPECT_EQ(object.Properties[2].Value, TTextValue::Float(1000));
  // Writing normalises the spelling: CRLF line ends, no plus sign or trailing zero, and "1000.0"
  // for 1E3, which keeps a fraction so that it still looks like a float.
  EXPECT_EQ(WriteComponentText(object),
            "object A: TX\r\n  S = 'abcAd'\r\n  R = 1.5\r\n  E = 1000.0\r\nend\r\n");
}

TEST(ComponentText, SyntaxErrorsNameLineAndColumn) {
  const std::string deepObjects = [] {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "object A: TX\n";
    return text;
  }();
  struct TCase {
    const char* Name;
    std::string Text;
    int32_t Line;
    int32_t Column;
    const char* Message;
  };
  // Lines and columns count from 1. For the lists, the first "(" stands in column 7 and the object
  // itself takes one level, so the 256th "(", in column 7 + 255 = 262, is level 257. Each "<item C
  // = " is 10 characters long, which puts the 256th "<" in column 7 + 10 * 255 = 2557.
  const TCase cases[] = {
      {"unterminated string", "object A: TX\n  Caption = 'open\nend\n", 2, 13, "Unterminated string"},
      {"missing end", "object A: TX\n  Left = 1\n  object B: TY\n  end\n", 5, 1,
       "'end' expected for object A"},
      {"missing value", "object A: TX\n  Left = ]\nend", 2, 10, "Value expected"},
      {"bad binary", "object A: TX\n  Data = {0A0}\nend", 2, 13, "Hexadecimal byte or '}' expected"},
      {"text after the object", "object A: TX\nend\nx", 3, 1, "End of text expected"},
      {"character code out of range", "object A: TX\n  S = #256\nend", 2, 10, "Character code out of range"},
      {"objects nested too deep", deepObjects, 257, 7, "Nesting deeper than 256 levels"},
      {"lists nested too deep", "object A: TX\n  L = " + std::string(100000, '('), 2, 262,
       "Nesting deeper than 256 levels"},
      {"collections nested too deep", [] {
         std::string text = "object A: TX\n  C = ";
         for (int i = 0; i < 100000; ++i) text += "<item C = ";
         return text;
       }(),
       2, 2557, "Nesting deeper than 256 levels"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      ReadComponentText(c.Text);
      // Reached when the reader accepts the faulty text; without it such a case would pass
      // silently.
      ADD_FAILURE() << "no error";
    } catch (const TComponentTextError& error) {
      EXPECT_EQ(error.Line(), c.Line);
      EXPECT_EQ(error.Column(), c.Column);
      EXPECT_EQ(error.Text(), c.Message);
    }
  }
}

TEST(ComponentText, ReadsBlocksOneAfterAnotherFromALargerText) {
  const std::string text =
      "object Screen1: TQnDiagram\r\nend\r\nobject Screen2: TQnDiagram\r\nend\r\nScreenCount=2\r\n";
  TComponentTextReader reader(text);
  std::vector<std::string> names;
  while (reader.AtObject()) names.push_back(reader.ReadObject().Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Screen1", "Screen2"}));
  // The position must lie past the line end of the last "end", so that the caller can go on with
  // the text that is no object.
  EXPECT_EQ(text.substr(reader.Position()), "ScreenCount=2\r\n");
}

}  // namespace
}  // namespace vel::designer
