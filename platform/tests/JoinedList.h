// A string list as one text, its strings joined with "|", to compare it with one expected text.
#pragma once

#include <string>

#include "platform/StringList.h"

namespace vel::test {

inline std::string Joined(const TStringList& list) {
  std::string r;
  for (int i = 0; i < list.Count(); ++i) r += (i ? "|" : "") + list[i];
  return r;
}

}  // namespace vel::test
