/*
 * Tests the inspector's screen side: the rows and event rows offered for a screen, the combos that
 * list components and screens, and the naming rules that tie a row to a property path. The screen
 * tests first make a project with a chosen display, touch controller and size the active one, then
 * send a screen to the inspector and compare the resulting rows. Edits made through the rows are
 * checked both on the screen object and in the log of commands. The order in that log matters,
 * because a command sent while another is being handled is recorded before the outer one.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabWidget>

#include "designer/commands/CommandNames.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/tests/HardwareFixture.h"
#include "designer/inspector/tests/InspectorFixture.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/screens/QnScreen.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::InspectorTest;
using testing::THardwareFolder;
using testing::TSent;
using TScreenNames = std::vector<std::string>;

constexpr std::string_view ScreenDisplays = "<DISPLAY_CONTROLLERS><ILI9341 /><FT800 /></DISPLAY_CONTROLLERS>";
// The FT5X06 entry names two gestures, OnSwipeLeft and OnZoomIn, and these are the event rows the
// gesture test expects. The FT80x entry is empty.
constexpr std::string_view ScreenTouches =
    "<TP_CONTROLLERS><FT80x /><FT5X06><TOUCH_PANEL_MODULE_FT5X><I2C_ADDR>0x38</I2C_ADDR><I2C_NO>1</I2C_NO>"
    "<ROTATION>0</ROTATION><GESTURES><GESTURE>OnSwipeLeft</GESTURE>"
    "<GESTURE>OnZoomIn</GESTURE></GESTURES></TOUCH_PANEL_MODULE_FT5X></FT5X06></TP_CONTROLLERS>";

// While it lives, the active project is a designer project on a board of these controllers.
class TActiveBoard {
 public:
  // Writes a board file, loads it into Project and makes Project the active one. FPrevious is
  // declared last, so the folder and the project already exist when the source that returns the
  // project is installed.
  TActiveBoard(std::string_view display, std::string_view touch, std::string_view size)
      : FPrevious(SetActiveProjectSource([this] { return &Project; })) {
    const std::string board =
        FFolder.Write("Board.XML", "<B><CONTROLLER>" + std::string(display) + "</CONTROLLER><TPCONTROLLER>" +
                                       std::string(touch) + "</TPCONTROLLER><SIZE>" + std::string(size) +
                                       "</SIZE><DEFAULT_DEVICE>P18F4520</DEFAULT_DEVICE>"
                                       "<DEFAULT_CLOCK>8000000</DEFAULT_CLOCK></B>");
    EXPECT_TRUE(Project.Board().LoadFromFile(board));
  }
  // Runs before the members are destroyed, so the active source stops pointing to Project while
  // Project still exists.
  ~TActiveBoard() { SetActiveProjectSource(FPrevious); }
  // The installed source captures this, so a copy would not be the active project, and its
  // destructor would restore the previous source a second time.
  TActiveBoard(const TActiveBoard&) = delete;
  TActiveBoard& operator=(const TActiveBoard&) = delete;

 private:
  // Stands before Project so that the controller files exist when the project is built, and are
  // still there when it is destroyed.
  THardwareFolder FFolder{ScreenDisplays, ScreenTouches};

 public:
  TProjectVistel Project;

 private:
  TActiveProjectSource FPrevious;
};

// Writes each row as "Parent/Caption=Path". Rows directly under the root have no parent part, and
// rows without a property path, such as "Grid", have no "=". Just the nearest parent is named, so
// a tone row under OnUp's sound reads "Sound/Tone".
TScreenNames ScreenRowPaths(TPropertyGrid& grid) {
  TScreenNames paths;
  for (const TInspectorRow* row : grid.Rows())
    paths.push_back((row->Parent() == &grid.Root() ? "" : row->Parent()->Caption() + "/") + row->Caption() +
                    (row->PropertyPath.empty() ? "" : "=" + row->PropertyPath));
  return paths;
}

TEST_F(InspectorTest, EveScreenRowsAreBoundToTheScreen) {
  TActiveBoard board("FT800", "FT80x", "480x272");
  TQnScreen screen;
  // The screen is filled before the refresh command so that the event rows are built from these
  // values.
  screen.QnDiagram()->OnTagChange = "Screen1OnUp";
  screen.QnDiagram()->SoundUp = "Play";
  screen.QnDiagram()->ToneUp = "DTMF_1";
  ControlCenter().SendObjectCommand(cmdRefreshScreenInInspector, &screen);
  TPropertyGrid& rows = *View().ScreenInspector();
  EXPECT_EQ(ScreenRowPaths(rows),
            (TScreenNames{"Name=Name", "StartScreen=QnDiagram.StartScreen", "Color=QnDiagram.Color",
                          "Static=QnDiagram.Static_", "Active=QnDiagram.Active",
                          "SniffObjectEvents=QnDiagram.SniffObjectEvents", "ShowRuler=QnDiagram.ShowRuler",
                          "Grid", "Grid/Visible=QnDiagram.SnapGrid.Visible",
                          "Grid/Style=QnDiagram.SnapGrid.Style", "Grid/SizeX=QnDiagram.SnapGrid.SizeX",
                          "Grid/SizeY=QnDiagram.SnapGrid.SizeY", "Grid/Color=QnDiagram.SnapGrid.Pen.Color",
                          "Grid/ForceSnaping=QnDiagram.SnapGrid.Active"}));
  EXPECT_EQ(Row(rows, "Name")->Value(), screen.GetName());
  // OnUp is the one event given a sound here, and its Sound row alone has Tone and Volume beneath
  // it.
  EXPECT_EQ(
      ScreenRowPaths(*View().ScrEventsInspector()),
      (TScreenNames{"OnUp", "OnUp/Action=QnDiagram.OnUp", "OnUp/Sound=QnDiagram.SoundUp",
                    "Sound/Tone=QnDiagram.ToneUp", "Sound/Volume=QnDiagram.VolumeUp", "OnDown",
                    "OnDown/Action=QnDiagram.OnDown", "OnDown/Sound=QnDiagram.SoundDown", "OnTagChange",
                    "OnTagChange/Action=QnDiagram.OnTagChange", "OnTagChange/Sound=QnDiagram.SoundTagChange",
                    "OnPress", "OnPress/Action=QnDiagram.OnPress", "OnPress/Sound=QnDiagram.SoundPress"}));
  EXPECT_EQ(Row(*View().ScrEventsInspector(), "Action", "OnTagChange")->Value(), "Screen1OnUp");
  EXPECT_EQ(Row(*View().ScrEventsInspector(), "Action", "OnTagChange")->Items, Handlers);

  // Editing a colour row writes the screen and tells the chain.
  Log->Names.clear();
  rows.ApplyValue(*Row(rows, "Color"), "clRed");
  // Colours hold red in the lowest byte, so clRed is 0x0000FF and clBlue, below, is 0xFF0000.
  EXPECT_EQ(screen.QnDiagram()->Color, 0x0000FF);
  EXPECT_EQ(Sent(), (TSent{cmdScreenColorChanged}));
  rows.ApplyValue(*Row(rows, "Color", "Grid"), "clBlue");
  EXPECT_EQ(screen.QnDiagram()->SnapGrid.Pen.Color, 0xFF0000);
  // Text that names no colour does not leave the former blue in place: the row falls back to
  // clSilver, and the screen gets the matching 0xC0C0C0.
  rows.ApplyValue(*Row(rows, "Color", "Grid"), "banana");
  EXPECT_EQ(Row(rows, "Color", "Grid")->Value(), "clSilver");
  EXPECT_EQ(screen.QnDiagram()->SnapGrid.Pen.Color, 0xC0C0C0);
  rows.ApplyValue(*Row(rows, "StartScreen"), "true");
  EXPECT_TRUE(screen.QnDiagram()->StartScreen);
  EXPECT_TRUE(board.Project.DesignModified);

  // The board's sides bound the size rows.
  TSetObject sized;
  // On a board 480 wide and 272 high, a width of 900 is cut to 480. The height of 100 fits, so its
  // upper bound is checked instead.
  sized.Properties = {"_opWidth=900", "_opHeight=100"};
  Select(sized);
  EXPECT_EQ(Row(Props(), "Width")->Value(), "480");
  EXPECT_EQ(Row(Props(), "Height")->Max, 272);
}

TEST_F(InspectorTest, Ft5xBoardOffersOrientationAndGestureEvents) {
  TActiveBoard board("ILI9341", "FT5X06", "320x240");
  TQnScreen screen;
  screen.QnDiagram()->OnZoomIn = "Screen1OnUp";
  ControlCenter().SendObjectCommand(cmdRefreshScreenInInspector, &screen);
  TPropertyGrid& rows = *View().ScreenInspector();
  ASSERT_NE(Row(rows, "Orientation"), nullptr);
  // The Active row, present on the FT800 board, is absent here, while Orientation is offered.
  EXPECT_EQ(Row(rows, "Active"), nullptr);
  EXPECT_EQ(ScreenRowPaths(*View().ScrEventsInspector()),
            (TScreenNames{"OnSwipeLeft", "OnSwipeLeft/Action=QnDiagram.OnSwipeLeft", "OnZoomIn",
                          "OnZoomIn/Action=QnDiagram.OnZoomIn"}));
  EXPECT_EQ(Row(*View().ScrEventsInspector(), "Action", "OnZoomIn")->Value(), "Screen1OnUp");
  ControlCenter().SendObjectCommand(cmdOnFormShowEvent, static_cast<QWidget*>(&View()));
  EXPECT_TRUE(View().ScreenPager()->isTabVisible(1));

  Log->Names.clear();
  EXPECT_EQ(Row(rows, "Orientation")->DisplayText(), "dpoLandscape");
  // The display text carries a leading "d", but the value is applied without it. Portrait is
  // stored on the screen as 0.
  rows.ApplyValue(*Row(rows, "Orientation"), "poPortrait");
  EXPECT_EQ(Sent(), (TSent{cmdScreenOrientationChanged}));
  EXPECT_EQ(screen.QnDiagram()->Orientation(), 0);
  // A screen event chosen as new asks for a handler.
  Log->Names.clear();
  TInspectorRow& swipe = *Row(*View().ScrEventsInspector(), "Action", "OnSwipeLeft");
  // OnSwipeLeft has no handler yet. The double-click writes the placeholder "NewScreenEvent!" to
  // the screen and sends the three commands in this order, the double-click command last.
  View().ScrEventsInspector()->DoubleClickEditor(swipe);
  EXPECT_EQ(Sent(), (TSent{cmdInspectorChanged, cmdFillEventsHandlerList, cmdInspectorEditDblClickEvent}));
  EXPECT_EQ(screen.QnDiagram()->OnSwipeLeft, "NewScreenEvent!");
}

TEST_F(InspectorTest, CombosFollowTheChainsListsAndIndexes) {
  std::vector<std::string> components{"Button1", "Label1"};
  std::vector<std::string> screens{"Screen1", "Screen2"};
  // Both lists go in first so that index 1 exists in each combo. The log is cleared afterwards,
  // leaving just the index commands to compare.
  ControlCenter().SendObjectCommand(cmdGetInspectorComponentsComboList, &components);
  ControlCenter().SendObjectCommand(cmdGetInspectorScreenComboList, &screens);
  Log->Names.clear();
  ControlCenter().SendIntegerCommand(cmdSetComponentsCBItemIndex, 1);
  // The view's combo changes while this command is still on its way along the chain. That change
  // sends cmdScreenComboChanged, which therefore reaches the log before cmdSetActiveScreen.
  ControlCenter().SendIntegerCommand(cmdSetActiveScreen, 1);
  ControlCenter().SendIntegerCommand(cmdUpdateControlsStyleAndColors, 3);
  EXPECT_EQ(View().ComponentsCB()->currentText(), "Label1");
  EXPECT_EQ(View().ScreensCB()->currentText(), "Screen2");
  EXPECT_EQ(View().StylerStyle(), 3);
  // The screens combo's change goes along the chain with its index.
  EXPECT_EQ(Sent(), (TSent{cmdSetComponentsCBItemIndex, cmdScreenComboChanged, cmdSetActiveScreen,
                           cmdUpdateControlsStyleAndColors}));
  // The view is handed out on request.
  Log->Names.clear();
  // The answer, cmdShowInspectorForm, is sent during the handling of the request and so is logged
  // ahead of it.
  ControlCenter().SendObjectCommand(cmdRequireInspectorForm, nullptr);
  EXPECT_EQ(Sent(), (TSent{cmdShowInspectorForm, cmdRequireInspectorForm}));
}

TEST_F(InspectorTest, RowCaptionsAndPaths) {
  testing::TProjectKindScope kind(false);
  // Prefixes that the parent row already expresses are dropped: "PenWidth" becomes "Width".
  // "QnDiagram.ToneSide" and "Caption" match no shortening rule and come back unchanged.
  const struct {
    const char* Name;
    const char* Caption;
  } captions[] = {{"PenWidth", "Width"},
                  {"QnDiagram.SnapGrid.Pen.Color", "Color"},
                  {"GradientDirection", "Direction"},
                  {"PressColor", "Color"},
                  {"QnDiagram.Static_", "Static"},
                  {"QnDiagram.SnapGrid.Active", "ForceSnaping"},
                  {"QnDiagram.VolumeTagChange", "Volume"},
                  {"QnDiagram.OnTagChange", "OnTagChange"},
                  {"QnDiagram.ToneSide", "QnDiagram.ToneSide"},
                  {"Caption", "Caption"}};
  for (const auto& c : captions) EXPECT_EQ(TfrmInspector::RowCaption(c.Name), c.Caption) << c.Name;
  {
    // The same name is shortened to "Color" under the other project kind, so the caption depends
    // on the kind as well as on the name.
    testing::TProjectKindScope eve(true);
    EXPECT_EQ(TfrmInspector::RowCaption("PressColor"), "PressColor");
  }
  TPropertyGrid grid;
  TInspectorRow& swipe = *grid.Root().AddChild("OnSwipeDown", TRowKind::Plain);
  TInspectorRow& click = *grid.Root().AddChild("OnClick", TRowKind::Plain);
  TInspectorRow& press = *grid.Root().AddChild("OnPress", TRowKind::Plain);
  TInspectorRow& sound = *press.AddChild("Sound", TRowKind::Combo);
  // The path comes from the captions above the row. "Action" under OnSwipeDown takes the event's
  // own name, while under OnClick it stays plain "Action".
  EXPECT_EQ(TfrmInspector::RowPropertyPath("Action", &swipe), "QnDiagram.OnSwipeDown");
  EXPECT_EQ(TfrmInspector::RowPropertyPath("Action", &click), "Action");
  EXPECT_EQ(TfrmInspector::RowPropertyPath("Sound", &press), "QnDiagram.SoundPress");
  // The parent here is the Sound row, so the event is found one level higher: OnPress loses its
  // "On" and "Pitch" becomes "PitchPress".
  EXPECT_EQ(TfrmInspector::RowPropertyPath("Pitch", &sound), "QnDiagram.PitchPress");
  // A swipe has no sound property to bind to, so the name is returned as given.
  EXPECT_EQ(TfrmInspector::RowPropertyPath("Sound", &swipe), "Sound");
}

}  // namespace
}  // namespace vel::designer
