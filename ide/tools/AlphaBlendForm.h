// The renderer of the splash and about screens: a frameless translucent window painting a PNG
// picture with per-pixel alpha (premultiplied by a product table), with white texts over it, faded
// in by the window's opacity.
#pragma once

#include <QFont>
#include <QImage>
#include <QThread>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QTimer;
class QWidget;

namespace vel::ide {

// A text drawn over the picture; a right-aligned one has its right edge at X.
struct TScreenText {
  std::string Text;
  int X = 0;
  int Y = 0;
  bool RightAligned = false;
};

// "Lucida Sans Unicode", 11 pixels, regular: the font of the texts.
QFont ScreenFont();
// The fade's next constant alpha: ((alpha >> 5) xor 7) + 1 more, as a byte.
uint8_t NextFadeAlpha(uint8_t alpha);
// Each channel becomes channel * alpha div 255; the picture's format is ARGB32.
QImage PremultiplyPicture(const QImage& picture);
// The file names of the modules loaded into this process, the program first.
std::vector<std::string> ProcessModuleNames();

class TAlphaBlendForm {
 public:
  explicit TAlphaBlendForm(std::string resourceName);
  ~TAlphaBlendForm();
  TAlphaBlendForm(const TAlphaBlendForm&) = delete;
  TAlphaBlendForm& operator=(const TAlphaBlendForm&) = delete;

  // The texts of the window, set by it before rendering.
  std::vector<TScreenText> Texts;
  // Shows a status line and lists the process's modules in it (the splash).
  bool ShowsModules = false;

  // Draws the picture and the texts into the window and shows it; without `update` it fades in.
  void Render(QWidget* form, bool update);
  // For the window's paint event.
  void Paint(QPainter& painter) const;

  const QImage& Image() const { return FImage; }
  const std::string& StatusText() const { return FStatusText; }
  bool Fading() const;
  // One step of the fade (the timer's tick).
  void FadeStep();

 private:
  void StatusStep();

  const std::string FResourceName;
  QWidget* FForm = nullptr;
  QImage FImage;
  std::string FStatusText;
  bool FTaskStarted = false;
  uint8_t FAlpha = 0;
  std::unique_ptr<QTimer> FFadeTimer;
  std::unique_ptr<QThread> FTask;
};

}  // namespace vel::ide
