// TQnTPController: how a board's touch panel is read and calibrated. The base class is the plain
// resistive panel read through two ADC channels (the catalogue entry "Default").
#pragma once

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "platform/StringList.h"

namespace vel::designer {

class TQnTPController : public TObject {
 public:
  // The controller's element of the catalogue.
  virtual void LoadDefinition(pugi::xml_node element);
  // Appends the controller's elements to the root of a board file being written.
  virtual void SaveToBoard(pugi::xml_node root) const;
  // Appends the controller's lines to the information block being built.
  virtual void WriteProjectInfo(TStringList& lines) const;
  // Reads the controller's elements: of a board file's root, or of its catalogue element in
  // catalogue mode.
  virtual void LoadFromBoard(pugi::xml_node element, bool catalogueMode = false);
  // Reads the controller's sections of the designer file's lines.
  virtual void ReadProjectInfo(const TStringList& lines);
  // A description of the same class with the same values.
  virtual std::unique_ptr<TQnTPController> Clone() const;

  // Connections := a copy of AllConnections (full) or of ConnectionsWithoutDirection.
  void SelectConnections(bool full);

  std::string Name;
  TStringList Connections;                         // "name=value"
  TStringList ConnectionsWithoutDirection;         // the catalogue's pairs without "_DIRECTION" names
  TStringList AllConnections;                      // all of the catalogue's pairs
  int32_t XMin = 0, XMax = 0, YMin = 0, YMax = 0;  // calibration limits in ADC units
  int32_t ReadXChannel = 0, ReadYChannel = 0;
  int32_t AdcThreshold = 0;  // ADC level above which the panel counts as pressed
  TStringList AdcInitCode;   // the ADC initialisation routine
};

// 0 gives "0", 1 "90", 2 "180", 3 "270", anything else "0".
std::string RotationToDegrees(int32_t index);
// "0", "90", "180", "270" give 0 to 3, and so do the indexes "1" to "3"; anything else 0.
int32_t RotationFromText(std::string_view text);

}  // namespace vel::designer
