// The draw procedures of rounded and circle buttons, labels, images, circles, boxes, rounded boxes
// and lines, each for dynamic objects or, with `isConst`, for const ones (record type with "C").
// `c` is the const text prefix of the caption routines.
#pragma once

#include <string_view>

#include "designer/codegen_tft/DrawPieces.h"

namespace vel::designer {

struct TImageSource {
  bool BinaryResources = false;
  bool Bitmaps = false;  // bitmap arrays were written
  bool Jpegs = false;    // JPEG arrays were written
  std::string ImageRoutine;
};

void AddDrawRoundButton(TStringList& lines, const TDrawNames& names, bool isConst, std::string_view c);
void AddDrawLabel(TStringList& lines, const TDrawNames& names, bool isConst, std::string_view c);
void AddDrawImage(TStringList& lines, const TDrawNames& names, bool isConst, const TImageSource& source);
void AddDrawCircle(TStringList& lines, const TDrawNames& names, bool isConst);
void AddDrawCircleButton(TStringList& lines, const TDrawNames& names, bool isConst, std::string_view c);
void AddDrawBox(TStringList& lines, const TDrawNames& names, bool isConst);
void AddDrawRoundBox(TStringList& lines, const TDrawNames& names, bool isConst);
void AddDrawLine(TStringList& lines, const TDrawNames& names, bool isConst);

}  // namespace vel::designer
