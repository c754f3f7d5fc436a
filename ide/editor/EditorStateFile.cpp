#include "ide/editor/EditorStateFile.h"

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

}  // namespace

std::string EditorStateFileName(const std::string& fileName) {
  return fileName + ".ini";
}

bool SaveEditorState(const std::string& fileName, const TEditorState& state) {
  TIniFile ini(EditorStateFileName(fileName));
  ini.WriteInteger(kPositionSection, "Line", state.Line);
  ini.WriteInteger(kPositionSection, "Column", state.Column);
  for (std::size_t i = 0; i < state.FoldedLines.size(); ++i)
    ini.WriteInteger(kFoldedSection, FoldedLineKey(i), state.FoldedLines[i]);
  ini.WriteInteger(kFoldedSection, "Count", static_cast<int32_t>(state.FoldedLines.size()));
  return ini.UpdateFile();
}

std::optional<TEditorState> LoadEditorState(const std::string& fileName) {
  const std::string stateFile = EditorStateFileName(fileName);
  if (!FileExists(stateFile)) return std::nullopt;
  TIniFile ini;
  ini.SetFileName(stateFile);
  if (!ini.Load()) return std::nullopt;
  TEditorState state;
  state.Line = ini.ReadInteger(kPositionSection, "Line", 1);
  state.Column = ini.ReadInteger(kPositionSection, "Column", 1);
  for (const TIniFile::TNumberedValue& folded : ini.ReadNumberedValues(kFoldedSection, "Line")) {
    const int32_t line = StrToIntDef(folded.Value, -1);
    if (line != -1) state.FoldedLines.push_back(line);
  }
  return state;
}

}  // namespace vel::ide
