// The project's own files: project and group files, INI files, the identifier dictionary, the
// editor state and the configuration words.
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "compiler/frontend/mcu/ConfigValues.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/editor/EditorStateFile.h"
#include "ide/projects/ConfigBitsPIC.h"
#include "ide/projects/ProjectGroupFile.h"
#include "platform/IniFile.h"
#include "platform/StringList.h"
#include "tests/fuzz/Harnesses.h"

namespace vel::fuzz {

namespace {

void ReadProject(const std::string& path) {
  TProject project;
  project.Processor().ProgramFolder = std::string(VEL_BIN_DIR) + "/";
  project.LoadFromFile(path);
}

void ReadGroup(const std::string& path) {
  ide::TProjectGroup group;
  ide::ReadProjectGroup(path, group);
}

// Every section through each of the INI class's readers.
void ReadIni(const std::string& path) {
  TIniFile ini;
  ini.SetFileName(path);
  if (!ini.Load()) return;
  TStringList sections;
  ini.ReadSections(sections);
  for (int i = 0; i < sections.Count(); ++i) {
    TStringList lines;
    ini.ReadSection(sections[i], lines);
    ini.ReadSectionValues(sections[i], lines);
    for (const char* prefix : {"", "File", "Path", "Project", "Line"}) {
      ini.ReadNumberedValues(sections[i], prefix);
      ini.ReadNumberedList(sections[i], prefix, ini.ReadInteger(sections[i], "Count", 0));
    }
  }
}

void ReadDictionary(const std::string& path) {
  TIdentifierChecker checker;
  checker.LoadFromFile(path);
}

// The state file of a source, moved to the name the editor looks for.
void ReadEditorState(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const std::string source = "/project/Main.vrsc";
  std::filesystem::rename(path, ide::EditorStateFileName(folder, source));
  ide::LoadEditorState(folder, source);
}

// The P18F4520's configuration bits, its definition read once.
const ide::TConfigBitsPIC& LoadedDevice() {
  static const ide::TConfigBitsPIC bits = [] {
    ide::TConfigBitsPIC loaded;
    if (!loaded.LoadDevice(std::string(VEL_BIN_DIR) + "/Defs/P18F4520.vdev"))
      throw std::runtime_error("the P18F4520 definition did not load");
    return loaded;
  }();
  return bits;
}

// The configuration words file as the linker reads it, and as the edit-project dialog reads it
// (words or scheme) for the loaded device.
void ReadConfig(const std::string& path) {
  std::vector<TConfigValue> values;
  LoadConfigValues(path, "P18F4520", values);
  ide::TConfigBitsPIC bits = LoadedDevice();
  bits.LoadConfigFile(path);
  bits.LoadConfigValues(path, true);
}

constexpr THarness ProjectReaders[] = {
    {"project", ".vrprj", ReadProject},
    {"group", ".vrgroup", ReadGroup},
    {"ini", ".ini", ReadIni},
    {"dictionary", ".dct", ReadDictionary},
    {"editorstate", ".ini", ReadEditorState},
    {"config", ".cfg", ReadConfig},
};

}  // namespace

std::span<const THarness> ProjectHarnesses() {
  return ProjectReaders;
}

}  // namespace vel::fuzz
