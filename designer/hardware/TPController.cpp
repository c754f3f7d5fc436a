/*
 * Moves the settings of a resistive touch panel between the catalogue, the XML board file and the
 * sections of the designer file. One table of integer keys drives the reading and writing of both
 * file formats, so a field is added in one place. LoadDefinition fills the connection lists from
 * the catalogue, and SelectConnections copies one of them into the list that is saved. The two
 * rotation functions convert between an index and its text in degrees.
 */
#include "designer/hardware/TPController.h"

#include <span>

#include "designer/hardware/BoardXml.h"
#include "designer/hardware/SectionReader.h"
#include "platform/Numbers.h"

namespace vel::designer {

namespace {

using TInteger = int32_t TQnTPController::*;

// Pairs a key with a pointer to the member it fills, so one loop can read or write the fields of
// any controller object.
struct TIntegerKey {
  std::string_view Key;
  TInteger Field;
  std::string_view Prefix;  // of its designer-file line
};

// The order is part of the board format: SaveToBoard writes the first two entries before the ADC
// code and the rest after it. The blanks in the prefixes only align the "=" signs; the section
// reader trims them off.
constexpr TIntegerKey IntegerKeys[] = {
    {"READ_X_CH_NO", &TQnTPController::ReadXChannel, "READ_X_CH_NO  ="},
    {"READ_Y_CH_NO", &TQnTPController::ReadYChannel, "READ_Y_CH_NO  ="},
    {"ADC_THRESHOLD", &TQnTPController::AdcThreshold, "ADC_THRESHOLD ="},
    {"X_MIN", &TQnTPController::XMin, "X_MIN         ="},
    {"X_MAX", &TQnTPController::XMax, "X_MAX         ="},
    {"Y_MIN", &TQnTPController::YMin, "Y_MIN         ="},
    {"Y_MAX", &TQnTPController::YMax, "Y_MAX         ="},
};

constexpr std::string_view ConnectionsElement = "TOUCH_PANEL_MODULE_CONNECTIONS";

void FillDefaultAdcInit(TStringList& code) {
  for (const char* line : {"procedure Init_ADC();", "begin", " //Place your code here", "end;"})
    code.Add(line);
}

}  // namespace

void TQnTPController::LoadDefinition(pugi::xml_node element) {
  if (!element) return;
  Name = element.name();
  Connections.Clear();
  // Both lists are kept so that SelectConnections can switch between them later without the
  // catalogue.
  FindChildPairs(element, ConnectionsElement, AllConnections, false);
  FindChildPairs(element, ConnectionsElement, ConnectionsWithoutDirection, true);
  SelectConnections(true);
  XMin = ChildInteger(element, "X_MIN");
  XMax = ChildInteger(element, "X_MAX");
  YMin = ChildInteger(element, "Y_MIN");
  YMax = ChildInteger(element, "Y_MAX");
}

void TQnTPController::SaveToBoard(pugi::xml_node root) const {
  if (!root) return;
  pugi::xml_node connections = AddTextChild(root, ConnectionsElement, "");
  for (int i = 0; i < Connections.Count(); ++i)
    AddTextChild(connections, Connections.Names(i), Connections.ValueFromIndex(i));
  for (const TIntegerKey& key : std::span(IntegerKeys).first(2))
    AddTextChild(root, key.Key, IntToStr(this->*key.Field));
  WriteCodeBlock(root, "ADC_INIT", AdcInitCode);
  // The ADC code stands between the channels and the threshold.
  for (const TIntegerKey& key : std::span(IntegerKeys).subspan(2))
    AddTextChild(root, key.Key, IntToStr(this->*key.Field));
}

void TQnTPController::WriteProjectInfo(TStringList& lines) const {
  lines.Add("TP_CONNECTION_START");
  lines.AddStrings(Connections);
  lines.Add("TP_CONNECTION_END");
  lines.Add("");
  lines.Add("TP_ADC_START");
  for (const TIntegerKey& key : IntegerKeys) lines.Add(std::string(key.Prefix) + IntToStr(this->*key.Field));
  lines.Add("TP_ADC_END");
  lines.Add("");
  lines.Add("ADC_CODE_START");
  lines.AddStrings(AdcInitCode);
  lines.Add("ADC_CODE_END");
}

void TQnTPController::LoadFromBoard(pugi::xml_node element, bool) {
  if (!element) return;
  for (const TIntegerKey& key : IntegerKeys) this->*key.Field = ChildInteger(element, key.Key);
  // Replaces only the connections in use; the two catalogue lists stay as LoadDefinition left
  // them.
  FindChildPairs(element, ConnectionsElement, Connections, false);
  ReadCodeBlock(element, "ADC_INIT", AdcInitCode);
  // A board without ADC code gets an empty routine to fill in.
  if (AdcInitCode.Count() == 0) FillDefaultAdcInit(AdcInitCode);
}

void TQnTPController::ReadProjectInfo(const TStringList& lines) {
  GetSection(Connections, lines, "TP_CONNECTION_START", true, false, "TP_CONNECTION_END");
  TStringList values;
  GetSection(values, lines, "TP_ADC_START", true, false, "TP_ADC_END");
  // A missing or unreadable value becomes 0 rather than keeping the old one.
  for (const TIntegerKey& key : IntegerKeys)
    this->*key.Field = StrToIntDef(GetSectionValue(values, key.Key), 0);
  // Raw mode, because code lines must come back unchanged, including those with a "=".
  GetSection(AdcInitCode, lines, "ADC_CODE_START", false, false, "ADC_CODE_END");
}

std::unique_ptr<TQnTPController> TQnTPController::Clone() const {
  // Copies as the base class, so each derived class needs its own override or the copy loses its
  // fields.
  return std::make_unique<TQnTPController>(*this);
}

void TQnTPController::SelectConnections(bool full) {
  // Overwrites any changes made to Connections since the last selection.
  Connections.Assign(full ? AllConnections : ConnectionsWithoutDirection);
}

std::string RotationToDegrees(int32_t index) {
  switch (index) {
    case 1:
      return "90";
    case 2:
      return "180";
    case 3:
      return "270";
    default:
      return "0";
  }
}

int32_t RotationFromText(std::string_view text) {
  // Compared as it stands, without trimming: " 90" falls through to 0.
  if (text == "90" || text == "1") return 1;
  if (text == "180" || text == "2") return 2;
  if (text == "270" || text == "3") return 3;
  return 0;
}

}  // namespace vel::designer
