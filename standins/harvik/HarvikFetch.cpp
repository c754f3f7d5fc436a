#include "standins/harvik/HarvikFetch.h"

#include <QSslSocket>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "platform/FileBuffer.h"
#include "platform/FileNames.h"

namespace vel::harvik {

namespace {

constexpr int ConnectTimeout = 10000;
constexpr int ReadTimeout = 30000;

bool IsAddress(const std::string& text) { return text.starts_with("http://") || text.starts_with("https://"); }

TFetched Failed(std::string why) { return {.Ok = false, .Data = {}, .Error = std::move(why)}; }

// The content length the header gives, or -1.
long long ContentLength(const std::string& header) {
  std::size_t start = 0;
  while (start < header.size()) {
    std::size_t end = header.find("\r\n", start);
    if (end == std::string::npos) end = header.size();
    const std::string line = header.substr(start, end - start);
    if (line.size() > 15 && QByteArray(line.substr(0, 15).c_str()).toLower() == "content-length:")
      return QByteArray(line.substr(15).c_str()).trimmed().toLongLong();
    start = end + 2;
  }
  return -1;
}

TFetched FetchAddress(const std::string& address, const std::function<void(int)>& progress) {
  const QUrl url(QString::fromStdString(address));
  const bool secure = url.scheme() == "https";
  if (!url.isValid() || url.host().isEmpty()) return Failed("Bad address " + address);
  if (secure && !QSslSocket::supportsSsl()) return Failed("No TLS support for " + address);
  std::unique_ptr<QTcpSocket> socket = secure ? std::make_unique<QSslSocket>() : std::make_unique<QTcpSocket>();
  const quint16 port = static_cast<quint16>(url.port(secure ? 443 : 80));
  if (secure)
    static_cast<QSslSocket&>(*socket).connectToHostEncrypted(url.host(), port);
  else
    socket->connectToHost(url.host(), port);
  const bool connected = secure ? static_cast<QSslSocket&>(*socket).waitForEncrypted(ConnectTimeout)
                                : socket->waitForConnected(ConnectTimeout);
  if (!connected) return Failed("Cannot reach " + address + ": " + socket->errorString().toStdString());
  const QByteArray path = url.path(QUrl::FullyEncoded).isEmpty() ? "/" : url.path(QUrl::FullyEncoded).toUtf8();
  const QByteArray query = url.hasQuery() ? "?" + url.query(QUrl::FullyEncoded).toUtf8() : QByteArray();
  socket->write("GET " + path + query + " HTTP/1.0\r\nHost: " + url.host().toUtf8() + "\r\nConnection: close\r\n\r\n");
  std::string received;
  long long length = -1;
  std::size_t bodyStart = std::string::npos;
  while (socket->state() == QAbstractSocket::ConnectedState || socket->bytesAvailable() > 0) {
    if (socket->bytesAvailable() == 0 && !socket->waitForReadyRead(ReadTimeout)) break;
    received += socket->readAll().toStdString();
    if (received.size() > MaxFetchSize) return Failed("Too large: " + address);
    if (bodyStart == std::string::npos && (bodyStart = received.find("\r\n\r\n")) != std::string::npos) {
      bodyStart += 4;
      length = ContentLength(received.substr(0, bodyStart));
    }
    if (bodyStart != std::string::npos && length > 0)
      progress(static_cast<int>(std::min<long long>(100, 100LL * static_cast<long long>(received.size() - bodyStart) / length)));
  }
  if (bodyStart == std::string::npos) return Failed("No answer from " + address);
  const std::string statusLine = received.substr(0, received.find("\r\n"));
  if (statusLine.find(" 200") == std::string::npos) return Failed(statusLine.substr(statusLine.find(' ') + 1) + ": " + address);
  std::string body = received.substr(bodyStart);
  if (length >= 0 && static_cast<long long>(body.size()) != length) return Failed("Incomplete download: " + address);
  progress(100);
  return {.Ok = true, .Data = std::move(body), .Error = {}};
}

TFetched FetchFile(const std::string& folder, const std::string& link, const std::function<void(int)>& progress) {
  if (link.empty() || link.starts_with('/') || link.find("..") != std::string::npos)
    return Failed("Bad repository file " + link);
  const std::string name = IncludeTrailingPathDelimiter(folder) + link;
  TFileBuffer buffer;
  if (!FileExists(name) || !buffer.Read(ResolvePathCase(name))) return Failed("Not found: " + link);
  if (buffer.View().size() > MaxFetchSize) return Failed("Too large: " + link);
  progress(0);
  progress(100);
  return {.Ok = true, .Data = std::string(buffer.View()), .Error = {}};
}

}  // namespace

TFetched Fetch(const std::string& repository, const std::string& link, const std::function<void(int)>& progress) {
  if (IsAddress(link)) return FetchAddress(link, progress);
  if (IsAddress(repository)) {
    const std::string base = repository.ends_with('/') ? repository : repository + "/";
    return FetchAddress(base + link, progress);
  }
  return FetchFile(repository, link, progress);
}

}  // namespace vel::harvik
