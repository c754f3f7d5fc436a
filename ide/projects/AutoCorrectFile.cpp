/*
 * Reads and writes the correction pairs as numbered keys of one ini section. The number ties the
 * two halves of a pair together, and Count is written last from the size of the list.
 */
#include "ide/projects/AutoCorrectFile.h"

#include "platform/FileNames.h"
#include "platform/IniFile.h"

namespace vel::ide {

namespace {
constexpr const char* AutoCorrectSection = "AutoCorrect";
}

std::vector<TAutoCorrectPair> TAutoCorrectFile::Read() const {
  std::vector<TAutoCorrectPair> pairs;
  if (!FileExists(FFileName)) return pairs;
  const TIniFile ini(ResolvePathCase(FFileName));
  for (auto& [n, original] : ini.ReadNumberedValues(AutoCorrectSection, "Original")) {
    // Matched by number: Original3 takes Correction3. A missing correction gives empty text and
    // the pair is still kept.
    TAutoCorrectPair pair{std::move(original),
                          ini.ReadString(AutoCorrectSection, "Correction" + std::to_string(n), "")};
    if (!pair.Original.empty()) pairs.push_back(std::move(pair));
  }
  return pairs;
}

bool TAutoCorrectFile::Write(const std::vector<TAutoCorrectPair>& pairs) const {
  // Opens the file under its name on disk if it exists, so a difference in case does not make
  // another.
  TIniFile ini(FileExists(FFileName) ? ResolvePathCase(FFileName) : FFileName);
  for (std::size_t n = 0; n < pairs.size(); ++n) {
    const std::string index = std::to_string(n);
    ini.WriteString(AutoCorrectSection, "Original" + index, pairs[n].Original);
    ini.WriteString(AutoCorrectSection, "Correction" + index, pairs[n].Correction);
  }
  ini.WriteInteger(AutoCorrectSection, "Count", static_cast<int32_t>(pairs.size()));
  return ini.UpdateFile();
}

}  // namespace vel::ide
