/*
 * Turns package data into the short texts, cache file names and orderings used by the package
 * cards, and looks up text and categories in a tree. The functions are static and share no state,
 * so they can be called in any order. CacheFileName builds on FileNameFromURL and SafeExtension,
 * and Precedes serves as the comparison of a sort.
 */
#include "ide/packages/SnaplingUtils.h"

#include <QCryptographicHash>
#include <QTreeWidget>
#include <cmath>
#include <cstdio>

#include "ide/common/IDEUtils.h"
#include "ide/common/QtText.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// An extension the cache keeps: up to five letters or digits.
std::string SafeExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "";
  // Only the part after the last dot counts: "a.tar.GZ" gives ".gz", while a name ending in a dot
  // gives nothing.
  const std::string_view extension = name.substr(dot + 1);
  if (extension.empty() || extension.size() > 5) return "";
  for (char c : extension)
    if (!std::isalnum(static_cast<unsigned char>(c))) return "";
  return "." + LowerCase(extension);
}

}  // namespace

std::string TSnaplingUtils::FileNameFromURL(std::string_view url) {
  const std::size_t slash = url.rfind('/');
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

std::string TSnaplingUtils::CacheFileName(std::string_view url) {
  std::string name = FileNameFromURL(url);
  // A query or fragment is no part of the file's name.
  name = name.substr(0, name.find_first_of("?#"));
  if (name.empty()) return "";
  // The hash covers the whole address, query included, but the extension comes from the cut name.
  // So "x/logo.PNG?s=1" gives 40 hex digits and ".png", and another query gives another file.
  const QByteArray hash = QCryptographicHash::hash(QByteArray(url.data(), static_cast<qsizetype>(url.size())),
                                                   QCryptographicHash::Sha1);
  return hash.toHex().toStdString() + SafeExtension(name);
}

std::string TSnaplingUtils::VersionText(const TSnaplingModel* package) {
  if (package == nullptr) return "";
  const int version = package->GetInstalledVersion() >= 2 ? package->GetInstalledVersion() : package->GetVersion();
  std::string text;
  for (char digit : std::to_string(version)) {
    if (!text.empty()) text += '.';
    text += digit;
  }
  return text;
}

std::string TSnaplingUtils::DownloadsText(int count) {
  if (count < 1000) return std::to_string(count);
  const double thousands = count / 1000.0;
  // Two significant digits, shown with one decimal.
  const int digits = static_cast<int>(std::floor(std::log10(thousands))) + 1;
  // The scale is the value of the second significant digit. For 1234, thousands is 1.234, digits
  // is 1 and scale is 0.1, which gives 1.2; for 123456, digits is 3 and scale is 10, which gives
  // "120.0 K".
  const double scale = std::pow(10.0, digits - 2);
  const double rounded = std::round(thousands / scale) * scale;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f K", rounded);
  return text;
}

std::string TSnaplingUtils::BadgeText(int count) {
  if (count <= 0) return "";
  return count >= 100 ? "99+" : std::to_string(count);
}

TPictureKind TSnaplingUtils::SniffPicture(std::string_view bytes) {
  if (bytes.starts_with("BM")) return TPictureKind::Bitmap;
  // The size test must come first, because substr throws when its start lies past the end, as it
  // would for empty input.
  if (bytes.size() >= 4 && bytes.substr(1, 3) == "PNG") return TPictureKind::Png;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8)
    return TPictureKind::Jpeg;
  return TPictureKind::None;
}

bool TSnaplingUtils::Precedes(int key, const TSnaplingModel& a, const TSnaplingModel& b) {
  // The comparisons are strict, so equal packages precede each other in neither direction, as
  // std::stable_sort requires. An unknown key makes all packages equal and so keeps their order.
  switch (key) {
    case skName: return CompareText(a.GetName(), b.GetName()) < 0;
    case skDate: return a.GetModified() > b.GetModified();
    case skDownloads: return a.GetDownloaded() > b.GetDownloaded();
    case skRating: return a.GetRating() > b.GetRating();
    default: return false;
  }
}

std::string TSnaplingUtils::PackageText(const TSnaplingModel& package) {
  return package.GetName() + package.GetAuthor() + package.GetDescription();
}

std::string TSnaplingUtils::NodeText(const QTreeWidgetItem* node, const QTreeWidget* tree, bool flat) {
  if (tree == nullptr) return "";
  return TIDEUtils::GetNodeText(node, TNodeTextMode{.Flat = flat, .Package = true});
}

QTreeWidgetItem* TSnaplingUtils::FindCategoryNode(std::string_view caption, const QTreeWidget* tree) {
  if (tree == nullptr) return nullptr;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (SameText(FromQ(tree->topLevelItem(i)->text(0)), caption)) return tree->topLevelItem(i);
  return nullptr;
}

}  // namespace vel::ide
