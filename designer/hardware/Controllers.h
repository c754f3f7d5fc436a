// TQnControllers: the display and touch controllers a board may use, read from the two catalogue
// files of the board-definition folder; each board owns its own copies of the descriptions.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/StringList.h"

namespace vel::designer {

class TQnDisplayChip;
class TQnTPController;

// The board-definition folder: the program's folder followed by "Board Defs/". Set before the
// first board is created.
const std::string& BoardDefinitionFolder();
void SetBoardDefinitionFolder(std::string folder);

inline constexpr std::string_view DisplayCatalogueFile = "Display_Controllers.xml";
inline constexpr std::string_view TouchCatalogueFile = "TP_Controllers.xml";

class TDisplayControllerFactory {
 public:
  // FT8xx for a name holding "FT8" (upper-cased), TIVA for "TIVA", else the base description.
  static std::unique_ptr<TQnDisplayChip> CreateController(std::string_view name);
};

class TTPControllerFactory {
 public:
  // FT8xx for "FT80x" (resistive) and "FT81x", TSC2006, STMPE610, FT5X for a name holding "FT5"
  // (case-sensitive), else the resistive ADC panel.
  static std::unique_ptr<TQnTPController> CreateController(std::string_view name);
};

class TQnControllers {
 public:
  // Reads both catalogues of the board-definition folder.
  TQnControllers();
  // A copy with copies of every description, in the same order.
  std::unique_ptr<TQnControllers> Clone() const;

  // A list of the catalogue's descriptions under their names, in file order; the list owns them.
  // A missing or malformed file gives one error naming it and an empty list.
  static std::unique_ptr<TStringList> LoadCatalogue(const std::string& fileName, bool touch);

  // "HX8347-D" is taken as "HX8347_D"; nullptr when the catalogue lacks the name.
  TQnDisplayChip* FindDisplayController(std::string_view name) const;
  TQnTPController* FindTouchController(std::string_view name) const;
  TQnDisplayChip* DisplayController(int index) const;
  TQnTPController* TouchController(int index) const;

  const TStringList& DisplayList() const { return *FDisplayList; }
  const TStringList& TouchList() const { return *FTouchList; }
  const TStringList& EveTouchList() const { return FEveTouchList; }      // "FT80x" and "FT81x"
  const TStringList& OtherTouchList() const { return FOtherTouchList; }  // the rest

 private:
  TQnControllers(std::unique_ptr<TStringList> displays, std::unique_ptr<TStringList> touches);
  void SplitTouchList();

  std::unique_ptr<TStringList> FDisplayList;  // owns its descriptions
  std::unique_ptr<TStringList> FTouchList;    // owns its descriptions
  TStringList FEveTouchList;                  // refers to entries of the touch list
  TStringList FOtherTouchList;
};

}  // namespace vel::designer
