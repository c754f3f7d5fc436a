/*
 * Shows the statistics window for the active project, fed from the debug file that the project
 * names. The action, a finished build, a change of project and the project's options all lead to
 * ShowStatistics, which creates the window if needed, sets its inputs and then refreshes its
 * pages. The window stays in FWindow between calls, so a hidden one can be shown again.
 */
#include "ide/shell/MainStatistics.h"

#include <QAction>
#include <QDateTime>
#include <QLocale>

#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainTools.h"
#include "ide/tools/StatGeneratorPIC.h"
#include "platform/FileNames.h"

namespace vel::ide {

TMainStatistics::TMainStatistics(TfrmMain& main) : FMain(main) {
  QAction* statistics = FMain.Actions().Add("actViewStatistics", "Statistics", [this](QAction& a) {
    a.setEnabled(FMain.Projects().Active().Get() != nullptr);
  });
  statistics->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
  // Visible() is passed as `reuse`: a window on screen is reloaded in place, while a hidden or
  // missing one is replaced by a new one.
  connect(statistics, &QAction::triggered, this, [this] { ShowStatistics(Visible()); });
  FMain.Projects().Hooks.StatisticsProject = [this](const TProject* project) {
    ActiveProjectChanged(project);
  };
}

TMainStatistics::~TMainStatistics() {
  // The hook holds this object's address, so it must not outlast it.
  FMain.Projects().Hooks.StatisticsProject = nullptr;
}

bool TMainStatistics::Visible() const {
  return FWindow != nullptr && FWindow->isVisible();
}

int TMainStatistics::ShowStatistics(bool reuse) {
  const TProject* project = FMain.Projects().Active().Get();
  if (project == nullptr) return 1;
  if (!reuse || FWindow == nullptr) {
    // The assignment deletes the previous window, so a pointer taken earlier from Window() is no
    // longer valid.
    FWindow = std::make_unique<TStatGeneratorPIC>(&FMain);
    FWindow->HeapOption = [this] {
      // The project is looked up at each call, so the answer follows a later change of project or
      // of its heap option; no project counts as no heap.
      const TProject* active = FMain.Projects().Active().Get();
      return active != nullptr && active->UseHeap;
    };
    FWindow->OpenFolder = [this](const std::string& folder) { FMain.Tools().OpenDocument(folder); };
  }
  FWindow->McuDefinitionFile = FMain.ExeFolder() + "Defs/" + project->DeviceName + ".vdev";
  const std::string dbg = ResolvePathCase(project->DbgFileName);
  // The window already exists here but has not been given this file; the caller decides from the
  // result 1 whether to hide it.
  if (!FileExists(dbg)) {
    Dialogs().ShowError("File not accessible.", "Failed to run statistics - DBG file is missing",
                        "An error occured while trying to read a .DBG file. You are probably trying to run "
                        "stistics without first making .dbg file. To make a .dbg file you need to succesfully "
                        "build you project first and run statistics.");
    return 1;
  }
  FWindow->SetDBGFile(dbg);
  FWindow->ProjectFileName = project->ProjectFileName;
  FWindow->PrintFolder = ExtractFilePath(project->ProjectFileName) + "Images/";
  FWindow->BuildTime = FromQ(QDateTime::currentDateTime().toString(QLocale().dateTimeFormat(QLocale::ShortFormat)));
  // The pages are built from the values set above, so a new input has to be set before this call.
  FWindow->RefreshPages();
  if (!FWindow->isVisible()) FWindow->show();
  return 0;
}

void TMainStatistics::AfterBuild(bool shown) {
  // If the window is hidden now and was not shown before the build, the first test fails and
  // nothing is loaded.
  if ((shown || Visible()) && ShowStatistics(true) != 0) FWindow->hide();
}

// The figures shown are those of the active project's last build, or none.
void TMainStatistics::ActiveProjectChanged(const TProject* project) {
  if (!Visible()) return;
  // The file is tested here first, so that switching to a project that was never built hides the
  // window quietly instead of raising the error of ShowStatistics.
  if (project == nullptr || !FileExists(ResolvePathCase(project->DbgFileName)))
    FWindow->hide();
  else
    ShowStatistics(true);
}

void TMainStatistics::AfterProjectOptions() {
  if (!Visible()) return;
  // The labels are updated first, so they follow the heap option even when the reload stops at a
  // missing debug file.
  FWindow->UpdateHeapLabels();
  ShowStatistics(true);
}

}  // namespace vel::ide
