// The browser's texts and orders, the package mode of the search, and the picture pool's cache.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTreeWidget>
#include <filesystem>

#include "ide/common/IDEUtils.h"
#include "ide/packages/SnaplingPictures.h"
#include "ide/packages/SnaplingTabImage.h"
#include "ide/packages/SnaplingUtils.h"
#include "ide/packages/SnaplingsViewModel.h"
#include "ide/packages/tests/HttpRepository.h"
#include "ide/packages/tests/PackageFixture.h"

namespace vel::ide::testing {
namespace {

// The package of an index entry, with the installed version the installed list gives it.
ISnaplingModel PackageOf(const TIndexPackage& entry, const vel::testing::TScratchFolder& scratch,
                         const std::string& installedVersion = "") {
  // The path ends with a separator, since callers append names straight to it.
  const std::string folder = scratch.Path();
  // An empty version writes no list, but a list left in the same scratch folder by an earlier call
  // stays there. A test that varies the version has to remove it between calls.
  if (!installedVersion.empty())
    scratch.Write("parcelon_api/installedPackages.snapling",
                                "<installed><package id=\"" + std::to_string(entry.Id) + "\" version=\"" +
                                    installedVersion + "\">" + entry.PackageName + "</package></installed>");
  pugi::xml_document document;
  const std::string xml = IndexXml({entry});
  EXPECT_TRUE(document.load_string(xml.c_str()));
  auto package = std::make_shared<TSnaplingModel>(folder);
  // LoadFromNode returns false for an entry it accepts. The node is the root's first child, so the
  // index must hold just this one package.
  EXPECT_FALSE(package->LoadFromNode(document.document_element().first_child(), "pic"));
  package->LoadInstalled();
  return package;
}

// A valid picture made in memory. Its 4 by 3 size is what the fetch test checks for, so the two
// change together.
QByteArray PngBytes() {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The cases fit two rounded digits with one decimal shown: 1234 becomes 1.2 K, while 15600 becomes
// 16.0 K and not 15.6 K. Below 1000 the number stands as it is.
TEST(SnaplingUtils, Texts) {
  for (const auto& [count, text] : {std::pair{0, "0"}, {999, "999"}, {1000, "1.0 K"}, {1234, "1.2 K"}, {15600, "16.0 K"}})
    EXPECT_EQ(TSnaplingUtils::DownloadsText(count), text) << count;
  // Zero gives no badge text at all, and 150 is cut to "99+" so that the text stays within three
  // characters.
  for (const auto& [count, text] : {std::pair{0, ""}, {7, "7"}, {42, "42"}, {99, "99"}, {150, "99+"}})
    EXPECT_EQ(TSnaplingUtils::BadgeText(count), text) << count;
  EXPECT_EQ(TSnaplingUtils::FileNameFromURL("http://h/a/led.png"), "led.png");
  // A null package is allowed and gives empty text.
  EXPECT_EQ(TSnaplingUtils::VersionText(nullptr), "");
}

TEST(SnaplingUtils, VersionTextShowsTheIndexVersionUntilAnInstalledOneOf2OrMore) {
  vel::testing::TScratchFolder folder;
  const struct {
    std::string Installed;
    std::string Text;
  } cases[] = {{"", "1.0.2.0"}, {"0", "1.0.2.0"}, {"1", "1.0.2.0"}, {"1.0.5.0", "1.0.5.0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Installed);
    // Without this a case could read the installed list of the case before it, and the empty one
    // would depend on its place in the table.
    std::filesystem::remove_all(folder.Path() + "parcelon_api");
    EXPECT_EQ(TSnaplingUtils::VersionText(PackageOf(Pkg(3, "1.0.2.0", "Led", "Led.vpkg"), folder, c.Installed).get()),
              c.Text);
  }
}

// Bytes is built from a C string, so the bitmap case ends at its zero byte and holds three bytes.
// The PNG case has six bytes of the longer signature and is still recognised, but three bytes are
// too few.
TEST(SnaplingUtils, PicturesAreRecognisedByTheirFirstBytes) {
  const struct {
    std::string Bytes;
    TPictureKind Kind;
  } cases[] = {{"BM\x36\x00", TPictureKind::Bitmap}, {"\x89PNG\r\n", TPictureKind::Png},
               {"\xFF\xD8\xFF\xE0", TPictureKind::Jpeg}, {"<html>", TPictureKind::None}, {"", TPictureKind::None},
               {"\x89PN", TPictureKind::None}};
  for (const auto& c : cases) EXPECT_EQ(TSnaplingUtils::SniffPicture(c.Bytes), c.Kind) << c.Bytes;
}

// Two packages whose addresses end alike get their own cache files; an address naming no file
// gets none, and no address leads out of the cache folder.
TEST(SnaplingUtils, CacheFilesAreNamedByTheWholeAddress) {
  const std::string a = TSnaplingUtils::CacheFileName("http://h/one/logo.PNG");
  const std::string b = TSnaplingUtils::CacheFileName("http://h/two/logo.PNG");
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.ends_with(".png")) << a;
  // 40 characters and the four of ".png". The length does not depend on the address, and the
  // extension is put in lower case.
  EXPECT_EQ(a.size(), 44u);
  EXPECT_EQ(TSnaplingUtils::CacheFileName("http://h/pictures/"), "");
  // Dots, encoded slashes and a query must not reach the name as a path. An empty name would pass
  // these checks too.
  for (const char* url : {"http://h/..", "http://h/a/..%2F..%2Fx", "http://h/x.png?f=../../y"}) {
    const std::string name = TSnaplingUtils::CacheFileName(url);
    EXPECT_EQ(name.find('/'), std::string::npos) << url;
    EXPECT_FALSE(name.starts_with(".")) << url;
  }
}

// The packages are chosen so that a wrong comparison shows: by bytes "Beta" would come before
// "alpha", and the download counts (900 against 30) order the pair the opposite way to name and
// date.
TEST(SnaplingUtils, SortKeys) {
  vel::testing::TScratchFolder folder;
  TIndexPackage older = Pkg(1, "1.0", "Beta", "B.vpkg"), newer = Pkg(2, "1.0", "alpha", "A.vpkg");
  older.Modified = "01/01/2023 10:00:00";
  older.Downloaded = 900;
  newer.Modified = "01/01/2024 10:00:00";
  newer.Downloaded = 30;
  const ISnaplingModel a = PackageOf(older, folder), b = PackageOf(newer, folder);
  EXPECT_TRUE(TSnaplingUtils::Precedes(skName, *b, *a));  // A to Z without regard to case
  EXPECT_TRUE(TSnaplingUtils::Precedes(skDate, *b, *a));  // newest first
  EXPECT_TRUE(TSnaplingUtils::Precedes(skDownloads, *a, *b));
  EXPECT_FALSE(TSnaplingUtils::Precedes(skRating, *a, *b));  // equal ratings keep their order
}

// "Led*" keeps the package LedDriver in the flat list and under its category, and hides MyLed.
TEST(SnaplingUtils, WildcardFilterOnPackageNodesInBothViews) {
  vel::testing::TScratchFolder folder;
  TIndexPackage led = Pkg(1, "1.0", "LedDriver", "L.vpkg"), mine = Pkg(2, "1.0", "MyLed", "M.vpkg");
  // Only this package changes category; the other keeps the one Pkg gives it, which the check for
  // "Displays" below relies on.
  mine.Category = "Sensors";
  const ISnaplingModel packages[] = {PackageOf(led, folder), PackageOf(mine, folder)};
  for (const bool flat : {true, false}) {
    SCOPED_TRACE(flat ? "flat" : "category");
    QTreeWidget tree;
    TSnaplingsViewModel viewModel(nullptr);
    TSnaplingNode* nodes[2] = {viewModel.AddNode(&tree, packages[0], false, flat),
                               viewModel.AddNode(&tree, packages[1], false, flat)};
    // Two in both views, for different reasons: flat has the two packages at the top, the other
    // view has their two categories.
    EXPECT_EQ(tree.topLevelItemCount(), 2);
    TIDEUtils::FilterTree("Led*", &tree, TNodeTextMode{.Flat = flat, .Package = true}, false);
    EXPECT_FALSE(nodes[0]->isHidden());
    EXPECT_TRUE(nodes[1]->isHidden());
    if (!flat) {
      // "Displays" does not match "Led*" itself, so the category has to stay visible because of
      // its child. Hiding it would hide the match too.
      EXPECT_FALSE(nodes[0]->parent()->isHidden());
      EXPECT_EQ(TSnaplingUtils::NodeText(nodes[0]->parent(), &tree, flat), "Displays");
    }
    // The second filter runs on the tree the first one left, so it must also show again a node
    // that was hidden.
    TIDEUtils::FilterTree("*Led", &tree, TNodeTextMode{.Flat = flat, .Package = true}, false);
    EXPECT_FALSE(nodes[1]->isHidden());
  }
}

TEST(SnaplingTabImage, BadgesDrawOneTwoOrThreeCharactersOnly) {
  const QImage ground = TSnaplingTabImage::Ground();
  EXPECT_NE(TSnaplingTabImage::Render("7", ground), ground);
  EXPECT_NE(TSnaplingTabImage::Render("99+", ground), TSnaplingTabImage::Render("42", ground));
  // Four characters draw nothing. The ground is converted first because QImage equality also
  // compares the format.
  EXPECT_EQ(TSnaplingTabImage::Render("1000", ground), ground.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

class SnaplingPictures : public ::testing::Test {
 protected:
  // Fetches and waits; the pictures that reached the receiver.
  std::vector<QImage> Fetch(const std::string& url) {
    // The callback writes to this local, so it must run before the return. WaitForDone lets the
    // fetch finish, then processEvents runs what was queued for this thread.
    std::vector<QImage> received;
    FPictures.Fetch(url, [&](const QImage& picture) { received.push_back(picture); });
    FPictures.WaitForDone();
    QCoreApplication::processEvents();
    return received;
  }
  std::size_t CachedFiles() const {
    std::error_code error;
    std::size_t count = 0;
    // A folder that cannot be opened sets the error and counts as zero files.
    for (auto it = std::filesystem::directory_iterator(FCache.Path(), error); !error && it != std::filesystem::directory_iterator(); ++it)
      ++count;
    return count;
  }

  // Declared before FPictures, which is built from its path. Members are destroyed in reverse, so
  // the pool goes before the folder object.
  vel::testing::TScratchFolder FCache;
  TSnaplingPictures FPictures{FCache.Path()};
};

TEST_F(SnaplingPictures, FetchedOnceThenReadFromTheCache) {
  // Address() already includes "/repo", so the addresses below add only the file name.
  THttpRepository server({{"/repo/led.png", {.Body = PngBytes().toStdString()}},
                          {"/repo/page.png", {.Body = "<html>not a picture</html>"}}});
  const std::string url = server.Address() + "/led.png";
  ASSERT_EQ(Fetch(url).size(), 1u);
  EXPECT_EQ(Fetch(url).front().size(), QSize(4, 3));
  EXPECT_EQ(server.Requests(), 1);  // the second came from the cache
  EXPECT_EQ(CachedFiles(), 1u);
  // An answer that is no picture reaches no receiver and leaves no cache file, whatever its
  // extension says.
  EXPECT_TRUE(Fetch(server.Address() + "/page.png").empty());
  EXPECT_TRUE(Fetch(server.Address() + "/gone.png").empty());
  EXPECT_TRUE(Fetch(server.Address() + "/").empty());
  EXPECT_TRUE(Fetch("file:///etc/passwd").empty());
  EXPECT_EQ(CachedFiles(), 1u);
  // One request for led.png, one for page.png and one for gone.png. The address without a file
  // name and the file address must not reach the server.
  EXPECT_EQ(server.Requests(), 3);
}

// The test starts no server for this address, so the picture can only come from the file placed
// under the name CacheFileName gives.
TEST_F(SnaplingPictures, ACachedPictureCostsNoRequest) {
  const std::string url = "http://127.0.0.1:9/nowhere/led.png";
  FCache.Write(TSnaplingUtils::CacheFileName(url), PngBytes().toStdString());
  ASSERT_EQ(Fetch(url).size(), 1u);
}

}  // namespace
}  // namespace vel::ide::testing
