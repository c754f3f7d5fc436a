// String list with optional hash indexes on whole entries and on the names before "=".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StringList.h"

namespace vel {

// h := rotate-left(h, 2) xor byte, over the key's bytes (ASCII letters upper-cased when folding).
uint32_t HashText(std::string_view key, bool foldCase);

// Chained hash from string keys to 32-bit values. Keys compare byte for byte, or without regard
// to ASCII case when the hash folds case; duplicate keys are allowed and the one added last is
// found first.
// The chains start few and double as keys arrive, up to `size` of them: a table costs what it
// holds, not what it may hold.
class TStringHash : public TObject {
 public:
  explicit TStringHash(int size, bool foldCase = false);

  uint32_t HashOf(std::string_view key) const { return HashText(key, FFoldCase); }
  bool FoldsCase() const { return FFoldCase; }
  void Add(std::string_view key, int32_t value);
  // Room for `count` keys in all, with the chains they would grow to.
  void Reserve(std::size_t count);
  int32_t ValueOf(std::string_view key) const;  // -1 when absent
  // The value of the key; when absent, the key is added with `value`, which is returned.
  int32_t ValueOrAdd(std::string_view key, int32_t value);
  void Clear();

 private:
  // All items in one array in the order added; each chain links them newest first. The keys lie
  // back to back in one string: adding a key allocates nothing of its own.
  struct TItem {
    uint32_t KeyStart = 0;
    uint32_t KeyLength = 0;
    int32_t Value = 0;
    int32_t Next = -1;
    uint32_t Hash = 0;  // HashOf(key), kept for growing
  };
  static constexpr std::size_t FirstBuckets = 8;
  std::size_t ChainOf(uint32_t hash) const;
  std::string_view KeyOf(const TItem& item) const { return {Keys.data() + item.KeyStart, item.KeyLength}; }
  int32_t Find(std::string_view key, uint32_t hash) const;  // the value, -1 when absent
  void Append(std::string_view key, uint32_t hash, int32_t value);
  void Link(std::size_t item);
  void Rechain(std::size_t chains);
  bool SameKey(std::string_view a, std::string_view b) const;

  std::size_t MaxBuckets;
  bool FFoldCase = false;
  std::vector<TItem> Items;
  std::string Keys;
  std::vector<int32_t> Heads;  // first item of each chain, -1 for none
};

// Lookups go through the indexes once hashing is on. Keys compare without regard to ASCII case
// unless the list is case-sensitive. Among equal keys a hashed lookup finds the entry added last.
class TMyHashedStringList : public TStringList {
 public:
  static constexpr int IndexBuckets = 1 << 20;

  int Add(std::string s) override;
  int AddObject(std::string s, TObject* obj) override;
  void Reserve(int count) override;
  void Clear() override;
  int IndexOf(std::string_view s) const override;
  int IndexOfName(std::string_view name) const;
  // Does not sort: switches hashing on, which rebuilds the indexes.
  void Sort();

  bool Hashed() const { return FHashed; }
  void SetHashed(bool flag);
  bool CaseSensitive() const { return TStringList::CaseSensitive(); }
  void SetCaseSensitive(bool flag);

 protected:
  // Any change other than an append (delete, insert, exchange, replace) reorders entries:
  // the indexes are rebuilt before the next hashed lookup.
  void Changed() override;

 private:
  std::unique_ptr<TStringHash> NewIndex() const;
  void AddToIndexes(std::string_view text, int index) const;
  void RebuildNameIndex() const;
  void RebuildWholeIndex() const;
  void RebuildIfStale() const;

  mutable std::unique_ptr<TStringHash> WholeIndex;
  mutable std::unique_ptr<TStringHash> NameIndex;  // none until the first IndexOfName
  bool FHashed = false;
  mutable bool FStale = false;
};

}  // namespace vel
