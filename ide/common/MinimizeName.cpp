/*
 * Shortens a path step by step until the caller's test accepts it: "/a/b/f" becomes "/.../b/f",
 * "/.../f", ".../f" and at last "f". The bare name is returned even if it does not fit.
 */
#include "ide/common/MinimizeName.h"

#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr std::string_view Ellipsis = ".../";

// Drops the first folder of `dir` ("/a/b/" -> "/.../b/"), as a shortened path shows it.
void CutFirstDirectory(std::string& dir) {
  // Without this case "/" would come back unchanged and the caller's loop would not end.
  if (dir == "/") {
    dir.clear();
    return;
  }
  const bool root = !dir.empty() && dir[0] == '/';
  if (root) dir.erase(0, 1);
  // The earlier ellipsis goes first; otherwise "/.../b/" would turn into itself again.
  if (dir.starts_with(Ellipsis)) dir.erase(0, Ellipsis.size());
  const std::size_t slash = dir.find('/');
  std::string cut = slash == std::string::npos ? std::string() : Joined(Ellipsis, dir.substr(slash + 1));
  dir = root ? Joined("/", cut) : std::move(cut);
}

}  // namespace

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

}  // namespace vel::ide
