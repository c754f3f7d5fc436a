// The worker that splits a block of text into identifiers for synchronous editing, off the
// main thread. The main thread hands it text and a start position and reads its container only
// while it is idle. No widget involved.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ide/editor/TokenContainer.h"

namespace vel::ide {

class TTokenizerThread {
 public:
  TTokenizerThread();
  ~TTokenizerThread();  // stops and joins the worker
  TTokenizerThread(const TTokenizerThread&) = delete;
  TTokenizerThread& operator=(const TTokenizerThread&) = delete;

  // Both only while idle.
  void SetExcludedWords(const std::vector<std::string>& words);
  void SetCaseSensitive(bool caseSensitive);
  // Stops a running pass, empties text and container, and returns once the worker is idle.
  void Reset();
  void SetText(std::string_view text);
  void SetStart(int32_t line, int32_t column);
  void Start();
  bool Busy() const { return FState.load() != Idle; }
  // Blocks until the worker is idle; it always returns there, whatever a pass met.
  void WaitIdle();
  int Count() const { return FContainer.Count(); }  // groups; only while idle
  const TTokenContainer& Container() const { return FContainer; }
  TTokenContainer& Container() { return FContainer; }  // only while idle

  // Called on the worker, which must not wait for the main thread in them: before a pass, and
  // after one that left groups.
  std::function<void()> OnStart;
  std::function<void()> OnDone;

 private:
  enum TState : uint8_t { Idle = 0, Tokenizing = 1, Resetting = 2 };
  void Run();
  void Tokenize();
  bool IsExcluded(std::string_view word) const;
  void SetState(TState state);

  std::mutex FMutex;
  std::condition_variable FChanged;
  std::atomic<uint8_t> FState{Idle};
  bool FTerminated = false;  // under FMutex
  std::vector<std::string> FLines;
  int32_t FStartLine = 0;
  int32_t FStartColumn = 0;
  bool FCaseSensitive = false;
  std::set<std::string> FExcluded;  // lower case unless case-sensitive
  TTokenContainer FContainer;
  std::thread FThread;  // last: starts when everything above exists
};

// The words that never form a group: the language's keywords and its basic type names.
const std::vector<std::string>& SyncEditExcludedWords();

}  // namespace vel::ide
