/*
 * Records where each library's entries begin in a growing list and turns a file name back into
 * that start. AddLibrary notes the current count, so it must be called before the library's
 * entries are appended. SelectLibrary later copies the noted start into BaseOffset, which the
 * indexed accessors add to their index.
 */
#include "compiler/frontend/symbols/StringListOffset.h"

#include "platform/FileNames.h"
#include "platform/IntObject.h"
#include "platform/Text.h"

namespace vel {

void TLibraryStarts::Add(std::string_view fileName, int start) {
  FNames.AddObject(std::string(fileName), IntToObject(start));
  // A name added twice keeps its first position here, though FNames holds both entries.
  FPositions.try_emplace(LowerCase(fileName), FNames.Count() - 1);
  // A kept answer may say "absent" for the very name just added.
  Forget();
}

TLibraryStarts::TFound TLibraryStarts::Find(std::string_view fileName) const {
  if (FLast && FLast->first == fileName) return FLast->second;
  auto known = FFound.find(fileName);
  if (known == FFound.end()) {
    const auto listed = FPositions.find(LowerCase(ChangeFileExt(fileName, ".vlb")));
    const int position = listed == FPositions.end() ? -1 : listed->second;
    const int32_t start = position >= 0 ? static_cast<int32_t>(ObjectToInt(FNames.Objects(position))) : 0;
    // Misses are kept too, as position -1, so asking again skips the extension change and
    // lower-casing.
    known = FFound.emplace(std::string(fileName), TFound{position, start}).first;
  }
  FLast = &*known;
  return known->second;
}

int TLibraryStarts::Select(std::string_view fileName, int32_t& baseOffset) const {
  const TFound found = Find(fileName);
  if (found.Position >= 0) baseOffset = found.Start;
  return found.Position;
}

void TLibraryStarts::Clear() {
  FNames.Clear();
  FPositions.clear();
  Forget();
}

void TLibraryStarts::Forget() {
  // FLast points into FFound, so the two must be dropped together.
  FFound.clear();
  FLast = nullptr;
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
  Libraries.Add(fileName, Count());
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
  Libraries.Add(fileName, Count());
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
