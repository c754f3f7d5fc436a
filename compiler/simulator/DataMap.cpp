#include "compiler/simulator/DataMap.h"

#include <algorithm>
#include <numeric>

#include "compiler/frontend/mcu/McuInfo.h"

namespace vel {

TDataMap::TDataMap(int32_t size) : FRoutes(static_cast<std::size_t>(size)) {
  std::iota(FRoutes.begin(), FRoutes.end(), uint32_t{0});
}

int32_t TDataMap::Root(int32_t a) {
  while (FParent[static_cast<std::size_t>(a)] != a) {
    int32_t& parent = FParent[static_cast<std::size_t>(a)];
    parent = FParent[static_cast<std::size_t>(parent)];
    a = parent;
  }
  return a;
}

void TDataMap::Share(int32_t a, int32_t b) {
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
    std::vector<bool> covered(static_cast<std::size_t>(size), false);
    for (const TMappedMemory& item : group.Items)
      for (int64_t a = std::max<int64_t>(item.Range.RangeStart, 0); a <= item.Range.RangeEnd && a < size; ++a)
        covered[static_cast<std::size_t>(a)] = true;
    for (int32_t a = 0; a < size; ++a) {
      if (!covered[static_cast<std::size_t>(a)]) continue;
      for (int32_t bank = 0; bank < banks; ++bank) {
        const int32_t image = (a & 0x7F) | (bank * 128);
        if (image != a && covered[static_cast<std::size_t>(image)]) Share(a, image);
      }
    }
  }
}

void TDataMap::FinishSharing() {
  if (FParent.empty()) return;
  std::vector<std::vector<uint16_t>> copies(FRoutes.size());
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
    const uint32_t route = static_cast<uint32_t>(home) | kShared;
    FRoutes[static_cast<std::size_t>(home)] = route;
    for (uint16_t a : list) FRoutes[a] = route;
  }
  FParent.clear();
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
  if ((route & kShared) != 0) SyncCopies(ram, previous);
}

// Locals throughout: a store into the image may alias any member.
void TDataMap::SyncCopies(uint8_t* ram, uint8_t* previous) {
  const uint16_t* const copies = FCopies.data();
  for (TShared *s = FShared.data(), *end = s + FShared.size(); s != end; ++s) {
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
