/*
 * Keeps address and line pairs in a flat vector, the form that is saved and loaded, and looks them
 * up through the chunks of the base list. Pairs are added or loaded first, then BuildIndex hands
 * pointers to them to the chunks. FindByAddress consults the chunks alone, so pairs added since
 * are not found.
 */
#include "compiler/simulator/DisAssmList.h"

#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

TDisAssmList::TDisAssmList() {
  FItemFactory = [this](const TChunkEntry& entry) { return CreateItem(entry); };
}

std::unique_ptr<TObject> TDisAssmList::CreateItem(const TChunkEntry& entry) const {
  // Entry 3 of a chunk whose First is 0x100 stands for address 0x103.
  return std::make_unique<TDisAssmItem>(entry.Chunk->First + entry.Index, -1);
}

void TDisAssmList::Clear() {
  FPairs.clear();
  TChunkList::Clear();
}

namespace {
char* PutInt32(char* out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) *out++ = static_cast<char>((u >> (8 * i)) & 0xFF);
  return out;
}

int32_t ReadInt32(const std::string& bytes, std::size_t at) {
  uint32_t u = 0;
  // Without the unsigned cast a byte like 0xFF could sign-extend and overwrite the higher bytes
  // already gathered.
  for (int i = 3; i >= 0; --i) u = u << 8 | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return static_cast<int32_t>(u);
}
}  // namespace

// Each pair is 8 bytes: address (int32 LE), listing line (int32 LE); no header, no terminator.
int32_t TDisAssmList::SaveToFile(const std::string& fileName) const {
  std::string bytes(FPairs.size() * 8, '\0');
  char* out = bytes.data();
  for (const TDisAssmItem& p : FPairs) out = PutInt32(PutInt32(out, p.Address), p.Line);
  WriteFileBytes(fileName, bytes);
  return 0;
}

// A piece shorter than a record at the end is left out.
int32_t TDisAssmList::LoadFromFile(const std::string& fileName) {
  std::string bytes;
  if (!ReadFileBytes(ResolvePathCase(fileName), bytes)) return 1;
  // The chunks may point into FPairs, so they are emptied first.
  ClearItems();
  FPairs.clear();
  for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8)
    AddItem(ReadInt32(bytes, at), ReadInt32(bytes, at + 4));
  return 1;
}

void TDisAssmList::BuildIndex() {
  for (TDisAssmItem& p : FPairs) PutItem(p.Address, &p);
}

const TDisAssmItem* TDisAssmList::FindByAddress(int32_t address) const {
  return dynamic_cast<const TDisAssmItem*>(GetItem(address));
}

}  // namespace vel
