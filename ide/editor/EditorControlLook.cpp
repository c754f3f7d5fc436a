// The caret line and the gutter's colours of the editor control.
#include "ide/editor/EditorControl.h"

namespace vel::ide {

void TEditorControl::SetActiveLine(bool visible, const QColor& colour) {
  FActiveLineVisible = visible;
  setCaretLineBackgroundColor(colour);
  UpdateCaretLine();
}

QColor TEditorControl::ActiveLineColour() const {
  const auto bgr = static_cast<int>(SendScintilla(SCI_GETCARETLINEBACK));
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void TEditorControl::SetGutterColours(const TGutterColours& colours) {
  FGutter = colours;
  const QColor strip = colours.Gradient ? colours.To : colours.From;
  setMarginsBackgroundColor(colours.From);
  setMarginsForegroundColor(colours.Font);
  setFoldMarginColors(strip, strip);
  for (int number = static_cast<int>(SC_MARKNUM_FOLDEREND); number <= static_cast<int>(SC_MARKNUM_FOLDEROPEN);
       ++number) {
    setMarkerForegroundColor(strip, number);
    setMarkerBackgroundColor(colours.Font, number);
  }
}

}  // namespace vel::ide
