// TCodeGeneratorFT800_Pascal: the generator of the display projects whose board carries an FT8xx
// (EVE) controller. It writes the units main, types, objects, resources, driver and events code;
// the objects, resources and driver units also get an include file of their external
// declarations, which the generator writes beside the unit itself.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "designer/codegen/CodeGenerator.h"
#include "designer/codegen_ft800/GramPlan.h"

namespace vel::designer {

class TProjectVistel;

class TCodeGeneratorFT800_Pascal : public TCodeGeneratorAbstract {
 public:
  using TClock = std::function<std::chrono::system_clock::time_point()>;

  // Takes the active designer project and its board (none without an open designer project); the
  // clock dates the main program.
  explicit TCodeGeneratorFT800_Pascal(TClock clock = [] { return std::chrono::system_clock::now(); });

  // The slots, in the base's order.
  void PlanResources() override;
  TStringList GenerateTypes() override;
  TStringList GenerateObjects() override;
  TStringList GenerateDriver() override;
  TStringList GenerateEventsCode(const TStringList& eventsText) override;
  TStringList GenerateMain() override;
  std::optional<TStringList> GenerateResources() override;

  // Emitters the other parts of the generator call; each appends to the list it is given.
  // The field lines of one screen record over the object types of `types`.
  void AddScreenRecordFields(TStringList& lines, TObjTypesSet types, bool isMainRecord,
                             bool isConstRecord) const;
  // The lines that copy a const (or dynamic) screen's header into the current-screen record.
  void AddScreenHeaderCopy(TStringList& lines, bool isConst) const;
  // A local pointer variable for each object type of `types`, then the object-list pointers.
  void AddObjectPointerVars(TStringList& lines, TObjTypesSet types, bool withScreenSaver) const;
  // One declaration a handler name, "procedure <name>();" or with " external;".
  void AddHandlerDeclarations(TStringList& lines, bool external) const;
  // The main program's header comment on the project and its test configuration.
  void AddHeaderComment(TStringList& lines) const;

  // The driver's routines in their fixed order, each under its condition.
  void AddDriverImplementation(TStringList& unit);

  // Object records, values and InitObjects.
  void AddInitObjectsRoutine(TStringList& lines);

  // Draw routines: one per used type, in the driver's order of draw routines.
  void AddUsedDrawRoutines(TStringList& lines);

  // Touch lookup, the touch stack and event dispatch.
  void AddEventRecordTypes(TStringList& lines, const std::string& coordinateType);
  void AddPressAreaTypes(TStringList& lines, const std::string& coordinateType);
  void AddObjectListEntries(TStringList& lines, const TQnScreen& screen, TObjTypes type);
  void AddIsInsideObject(TStringList& lines);
  void AddDisableEveAnimation(TStringList& lines);
  void AddEnableEveAnimation(TStringList& lines);
  void AddGetActiveObjectByXY(TStringList& lines);
  void AddGetActiveObjectByTag(TStringList& lines);
  void AddProcessEvent(TStringList& lines);
  void AddProcessCEvent(TStringList& lines);
  void AddOnEvent(TStringList& lines);
  void AddProcessIntrinsicClickEffects(TStringList& lines);
  void AddProcessTPPress(TStringList& lines);
  void AddProcessTPUp(TStringList& lines);
  void AddProcessTPDown(TStringList& lines);
  void AddProcessTPTagChange(TStringList& lines);
  void AddProcessVistelStack(TStringList& lines);

  // Screen resources, screen and object drawing, sketches and start-up.
  void AddGetEveSketchBmpCfg(TStringList& lines, const std::string& sketch, const std::string& configuration);
  void AddDrawEveSketch(TStringList& lines, bool isStatic);
  void AddSetCurrentQnScreenByIndex(TStringList& lines) const;
  void AddSetIdenticalImageSources(TStringList& lines) const;
  void AddSetIdenticalFontSources(TStringList& lines) const;
  void AddClearDynObjSource(TStringList& lines) const;
  void AddLoadCurrentScreenResToGRAM(TStringList& lines) const;
  void AddDrawObject(TStringList& lines) const;
  // DrawScreenO, then DrawScreen.
  void AddDrawScreenO(TStringList& lines);
  void AddDrawScreen(TStringList& lines);
  // Board settings that are missing or no Boolean go to the report.
  void AddInitVistelStack(TStringList& lines);
  // The first screen marked as start screen, else the first screen; nullptr without screens.
  const TQnScreen* StartScreen() const;
  // A warning for each polygon and audio object, which the driver leaves out.
  void ReportUndrawnObjects();
  // Bitmap and sketch calls; each line ends in ");".
  void AddCanvasBmpParamsToCfg(TStringList& lines, const std::string& source, const std::string& width,
                               const std::string& height, const std::string& format,
                               const std::string& configuration) const;
  void AddGetEveSketchBmpCfgCall(TStringList& lines, const std::string& sketch, const std::string& x,
                                 const std::string& y, const std::string& configuration) const;
  void AddCanvasBitmap(TStringList& lines, const std::string& handle, const std::string& configuration,
                       const std::string& blendColor, const std::string& opacity) const;
  void AddScreenSketchCP(TStringList& lines, const std::string& x, const std::string& y,
                         const std::string& width, const std::string& height) const;
  void AddScreenBitmap(TStringList& lines, const std::string& left, const std::string& top) const;

  // Appended to every library-call line the call emitters write.
  const std::string& StatementTerminator() const { return FStatementTerminator; }
  void SetStatementTerminator(std::string terminator) { FStatementTerminator = std::move(terminator); }
  // No screen places a font of its own in graphics RAM; set by PlanResources.
  bool OnlySystemFonts() const { return FOnlySystemFonts; }
  // The screens' pictures and fonts in graphics RAM; filled by PlanResources.
  const TFT800GRamInfoList& GRamPlan() const { return FGRamPlan; }
  // The prefix through which the driver's code reaches the current screen; set by GenerateDriver.
  const std::string& CurrentScreenPrefix() const { return FCurrentScreenPrefix; }
  // "uintcolor_ft" on FT812/FT813, else "word".
  std::string ColorTypeName() const;

  const TProjectVistel* Project() const { return FProject; }
  const TBoard* Board() const { return FBoard; }
  bool TouchPanelEnabled() const;

 private:
  // The contents other parts of the generator place into the frames. Each section of the driver
  // is written to the unit when `external` is false and to its include file when it is true.
  void AddModuleConnections(TStringList& unit);
  void AddTextAlignmentConstants(TStringList& lines, bool external);
  void AddSoundActionConstants(TStringList& lines, bool external);
  void AddResourceLoadingConstants(TStringList& lines, bool external);
  void AddDisplayEffectConstants(TStringList& lines, bool external);
  void AddDefaultConfiguration(TStringList& lines, bool external);
  void AddScreenDeclarations(TStringList& lines, bool external);
  void AddTypeDeclarations(TStringList& unit);
  void AddObjectDeclarations(TStringList& lines, bool external);

  // Plans the screen's pictures and fonts in graphics RAM; true when it places no font of its own.
  bool PlanScreen(const TQnScreen* screen, TObjTypesSet resourceTypes);

  // Writes `lines` beside the unit's file, its extension replaced by ".inc"; false with a report
  // error naming the file.
  bool WriteIncludeFile(const std::string& unitFile, const TStringList& lines);

  const TProjectVistel* FProject = nullptr;  // not owned
  const TBoard* FBoard = nullptr;            // not owned
  TClock FClock;
  std::string FStatementTerminator = ";";
  bool FOnlySystemFonts = false;
  TFT800GRamInfoList FGRamPlan;
};

// Makes TCodeGeneratorFT800_Pascal the generator of the FT8xx projects; a factory installed before
// stays.
void InstallFt800CodeGenerator();

}  // namespace vel::designer
