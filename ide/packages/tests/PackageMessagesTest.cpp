/*
 * Checks how package messages pass between threads: a sender blocks until the window handles its
 * message or the messenger is closed. The windows live on the test's thread, so nothing sent from
 * another thread arrives before that thread calls processEvents.
 */
#include "ide/packages/PackageMessages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <thread>

namespace vel::ide {
namespace {

class TCountingWindow final : public QObject {
 public:
  int Handled = 0;
  bool event(QEvent* e) override {
    if (e->type() != TPackageMessageEvent::EventType()) return QObject::event(e);
    // Only package messages count; other events take QObject's usual way.
    ++Handled;
    return true;
  }
};

// A sender from another thread returns once the window has handled the message.
TEST(PackageMessenger, SendWaitsForTheWindow) {
  TCountingWindow window;
  TPackageMessenger::SetWindow(TPackageWindow::Main, &window);
  std::atomic<bool> returned = false;
  std::thread sender([&] {
    TPackageMessenger::Send(TPackageWindow::Main, WM_PACKAGE_INSTALLED, 3, -1);
    returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The event loop has not run yet, so the sender must still be blocked.
  EXPECT_FALSE(returned);
  while (!returned) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  sender.join();
  EXPECT_EQ(window.Handled, 1);
  // The messenger's state is static, so it is closed before the window goes.
  TPackageMessenger::Close();
}

// Closing releases a sender the window never answers, and later messages go nowhere.
TEST(PackageMessenger, CloseReleasesAWaitingSenderAndDropsLaterMessages) {
  TCountingWindow window;
  TPackageMessenger::SetWindow(TPackageWindow::Details, &window);
  std::thread sender([] { TPackageMessenger::Send(TPackageWindow::Details, WM_DOWNLOAD_PROGRESS, 3, 50); });
  // Gives the sender time to block; no events are processed meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  TPackageMessenger::Close();
  sender.join();
  TPackageMessenger::Post(TPackageWindow::Details, WM_PACKAGES_LOADED, 0, -1);
  TPackageMessenger::Send(TPackageWindow::Details, WM_DOWNLOAD_PROGRESS, 3, 60);
  // Would deliver anything still queued, so the zero below covers the released message too.
  QCoreApplication::processEvents();
  EXPECT_EQ(window.Handled, 0);
}

}  // namespace
}  // namespace vel::ide
