#include "compiler/frontend/symbols/StringListOffset.h"

#include "platform/FileNames.h"
#include "platform/IntObject.h"
#include "platform/Text.h"

namespace vel {

static void AddLibraryStart(TStringList& libraries, std::string_view fileName, int start) {
  libraries.AddObject(std::string(fileName), IntToObject(start));
}

// Entries mostly share their folder: the extension and the file's own name are compared first,
// and bytes written alike before letters in either case.
int TLibraryStarts::Select(std::string_view fileName, int32_t& baseOffset) {
  if (!FLastValid || FLastChanges != FChanges || FLastCaseSensitive != CaseSensitive() ||
      FLastName != fileName) {
    constexpr std::string_view Ext = ".vlb";
    const std::string_view stem = WithoutFileExt(fileName);
    const std::size_t slash = stem.rfind('/');
    const std::size_t name = slash == std::string_view::npos ? 0 : slash + 1;
    const bool caseSensitive = CaseSensitive();
    auto same = [&](std::string_view entry, std::size_t at, std::string_view part) {
      const std::string_view own = entry.substr(at, part.size());
      return own == part || (!caseSensitive && SameText(own, part));
    };
    FLastPosition = -1;
    for (int position = 0; position < Count() && FLastPosition < 0; ++position) {
      const std::string_view entry = Get(position);
      if (entry.size() == stem.size() + Ext.size() && same(entry, stem.size(), Ext) &&
          same(entry, name, stem.substr(name)) && same(entry, 0, stem.substr(0, name)))
        FLastPosition = position;
    }
    FLastName = fileName;
    FLastChanges = FChanges;
    FLastCaseSensitive = caseSensitive;
    FLastValid = true;
  }
  if (FLastPosition >= 0) baseOffset = static_cast<int32_t>(ObjectToInt(Objects(FLastPosition)));
  return FLastPosition;
}

TListOffset::~TListOffset() {
  Clear();
}

int TListOffset::Add(TObject* item) {
  FItems.push_back(item);
  return Count() - 1;
}

void TListOffset::Clear() {
  if (OwnsObjects)
    for (TObject* item : FItems) delete item;
  FItems.clear();
}

void TListOffset::AddLibrary(std::string_view fileName) {
  AddLibraryStart(Libraries, fileName, Count());
}

int TListOffset::SelectLibrary(std::string_view fileName) {
  return Libraries.Select(fileName, BaseOffset);
}

void TListOffset::ClearAll() {
  Libraries.Clear();
  BaseOffset = 0;
  Clear();
}

void TStringListOffset::AddLibrary(std::string_view fileName) {
  AddLibraryStart(Libraries, fileName, Count());
}

int TStringListOffset::SelectLibrary(std::string_view fileName) {
  return Libraries.Select(fileName, BaseOffset);
}

void TStringListOffset::ClearAll() {
  Libraries.Clear();
  BaseOffset = 0;
  Clear();
}

}  // namespace vel
