// TfrmVistelOptions: the "Project Settings" window: the pattern selector with "Create new
// pattern" above a panel that takes the options pages.
#pragma once

#include <QWidget>
#include <string>

#include "designer/commands/Observable.h"
#include "designer/options/OptionsInputs.h"

class QComboBox;
class QPushButton;

namespace vel::designer {

class TBoard;
class TController;

class TfrmVistelOptions final : public QWidget, public IObserver {
 public:
  explicit TfrmVistelOptions(TController& controller, QWidget* parent = nullptr);

  void Refresh(const TCommand& command) override;
  // Selects the board's pattern without loading it (the window's own changes of the selector
  // are silent); a pattern without a file is written first.
  void ShowProjectPattern(const TBoard& board);
  std::string SelectedPattern() const;

  const TInputRegistry& Inputs() const { return FInputs; }
  QComboBox* BoardCB = nullptr;
  QPushButton* NewPatternButton = nullptr;
  QWidget* Panel = nullptr;

 protected:
  // Each explicit showing (not a tab or window around it coming into view) takes a snapshot.
  void setVisible(bool visible) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void PatternSelected();

  TController& FController;
  TInputRegistry FInputs;
};

}  // namespace vel::designer
