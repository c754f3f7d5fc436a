/*
 * Registers the two actions of the group build and runs the batch as a plain loop, making one
 * project after another active and handing it to the build controller. FBuildingAll spans the
 * whole loop, StopBuildAll is tested once per round, and the enabling callbacks of the actions
 * read both.
 */
#include "ide/shell/MainBuildAll.h"

#include <QAction>
#include <QCoreApplication>

#include "compiler/frontend/project/Project.h"
#include "ide/build/BuildController.h"
#include "ide/build/BuildStatus.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainStatistics.h"

namespace vel::ide {

TMainBuildAll::TMainBuildAll(TfrmMain& main) : FMain(main) {
  TActionRegistry& actions = FMain.Actions();
  QAction* all = actions.Add("actBuildAll", "Build All Projects", [this](QAction& a) {
    const TBuildController& build = FMain.Build();
    a.setEnabled(FMain.Projects().ProjectManager().Projects().size() >= 2 && !build.Running() &&
                 !build.Building && !FBuildingAll);
  });
  all->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F9));
  all->setStatusTip("Builds every project of the group in turn; needs a group of two projects or more");
  connect(all, &QAction::triggered, this, [this] { actBuildAllExecute(); });
  QAction* stop = actions.Add("actStopBuildAll", "Stop Build All",
                              [this](QAction& a) { a.setEnabled(FBuildingAll && !StopBuildAll); });
  stop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
  stop->setStatusTip("Stops \"Build All Projects\" after the project being built");
  connect(stop, &QAction::triggered, this, [this] { StopBuildAll = true; });
}

void TMainBuildAll::actBuildAllExecute() {
  // Events are processed during the batch, so the command can arrive again while it runs; a second
  // call must not start a nested loop.
  if (FBuildingAll) return;
  TBuildController& build = FMain.Build();
  TfrmProjectManager& manager = FMain.Projects().ProjectManager();
  FMain.BuildStatus().ClearMessages();
  build.FirstErrorIndex = -1;
  StopBuildAll = false;
  FBuildingAll = true;
  FMain.Actions().UpdateAll();
  // The group may change while a build pumps events: each project is looked up again.
  const std::size_t count = manager.Projects().size();
  // Projects added during the run are not built, and removed ones cannot push the index out of
  // range: with 3 counted and one removed during the first build, the loop ends at i = 2.
  for (std::size_t i = 0; i < count && i < manager.Projects().size(); ++i) {
    // A project not built yet hides the statistics when it becomes active; its build shows them.
    const bool statistics = FMain.Statistics().Visible();
    manager.SetActiveProject(manager.Projects()[i].get());
    build.DoBuild(false, false, false, false);
    FMain.Statistics().AfterBuild(statistics);
    // Delivers input still waiting after the build, so that a late stop request is seen by the
    // test below.
    QCoreApplication::processEvents();
    if (StopBuildAll) break;
  }
  StopBuildAll = false;
  FBuildingAll = false;
  if (build.FirstErrorIndex >= 0) FMain.BuildStatus().GotoMessage(build.FirstErrorIndex);
  FMain.Actions().UpdateAll();
}

}  // namespace vel::ide
