// The declaration of one designer object in the TFT driver: a const record with its caption
// constant for a static object, else a record variable with its caption buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;
class TDiagramControl;

// Continues the line "    const <name> : <record> = " with the record's values; `order` is the
// object's index on its screen.
using TConstObjectInitializer = std::function<void(TStringList& lines, const std::string& screen,
                                                   TDiagramControl& object, int32_t order)>;

// Nothing for an object of no TFT record. A static object with an empty or blank leading text is
// a const record continued by `initializer`, after "    const <name>_Caption : string[N] = '...';
// code;" when it has a caption; any other object is "var <name> : <record>;" after the leading
// text, with "    <name>_Caption : string[N];" for the kinds with a caption (string[5] for a
// progress bar). N is the larger of MaxLength and the caption's length, at least 1, with an empty
// leading text, else 0. An empty line closes the declaration of an object with a caption.
void AddObjectDeclaration(TStringList& lines, const TCodeGeneratorBase& generator, TDiagramControl& object,
                          const std::string& screen, int32_t order, std::string_view leading,
                          const TConstObjectInitializer& initializer);

}  // namespace vel::designer
