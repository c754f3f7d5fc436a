// Appends fixed runs of driver lines.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/StringList.h"

namespace vel::designer {

inline void AddLines(TStringList& lines, std::initializer_list<std::string> texts) {
  for (const std::string& text : texts) lines.Add(text);
}

}  // namespace vel::designer
