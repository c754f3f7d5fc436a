#include "ide/shell/MainDesignerImport.h"

#include <QAction>

#include "designer/commands/CommandNames.h"
#include "designer/import/ImportController.h"
#include "designer/resources/ResourceCollectionController.h"
#include "ide/build/BuildController.h"
#include "ide/common/ActionRegistry.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"

namespace vel::ide {

TMainDesignerImport::TMainDesignerImport(TfrmMain& main) : FMain(main) {
  designer::InstallImportController();
  designer::InstallResourceCollectionController();
  QAction* action = FMain.Actions().Add("actImportVistelProject", "Import Vistel Project",
                                        [&main](QAction& a) { a.setEnabled(!main.Building); });
  QObject::connect(action, &QAction::triggered, action, [this] { Run(); });
}

TMainDesignerImport::~TMainDesignerImport() = default;

void TMainDesignerImport::Run(const std::string& designerFile) {
  // A fresh controller for each import: the importing flag ends with the one before.
  FController.reset();
  FController = std::make_unique<designer::TImportVistelProjectController>();
  FController->OnReport = [this](const std::string& record) { FMain.Build().AddCompilerMessage(record); };
  FController->OnOpenProject = [this](const std::string& projectFile) { Opened(projectFile); };
  FController->SendStringCommand(designer::cmdImportOldVistelProject, designerFile);
}

void TMainDesignerImport::Opened(const std::string& projectFile) {
  FMain.Projects().OpenProject(projectFile);
}

}  // namespace vel::ide
