// The package library over an http repository: a server on 127.0.0.1 in the test that answers,
// fails, cuts a body short, drops the connection or answers late (THttpRepository).
#include <gtest/gtest.h>

#include "ide/packages/tests/HttpRepository.h"
#include "ide/packages/tests/PackageFixture.h"
#include "ide/packages/tests/ZipBuilder.h"

namespace vel::ide::testing {
namespace {

const std::string HttpDisplayZip = MakeZip({Entry("Uses/Display.vlb", "unit code")});

class HarvikHttp : public THarvikFixture {};

TEST_F(HarvikHttp, SyncAndInstallFromAnAddressAnsweringLate) {
  THttpRepository server({{"/repo/index.xml", {.Body = IndexXml({Pkg(3, "1.0", "Display", "Display.vpkg")}), .DelayMs = 200}},
                          {"/repo/Display.vpkg", {.Body = HttpDisplayZip}}});
  SetRepository(server.Address());
  Load();
  Sync();
  Run([&] { return FEntries.installPackage(3); }, "install 1 3");
  EXPECT_EQ(vel::testing::ReadFileText(Packages() + "Display/Uses/Display.vlb"), "unit code");
}

// A failed download says why, still ends with its callbacks, and changes nothing.
TEST_F(HarvikHttp, FailedDownloadsChangeNothing) {
  const std::string index = IndexXml({Pkg(4, "1.0", "Missing", "Missing.vpkg"), Pkg(5, "1.0", "Short", "Short.vpkg"),
                                      Pkg(6, "1.0", "Dropped", "Dropped.vpkg")});
  THttpRepository server({{"/repo/index.xml", {.Body = index}},
                          {"/repo/Short.vpkg", {.Body = HttpDisplayZip, .Truncate = true}},
                          {"/repo/Dropped.vpkg", {.Body = "", .Status = 200, .Truncate = false, .Drop = true, .DelayMs = 0}}});
  SetRepository(server.Address());
  Load();
  Sync();
  const auto before = Tree(Packages());
  const struct {
    int Id;
    std::string Why;
  } cases[] = {{4, "404 Not Found"}, {5, "Incomplete download"}, {6, "No answer"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    const auto events = Run([&] { return FEntries.installPackage(c.Id); }, "install 1 " + std::to_string(c.Id));
    const auto status =
        std::find_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("status "); });
    ASSERT_NE(status, events.end());
    EXPECT_NE(status->find(c.Why), std::string::npos) << *status;
    EXPECT_EQ(Tree(Packages()), before);
  }
}

TEST_F(HarvikHttp, SyncFromAnAddressThatFailsTellsFalse) {
  THttpRepository server({});
  SetRepository(server.Address());
  Load();
  Sync("loaded 0");
  EXPECT_FALSE(std::filesystem::exists(Packages() + "parcelon_api/packages.snapling"));
}

}  // namespace
}  // namespace vel::ide::testing
