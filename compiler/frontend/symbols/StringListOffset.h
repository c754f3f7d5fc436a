// Lists filled library by library. Selecting a library sets the base offset that every indexed
// access adds, so the indexes stored inside one compiled library address its own entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StringList.h"

namespace vel {

// File names of libraries, each with the entry count where it starts (IntToObject). It counts its
// changes, so that the last selection is remembered while they stay as they were.
class TLibraryStarts : public TStringList {
 public:
  // As IndexOf(ChangeFileExt(fileName, ".vlb")); when found, `baseOffset` becomes its start.
  int Select(std::string_view fileName, int32_t& baseOffset);

 protected:
  void Changed() override { ++FChanges; }

 private:
  uint64_t FChanges = 0;
  // The last selection, valid while the changes and the case rule are as then.
  std::string FLastName;
  uint64_t FLastChanges = 0;
  bool FLastCaseSensitive = false;
  bool FLastValid = false;
  int FLastPosition = -1;
};

class TListOffset {
 public:
  TListOffset() = default;
  TListOffset(const TListOffset&) = delete;
  TListOffset& operator=(const TListOffset&) = delete;
  ~TListOffset();

  bool OwnsObjects = false;  // an owning list deletes its entries when cleared or destroyed

  int Count() const { return static_cast<int>(FItems.size()); }
  TObject* Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
  int Add(TObject* item);
  void Put(int index, TObject* item) { FItems.at(static_cast<std::size_t>(index)) = item; }
  void Clear();

  void AddLibrary(std::string_view fileName);
  // Finds the name with its extension made ".vlb", without regard to case; -1 when absent,
  // keeping the previous base offset.
  int SelectLibrary(std::string_view fileName);
  TObject* GetAt(int index) const { return Items(BaseOffset + index); }
  int GetBaseOffset() const { return BaseOffset; }
  void ClearAll();

  TLibraryStarts Libraries;
  int32_t BaseOffset = 0;

 private:
  std::vector<TObject*> FItems;
};

class TStringListOffset : public TStringList {
 public:
  void AddLibrary(std::string_view fileName);
  int SelectLibrary(std::string_view fileName);  // as TListOffset::SelectLibrary
  const std::string& GetStringAt(int index) const { return Get(BaseOffset + index); }
  TObject* GetObjectAt(int index) const { return Objects(BaseOffset + index); }
  void PutObjectAt(int index, TObject* obj) { PutObject(BaseOffset + index, obj); }
  int GetBaseOffset() const { return BaseOffset; }
  void ClearAll();

  TLibraryStarts Libraries;
  int32_t BaseOffset = 0;
};

}  // namespace vel
