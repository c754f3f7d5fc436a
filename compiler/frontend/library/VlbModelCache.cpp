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

const TFileBuffer* TVlbModelCache::Bytes(const std::string& path, const TFileStamp& stamp) {
  // One version of a file is kept: an older one makes way.
  std::erase_if(FFiles, [&](const TFileBytes& file) { return file.Path == path && !(file.Stamp == stamp); });
  for (const TFileBytes& file : FFiles)
    if (file.Path == path) return &file.Bytes;
  TFileBuffer bytes;
  if (!bytes.Read(path)) return nullptr;
  FFiles.push_back({path, stamp, std::move(bytes)});
  return &FFiles.back().Bytes;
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
  if (!stamp) return model->LoadFromFile(path, mode);
  const TFileBuffer* bytes = Bytes(path, *stamp);
  const int result = bytes ? model->LoadFromBuffer(bytes->View(), mode) : 1;
  if (result == 0) FEntries.push_back({path, mode, *stamp, model});
  return result;
}

}  // namespace vel
