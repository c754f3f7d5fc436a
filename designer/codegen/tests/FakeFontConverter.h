// A stand-in for the font converter of the generator tests.
#pragma once

#include <string>
#include <vector>

#include "designer/codegen/Fonts.h"

namespace vel::designer::testing {

// Stands in for the converter: records each call and answers a preamble and one data line
// naming the font FontName, or the family and size when FontName is empty.
struct TFakeConverter {
  std::vector<TFontConversion> Calls;
  std::string FontName = "Tahoma10x13";
  bool Fail = false;
  TFontConvertFunction Function() {
    return [this](const TFontConversion& c, std::string& text, std::string& error) {
      Calls.push_back(c);
      if (Fail) {
        error = "returned 2";
        return false;
      }
      const std::string name = FontName.empty() ? c.Family + std::to_string(c.Size) : FontName;
      text = "0\r\n1\r\n2\r\n3\r\n4\r\n// Font name: " + name + "\r\n6\r\n7\r\nconst " + name +
             " : array[1] of byte = (\r\n0x00\r\n); code;\r\n";
      return true;
    };
  }
};

}  // namespace vel::designer::testing
