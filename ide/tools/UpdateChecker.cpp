/*
 * Runs the HTTPS requests of the update check one after another, each inside a local event loop
 * that makes Qt's signal-driven network classes block the caller. Check probes the host, then
 * fetches and parses the information file; Download fetches the package, verifies it in memory and
 * only then writes it to disk. Both use the TLS settings and stop function given to the
 * constructor, and both report through the outcome of the result they return.
 */
#include "ide/tools/UpdateChecker.h"

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>
#include <filesystem>
#include <utility>

#include "ide/common/QtText.h"
#include "ide/network/Transfers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr int RequestTimeoutMs = 15000;
constexpr int StopPollMs = 50;
constexpr qint64 MaxInfoSize = 64 * 1024;

// Runs the event loop until `loop` is quit, the time limit passes or `stop` says so.
void RunLoop(QEventLoop& loop, const std::function<bool()>& stop) {
  // The loop does not tell its caller why it ended, so callers look at the state of the socket or
  // reply afterwards.
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  limit.start(RequestTimeoutMs);
  QTimer poll;
  // `stop` is a plain function with no signal to connect to, so it is polled; a stop request is
  // noticed at the next 50 ms tick.
  QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, &stop] {
    if (stop && stop()) loop.quit();
  });
  poll.start(StopPollMs);
  loop.exec();
}

TUpdateResult UpdateOutcome(TUpdateOutcome outcome) {
  TUpdateResult result;
  result.Outcome = outcome;
  return result;
}

bool IsHttps(const QUrl& url) {
  return url.isValid() && url.scheme() == "https" && !url.host().isEmpty();
}

// A URL path that ends in "/" has no file name, and the package is then stored as "setup".
std::string PackageFileName(const QUrl& url) {
  const std::string name = FromQ(url.fileName());
  return name.empty() ? "setup" : name;
}

}  // namespace

TUpdateChecker::TUpdateChecker(std::string_view infoUrl, std::string_view caFile, std::function<bool()> stop)
    : FInfoUrl(ToQ(infoUrl)), FSsl(net::VerifyingTls(caFile)), FStop(std::move(stop)) {}

TUpdateResult TUpdateChecker::Check(std::string_view installedVersion) {
  if (!IsHttps(FInfoUrl)) return UpdateOutcome(TUpdateOutcome::UpdateError);
  if (!HostAnswers()) return UpdateOutcome(TUpdateOutcome::NotOnline);
  QByteArray body;
  // Every fetch failure, including a stop request or a body over 64 KB, comes out as DownloadError
  // here.
  if (Fetch(FInfoUrl, MaxInfoSize, body) != TFetch::Ok) return UpdateOutcome(TUpdateOutcome::DownloadError);
  const std::optional<TUpdateInfo> info = ParseUpdateInfo(std::string_view(body.constData(), body.size()));
  if (!info) return UpdateOutcome(TUpdateOutcome::UpdateError);
  const bool newer = CompareVersions(VersionNumbers(info->Version), VersionNumbers(installedVersion)) > 0;
  TUpdateResult result = UpdateOutcome(newer ? TUpdateOutcome::Available : TUpdateOutcome::NoUpdate);
  result.Info = *info;
  return result;
}

TUpdateResult TUpdateChecker::Download(const TUpdateInfo& info, const std::string& folder) {
  const QUrl url(ToQ(info.PackageUrl));
  if (!IsHttps(url)) return UpdateOutcome(TUpdateOutcome::UpdateError);
  QByteArray body;
  // The announced size is also the download limit. A larger body contradicts the information file
  // and is an UpdateError, while a network failure is a DownloadError.
  switch (Fetch(url, info.Size, body)) {
    case TFetch::Failed:
      return UpdateOutcome(TUpdateOutcome::DownloadError);
    case TFetch::TooLarge:
      return UpdateOutcome(TUpdateOutcome::UpdateError);
    case TFetch::Ok:
      break;
  }
  // An empty refusal text means the bytes were accepted; nothing has been written to disk before
  // this point.
  if (!net::DigestRefusal(std::string_view(body.constData(), static_cast<std::size_t>(body.size())),
                          info.Size, info.Sha256)
           .empty())
    return UpdateOutcome(TUpdateOutcome::UpdateError);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The name is appended directly, so `folder` has to end in "/".
  const std::string file = folder + PackageFileName(url);
  if (error ||
      !WriteFileBytes(file, std::string_view(body.constData(), static_cast<std::size_t>(body.size()))))
    return UpdateOutcome(TUpdateOutcome::UpdateError);
  namespace fs = std::filesystem;
  // The package is started as a process later, so its owner needs the execute bit; `add` leaves
  // the other permission bits alone.
  fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add, error);
  if (error) return UpdateOutcome(TUpdateOutcome::UpdateError);
  TUpdateResult result = UpdateOutcome(TUpdateOutcome::Downloaded);
  result.Info = info;
  result.Package = file;
  return result;
}

// Performs only the TLS handshake, without an HTTP request. A rejected certificate therefore gives
// the same false as an unreachable host, and Check reports both as NotOnline.
bool TUpdateChecker::HostAnswers() {
  QSslSocket socket;
  socket.setSslConfiguration(FSsl);
  QEventLoop loop;
  QObject::connect(&socket, &QSslSocket::encrypted, &loop, &QEventLoop::quit);
  QObject::connect(&socket, &QSslSocket::errorOccurred, &loop, &QEventLoop::quit);
  socket.connectToHostEncrypted(FInfoUrl.host(), static_cast<quint16>(FInfoUrl.port(443)));
  RunLoop(loop, FStop);
  const bool answered = socket.isEncrypted();
  socket.abort();
  return answered;
}

TUpdateChecker::TFetch TUpdateChecker::Fetch(const QUrl& url, qint64 limit, QByteArray& body) {
  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  request.setSslConfiguration(FSsl);
  request.setTransferTimeout(RequestTimeoutMs);
  // Redirects are followed, but not from https to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = manager.get(request);
  bool tooLarge = false;
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                   [reply, limit, &tooLarge](qint64 got, qint64 total) {
                     // `total` is -1 while the server has not announced a length and then passes
                     // this test; the count of received bytes still enforces the limit.
                     if (got <= limit && total <= limit) return;
                     tooLarge = true;
                     // Aborting makes the reply emit finished, which ends the loop below.
                     reply->abort();
                   });
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  RunLoop(loop, FStop);
  // After a time-out or a stop request the reply is still unfinished; `body` is filled only on
  // success.
  const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError && !tooLarge;
  if (ok) body = reply->readAll();
  reply->abort();
  delete reply;
  if (tooLarge) return TFetch::TooLarge;
  return ok ? TFetch::Ok : TFetch::Failed;
}

}  // namespace vel::ide
