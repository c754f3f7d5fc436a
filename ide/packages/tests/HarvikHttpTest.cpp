// The package library over an http or https repository: a server on 127.0.0.1 in the test that
// answers, fails, cuts a body short, drops the connection, answers late or a byte at a time
// (THttpRepository); https with a certificate made by openssl for the test.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cstdlib>

#include "ide/packages/tests/HttpRepository.h"
#include "ide/packages/tests/PackageFixture.h"
#include "ide/packages/tests/ZipBuilder.h"

namespace vel::ide::testing {
namespace {

const std::string HttpDisplayZip = MakeZip({Entry("Uses/Display.vlb", "unit code")});

class HarvikHttp : public THarvikFixture {
 protected:
  void TearDown() override {
    ::unsetenv("VEL_TRANSFER_DEADLINE_MS");
    THarvikFixture::TearDown();
  }
};

// A test authority and a certificate it signed for 127.0.0.1, made with openssl.
class TTestCertificates {
 public:
  TTestCertificates() {
    FFolder.Write("server.ext", "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    const std::vector<std::vector<std::string>> steps{
        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
         "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Harvik Test CA", "-addext",
         "basicConstraints=critical,CA:TRUE"},
        {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
         "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
        {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
         "server.pem", "-days", "2", "-extfile", "server.ext"}};
    for (const auto& step : steps) {
      const vel::testing::TTallixRun run =
          vel::testing::RunProgram("openssl", step, FFolder.Path(), {}, true);
      EXPECT_EQ(run.ExitCode, 0) << run.Output;
    }
  }
  std::string Authority() const { return FFolder.Path() + "ca.pem"; }
  TServerTls Server() const {
    return {.Certificate = FFolder.Path() + "server.pem", .Key = FFolder.Path() + "server.key"};
  }

 private:
  vel::testing::TScratchFolder FFolder;
};

// The status the library gave during the events, or "".
std::string StatusOf(const std::vector<std::string>& events) {
  const auto status = std::find_if(events.begin(), events.end(), [](const std::string& e) {
    return e.starts_with("status ") && !e.starts_with("status Downloaded");
  });
  return status == events.end() ? std::string() : *status;
}

TEST_F(HarvikHttp, SyncAndInstallFromAnAddressAnsweringLate) {
  THttpRepository server(
      {{"/repo/index.xml",
        {.Body = IndexXml({Pkg(3, "1.0", "Display", "Display.vpkg")}, {{"Display.vpkg", HttpDisplayZip}}),
         .DelayMs = 200}},
       {"/repo/Display.vpkg", {.Body = HttpDisplayZip}}});
  SetRepository(server.Address());
  Load();
  Sync();
  Run([&] { return FEntries.installPackage(3); }, "install 1 3");
  EXPECT_EQ(vel::testing::ReadFileText(Packages() + "Display/Uses/Display.vlb"), "unit code");
}

// A failed download says why, still ends with its callbacks, and changes nothing.
TEST_F(HarvikHttp, FailedDownloadsChangeNothing) {
  // Short's index size is the one its answer claims.
  const std::string index =
      IndexXml({Pkg(4, "1.0", "Missing", "Missing.vpkg"), Pkg(5, "1.0", "Short", "Short.vpkg"),
                Pkg(6, "1.0", "Dropped", "Dropped.vpkg")},
               {{"Missing.vpkg", HttpDisplayZip},
                {"Short.vpkg", HttpDisplayZip + std::string(1000, ' ')},
                {"Dropped.vpkg", HttpDisplayZip}});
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

// https with the peer checked: the repository's certificate must come from an authority the
// library trusts (the system's, or the one registry.ini names); plain http only to this machine.
TEST_F(HarvikHttp, OnlyACheckedHttpsPeerOrThisMachineIsASource) {
  const TTestCertificates certificates;
  const std::string index =
      IndexXml({Pkg(3, "1.0", "Display", "Display.vpkg")}, {{"Display.vpkg", HttpDisplayZip}});
  THttpRepository server(
      {{"/repo/index.xml", {.Body = index}}, {"/repo/Display.vpkg", {.Body = HttpDisplayZip}}},
      certificates.Server());
  const struct {
    std::string Name, Repository, Authority;
    bool Synced;
    std::string Why;
  } cases[] = {
      {"https, its authority named", server.Address(), certificates.Authority(), true, ""},
      {"https, an authority the library does not know", server.Address(), "", false,
       "Cannot reach " + server.Address() + "/index.xml: "},
      {"plain http to another machine", "http://packages.example.invalid/repo", "", false,
       "Refused source http://packages.example.invalid/repo/index.xml: only https addresses and local "
       "folders are used"},
  };
  Load();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FProgram.Write("registry.ini", "[Software\\Velloran\\Packages]\r\nRepository=" + c.Repository +
                                       "\r\nCAFile=" + c.Authority + "\r\n");
    std::filesystem::remove_all(Packages());
    const int requests = server.Requests();
    const std::vector<std::string> events = Sync(c.Synced ? "loaded 1" : "loaded 0");
    const auto error = std::find_if(events.begin(), events.end(),
                                    [](const std::string& e) { return e.starts_with("error "); });
    EXPECT_EQ(error == events.end() ? std::string() : error->substr(0, c.Why.size() + 6),
              c.Why.empty() ? "" : "error " + c.Why)
        << ::testing::PrintToString(events);
    EXPECT_EQ(std::filesystem::exists(Packages() + "parcelon_api/packages.snapling"), c.Synced);
    if (c.Repository.starts_with("http:")) {
      EXPECT_EQ(server.Requests(), requests);
    }
    if (!c.Synced) continue;
    Run([&] { return FEntries.installPackage(3); }, "install 1 3");
    EXPECT_EQ(vel::testing::ReadFileText(Packages() + "Display/Uses/Display.vlb"), "unit code");
  }
}

// A server sending a byte now and then: the transfer ends at its deadline, with the reason.
TEST_F(HarvikHttp, ASlowTransferEndsAtItsDeadline) {
  const std::string index =
      IndexXml({Pkg(3, "1.0", "Display", "Display.vpkg")}, {{"Display.vpkg", HttpDisplayZip}});
  THttpRepository server({{"/repo/index.xml", {.Body = index}},
                          {"/repo/Display.vpkg", {.Body = HttpDisplayZip, .TrickleMs = 100}}});
  SetRepository(server.Address());
  Load();
  Sync();
  ::setenv("VEL_TRANSFER_DEADLINE_MS", "1500", 1);
  const auto before = Tree(Packages());
  const auto events = Run([&] { return FEntries.installPackage(3); }, "install 1 3");
  EXPECT_NE(StatusOf(events).find("No whole answer within 1 s"), std::string::npos) << StatusOf(events);
  EXPECT_EQ(Tree(Packages()), before);
}

// The library's end stops a running transfer: unloading never waits for the slow server.
TEST_F(HarvikHttp, UnloadingStopsARunningTransfer) {
  const std::string slow(100000, 'x');
  THttpRepository server({{"/repo/index.xml", {.Body = slow, .TrickleMs = 50}}});
  SetRepository(server.Address());
  Load();
  TRecorder::Get().Reset();
  FEntries.loadPackages("korvapascal", "pic");
  QElapsedTimer waited;
  waited.start();
  while (server.Requests() == 0 && waited.elapsed() < 20000) QThread::msleep(10);
  ASSERT_EQ(server.Requests(), 1);
  QElapsedTimer unloading;
  unloading.start();
  EXPECT_TRUE(FLibrary->unload());
  FLibrary.reset();
  // A byte every 50 ms: the whole index would take more than an hour.
  EXPECT_LT(unloading.elapsed(), 20000);
}

}  // namespace
}  // namespace vel::ide::testing
