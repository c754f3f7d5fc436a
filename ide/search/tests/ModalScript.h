// Answers the modal dialogs that a command opens, one step per dialog shown, in order; each step
// gets the dialog in front and closes it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <deque>
#include <functional>

namespace vel::ide::testing {

class TModalScript {
 public:
  using TStep = std::function<void(QDialog& dialog)>;

  TModalScript() {
    FTimer.setInterval(1);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
    FTimer.start();
  }
  TModalScript& Then(TStep step) {
    FSteps.push_back(std::move(step));
    return *this;
  }
  bool Done() const { return FSteps.empty(); }
  int Shown() const { return FShown; }

 private:
  void Tick() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    ++FShown;
    if (FSteps.empty()) {
      dialog->reject();  // an unexpected dialog must not hang the test
      return;
    }
    const TStep step = std::move(FSteps.front());
    FSteps.pop_front();
    step(*dialog);
  }

  QTimer FTimer;
  std::deque<TStep> FSteps;
  int FShown = 0;
};

}  // namespace vel::ide::testing
