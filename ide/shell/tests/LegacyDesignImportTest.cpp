// Designs of format version 6 imported from the Project menu: every widget of the time comes
// back as its current class with the old values, the designer shows and saves it unchanged, and a
// design naming a property the old classes lack is refused and left as it was.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QMenuBar>
#include <QTimer>
#include <functional>

#include "designer/componenttext/ComponentStreamer.h"
#include "designer/componenttext/ComponentTextReader.h"
#include "designer/import/ImportController.h"
#include "designer/import/LegacyClasses.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/CornerRadiusProperty.h"
#include "designer/properties/EventProperties.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/LinePointsProperty.h"
#include "designer/properties/NumberProperty.h"
#include "designer/properties/OpacityProperty.h"
#include "designer/properties/PenProperty.h"
#include "designer/properties/RadiusProperty.h"
#include "designer/properties/ScaleProperties.h"
#include "designer/properties/SpinnerProperty.h"
#include "designer/properties/StateProperty.h"
#include "designer/properties/StaticProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/properties/TimeProperty.h"
#include "designer/properties/VerticalTextProperty.h"
#include "designer/properties/VisibleProperty.h"
#include "designer/widgets/DgrBlockWidget.h"
#include "ide/build/BuildStatus.h"
#include "ide/shell/tests/DesignerMainFixture.h"
#include "platform/FileNames.h"

namespace vel::ide {
namespace {

using designer::IQnAutoSizeProperty;
using designer::IQnBackColorProperty;
using designer::IQnBlendColorProperty;
using designer::IQnBoundsProperty;
using designer::IQnBrushProperty;
using designer::IQnCheckedProperty;
using designer::IQnClearProperty;
using designer::IQnCornerRadiusProperty;
using designer::IQnDrawColorProperty;
using designer::IQnEventProperties;
using designer::IQnFlatProperty;
using designer::IQnImageProperties;
using designer::IQnImageTransformProperty;
using designer::IQnLinePointsProperty;
using designer::IQnNumberProperty;
using designer::IQnOpacityProperty;
using designer::IQnPenProperty;
using designer::IQnRadiusProperty;
using designer::IQnRangeProperty;
using designer::IQnSizeProperty;
using designer::IQnSpinnerProperty;
using designer::IQnStateProperty;
using designer::IQnStaticProperty;
using designer::IQnTextProperty;
using designer::IQnThumbColorProperty;
using designer::IQnTicksProperty;
using designer::IQnTimeProperty;
using designer::IQnValueProperty;
using designer::IQnVerticalTextProperty;
using designer::IQnVisibleProperty;
using designer::TClassRegistry;
using designer::TComponentTextReader;
using designer::TDgrWidgetCore;
using designer::TFontStyle;
using designer::TFontStyles;
using designer::TStreamable;
using designer::TTextAlignment;
using designer::TTextAlignmentVertical;
using designer::TfrmImportVistelProject;

// Runs old designs through the real import dialog and checks the result from disk. A test writes a
// project with OldProject, converts it with ImportFromTheMenu, and then parses the rewritten
// design with Screen, apart from the objects the designer holds. Widget finds a child of that
// screen by name and by the interface under test. SaveTwice goes on in the designer the import has
// opened, so it must follow a successful import. The import overwrites the design in place, so one
// path serves before and after.
class LegacyDesignImport : public testing::DesignerMainFixture {
 protected:
  // The fixture design copied into its own project folder; returns the design's path.
  std::string OldProject(const std::string& fixture, const std::string& edit = {}) {
    // The fixture is read from the source tree and only its copy in the scratch folder is
    // converted, so the import never rewrites the original.
    std::string text = vel::testing::ReadFileText(std::string(VEL_SOURCE_DIR) + "/designer/legacy/tests/fixtures/" +
                                                  fixture);
    // The edit goes in front of the first such line and must bring its own indentation and line
    // end. If the fixture had no such line, find would give npos and insert would throw, so a test
    // cannot go on with an unedited design.
    if (!edit.empty()) text.insert(text.find("    Cursor = crHandPoint"), edit);
    Folder.Write("Old/Old.vrprj", "[DEVICE]\r\nName=P18F4520\r\nClock=40000000\r\n[FILES]\r\nCount=0\r\n");
    return Folder.Write("Old/Old.vistel", text);
  }
  // Project > Import Vistel Project; the design's path typed into the dialog and Enter, then Esc
  // when the dialog is still open.
  void ImportFromTheMenu(const std::string& design) {
    // The import dialog is modal, so trigger() below does not return until it closes. The typing
    // therefore has to come from a timer that fires inside the dialog's own event loop.
    auto* timer = new QTimer(Window.get());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, design] {
      auto* dialog = dynamic_cast<TfrmImportVistelProject*>(QApplication::activeModalWidget());
      // Ticks that come before the dialog is up do nothing, and the timer tries again 10 ms later.
      if (dialog == nullptr) return;
      // Stopped before any key is sent, so that events handled meanwhile cannot start the typing a
      // second time.
      timer->stop();
      // The timer owns the connection whose slot is running now, so it is deleted later from the
      // event loop and not here.
      timer->deleteLater();
      QTest::keyClicks(dialog->VistelFileEdit(), ToQ(design));
      QTest::keyClick(dialog->VistelFileEdit(), Qt::Key_Return);
      // A dialog that stays open after Enter would keep trigger() from returning and hang the
      // test.
      if (dialog->isVisible()) QTest::keyClick(dialog, Qt::Key_Escape);
    });
    timer->start(10);
    // Brings the actions' enabled states up to date before isEnabled() is asserted below.
    Window->Actions().UpdateAll();
    // Looks through the direct items of each top menu, not through submenus, so the test also
    // fails when the action has moved out of the Project menu.
    for (QAction* top : Window->menuBar()->actions())
      for (QAction* item : top->menu()->actions())
        if (item->objectName() == "actImportVistelProject") {
          ASSERT_EQ(FromQ(top->text()).find("Project") != std::string::npos, true);
          ASSERT_TRUE(item->isEnabled());
          // Comes back after the dialog has closed, so the caller can read the converted design at
          // once.
          return item->trigger();
        }
    ADD_FAILURE() << "no Import Vistel Project in the menus";
  }
  // The first screen of the converted design with its current widgets.
  static std::unique_ptr<TStreamable> Screen(const std::string& design) {
    // Parses the saved text with a registry of its own, so the checks see what the import wrote
    // and not what the designer has in memory.
    TClassRegistry classes;
    designer::RegisterAllDgrObjects(classes);
    const std::string text = vel::testing::ReadFileText(design);
    TComponentTextReader reader(text);
    return designer::ObjectFromText(reader.ReadObject(), classes);
  }
  // The cast goes from TStreamable across to an interface, which works because the widget's own
  // class has both as bases. A missing name and a class without the interface both end in the
  // exception, which gtest reports as a failure of the test. The reference lives no longer than
  // the screen it came from.
  template <class I>
  static I& Widget(TStreamable& screen, const std::string& name) {
    for (TStreamable* child : screen.StreamChildren())
      if (child->GetName() == name)
        if (auto* i = dynamic_cast<I*>(child)) return *i;
    throw std::logic_error("no widget " + name);
  }
  // The imported design open in the designer with its widgets: the user moves Box1 away and back
  // in the inspector and saves all, twice; the second save writes the bytes of the first.
  void SaveTwice(const std::string& design, int32_t widgets) {
    // The first save is the yardstick, not the import's output, so the designer may format the
    // text its own way once but must then repeat it byte for byte.
    MoveBox1AndSave(widgets);
    const std::string first = vel::testing::ReadFileText(design);
    MoveBox1AndSave(widgets);
    EXPECT_EQ(vel::testing::ReadFileText(design), first);
  }
  // The row is set to 11 and then to 10, so there is an edit even if Left was 10 before, and each
  // pass ends on the same position. An ASSERT in here leaves this helper only; the caller goes on.
  void MoveBox1AndSave(int32_t widgets) {
    ASSERT_NE(ActiveScreen(), nullptr);
    designer::TQnDiagram& screen = *ActiveScreen()->QnDiagram();
    // Asserted, not expected, because the same number bounds the index in the loop that follows.
    ASSERT_EQ(screen.ObjectCount(), widgets);
    // SetRow works on the inspector, which shows the selected widget, so Box1 is selected before
    // its rows are set.
    for (int32_t i = 0; i < widgets; ++i)
      if (screen.Object(i)->GetName() == "Box1") screen.Select(screen.Object(i));
    SetRow("Left", "11");
    SetRow("Left", "10");
    Trigger("actSaveAll");
  }
  static int32_t Tag(TStreamable& screen, const std::string& name) {
    return Widget<TDgrWidgetCore>(screen, name).Tag;
  }
};

// The TFT case, where the text widgets come back without the system font and the sound action
// Start is renamed. The values differ from those of construction where the text gives them, and
// match construction where it is silent.
TEST_F(LegacyDesignImport, WidgetsOfATftDesignKeepTheirOldValues) {
  const std::string design = OldProject("OldWidgets.vistel");
  ImportFromTheMenu(design);
  // A clean import asks and reports nothing, so each recorded dialog becomes a failure that
  // carries its own text.
  for (const auto& call : Dialogs.Calls()) ADD_FAILURE() << call.Kind << ": " << call.Instruction << call.Content;
  const std::string imported = vel::testing::ReadFileText(design);
  // The whole converted text is printed on failure, since without the new version number the
  // checks below would say little.
  ASSERT_NE(imported.find("VERSION       = 8"), std::string::npos) << imported;
  const auto screen = Screen(design);
  ASSERT_EQ(screen->StreamChildren().size(), 12u);

  auto& box = Widget<IQnBrushProperty>(*screen, "Box1");
  EXPECT_EQ(box.GetColor(), 0x0000FF);
  EXPECT_EQ(box.GetPressColor(), 0xE2E2E2);
  EXPECT_TRUE(box.GetGradientEnabled());
  auto& boxEvents = Widget<IQnEventProperties>(*screen, "Box1");
  EXPECT_EQ(boxEvents.GetOnUp(), "Box1Up");
  EXPECT_EQ(boxEvents.GetToneUp(), "PIANO");
  EXPECT_EQ(boxEvents.GetVolumeUp(), 50);
  EXPECT_EQ(boxEvents.GetSoundUp(), "Play") << "Start becomes Play";
  EXPECT_EQ(Tag(*screen, "Box1"), 255) << "no Tag line: the construction value";

  // Read from the text, unlike the 255 of Box1, so the two together tell a converted Tag from a
  // default one.
  EXPECT_EQ(Tag(*screen, "BoxRound1"), 7);
  EXPECT_FALSE(Widget<IQnVisibleProperty>(*screen, "BoxRound1").GetVisible());
  EXPECT_EQ(Widget<IQnOpacityProperty>(*screen, "BoxRound1").GetOpacity(), 70);
  EXPECT_TRUE(Widget<IQnStaticProperty>(*screen, "BoxRound1").GetStatic());
  EXPECT_EQ(Widget<IQnCornerRadiusProperty>(*screen, "BoxRound1").GetCornerRadius(), 8);
  // Stop keeps its name; of the two actions checked in this design, Start is the one renamed.
  EXPECT_EQ(Widget<IQnEventProperties>(*screen, "BoxRound1").GetSoundUp(), "Stop");

  auto& button = Widget<IQnTextProperty>(*screen, "Button1");
  EXPECT_EQ(button.GetCaption(), "Go");
  EXPECT_EQ(button.GetFontName(), "Arial");
  EXPECT_EQ(button.GetFontSize(), 10);
  EXPECT_EQ(button.GetFontColor(), 0x800000);
  EXPECT_EQ(button.GetMaxLength(), 12);
  EXPECT_EQ(button.GetTextAlign(), TTextAlignment::_taLeft);
  EXPECT_FALSE(button.GetSystemFont());
  EXPECT_EQ(Widget<IQnVerticalTextProperty>(*screen, "Button1").GetTextAlignVertical(),
            TTextAlignmentVertical::_tavBottom);

  // Widgets without text give a null cast and are passed over; the others must all be without the
  // system font, the reverse of the EVE designs.
  for (TStreamable* child : screen->StreamChildren()) {
    if (auto* text = dynamic_cast<IQnTextProperty*>(child)) {
      EXPECT_FALSE(text->GetSystemFont()) << child->GetName();
    }
  }
  auto& round = Widget<IQnTextProperty>(*screen, "ButtonRound1");
  EXPECT_EQ(round.GetCaption(), "Stop");
  EXPECT_FALSE(round.GetSystemFont()) << "outside EVE";
  EXPECT_FALSE(Widget<IQnEventProperties>(*screen, "ButtonRound1").GetActive());
  EXPECT_EQ(Widget<IQnCornerRadiusProperty>(*screen, "ButtonRound1").GetCornerRadius(), 5);

  EXPECT_EQ(Tag(*screen, "Circle1"), 3);
  EXPECT_EQ(Widget<IQnRadiusProperty>(*screen, "Circle1").GetRadius(), 20);
  EXPECT_EQ(Widget<IQnBrushProperty>(*screen, "Circle1").GetColor(), 0x00FFFF);
  EXPECT_EQ(Widget<IQnEventProperties>(*screen, "Circle1").GetSoundUp(), "Play");

  // The vertical button holds one letter on each line, so its two letters are joined by CR LF in
  // the caption.
  EXPECT_EQ(Widget<IQnTextProperty>(*screen, "CircleButton1").GetCaption(), "O\r\nK");
  EXPECT_TRUE(Widget<IQnVerticalTextProperty>(*screen, "CircleButton1").GetVerticalText());
  EXPECT_EQ(Widget<IQnRadiusProperty>(*screen, "CircleButton1").GetRadius(), 25);

  EXPECT_EQ(Widget<IQnTextProperty>(*screen, "Label1").GetCaption(), "Hello");
  EXPECT_EQ(Widget<IQnBoundsProperty>(*screen, "Label1").GetLeft(), 10);
  EXPECT_EQ(Widget<IQnPenProperty>(*screen, "Line1").GetPenColor(), 0xFF0000);
  EXPECT_TRUE(Widget<IQnVisibleProperty>(*screen, "Line1").GetVisible());
  EXPECT_EQ(Widget<IQnLinePointsProperty>(*screen, "Line1").GetSecondLeft(), 90);
  EXPECT_EQ(Widget<IQnLinePointsProperty>(*screen, "Line1").GetFirstTop(), 130);
  // One box comes back checked and the other, below, unchecked, so a conversion that gave both the
  // same state would fail one of them.
  EXPECT_TRUE(Widget<IQnCheckedProperty>(*screen, "RadioButton1").GetChecked());
  EXPECT_EQ(Widget<IQnBackColorProperty>(*screen, "RadioButton1").GetBackColor(), 0x008000);
  EXPECT_EQ(Widget<IQnTextProperty>(*screen, "RadioButton1").GetCaption(), "Radio");
  EXPECT_FALSE(Widget<IQnCheckedProperty>(*screen, "CheckBox1").GetChecked());
  EXPECT_EQ(Widget<IQnCornerRadiusProperty>(*screen, "CheckBox1").GetCornerRadius(), 4);
  EXPECT_EQ(Widget<IQnBrushProperty>(*screen, "ProgressBar1").GetColor(), 0x800000);
  EXPECT_EQ(Widget<IQnBoundsProperty>(*screen, "ProgressBar1").GetWidth(), 120);
  // The width tells the pictures apart: the streamed one is 4 pixels wide, the placeholder 89. The
  // red pixel then shows that the data was decoded and not just measured.
  auto& image = Widget<IQnImageProperties>(*screen, "Image1");
  EXPECT_EQ(image.GetPictureWidth(), 4) << "the streamed PNG, not the placeholder";
  EXPECT_EQ(image.GetPicture().pixelColor(1, 1), QColor(Qt::red));
  EXPECT_EQ(image.GetPictureName(), "red");
  EXPECT_EQ(Widget<IQnImageTransformProperty>(*screen, "Image1").GetScaleX(), 10.0);

  // The import has to leave the converted project open, because SaveTwice works on the designer's
  // active screen.
  ASSERT_NE(Window->Designer().ActiveDesignerProject(), nullptr);
  SaveTwice(design, 12);
  // The temporary screen lives to the end of this statement, long enough for the reference Widget
  // returns.
  EXPECT_EQ(Widget<IQnTextProperty>(*Screen(design), "Button1").GetCaption(), "Go");
}

// The EVE case, where defaults differ from the TFT design: text uses the system font, and event
// properties absent from the text take the values of an EVE project.
TEST_F(LegacyDesignImport, WidgetsOfAnEveDesignKeepTheirOldValues) {
  const std::string design = OldProject("OldEveWidgets.vistel");
  ImportFromTheMenu(design);
  for (const auto& call : Dialogs.Calls()) ADD_FAILURE() << call.Kind << ": " << call.Instruction << call.Content;
  const std::string imported = vel::testing::ReadFileText(design);
  ASSERT_NE(imported.find("VERSION       = 8"), std::string::npos) << imported;
  const auto screen = Screen(design);
  ASSERT_EQ(screen->StreamChildren().size(), 10u);

  auto& box = Widget<IQnBrushProperty>(*screen, "Box1");
  EXPECT_FALSE(box.GetGradientEnabled());
  EXPECT_EQ(box.GetColorTo(), 0xFFFFFF);
  EXPECT_EQ(box.GetPressColor(), 0xFFFFFF);
  EXPECT_EQ(box.GetPressColorTo(), 0xC0C0C0);
  EXPECT_EQ(Widget<IQnEventProperties>(*screen, "Box1").GetToneDown(), "XYLOPHONE");
  // The circle's text has no tones and pitches: it keeps those of an EVE project.
  EXPECT_EQ(Widget<IQnEventProperties>(*screen, "Circle1").GetToneClick(), "XYLOPHONE");
  EXPECT_EQ(Widget<IQnEventProperties>(*screen, "Circle1").GetPitchPress(), "A5");
  EXPECT_TRUE(Widget<IQnTextProperty>(*screen, "Button1").GetSystemFont());
  EXPECT_EQ(Widget<IQnTextProperty>(*screen, "Button1").GetFontName(), "Roboto");
  EXPECT_EQ(Widget<IQnTextProperty>(*screen, "Button1").GetStartChar(), 0);

  auto& eve = Widget<IQnTextProperty>(*screen, "EveButton1");
  EXPECT_EQ(eve.GetCaption(), "Play");
  EXPECT_EQ(eve.GetFontName(), "Roboto");
  EXPECT_EQ(eve.GetFontSize(), 12);
  EXPECT_EQ(eve.GetFontColor(), 0xFFFFFF);
  // Compares the whole set, so bold must be there and no other style beside it.
  EXPECT_EQ(eve.GetFontStyle(), TFontStyles{TFontStyle::fsBold});
  EXPECT_EQ(eve.GetMaxLength(), 20);
  EXPECT_TRUE(Widget<IQnFlatProperty>(*screen, "EveButton1").GetFlat());
  EXPECT_EQ(Widget<TDgrWidgetCore>(*screen, "EveButton1").Pen.Color, 0xFFFFFF)
      << "no pen colour line: the white of the construction";
  auto& eveEvents = Widget<IQnEventProperties>(*screen, "EveButton1");
  EXPECT_EQ(eveEvents.GetOnUp(), "EveUp");
  // The same word turns into Play on the TFT widgets, so the renaming must depend on the widget's
  // class and not on the word alone.
  EXPECT_EQ(eveEvents.GetSoundUp(), "Start") << "the EVE button keeps its sound actions";
  auto& eveBounds = Widget<TDgrWidgetCore>(*screen, "EveButton1");
  EXPECT_EQ(eveBounds.Left(), 170);
  EXPECT_EQ(eveBounds.Width(), 120);

  EXPECT_TRUE(Widget<IQnTextProperty>(*screen, "Label1").GetSystemFont());
  EXPECT_EQ(Widget<IQnTextProperty>(*screen, "Label1").GetCaption(), "Speed");
  // Value and range are kept as two numbers: 40 of 200 stays 40 and is not turned into 20 percent.
  EXPECT_EQ(Widget<IQnValueProperty>(*screen, "EveProgressBar1").GetValue(), 40);
  EXPECT_EQ(Widget<IQnRangeProperty>(*screen, "EveProgressBar1").GetRange(), 200);
  EXPECT_EQ(Widget<IQnBackColorProperty>(*screen, "EveProgressBar1").GetBackColor(), 0xFF0000);
  EXPECT_TRUE(Widget<IQnFlatProperty>(*screen, "EveProgressBar1").GetFlat());
  auto& image = Widget<IQnImageProperties>(*screen, "Image1");
  // As in the TFT design, a width of 4 rules out the placeholder; here the picture was streamed as
  // a bitmap.
  EXPECT_EQ(image.GetPictureWidth(), 4) << "the streamed bitmap";
  EXPECT_EQ(image.GetPicture().pixelColor(2, 1), QColor(Qt::red));
  auto& transform = Widget<IQnImageTransformProperty>(*screen, "Image1");
  EXPECT_EQ(transform.GetScaleX(), 2.0);
  EXPECT_EQ(transform.GetAngle(), 30);
  EXPECT_EQ(transform.GetRotationCenterLeft(), 320);
  EXPECT_EQ(transform.GetRotationCenterTop(), 200);
  EXPECT_EQ(Widget<IQnBlendColorProperty>(*screen, "Image1").GetBlendColor(), 0x0000FF);
  SaveTwice(design, 10);
  // The white came from construction and not from the text, so it is read again after the
  // designer's two saves to show that they keep it too.
  EXPECT_EQ(Widget<TDgrWidgetCore>(*Screen(design), "EveButton1").Pen.Color, 0xFFFFFF);
}

// One widget of each EVE class in a single design. The class names are checked first, then for
// each widget the properties that set its class apart.
TEST_F(LegacyDesignImport, EveWidgetsOfEveryClassKeepTheirOldValues) {
  const std::string design = OldProject("OldEveDisplay.vistel");
  ImportFromTheMenu(design);
  for (const auto& call : Dialogs.Calls()) ADD_FAILURE() << call.Kind << ": " << call.Instruction << call.Content;
  const auto screen = Screen(design);
  ASSERT_EQ(screen->StreamChildren().size(), 15u);
  // Fifteen names for the fifteen children counted above, so no widget of the design goes without
  // a class check.
  const std::pair<const char*, const char*> classes[] = {
      {"Clock1", "TDgrEveClock"},       {"Dial1", "TDgrEveDial"},           {"Gauge1", "TDgrEveGauge"},
      {"ScreenSaver1", "TDgrEveScreenSaver"}, {"Spinner1", "TDgrEveSpinner"}, {"Keys1", "TDgrEveKeys"},
      {"Toggle1", "TDgrEveToggle"},     {"Gradient1", "TDgrEveGradient"},   {"Sketch1", "TDgrEveSketch"},
      {"EveButton1", "TDgrEveButton"},  {"ScrollBar1", "TDgrEveScrollBar"}, {"Slider1", "TDgrEveSlider"},
      {"EveProgressBar1", "TDgrEveProgressBar"}, {"Text1", "TDgrEveText"}, {"Number1", "TDgrEveNumber"}};
  // The exact class is compared because several classes share an interface, and the property
  // checks below would pass on the wrong one.
  for (const auto& [name, className] : classes)
    EXPECT_EQ(Widget<TStreamable>(*screen, name).ClassInfo().ClassName(), className);

  auto& clock = Widget<designer::IQnTimeProperty>(*screen, "Clock1");
  EXPECT_EQ(clock.GetHour(), 10);
  EXPECT_EQ(clock.GetMinute(), 8);
  EXPECT_EQ(clock.GetSecond(), 0);
  EXPECT_TRUE(Widget<IQnFlatProperty>(*screen, "Clock1").GetFlat());
  EXPECT_EQ(Widget<IQnEventProperties>(*screen, "Clock1").GetOnUp(), "ClockUp");
  // A fraction of .75 is exact in binary, so plain equality works, and a value cut to a whole
  // number on the way would fail.
  EXPECT_EQ(Widget<IQnValueProperty>(*screen, "Dial1").GetValue(), 16383.75);
  auto& ticks = Widget<designer::IQnTicksProperty>(*screen, "Gauge1");
  // A default next to a value: Major falls back to 10, and Minor shows that a missing line leaves
  // its neighbour alone.
  EXPECT_EQ(ticks.GetMajor(), 10) << "the text lacks MajorTick";
  EXPECT_EQ(ticks.GetMinor(), 5);
  EXPECT_EQ(Widget<IQnRangeProperty>(*screen, "Gauge1").GetRange(), 100);
  EXPECT_EQ(Widget<IQnValueProperty>(*screen, "Gauge1").GetValue(), 30);
  auto& saver = Widget<IQnImageProperties>(*screen, "ScreenSaver1");
  EXPECT_EQ(saver.GetPictureWidth(), 4) << "the streamed bitmap";
  EXPECT_EQ(saver.GetPictureName(), "saver");
  EXPECT_EQ(Widget<designer::IQnSpinnerProperty>(*screen, "Spinner1").GetStyle(), designer::TSpinnerStyle::_ssLineDots);
  EXPECT_EQ(Widget<IQnTextProperty>(*screen, "Keys1").GetCaption(), "ABC");
  EXPECT_TRUE(Widget<designer::IQnAutoSizeProperty>(*screen, "Keys1").GetAutoSize()) << "it fits the keys to the text";
  auto& toggle = Widget<designer::IQnStateProperty>(*screen, "Toggle1");
  EXPECT_TRUE(toggle.GetState());
  // The two captions differ, so an exchange of the off and on texts would show.
  EXPECT_EQ(toggle.GetStateOffCaption(), "Aus");
  EXPECT_EQ(toggle.GetStateOnCaption(), "Ein");
  EXPECT_EQ(Widget<IQnBackColorProperty>(*screen, "Toggle1").GetBackColor(), 0x800080);
  EXPECT_EQ(Widget<IQnBrushProperty>(*screen, "Gradient1").GetGradientDirection(), designer::TGradientKind::grVertOutIn);
  EXPECT_EQ(Widget<IQnDrawColorProperty>(*screen, "Sketch1").GetDrawColor(), 0xFF0000);
  EXPECT_TRUE(Widget<designer::IQnClearProperty>(*screen, "Sketch1").GetClear());
  EXPECT_EQ(Widget<IQnSizeProperty>(*screen, "ScrollBar1").GetSize(), 30);
  EXPECT_EQ(Widget<IQnBackColorProperty>(*screen, "ScrollBar1").GetBackColor(), 0x008000);
  EXPECT_EQ(Widget<IQnThumbColorProperty>(*screen, "Slider1").GetThumbColor(), 0x00FFFF);
  EXPECT_EQ(Widget<IQnTextProperty>(*screen, "Text1").GetCaption(), "Hello");
  EXPECT_EQ(Widget<IQnTextProperty>(*screen, "Text1").GetTextAlign(), TTextAlignment::_taCenter);
  EXPECT_EQ(Widget<IQnValueProperty>(*screen, "Number1").GetValue(), 42);
  EXPECT_EQ(Widget<designer::IQnNumberProperty>(*screen, "Number1").GetLength(), 5);
  EXPECT_TRUE(Widget<designer::IQnNumberProperty>(*screen, "Number1").GetSigned());
  // The reverse of the TFT test: here each widget with text must have the system font.
  for (TStreamable* child : screen->StreamChildren()) {
    if (auto* text = dynamic_cast<IQnTextProperty*>(child)) {
      EXPECT_TRUE(text->GetSystemFont()) << child->GetName();
    }
  }

  // Saved twice through the designer: the same bytes (moving Box1 is replaced by the clock).
  ASSERT_NE(ActiveScreen(), nullptr);
  designer::TQnDiagram& shown = *ActiveScreen()->QnDiagram();
  ASSERT_EQ(shown.ObjectCount(), 15);
  // SaveTwice looks for Box1, which this design does not have. The clock is selected once, and
  // both passes below rely on it staying selected after the first save.
  for (int32_t i = 0; i < 15; ++i)
    if (shown.Object(i)->GetName() == "Clock1") shown.Select(shown.Object(i));
  const auto moveAndSave = [this] {
    SetRow("Left", "11");
    SetRow("Left", "10");
    Trigger("actSaveAll");
  };
  moveAndSave();
  const std::string first = vel::testing::ReadFileText(design);
  moveAndSave();
  EXPECT_EQ(vel::testing::ReadFileText(design), first);
}

// Damages one picture and leaves the rest of the design alone. The import must still finish, with
// the placeholder in Image1 and a single message in place of a dialog.
TEST_F(LegacyDesignImport, APictureThatDoesNotDecodeIsNamedInTheMessagesWindowAndTheRestConverts) {
  const std::string design = OldProject("OldWidgets.vistel");
  std::string text = vel::testing::ReadFileText(design);
  const std::size_t data = text.find("Picture.Data = {");
  // Without a match the replace below would throw. It stops short of the closing brace, so the
  // property is still well formed and only its data is bad.
  ASSERT_NE(data, std::string::npos);
  // The PNG cut after its signature.
  text.replace(data, text.find('}', data) - data, "Picture.Data = {0954506E67496D61676589504E470D0A1A0A");
  // Overwrites the copy OldProject made, under the same path, before the import reads it.
  Folder.Write("Old/Old.vistel", text);
  ImportFromTheMenu(design);
  // The bad picture must not raise a dialog either; the messages window is the place for it.
  for (const auto& call : Dialogs.Calls()) ADD_FAILURE() << call.Kind << ": " << call.Instruction << call.Content;
  const auto screen = Screen(design);
  ASSERT_EQ(screen->StreamChildren().size(), 12u);
  EXPECT_EQ(Widget<IQnImageProperties>(*screen, "Image1").GetPictureWidth(), 89) << "the placeholder";
  const TfrmBuildStatus& messages = Window->BuildStatus();
  // Counted because the checks inside the loop would pass unnoticed if no row spoke of a picture,
  // and a message given twice would pass them as well.
  int32_t found = 0;
  for (int r = 0; r < messages.RowCount(); ++r) {
    const std::string& line = messages.RowMessage(r)->Text;
    // Rows on other matters are skipped, so further messages from the import do not disturb the
    // test.
    if (line.find("picture") == std::string::npos) continue;
    ++found;
    EXPECT_NE(line.find("Image1"), std::string::npos) << line;
    EXPECT_NE(line.find("screen Main"), std::string::npos) << line;
  }
  EXPECT_EQ(found, 1);
}

// The inserted property sits in front of the fixture's first cursor line, and the message must
// name both the property and its line in the text.
TEST_F(LegacyDesignImport, AnUnknownPropertyIsRefusedWithItsLineAndTheDesignLeftAsItWas) {
  const std::string design = OldProject("OldWidgets.vistel", "    Bogus = 1\r\n");
  // Read after the edit, so the comparison at the end is with the design holding Bogus and not
  // with the fixture.
  const std::string before = vel::testing::ReadFileText(design);
  ImportFromTheMenu(design);
  // Exactly one dialog, asserted because the lines below index the first call.
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Kind, "ShowError");
  EXPECT_NE(Dialogs.Calls()[0].Content.find("Line 14"), std::string::npos) << Dialogs.Calls()[0].Content;
  EXPECT_NE(Dialogs.Calls()[0].Content.find("Bogus"), std::string::npos) << Dialogs.Calls()[0].Content;
  EXPECT_EQ(vel::testing::ReadFileText(design), before);
  // A refused design must not be opened in the designer, not even in part.
  EXPECT_EQ(Window->Designer().ActiveDesignerProject(), nullptr);
}

}  // namespace
}  // namespace vel::ide
