// TFT800GRamInfoList: where each screen's static pictures and fonts lie in the FT8xx graphics RAM
// and which bitmap handle each custom font of a screen takes. Every screen is planned on its own
// from address 0: pictures first, fonts after the last picture, each block 4-aligned.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "designer/codegen/Fonts.h"
#include "designer/codegen/GenerationReport.h"
#include "designer/codegen/ObjTypes.h"

namespace vel::designer {

class TDiagramControl;
class TQnDiagram;
class TQnScreen;

// One block: a static picture's, or a text object's font (TFontFT800GRamInfoItem).
struct TFT800GRamInfoItem {
  virtual ~TFT800GRamInfoItem() = default;
  TDiagramControl* Obj = nullptr;      // not owned
  uint32_t Address = 0;                // 0 for a block without one (a dynamic object's font)
  uint32_t Size = 0;                   // bytes
  const TQnDiagram* Screen = nullptr;  // the diagram showing Obj
};

struct TFontFT800GRamInfoItem final : TFT800GRamInfoItem {
  uint32_t FontHandle = 0;  // 1 to 14 by the font's place on its screen; 0 past the fourteenth
};

// What the sizes depend on besides the design.
struct TGRamTarget {
  std::string Controller = "FT800";  // named by the report
  bool Ft812 = false;                // FT812 and FT813 keep 24- and 32-bit pixels in 3 bytes
  uint32_t Capacity = 256 * 1024;    // the controller's graphics RAM: 256 KiB FT80x, 1 MiB FT81x
};

// The target of the board's display controller (FT801 counts as FT800, and so on).
TGRamTarget GRamTargetOf(const std::string& controllerName);

class TFT800GRamInfoList {
 public:
  // Keeps the font list, the project folder (with its trailing "/", where ".\" picture paths lie)
  // and the report, all owned by the generator; the fonts may be collected after the plan is made.
  TFT800GRamInfoList(const std::vector<TFontEntry>& fonts, TGRamTarget target,
                     const std::string& projectFolder, TGenerationReport& report);

  // Plans one screen for the resource kinds, in place of its earlier blocks; its diagram's
  // StaticResourceSize takes the end of the highest block. A screen whose blocks pass the graphics
  // RAM is a report error naming it.
  void PlanScreen(const TQnScreen* screen, TObjTypesSet types);
  void AddImage(TDiagramControl& object, const TQnDiagram& screen);
  void AddFont(TDiagramControl& object, const TQnDiagram& screen);

  // No custom font on the screen planned last.
  bool HasNoFonts() const { return FPlacedFonts.empty(); }
  // The first block of the object; nullptr when none.
  const TFT800GRamInfoItem* FindByObject(const TDiagramControl* object) const;
  const TFontFT800GRamInfoItem* FindFontByObject(const TDiagramControl* object) const;
  // The first block of the screen showing the picture file (compared without regard to case).
  const TFT800GRamInfoItem* FindPictureBlock(const std::string& path, const TQnDiagram* screen) const;
  // The first font block of the screen whose font has the identifier (without regard to case).
  const TFontFT800GRamInfoItem* FindFontBlock(const std::string& identifier, const TQnDiagram* screen) const;
  // The identifier of the font list's entry of the object's font; empty when none.
  std::string GetFontIdentifier(TDiagramControl& object) const;
  // The bytes the object's converted font takes in graphics RAM (the largest entry of its
  // identifier); 0 without a caption font or a converted one.
  uint32_t GetFontBlockSize(TDiagramControl& object) const;
  // The bytes the picture of a static image takes in graphics RAM, as the driver loads it.
  uint32_t GetPictureBlockSize(TDiagramControl& object) const;
  static uint32_t AlignUp(uint32_t address, uint32_t step) { return (address + step - 1) / step * step; }

  const std::vector<std::unique_ptr<TFT800GRamInfoItem>>& Blocks() const { return FBlocks; }
  uint32_t HighestEnd() const { return FHighestEnd; }

 private:
  void PlaceFonts(const TQnDiagram& diagram, TObjTypesSet types, bool staticKinds);

  std::vector<std::unique_ptr<TFT800GRamInfoItem>> FBlocks;
  std::vector<std::string> FPlacedPictures;  // of the screen planned last
  const std::vector<TFontEntry>& FFonts;
  std::vector<std::string> FPlacedFonts;  // identifiers in order of first meeting
  uint32_t FHighestEnd = 0;
  uint32_t FFontPointer = 0;
  uint32_t FPicturePointer = 0;
  TGRamTarget FTarget;
  const std::string& FProjectFolder;
  TGenerationReport& FReport;
};

// The controller's built-in font handle (16 to 31) of an object's caption font; 16 for an object
// without one and for fonts the controller lacks.
int32_t GetRomFontHandle(TDiagramControl& object);

}  // namespace vel::designer
