/*
 * Holds the checks for a download: which address may be read, how long the transfer may take,
 * which authorities TLS accepts, and whether the bytes have the expected size and SHA-256. The
 * refusal functions return an empty string for acceptance and otherwise a text that says why.
 * TDigest takes the bytes in parts, and DigestRefusal runs it once over a complete buffer.
 */
#include "ide/network/Transfers.h"

#include <QCryptographicHash>
#include <QSslCertificate>
#include <QSslSocket>
#include <algorithm>
#include <cstdlib>

namespace vel::net {

int TransferDeadlineMs() {
  const char* text = std::getenv("VEL_TRANSFER_DEADLINE_MS");
  // atoi gives 0 for text that is no number, so "abc", "0" and "-5" all lead to the default, while
  // "5000" gives 5000.
  const int value = text != nullptr ? std::atoi(text) : 0;
  return value > 0 ? value : DefaultTransferDeadlineMs;
}

bool IsAllowedSource(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  // The host is compared as text and not resolved, so "localhost" is refused over http.
  return url.scheme() == "https" || (url.scheme() == "http" && url.host() == "127.0.0.1");
}

std::string SourceRefusal(std::string_view address) {
  const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
  if (IsAllowedSource(url)) return {};
  return "Refused source " + std::string(address) + ": only https addresses and local folders are used";
}

QSslConfiguration VerifyingTls(std::string_view caFile) {
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  if (!caFile.empty()) {
    // setCaCertificates replaces the list, so it starts from the system's authorities and the
    // extra ones are appended.
    QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    authorities +=
        QSslCertificate::fromPath(QString::fromUtf8(caFile.data(), static_cast<qsizetype>(caFile.size())));
    tls.setCaCertificates(authorities);
  }
  return tls;
}

bool IsSha256Text(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

TDigest::TDigest() : FHash(std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256)) {}

TDigest::~TDigest() = default;

void TDigest::Add(std::string_view bytes) {
  FHash->addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  FSize += static_cast<std::int64_t>(bytes.size());
}

std::string TDigest::Refusal(std::int64_t size, std::string_view sha256) const {
  if (FSize != size) return "the size is " + std::to_string(FSize) + " bytes, not " + std::to_string(size);
  // toHex gives lower-case digits, hence toLower on the expected text. A malformed digest is
  // reported as a mismatch too.
  if (!IsSha256Text(sha256) ||
      QByteArray(sha256.data(), static_cast<qsizetype>(sha256.size())).toLower() != FHash->result().toHex())
    return "the SHA-256 does not match";
  return {};
}

std::string DigestRefusal(std::string_view bytes, std::int64_t size, std::string_view sha256) {
  TDigest digest;
  digest.Add(bytes);
  return digest.Refusal(size, sha256);
}

}  // namespace vel::net
