// The package model over the lists a synchronisation leaves, and its messages to the windows.
#include "ide/packages/SnaplingsModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>

#include "ide/packages/PackageMessages.h"
#include "ide/packages/tests/PackageFixture.h"
#include "ide/packages/tests/ZipBuilder.h"

namespace vel::ide::testing {
namespace {

// Keeps the order of the list, so the comparisons below check the order as well as the members.
std::vector<int> Ids(const std::vector<ISnaplingModel>& list) {
  std::vector<int> ids;
  for (const ISnaplingModel& p : list) ids.push_back(p->GetId());
  return ids;
}

// The avr file comes first with a link of its own, so a model that took the first file would
// report "x.vpkg". An empty link leaves out the PIC file, which makes a package with nothing for
// PIC.
std::string Package(const std::string& attributes, const std::string& link, const std::string& more = {}) {
  return "<p " + attributes + "><name>N</name><package_name>P</package_name>" + more +
         "<files><file microcontroller=\"avr\" download_link=\"x.vpkg\"/>" +
         (link.empty() ? "" : "<file microcontroller=\"PIC\" download_link=\"" + link + "\"/>") + "</files></p>";
}

// Records the package messages a window receives.
class TMessageWindow final : public QObject {
 public:
  std::vector<std::string> Messages;
  bool event(QEvent* e) override {
    // Other events go on to QObject; package messages are consumed here.
    if (e->type() != TPackageMessageEvent::EventType()) return QObject::event(e);
    const auto& m = static_cast<const TPackageMessageEvent&>(*e);
    // One string per message, the number and its two parameters, as in "5015 3 -1".
    Messages.push_back(std::to_string(m.Message) + " " + std::to_string(m.WParam) + " " + std::to_string(m.LParam));
    return true;
  }
};

class SnaplingsModel : public THarvikFixture {
 protected:
  // The base has to set up the program folder first, as the file removed here lies in it.
  void SetUp() override {
    THarvikFixture::SetUp();
    std::filesystem::remove(Program() + "registry.ini");  // no repository: loading leaves the files alone
  }
  // Relative to the program folder, the form FProgram.Write takes.
  std::string Lists() const { return "Packages/parcelon_api/"; }
  // Hides the inherited WriteIndex that takes index entries. This one wraps raw XML, so a test can
  // give attributes that are malformed.
  void WriteIndex(const std::string& packages) const {
    FProgram.Write(Lists() + "packages.snapling", "<?xml version=\"1.0\"?><index>" + packages + "</index>");
  }
  // Built with the fixture, before SetUp runs. The library is loaded only when a test calls
  // LoadLibrary.
  TSnaplingsModel FModel{Program()};
};

// Packages 2 (a zip link), 4 (no PIC file), 10 (a date in another form) and 11 (a letter in the
// version) must appear in no list. The link's extension is matched without regard to case, so 1 is
// kept.
TEST_F(SnaplingsModel, FilesEachPackageByLinkStateAndInstalledList) {
  WriteIndex(Package("id=\"1\" version=\"1.0\"", "a.VPKG") + Package("id=\"2\" version=\"1.0\"", "b.zip") +
             Package("id=\"4\" version=\"1.0\"", "") + Package("id=\"12\" version=\"1.0\"", "c.vpkg") +
             Package("id=\"3\" version=\"1.0\"", "d.vpkg") + Package("id=\"5\" version=\"1.0\"", "e.vpkg") +
             Package("id=\"6\" version=\"1.0\"", "f.vpkg") +
             Package("id=\"9\" version=\"2.10.1\" project_modified=\"03/04/2024 11:22:33\"", "g.vpkg") +
             Package("id=\"10\" version=\"1.0\" project_created=\"2024-01-02\"", "h.vpkg") +
             Package("id=\"11\" version=\"1.a\"", "i.vpkg"));
  // State words are case-sensitive: 6 is "new" and enters list 2, while 3 is "New" and is filed as
  // an ordinary package. The update state puts 12 in list 1 although the installed list does not
  // name it.
  FProgram.Write(Lists() + "snaplingsState.snapling", "12=update;3=New;6=new\n");
  FProgram.Write(Lists() + "installedPackages.snapling", "<i><p id=\"5\" version=\"1.2\">Five</p></i>");
  ASSERT_FALSE(FModel.LoadLibrary());
  EXPECT_EQ(FModel.LoadPackages(FModel.IndexFile()), 0);
  EXPECT_EQ(Ids(FModel.GetList(4)), (std::vector<int>{1, 3, 6, 9}));
  // The index order holds within a list, so 12 comes before 5. The checks by position below depend
  // on this.
  EXPECT_EQ(Ids(FModel.GetList(1)), (std::vector<int>{12, 5}));
  EXPECT_EQ(Ids(FModel.GetList(3)), (std::vector<int>{12}));
  EXPECT_EQ(Ids(FModel.GetList(2)), (std::vector<int>{6}));
  EXPECT_TRUE(FModel.GetList(0).empty());
  EXPECT_TRUE(FModel.GetList(1)[0]->GetHasUpdate());
  EXPECT_EQ(FModel.GetList(1)[1]->GetInstalledName(), "Five");
  // A version is its digits joined: "1.2" gives 12, and "2.10.1" below gives 2101.
  EXPECT_EQ(FModel.GetList(1)[1]->GetInstalledVersion(), 12);
  const ISnaplingModel& nine = FModel.GetList(4)[3];
  EXPECT_EQ(nine->GetVersion(), 2101);
  // The day comes first: 03/04/2024 is 3 April.
  EXPECT_EQ(nine->GetModified(), QDateTime(QDate(2024, 4, 3), QTime(11, 22, 33)));
  EXPECT_EQ(nine->GetDownloadLink(), "g.vpkg");
  EXPECT_TRUE(nine->GetAvailable());
}

TEST_F(SnaplingsModel, ASecondLoadDropsAVanishedPackageAndNoIndexGivesMinusOne) {
  ASSERT_FALSE(FModel.LoadLibrary());
  EXPECT_EQ(FModel.LoadPackages(FModel.IndexFile()), -1);
  WriteIndex(Package("id=\"1\" version=\"1.0\"", "a.vpkg") + Package("id=\"2\" version=\"1.0\"", "b.vpkg"));
  FModel.LoadPackages(FModel.IndexFile());
  EXPECT_EQ(Ids(FModel.GetList(4)), (std::vector<int>{1, 2}));
  // Package 1 is gone from the new index. A load that only added to the lists would still show it.
  WriteIndex(Package("id=\"2\" version=\"1.0\"", "b.vpkg"));
  FModel.LoadPackages(FModel.IndexFile());
  EXPECT_EQ(Ids(FModel.GetList(4)), (std::vector<int>{2}));
}

TEST_F(SnaplingsModel, ALibraryWithoutTheLoadingEntriesFailsAndListsNothing) {
  TSnaplingsModel missing(Program() + "none/");
  // LoadLibrary returns true when it fails.
  EXPECT_TRUE(missing.LoadLibrary());
  std::filesystem::create_directories(Program() + "other");
  // A real shared library under the expected name, so the load gets past finding the file and
  // fails on the entries it lacks.
  std::filesystem::copy_file(std::string(VEL_BIN_DIR) + "/Wendle.so", Program() + "other/Harvik.so");
  TSnaplingsModel other(Program() + "other/");
  EXPECT_TRUE(other.LoadLibrary());
  FProgram.Write("other/Packages/parcelon_api/packages.snapling", "<i>" + Package("id=\"1\" version=\"1\"", "a.vpkg") + "</i>");
  // The index exists here, so the result is 1 and not the -1 of a missing index.
  EXPECT_EQ(other.LoadPackages(other.IndexFile()), 1);
  EXPECT_TRUE(other.GetList(4).empty());
}

TEST_F(SnaplingsModel, PackageNameIsReadAndWrittenInTheIndex) {
  WriteIndex(Package("id=\"7\" version=\"1\"", "a.vpkg"));
  TSnaplingModel package(Program() + "Packages/");
  EXPECT_EQ(package.GetPackageName(7), "P");
  // SetPackageName returns false when it succeeds. The read after it shows the new name is found
  // again, and an unknown id or a missing file gives true.
  EXPECT_FALSE(package.SetPackageName(FModel.IndexFile(), 7, "Renamed"));
  EXPECT_EQ(package.GetPackageName(7), "Renamed");
  EXPECT_TRUE(package.SetPackageName(FModel.IndexFile(), 8, "None"));
  EXPECT_TRUE(package.SetPackageName(Program() + "missing.xml", 7, "None"));
}

// An install through the model reaches the windows as messages, in the library's order.
TEST_F(SnaplingsModel, InstallSendsItsMessagesToTheWindows) {
  WriteRepository("Display.vpkg", MakeZip({Entry("Uses/Display.vlb", "unit code")}));
  // Written by hand, because the synchronisation in this test is meant to fail and brings no
  // index.
  FProgram.Write(Lists() + "packages.snapling",
                 IndexXml({Pkg(3, "1.0", "Display", "Display.vpkg")}, FArchives));
  // The repository is missing only while the library loads. It is put back before the install,
  // which needs Display.vpkg from it.
  SetRepository(Repository() + "missing");
  TMessageWindow main, details;
  TPackageMessenger::SetWindow(TPackageWindow::Main, &main);
  TPackageMessenger::SetWindow(TPackageWindow::Details, &details);
  ASSERT_FALSE(FModel.LoadLibrary());
  SetRepository(Repository());
  ASSERT_EQ(FModel.LoadPackages(FModel.IndexFile()), 0);
  ASSERT_EQ(FModel.GetList(4).size(), 1u);
  FModel.GetList(4)[0]->Install();
  // The install goes on after the call returns, so this only says that it started without failing.
  // The loop below waits for its end.
  EXPECT_FALSE(FModel.GetList(4)[0]->GetInstallFailed());
  QElapsedTimer timer;
  timer.start();
  const std::string installed = "5015 3 -1";
  // Messages arrive through this thread's event loop, so waiting without processing events would
  // never see them. The 20 second limit turns a lost message into a failed comparison and not a
  // hang.
  while (std::find(main.Messages.begin(), main.Messages.end(), installed) == main.Messages.end() && timer.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The failed first synchronisation tells its reason before its end.
  EXPECT_EQ(main.Messages, (std::vector<std::string>{"6040 0 0", "5022 0 0", "6031 0 0", "5015 3 0",
                                                     "6031 0 -1", "5015 3 -1"}));
  // The number of progress messages is not fixed, so only the first and last are compared. The
  // assertion stops the test before front() could be called on an empty list.
  ASSERT_GE(details.Messages.size(), 4u);
  EXPECT_EQ(details.Messages.front(), "6028 3 0");
  EXPECT_EQ(details.Messages.back(), "6028 3 -1");
  EXPECT_TRUE(std::filesystem::exists(Packages() + "Display/Uses/Display.vlb"));
  // Called while both windows, which are locals, still exist.
  TPackageMessenger::Close();
}

}  // namespace
}  // namespace vel::ide::testing
