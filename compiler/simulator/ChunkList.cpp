/*
 * Keeps items by program address in ranges added with AddChunk, and finds them by scanning the
 * chunks in the order added. PutItem grows a chunk's item list only as far as the address it is
 * given, so GetItem answers nil beyond that. Chunks hold bare pointers; only items made by the
 * factory belong to the list.
 */
#include "compiler/simulator/ChunkList.h"

namespace vel {

TObject* TChunkList::GetItem(int32_t address) const {
  for (const auto& c : FChunks) {
    if (c->First <= address && address < c->End) {
      const int64_t i = int64_t{address} - c->First;
      if (i < static_cast<int64_t>(c->Items.size())) return c->Items[static_cast<std::size_t>(i)];
    }
  }
  return nullptr;
}

void TChunkList::PutItem(int32_t address, TObject* item) {
  FLastPosition = nullptr;
  TChunk* chunk = nullptr;
  for (const auto& c : FChunks) {
    if (c->First <= address && address < c->End) {
      chunk = c.get();
      break;
    }
  }
  if (chunk == nullptr) return;
  const auto i = static_cast<std::size_t>(int64_t{address} - chunk->First);
  const std::size_t n = chunk->Items.size();
  // In an empty chunk starting at 0x100, an item for 0x102 first fills positions 0, 1 and 2, and
  // then replaces position 2. The factory's item for that position stays owned by FCreatedItems.
  for (std::size_t j = n; j <= i; ++j) {
    if (!FItemFactory) {
      chunk->Items.push_back(DefaultItem);
      continue;
    }
    FEntries.push_back(std::make_unique<TChunkEntry>(chunk, static_cast<int32_t>(j)));
    FCreatedItems.push_back(FItemFactory(*FEntries.back()));
    chunk->Items.push_back(FCreatedItems.back().get());
  }
  chunk->Items[i] = item;
  FScratch = TChunkEntry(chunk, static_cast<int32_t>(i));
  FLastPosition = &FScratch;
}

void TChunkList::AddChunk(int32_t first, int32_t end) {
  auto c = std::make_unique<TChunk>();
  c->First = first;
  c->End = end;
  FChunks.push_back(std::move(c));
}

void TChunkList::ClearItems() {
  FScratch = TChunkEntry();
  FLastPosition = nullptr;
  // The chunks drop their pointers before the created items are deleted.
  for (const auto& c : FChunks) c->Items.clear();
  FEntries.clear();
  FCreatedItems.clear();
}

void TChunkList::Clear() {
  FScratch = TChunkEntry();
  FLastPosition = nullptr;
  while (!FEntries.empty()) FEntries.pop_back();
  while (!FChunks.empty()) FChunks.pop_back();
  while (!FCreatedItems.empty()) FCreatedItems.pop_back();
}

}  // namespace vel
