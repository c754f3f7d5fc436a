/*
 * Keeps openers in a list searched by file extension and hands a file name to the one that
 * matches, or to the default opener when none does.
 */
#include "ide/common/FileOpeners.h"

#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

void TFileOpeners::Register(std::string_view extension, TOpener opener) {
  for (TEntry& entry : FEntries) {
    if (SameText(entry.Extension, extension)) {
      entry.Opener = std::move(opener);
      return;
    }
  }
  FEntries.push_back({std::string(extension), std::move(opener)});
}

bool TFileOpeners::Open(const std::string& fileName) const {
  const std::string ext = ExtractFileExt(fileName);
  for (const TEntry& entry : FEntries) {
    if (SameText(entry.Extension, ext)) {
      entry.Opener(fileName);
      return true;
    }
  }
  // Calling an empty std::function throws, so an unset default is reported as false.
  if (!FDefault) return false;
  FDefault(fileName);
  return true;
}

}  // namespace vel::ide
