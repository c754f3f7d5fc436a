#include "compiler/frontend/symbols/MyHashedStringList.h"

#include <algorithm>
#include <array>
#include <bit>

#include "platform/Attributes.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Each byte as a folding hash reads it: ASCII letters upper-cased.
constexpr std::array<uint8_t, 256> FoldedBytes = [] {
  std::array<uint8_t, 256> bytes{};
  for (int c = 0; c < 256; ++c) bytes[c] = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return bytes;
}();

// Four bytes a step: the loop's own count and test are paid once for four.
template <bool Fold>
uint32_t HashBytes(std::string_view key) {
  const auto step = [](uint32_t h, char c) {
    const auto byte = static_cast<uint8_t>(c);
    return std::rotl(h, 2) ^ (Fold ? FoldedBytes[byte] : byte);
  };
  uint32_t h = 0;
  const char* p = key.data();
  const char* const end = p + key.size();
  for (; end - p >= 4; p += 4) h = step(step(step(step(h, p[0]), p[1]), p[2]), p[3]);
  for (; p != end; ++p) h = step(h, *p);
  return h;
}

}  // namespace

uint32_t HashText(std::string_view key, bool foldCase) {
  return foldCase ? HashBytes<true>(key) : HashBytes<false>(key);
}

TStringHash::TStringHash(int size, bool foldCase)
    : MaxBuckets(static_cast<std::size_t>(std::max(size, 1))), FFoldCase(foldCase) {}

// The hash's low bits come from the last few bytes only: names ending alike would share chains.
std::size_t TStringHash::ChainOf(uint32_t hash) const {
  hash ^= hash >> 15;
  hash *= 0x2C1B3C6Du;
  hash ^= hash >> 12;
  return hash % Heads.size();
}

bool TStringHash::SameKey(std::string_view a, std::string_view b) const {
  // Keys are mostly written alike: the byte comparison first.
  return a == b || (FFoldCase && SameText(a, b));
}

void TStringHash::Link(std::size_t item) {
  int32_t& head = Heads[ChainOf(Items[item].Hash)];
  Items[item].Next = head;
  head = static_cast<int32_t>(item);
}

// Links the items again in the order added, so that among equal keys the newest stays first.
void TStringHash::Rechain(std::size_t chains) {
  Heads.assign(chains, -1);
  for (std::size_t i = 0; i < Items.size(); ++i) Link(i);
}

void TStringHash::Reserve(std::size_t count) {
  // At least doubled: a reader that makes room for each library it loads seldom moves the items.
  if (count > Items.capacity()) Items.reserve(std::max(count, 2 * Items.capacity()));
  std::size_t chains = std::max(Heads.size(), FirstBuckets);
  while (chains < count && chains < MaxBuckets) chains *= 2;
  chains = std::min(chains, MaxBuckets);
  if (chains > Heads.size()) Rechain(chains);
}

int32_t TStringHash::Find(std::string_view key, uint32_t hash) const {
  if (Heads.empty()) return -1;
  for (int32_t i = Heads[ChainOf(hash)]; i >= 0; i = Items[static_cast<std::size_t>(i)].Next) {
    const TItem& item = Items[static_cast<std::size_t>(i)];
    if (item.Hash == hash && SameKey(KeyOf(item), key)) return item.Value;
  }
  return -1;
}

void TStringHash::Append(std::string_view key, uint32_t hash, int32_t value) {
  const std::size_t index = Items.size();
  // The chains double as keys arrive.
  if (index >= Heads.size() && Heads.size() < MaxBuckets)
    Rechain(std::min(std::max(Heads.size() * 2, FirstBuckets), MaxBuckets));
  int32_t& head = Heads[ChainOf(hash)];
  Items.push_back({.KeyStart = static_cast<uint32_t>(Keys.size()),
                   .KeyLength = static_cast<uint32_t>(key.size()),
                   .Value = value,
                   .Next = head,
                   .Hash = hash});
  head = static_cast<int32_t>(index);
  Keys.append(key);
}

// The entry points are flattened: hashing, the chain walk and the append are most of their work.
VEL_FLATTEN void TStringHash::Add(std::string_view key, int32_t value) {
  Append(key, HashOf(key), value);
}

VEL_FLATTEN int32_t TStringHash::ValueOf(std::string_view key) const {
  return Find(key, HashOf(key));
}

VEL_FLATTEN int32_t TStringHash::ValueOrAdd(std::string_view key, int32_t value) {
  const uint32_t hash = HashOf(key);
  if (const int32_t found = Find(key, hash); found >= 0) return found;
  Append(key, hash, value);
  return value;
}

void TStringHash::Clear() {
  Items.clear();
  Keys.clear();
  std::fill(Heads.begin(), Heads.end(), -1);
}

std::unique_ptr<TStringHash> TMyHashedStringList::NewIndex() const {
  return std::make_unique<TStringHash>(IndexBuckets, !CaseSensitive());
}

int TMyHashedStringList::Add(std::string s) {
  return AddObject(std::move(s), nullptr);
}

int TMyHashedStringList::AddObject(std::string s, TObject* obj) {
  const int index = AddKeepingIndexes(std::move(s), obj);
  if (FHashed && !FStale) AddToIndexes(Get(index), index);
  return index;
}

void TMyHashedStringList::Reserve(int count) {
  TStringList::Reserve(count);
  // Names rarely hold "=": the name index is left to grow.
  if (FHashed && !FStale && WholeIndex && count > 0) WholeIndex->Reserve(static_cast<std::size_t>(count));
}

void TMyHashedStringList::Clear() {
  if (WholeIndex) WholeIndex->Clear();
  if (NameIndex) NameIndex->Clear();
  TStringList::Clear();
  FStale = false;
}

int TMyHashedStringList::IndexOf(std::string_view s) const {
  if (!FHashed) return TStringList::IndexOf(s);
  RebuildIfStale();
  return WholeIndex->ValueOf(s);
}

int TMyHashedStringList::IndexOfName(std::string_view name) const {
  if (!FHashed) return TStringList::IndexOfName(name);
  RebuildIfStale();
  // Made on first use, then kept with the list.
  if (!NameIndex) RebuildNameIndex();
  return NameIndex->ValueOf(name);
}

void TMyHashedStringList::Sort() {
  SetHashed(true);
}

void TMyHashedStringList::SetHashed(bool flag) {
  FHashed = flag;
  if (!flag) return;
  if (NameIndex) RebuildNameIndex();
  RebuildWholeIndex();
  FStale = false;
}

void TMyHashedStringList::SetCaseSensitive(bool flag) {
  const bool changed = flag != CaseSensitive();
  TStringList::SetCaseSensitive(flag);
  if (changed && FHashed) SetHashed(true);
}

void TMyHashedStringList::Changed() {
  FStale = true;
}

void TMyHashedStringList::AddToIndexes(std::string_view text, int index) const {
  if (!WholeIndex) WholeIndex = NewIndex();
  WholeIndex->Add(text, index);
  if (!NameIndex) return;
  const std::size_t eq = text.find('=');
  if (eq != std::string_view::npos) NameIndex->Add(text.substr(0, eq), index);
}

void TMyHashedStringList::RebuildNameIndex() const {
  if (NameIndex && NameIndex->FoldsCase() == !CaseSensitive())
    NameIndex->Clear();
  else
    NameIndex = NewIndex();
  for (int i = 0; i < Count(); ++i) {
    const std::string_view text = Get(i);
    const std::size_t eq = text.find('=');
    if (eq != std::string_view::npos) NameIndex->Add(text.substr(0, eq), i);
  }
}

void TMyHashedStringList::RebuildWholeIndex() const {
  if (WholeIndex && WholeIndex->FoldsCase() == !CaseSensitive())
    WholeIndex->Clear();
  else
    WholeIndex = NewIndex();
  for (int i = 0; i < Count(); ++i) WholeIndex->Add(Get(i), i);
}

void TMyHashedStringList::RebuildIfStale() const {
  if (!FStale && WholeIndex) return;
  if (NameIndex) RebuildNameIndex();
  RebuildWholeIndex();
  FStale = false;
}

}  // namespace vel
