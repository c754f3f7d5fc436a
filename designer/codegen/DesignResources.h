// What the design's widgets ask of the resources: the fonts of their texts and the pictures'
// source arrays.
#pragma once

#include <string>
#include <vector>

#include "designer/codegen/Fonts.h"
#include "designer/codegen/GenerationReport.h"
#include "designer/codegen/Pictures.h"
#include "platform/StringList.h"

namespace vel::designer {

class IQnTextProperty;
class TatDiagram;
class TMyImageList;
class TQnScreen;

// The font of a text widget as the font list compares it.
TFontSpec WidgetFontSpec(IQnTextProperty& text);

// Every text widget's font, screens in order (empty entries skipped), then the resource
// collection's (the screen "Resources"); nullptr for no resource collection.
std::vector<TFontUse> CollectFontUses(const std::vector<TQnScreen*>& screens, const TatDiagram* resources);
// A warning for each font family the system lacks and no stand-in replaces (the usual families of
// the original platform have one), naming the family Qt draws in its place and the widgets using it.
void ReportMissingFontFamilies(const std::vector<TFontUse>& uses, TGenerationReport& report);

// The path's extension in capitals with its dot (".BMP"); empty without one.
std::string UpperExtension(const std::string& path);
// A picture path from ".\" (or "./") on lies in the project's folder (with its trailing "/").
std::string ResolvedPicturePath(const std::string& path, const std::string& projectFolder);

// The kinds of picture arrays written: bitmap arrays (JPEG pictures decoded too) and JPEG bytes.
struct TPictureKinds {
  bool Bitmap = false;
  bool Jpeg = false;
};

// Appends each picture's array (bitmaps from the file as stored, JPEG files as their bytes or,
// for a target that asks it, decoded as bitmaps) and its declaration line to `arrayNames`. A
// picture that is neither a bitmap nor a JPEG file, or whose file cannot be read or decoded, is a
// report error naming the widget, its screen and the path.
TPictureKinds AddImageArrays(const TMyImageList& images, const std::vector<TQnScreen*>& screens,
                             const std::string& projectFolder, const TPictureTarget& target,
                             TStringList& lines, std::vector<std::string>& arrayNames,
                             TGenerationReport& report);

}  // namespace vel::designer
