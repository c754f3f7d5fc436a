// What every download of the program keeps to: the sources it may read from, a deadline on the
// whole transfer, TLS that checks the peer, and the size and SHA-256 a download must have.
#pragma once

#include <QSslConfiguration>
#include <QUrl>

class QCryptographicHash;
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vel::net {

// A whole transfer, from the request to its last byte; VEL_TRANSFER_DEADLINE_MS sets another.
inline constexpr int DefaultTransferDeadlineMs = 120000;
int TransferDeadlineMs();

// https, or plain http to 127.0.0.1 (the tests' servers); nothing else is fetched.
bool IsAllowedSource(const QUrl& url);
// Why the address is refused, or "".
std::string SourceRefusal(std::string_view address);

// TLS that checks the peer against the system's authorities and, when `caFile` names one, an
// extra authority.
QSslConfiguration VerifyingTls(std::string_view caFile);

// The size and SHA-256 of bytes that come in parts.
class TDigest {
 public:
  TDigest();
  ~TDigest();
  TDigest(const TDigest&) = delete;
  TDigest& operator=(const TDigest&) = delete;
  void Add(std::string_view bytes);
  std::int64_t Size() const { return FSize; }
  // "" when the bytes so far have the size and the SHA-256 (64 hex digits, either case) given;
  // else why not.
  std::string Refusal(std::int64_t size, std::string_view sha256) const;

 private:
  std::unique_ptr<QCryptographicHash> FHash;
  std::int64_t FSize = 0;
};

// TDigest over the bytes at once.
std::string DigestRefusal(std::string_view bytes, std::int64_t size, std::string_view sha256);
// 64 hex digits.
bool IsSha256Text(std::string_view text);

}  // namespace vel::net
