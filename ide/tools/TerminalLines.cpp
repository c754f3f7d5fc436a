#include "ide/tools/TerminalLines.h"

namespace vel::ide {

void TTerminalLines::Add(std::string line) {
  FLines.push_back(std::move(line));
  FChanged = true;
}

void TTerminalLines::AppendToLast(std::string_view text) {
  if (text.empty()) return;
  FLines.back().append(text);
  FChanged = true;
}

void TTerminalLines::ShortenLast(std::size_t count) {
  std::string& last = FLines.back();
  last.resize(last.size() > count ? last.size() - count : 0);
  FChanged = true;
}

TTerminalLines::TUpdate TTerminalLines::TakeUpdate() {
  TUpdate update{.ReplaceLast = FFirstShown, .Lines = {}};
  if (FLines.empty()) return update;
  update.Lines = std::move(FLines);
  FLines = {update.Lines.back()};
  FFirstShown = true;
  FChanged = false;
  return update;
}

void TTerminalLines::Clear() {
  FLines.clear();
  FFirstShown = false;
  FChanged = false;
}

}  // namespace vel::ide
