// One worker thread that runs the library's jobs in the order they were queued. A QThread, so
// that sockets made on it have an event dispatcher for their blocking waits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

namespace vel::harvik {

class THarvikWorker {
 public:
  THarvikWorker();
  // Drops the jobs still queued, lets the running one end and joins the thread.
  ~THarvikWorker();
  THarvikWorker(const THarvikWorker&) = delete;
  THarvikWorker& operator=(const THarvikWorker&) = delete;

  void Queue(std::function<void()> job);
  // True once the worker is being ended: the running job gives up its transfer.
  bool Stopping() const { return FCancelled; }

 private:
  void Run();

  std::mutex FLock;
  std::condition_variable FWake;
  std::deque<std::function<void()>> FJobs;
  bool FStopping = false;
  std::atomic<bool> FCancelled = false;
  std::unique_ptr<QThread> FThread;
};

}  // namespace vel::harvik
