// The channel's block and semaphore are never shared with another user: either one that exists
// under its name with a wider mode or another owner is refused with a message, and the channel
// does not open on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ide/debugger/IcdChannel.h"

namespace vel::icd {
namespace {

constexpr const char* ChannelName = "ShMemTest Channel";

// A block made under the channel's name before the channel opens, as another program could.
class PlantedBlock {
 public:
  PlantedBlock(mode_t mode, uid_t owner) : FName("/" + IcdShareName(ChannelName)) {
    const int fd = shm_open(FName.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
    EXPECT_GE(fd, 0);
    if (fd < 0) return;
    EXPECT_EQ(ftruncate(fd, IcdBlockSize), 0);
    EXPECT_EQ(fchmod(fd, mode), 0);
    if (owner != geteuid()) {
      EXPECT_EQ(fchown(fd, owner, static_cast<gid_t>(-1)), 0);
    }
    close(fd);
  }
  ~PlantedBlock() { shm_unlink(FName.c_str()); }
  PlantedBlock(const PlantedBlock&) = delete;
  PlantedBlock& operator=(const PlantedBlock&) = delete;

 private:
  std::string FName;
};

// A semaphore made under the channel's name before the channel opens, with the given mode.
class PlantedSemaphore {
 public:
  explicit PlantedSemaphore(mode_t mode) : FName("/" + IcdShareName(ChannelName) + "_SMMutex") {
    sem_t* semaphore = sem_open(FName.c_str(), O_CREAT | O_EXCL, 0600, 1);
    EXPECT_NE(semaphore, SEM_FAILED);
    if (semaphore == SEM_FAILED) return;
    sem_close(semaphore);
    EXPECT_EQ(chmod(Path().c_str(), mode), 0);
  }
  ~PlantedSemaphore() { sem_unlink(FName.c_str()); }
  PlantedSemaphore(const PlantedSemaphore&) = delete;
  PlantedSemaphore& operator=(const PlantedSemaphore&) = delete;

  std::string Path() const { return "/dev/shm/sem." + FName.substr(1); }

 private:
  std::string FName;
};

// The name holds no process id another user could guess: a key of the process, the same for
// every call of the process and new in another one.
TEST(ShMem, ShareNameIsNotPredictable) {
  const std::string name = IcdShareName(ChannelName);
  EXPECT_EQ(IcdShareName(ChannelName), name);
  EXPECT_EQ(name.find(std::to_string(getpid())), std::string::npos);
  const std::string prefix = std::string(ChannelName) + " Mem." + std::to_string(getuid()) + ".";
  ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
  EXPECT_EQ(name.size(), prefix.size() + 32) << name;
  const std::string key = std::getenv(IcdShareKeyVariable);
  ::unsetenv(IcdShareKeyVariable);  // as in another process
  EXPECT_NE(IcdShareName(ChannelName), name);
  ::setenv(IcdShareKeyVariable, key.c_str(), 1);
  EXPECT_EQ(IcdShareName(ChannelName), name);
}

TEST(ShMem, ChannelCreatesItsOwnPrivateBlock) {
  TCommRec channel;
  ASSERT_TRUE(OpenChannel(channel, ChannelName));
  const int fd = shm_open(("/" + channel.ShareName).c_str(), O_RDONLY, 0);
  ASSERT_GE(fd, 0);
  struct stat status {};
  ASSERT_EQ(fstat(fd, &status), 0);
  close(fd);
  EXPECT_EQ(status.st_uid, geteuid());
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  struct stat semaphore {};
  ASSERT_EQ(stat(("/dev/shm/sem." + channel.ShareName + "_SMMutex").c_str(), &semaphore), 0);
  EXPECT_EQ(semaphore.st_uid, geteuid());
  EXPECT_EQ(semaphore.st_mode & 0777, 0600u);
  // The stand-in opens the same block as its owner.
  TShMem peer;
  peer.ShareName = channel.ShareName;
  peer.Size = IcdBlockSize;
  EXPECT_TRUE(peer.OpenExisting()) << peer.Error;
  peer.Close();
  CloseChannel(channel);
}

TEST(ShMem, BlockOpenToOthersOrOfAnotherUserIsRefused) {
  struct TCase {
    mode_t Mode;
    bool OtherOwner;
    const char* Shown;
  };
  for (const TCase& c :
       {TCase{0666, false, "mode 0666"}, TCase{0640, false, "mode 0640"}, TCase{0600, true, "user 65534"}}) {
    SCOPED_TRACE(c.Shown);
    if (c.OtherOwner && geteuid() != 0) GTEST_SKIP() << "giving a block to another user needs root";
    PlantedBlock planted(c.Mode, c.OtherOwner ? 65534 : geteuid());
    TCommRec channel;
    EXPECT_FALSE(OpenChannel(channel, ChannelName));
    EXPECT_EQ(channel.View, nullptr);
    EXPECT_NE(channel.Error.find(c.Shown), std::string::npos) << channel.Error;
    EXPECT_NE(channel.Error.find("refused"), std::string::npos) << channel.Error;

    TShMem peer;
    peer.ShareName = IcdShareName(ChannelName);
    peer.Size = IcdBlockSize;
    EXPECT_FALSE(peer.OpenExisting());
    EXPECT_FALSE(peer.IsOpen());
  }
}

// A semaphore open to others is refused whether the channel creates the block (the semaphore was
// planted alone) or finds it; it stays as it was. The current user's own 0600 semaphore is used.
TEST(ShMem, SemaphoreOpenToOthersIsRefused) {
  struct TCase {
    mode_t Mode;
    bool BlockPlanted;
  };
  for (const TCase& c : {TCase{0666, false}, TCase{0644, true}, TCase{0600, false}, TCase{0600, true}}) {
    SCOPED_TRACE(std::to_string(c.Mode) + (c.BlockPlanted ? " block planted" : " semaphore alone"));
    std::unique_ptr<PlantedBlock> block =
        c.BlockPlanted ? std::make_unique<PlantedBlock>(0600, geteuid()) : nullptr;
    PlantedSemaphore planted(c.Mode);
    TCommRec channel;
    const bool opened = OpenChannel(channel, ChannelName);
    CloseChannel(channel);
    struct stat status {};
    EXPECT_EQ(stat(planted.Path().c_str(), &status), c.Mode == 0600 && !c.BlockPlanted ? -1 : 0);
    if (c.Mode == 0600) {
      EXPECT_TRUE(opened) << channel.Error;
      continue;
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(channel.View, nullptr);
    EXPECT_NE(channel.Error.find("The semaphore /" + IcdShareName(ChannelName) + "_SMMutex is refused"),
              std::string::npos)
        << channel.Error;
    EXPECT_NE(channel.Error.find(c.Mode == 0666 ? "mode 0666" : "mode 0644"), std::string::npos)
        << channel.Error;
    EXPECT_EQ(status.st_mode & 0777, c.Mode);
  }
}

}  // namespace
}  // namespace vel::icd
