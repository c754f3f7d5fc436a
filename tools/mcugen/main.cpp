// mcugen <gputils data folder> <output folder> [<family>=<folder>,...]...: writes <MCU>.vdev and
// <MCU>.vrsc for every 14-bit, enhanced 14-bit and PIC18 device that gputils' headers and linker
// scripts describe; each family's definitions list the units of its run-time folders as
// selectable libraries.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/FileNames.h"
#include "platform/Text.h"
#include "tools/mcugen/DefinitionWriter.h"
#include "tools/mcugen/DeviceModel.h"
#include "tools/mcugen/GputilsFiles.h"
#include "tools/mcugen/RuntimeUnits.h"

#include <filesystem>

using namespace vel;

namespace {

// Writes only when the text changed, so unchanged units keep their compiled libraries.
bool WriteIfChanged(const std::string& path, const std::string& text) {
  std::string old;
  if (ReadFileBytes(path, old) && old == text) return true;
  return WriteFileBytes(path, text);
}

}  // namespace

int main(int argc, char** argv) {
  bool usage = argc < 3;
  std::vector<std::string> libraries[3];
  for (int i = 3; i < argc && !usage; ++i) {
    const std::optional<TFamilyFolders> family = ParseFamilyFolders(argv[i]);
    usage = !family;
    if (family) libraries[static_cast<int>(family->Family)] = SelectableUnits(family->Folders);
  }
  if (usage) {
    std::fprintf(stderr, "usage: mcugen <gputils data folder> <output folder> [P16|P16_Enh|P18=<folder>,...]...\n");
    return 2;
  }
  const std::string data = IncludeTrailingPathDelimiter(argv[1]);
  const std::string out = IncludeTrailingPathDelimiter(argv[2]);
  if (!DirectoryExists(data + "header") || !DirectoryExists(data + "lkr")) {
    std::fprintf(stderr, "mcugen: %s holds no gputils header/ and lkr/ folders\n", data.c_str());
    return 1;
  }
  if (!ForceDirectories(out)) {
    std::fprintf(stderr, "mcugen: cannot create %s\n", out.c_str());
    return 1;
  }
  // All headers first: a key one header leaves undescribed takes the text the others give it.
  struct TSource {
    std::string Stem;  // "16f877a"
    TLinkerScript Script;
  };
  std::vector<TSource> sources;
  std::vector<TProcessorHeader> headers;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(data + "header", error)) {
    const std::string file = entry.path().filename().string();
    const std::string lower = LowerCase(file);
    if (!(lower.starts_with("p12") || lower.starts_with("p16") || lower.starts_with("p18")) ||
        !lower.ends_with(".inc")) {
      continue;
    }
    const std::string stem = lower.substr(1, lower.size() - 5);
    std::string headerText;
    std::string scriptText;
    if (!ReadFileBytes(entry.path().string(), headerText) ||
        !ReadFileBytes(data + "lkr/" + stem + "_g.lkr", scriptText)) {
      continue;
    }
    TProcessorHeader header;
    if (!ParseProcessorHeader(headerText, header)) continue;
    TSource source{.Stem = stem, .Script = {}};
    ParseLinkerScript(scriptText, source.Script);
    sources.push_back(std::move(source));
    headers.push_back(std::move(header));
  }
  const TFieldTexts fieldTexts = CommonFieldTexts(headers);
  int written = 0;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::optional<TDevice> device =
        BuildDevice(Joined("P", UpperCase(sources[i].Stem)), headers[i], sources[i].Script, fieldTexts);
    if (!device) continue;
    if (!WriteIfChanged(out + device->Name + ".vdev", DefinitionText(*device, libraries[static_cast<int>(device->Family)])) ||
        !WriteIfChanged(out + device->Name + ".vrsc", UnitText(*device))) {
      std::fprintf(stderr, "mcugen: cannot write the files of %s into %s\n", device->Name.c_str(),
                   out.c_str());
      return 1;
    }
    ++written;
  }
  if (error || written == 0) {
    std::fprintf(stderr, "mcugen: no device found in %sheader\n", data.c_str());
    return 1;
  }
  std::printf("mcugen: %d device definitions in %s\n", written, out.c_str());
  return 0;
}
