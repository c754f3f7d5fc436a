/*
 * Keeps the entries in a vector with the newest at the front and stores them as numbered keys of
 * one settings section. Changes to the entries end in Changed, which calls OnChange if it is set.
 */
#include "ide/common/MruList.h"

#include <algorithm>

#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

std::string ItemKey(std::size_t index) {
  return "Item_" + std::to_string(index);
}

}  // namespace

void TMruList::Add(std::string_view item) {
  if (item.empty()) return;
  std::erase_if(FItems, [&](const std::string& s) { return SameText(s, item); });
  FItems.insert(FItems.begin(), std::string(item));
  // The oldest entries are at the end, so cutting the size drops those.
  if (static_cast<int>(FItems.size()) > FCapacity) FItems.resize(static_cast<std::size_t>(FCapacity));
  Changed();
}

void TMruList::Remove(std::string_view item) {
  if (std::erase_if(FItems, [&](const std::string& s) { return SameText(s, item); }) > 0) Changed();
}

void TMruList::Load(const TIniFile& settings) {
  FItems.clear();
  for (std::size_t i = 0; static_cast<int>(i) < FCapacity; ++i) {
    const std::string item = settings.ReadString(FSection, ItemKey(i), "");
    // The first missing or empty key ends the list; later keys are not read.
    if (item.empty()) break;
    if (std::none_of(FItems.begin(), FItems.end(), [&](const std::string& s) { return SameText(s, item); }))
      FItems.push_back(item);
  }
  Changed();
}

void TMruList::Save(TIniFile& settings) const {
  // Keys left from a longer list would be read again by the next Load, so the section is emptied
  // first.
  settings.EraseSection(FSection);
  for (std::size_t i = 0; i < FItems.size(); ++i) settings.WriteString(FSection, ItemKey(i), FItems[i]);
}

void TMruList::Changed() const {
  if (OnChange) OnChange();
}

}  // namespace vel::ide
