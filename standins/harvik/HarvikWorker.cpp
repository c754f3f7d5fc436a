/*
 * Runs queued jobs one after another on a single thread. FLock guards the queue and FStopping, but
 * is released while a job runs, so a job can itself queue more.
 */
#include "standins/harvik/HarvikWorker.h"

#include <QThread>

namespace vel::harvik {

THarvikWorker::THarvikWorker() : FThread(QThread::create([this] { Run(); })) { FThread->start(); }

THarvikWorker::~THarvikWorker() {
  {
    std::lock_guard lock(FLock);
    FStopping = true;
    FJobs.clear();
    // Atomic because the running job polls it without the lock.
    FCancelled = true;
  }
  FWake.notify_all();
  FThread->wait();
}

void THarvikWorker::Queue(std::function<void()> job) {
  {
    std::lock_guard lock(FLock);
    if (FStopping) return;
    FJobs.push_back(std::move(job));
  }
  FWake.notify_one();
}

void THarvikWorker::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(FLock);
      FWake.wait(lock, [this] { return FStopping || !FJobs.empty(); });
      if (FStopping) return;
      job = std::move(FJobs.front());
      FJobs.pop_front();
    }
    job();
  }
}

}  // namespace vel::harvik
