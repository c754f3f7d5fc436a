#include "ide/shell/MainOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QMenu>

#include "ide/build/BuildController.h"
#include "ide/common/Dialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/Options.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"

namespace vel::ide {

TMainOptions::TMainOptions(TfrmMain& main) : FMain(main) {
  TOptionsHooks hooks;
  hooks.ApplyEditorOptions = [this] { ApplyEditorOptions(); };
  FWindow = std::make_unique<TfrmOptions>(FMain.ExeFolder(), std::move(hooks), &FMain);
  FWindow->setObjectName("frmOptions");

  QAction* show = FMain.Actions().Add("actShowOptions", "Options");
  show->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F12));
  connect(show, &QAction::triggered, this, &TMainOptions::ShowOptions);
  if (QMenu* tools = FMain.MainMenu("Tools")) tools->addAction(show);

  FMain.Build().OutputOptions = [this] { return FWindow->OutputOptions(); };
  FMain.StartupOptions = [this] {
    TStartupOptions options;
    options.LoadLastProjectOnStartup = FWindow->chbLastProject->isChecked();
    options.ShowPageOnStartup = FWindow->chbStartPage->isChecked();
    return options;
  };
}

TMainOptions::~TMainOptions() {
  FMain.Build().OutputOptions = nullptr;
  FMain.StartupOptions = nullptr;
}

void TMainOptions::ShowOptions() {
  if (FWindow->exec() != mrOk) return;
  ApplyEditorOptions();
  if (TfrmEditor* editor = FMain.Files().GetActiveEditor(); editor != nullptr && !editor->IsPicture)
    editor->SrcEditor()->viewport()->update();
}

void TMainOptions::ApplyEditorOptions() {
  const TOptionsSettings settings = FWindow->Settings();
  TEditorOptions& options = FMain.EditorOptions;
  options.CodeFolding = FWindow->JvXPCheckbox2->isChecked();
  options.ShowIndentGuides = FWindow->JvXPCheckbox3->isChecked();
  options.SourceFileChangePolicy = settings.SourceChangePolicy;
  for (const TMainFiles::TEntry& entry : FMain.Files().Editors())
    if (!entry.Editor->IsPicture) FMain.Files().ConfigureNewEditor(*entry.Editor);
  FMain.Projects().ProjectManager().ExternalChangeMode = settings.ProjectChangePolicy;
  FMain.SetAutoSave(settings.AutoSave, settings.AutoSaveInterval);
}

}  // namespace vel::ide
