// Program address to listing line pairs and the disassembly address file (".dlt").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/simulator/ChunkList.h"

namespace vel {

class TDisAssmItem : public TObject {
 public:
  TDisAssmItem(int32_t address, int32_t line) : Address(address), Line(line) {}

  int32_t Address = 0;  // word address on PIC16, byte address on PIC18
  int32_t Line = 0;     // 1-based listing line
};

class TDisAssmList final : public TChunkList {
 public:
  TDisAssmList();

  void AddItem(int32_t address, int32_t line) { FPairs.emplace_back(address, line); }
  // Room for `count` more pairs.
  void Reserve(std::size_t count) { FPairs.reserve(FPairs.size() + count); }
  void Clear() override;
  // Writes the pairs in the order added; reports nothing and returns 0 even when the file
  // cannot be written.
  int32_t SaveToFile(const std::string& fileName) const;
  // Replaces the pairs by those of the file, as far as whole records go; the chunks are emptied
  // until BuildIndex. A missing file changes nothing. Returns 1.
  int32_t LoadFromFile(const std::string& fileName);
  // Puts every pair into the chunk holding its address.
  void BuildIndex();
  // The item of a program address (the listing line -1 where no pair fell); nil outside every
  // chunk.
  const TDisAssmItem* FindByAddress(int32_t address) const;

  int Count() const { return static_cast<int>(FPairs.size()); }
  const TDisAssmItem& Pair(int index) const { return FPairs[static_cast<std::size_t>(index)]; }

 private:
  std::unique_ptr<TObject> CreateItem(const TChunkEntry& entry) const;

  // The index points into it: BuildIndex follows the last AddItem.
  std::vector<TDisAssmItem> FPairs;
};

}  // namespace vel
