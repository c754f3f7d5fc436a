/*
 * Saves and loads a designer project: a project file whose Vistel section names the generated
 * sources, and a designer file that ends in a block of keys and code sections. SetFileName derives
 * the file names; SaveToFile writes them to the section, then renews the block and writes the
 * designer file. LoadVistelFile goes the other way and chooses the controllers before it lets them
 * read their own parts. Writer and reader share the block's keys and section names, so a change to
 * one needs the same change to the other.
 */
#include "designer/project/ProjectVistel.h"

#include <algorithm>

#include "designer/hardware/Board.h"
#include "designer/hardware/BoardXml.h"
#include "designer/hardware/ControllerNames.h"
#include "designer/hardware/Controllers.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/hardware/SectionReader.h"
#include "designer/hardware/TPController.h"
#include "ide/common/Dialogs.h"
#include "ide/common/Utils.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

constexpr std::string_view InfoStart = "PROJECT_INFO_START";
constexpr std::string_view InfoEnd = "PROJECT_INFO_END";
constexpr std::string_view DefaultEnding = " does not exists in board and wiil be set to default one";

// The raw code sections of the information block, with the board lists they fill.
struct TCodeSection {
  std::string_view Start;
  // Returns a reference, so that GetSection fills the board's own list. The lambdas below capture
  // nothing and so convert to this plain function pointer.
  TStringList& (*Lines)(TBoard& board);
};
// Each name has to match a START line that WriteProjectInfo writes. The order here is free, since
// a section is looked up by its name.
constexpr TCodeSection CodeSections[] = {
    {"INIT_MCU_CODE_START", [](TBoard& b) -> TStringList& { return b.McuInit; }},
    {"EXT_MEM_DECL_CODE_START", [](TBoard& b) -> TStringList& { return b.ExtMem.DECL; }},
    {"INIT_EXT_MEM_CODE_START", [](TBoard& b) -> TStringList& { return b.ExtMem.INIT; }},
    {"GET_DATA_CODE_START", [](TBoard& b) -> TStringList& { return b.ExtMem.READ; }},
    {"AUXILIARY_CODE_START", [](TBoard& b) -> TStringList& { return b.AdditionalCode; }},
    {"SET_INDEX_CODE_START", [](TBoard& b) -> TStringList& { return b.SetIndex; }},
    {"WRITE_DATA_CODE_START", [](TBoard& b) -> TStringList& { return b.WriteData; }},
    {"WRITE_COMMAND_CODE_START", [](TBoard& b) -> TStringList& { return b.WriteCommand; }},
};

// Appends an empty line, then NAME_START, the lines and NAME_END.
void AddCodeBlock(TStringList& lines, std::string_view name, const TStringList& code) {
  lines.Add("");
  lines.Add(std::string(name) + "_START");
  lines.AddStrings(code);
  lines.Add(std::string(name) + "_END");
}

// A boolean of the block: missing or unreadable leaves the field as it was.
void ReadFlag(const TStringList& values, std::string_view key, bool& field) {
  TryStrToBool(GetSectionValue(values, key), field);
}

// Takes the reason from LastWriteError() at the time of the call, so callers report straight after
// the write that failed.
void ReportWriteFailure(std::string_view fileName) {
  ide::Dialogs().ShowError("Cannot save the designer project",
                           Joined("The file ", fileName) + " could not be written: " + LastWriteError() + ".",
                           "");
}

}  // namespace

TProjectVistel::TProjectVistel()
    : CompilerTitle(ide::GetProductTitle()), FBoard(std::make_unique<TBoard>()) {}

// Defined here, where TBoard is complete: the header only declares it, and unique_ptr needs the
// full type to delete the board.
TProjectVistel::~TProjectVistel() = default;

// For "/p/Demo.vrprj" the base name is "Demo", the stem "/p/Demo" and the main file
// "/p/Demo_main.vrsc". A later call replaces all these names, the designer file's included.
void TProjectVistel::SetFileName(std::string_view name) {
  TProject::SetFileName(name);
  DesignerFileName = ChangeFileExt(name, ".vistel");
  BaseName = ChangeFileExt(ExtractFileName(name), "");
  const std::string stem = ExtractFilePath(name) + BaseName;
  MainFile = stem + "_main.vrsc";
  DriverFile = stem + "_driver.vrsc";
  EventsFile = stem + "_events_code.vrsc";
  ObjectsFile = stem + "_objects.vrsc";
  TypesFile = stem + "_types.vrsc";
  ResourcesFile = stem + "_resources.vrsc";
}

// Works in three steps: the base class's project file, the Vistel section in that same file, then
// the designer file. The first failure ends the save, and what the earlier steps wrote stays on
// disk.
bool TProjectVistel::SaveToFile(std::string_view name) {
  if (!TProject::SaveToFile(name)) {
    ReportWriteFailure(name);
    SaveFailure.clear();  // told
    return false;
  }
  // Without a name there is no file to add the section to, and the designer file is not written
  // either.
  if (name.empty()) return true;
  TIniFile ini(ResolvePathCase(name));
  // Reads back what the base class has just written, so that the section joins that content.
  ini.Load();
  const std::pair<TEditorType, const std::string*> files[] = {
      {TEditorType::_etMain, &MainFile},           {TEditorType::_etDriver, &DriverFile},
      {TEditorType::_etEvents, &EventsFile},       {TEditorType::_etObjects, &ObjectsFile},
      {TEditorType::_etResources, &ResourcesFile}, {TEditorType::_etTypes, &TypesFile},
  };
  for (const auto& [type, file] : files) {
    const std::string_view key = EditorTypeNames[static_cast<std::size_t>(type)];
    // Only an EVE display has a types file. Otherwise the key is deleted rather than skipped,
    // because the file may still hold one from when the design used an EVE display.
    if (type != TEditorType::_etTypes || FBoard->IsEveDisplay())
      ini.WriteString("Vistel", key, ExtractFileName(*file));
    else
      ini.DeleteKey("Vistel", key);
  }
  if (!ini.UpdateFile()) {
    ReportWriteFailure(name);
    return false;
  }
  // A designer file listed in the project goes before the name derived from the project file.
  const std::string designerFile = DesignerFiles.Count() > 0 ? DesignerFiles[0] : DesignerFileName;
  if (DesignUnreadable) {
    // With no question installed the answer counts as no, so the unread design on disk is kept.
    if (!ConfirmReplaceUnreadableDesign || !ConfirmReplaceUnreadableDesign(designerFile)) return false;
    // Once the user has agreed, later saves do not ask again.
    DesignUnreadable = false;
  }
  // The block is renewed in DesignerText itself, so the text in memory is the text that is
  // written.
  WriteProjectInfo(DesignerText);
  if (!DesignerText.SaveToFile(designerFile)) {
    ReportWriteFailure(designerFile);
    return false;
  }
  return true;
}

void TProjectVistel::WriteProjectInfo(TStringList& lines) const {
  // The empty line the block was written after goes with it, so that saving again does not add
  // one more.
  const int start = lines.IndexOf(InfoStart);
  const int oldCount = lines.Count();
  RemoveBlock(lines, InfoStart, InfoEnd);
  if (lines.Count() < oldCount && start > 0 && lines[start - 1].empty()) lines.Delete(start - 1);
  const TBoard& board = *FBoard;
  // A board may have no controller; the key is then written with an empty value.
  const std::string display = board.DisplayController ? board.DisplayController->Name : std::string();
  const std::string touch = board.TouchController ? board.TouchController->Name : std::string();
  lines.Add("");
  lines.Add(std::string(InfoStart));
  lines.Add("VERSION        = 8");
  lines.Add("BOARD          = " + board.Name);
  lines.Add("DEFAULT_SCHEME = " + board.DefaultScheme);
  // ReadControllers reads DBC under the matching condition, once it has chosen the display
  // controller.
  if (IsSSD1963Name(display)) lines.Add(Joined("DBC = ", BoolToStr(board.DBC)));
  lines.Add("COMPILER       = " + CompilerTitle);
  lines.Add("CONTROLLER     = " + display);
  lines.Add("TPCONTROLLER   = " + touch);
  lines.Add(Joined("CALIBRATION    = ", board.CalibrationPreset ? "Preset" : "Manual"));
  lines.Add(Joined("TP_ENABLED     = ", BoolToStr(TouchPanelEnabled)));
  lines.Add("DIMENSIONS     = " + IntToStr(board.Width) + "x" + IntToStr(board.Height));
  // The controllers write their own sections, and LoadVistelFile has them read these back from the
  // same text.
  if (board.DisplayController) board.DisplayController->WriteProjectInfo(lines);
  if (board.TouchController) board.TouchController->WriteProjectInfo(lines);
  AddCodeBlock(lines, "INIT_MCU_CODE", board.McuInit);
  // An EVE design gets neither the routines flag nor the auxiliary, index, command and data
  // sections.
  if (!board.IsEveDisplay()) {
    lines.Add("");
    lines.Add(Joined("CUSTOM_TFT_ROUTINES = ", BoolToStr(board.CustomTftRoutines)));
    // Written line by line because AddCodeBlock would put an empty line between the flag and this
    // section.
    lines.Add("AUXILIARY_CODE_START");
    lines.AddStrings(board.AdditionalCode);
    lines.Add("AUXILIARY_CODE_END");
    AddCodeBlock(lines, "SET_INDEX_CODE", board.SetIndex);
    AddCodeBlock(lines, "WRITE_COMMAND_CODE", board.WriteCommand);
    AddCodeBlock(lines, "WRITE_DATA_CODE", board.WriteData);
  }
  lines.Add("");
  lines.Add("EXT_MEM_TYPE=" + board.ExtMem.Name);
  lines.Add("EXT_MEM_DECL_CODE_START");
  lines.AddStrings(board.ExtMem.DECL);
  lines.Add("EXT_MEM_DECL_CODE_END");
  AddCodeBlock(lines, "INIT_EXT_MEM_CODE", board.ExtMem.INIT);
  AddCodeBlock(lines, "GET_DATA_CODE", board.ExtMem.READ);
  lines.Add("");
  lines.Add(board.ExtMem.ResourcesInCode ? "RSRC_FORMAT = CODE" : "RSRC_FORMAT   = BINARY");
  lines.Add(Joined("RSRC_JPEG2BMP = ", BoolToStr(board.ExtMem.JpegToBmp)));
  lines.Add(Joined("RSRC_FILESYS  = ", BoolToStr(board.ExtMem.FileSystem)));
  lines.Add(Joined("EXT_RSRC      = ", BoolToStr(ExternalResources)));
  lines.Add(Joined("ONE_PIXEL_SPACE_WIDTH    = ", BoolToStr(OnePixelSpaceWidth)));
  lines.Add(std::string(InfoEnd));
}

bool TProjectVistel::LoadVistelFile(std::string_view fileName) {
  TStringList text;
  // Read into a local list first, so that a failed read leaves DesignerText and the board
  // untouched.
  if (!text.LoadFromFile(ResolvePathCase(fileName))) return false;
  DesignerText.Assign(text);
  TStringList values;
  GetSection(values, DesignerText, InfoStart, true, false);
  FBoard->Name = GetSectionValue(values, "BOARD");
  FBoard->DefaultScheme = GetSectionValue(values, "DEFAULT_SCHEME");
  CompilerTitle = GetSectionValue(values, "COMPILER");
  ReadControllers(values);
  ReadFlags(values);
  // Has to come after COMPILER is read, since the architecture is set from that title.
  FBoard->SetArchitecture(CompilerTitle, FBoard->DefaultDevice);
  // Has to follow ReadControllers: the sections are read into the controllers chosen there.
  if (FBoard->DisplayController) FBoard->DisplayController->ReadProjectInfo(DesignerText);
  if (FBoard->TouchController) FBoard->TouchController->ReadProjectInfo(DesignerText);
  FBoard->KeepLoadedConnections = true;
  ReadCodeSections();
  // DesignerFiles is left alone, so a later save still goes to the file listed there, if there is
  // one.
  DesignerFolder = ExtractFilePath(fileName);
  DesignerFileName = std::string(fileName);
  return true;
}

// Looks both controllers up by name in the board's catalogues. A name that is not found brings a
// warning and a fallback, HX8347_D for the display and Default for touch, so that the load goes
// on.
void TProjectVistel::ReadControllers(const TStringList& values) {
  TBoard& board = *FBoard;
  const std::string display = GetSectionValue(values, "CONTROLLER");
  board.DisplayController = board.Controllers().FindDisplayController(display);
  if (board.DisplayController == nullptr) {
    ide::Dialogs().AskWarning(Joined("Display controller ", display) + std::string(DefaultEnding), "", "");
    board.DisplayController = board.Controllers().FindDisplayController("HX8347_D");
  }
  const std::string touch = GetSectionValue(values, "TPCONTROLLER");
  board.TouchController = board.Controllers().FindTouchController(touch);
  if (board.TouchController == nullptr) {
    ide::Dialogs().AskWarning(Joined("TP controller ", touch) + std::string(DefaultEnding), "", "");
    board.TouchController = board.Controllers().FindTouchController("Default");
  }
  // Depends on the display controller chosen above; for other displays a DBC line is ignored.
  if (board.IsSSD1963()) ReadFlag(values, "DBC", board.DBC);
  // These displays override the touch controller just read: an FT813 display gets FT81x even when
  // the block says Default.
  if (board.IsFT80xTouchModel())
    board.TouchController = board.Controllers().FindTouchController("FT80x");
  else if (board.IsFT81xTouchModel())
    board.TouchController = board.Controllers().FindTouchController("FT81x");
}

void TProjectVistel::ReadFlags(const TStringList& values) {
  TBoard& board = *FBoard;
  ReadFlag(values, "TP_ENABLED", TouchPanelEnabled);
  // Unlike the flags, this keeps no old value: a missing key, or any text but Preset, means
  // manual.
  board.CalibrationPreset = SameText(GetSectionValue(values, "CALIBRATION"), "Preset");
  try {
    board.SetSize(GetSectionValue(values, "DIMENSIONS"));
  } catch (const EConvertError&) {
    // A missing or unreadable size leaves the board's size as it was.
  }
  ReadFlag(values, "CUSTOM_TFT_ROUTINES", board.CustomTftRoutines);
  ReadFlag(values, "ONE_PIXEL_SPACE_WIDTH", OnePixelSpaceWidth);
  // A missing key counts as binary, and "code" in any case counts as code.
  board.ExtMem.ResourcesInCode = UpperCase(GetSectionValue(values, "RSRC_FORMAT")) == "CODE";
  ReadFlag(values, "RSRC_JPEG2BMP", board.ExtMem.JpegToBmp);
  ReadFlag(values, "RSRC_FILESYS", board.ExtMem.FileSystem);
  ReadFlag(values, "EXT_RSRC", ExternalResources);
  // The block records the external memory's name: a design saved again keeps it.
  board.ExtMem.Name = GetSectionValue(values, "EXT_MEM_TYPE");
}

void TProjectVistel::ReadCodeSections() {
  for (const TCodeSection& section : CodeSections)
    GetSection(section.Lines(*FBoard), DesignerText, section.Start, false, false);
}

// Compares file names without folder or case with the section as saved on disk, so names changed
// since the last save are not seen. The first entry with that value decides: for
// _etDriver=Demo_driver.vrsc the result is 2, the key's place in EditorTypeNames.
int32_t TProjectVistel::GetEditorType(const TProject& project, std::string_view fileName) {
  if (fileName.empty()) return static_cast<int32_t>(TEditorType::_etAny);
  TIniFile ini(ResolvePathCase(project.ProjectFileName));
  ini.Load();
  TStringList entries;
  ini.ReadSectionValues("Vistel", entries);
  const std::string name = ExtractFileName(fileName);
  for (int i = 0; i < entries.Count(); ++i) {
    if (!SameText(entries.ValueFromIndex(i), name)) continue;
    // EditorTypeNames must keep the order of TEditorType, since the index itself is returned as
    // the type.
    for (std::size_t type = 0; type < EditorTypeNames.size(); ++type)
      if (SameText(EditorTypeNames[type], entries.Names(i))) return static_cast<int32_t>(type);
    // The value matched but its key is no type name, as with the designer file's "File" key.
    return -1;
  }
  return static_cast<int32_t>(TEditorType::_etAny);
}

bool TProjectVistel::UsesBinaryResources() const {
  return !FBoard->ExtMem.ResourcesInCode;
}

// In "/p/MyDisplayProject.vrprj" the name starts at 3 and its full stop is 16 characters on; the
// smaller of 16 and 8 leaves "MyDispla", which gives "/p/MyDispla.RES".
std::string TProjectVistel::ResourceFileName(std::string_view projectFileName) {
  const size_t slash = projectFileName.rfind('/');
  const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  std::string_view name = projectFileName.substr(nameStart);
  // Without a full stop find() gives npos, the largest size_t, so the limit of 8 applies; substr
  // takes a shorter name whole.
  name = name.substr(0, std::min(name.find('.'), size_t{8}));
  std::string result(projectFileName.substr(0, nameStart));
  result += name;
  result += ".RES";
  return result;
}

}  // namespace vel::designer
