#include "compiler/frontend/symbols/StringListOffset.h"

#include "platform/FileNames.h"
#include "platform/IntObject.h"

namespace vel {

static void AddLibraryStart(TStringList& libraries, std::string_view fileName, int start) {
  libraries.AddObject(std::string(fileName), IntToObject(start));
}

static int SelectLibraryStart(const TStringList& libraries, std::string_view fileName, int32_t& baseOffset) {
  const int position = libraries.IndexOf(ChangeFileExt(fileName, ".vlb"));
  if (position >= 0) baseOffset = static_cast<int32_t>(ObjectToInt(libraries.Objects(position)));
  return position;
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
  return SelectLibraryStart(Libraries, fileName, BaseOffset);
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
  return SelectLibraryStart(Libraries, fileName, BaseOffset);
}

void TStringListOffset::ClearAll() {
  Libraries.Clear();
  BaseOffset = 0;
  Clear();
}

}  // namespace vel
