// TCodeGeneratorAbstract: the base of the code generators that the editor model drives. A
// generator reads the design's screens and returns each generated unit as a new list of lines.
// The base holds what all generators share: indentation, the screens and their identifiers, the
// object kinds used on them, the shared declaration blocks and the generation report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "designer/codegen/DesignResources.h"
#include "designer/codegen/Fonts.h"
#include "designer/codegen/GenerationReport.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/resources/ImageUtils.h"
#include "platform/StringList.h"

namespace vel::designer {

class TQnScreen;
class TatDiagram;
class TBoard;

// The output languages of the generators; this environment sets _lngPascal.
enum class TLanguage : uint8_t { _lngUnknown, _lngC, _lngPascal, _lngBasic };

class TCodeGeneratorAbstract {
 public:
  TCodeGeneratorAbstract() = default;
  TCodeGeneratorAbstract(const TCodeGeneratorAbstract&) = delete;
  TCodeGeneratorAbstract& operator=(const TCodeGeneratorAbstract&) = delete;
  virtual ~TCodeGeneratorAbstract();

  // The operations descendants override, in the order of the generators' contract.
  // Keeps the project's folder and its bare name (only the last extension removed), the prefix
  // of every generated name.
  virtual void SetProjectFile(const std::string& projectFile);
  // The FT8xx generator plans its graphics RAM here.
  virtual void PlanResources() {}
  // The FT8xx generator's object initialisation code.
  virtual void InitObjects(TStringList& /*lines*/) {}
  virtual TStringList GenerateTypes() = 0;
  // Kept empty by every generator.
  virtual void Reserved() {}
  // The events text with, before its line "end.", for each name an empty line,
  // "procedure <name>();", "  begin" and "  end;".
  virtual TStringList GenerateHandlerStubs(const TStringList& eventsText,
                                           const std::vector<std::string>& names);
  virtual TStringList GenerateObjects() = 0;
  virtual TStringList GenerateDriver() = 0;
  // The events unit keeping the user's code of the given text.
  virtual TStringList GenerateEventsCode(const TStringList& eventsText) = 0;
  virtual TStringList GenerateMain() = 0;
  // With a binary resource file, the resource writer's unit (header) of the fonts and pictures
  // collected before; none otherwise, or when the writer fails (a report error).
  virtual std::optional<TStringList> GenerateResources();
  virtual std::optional<TStringList> GenerateResourcesHeader();
  // Runs the resource writer on the fonts and pictures; false with a report error.
  virtual bool WriteResources(TStringList& sourceLines, TStringList& headerLines, std::string& stream);
  // Collects the fonts and pictures and returns the bytes of the binary resource file; none when
  // they cannot be made.
  virtual std::optional<std::string> GenerateBinaryResources();
  // One entry a font of the screens and the resource collection, ranges merged, converted, system
  // fonts left out, sorted; a failed conversion and a missing family go to the report.
  virtual void CollectFonts(std::vector<TFontEntry>& fonts);

  // Borrowed: the display model owns the screens. Caches the counts of const and dynamic screens.
  virtual void SetScreens(std::vector<TQnScreen*> screens);
  virtual void SetEventHandlerNames(std::vector<std::string> names) { FHandlerNames = std::move(names); }
  // Fills the sets of object kinds the screens use and the object flags; checks the design's
  // names into the report.
  virtual void FillUsedObjectTypes();
  // The compiler libraries the generated code needs: sorted, without duplicates, compared
  // without regard to case.
  virtual TStringList GetRequiredLibraries();

  // Indentation: two blanks a level; a level of 0 or less indents nothing.
  void SetIndent(int32_t level);
  void IncIndent() { SetIndent(FIndentLevel + 1); }
  void DecIndent() { SetIndent(FIndentLevel - 1); }
  int32_t IndentLevel() const { return FIndentLevel; }
  const std::string& IndentText() const { return FIndentText; }
  // Appends the indentation and the text; nothing without a list.
  void AddLine(TStringList* lines, std::string_view text) const;

  // Screens.
  int32_t CountScreensOfKind(bool dynamic) const;
  // As SetScreens counted them.
  int32_t CountDynamicScreens() const { return FDynamicScreenCount; }
  int32_t CountConstScreens() const { return FConstScreenCount; }
  bool HasScreensOfKind(bool dynamic) const { return CountScreensOfKind(dynamic) > 0; }
  bool HasDynamicScreens() const { return FHasDynamicScreens; }
  bool HasConstScreens() const { return FHasConstScreens; }
  // The screen's number among the screens of its kind before it, with 0x8000 for a const screen.
  int32_t GetScreenID(const TQnScreen* screen) const;
  // The negated orientation of the first start screen; false without one.
  bool GetStartScreenOrientationFlag() const;
  // The board's display controller name, FT801/FT811/FT813 folded to FT800/FT810/FT812.
  void NormalizeFT8xxName();

  // Objects.
  int32_t CountObjectsOfType(const TQnScreen* screen, TObjTypes type) const;
  // The objects the generated program declares and draws on the screen (its ObjectsCount and
  // the range of its Order numbers); 0 for no screen.
  int32_t CountScreenObjects(const TQnScreen* screen) const;
  // Appends FObjectRefPrefix + name + "," for each object of the kind on the screen.
  void AddObjectsOfTypeNames(const TQnScreen* screen, TStringList& target, TObjTypes type) const;
  TObjTypesSet UsedObjTypes() const { return FUsedObjTypes; }
  TObjTypesSet UsedConstObjTypes() const { return FUsedConstObjTypes; }
  TObjTypesSet UsedDynamicObjTypes() const { return FUsedDynamicObjTypes; }
  bool HasStaticObjects() const { return FHasStaticObjects; }
  bool HasDynamicObjects() const { return FHasDynamicObjects; }

  // Shared declaration blocks (CodeGeneratorBlocks.cpp); appended without indentation.
  void AddObjTypeConstants(TStringList& lines, TLanguage language, bool external) const;
  void AddEventTypeConstants(TStringList& lines, TLanguage language, bool external) const;
  void AddStackFlagConstants(TStringList& lines, TLanguage language, bool external) const;
  void AddDrawHandlerTable(TStringList& lines, TLanguage language, bool external) const;
  void AddAnimationTable(TStringList& lines, TLanguage language, bool external) const;
  // The board's external-memory and MCU code; "%FILE_NAME" becomes the binary resource file. The
  // declarations stand between empty lines, or with an empty line after them alone.
  void AddExternMemoryDeclarations(TStringList* lines, bool leadingBlank = true) const;
  void AddExternMemoryInit(TStringList* lines) const;
  void AddExternMemoryRead(TStringList* lines) const;
  void AddBoardMcuInit(TStringList* lines) const;

  // Small texts (CodeGeneratorTexts.cpp).
  std::string GetCodeQualifier(TLanguage language) const;
  std::string GetCoordinateTypeName(TLanguage language) const;
  std::string GetConstPrefix(bool asked) const;
  std::string GetDefaultFontName(const std::string& identifier) const;
  bool UsesTft16BitLibrary() const;
  bool IsTft16BitOnDsPicOrPic32() const;
  bool IsArmOrPic32Target() const;
  bool IsStm32Board() const;
  bool GetBoardCustomTftRoutinesFlag() const;
  // The board is one of the maker's development boards (its board file says so).
  bool IsBoardInMakerTable() const;

  // Fonts and pictures of the generation (CodeGeneratorResources.cpp).
  // Registers the pictures of the screens' picture widgets when a picture kind is used, and with
  // EXT_RSRC those of the resource collection; nothing without a list.
  void CollectImages(TMyImageList* images) const;
  // Appends the arrays of Images() and keeps their declaration lines in ImageArrayNames().
  TPictureKinds AddImageArrays(TStringList& lines, const TPictureTarget& target);
  // The identifier of the font entry with the font's name, size and style; empty when none.
  std::string FindFontName(const TFontSpec& font) const;
  std::vector<TFontEntry>& Fonts() { return FFonts; }
  TMyImageList& Images() { return FImages; }
  const TMyImageList& Images() const { return FImages; }
  const std::vector<std::string>& ImageArrayNames() const { return FImageArrayNames; }
  // Fontmera beside the program unless a test gives another converter.
  void SetFontConverter(TFontConvertFunction convert) { FFontConvert = std::move(convert); }

  // A refused board setting shows its error dialog too; not while every project is built.
  void SetShowSettingDialogs(bool show) { FShowSettingDialogs = show; }
  bool ShowSettingDialogs() const { return FShowSettingDialogs; }

  // What this generation found wrong; emitters add to it.
  TGenerationReport& Report() { return FReport; }
  const TGenerationReport& Report() const { return FReport; }

  // The binary resource file's name without folder, as the generated code opens it.
  const std::string& ResourceFileName() const { return FBinaryResourceFile; }
  void SetResourceFileName(std::string name) { FBinaryResourceFile = std::move(name); }
  // The resource collection's diagram (borrowed; nullptr without one).
  TatDiagram* ResourceCollection() const { return FResourceDiagram; }
  void SetResourceCollection(TatDiagram* diagram) { FResourceDiagram = diagram; }

  const std::string& ProjectFile() const { return FProjectFile; }
  const std::string& ProjectFolder() const { return FProjectFolder; }
  const std::string& ProjectName() const { return FProjectName; }
  const std::vector<TQnScreen*>& Screens() const { return FScreens; }
  const std::vector<std::string>& EventHandlerNames() const { return FHandlerNames; }
  const std::string& FT8xxName() const { return FFT8xxName; }

 protected:
  // The active designer project's board; nullptr while none is open.
  static const TBoard* ActiveBoard();

  std::string FObjectRefPrefix;  // before an object's name where its address is emitted
  std::string FCommentPrefix;    // opens the comment lines that frame a declaration block
  std::string FCallOpen, FCallClose;
  std::string FCurrentScreenPrefix;
  bool FEmitNames = true;

 private:
  std::string FIndentText;
  int32_t FIndentLevel = 0;
  std::vector<TQnScreen*> FScreens;  // not owned
  TObjTypesSet FUsedObjTypes, FUsedConstObjTypes, FUsedDynamicObjTypes;
  bool FHasStaticObjects = false;
  bool FHasDynamicObjects = false;
  std::string FProjectFile;
  std::string FProjectFolder;  // with its trailing "/"
  std::string FProjectName;    // without folder and extension
  std::vector<std::string> FHandlerNames;
  TatDiagram* FResourceDiagram = nullptr;  // not owned
  std::string FFT8xxName;
  bool FHasConstScreens = false;
  bool FHasDynamicScreens = false;
  int32_t FDynamicScreenCount = 0;
  int32_t FConstScreenCount = 0;
  std::string FBinaryResourceFile;
  TGenerationReport FReport;
  bool FShowSettingDialogs = false;
  std::vector<TFontEntry> FFonts;
  TMyImageList FImages;
  std::vector<std::string> FImageArrayNames;
  TFontConvertFunction FFontConvert;
};

// The generator's state while it writes one initialisation block of the FT8xx generator.
class TInitElementBasicInfo {
 public:
  TInitElementBasicInfo() { Clear(); }
  void Clear();

  TStringList* Lines = nullptr;  // not owned: where the block's lines go
  std::string Prefix;            // the record or variable name put before each field name
  int32_t FieldWidth = -1;       // the field column's width; -1 while no block is open
  uint8_t Mode = 0;              // 0: assignment statements; otherwise initialiser lines
  std::string Indent;
};

}  // namespace vel::designer
