/*
 * Holds the wiring of a display chip and moves it between the catalogue, board files and the
 * designer file. The catalogue fills two reference lists, with and without direction pins, and
 * SelectConnections copies one of them into Connections, the list that is saved. Loading from a
 * board or designer file changes Connections and leaves the reference lists alone, so a selection
 * can be made again later. Derived classes extend or replace these steps for their own parameters.
 */
#include "designer/hardware/DisplayChip.h"

#include <initializer_list>

#include "designer/hardware/BoardXml.h"
#include "designer/hardware/SectionReader.h"
#include "platform/Text.h"

namespace vel::designer {

std::string NormaliseDisplayControllerName(std::string_view name) {
  if (SameText(name, "HX8347-D")) return "HX8347_D";
  // The search is case-sensitive, so a name already ending in "bit" comes back unchanged. Text
  // after "BIT" is lost.
  const std::size_t at = name.find("BIT");
  if (at == std::string_view::npos) return std::string(name);
  return std::string(name.substr(0, at)) + "bit";
}

void TQnDisplayChip::LoadDefinition(pugi::xml_node element) {
  if (!element) return;
  Name = NormaliseDisplayControllerName(element.name());
  Connections.Clear();
  FindChildPairs(element, "TFT_MODULE_CONNECTIONS", AllConnections, false);
  FindChildPairs(element, "TFT_MODULE_CONNECTIONS", ConnectionsWithoutDirection, true);
  SelectConnections(true);
  MaxDisplayWidth = ChildInteger(element, "MAX_DISP_WIDTH");
  MaxDisplayHeight = ChildInteger(element, "MAX_DISP_HEIGHT");
}

void TQnDisplayChip::SaveToBoard(pugi::xml_node root) const {
  if (!root) return;
  pugi::xml_node connections = AddTextChild(root, "TFT_MODULE_CONNECTIONS", "");
  for (int i = 0; i < Connections.Count(); ++i)
    AddTextChild(connections, Connections.Names(i), Connections.ValueFromIndex(i));
}

void TQnDisplayChip::WriteProjectInfo(TStringList& lines) const {
  lines.Add("");
  lines.Add("TFT_CONNECTION_START");
  lines.AddStrings(Connections);
  lines.Add("TFT_CONNECTION_END");
  lines.Add("");
}

void TQnDisplayChip::LoadFromBoard(pugi::xml_node root, bool) {
  if (!root) return;
  FindChildPairs(root, "TFT_MODULE_CONNECTIONS", Connections, false);
  SortConnections(Connections);
}

void TQnDisplayChip::ReadProjectInfo(const TStringList& lines) {
  GetSection(Connections, lines, "TFT_CONNECTION_START", true, false, "TFT_CONNECTION_END");
  SortConnections(Connections);
}

std::unique_ptr<TQnDisplayChip> TQnDisplayChip::Clone() const {
  // Copies as the base class; a derived class has to override this or its own fields would be cut
  // off.
  return std::make_unique<TQnDisplayChip>(*this);
}

void TQnDisplayChip::SelectConnections(bool full) {
  Connections.Assign(full ? AllConnections : ConnectionsWithoutDirection);
}

void TQnDisplayChip::SortConnections(TStringList& list) {
  if (list.Count() <= 1) return;
  list.Sort();
  TStringList directions;
  // Going backwards keeps Delete from shifting entries not yet visited, and inserting at the front
  // restores the sorted order. A, B_Direction, C, D_Direction becomes A, C, B_Direction,
  // D_Direction.
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list[i].find("_Direction") != std::string::npos) {
      directions.Insert(0, list[i]);
      list.Delete(i);
    }
  list.AddStrings(directions);
}

bool TQnDisplayChip::Is16Bit() const {
  // Lists chips whose names may lack the width, compared as whole names: "SSD1963" matches,
  // "SSD1963_8bit" does not. Other names need "16bit" in exactly this case.
  for (std::string_view name : {"ILI9340", "ILI9341_16bit", "ILI9342", "HX8347G_16bit", "ILI9481", "HX8352A",
                                "SSD1963", "HX8347_D_16bit", "ST7789V_16bit"})
    if (SameText(Name, name)) return true;
  return Name.find("16bit") != std::string::npos;
}

}  // namespace vel::designer
