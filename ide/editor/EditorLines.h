// The marker lists of an editor's gutter (executable lines, breakpoints, collapsed fold lines):
// string lists sorted by the line number written as decimal text, so "10" sorts before "9";
// only look-ups rely on the order.
#pragma once

#include <cstdint>
#include <string>

#include "platform/StringList.h"

namespace vel::ide {

// Kind of a marker.
inline constexpr int32_t lkExecutable = 0;
inline constexpr int32_t lkBreakpoint = 1;
inline constexpr int32_t lkNotSet = 4;

class TLineInfo final : public TObject {
 public:
  bool Enabled = true;  // for a breakpoint: the breakpoint is enabled
  int32_t Line = 0;     // text line, the same number as the key
  int32_t Kind = lkNotSet;
};

// Owns its objects (a `TLineInfo` or none per entry).
class TEditorLines final : public TStringList {
 public:
  TEditorLines();

  // Frees every object and deletes every entry; 0.
  int ClearObjects();

  static std::string LineKey(int32_t line) { return std::to_string(line); }
  int IndexOfLine(int32_t line) const { return IndexOf(LineKey(line)); }
  bool HasLine(int32_t line) const { return IndexOfLine(line) >= 0; }
  using TStringList::Find;
  // The marker of a line; nullptr when the line has none (or an entry without object).
  TLineInfo* Find(int32_t line) const;
  // Adds a marker of the kind unless the line has one; the marker of the line.
  TLineInfo* AddLine(int32_t line, int32_t kind, bool enabled = true);
  void AddKey(int32_t line) { Add(LineKey(line)); }  // an entry without object
};

}  // namespace vel::ide
