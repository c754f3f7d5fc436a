/*
 * Shows a frameless window on top of the others, whose whole content is one prepared image.
 * ShowAboutScreen collects the version, notice, credits and links as positioned texts and gives
 * them to a TAlphaBlendForm, which draws them into the picture and fades the window in; paintEvent
 * only copies the result. Links are not widgets: LinkRect computes their areas from the same
 * constants and font used for drawing, and mouseReleaseEvent tests against them. The renderer
 * lives from ShowAboutScreen until closeEvent, and outside that time nothing is painted.
 */
#include "ide/tools/AboutForm.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <array>
#include <utility>

#include "ide/common/QtText.h"
#include "ide/tools/ScreenTexts.h"
#include "ide/tools/UpdateInfo.h"

namespace vel::ide {

namespace {

constexpr int AboutTextX = 150;
constexpr int CreditsTop = 152;
constexpr int CreditsStep = 13;
// One entry for each link that can be shown; a link beyond the third is neither drawn nor
// clickable.
constexpr std::array<int, 3> LinkTops{379, 410, 439};
constexpr std::array<std::string_view, 5> Credits{
    "tallix: the Pascal compiler for 8-bit PIC", "Editor: QScintilla", "User interface: Qt 6",
    "Simulators and run-time libraries:", "the Velloran developers"};

}  // namespace

TfrmAbout::TfrmAbout(QWidget* owner, std::string exeFolder, std::vector<TAboutLink> links)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FExeFolder(std::move(exeFolder)),
      FLinks(std::move(links)) {
  setObjectName("frmAbout");
  setAccessibleName("About");
  // Closing deletes the window, so it must be created with new and not used after close.
  setAttribute(Qt::WA_DeleteOnClose);
  OpenLink = [](const std::string& url) { QDesktopServices::openUrl(QUrl(ToQ(url))); };
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::ShowAboutScreen() {
  FRenderer = std::make_unique<TAlphaBlendForm>("ABOUT_SCREEN");
  // For the right-aligned entries the X value is the right edge: the version line ends at 358,
  // however long it is.
  std::vector<TScreenText> texts{{VersionLine(ReadVersionText(FExeFolder)), 358, 79, true},
                                 {std::string(ScreenNotice), 388, 471, true}};
  // Tops are 13 pixels apart: 152, 165, 178, 191 and 204.
  for (std::size_t i = 0; i < Credits.size(); ++i)
    texts.push_back(
        {std::string(Credits[i]), AboutTextX, CreditsTop + static_cast<int>(i) * CreditsStep, false});
  for (std::size_t i = 0; i < FLinks.size() && i < LinkTops.size(); ++i)
    texts.push_back({FLinks[i].Text, AboutTextX, LinkTops[i], false});
  // The painted version line, for screen readers too.
  setAccessibleDescription(ToQ(texts.front().Text));
  // Moved only now, because the description above still reads the first text.
  FRenderer->Texts = std::move(texts);
  // Loaded here just for its size: the window gets its own size in Render, but centring needs it
  // earlier.
  const QImage picture(":/screens/ABOUT_SCREEN.png");
  const QWidget* owner = parentWidget();
  QRect frame(QPoint(), picture.size());
  frame.moveCenter(owner != nullptr ? owner->frameGeometry().center()
                                    : QPoint(frame.width() / 2, frame.height() / 2));
  // Comes before Render, which shows the window, so it does not appear elsewhere first and then
  // jump.
  move(frame.topLeft());
  FRenderer->Render(this, false);
  activateWindow();
  // Without the focus Esc would not reach keyPressEvent.
  setFocus();
}

QRect TfrmAbout::LinkRect(std::size_t index) const {
  // An empty rectangle contains no point, so such a link can never be hit.
  if (index >= FLinks.size() || index >= LinkTops.size()) return {};
  const QFontMetrics metrics(ScreenFont());
  return {AboutTextX, LinkTops[index], metrics.horizontalAdvance(ToQ(FLinks[index].Text)), metrics.height()};
}

void TfrmAbout::paintEvent(QPaintEvent*) {
  if (!FRenderer) return;
  QPainter painter(this);
  FRenderer->Paint(painter);
}

void TfrmAbout::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape)
    close();
  else
    QWidget::keyPressEvent(event);
}

void TfrmAbout::mouseReleaseEvent(QMouseEvent* event) {
  for (std::size_t i = 0; i < FLinks.size(); ++i)
    if (LinkRect(i).contains(event->position().toPoint())) {
      // A link without an address still takes the click, so the window stays open.
      if (!FLinks[i].Url.empty() && OpenLink) OpenLink(FLinks[i].Url);
      return;
    }
  close();
}

void TfrmAbout::closeEvent(QCloseEvent* event) {
  // Also ends the fade timer, which would otherwise go on setting the opacity of a closed window.
  FRenderer.reset();
  event->accept();
}

}  // namespace vel::ide
