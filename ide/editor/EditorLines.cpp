/*
 * Looks markers up by their line's decimal key before adding, so a line keeps its first marker.
 */
#include "ide/editor/EditorLines.h"

namespace vel::ide {

TEditorLines::TEditorLines() : TStringList(true) {
  SetSorted(true);
}

int TEditorLines::ClearObjects() {
  // Backwards, so a deletion shifts no index still to visit.
  for (int i = Count() - 1; i >= 0; --i) Delete(i);
  return 0;
}

TLineInfo* TEditorLines::Find(int32_t line) const {
  const int index = IndexOfLine(line);
  return index < 0 ? nullptr : dynamic_cast<TLineInfo*>(Objects(index));
}

TLineInfo* TEditorLines::AddLine(int32_t line, int32_t kind, bool enabled) {
  // The existing marker stays as it is; `kind` and `enabled` are ignored.
  if (TLineInfo* existing = Find(line)) return existing;
  auto* info = new TLineInfo;
  info->Line = line;
  info->Kind = kind;
  info->Enabled = enabled;
  // An entry from AddKey has no object, so Find missed it; it is filled instead of adding a second
  // "12".
  const int index = IndexOfLine(line);
  if (index >= 0)
    PutObject(index, info);
  else
    AddObject(LineKey(line), info);
  return info;
}

}  // namespace vel::ide
