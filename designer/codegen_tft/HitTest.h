// The rectangle hit test and the accessors of the used kinds, which return the current screen's
// object of a kind by its index.
#pragma once

#include <span>
#include <string_view>

#include "designer/codegen/ObjTypes.h"
#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;

struct TObjectAccessor {
  TObjTypes Type;
  std::string_view ShortName;  // the record type is "T" + ShortName
  std::string_view Accessor;
  std::string_view List;  // the screen's list of the kind
};

// Every kind with an accessor, in the order they are written.
std::span<const TObjectAccessor> ObjectAccessors();

// `screen` reads the current screen ("CurrentScreen^." or "CurrentQnScreen."), `qualifier` is the
// code-memory qualifier of the pointer type (" const code " or " const code far ").
void AddObjectAccessor(TStringList& lines, const TObjectAccessor& accessor, std::string_view screen,
                       std::string_view qualifier);
void AddHitTestAndAccessors(TStringList& lines, const TCodeGeneratorBase& generator);

}  // namespace vel::designer
