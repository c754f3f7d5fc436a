/*
 * Adds four checkable or plain actions to the main window's registry and wires each twice: a
 * triggered handler that acts, and an update handler that recomputes the enabled state and, for
 * the checkable ones, the check mark. Apart from the DebugSessionActive flag, the session is
 * reached only through the Session hooks. Each hook is tested before it is called, so the actions
 * can exist before a session has filled them in. The jump command also runs a whole debugger step
 * around its dialog.
 */
#include "ide/shell/MainDebugCommands.h"

#include <QAction>
#include <QDockWidget>
#include <QKeySequence>
#include <optional>

#include "compiler/frontend/project/Project.h"
#include "ide/debugger/windows/BreakPoints.h"
#include "ide/debugger/windows/JumpToInterrupt.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainMarks.h"
#include "ide/shell/MainProjects.h"

namespace vel::ide {

TMainDebugCommands::TMainDebugCommands(TfrmMain& main) : FMain(main) {
  TActionRegistry& actions = FMain.Actions();
  const auto hasProject = [this] { return FMain.Projects().ProjectManager().ActiveProject() != nullptr; };

  QAction* jump =
      AddAction("actJumpToInterrupt", "Jump To Interrupt", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J));
  connect(jump, &QAction::triggered, this, [this] { actJumpToInterruptExecute(); });
  // hasProject is captured by value because the handler outlives this constructor. Both in-circuit
  // debuggers are excluded, so the jump stays with the simulator.
  actions.SetUpdateHandler("actJumpToInterrupt", [this, hasProject](QAction& a) {
    a.setEnabled(FMain.DebugSessionActive && hasProject() && !IsIcd());
  });

  QAction* code = AddAction("actWatchCode", "CODE Window", {});
  code->setCheckable(true);
  connect(code, &QAction::triggered, this, [this] {
    if (Session.ToggleCodeWindow) Session.ToggleCodeWindow();
  });
  actions.SetUpdateHandler("actWatchCode", [this](QAction& a) {
    const TDebuggerKind kind = Kind();
    // The two in-circuit debuggers differ here: Pic16Icd enables the window even with no session
    // running, Pic18Icd needs an active one, and the simulator never enables it.
    a.setEnabled((FMain.DebugSessionActive && kind == TDebuggerKind::Pic18Icd) ||
                 kind == TDebuggerKind::Pic16Icd);
    a.setChecked(Session.CodeWindowShown && Session.CodeWindowShown());
  });

  QAction* disassembly = AddAction("actDisAssembly", "Disassembly mode", QKeySequence(Qt::ALT | Qt::Key_D));
  disassembly->setCheckable(true);
  connect(disassembly, &QAction::triggered, this, [this] {
    if (Session.ToggleDisassembly) Session.ToggleDisassembly();
  });
  actions.SetUpdateHandler("actDisAssembly", [this](QAction& a) {
    // The busy test counts only for an in-circuit debugger; a simulator session keeps the action
    // enabled whatever IcdBusy answers.
    a.setEnabled(FMain.DebugSessionActive && !(IsIcd() && Session.IcdBusy && Session.IcdBusy()));
    a.setChecked(Session.DisassemblyShown && Session.DisassemblyShown());
  });

  QAction* breakpoints = AddAction("actViewBreakpoints", "Breakpoints", QKeySequence(Qt::SHIFT | Qt::Key_F4));
  breakpoints->setCheckable(true);
  connect(breakpoints, &QAction::triggered, this, [this] {
    QDockWidget* dock = FMain.Marks().BreakPointsDock();
    dock->setVisible(!dock->isVisible());
    if (dock->isVisible()) dock->raise();
  });
  actions.SetUpdateHandler("actViewBreakpoints", [this](QAction& a) {
    a.setEnabled(!FMain.Files().Editors().empty());
    a.setChecked(FMain.Marks().BreakPointsDock()->isVisible());
  });
}

QAction* TMainDebugCommands::AddAction(const char* id, const char* caption, const QKeySequence& shortcut) {
  QAction* action = FMain.Actions().Add(id, caption);
  action->setShortcut(shortcut);
  // With the application context the shortcut also works while a floating dock, a window of its
  // own, has the focus.
  action->setShortcutContext(Qt::ApplicationShortcut);
  return action;
}

TDebuggerKind TMainDebugCommands::Kind() const {
  return Session.Kind ? Session.Kind() : TDebuggerKind::None;
}

bool TMainDebugCommands::IsIcd() const {
  const TDebuggerKind kind = Kind();
  return kind == TDebuggerKind::Pic16Icd || kind == TDebuggerKind::Pic18Icd;
}

bool TMainDebugCommands::IsHardwareDebugging() const {
  return FMain.DebugSessionActive && IsIcd();
}

void TMainDebugCommands::RefreshBreakpoints() {
  // Without a debugger or the hook the rows stay as they are, instead of being replaced by an
  // empty list.
  if (Kind() == TDebuggerKind::None || !Session.AdvancedBreakpoints) return;
  const std::vector<std::string> texts = Session.AdvancedBreakpoints();
  FMain.Marks().BreakPoints().SetAdvancedBreakpoints(&texts);
}

// The device's only vector is jumped to without asking; the debugger views are refreshed also
// when the dialog was cancelled.
void TMainDebugCommands::actJumpToInterruptExecute() {
  TProject* project = FMain.Projects().ProjectManager().ActiveProject();
  if (project == nullptr || project->McuInfo() == nullptr) return;
  // This is the last early return: once the step is prepared, every path reaches the refresh at
  // the end, which closes the step.
  if (!Session.PrepareDebugStep || !Session.PrepareDebugStep()) return;
  if (const std::optional<int64_t> number = ChooseInterruptVector(*project->McuInfo(), &FMain))
    if (Session.JumpToInterrupt) Session.JumpToInterrupt(*number);
  if (Session.UpdateDebugViews) Session.UpdateDebugViews();
}

}  // namespace vel::ide
