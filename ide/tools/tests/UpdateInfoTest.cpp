// The update information file, version comparison and the installed version beside the program.
#include "ide/tools/UpdateInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"
#include "platform/tests/TempFolder.h"

namespace vel::ide {
namespace {

// Has the full 64 hex digits, so a rejected case that uses it must fail because of some other
// value.
const std::string Hash(64, 'a');

// Pastes the values in unescaped, so a test can pass an empty or malformed one and leave the rest
// of the file good. The date is fixed.
std::string Info(const std::string& version, const std::string& url, const std::string& size,
                 const std::string& sha) {
  return "[UPDATE]\r\nVersion=" + version + "\r\nDate=2026-12-01\r\nURL=" + url + "\r\nSize=" + size +
         "\r\nSHA256=" + sha + "\r\n";
}

TEST(UpdateInfo, ReadsAWellFormedFile) {
  // The hash goes in as upper-case 'F' and is expected back as lower-case 'f', so the parser has
  // to fold its case.
  const auto info =
      ParseUpdateInfo(Info("7.0.0.0", "https://h.example/p/setup.run", "1234", std::string(64, 'F')));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Version, "7.0.0.0");
  EXPECT_EQ(info->Date, "2026-12-01");
  EXPECT_EQ(info->PackageUrl, "https://h.example/p/setup.run");
  EXPECT_EQ(info->Size, 1234);
  EXPECT_EQ(info->Sha256, std::string(64, 'f'));
}

TEST(UpdateInfo, RejectsMissingOrMalformedValues) {
  // Each row but the last spoils one value and keeps the other three valid, so a failure points at
  // the check named in `Why`. The last row has no section at all.
  const struct {
    std::string Text;
    const char* Why;
  } cases[] = {
      {Info("", "https://h/p", "1", Hash), "no version"},
      {Info("7.x", "https://h/p", "1", Hash), "version not numbers"},
      {Info("7.0", "http://h/p", "1", Hash), "package in the clear"},
      {Info("7.0", "https://", "1", Hash), "no host"},
      {Info("7.0", "file:///etc/passwd", "1", Hash), "not https"},
      {Info("7.0", "https://h/p", "0", Hash), "empty package"},
      {Info("7.0", "https://h/p", "-5", Hash), "negative size"},
      {Info("7.0", "https://h/p", "12k", Hash), "size not a number"},
      {Info("7.0", "https://h/p", "9999999999999", Hash), "size above the limit"},
      {Info("7.0", "https://h/p", "1", std::string(63, 'a')), "short hash"},
      {Info("7.0", "https://h/p", "1", std::string(63, 'a') + "g"), "hash not hex"},
      {"<html>not found</html>", "not an INI"},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseUpdateInfo(c.Text)) << c.Why;
}

TEST(UpdateInfo, ComparesVersionsNumberByNumber) {
  // Parts compare as numbers, so 1.10 is above 1.9 although it sorts lower as text. Missing parts
  // count as zero: 1.2 equals 1.2.0.0.
  const struct {
    const char* A;
    const char* B;
    int Sign;
  } cases[] = {
      {"1.10.0.0", "1.9.0.0", 1},   {"7.0.0.0", "1.0.0.0", 1}, {"1.0.0.0", "1.0.0.0", 0},
      {"1.2", "1.2.0.0", 0},        {"1.2.0.1", "1.2", 1},     {"2.0.0.0", "10.0.0.0", -1},
      {"1.0.0.09", "1.0.0.10", -1},
  };
  for (const auto& c : cases) {
    const int result = CompareVersions(VersionNumbers(c.A), VersionNumbers(c.B));
    // Reduces the result to -1, 0 or 1, since only its sign matters: 5 gives 1 - 0 = 1 and -3
    // gives 0 - 1 = -1.
    EXPECT_EQ((result > 0) - (result < 0), c.Sign) << c.A << " vs " << c.B;
  }
  // One bad part empties the whole result. The last text is all digits but does not fit in 32
  // bits.
  for (const char* bad : {"", ".", "1..2", "1.2.", "v1.2", "1.-2", "1.2 ", "99999999999"})
    EXPECT_TRUE(VersionNumbers(bad).empty()) << bad;
}

TEST(UpdateInfo, InstalledVersionAndVersionTextComeFromUpdateVersionIni) {
  test::TTempFolder folder;
  const std::string exe = folder.Path() + "/";
  // With no file yet, the text is empty and the name and version passed in come back as defaults.
  EXPECT_EQ(ReadVersionText(exe), "");
  TInstalledVersion none = ReadInstalledVersion(exe, "Velloran", "1.0.0.0");
  EXPECT_EQ(none.Name, "Velloran");
  EXPECT_EQ(none.Version, "1.0.0.0");

  const struct {
    const char* Value;
    const char* Text;
  } cases[] = {{"7.0.0.0", "7.0.0"}, {"12", ""}, {"7", "7"}, {"", ""}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteFileBytes(
        folder / "updateversion.INI",
        std::string("[COMPILER]\r\nname=Velloran PIC\r\n[UPDATE_VERSION]\r\nversion=") + c.Value + "\r\n"));
    EXPECT_EQ(ReadVersionText(exe), c.Text) << c.Value;
    const TInstalledVersion installed = ReadInstalledVersion(exe, "Velloran", "1.0.0.0");
    EXPECT_EQ(installed.Name, "Velloran PIC");
    EXPECT_EQ(installed.Version, c.Value);
  }
}

TEST(UpdateInfo, ExtraCaFileIsNamedInSettings) {
  test::TTempFolder folder;
  const std::string exe = folder.Path() + "/";
  EXPECT_EQ(ReadUpdateCaFile(exe), "");
  ASSERT_TRUE(WriteFileBytes(folder / "settings.ini", "[Updates]\r\nCAFile=certs/ca.pem\r\n"));
  // A relative name is joined to the program's folder; an absolute one, as below, is kept as it
  // is.
  EXPECT_EQ(ReadUpdateCaFile(exe), exe + "certs/ca.pem");
  ASSERT_TRUE(WriteFileBytes(folder / "settings.ini", "[Updates]\r\nCAFile=/etc/ca.pem\r\n"));
  EXPECT_EQ(ReadUpdateCaFile(exe), "/etc/ca.pem");
}

}  // namespace
}  // namespace vel::ide
