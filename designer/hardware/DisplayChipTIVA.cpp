/*
 * Keeps the parameters of a built-in LCD controller as plain text and copies them to and from
 * board files and the designer file. Two tables list the same keys in the order of the two
 * formats, and loops over them do all reading and writing, without checking or converting a value.
 * Apart from LoadDefinition and the inherited helpers, the base class is bypassed: the pin
 * connections are neither saved nor loaded by the overrides.
 */
#include "designer/hardware/DisplayChipTIVA.h"

#include "designer/hardware/BoardXml.h"
#include "designer/hardware/SectionReader.h"

namespace vel::designer {

namespace {

using TTIVA = TQnDisplayChip_TIVA;

// Ties a key to the field that holds its text. Key and field are matched by hand in both tables,
// so a new parameter needs a row in each with the same pairing.
struct TParameter {
  std::string_view Key;
  std::string TTIVA::*Field;
};

// In the order of board files.
constexpr TParameter Parameters[] = {
    {"CLOCK_FREQUENCY", &TTIVA::CLOCK_FREQUENCY},
    {"PALLETE", &TTIVA::PALLETE},
    {"DATA_LOADING", &TTIVA::DATA_LOADING},
    {"TIMING_SYNC", &TTIVA::TIMING_SYNC},
    {"OE_ACTIVE", &TTIVA::OE_ACTIVE},
    {"PXL_CLOCK_ACTIVE", &TTIVA::PXL_CLOCK_ACTIVE},
    {"HSYNC_ACTIVE", &TTIVA::HSYNC_ACTIVE},
    {"VSYNC_ACTIVE", &TTIVA::VSYNC_ACTIVE},
    {"HORIZONTAL_FRONT_PORCH", &TTIVA::HORIZONTAL_FRONT_PORCH},
    {"HORIZONTAL_SYNC_WIDTH", &TTIVA::HORIZONTAL_SYNC_WIDTH},
    {"HORIZONTAL_BACK_PORCH", &TTIVA::HORIZONTAL_BACK_PORCH},
    {"VERTICAL_FRONT_PORCH", &TTIVA::VERTICAL_FRONT_PORCH},
    {"VERTICAL_SYNC_WIDTH", &TTIVA::VERTICAL_SYNC_WIDTH},
    {"VERTICAL_BACK_PORCH", &TTIVA::VERTICAL_BACK_PORCH},
    {"DMA_BYTE_ORDER", &TTIVA::DMA_BYTE_ORDER},
    {"DMA_BURST_SIZE", &TTIVA::DMA_BURST_SIZE},
    {"DMA_FIFO_SIZE", &TTIVA::DMA_FIFO_SIZE},
    {"DMA_PRIORITY", &TTIVA::DMA_PRIORITY},
    {"MAPPED_MEMORY_SPACE", &TTIVA::MAPPED_MEMORY_SPACE},
    {"MEMORY_SPACE_OFFSET", &TTIVA::MEMORY_SPACE_OFFSET},
    {"TFT_RESTART_UNDERFLOW", &TTIVA::TFT_RESTART_UNDERFLOW},
    {"DMA_PING_PONG_TRANSFER", &TTIVA::DMA_PING_PONG_TRANSFER},
};

// In the order of the designer file.
constexpr TParameter ProjectInfoParameters[] = {
    {"CLOCK_FREQUENCY", &TTIVA::CLOCK_FREQUENCY},
    {"PALLETE", &TTIVA::PALLETE},
    {"DATA_LOADING", &TTIVA::DATA_LOADING},
    {"TIMING_SYNC", &TTIVA::TIMING_SYNC},
    {"OE_ACTIVE", &TTIVA::OE_ACTIVE},
    {"PXL_CLOCK_ACTIVE", &TTIVA::PXL_CLOCK_ACTIVE},
    {"HSYNC_ACTIVE", &TTIVA::HSYNC_ACTIVE},
    {"VSYNC_ACTIVE", &TTIVA::VSYNC_ACTIVE},
    {"HORIZONTAL_BACK_PORCH", &TTIVA::HORIZONTAL_BACK_PORCH},
    {"HORIZONTAL_SYNC_WIDTH", &TTIVA::HORIZONTAL_SYNC_WIDTH},
    {"HORIZONTAL_FRONT_PORCH", &TTIVA::HORIZONTAL_FRONT_PORCH},
    {"VERTICAL_BACK_PORCH", &TTIVA::VERTICAL_BACK_PORCH},
    {"VERTICAL_SYNC_WIDTH", &TTIVA::VERTICAL_SYNC_WIDTH},
    {"VERTICAL_FRONT_PORCH", &TTIVA::VERTICAL_FRONT_PORCH},
    {"DMA_FIFO_SIZE", &TTIVA::DMA_FIFO_SIZE},
    {"DMA_BURST_SIZE", &TTIVA::DMA_BURST_SIZE},
    {"DMA_BYTE_ORDER", &TTIVA::DMA_BYTE_ORDER},
    {"DMA_PING_PONG_TRANSFER", &TTIVA::DMA_PING_PONG_TRANSFER},
    {"TFT_RESTART_UNDERFLOW", &TTIVA::TFT_RESTART_UNDERFLOW},
    {"MAPPED_MEMORY_SPACE", &TTIVA::MAPPED_MEMORY_SPACE},
    {"MEMORY_SPACE_OFFSET", &TTIVA::MEMORY_SPACE_OFFSET},
    {"DMA_PRIORITY", &TTIVA::DMA_PRIORITY},
};
// Stops the build when a parameter is added to one table alone. It compares the counts and not the
// keys, so a key misspelt in one table goes unnoticed.
static_assert(std::size(Parameters) == std::size(ProjectInfoParameters));

// Must remain a view of a whole string literal, because LoadFromBoard passes its data() to
// pugixml, which expects a terminating zero.
constexpr std::string_view BoardElement = "TFT_TIVA_PARAMETERS";

}  // namespace

void TTIVA::LoadDefinition(pugi::xml_node element) {
  if (!element) return;
  // The base call is needed for Name, under which the catalogue lists the description, and for the
  // largest display size. The parameters then come from the same element through the board reader.
  TQnDisplayChip::LoadDefinition(element);
  LoadFromBoard(element, true);
}

void TTIVA::SaveToBoard(pugi::xml_node root) const {
  if (!root) return;
  // The base SaveToBoard is not called, so no TFT_MODULE_CONNECTIONS element is written for this
  // controller.
  pugi::xml_node parameters = AddTextChild(root, BoardElement, "");
  for (const TParameter& p : Parameters) AddTextChild(parameters, p.Key, this->*p.Field);
}

void TTIVA::WriteProjectInfo(TStringList& lines) const {
  lines.Add("");
  lines.Add("TFT_TIVA_PARAMETERS_START");
  for (const TParameter& p : ProjectInfoParameters) {
    // The blanks are a fixed run after the key, not padding to a column. PALLETE with its 7
    // characters puts the equals sign after 20 characters, CLOCK_FREQUENCY with 15 after 28; the
    // ping-pong key gets one blank fewer than the others.
    const std::size_t blanks = p.Key == "DMA_PING_PONG_TRANSFER" ? 12 : 13;
    lines.Add(std::string(p.Key) + std::string(blanks, ' ') + "= " + this->*p.Field);
  }
  lines.Add("TFT_TIVA_PARAMETERS_END");
  lines.Add("");
}

// The mode flag is ignored, as catalogue and board elements are read alike. Connections are not
// touched, and a root without the parameter element leaves the fields unchanged.
void TTIVA::LoadFromBoard(pugi::xml_node root, bool) {
  if (!root) return;
  const pugi::xml_node parameters = root.child(BoardElement.data());
  if (!parameters) return;
  for (const TParameter& p : Parameters) this->*p.Field = GetChildText(parameters, p.Key);
}

void TTIVA::ReadProjectInfo(const TStringList& lines) {
  TStringList values;
  GetSection(values, lines, "TFT_TIVA_PARAMETERS_START", true, false, "TFT_TIVA_PARAMETERS_END");
  // Values are looked up by key, so the board order of this table works although the section is
  // written in the other order.
  for (const TParameter& p : Parameters) this->*p.Field = GetSectionValue(values, p.Key);
}

std::unique_ptr<TQnDisplayChip> TTIVA::Clone() const {
  // Copies the complete object, including the name, sizes and connection lists of the base class.
  return std::make_unique<TTIVA>(*this);
}

}  // namespace vel::designer
