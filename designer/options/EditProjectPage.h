// TEditProjectDesignerPage: joins the edit-project dialog and the designer's project settings:
// the settings window sits on the dialog's "Vistel settings" page, the pattern wizard takes the
// dialog's place while it runs, and the dialog's OK and Cancel reach the settings as commands.
#pragma once

#include <QPointer>
#include <functional>

#include "designer/commands/Observable.h"

namespace vel::ide {
class TfrmConfigs;
}

namespace vel::designer {

class TBoard;
class TVistelOptionsController;

class TEditProjectDesignerPage final : public IObserver {
 public:
  // Sets the dialog's designer hooks and observes the controller's model; both outlive the page.
  TEditProjectDesignerPage(ide::TfrmConfigs& dialog, TVistelOptionsController& controller);
  // Clears the dialog's designer hooks: the dialog outlives the designer's controllers.
  ~TEditProjectDesignerPage() override;
  TEditProjectDesignerPage(const TEditProjectDesignerPage&) = delete;
  TEditProjectDesignerPage& operator=(const TEditProjectDesignerPage&) = delete;

  void Refresh(const TCommand& command) override;

  // After an accepted edit (the dialog's device and clock already given to the project): the
  // main window refreshes the designer, and regenerates its code when the settings changed.
  std::function<void(bool regenerate)> EditProjectOkSuccess;

 private:
  // After "require VistelOptions form": the patterns, the controller lists, the device and clock.
  void RequestDesignerOptions();
  void ShowWizard(bool show);
  // The dialog's clock edit takes the board's clock in MHz.
  void ShowBoardClock(const TBoard& board);

  QPointer<ide::TfrmConfigs> FDialog;
  TVistelOptionsController& FController;
};

}  // namespace vel::designer
