/*
 * Reads, copies and writes the description of a display board as one XML file. Loading works on a
 * private copy: Read fills the copy step by step, throws EConvertError at the first value it
 * cannot accept, and the finished copy then replaces the board in one move. Each board carries its
 * own controller catalogue, and the two controller pointers normally refer to entries of it, so
 * copying has to redirect them. The display controller has to be settled before the touch
 * controller and DBC, because both depend on its name. The name tests at the end steer what is
 * read and what is written.
 */
#include "designer/hardware/Board.h"

#include <algorithm>
#include <pugixml.hpp>
#include <span>

#include "designer/hardware/BoardXml.h"
#include "designer/hardware/ControllerNames.h"
#include "designer/hardware/Controllers.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/hardware/TPController.h"
#include "ide/common/Dialogs.h"
#include "ide/common/Utils.h"
#include "ide/common/XmlFiles.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// The code blocks read in this order; the custom routines are written only for displays that
// are neither EVE nor TIVA.
struct TCodeBlock {
  std::string_view Element;
  TStringList TBoard::*Lines;
};
// MCU_INIT has to stay the first row: SaveToFile writes it for every board and takes the rows
// after it, through subspan(1), as the ones that depend on the display.
constexpr TCodeBlock CodeBlocks[] = {
    {"MCU_INIT", &TBoard::McuInit},
    {"SET_INDEX", &TBoard::SetIndex},
    {"WRITE_COMMAND", &TBoard::WriteCommand},
    {"WRITE_DATA", &TBoard::WriteData},
    {"ADDITIONAL_CODE", &TBoard::AdditionalCode},
};

// The flags of development boards that the generated code treats apart.
struct TBoardFlag {
  const char* Element;
  bool TBoard::*Value;
};
// A flag is written only when it is set, and Read turns a flag off when its element is absent, so
// both states survive saving and loading.
constexpr TBoardFlag BoardFlags[] = {
    {"TFT_16BIT_LIBRARY", &TBoard::Tft16BitLibrary},
    {"PERIPHERAL_PIN_SELECT", &TBoard::PeripheralPinSelect},
    {"MAKER_BOARD", &TBoard::MakerBoard},
    {"ROTATED_CALIBRATION", &TBoard::RotatedCalibration},
    {"CALIBRATE_MAXIMUM_FIRST", &TBoard::CalibrateMaxFirst},
};

// Pairs an element of a memory entry with the list that holds its lines. ReadExtMem and SaveToFile
// walk the same table, so a new row is read and written alike.
struct TExtMemBlock {
  std::string_view Element;
  TStringList TExtMem::*Lines;
};
constexpr TExtMemBlock ExtMemBlocks[] = {
    {"DECL", &TExtMem::DECL}, {"INIT", &TExtMem::INIT}, {"READ", &TExtMem::READ}};

// The text of a child the file must have.
std::string RequiredText(const pugi::xml_node& root, const char* name) {
  // Only absence is an error here; an element that is present but empty passes and gives an empty
  // text.
  const pugi::xml_node child = root.child(name);
  if (!child) throw EConvertError(std::string("the element ") + name + " is missing");
  return child.text().get();
}

// SaveToFile uses the board's name as the root element, so a name that XML would refuse has to be
// caught first. "Board-2" passes; "2Board" fails because a digit may not stand at index 0, and "My
// Board" fails at the space.
bool IsXmlName(std::string_view name) {
  if (name.empty() || StartsText("xml", name)) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = UpCase(name[i]);
    const bool letter = (c >= 'A' && c <= 'Z') || c == '_';
    const bool later = (c >= '0' && c <= '9') || c == '.' || c == '-';
    if (!letter && (i == 0 || !later)) return false;
  }
  return true;
}

// A null controller gives -1, the same answer as one the list does not hold; the copy constructor
// then takes over the source pointer as it is, so null stays null.
int32_t IndexOfObject(const TStringList& list, const TObject* object) {
  return object == nullptr ? -1 : list.IndexOfObject(object);
}

}  // namespace

TBoard::TBoard() : FControllers(std::make_unique<TQnControllers>()) {}

// Defined here because destroying the unique_ptr needs the complete type of TQnControllers, which
// the header only declares.
TBoard::~TBoard() = default;

// Every field is listed by hand, so a new one has to be added here too; a new row in CodeBlocks or
// BoardFlags reaches Assign, Read and SaveToFile but not this constructor.
TBoard::TBoard(const TBoard& source, TCopyTag)
    : IsSystem(source.IsSystem),
      Name(source.Name),
      Size(source.Size),
      Width(source.Width),
      Height(source.Height),
      Architecture(source.Architecture),
      DefaultDevice(source.DefaultDevice),
      DefaultClock(source.DefaultClock),
      DefaultScheme(source.DefaultScheme),
      CalibrationPreset(source.CalibrationPreset),
      McuInit(source.McuInit),
      SetIndex(source.SetIndex),
      WriteCommand(source.WriteCommand),
      WriteData(source.WriteData),
      AdditionalCode(source.AdditionalCode),
      CustomTftRoutines(source.CustomTftRoutines),
      Tft16BitLibrary(source.Tft16BitLibrary),
      PeripheralPinSelect(source.PeripheralPinSelect),
      MakerBoard(source.MakerBoard),
      RotatedCalibration(source.RotatedCalibration),
      CalibrateMaxFirst(source.CalibrateMaxFirst),
      ExtMem(source.ExtMem),
      KeepLoadedConnections(source.KeepLoadedConnections),
      DBC(source.DBC),
      FControllers(source.FControllers->Clone()) {
  // The pointers are carried over by position: a display controller at index 3 of the source's
  // list becomes entry 3 of the cloned list. This relies on the clone keeping the order of both
  // lists. A controller from outside the source's catalogue has no index, and the copy goes on
  // sharing that object.
  const int display = IndexOfObject(source.FControllers->DisplayList(), source.DisplayController);
  const int touch = IndexOfObject(source.FControllers->TouchList(), source.TouchController);
  DisplayController = display < 0 ? source.DisplayController : FControllers->DisplayController(display);
  TouchController = touch < 0 ? source.TouchController : FControllers->TouchController(touch);
}

// Moving hands over the catalogue object without relocating it, so the controller pointers moved
// along with it still fit. The catalogue this board had before is destroyed, and a reference
// obtained earlier from Controllers() must not be used afterwards.
TBoard& TBoard::operator=(TBoard&&) = default;

// The catalogue of this board stays as it is while the controller pointers come from the source,
// so those controller objects have to outlive their use here.
void TBoard::Assign(const TBoard& source) {
  Name = source.Name;
  DisplayController = source.DisplayController;
  TouchController = source.TouchController;
  Size = source.Size;
  Width = source.Width;
  Height = source.Height;
  Architecture = source.Architecture;
  DefaultDevice = source.DefaultDevice;
  DefaultClock = source.DefaultClock;
  CalibrationPreset = source.CalibrationPreset;
  for (const TCodeBlock& block : CodeBlocks) (this->*block.Lines).Assign(source.*block.Lines);
  CustomTftRoutines = source.CustomTftRoutines;
  for (const TBoardFlag& flag : BoardFlags) this->*flag.Value = source.*flag.Value;
  ExtMem.Assign(source.ExtMem);
}

// make_unique cannot reach the private constructor, hence the plain new.
std::unique_ptr<TBoard> TBoard::Clone() const {
  return std::unique_ptr<TBoard>(new TBoard(*this, TCopyTag{}));
}

void TBoard::CopyFrom(const TBoard& source) {
  // Without the test, copying a board onto itself would replace its catalogue and invalidate
  // references to the old one.
  if (&source != this) *this = TBoard(source, TCopyTag{});
}

bool TBoard::LoadFromFile(std::string_view fileName) {
  if (fileName.empty()) return false;
  // The copy starts with the present values, so an optional element the file lacks, such as
  // CALIBRATION or a code block, keeps what the board had before. An exception leaves only the
  // copy half filled.
  TBoard loaded(*this, TCopyTag{});
  try {
    loaded.Read(fileName);
  } catch (const EConvertError&) {
    ide::Dialogs().ShowError(
        "Bad board config file",
        "Bad board confing file. Please check out for board definition file xml syntax validity", "");
    return false;
  }
  *this = std::move(loaded);
  return true;
}

void TBoard::Read(std::string_view fileName) {
  // Without display controllers neither the named one nor the default could be found, so loading
  // stops before the file is opened.
  if (FControllers->DisplayList().Count() == 0) throw EConvertError("no display controller catalogue");
  pugi::xml_document document;
  if (!ide::LoadXmlFile(fileName, document) || !document.document_element())
    throw EConvertError("the file is missing or is not well-formed XML");
  KeepLoadedConnections = true;
  // The name follows the file, not the root element, so a renamed file gives a renamed board.
  Name = ChangeFileExt(ExtractFileName(fileName), "");
  const pugi::xml_node root = document.document_element();
  if (const pugi::xml_node type = root.child("BOARD_TYPE")) IsSystem = SameText(type.text().get(), "SYSTEM");
  // A missing SIZE arrives as an empty text, which has no "x" and makes SetSize throw.
  SetSize(GetChildText(root, "SIZE"));
  DefaultDevice = RequiredText(root, "DEFAULT_DEVICE");
  DefaultClock = RequiredText(root, "DEFAULT_CLOCK");
  DefaultScheme = root.child("DEFAULT_SCHEME") ? GetChildText(root, "DEFAULT_SCHEME") : "Default";
  // The architecture is taken from the product title, not from the ARHITECTURE element that
  // SaveToFile writes.
  SetArchitecture(ide::GetProductTitle(), DefaultDevice);
  ReadControllers(root);
  if (const pugi::xml_node calibration = root.child("CALIBRATION"))
    CalibrationPreset = SameText(calibration.text().get(), "PRESET");
  const pugi::xml_node custom = root.child("CUSTOM_TFT_ROUTINES");
  // Unlike the code blocks, this switch and the flags below fall back to false when absent. A text
  // such as "yes" is no boolean and ends the whole load.
  CustomTftRoutines = custom && StrToBool(custom.text().get());
  for (const TBoardFlag& flag : BoardFlags) {
    const pugi::xml_node node = root.child(flag.Element);
    this->*flag.Value = node && StrToBool(node.text().get());
  }
  for (const TCodeBlock& block : CodeBlocks) ReadCodeBlock(root, block.Element, this->*block.Lines);
  ReadExtMem(root);
}

void TBoard::ReadControllers(const pugi::xml_node& root) {
  if (const pugi::xml_node controller = root.child("CONTROLLER")) {
    const std::string name = controller.text().get();
    DisplayController = FControllers->FindDisplayController(name);
    if (DisplayController != nullptr) {
      // The connections are loaded into the entry of this board's own catalogue. During
      // LoadFromFile that is the copy's catalogue, so a later failure does not touch the entries
      // of the original board.
      DisplayController->SelectConnections(UpdateArchitecture());
      DisplayController->LoadFromBoard(root);
    } else {
      ide::Dialogs().AskWarning(
          "Display controller " + name + " does not exists in board and wiil be set to default one", "", "");
      // An unknown name does not fail the load: the user is warned and the default entry is used,
      // without loading connections from the file into it.
      DisplayController = FControllers->FindDisplayController("HX8347_D");
      if (DisplayController == nullptr)
        throw EConvertError("the catalogue lacks the default display controller");
    }
  }
  // Cleared first so that the value copied from the earlier board cannot survive a change to
  // another display controller.
  DBC = false;
  if ((IsSSD1963() || IsSSD1963_8Bit()) && root.child("DBC")) DBC = StrToBool(GetChildText(root, "DBC"));

  const pugi::xml_node touch = root.child("TPCONTROLLER");
  TouchController = FControllers->FindTouchController(touch ? touch.text().get() : "Default");
  // An EVE display has its own touch engine, so "Default" or a missing TPCONTROLLER is replaced by
  // the entry for the display's touch model. An EVE display matching neither model keeps the
  // default entry.
  if (IsDefaultTouchController() && IsEveDisplay()) {
    if (IsFT80xTouchModel())
      TouchController = FControllers->FindTouchController("FT80x");
    else if (IsFT81xTouchModel())
      TouchController = FControllers->FindTouchController("FT81x");
  }
  if (TouchController != nullptr) {
    TouchController->SelectConnections(UpdateArchitecture());
    TouchController->LoadFromBoard(root, false);
  }
}

void TBoard::ReadExtMem(const pugi::xml_node& root) {
  // With several memory elements the last one decides the name, while a block or SELECTED
  // attribute it lacks keeps the value of the one before. Without EXT_MEM the loop does not run
  // and ExtMem is unchanged.
  for (pugi::xml_node memory : root.child("EXT_MEM").children()) {
    if (memory.type() != pugi::node_element) continue;
    ExtMem.Name = memory.name();
    if (const pugi::xml_attribute selected = memory.attribute("SELECTED"))
      ExtMem.Selected = StrToBool(selected.value());
    for (const TExtMemBlock& block : ExtMemBlocks) ReadCodeBlock(memory, block.Element, ExtMem.*block.Lines);
  }
}

bool TBoard::SaveToFile(std::string_view fileName) const {
  // All preconditions are tested before the document is built, so a refused board leaves an
  // existing file alone. Read accepts a clock that is no number; it is refused only here.
  int32_t clock = 0;
  if (DisplayController == nullptr || TouchController == nullptr || !TryStrToInt(DefaultClock, clock) ||
      !IsXmlName(Name))
    return false;
  pugi::xml_document document;
  pugi::xml_node root = document.append_child(Name.c_str());
  AddTextChild(root, "BOARD_TYPE", IsSystem ? "SYSTEM" : "USER");
  AddTextChild(root, "CONTROLLER", DisplayController->Name);
  AddTextChild(root, "TPCONTROLLER", TouchController->Name);
  AddTextChild(root, "SIZE", Size);
  AddTextChild(root, "ARHITECTURE",
               LowerCase(EnumValueText(ArchitectureNames[static_cast<std::size_t>(Architecture)])));
  AddTextChild(root, "DEFAULT_DEVICE", DefaultDevice);
  AddTextChild(root, "DEFAULT_CLOCK", IntToStr(clock));
  AddTextChild(root, "DEFAULT_SCHEME", DefaultScheme);
  if (IsSSD1963() || IsSSD1963_8Bit()) AddTextChild(root, "DBC", BoolToStr(DBC));
  DisplayController->SaveToBoard(root);
  TouchController->SaveToBoard(root);
  for (const TBoardFlag& flag : BoardFlags)
    if (this->*flag.Value) AddTextChild(root, flag.Element, BoolToStr(true));
  WriteCodeBlock(root, "MCU_INIT", McuInit);
  // For EVE and TIVA displays these elements are left out, and the missing CUSTOM_TFT_ROUTINES
  // reads back as false.
  if (!IsEveDisplay() && !IsTIVA()) {
    AddTextChild(root, "CUSTOM_TFT_ROUTINES", BoolToStr(CustomTftRoutines));
    for (const TCodeBlock& block : std::span(CodeBlocks).subspan(1))
      WriteCodeBlock(root, block.Element, this->*block.Lines);
  }
  // Whatever was read, the memory is written as MMC and selected.
  pugi::xml_node memory = AddTextChild(AddTextChild(root, "EXT_MEM", ""), "MMC", "");
  memory.append_attribute("SELECTED").set_value("True");
  for (const TExtMemBlock& block : ExtMemBlocks) WriteCodeBlock(memory, block.Element, ExtMem.*block.Lines);
  AddTextChild(root, "CALIBRATION", CalibrationPreset ? "PRESET" : "MANUAL");
  return ide::SaveXmlFile(document, fileName);
}

void TBoard::SetSize(std::string_view text) {
  const std::size_t at = text.find('x');
  if (at == std::string_view::npos) throw EConvertError(Joined("'", text) + "' is not a board size");
  // Both parts are converted before a field is assigned, so a failure changes nothing. "240x320"
  // gives Width 320 and Height 240 while Size keeps the text as written; "320X240" is refused
  // because only a small "x" separates.
  const int32_t first = StrToInt(text.substr(0, at));
  const int32_t second = StrToInt(text.substr(at + 1));
  Size = std::string(text);
  Width = std::max(first, second);
  Height = std::min(first, second);
}

void TBoard::SetArchitecture(std::string_view name, std::string_view) {
  Architecture = SameText(name, ide::GetProductTitle()) ? TArchitecture::_arPIC : ArchitectureFromName(name);
}

bool TBoard::UpdateArchitecture() {
  SetArchitecture(ide::GetProductTitle(), DefaultDevice);
  // The result goes to SelectConnections. For the listed architectures it depends on the current
  // display, so DisplayController has to be set before the call.
  switch (Architecture) {
    case TArchitecture::_arARM_ST:
    case TArchitecture::_arARM_CEC:
    case TArchitecture::_arARM_NXP:
    case TArchitecture::_arFT90x:
      return IsEveDisplay();
    default:
      return true;
  }
}

namespace {
template <typename TController>
bool NameTest(const TController* controller, bool (*test)(std::string_view)) {
  // The null test lets every name test below be asked before a controller is chosen; the answer is
  // then false.
  return controller != nullptr && test(controller->Name);
}
}  // namespace

bool TBoard::IsEveDisplay() const {
  return NameTest(DisplayController, IsEveDisplayName);
}
bool TBoard::IsFT800Or801() const {
  return NameTest(DisplayController, IsFT800Or801Name);
}
bool TBoard::IsFT810Or811() const {
  return NameTest(DisplayController, IsFT810Or811Name);
}
bool TBoard::IsFT812Or813() const {
  return NameTest(DisplayController, IsFT812Or813Name);
}
// The touch model is judged by the display controller's name, not the touch controller's, which is
// why ReadControllers can use it to pick the touch controller.
bool TBoard::IsFT80xTouchModel() const {
  return NameTest(DisplayController, IsFT80xTouchModelName);
}
bool TBoard::IsFT81xTouchModel() const {
  return NameTest(DisplayController, IsFT81xTouchModelName);
}
bool TBoard::IsHX8347D() const {
  return NameTest(DisplayController, IsHX8347DName);
}
bool TBoard::IsTIVA() const {
  return NameTest(DisplayController, IsTIVAName);
}
bool TBoard::IsSSD1963() const {
  return NameTest(DisplayController, IsSSD1963Name);
}
bool TBoard::IsSSD1963_8Bit() const {
  return NameTest(DisplayController, IsSSD1963_8BitName);
}
bool TBoard::IsDefaultTouchController() const {
  return NameTest(TouchController, IsDefaultTouchControllerName);
}
bool TBoard::IsEveTouchController() const {
  return NameTest(TouchController, IsEveTouchEngineName);
}
bool TBoard::IsTSC2006() const {
  return NameTest(TouchController, IsTSC2006Name);
}
bool TBoard::IsSTMPE610() const {
  return NameTest(TouchController, IsSTMPE610Name);
}
bool TBoard::IsFT5XTouchController() const {
  return NameTest(TouchController, IsFT5XName);
}

}  // namespace vel::designer
