// What a new legacy widget holds before the old text is read, outside and inside an EVE project.
#include <gtest/gtest.h>

#include "designer/legacy/tests/LegacyTestSupport.h"
#include "designer/properties/TextProperty.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::MakeLegacy;

// One class in one project kind, with the values a new widget must hold. Tone, Pitch and Volume
// give a single value that is expected in all four slots, Color is expected in SelColor too, and
// PressColor is compared with Shadow.Color, where the press colour is kept.
struct TDefaults {
  const char* ClassName;
  bool Eve;
  double Width, Height, MinWidth, MinHeight;
  TColor Color, ColorTo, PressColor, PressColorTo;
  bool Gradient;
  TColor GradientStart, GradientEnd;
  const char* Tone;
  const char* Pitch;
  int32_t Volume;
  // The first cell's text, its font and the character range; -1 cells: not a text widget.
  int Cells;
  // The members from here on have defaults, so that a row for a shape can end at its -1.
  const char* CellText = "";
  const char* FontName = "";
  int32_t FontSize = 0;
  uint8_t StartChar = 0;
  uint8_t EndChar = 0;
  bool SystemFont = false;
};

// Outside EVE most rows have the gradient on and no sounds; inside EVE the gradient is off and the
// sounds are set. TDgrEveButtonOld is the exception, with equal values in both kinds. The plain
// box and button also change ColorTo and both press colours in EVE, while the round and circle
// classes keep theirs. Text widgets go from Tahoma 8 with characters from 32 to Roboto 10 with
// characters from 0.
const TDefaults Rows[] = {
    {"TDgrBoxOld", false, 50, 25, 1, 1, 0xC0C0C0, 0, 0xE2E2E2, 0, true, 0xFFFFFF, 0xC0C0C0, "", "", 0, -1},
    {"TDgrBoxOld", true, 50, 25, 1, 1, 0xC0C0C0, 0xFFFFFF, 0xFFFFFF, 0xC0C0C0, false, 0xFFFFFF, 0xC0C0C0,
     "XYLOPHONE", "A5", 100, -1},
    {"TDgrBoxRoundOld", false, 50, 25, 6, 6, 0xC0C0C0, 0, 0xE2E2E2, 0, true, 0xFFFFFF, 0xC0C0C0, "", "", 0, -1},
    {"TDgrBoxRoundOld", true, 50, 25, 6, 6, 0xC0C0C0, 0, 0xE2E2E2, 0, false, 0xFFFFFF, 0xC0C0C0, "XYLOPHONE",
     "A5", 100, -1},
    {"TDgrButtonOld", false, 50, 25, 10, 10, 0xC0C0C0, 0, 0xE2E2E2, 0, true, 0xFFFFFF, 0xC0C0C0, "", "", 0, 1,
     "Text", "Tahoma", 8, 32, 127, false},
    {"TDgrButtonOld", true, 50, 25, 10, 10, 0xC0C0C0, 0xFFFFFF, 0xFFFFFF, 0xC0C0C0, false, 0xFFFFFF, 0xC0C0C0,
     "XYLOPHONE", "A5", 100, 1, "Text", "Roboto", 10, 0, 127, true},
    {"TDgrButtonRoundOld", false, 50, 25, 10, 10, 0xC0C0C0, 0, 0xE2E2E2, 0, true, 0xFFFFFF, 0xC0C0C0, "", "", 0,
     2, "Text", "Tahoma", 8, 32, 127, true},
    {"TDgrButtonRoundOld", true, 50, 25, 10, 10, 0xC0C0C0, 0, 0xE2E2E2, 0, false, 0xFFFFFF, 0xC0C0C0,
     "XYLOPHONE", "A5", 100, 2, "Text", "Roboto", 10, 0, 127, true},
    {"TDgrEveButtonOld", false, 100, 15, 10, 3, 0xD17802, 0xFEC67A, 0xFEC67A, 0xD17802, true, 0xFFFFFF,
     0xC0C0C0, "XYLOPHONE", "A5", 100, 1, "", "Roboto", 10, 0, 127, true},
    {"TDgrEveButtonOld", true, 100, 15, 10, 3, 0xD17802, 0xFEC67A, 0xFEC67A, 0xD17802, true, 0xFFFFFF,
     0xC0C0C0, "XYLOPHONE", "A5", 100, 1, "", "Roboto", 10, 0, 127, true},
    {"TDgrCircleOld", false, 37, 37, 1, 1, 0xC0C0C0, 0, 0xE2E2E2, 0, true, 0xFFFFFF, 0xC0C0C0, "", "", 0, -1},
    {"TDgrCircleOld", true, 37, 37, 1, 1, 0xC0C0C0, 0, 0xE2E2E2, 0, false, 0xFFFFFF, 0xC0C0C0, "XYLOPHONE", "A5",
     100, -1},
    {"TDgrCircleButtonOld", false, 50, 50, 0, 0, 0xC0C0C0, 0, 0xE2E2E2, 0, true, 0xFFFFFF, 0xC0C0C0, "", "", 0, 2,
     "Text", "Tahoma", 8, 32, 127, true},
    {"TDgrCircleButtonOld", true, 50, 50, 0, 0, 0xC0C0C0, 0, 0xE2E2E2, 0, false, 0xFFFFFF, 0xC0C0C0, "XYLOPHONE",
     "A5", 100, 2, "Text", "Roboto", 10, 0, 127, true},
};

// Runs the whole table in one test, so the trace names the class and project kind of a failing
// row.
TEST(LegacyDefaults, EachClassInBothProjectKinds) {
  for (const TDefaults& row : Rows) {
    SCOPED_TRACE(std::string(row.ClassName) + (row.Eve ? " in EVE" : " outside EVE"));
    // Opened before MakeLegacy, because the defaults of most classes depend on the project kind at
    // that time.
    testing::TProjectKindScope kind(row.Eve);
    const auto block = MakeLegacy(row.ClassName);
    // A name without a widget ends the whole test here, before the pointer is used; the checks
    // below let the remaining rows run.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Width(), row.Width);
    EXPECT_EQ(block->Height(), row.Height);
    EXPECT_EQ(block->MinWidth, row.MinWidth);
    EXPECT_EQ(block->MinHeight, row.MinHeight);
    EXPECT_EQ(block->Color, row.Color);
    EXPECT_EQ(block->SelColor, row.Color);
    EXPECT_EQ(block->ColorTo, row.ColorTo);
    EXPECT_EQ(block->Shadow.Color, row.PressColor);
    EXPECT_EQ(block->PressColorTo, row.PressColorTo);
    EXPECT_TRUE(block->PressColorEnabled);
    EXPECT_EQ(block->FillGradient.Visible, row.Gradient);
    EXPECT_EQ(block->FillGradient.StartColor, row.GradientStart);
    EXPECT_EQ(block->FillGradient.EndColor, row.GradientEnd);
    EXPECT_EQ(block->Tone, (std::array<std::string, 4>{row.Tone, row.Tone, row.Tone, row.Tone}));
    EXPECT_EQ(block->Pitch, (std::array<std::string, 4>{row.Pitch, row.Pitch, row.Pitch, row.Pitch}));
    EXPECT_EQ(block->Volume, (std::array<int32_t, 4>{row.Volume, row.Volume, row.Volume, row.Volume}));
    EXPECT_EQ(block->Sound, (std::array<std::string, 4>{}));
    EXPECT_EQ(block->Tag, 255);
    EXPECT_EQ(block->Shadow.VOffset, 1);
    EXPECT_FALSE(block->Shadow.Visible);
    EXPECT_TRUE(block->ActiveFlag());
    EXPECT_FALSE(block->Static_);
    EXPECT_TRUE(block->LegacyRestrictions.Contains(TLegacyRestriction::crNoRotation));
    // Shapes stop here, as FirstCell() has no meaning for a row that claims no text cells.
    if (row.Cells < 0) continue;
    EXPECT_EQ(static_cast<int>(block->TextCells.size()), row.Cells);
    EXPECT_EQ(block->FirstCell().Text, row.CellText);
    EXPECT_EQ(block->FirstCell().Font.Name, row.FontName);
    EXPECT_EQ(block->FirstCell().Font.Size, row.FontSize);
    EXPECT_FALSE(block->FirstCell().WordWrap);
    EXPECT_EQ(block->StartChar, row.StartChar);
    EXPECT_EQ(block->EndChar, row.EndChar);
    EXPECT_EQ(block->SystemFont, row.SystemFont);
    // Checked for the text widgets alone, whereas VOffset above holds for every row.
    EXPECT_EQ(block->Shadow.HOffset, 0);
  }
}

// Covers values that have no column in the table, outside an EVE project.
TEST(LegacyDefaults, ParticularsOfTheRoundAndEveWidgets) {
  testing::TProjectKindScope kind(false);
  const auto round = MakeLegacy("TDgrBoxRoundOld");
  // The minimum size of 6 is twice this starting radius of 3.
  EXPECT_EQ(round->CornerRadius, 3);
  // A later radius keeps the minimum size.
  round->CornerRadius = 10;
  // Twice the new radius would be 20, so a minimum that followed the radius would show here.
  EXPECT_EQ(round->MinWidth, 6);
  const auto eve = MakeLegacy("TDgrEveButtonOld");
  EXPECT_EQ(eve->FillGradient.Direction, TGradientKind::grBottomTop);
  EXPECT_EQ(eve->Pen.Color, 0xFFFFFF);
  EXPECT_EQ(eve->FirstCell().Font.Color, 0xFFFFFF);
  EXPECT_EQ(eve->TextAlign, TTextAlignment::_taNoAlignmentObject);
  // The table expects the first cell of this class to be empty, so the caption is held apart from
  // the cell's text. The reference cast throws, and fails the test, if the interface is not
  // implemented.
  EXPECT_EQ(dynamic_cast<IQnTextProperty&>(*eve).GetCaption(), "Button");
  // With the ratio kept, dragging an edge handle would change one side alone, so the top handle is
  // hidden while the corner handle stays.
  for (const char* name : {"TDgrCircleOld", "TDgrCircleButtonOld"}) {
    const auto circle = MakeLegacy(name);
    EXPECT_TRUE(circle->LegacyRestrictions.Contains(TLegacyRestriction::crKeepRatio)) << name;
    EXPECT_TRUE(circle->HiddenHandles.Contains(TBlockHandle::bhTop)) << name;
    EXPECT_FALSE(circle->HiddenHandles.Contains(TBlockHandle::bhTopLeft)) << name;
  }
  const auto button = MakeLegacy("TDgrButtonOld");
  EXPECT_EQ(button->TextAlign, TTextAlignment::_taCenter);
  EXPECT_EQ(button->TextAlignVertical, TTextAlignmentVertical::_tavMiddle);
  // This is the block's own font; the table checks the font of the cell.
  EXPECT_EQ(button->Font.Size, 8);
}

// The label has its own test because its resize limits and cell alignment differ from the table's
// classes.
TEST(LegacyDefaults, LabelOutsideAndInsideEve) {
  // Holds just the values that change with the project kind; what is the same in both stands as
  // literals in the loop.
  struct TRow {
    bool Eve;
    const char* FontName;
    int32_t FontSize;
    uint8_t StartChar;
    const char* Tone;
    const char* Pitch;
    int32_t Volume;
  };
  for (const TRow& row : {TRow{false, "Tahoma", 8, 32, "", "", 0}, TRow{true, "Roboto", 10, 0, "XYLOPHONE", "A5", 100}}) {
    SCOPED_TRACE(row.Eve ? "in EVE" : "outside EVE");
    testing::TProjectKindScope kind(row.Eve);
    const auto label = MakeLegacy("TDgrLabelOld");
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->TextCells.size(), 1u);
    // Refers into the label, so it must not outlive it.
    const TTextCell& cell = label->FirstCell();
    EXPECT_EQ(cell.Text, "Text");
    EXPECT_EQ(cell.Font.Name, row.FontName);
    EXPECT_EQ(cell.Font.Size, row.FontSize);
    EXPECT_EQ(cell.Alignment, THorzAlign::taCenter);
    EXPECT_EQ(cell.VertAlign, TVertAlign::vaCenter);
    EXPECT_EQ(label->StartChar, row.StartChar);
    EXPECT_EQ(label->EndChar, 127);
    EXPECT_TRUE(label->SystemFont);
    // The cell is centred, yet the label itself reports that it has no alignment object: the two
    // alignments are separate values.
    EXPECT_EQ(label->TextAlign, TTextAlignment::_taNoAlignmentObject);
    EXPECT_EQ(label->Shadow.HOffset, 0);
    EXPECT_EQ(label->Shadow.VOffset, 1);
    EXPECT_EQ(label->Shadow.Color, 0xE2E2E2);
    EXPECT_EQ(label->Tag, 255);
    EXPECT_TRUE(label->ActiveFlag());
    EXPECT_EQ(label->Tone, (std::array<std::string, 4>{row.Tone, row.Tone, row.Tone, row.Tone}));
    EXPECT_EQ(label->Pitch, (std::array<std::string, 4>{row.Pitch, row.Pitch, row.Pitch, row.Pitch}));
    EXPECT_EQ(label->Volume, (std::array<int32_t, 4>{row.Volume, row.Volume, row.Volume, row.Volume}));
    EXPECT_TRUE(label->LegacyRestrictions.Contains(TLegacyRestriction::crNoResize));
    // Goes through the enum by number, which relies on its values running without gaps from 0 to
    // bhRotation. A handle added after bhRotation would not be checked. All of them are hidden
    // because the label cannot be resized or rotated.
    for (int h = 0; h <= static_cast<int>(TBlockHandle::bhRotation); ++h)
      EXPECT_TRUE(label->HiddenHandles.Contains(static_cast<TBlockHandle>(h))) << h;
  }
}

}  // namespace
}  // namespace vel::designer
