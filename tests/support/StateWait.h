// How long an offscreen GUI test waits for a state (a window shown, a value changed, a worker's
// answer, the event queue empty) before taking it as never coming: long, as CI shares a loaded
// machine; one limit for every wait, so that none is a wait for a time in disguise.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTimer>
#include <chrono>

namespace vel::testing {

inline constexpr std::chrono::milliseconds StateWait{60000};
// The same limit for Qt's calls that take milliseconds.
inline constexpr int StateWaitMs = static_cast<int>(StateWait.count());

// Processes events until `done` holds, looking again after each event and at least every few
// milliseconds (a worker thread may change the state without an event); false after StateWait.
template <class TDone>
bool WaitForState(TDone&& done) {
  const QDeadlineTimer deadline(StateWait);
  QTimer wake;
  wake.start(5);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

// Processes events until none is left to process: what the last input started has run.
inline void ProcessPendingEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace vel::testing
