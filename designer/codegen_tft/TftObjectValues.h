// The values a designer object gives the fields of its record in the TFT program, the same for the
// const initialiser of a static object and for the assignments of InitializeObjects.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "designer/codegen/ObjTypes.h"
#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

class TCodeGeneratorBase;
class TDiagramControl;
class TQnScreen;

struct TTftFieldValue {
  std::string Field;  // the record's field
  std::string Label;  // the const initialiser's comment after the object's name
  // Empty where the object has no value for the field: a const record holds "0" there, a dynamic
  // object is not assigned (its zeroed field stays).
  std::string Value;
};

// Polygons have no arrays and no Order number: the program does not draw them.
bool IsTftPolygon(TObjTypes kind);

// "@" + the identifier.
std::string AddressOf(std::string identifier);

// Halves go to the even neighbour.
int32_t RoundToPixel(double value);
// "0x" + the display colour in capital hexadecimal digits, at least four.
std::string TftColorText(TColor color);
// The caption without its line breaks, as the caption constant or buffer holds it.
std::string TftCaption(TDiagramControl& object);

// The owner, the Order number, then the record's fields in their order up to the event pointers,
// for the kinds from _otButton to _otProgressBar but polygons; only owner and Order for others.
std::vector<TTftFieldValue> TftObjectValues(const TCodeGeneratorBase& generator, TDiagramControl& object,
                                            const TQnScreen& screen, int32_t order);

// The object's four handler names in record order (OnUp, OnDown, OnClick, OnPress); none when it
// has no events.
std::vector<std::string> TftEventHandlers(TDiagramControl& object);
// Visits the screen's objects in diagram order with their Order number: the objects the program
// draws are numbered from 0 without a gap, as many as the screen's ObjectsCount; any other block
// (a group block, a polygon) gets the number of the next drawn object and takes none.
void ForEachScreenObject(const TQnScreen& screen,
                         const std::function<void(TDiagramControl&, int32_t)>& visit);

// The screen's Width and Height: the board's in landscape, exchanged in portrait.
std::pair<int32_t, int32_t> TftScreenSize(const TCodeGeneratorBase& generator, const TQnScreen& screen);

inline constexpr const char* TftEventPointers[4] = {"OnUpPtr", "OnDownPtr", "OnClickPtr", "OnPressPtr"};

}  // namespace vel::designer
