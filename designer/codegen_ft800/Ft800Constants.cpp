/*
 * Writes the driver's fixed constant blocks, each framed by two opening comments and a closing
 * one. The texts are stored once, in their defining form, and the external declarations are
 * derived from them by cutting off the value, so the two forms cannot drift apart. The public
 * functions only pair a table with its titles and hand both to one common writer.
 */
#include "designer/codegen_ft800/Ft800Constants.h"

#include <array>
#include <span>
#include <string_view>

namespace vel::designer {

namespace {

// Holds views only; the literals and the constant tables it refers to live as long as the program.
// End is separate from Title because the two can differ, as with the full stop in the resource
// loading title.
struct TConstantBlock {
  std::string_view Title, Usage, End;       // the first, second and closing comments
  std::span<const std::string_view> Lines;  // the defining form
};

// The array size must match the number of lines: a larger one would add empty entries, which come
// out as blank lines or as a bare "; external;".
constexpr std::array<std::string_view, 7> TextAlignment{
    "const taNone:    TTextAlign = 0;", "const taLeft:    TTextAlign = 1;",
    "const taCenter:  TTextAlign = 2;", "const taRight:   TTextAlign = 3;",
    "const taCenterX: TTextAlign = 4;", "const taCenterY: TTextAlign = 5;",
    "const taRightX:  TTextAlign = 6;"};

constexpr std::array<std::string_view, 3> SoundActions{"const VISTEL_SNDACT_NONE: byte = 0;",
                                                       "const VISTEL_SNDACT_PLAY: byte = 1;",
                                                       "const VISTEL_SNDACT_STOP: byte = 2;"};

// Static and dynamic are separate bits, and ALL is both: 0x01 + 0x02 = 0x03.
constexpr std::array<std::string_view, 4> ResourceLoading{
    "const VISTEL_LOAD_RES_NONE:    byte = 0x00; // do not load g-ram resources",
    "const VISTEL_LOAD_RES_STATIC:  byte = 0x01; // load g-ram resources for static objects",
    "const VISTEL_LOAD_RES_DYNAMIC: byte = 0x02; // load g-ram resources for dynamic objects",
    "const VISTEL_LOAD_RES_ALL:     byte = 0x03; // load g-ram resources for all objects"};

// The values start at 0x04 so that they can be combined with a loading constant: loading all with
// the lights off is 0x03 + 0x08 = 0x0B.
constexpr std::array<std::string_view, 3> DisplayEffects{
    "const VISTEL_DISPLAY_EFF_NONE:        byte = 0x00; // no effect when switching between screens",
    "const VISTEL_DISPLAY_EFF_LIGHTS_FADE: byte = 0x04; // backlight: fade out before, fade in after drawing "
    "new "
    "screen",
    "const VISTEL_DISPLAY_EFF_LIGHTS_OFF:  byte = 0x08; // backlight: turn off before, turn on after drawing "
    "new "
    "screen"};

void AddBlock(TStringList& lines, const TConstantBlock& block, bool external) {
  lines.Add("// " + std::string(block.Title));
  lines.Add("// " + std::string(block.Usage));
  for (std::string_view line : block.Lines)
    lines.Add(external ? ExternalConstantLine(std::string(line)) : std::string(line));
  lines.Add("// ~" + std::string(block.End));
}

}  // namespace

std::string ExternalConstantLine(const std::string& defining) {
  // "const taLeft:    TTextAlign = 1;" becomes "const taLeft:    TTextAlign; external;". A
  // trailing comment goes with the value. A line without " = " would be kept whole and get the
  // ending appended.
  return defining.substr(0, defining.find(" = ")) + "; external;";
}

void AddTextAlignmentConstants(TStringList& lines, bool external) {
  AddBlock(lines,
           {"Text alignment", "Usage: internally used by Vistel stack", "Text alignment", TextAlignment},
           external);
}

void AddSoundActionConstants(TStringList& lines, bool external) {
  AddBlock(lines,
           {"Sound action constants", "Usage: sound event action property and ProcessEvent",
            "Sound action constants", SoundActions},
           external);
}

void AddResourceLoadingConstants(TStringList& lines, bool external) {
  AddBlock(lines,
           {"Resource loading constants.", "Usage: DrawScreenO and LoadCurrentScreenResToGRAM",
            "Resource loading constants", ResourceLoading},
           external);
}

void AddDisplayEffectConstants(TStringList& lines, bool external) {
  AddBlock(lines,
           {"Display effect constants", "Usage: DrawScreenO", "Display effect constants", DisplayEffects},
           external);
}

}  // namespace vel::designer
