/*
 * Turns the text of an old design into current text in memory, without writing a file. Class names
 * that begin with TDgr first get the suffix Old, so that the component text builds legacy objects;
 * each widget is then matched to its current class by cutting the suffix off again, created anew
 * and filled from the legacy one. ConvertOldDesign pairs screen records with canvases by position,
 * joins the converted canvases and appends the rewritten information block. Failures are thrown,
 * so the caller never receives partial text.
 */
#include "designer/import/OldDesign.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "designer/canvas/GroupBlock.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/componenttext/ComponentTextReader.h"
#include "designer/hardware/SectionReader.h"
#include "designer/properties/TextProperty.h"
#include "designer/screens/QnScreen.h"
#include "designer/widgets/DgrBlockWidget.h"
#include "designer/widgets/DgrEveButton.h"
#include "designer/widgets/DgrEveGradient.h"
#include "designer/widgets/DgrEveScreenSaver.h"
#include "designer/widgets/DgrEveSketch.h"
#include "designer/widgets/DgrEveSpinner.h"
#include "designer/widgets/DgrLine.h"
#include "designer/widgets/EveTextWidget.h"
#include "designer/widgets/LegacyWidget.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

using TScreenField = std::string TImportVistelScreenStruct::*;
using S = TImportVistelScreenStruct;
// Pairs each key of the screen section with its struct member, so that ReadScreenRecords stores
// values without a branch for each key. The size must equal the number of rows: a size too large
// would add entries with an empty name and a null member pointer.
constexpr std::array<std::pair<std::string_view, TScreenField>, 28> ScreenFields{{
    {"ScreenName", &S::ScreenName},
    {"CurrentLayer", &S::CurrentLayer},
    {"StartScreen", &S::StartScreen},
    {"StaticScreen", &S::StaticScreen},
    {"ScreenColor", &S::ScreenColor},
    {"ScreenOrientation", &S::ScreenOrientation},
    {"Active", &S::Active},
    {"SniffObjectEvents", &S::SniffObjectEvents},
    {"ScreenOnUp", &S::ScreenOnUp},
    {"ScreenOnDown", &S::ScreenOnDown},
    {"ScreenOnPress", &S::ScreenOnPress},
    {"ScreenOnTagChange", &S::ScreenOnTagChange},
    {"ScreenToneUp", &S::ScreenToneUp},
    {"ScreenToneDown", &S::ScreenToneDown},
    {"ScreenTonePress", &S::ScreenTonePress},
    {"ScreenToneTagChange", &S::ScreenToneTagChange},
    {"ScreenPitchUp", &S::ScreenPitchUp},
    {"ScreenPitchDown", &S::ScreenPitchDown},
    {"ScreenPitchTagChange", &S::ScreenPitchTagChange},
    {"ScreenPitchPress", &S::ScreenPitchPress},
    {"ScreenSoundUp", &S::ScreenSoundUp},
    {"ScreenSoundDown", &S::ScreenSoundDown},
    {"ScreenSoundTagChange", &S::ScreenSoundTagChange},
    {"ScreenSoundPress", &S::ScreenSoundPress},
    {"ScreenVolumeUp", &S::ScreenVolumeUp},
    {"ScreenVolumeDown", &S::ScreenVolumeDown},
    {"ScreenVolumeTagChange", &S::ScreenVolumeTagChange},
    {"ScreenVolumePress", &S::ScreenVolumePress},
}};

// The legacy widget's values handed to the current class's conversion.
void AssignFromLegacy(TStreamable& target, const IQnLegacyWidget& source) {
  // The first cast that succeeds decides which Assign runs, so a type has to stand before any base
  // class of it in this list. TDgrWidgetCore is tried last, and a target that matches nothing
  // throws.
  if (auto* w = dynamic_cast<TDgrEveButton*>(&target)) return w->Assign(source);
  if (auto* w = dynamic_cast<TEveTextWidget*>(&target)) return w->Assign(source);
  if (auto* w = dynamic_cast<TDgrLine*>(&target)) return w->Assign(source);
  if (auto* w = dynamic_cast<TDgrEveSketch*>(&target)) return w->Assign(source);
  if (auto* w = dynamic_cast<TDgrEveSpinner*>(&target)) return w->Assign(source);
  if (auto* w = dynamic_cast<TDgrEveScreenSaver*>(&target)) return w->Assign(source);
  if (auto* w = dynamic_cast<TDgrEveGradient*>(&target)) return w->Assign(source);
  if (auto* w = dynamic_cast<TDgrWidgetCore*>(&target)) return w->Assign(source);
  throw TImportError("The class " + target.ClassInfo().ClassName() + " cannot take a legacy widget.");
}

// Takes the next object from the reader, so successive calls yield successive canvases. `what`
// only names the object in the messages, as in "Screen 2 is missing."
std::unique_ptr<TatDiagram> ReadOldDiagram(TComponentTextReader& reader, const TClassRegistry& classes,
                                           const std::string& what) {
  if (!reader.AtObject()) throw TImportError(what + " is missing.");
  std::unique_ptr<TStreamable> object = ObjectFromText(reader.ReadObject(), classes);
  auto* diagram = dynamic_cast<TatDiagram*>(object.get());
  if (diagram == nullptr) throw TImportError(what + " is not a screen.");
  // Both pointers refer to one object. Ownership is let go only after the type check, so an object
  // of a wrong type is still freed by `object` when the exception leaves.
  object.release();
  return std::unique_ptr<TatDiagram>(diagram);
}

// Looks for FT8 anywhere in the name and ignores case, so "ft810" counts as well as "FT813".
bool IsEveController(const std::string& controller) {
  return UpperCase(controller).find("FT8") != std::string::npos;
}

// A block's lines with its markers, when it has any.
void CopyBlock(TStringList& out, const TStringList& lines, std::string_view start,
               std::string_view end = {}) {
  // Without an explicit end marker, the last six characters of the start are replaced:
  // TFT_CONNECTION_START gives TFT_CONNECTION_END. A start that does not finish in _START
  // therefore needs its end passed in.
  const std::string endMarker =
      end.empty() ? std::string(start.substr(0, start.size() - std::string_view("_START").size())) + "_END"
                  : std::string(end);
  TStringList block;
  ReadSectionLines(block, lines, start, endMarker);
  // When no lines were read, the markers are left out too, so the output has no empty block.
  if (block.Count() == 0) return;
  out.Add(std::string(start));
  out.AddStrings(block);
  out.Add(endMarker);
}

// DIMENSIONS of the information block, larger side first.
std::pair<int32_t, int32_t> LandscapeSize(const std::string& dimensions) {
  // "240x320" and "320 x 240" both give {320, 240}: blanks around the numbers are trimmed and the
  // separator is a lower-case x. The result says nothing about orientation, which ConvertOldDesign
  // takes from each screen record.
  const std::size_t x = dimensions.find('x');
  int32_t first = 0;
  int32_t second = 0;
  if (x == std::string::npos || !TryStrToInt(Trim(dimensions.substr(0, x)), first) ||
      !TryStrToInt(Trim(dimensions.substr(x + 1)), second))
    throw TImportError("DIMENSIONS \"" + dimensions + "\" is not a width x height.");
  return {std::max(first, second), std::min(first, second)};
}

// TDgrButtonOld gives TDgrButton, and a name without "Old" comes back unchanged. The cut is made
// at the first "Old", so a current class with those letters inside its name would not be found.
std::string CurrentClassName(const std::string& oldName) {
  const std::size_t old = oldName.find("Old");
  return old == std::string::npos ? oldName : oldName.substr(0, old);
}

}  // namespace

// Edits the lines in place and must run just once on a text: a second pass would turn
// TDgrButtonOld into TDgrButtonOldOld. Classes without the TDgr prefix, such as TQnDiagram, keep
// their names.
void RenameToOldClasses(TStringList& lines) {
  // The first group holds everything up to the colon and its blanks, the second the class name, so
  // the replacement keeps the indentation and the object's name and only appends the suffix.
  static const QRegularExpression pattern(R"((.+:\s+)(TDgr[a-zA-Z]+))");
  for (int i = 0; i < lines.Count(); ++i) {
    QString line = QString::fromStdString(lines[i]);
    if (!pattern.match(line).hasMatch()) continue;
    line.replace(pattern, R"(\1\2Old)");
    lines.Put(i, line.toStdString());
  }
}

std::vector<TImportVistelScreenStruct> ReadScreenRecords(const TStringList& lines) {
  TStringList entries;
  GetSection(entries, lines, "SCREEN_SECTION", true, false, "SCREEN_SECTION_END");
  std::vector<TImportVistelScreenStruct> records;
  // Each ScreenName opens a record, the following keys fill the last record, and ScreenCount ends
  // the reading. Two ScreenName lines followed by ScreenCount=2 return two records; with
  // ScreenCount=3 the same lines throw. Entries after ScreenCount are not looked at.
  for (int i = 0; i < entries.Count(); ++i) {
    const std::string key = entries.Names(i);
    if (key == "ScreenCount") {
      if (records.empty()) throw TImportError("SCREEN_SECTION does not begin with ScreenName.");
      int32_t count = 0;
      if (!TryStrToInt(entries.ValueFromIndex(i), count) || count != static_cast<int32_t>(records.size()))
        throw TImportError("SCREEN_SECTION counts " + entries.ValueFromIndex(i) + " screens and describes " +
                           std::to_string(records.size()) + ".");
      return records;
    }
    if (key == "ScreenName")
      records.emplace_back();
    else if (records.empty())
      throw TImportError("SCREEN_SECTION does not begin with ScreenName.");
    // ScreenName is in the table too, so a record that was just opened gets its name here. Keys
    // outside the table are ignored, and a key repeated within a screen overwrites the earlier
    // value.
    for (const auto& [name, field] : ScreenFields)
      if (key == name) records.back().*field = entries.ValueFromIndex(i);
  }
  throw TImportError("SCREEN_SECTION has no ScreenCount after its screens.");
}

void ConvertBlocks(const TatDiagram& oldDiagram, TatDiagram& newDiagram, const TClassRegistry& classes,
                   const std::string& controller, const std::string& screenName, const TConversionReport& report) {
  for (int32_t i = 0; i < oldDiagram.ObjectCount(); ++i) {
    TDiagramControl* old = oldDiagram.Object(i);
    if (dynamic_cast<TGroupBlock*>(old) != nullptr) continue;
    const std::string oldClass = old->ClassInfo().ClassName();
    // A TDgrLabelOld is looked up as TDgrLabel, which is why the registry has to hold the current
    // classes besides the legacy ones. Finding an entry is not enough: the old object must also
    // offer its values through IQnLegacyWidget, or the conversion stops.
    const TClassEntry* entry = classes.Find(CurrentClassName(oldClass));
    const auto* legacy = dynamic_cast<const IQnLegacyWidget*>(old);
    if (entry == nullptr || legacy == nullptr)
      throw TImportError("The widget " + old->GetName() + " of the class " + oldClass +
                         " has no current class.");
    std::unique_ptr<TStreamable> created = entry->Create();
    AssignFromLegacy(*created, *legacy);
    // The report may be empty, and calling an empty std::function throws, so it is tested first.
    if (report && legacy->LegacyValues().Image.PictureFailed)
      report("The picture of " + old->GetName() + " on the screen " + screenName +
             " cannot be decoded; the widget shows the placeholder.");
    auto* control = dynamic_cast<TDiagramControl*>(created.get());
    if (control == nullptr) throw TImportError("The class " + entry->ClassName + " is not a widget.");
    // `created` gives up the object only once the cast has succeeded; the new diagram receives it
    // in the next line. `control` remains usable below as a plain pointer.
    created.release();
    newDiagram.AddObject(std::unique_ptr<TDiagramControl>(control));
    // Done after AssignFromLegacy, so that the assignment cannot overwrite the setting.
    if (auto* text = dynamic_cast<IQnTextProperty*>(control); text != nullptr && !IsEveController(controller))
      text->SetSystemFont(false);
  }
}

// Single values are looked up in the extracted section `info`, while CopyBlock searches all of
// `lines`. The lines are written in a fixed order, whatever order the old block had.
TStringList ConvertProjectInfo(const TStringList& lines, int32_t screenCount) {
  TStringList info;
  GetSection(info, lines, "PROJECT_INFO_START", true, false);
  const auto value = [&info](std::string_view key) { return GetSectionValue(info, key); };
  const std::string controller = value("CONTROLLER");
  const bool eve = IsEveController(controller);
  TStringList out;
  out.Add("ScreenCount=" + std::to_string(screenCount));
  out.Add("");
  out.Add("PROJECT_INFO_START");
  out.Add("VERSION       = 8");
  out.Add("BOARD         = " + value("BOARD"));
  out.Add("COMPILER      = " + value("COMPILER"));
  out.Add("CONTROLLER    = " + controller);
  std::string touch = value("TPCONTROLLER");
  // On FT8 controllers "Default" is replaced by a definite touch type where the name is listed.
  // The lists do not follow the series digit: FT810 gives FT80X and FT801 gives FT81X. An FT8 name
  // in neither list keeps "Default", as does a controller of another kind.
  if (eve && SameText(touch, "Default")) {
    const std::string upper = UpperCase(controller);
    for (const char* c : {"FT800", "FT810", "FT812"})
      if (upper == c) touch = "FT80X";
    for (const char* c : {"FT801", "FT811", "FT813"})
      if (upper == c) touch = "FT81X";
  }
  out.Add("TPCONTROLLER  = " + touch);
  out.Add("CALIBRATION   = " + value("CALIBRATION"));
  const std::string enable = value("TP_ENABLE");
  // TP_ENABLE takes precedence: "1" becomes True and any other text False. When it is empty, the
  // value of TP_CHECKED is passed on as it stands.
  out.Add("TP_ENABLED    = " + (enable.empty() ? value("TP_CHECKED") : enable == "1" ? "True" : "False"));
  const auto [width, height] = LandscapeSize(value("DIMENSIONS"));
  out.Add("DIMENSIONS    = " + std::to_string(width) + "x" + std::to_string(height));
  for (std::string_view block :
       {"TFT_CONNECTION_START", "TP_CONNECTION_START", "TFT_PARAMETERS_START", "TOUCH_PANEL_START"})
    CopyBlock(out, lines, block);
  // Outside FT8 designs, the touch ADC values, single keys in the old block, are gathered in a
  // section of their own under new names; XMIN, for example, becomes X_MIN.
  if (!eve) {
    out.Add("TP_ADC_START");
    const std::pair<std::string_view, std::string_view> renames[] = {
        {"READX_ADCHNO", "READ_X_CH_NO  = "}, {"READY_ADCHNO", "READ_Y_CH_NO  = "},
        {"THRESHOLD", "ADC_THRESHOLD = "},    {"XMIN", "X_MIN         = "},
        {"XMAX", "X_MAX         = "},         {"YMIN", "Y_MIN         = "},
        {"YMAX", "Y_MAX         = "}};
    for (const auto& [key, line] : renames) out.Add(std::string(line) + value(key));
    out.Add("TP_ADC_END");
  }
  CopyBlock(out, lines, "ADC_CODE_START");
  CopyBlock(out, lines, "INIT_MCU_CODE_START");
  if (!eve) out.Add("CUSTOM_TFT_ROUTINES         = " + value("CUSTOM_TFT_ROUTINES"));
  for (std::string_view block :
       {"AUXILIARY_CODE_START", "SET_INDEX_CODE_START", "WRITE_COMMAND_CODE_START", "WRITE_DATA_CODE_START"})
    CopyBlock(out, lines, block);
  out.Add("EXT_MEM_TYPE         = " + value("EXT_MEM_TYPE"));
  for (std::string_view block : {"EXT_MEM_DECL_CODE_START", "INIT_EXT_MEM_CODE_START", "GET_DATA_CODE_START",
                                 "TFT_TIVA_PARAMETERS_START", "TP_STMPE610_START", "TP_TSC2006_START"})
    CopyBlock(out, lines, block);
  // These blocks open with _BEGIN, from which CopyBlock cannot derive the end marker, so it is
  // given.
  CopyBlock(out, lines, "EXTERNAL_IMAGES_BEGIN", "EXTERNAL_IMAGES_END");
  CopyBlock(out, lines, "EXTERNAL_FONTS_BEGIN", "EXTERNAL_FONTS_END");
  out.Add("RSRC_FORMAT   = " + value("RSRC_FORMAT"));
  out.Add("RSRC_JPEG2BMP = " + value("RSRC_JPEG2BMP"));
  out.Add("RSRC_FILESYS  = " + value("RSRC_FILESYS"));
  out.Add("EXT_RSRC      = " + value("EXT_RSRC"));
  out.Add("ONE_PIXEL_SPACE_WIDTH    = " + value("ONE_PIXEL_SPACE_WIDTH"));
  out.Add("PROJECT_INFO_END");
  return out;
}

std::string ConvertOldDesign(const TStringList& oldLines, const TClassRegistry& classes,
                             const TConversionReport& report) {
  TStringList lines;
  // The renaming changes lines in place, so it works on a copy and the caller's lines stay as they
  // were.
  lines.Assign(oldLines);
  RenameToOldClasses(lines);
  const std::vector<TImportVistelScreenStruct> records = ReadScreenRecords(lines);
  TStringList info;
  GetSection(info, lines, "PROJECT_INFO_START", true, false);
  const std::string controller = GetSectionValue(info, "CONTROLLER");
  // Dimensions that cannot be read throw here, before any widget is built.
  const auto [width, height] = LandscapeSize(GetSectionValue(info, "DIMENSIONS"));
  const std::string text = lines.Text();
  // One reader serves all turns of the loop: turn i takes the next canvas from the text and pairs
  // it with records[i], so both have to be in the same order.
  TComponentTextReader reader(text);
  std::string output;
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::unique_ptr<TatDiagram> old = ReadOldDiagram(reader, classes, "Screen " + std::to_string(i + 1));
    TQnScreen screen;
    screen.ImportingScreen = true;
    screen.QnDiagram()->AssignImported(old.get(), &records[i]);
    // The page is the display's, crosswise on a portrait screen.
    const bool portrait = records[i].ScreenOrientation == "1";
    // On a 320x240 display, a screen with ScreenOrientation 1 becomes 240 wide and 320 high; with
    // any other value it is 320 by 240.
    screen.SetScreenWidth(portrait ? height : width);
    screen.SetScreenHeight(portrait ? width : height);
    ConvertBlocks(*old, *screen.QnDiagram(), classes, controller, records[i].ScreenName, report);
    // The text is taken inside the loop because the screen and its canvas exist only for this
    // turn.
    output += SaveComponentText(*screen.QnDiagram());
  }
  // ReadScreenRecords has already checked this count against the file's own ScreenCount, so the
  // number written matches the canvases above it.
  return output + ConvertProjectInfo(lines, static_cast<int32_t>(records.size())).Text();
}

// The controller is a parameter because it is not looked up in the collection's own lines. No
// screen records are read either, so neither page size nor orientation is set here.
std::string ConvertResourceCollection(const TStringList& oldLines, const TClassRegistry& classes,
                                      const std::string& controller, const TConversionReport& report) {
  TStringList lines;
  lines.Assign(oldLines);
  RenameToOldClasses(lines);
  const std::string text = lines.Text();
  TComponentTextReader reader(text);
  std::unique_ptr<TatDiagram> old = ReadOldDiagram(reader, classes, "The resource collection");
  TQnScreen screen;
  screen.hide();
  // The name is set before the conversion, which also uses it as the screen name in its loss
  // messages.
  screen.QnDiagram()->SetName("ResourceCollection");
  ConvertBlocks(*old, *screen.QnDiagram(), classes, controller, screen.QnDiagram()->GetName(), report);
  return SaveComponentText(*screen.QnDiagram());
}

}  // namespace vel::designer
