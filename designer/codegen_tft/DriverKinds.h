// The object kinds the driver's screen drawing and touch routines handle, with the names each kind
// carries into those routines.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "designer/codegen/ObjTypes.h"

namespace vel::designer {

struct TDriverKind {
  TObjTypes Type;
  std::string_view Stem;           // of the _idx, local_ and exec_ variables
  std::string_view Getter;         // the accessor of the screen's array
  std::string_view Draw;           // the draw procedure
  std::string_view OrderVariable;  // the touch routines' order variable; empty: no touch processing
  int32_t Code;                    // PressedObjectType; -1 without touch processing
  bool PressColour;                // the press colour is shown and restored
  std::string_view ScanComment;    // in Get_Object
  std::string_view UpComment;      // in Process_TP_Up's event block
  std::string_view RestoreComment;  // in Process_TP_Up's press-colour case
};

// In TObjTypes order.
extern const std::array<TDriverKind, 21> DriverKinds;

// The kinds in the order DrawScreen's loop visits them: images after the lines.
extern const std::array<TObjTypes, 21> DrawLoopOrder;

const TDriverKind& DriverKind(TObjTypes type);

inline bool IsTouchKind(const TDriverKind& kind) {
  return kind.Code >= 0;
}

}  // namespace vel::designer
