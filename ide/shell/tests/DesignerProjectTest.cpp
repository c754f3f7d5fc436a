// The display designer in the main window: a new designer project on a shipped board, widgets
// placed from the palette and named in the inspector, saved, closed and opened again.
#include "ide/shell/MainDesigner.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>

#include "designer/codegen/GeneratorRegistry.h"
#include "designer/core/DesignerControllers.h"
#include "designer/core/DgrDragButton.h"
#include "designer/core/SettingsForm.h"
#include "designer/display/DisplayController.h"
#include "designer/display/DisplayModel.h"
#include "designer/display/DisplayView.h"
#include "designer/inspector/Inspector.h"
#include "designer/inspector/InspectorController.h"
#include "designer/inspector/PropertyGrid.h"
#include "designer/main/VistelMain.h"
#include "designer/palette/DiagramButtons.h"
#include "designer/palette/Tools.h"
#include "designer/project/ProjectVistel.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/Options.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectWizard.h"
#include "ide/shell/DesignerEditors.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainWizards.h"
#include "ide/shell/tests/DesignerMainFixture.h"
#include "platform/FileNames.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using namespace vel::designer;

class DesignerProject : public testing::DesignerMainFixture {
 protected:
  // Clicks and double-clicks the Project Manager's node of that caption (searched in the whole tree
  // when `recursive`); false when there is no single such node.
  bool DoubleClickNode(const char* caption, bool recursive) {
    QTreeWidget* tree = Window->Projects().ProjectManager().Tree();
    if (!tree->isVisible()) Window->Actions().Find("actViewProjectManager")->trigger();
    const QList<QTreeWidgetItem*> found =
        tree->findItems(caption, recursive ? Qt::MatchExactly | Qt::MatchRecursive : Qt::MatchExactly);
    if (!tree->isVisible() || found.size() != 1) return false;
    tree->scrollToItem(found[0]);
    const QPoint at = tree->visualItemRect(found[0]).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    return true;
  }

  // The captions of a main menu's entries, or of the entries at the end of a caption path.
  std::vector<std::string> Entries(const std::vector<std::string>& path) const {
    Window->Actions().UpdateAll();
    QList<QAction*> items = Window->menuBar()->actions();
    for (const std::string& caption : path) {
      QAction* found = nullptr;
      for (QAction* item : items)
        if (FromQ(item->text()) == caption && item->isVisible()) found = item;
      if (found == nullptr || found->menu() == nullptr) return {};
      items = found->menu()->actions();
    }
    std::vector<std::string> captions;
    for (const QAction* item : items)
      if (!item->isSeparator() && item->isVisible()) captions.push_back(FromQ(item->objectName()));
    return captions;
  }
  void Choose(const std::string& menu, const std::string& caption) {
    Window->Actions().UpdateAll();
    for (QAction* top : Window->menuBar()->actions())
      if (FromQ(top->text()) == menu)
        for (QAction* item : top->menu()->actions())
          if (FromQ(item->text()) == caption) {
            ASSERT_TRUE(item->isEnabled()) << caption;
            return item->trigger();
          }
    ADD_FAILURE() << "no entry " << menu << " > " << caption;
  }
};

TEST_F(DesignerProject, PlacedWidgetsComeBackAfterSavingAndReopening) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  TMainDesigner& designer = Window->Designer();
  ASSERT_NE(designer.ActiveDesignerProject(), nullptr);
  EXPECT_TRUE(designer.DesignerShown());
  TQnScreen* page = ActiveScreen();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetName(), "Screen1");
  EXPECT_EQ(page->ScreenWidth(), 320);
  EXPECT_EQ(page->ScreenHeight(), 240);
  TQnDiagram* screen = page->QnDiagram();
  EXPECT_NE(Window->Files().FindEditor(Folder.Path() + "Demo_events_code.vrsc"), nullptr);
  // The generated unit in front is analysed as generated, not as the text a new editor starts with.
  const TfrmEditor* front = Window->Files().GetActiveEditor();
  ASSERT_NE(front, nullptr);
  EXPECT_TRUE(vel::testing::WaitForState([front] { return front->Analysed; }));
  EXPECT_EQ(front->ErrorCount, 0) << front->FileName;

  const QPoint at(60, 50);
  Drop(*screen, "Button", at);
  Drop(*screen, "Label", QPoint(60, 150));
  ASSERT_EQ(screen->ObjectCount(), 2);
  TDiagramControl* button = screen->Object(0);
  const QPointF dropped = screen->ClientToCanvas(QPointF(at));
  screen->Select(button);
  SetRow("Name", "OkButton");
  SetRow("Caption", "Start");
  SetRow("Color", "clRed");
  EXPECT_EQ(button->GetName(), "OkButton");
  screen->UnselectAll();
  const QImage before = DisplayImage();

  Trigger("actSaveAll");
  const std::string vistel = Folder.Path() + "Demo.vistel";
  ASSERT_TRUE(FileExists(vistel));
  const std::string saved = vel::testing::ReadFileText(vistel);
  EXPECT_NE(saved.find("OkButton"), std::string::npos);
  ASSERT_EQ(Window->Projects().CloseActiveProject(), 0);
  EXPECT_EQ(designer.ActiveDesignerProject(), nullptr);

  ASSERT_EQ(Window->Projects().OpenProject(Folder.Path() + "Demo.vrprj"), 0);
  ASSERT_NE(designer.ActiveDesignerProject(), nullptr);
  designer.ShowDesigner();
  page = ActiveScreen();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetName(), "Screen1");
  screen = page->QnDiagram();
  TDiagramControl* reopened = screen->FindObject("OkButton");
  ASSERT_NE(reopened, nullptr);
  auto* block = dynamic_cast<IQnBoundsProperty*>(reopened);
  ASSERT_NE(block, nullptr);
  EXPECT_NEAR(block->GetLeft(), dropped.x(), 1);
  EXPECT_NEAR(block->GetTop(), dropped.y(), 1);
  EXPECT_EQ(dynamic_cast<IQnTextProperty*>(reopened)->GetCaption(), "Start");
  EXPECT_EQ(dynamic_cast<IQnBrushProperty*>(reopened)->GetColor(), 0x0000FF);
  screen->UnselectAll();
  const QImage after = DisplayImage();
  EXPECT_EQ(after, before);

  EXPECT_TRUE(designer.SaveActiveProjectAll());
  EXPECT_EQ(vel::testing::ReadFileText(vistel), saved);

  // Without a code generator for its display the project is not built without its units.
  const TCodeGeneratorFactory generator = SetCodeGeneratorFactory(TGeneratorKind::gkTFT, nullptr);
  Trigger("actBuild");
  SetCodeGeneratorFactory(TGeneratorKind::gkTFT, generator);
  const TfrmBuildStatus& messages = Window->BuildStatus();
  ASSERT_GT(messages.MessageCount(), 1u);
  const int last = static_cast<int>(messages.MessageCount()) - 1;
  EXPECT_NE(messages.RowMessage(last - 1)->Text.find("no code generator"), std::string::npos);
  EXPECT_TRUE(StartsText("Finished (with errors)", messages.RowMessage(last)->Text));
  EXPECT_FALSE(FileExists(Folder.Path() + "Demo.hex"));
  // The new project's first generation said so; nothing else asked or warned.
  ASSERT_FALSE(Dialogs.Calls().empty());
  EXPECT_EQ(Dialogs.Calls().front().Instruction, "Code generated");
  for (std::size_t i = 1; i < Dialogs.Calls().size(); ++i)
    ADD_FAILURE() << Dialogs.Calls()[i].Kind << ": " << Dialogs.Calls()[i].Instruction;
}

// A screen added and saved, then the project closed from the keyboard without leaving the
// designer: the closed project's code has the screen, so that its next build has it too.
TEST_F(DesignerProject, ClosingASavedDesignLeavesItsCodeUpToDate) {
  NewDesignerProject("Velloran_ILI9341_STMPE610");
  QAction* addScreen = designer::VistelMainForm()->Action("actAddScreen");
  ASSERT_NE(addScreen, nullptr);
  QToolButton* button = nullptr;
  for (QObject* user : addScreen->associatedObjects())
    if (auto* tool = qobject_cast<QToolButton*>(user); tool != nullptr && tool->isVisible()) button = tool;
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(ActiveScreen()->GetName(), "Screen2");
  const std::string driver = Folder.Path() + "Demo_driver.vrsc";
  QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(Window->Projects().ProjectManager().ActiveProject()->Modified);
  EXPECT_NE(vel::testing::ReadFileText(Folder.Path() + "Demo.vistel").find("Screen2"), std::string::npos);

  const std::size_t asked = Dialogs.Calls().size();
  QTest::keyClick(Window.get(), Qt::Key_K, Qt::ControlModifier);
  ASSERT_EQ(Window->Projects().ProjectManager().ActiveProject(), nullptr);
  EXPECT_NE(vel::testing::ReadFileText(driver).find("Screen2"), std::string::npos);
  // The closing neither asks nor announces anything.
  for (std::size_t i = asked; i < Dialogs.Calls().size(); ++i)
    ADD_FAILURE() << Dialogs.Calls()[i].Kind << ": " << Dialogs.Calls()[i].Instruction;
}

// A double click on the design in the Project Manager brings the designer up on its own project,
// with no message.
TEST_F(DesignerProject, DoubleClickOnTheDesignShowsIt) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  Trigger("actSaveAll");
  TMainDesigner& designer = Window->Designer();
  designer.HideDesigner();
  const std::size_t asked = Dialogs.Calls().size();
  ASSERT_TRUE(DoubleClickNode("Demo.vistel", true));
  EXPECT_TRUE(designer.DesignerShown());
  EXPECT_NE(designer.ActiveDesignerProject(), nullptr);
  for (std::size_t i = asked; i < Dialogs.Calls().size(); ++i)
    ADD_FAILURE() << Dialogs.Calls()[i].Kind << ": " << Dialogs.Calls()[i].Instruction;

  // A copy of the design has no project that names it.
  std::filesystem::copy_file(Folder.Path() + "Demo.vistel", Folder.Path() + "Copy.vistel");
  Window->Files().OpenFile(Folder.Path() + "Copy.vistel");
  ASSERT_EQ(Dialogs.Calls().size(), asked + 1);
  EXPECT_EQ(Dialogs.Calls().back().Instruction, "Cannot find project file.");
  EXPECT_EQ(Dialogs.Calls().back().Content, "Project file using Copy.vistel cannot be found.");
}

// The design of a new project that was never saved: a double click on it brings the designer up
// and asks nothing (no offer to remove a missing file from the project).
TEST_F(DesignerProject, DoubleClickOnANewProjectsDesignShowsIt) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  TMainDesigner& designer = Window->Designer();
  designer.HideDesigner();
  const std::size_t asked = Dialogs.Calls().size();
  ASSERT_TRUE(DoubleClickNode("Demo.vistel", true));
  EXPECT_TRUE(designer.DesignerShown());
  for (std::size_t i = asked; i < Dialogs.Calls().size(); ++i)
    ADD_FAILURE() << Dialogs.Calls()[i].Kind << ": " << Dialogs.Calls()[i].Instruction;
  QTreeWidget* tree = Window->Projects().ProjectManager().Tree();
  EXPECT_EQ(tree->findItems("Demo.vistel", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
}

// A widget placed on one project's screen is still there after another project was made and the
// first made active again with a double click on its node, and it is in the first design's file.
TEST_F(DesignerProject, AnUnsavedDesignSurvivesAnotherProjectBecomingActive) {
  NewDesignerProject("Velloran_HX8347D_320x240", "First");
  Drop(*ActiveScreen()->QnDiagram(), "Box", QPoint(60, 40));
  ASSERT_NE(ActiveScreen()->QnDiagram()->FindObject("Box1"), nullptr);
  NewDesignerProject("Velloran_FT800_480x272", "Second");
  TfrmProjectManager& manager = Window->Projects().ProjectManager();
  ASSERT_EQ(manager.Projects().size(), 2u);
  EXPECT_NE(vel::testing::ReadFileText(Folder.Path() + "First.vistel").find("Box1"), std::string::npos)
      << "the first design was not written before the second project became active";

  ASSERT_TRUE(DoubleClickNode("First.vrprj", false));
  ASSERT_EQ(manager.ActiveProject(), manager.Projects().front().get());
  ASSERT_NE(ActiveScreen(), nullptr);
  EXPECT_NE(ActiveScreen()->QnDiagram()->FindObject("Box1"), nullptr);
}

// A project whose design is of format version 6, with two screens and no widgets: opened as the
// user opens a project, it is imported first and comes up on its own board, page size and start
// screen, whatever project was open before.
TEST_F(DesignerProject, AVersion6DesignOpensOnItsBoardPageAndStartScreen) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  Trigger("actSaveAll");
  ASSERT_EQ(Window->Projects().CloseActiveProject(), 0);
  const auto screen = [](const char* name, const char* start) {
    return std::string("ScreenName=") + name + "\r\nCurrentLayer=0\r\nStartScreen=" + start +
           "\r\nStaticScreen=False\r\nScreenColor=clWhite\r\nScreenOrientation=0\r\nActive=True\r\n";
  };
  Folder.Write("Old/Old.vrprj",
               "[DEVICE]\r\nName=P18F4520\r\nClock=40000000\r\n[Vistel]\r\nFile=Old.vistel\r\n");
  const std::string design = Folder.Write(
      "Old/Old.vistel",
      "object Main: TatDiagram\r\nend\r\nobject Settings: TatDiagram\r\nend\r\nSCREEN_SECTION\r\n" +
          screen("Main", "False") + screen("Settings", "True") +
          "ScreenCount=2\r\nSCREEN_SECTION_END\r\n\r\nPROJECT_INFO_START\r\nVERSION       = 6\r\n"
          "BOARD         = Velloran_SSD1963_800x480\r\nCOMPILER      = Velloran\r\n"
          "CONTROLLER    = SSD1963_8Bit\r\nTPCONTROLLER  = TSC2006\r\nCALIBRATION   = Manual\r\n"
          "TP_ENABLE     = 1\r\nDIMENSIONS    = 480x800\r\nPROJECT_INFO_END\r\n");
  Dialogs.Answer(mrYes);
  ASSERT_EQ(Window->Projects().OpenProject(Folder.Path() + "Old/Old.vrprj"), 0);
  // After the new project's "Code generated" the import's question alone.
  ASSERT_GE(Dialogs.Calls().size(), 2u);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Code generated");
  EXPECT_EQ(Dialogs.Calls()[1].Instruction, "Import Vistel project");
  for (std::size_t i = 2; i < Dialogs.Calls().size(); ++i)
    ADD_FAILURE() << Dialogs.Calls()[i].Kind << ": " << Dialogs.Calls()[i].Instruction << " "
                  << Dialogs.Calls()[i].Content;
  EXPECT_NE(vel::testing::ReadFileText(design).find("VERSION       = 8"), std::string::npos);

  TMainDesigner& designer = Window->Designer();
  TProjectVistel* project = designer.ActiveDesignerProject();
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->Board().Name, "Velloran_SSD1963_800x480");
  designer.ShowDesigner();
  designer::TDisplayController* display = Display();
  ASSERT_NE(display, nullptr);
  const std::vector<TQnScreen*>& screens = display->Model().Screens;
  ASSERT_EQ(screens.size(), 2u);
  for (const TQnScreen* page : screens) {
    SCOPED_TRACE(page->GetName());
    EXPECT_EQ(page->ScreenWidth(), 800);
    EXPECT_EQ(page->ScreenHeight(), 480);
    EXPECT_EQ(page->QnDiagram()->PageSettings.PaperWidth, 800);
    EXPECT_EQ(page->QnDiagram()->PageSettings.PaperHeight, 480);
  }
  EXPECT_EQ(screens[0]->GetName(), "Main");
  EXPECT_FALSE(screens[0]->QnDiagram()->StartScreen);
  EXPECT_TRUE(screens[1]->QnDiagram()->StartScreen);
}

// The designer's pop-up menu leads to its settings: the options window opens on the "Vistel
// Settings" page, which holds the designer's settings form with the merge options and the
// default fonts.
TEST_F(DesignerProject, PopupMenuOpensTheDesignerSettings) {
  Window->Wizards().ExecDialog = [this](QDialog& dialog) {
    auto& wizard = dynamic_cast<TfrmProjectWizard&>(dialog);
    wizard.projectType_LB->setCurrentRow(1);
    wizard.NextClick();
    wizard.projectNameEdit->setText("Demo");
    wizard.projectFolderEdit->setText(ToQ(Folder.Path()));
    wizard.hardwarePattern_CB->setCurrentText("Velloran_HX8347D_320x240");
    wizard.NextClick();
    wizard.NextClick();
    return wizard.result();
  };
  Trigger("actNewProject");
  TQnScreen* page = ActiveScreen();
  ASSERT_NE(page, nullptr);
  QWidget* viewport = page->QnDiagram()->viewport();
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), viewport->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(viewport, &click);
  QMenu* menu = VistelMainForm()->DiagramPopupMenu();
  ASSERT_TRUE(menu->isVisible());
  QAction* settings = nullptr;
  for (QAction* action : menu->actions())
    if (action->text() == "Vistel Settings...") settings = action;
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->isEnabled());

  TfrmOptions& options = Window->Options().Window();
  bool shown = false;
  QTimer::singleShot(0, &options, [&] {
    shown = options.isVisible();
    QWidget* host = options.DesignerPage();
    EXPECT_EQ(options.PageControl1->currentWidget(), host);
    auto* form = host->findChild<TfrmSettings*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisibleTo(&options));
    EXPECT_NE(form->FontSelector(), nullptr);
    options.btnCancel->click();
  });
  menu->setActiveAction(settings);
  QTest::keyClick(menu, Qt::Key_Return);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(options.isVisible());
}

// With the designer in front its menus show and the Edit menu's entries are its own; F12's entry
// switches back and everything returns.
TEST_F(DesignerProject, MenusFollowTheSideInFront) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  ASSERT_TRUE(Window->Designer().DesignerShown());
  const auto has = [](const std::vector<std::string>& entries, const char* id) {
    return std::find(entries.begin(), entries.end(), id) != entries.end();
  };
  EXPECT_TRUE(has(Entries({"Screen"}), "actAddScreen"));
  EXPECT_TRUE(has(Entries({"Screen"}), "actNextScreen"));
  EXPECT_TRUE(has(Entries({"Screen"}), "actSaveScreenToBMP"));
  EXPECT_TRUE(has(Entries({"Screen"}), "actPrintPreview"));
  EXPECT_TRUE(has(Entries({"Align and Distribute"}), "actAlignLeft"));
  EXPECT_TRUE(has(Entries({"Align and Distribute"}), "actSpaceEquallyVert"));
  EXPECT_EQ(Entries({"Zoom"}), (std::vector<std::string>{"actZoomOut", "actZoomIn"}));
  const std::vector<std::string> edit = Entries({"&Edit"});
  EXPECT_TRUE(has(edit, "actDgrUndo"));
  EXPECT_TRUE(has(edit, "actDeleteSelected"));
  EXPECT_FALSE(has(edit, "actUndo"));
  EXPECT_TRUE(has(Entries({"Tools"}), "actResourceCollection"));
  EXPECT_FALSE(has(Entries({"&View"}), "actViewMessages"));  // the source side's windows rest
  // Ctrl+Q's converter is the source side's: no page from the key while the designer is in front.
  auto* converter = Window->findChild<QDockWidget*>("{0B591569-2832-4C21-8075-8BB951BBF363}");
  ASSERT_NE(converter, nullptr);
  Window->Actions().UpdateAll();
  EXPECT_FALSE(Window->Actions().Find("actViewQuickConverter")->isEnabled());
  QTest::keyClick(Window.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(converter->isVisible());

  Choose("&View", "Compiler IDE (F12)");
  Window->Actions().UpdateAll();
  QTest::keyClick(Window.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(converter->isVisible());
  EXPECT_FALSE(Window->Designer().DesignerShown());
  EXPECT_TRUE(Entries({"Screen"}).empty());
  EXPECT_TRUE(Entries({"Zoom"}).empty());
  EXPECT_TRUE(has(Entries({"&Edit"}), "actUndo"));
  EXPECT_FALSE(has(Entries({"&Edit"}), "actDgrUndo"));
  EXPECT_TRUE(has(Entries({"&Edit", "Advanced"}), "actDoCommentCode"));
  EXPECT_FALSE(has(Entries({"Tools"}), "actResourceCollection"));
  EXPECT_TRUE(has(Entries({"&View"}), "actViewMessages"));

  Choose("&View", "Vistel (F12)");
  EXPECT_TRUE(Window->Designer().DesignerShown());
  EXPECT_TRUE(has(Entries({"Zoom"}), "actZoomIn"));
  EXPECT_TRUE(has(Entries({"&Edit"}), "actDgrRedo"));

  // The project saved and closed with the designer in front: the source side's menus come back.
  Trigger("actSaveAll");
  Choose("&Project", "Close Project");
  ASSERT_EQ(Window->Projects().ProjectManager().ActiveProject(), nullptr);
  EXPECT_FALSE(Window->Designer().DesignerShown());
  EXPECT_TRUE(Entries({"Screen"}).empty());
  EXPECT_TRUE(Entries({"Align and Distribute"}).empty());
  EXPECT_TRUE(Entries({"Zoom"}).empty());
  EXPECT_TRUE(has(Entries({"&Edit"}), "actUndo"));
  EXPECT_TRUE(has(Entries({"&View"}), "actViewMessages"));
}

// What the container does with an events unit's text: routines found, handlers inserted before
// "end.", and the sources that history files restore.
TEST(DesignerEditors, RoutinesHandlersAndHistoryNames) {
  TStringList lines;
  lines.SetText(
      "unit Demo_events_code;\r\nimplementation\r\nprocedure  Ok Click ();\r\nbegin\r\nend;\r\n"
      "procedure Broken;\r\nEND.\r\n");
  EXPECT_EQ(ScanRoutines(lines), (std::vector<TRoutineLine>{{"OkClick", 3}, {"", 6}}));
  EXPECT_EQ(InsertHandlerRoutine(lines, "StartClick"), 9);
  EXPECT_EQ(lines[6], "procedure StartClick();");
  EXPECT_EQ(lines[9], "  end;");
  EXPECT_EQ(lines[11], "END.");
  TStringList empty;
  EXPECT_EQ(InsertHandlerRoutine(empty, "A"), 3);
  EXPECT_EQ(HistoryTargetName("/h/20261215/Demo_main.vrscab"), "Demo_main.vrsc");
  EXPECT_EQ(HistoryTargetName("/h/Demo.ab"), "Demo.ab");
}

}  // namespace
}  // namespace vel::ide
