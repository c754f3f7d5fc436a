// The record types of the TFT program's objects unit: one record (a dynamic one and a const one
// for most kinds) per object kind used, and the bodies of the screen records.
#pragma once

#include <string_view>

#include "designer/codegen/ObjTypes.h"
#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;

// The name of the kind's pointer array and of its screen-record fields: the kind's list name,
// but "Polygones" and "CPolygones" for polygons.
std::string_view TftListName(TObjTypes type);

// For each used kind from _otButton to _otProgressBar, in that order: "type <record> = record",
// the record's field lines, "end;" (a const record "end; code;") and an empty line.
void AddObjectRecordTypes(TStringList& lines, const TCodeGeneratorBase& generator);

// The four fixed screen fields, a count and a pointer field (padded to 27) for each kind of the
// set from _otButton to _otProgressBar, the gesture pointers of an FT5X panel, the end line
// ("end; code;" for a const screen record) and an empty line.
void AddScreenRecordBody(TStringList& lines, const TCodeGeneratorBase& generator, TObjTypesSet kinds,
                         bool isConst);

}  // namespace vel::designer
