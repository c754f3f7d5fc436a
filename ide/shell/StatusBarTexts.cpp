#include "ide/shell/StatusBarTexts.h"

#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr std::string_view Ellipsis = ".../";

// Drops the first folder of `dir` ("/a/b/" -> "/.../b/"), as a shortened path shows it.
void CutFirstDirectory(std::string& dir) {
  if (dir == "/") {
    dir.clear();
    return;
  }
  const bool root = !dir.empty() && dir[0] == '/';
  if (root) dir.erase(0, 1);
  if (dir.starts_with(Ellipsis)) dir.erase(0, Ellipsis.size());
  const std::size_t slash = dir.find('/');
  std::string cut = slash == std::string::npos ? std::string() : Joined(Ellipsis, dir.substr(slash + 1));
  dir = root ? Joined("/", cut) : std::move(cut);
}

}  // namespace

std::string BuildStateText(const TStatusInputs& in) {
  std::string text;
  if (in.ProjectActive && !in.SaveAllEnabled && in.ProjectCompiled) text = "Compiled";
  if (in.ProjectActive && in.ProjectProgrammed) text = text.empty() ? "Programmed" : text + "\\Programmed";
  return text;
}

TStatusTexts ComputeStatusTexts(const TStatusInputs& in, const std::function<bool(std::string_view)>& fits) {
  TStatusTexts texts;
  texts.BuildState = BuildStateText(in);
  if (!in.Editor) return texts;
  const TEditorStatus& e = *in.Editor;
  texts.Caret = std::to_string(e.CaretLine) + ": " + std::to_string(e.CaretColumn);
  texts.InsertMode = e.InsertMode ? "Insert" : "Overwrite";
  texts.Modified = e.Modified ? "Modified" : "";
  texts.FileName = e.IncrementalSearch ? "Search: " + e.SearchText : MinimizeName(e.FileName, fits);
  return texts;
}

std::string MinimizeName(std::string_view path, const std::function<bool(std::string_view)>& fits) {
  std::string dir = ExtractFilePath(path);
  const std::string name = ExtractFileName(path);
  std::string result(path);
  while (!dir.empty() && !fits(result)) {
    if (dir == "/.../")
      dir = Ellipsis;
    else
      CutFirstDirectory(dir);
    result = dir + name;
  }
  return result;
}

int FileNamePanelWidth(int statusBarWidth) {
  return static_cast<int>(0.38 * statusBarWidth);
}

std::string MainCaption(std::string_view baseCaption, std::string_view activeProjectFile) {
  std::string caption(baseCaption);
  if (!activeProjectFile.empty()) caption += Joined("-", activeProjectFile);
  return caption;
}

}  // namespace vel::ide
