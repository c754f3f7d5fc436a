// Lists filled library by library. Selecting a library sets the base offset that every indexed
// access adds, so the indexes stored inside one compiled library address its own entries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/StringList.h"

namespace vel {

// Library file names, each with the entry count where its entries start. A library is looked up
// by a file name with its extension made ".vlb", without regard to case; the answer to each name
// asked is kept until a library is added or the list is cleared. The same name is mostly asked
// several times in a row: the last answer is checked first.
class TLibraryStarts {
 public:
  TLibraryStarts() = default;
  TLibraryStarts(const TLibraryStarts&) = delete;
  TLibraryStarts& operator=(const TLibraryStarts&) = delete;

  void Add(std::string_view fileName, int start);
  // The library's position, setting baseOffset to its start; -1 when absent, keeping baseOffset.
  int Select(std::string_view fileName, int32_t& baseOffset) const;
  int Count() const { return FNames.Count(); }
  void Clear();

 private:
  struct TFound {
    int Position;
    int32_t Start;
  };
  struct TNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  TFound Find(std::string_view fileName) const;
  void Forget();  // drops the kept answers

  TStringList FNames;  // each with its start (IntToObject)
  std::unordered_map<std::string, int> FPositions;  // name in lower case -> first position in FNames
  using TAnswers = std::unordered_map<std::string, TFound, TNameHash, std::equal_to<>>;
  mutable TAnswers FFound;
  mutable const TAnswers::value_type* FLast = nullptr;  // elements stay put as the map grows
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
  // Adds the items in order, as Add one by one would.
  template <class T>
  void AddAll(const std::vector<T*>& items) {
    FItems.insert(FItems.end(), items.begin(), items.end());
  }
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
