/*
 * Keeps the evidence of a scenario's first failure: a screenshot and a text dump of the accessible
 * tree. BeginScenario stores the session, name and folder in Current, and RecordFailure takes them
 * from there. The session is held by pointer, so it must outlive the recording.
 */
#include "tests/gui/FailureRecord.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "tests/gui/AtSpi.h"
#include "tests/gui/XSession.h"

namespace {

// With these defaults RecordFailure returns at once until a scenario has begun.
struct TCurrentScenario {
  const TXSession* X = nullptr;
  std::string Name;
  std::filesystem::path Folder;
  bool Recorded = false;
};

TCurrentScenario Current;

// The objects of a window that is not shown, and of a page not in front, are left out: nothing of
// them can be seen, and the IDE keeps many.
void WriteTree(std::ostream& out, const TAccessible& object, int depth) {
  constexpr int MaxDepth = 40;
  int x = 0, y = 0, width = 0, height = 0;
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << object.Role() << " \"" << object.Name()
      << "\" [" << object.States() << "]";
  if (object.Extents(x, y, width, height)) out << " at " << x << "," << y << " " << width << "x" << height;
  const int count = object.ChildCount();
  // The root at depth 0 is exempt, so its children are written whatever its state.
  if (depth > 0 && count > 0 && !object.Showing()) {
    out << " (" << count << " objects not shown)\n";
    return;
  }
  out << '\n';
  // An object at depth 40 still gets its line, but its children are not visited.
  if (depth >= MaxDepth) return;
  for (int i = 0; i < count; ++i)
    if (const TAccessible child = object.Child(i)) WriteTree(out, child, depth + 1);
}

}  // namespace

void BeginScenario(const TXSession& x, const std::string& name, const std::filesystem::path& folder) {
  Current = {.X = &x, .Name = name, .Folder = folder, .Recorded = false};
}

void RecordFailure(const TAccessible& application) {
  if (Current.Recorded || Current.X == nullptr || Current.Folder.empty()) return;
  // Set before any output, so a later failure in the same scenario cannot overwrite the first
  // one's files.
  Current.Recorded = true;
  std::error_code error;
  std::filesystem::create_directories(Current.Folder, error);
  const std::filesystem::path screen = Current.Folder / (Current.Name + "-failure.png");
  const std::filesystem::path tree = Current.Folder / (Current.Name + "-failure.txt");
  Current.X->ScreenshotTo(screen.string());
  {
    // The block closes the file before its path is printed.
    std::ofstream out(tree);
    if (application)
      WriteTree(out, application, 0);
    else
      out << "the program had ended\n";
  }
  std::fprintf(stderr, "the screen and the accessible tree at this failure: %s, %s\n", screen.c_str(),
               tree.c_str());
}
