// Parsed library files shared by the readers of one build, so that the compiler and the linker
// read each library once and parse each of its sections once.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/frontend/library/VLBFile.h"
#include "platform/FileBuffer.h"
#include "platform/FileDates.h"

namespace vel {

class TVlbModelCache {
 public:
  // How often a path was read from disk, and the most parses of one of its sections.
  struct TCounts {
    int Reads = 0;
    int Parses = 0;
  };

  // The file parsed for the mode into `model`, with the result of TVLBFile::LoadFromFile. The
  // loads of a library share one model, which each load completes with the sections its mode
  // reads; a debug file has one model a version. A file changed since gives a new model. A load
  // that fails gives a model of its own, which is not kept. Readers must leave models as found
  // and look only at the sections of the mode they asked for.
  int Load(const std::string& path, TVlbLoadMode mode, std::shared_ptr<TVLBFile>& model);
  TCounts Counts(const std::string& path) const;
  std::vector<std::string> CountedPaths() const;  // the paths read or asked for, sorted
  void Clear() {
    FEntries.clear();
    FFiles.clear();
    FCounts.clear();
  }

 private:
  struct TEntry {
    bool Debug = false;
    TFileStamp Stamp;
    std::shared_ptr<TVLBFile> Model;
  };
  struct TFileBytes {
    TFileStamp Stamp;
    TFileBuffer Bytes;
  };
  struct TPathCounts {
    int Reads = 0;
    std::array<int, TVLBFile::SectionCount> Parses{};
  };
  int LoadDebug(const std::string& path, const TFileStamp& stamp, std::shared_ptr<TVLBFile>& model);
  TEntry* Find(const std::string& path, bool debug, const TFileStamp& stamp);
  // The bytes of this version of the file, read once; null when it cannot be read.
  const TFileBuffer* Bytes(const std::string& path, const TFileStamp& stamp);
  void CountParses(const std::string& path, uint8_t sections);

  std::unordered_map<std::string, std::vector<TEntry>> FEntries;  // by path
  std::unordered_map<std::string, TFileBytes> FFiles;             // by path
  std::unordered_map<std::string, TPathCounts> FCounts;
};

}  // namespace vel
