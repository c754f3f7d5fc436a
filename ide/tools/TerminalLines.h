// The lines of one terminal view. Only the last line ever changes; the lines the view already
// shows are handed over once and then kept no more, so a long session costs nothing per tick.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vel::ide {

class TTerminalLines {
 public:
  // What changed since the last update: the view's last line becomes the first of `Lines` when
  // `ReplaceLast` is set; the rest follow as new lines.
  struct TUpdate {
    bool ReplaceLast = false;
    std::vector<std::string> Lines;
  };

  bool Empty() const { return FLines.empty(); }
  // The lines not yet taken, after the last one taken.
  const std::vector<std::string>& Lines() const { return FLines; }
  const std::string& Last() const { return FLines.back(); }
  void Add(std::string line);
  void AppendToLast(std::string_view text);
  void ShortenLast(std::size_t count);
  bool Changed() const { return FChanged; }
  // Keeps only the last line, which the view now shows.
  TUpdate TakeUpdate();
  void Clear();

 private:
  std::vector<std::string> FLines;
  bool FFirstShown = false;  // the first line is the view's last line
  bool FChanged = false;
};

}  // namespace vel::ide
