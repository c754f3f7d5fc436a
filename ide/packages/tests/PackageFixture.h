// A scratch program folder with its own copy of Harvik.so, a repository folder that
// registry.ini names, and a recorder of every callback the library makes.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLibrary>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ide/packages/HarvikBinding.h"
#include "tests/support/TallixRun.h"

namespace vel::ide::testing {

// The callbacks' events in order ("install 0 3", "progress 40 3", "status <text> 3", ...) and
// whether any ran on the thread that made the library call.
struct TRecorder {
  // Guards Events, CallerThread and OnCallerThread, which callbacks write while the test thread
  // waits or resets.
  std::mutex Lock;
  std::condition_variable Changed;
  std::vector<std::string> Events;
  std::thread::id CallerThread;
  bool OnCallerThread = false;

  // The callbacks are plain functions with no argument for an object, so they reach the recorder
  // through this one instance. It outlives each test, which is why SetUp, Sync and Run reset it.
  static TRecorder& Get() {
    static TRecorder recorder;
    return recorder;
  }
  void Add(std::string event) {
    {
      std::lock_guard lock(Lock);
      // Stays true until the next Reset, so one callback on the wrong thread is enough to be
      // noticed.
      if (std::this_thread::get_id() == CallerThread) OnCallerThread = true;
      Events.push_back(std::move(event));
    }
    // Notifies after the lock is released, so the woken waiter can take it at once.
    Changed.notify_all();
  }
  void Reset() {
    std::lock_guard lock(Lock);
    Events.clear();
    // Must run on the thread that makes the library call next, as callbacks are compared with it.
    CallerThread = std::this_thread::get_id();
    OnCallerThread = false;
  }
  // Waits until an event equals `last`; the events until then.
  std::vector<std::string> WaitFor(const std::string& last) {
    std::unique_lock lock(Lock);
    // The condition looks through all events since Reset, so one that came before the wait began
    // is found too. After 20 seconds the test is marked as failed but goes on with the events so
    // far.
    const bool seen = Changed.wait_for(lock, std::chrono::seconds(20), [&] {
      return std::find(Events.begin(), Events.end(), last) != Events.end();
    });
    EXPECT_TRUE(seen) << "no " << last;
    return Events;
  }
};

extern "C" {
// The shared form of the events with an id: kind, flag or position, id. Tests compare these
// strings literally, so a change of format breaks them.
inline void RecStep(const char* kind, int done, int id) {
  TRecorder::Get().Add(std::string(kind) + " " + std::to_string(done) + " " + std::to_string(id));
}
inline void RecDownload(int done, int id) { RecStep("download", done, id); }
inline void RecInstall(int done, int id) { RecStep("install", done, id); }
inline void RecUninstall(int done, int id) { RecStep("uninstall", done, id); }
inline void RecUpdate(int done, int id) { RecStep("update", done, id); }
inline void RecPending(int on, int id) { RecStep("pending", on, id); }
inline void RecProgress(int position, int id) { RecStep("progress", position, id); }
// The text stands between the kind and the id, so "Downloaded Display" for id 3 becomes "status
// Downloaded Display 3".
inline void RecStatus(const char* text, int id) {
  TRecorder::Get().Add("status " + std::string(text) + " " + std::to_string(id));
}
inline void RecLoaded(int ok) { TRecorder::Get().Add("loaded " + std::to_string(ok)); }
inline void RecBackup(int ok) { TRecorder::Get().Add("backup " + std::to_string(ok)); }
inline void RecRestore(int ok) { TRecorder::Get().Add("restore " + std::to_string(ok)); }
// A null text is recorded as empty, because building a std::string from a null pointer is
// undefined.
inline void RecError(const char* text) {
  TRecorder::Get().Add("error " + std::string(text ? text : ""));
}
}

// One package entry of the test index. The values go into the XML unescaped, so they must not hold
// characters such as & or the angle brackets.
struct TIndexPackage {
  int Id = 0;
  std::string Version = "1.0.0";
  std::string PackageName;
  std::string Link;  // for pic
  std::string Category = "Displays";
  std::string Modified = "03/04/2024 11:22:33";
  int Downloaded = 17;
  std::string Image;
  std::string Description;
  std::string ProductLink;
};

// Sets the four fields the tests vary; the rest keep the defaults above.
inline TIndexPackage Pkg(int id, std::string version, std::string name, std::string link) {
  TIndexPackage package;
  package.Id = id;
  package.Version = std::move(version);
  package.PackageName = std::move(name);
  package.Link = std::move(link);
  return package;
}

inline std::string Sha256Hex(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

// An index in the repository's format; a link that `archives` holds gets the size and SHA-256 of
// its bytes.
inline std::string IndexXml(const std::vector<TIndexPackage>& packages,
                            const std::map<std::string, std::string>& archives = {}) {
  std::string xml = "<?xml version=\"1.0\"?>\n<packages>\n";
  for (const TIndexPackage& p : packages) {
    const auto archive = archives.find(p.Link);
    // Spliced in right after the link, so it opens with the quote that closes download_link and
    // leaves its own last quote to the text that follows. A 5-byte a.vpkg gives
    // download_link="a.vpkg" size="5" sha256="..."; an unknown link gives download_link="a.vpkg"
    // alone.
    const std::string digest = archive == archives.end()
                                   ? std::string()
                                   : "\" size=\"" + std::to_string(archive->second.size()) + "\" sha256=\"" +
                                         Sha256Hex(archive->second);
    // The name element reads "Display package" and package_name just "Display"; folders, lists and
    // status texts are expected to use the second.
    xml += "<package id=\"" + std::to_string(p.Id) + "\" version=\"" + p.Version +
           "\" project_created=\"01/02/2024 10:20:30\" project_modified=\"" + p.Modified +
           "\">"
           "<name>" +
           p.PackageName + " package</name><package_name>" + p.PackageName + "</package_name><category>" +
           p.Category + "</category><rating>4</rating><downloaded>" + std::to_string(p.Downloaded) +
           "</downloaded><image>" + p.Image + "</image><description>" + p.Description +
           "</description><product_link>" + p.ProductLink +
           "</product_link>"
           "<last_checked>05/06/2024 12:00:00</last_checked><files><file microcontroller=\"PIC\" "
           "download_link=\"" +
           p.Link + digest + "\"/></files></package>\n";
  }
  return xml + "</packages>\n";
}

// Every file and folder below `folder` with its bytes (folders as "<dir>").
inline std::map<std::string, std::string> Tree(const std::string& folder) {
  std::map<std::string, std::string> tree;
  std::error_code error;
  // The error code keeps the walk from throwing: a missing folder gives an empty map, and a
  // failing step ends the walk.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // Names relative to the folder, in a sorted map, make two snapshots comparable whatever order
    // the disk lists them in. Permissions and times are not part of it.
    const std::string name = std::filesystem::relative(it->path(), folder).string();
    tree[name] = it->is_directory() ? "<dir>" : vel::testing::ReadFileText(it->path().string());
  }
  return tree;
}

class THarvikFixture : public ::testing::Test {
 protected:
  // The library copied into the program folder; registry.ini names `repository`.
  void SetUp() override {
    // Each test loads its own copy, and the library is expected to work in Packages/ beside it; no
    // entry is given the program folder.
    std::filesystem::copy_file(std::string(VEL_BIN_DIR) + "/Harvik.so", Program() + "Harvik.so");
    SetRepository(Repository());
    TRecorder::Get().Reset();
  }
  void TearDown() override {
    // QLibrary's destructor does not unload, so this does. A test that never called Load has no
    // library here.
    if (FLibrary) FLibrary->unload();
  }

  std::string Program() const { return FProgram.Path(); }
  std::string Packages() const { return Program() + "Packages/"; }
  std::string Repository() const { return FRepository.Path(); }
  void SetRepository(const std::string& address) const {
    FProgram.Write("registry.ini", "[Software\\Velloran\\Packages]\r\nRepository=" + address + "\r\n");
  }
  // A file of the repository; an archive's size and SHA-256 go into the next WriteIndex.
  void WriteRepository(const std::string& name, const std::string& bytes) {
    FRepository.Write(name, bytes);
    // Kept under the file name, which is also the link IndexXml looks up; writing the same name
    // again replaces the bytes.
    FArchives[name] = bytes;
  }
  void WriteIndex(const std::vector<TIndexPackage>& packages) {
    // Replaces the whole index. A link not in FArchives is listed without size and SHA-256.
    FRepository.Write("index.xml", IndexXml(packages, FArchives));
  }

  // Loads the copy, registers the recorder for everything and synchronises.
  const THarvikBinding& Load() {
    FLibrary = std::make_unique<QLibrary>(QString::fromStdString(Program() + "Harvik.so"));
    EXPECT_TRUE(FLibrary->load()) << FLibrary->errorString().toStdString();
    // The entries point into the loaded library, so they may be called only until TearDown unloads
    // it.
    FEntries = THarvikBinding::Resolve(*FLibrary);
    EXPECT_TRUE(FEntries.HasLoading() && FEntries.HasPackageOps());
    FEntries.initDllCoreApp();
    // All handlers are in place before the first operation, so no event is missed. The repository
    // is first read when Sync calls loadPackages.
    FEntries.setErrorHandler(RecError);
    FEntries.onLoadPackagesFinished(RecLoaded);
    FEntries.onDownloadPackageFinished(RecDownload);
    FEntries.onInstallPackageFinished(RecInstall);
    FEntries.onUnInstallPackageFinished(RecUninstall);
    FEntries.onUpdatePackageFinished(RecUpdate);
    FEntries.onDownloadProgress(RecProgress);
    FEntries.onDownloadStatus(RecStatus);
    FEntries.onBackupFinished(RecBackup);
    FEntries.onRestoreFinished(RecRestore);
    FEntries.onPackagePending(RecPending);
    return FEntries;
  }
  // Synchronises and waits for the result.
  std::vector<std::string> Sync(const std::string& result = "loaded 1") {
    // Must come before the call: an old "loaded 1" would satisfy the wait at once, and a reset
    // after the call could wipe the new one.
    TRecorder::Get().Reset();
    FEntries.loadPackages("korvapascal", "pic");
    return TRecorder::Get().WaitFor(result);
  }
  // Runs one step and waits for its final callback.
  std::vector<std::string> Run(const std::function<int()>& call, const std::string& last) {
    TRecorder::Get().Reset();
    // 0 means the step was accepted; how it went is known only from the callbacks, so a call that
    // will fail later returns 0 as well.
    EXPECT_EQ(call(), 0);
    return TRecorder::Get().WaitFor(last);
  }

  // Declared before FLibrary, so the folders are destroyed after the library object.
  vel::testing::TScratchFolder FProgram, FRepository;
  std::map<std::string, std::string> FArchives;
  std::unique_ptr<QLibrary> FLibrary;
  THarvikBinding FEntries;
};

}  // namespace vel::ide::testing
