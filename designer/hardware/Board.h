// TBoard: the display hardware a designer project targets: display and touch controllers, size,
// the device, clock and scheme a new project starts with, calibration, and the code fragments
// of the generated driver. Each board is one XML file in the board-definition folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "designer/hardware/Constants.h"
#include "designer/hardware/ExtMem.h"
#include "platform/StringList.h"

namespace pugi {
class xml_node;
}

namespace vel::designer {

class TQnControllers;
class TQnDisplayChip;
class TQnTPController;

class TBoard {
 public:
  // Reads both controller catalogues of the board-definition folder.
  TBoard();
  ~TBoard();
  TBoard(const TBoard&) = delete;
  TBoard& operator=(const TBoard&) = delete;

  // Copies the name, both controller references (the same objects), size, architecture, default
  // device and clock, calibration, the code lists, the custom-routines flag and the external
  // memory; not IsSystem, DefaultScheme, DBC or KeepLoadedConnections.
  void Assign(const TBoard& source);
  // A whole copy, every field and the controller descriptions themselves (the references point
  // into the copy's own catalogues).
  std::unique_ptr<TBoard> Clone() const;
  // Becomes a whole copy of the source, as Clone makes it.
  void CopyFrom(const TBoard& source);
  // Reads a board file. A file that cannot be read whole (malformed XML, a missing SIZE,
  // DEFAULT_DEVICE or DEFAULT_CLOCK, a number or boolean that does not convert) shows the error
  // dialog, returns false and leaves the board as it was.
  bool LoadFromFile(std::string_view fileName);
  // Writes the board file through a temporary file; false when a controller is missing, the
  // clock is no integer, the name is no XML name or the file cannot be written.
  bool SaveToFile(std::string_view fileName) const;
  // Size := text; Width and Height := the larger and the smaller of the two decimal numbers
  // joined by "x". EConvertError, and nothing changed, for a text without "x" or with a part that
  // is no number.
  void SetSize(std::string_view text);
  // Architecture := the architecture the name stands for; the product title stands for the PIC.
  void SetArchitecture(std::string_view name, std::string_view deviceName);
  // Refreshes the architecture from the product title; true when the controllers use their full
  // connection lists (always, for this system's PIC architecture).
  bool UpdateArchitecture();

  bool IsEveDisplay() const;
  bool IsFT800Or801() const;
  bool IsFT810Or811() const;
  bool IsFT812Or813() const;
  bool IsFT80xTouchModel() const;
  bool IsFT81xTouchModel() const;
  bool IsHX8347D() const;
  bool IsTIVA() const;
  bool IsSSD1963() const;
  bool IsSSD1963_8Bit() const;
  bool IsDefaultTouchController() const;
  bool IsEveTouchController() const;
  bool IsTSC2006() const;
  bool IsSTMPE610() const;
  bool IsFT5XTouchController() const;

  TQnControllers& Controllers() const { return *FControllers; }

  bool IsSystem = false;  // shipped with the program ("SYSTEM"), not made by the user ("USER")
  std::string Name;       // the file name without folder and extension
  TQnDisplayChip* DisplayController = nullptr;  // an entry of Controllers(); not owned
  TQnTPController* TouchController = nullptr;   // an entry of Controllers(); not owned
  std::string Size;                             // "320x240"
  int32_t Width = 0;                            // the larger number of Size
  int32_t Height = 0;                           // the smaller number of Size
  TArchitecture Architecture = TArchitecture::_arUnknown;
  std::string DefaultDevice;
  std::string DefaultClock;  // as read; an oscillator frequency in Hz where it is used
  std::string DefaultScheme;
  bool CalibrationPreset = false;
  TStringList McuInit, SetIndex, WriteCommand, WriteData, AdditionalCode;
  bool CustomTftRoutines = false;  // the three custom routines replace the library's display access
  // Development boards that the generated code treats apart; each off unless its board file says so.
  bool Tft16BitLibrary = false;      // TFT_16BIT_LIBRARY: always the 16-bit TFT library
  bool PeripheralPinSelect = false;  // PERIPHERAL_PIN_SELECT: the pin select library
  bool MakerBoard = false;           // MAKER_BOARD: a board of the maker's own table
  bool RotatedCalibration = false;   // ROTATED_CALIBRATION: calibration marks of the rotated boards
  bool CalibrateMaxFirst = false;    // CALIBRATE_MAXIMUM_FIRST: the first corner calibrates the maximum
  TExtMem ExtMem;
  // The controllers' connection lists came from a board file and are not derived again.
  bool KeepLoadedConnections = false;
  bool DBC = false;  // option of the SSD1963 controllers

 private:
  struct TCopyTag {};
  // A copy with copies of the controller descriptions, the references pointing into them.
  TBoard(const TBoard& source, TCopyTag);
  TBoard& operator=(TBoard&&);
  // Reads the file into this board; EConvertError on any failure.
  void Read(std::string_view fileName);
  void ReadControllers(const pugi::xml_node& root);
  void ReadExtMem(const pugi::xml_node& root);

  std::unique_ptr<TQnControllers> FControllers;
};

}  // namespace vel::designer
