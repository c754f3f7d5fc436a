/*
 * Hands out parsed library models and keeps them by path, together with the file bytes they are
 * parsed from. Each load first takes the file's stamp, and kept bytes and models are used only
 * while their stamps equal it. Modes other than debug share one model per version, to which a load
 * adds the sections it lacks; debug models are kept apart. The counters only report reads and
 * parses and steer nothing.
 */
#include "compiler/frontend/library/VlbModelCache.h"

#include <algorithm>

namespace vel {

// The pointer leads into the path's vector, so it holds only until another entry is added for that
// path.
TVlbModelCache::TEntry* TVlbModelCache::Find(const std::string& path, bool debug, const TFileStamp& stamp) {
  const auto found = FEntries.find(path);
  if (found == FEntries.end()) return nullptr;
  for (TEntry& entry : found->second)
    if (entry.Stamp == stamp && entry.Debug == debug) return &entry;
  return nullptr;
}

// The result stays valid until a different stamp is asked for or the cache is cleared. A read is
// counted before it is tried, and a failed one is not kept, so the next call tries again.
const TFileBuffer* TVlbModelCache::Bytes(const std::string& path, const TFileStamp& stamp) {
  // One version of a file is kept: an older one makes way.
  if (const auto found = FFiles.find(path); found != FFiles.end()) {
    if (found->second.Stamp == stamp) return &found->second.Bytes;
    FFiles.erase(found);
  }
  TFileBuffer bytes;
  ++FCounts[path].Reads;
  if (!bytes.Read(path)) return nullptr;
  return &FFiles.emplace(path, TFileBytes{stamp, std::move(bytes)}).first->second.Bytes;
}

// Each set bit stands for one section: 5 counts sections 0 and 2.
void TVlbModelCache::CountParses(const std::string& path, uint8_t sections) {
  std::array<int, TVLBFile::SectionCount>& parses = FCounts[path].Parses;
  for (int i = 0; i < TVLBFile::SectionCount; ++i)
    if (sections & (1u << i)) ++parses[static_cast<std::size_t>(i)];
}

int TVlbModelCache::LoadDebug(const std::string& path, const TFileStamp& stamp,
                              std::shared_ptr<TVLBFile>& model) {
  if (const TEntry* entry = Find(path, true, stamp)) {
    model = entry->Model;
    return 0;
  }
  model = std::make_shared<TVLBFile>();
  const TFileBuffer* bytes = Bytes(path, stamp);
  const int result = bytes ? model->LoadFromBuffer(bytes->View(), TVlbLoadMode::Debug) : 1;
  // Only a full success is kept; after a failure the caller alone holds the model.
  if (result == 0) FEntries[path].push_back({true, stamp, model});
  return result;
}

int TVlbModelCache::Load(const std::string& path, TVlbLoadMode mode, std::shared_ptr<TVLBFile>& model) {
  const std::optional<TFileStamp> stamp = FileStamp(path);
  // Without a stamp no version can be told, so the file is loaded directly and nothing is kept.
  if (!stamp) {
    model = std::make_shared<TVLBFile>();
    return model->LoadFromFile(path, mode);
  }
  if (mode == TVlbLoadMode::Debug) return LoadDebug(path, *stamp, model);
  const TFileBuffer* bytes = Bytes(path, *stamp);
  if (!bytes) {
    model = std::make_shared<TVLBFile>();
    return 1;
  }
  TEntry* entry = Find(path, false, *stamp);
  if (!entry) entry = &FEntries[path].emplace_back(TEntry{false, *stamp, std::make_shared<TVLBFile>()});
  const uint8_t before = entry->Model->Sections();
  if (entry->Model->LoadMissingSections(bytes->View(), mode) == 0) {
    // Counts just the sections this load added: with 1 before and 5 after, 5 & ~1 leaves 4, which
    // is section 2.
    CountParses(path, static_cast<uint8_t>(entry->Model->Sections() & ~before));
    model = entry->Model;
    return 0;
  }
  // The records read before the fault, as a load of the file alone gives them.
  model = std::make_shared<TVLBFile>();
  const int result = model->LoadFromBuffer(bytes->View(), mode);
  CountParses(path, model->Sections());
  return result;
}

TVlbModelCache::TCounts TVlbModelCache::Counts(const std::string& path) const {
  const auto found = FCounts.find(path);
  if (found == FCounts.end()) return {};
  const std::array<int, TVLBFile::SectionCount>& parses = found->second.Parses;
  return {found->second.Reads, *std::max_element(parses.begin(), parses.end())};
}

std::vector<std::string> TVlbModelCache::CountedPaths() const {
  std::vector<std::string> paths;
  for (const auto& [path, counts] : FCounts) paths.push_back(path);
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace vel
