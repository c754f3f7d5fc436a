// Parsed library files shared by the readers of one build, so that the compiler and the linker
// read each library once and parse it once a load mode.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/library/VLBFile.h"
#include "platform/FileBuffer.h"
#include "platform/FileDates.h"

namespace vel {

class TVlbModelCache {
 public:
  // The file parsed in the mode into `model`, with the result of TVLBFile::LoadFromFile. A file
  // loaded before in that mode, and unchanged since, gives the same model; general information is
  // also taken from a symbol load. A failed load is not kept. Readers must leave models as found.
  int Load(const std::string& path, TVlbLoadMode mode, std::shared_ptr<TVLBFile>& model);
  void Clear() {
    FEntries.clear();
    FFiles.clear();
  }

 private:
  struct TEntry {
    std::string Path;
    TVlbLoadMode Mode = TVlbLoadMode::All;
    TFileStamp Stamp;
    std::shared_ptr<TVLBFile> Model;
  };
  struct TFileBytes {
    std::string Path;
    TFileStamp Stamp;
    TFileBuffer Bytes;
  };
  const TEntry* Find(const std::string& path, TVlbLoadMode mode, const TFileStamp& stamp) const;
  // The bytes of this version of the file, read once; null when it cannot be read.
  const TFileBuffer* Bytes(const std::string& path, const TFileStamp& stamp);

  std::vector<TEntry> FEntries;
  std::vector<TFileBytes> FFiles;
};

}  // namespace vel
