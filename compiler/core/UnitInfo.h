// What one build learned about a used unit; kept in the unit-info cache shared by its compilers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel {

class TUnitInfo : public TObject {
 public:
  std::string Path;  // the file found: source or library
  bool HasSource = false;
  std::vector<int32_t> Dependencies;  // cache indexes of every unit this one depends on
  std::string RecordedMcuName;
  bool ClockRecorded = false;
  double RecordedClock = 0;
  bool AllLibraries = false;
  int32_t RecordedIcd = -1;  // -1 when the library carries none
  int32_t SourceDate = 0;
  int32_t LibraryDate = 0;
  int32_t RecordedSourceDate = 0;
  bool Rebuild = false;
};

// Additions to a unit's dependency list while its uses are scanned: each cache index once, in the
// order first added, each addition in constant time (a mark per cache index).
class TDependencyAdder {
 public:
  explicit TDependencyAdder(std::vector<int32_t>& list) : FList(&list) {
    for (int32_t index : list) Mark(index);
  }
  void Add(int32_t index) {
    if (Mark(index)) FList->push_back(index);
  }
  void AddAll(const std::vector<int32_t>& indexes) {
    for (int32_t index : indexes) Add(index);
  }

 private:
  // False when the index was marked already.
  bool Mark(int32_t index) {
    const auto at = static_cast<std::size_t>(index);
    if (at >= FMarked.size()) FMarked.resize(std::max(at + 1, 2 * FMarked.size()));
    if (FMarked[at]) return false;
    FMarked[at] = true;
    return true;
  }

  std::vector<int32_t>* FList;  // not owned
  std::vector<bool> FMarked;
};

// The units of a build by path without extension, found without regard to case through an
// index; each keeps the index it was added at.
class TUnitInfoCache {
 public:
  int IndexOf(std::string_view key) const {
    const auto found = FIndex.find(LowerCase(key));
    return found == FIndex.end() ? -1 : found->second;
  }
  int Add(std::string_view key, std::unique_ptr<TUnitInfo> unit) {
    FUnits.push_back(std::move(unit));
    const int index = static_cast<int>(FUnits.size()) - 1;
    FIndex.try_emplace(LowerCase(key), index);
    return index;
  }
  TUnitInfo* At(int index) const { return FUnits.at(static_cast<std::size_t>(index)).get(); }
  void Clear() {
    FUnits.clear();
    FIndex.clear();
    ScannedLibraries = {};
  }

  // The processor's loaded libraries already scanned into the cache: the first `Count` of the
  // list named `ListId` (TProcessor::LoadedLibrariesId).
  struct TScannedLibraries {
    uint64_t ListId = 0;
    int Count = 0;
  };
  TScannedLibraries ScannedLibraries;

 private:
  std::vector<std::unique_ptr<TUnitInfo>> FUnits;
  std::unordered_map<std::string, int> FIndex;  // lower-case key -> first index
};

}  // namespace vel
