// The labels of an assembly or listing file for the code explorer: each name beginning with "_"
// that stands as a label at the end of its line, ended by a later "; end of" comment.
#pragma once

#include <string_view>

#include "platform/StringList.h"

namespace vel::ide {

// Label name -> its routine symbol (line, end line, column 0), in the order found; owned.
struct TAsmContainer {
  TStringList Labels{true};
};

// The labels of the whole text.
void ScanAsmLabels(std::string_view text, TAsmContainer& labels);

}  // namespace vel::ide
