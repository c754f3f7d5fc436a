/*
 * Looks up a row of the property interface table by its GUID and answers from it, either by asking
 * a live widget through the row's Answers function or by class name alone from the row's class
 * list.
 */
#include "designer/properties/PropertyInterfaces.h"

#include <algorithm>
#include <cctype>

namespace vel::designer {
namespace {

bool SameGuid(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

bool ListContains(std::string_view list, std::string_view name) {
  while (!list.empty()) {
    const std::size_t end = list.find(' ');
    // Whole words are compared, so part of a listed name is no match.
    if (list.substr(0, end) == name) return true;
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

const TPropertyInterfaceInfo* FindPropertyInterface(std::string_view guid) {
  for (const TPropertyInterfaceInfo& info : PropertyInterfaces())
    if (SameGuid(info.Guid, guid)) return &info;
  return nullptr;
}

bool SupportsGuid(IInterface* widget, std::string_view guid) {
  const TPropertyInterfaceInfo* info = FindPropertyInterface(guid);
  return widget != nullptr && info != nullptr && info->Answers(widget);
}

bool ImplementedBy(const TPropertyInterfaceInfo& info, std::string_view className) {
  if (className == "Audio") return false;
  // With AllBut set the list names the exceptions, so a listed class gives true != true, which is
  // no.
  return ListContains(info.Classes, className) != info.AllBut;
}

}  // namespace vel::designer
