// The packages of the repository filed into the browser's four lists, and the package library
// (Harvik.so beside the program) they are loaded and changed through.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ide/packages/HarvikBinding.h"
#include "ide/packages/SnaplingModel.h"

class QLibrary;

namespace vel::ide {

enum class TSnaplingListKind : int { Installed = 1, New = 2, Updates = 3, Browse = 4 };

class TSnaplingsModel {
 public:
  // `programFolder` with its trailing "/".
  explicit TSnaplingsModel(std::string programFolder);
  // Unloads the library, which joins its worker: the messenger is closed first while windows
  // that could be waited on are going (TPackageMessenger::Close).
  ~TSnaplingsModel();
  TSnaplingsModel(const TSnaplingsModel&) = delete;
  TSnaplingsModel& operator=(const TSnaplingsModel&) = delete;

  // The list of the kind (1 installed, 2 new, 3 updates, 4 browse); an empty list for any other.
  const std::vector<ISnaplingModel>& GetList(int kind) const;
  // Rebuilds the four lists from the index file (and the installed list and state file beside
  // it): -1 without an index, 0 when the package entries were bound, else 1. A package with a
  // bad version or date is left out and logged.
  int LoadPackages(const std::string& indexFile);
  void Reload();
  void AddPackage(const ISnaplingModel& package);
  // The id's package of any list; null when none holds it.
  ISnaplingModel FindPackage(int id) const;
  // Takes the id's package out of the `from` list and puts it first in the `to` list, where it
  // stands once. False when `from` does not hold it.
  bool MovePackage(int id, int from, int to);
  // Takes the id's package out of the list.
  void RemovePackage(int id, int kind);
  // True on failure: the library does not load or lacks one of the four loading entries.
  bool LoadLibrary();
  void SetProductTitle(std::string title) { FProductTitle = std::move(title); }
  const std::string& GetProductTitle() const { return FProductTitle; }
  const THarvikBinding& Entries() const { return FEntries; }

  std::string PackagesFolder() const;
  std::string IndexFile() const;  // parcelon_api/packages.snapling in the packages folder

 private:
  std::vector<ISnaplingModel>* List(int kind);

  std::string FProgramFolder;
  std::vector<ISnaplingModel> FBrowse, FInstalled, FUpdates, FNew;
  std::vector<std::string> FStates;  // "id=value" entries of the state file
  std::unique_ptr<QLibrary> FLibrary;
  THarvikBinding FEntries;
  std::string FProductTitle;
};

using ISnaplingsModel = std::shared_ptr<TSnaplingsModel>;

}  // namespace vel::ide
