// Putting a new text in place of the whole text as one undo step, line by line, so that the
// markers of the lines that stay, or are only changed, stay where they are.
#include <algorithm>
#include <string>
#include <vector>

#include "ide/editor/EditorControl.h"

namespace vel::ide {

namespace {

// The lines of a text without their ends (CR LF, LF or CR); a text ending in a line end has an
// empty last line, as the control counts it.
std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

void TEditorControl::ReplaceTextKeepingLines(std::string_view bytes) {
  const std::vector<std::string_view> lines = TextLines(bytes);
  const int32_t oldCount = LineCount();
  const auto newCount = static_cast<int32_t>(lines.size());
  auto newLine = [&lines](int32_t line) { return lines[static_cast<std::size_t>(line - 1)]; };
  auto lineStart = [this](int32_t line) {
    return static_cast<unsigned long>(
        SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(Line0(line))));
  };
  auto lineEnd = [this](int32_t line) {
    return static_cast<unsigned long>(
        SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(Line0(line))));
  };
  auto replace = [this](unsigned long start, unsigned long end, std::string_view text) {
    SendScintilla(SCI_SETTARGETSTART, start);
    SendScintilla(SCI_SETTARGETEND, end);
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.data());
  };
  const int32_t shorter = std::min(oldCount, newCount);
  int32_t head = 0;  // equal lines at the start
  while (head < shorter && LineText(head + 1) == newLine(head + 1)) ++head;
  int32_t tail = 0;  // and at the end
  while (head + tail < shorter && LineText(oldCount - tail) == newLine(newCount - tail)) ++tail;
  // Lines head+1 .. last are replaced in place; after `last` lines are inserted or deleted.
  const int32_t last = shorter - tail;

  const bool readOnly = isReadOnly();
  setReadOnly(false);
  SendScintilla(SCI_BEGINUNDOACTION);
  for (int32_t line = head + 1; line <= last; ++line)
    if (LineText(line) != newLine(line)) ReplaceLineText(line, newLine(line));
  if (newCount > oldCount) {
    std::string text;
    for (int32_t line = last + 1; line <= last + newCount - oldCount; ++line) {
      text += EolText();
      text += newLine(line);
    }
    if (last < oldCount)  // in front of the next line, which keeps its markers
      replace(lineStart(last + 1), lineStart(last + 1),
              text.substr(EolText().size()) + std::string(EolText()));
    else
      replace(lineEnd(last), lineEnd(last), text);
  } else if (oldCount > newCount) {
    const int32_t gone = oldCount - newCount;
    if (last + gone < oldCount)
      replace(lineStart(last + 1), lineStart(last + gone + 1), "");
    else
      replace(lineEnd(last), lineEnd(oldCount), "");
  }
  SendScintilla(SCI_ENDUNDOACTION);
  setReadOnly(readOnly);
  SetModified(false);
}

}  // namespace vel::ide
