#include "ide/debugger/ShMem.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vel::icd {

namespace {

std::string OctalMode(mode_t mode) {
  std::string text;
  for (int shift = 9; shift >= 0; shift -= 3) text += static_cast<char>('0' + ((mode >> shift) & 7));
  return text;
}

// Why an object of the channel that exists under its name is not used; empty when it is the
// current user's with mode 0600. Another user's object, or one others may open, could be read or
// written behind our back.
std::string ShMemRefusal(const std::string& kind, const std::string& name, const struct stat& status) {
  if (status.st_uid == geteuid() && (status.st_mode & 077) == 0) return {};
  return "The " + kind + " " + name + " is refused: it belongs to user " + std::to_string(status.st_uid) +
         " with mode " + OctalMode(status.st_mode) + "; only the current user's " + kind +
         " with mode 0600 is used.";
}

}  // namespace

// The semaphore that exists under its name, opened when it is the current user's with mode 0600.
// A named semaphore has no descriptor; its file in /dev/shm tells owner and mode.
bool TShMem::OpenOwnMutex() {
  FMutex = sem_open(MutexName().c_str(), 0);
  if (FMutex == SEM_FAILED) {
    FMutex = nullptr;
    return false;
  }
  struct stat status {};
  if (stat(("/dev/shm/sem." + MutexName().substr(1)).c_str(), &status) != 0)
    Error = "The semaphore " + MutexName() + " is refused: its owner and mode cannot be read.";
  else
    Error = ShMemRefusal("semaphore", MutexName(), status);
  if (Error.empty()) return true;
  sem_close(FMutex);
  FMutex = nullptr;
  return false;
}

bool TShMem::CreateMapping() {
  bool result = FHandle < 0;
  Close();
  Error.clear();
  FHandle = shm_open(ObjectName().c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
  if (FHandle < 0) {
    if (errno != EEXIST) Error = "The shared memory block " + ObjectName() + " cannot be created.";
    return false;
  }
  FCreated = true;
  if (ftruncate(FHandle, Size) != 0) {
    Close();
    return false;
  }
  FMutex = sem_open(MutexName().c_str(), O_CREAT | O_EXCL, 0600, 1);
  if (FMutex == SEM_FAILED) {
    FMutex = nullptr;
    const bool exists = errno == EEXIST;
    if (!exists || !OpenOwnMutex()) {
      if (!exists) Error = "The semaphore " + MutexName() + " cannot be created.";
      Close();
      return false;
    }
  }
  FMutexCreated = true;
  return result;
}

bool TShMem::OpenExisting() {
  if (FHandle >= 0) return false;
  Error.clear();
  FHandle = shm_open(ObjectName().c_str(), O_RDWR | O_CLOEXEC, 0600);
  if (FHandle < 0) return false;
  struct stat status {};
  if (fstat(FHandle, &status) != 0 || status.st_size < Size) {
    Close();
    return false;
  }
  Error = ShMemRefusal("shared memory block", ObjectName(), status);
  if (!Error.empty() || !OpenOwnMutex()) {
    Close();
    return false;
  }
  return true;
}

uint8_t* TShMem::MapView() {
  if (FHandle < 0 || Size <= 0) return nullptr;
  const int protection = ReadOnly ? PROT_READ : PROT_READ | PROT_WRITE;
  void* view = mmap(nullptr, static_cast<std::size_t>(Size), protection, MAP_SHARED, FHandle, 0);
  return view == MAP_FAILED ? nullptr : static_cast<uint8_t*>(view);
}

bool TShMem::UnmapView(uint8_t* view) {
  if (FHandle < 0) return false;
  if (view != nullptr) munmap(view, static_cast<std::size_t>(Size));
  return true;
}

bool TShMem::Close() {
  if (FHandle >= 0) close(FHandle);
  if (FMutex != nullptr) sem_close(FMutex);
  if (FCreated) shm_unlink(ObjectName().c_str());
  if (FMutexCreated) sem_unlink(MutexName().c_str());
  FHandle = -1;
  FMutex = nullptr;
  FCreated = false;
  FMutexCreated = false;
  return true;
}

}  // namespace vel::icd
