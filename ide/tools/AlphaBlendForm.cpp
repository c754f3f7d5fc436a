/*
 * Turns a PNG resource and a list of texts into a translucent window. Render rebuilds the image
 * from the resource on each call, draws the texts, shows the form and then either starts a timed
 * fade-in or sets a fixed opacity; the form's paint handler calls Paint to copy the image. When
 * module names are wanted, StatusStep starts one worker thread that posts a Render call for each
 * loaded module to the form's thread. The worker only posts, so the image and the status text are
 * changed on the form's thread alone.
 */
#include "ide/tools/AlphaBlendForm.h"

#include <link.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <utility>

#include "ide/common/QtText.h"
#include "platform/FileNames.h"

namespace vel::ide {

namespace {

constexpr int FadeIntervalMs = 10;
constexpr uint8_t UpdateAlpha = 254;

// channel * alpha div 255 for every channel and alpha.
const std::array<std::array<uint8_t, 256>, 256>& ProductTable() {
  // Built once, on first use. The division rounds down: colour 200 at alpha 128 gives 25600 / 255
  // = 100.
  static const auto table = [] {
    std::array<std::array<uint8_t, 256>, 256> products{};
    for (int a = 0; a < 256; ++a)
      for (int c = 0; c < 256; ++c) products[a][c] = static_cast<uint8_t>(c * a / 255);
    return products;
  }();
  return table;
}

std::string ProgramPath() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

int AddModuleName(dl_phdr_info* info, std::size_t, void* data) {
  auto& names = *static_cast<std::vector<std::string>*>(data);
  const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
  // An empty list marks the first call, which is for the program itself; its name is usually empty
  // and is then read from /proc. Later entries without a name are skipped.
  if (names.empty())
    names.push_back(ExtractFileName(path.empty() ? ProgramPath() : path));
  else if (!path.empty())
    names.push_back(ExtractFileName(path));
  // Zero tells dl_iterate_phdr to go on to the next module.
  return 0;
}

}  // namespace

QFont ScreenFont() {
  QFont font("Lucida Sans Unicode");
  font.setPixelSize(11);
  font.setWeight(QFont::Normal);
  return font;
}

uint8_t NextFadeAlpha(uint8_t alpha) {
  // The step shrinks from 8 below 32 to 1 from 224 on, so the fade slows down towards the end.
  // Starting at 0 it reaches exactly 255 after 85 steps, about 850 ms at the timer's interval. One
  // step further would wrap to 0.
  return static_cast<uint8_t>(alpha + ((alpha >> 5) ^ 7) + 1);
}

QImage PremultiplyPicture(const QImage& picture) {
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const auto& table = ProductTable();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = line[x];
      const auto& row = table[static_cast<std::size_t>(qAlpha(p))];
      line[x] = qRgba(row[static_cast<std::size_t>(qRed(p))], row[static_cast<std::size_t>(qGreen(p))],
                      row[static_cast<std::size_t>(qBlue(p))], qAlpha(p));
    }
  }
  // Changes only the format label, as the colours are already multiplied; convertToFormat would
  // multiply them a second time. If it fails, as for a picture that did not load, the result is a
  // null image.
  return image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied) ? image : QImage();
}

std::vector<std::string> ProcessModuleNames() {
  std::vector<std::string> names;
  dl_iterate_phdr(AddModuleName, &names);
  return names;
}

TAlphaBlendForm::TAlphaBlendForm(std::string resourceName) : FResourceName(std::move(resourceName)) {}

TAlphaBlendForm::~TAlphaBlendForm() {
  // The thread's function holds this object's pointer, and Qt aborts the program if a running
  // QThread is destroyed.
  if (FTask) FTask->wait();
}

void TAlphaBlendForm::Render(QWidget* form, bool update) {
  FForm = form;
  // Has to be set before the window is first shown for the transparency to take effect.
  form->setAttribute(Qt::WA_TranslucentBackground);
  // Starting from a fresh picture removes the previous status line, which was drawn into the old
  // image.
  FImage = PremultiplyPicture(QImage(ToQ(":/screens/" + FResourceName + ".png")));
  form->setFixedSize(FImage.size());
  {
    // The inner block ends this painter before StatusStep opens its own, since an image can have
    // only one active painter.
    QPainter painter(&FImage);
    painter.setFont(ScreenFont());
    painter.setPen(QColor(255, 255, 255, 254));
    const QFontMetrics metrics(painter.font());
    for (const TScreenText& text : Texts) {
      const QString shown = ToQ(text.Text);
      // A right-aligned text 100 pixels wide with X 358 starts at 258.
      const int x = text.RightAligned ? text.X - metrics.horizontalAdvance(shown) : text.X;
      // drawText expects the baseline, so adding the ascent makes Y the top of the text.
      painter.drawText(x, text.Y + metrics.ascent(), shown);
    }
  }
  form->show();
  if (update) {
    if (ShowsModules) StatusStep();
    // A running fade keeps control of the opacity; setting it here would make the window flash.
    if (!Fading()) form->setWindowOpacity(UpdateAlpha / 255.0);
  } else {
    FAlpha = 0;
    form->setWindowOpacity(0);
    // The timer is created once and restarted by later fades.
    if (!FFadeTimer) {
      FFadeTimer = std::make_unique<QTimer>();
      FFadeTimer->setInterval(FadeIntervalMs);
      QObject::connect(FFadeTimer.get(), &QTimer::timeout, [this] { FadeStep(); });
    }
    FFadeTimer->start();
  }
  form->update();
}

bool TAlphaBlendForm::Fading() const {
  return FFadeTimer && FFadeTimer->isActive();
}

void TAlphaBlendForm::FadeStep() {
  FAlpha = NextFadeAlpha(FAlpha);
  if (FForm != nullptr) FForm->setWindowOpacity(FAlpha / 255.0);
  // Must stop here, because the next step would wrap to 0 and begin the fade again.
  if (FAlpha == 255 && FFadeTimer) FFadeTimer->stop();
}

void TAlphaBlendForm::Paint(QPainter& painter) const {
  // Replaces the window's pixels, alpha included, instead of blending over them, so repeated
  // painting does not build up.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, FImage);
}

void TAlphaBlendForm::StatusStep() {
  // The first call only starts the thread and draws nothing. The posted Render calls come back
  // here, and the flag sends them on to the drawing below instead of starting another thread.
  if (!FTaskStarted) {
    FTaskStarted = true;
    QWidget* form = FForm;
    FTask.reset(QThread::create([this, form] {
      for (const std::string& name : ProcessModuleNames())
        QMetaObject::invokeMethod(
            form,
            [this, form, name] {
              FStatusText = "Loading " + name + "...";
              Render(form, true);
            },
            Qt::QueuedConnection);
    }));
    // Emitted after the thread's function has returned and queued to the same form, so
    // "Initializing..." follows the last module name.
    QObject::connect(
        FTask.get(), &QThread::finished, form,
        [this, form] {
          FStatusText = "Initializing...";
          Render(form, true);
        },
        Qt::QueuedConnection);
    FTask->start();
    return;
  }
  QPainter painter(&FImage);
  painter.setFont(ScreenFont());
  painter.setPen(QColor(255, 255, 255, 254));
  const QFontMetrics metrics(painter.font());
  const QString status = ToQ(FStatusText);
  // Places the line below the middle: with an image 300 high and a font 14 high the top is 150 + 7
  // + 30 = 187.
  const int y = FImage.height() / 2 + metrics.height() / 2 + 30;
  painter.drawText((FImage.width() - metrics.horizontalAdvance(status)) / 2, y + metrics.ascent(), status);
}

}  // namespace vel::ide
