// The window messages of the package library's callbacks and how they reach the windows: the
// two window handles (main window, details page) and the sending and posting of messages from
// the library's threads. A sent message blocks its sender until the window has handled it;
// once the messenger is closed nothing is delivered and no sender waits any more.
#pragma once

#include <QEvent>
#include <QObject>
#include <memory>
#include <string>

namespace vel::ide {

// Package-library messages: WParam the package id (or 0), LParam -1 for true and 0 for false
// (the position for progress, 0 for a status text, which travels in the event's text).
enum TPackageMessage : int {
  WM_PACKAGE_INSTALLED = 5015,
  WM_PACKAGE_UNINSTALLED = 5016,
  WM_PACKAGE_UPDATED = 5017,
  WM_OPEN_PACKAGE_EXAMPLE = 5018,
  WM_PACKAGES_IDLE = 5020,  // backup finished
  WM_PACKAGES_SYNC = 5021,  // restore finished
  WM_PACKAGES_LOADED = 5022,
  WM_DOWNLOAD_PROGRESS = 6025,
  WM_DOWNLOAD_STATUS = 6026,
  WM_DOWNLOAD_FINISHED = 6027,
  WM_INSTALL_FINISHED = 6028,
  WM_UNINSTALL_FINISHED = 6029,
  WM_UPDATE_FINISHED = 6030,
  WM_PACKAGES_CHANGED = 6031,
  WM_PACKAGE_PROGRESS = 6032,
  WM_PACKAGE_STATUS = 6033,
  WM_PACKAGE_PENDING = 6035,
  WM_PACKAGE_DOWNLOADING = 6036,
  WM_PACKAGE_INSTALLING = 6037,
  WM_PACKAGE_UNINSTALLING = 6038,
  WM_PACKAGES_ERROR = 6040,  // the library's reason of a failed synchronisation, backup or restore
};

// A package-library message, posted from any thread (QCoreApplication::postEvent).
class TPackageMessageEvent final : public QEvent {
 public:
  static QEvent::Type EventType();
  TPackageMessageEvent(int message, qintptr wParam, qintptr lParam, std::string text = {})
      : QEvent(EventType()), Message(message), WParam(wParam), LParam(lParam), Text(std::move(text)) {}
  // Tells a waiting sender that the message is handled or dropped.
  ~TPackageMessageEvent() override;
  int Message;
  qintptr WParam;
  qintptr LParam;    // -1 marks "done"
  std::string Text;  // the text a message carries (example path, status text)

 private:
  friend class TPackageMessenger;
  struct TDelivery;
  std::shared_ptr<TDelivery> FDelivery;
};

enum class TPackageWindow { Main, Details };

class TPackageMessenger {
 public:
  TPackageMessenger() = delete;

  // MainWindowHandle and DetailsWindowHandle; null when there is none. Opens the messenger.
  static void SetWindow(TPackageWindow window, QObject* target);
  // From any thread: handled by the window before it returns (at once on the window's own
  // thread). Nothing happens without the window or once closed.
  static void Send(TPackageWindow window, int message, qintptr wParam, qintptr lParam, std::string text = {});
  static void Post(TPackageWindow window, int message, qintptr wParam, qintptr lParam);
  // Drops every later delivery and releases every sender still waiting: before the windows go.
  static void Close();
};

}  // namespace vel::ide
