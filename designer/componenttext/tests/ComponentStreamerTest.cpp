/*
 * Tests saving objects as component text, loading them again, the errors for faulty text and the
 * lookup of dotted paths. Small streamable classes stand in for real components: a shape with one
 * property of nearly every sort, a label derived from it, and a pen and a cell as its parts. Their
 * static property tables drive both directions, so the expected texts follow from the order and
 * the defaults declared there. A global count of living shapes shows whether a failed load leaves
 * one behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "designer/componenttext/ComponentStreamer.h"
#include "designer/componenttext/ComponentTextError.h"

namespace vel::designer {
namespace {

// Raised and lowered by the shape's constructor and destructor, labels included, so it is 0 again
// once the objects of a test are gone.
int LiveShapes = 0;

enum class TShapeOption : uint8_t { soFill, soFrame, soShadow };
// In the order of TShapeOption, since the position of a name is cast to the value.
const std::vector<std::string_view> ShapeOptionNames{"soFill", "soFrame", "soShadow"};

struct TStreamPen final : TStreamable {
  int32_t Color = 0;
  double Width = 1;
  const TClassInfo& ClassInfo() const override {
    // Built at the first call and shared by all pens, so the reference returned stays valid.
    static const TClassInfo info("TStreamPen", nullptr,
                                 {FieldProp("Color", &TStreamPen::Color, std::optional<int32_t>(0)),
                                  FieldProp("Width", &TStreamPen::Width, std::optional<double>(1))});
    return info;
  }
};

// Has a sub-object of its own, so dotted names are also tested inside a collection item.
struct TStreamCell final : TStreamable {
  std::string Text;
  TStreamPen Pen;
  const TClassInfo& ClassInfo() const override {
    static const TClassInfo info("TStreamCell", nullptr,
                                 {FieldProp("Text", &TStreamCell::Text, std::optional<std::string>("")),
                                  ObjectProp("Pen", &TStreamCell::Pen)});
    return info;
  }
};

class TStreamShape : public TStreamable {
 public:
  TStreamShape() { ++LiveShapes; }
  ~TStreamShape() override { --LiveShapes; }

  std::string Name;
  int32_t Left = 0;
  std::string Caption;
  bool Visible = true;
  TEnumSet<TShapeOption> Options;
  std::vector<std::string> Lines;
  TBytes Data;
  TStreamPen Pen;
  std::vector<std::unique_ptr<TStreamCell>> Cells;
  std::vector<std::unique_ptr<TStreamable>> Children;
  int LoadedCalls = 0;

  std::string GetName() const override { return Name; }
  void SetName(const std::string& name) override { Name = name; }
  std::vector<TStreamable*> StreamChildren() override {
    std::vector<TStreamable*> children;
    for (auto& c : Children) children.push_back(c.get());
    return children;
  }
  bool AddStreamChild(std::unique_ptr<TStreamable>& child) override {
    // The check comes before the move: a refused child must stay with the caller, as the contract
    // of AddStreamChild asks. Labels pass because they derive from the shape; a pen does not.
    if (dynamic_cast<TStreamShape*>(child.get()) == nullptr) return false;
    Children.push_back(std::move(child));
    return true;
  }
  void Loaded() override { ++LoadedCalls; }

  const TClassInfo& ClassInfo() const override { return StaticInfo(); }
  // Static so that the label's table can name its parent without a shape at hand. The call also
  // completes this table before the label's, so it is destroyed after it.
  static const TClassInfo& StaticInfo() {
    // The order here is the order in the saved text. Each default equals the initial value of its
    // field, so a new shape writes no properties.
    static const TClassInfo info(
        "TStreamShape", nullptr,
        {FieldProp("Left", &TStreamShape::Left, std::optional<int32_t>(0)),
         FieldProp("Caption", &TStreamShape::Caption, std::optional<std::string>("")),
         FieldProp("Visible", &TStreamShape::Visible, std::optional<bool>(true)),
         FieldProp("Options", &TStreamShape::Options, std::optional(TEnumSet<TShapeOption>{}),
                   TSetConv<TShapeOption>{ShapeOptionNames}),
         FieldProp("Lines", &TStreamShape::Lines, std::optional(std::vector<std::string>{})),
         FieldProp("Data", &TStreamShape::Data, std::optional(TBytes{})),
         ObjectProp("Pen", &TStreamShape::Pen), CollectionProp("Cells", &TStreamShape::Cells)});
    return info;
  }
};

// Declares Caption again and adds Tag after the inherited properties.
class TStreamLabel final : public TStreamShape {
 public:
  int32_t Tag = 0;
  const TClassInfo& ClassInfo() const override {
    // Caption comes after Tag here but keeps its inherited place in the merged table, second after
    // Left.
    static const TClassInfo info("TStreamLabel", &TStreamShape::StaticInfo(),
                                 {FieldProp("Tag", &TStreamLabel::Tag, std::optional<int32_t>(0)),
                                  FieldProp("Caption", &TStreamShape::Caption)});
    return info;
  }
};

// The cell is left out because CollectionProp creates items itself. The pen is registered so that
// the test of a child the shape cannot hold gets past the class lookup.
TClassRegistry TestClasses() {
  TClassRegistry classes;
  classes.Register({"TStreamShape", [] { return std::make_unique<TStreamShape>(); }, "Shape", "Test"});
  classes.Register({"TStreamLabel", [] { return std::make_unique<TStreamLabel>(); }, "Label", "Test"});
  classes.Register({"TStreamPen", [] { return std::make_unique<TStreamPen>(); }, "", ""});
  return classes;
}

TEST(ComponentStreamer, WritesPropertiesInDeclarationOrderSkippingDefaults) {
  TStreamLabel label;
  label.Name = "Label1";
  label.Tag = 3;
  // Only Width leaves its default, so Pen.Color must be missing from the text.
  label.Pen.Width = 2.5;
  label.Options = {TShapeOption::soFrame};
  label.Cells.push_back(std::make_unique<TStreamCell>());
  label.Cells.back()->Text = "A";
  label.Cells.back()->Pen.Color = 255;
  // Nested objects come after all properties, even after Tag, which the derived class adds. With
  // nothing but defaults, Inner is just its header and "end".
  label.Children.push_back(std::make_unique<TStreamShape>());
  static_cast<TStreamShape&>(*label.Children.back()).Name = "Inner";
  EXPECT_EQ(SaveComponentText(label),
            "object Label1: TStreamLabel\r\n"
            "  Caption = ''\r\n"  // redeclared without a default: always written, in its place
            "  Options = [soFrame]\r\n"
            "  Pen.Width = 2.5\r\n"
            "  Cells = <\r\n"
            "    item\r\n"
            "      Text = 'A'\r\n"
            "      Pen.Color = 255\r\n"
            "    end>\r\n"
            "  Tag = 3\r\n"
            "  object Inner: TStreamShape\r\n"
            "  end\r\n"
            "end\r\n");
}

TEST(ComponentStreamer, ReadsBackEveryPropertyAndNestedObject) {
  const TClassRegistry classes = TestClasses();
  TStreamShape shape;
  shape.Name = "Shape1";
  shape.Left = -4;
  // The quote has to be doubled in the text and made single again on reading.
  shape.Caption = "It's";
  shape.Visible = false;
  shape.Options = {TShapeOption::soFill, TShapeOption::soShadow};
  shape.Lines = {"a", "b"};
  // The length is given because the bytes start with a zero, where a plain literal would end.
  shape.Data.Data = std::string("\x00\xFF", 2);
  shape.Pen.Color = 7;
  // An item with defaults only still has to be written, or the count of cells would change.
  shape.Cells.push_back(std::make_unique<TStreamCell>());
  // This child has no name, so the form of the header without one is read back too.
  shape.Children.push_back(std::make_unique<TStreamLabel>());
  const std::string text = SaveComponentText(shape);

  std::unique_ptr<TStreamable> read = LoadComponentText(text, classes);
  auto* copy = dynamic_cast<TStreamShape*>(read.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name, "Shape1");
  EXPECT_EQ(copy->Options, shape.Options);
  EXPECT_EQ(copy->Data, shape.Data);
  EXPECT_EQ(copy->Cells.size(), 1u);
  ASSERT_EQ(copy->Children.size(), 1u);
  // Loaded must come once per object, not once per property or nesting level.
  EXPECT_EQ(copy->LoadedCalls, 1);
  // Saving the copy again also covers what is not checked one by one, such as Left, Caption,
  // Visible, Lines and the label's own properties.
  EXPECT_EQ(SaveComponentText(*copy), text);
}

TEST(ComponentStreamer, AFaultInTheTextNamesItsPlaceAndCreatesNothing) {
  const TClassRegistry classes = TestClasses();
  struct TCase {
    const char* Name;
    const char* Text;
    int32_t Line;
    int32_t Column;
    const char* Message;
  };
  // Positions count from 1. An unknown class or a refused child is reported at the word "object",
  // an unknown property at its name and a bad value at the value's start. So soGlow is reported at
  // column 15, where its set opens: four blanks, Options up to column 11, the equals sign at 13,
  // the bracket at 15. The lines end in a bare line feed, unlike those the writer makes.
  const TCase cases[] = {
      {"unknown class", "object A: TStreamShape\n  object B: TNoSuchClass\n  end\nend\n", 2, 3,
       "Class TNoSuchClass not found"},
      {"unknown set member",
       "object A: TStreamShape\n  object B: TStreamShape\n    Options = [soFill, soGlow]\n  end\nend\n", 3,
       15, "Unknown set member soGlow"},
      {"unknown property", "object A: TStreamShape\n  Pen.Style = 1\nend\n", 2, 3,
       "Unknown property Pen.Style of TStreamShape"},
      {"wrong kind", "object A: TStreamShape\n  Left = 'x'\nend\n", 2, 10, "Integer value expected"},
      {"child it cannot hold", "object A: TStreamShape\n  object P: TStreamPen\n  end\nend\n", 2, 3,
       "TStreamShape cannot hold a TStreamPen"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      LoadComponentText(c.Text, classes);
      // Does not end the test, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const TComponentTextError& error) {
      EXPECT_EQ(error.Line(), c.Line);
      EXPECT_EQ(error.Column(), c.Column);
      EXPECT_EQ(error.Text(), c.Message);
    }
    // Checked after the error has left the loader: the outer shape is valid in each case, so one
    // that had been created and not released would show here.
    EXPECT_EQ(LiveShapes, 0);
  }
}

TEST(ComponentStreamer, ResolvesDottedPropertyPaths) {
  TStreamShape shape;
  // Written in lower case to show that case does not matter at either step of the path.
  std::optional<TPropertyRef> ref = ResolvePropertyPath(shape, "pen.color");
  ASSERT_TRUE(ref);
  // The owner is the pen, not the shape. The setter casts the object it gets to the class that
  // declared the property, so it must be given this owner.
  EXPECT_EQ(ref->Owner, &shape.Pen);
  ref->Info->Set(*ref->Owner, TTextValue::Integer(9));
  EXPECT_EQ(shape.Pen.Color, 9);
  EXPECT_EQ(ref->Info->ValueType, TValueType::vtInteger);
  std::optional<TPropertyRef> options = ResolvePropertyPath(shape, "Options");
  ASSERT_TRUE(options);
  EXPECT_EQ(options->Info->ValueType, TValueType::vtSet);
  EXPECT_EQ(options->Info->Names, ShapeOptionNames);
  // Color is a plain value with no properties of its own, so the path cannot go on below it.
  EXPECT_FALSE(ResolvePropertyPath(shape, "Pen.Color.Red"));
  // Fails at the first step, as the shape has no Brush.
  EXPECT_FALSE(ResolvePropertyPath(shape, "Brush.Color"));
}

}  // namespace
}  // namespace vel::designer
