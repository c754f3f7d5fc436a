// TQnDisplayChip: how a display controller chip is wired: its pin connections and the
// largest display it drives, read from the catalogue, board files and the designer file.
#pragma once

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "platform/StringList.h"

namespace vel::designer {

class TQnDisplayChip : public TObject {
 public:
  // The controller's element of the catalogue.
  virtual void LoadDefinition(pugi::xml_node element);
  // Appends the controller's elements to the root of a board file being written.
  virtual void SaveToBoard(pugi::xml_node root) const;
  // Appends the controller's lines to the information block being built.
  virtual void WriteProjectInfo(TStringList& lines) const;
  // Reads the controller's elements of a board file's root; `catalogueMode` is for descendants.
  virtual void LoadFromBoard(pugi::xml_node root, bool catalogueMode = false);
  // Reads the controller's sections of the designer file's lines.
  virtual void ReadProjectInfo(const TStringList& lines);
  // A description of the same class with the same values.
  virtual std::unique_ptr<TQnDisplayChip> Clone() const;

  // Connections := a copy of AllConnections (full) or of ConnectionsWithoutDirection.
  void SelectConnections(bool full);
  // Sorts the list (without regard to case) and moves the entries holding "_Direction" to its end.
  static void SortConnections(TStringList& list);
  // The controller is driven through the 16-bit access routines.
  bool Is16Bit() const;

  std::string Name;
  TStringList Connections;                  // "name=value", what boards and designer files hold
  TStringList ConnectionsWithoutDirection;  // the catalogue's pairs without "_DIRECTION" names
  TStringList AllConnections;               // all of the catalogue's pairs
  int32_t MaxDisplayWidth = 0;
  int32_t MaxDisplayHeight = 0;
};

// The name of a catalogue element as the description keeps it: "HX8347-D" is "HX8347_D", and a
// name holding "BIT" is cut there and ends in "bit" (ILI9341_16BIT gives ILI9341_16bit).
std::string NormaliseDisplayControllerName(std::string_view name);

}  // namespace vel::designer
