// The splash and about screens: the fade, the premultiplied picture, the version line, the
// module status line, and the about window's keys and clicks.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ide/tools/AboutForm.h"
#include "ide/tools/AlphaBlendForm.h"
#include "ide/tools/SplashForm.h"
#include "platform/Text.h"
#include "platform/tests/TempFolder.h"
#include "tests/support/StateWait.h"

namespace vel::ide {
namespace {

// Follows the fade from 0 until it reaches 255. The limit of 300 entries ends the loop if the
// value never gets there.
TEST(AlphaBlend, TheFadeReaches255In85StepsWithoutWrapping) {
  std::vector<int> alphas;
  for (uint8_t alpha = 0; alpha < 255 && alphas.size() < 300;) {
    const uint8_t next = NextFadeAlpha(alpha);
    // The alpha is a byte, so a step past 255 would come back as a small number; each value must
    // therefore exceed the one before.
    ASSERT_GT(next, alpha) << "wrapped after " << int(alpha);
    alphas.push_back(alpha = next);
  }
  EXPECT_EQ(alphas.size(), 85u);
  // The fade slows down: steps of 8 up to 32, then 7, and steps of 1 at the end.
  EXPECT_EQ(std::vector<int>(alphas.begin(), alphas.begin() + 6), (std::vector<int>{8, 16, 24, 32, 39, 46}));
  EXPECT_EQ(std::vector<int>(alphas.end() - 3, alphas.end()), (std::vector<int>{253, 254, 255}));
}

// Covers a transparent, an opaque, a half-transparent and a nearly transparent pixel. At alpha 128
// the channel 200 becomes 200 * 128 / 255 = 100.4, stored as 100.
TEST(AlphaBlend, PremultipliesEachChannelByAlphaDiv255) {
  QImage picture(4, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(200, 100, 50, 0));
  picture.setPixel(1, 0, qRgba(200, 100, 50, 255));
  picture.setPixel(2, 0, qRgba(200, 100, 50, 128));
  picture.setPixel(3, 0, qRgba(255, 1, 254, 1));
  const QImage image = PremultiplyPicture(picture);
  EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
  const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(0));
  EXPECT_EQ(line[0], qRgba(0, 0, 0, 0));
  EXPECT_EQ(line[1], qRgba(200, 100, 50, 255));
  EXPECT_EQ(line[2], qRgba(100, 50, 25, 128));
  // Pins down truncation: 254 * 1 / 255 is just below 1 and must give 0, where rounding would give
  // 1.
  EXPECT_EQ(line[3], qRgba(1, 0, 0, 1));
}

TEST(AlphaBlend, ModulesAreListedProgramFirst) {
  const std::vector<std::string> names = ProcessModuleNames();
  // Stops here on a short list, since front() on an empty vector is undefined.
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), "ide_tools_tests");
  // Only the beginning is compared, because the library's file name goes on with a version number.
  EXPECT_NE(std::find_if(names.begin(), names.end(),
                         [](const std::string& n) { return StartsText("libQt6Core.so", n); }),
            names.end());
  for (const std::string& name : names) EXPECT_EQ(name.find('/'), std::string::npos) << name;
}

// Whether the splash shows light text below the middle, where its status line goes.
bool ShowsStatusLine(const QImage& image) {
  // Scans 25 rows from 30 below the middle and 120 columns around the centre; in a 520 by 330
  // picture these are rows 195 to 219 and columns 200 to 319. One pixel with a grey value above
  // 200 is enough.
  for (int y = image.height() / 2 + 30; y < image.height() / 2 + 55; ++y)
    for (int x = image.width() / 2 - 60; x < image.width() / 2 + 60; ++x)
      if (qGray(image.pixel(x, y)) > 200) return true;
  return false;
}

// Runs the splash once for each version file. The folder is shared by the cases, so the one
// without a file has to come first; later the file would still be there.
TEST(SplashScreen, ShowsTheVersionFadesInAndEndsWithInitializing) {
  test::TTempFolder folder;
  const std::string exe = folder.Path() + "/";
  const struct {
    const char* File;
    const char* Line;
  } cases[] = {{nullptr, "VERSION  BETA"}, {"7.0.0.0", "VERSION 7.0.0 BETA"}, {"12", "VERSION  BETA"}};
  for (const auto& c : cases) {
    if (c.File != nullptr) {
      ASSERT_TRUE(WriteFileBytes(folder / "UpdateVersion.ini",
                                 std::string("[UPDATE_VERSION]\r\nVersion=") + c.File + "\r\n"));
    }
    TfrmSplash splash(exe);
    splash.Execute();
    const TAlphaBlendForm& renderer = *splash.Renderer();
    ASSERT_FALSE(renderer.Texts.empty());
    EXPECT_EQ(renderer.Texts.front().Text, c.Line);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.size(), QSize(520, 330));
    EXPECT_TRUE(splash.testAttribute(Qt::WA_TranslucentBackground));
    // The window starts fully transparent and must not show the status line yet.
    EXPECT_EQ(splash.windowOpacity(), 0.0);
    EXPECT_EQ(qAlpha(renderer.Image().pixel(0, 0)), 0);  // the soft edge
    EXPECT_FALSE(ShowsStatusLine(renderer.Image()));
    int steps = 0;
    while (renderer.Fading() && steps < 300) {
      // The renderer is handed out as const, hence the cast. The loop handles no events, so these
      // calls alone move the fade and the count must equal the 85 steps of the fade test above.
      const_cast<TAlphaBlendForm&>(renderer).FadeStep();
      ++steps;
    }
    EXPECT_EQ(steps, 85);
    EXPECT_EQ(splash.windowOpacity(), 1.0);
    // The status text may arrive only after events have run, so it is waited for rather than read
    // at once.
    EXPECT_TRUE(vel::testing::WaitForState([&] { return renderer.StatusText() == "Initializing..."; }));
    EXPECT_TRUE(ShowsStatusLine(renderer.Image()));
  }
}

TEST(AboutScreen, ShowsTheVersionOpensLinksAndClosesOnEscOrAClick) {
  test::TTempFolder folder;
  ASSERT_TRUE(WriteFileBytes(folder / "UpdateVersion.ini", "[UPDATE_VERSION]\r\nVersion=7.0.0.0\r\n"));
  QWidget owner;
  owner.setGeometry(100, 100, 800, 600);
  const std::vector<TAboutLink> addresses{{"www.quarnex.example", "https://www.quarnex.example/"},
                                          {"support@quarnex.example", "mailto:support@quarnex.example"},
                                          {"forum.quarnex.example", "https://forum.quarnex.example/"}};
  {
    // The pointer turns null when the window is deleted. The test never deletes it, so a null
    // pointer shows that the window closed and freed itself.
    QPointer<TfrmAbout> about = new TfrmAbout(&owner, folder.Path() + "/", addresses);
    about->ShowAboutScreen();
    EXPECT_EQ(about->Renderer()->Texts.front().Text, "VERSION 7.0.0 BETA");
    EXPECT_EQ(about->size(), QSize(420, 500));
    EXPECT_EQ(about->frameGeometry().center(), owner.frameGeometry().center());
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_TRUE(vel::testing::WaitForState([&] { return about.isNull(); }));
  }
  QPointer<TfrmAbout> about = new TfrmAbout(&owner, folder.Path() + "/", addresses);
  std::vector<std::string> opened;
  // Collects the addresses in a list, so the test can compare what was clicked and in which order.
  about->OpenLink = [&opened](const std::string& url) { opened.push_back(url); };
  about->ShowAboutScreen();
  // Link rectangles are numbered like the addresses: 1 is the mail address and 2 the forum.
  QTest::mouseClick(about, Qt::LeftButton, {}, about->LinkRect(1).center());
  QTest::mouseClick(about, Qt::LeftButton, {}, about->LinkRect(2).center());
  // Clicking a link must leave the window open; the assertion also guards the next click from a
  // null pointer.
  ASSERT_FALSE(about.isNull());
  EXPECT_EQ(opened,
            (std::vector<std::string>{"mailto:support@quarnex.example", "https://forum.quarnex.example/"}));
  // A point near the left edge, outside the links, so the click closes the window.
  QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(20, 250));
  EXPECT_TRUE(vel::testing::WaitForState([&] { return about.isNull(); }));
}

}  // namespace
}  // namespace vel::ide
