// The display tests' fixture: a designer project on a small board in a folder of its own, the
// display controller with its view shown offscreen, and recorded dialogs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "designer/commands/CommandNames.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/display/DisplayController.h"
#include "designer/display/DisplayModel.h"
#include "designer/display/DisplayView.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/tests/HardwareFixture.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/screens/QnScreen.h"
#include "designer/screens/ScreenPager.h"
#include "designer/widgets/WidgetClasses.h"

namespace vel::designer::testing {

// Each test gets a fresh folder, project and controller. The project is reached through a global
// source, so SetUp puts its own in place and TearDown puts the earlier one back.
class DisplayFixture : public ::testing::Test {
 protected:
  // AddWidget creates widgets by class name, so the classes must be registered before the first
  // test of the suite runs.
  static void SetUpTestSuite() {
    RegisterScreenClasses();
    RegisterWidgetClasses();
  }

  void SetUp() override {
    const std::string board = Folder.Write(
        "Small.XML",
        "<B><CONTROLLER>HX8347-D</CONTROLLER><TPCONTROLLER>Default</TPCONTROLLER><SIZE>480x272</SIZE>"
        "<DEFAULT_DEVICE>P18F4520</DEFAULT_DEVICE><DEFAULT_CLOCK>8000000</DEFAULT_CLOCK></B>");
    Project = std::make_unique<TProjectVistel>();
    Project->SetFileName(Folder.File("Demo.vrprj"));
    Project->AddFileEntry(Project->DesignerFiles, Project->DesignerFileName, false, 7, -1, false);
    ASSERT_TRUE(Project->Board().LoadFromFile(board));
    // Installed before the controller is made, so the controller finds this project from the
    // start. The call returns the previous source, which is kept for TearDown.
    FSource = SetActiveProjectSource([this] { return Project.get(); });
    Controller = NewController();
  }

  void TearDown() override {
    // The controller goes first, while the source still leads to this test's project.
    Controller.reset();
    SetActiveProjectSource(FSource);
  }

  static std::unique_ptr<TDisplayController> NewController() {
    auto controller = std::make_unique<TDisplayController>();
    controller->View().resize(700, 500);
    controller->View().show();
    return controller;
  }

  TQnScreen* AddScreen(const std::string& name = {}) {
    Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdAddScreen)));
    // The command returns no screen; the new one is taken from the end of the model's list.
    TQnScreen* screen = Controller->Model().Screens.back();
    if (!name.empty()) screen->SetName(name);
    return screen;
  }

  // A widget of the registered class on the screen, selected with the others selected before.
  template <class T = TDiagramControl>
  static T* AddWidget(TQnScreen& screen, const std::string& className, double left = 10, double top = 10) {
    // The result of Find is used unchecked, so the class name must be a registered one.
    std::unique_ptr<TStreamable> created = ComponentClasses().Find(className)->Create();
    auto* control = dynamic_cast<TDiagramControl*>(created.release());
    // MoveBy takes a distance, so the widget's present corner is subtracted from the wanted one:
    // from 4 to 10 is a move by 6.
    control->MoveBy(left - control->BoundsRect().left(), top - control->BoundsRect().top());
    screen.QnDiagram()->AddObject(std::unique_ptr<TDiagramControl>(control));
    screen.QnDiagram()->DControlNames.push_back(control->GetName());
    // The diagram owns the widget; the caller gets a plain pointer, null when the widget does not
    // implement T.
    return dynamic_cast<T*>(control);
  }

  // Members are destroyed in reverse order, so the folder outlasts the project and the controller.
  THardwareFolder Folder;
  std::unique_ptr<TProjectVistel> Project;
  std::unique_ptr<TDisplayController> Controller;

 private:
  TActiveProjectSource FSource;
};

}  // namespace vel::designer::testing
