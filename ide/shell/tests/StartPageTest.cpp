// The start page in the real main window: there at start while its box is ticked, the box in step
// with the options window, Blink in its recent projects once opened, an entry clicked opens its
// project, and Ctrl+Alt+W brings the page back once closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <string>

#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorContainer.h"
#include "ide/projects/Options.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainStartPage.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "ide/shell/tests/MenuPath.h"
#include "ide/tools/Welcome.h"
#include "platform/FileNames.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Each test calls Start() itself, with the parameters it needs, and may call it again after a
// reset. The accessors look everything up through Window on each call, so they stay right after
// such a restart.
class StartPageMain : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> parameters = {}) {
    Window = CreateMainWindow(Exe.Path(), std::move(parameters));
    Window->resize(1000, 700);
    Window->show();
    Window->activateWindow();
    // A failed ASSERT leaves only Start(), not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get(), vel::testing::StateWaitMs));
  }
  QTabWidget& Tabs() const { return *Window->Files().Container().Tabs(); }
  TfrmWelcome* Page() const { return Window->StartPage().Page(); }
  // Page() is null while no start page is open, so a test must assert it before asking for the
  // list.
  QListWidget& Recent() const { return *Page()->findChild<QListWidget*>("AdvSmoothImageListBox1"); }
  std::string ActiveProject() const {
    const TProject* project = Window->Projects().Active().Get();
    return project == nullptr ? "" : ExtractFileName(project->ProjectFileName);
  }

  // Window is declared last and so destroyed first, while the folders and the redirected dialogs
  // still exist.
  vel::testing::TScratchFolder Exe, Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
};

TEST_F(StartPageMain, ShownAtStartWithItsBoxInStepWithTheOptions) {
  Start();
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Tabs().tabText(Tabs().indexOf(Page())), "Start Page");
  auto* box = Page()->findChild<QCheckBox*>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isChecked());
  // Clicks near the left edge, on the box itself; the centre of a wide check box can lie beyond
  // its label, where a click does nothing.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(Window->Options().Window().chbStartPage->isChecked());

  // The second window starts from the same Exe folder, so the unticked box has to outlive the
  // first window.
  Window->close();
  Window.reset();
  Start();
  EXPECT_EQ(Page(), nullptr);  // unticked: no page at start
  QTest::keyClick(Window.get(), Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Tabs().currentWidget(), Page());
  // Bringing the page back by key does not tick the box again.
  EXPECT_FALSE(Page()->findChild<QCheckBox*>()->isChecked());
}

TEST_F(StartPageMain, RecentBlinkIsListedAndOpensOnAClick) {
  CopyBlinkExample(Folder.Path());
  Start({Folder.Path() + "Blink.vrprj"});
  ASSERT_EQ(ActiveProject(), "Blink.vrprj");
  testing::ChooseMenuItem(*Window, {"&View", "Start Page"});
  ASSERT_NE(Page(), nullptr);
  ASSERT_EQ(Recent().count(), 1);
  EXPECT_EQ(FromQ(Recent().item(0)->text()), "Blink.vrprj");
  // Only the start is compared, as the date after it differs from run to run.
  EXPECT_TRUE(Recent().item(0)->toolTip().startsWith(ToQ("Location: " + Folder.Path() + "Blink.vrprj\nDate: ")));

  // With the project closed, only the click can make it active again; the entry must stay in the
  // list, and stay single.
  testing::ChooseMenuItem(*Window, {"&Project", "Close Project"});
  ASSERT_EQ(ActiveProject(), "");
  ASSERT_EQ(Recent().count(), 1);
  // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not to the
  // list widget around it.
  QTest::mouseClick(Recent().viewport(), Qt::LeftButton, {}, Recent().visualItemRect(Recent().item(0)).center());
  EXPECT_EQ(ActiveProject(), "Blink.vrprj");
}

}  // namespace
}  // namespace vel::ide
