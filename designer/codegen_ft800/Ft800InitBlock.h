// The lines of an FT8xx initialisation block: assignments in InitObjects, or the values of a typed
// constant with their field names as comments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "designer/codegen/CodeGenerator.h"
#include "platform/StringList.h"

namespace vel::designer {

// One line of the block `info` describes: with field and value both empty an empty line;
// otherwise, unless the field width is below 0, "<indent><prefix>.<field padded> := <value>;" or,
// in constant form, "<indent><value>, padded> // <prefix>.<field>". Nothing without lines.
void AddInitElement(const TInitElementBasicInfo& info, std::string_view field, std::string_view value);

// The block of the record `prefix` into `lines`, indented by two blanks, its field column
// `fieldWidth` wide: assignments, or in constant form the values of a typed constant.
TInitElementBasicInfo Ft800InitBlockInfo(TStringList& lines, const std::string& prefix, int32_t fieldWidth,
                                         bool constantForm);

// The first "," of the last line becomes a blank: the constant's last value.
void EndConstantValues(TStringList& lines);

}  // namespace vel::designer
