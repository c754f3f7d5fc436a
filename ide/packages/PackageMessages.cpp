/*
 * Carries package messages from any thread to the two registered windows as Qt events. Send blocks
 * its caller until the event object is destroyed, Post returns at once, and Close drops what is
 * queued and lets waiting senders go. One shared state, guarded by its lock, holds the window
 * pointers and the closed flag.
 */
#include "ide/packages/PackageMessages.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vel::ide {

struct TPackageMessageEvent::TDelivery {
  // Atomic because the thread that deletes the event sets it without the lock while the sender
  // reads it.
  std::atomic<bool> Done = false;
};

namespace {

struct TMessengerState {
  std::mutex Lock;
  std::condition_variable Delivered;
  QPointer<QObject> Main, Details;
  bool Closed = false;
};

TMessengerState& State() {
  static TMessengerState state;
  return state;
}

QPointer<QObject>& Target(TMessengerState& state, TPackageWindow window) {
  return window == TPackageWindow::Main ? state.Main : state.Details;
}

}  // namespace

QEvent::Type TPackageMessageEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

TPackageMessageEvent::~TPackageMessageEvent() {
  if (!FDelivery) return;
  // Without the lock: Qt may delete the event inside a postEvent made under it.
  FDelivery->Done = true;
  State().Delivered.notify_all();
}

void TPackageMessenger::SetWindow(TPackageWindow window, QObject* target) {
  TMessengerState& state = State();
  std::lock_guard lock(state.Lock);
  Target(state, window) = target;
  if (target) state.Closed = false;
}

void TPackageMessenger::Send(TPackageWindow window, int message, qintptr wParam, qintptr lParam, std::string text) {
  TMessengerState& state = State();
  std::unique_lock lock(state.Lock);
  QObject* target = Target(state, window).data();
  if (state.Closed || !target) return;
  if (target->thread() == QThread::currentThread()) {
    // The lock is not recursive, and the handler may itself send or post, so it has to be free
    // before the window runs. This event has no delivery record, so its destructor signals nobody.
    lock.unlock();
    TPackageMessageEvent event(message, wParam, lParam, std::move(text));
    QCoreApplication::sendEvent(target, &event);
    return;
  }
  auto event = std::make_unique<TPackageMessageEvent>(message, wParam, lParam, std::move(text));
  auto delivery = std::make_shared<TPackageMessageEvent::TDelivery>();
  // Qt owns and deletes the posted event, so the sender keeps its own share of the record and can
  // read Done after the event is gone.
  event->FDelivery = delivery;
  QCoreApplication::postEvent(target, event.release());
  // A wake-up between the test and the wait is caught by the next round.
  while (!delivery->Done && !state.Closed) state.Delivered.wait_for(lock, std::chrono::milliseconds(20));
}

void TPackageMessenger::Post(TPackageWindow window, int message, qintptr wParam, qintptr lParam) {
  TMessengerState& state = State();
  std::lock_guard lock(state.Lock);
  if (QObject* target = Target(state, window).data(); target && !state.Closed)
    QCoreApplication::postEvent(target, new TPackageMessageEvent(message, wParam, lParam));
}

void TPackageMessenger::Close() {
  TMessengerState& state = State();
  {
    std::lock_guard lock(state.Lock);
    // Set before the queue is emptied, under the same lock, so no new message can slip in behind
    // the removal.
    state.Closed = true;
    // Messages posted before and not handled yet go too.
    for (QObject* target : {state.Main.data(), state.Details.data()})
      if (target) QCoreApplication::removePostedEvents(target, TPackageMessageEvent::EventType());
    state.Main = nullptr;
    state.Details = nullptr;
  }
  state.Delivered.notify_all();
}

}  // namespace vel::ide
