// The board tests and small texts of a generation, and the compiler libraries it needs.
#include <array>

#include "designer/codegen/CodeGenerator.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "platform/EnumSet.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

using enum TArchitecture;

// The step between the project's settings and library names: GetRequiredLibraries first gathers
// groups, so several settings can ask for the same group, and then turns each group into its
// names.
enum class TLibraryGroup : uint8_t {
  lgConversions,
  lgString,
  lgSPI,
  lgFT800,
  lgFT810,
  lgFT812,
  lgTFT,
  lgTFT16Bit,
  lgTouchPanel,
  lgMemoryCard,
  lgPeripheralPinSelect,
  lgSTMPE610,
  lgTSC2006,
  lgInternalTFT,
  lgFT5xx6,
};
using TLibraryGroups = TEnumSet<TLibraryGroup>;
using enum TLibraryGroup;

// A null board answers false, which lets callers pass ActiveBoard() without testing it first.
bool ArchitectureIn(const TBoard* board, std::initializer_list<TArchitecture> among) {
  return board != nullptr && std::find(among.begin(), among.end(), board->Architecture) != among.end();
}

bool Is16BitDisplay(const TBoard& board) {
  return board.DisplayController != nullptr && board.DisplayController->Is16Bit();
}

// The order of the tests decides: the 16-bit library wins over whatever controller the board has,
// and lgTFT is what remains when no test matches.
TLibraryGroup DisplayGroup(const TBoard& board, bool tft16Bit) {
  if (tft16Bit) return lgTFT16Bit;
  if (board.IsFT800Or801()) return lgFT800;
  if (board.IsFT810Or811()) return lgFT810;
  if (board.IsFT812Or813()) return lgFT812;
  if (board.IsTIVA()) return lgInternalTFT;
  return lgTFT;
}

// The first matching controller wins; a board with none of the three falls back to the touch panel
// read through the ADC library.
TLibraryGroup TouchGroup(const TBoard& board) {
  if (board.IsTSC2006()) return lgTSC2006;
  if (board.IsSTMPE610()) return lgSTMPE610;
  if (board.IsFT5XTouchController()) return lgFT5xx6;
  return lgTouchPanel;
}

void AddAll(TStringList& list, std::initializer_list<std::string> names) {
  for (const std::string& name : names) list.Add(name);
}

void AddFT8xx(TStringList& list, const std::string& x) {
  AddAll(list, {x, x + "_Defs", x + "_Types"});
}

}  // namespace

bool TCodeGeneratorAbstract::UsesTft16BitLibrary() const {
  const TBoard* board = ActiveBoard();
  if (board == nullptr) return false;
  // The board's own flag is enough on every architecture; without it, both a 16-bit controller and
  // a listed architecture are needed. A 16-bit controller on _arPIC32 without the flag gives false
  // here and true in IsTft16BitOnDsPicOrPic32.
  return (Is16BitDisplay(*board) && ArchitectureIn(board, {_arPIC, _arAVR, _arARM, _arARM_CEC, _arFT90x})) ||
         board->Tft16BitLibrary;
}

bool TCodeGeneratorAbstract::IsTft16BitOnDsPicOrPic32() const {
  const TBoard* board = ActiveBoard();
  return board != nullptr && Is16BitDisplay(*board) && ArchitectureIn(board, {_arDsPIC, _arPIC32});
}

bool TCodeGeneratorAbstract::IsArmOrPic32Target() const {
  return ArchitectureIn(ActiveBoard(), {_arPIC32, _arARM, _arARM_ST, _arARM_CEC, _arARM_NXP});
}

bool TCodeGeneratorAbstract::IsStm32Board() const {
  const TBoard* board = ActiveBoard();
  // Goes by the board's name and not by its architecture, so renaming a board can change the
  // answer.
  return board != nullptr && Contains(board->Name, "STM32");
}

bool TCodeGeneratorAbstract::GetBoardCustomTftRoutinesFlag() const {
  const TBoard* board = ActiveBoard();
  return board != nullptr && board->CustomTftRoutines;
}

bool TCodeGeneratorAbstract::IsBoardInMakerTable() const {
  const TBoard* board = ActiveBoard();
  return board != nullptr && board->MakerBoard;
}

std::string TCodeGeneratorAbstract::GetCodeQualifier(TLanguage) const {
  return ArchitectureIn(ActiveBoard(), {_arDsPIC, _arAVR}) ? "code; far;" : "code;";
}

std::string TCodeGeneratorAbstract::GetCoordinateTypeName(TLanguage) const {
  const TBoard* board = ActiveBoard();
  if (board == nullptr) return {};
  // A byte ends at 255, so one side of 256 is enough for "word": 320x240 gives "word", 128x128
  // gives "byte".
  return board->Width >= 256 || board->Height >= 256 ? "word" : "byte";
}

std::string TCodeGeneratorAbstract::GetConstPrefix(bool asked) const {
  const TBoard* board = ActiveBoard();
  // This list is shorter than the one in IsArmOrPic32Target: _arARM_CEC and _arARM_NXP do get a
  // prefix, so that method cannot replace the test.
  if (!asked || board == nullptr || ArchitectureIn(board, {_arPIC32, _arARM, _arARM_ST})) return {};
  return board->IsEveDisplay() ? "Const" : "Const_";
}

std::string TCodeGeneratorAbstract::GetDefaultFontName(const std::string& identifier) const {
  const TProjectVistel* project = ActiveDesignerProject();
  // Just this one identifier, in this exact spelling, is exchanged for the library's built-in
  // font. The result follows UsesTft16BitLibrary, as the choice between the TFT libraries in
  // DisplayGroup does.
  if (identifier != "Tahoma10x11_Regular" || project == nullptr || !project->UsesBinaryResources())
    return identifier;
  return UsesTft16BitLibrary() ? "TFT_16bit_defaultFont" : "TFT_defaultFont";
}

TStringList TCodeGeneratorAbstract::GetRequiredLibraries() {
  TStringList list;
  // These settings must come before the first Add. "SPI" is added up to three times below and is
  // kept once, and the result is in sorted order, not in the order of the steps.
  list.SetCaseSensitive(false);
  list.Duplicates = TDuplicates::dupIgnore;
  list.SetSorted(true);
  const TProjectVistel* project = ActiveDesignerProject();
  if (project == nullptr) return list;
  const TBoard& board = project->Board();
  TLibraryGroups groups;
  if (FUsedObjTypes.Contains(TObjTypes::_otProgressBar))
    groups = groups + TLibraryGroups{lgConversions, lgString};
  const TLibraryGroup display = DisplayGroup(board, UsesTft16BitLibrary());
  groups.Include(display);
  // The three FT8xx groups bring String and SPI with them, whatever widgets are used.
  if (display == lgFT800 || display == lgFT810 || display == lgFT812)
    groups = groups + TLibraryGroups{lgString, lgSPI};
  // An EVE touch controller needs no touch group of its own. The TSC2006 is reached over SPI and
  // asks for that group as well.
  if (project->TouchPanelEnabled && !board.IsEveTouchController()) {
    groups.Include(TouchGroup(board));
    if (board.IsTSC2006()) groups.Include(lgSPI);
  }
  if (FHasConstScreens) groups.Include(lgString);
  if (project->UsesBinaryResources()) {
    groups.Include(lgMemoryCard);
    if (!board.IsEveDisplay()) groups = groups + TLibraryGroups{lgSPI, lgString, lgConversions};
  }
  // "P24" in the device name is enough, even if the board's flag is not set.
  if (Contains(project->DeviceName, "P24") || board.PeripheralPinSelect)
    groups.Include(lgPeripheralPinSelect);

  if (groups.Contains(lgConversions)) list.Add("Conversions");
  if (groups.Contains(lgString)) list.Add("String");
  if (groups.Contains(lgSPI)) list.Add("SPI");
  for (const auto& [group, name] : {std::pair{lgFT800, "FT800"}, {lgFT810, "FT810"}, {lgFT812, "FT812"}})
    if (groups.Contains(group)) AddFT8xx(list, name);
  if (groups.Contains(lgTFT)) AddAll(list, {"TFT", "TFT_Defs", "TFT_Fonts"});
  if (groups.Contains(lgTFT16Bit)) AddAll(list, {"TFT_16bit", "TFT_16bit_Defs", "TFT_Fonts"});
  if (groups.Contains(lgTouchPanel)) AddAll(list, {"ADC", "TFT_TouchPanel"});
  if (groups.Contains(lgMemoryCard)) {
    list.Add("Mmc");
    // The display decides the file system: EVE boards get the FAT32 set with UART, the others the
    // FAT16 set.
    if (board.IsEveDisplay())
      AddAll(list, {"UART", "FAT32", "FAT32_Defs", "FAT32_Driver", "FAT32_Types"});
    else
      AddAll(list, {"Mmc_FAT16", "Mmc_FAT16_Config", "Mmc_FAT16_Defs", "C_Type"});
  }
  if (groups.Contains(lgPeripheralPinSelect)) list.Add("Peripheral_Pin_Select");
  if (groups.Contains(lgSPI)) AddAll(list, {"SPI", "Port_Expander"});
  if (groups.Contains(lgSTMPE610)) AddAll(list, {"STMPE610", "TWI", "I2C"});
  if (groups.Contains(lgTSC2006)) AddAll(list, {"TSC2006", "SPI"});
  if (groups.Contains(lgInternalTFT)) AddAll(list, {"TFT_Internal", "UDMA", "EPI"});
  if (groups.Contains(lgFT5xx6)) AddAll(list, {"FT5xx6", "FT5xx6_Gesture_Decoder", "I2C"});
  return list;
}

}  // namespace vel::designer
