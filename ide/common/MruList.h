// A most-recently-used list (recent files, projects, devices): newest first, each entry once
// (compared without regard to case), at most `capacity` entries.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vel {
class TIniFile;
}

namespace vel::ide {

class TMruList {
 public:
  explicit TMruList(std::string section, int capacity = 10)
      : FSection(std::move(section)), FCapacity(capacity) {}

  const std::vector<std::string>& Items() const { return FItems; }
  // Puts the entry first; an entry already listed moves there.
  void Add(std::string_view item);
  void Remove(std::string_view item);

  // The settings keep one key "Item_<n>" per entry in the section, most recent first.
  void Load(const TIniFile& settings);
  void Save(TIniFile& settings) const;

  std::function<void()> OnChange;  // after every change of the entries

 private:
  void Changed() const;

  std::string FSection;
  int FCapacity = 10;
  std::vector<std::string> FItems;
};

}  // namespace vel::ide
