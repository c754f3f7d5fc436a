// TMainController: the designer main window's controller. It owns the main model, binds the
// designer main form's actions to designer commands, decides when each action is enabled, and
// makes the editor controller.
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "designer/commands/Controller.h"
#include "designer/main/VistelMain.h"

class QAction;
class QImage;
class QWidget;

namespace vel::designer {

class TEditorController;
class TInspectorRow;
class TMainModel;

// What the environment's main window gives the designer.
struct TMainHosts {
  QWidget* DesignerPanel = nullptr;            // parent of the designer main form
  QWidget* EditProjectDialog = nullptr;        // hosts the new-board wizard
  QWidget* OptionsDesignerTab = nullptr;       // hosts the designer settings
  QWidget* EditProjectDesignerPage = nullptr;  // hosts the designer options
  std::string LayoutsFolder;                   // kept, not used by the designer
  std::string SettingsFolder;                  // holds "docking.ini"; empty: the program's folder
  std::function<void()> ShowSettings;          // opens the options window on the designer settings
  // The environment's print preview and printing of a picture, titled.
  std::function<void(const QImage&, const std::string&)> PrintPreview, Print;
};

class TMainController final : public TController {
 public:
  // Takes the designer main form or makes it (a child of the designer panel), binds its actions,
  // and makes and registers the editor controller when none is registered.
  explicit TMainController(const TMainHosts& hosts);
  // Unbinds the actions; the designer main form stays.
  ~TMainController() override;

  TMainModel& Model() const { return *FModel; }
  TfrmVistelMain& Form() const { return *FForm; }

  // The bound handlers. Action names compare without regard to case.
  void ActionExecute(QAction& action);
  void ActionUpdate(QAction& action);
  // Cut, copy, paste, delete, undo, redo and select all: their shortcuts belong to the designer
  // only while it has the focus.
  void EditActionUpdate(QAction& action);

 protected:
  void HandleIntegerCommand(std::string_view name, int32_t value) override;
  void HandleObjectCommand(std::string_view name, const TObjParam& object) override;

 private:
  void BindActions();
  void PassInspectorRow(TInspectorRow& row);
  // Save Screen To BMP, Print Preview and Print Screen of the active screen.
  void OutputScreen(std::string_view action);

  std::unique_ptr<TMainModel> FModel;
  QPointer<TfrmVistelMain> FForm;  // not owned: one for the whole run, which may end first
  QMetaObject::Connection FSettingsConnection;
  std::function<void(const QImage&, const std::string&)> FPrintPreview, FPrint;
};

// The registered main controller; made and registered (with the editor controller) when there
// is none. The environment then gives the editor model its editor files, attaches its own
// observers and sends "main form created".
TMainController* CreateMainController(const TMainHosts& hosts);

}  // namespace vel::designer
