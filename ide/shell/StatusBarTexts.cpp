/*
 * Turns a snapshot of editor and project state into the status bar's texts and the window caption,
 * without touching any widget.
 */
#include "ide/shell/StatusBarTexts.h"

#include "platform/Text.h"

namespace vel::ide {

std::string BuildStateText(const TStatusInputs& in) {
  std::string text;
  if (in.ProjectActive && !in.SaveAllEnabled && in.ProjectCompiled) text = "Compiled";
  // Both states together read "Compiled\Programmed"; programming alone does not depend on unsaved
  // changes.
  if (in.ProjectActive && in.ProjectProgrammed) text = text.empty() ? "Programmed" : text + "\\Programmed";
  return text;
}

TStatusTexts ComputeStatusTexts(const TStatusInputs& in, const std::function<bool(std::string_view)>& fits) {
  TStatusTexts texts;
  texts.BuildState = BuildStateText(in);
  // Without an editor only the build state is filled in; the other texts stay empty.
  if (!in.Editor) return texts;
  const TEditorStatus& e = *in.Editor;
  texts.Caret = std::to_string(e.CaretLine) + ": " + std::to_string(e.CaretColumn);
  texts.InsertMode = e.InsertMode ? InsertText : OverwriteText;
  texts.Modified = e.Modified ? "Modified" : "";
  texts.FileName = e.IncrementalSearch ? "Search: " + e.SearchText : MinimizeName(e.FileName, fits);
  return texts;
}

int FileNamePanelWidth(int statusBarWidth) {
  // The fraction is cut off: a width of 801 gives 304.38, so 304.
  return static_cast<int>(0.38 * statusBarWidth);
}

std::string MainCaption(std::string_view baseCaption, std::string_view activeProjectFile) {
  std::string caption(baseCaption);
  if (!activeProjectFile.empty()) caption += Joined("-", activeProjectFile);
  return caption;
}

}  // namespace vel::ide
