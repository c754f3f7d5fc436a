/*
 * Keeps an editor's caret place and collapsed folds in one ini file per source file and reads them
 * back. Saving and loading build the file's name in the same way from the state folder and the
 * source path, so both must be given the same spelling of the path to meet in the same file.
 * Values are first set in a TIniFile and reach the disk with its UpdateFile call, whose result is
 * the result of saving.
 */
#include "ide/editor/EditorStateFile.h"

#include <cstdio>

#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"

namespace vel::ide {

namespace {

constexpr std::string_view kPositionSection = "Position";
constexpr std::string_view kFoldedSection = "FoldedLines";

std::string FoldedLineKey(std::size_t index) {
  return "Line" + std::to_string(index);
}

// FNV-1a over the full path: one state file per source file, whatever folder holds it.
std::string PathKey(std::string_view path) {
  uint64_t hash = 0xCBF29CE484222325ULL;
  // The cast matters: a plain char may be signed, and a byte of 0x80 or more would then be widened
  // with ones and change the upper bits of the hash. Bytes are taken as they are, so paths that
  // differ only in case get different keys.
  for (const char c : path) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ULL;
  }
  // Sixteen hex digits, padded with zeros, and the closing null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace

std::string EditorStateFileName(const std::string& stateFolder, const std::string& fileName) {
  return IncludeTrailingPathDelimiter(stateFolder) + ExtractFileName(fileName) + "." + PathKey(fileName) +
         ".ini";
}

bool SaveEditorState(const std::string& stateFolder, const std::string& fileName, const TEditorState& state) {
  if (!ForceDirectories(stateFolder)) return false;
  TIniFile ini(EditorStateFileName(stateFolder, fileName));
  ini.WriteInteger(kPositionSection, "Line", state.Line);
  ini.WriteInteger(kPositionSection, "Column", state.Column);
  for (std::size_t i = 0; i < state.FoldedLines.size(); ++i)
    ini.WriteInteger(kFoldedSection, FoldedLineKey(i), state.FoldedLines[i]);
  ini.WriteInteger(kFoldedSection, "Count", static_cast<int32_t>(state.FoldedLines.size()));
  return ini.UpdateFile();
}

std::optional<TEditorState> LoadEditorState(const std::string& stateFolder, const std::string& fileName) {
  const std::string stateFile = EditorStateFileName(stateFolder, fileName);
  if (!FileExists(stateFile)) return std::nullopt;
  TIniFile ini;
  ini.SetFileName(stateFile);
  if (!ini.Load()) return std::nullopt;
  TEditorState state;
  state.Line = ini.ReadInteger(kPositionSection, "Line", 1);
  state.Column = ini.ReadInteger(kPositionSection, "Column", 1);
  for (const TIniFile::TNumberedValue& folded : ini.ReadNumberedValues(kFoldedSection, "Line")) {
    // Text that is not a number also reads as -1 and is skipped, so one damaged entry does not
    // spoil the others.
    const int32_t line = StrToIntDef(folded.Value, -1);
    if (line != -1) state.FoldedLines.push_back(line);
  }
  return state;
}

}  // namespace vel::ide
