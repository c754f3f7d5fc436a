/*
 * Builds the display and touch controller descriptions from the two catalogue files and looks them
 * up by name. The folder must be set before a TQnControllers is default-constructed, because the
 * constructor reads both files at once. For each catalogue element a factory picks the class from
 * the element's name, the new object reads its own definition, and an owning list takes it over
 * under the name it then has. The touch list is afterwards split into two lists that share its
 * objects.
 */
#include "designer/hardware/Controllers.h"

#include "designer/hardware/BoardXml.h"
#include "designer/hardware/ControllerNames.h"
#include "designer/hardware/DisplayChipFT800.h"
#include "designer/hardware/DisplayChipTIVA.h"
#include "designer/hardware/TPControllerFT5X.h"
#include "designer/hardware/TPControllerFT800.h"
#include "designer/hardware/TPControllerSTMPE610.h"
#include "designer/hardware/TPControllerTSC2006.h"
#include "ide/common/Dialogs.h"
#include "ide/common/XmlFiles.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// A function-local static is constructed on the first call, so the folder can be set or read even
// while other statics are being initialised. It is empty until SetBoardDefinitionFolder runs.
std::string& BoardFolder() {
  static std::string folder;
  return folder;
}

void ReportBadCatalogue(const std::string& fileName, std::string_view reason) {
  ide::Dialogs().ShowError("Bad controller catalogue",
                           "The controller catalogue " + fileName + " cannot be read: " + std::string(reason),
                           "");
}

}  // namespace

const std::string& BoardDefinitionFolder() {
  return BoardFolder();
}
void SetBoardDefinitionFolder(std::string folder) {
  BoardFolder() = std::move(folder);
}

std::unique_ptr<TQnDisplayChip> TDisplayControllerFactory::CreateController(std::string_view name) {
  if (IsEveDisplayName(name)) return std::make_unique<TQnDisplayChip_FT800>();
  if (IsTIVAName(name)) return std::make_unique<TQnDisplayChip_TIVA>();
  return std::make_unique<TQnDisplayChip>();
}

std::unique_ptr<TQnTPController> TTPControllerFactory::CreateController(std::string_view name) {
  // Both engine names share one class; the flag is true for "FT80x" in any case and false for
  // "FT81x".
  if (IsEveTouchEngineName(name)) return std::make_unique<TQnTPController_FT800>(SameText(name, "FT80x"));
  if (IsTSC2006Name(name)) return std::make_unique<TQnTPController_TSC2006>();
  if (IsSTMPE610Name(name)) return std::make_unique<TQnTPController_STMPE610>();
  if (IsFT5XName(name)) return std::make_unique<TQnTPController_FT5X>();
  return std::make_unique<TQnTPController>();
}

// The folder and file name are joined without a separator, so the folder has to end with one. The
// language does not fix which of the two catalogues is read first.
TQnControllers::TQnControllers()
    : TQnControllers(LoadCatalogue(BoardDefinitionFolder() + std::string(DisplayCatalogueFile), false),
                     LoadCatalogue(BoardDefinitionFolder() + std::string(TouchCatalogueFile), true)) {}

TQnControllers::TQnControllers(std::unique_ptr<TStringList> displays, std::unique_ptr<TStringList> touches)
    : FDisplayList(std::move(displays)), FTouchList(std::move(touches)) {
  SplitTouchList();
}

// Copies through the virtual Clone of each description, so the classes chosen by the factories are
// kept. release() hands each copy to the new list, which owns its objects.
std::unique_ptr<TQnControllers> TQnControllers::Clone() const {
  auto displays = std::make_unique<TStringList>(true);
  for (int i = 0; i < FDisplayList->Count(); ++i)
    displays->AddObject((*FDisplayList)[i], DisplayController(i)->Clone().release());
  auto touches = std::make_unique<TStringList>(true);
  for (int i = 0; i < FTouchList->Count(); ++i)
    touches->AddObject((*FTouchList)[i], TouchController(i)->Clone().release());
  // The private constructor is out of reach for make_unique, hence the plain new. It also splits
  // the copied touch list afresh; copied split lists would still point at the objects of the
  // original.
  return std::unique_ptr<TQnControllers>(new TQnControllers(std::move(displays), std::move(touches)));
}

std::unique_ptr<TStringList> TQnControllers::LoadCatalogue(const std::string& fileName, bool touch) {
  auto list = std::make_unique<TStringList>(true);
  pugi::xml_document document;
  if (!ide::LoadXmlFile(fileName, document) || !document.document_element()) {
    ReportBadCatalogue(fileName, "the file is missing or is not well-formed XML.");
    return list;
  }
  try {
    for (pugi::xml_node child : document.document_element().children()) {
      // Comments and text between the elements are nodes too and are passed over. Without the
      // second test an "FT8xx" element would become a display controller of its own, since its
      // name contains "FT8".
      if (child.type() != pugi::node_element || SameText(child.name(), "FT8xx")) continue;
      if (touch) {
        std::unique_ptr<TQnTPController> controller = TTPControllerFactory::CreateController(child.name());
        controller->LoadDefinition(child);
        // The name is copied before release(). Written as one call, the arguments could be
        // evaluated with release() first, and the name would then be read through an empty
        // pointer.
        const std::string name = controller->Name;
        list->AddObject(name, controller.release());
      } else {
        std::unique_ptr<TQnDisplayChip> controller =
            TDisplayControllerFactory::CreateController(child.name());
        controller->LoadDefinition(child);
        const std::string name = controller->Name;
        list->AddObject(name, controller.release());
      }
    }
  } catch (const EConvertError& error) {
    ReportBadCatalogue(fileName, error.what());
    // Descriptions added before the failing element are dropped as well, so a caller gets the
    // whole catalogue or an empty list, not a part of it.
    list->Clear();
  }
  return list;
}

TQnDisplayChip* TQnControllers::FindDisplayController(std::string_view name) const {
  // LoadDefinition files this element under the underscore spelling, so the hyphen has to be
  // translated before the search.
  const std::string key = SameText(name, "HX8347-D") ? std::string("HX8347_D") : UpperCase(name);
  const int index = FDisplayList->IndexOf(key);
  return index < 0 ? nullptr : DisplayController(index);
}

TQnTPController* TQnControllers::FindTouchController(std::string_view name) const {
  const int index = FTouchList->IndexOf(UpperCase(name));
  return index < 0 ? nullptr : TouchController(index);
}

TQnDisplayChip* TQnControllers::DisplayController(int index) const {
  // The cast is unchecked and relies on the display list holding nothing but TQnDisplayChip
  // objects. The list keeps ownership: callers must not delete the result or use it after this
  // object is gone.
  return static_cast<TQnDisplayChip*>(FDisplayList->Objects(index));
}

TQnTPController* TQnControllers::TouchController(int index) const {
  return static_cast<TQnTPController*>(FTouchList->Objects(index));
}

// Runs once, from the constructor. Both split lists take the pointers held by the touch list
// without owning them, so an entry added to or removed from that list later would not be reflected
// here.
void TQnControllers::SplitTouchList() {
  for (int i = 0; i < FTouchList->Count(); ++i) {
    TStringList& list = IsEveTouchEngineName((*FTouchList)[i]) ? FEveTouchList : FOtherTouchList;
    list.AddObject((*FTouchList)[i], FTouchList->Objects(i));
  }
}

}  // namespace vel::designer
