// TProjectVistelMemento: the values of every input of one options window, taken when the window
// is shown and written back when the edit is cancelled.
#pragma once

#include <QPointer>
#include <array>
#include <string>
#include <vector>

#include "designer/options/OptionsInputs.h"

namespace vel::designer {

class TProjectVistelMemento {
 public:
  // A window whose inputs the registry lists, in the window's order.
  TProjectVistelMemento(QWidget* window, const TInputRegistry& registry);

  // Records every registered input under its kind; the text of the combo box named "BoardCB" is
  // also the pattern name.
  void Take();
  // Writes the values back kind by kind (combo boxes first, labelled edits last); each write fires
  // the control's change signals as the user's edit would. Freed controls are skipped.
  void Restore();

  QWidget* Window() const { return FWindow; }
  const std::string& PatternName() const { return FPatternName; }

 private:
  struct TValue {
    QPointer<QWidget> Control;
    std::string Text;
  };

  QPointer<QWidget> FWindow;
  const TInputRegistry& FRegistry;
  std::string FPatternName;
  std::array<std::vector<TValue>, InputKindCount> FValues;
};

}  // namespace vel::designer
