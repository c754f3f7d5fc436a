// The texts of the main window's status bar, computed from the state of the active editor and
// project; the window only shows them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ide/common/MinimizeName.h"

namespace vel::ide {

// Status panels, left to right.
enum TStatusPanel : int {
  spImage = 0,
  spCaret = 1,
  spInsertMode = 2,
  spModified = 3,
  spBuildState = 4,
  spFileName = 5,
  spRest = 6,
  StatusPanelCount = 7,
};

// The insert-mode panel's texts.
inline constexpr std::string_view InsertText = "Insert";
inline constexpr std::string_view OverwriteText = "Overwrite";

// What the status bar shows of the active editor.
struct TEditorStatus {
  int CaretLine = 1;  // in lines of the file
  int CaretColumn = 1;
  bool InsertMode = true;
  bool Modified = false;
  bool IncrementalSearch = false;
  std::string SearchText;
  std::string FileName;  // full path
  bool NewFile = false;  // never saved yet
};

struct TStatusInputs {
  std::optional<TEditorStatus> Editor;
  bool ProjectActive = false;
  bool SaveAllEnabled = false;  // something is left to save
  bool ProjectCompiled = false;
  bool ProjectProgrammed = false;
};

struct TStatusTexts {
  std::string Caret, InsertMode, Modified, BuildState, FileName;
};

// "Compiled" when a project is active, nothing is left to save and it is compiled; then
// "\Programmed" appended, or "Programmed" alone.
std::string BuildStateText(const TStatusInputs& in);

// `fits` tells whether a text fits the panel.
TStatusTexts ComputeStatusTexts(const TStatusInputs& in, const std::function<bool(std::string_view)>& fits);

// The file-name panel takes 38 % of the status bar.
int FileNamePanelWidth(int statusBarWidth);

// The window caption: the base caption, then "-" and the active project's file when there is one.
std::string MainCaption(std::string_view baseCaption, std::string_view activeProjectFile);

}  // namespace vel::ide
