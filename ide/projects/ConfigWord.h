// TConfigWord: one configuration word as the edit-project dialog lists it.
#pragma once

#include <cstdint>
#include <string>

namespace vel::ide {

struct TConfigWord {
  std::string Name;  // the word's key
  int32_t Address = 0;
  int32_t Value = 0;

  // "CONFIG : $2007 : 0x3F72": name, address and value in upper-case hex of at least 4 digits.
  std::string GetText() const;
};

}  // namespace vel::ide
