/*
 * Tests the layers window through its real controller, model and grid: commands and simulated
 * mouse and key events go in, and the rows, the cell images, the diagram's layers and the
 * project's flags are checked afterwards. Most tests use the fixture's own diagram and controller
 * and begin by activating that diagram, which fills the grid. The last one registers a display and
 * a layers controller with the shared control centre instead, to check that screens and selections
 * reach the window from there.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <memory>
#include <string>
#include <vector>

#include "designer/commands/CommandNames.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/display/DisplayController.h"
#include "designer/display/DisplayModel.h"
#include "designer/hardware/tests/HardwareFixture.h"
#include "designer/layers/LayerSelector.h"
#include "designer/layers/LayerSelectorController.h"
#include "designer/layers/LayerSelectorModel.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/screens/LayerStruct.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "designer/widgets/WidgetClasses.h"

namespace vel::designer {
namespace {

// Holds one project, one diagram and one layers controller per test. The order of the members
// matters: they are destroyed in reverse, so the controller and its window go before the diagram
// they show, and Folder outlives the Dialogs reference into it.
class LayersTest : public ::testing::Test {
 protected:
  // The classes have to be registered before Box() looks up "TDgrBox" by its name.
  static void SetUpTestSuite() {
    RegisterScreenClasses();
    RegisterWidgetClasses();
  }

  void SetUp() override {
    // Makes the fixture's Project the active one, so the tests can read the Modified flags on it.
    // The earlier source is kept for TearDown.
    FSource = SetActiveProjectSource([this] { return &Project; });
    // The window needs a size and has to be shown, because Click() takes its positions from the
    // cells' rectangles.
    Controller.Form().resize(320, 300);
    Controller.Form().show();
  }

  // The installed source captures the fixture, so it has to be replaced before the fixture is
  // destroyed.
  void TearDown() override { SetActiveProjectSource(FSource); }

  TfrmLayerSelector& Form() const { return Controller.Form(); }
  QTableWidget& Grid() const { return *Controller.Form().LayersGrid(); }

  void Activate() {
    Controller.SendObjectCommand(cmdSendActiveDiagramControl, TObjParam(static_cast<TatDiagram*>(&Diagram)));
  }

  // A box on the layer, named.
  TDiagramControl* Box(int32_t layer, const std::string& name) {
    // Ownership goes from created through the raw pointer to the diagram; the pointer returned is
    // only borrowed and dangles once the object is deleted with its layer.
    std::unique_ptr<TStreamable> created = ComponentClasses().Find("TDgrBox")->Create();
    auto* box = dynamic_cast<TDiagramControl*>(created.release());
    box->SetName(name);
    Diagram.AddObject(std::unique_ptr<TDiagramControl>(box));
    box->SetLayer(layer);
    return box;
  }

  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    // Column 1 holds the layer's name; columns 0 and 2 hold the images for visible and lock.
    for (int row = 0; row < Grid().rowCount(); ++row)
      names.push_back(Grid().item(row, 1)->text().toStdString());
    return names;
  }

  std::vector<std::string> LayerNames() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < Diagram.LayerCount(); ++i) names.push_back(Diagram.LayerAt(i)->Name);
    return names;
  }

  // Sends the events to the viewport, which is the widget that receives a table's mouse input. The
  // cell has to exist, since its item gives the position.
  void Click(int row, int column, bool doubleClick = false) {
    const QPoint at = Grid().visualItemRect(Grid().item(row, column)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The second button argument is the state after the event: the left button is down after the
      // press and no button after the release.
      QMouseEvent event(type, QPointF(at), Grid().viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(Grid().viewport(), &event);
    }
    // A double click follows a complete single click, as it does with a real mouse, so the row is
    // already selected when it arrives.
    if (!doubleClick) return;
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at), Grid().viewport()->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Grid().viewport(), &event);
  }

  // Board catalogues for the project, and the dialogs.
  testing::THardwareFolder Folder;
  ide::testing::TRecordingDialogs& Dialogs = Folder.Dialogs;
  TProjectVistel Project;
  TQnDiagram Diagram;
  mutable TLayerSelectorController Controller;

 private:
  TActiveProjectSource FSource;
};

// Activating a diagram that has no layers gives it one named "Layer0", and the grid shows what the
// diagram then holds.
TEST_F(LayersTest, AScreenWithoutLayersShowsLayer0AndActivatingMakesLayer0Current) {
  // No screen: every action is disabled.
  for (QAction* action : Form().actions()) EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
  // Layer 2 does not exist here, so the 0 expected below can only come from the activation.
  Diagram.CurrLayer = 2;
  Activate();
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Layer0"});
  EXPECT_EQ(LayerNames(), std::vector<std::string>{"Layer0"});
  EXPECT_EQ(Form().CellImage(0, 0), liVisible);
  EXPECT_EQ(Form().CellImage(2, 0), liEditable);
  EXPECT_EQ(Diagram.CurrLayer, 0);
  EXPECT_TRUE(Grid().selectionModel()->isRowSelected(0));
  EXPECT_TRUE(Form().actAddLayer->isEnabled());
  EXPECT_FALSE(Form().actDeleteLayer->isEnabled()) << "the only layer cannot be deleted";
  // A hidden, locked layer read from a file shows so.
  Diagram.AddLayer("Back");
  Diagram.SetLayerVisible(1, false);
  Diagram.SetLayerEditable(1, false);
  // The layer was added and changed on the diagram itself and not by commands, so the diagram is
  // activated again to load the rows.
  Activate();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Layer0", "Back"}));
  EXPECT_EQ(Form().CellImage(0, 1), liHidden);
  EXPECT_EQ(Form().CellImage(2, 1), liLocked);
  EXPECT_TRUE(Form().actDeleteLayer->isEnabled());
  // Clearing drops the model's diagram as well as the rows, which is why adding is disabled
  // afterwards.
  Controller.SendObjectCommand(cmdClearAllLayers, nullptr);
  EXPECT_EQ(Grid().rowCount(), 0);
  EXPECT_FALSE(Form().actAddLayer->isEnabled());
}

// A new layer is named after the count before it: with one layer present the next is "Layer1".
TEST_F(LayersTest, NewLayersUpTo64) {
  Activate();
  Form().actAddLayer->trigger();
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"Layer0", "Layer1"}));
  EXPECT_EQ(RowNames(), LayerNames());
  EXPECT_TRUE(Project.Modified);
  EXPECT_TRUE(Project.DesignModified);
  while (Diagram.LayerCount() < 64) Form().actAddLayer->trigger();
  EXPECT_EQ(Grid().rowCount(), 64);
  // At 64 layers the action changes nothing and shows no dialog.
  Form().actAddLayer->trigger();
  EXPECT_EQ(Diagram.LayerCount(), 64);
  EXPECT_EQ(Grid().rowCount(), 64);
  EXPECT_TRUE(Dialogs.Calls().empty());
}

// Deletes with rows 0 and 2 selected out of four. Layer 0 stays, layer 2 goes with its two boxes,
// and layer 3 becomes layer 2.
TEST_F(LayersTest, DeletingLayersDeletesTheirObjectsAndRenumbersLaterOnes) {
  for (const char* name : {"Layer0", "Layer1", "Layer2", "Layer3"}) Diagram.AddLayer(name);
  Box(0, "Base");
  Box(1, "Middle");
  Diagram.DControlNames = {"Base", "Middle", "Gone1", "Gone2", "Top"};
  TDiagramControl* gone = Box(2, "Gone1");
  Box(2, "Gone2");
  TDiagramControl* top = Box(3, "Top");
  Activate();
  // Activating has selected row 0, so the selection is built afresh.
  Grid().clearSelection();
  for (int row : {0, 2})
    Grid().selectionModel()->select(Grid().model()->index(row, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // The answer has to be set before the trigger, because the question is asked while the action
  // runs. With No, all 4 layers and 5 objects stay.
  Dialogs.Answer(ide::mrNo);
  Form().actDeleteLayer->trigger();
  EXPECT_EQ(Diagram.LayerCount(), 4);
  EXPECT_EQ(Diagram.ObjectCount(), 5);

  // One of the doomed objects is selected, to check that the deletion takes it out of the
  // selection too.
  Diagram.Select(gone);
  Dialogs.Answer(ide::mrYes);
  Form().actDeleteLayer->trigger();
  // The calls are the question answered No, the question answered Yes, and the message that one
  // layer has to stay.
  ASSERT_EQ(Dialogs.Calls().size(), 3u);
  EXPECT_EQ(
      Dialogs.Calls()[1].Instruction,
      "Are you sure you want to delete all 2 selected layer(s)? All controls placed on selected layer(s) "
      "will be deleted too.");
  EXPECT_EQ(Dialogs.Calls()[2].Kind, "ShowInformation");
  EXPECT_EQ(Dialogs.Calls()[2].Instruction,
            "You can not delete all layers. Screen must always have at least one layer.");
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"Layer0", "Layer1", "Layer3"}));
  EXPECT_EQ(RowNames(), LayerNames());
  // Of the 5 boxes, Gone1 and Gone2 lay on layer 2, which leaves 3.
  EXPECT_EQ(Diagram.ObjectCount(), 3);
  EXPECT_EQ(Diagram.FindObject("Gone1"), nullptr);
  EXPECT_EQ(Diagram.FindObject("Gone2"), nullptr);
  EXPECT_EQ(Diagram.SelectedCount(), 0);
  EXPECT_EQ(Diagram.DControlNames, (std::vector<std::string>{"Base", "Middle", "Top"}));
  EXPECT_EQ(Diagram.FindObject("Middle")->Layer(), 1);
  // Top lay on layer 3; with layer 2 gone its index is 2, but its layer is still the one named
  // "Layer3".
  EXPECT_EQ(top->Layer(), 2);
  EXPECT_EQ(top->LayerName(), "Layer3");
  EXPECT_TRUE(Project.DesignModified);
}

// Works mainly on layer 1, which holds Front, while Back on layer 0 shows that the other layer is
// left alone.
TEST_F(LayersTest, GridClicksShowHideLockRenameAndSelect) {
  Diagram.AddLayer("Layer0");
  Diagram.AddLayer("Layer1");
  TDiagramControl* back = Box(0, "Back");
  TDiagramControl* front = Box(1, "Front");
  Activate();
  // Selecting a row makes its layer current.
  Click(1, 1);
  EXPECT_EQ(Diagram.CurrLayer, 1);
  EXPECT_TRUE(Grid().selectionModel()->isRowSelected(1));
  // The visible column hides and shows the layer.
  Click(1, 0, true);
  EXPECT_EQ(Form().CellImage(0, 1), liHidden);
  EXPECT_FALSE(Diagram.LayerVisible(1));
  EXPECT_FALSE(front->isVisible());
  // The action works on the current layer, which the clicks have made 1, and toggles it: hidden
  // becomes visible.
  Form().actSetLayerVisible->trigger();
  EXPECT_EQ(Form().CellImage(0, 1), liVisible);
  EXPECT_TRUE(Diagram.LayerVisible(1));
  // The lock column locks the layer: its objects can no longer be selected.
  Click(1, 2, true);
  EXPECT_EQ(Form().CellImage(2, 1), liLocked);
  EXPECT_FALSE(Diagram.CanSelect(*front));
  EXPECT_TRUE(Diagram.CanSelect(*back));
  Form().actLockLayer->trigger();
  EXPECT_EQ(Form().CellImage(2, 1), liEditable);
  EXPECT_TRUE(Diagram.CanSelect(*front));
  EXPECT_TRUE(front->Selected()) << "unlocking selects the layer's objects";
  EXPECT_FALSE(back->Selected());
  // The display reports the layer of a selected object.
  Controller.ExecuteCommand(std::make_unique<TCommand>(
      std::string(cmdLayerGridCellSelected), 0,
      std::make_unique<TLayerStruct>(
          TLayerStruct{.Name = {}, .Layer = 0, .Diagram = &Diagram, .Column = 0, .FromGrid = false})));
  EXPECT_EQ(Diagram.CurrLayer, 0);
  EXPECT_TRUE(Grid().selectionModel()->isRowSelected(0));
  EXPECT_FALSE(Grid().selectionModel()->isRowSelected(1)) << "with one object selected the rows are cleared";
  // The current layer is 0 by now, so Back is selected and Front loses the selection that
  // unlocking gave it.
  Form().actShowAllLayerObjects->trigger();
  EXPECT_TRUE(back->Selected());
  EXPECT_FALSE(front->Selected());
  // The name column renames the layer as typed.
  Click(1, 1, true);
  // The double click has opened an editor in the cell; the index widget is that editor. It is
  // checked before use, as a null here would crash the test.
  auto* editor = qobject_cast<QLineEdit*>(Grid().indexWidget(Grid().model()->index(1, 1)));
  ASSERT_NE(editor, nullptr);
  editor->setText("Front layer!");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(editor, &enter);
  QApplication::processEvents();  // the delegate commits the text through a queued call
  EXPECT_EQ(Diagram.LayerAt(1)->Name, "Front layer!");
  // The object was not touched: its layer name follows the renamed layer.
  EXPECT_EQ(front->LayerName(), "Front layer!");
}

// Nothing is sent to the layers controller directly here; adding a screen through the centre has
// to be enough to fill its grid.
TEST_F(LayersTest, TheActiveScreenAndItsSelectionReachTheLayersWindow) {
  auto* display = ControlCenter().RegisterController(std::make_unique<TDisplayController>());
  auto* layers = ControlCenter().RegisterController(std::make_unique<TLayerSelectorController>());
  ControlCenter().SendObjectCommand(cmdAddScreen, nullptr);
  TQnDiagram& d = *display->Model().Screens.back()->QnDiagram();
  QTableWidget& grid = *layers->Form().LayersGrid();
  EXPECT_EQ(grid.rowCount(), 1) << "a new screen shows its Layer0";
  layers->Form().actAddLayer->trigger();
  layers->Form().actAddLayer->trigger();
  ASSERT_EQ(grid.rowCount(), 3);
  ASSERT_EQ(d.LayerCount(), 3);
  // Set to a layer other than the box's, so that the 1 expected below has to come from selecting
  // the box.
  d.CurrLayer = 2;
  std::unique_ptr<TStreamable> created = ComponentClasses().Find("TDgrBox")->Create();
  auto* box = dynamic_cast<TDiagramControl*>(created.release());
  d.AddObject(std::unique_ptr<TDiagramControl>(box));
  box->SetLayer(1);
  d.Select(box);
  EXPECT_EQ(d.CurrLayer, 1) << "selecting an object makes its layer current";
  EXPECT_TRUE(grid.selectionModel()->isRowSelected(1));
  EXPECT_FALSE(grid.selectionModel()->isRowSelected(0));
  // The centre is shared by the whole process, so both controllers are removed again for later
  // tests. The diagram and grid references are not used after this.
  ControlCenter().UnregisterController(layers);
  ControlCenter().UnregisterController(display);
}

}  // namespace
}  // namespace vel::designer
