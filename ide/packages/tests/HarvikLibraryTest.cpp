// The package library through its entries, loaded with QLibrary from a scratch program folder
// over a repository folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ide/common/tests/QtTestApp.h"
#include "ide/packages/tests/PackageFixture.h"
#include "ide/packages/tests/ZipBuilder.h"

namespace vel::ide::testing {
namespace {

using vel::testing::ReadFileText;

// Uses/ has its own folder entry (040755 is a directory's mode), while Examples/ is implied only
// by the path of Demo.vrsc. The update test counts on Examples/ being in this archive and absent
// from the next one.
const std::string DisplayZip = MakeZip({Entry("Uses/", "", 040755),
                                        Entry("Uses/Display.vlb", "unit code"),
                                        Entry("Examples/Demo.vrsc", "program Demo; begin end.")});

class HarvikLibrary : public THarvikFixture {
 protected:
  // A repository with Display (3) and the given archive as Bad (5); synchronised.
  void SetUpRepository(const std::string& badArchive = DisplayZip) {
    // Archives come before the index: WriteIndex takes each size and SHA-256 from the bytes
    // WriteRepository has remembered.
    WriteRepository("Display.vpkg", DisplayZip);
    WriteRepository("Bad.vpkg", badArchive);
    WriteIndex(Published);
    Load();
    Sync();
  }
  // Bad (5) becomes the archive, the index follows it.
  void PublishBad(const std::string& archive) {
    WriteRepository("Bad.vpkg", archive);
    WriteIndex(Published);
    Sync();
  }
  // Neither Z.zip nor Dots.vpkg is ever written, so their entries carry no size or SHA-256. Id 6
  // stands for a link that is no .vpkg, id 8 for a package name that would lead out of the
  // packages folder.
  const std::vector<TIndexPackage> Published{
      Pkg(3, "1.0.0", "Display", "Display.vpkg"), Pkg(5, "1.0.0", "Bad", "Bad.vpkg"),
      Pkg(6, "1.0.0", "Zipped", "Z.zip"), Pkg(8, "1.0.0", "..", "Dots.vpkg")};
  std::vector<std::string> Install(int id) {
    // "install 1" ends a refused install too, so waiting for it works for both outcomes; tests
    // read success or failure from the status events and the folder.
    return Run([&] { return FEntries.installPackage(id); }, "install 1 " + std::to_string(id));
  }
};

TEST_F(HarvikLibrary, SyncWritesTheListsAndTellsNewAndUpdatedPackagesOnItsOwnThread) {
  // The state of an earlier run: package 7 known and installed at 1.0, package 9 installed by the
  // list alone.
  FProgram.Write("Packages/parcelon_api/packages.snapling", IndexXml({Pkg(7, "1.0", "Lcd", "l.vpkg")}));
  FProgram.Write("Packages/parcelon_api/installedPackages.snapling",
                 "<installed><package id=\"7\" version=\"1.0\">Lcd</package>"
                 "<package id=\"9\" version=\"1.0\">Gone</package></installed>");
  // Lcd gets a folder and Gone does not, which is what makes the synchronisation drop Gone.
  std::filesystem::create_directories(Packages() + "Lcd");
  const std::string index = IndexXml({Pkg(3, "1.0", "A", "a.vpkg"),
                                      Pkg(7, "1.0.1", "Lcd", "l.vpkg")});
  WriteRepository("index.xml", index);
  Load();
  EXPECT_EQ(Sync(), std::vector<std::string>{"loaded 1"});
  EXPECT_FALSE(TRecorder::Get().OnCallerThread);
  EXPECT_EQ(ReadFileText(Packages() + "parcelon_api/packages.snapling"), index);
  // Id 3 is in neither old list, hence new; id 7 stood at 1.0 and the index now gives 1.0.1, hence
  // update.
  EXPECT_EQ(ReadFileText(Packages() + "parcelon_api/snaplingsState.snapling"), "3=new;7=update;");
  // The entry whose folder is gone leaves both installed lists.
  const std::string installed = ReadFileText(Packages() + "parcelon_api/installedPackages.snapling");
  EXPECT_NE(installed.find(">Lcd<"), std::string::npos);
  EXPECT_EQ(installed.find("Gone"), std::string::npos);
  EXPECT_EQ(ReadFileText(Packages() + "packages.ini"), "[PackageCount]\r\nValue=1\r\n\r\n[Packages]\r\nPackage1=Lcd\r\n");
}

// A synchronisation that fails keeps the lists of the last one, the new and update marks too.
TEST_F(HarvikLibrary, AFailedSyncKeepsTheMarks) {
  WriteRepository("Display.vpkg", DisplayZip);
  WriteIndex({Pkg(3, "1.0.0", "Display", "Display.vpkg")});
  Load();
  Sync();
  const auto before = Tree(Packages());
  // Without a mark to lose, the comparisons below would prove nothing, so the test stops here if
  // it is missing.
  ASSERT_EQ(before.at("parcelon_api/snaplingsState.snapling"), "3=new;");
  // The first text is well-formed XML with the wrong root, the second breaks off inside a tag, and
  // the empty one stands for no file at all.
  const struct {
    std::string Index, Why;
  } cases[] = {{"<html><body>Moved</body></html>", "error The repository's index.xml is no package index"},
               {"<packages><package id=", "error The repository's index.xml is no package index"},
               {"", "error Not found: index.xml"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    std::filesystem::remove(Repository() + "index.xml");
    // With an empty Index the file removed above stays away, which gives the "Not found" case.
    if (!c.Index.empty()) FRepository.Write("index.xml", c.Index);
    const std::vector<std::string> events = Sync("loaded 0");
    EXPECT_NE(std::find(events.begin(), events.end(), c.Why), events.end()) << ::testing::PrintToString(events);
    EXPECT_EQ(Tree(Packages()), before);
  }
}

TEST_F(HarvikLibrary, SyncWithoutRepositoryFailsAndWritesNothing) {
  Load();
  Sync("loaded 0");
  EXPECT_FALSE(std::filesystem::exists(Packages() + "parcelon_api/packages.snapling"));
}

TEST_F(HarvikLibrary, InstallReportsEachStepInOrderAndPlacesTheFiles) {
  SetUpRepository();
  std::vector<std::string> events = Install(3);
  // The number of progress events is not fixed, so they leave the exact comparison and are checked
  // on their own below.
  std::erase_if(events, [](const std::string& e) { return e.starts_with("progress"); });
  // The first number is 0 when a step begins and 1 when it ends; the download is nested inside the
  // install.
  EXPECT_EQ(events, (std::vector<std::string>{"install 0 3", "pending 0 3", "download 0 3", "status Downloaded Display 3",
                                              "download 1 3", "status Installed Display 3", "install 1 3"}));
  // Starting at -1 lets a first position of 0 pass the strictly rising check.
  int last = -1;
  // Reads the recorder again, because the progress events were erased from the local copy.
  for (const std::string& e : TRecorder::Get().Events)
    if (e.starts_with("progress ")) {
      // For "progress 40 3", substr(9) leaves "40 3" and stoi stops at the space, giving 40.
      const int position = std::stoi(e.substr(9));
      EXPECT_GT(position, last);
      last = position;
    }
  EXPECT_EQ(last, 100);
  EXPECT_EQ(ReadFileText(Packages() + "Display/Uses/Display.vlb"), "unit code");
  EXPECT_NE(ReadFileText(Packages() + "parcelon_api/installedPackages.snapling").find("id=\"3\" version=\"1.0.0\">Display<"),
            std::string::npos);
  EXPECT_NE(ReadFileText(Packages() + "packages.ini").find("Package1=Display"), std::string::npos);
}

TEST_F(HarvikLibrary, InstallRefusesUnknownIdsAndOtherFilesAtOnce) {
  SetUpRepository();
  // Clears the events of the synchronisation, so the final check sees only what the refused calls
  // report: a nonzero result and no callback.
  TRecorder::Get().Reset();
  // Id 42 is not in the index; id 6 is, but links to a .zip.
  EXPECT_NE(FEntries.installPackage(42), 0);
  EXPECT_NE(FEntries.installPackage(6), 0);
  // A name that is a path, empty or a bare slash is refused although id 3 exists, since it could
  // point at something other than a package's folder.
  EXPECT_NE(FEntries.uninstallPackage(3, "../Uses"), 0);
  EXPECT_NE(FEntries.uninstallPackage(3, ""), 0);
  EXPECT_NE(FEntries.updatePackage(3, "/"), 0);
  EXPECT_TRUE(TRecorder::Get().Events.empty());
}

// Each archive fails the install with its reason and leaves the packages folder as it was.
TEST_F(HarvikLibrary, UnsafeOrDamagedArchivesChangeNothing) {
  std::vector<TZipEntry> many;
  for (int i = 0; i < 20000; ++i) many.push_back(Entry("f" + std::to_string(i), ""));
  // A zip keeps its table of entries at the end, so losing the last 30 bytes damages that table
  // and not the files before it.
  const std::string truncated = DisplayZip.substr(0, DisplayZip.size() - 30);
  // Why is a part of the expected status text. In the modes, 0120777 is a symbolic link and
  // 0020644 a character device; 1U << 30 gives a one-byte entry a size of 1 GiB.
  const struct {
    std::string Archive;
    std::string Why;
  } cases[] = {
      {MakeZip({Entry("ok.txt", "x"), Entry("../x", "x")}), "\"..\""},
      {MakeZip({Entry("/etc/x", "x")}), "absolute"},
      {MakeZip({Entry("Uses\\x", "x")}), "backslash"},
      {MakeZip({Entry("C:x", "x")}), "drive"},
      {MakeZip({Entry("link", "../../etc", 0120777)}), "link"},
      {MakeZip({Entry("dev", "", 0020644)}), "device"},
      {MakeZip(many), "too many entries"},
      {MakeZip({Entry("big", "x", 0100644, 1U << 30)}), "too large"},
      {truncated, "Package refused"},
      {"not a zip at all", "not a package archive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    // The library is loaded in the first pass only; later passes just exchange Bad and synchronise
    // again.
    if (!FLibrary) SetUpRepository(c.Archive);
    // The index gets the size and SHA-256 of the bad archive itself, so the refusal must come from
    // the archive's content and not from a mismatch with the index.
    PublishBad(c.Archive);
    // Puts a good package in place before the snapshot, so the comparison also shows that a
    // refused install leaves other packages alone.
    Install(3);
    const auto before = Tree(Packages());
    const std::vector<std::string> events = Install(5);
    EXPECT_EQ(Tree(Packages()), before);
    const auto status = std::find_if(events.begin(), events.end(),
                                     [](const std::string& e) { return e.starts_with("status Package refused"); });
    // Stops the test here, because the next line dereferences the iterator.
    ASSERT_NE(status, events.end());
    EXPECT_NE(status->find(c.Why), std::string::npos) << *status;
    EXPECT_EQ(events.back(), "install 1 5");
  }
}

// An archive is installed only with the size and SHA-256 the index gives it: checked before
// anything is extracted, and a larger file is not read past that size.
TEST_F(HarvikLibrary, ArchivesNotMatchingTheIndexAreRefused) {
  SetUpRepository();
  std::string tampered = DisplayZip;
  // Flipping one bit keeps the size, so only the SHA-256 can tell the two archives apart.
  tampered[tampered.size() / 2] ^= 1;
  // Index holds the bytes whose size and SHA-256 are published, Served the bytes the repository
  // really hands out. The second case is 8 bytes longer than published and is stopped by its size.
  const struct {
    std::string Index, Served, Why;
  } cases[] = {
      {DisplayZip, tampered, "Package refused: the SHA-256 does not match"},
      {DisplayZip, DisplayZip + "trailing", "Too large: Bad.vpkg"},
      {"", DisplayZip, "Package refused: the index gives no size and SHA-256 for Bad"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    FArchives["Bad.vpkg"] = c.Index;
    // An empty string left in the map would still be published, as size 0 with its own SHA-256;
    // erasing it leaves both attributes out.
    if (c.Index.empty()) FArchives.erase("Bad.vpkg");
    WriteIndex(Published);
    // Written past WriteRepository, which would record the served bytes in FArchives and make
    // later indexes match them.
    FRepository.Write("Bad.vpkg", c.Served);
    Sync();
    const auto before = Tree(Packages());
    const std::vector<std::string> events = Install(5);
    EXPECT_EQ(Tree(Packages()), before);
    const auto status = std::find_if(events.begin(), events.end(), [&](const std::string& e) {
      return e.starts_with("status ") && e.find(c.Why) != std::string::npos;
    });
    EXPECT_NE(status, events.end()) << ::testing::PrintToString(events);
  }
}

// Two entries of one name: the package is refused, not "the last wins".
TEST_F(HarvikLibrary, AnArchiveHoldingANameTwiceIsRefused) {
  SetUpRepository();
  // In the second archive the names differ only by the closing slash, yet a folder and a file
  // would claim the same path.
  for (const std::string& archive : {MakeZip({Entry("Uses/a.vlb", "first"), Entry("Uses/a.vlb", "second")}),
                                     MakeZip({Entry("Uses/", "", 040755), Entry("Uses", "a file")})}) {
    PublishBad(archive);
    const std::vector<std::string> events = Install(5);
    const auto status = std::find_if(events.begin(), events.end(), [](const std::string& e) {
      return e.starts_with("status Package refused: archive holds the entry twice");
    });
    EXPECT_NE(status, events.end()) << ::testing::PrintToString(events);
    EXPECT_FALSE(std::filesystem::exists(Packages() + "Bad"));
  }
}

// Package folders are made by the user's umask, like the restored ones; a killed install's
// staging folder goes at the next install once its process is gone.
TEST_F(HarvikLibrary, FoldersFollowTheUmaskAndStaleStagingGoes) {
  SetUpRepository();
  // The number in the name is the process id of the install that made the folder. 999999999 is
  // above the highest id Linux gives out, while getpid() names this running test.
  const std::string stale = Packages() + ".staging-999999999-abcdef";
  const std::string alive = Packages() + ".staging-" + std::to_string(getpid()) + "-abcdef";
  std::filesystem::create_directories(stale + "/package/Uses");
  std::filesystem::create_directories(alive);
  // The umask belongs to the whole process, so it reaches the library's thread too, and it is put
  // back as soon as the install has ended.
  const mode_t old = ::umask(027);
  Install(3);
  ::umask(old);
  namespace fs = std::filesystem;
  // A folder asked for with 0777 under umask 027 comes out as 0750.
  EXPECT_EQ(fs::status(Packages() + "Display").permissions() & fs::perms::all, fs::perms(0750));
  EXPECT_EQ(fs::status(Packages() + "Display/Uses").permissions() & fs::perms::all, fs::perms(0750));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(alive));
}

TEST_F(HarvikLibrary, MissingArchiveAndUnsafeNameChangeNothing) {
  SetUpRepository();
  std::filesystem::remove(Repository() + "Bad.vpkg");
  const auto before = Tree(Packages());
  // Events 0 to 2 are install 0, pending 0 and download 0, so the failed download reports its
  // status at index 3.
  EXPECT_NE(Install(5)[3].find("status Not found: Bad.vpkg"), std::string::npos);
  EXPECT_EQ(Install(8)[0], "install 0 8");
  // Here the status is already at index 2, in the place of "download 0": the name is refused
  // before any download starts.
  EXPECT_EQ(TRecorder::Get().Events[2], "status Bad package name \"..\" 8");
  EXPECT_EQ(Tree(Packages()), before);
}

TEST_F(HarvikLibrary, UpdateReplacesTheFilesAndUninstallRemovesThem) {
  SetUpRepository();
  Install(3);
  WriteRepository("Display.vpkg", MakeZip({Entry("Uses/Display.vlb", "new code")}));
  // The raised version makes the next synchronisation mark id 3 as an update; the new archive has
  // to be written first so its SHA-256 gets in.
  WriteIndex({Pkg(3, "1.1.0", "Display", "Display.vpkg")});
  Sync();
  EXPECT_EQ(ReadFileText(Packages() + "parcelon_api/snaplingsState.snapling"), "3=update;");
  const auto events = Run([&] { return FEntries.updatePackage(3, "Display"); }, "update 1 3");
  EXPECT_EQ(events.front(), "update 0 3");
  EXPECT_EQ(ReadFileText(Packages() + "Display/Uses/Display.vlb"), "new code");
  // The new archive has no Examples, so the old folder must be replaced and not merely written
  // over.
  EXPECT_FALSE(std::filesystem::exists(Packages() + "Display/Examples"));
  EXPECT_NE(ReadFileText(Packages() + "parcelon_api/installedPackages.snapling").find("version=\"1.1.0\""), std::string::npos);
  Run([&] { return FEntries.uninstallPackage(3, "Display"); }, "uninstall 1 3");
  EXPECT_FALSE(std::filesystem::exists(Packages() + "Display"));
  // With no package left, the [Packages] section goes as well.
  EXPECT_EQ(ReadFileText(Packages() + "packages.ini"), "[PackageCount]\r\nValue=0\r\n");
}

TEST_F(HarvikLibrary, RestoreBringsBackTheBackedUpTreeAndADamagedBackupChangesNothing) {
  SetUpRepository();
  Install(3);
  const auto installed = Tree(Packages());
  // The backup lies beside Packages/, so it does not show up in the trees compared below.
  const std::string backup = Program() + "packages.zip";
  Run([&] { return FEntries.backupPackages(backup.c_str()); }, "backup 1");
  Run([&] { return FEntries.uninstallPackage(3, "Display"); }, "uninstall 1 3");
  // Not an empty folder: the package lists remain after the uninstall and must survive the failed
  // restore too.
  const auto empty = Tree(Packages());
  const std::string damaged = Program() + "damaged.zip";
  FProgram.Write("damaged.zip", ReadFileText(backup).substr(0, 200));
  // Unlike an install, a failed restore ends with 0; the call itself still returns 0, since it
  // only starts the work.
  Run([&] { return FEntries.restorePackages(damaged.c_str()); }, "restore 0");
  EXPECT_EQ(Tree(Packages()), empty);
  Run([&] { return FEntries.restorePackages(backup.c_str()); }, "restore 1");
  EXPECT_EQ(Tree(Packages()), installed);
}

}  // namespace
}  // namespace vel::ide::testing
