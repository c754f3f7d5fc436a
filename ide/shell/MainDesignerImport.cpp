/*
 * Converts an old designer project and opens the project file that comes out of it. The menu
 * action and the ImportOldDesign hook both end in Run, which sends the import command to a new
 * controller. The controller answers through two callbacks: report records go to the build
 * messages and into FReports, and a project file goes to Opened.
 */
#include "ide/shell/MainDesignerImport.h"

#include <QAction>

#include "designer/commands/CommandNames.h"
#include "designer/import/ImportController.h"
#include "designer/import/ProjectImport.h"
#include "designer/legacy/LegacyWidgets.h"
#include "designer/resources/ResourceCollectionController.h"
#include "ide/build/BuildController.h"
#include "ide/build/BuildStatus.h"
#include "ide/common/ActionRegistry.h"
#include "ide/common/Dialogs.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"

namespace vel::ide {

TMainDesignerImport::TMainDesignerImport(TfrmMain& main) : FMain(main) {
  designer::RegisterLegacyWidgets();
  designer::InstallImportController();
  designer::InstallResourceCollectionController();
  QAction* action = FMain.Actions().Add("actImportVistelProject", "Import Vistel Project",
                                        [&main](QAction& a) { a.setEnabled(!main.Building); });
  QObject::connect(action, &QAction::triggered, action, [this] { Run(); });
  // The lambda keeps a bare pointer to this object, which must therefore outlive every call of the
  // hook.
  main.Projects().Hooks.ImportOldDesign = [this](const std::string& designerFile, bool ask) {
    return ImportOldDesign(designerFile, ask);
  };
}

// False means the version could not be read or is not older than the current one, so nothing was
// started.
bool TMainDesignerImport::ImportOldDesign(const std::string& designerFile, bool ask) {
  int32_t version = 0;
  if (!designer::ReadDesignerFileVersion(designerFile, version) || version >= designer::CurrentVistelVersion)
    return false;
  // A refusal also returns true, so true does not prove that an import ran.
  if (ask && Dialogs().AskAddRemove("Import Vistel project",
                                    "Please note that old project will be changed permanently without "
                                    "posibility to undo action. Are you sure you want to continue?",
                                    "") != mrYes)
    return true;
  Run(designerFile);
  return true;
}

TMainDesignerImport::~TMainDesignerImport() = default;

void TMainDesignerImport::Run(const std::string& designerFile) {
  // A fresh controller for each import: the importing flag ends with the one before.
  FController.reset();
  // Assignment alone would destroy the old controller only after constructing the new one.
  FController = std::make_unique<designer::TImportVistelProjectController>();
  FReports.clear();
  FController->OnReport = [this](const std::string& record) {
    FReports.push_back(record);
    FMain.Build().AddCompilerMessage(record);
  };
  FController->OnOpenProject = [this](const std::string& projectFile) { Opened(projectFile); };
  // Sent last, when both callbacks are set and FReports is empty.
  FController->SendStringCommand(designer::cmdImportOldVistelProject, designerFile);
}

// Closing the project before empties the messages: the import's own (where the backup went) are
// shown again after it.
void TMainDesignerImport::Opened(const std::string& projectFile) {
  TOpenProjectFlags flags;
  flags.Imported = true;
  // If the count goes from 4 to 5, the records are added again; if it stays 4, they are still
  // listed and would appear twice.
  const uint64_t clears = FMain.BuildStatus().ClearCount();
  FMain.Projects().OpenProject(projectFile, flags);
  if (FMain.BuildStatus().ClearCount() != clears)
    for (const std::string& record : FReports) FMain.Build().AddCompilerMessage(record);
}

}  // namespace vel::ide
