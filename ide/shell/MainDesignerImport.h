// The main window's "Import Vistel Project": the designer's import dialog over a fresh import
// controller, then the imported project opened when the designer can open it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vel::designer {
class TImportVistelProjectController;
}

namespace vel::ide {

class TfrmMain;

class TMainDesignerImport {
 public:
  // Adds the action; installs the import and resource collection controllers in the designer's
  // controller set.
  explicit TMainDesignerImport(TfrmMain& main);
  ~TMainDesignerImport();
  TMainDesignerImport(const TMainDesignerImport&) = delete;
  TMainDesignerImport& operator=(const TMainDesignerImport&) = delete;

  // Shows the dialog; with a designer file the import runs at once. The controller lives until
  // the next import, so its dialog can be looked at.
  void Run(const std::string& designerFile = {});
  // A designer file older than the current format is imported (after a Yes when `ask`) and its
  // project opened; false for a current file.
  bool ImportOldDesign(const std::string& designerFile, bool ask);
  designer::TImportVistelProjectController* Controller() const { return FController.get(); }

 private:
  void Opened(const std::string& projectFile);

  TfrmMain& FMain;
  std::unique_ptr<designer::TImportVistelProjectController> FController;
  std::vector<std::string> FReports;  // the messages of the last import
};

}  // namespace vel::ide
