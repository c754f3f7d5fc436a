/*
 * Loads package pictures on pool threads and hands them back through the event loop. Fetch derives
 * the cache file's name and queues a task; the task calls LoadGraphic, which reads the cache file
 * or, if that cannot be opened, downloads the address. The tasks share one stop flag, which they
 * test before and after loading and which a running download polls. A failure at any step gives a
 * null picture, and the receiver is then not called.
 */
#include "ide/packages/SnaplingPictures.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include "ide/common/QtText.h"
#include "ide/packages/SnaplingUtils.h"

namespace vel::ide {

namespace {

const char* FormatOf(TPictureKind kind) {
  switch (kind) {
    case TPictureKind::Bitmap: return "BMP";
    case TPictureKind::Png: return "PNG";
    case TPictureKind::Jpeg: return "JPG";
    case TPictureKind::None: break;
  }
  return nullptr;
}

// The body of an http(s) address, empty on any failure, a body over the limit, the time-out or
// a stop.
QByteArray Download(const std::string& url, const std::atomic<bool>& stop) {
  const QUrl address(ToQ(url));
  if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https")) return {};
  QNetworkAccessManager manager;
  QNetworkRequest request(address);
  request.setTransferTimeout(TSnaplingPictures::TimeoutMs);
  request.setHeader(QNetworkRequest::UserAgentHeader, "usersession");
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  // Declared after the manager, so the reply is destroyed before it.
  std::unique_ptr<QNetworkReply> reply(manager.get(request));
  QByteArray body;
  bool failed = false;
  QEventLoop loop;
  QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
    body += reply->readAll();
    // Checked as data arrives, so an oversized body is cut off early. The abort makes the reply
    // finish, which ends the loop.
    if (body.size() > TSnaplingPictures::MaxBytes) {
      failed = true;
      reply->abort();
    }
  });
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (!stop) return;
    failed = true;
    reply->abort();
  });
  // The stop flag emits no signal, so it is looked at every 50 ms.
  poll.start(50);
  // A reply that has already finished would not emit its signal again, and the loop would never
  // quit.
  if (!reply->isFinished()) loop.exec();
  if (failed || reply->error() != QNetworkReply::NoError) return {};
  body += reply->readAll();
  return body.size() > TSnaplingPictures::MaxBytes ? QByteArray() : body;
}

}  // namespace

TSnaplingPictures::TSnaplingPictures(std::string cacheFolder, QObject* parent)
    : QObject(parent), FCacheFolder(std::move(cacheFolder)) {
  FPool.setMaxThreadCount(MaxThreads);
}

// The flag is set first to end running downloads, then queued tasks are dropped, then the running
// ones are awaited. The object therefore outlives every task that uses it.
TSnaplingPictures::~TSnaplingPictures() {
  *FStop = true;
  FPool.clear();
  FPool.waitForDone();
}

QImage TSnaplingPictures::LoadGraphic(const std::string& url, const std::string& cacheFile,
                                      const std::atomic<bool>& stop) {
  if (url.empty()) return {};
  QByteArray bytes;
  QFile cached(ToQ(cacheFile));
  const bool fromCache = cached.open(QIODevice::ReadOnly);
  // One byte more than the limit is requested, so a file that is too large shows up as 4194305
  // bytes and is refused below.
  if (fromCache)
    bytes = cached.read(MaxBytes + 1);
  else
    bytes = Download(url, stop);
  const char* format = FormatOf(TSnaplingUtils::SniffPicture(std::string_view(bytes.constData(), bytes.size())));
  if (format == nullptr || bytes.size() > MaxBytes) return {};
  QImage picture;
  if (!picture.loadFromData(bytes, format)) return {};
  // Stored only after decoding, so a body that is no picture stays out of the cache. QSaveFile
  // puts the file in place on commit, so no half-written one is seen; a failed store still returns
  // the picture.
  if (!fromCache) {
    QDir().mkpath(QFileInfo(ToQ(cacheFile)).absolutePath());
    QSaveFile file(ToQ(cacheFile));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) file.commit();
  }
  return picture;
}

void TSnaplingPictures::Fetch(const std::string& url, std::function<void(const QImage&)> onPicture) {
  const std::string name = TSnaplingUtils::CacheFileName(url);
  if (name.empty()) return;
  QPointer<TSnaplingPictures> self(this);
  FPool.start([self, stop = FStop, url, file = FCacheFolder + name, onPicture = std::move(onPicture)] {
    if (*stop) return;
    const QImage picture = LoadGraphic(url, file, *stop);
    if (picture.isNull() || *stop) return;
    // The picture reaches its receiver on the GUI thread, never while it paints.
    QMetaObject::invokeMethod(
        self.data(), [self, onPicture, picture] { if (self) onPicture(picture); }, Qt::QueuedConnection);
  });
}

}  // namespace vel::ide
