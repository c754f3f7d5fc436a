// TfrmDisplay: the display view, one page per screen of the design. It edits the active screen
// when the display model tells it to, and sends its own notices to the control centre.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "designer/commands/Observable.h"

class QPointF;

namespace vel::designer {

class TCanvas;
class TQnDiagram;
class TQnScreen;
struct TInspectorItem;
class TScreenPager;

// The filter of the picture dialog and the notice naming the formats the project takes.
std::string PictureDialogFilter();
std::string PictureFormatNotice();

class TfrmDisplay final : public QWidget, public IObserver {
 public:
  explicit TfrmDisplay(QWidget* parent = nullptr);

  TScreenPager* ScreensPager() const { return FPager; }
  TQnScreen* ActiveScreen() const;
  // The screen (a new one when nil) on a new page, made active; returns the page index.
  int32_t AddScreenPage(TQnScreen* screen);
  std::string UniqueName(const std::string& name, bool skipLastPage) const;
  std::string ActiveScreenName() const;

  // A key the active screen did not take; the key-up reaches the controller through the screen.
  std::function<void(int, Qt::KeyboardModifiers)> OnFormKeyDown;

  // True while a paste runs: new objects keep their fonts and send no layer notices.
  bool Pasting = false;

  void Refresh(const TCommand& command) override;

  // A palette item dropped at the point of the active screen's view.
  void DropPaletteItem(const std::string& caption, QPointF point);
  // The picture file for the selected picture objects; false when refused or not loaded.
  bool LoadPicture(const std::string& path);
  // The picture file chosen in the picture dialog; empty when cancelled.
  std::string ChoosePicture() const;
  // Asks for a screen file and writes the screen to it; false when cancelled or not written.
  bool ExportScreen(const TQnScreen& screen) const;
  // The screen file chosen in the import dialog; empty when cancelled.
  std::string ChooseScreenFile() const;
  void PaintOutsidePage(TCanvas& canvas);
  // Insertion mode for the class: the next click on the screen places one, under its cursor.
  void StartInserting(TQnDiagram& diagram, const std::string& className);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ActivatePage(int32_t index);
  void DeleteSelection(TQnScreen& screen);
  void Paste();
  // Spinners are drawn last: each is brought to the front.
  static void MoveSpinnersLast(TQnDiagram& d);
  // A picture path typed in the inspector loads the picture ("NO_IMAGE.BMP" for an empty one);
  // any other row goes through ApplyPropertyChange.
  void ChangeProperty(TQnScreen& screen, TInspectorItem& item);
  void SetZoom(int32_t percent);

  TScreenPager* FPager = nullptr;  // a child
};

}  // namespace vel::designer
