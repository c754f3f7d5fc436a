/*
 * Gives each data address a route, a word holding the home address of its register plus flags, so
 * that a register visible at several addresses is stored in one place. Share and ShareMappedBanks
 * join addresses into sets, and FinishSharing then turns the sets into routes, copy lists and
 * blocks. From then on Store writes the home byte and SyncCopies brings the copies up to date,
 * both in the RAM image and in the image of previous values. SetCode belongs after FinishSharing,
 * which overwrites the routes of shared addresses and builds the list SetCode uses to reach the
 * copies.
 */
#include "compiler/simulator/DataMap.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <numeric>

#include "compiler/frontend/mcu/McuInfo.h"

namespace vel {

TDataMap::TDataMap(int32_t size) : FRoutes(static_cast<std::size_t>(size)) {
  std::iota(FRoutes.begin(), FRoutes.end(), uint32_t{0});
}

int32_t TDataMap::Root(int32_t a) {
  while (FParent[static_cast<std::size_t>(a)] != a) {
    // Each step links the address to its grandparent, which shortens later walks: with 5 -> 3 ->
    // 1, looking up 5 makes 1 its direct parent.
    int32_t& parent = FParent[static_cast<std::size_t>(a)];
    parent = FParent[static_cast<std::size_t>(parent)];
    a = parent;
  }
  return a;
}

void TDataMap::Share(int32_t a, int32_t b) {
  // The parent table is made at the first call, so an empty one tells FinishSharing that nothing
  // is shared.
  if (FParent.empty()) {
    FParent.resize(FRoutes.size());
    std::iota(FParent.begin(), FParent.end(), 0);
  }
  const int32_t ra = Root(a), rb = Root(b);
  // The lower address stays the root, so it becomes the home.
  if (ra < rb) FParent[static_cast<std::size_t>(rb)] = ra;
  if (rb < ra) FParent[static_cast<std::size_t>(ra)] = rb;
}

void TDataMap::ShareMappedBanks(const TMcuInfoPIC16& mcu, int32_t banks) {
  const int32_t size = std::min(banks * 128, Size());
  for (const TMappedMemorys& group : mcu.MappedGroups) {
    // Coverage is kept per group, so addresses covered only by different groups are not joined
    // here.
    std::vector<bool> covered(static_cast<std::size_t>(size), false);
    for (const TMappedMemory& item : group.Items)
      for (int64_t a = std::max<int64_t>(item.Range.RangeStart, 0); a <= item.Range.RangeEnd && a < size; ++a)
        covered[static_cast<std::size_t>(a)] = true;
    for (int32_t a = 0; a < size; ++a) {
      if (!covered[static_cast<std::size_t>(a)]) continue;
      for (int32_t bank = 0; bank < banks; ++bank) {
        // The same offset in another 128-byte bank: 0x83 with bank 2 gives 0x03 | 0x100 = 0x103.
        // It is joined only if the group covers it too.
        const int32_t image = (a & 0x7F) | (bank * 128);
        if (image != a && covered[static_cast<std::size_t>(image)]) Share(a, image);
      }
    }
  }
}

void TDataMap::FinishSharing() {
  if (FParent.empty()) return;
  std::vector<std::vector<uint16_t>> copies(FRoutes.size());
  // Walking upwards leaves homes and each copy list in ascending order; BuildBlocks needs the
  // first to find runs, BlockStride the second to find a spacing. Addresses must fit in 16 bits.
  for (int32_t a = 0; a < Size(); ++a) {
    const int32_t home = Root(a);
    if (home != a) copies[static_cast<std::size_t>(home)].push_back(static_cast<uint16_t>(a));
  }
  for (int32_t home = 0; home < Size(); ++home) {
    const auto& list = copies[static_cast<std::size_t>(home)];
    if (list.empty()) continue;
    FShared.push_back({.Home = static_cast<uint16_t>(home),
                       .First = static_cast<uint32_t>(FCopies.size()),
                       .Count = static_cast<uint32_t>(list.size())});
    FCopies.insert(FCopies.end(), list.begin(), list.end());
    // Home and copies get the same route, so an access through any of them ends at the home byte.
    const uint32_t route = static_cast<uint32_t>(home) | kShared;
    FRoutes[static_cast<std::size_t>(home)] = route;
    for (uint16_t a : list) FRoutes[a] = route;
  }
  FParent.clear();
  BuildBlocks();
}

void TDataMap::BuildBlocks() {
  FSingles.clear();
  FBlocks.clear();
  // Whether `s` lies at the distances of the block's first register, one byte further.
  auto extends = [this](const TShared& first, const TShared& s, uint32_t length) {
    if (uint32_t{s.Home} != uint32_t{first.Home} + length || s.Count != first.Count) return false;
    for (uint32_t k = 0; k < s.Count; ++k)
      if (FCopies[s.First + k] - s.Home != FCopies[first.First + k] - first.Home) return false;
    return true;
  };
  // Runs of 8 to 16 adjacent registers become blocks, because SyncCopies moves each with two
  // eight-byte loads. The rest are handled singly: a run of 20 gives one block of 16 and 4
  // singles.
  for (std::size_t i = 0; i < FShared.size();) {
    uint32_t length = 1;
    while (length < 16 && i + length < FShared.size() && extends(FShared[i], FShared[i + length], length))
      ++length;
    if (length >= 8) {
      FBlocks.push_back({.Home = FShared[i].Home,
                         .Length = static_cast<uint16_t>(length),
                         .First = FShared[i].First,
                         .Count = FShared[i].Count});
      TBlock& b = FBlocks.back();
      b.Previous[0] = ~uint64_t{0};  // so that the first sync writes every copy
      b.Stride = BlockStride(b);
    } else {
      FSingles.insert(FSingles.end(), FShared.begin() + static_cast<std::ptrdiff_t>(i),
                      FShared.begin() + static_cast<std::ptrdiff_t>(i + length));
    }
    i += length;
  }
}

// The common distance between neighbouring copies, or 0 when there are fewer than two or the
// spacing varies. Copies at 0xF0, 0x170 and 0x1F0 give 0x80.
uint32_t TDataMap::BlockStride(const TBlock& b) const {
  if (b.Count < 2) return 0;
  const uint16_t* c = FCopies.data() + b.First;
  const uint32_t stride = c[1] - uint32_t{c[0]};
  if (c[0] <= b.Home || c[1] <= c[0]) return 0;
  for (uint32_t k = 2; k < b.Count; ++k)
    if (c[k] - uint32_t{c[k - 1]} != stride || c[k] <= c[k - 1]) return 0;
  return stride;
}

void TDataMap::SetCode(int32_t address, uint8_t code) {
  auto set = [code](uint32_t& r) { r = (r & (kFirstSpecial - 1)) | (uint32_t{code} << kCodeShift); };
  const int32_t home = Home(FRoutes[static_cast<std::size_t>(address)]);
  set(FRoutes[static_cast<std::size_t>(home)]);
  for (const TShared& shared : FShared)
    if (shared.Home == home)
      for (uint32_t i = shared.First; i < shared.First + shared.Count; ++i) set(FRoutes[FCopies[i]]);
}

void TDataMap::Store(uint8_t* ram, uint8_t* previous, uint32_t route, uint8_t value) {
  const int32_t home = Home(route);
  previous[home] = ram[home];
  ram[home] = value;
  // The sync looks at every shared register, not just this one, so it also spreads home bytes
  // changed elsewhere. A write made straight to a copy goes unnoticed; writers must use the home.
  if ((route & kShared) != 0) SyncCopies(ram, previous);
}

// Locals throughout: a store into the image may alias any member.
void TDataMap::SyncCopies(uint8_t* ram, uint8_t* previous) {
  const uint16_t* const copies = FCopies.data();
  const auto load = [](const uint8_t* p) {
    uint64_t v = 0;
    std::memcpy(&v, p, 8);
    return v;
  };
  const auto store = [](uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); };
  for (TBlock *b = FBlocks.data(), *end = b + FBlocks.size(); b != end; ++b) {
    // The second load ends at the block's last byte: with length 12, tail is 4 and the loads cover
    // bytes 0 to 7 and 4 to 11.
    const uint32_t home = b->Home, tail = b->Length - 8u;
    const uint64_t v0 = load(ram + home), v1 = load(ram + home + tail);
    const uint64_t p0 = load(previous + home), p1 = load(previous + home + tail);
    // The previous values are compared as well, since storing an unchanged value can still alter
    // the previous byte.
    if (v0 == b->Value[0] && v1 == b->Value[1] && p0 == b->Previous[0] && p1 == b->Previous[1]) continue;
    b->Value[0] = v0;
    b->Value[1] = v1;
    b->Previous[0] = p0;
    b->Previous[1] = p1;
    // The two eight-byte stores overlap where the block is shorter than sixteen bytes.
    if (const std::size_t stride = b->Stride; stride != 0) {
      // Evenly spaced copies (a bank each): two a round, one offset for the four stores.
      uint8_t *const r0 = ram + copies[b->First], *const r1 = r0 + tail;
      uint8_t *const q0 = previous + copies[b->First], *const q1 = q0 + tail;
      const auto copyAt = [&](std::size_t at) {
        store(r0 + at, v0);
        store(r1 + at, v1);
        store(q0 + at, p0);
        store(q1 + at, p1);
      };
      // `last` is the offset of the final copy. Three copies with stride 0x80 give 0x100: one
      // round writes 0 and 0x80, and the line after the loop writes 0x100. With two copies the
      // round covers both and `at` passes `last`.
      const std::size_t last = (b->Count - 1) * stride;
      std::size_t at = 0;
      for (; at < last; at += 2 * stride) {
        copyAt(at);
        copyAt(at + stride);
      }
      if (at == last) copyAt(at);
      continue;
    }
    const auto copy = [&](uint32_t a) {
      store(ram + a, v0);
      store(ram + a + tail, v1);
      store(previous + a, p0);
      store(previous + a + tail, p1);
    };
    for (const uint16_t *c = copies + b->First, *last = c + b->Count; c != last; ++c) copy(*c);
  }
  // These go byte by byte, as an eight-byte store would overwrite neighbours outside the run.
  for (TShared *s = FSingles.data(), *end = s + FSingles.size(); s != end; ++s) {
    const uint16_t home = s->Home;
    const uint8_t v = ram[home], p = previous[home];
    if (v == s->Value && p == s->Previous) continue;
    s->Value = v;
    s->Previous = p;
    for (const uint16_t *c = copies + s->First, *last = c + s->Count; c != last; ++c) {
      const uint16_t a = *c;
      ram[a] = v;
      previous[a] = p;
    }
  }
}

}  // namespace vel
