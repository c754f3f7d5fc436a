// The package browser's picture pool: each package's picture is read from the picture cache or
// fetched over http(s) on one of ten threads, bounded in time and size, recognised by its first
// bytes, and handed to its receiver on the GUI thread.
#pragma once

#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace vel::ide {

class TSnaplingPictures final : public QObject {
 public:
  static constexpr int MaxThreads = 10;
  static constexpr int TimeoutMs = 30000;
  static constexpr qint64 MaxBytes = 4 * 1024 * 1024;

  // `cacheFolder` with its trailing "/"; created when a picture is first stored.
  explicit TSnaplingPictures(std::string cacheFolder, QObject* parent = nullptr);
  // Stops the fetches and waits for their threads.
  ~TSnaplingPictures() override;

  // `onPicture` runs on this object's thread with the picture, unless the address names no file
  // or no picture came. A cached picture is read without any request.
  void Fetch(const std::string& url, std::function<void(const QImage&)> onPicture);
  // Blocks until every fetch has finished (tests).
  void WaitForDone() { FPool.waitForDone(); }

  // The picture of the address: the cache file's, else fetched and stored in the cache. A null
  // picture when there is none. Runs on any thread.
  static QImage LoadGraphic(const std::string& url, const std::string& cacheFile, const std::atomic<bool>& stop);

 private:
  std::string FCacheFolder;
  QThreadPool FPool;
  std::shared_ptr<std::atomic<bool>> FStop = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace vel::ide
