/*
 * Loads the package library, reads the index it leaves on disk and files the packages into four
 * lists. LoadLibrary binds the entries, registers the callbacks and starts a load through Reload;
 * once the finish is reported, the owner calls LoadPackages to rebuild the lists. LoadPackages
 * reads the state file into FStates first, because AddPackage uses it to choose the lists. A
 * package that stands in two lists is one shared object, so a change to it shows in both.
 */
#include "ide/packages/SnaplingsModel.h"

#include <QDebug>
#include <QLibrary>
#include <algorithm>

#include "ide/common/IDEUtils.h"
#include "ide/packages/PackageMessages.h"
#include "ide/packages/SnaplingCallbacks.h"
#include "platform/FileNames.h"
#include "platform/PackagesFolder.h"
#include "platform/Text.h"
#include "platform/XmlFiles.h"

namespace vel::ide {

namespace {

// Gives GetList something to return by reference when the kind is unknown.
const std::vector<ISnaplingModel> NoPackages;

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

}  // namespace

TSnaplingsModel::TSnaplingsModel(std::string programFolder) : FProgramFolder(std::move(programFolder)) {}

TSnaplingsModel::~TSnaplingsModel() {
  // Destroying a QLibrary does not unload it, so this has to be done explicitly.
  if (FLibrary) FLibrary->unload();
}

std::string TSnaplingsModel::PackagesFolder() const { return vel::PackagesFolder(FProgramFolder); }

std::string TSnaplingsModel::IndexFile() const { return PackagesFolder() + "parcelon_api/packages.snapling"; }

const std::vector<ISnaplingModel>& TSnaplingsModel::GetList(int kind) const {
  // List only picks one of this object's lists.
  const std::vector<ISnaplingModel>* list = const_cast<TSnaplingsModel*>(this)->List(kind);
  return list != nullptr ? *list : NoPackages;
}

std::vector<ISnaplingModel>* TSnaplingsModel::List(int kind) {
  // The enum has a fixed underlying type, so casting any int is valid, and a value outside 1 to 4
  // falls through to null.
  switch (static_cast<TSnaplingListKind>(kind)) {
    case TSnaplingListKind::Installed: return &FInstalled;
    case TSnaplingListKind::New: return &FNew;
    case TSnaplingListKind::Updates: return &FUpdates;
    case TSnaplingListKind::Browse: return &FBrowse;
  }
  return nullptr;
}

ISnaplingModel TSnaplingsModel::FindPackage(int id) const {
  // The order of the lists does not affect the result, since AddPackage files the same object
  // wherever a package appears twice.
  for (const auto* list : {&FBrowse, &FInstalled, &FUpdates, &FNew})
    for (const ISnaplingModel& package : *list)
      if (package->GetId() == id) return package;
  return nullptr;
}

bool TSnaplingsModel::MovePackage(int id, int from, int to) {
  std::vector<ISnaplingModel>* source = List(from);
  std::vector<ISnaplingModel>* target = List(to);
  if (source == nullptr || target == nullptr) return false;
  const auto same = [id](const ISnaplingModel& p) { return p->GetId() == id; };
  const auto found = std::find_if(source->begin(), source->end(), same);
  if (found == source->end()) return false;
  // A copy of the shared pointer, not a reference: the erase below destroys the list's own pointer
  // and could otherwise free the package.
  const ISnaplingModel package = *found;
  source->erase(found);
  if (std::none_of(target->begin(), target->end(), same)) target->insert(target->begin(), package);
  return true;
}

void TSnaplingsModel::RemovePackage(int id, int kind) {
  if (std::vector<ISnaplingModel>* list = List(kind))
    std::erase_if(*list, [id](const ISnaplingModel& p) { return p->GetId() == id; });
}

bool TSnaplingsModel::LoadLibrary() {
  if (FLibrary) FLibrary->unload();
  // The old entries point into the library just unloaded, so they are dropped before anything can
  // call them.
  FEntries = {};
  FLibrary = std::make_unique<QLibrary>(QString::fromStdString(FProgramFolder + HarvikFileName));
  if (!FLibrary->load()) return true;
  FEntries = THarvikBinding::Resolve(*FLibrary);
  if (FEntries.initDllCoreApp) FEntries.initDllCoreApp();
  if (FEntries.setErrorHandler) FEntries.setErrorHandler(SnaplingCallbacks::Error);
  // The callbacks are registered before Reload starts the work, so that even a quick finish is
  // reported.
  if (FEntries.onLoadPackagesFinished) FEntries.onLoadPackagesFinished(SnaplingCallbacks::PackagesLoaded);
  if (FEntries.loadPackages) Reload();
  return !FEntries.HasLoading();
}

void TSnaplingsModel::Reload() {
  if (!FEntries.loadPackages) return;
  const std::string language = TIDEUtils::GetLanguageName(TIDEUtils::GetLanguage());
  const std::string architecture = TIDEUtils::GetArchitectureName(TIDEUtils::GetArchitecture());
  // The strings are locals and end with this function; the call gets only pointers to their text.
  FEntries.loadPackages(language.c_str(), architecture.c_str());
}

int TSnaplingsModel::LoadPackages(const std::string& indexFile) {
  // The lists are emptied before the index is looked for, so a result of -1 leaves them empty
  // rather than stale.
  for (auto* list : {&FBrowse, &FInstalled, &FUpdates, &FNew}) list->clear();
  FStates.clear();
  std::string state;
  if (ReadFileBytes(ResolvePathCase(PackagesFolder() + "parcelon_api/snaplingsState.snapling"), state))
    for (std::size_t start = 0; start < state.size();) {
      // Without a further ";" find returns npos, which min turns into the end of the text. So
      // "12=new; 15=update" gives "12=new" and "15=update", and blank entries are dropped.
      const std::size_t end = std::min(state.find(';', start), state.size());
      if (std::string entry = Trimmed(std::string_view(state).substr(start, end - start)); !entry.empty())
        FStates.push_back(std::move(entry));
      start = end + 1;
    }
  pugi::xml_document document;
  if (!FileExists(indexFile) || !LoadXmlFile(indexFile, document)) return -1;
  const std::string architecture = TIDEUtils::GetArchitectureName(TIDEUtils::GetArchitecture());
  for (pugi::xml_node node : document.document_element().children()) {
    auto package = std::make_shared<TSnaplingModel>(PackagesFolder());
    // LoadFromNode returns true on failure.
    if (package->LoadFromNode(node, architecture)) {
      qDebug().noquote() << "Package skipped, bad version or date:" << node.attribute("id").value();
      continue;
    }
    package->SetEntries(FEntries);
    // Without the package entries no package passes this test, so the lists stay empty and the
    // result is 1. The extension is compared in lower case, so ".VPKG" passes as well.
    if (!FEntries.HasPackageOps() || LowerCase(ExtractFileExt(package->GetDownloadLink())) != ".vpkg") continue;
    package->LoadInstalled();
    AddPackage(package);
  }
  return FEntries.HasPackageOps() ? 0 : 1;
}

void TSnaplingsModel::AddPackage(const ISnaplingModel& package) {
  // The "=" belongs to the key: without it, id 1 would also match the entry "12=new". The first
  // matching entry wins.
  const std::string key = std::to_string(package->GetId()) + "=";
  std::string status;
  for (const std::string& entry : FStates)
    if (entry.starts_with(key)) {
      status = entry.substr(key.size());
      break;
    }
  // The state file can be older than an install: an installed package is never offered again.
  if (status == "new" && package->GetInstalledName().empty()) {
    FBrowse.push_back(package);
    FNew.push_back(package);
  } else if (status == "update") {
    FInstalled.push_back(package);
    FUpdates.push_back(package);
    package->SetHasUpdate(true);
  } else if (!package->GetInstalledName().empty()) {
    FInstalled.push_back(package);
    package->SetHasUpdate(false);
  } else {
    FBrowse.push_back(package);
  }
}

}  // namespace vel::ide
