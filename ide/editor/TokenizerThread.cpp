/*
 * Collects the repeated identifiers of a text on a worker thread. The caller passes SetText and
 * SetStart, then Start wakes the worker, which fills FContainer and returns to Idle. The setters
 * wait for Idle before they touch the lines, words or container, because the worker uses these
 * without holding the mutex; the mutex and FChanged guard only the state changes.
 */
#include "ide/editor/TokenizerThread.h"

#include <algorithm>

#include "platform/Text.h"

namespace vel::ide {

namespace {

bool IsIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentifierCharacter(char c) {
  return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

}  // namespace

const std::vector<std::string>& SyncEditExcludedWords() {
  static const std::vector<std::string> words = [] {
    // Exactly one space must separate words, also across the joined literals: without it two words
    // fuse, and a second one adds an empty word.
    constexpr std::string_view list =
        "and array asm begin break case const continue div do downto else end false for function "
        "goto if implementation in inline interface label mod nil not object of on or packed "
        "procedure program record repeat set shl shr string then to true type unit until uses var "
        "while with xor bit sbit rx sx code data absolute iv ilevel at sfr byte char short word "
        "integer dword longint real int64 uint64 extended register volatile aligned";
    std::vector<std::string> split;
    for (std::size_t start = 0; start < list.size();) {
      const std::size_t end = std::min(list.find(' ', start), list.size());
      split.emplace_back(list.substr(start, end - start));
      start = end + 1;
    }
    return split;
  }();
  return words;
}

// The worker may run before the constructor returns, so the members it uses have to be declared
// before FThread.
TTokenizerThread::TTokenizerThread() : FThread([this] { Run(); }) {}

TTokenizerThread::~TTokenizerThread() {
  {
    std::lock_guard lock(FMutex);
    FTerminated = true;
  }
  FChanged.notify_all();
  // A pass under way is finished first, since Tokenize looks at FState and not at FTerminated.
  FThread.join();
}

void TTokenizerThread::SetExcludedWords(const std::vector<std::string>& words) {
  WaitIdle();
  FExcluded.clear();
  for (const std::string& word : words) FExcluded.insert(FCaseSensitive ? word : LowerCase(word));
}

void TTokenizerThread::SetCaseSensitive(bool caseSensitive) {
  WaitIdle();
  // The copy is needed because SetExcludedWords empties FExcluded before it refills it.
  std::vector<std::string> words(FExcluded.begin(), FExcluded.end());
  FCaseSensitive = caseSensitive;
  FContainer.SetCaseSensitive(caseSensitive);
  SetExcludedWords(words);
}

void TTokenizerThread::SetState(TState state) {
  {
    // Changing the state under the mutex keeps a waiter from missing the wake-up between its test
    // and its sleep.
    std::lock_guard lock(FMutex);
    FState = state;
  }
  FChanged.notify_all();
}

void TTokenizerThread::Reset() {
  SetState(Resetting);
  WaitIdle();
}

// Must not be called from OnStart or OnDone: they run on the worker, which would wait for itself.
void TTokenizerThread::WaitIdle() {
  std::unique_lock lock(FMutex);
  FChanged.wait(lock, [this] { return FState.load() == Idle || FTerminated; });
}

void TTokenizerThread::SetText(std::string_view text) {
  WaitIdle();
  FLines.clear();
  std::size_t start = 0;
  // The step at i == size stores the last line, so empty text gives one empty line. "a\r\nb" gives
  // "a" and "b", the pair counting as one break.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    FLines.emplace_back(text.substr(start, i - start));
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
}

void TTokenizerThread::SetStart(int32_t line, int32_t column) {
  WaitIdle();
  FStartLine = line;
  FStartColumn = column;
}

void TTokenizerThread::Start() {
  SetState(Tokenizing);
}

bool TTokenizerThread::IsExcluded(std::string_view word) const {
  return FExcluded.contains(FCaseSensitive ? std::string(word) : LowerCase(word));
}

// A reset that arrives during a pass stops it at the next identifier and empties what it found.
// The notifications come before the worker turns idle, so a waiting main thread sees them.
void TTokenizerThread::Run() {
  for (;;) {
    {
      std::unique_lock lock(FMutex);
      FChanged.wait(lock, [this] { return FState.load() != Idle || FTerminated; });
      if (FTerminated) return;
    }
    try {
      if (FState.load() == Tokenizing) {
        if (OnStart) OnStart();
        Tokenize();
      }
      // A separate test, not an else, so that a reset arriving during the pass is handled in the
      // same round.
      if (FState.load() == Resetting) {
        FLines.clear();
        FStartLine = FStartColumn = 0;
        FContainer.Clear();
      }
      if (FContainer.Count() > 0 && OnDone) OnDone();
    } catch (...) {
      FContainer.Clear();
    }
    SetState(Idle);
  }
}

// Identifiers are the runs "[a-zA-Z_][0-9a-zA-Z_]*"; columns count from 1.
void TTokenizerThread::Tokenize() {
  FContainer.Clear();
  int32_t line = FStartLine;
  int32_t column = FStartColumn;
  for (const std::string& text : FLines) {
    for (std::size_t i = 0; i < text.size();) {
      if (!IsIdentifierStart(text[i])) {
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < text.size() && IsIdentifierCharacter(text[end])) ++end;
      const std::string_view word(text.data() + i, end - i);
      // The start column shifts the first line only: with start 5, a word at index 3 is in column
      // 8.
      if (!IsExcluded(word)) FContainer.AddToken(word, line, column + static_cast<int32_t>(i));
      if (FState.load() != Tokenizing) return;
      i = end;
    }
    ++line;
    column = 1;
  }
  FContainer.RemoveSingles();
}

}  // namespace vel::ide
