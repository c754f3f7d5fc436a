// One package of the repository's index as the package browser shows it: what the index says
// of it, what the installed list says, the package library's entries bound for it, and the
// flags of what is going on with it. Shared by the lists, tree nodes and busy states.
#pragma once

#include <QDateTime>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "ide/packages/HarvikBinding.h"

namespace vel::ide {

class TSnaplingModel {
 public:
  // `packagesFolder` (PackagesFolder) holds the index and the installed list.
  explicit TSnaplingModel(std::string packagesFolder) : FPackagesFolder(std::move(packagesFolder)) {}

  int GetId() const { return FId; }
  const std::string& GetName() const { return FName; }
  const std::string& GetInstalledName() const { return FInstalledName; }
  int GetVersion() const { return FVersion; }
  int GetInstalledVersion() const { return FInstalledVersion; }
  const std::string& GetAuthor() const { return FAuthor; }
  const std::string& GetCategory() const { return FCategory; }
  const std::string& GetDescription() const { return FDescription; }
  const std::string& GetBlogText() const { return FBlogText; }
  const std::string& GetImage() const { return FImage; }
  const std::string& GetProductLink() const { return FProductLink; }
  const std::string& GetDownloadLink() const { return FDownloadLink; }
  int GetDownloaded() const { return FDownloaded; }
  const QDateTime& GetLastChecked() const { return FLastChecked; }
  const QDateTime& GetModified() const { return FModified; }
  const QDateTime& GetCreated() const { return FCreated; }
  int GetRating() const { return FRating; }
  void SetNote(std::string note) { FNote = std::move(note); }
  void SetInstalledName(std::string name) { FInstalledName = std::move(name); }
  // The library's last status text for the package: after a refused step, the reason.
  const std::string& GetStatus() const { return FStatus; }
  void SetStatus(std::string text) { FStatus = std::move(text); }

  // Reads one package element of the index; the download link is the first "files" child whose
  // "microcontroller" is the architecture (without regard to case). False when done; true for a
  // version that is not digits and dots or a date not "dd/mm/yyyy hh:mm:ss".
  bool LoadFromNode(const pugi::xml_node& node, std::string_view architecture);
  // Sets the "package_name" text of the id's entry in the XML file and saves it: false on
  // success, true when the file, entry or element is missing or the file cannot be written.
  bool SetPackageName(const std::string& fileName, int id, std::string_view text) const;
  std::string GetPackageName(int id) const;  // of the id's entry in the index

  // Register the callbacks and call the library; see the model's algorithms.
  void Install();
  void Uninstall();
  void Update();

  const THarvikBinding& Entries() const { return FEntries; }
  void SetEntries(const THarvikBinding& entries) { FEntries = entries; }

  static std::string GetAttribute(const pugi::xml_node& node, std::string_view name);
  // Installed name and version from the installed list (the version kept when not listed).
  void LoadInstalled();

  void SetDownloading(bool value) { FDownloading = value; }
  bool GetDownloading() const { return FDownloading; }
  void SetHasUpdate(bool value) { FHasUpdate = value; }
  bool GetHasUpdate() const { return FHasUpdate; }
  bool GetInstalling() const { return FInstalling; }
  void SetInstalling(bool value) { FInstalling = value; }
  bool GetUninstalling() const { return FUninstalling; }
  void SetUninstalling(bool value) { FUninstalling = value; }
  bool GetInstallFailed() const { return FInstallFailed; }
  bool GetPending() const { return FPending; }
  void SetPending(bool value) { FPending = value; }
  bool GetAvailable() const { return FAvailable; }
  void SetAvailable(bool value) { FAvailable = value; }

  // "1.0.2.0" is 1020; false for a text that is not digits and dots.
  static bool VersionNumber(std::string_view text, int& version);

 private:
  std::string FPackagesFolder;
  int FId = -1;
  std::string FName, FInstalledName;
  int FVersion = 1000;
  int FInstalledVersion = 0;
  std::string FAuthor, FCategory, FDescription, FBlogText, FImage, FProductLink, FDownloadLink, FNote,
      FStatus;
  int FRating = -1;
  int FDownloaded = -1;
  QDateTime FCreated, FModified, FLastChecked;
  THarvikBinding FEntries;
  bool FHasUpdate = false, FDownloading = false, FInstalling = false, FUninstalling = false, FPending = false,
       FInstallFailed = false, FAvailable = false;
};

using ISnaplingModel = std::shared_ptr<TSnaplingModel>;

}  // namespace vel::ide
