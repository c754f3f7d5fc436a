#include "compiler/simulator/DisAssmList.h"

#include "platform/Text.h"

namespace vel {

TDisAssmList::TDisAssmList() {
  FItemFactory = [this](const TChunkEntry& entry) { return CreateItem(entry); };
}

std::unique_ptr<TObject> TDisAssmList::CreateItem(const TChunkEntry& entry) const {
  return std::make_unique<TDisAssmItem>(entry.Chunk->First + entry.Index, -1);
}

void TDisAssmList::AddItem(int32_t address, int32_t line) {
  FPairs.push_back(std::make_unique<TDisAssmItem>(address, line));
}

void TDisAssmList::Clear() {
  while (!FPairs.empty()) FPairs.pop_back();
  TChunkList::Clear();
}

namespace {
void AppendInt32(std::string& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}
}  // namespace

// Each pair is 8 bytes: address (int32 LE), listing line (int32 LE); no header, no terminator.
int32_t TDisAssmList::SaveToFile(const std::string& fileName) const {
  std::string bytes;
  bytes.reserve(FPairs.size() * 8);
  for (const auto& p : FPairs) {
    AppendInt32(bytes, p->Address);
    AppendInt32(bytes, p->Line);
  }
  WriteFileBytes(fileName, bytes);
  return 0;
}

}  // namespace vel
