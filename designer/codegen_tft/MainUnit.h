// The main program of a TFT project: a header comment on the project and its test configuration,
// then the start of the touch panel and the endless loop that checks it.
#pragma once

#include <string>

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;

// `date` is the creation date as the header shows it.
TStringList WriteMainUnit(const TCodeGeneratorBase& generator, const std::string& date);

}  // namespace vel::designer
