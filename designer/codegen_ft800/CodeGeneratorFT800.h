// TCodeGeneratorFT800_Pascal: the generator of the display projects whose board carries an FT8xx
// (EVE) controller. It writes the units main, types, objects, resources, driver and events code;
// the objects, resources and driver units also get an include file of their external
// declarations, which the generator writes beside the unit itself.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "designer/codegen/CodeGenerator.h"
#include "designer/codegen_ft800/GramPlan.h"

namespace vel::designer {

class TDiagramControl;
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
  // The values of the screen's record: assignments in InitObjects, or in constant form the values
  // of a const screen's typed constant.
  void AddScreenInitBlock(TStringList& lines, const TQnScreen& screen, bool constantForm) const;
  // The values of the object's record on the named screen, drawn in that order: assignments (a
  // dynamic object's caption variables first), or in constant form a static object's values.
  void AddObjectInitBlock(TStringList& lines, const std::string& screenName, TDiagramControl& object,
                          int32_t order, bool constantForm) const;

  // Draw routines: one per used type, in the driver's order of draw routines.
  void AddUsedDrawRoutines(TStringList& lines);

  // Canvas state. The call emitters write one library call ended by the statement terminator;
  // the object emitters write from the fields of the record `a` points to.
  void AddCanvasBrushSingleColor(TStringList& lines, std::string_view style, std::string_view color,
                                 std::string_view opacity);
  void AddCanvasBrushDualColor(TStringList& lines, std::string_view style, std::string_view color,
                               std::string_view color2, std::string_view opacity);
  void AddCanvasBrush(TStringList& lines, std::string_view style, std::string_view gradient,
                      std::string_view color, std::string_view color2, std::string_view pressColor,
                      std::string_view opacity);
  void AddCanvasBrushGradient(TStringList& lines, std::string_view style, std::string_view gradient,
                              std::string_view color, std::string_view color2, std::string_view opacity);
  void AddCanvasTag(TStringList& lines, std::string_view tag);
  void AddCanvasDrawingOptions(TStringList& lines, std::string_view options);
  void AddCanvasPen(TStringList& lines, std::string_view width, std::string_view color,
                    std::string_view opacity);
  void AddCanvasTime(TStringList& lines, std::string_view hours, std::string_view minutes,
                     std::string_view seconds, std::string_view milliseconds);
  void AddCanvasMajorMinor(TStringList& lines, std::string_view major, std::string_view minor);
  void AddCanvasRange(TStringList& lines, std::string_view range);
  void AddCanvasValue(TStringList& lines, std::string_view value);
  void AddCanvasSize(TStringList& lines, std::string_view size);
  // FontExt with a binary resource file.
  void AddCanvasFont(TStringList& lines, std::string_view handle, std::string_view fontName,
                     std::string_view source, std::string_view color, std::string_view opacity);
  void AddCanvasFontSystem(TStringList& lines, std::string_view handle, std::string_view color,
                           std::string_view opacity);
  void AddCanvasBitmapFullSize(TStringList& lines, std::string_view suffix, std::string_view handle,
                               std::string_view pictureName, std::string_view source,
                               std::string_view blendColor, std::string_view opacity);
  // The brushes with the pressed look while the object is the touched one.
  void AddObjectBrush(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectGradientBrush(TStringList& lines, std::string_view a, TObjTypes type);
  void AddEveGradientBrush(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectBrushByFields(TStringList& lines, std::string_view a, std::string_view pressedField,
                              std::string_view normalField, TObjTypes type);
  void AddObjectDualColorBrush(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectDualColorBrushByFields(TStringList& lines, std::string_view a, std::string_view pressedField,
                                       std::string_view normalField, std::string_view secondField,
                                       TObjTypes type);
  void AddObjectTag(TStringList& lines, std::string_view a, TObjTypes type);
  // The co-processor option word in the local drawOptions, then passed on.
  void AddObjectDrawingOptions(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectPen(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectTime(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectMajorMinor(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectRange(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectValue(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectSize(TStringList& lines, std::string_view a, TObjTypes type);
  // A built-in font for handles from 16, else the object's font in graphics RAM.
  void AddObjectFont(TStringList& lines, std::string_view a, TObjTypes type);

  // Drawing calls. The calls with a caption text take the const suffix first.
  void AddScreenBox(TStringList& lines, std::string_view left, std::string_view top, std::string_view right,
                    std::string_view bottom);
  void AddScreenRectangleRound(TStringList& lines, std::string_view left, std::string_view top,
                               std::string_view right, std::string_view bottom, std::string_view radius);
  void AddScreenBoxRound(TStringList& lines, std::string_view left, std::string_view top,
                         std::string_view right, std::string_view bottom, std::string_view radius);
  void AddScreenButtonCP(TStringList& lines, std::string_view suffix, std::string_view left,
                         std::string_view top, std::string_view width, std::string_view height,
                         std::string_view text);
  void AddScreenTextCP(TStringList& lines, std::string_view suffix, std::string_view left,
                       std::string_view top, std::string_view text);
  void AddScreenNumberCP(TStringList& lines, std::string_view left, std::string_view top,
                         std::string_view value);
  void AddScreenGradientCP(TStringList& lines, std::string_view left, std::string_view top,
                           std::string_view width, std::string_view height);
  void AddScreenKeysCP(TStringList& lines, std::string_view suffix, std::string_view left,
                       std::string_view top, std::string_view width, std::string_view height,
                       std::string_view text);
  void AddScreenProgressBarCP(TStringList& lines, std::string_view left, std::string_view top,
                              std::string_view width, std::string_view height);
  void AddScreenScrollBarCP(TStringList& lines, std::string_view left, std::string_view top,
                            std::string_view width, std::string_view height);
  void AddScreenSliderCP(TStringList& lines, std::string_view left, std::string_view top,
                         std::string_view width, std::string_view height);
  void AddScreenToggleCP(TStringList& lines, std::string_view left, std::string_view top,
                         std::string_view width, std::string_view state, std::string_view offText,
                         std::string_view onText);
  void AddScreenLine(TStringList& lines, std::string_view x1, std::string_view y1, std::string_view x2,
                     std::string_view y2);
  void AddScreenTextPos(TStringList& lines, std::string_view suffix, std::string_view left,
                        std::string_view top, std::string_view text);
  // Centre and radius on three lines.
  void AddScreenClockCP(TStringList& lines, std::string_view x, std::string_view y, std::string_view radius);
  void AddScreenDialCP(TStringList& lines, std::string_view x, std::string_view y, std::string_view radius);
  void AddScreenGaugeCP(TStringList& lines, std::string_view x, std::string_view y, std::string_view radius);
  void AddScreenCircle(TStringList& lines, std::string_view x, std::string_view y, std::string_view radius);
  void AddObjectBoxShape(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectButtonCP(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectTextCP(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectNumberCP(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectGradientCP(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectKeysCP(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectClockCP(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectDialCP(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectGaugeCP(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectProgressBarCP(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectScrollBarCP(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectSliderCP(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectToggleCP(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectCircle(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectLine(TStringList& lines, std::string_view a, TObjTypes type);
  void AddObjectTextPos(TStringList& lines, std::string_view a, TObjTypes type);
  // A shape button's caption, placed by its alignment from the measured text.
  void AddObjectCaption(TStringList& lines, std::string_view a, TObjTypes type);

  // Bitmap, sketch and spinner calls; each line ends in ");" whatever the terminator holds.
  void AddCanvasBmpParamsToCfg(TStringList& lines, std::string_view source, std::string_view width,
                               std::string_view height, std::string_view format,
                               std::string_view configuration);
  void AddCanvasBmpGetInfo(TStringList& lines, std::string_view suffix, std::string_view name,
                           std::string_view format, std::string_view width, std::string_view height);
  void AddGetEveSketchBmpCfgCall(TStringList& lines, std::string_view sketch, std::string_view x,
                                 std::string_view y, std::string_view configuration);
  void AddCanvasBitmap(TStringList& lines, std::string_view handle, std::string_view configuration,
                       std::string_view blendColor, std::string_view opacity);
  void AddScreenSketchCP(TStringList& lines, std::string_view x, std::string_view y, std::string_view width,
                         std::string_view height);
  void AddCanvasSpinner(TStringList& lines, std::string_view style, std::string_view scale);
  void AddScreenSpinnerCP(TStringList& lines, std::string_view left, std::string_view top);
  void AddScreenBitmap(TStringList& lines, std::string_view left, std::string_view top);

  // The draw routines: a head emitter writes the routine of the dynamic type, or with `isStatic`
  // of its const variant, around its body emitter.
  void AddDrawButton(TStringList& lines, bool isStatic);
  void AddDrawButtonRound(TStringList& lines, bool isStatic);
  void AddDrawCircleButton(TStringList& lines, bool isStatic);
  void AddDrawBox(TStringList& lines, bool isStatic);
  void AddDrawBoxRound(TStringList& lines, bool isStatic);
  void AddDrawCircle(TStringList& lines, bool isStatic);
  void AddDrawLabel(TStringList& lines, bool isStatic);
  void AddDrawLine(TStringList& lines, bool isStatic);
  void AddDrawEveClock(TStringList& lines, bool isStatic);
  void AddDrawEveGauge(TStringList& lines, bool isStatic);
  void AddDrawEveDial(TStringList& lines, bool isStatic);
  void AddDrawEveKeys(TStringList& lines, bool isStatic);
  void AddDrawEveProgressBar(TStringList& lines, bool isStatic);
  void AddDrawEveScrollBar(TStringList& lines, bool isStatic);
  void AddDrawEveToggle(TStringList& lines, bool isStatic);
  void AddDrawEveSlider(TStringList& lines, bool isStatic);
  void AddDrawEveButton(TStringList& lines, bool isStatic);
  void AddDrawEveGradient(TStringList& lines, bool isStatic);
  void AddDrawEveText(TStringList& lines, bool isStatic);
  void AddDrawEveNumber(TStringList& lines, bool isStatic);
  void AddDrawCheckBox(TStringList& lines);
  void AddDrawRadioButton(TStringList& lines);
  void AddDrawProgressBar(TStringList& lines);
  void AddDrawImage(TStringList& lines, bool isStatic);
  void AddDrawEveScreenSaver(TStringList& lines, bool isStatic);
  void AddDrawEveSpinner(TStringList& lines, bool isStatic);
  void AddDrawEveToggleIfUsed(TStringList& lines);
  void AddDrawEveSliderIfUsed(TStringList& lines);
  void AddDrawEveSpinnerIfUsed(TStringList& lines);
  // The bodies write at the level they find and leave it so.
  void AddButtonBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddBoxBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddCircleBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddLabelBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddLineBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddEveClockBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddEveGaugeBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddEveDialBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddEveKeysBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddEveProgressBarBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddEveScrollBarBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddEveToggleBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddEveSliderBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddEveButtonBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddEveGradientBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddEveTextBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddEveNumberBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddCheckBoxBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddRadioButtonBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddProgressBarBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddImageBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddEveScreenSaverBody(TStringList& lines, std::string_view a, TObjTypes type);
  void AddEveSpinnerBody(TStringList& lines, std::string_view a, TObjTypes type);
  // The head of an animation routine: true while the object is the current screen's animation.
  void AddAnimationGuard(TStringList& lines, std::string_view a);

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
  // The font tables of the resources unit; `declarations` gets the first line of each.
  void AddFontTables(TStringList& lines, TStringList& declarations);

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
