/*
 * Checks the rules for widgets by editing them as the inspector does, first on the fixture's board
 * and then on an FT812 board, which makes IsEveProject true. Most steps select one widget, apply a
 * property text and compare both the widget and the text handed back. The steps of the long test
 * build on each other: they share one screen, so its objects, their order and which of them is
 * enabled carry over from step to step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "designer/commands/CommandNames.h"
#include "designer/display/ProjectTypeAdapt.h"
#include "designer/display/PropertyChange.h"
#include "designer/display/SelectionInfo.h"
#include "designer/display/tests/DisplayFixture.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/ScaleProperties.h"
#include "designer/properties/TextProperty.h"
#include "designer/properties/VerticalTextProperty.h"
#include "designer/widgets/DgrImage.h"

namespace vel::designer {
namespace {

using DisplayEveTest = testing::DisplayFixture;

// An inspector edit of the screen's selection; the value the row shows after it.
std::string EveEdit(TQnScreen& screen, std::string caption, std::string value, std::string group = {}) {
  TInspectorItem item{
      .Caption = std::move(caption), .Group = std::move(group), .OuterGroup = {}, .Value = std::move(value)};
  // The change writes the resulting text back into the item, so the caller sees a limited or
  // replaced value instead of the one typed.
  ApplyPropertyChange(screen, screen.Pager(), item);
  return item.Value;
}

TEST_F(DisplayEveTest, EveWidgetRules) {
  // In a TFT-library project: vertical text centres the caption; off again it is in the middle.
  TQnScreen* t = AddScreen();
  TQnDiagram& td = *t->QnDiagram();
  auto* button = AddWidget<IQnVerticalTextProperty>(*t, "TDgrButton", 300, 10);
  auto* text = dynamic_cast<IQnTextProperty*>(button);
  // Left and top differ from the centre and middle expected below, so the edits must really move
  // the caption.
  text->SetTextAlign(TTextAlignment::_taLeft);
  button->SetTextAlignVertical(TTextAlignmentVertical::_tavTop);
  // AddWidget leaves earlier selections in place, and an edit goes to the selection, so the tests
  // clear it first to reach just one widget.
  td.UnselectAll();
  td.Select(dynamic_cast<TDiagramControl*>(button));
  EveEdit(*t, "VerticalText", "True");
  EXPECT_TRUE(button->GetVerticalText());
  EXPECT_EQ(text->GetTextAlign(), TTextAlignment::_taCenter);
  EXPECT_EQ(td.UndoActionName(), "text vert text");
  EveEdit(*t, "VerticalText", "False");
  EXPECT_FALSE(button->GetVerticalText());
  EXPECT_EQ(button->GetTextAlignVertical(), TTextAlignmentVertical::_tavMiddle);
  EveEdit(*t, "TextAlignVertical", "tavBottom");
  EXPECT_EQ(button->GetTextAlignVertical(), TTextAlignmentVertical::_tavBottom);
  // The group is passed along with the caption, as a short caption such as "Type" or "Width" needs
  // it to tell which property is meant.
  EveEdit(*t, "Type", "SystemFont", "Font");
  EXPECT_TRUE(text->GetSystemFont());

  // The board is replaced within the running project; the screen for the Eve widgets is added only
  // after that.
  ASSERT_TRUE(Project->Board().LoadFromFile(
      Folder.Write("Eve.XML",
                   "<B><CONTROLLER>FT812</CONTROLLER><TPCONTROLLER>Default</TPCONTROLLER><SIZE>480x272</SIZE>"
                   "<DEFAULT_DEVICE>P18F4520</DEFAULT_DEVICE><DEFAULT_CLOCK>8000000</DEFAULT_CLOCK></B>")));
  ASSERT_TRUE(IsEveProject());
  TQnScreen* a = AddScreen();
  TQnDiagram& d = *a->QnDiagram();

  // The dial's value is a word.
  auto* dial = AddWidget(*a, "TDgrEveDial");
  d.Select(dial);
  // 70000 exceeds the largest 16-bit value, so it is cut to 65535, and the inspector's text shows
  // the cut value as well.
  EXPECT_EQ(EveEdit(*a, "Value", "70000"), "65535");
  EXPECT_EQ(dynamic_cast<IQnValueProperty*>(dial)->GetValue(), 65535);

  // One spinner, sketch or screen saver of a screen runs.
  auto* spinner = AddWidget<IQnEnabledProperty>(*a, "TDgrEveSpinner");
  auto* sketch = AddWidget<IQnEnabledProperty>(*a, "TDgrEveSketch", 100, 100);
  auto* saver = AddWidget<IQnEnabledProperty>(*a, "TDgrEveScreenSaver", 200, 100);
  // Both are switched on directly, without the inspector. The edit of the sketch must then switch
  // them off although they are not selected.
  spinner->SetEnabled(true);
  saver->SetEnabled(true);
  d.UnselectAll();
  d.Select(dynamic_cast<TDiagramControl*>(sketch));
  EveEdit(*a, "Enabled", "True");
  EXPECT_TRUE(sketch->GetEnabled());
  EXPECT_FALSE(spinner->GetEnabled());
  EXPECT_FALSE(saver->GetEnabled());
  // The sketch's outline is at most half its smaller side (50 x 25: 12, halves to even).
  EXPECT_EQ(EveEdit(*a, "Width", "20", "Pen"), "12");
  // A width below the limit is kept as typed.
  EXPECT_EQ(EveEdit(*a, "Width", "5", "Pen"), "5");

  // Every widget keeps its Tag, the screen saver and gradient too.
  EXPECT_EQ(PropertyValueText(*dynamic_cast<TDiagramControl*>(saver), TObjectProperty::_opTag), "255");
  auto* gradient = AddWidget(*a, "TDgrEveGradient", 300, 200);
  d.UnselectAll();
  d.Select(gradient);
  EXPECT_EQ(EveEdit(*a, "Tag", "7"), "7");
  EXPECT_EQ(PropertyValueText(*gradient, TObjectProperty::_opTag), "7");
  // Removed so that the object count and positions checked below hold: dial, spinner, sketch and
  // screen saver remain.
  d.DeleteObject(gradient);

  // A pasted spinner does not run and spinners are drawn last.
  spinner->SetEnabled(true);
  d.UnselectAll();
  d.Select(dynamic_cast<TDiagramControl*>(spinner));
  Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdCopyDiagramControls)));
  Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdPasteDiagramControls)));
  // Four widgets and the pasted one. The copy lies at index 4, right above its original at 3.
  ASSERT_EQ(d.ObjectCount(), 5);
  auto* pasted = dynamic_cast<IQnEnabledProperty*>(d.Object(4));
  ASSERT_NE(pasted, nullptr);
  EXPECT_NE(pasted, spinner);
  EXPECT_FALSE(pasted->GetEnabled());
  EXPECT_EQ(dynamic_cast<IQnEnabledProperty*>(d.Object(3)), spinner);
  d.UnselectAll();
  d.Select(dial);
  Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdBringDiagramSelectedsToFront)));
  // Brought to front, the dial stops at index 2, below the two spinners at 3 and 4.
  EXPECT_EQ(d.Object(2), dial);

  auto* brush = dynamic_cast<IQnBrushProperty*>(AddWidget(*a, "TDgrButton", 300, 10));
  d.UnselectAll();
  d.Select(dynamic_cast<TDiagramControl*>(brush));
  // One property text drives two fields: grNone clears the enabled flag, while a direction sets
  // the flag and the direction together.
  EveEdit(*a, "Gradient", "grNone");
  EXPECT_FALSE(brush->GetGradientEnabled());
  EveEdit(*a, "Gradient", "grLeftRight");
  EXPECT_TRUE(brush->GetGradientEnabled());
  EXPECT_EQ(brush->GetGradientDirection(), TGradientKind::grLeftRight);

  auto* eveText = AddWidget<IQnTextProperty>(*a, "TDgrEveText", 300, 100);
  d.UnselectAll();
  d.Select(dynamic_cast<TDiagramControl*>(eveText));
  EveEdit(*a, "TextAlignEve", "taCenterY");
  EXPECT_EQ(eveText->GetTextAlign(), TTextAlignment::_taCenterY);
  EveEdit(*a, "TextAlignEve", "taRightX");
  EXPECT_EQ(eveText->GetTextAlign(), TTextAlignment::_taRightX);

  // An image's rotation centre follows the typed value unless the image lies beyond the
  // controller's coordinates: then it is the middle of the image.
  auto* image = AddWidget<TDgrImage>(*a, "TDgrImage", 10, 150);
  d.UnselectAll();
  d.Select(image);
  EXPECT_EQ(EveEdit(*a, "RotationCenterLeft", "20"), "20");
  image->SetLeft(-2000);
  // The typed 5 is dropped. The middle lies 44 from the left and top edges: -2000 + 44 = -1956 and
  // 150 + 44 = 194.
  EXPECT_EQ(EveEdit(*a, "RotationCenterLeft", "5"), "-1956");
  EXPECT_EQ(image->GetRotationCenterTop(), 194);

  // A typed picture path loads the picture; an empty one shows the placeholder's name.
  TInspectorItem path{.Caption = "PicturePath", .Group = {}, .OuterGroup = {}, .Value = ""};
  // The command gets the item's address and writes the shown text into it, so the item must
  // outlive the call; it is used again for the second command.
  Controller->ExecuteCommand(
      std::make_unique<TCommand>(std::string(cmdInspectorChanged), 0, TObjParam(&path)));
  EXPECT_EQ(path.Value, "NO_IMAGE.BMP");
  std::string bmp(54, '\0');
  const auto put = [&bmp](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put(10, 54);
  put(14, 40);
  put(18, 2);
  put(22, 2);
  // One byte is enough for these two fields, as their high bytes are already zero.
  bmp[26] = 1;
  bmp[28] = 24;
  // Two pixels of 3 bytes make 6, padded to 8, times two rows.
  bmp.append(16, '\x40');
  path.Value = Folder.Write("Logo.bmp", bmp);
  Controller->ExecuteCommand(
      std::make_unique<TCommand>(std::string(cmdInspectorChanged), 0, TObjParam(&path)));
  EXPECT_EQ(image->GetPictureWidth(), 2);
  // The widget takes on the size of the picture it loaded.
  EXPECT_EQ(image->Width(), 2);
  EXPECT_EQ(d.UndoActionName(), "PicturePath");
}

TEST_F(DisplayEveTest, ImageAdaptsToEve) {
  TQnScreen* a = AddScreen();
  auto* image = AddWidget<TDgrImage>(*a, "TDgrImage");
  image->PicturePath = "C:/pics/Photo.JPG";
  image->Picture = QImage(20, 10, QImage::Format_RGB888);
  image->SetWidth(20);
  image->SetHeight(10);
  // Makes sure the restriction is there beforehand, so that the empty set below is the work of the
  // adaptation.
  ASSERT_TRUE(image->Restrictions.Contains(TRestriction::crNoResize));
  AdaptObjectToProjectType(*image, true);
  EXPECT_TRUE(image->Restrictions.Empty());
  EXPECT_TRUE(image->HiddenHandles.Empty());
  EXPECT_TRUE(image->ObjectProperties.Contains(TObjectProperty::_opBlendColor));
  EXPECT_TRUE(image->ObjectProperties.Contains(TObjectProperty::_opRotationAngle));
  // A JPG path is not kept: the placeholder takes its place, and the bounds grow from 20x10 to
  // 89x89 with it.
  EXPECT_EQ(image->PicturePath, "NO_IMAGE.BMP");
  EXPECT_EQ(image->PictureName, " no image");
  EXPECT_EQ(image->BoundsRect().size(), QSizeF(89, 89));
  // A bitmap is kept.
  auto* bitmap = AddWidget<TDgrImage>(*a, "TDgrImage");
  bitmap->PicturePath = "logo.bmp";
  AdaptObjectToProjectType(*bitmap, true);
  EXPECT_EQ(bitmap->PicturePath, "logo.bmp");
}

}  // namespace
}  // namespace vel::designer
