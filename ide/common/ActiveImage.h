// TactiveImage: a borderless pop-up that shows one picture and unrolls it downwards in steps of
// 10 pixels every 10 ms.
#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;
class QTimer;

namespace vel::ide {

class TactiveImage final : public QWidget {
 public:
  explicit TactiveImage(QWidget* parent = nullptr);

  // The picture at its own size; the caller sets the width and a height of 0, then shows it.
  void LoadPicture(const QPixmap& picture);
  int PictureHeight() const { return FPicture.height(); }
  bool Unrolling() const;
  void Timer1Timer();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPixmap FPicture;
  QLabel* FImage = nullptr;   // child
  QTimer* FTimer1 = nullptr;  // child
};

}  // namespace vel::ide
