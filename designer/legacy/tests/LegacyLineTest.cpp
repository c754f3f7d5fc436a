// The legacy line: its construction, its pen and visibility accessors and its old text.
#include <gtest/gtest.h>

#include <algorithm>

#include "designer/componenttext/ComponentStreamer.h"
#include "designer/legacy/DgrLineOld.h"
#include "designer/legacy/tests/LegacyTestSupport.h"
#include "designer/properties/PropertyInterfaces.h"

namespace vel::designer {
namespace {

// Makes a line through the registry, so the class must be registered before Find is called. The
// caller owns the result, or gets null when the created object is of another class.
std::unique_ptr<TDgrLineOld> Made() {
  RegisterLegacyWidgets();
  std::unique_ptr<TStreamable> object = LegacyClasses().Find("TDgrLineOld")->Create();
  auto* line = dynamic_cast<TDgrLineOld*>(object.get());
  if (line == nullptr) return nullptr;
  // Ownership is given up only after the cast has succeeded. On the null return above, the first
  // pointer still holds the object and frees it; here, without the release, both pointers would
  // delete it.
  object.release();
  return std::unique_ptr<TDgrLineOld>(line);
}

TEST(LegacyLine, NewLineRunsFromHundredToHundredFiftyUnlinked) {
  const auto line = Made();
  ASSERT_NE(line, nullptr);
  const TLegacyWidgetValues v = line->LegacyValues();
  EXPECT_EQ(v.LinePoints[0], QPointF(100, 100));
  EXPECT_EQ(v.LinePoints[1], QPointF(150, 150));
  // The drawn point is checked beside the reported value because the two are read in different
  // ways and have to agree.
  EXPECT_EQ(line->Point(1), QPointF(150, 150));
  EXPECT_EQ(v.PenColor, 0x000000);
  EXPECT_EQ(v.PenWidth, 1);
  EXPECT_EQ(v.Tag, 255);
  EXPECT_TRUE(line->LegacyRestrictions.Contains(TLegacyRestriction::crNoLink));
  // The line keeps its visibility in a text cell, and having none means not visible. For the
  // active state of the box a missing cell means true, so the two defaults are opposite.
  EXPECT_FALSE(line->GetVisible()) << "no text cell";
  EXPECT_TRUE(line->TextCells.empty());
}

TEST(LegacyLine, AnswersItsFiveInterfacesAndMirrorsThePen) {
  const auto line = Made();
  const char* listed[] = {"IQnOpacityProperty", "IQnStaticProperty", "IQnPenProperty", "IQnInspectorProperties",
                          "IQnVisibleProperty"};
  // The whole table is checked, so an extra interface fails as well as a missing one. The cast to
  // IQnPenProperty picks one base of the line through which the others are asked for.
  for (const TPropertyInterfaceInfo& info : PropertyInterfaces())
    EXPECT_EQ(SupportsGuid(static_cast<IQnPenProperty*>(line.get()), info.Guid),
              std::find(std::begin(listed), std::end(listed), info.Name) != std::end(listed))
        << info.Name;

  // The two pens are given different colours first. Reading the colour then copies Pen into
  // SelPen, so this getter changes the line, and the SelPen check must come after it.
  line->Pen.Color = 0xFF0000;
  line->SelPen.Color = 0x0000FF;
  EXPECT_EQ(line->GetPenColor(), 0xFF0000);
  EXPECT_EQ(line->SelPen.Color, 0xFF0000);
  line->SetPenWidth(3);
  EXPECT_EQ(line->SelPen.Width, 3);
  EXPECT_EQ(line->Pen.Width, 3);
  // Colour and width are mirrored but the style is not: the selection pen stays solid when the
  // line is dashed.
  line->SetPenStyle(TPenStyle::psDash);
  EXPECT_EQ(line->Pen.Style, TPenStyle::psDash);
  EXPECT_EQ(line->SelPen.Style, TPenStyle::psSolid);

  // Showing the line creates the missing cell and sets its DControlAngle, the flag that carries
  // the visibility.
  line->SetVisible(true);
  ASSERT_EQ(line->TextCells.size(), 1u);
  EXPECT_TRUE(line->TextCells.front()->DControlAngle);
  line->SetVisible(false);
  EXPECT_FALSE(line->GetVisible());
}

TEST(LegacyLine, ReadsTheLibrarysLineText) {
  RegisterLegacyWidgets();
  // The text is read with a registry of its own that holds the old classes, separate from the one
  // Made looks in.
  TClassRegistry classes;
  RegisterOldDgrObjects(classes);
  std::unique_ptr<TStreamable> object = LoadComponentText(
      "object Line1: TDgrLineOld\r\n  Tag = 7\r\n  Pen.Color = clRed\r\n  Pen.Width = 2\r\n"
      "  SelPen.Color = clRed\r\n  SourceArrow.Shape = asNone\r\n  TargetArrow.Width = 10\r\n"
      "  Cursor = crDefault\r\n  TextCells = <\r\n    item\r\n      DControlAngle = True\r\n    end>\r\n"
      "  Visible = True\r\n  LineStyle = lsLine\r\n  Orientation1 = aoRight\r\n  Handles = <\r\n"
      "    item\r\n      OrX = 10.000000000000000000\r\n      OrY = 20.000000000000000000\r\n    end\r\n"
      "    item\r\n      OrX = 90.000000000000000000\r\n      OrY = 25.000000000000000000\r\n    end>\r\n"
      "  OnClick = 'Tap'\r\n  Static_ = True\r\nend\r\n",
      classes);
  // The pointer is borrowed from object, which has to outlive the checks below.
  const auto* line = dynamic_cast<TDgrLineOld*>(object.get());
  ASSERT_NE(line, nullptr);
  const TLegacyWidgetValues v = line->LegacyValues();
  EXPECT_EQ(v.Name, "Line1");
  EXPECT_EQ(v.Tag, 7);
  // The colour has red in its lowest byte, so clRed is 0x0000FF and not 0xFF0000.
  EXPECT_EQ(v.PenColor, 0x0000FF);
  EXPECT_EQ(v.PenWidth, 2);
  EXPECT_TRUE(v.FirstCellDControlAngle);
  // The points come from OrX and OrY of the two handles and replace the 100 and 150 of a new line.
  EXPECT_EQ(v.LinePoints[0], QPointF(10, 20));
  EXPECT_EQ(v.LinePoints[1], QPointF(90, 25));
  EXPECT_EQ(line->Point(0), QPointF(10, 20)) << "the drawn line follows the handles";
  // OnClick is stored as the third entry of the event names, index 2.
  EXPECT_EQ(v.OnEvent[2], "Tap");
  EXPECT_TRUE(v.Static_);
}

}  // namespace
}  // namespace vel::designer
