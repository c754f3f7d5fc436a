/*
 * Keeps the FT8xx display parameters and translates them to and from the text stored under their
 * keys. Tables of member pointers tie keys to fields, and both file formats go through
 * GetParameter and SetParameter, so the enumeration fields are converted in one place. Separate
 * order tables fix the sequence in which keys are written. The base class handles the pin
 * connections first, and the parameters follow in a block of their own.
 */
#include "designer/hardware/DisplayChipFT800.h"

#include <array>
#include <initializer_list>

#include "designer/hardware/BoardXml.h"
#include "designer/hardware/SectionReader.h"

namespace vel::designer {

namespace {

using TFT800 = TQnDisplayChip_FT800;

// Pairs a key with a pointer to a member, so one loop can serve all the plain text fields. A new
// text parameter needs a row here, and a place in the order tables to be written out.
struct TTextParameter {
  std::string_view Key;
  std::string TFT800::*Field;
};

constexpr TTextParameter TextParameters[] = {
    {"VSYNCH0", &TFT800::VSYNCH0},
    {"VSYNCH1", &TFT800::VSYNCH1},
    {"VOFFSET", &TFT800::VOFFSET},
    {"VCYCLE", &TFT800::VCYCLE},
    {"HSYNCH0", &TFT800::HSYNCH0},
    {"HSYNCH1", &TFT800::HSYNCH1},
    {"HOFFSET", &TFT800::HOFFSET},
    {"HCYCLE", &TFT800::HCYCLE},
    {"RENDER", &TFT800::RENDER},
    {"SCANLINE", &TFT800::SCANLINE},
    {"HSIZE", &TFT800::HSIZE},
    {"VSIZE", &TFT800::VSIZE},
    {"ROTATE", &TFT800::ROTATE},
    {"CLOCK_FREQUENCY", &TFT800::CLOCK_FREQUENCY},
    {"CLOCK_POLARITY", &TFT800::CLOCK_POLARITY},
    {"CLOCK_PRESCALER", &TFT800::CLOCK_PRESCALER},
    {"CLOCK_SPREAD", &TFT800::CLOCK_SPREAD},
    {"BACKLIGHT_FREQUENCY", &TFT800::BACKLIGHT_FREQUENCY},
    {"BACKLIGHT_INTENSITY", &TFT800::BACKLIGHT_INTENSITY},
};

struct TRgbValueParameter {
  std::string_view Key;
  TFT800_RGB_VALUE TFT800::*Field;
};

constexpr TRgbValueParameter RgbValueParameters[] = {
    {"OUT_BITS_RED", &TFT800::OUT_BITS_RED},
    {"OUT_BITS_GREEN", &TFT800::OUT_BITS_GREEN},
    {"OUT_BITS_BLUE", &TFT800::OUT_BITS_BLUE},
};

// The order of the parameters in a board file.
constexpr std::array<std::string_view, 24> BoardOrder{
    "VSYNCH0",
    "VSYNCH1",
    "VOFFSET",
    "VSIZE",
    "VCYCLE",
    "HCYCLE",
    "HSYNCH0",
    "HSYNCH1",
    "HOFFSET",
    "HSIZE",
    "RENDER",
    "SCANLINE",
    "ROTATE",
    "CLOCK_FREQUENCY",
    "CLOCK_POLARITY",
    "CLOCK_PRESCALER",
    "CLOCK_SPREAD",
    "OUT_BITS_RED",
    "OUT_BITS_GREEN",
    "OUT_BITS_BLUE",
    "RGB_ORDER",
    "BIT_ORDER",
    "BACKLIGHT_FREQUENCY",
    "BACKLIGHT_INTENSITY",
};

// The order of the parameters in the designer file, which leaves out VSIZE and HSIZE.
constexpr std::array<std::string_view, 22> ProjectInfoOrder{
    "VSYNCH0",
    "VSYNCH1",
    "VOFFSET",
    "VCYCLE",
    "HSYNCH0",
    "HSYNCH1",
    "HOFFSET",
    "HCYCLE",
    "RENDER",
    "SCANLINE",
    "ROTATE",
    "CLOCK_FREQUENCY",
    "CLOCK_PRESCALER",
    "CLOCK_POLARITY",
    "CLOCK_SPREAD",
    "OUT_BITS_RED",
    "OUT_BITS_GREEN",
    "OUT_BITS_BLUE",
    "RGB_ORDER",
    "BIT_ORDER",
    "BACKLIGHT_FREQUENCY",
    "BACKLIGHT_INTENSITY",
};

constexpr std::size_t ProjectInfoKeyWidth = 16;

// The position in the list is the code, so the callers' order of names carries meaning. For
// "WRITE" in NORMAL, READ, WRITE the count reaches 2 and "2" is returned; "write" matches nothing
// and gives an empty string.
std::string Code(std::string_view text, std::initializer_list<std::string_view> names) {
  int code = 0;
  for (std::string_view name : names) {
    if (text == name) return std::to_string(code);
    ++code;
  }
  return {};
}

}  // namespace

// Looks through the text table, then the colour depths, then the two single enumerations; an
// unknown key gives an empty string. The enumeration value indexes its name table directly and
// must lie within it, which SetParameter ensures by storing an index found in that same table.
std::string TFT800::GetParameter(std::string_view key) const {
  for (const TTextParameter& p : TextParameters)
    if (p.Key == key) return this->*p.Field;
  for (const TRgbValueParameter& p : RgbValueParameters)
    if (p.Key == key)
      return std::string(EnumValueText(RgbValueNames[static_cast<std::size_t>(this->*p.Field)]));
  if (key == "RGB_ORDER")
    return std::string(EnumValueText(RgbOrderNames[static_cast<std::size_t>(RGB_ORDER)]));
  if (key == "BIT_ORDER")
    return std::string(EnumValueText(BitOrderNames[static_cast<std::size_t>(BIT_ORDER)]));
  return {};
}

// An unknown key changes nothing and is not reported. For OUT_BITS_RED the text "6" matches "_rv6"
// and stores value 6, while "8" matches no name and stores value 0, which reads back as "0".
void TFT800::SetParameter(std::string_view key, std::string_view text) {
  for (const TTextParameter& p : TextParameters)
    if (p.Key == key) this->*p.Field = std::string(text);
  for (const TRgbValueParameter& p : RgbValueParameters)
    if (p.Key == key) this->*p.Field = static_cast<TFT800_RGB_VALUE>(EnumValueFromText(RgbValueNames, text));
  if (key == "RGB_ORDER") RGB_ORDER = static_cast<TFT800_RGB_ORDER>(EnumValueFromText(RgbOrderNames, text));
  if (key == "BIT_ORDER") BIT_ORDER = static_cast<TFT800_BIT_ORDER>(EnumValueFromText(BitOrderNames, text));
}

void TFT800::LoadDefinition(pugi::xml_node element) {
  if (!element) return;
  TQnDisplayChip::LoadDefinition(element);
  // The catalogue element is laid out like a board root, so the board reader serves for it too.
  // That reader also runs the base LoadFromBoard, which reads Connections again and leaves them
  // sorted, unlike the base LoadDefinition alone.
  LoadFromBoard(element, true);
}

void TFT800::SaveToBoard(pugi::xml_node root) const {
  if (!root) return;
  TQnDisplayChip::SaveToBoard(root);
  pugi::xml_node parameters = AddTextChild(root, "TFT_PARAMETERS", "");
  for (std::string_view key : BoardOrder) AddTextChild(parameters, key, GetParameter(key));
}

void TFT800::WriteProjectInfo(TStringList& lines) const {
  TQnDisplayChip::WriteProjectInfo(lines);
  // The base block already ends with a blank line, so two blank lines separate the connections
  // from the parameters.
  lines.Add("");
  lines.Add("TFT_PARAMETERS_START");
  for (std::string_view key : ProjectInfoOrder)
    lines.Add(KeyLine(key, ProjectInfoKeyWidth, GetParameter(key)));
  lines.Add("TFT_PARAMETERS_END");
}

void TFT800::LoadFromBoard(pugi::xml_node root, bool catalogueMode) {
  if (!root) return;
  TQnDisplayChip::LoadFromBoard(root, catalogueMode);
  const pugi::xml_node parameters = root.child("TFT_PARAMETERS");
  // Without the parameter element the present parameters stay as they are, though the connections
  // have been read by then.
  if (!parameters) return;
  for (std::string_view key : BoardOrder) SetParameter(key, GetChildText(parameters, key));
}

void TFT800::ReadProjectInfo(const TStringList& lines) {
  TQnDisplayChip::ReadProjectInfo(lines);
  TStringList values;
  GetSection(values, lines, "TFT_PARAMETERS_START", true, false, "TFT_PARAMETERS_END");
  for (std::string_view key : BoardOrder) SetParameter(key, GetSectionValue(values, key));
}

std::unique_ptr<TQnDisplayChip> TFT800::Clone() const {
  // The copy constructor takes over the base lists and all parameters, so a new field needs no
  // change here.
  return std::make_unique<TFT800>(*this);
}

std::string TFT800::GetClockPolarityCode() const {
  return Code(CLOCK_POLARITY, {"RISE", "FALL"});
}
std::string TFT800::GetClockSpreadCode() const {
  return Code(CLOCK_SPREAD, {"DISABLED", "ENABLED"});
}
// The names must stay in this order, since inserting one before another would shift the codes
// behind it.
std::string TFT800::GetRenderCode() const {
  return Code(RENDER, {"NORMAL", "READ", "WRITE"});
}

}  // namespace vel::designer
