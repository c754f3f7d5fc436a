// Integers of a design at the limits of their type are brought into range as the design is read,
// so that the setters, the opacity and the painting never overflow.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "designer/canvas/RecordingCanvas.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/widgets/DgrBoxRound.h"
#include "designer/widgets/DgrButtonRound.h"
#include "designer/widgets/DgrEveSpinner.h"
#include "designer/widgets/DgrLabel.h"
#include "designer/widgets/DgrProgressBar.h"
#include "designer/widgets/WidgetClasses.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

// The widget's text with `line` added before its last "end", read back.
std::unique_ptr<TStreamable> ReadWith(TStreamable& widget, const std::string& line,
                                      const TClassRegistry& classes) {
  // Placed before the final "end", the line joins the widget's own properties, after those the
  // writer saved. Were there no "end" in the text, insert would throw std::out_of_range.
  std::string text = SaveComponentText(widget);
  text.insert(text.rfind("end"), "  " + line + "\r\n");
  return LoadComponentText(text, classes);
}

int64_t ValueOf(TStreamable& object, const std::string& path) {
  const std::optional<TPropertyRef> ref = ResolvePropertyPath(object, path);
  // The expected values are at most a billion in size, so INT64_MIN matches none of them and a
  // path that does not resolve fails the comparison.
  if (!ref) return INT64_MIN;
  return ref->Info->Get(*ref->Owner).Int;
}

TEST(WidgetLimits, IntegersAtTheLimitsAreClampedWhereTheDesignIsRead) {
  testing::TProjectKindScope kind(true);
  testing::TFakeCaptionMeasurer measurer;
  TClassRegistry classes;
  // Loading needs the registry to create a widget from the class name in the text.
  RegisterWidgetClasses(classes);
  const std::function<std::unique_ptr<TStreamable>()> spinner = [] {
    return std::make_unique<TDgrEveSpinner>();
  };
  const std::function<std::unique_ptr<TStreamable>()> box = [] { return std::make_unique<TDgrBoxRound>(); };
  const std::function<std::unique_ptr<TStreamable>()> button = [] {
    return std::make_unique<TDgrButtonRound>();
  };
  const std::function<std::unique_ptr<TStreamable>()> bar = [] {
    return std::make_unique<TDgrProgressBar>();
  };
  const std::function<std::unique_ptr<TStreamable>()> label = [] { return std::make_unique<TDgrLabel>(); };
  // Written goes into the text and Read is expected after loading. Each row changes one property
  // of a new widget, and the range depends on the property: 0 to 100 for a transparency, 0 to
  // 65535 for the button's corner radius, 1 to 200 for a font size, a billion either way for the
  // bar's positions.
  const struct {
    std::string Name;
    std::function<std::unique_ptr<TStreamable>()> Make;
    std::string Property;
    int64_t Written, Read;
  } cases[] = {
      {"spinner transparency low", spinner, "Transparency", INT32_MIN, 0},
      {"spinner transparency high", spinner, "Transparency", INT32_MAX, 100},
      {"box transparency", box, "Transparency", INT32_MIN, 0},
      {"box corner", box, "CornerRadius", INT32_MAX, 65535},
      {"box pen transparency", box, "Pen.Transparency", INT32_MAX, 100},
      {"label shadow transparency", label, "Shadow.Transparency", INT32_MIN, 0},
      {"button corner", button, "CornerRadius", INT32_MAX, 65535},
      {"button corner below zero", button, "CornerRadius", INT32_MIN, 0},
      {"bar lowest", bar, "MinPos", INT32_MIN, -1000000000},
      {"bar highest", bar, "MaxPos", INT32_MAX, 1000000000},
      {"bar position", bar, "Position", INT32_MAX, 1000000000},
      {"bar corner", bar, "CornerRadius", INT32_MAX, 65535},
      {"label font size", label, "Font.Size", INT32_MAX, 200},
      {"label font size below one", label, "Font.Size", INT32_MIN, 1},
      {"label font height", label, "Font.Height", INT32_MIN, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TStreamable> widget = c.Make();
    std::unique_ptr<TStreamable> read =
        ReadWith(*widget, c.Property + " = " + std::to_string(c.Written), classes);
    ASSERT_NE(read, nullptr);
    // A font height is checked through the size it produces. INT32_MIN ends at the upper limit of
    // 200 and not at 1, so a large negative height means a large font.
    if (c.Property != "Font.Height")
      EXPECT_EQ(ValueOf(*read, c.Property), c.Read);
    else
      EXPECT_EQ(ValueOf(*read, "Font.Size"), c.Read);
    // Opacity is 100 - Transparency. With INT32_MIN left as it is, that would be 2147483748, past
    // the largest 32-bit value of 2147483647.
    if (auto* opacity = Supports<IQnOpacityProperty>(dynamic_cast<IInterface*>(read.get()))) {
      EXPECT_GE(opacity->GetOpacity(), 0);
      EXPECT_LE(opacity->GetOpacity(), 100);
    }
    // Nothing is asserted about the drawing; painting only has to get through with the values just
    // read. The cast to a reference throws std::bad_cast if the loaded object is not a diagram
    // block.
    auto& block = dynamic_cast<TCustomDiagramBlock&>(*read);
    TRecordingCanvas canvas;
    block.Paint(canvas);
  }
}

}  // namespace
}  // namespace vel::designer
