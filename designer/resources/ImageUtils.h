// The pictures and fonts a design uses, as the code generators collect them: every distinct
// picture file gets one identifier and remembers its widgets; font entries pair an identifier
// with a sample widget and the font's data lines.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "designer/properties/Interface.h"

namespace vel::designer {

struct TImageInfo {
  std::string Path;                // "no_image_TFT_bmp.bmp" for an empty path
  std::string Name;                // the identifier of the generated code
  std::vector<IInterface*> Users;  // each widget once, in the order added
};

class TMyImageList {
 public:
  // One use of a picture; always 0.
  int AddImage(std::string_view path, IInterface* widget);
  std::string GetImageName(std::string_view path) const;  // empty when the path is unknown
  void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }
  const TImageInfo& Items(int index) const { return FItems[static_cast<std::size_t>(index)]; }
  void SetItems(int index, TImageInfo info) { FItems[static_cast<std::size_t>(index)] = std::move(info); }

 private:
  std::vector<TImageInfo> FItems;
  // Both keyed by the lower-case text: paths and identifiers compare without regard to case.
  std::map<std::string, std::size_t> FPaths;  // path -> position
  std::map<std::string, int> FNames;          // identifier -> how often its base was taken again
};

// A widget without picture is filed under the placeholder's name (any folder, any case); its
// picture is the built-in placeholder bitmap.
bool IsPlaceholderPicture(std::string_view path);
// The bytes of a picture file; the placeholder's from the program's resources.
bool ReadPictureBytes(const std::string& path, std::string& bytes);

// One font of a design: the entry text's last comma-separated item is its identifier.
struct TFontListEntry {
  std::string Text;
  IInterface* Widget = nullptr;   // a widget that uses the font
  std::vector<std::string> Data;  // the byte array's source, declaration first, closing line last
};
using TFontList = std::vector<TFontListEntry>;

class TFontUtils {
 public:
  static std::string FindFontName(const TFontList& list, IInterface* widget);  // empty when none
  static std::string GetFontName(const TFontList& list, int index);
  static IInterface* GetFontObject(const TFontList& list, int index);
  static const std::vector<std::string>& GetFontData(const TFontList& list, int index);
  // Same font name, size and style; colour and character range do not count.
  static bool SameFont(IInterface* a, IInterface* b);
};

}  // namespace vel::designer
