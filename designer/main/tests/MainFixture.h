// The designer main window's fixture: a designer project in a folder of its own, the designer's
// controllers created and registered as the environment does, the designer main form in a panel,
// and a controller at the end of the chain that records every command.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QWidget>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/core/DesignerControllers.h"
#include "designer/display/DisplayController.h"
#include "designer/display/DisplayModel.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/tests/HardwareFixture.h"
#include "designer/main/DesignerHost.h"
#include "designer/main/EditorController.h"
#include "designer/main/MainController.h"
#include "designer/main/MainModel.h"
#include "designer/main/VistelMain.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "designer/widgets/WidgetClasses.h"
#include "platform/tests/TempFolder.h"

namespace vel::designer::testing {

// Remembers the name of every command that reaches the end of the chain.
class TCommandRecorder final : public TController {
 public:
  // Names are kept in order of arrival, repeats included, and add up from registration on, so a
  // test that checks one action clears the list just before it.
  std::vector<std::string> Names;

 protected:
  void BeforeCommand(TCommand& command) override { Names.push_back(command.Name()); }
};

// The panel and its folder are shared by the whole suite, while project, controllers and recorder
// are made anew by OpenProject for each test. Pointers to screens, widgets or forms must not be
// kept across a second OpenProject.
class MainFixture : public ::testing::Test {
 protected:
  // Classes are registered before any test because AddWidget creates widgets by looking up their
  // class name.
  static void SetUpTestSuite() {
    RegisterScreenClasses();
    RegisterWidgetClasses();
    InstallDesignerControllerFactories();
    SuitePanel = std::make_unique<QWidget>();
    SuitePanel->resize(1000, 640);
    SuitePanel->show();
    SuiteFolder = std::make_unique<test::TTempFolder>();
  }
  // The designer main form goes with its panel, storing its layout in the suite's folder.
  static void TearDownTestSuite() {
    // The panel goes first, because the layout is stored while the folder still exists.
    SuitePanel.reset();
    SuiteFolder.reset();
  }

  // A project on a board of that display controller, named MyDisplayProject.
  void SetUp() override { OpenProject("HX8347-D", true); }

  void OpenProject(const std::string& controller, bool resourcesInCode) {
    // SetUp has already opened a project, so a test that asks for another display controller
    // replaces it here. On the first call there is nothing to close.
    CloseProject();
    const std::string board = Folder.Write(
        "Board.XML",
        "<B><CONTROLLER>" + controller +
            "</CONTROLLER><TPCONTROLLER>Default</TPCONTROLLER><SIZE>320x240</SIZE>"
            "<DEFAULT_DEVICE>P18F4520</DEFAULT_DEVICE><DEFAULT_CLOCK>8000000</DEFAULT_CLOCK></B>");
    Project = std::make_unique<TProjectVistel>();
    Project->SetFileName(Folder.File("MyDisplayProject.vrprj"));
    ASSERT_TRUE(Project->Board().LoadFromFile(board));
    Project->Board().ExtMem.ResourcesInCode = resourcesInCode;
    // The source that was active before is kept for CloseProject to put back. The lambda reads
    // Project at each call and captures the fixture, so it must not stay installed after the test.
    FSource = SetActiveProjectSource([this] { return Project.get(); });
    CreateDesignerControllers();
    TMainHosts hosts;
    hosts.DesignerPanel = SuitePanel.get();
    hosts.SettingsFolder = SuiteFolder->Path();
    Main = CreateMainController(hosts);
    Recorder = ControlCenter().RegisterController(std::make_unique<TCommandRecorder>());
    // Sent after the recorder is registered and the main form exists, since this command puts the
    // other forms into their docks.
    ControlCenter().SendObjectCommand(cmdMainFormCreated, nullptr);
  }

  // Undoes OpenProject in reverse order, with the project freed last. The null check lets TearDown
  // and OpenProject both call it.
  void CloseProject() {
    if (Project == nullptr) return;
    ControlCenter().UnregisterController(Recorder);
    FreeDesignerControllers();
    SetActiveProjectSource(FSource);
    Project.reset();
  }

  void TearDown() override { CloseProject(); }

  TDisplayController& Display() const {
    return *dynamic_cast<TDisplayController*>(DesignerController(TDesignerControllerKind::Display));
  }
  TfrmVistelMain& Form() const { return Main->Form(); }
  QAction& Action(std::string_view name) const { return *Form().Action(name); }

  // Goes through the command chain, so the recorder may see it too; the new screen is taken from
  // the end of the model's list.
  TQnScreen* AddScreen() const {
    ControlCenter().SendCommand(cmdAddScreen);
    return Display().Model().Screens.back();
  }

  static TDiagramControl* AddWidget(TQnScreen& screen, const std::string& className, double left,
                                    double top) {
    std::unique_ptr<TStreamable> created = ComponentClasses().Find(className)->Create();
    auto* control = dynamic_cast<TDiagramControl*>(created.release());
    // MoveBy takes a distance, not a position: for left 40 and a control whose bounds start at 5,
    // it moves by 35.
    control->MoveBy(left - control->BoundsRect().left(), top - control->BoundsRect().top());
    screen.QnDiagram()->AddObject(std::unique_ptr<TDiagramControl>(control));
    screen.QnDiagram()->DControlNames.push_back(control->GetName());
    return control;
  }

  // Filters the record without sorting it: A, B, A, C among {C, A} gives A, A, C.
  std::vector<std::string> Recorded(std::initializer_list<std::string_view> among) const {
    std::vector<std::string> names;
    for (const std::string& name : Recorder->Names)
      if (std::find(among.begin(), among.end(), name) != among.end()) names.push_back(name);
    return names;
  }

  static inline std::unique_ptr<QWidget> SuitePanel;
  static inline std::unique_ptr<test::TTempFolder> SuiteFolder;
  THardwareFolder Folder;
  std::unique_ptr<TProjectVistel> Project;
  // Main and Recorder are borrowed pointers, good only while a project is open.
  TMainController* Main = nullptr;
  TCommandRecorder* Recorder = nullptr;

 private:
  TActiveProjectSource FSource;
};

}  // namespace vel::designer::testing
