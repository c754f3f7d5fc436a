// TSnaplingUtils: the texts, orders and picture files of the package browser's cards.
#pragma once

#include <string>
#include <string_view>

#include "ide/packages/SnaplingModel.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace vel::ide {

// The sort keys of the browser's sort menu.
enum TSnaplingSortKey : int { skName = 0, skDate = 1, skDownloads = 2, skRating = 3 };

enum class TPictureKind { None, Bitmap, Png, Jpeg };

class TSnaplingUtils {
 public:
  TSnaplingUtils() = delete;

  // The text after the last "/".
  static std::string FileNameFromURL(std::string_view url);
  // The picture cache's file for an address: a hash of the whole address and the extension of
  // its last segment. Empty when the address names no file (it ends in "/").
  static std::string CacheFileName(std::string_view url);
  // The installed version from 2 on, else the index version, its digits joined by dots
  // (1050 gives "1.0.5.0"); empty without a package.
  static std::string VersionText(const TSnaplingModel* package);
  // Below 1000 the count; from 1000 on thousands with one decimal and " K" (1234 gives "1.2 K").
  static std::string DownloadsText(int count);
  // A tab badge: the count, "99+" from 100 on; empty for none.
  static std::string BadgeText(int count);
  // "BM" is a bitmap, "PNG" from the second byte a PNG picture, FF D8 a JPEG picture.
  static TPictureKind SniffPicture(std::string_view bytes);
  // True when `a` goes before `b` under the key: names A to Z, the others highest first.
  static bool Precedes(int key, const TSnaplingModel& a, const TSnaplingModel& b);

  // The text a search matches: the package's name, author and description run together for a
  // package node, a category node's caption in the category view.
  static std::string PackageText(const TSnaplingModel& package);
  static std::string NodeText(const QTreeWidgetItem* node, const QTreeWidget* tree, bool flat);
  // The first top-level node with the caption (without regard to case).
  static QTreeWidgetItem* FindCategoryNode(std::string_view caption, const QTreeWidget* tree);
};

}  // namespace vel::ide
