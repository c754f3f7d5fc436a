// The link underline: while Ctrl is held, the identifier under the mouse pointer is drawn in the
// link colour and underlined, and the word is published for the hand cursor and the Ctrl+click
// look-up. One manager per editor window; one plug-in per attached control, owned by the control.
#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel::ide {

class TEditorControl;

class TUnderlinerPlugin final : public QObject {
  Q_OBJECT

 public:
  // Becomes a child of the control and watches its mouse moves and the Ctrl key.
  explicit TUnderlinerPlugin(TEditorControl& editor);

  QColor LinkColor = Qt::red;
  // The colour the link is drawn in at a place of the text: LinkColor unless it is too close to
  // the background there.
  QColor ReadableLinkColor(long position) const;
  std::function<void(const std::string& word, int32_t row)> OnUnderline;
  // With Ctrl held and the pointer at `point` of the viewport: reports and draws the link.
  // Without Ctrl the drawing goes and the last report stays.
  void Update(bool ctrlHeld, QPoint point);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Draw(long start, long length);

  TEditorControl& FEditor;
  QPoint FLastPoint{-1, -1};
};

class TUnderliner {
 public:
  TUnderliner() = default;
  ~TUnderliner();
  TUnderliner(const TUnderliner&) = delete;
  TUnderliner& operator=(const TUnderliner&) = delete;

  // -1 for nullptr; the index of an attached control; else attaches it.
  int AddEditor(TEditorControl* editor);
  void SetEditor(TEditorControl* editor);

  QColor LinkColor = Qt::red;
  std::string HoverWord;
  int32_t HoverRow = 0;
  int32_t PreviousHoverRow = 0;

 private:
  std::vector<QPointer<TEditorControl>> FEditors;
  std::vector<QPointer<TUnderlinerPlugin>> FPlugins;  // owned by their controls
  TEditorControl* FActive = nullptr;
};

}  // namespace vel::ide
