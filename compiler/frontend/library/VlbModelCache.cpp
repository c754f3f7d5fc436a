#include "compiler/frontend/library/VlbModelCache.h"

namespace vel {

namespace {

// A symbol load holds all the general information, and nothing a general-information load lacks
// but symbol records, which general-information readers do not look at.
bool Serves(TVlbLoadMode kept, TVlbLoadMode wanted) {
  if (kept == wanted) return true;
  return wanted == TVlbLoadMode::GeneralInfo && kept == TVlbLoadMode::Symbols;
}

}  // namespace

const TVlbModelCache::TEntry* TVlbModelCache::Find(const std::string& path, TVlbLoadMode mode,
                                                   const TFileStamp& stamp) const {
  for (const TEntry& entry : FEntries)
    if (entry.Path == path && entry.Stamp == stamp && Serves(entry.Mode, mode)) return &entry;
  return nullptr;
}

int TVlbModelCache::Load(const std::string& path, TVlbLoadMode mode, std::shared_ptr<TVLBFile>& model) {
  const std::optional<TFileStamp> stamp = FileStamp(path);
  if (stamp) {
    if (const TEntry* entry = Find(path, mode, *stamp)) {
      model = entry->Model;
      return 0;
    }
  }
  model = std::make_shared<TVLBFile>();
  const int result = model->LoadFromFile(path, mode);
  if (result == 0 && stamp) FEntries.push_back({path, mode, *stamp, model});
  return result;
}

}  // namespace vel
