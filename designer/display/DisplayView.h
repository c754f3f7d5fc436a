// TfrmDisplay: the display view, one page per screen of the design. It edits the active screen
// when the display model tells it to, and sends its own notices to the control centre.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>

#include "designer/commands/Observable.h"

class QPointF;

namespace vel::designer {

class TCanvas;
class TQnDiagram;
class TQnScreen;
class TScreenPager;

class TfrmDisplay final : public QWidget, public IObserver {
 public:
  explicit TfrmDisplay(QWidget* parent = nullptr);

  TScreenPager* ScreensPager() const { return FPager; }
  TQnScreen* ActiveScreen() const;
  // The screen (a new one when nil) on a new page, made active; returns the page index.
  int32_t AddScreenPage(TQnScreen* screen);
  std::string UniqueName(const std::string& name, bool skipLastPage) const;
  std::string ActiveScreenName() const;

  // True while a paste runs: new objects keep their fonts and send no layer notices.
  bool Pasting = false;

  void Refresh(const TCommand& command) override;

  // A palette item dropped at the point of the active screen's view.
  void DropPaletteItem(const std::string& caption, QPointF point);
  // The picture file for the selected picture objects; false when refused or not loaded.
  bool LoadPicture(const std::string& path);
  void PaintOutsidePage(TCanvas& canvas);
  // Insertion mode for the class: the next click on the screen places one, under its cursor.
  void StartInserting(TQnDiagram& diagram, const std::string& className);

 private:
  void ActivatePage(int32_t index);
  void DeleteSelection(TQnScreen& screen);
  void Paste();
  void SetZoom(int32_t percent);

  TScreenPager* FPager = nullptr;  // a child
};

}  // namespace vel::designer
