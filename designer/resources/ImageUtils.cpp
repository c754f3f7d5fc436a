/*
 * Gathers the pictures and fonts of a design for code generation. Pictures are filed under their
 * lower-case path, so a path added again only gains a user, while a new one gets an identifier
 * built from its file name, numbered when that is taken. Font lookups walk the caller's list and
 * compare its sample widgets through IQnTextProperty.
 */
#include "designer/resources/ImageUtils.h"

#include <QFile>
#include <algorithm>

#include "designer/properties/TextProperty.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

constexpr std::string_view NoImagePath = "no_image_TFT_bmp.bmp";
constexpr std::string_view NoImageName = "no_image_TFT_bmp";

}  // namespace

bool IsPlaceholderPicture(std::string_view path) {
  return SameText(ExtractFileName(path), NoImagePath);
}

// When the file cannot be opened, bytes keeps its old content.
bool ReadPictureBytes(const std::string& path, std::string& bytes) {
  QFile file(IsPlaceholderPicture(path) ? QString(":/NO_IMAGE.BMP") : QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  bytes = file.readAll().toStdString();
  return true;
}

int TMyImageList::AddImage(std::string_view path, IInterface* widget) {
  if (const auto known = FPaths.find(LowerCase(path)); known != FPaths.end()) {
    std::vector<IInterface*>& users = FItems[known->second].Users;
    if (std::find(users.begin(), users.end(), widget) == users.end()) users.push_back(widget);
    return 0;
  }
  std::string name = ExtractFileName(path);
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == ' ' || c == '.'; }, '_');
  if (name.empty()) name = NoImageName;
  // Equal file names from different folders share a base, and the count kept with the base
  // supplies the suffix: the first "my logo.bmp" becomes "my_logo_bmp", the next "my_logo_bmp_1",
  // then "my_logo_bmp_2".
  if (const auto taken = FNames.find(LowerCase(name)); taken != FNames.end()) {
    name += '_';
    name += std::to_string(++taken->second);
  }
  FNames.emplace(LowerCase(name), 0);
  // The size before push_back is the new item's position, so this must run before the next line.
  // An empty path keeps its empty key, so later empty paths find the same item.
  FPaths.emplace(LowerCase(path), FItems.size());
  FItems.push_back({path.empty() ? std::string(NoImagePath) : std::string(path), name, {widget}});
  return 0;
}

std::string TMyImageList::GetImageName(std::string_view path) const {
  const auto known = FPaths.find(LowerCase(path));
  return known == FPaths.end() ? std::string() : FItems[known->second].Name;
}

void TMyImageList::Clear() {
  FPaths.clear();
  FNames.clear();
  FItems.clear();
}

std::string TFontUtils::FindFontName(const TFontList& list, IInterface* widget) {
  for (int i = 0; i < static_cast<int>(list.size()); ++i)
    if (SameFont(GetFontObject(list, i), widget)) return GetFontName(list, i);
  return {};
}

std::string TFontUtils::GetFontName(const TFontList& list, int index) {
  const std::string& text = list[static_cast<std::size_t>(index)].Text;
  // The last comma decides: "Arial,12,Font_1" gives "Font_1". A text without a comma is taken
  // whole.
  const std::size_t comma = text.rfind(',');
  return Trim(comma == std::string::npos ? std::string_view(text) : std::string_view(text).substr(comma + 1));
}

IInterface* TFontUtils::GetFontObject(const TFontList& list, int index) {
  return list[static_cast<std::size_t>(index)].Widget;
}

const std::vector<std::string>& TFontUtils::GetFontData(const TFontList& list, int index) {
  return list[static_cast<std::size_t>(index)].Data;
}

bool TFontUtils::SameFont(IInterface* a, IInterface* b) {
  // Two missing widgets do not count as having the same font.
  if (a == nullptr || b == nullptr) return false;
  auto* first = Supports<IQnTextProperty>(a);
  auto* second = Supports<IQnTextProperty>(b);
  return first != nullptr && second != nullptr && first->GetFontName() == second->GetFontName() &&
         first->GetFontSize() == second->GetFontSize() && first->GetFontStyle() == second->GetFontStyle();
}

}  // namespace vel::designer
