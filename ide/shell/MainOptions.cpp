/*
 * Links the options window to the rest of the main window. The constructor hands the window a set
 * of hooks for styles, start page, templates, editor options and the designer's settings, and
 * lends the build and start-up code functions that read its controls. Those functions use the
 * window directly, so the destructor withdraws them.
 */
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainStartPage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>

#include "designer/commands/Controller.h"
#include "designer/core/DesignerControllers.h"
#include "designer/core/SettingsController.h"
#include "designer/core/SettingsForm.h"
#include "ide/build/BuildController.h"
#include "ide/common/Dialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/Options.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainSettings.h"

namespace vel::ide {

TMainOptions::TMainOptions(TfrmMain& main) : FMain(main) {
  TOptionsHooks hooks;
  // The designer's settings while its controllers exist.
  hooks.HasDesignerPart = [] {
    return designer::DesignerController(designer::TDesignerControllerKind::Settings) != nullptr;
  };
  hooks.DesignerCommand = [this](std::string_view command) {
    designer::ControlCenter().SendCommand(command);
    // Done after each command, so that a settings form which exists only once the command has run
    // still gets its hooks.
    ConnectDesignerSettings();
  };
  hooks.ApplyEditorOptions = [this] { ApplyEditorOptions(); };
  hooks.SetStartPageShown = [this](bool show) { FMain.StartPage().SetShowOnStartup(show); };
  hooks.Styles = [this] {
    QStringList names;
    for (int i = 0; i < FMain.Settings().ComboBox1()->count(); ++i)
      names << FMain.Settings().ComboBox1()->itemText(i);
    return std::pair(names, FMain.Settings().ComboBox1()->currentIndex());
  };
  hooks.ApplyStyle = [this](int index) {
    FMain.Settings().ComboBox1()->setCurrentIndex(index);
    // Called explicitly, so the style is applied even when the index was already the current one.
    FMain.Settings().ComboBox1Change();
  };
  hooks.Templates = [this] { return AutoCompleteTemplates; };
  // Held by a unique_ptr although it also has a Qt parent, so this object must be destroyed before
  // the main window deletes its children.
  FWindow = std::make_unique<TfrmOptions>(FMain.ExeFolder(), std::move(hooks), &FMain);
  FWindow->setObjectName("frmOptions");

  QAction* show = FMain.Actions().Add("actShowOptions", "Options");
  show->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F12));
  connect(show, &QAction::triggered, this, &TMainOptions::ShowOptions);

  FMain.Build().OutputOptions = [this] { return FWindow->OutputOptions(); };
  // Reads the check boxes when asked, so the caller gets their present state.
  FMain.StartupOptions = [this] {
    TStartupOptions options;
    options.LoadLastProjectOnStartup = FWindow->chbLastProject->isChecked();
    options.ShowPageOnStartup = FWindow->chbStartPage->isChecked();
    return options;
  };
}

TMainOptions::~TMainOptions() {
  // Both functions capture this object and would reach a destroyed window if they stayed set.
  FMain.Build().OutputOptions = nullptr;
  FMain.StartupOptions = nullptr;
}

void TMainOptions::ShowOptions(int page) {
  // A negative page leaves the window on the page it has.
  if (page >= 0) FWindow->SelectPage(static_cast<TfrmOptions::TPage>(page));
  // Closing with any other result applies nothing to the editors from here.
  if (FWindow->exec() != mrOk) return;
  ApplyEditorOptions();
  if (TfrmEditor* editor = FMain.Files().GetActiveEditor(); editor != nullptr && !editor->IsPicture)
    editor->SrcEditor()->viewport()->update();
}

// The designer's settings page marks this window modified and keeps it open on a bad entry.
void TMainOptions::ConnectDesignerSettings() {
  auto* settings = dynamic_cast<designer::TSettingsController*>(
      designer::DesignerController(designer::TDesignerControllerKind::Settings));
  // Without the designer's settings controller or its form there is nothing to connect, and the
  // call does nothing.
  if (settings == nullptr || settings->Form() == nullptr || !FWindow) return;
  designer::TfrmSettings& form = *settings->Form();
  form.SetOptionsModified = [this](bool modified) { FWindow->SetModifiedMark(modified); };
  form.KeepOptionsOpen = [this] { FWindow->KeepOpen(); };
}

}  // namespace vel::ide
