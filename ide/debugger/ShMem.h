// A named shared-memory block of the in-circuit-debugger channel (POSIX shared memory, mode
// 0600) with its companion mutex, a named semaphore that is created or opened with the block and
// never taken. Either one found under its name is used only when it is the current user's with mode
// 0600. The object that created them removes both names when it closes.
#pragma once

#include <cstdint>
#include <string>

#include <semaphore.h>

namespace vel::icd {

class TShMem {
 public:
  TShMem() = default;
  ~TShMem() { Close(); }
  TShMem(const TShMem&) = delete;
  TShMem& operator=(const TShMem&) = delete;

  // Creates the block of Size bytes; false when it already existed or cannot be made (Error
  // tells why, but for a block that exists).
  bool CreateMapping();
  // Opens the block another object created; false when none exists, and when the block or its
  // semaphore belongs to another user or others may open it (Error tells then).
  bool OpenExisting();
  // The whole block, readable (and writable unless ReadOnly); nil without a block.
  uint8_t* MapView();
  bool UnmapView(uint8_t* view);
  bool Close();
  bool IsOpen() const { return FHandle >= 0; }

  std::string ShareName;
  int32_t Size = 0;
  bool ReadOnly = false;
  int32_t Timeout = -1;  // kept; no operation waits
  std::string Error;     // why the last create or open failed; empty when no reason is known

 private:
  std::string ObjectName() const { return "/" + ShareName; }
  std::string MutexName() const { return "/" + ShareName + "_SMMutex"; }
  bool OpenOwnMutex();

  int FHandle = -1;
  sem_t* FMutex = nullptr;
  bool FCreated = false;
  bool FMutexCreated = false;
};

}  // namespace vel::icd
