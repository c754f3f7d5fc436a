// The state of an editor, kept in a state folder away from the source (the file's name, a key of
// its full path and ".ini"): caret line and column in "Position", the first lines of the
// collapsed fold regions in "FoldedLines". Other keys of the file stay as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vel::ide {

struct TEditorState {
  int32_t Line = 1;  // as the editor control counts lines
  int32_t Column = 1;
  std::vector<int32_t> FoldedLines;  // in the order of the editor's fold regions
};

// "<state folder>/<name>.<key of the full path>.ini"
std::string EditorStateFileName(const std::string& stateFolder, const std::string& fileName);

// Line0 .. Line<k-1> and Count = k; keys at or above k from a longer list stay. The folder is
// made when missing. False when the file could not be written.
bool SaveEditorState(const std::string& stateFolder, const std::string& fileName, const TEditorState& state);
// None when the state file is missing or unreadable; keys left out read as their defaults and
// a folded line of -1 is skipped.
std::optional<TEditorState> LoadEditorState(const std::string& stateFolder, const std::string& fileName);

}  // namespace vel::ide
