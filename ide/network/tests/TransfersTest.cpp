/*
 * Checks by table which addresses may be downloaded from and when downloaded bytes are accepted.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <string>

#include "ide/network/Transfers.h"

namespace vel::net {
namespace {

TEST(Transfers, OnlyHttpsAndLoopbackHttpAreSources) {
  const struct {
    const char* Address;
    bool Allowed;
  } cases[] = {
      {"https://packages.example.org/repo/index.xml", true},
      {"http://127.0.0.1:8080/repo", true},
      {"http://packages.example.org/repo", false},
      {"http://localhost/repo", false},
      {"http://127.0.0.2/repo", false},
      {"ftp://packages.example.org/a.vpkg", false},
      {"file:///etc/passwd", false},
      {"https://", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Address);
    EXPECT_EQ(IsAllowedSource(QUrl(c.Address)), c.Allowed);
    // The refusal text has to agree with IsAllowedSource: empty exactly for the allowed addresses.
    EXPECT_EQ(SourceRefusal(c.Address).empty(), c.Allowed) << SourceRefusal(c.Address);
  }
}

TEST(Transfers, ADownloadMustHaveItsSizeAndDigest) {
  const std::string bytes = "package bytes";
  // Computed with Qt directly, so the expected value does not come from the code under test.
  const std::string sha =
      QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
          .toHex()
          .toStdString();
  // "package bytes" has 13 bytes. The row with 12 fails on the size although its digest is right.
  // The last two rows have the right size but digests of 0 and 63 digits, which count as a
  // mismatch.
  const struct {
    std::int64_t Size;
    std::string Sha256, Why;
  } cases[] = {
      {13, sha, ""},
      {13, QByteArray::fromStdString(sha).toUpper().toStdString(), ""},
      {12, sha, "the size is 13 bytes, not 12"},
      {13, std::string(64, '0'), "the SHA-256 does not match"},
      {13, "", "the SHA-256 does not match"},
      {13, sha.substr(1), "the SHA-256 does not match"},
  };
  for (const auto& c : cases) EXPECT_EQ(DigestRefusal(bytes, c.Size, c.Sha256), c.Why) << c.Sha256;
}

}  // namespace
}  // namespace vel::net
