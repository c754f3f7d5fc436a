// The designer main form's actions: enabling by the active screen and its selection, commands by
// action name, shortcuts parked while the focus is elsewhere, and the forms in their docks.
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>

#include "designer/canvas/GroupBlock.h"
#include "designer/core/GlobalUtil.h"
#include "designer/display/DisplayView.h"
#include "designer/inspector/Inspector.h"
#include "designer/inspector/InspectorController.h"
#include "designer/inspector/PropertyGrid.h"
#include "designer/main/tests/MainFixture.h"
#include "designer/properties/EventProperties.h"
#include "designer/properties/TextProperty.h"
#include "platform/IniFile.h"

namespace vel::designer::testing {
namespace {

using MainWindowTest = MainFixture;

// Gives the widget the focus and waits until the platform has activated its window.
bool FocusOnWidget(QWidget& widget) {
  widget.window()->activateWindow();
  widget.setFocus();
  QElapsedTimer waited;
  waited.start();
  while (QApplication::focusWidget() != &widget && waited.elapsed() < 5000) {
    widget.setFocus();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return QApplication::focusWidget() == &widget;
}

constexpr std::string_view ScreenBoundActions[] = {
    "actAddScreen",        "actDeleteScreen",     "actNextScreen",
    "actPreviousScreen",   "actImportScreen",     "actExportScreen",
    "actZoomIn",           "actZoomOut",          "actResourceCollection",
    "actExternMemory",     "actBringToFront",     "actSendToBack",
    "actGroupSelecteds",   "actUngroupSelecteds", "actLoadImage",
    "actLoadImageFromRes", "actLoadFontFromRes",  "actAlignLeft",
    "actSpaceEquallyHorz", "actStickVertical",    "actDgrCut",
    "actDgrCopy",          "actDgrPaste",         "actDeleteSelected",
    "actDgrUndo",          "actDgrRedo",          "actDgrSelectAll"};

TEST_F(MainWindowTest, FormsDockedAndActionsNeedAScreen) {
  // "main form created" placed the display and inspector forms into their docks.
  EXPECT_TRUE(Form().aqDisplay()->isAncestorOf(&Display().View()));
  for (QDockWidget* dock : {Form().aqInspector(), Form().aqTools(), Form().aqLayers()})
    EXPECT_EQ(dock->widget()->layout()->count(), 1) << dock->objectName().toStdString();
  EXPECT_FALSE(Form().CompareFileList()->isVisible());
  EXPECT_EQ(Main->Model().ActiveScreen(), nullptr);
  for (std::string_view name : ScreenBoundActions) Action(name).setEnabled(true);
  Form().UpdateActions();
  for (std::string_view name : ScreenBoundActions) EXPECT_FALSE(Action(name).isEnabled()) << name;

  // With a screen the screen actions follow; the arrangement actions wait for a selection.
  TQnScreen* screen = AddScreen();
  EXPECT_EQ(Main->Model().ActiveScreen(), screen);
  Form().UpdateActions();
  EXPECT_TRUE(Action("actAddScreen").isEnabled());
  EXPECT_TRUE(Action("actZoomIn").isEnabled());
  EXPECT_FALSE(Action("actGroupSelecteds").isEnabled());
  EXPECT_FALSE(Action("actAlignLeft").isEnabled());
  EXPECT_TRUE(Action("actSaveScreenToBMP").isEnabled());

  // A right click on the screen opens the designer's pop-up menu.
  QWidget* viewport = screen->QnDiagram()->viewport();
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), viewport->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(viewport, &click);
  EXPECT_TRUE(Form().DiagramPopupMenu()->isVisible());
  Form().DiagramPopupMenu()->hide();
}

TEST_F(MainWindowTest, OneOfTwoSelectedInAGroupAllowsUngroupOnly) {
  TQnScreen* screen = AddScreen();
  TQnDiagram& diagram = *screen->QnDiagram();
  TDiagramControl* first = AddWidget(*screen, "TDgrButton", 10, 10);
  TDiagramControl* second = AddWidget(*screen, "TDgrButton", 10, 80);
  TDiagramControl* loose = AddWidget(*screen, "TDgrLabel", 150, 10);
  diagram.Select(first);
  diagram.Select(second, true);
  ASSERT_NE(diagram.GroupSelecteds(), nullptr);
  diagram.Select(first);
  diagram.Select(loose, true);
  ASSERT_EQ(diagram.SelectedCount(), 2);
  Form().UpdateActions();
  EXPECT_TRUE(Action("actUngroupSelecteds").isEnabled());
  EXPECT_FALSE(Action("actGroupSelecteds").isEnabled());
  EXPECT_TRUE(Action("actBringToFront").isEnabled());

  // Two loose objects group, align and stick; equal spacing needs a third.
  diagram.Select(loose);
  diagram.Select(AddWidget(*screen, "TDgrLabel", 150, 80), true);
  Form().UpdateActions();
  EXPECT_TRUE(Action("actGroupSelecteds").isEnabled());
  EXPECT_TRUE(Action("actAlignLeft").isEnabled());
  EXPECT_TRUE(Action("actStickHorizontal").isEnabled());
  EXPECT_FALSE(Action("actSpaceEquallyVert").isEnabled());
}

TEST_F(MainWindowTest, ActionNamesCompareWithoutCase) {
  AddScreen();
  Recorder->Names.clear();
  QAction upper;
  upper.setObjectName("ACTADDSCREEN");
  Main->ActionExecute(upper);
  QAction zoom;
  zoom.setObjectName("actzoomin");
  Main->ActionExecute(zoom);
  QAction print;
  print.setObjectName("actPrintDiagram");
  Main->ActionExecute(print);
  EXPECT_EQ(Recorded({cmdAddScreen, cmdZoomDiagramIn}),
            (std::vector<std::string>{std::string(cmdAddScreen), std::string(cmdZoomDiagramIn)}));
  EXPECT_EQ(Display().Model().Screens.size(), 2U);
}

TEST_F(MainWindowTest, EditShortcutsBelongToTheFocusedDesigner) {
  TQnScreen* screen = AddScreen();
  AddWidget(*screen, "TDgrButton", 10, 10);
  screen->QnDiagram()->SelectAll();
  // A source editor beside the designer has the focus: the designer's copy keeps no shortcut.
  QLineEdit editor(SuitePanel.get());
  editor.show();
  ASSERT_TRUE(FocusOnWidget(editor));
  Form().UpdateActions();
  EXPECT_TRUE(Action("actDgrCopy").shortcut().isEmpty());
  EXPECT_FALSE(Action("actDgrCopy").isEnabled());
  EXPECT_TRUE(Action("actDeleteSelected").shortcut().isEmpty());

  // The display view takes the focus: its first key gives the edit shortcuts back, and Delete
  // runs the delete action whose shortcut was parked.
  ASSERT_TRUE(FocusOnWidget(*screen->QnDiagram()));
  ASSERT_TRUE(Form().DesignerHasFocus(false));
  Recorder->Names.clear();
  ControlCenter().SendIntegerCommand(cmdDisplayFormKeyDownEvent, 46);
  EXPECT_EQ(Action("actDgrCopy").shortcut(), QKeySequence("Ctrl+C"));
  EXPECT_EQ(Recorded({cmdDeleteControlFromDiagram}),
            std::vector<std::string>{std::string(cmdDeleteControlFromDiagram)});
  AddWidget(*screen, "TDgrButton", 10, 10);
  screen->QnDiagram()->SelectAll();
  Form().UpdateActions();
  EXPECT_EQ(Action("actDgrCopy").shortcut(), QKeySequence("Ctrl+C"));
  EXPECT_TRUE(Action("actDgrCopy").isEnabled());
  EXPECT_TRUE(Action("actDgrSelectAll").isEnabled());
  EXPECT_EQ(Action("actDgrUndo").isEnabled(), screen->QnDiagram()->CanUndo());
}

TEST_F(MainWindowTest, ViewActionsToggleDocksAndNoFormHidesItsDock) {
  QAction& view = Action("actViewLayers");
  const bool shown = Form().aqLayers()->isVisible();
  view.trigger();
  EXPECT_NE(Form().aqLayers()->isVisible(), shown);
  view.trigger();
  EXPECT_EQ(Form().aqLayers()->isVisible(), shown);
  ControlCenter().SendObjectCommand(cmdShowInspectorForm, TObjParam(static_cast<QWidget*>(nullptr)));
  EXPECT_FALSE(Form().aqInspector()->isVisible());
  ControlCenter().SendCommand(cmdRequireInspectorForm);
  EXPECT_TRUE(Form().aqInspector()->isVisible());
  // The compare list joins the display's place; with no form its dock goes again.
  auto compare = std::make_unique<QWidget>();
  ControlCenter().SendObjectCommand(cmdShowCompareList, TObjParam(compare.get()));
  EXPECT_TRUE(Form().CompareFileList()->isAncestorOf(compare.get()));
  EXPECT_TRUE(Form().tabifiedDockWidgets(Form().aqDisplay()).contains(Form().CompareFileList()));
  ControlCenter().SendObjectCommand(cmdShowCompareList, TObjParam(static_cast<QWidget*>(nullptr)));
  EXPECT_FALSE(Form().CompareFileList()->isVisible());
  compare.reset();
  // The tool bars' layout goes to docking.ini in the settings folder.
  Form().StoreLayout();
  EXPECT_FALSE(
      TIniFile(SuiteFolder->Path() + "/docking.ini").ReadString("VistelDockPanel", "Layout", "").empty());
}

TEST_F(MainWindowTest, InspectorEditsReachTheSelectedWidget) {
  TQnScreen* screen = AddScreen();
  TDiagramControl* button = AddWidget(*screen, "TDgrButton", 10, 10);
  screen->QnDiagram()->Select(button);
  auto& inspector =
      dynamic_cast<TInspectorController*>(DesignerController(TDesignerControllerKind::Inspector))->View();
  TPropertyGrid& grid = *inspector.ObjInspector();
  // A row of its own and a row inside a group, as the user types them.
  grid.ApplyValue(*grid.FindRow("Caption"), "Start");
  grid.ApplyValue(*grid.FindRow("Size", grid.FindRow("Font")), "14");
  auto* text = Supports<IQnTextProperty>(dynamic_cast<IInterface*>(button));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetCaption(), "Start");
  EXPECT_EQ(text->GetFontSize(), 14);
}

// The value typed into a row passes the design's rules; the row then shows what the widget took.
TEST_F(MainWindowTest, InspectorRowsShowTheValueTheWidgetTook) {
  TQnScreen* first = AddScreen();
  TQnScreen* second = AddScreen();
  AddWidget(*second, "TDgrLabel", 10, 10)->SetName("Taken");
  ControlCenter().SendIntegerCommand(cmdSetActiveScreen, 0);
  TDiagramControl* button = AddWidget(*first, "TDgrButton", 10, 10);
  first->QnDiagram()->Select(button);
  auto& inspector =
      dynamic_cast<TInspectorController*>(DesignerController(TDesignerControllerKind::Inspector))->View();
  TPropertyGrid& grid = *inspector.ObjInspector();
  struct TCase {
    const char* Caption;
    const char* Typed;
    std::string Shown;
  };
  const TCase cases[] = {
      {"Left", "5000", "316"},      // beyond the 320 pixels of the screen
      {"Left", "12", "12"},         // taken as typed
      {"Name", "Taken", "Label1"},  // a name of the other screen
      {"Name", "Ok Button", "Ok_Button"},
  };
  for (const TCase& c : cases) {
    TInspectorRow* row = grid.FindRow(c.Caption);
    ASSERT_NE(row, nullptr) << c.Caption;
    grid.ApplyValue(*row, c.Typed);
    EXPECT_EQ(grid.FindRow(c.Caption)->Value(), c.Shown) << c.Caption << " " << c.Typed;
  }
  EXPECT_EQ(button->GetName(), "Ok_Button");
  EXPECT_EQ(button->BoundsRect().left(), 12);
  // A new handler asked for by double-clicking an empty action.
  TPropertyGrid& events = *inspector.EventsInspector();
  TInspectorRow* click = events.FindRow("Action", events.FindRow("OnClick"));
  ASSERT_NE(click, nullptr);
  events.DoubleClickEditor(*click);
  EXPECT_EQ(click->Value(), "Ok_ButtonOnClick");
  EXPECT_EQ(dynamic_cast<IQnEventProperties*>(button)->GetOnClick(), "Ok_ButtonOnClick");
}

TEST_F(MainWindowTest, TheOnlyScreenStaysTheStartScreenInItsRow) {
  TQnScreen* screen = AddScreen();
  auto& inspector =
      dynamic_cast<TInspectorController*>(DesignerController(TDesignerControllerKind::Inspector))->View();
  TPropertyGrid& grid = *inspector.ScreenInspector();
  TInspectorRow* start = grid.FindRow("StartScreen");
  ASSERT_NE(start, nullptr);
  grid.ApplyValue(*start, "false");
  EXPECT_TRUE(screen->QnDiagram()->StartScreen);
  EXPECT_TRUE(grid.FindRow("StartScreen")->Checked());
}

// Screens > Export Screen writes the screen; Screens > Import Screen asks for a screen file and
// adds its screen beside the others under a name of its own.
TEST_F(MainWindowTest, ImportScreenAddsTheChosenScreenFile) {
  TQnScreen* screen = AddScreen();
  AddWidget(*screen, "TDgrButton", 10, 10);
  const std::string file = Folder.File("Menu.scr");
  Folder.Dialogs.AnswerFile(file);
  Action("actExportScreen").trigger();
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(file)));

  Action("actImportScreen").trigger();  // cancelled
  ASSERT_EQ(Display().Model().Screens.size(), 1U);
  EXPECT_EQ(Folder.Dialogs.FileDialogs().back().Filter, "Screen files (*scr')|*scr");
  Folder.Dialogs.AnswerFile(file);
  Action("actImportScreen").trigger();
  ASSERT_EQ(Display().Model().Screens.size(), 2U);
  TQnScreen* imported = Display().Model().Screens.back();
  EXPECT_NE(imported->GetName(), screen->GetName());
  ASSERT_EQ(imported->QnDiagram()->ObjectCount(), 1);
  EXPECT_NE(imported->QnDiagram()->Object(0)->GetName(), screen->QnDiagram()->Object(0)->GetName());
  EXPECT_TRUE(Project->DesignModified);
}

// A colour typed into the screen's Color row shows on the screen at once and can be undone.
TEST_F(MainWindowTest, ScreenColorEditRepaintsTheScreen) {
  TQnScreen* screen = AddScreen();
  QWidget* viewport = screen->QnDiagram()->viewport();
  QCoreApplication::processEvents();
  struct TPaintCount final : QObject {
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++Paints;
      return false;
    }
  } counter;
  viewport->installEventFilter(&counter);
  auto& inspector =
      dynamic_cast<TInspectorController*>(DesignerController(TDesignerControllerKind::Inspector))->View();
  TPropertyGrid& grid = *inspector.ScreenInspector();
  TInspectorRow* color = grid.FindRow("Color", &grid.Root());
  ASSERT_NE(color, nullptr);
  grid.ApplyValue(*color, "clRed");
  QCoreApplication::processEvents();
  viewport->removeEventFilter(&counter);
  EXPECT_EQ(screen->QnDiagram()->Color, 0x0000FF);
  EXPECT_GT(counter.Paints, 0);
  EXPECT_EQ(screen->QnDiagram()->UndoActionName(), "Screen color");
}

// Copy and paste with the display focused: the copy lands beside the button, not on it.
TEST_F(MainWindowTest, PastedWidgetLandsBesideTheOriginal) {
  TQnScreen* screen = AddScreen();
  TQnDiagram& diagram = *screen->QnDiagram();
  TDiagramControl* button = AddWidget(*screen, "TDgrButton", 30, 40);
  diagram.Select(button);
  ASSERT_TRUE(FocusOnWidget(diagram));
  Form().UpdateActions();
  Action("actDgrCopy").trigger();
  Form().UpdateActions();
  ASSERT_TRUE(Action("actDgrPaste").isEnabled());
  Action("actDgrPaste").trigger();
  ASSERT_EQ(diagram.ObjectCount(), 2);
  EXPECT_EQ(diagram.Object(1)->BoundsRect().topLeft(), button->BoundsRect().topLeft() + QPointF(10, 10));
  EXPECT_NE(diagram.Object(1)->GetName(), button->GetName());
}

// The zoom box shows the zoom the screen is drawn at, also after Zoom In's step of 10, which is
// none of its choices.
TEST_F(MainWindowTest, ZoomBoxShowsTheZoomDrawn) {
  TQnScreen* screen = AddScreen();
  Form().UpdateActions();
  Action("actZoomIn").trigger();
  ASSERT_EQ(screen->QnDiagram()->Zoom(), 110);
  EXPECT_EQ(Form().DgrZoomSelector()->currentText(), "110%");
  Action("actZoomOut").trigger();
  EXPECT_EQ(Form().DgrZoomSelector()->currentText(), "100%");
}

}  // namespace
}  // namespace vel::designer::testing
