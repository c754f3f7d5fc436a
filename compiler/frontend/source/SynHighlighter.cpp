/*
 * Passes display changes upwards: a setter that really changes a value fires the attribute's
 * OnChange, which AddAttribute ties to the highlighter's own OnChange.
 */
#include "compiler/frontend/source/SynHighlighter.h"

namespace vel {

void TSynHighlighterAttributes::Changed() {
  if (OnChange) OnChange();
}

void TSynHighlighterAttributes::SetStyle(TFontStyles style) {
  if (FStyle == style) return;
  FStyle = style;
  Changed();
}

void TSynHighlighterAttributes::SetForeground(int32_t colour) {
  if (FForeground == colour) return;
  FForeground = colour;
  Changed();
}

void TSynHighlighterAttributes::SetBackground(int32_t colour) {
  if (FBackground == colour) return;
  FBackground = colour;
  Changed();
}

void TSynHighlighterAttributes::Assign(const TSynHighlighterAttributes& source) {
  // One Changed call covers all three fields, and none comes when nothing differs.
  if (FStyle == source.FStyle && FForeground == source.FForeground && FBackground == source.FBackground)
    return;
  FStyle = source.FStyle;
  FForeground = source.FForeground;
  FBackground = source.FBackground;
  Changed();
}

void TSynCustomHighlighter::AddAttribute(TSynHighlighterAttributes& attribute) {
  // Captures this, and the list keeps a bare pointer, so neither object may move.
  attribute.OnChange = [this] { DefHighlightChange(); };
  FAttributes.push_back(&attribute);
}

}  // namespace vel
