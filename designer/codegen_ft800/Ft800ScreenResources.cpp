// The driver's routines that bring a screen's pictures and fonts into graphics RAM, give objects
// sharing a picture or font the same address, and make a screen the current one.
#include "designer/codegen_ft800/Ft800ScreenResources.h"

#include <string>
#include <vector>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen/SourceTexts.h"
#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/project/ProjectVistel.h"
#include "designer/screens/QnDiagram.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

using enum TObjTypes;

constexpr TObjTypesSet PictureTypes{_otImage, _otStaticImage, _otEveScreenSaver};
// The types whose objects need their resource whether or not the screens place fonts.
constexpr TObjTypesSet AlwaysLoadedTypes{_otImage, _otStaticImage, _otEveScreenSaver, _otEveSketch};

bool UsesBinaryResourceFile(const TCodeGeneratorFT800_Pascal& generator) {
  return generator.Project() != nullptr && generator.Project()->UsesBinaryResources();
}

// The name parameter of the source-propagation routines: as the record field it is compared with.
std::string ResourceNameParameter(const TCodeGeneratorFT800_Pascal& generator, const std::string& name,
                                  const char* beforeSemicolon) {
  if (UsesBinaryResourceFile(generator)) return name + ": TPointer" + beforeSemicolon;
  return name + ": ^" + StringReplaceAll(generator.GetCodeQualifier(TLanguage::_lngPascal), ";", "") +
         " char";
}

// The loop that gives every object of the type on the current screen the Source of the name.
void AddSourcePropagationLoop(TStringList& lines, const std::string& prefix, TObjTypes type,
                              const std::string& comparison) {
  const std::string shortName(ObjTypeToShortName(type));
  const std::string list(ObjTypeToListName(type));
  lines.Add("");
  lines.Add("  // " + shortName);
  lines.Add("  i    := " + prefix + list + "Count;");
  lines.Add("  ptrO := " + prefix + list + ";");
  lines.Add("  while (i) do");
  lines.Add("  begin");
  lines.Add("    p" + shortName + " := " + std::string(ObjTypeToTypeName(type)) + "Ptr(ptrO^);");
  // Compares addresses, not texts or data: objects share a resource when their fields point at the
  // same place.
  lines.Add("    if (p" + shortName + "^." + comparison + ") then");
  lines.Add("      p" + shortName + "^.Source := ASource;");
  lines.Add("    Inc(ptrO);");
  lines.Add("    Dec(i);");
  lines.Add("  end;");
}

// The routine that hands ASource to every object of `types` whose `field` is the name parameter;
// none without types.
void AddIdenticalSourcesRoutine(TStringList& lines, const TCodeGeneratorFT800_Pascal& generator, TObjTypesSet types,
                                const std::string& routine, const std::string& field, const std::string& parameter,
                                const char* beforeSemicolon) {
  if (types.Empty()) return;
  lines.Add("");
  lines.Add("procedure " + routine + "(" + ResourceNameParameter(generator, parameter, beforeSemicolon) +
            "; ASource: dword);");
  lines.Add("var i: byte;");
  generator.AddObjectPointerVars(lines, types, true);
  lines.Add("begin");
  ForEachFt800ObjType(types, [&](TObjTypes type) {
    AddSourcePropagationLoop(lines, generator.CurrentScreenPrefix(), type, field + " = " + parameter);
  });
  lines.Add("end;");
}

// These types need no load from the resources. A sketch still takes up graphics RAM, but its
// Source is set by the emitted sketch buffer loop.
bool LoadsNothingFor(TObjTypes type) {
  return type == _otAudio || type == _otEveSpinner || type == _otEveSketch;
}

// Marks every object of the (dynamic) type on the current screen as not loaded.
void AddSourceResetLoop(TStringList& lines, const std::string& prefix, TObjTypes type) {
  if (LoadsNothingFor(type)) return;
  const std::string shortName(ObjTypeToShortName(type));
  const std::string list(ObjTypeToListName(type));
  lines.Add("");
  lines.Add("  // " + shortName);
  lines.Add("  i    := " + prefix + list + "Count;");
  lines.Add("  ptrO := " + prefix + list + ";");
  lines.Add("  while (i) do");
  lines.Add("  begin");
  lines.Add("    p" + shortName + " := " + std::string(ObjTypeToTypeName(type)) + "Ptr(ptrO^);");
  // The load loop takes -1 as the sign that a dynamic object still needs its resource.
  lines.Add("    p" + shortName + "^.Source := -1;");
  lines.Add("    Inc(ptrO);");
  lines.Add("    Dec(i);");
  lines.Add("  end;");
}

// Loads the resources of the type's objects on the current screen.
void AddResourceLoadLoop(TStringList& lines, const TCodeGeneratorFT800_Pascal& generator, TObjTypes type,
                         bool dynamicFontsLoaded) {
  // Emits a walk over the current screen's objects of one type. Static objects are read through
  // ptrCO and already hold planned addresses; dynamic ones are read through ptrO and get theirs
  // from the load. After a load the propagation routine gives the address to dynamic objects with
  // the same resource, so those are not loaded again.
  if (LoadsNothingFor(type)) return;
  const std::string& p = generator.FT8xxName();
  const std::string& r = generator.CurrentScreenPrefix();
  const std::string ext = UsesBinaryResourceFile(generator) ? "Ext" : "";
  const bool isStatic = IsStaticObjType(type);
  const std::string walker = isStatic ? "ptrCO" : "ptrO";
  const std::string list(ObjTypeToListName(type));
  const std::string s = "p" + std::string(ObjTypeToShortName(type));
  // The load of the object's bitmap or font: a static object's at its planned address when
  // beyond the last one loaded, a dynamic object's once.
  const auto addLoad = [&](const std::string& indent, const std::string& kind, const std::string& field) {
    // Leaves the emitted begin open, so that the caller can add the propagation call and close the
    // block. A static object whose address is not above currSource is taken as loaded already.
    // That spares a second load of a shared resource, but it also means that static addresses must
    // rise in the order of the walk.
    if (isStatic) {
      lines.Add(indent + "if (" + s + "^.Source > currSource) then");
      lines.Add(indent + "begin");
      lines.Add(indent + "  currSource := " + p + "_RES_Load" + kind + "Addr" + ext + "(" + s + "^.Source, " + s +
                "^." + field + ");");
    } else {
      lines.Add(indent + "if (" + s + "^.Source = -1) then");
      lines.Add(indent + "begin");
      lines.Add(indent + "  currSource := " + p + "_RES_Load" + kind + ext + "(" + s + "^." + field + ");");
      lines.Add(indent + "  " + s + "^.Source := currSource;");
    }
  };
  lines.Add("");
  lines.Add("    // " + std::string(ObjTypeToShortName(type)));
  lines.Add("    i    := " + r + list + "Count;");
  lines.Add("    " + walker + " := " + r + list + ";");
  lines.Add("    while (i) do");
  lines.Add("    begin");
  lines.Add("      " + s + " := " + std::string(ObjTypeToTypeName(type)) + "Ptr(" + walker + "^);");
  if (PictureTypes.Contains(type)) {
    addLoad("      ", "Bitmap", "Picture_Name");
    // The same types decide whether SetIdenticalImageSources is emitted. A static picture is
    // passed on too, so a dynamic image with the same picture uses its address.
    if (generator.UsedObjTypes().Contains(_otImage) || generator.UsedObjTypes().Contains(_otEveScreenSaver))
      lines.Add("        SetIdenticalImageSources(" + s + "^.Picture_Name, currSource);");
    lines.Add("      end;");
  } else {
    // Handles 16 to 31 are the fonts in the chip's ROM, which need no graphics RAM; the ones below
    // 16 are loaded.
    lines.Add("      if (" + s + "^.FontHandle < 16) then");
    lines.Add("      begin");
    addLoad("        ", "Font", "FontName");
    if (dynamicFontsLoaded) lines.Add("          SetIdenticalFontSources(" + s + "^.FontName, currSource);");
    lines.Add("        end;");
    lines.Add("      end;");
  }
  lines.Add("      Inc(" + walker + ");");
  lines.Add("      Dec(i);");
  lines.Add("    end;");
}

// Loads the type first and takes it out of the set the remaining loops walk.
void AddPriorityResourceLoadLoop(TStringList& lines, const TCodeGeneratorFT800_Pascal& generator,
                                 TObjTypes type, TObjTypesSet& remaining, bool dynamicFontsLoaded) {
  if (!remaining.Contains(type)) return;
  AddResourceLoadLoop(lines, generator, type, dynamicFontsLoaded);
  remaining.Exclude(type);
}

// Gives the sketches their buffers at the start of the dynamic area, one behind the other, and
// zeroes them. The cast to dword keeps large sizes whole: 480 by 272 gives 130560, more than 16
// bits hold. tmpDynResStart moves on by the size of each buffer, so with a start of 1000 and two
// sketches of 500 bytes the buffers lie at 1000 and 1500, and the loads begin at 2000.
void AddSketchBufferLoop(TStringList& lines, const std::string& p, const std::string& r) {
  AddLines(lines, {"",
                   "    i  := " + r + "EveSketchesCount;",
                   "    ptrO := " + r + "EveSketches;",
                   "    while (i) do",
                   "    begin",
                   "      pEveSketch := TEveSketchPtr(ptrO^);",
                   "      pEveSketch^.Source := tmpDynResStart;",
                   "",
                   "      GetEveSketchBmpCfg(pEveSketch, 0, 0, @bmpCfg);",
                   "      eveSketchRawBmpSize := dword(bmpCfg.Layout.LineStride) * bmpCfg.Layout.Height;",
                   "",
                   "      tmpDynResStart := tmpDynResStart + eveSketchRawBmpSize;",
                   "",
                   "      " + p + "_CP_BeginUpdate();",
                   "      " + p + "_CP_CmdMemZero(pEveSketch^.Source, eveSketchRawBmpSize);",
                   "      " + p + "_CP_EndUpdate();",
                   "",
                   "      Inc(ptrO);",
                   "      Dec(i);",
                   "    end;",
                   ""});
}

}  // namespace

// Lists the drawn objects in diagram order with a running number that counts just these: a drawn,
// an undrawn and a drawn object give 0 and 1. The entries point at the diagram's own objects, so
// they must not outlive them.
std::vector<TFt800DrawnObject> Ft800DrawnObjects(const TQnDiagram& diagram) {
  std::vector<TFt800DrawnObject> drawn;
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i)
    if (TDiagramControl* object = diagram.Object(i); IsDrawnObjType(GetObjType(*object)))
      drawn.push_back({object, static_cast<int32_t>(drawn.size())});
  return drawn;
}

// Takes out polygons, audio and unknown objects. The screen records, the driver's variables and
// the draw loops go through this, so they cover the same types.
TObjTypesSet Ft800DrawnObjTypes(TObjTypesSet used) {
  return used - TObjTypesSet{_otPolygon, _otStaticPolygon, _otAudio, _otUnknown};
}

// Picture and sketch types enter the sets whenever they need resources; types that need a font do
// so unless the generator reports system fonts alone. The code that emits the load routine and the
// code that emits its call both build these sets, so their conditions agree.
TFt800LoadSets::TFt800LoadSets(const TCodeGeneratorFT800_Pascal& generator) {
  const bool fonts = !generator.OnlySystemFonts();
  ForEachFt800ObjType(GetResourceObjTypes(generator.UsedObjTypes()), [&](TObjTypes type) {
    if (!AlwaysLoadedTypes.Contains(type) && !fonts) return;
    (IsStaticObjType(type) ? Static : Dynamic).Include(type);
    if (!AlwaysLoadedTypes.Contains(type) && !IsStaticObjType(type)) DynamicFontsLoaded = true;
  });
}

// Nothing is emitted when sketches are the lone dynamic type, as they get a new Source at the load
// anyway. AddLoadCurrentScreenResToGRAM tests the same before it emits the call.
void TCodeGeneratorFT800_Pascal::AddClearDynObjSource(TStringList& lines) const {
  const TObjTypesSet clear = TFt800LoadSets(*this).Dynamic;
  if ((clear - TObjTypesSet{_otEveSketch}).Empty()) return;
  lines.Add("");
  lines.Add("procedure ClearDynObjSource();");
  lines.Add("var i: byte;");
  AddObjectPointerVars(lines, clear, true);
  lines.Add("begin");
  ForEachFt800ObjType(clear, [&](TObjTypes type) { AddSourceResetLoop(lines, FCurrentScreenPrefix, type); });
  lines.Add("end;");
}

// The emitted routine works on the current screen, so it must be called after the switch. Its
// static and dynamic sections depend on separate option bits, and a section without types is left
// out together with its test.
void TCodeGeneratorFT800_Pascal::AddLoadCurrentScreenResToGRAM(TStringList& lines) const {
  TFt800LoadSets sets(*this);
  if (sets.Empty()) return;
  const std::string& p = FT8xxName();
  const std::string& r = FCurrentScreenPrefix;
  const bool sketches = UsedObjTypes().Contains(_otEveSketch);
  const bool dynamicResources = !(sets.Dynamic - TObjTypesSet{_otEveSketch}).Empty();
  lines.Add("");
  lines.Add("procedure LoadCurrentScreenResToGRAM(loadOptions: byte);");
  lines.Add("var i: byte;");
  lines.Add("    currSource: longint;");
  lines.Add("    tmpDynResStart: dword;");
  AddObjectPointerVars(lines, sets.Static + sets.Dynamic, true);
  if (sketches) {
    lines.Add("  bmpCfg     : T" + p + "BmpConfig;");
    lines.Add("  eveSketchRawBmpSize : dword;");
  }
  lines.Add("begin");
  // Below address 0, so that a static resource planned at 0 is loaded.
  lines.Add("  currSource := -1;");
  // The clearing must stand before the static section. A static load may hand its address to a
  // dynamic object with the same resource, and clearing after that would make the dynamic section
  // load it a second time.
  if (dynamicResources) {
    lines.Add("");
    lines.Add("  // clear dynamic resource addresses first, if necessary");
    lines.Add("  if (loadOptions and VISTEL_LOAD_RES_DYNAMIC) then");
    lines.Add("    ClearDynObjSource();");
  }
  if (!sets.Static.Empty()) {
    lines.Add("");
    lines.Add("  // static resources are allocated by Vistel tool,");
    lines.Add("  // starting from address 0 in G Ram");
    lines.Add("  if (loadOptions and VISTEL_LOAD_RES_STATIC) then");
    lines.Add("  begin");
    // The order of these walks is part of the rule on rising static addresses, so it must agree
    // with the planned ones.
    AddPriorityResourceLoadLoop(lines, *this, _otStaticImage, sets.Static, sets.DynamicFontsLoaded);
    ForEachFt800ObjType(sets.Static, [&](TObjTypes type) {
      AddResourceLoadLoop(lines, *this, type, sets.DynamicFontsLoaded);
    });
    lines.Add("  end;");
  }
  if (!sets.Dynamic.Empty()) {
    lines.Add("");
    lines.Add("  // dynamic resources allocation");
    lines.Add("  if (loadOptions and VISTEL_LOAD_RES_DYNAMIC) then");
    lines.Add("  begin");
    lines.Add("");
    lines.Add("    tmpDynResStart := " + r + "DynResStart;");
    // The sketch buffers come first, since they move tmpDynResStart and the loads must begin
    // behind them.
    if (sketches) AddSketchBufferLoop(lines, p, r);
    if (dynamicResources) {
      // A nonzero result ends the routine with no dynamic load and without the closing
      // RES_EndLoad.
      lines.Add("    if (" + p + "_RES_BeginLoad(tmpDynResStart)) then");
      lines.Add("      Exit;");
      AddPriorityResourceLoadLoop(lines, *this, _otImage, sets.Dynamic, sets.DynamicFontsLoaded);
      AddPriorityResourceLoadLoop(lines, *this, _otEveScreenSaver, sets.Dynamic, sets.DynamicFontsLoaded);
      ForEachFt800ObjType(sets.Dynamic, [&](TObjTypes type) {
        AddResourceLoadLoop(lines, *this, type, sets.DynamicFontsLoaded);
      });
      lines.Add("");
      lines.Add("    " + p + "_RES_EndLoad();");
    }
    lines.Add("  end;");
  }
  lines.Add("end;");
}

// Takes dynamic types alone, since the routine writes Source and static objects lie in code
// memory. The set matches the condition for DynamicFontsLoaded, which guards the calls.
void TCodeGeneratorFT800_Pascal::AddSetIdenticalFontSources(TStringList& lines) const {
  if (OnlySystemFonts()) return;
  TObjTypesSet fonts;
  ForEachFt800ObjType(GetResourceObjTypes(UsedObjTypes()) - AlwaysLoadedTypes, [&](TObjTypes type) {
    if (!IsStaticObjType(type)) fonts.Include(type);
  });
  AddIdenticalSourcesRoutine(lines, *this, fonts, "SetIdenticalFontSources", "FontName", "AFontName", "");
}

void TCodeGeneratorFT800_Pascal::AddSetIdenticalImageSources(TStringList& lines) const {
  const TObjTypesSet pictures =
      TObjTypesSet{_otImage, _otEveScreenSaver} * GetResourceObjTypes(UsedObjTypes());
  AddIdenticalSourcesRoutine(lines, *this, pictures, "SetIdenticalImageSources", "Picture_Name", "APictureName",
                             " ");
}

// The top bit of the ID chooses the table: 0x8001 reads CScreens[1] and 0x0001 reads DScreens[1].
// The index is not checked, so the ID must belong to an existing screen. The record is zeroed
// first, so that no list of the previous screen stays behind where the new kind lacks a type.
void TCodeGeneratorFT800_Pascal::AddSetCurrentQnScreenByIndex(TStringList& lines) const {
  lines.Add("");
  lines.Add("procedure SetCurrentQnScreenByIndex(aScreenID: word);");
  lines.Add("begin");
  lines.Add("  memset(TBytePtr(@CurrentQnScreen), 0, sizeof(CurrentQnScreen));");
  lines.Add("");
  lines.Add("  if (aScreenID and 0x8000) then");
  lines.Add("  begin");
  AddScreenHeaderCopy(lines, true);
  // Without dynamic screens DScreens is not declared, so the branch that names it is left out. The
  // first end has no semicolon because else follows.
  if (HasDynamicScreens()) {
    lines.Add("  end");
    lines.Add("  else");
    lines.Add("  begin");
    AddScreenHeaderCopy(lines, false);
  }
  lines.Add("  end;");
  lines.Add("end;");
}

}  // namespace vel::designer
