// The session's docked windows (stopwatch, watch values, RAM) and how they follow the session.
#include <QDockWidget>
#include <QKeySequence>
#include <QLineEdit>

#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "ide/debugger/DebugView.h"
#include "ide/debugger/windows/WatchClock.h"
#include "ide/debugger/windows/WatchRAM.h"
#include "ide/debugger/windows/WatchValues.h"
#include "ide/debugger/windows/WatchValuesLookup.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainCodeInsight.h"
#include "ide/shell/MainDebug.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"

namespace vel::ide {

namespace {

// The stopwatch counts the session's cycles in the project's clock.
class TStopwatchView final : public IDebugView {
 public:
  explicit TStopwatchView(TfrmWatchClock& stopwatch) : FStopwatch(stopwatch) {}
  void SessionStarted(TAbstractDebuger& session, const TProject& project) override {
    FStopwatch.SetProcessor();
    FStopwatch.SetDebugger(&session);
    FStopwatch.Initialize();
    // The stopwatch takes megahertz: a project clock of 4000000 is passed as 4.0.
    FStopwatch.SetClock(project.Clock / 1000000.0);
    FStopwatch.FullRefresh(false);
  }
  void BeginStep() override {}
  void AfterHalt() override { FStopwatch.FullRefresh(true); }
  // Nothing to do, so the last count stays readable after the session. The pointer to the session
  // is taken away by UnbindWindows.
  void SessionEnded(const TProject&) override {}

 private:
  TfrmWatchClock& FStopwatch;
};

// The watch window keeps its watches in the project's watch file and answers the editor's
// look-ups while the session runs.
class TWatchValuesView final : public IDebugView {
 public:
  TWatchValuesView(TfrmWatchValues& window, TMainCodeInsight& insight, IWatchValues& lookup)
      : FWindow(window), FInsight(insight), FLookup(lookup) {}
  void SessionStarted(TAbstractDebuger& session, const TProject& project) override {
    // The window is attached to the session before the editor may ask it, so a look-up finds the
    // watches of this session.
    FWindow.StartSession(session, project.WchFileName);
    FInsight.WatchValues = &FLookup;
  }
  void BeginStep() override { FWindow.SetTargetState(TfrmWatchValues::TTargetState::Executing); }
  void AfterHalt() override {
    // The state changes to paused before the values are read, so the window shows them as those of
    // a halted target.
    FWindow.SetTargetState(TfrmWatchValues::TTargetState::Paused);
    FWindow.UpdateValues();
  }
  void SessionEnded(const TProject&) override {
    // The reverse of the start: the editor's look-ups are cut off first, so none reaches a window
    // that is ending its session.
    FInsight.WatchValues = nullptr;
    FWindow.EndSession();
  }

 private:
  TfrmWatchValues& FWindow;
  TMainCodeInsight& FInsight;
  IWatchValues& FLookup;
};

// The RAM grid is not painted while the session runs.
class TWatchRamView final : public IDebugView {
 public:
  explicit TWatchRamView(TfrmWatchRAM& window) : FWindow(window) {}
  void SessionStarted(TAbstractDebuger& session, const TProject&) override {
    FWindow.SetDebugger(&session);
    FWindow.ResetTabs();
    FWindow.RefreshGrid();
  }
  // Holds back painting for the length of the step; AfterHalt releases it and so paints the grid
  // once with the final contents, however many cycles were simulated.
  void BeginStep() override { FWindow.BeginUpdate(); }
  void AfterHalt() override { FWindow.EndUpdate(); }
  void SessionEnded(const TProject&) override {}

 private:
  TfrmWatchRAM& FWindow;
};

}  // namespace

// Puts the window into a dock of the main window, which owns both from then on. The object name
// has to be unique and stable, since Qt identifies docks by it when a window layout is saved and
// restored. The dock starts hidden until its action shows it.
QDockWidget* TMainDebug::AddDock(const char* title, const char* objectName, QWidget* window) {
  auto* dock = new QDockWidget(title, &FMain);
  dock->setObjectName(objectName);
  window->setParent(dock);
  dock->setWidget(window);
  FMain.addDockWidget(Qt::RightDockWidgetArea, dock);
  dock->hide();
  return dock;
}

// Builds the windows and docks first, then the look-up, the views and the actions, because each of
// these refers to what was made before it.
void TMainDebug::CreateWindows() {
  FStopwatch = new TfrmWatchClock;
  FStopwatch->setObjectName("frmWatchClock");
  FStopwatchDock = AddDock("Stopwatch", "StopwatchDock", FStopwatch);
  FWatchValues = new TfrmWatchValues;
  FWatchValues->setObjectName("frmWatchValues");
  FWatchValuesDock = AddDock("Watch Values", "WatchValuesDock", FWatchValues);
  FWatchRam = new TfrmWatchRAM;
  FWatchRam->setObjectName("frmWatchRAM");
  FWatchRamDock = AddDock("RAM", "WatchRamDock", FWatchRam);
  // Both docks share one place as tabs, which is why the toggle below raises a dock after showing
  // it.
  FMain.tabifyDockWidget(FWatchValuesDock, FWatchRamDock);

  // A write in one window shows in the other.
  FWatchValues->OnWrite = [this](int32_t, int64_t) { FWatchRam->RefreshGrid(); };
  FWatchRam->OnWrite = [this](int32_t, int64_t) { FWatchValues->UpdateValues(); };
  // The text is read from the stopwatch at the moment of asking, so the watch window needs no copy
  // of the time to keep up to date.
  FWatchValues->CurrentCountTime = [this] {
    return FromQ(FStopwatch->CountEdit(TfrmWatchClock::ceCurrentTime)->text());
  };
  FWatchLookup = std::make_unique<TWatchValuesLookup>(*FWatchValues);

  // FWindowViews owns the views, and AddView registers them by reference. The objects stay at
  // their address when the vector grows, since it holds only pointers to them.
  FWindowViews.push_back(std::make_unique<TStopwatchView>(*FStopwatch));
  FWindowViews.push_back(
      std::make_unique<TWatchValuesView>(*FWatchValues, FMain.CodeInsight(), *FWatchLookup));
  FWindowViews.push_back(std::make_unique<TWatchRamView>(*FWatchRam));
  for (const auto& view : FWindowViews) AddView(*view);

  // "Watch Values", "Stopwatch" and "RAM" show or hide their dock; "RAM" only during a session.
  TActionRegistry& actions = FMain.Actions();
  // The dock pointer is captured by value in the triggered handler, which lives on after this
  // function, while the outer lambda may use references because it is called only here. Visibility
  // is read from the dock, not from the action's check mark, so closing a dock by its own button
  // cannot put the two out of step; the update handlers set the mark again.
  const auto addToggle = [&](const char* id, const char* caption, QDockWidget* dock) {
    QAction* action = actions.Add(id, caption);
    action->setCheckable(true);
    action->setShortcutContext(Qt::ApplicationShortcut);
    connect(action, &QAction::triggered, this, [dock] {
      dock->setVisible(!dock->isVisible());
      if (dock->isVisible()) dock->raise();
    });
    return action;
  };
  QAction* watch = addToggle("actViewWatchWindow", "Watch Values", FWatchValuesDock);
  watch->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5));
  actions.SetUpdateHandler("actViewWatchWindow",
                           [this](QAction& a) { a.setChecked(FWatchValuesDock->isVisible()); });
  addToggle("actViewRam", "RAM", FWatchRamDock);
  actions.SetUpdateHandler("actViewRam", [this](QAction& a) {
    // The update handler follows DebugActive, and the status tip explains the disabled state only
    // while it applies.
    a.setEnabled(DebugActive);
    a.setChecked(FWatchRamDock->isVisible());
    a.setStatusTip(DebugActive ? QString() : "Shows the RAM while a debug session runs");
  });
  // The stopwatch counts the simulated cycles: a project is needed, and not for an ICD build.
  addToggle("actViewClock", "Stopwatch", FStopwatchDock);
  actions.SetUpdateHandler("actViewClock", [this](QAction& a) {
    // Without a project the action disappears; with an ICD build, BuildType 1, it stays visible
    // but disabled. The tip is set last because it depends on the enabled state just computed.
    const TProject* project = FProjects.Active().Get();
    a.setVisible(project != nullptr);
    a.setEnabled(project != nullptr && project->BuildType != 1);
    a.setChecked(FStopwatchDock->isVisible());
    a.setStatusTip(a.isEnabled() ? QString() : "The stopwatch counts simulated time: not in an ICD build");
  });
}

// Takes the session away from everything that points to it. SetupSimulator calls this before it
// destroys the old session; a new window that keeps a session pointer has to be cleared here too.
void TMainDebug::UnbindWindows() {
  FMain.CodeInsight().WatchValues = nullptr;
  FStopwatch->SetDebugger(nullptr);
  FWatchRam->SetDebugger(nullptr);
  FWatchValues->Tree().SetSession(nullptr);
}

}  // namespace vel::ide
