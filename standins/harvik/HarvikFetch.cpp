/*
 * Streams one repository file, from a socket or a local folder, to a sink in blocks. FetchInto
 * picks the source, and Fetch is the same path with a sink that gathers the blocks into a string.
 * Both sources build a TTransferClock from the caller's options and ask it between blocks whether
 * to end, so a stop or the deadline takes effect in the middle of a transfer. Errors travel as
 * text: an empty string means go on, and the first text that isn't empty becomes the Error of the
 * result. A sink may therefore have received part of the data before a failure is reported.
 */
#include "standins/harvik/HarvikFetch.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <fstream>
#include <memory>

#include "ide/network/Transfers.h"
#include "platform/FileNames.h"

namespace vel::harvik {

namespace {

using TSink = std::function<std::string(std::string_view)>;

// Upper bound in milliseconds on one wait, and so on how late a stop is noticed while nothing
// arrives.
constexpr int PollMs = 100;
// Applied while the blank line that ends the header is still missing, so an answer that never ends
// its header can't fill memory.
constexpr std::size_t MaxHeaderSize = 64 * 1024;

bool IsAddress(const std::string& text) { return text.starts_with("http://") || text.starts_with("https://"); }

TFetched Failed(std::string why) { return {.Ok = false, .Data = {}, .Error = std::move(why)}; }

// The content length the header gives, or -1.
long long ContentLength(const std::string& header) {
  // Walks the header line by line. "Content-Length: 1200" passes the test below because its first
  // 15 characters match in any letter case; the rest, " 1200", is trimmed and gives 1200.
  std::size_t start = 0;
  while (start < header.size()) {
    std::size_t end = header.find("\r\n", start);
    if (end == std::string::npos) end = header.size();
    const std::string line = header.substr(start, end - start);
    if (line.size() > 15 && QByteArray(line.substr(0, 15).c_str()).toLower() == "content-length:")
      return QByteArray(line.substr(15).c_str()).trimmed().toLongLong();
    // Skips the two characters of the line break. After a last line without one, start lands past
    // the end and the loop stops.
    start = end + 2;
  }
  return -1;
}

// The transfer's clock and its caller's stop: why it must end now, or "".
class TTransferClock {
 public:
  // The deadline is read once and the clock starts here, before the connection is made, so
  // connecting and the TLS handshake use up the same time as the data.
  TTransferClock(const TFetchOptions& options, std::string address)
      : FOptions(options), FAddress(std::move(address)), FDeadline(net::TransferDeadlineMs()) {
    FClock.start();
  }
  // The caller's stop is asked first, so a transfer that is both stopped and late reports the
  // stop. Stopped may be unset, and then the deadline alone counts.
  std::string Ended() const {
    if (FOptions.Stopped && FOptions.Stopped()) return "Stopped: " + FAddress;
    if (FClock.elapsed() >= FDeadline)
      return "No whole answer within " + std::to_string(FDeadline / 1000) + " s: " + FAddress;
    return {};
  }
  // With 40 ms left this gives 40, with 5000 ms left 100. The lower bound of 1 matters once the
  // deadline has passed: Qt takes a wait of -1 as one without a timeout.
  int Step() const { return static_cast<int>(std::clamp<qint64>(FDeadline - FClock.elapsed(), 1, PollMs)); }

 private:
  // A reference, so the options must outlive the clock; here both last for the one fetch call.
  const TFetchOptions& FOptions;
  std::string FAddress;
  QElapsedTimer FClock;
  qint64 FDeadline;
};

void Progress(const TFetchOptions& options, int position) {
  if (options.Progress) options.Progress(position);
}

// Connects (and for https shakes hands, checking the peer) while the clock lets it: the socket's
// own waits would reset a connection still being made.
std::string Connect(QTcpSocket& socket, const QUrl& url, bool secure, const TTransferClock& clock) {
  // The local event loop runs until one of the signals below, or the poll timer, quits it. What
  // happened is then read from the socket and the clock, not from which signal came.
  QEventLoop loop;
  // For https plain "connected" is too early, since the handshake is still to come; "encrypted" is
  // emitted after it. The casts hold because FetchAddress makes a QSslSocket exactly when secure
  // is true.
  if (secure)
    QObject::connect(static_cast<QSslSocket*>(&socket), &QSslSocket::encrypted, &loop, &QEventLoop::quit);
  else
    QObject::connect(&socket, &QAbstractSocket::connected, &loop, &QEventLoop::quit);
  QObject::connect(&socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
  QObject::connect(&socket, &QAbstractSocket::disconnected, &loop, &QEventLoop::quit);
  // Without this timer a silent peer would keep the loop waiting with no look at the clock.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, &clock] {
    if (!clock.Ended().empty()) loop.quit();
  });
  poll.start(PollMs);
  const quint16 port = static_cast<quint16>(url.port(secure ? 443 : 80));
  if (secure)
    static_cast<QSslSocket&>(socket).connectToHostEncrypted(url.host(), port);
  else
    socket.connectToHost(url.host(), port);
  const auto ready = [&] {
    return secure ? static_cast<QSslSocket&>(socket).isEncrypted()
                  : socket.state() == QAbstractSocket::ConnectedState;
  };
  // A quit that comes before exec is lost, so the loop is entered only if the socket is neither
  // ready nor already back in the unconnected state.
  if (!ready() && socket.state() != QAbstractSocket::UnconnectedState) loop.exec();
  if (ready()) return {};
  // Asked before the socket's error, so a stop or a timeout is named as such and not as a network
  // fault.
  if (std::string why = clock.Ended(); !why.empty()) return why;
  return "Cannot reach " + url.toString().toStdString() + ": " + socket.errorString().toStdString();
}

TFetched FetchAddress(const std::string& address, std::int64_t limit, const TFetchOptions& options,
                      const TSink& sink) {
  // The address is judged before a socket exists, so a refused one causes no traffic.
  if (std::string why = net::SourceRefusal(address); !why.empty()) return Failed(why);
  const QUrl url(QString::fromStdString(address));
  const bool secure = url.scheme() == "https";
  if (secure && !QSslSocket::supportsSsl()) return Failed("No TLS support for " + address);
  std::unique_ptr<QTcpSocket> socket;
  if (secure) {
    auto tls = std::make_unique<QSslSocket>();
    // The TLS settings have to be in place before Connect starts the handshake that uses them.
    tls->setSslConfiguration(net::VerifyingTls(options.CaFile));
    socket = std::move(tls);
  } else {
    socket = std::make_unique<QTcpSocket>();
  }
  const TTransferClock clock(options, address);
  if (std::string why = Connect(*socket, url, secure, clock); !why.empty()) return Failed(why);
  const QByteArray path = url.path(QUrl::FullyEncoded).isEmpty() ? "/" : url.path(QUrl::FullyEncoded).toUtf8();
  const QByteArray query = url.hasQuery() ? "?" + url.query(QUrl::FullyEncoded).toUtf8() : QByteArray();
  // HTTP/1.0 with "Connection: close" keeps the reading simple: the body comes without chunked
  // coding and ends when the server closes the connection.
  socket->write("GET " + path + query + " HTTP/1.0\r\nHost: " + url.host().toUtf8() + "\r\nConnection: close\r\n\r\n");
  std::string header;
  bool inBody = false;
  long long length = -1;
  std::int64_t received = 0;
  for (;;) {
    // Waits only if nothing is buffered. A false return means either that the short wait ran out
    // or that the connection closed, which the state below tells apart; bytes still buffered after
    // a close are read before the loop ends.
    if (socket->bytesAvailable() == 0 && !socket->waitForReadyRead(clock.Step())) {
      if (socket->state() != QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0) break;
      if (std::string why = clock.Ended(); !why.empty()) return Failed(why);
      continue;
    }
    // Needed as well as the check above: a server that sends without a pause never lets the wait
    // fail.
    if (std::string why = clock.Ended(); !why.empty()) return Failed(why);
    std::string chunk = socket->readAll().toStdString();
    if (!inBody) {
      header += chunk;
      const std::size_t end = header.find("\r\n\r\n");
      if (end == std::string::npos) {
        if (header.size() > MaxHeaderSize) return Failed("Bad answer from " + address);
        continue;
      }
      // The bytes after the blank line already belong to the body. They are taken out before the
      // header is cut, and then go on to the sink like any later chunk.
      chunk = header.substr(end + 4);
      header.resize(end + 2);
      inBody = true;
      const std::string statusLine = header.substr(0, header.find("\r\n"));
      if (statusLine.find(" 200") == std::string::npos)
        return Failed(statusLine.substr(statusLine.find(' ') + 1) + ": " + address);
      length = ContentLength(header);
      if (length > limit) return Failed("Too large: " + address);
    }
    received += static_cast<std::int64_t>(chunk.size());
    // Counts what really came, since the server may give no length or a wrong one.
    if (received > limit) return Failed("Too large: " + address);
    if (std::string why = sink(chunk); !why.empty()) return Failed(why);
    // 300 of 1200 bytes give 25. The cap at 100 covers a server that sends more than it declared;
    // without a positive length nothing is reported until the end.
    if (length > 0) Progress(options, static_cast<int>(std::min<long long>(100, 100LL * received / length)));
  }
  if (!inBody) return Failed("No answer from " + address);
  // With a declared length the count must match exactly, too many bytes failing like too few.
  // Without one (-1) the close of the connection is taken as the end.
  if (length >= 0 && received != length) return Failed("Incomplete download: " + address);
  Progress(options, 100);
  return {.Ok = true, .Data = {}, .Error = {}};
}

TFetched FetchFile(const std::string& folder, const std::string& link, std::int64_t limit,
                   const TFetchOptions& options, const TSink& sink) {
  // Keeps the name below the repository folder. The test for ".." is on the text, so a name such
  // as "a..b" is refused too.
  if (link.empty() || link.starts_with('/') || link.find("..") != std::string::npos)
    return Failed("Bad repository file " + link);
  const std::string name = IncludeTrailingPathDelimiter(folder) + link;
  if (!FileExists(name)) return Failed("Not found: " + link);
  std::ifstream in(ResolvePathCase(name), std::ios::binary);
  in.seekg(0, std::ios::end);
  // tellg gives -1 on failure, hence the test for a negative size along with the stream's state.
  const std::streamoff size = in.tellg();
  if (!in || size < 0) return Failed("Cannot read " + link);
  if (size > limit) return Failed("Too large: " + link + " has " + std::to_string(size) + " bytes");
  in.seekg(0);
  const TTransferClock clock(options, link);
  Progress(options, 0);
  std::string block(std::size_t{1} << 16, '\0');
  std::int64_t read = 0;
  // Reads up to the size measured above: 150000 bytes go out as 65536, 65536 and 18928. Growth
  // during the read is ignored, while a file that shrinks gives a count of 0 and fails. An empty
  // file succeeds without a call to the sink.
  while (read < size) {
    if (std::string why = clock.Ended(); !why.empty()) return Failed(why);
    in.read(block.data(), static_cast<std::streamsize>(
                              std::min<std::int64_t>(size - read, static_cast<std::int64_t>(block.size()))));
    if (in.gcount() <= 0) return Failed("Cannot read " + link);
    read += in.gcount();
    if (std::string why = sink(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
        !why.empty())
      return Failed(why);
  }
  Progress(options, 100);
  return {.Ok = true, .Data = {}, .Error = {}};
}

}  // namespace

TFetched FetchInto(const std::string& repository, const std::string& link, std::int64_t limit,
                   const TFetchOptions& options, const TSink& sink) {
  // A link that is itself an address wins over the repository, even if that is a local folder.
  if (IsAddress(link)) return FetchAddress(link, limit, options, sink);
  if (IsAddress(repository)) {
    // The repository may be given with or without its final slash; the joined address has one
    // either way.
    const std::string base = repository.ends_with('/') ? repository : repository + "/";
    return FetchAddress(base + link, limit, options, sink);
  }
  return FetchFile(repository, link, limit, options, sink);
}

TFetched Fetch(const std::string& repository, const std::string& link, std::int64_t limit,
               const TFetchOptions& options) {
  std::string data;
  TFetched fetched = FetchInto(repository, link, limit, options, [&data](std::string_view chunk) {
    data += chunk;
    return std::string();
  });
  // Data is filled on success only, so a caller never gets the first part of a broken transfer.
  if (fetched.Ok) fetched.Data = std::move(data);
  return fetched;
}

}  // namespace vel::harvik
