// The readers added with the tools, the package library and the designer's later work: package
// archives and the package index, EEPROM files, ".lcd" characters, GLCD pictures, the update
// information ("setup.inf"), the start page's news feed, old designs, the merge of regenerated
// files and the font converter's requests.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "designer/codegen/FontConverter.h"
#include "designer/componenttext/ComponentTextError.h"
#include "designer/import/LegacyClasses.h"
#include "designer/import/OldDesign.h"
#include "designer/legacy/LegacyWidgets.h"
#include "designer/merge/Merge.h"
#include "designer/project/ProjectKinds.h"
#include "designer/widgets/WidgetClasses.h"
#include "ide/tools/EepromFiles.h"
#include "ide/tools/EepromImage.h"
#include "ide/tools/EepromPrompts.h"
#include "ide/tools/GlcdPicture.h"
#include "ide/tools/LcdCharacter.h"
#include "ide/tools/UpdateInfo.h"
#include "ide/tools/Welcome.h"
#include "platform/StringList.h"
#include "standins/harvik/HarvikArchive.h"
#include "standins/harvik/HarvikLists.h"
#include "tests/fuzz/Harnesses.h"

namespace vel::fuzz {

namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Extracted into a folder beside the file, removed after.
void ReadPackageArchive(const std::string& path) {
  const std::string folder = path + ".d";
  fs::create_directory(folder);
  harvik::ExtractArchive(path, folder);
  fs::remove_all(folder);
}

void ReadPackageIndex(const std::string& path) {
  std::vector<harvik::TIndexEntry> entries;
  harvik::ReadIndex(Bytes(path), "pic", entries);
  harvik::FindEntry(entries, 1);
}

// Every question answered No or Cancel, nothing shown.
class TSilentPrompts final : public ide::IEepromPrompts {
 public:
  void Warn(std::string_view) override {}
  void Inform(std::string_view) override {}
  TAnswer AskYesNo(std::string_view) override { return aNo; }
  TAnswer AskYesNoCancel(std::string_view) override { return aCancel; }
  TAnswer AskAbortIgnore(std::string_view) override { return aAbort; }
};

void ReadEeprom(const std::string& path) {
  TSilentPrompts prompts;
  ide::TEepromEditImage image;
  ide::LoadEedFileDispatcher(image, path, prompts);
  ide::TEepromEditImage text;
  ide::LoadTxtFile(text, path, prompts);
}

void ReadLcd(const std::string& path) {
  ide::ReadLcdFileBytes(Bytes(path), ide::TLcdCharacter{});
}

void ReadGlcdPicture(const std::string& path) {
  EnsureApplication();
  for (const bool monochrome : {true, false}) {
    const ide::TPictureLoad load = ide::LoadGlcdPicture(path, 128, 64, monochrome);
    if (load.Error == ide::TPictureError::None) ide::Ks0108Layout(load.Matrix, false);
  }
}

void ReadUpdateInfo(const std::string& path) {
  ide::ParseUpdateInfo(Bytes(path));
}

// One page for every feed: each is rendered over the last.
void ReadNewsFeed(const std::string& path) {
  EnsureApplication();
  static ide::TfrmWelcome* page = new ide::TfrmWelcome("Velloran", "", "");
  page->NewsFile = path;
  page->RenderNews();
}

// An old design converted as the import does: any failure is told as the import's message.
void ReadOldDesign(const std::string& path) {
  EnsureApplication();
  static const bool registered = [] {
    designer::RegisterLegacyWidgets();
    return true;
  }();
  (void)registered;
  TStringList lines;
  if (!lines.LoadFromFile(path)) return;
  designer::TClassRegistry classes;
  designer::RegisterOldDgrObjects(classes);
  designer::RegisterWidgetClasses(classes);
  try {
    designer::ConvertOldDesign(lines, classes);
  } catch (const std::exception&) {
  }
}

// The file's three parts, split at lines "=====", merged as the base, the user's copy and the
// new generation.
void ReadMerge(const std::string& path) {
  const std::string bytes = Bytes(path);
  std::vector<std::string> parts(3);
  std::size_t part = 0;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("=====") && part < 2) {
      ++part;
      continue;
    }
    parts[part] += line + "\n";
  }
  const std::string folder = path + ".d/";
  fs::create_directory(folder);
  const char* names[] = {"base.vrsc", "user.vrsc", "new.vrsc"};
  for (std::size_t i = 0; i < 3; ++i) std::ofstream(folder + names[i], std::ios::binary) << parts[i];
  designer::TfrmMerge merge;
  bool changed = false;
  try {
    merge.Merge(folder + names[0], folder + names[1], folder + names[2], changed);
  } catch (const designer::EMergeWriteError&) {
  }
  fs::remove_all(folder);
}

// A request as lines: family, size, attributes, first, last, "eve" for the FT8xx entry.
void ReadFontRequest(const std::string& path) {
  EnsureApplication();
  std::istringstream in(Bytes(path));
  designer::TFontConversion request;
  std::string line;
  std::getline(in, request.Family);
  const auto number = [&in, &line] {
    std::getline(in, line);
    return static_cast<int>(std::strtol(line.c_str(), nullptr, 0));
  };
  request.Size = number();
  request.Attributes = number();
  request.First = number();
  request.Last = number();
  std::getline(in, line);
  request.Eve = line == "eve";
  static designer::TFontConverter converter(std::string(VEL_BIN_DIR) + "/libFontmera.so");
  std::string text, error;
  converter.Convert(request, text, error);
}

constexpr THarness ToolReaders[] = {
    {"packagearchive", ".vpkg", ReadPackageArchive},
    {"packageindex", ".xml", ReadPackageIndex},
    {"eeprom", ".eed", ReadEeprom},
    {"lcd", ".lcd", ReadLcd},
    {"glcdpicture", ".bmp", ReadGlcdPicture},
    {"updateinfo", ".inf", ReadUpdateInfo},
    {"newsfeed", ".xml", ReadNewsFeed},
    {"olddesign", ".vtl", ReadOldDesign},
    {"merge", ".txt", ReadMerge},
    {"fontrequest", ".txt", ReadFontRequest},
};

}  // namespace

std::span<const THarness> ToolHarnesses() {
  return ToolReaders;
}

}  // namespace vel::fuzz
