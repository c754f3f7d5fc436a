/*
 * Turns a file or string into line positions within one stored text; loading goes through SetText,
 * so a failed read clears the old lines too.
 */
#include "platform/TextLines.h"

#include <utility>

#include "platform/Text.h"

namespace vel {

bool TTextLines::LoadFromFile(const std::string& path) {
  std::string bytes;
  const bool read = ReadFileBytes(path, bytes);
  SetText(read ? std::move(bytes) : std::string());
  return read;
}

void TTextLines::SetText(std::string text) {
  FBytes = std::move(text);
  FLines.clear();
  ForEachLine(FBytes, [&](std::size_t start, std::size_t length) { FLines.push_back({start, length}); });
}

}  // namespace vel
