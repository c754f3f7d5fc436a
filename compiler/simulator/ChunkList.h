// Sparse map from program addresses to items, organised in address ranges ("chunks").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/StringList.h"

namespace vel {

struct TChunk;

// A position inside a chunk, as handed to the item factory.
class TChunkEntry : public TObject {
 public:
  TChunkEntry() = default;
  TChunkEntry(TChunk* chunk, int32_t index) : Chunk(chunk), Index(index) {}

  TChunk* Chunk = nullptr;
  int32_t Index = -1;
};

// Addresses First..End-1; item i stands for address First + i. Items are not owned.
struct TChunk {
  int32_t First = 0;
  int32_t End = 0;
  std::vector<TObject*> Items;
};

class TChunkList {
 public:
  // Makes the item of a position that has none yet; the list owns what it returns.
  using TItemFactory = std::function<std::unique_ptr<TObject>(const TChunkEntry&)>;

  virtual ~TChunkList() = default;

  // nil outside every chunk and beyond the items a chunk holds.
  virtual TObject* GetItem(int32_t address) const;
  // Fills the chunk up to the address through the factory, then stores the item there.
  // Outside every chunk nothing happens.
  virtual void PutItem(int32_t address, TObject* item);

  void AddChunk(int32_t first, int32_t end);
  virtual void Clear();
  // Empties every chunk; the chunks stay.
  void ClearItems();

  // The position last stored by PutItem; nil before and after a PutItem outside every chunk.
  const TChunkEntry* LastPosition() const { return FLastPosition; }

  TObject* DefaultItem = nullptr;  // used instead of the factory when none is set

 protected:
  TItemFactory FItemFactory;

 private:
  TChunkEntry FScratch;
  std::vector<std::unique_ptr<TChunk>> FChunks;
  std::vector<std::unique_ptr<TChunkEntry>> FEntries;
  std::vector<std::unique_ptr<TObject>> FCreatedItems;
  const TChunkEntry* FLastPosition = nullptr;
};

}  // namespace vel
