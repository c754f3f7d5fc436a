// TfrmPatternWizard: the frame in which a new hardware pattern is made: the numbered steps, the
// options pages one at a time, and Back, Next and Cancel.
#pragma once

#include <QWidget>

#include "designer/commands/Observable.h"

class QListWidget;
class QPushButton;
class QTabWidget;

namespace vel::designer {

class TController;
class TfrmVistelOptionsTabs;

class TfrmPatternWizard final : public QWidget, public IObserver {
 public:
  explicit TfrmPatternWizard(TController& controller, QWidget* parent = nullptr);

  void Refresh(const TCommand& command) override;
  // The pages without their tab row, on the name page, placed into the main panel.
  void EmbedPages(TfrmVistelOptionsTabs& tabs);
  void UpdateButtons(const QTabWidget& pager);
  void UpdateSteps(const QTabWidget& pager);

  QListWidget* Navigation_LB = nullptr;  // the steps, the current one in bold
  QWidget* MainPanel = nullptr;
  QPushButton* Back_Btn = nullptr;
  QPushButton* Next_Btn = nullptr;
  QPushButton* Cancel_Btn = nullptr;
  bool CustomRoutinesStep = false;

 protected:
  // Each explicit showing (not a tab or window around it coming into view) takes a snapshot.
  void setVisible(bool visible) override;

 private:
  TController& FController;
};

}  // namespace vel::designer
