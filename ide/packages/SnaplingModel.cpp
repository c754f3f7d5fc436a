/*
 * Fills a package object from the XML index and the installed list, and drives the package
 * library's steps for it. LoadFromNode takes the index entry, including the id that LoadInstalled
 * then looks up in the installed list, so the index entry has to be read first. Install, Uninstall
 * and Update register their callbacks before they make the request, so that the library can
 * already report while it works. Uninstall and Update also pass on the installed name, which must
 * be set by then. The XML is parsed anew for each lookup and no document is kept between calls.
 */
#include "ide/packages/SnaplingModel.h"

#include <charconv>

#include "ide/packages/SnaplingCallbacks.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "platform/XmlFiles.h"

namespace vel::ide {

namespace {

constexpr const char* IndexFileName = "parcelon_api/packages.snapling";
constexpr const char* InstalledFileName = "parcelon_api/installedPackages.snapling";

// Decimal integer, or the fallback.
int Integer(std::string_view text, int fallback) {
  // The whole text has to be the number: "12" gives 12, while "12a", " 12", an empty text and a
  // value too large for an int give the fallback.
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : fallback;
}

// The fixed "dd/mm/yyyy hh:mm:ss", whatever the locale; an empty text is no date.
bool ReadDate(std::string_view text, QDateTime& date) {
  // The date keeps its earlier value here and the result still counts as success, so a package
  // without a date loads normally.
  if (text.empty()) return true;
  date = QDateTime::fromString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                               QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  return date.isValid();
}

pugi::xml_node FindById(const pugi::xml_document& document, int id) {
  for (pugi::xml_node node : document.document_element().children())
    if (Integer(node.attribute("id").value(), -1) == id) return node;
  // The null node needs no check by callers that chain on it: pugixml answers child, attribute and
  // text calls on it with empty results.
  return {};
}

}  // namespace

bool TSnaplingModel::VersionNumber(std::string_view text, int& version) {
  std::string digits;
  for (char c : text) {
    if (c == '.') continue;
    if (c < '0' || c > '9') return false;
    digits += c;
  }
  // The number is written on success only, so text without digits, such as "..", or digits beyond
  // the int range leave the caller's value alone. LoadFromNode relies on this to keep the earlier
  // FVersion.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), version);
  return !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
}

std::string TSnaplingModel::GetAttribute(const pugi::xml_node& node, std::string_view name) {
  return node.attribute(std::string(name).c_str()).value();
}

bool TSnaplingModel::LoadFromNode(const pugi::xml_node& node, std::string_view architecture) {
  const auto child = [&](const char* name) { return std::string(node.child(name).text().get()); };
  FId = Integer(GetAttribute(node, "id"), -1);
  FName = child("name");
  FDescription = child("description");
  FBlogText = child("blog_text");
  FProductLink = child("product_link");
  FCategory = child("category");
  FImage = child("image");
  FRating = Integer(child("rating"), -1);
  FDownloaded = Integer(child("downloaded"), -1);
  FAuthor = child("author");
  // Cleared first so that a reload without a matching file does not keep the old link; FAvailable
  // is derived from it below.
  FDownloadLink.clear();
  for (pugi::xml_node file : node.child("files").children())
    if (SameText(GetAttribute(file, "microcontroller"), architecture)) {
      FDownloadLink = GetAttribute(file, "download_link");
      break;
    }
  FHasUpdate = false;
  FAvailable = !FDownloadLink.empty();
  // Reading stops at the first bad date and leaves the later ones as they were. The other fields
  // are set by then, even when the result reports a failure.
  const bool datesRead = ReadDate(GetAttribute(node, "project_created"), FCreated) &&
                         ReadDate(GetAttribute(node, "project_modified"), FModified) &&
                         ReadDate(child("last_checked"), FLastChecked);
  return !VersionNumber(GetAttribute(node, "version"), FVersion) || !datesRead;
}

bool TSnaplingModel::SetPackageName(const std::string& fileName, int id, std::string_view text) const {
  pugi::xml_document document;
  if (!FileExists(fileName) || !LoadXmlFile(fileName, document)) return true;
  pugi::xml_node element = FindById(document, id).child("package_name");
  if (!element) return true;
  element.text() = std::string(text).c_str();
  return !SaveXmlFile(document, ResolvePathCase(fileName));
}

std::string TSnaplingModel::GetPackageName(int id) const {
  pugi::xml_document document;
  if (!LoadXmlFile(FPackagesFolder + IndexFileName, document)) return {};
  return FindById(document, id).child("package_name").text().get();
}

void TSnaplingModel::LoadInstalled() {
  // Emptied before the file is read, so an unreadable list or an unlisted id leaves an empty name,
  // which the end of a busy state takes as not installed.
  FInstalledName.clear();
  pugi::xml_document document;
  if (!LoadXmlFile(FPackagesFolder + InstalledFileName, document)) return;
  const pugi::xml_node entry = FindById(document, FId);
  if (!entry) return;
  FInstalledName = entry.text().get();
  int version = 0;
  if (VersionNumber(GetAttribute(entry, "version"), version)) FInstalledVersion = version;
}

void TSnaplingModel::Install() {
  namespace cb = SnaplingCallbacks;
  // Each attempt starts without the mark of an earlier failure. A non-zero answer from the library
  // sets it again, and TSnaplingState::SetStatusText then shows the failure text.
  FInstallFailed = false;
  if (FEntries.onInstallPackageFinished) FEntries.onInstallPackageFinished(cb::InstallFinished);
  if (FEntries.onDownloadPackageFinished) FEntries.onDownloadPackageFinished(cb::DownloadFinished);
  if (FEntries.onDownloadProgress) FEntries.onDownloadProgress(cb::DownloadProgress);
  if (FEntries.onDownloadStatus) FEntries.onDownloadStatus(cb::DownloadStatus);
  if (FEntries.onInstallPackageFinished) FEntries.onInstallPackageFinished(cb::InstallFinished);
  if (FEntries.onPackagePending) FEntries.onPackagePending(cb::Pending);
  if (FEntries.installPackage && FEntries.installPackage(FId) != 0) FInstallFailed = true;
}

void TSnaplingModel::Uninstall() {
  namespace cb = SnaplingCallbacks;
  // An entry that is not bound is null and is skipped, here and in the other steps.
  if (FEntries.onUnInstallPackageFinished) FEntries.onUnInstallPackageFinished(cb::UninstallFinished);
  if (FEntries.onPackagePending) FEntries.onPackagePending(cb::Pending);
  if (FEntries.uninstallPackage) FEntries.uninstallPackage(FId, FInstalledName.c_str());
}

void TSnaplingModel::Update() {
  namespace cb = SnaplingCallbacks;
  if (FEntries.onDownloadProgress) FEntries.onDownloadProgress(cb::DownloadProgress);
  if (FEntries.onDownloadStatus) FEntries.onDownloadStatus(cb::DownloadStatus);
  if (FEntries.onUnInstallPackageFinished) FEntries.onUnInstallPackageFinished(cb::UninstallFinished);
  if (FEntries.onInstallPackageFinished) FEntries.onInstallPackageFinished(cb::InstallFinished);
  if (FEntries.onUpdatePackageFinished) FEntries.onUpdatePackageFinished(cb::UpdateFinished);
  if (FEntries.onPackagePending) FEntries.onPackagePending(cb::Pending);
  if (FEntries.updatePackage) FEntries.updatePackage(FId, FInstalledName.c_str());
}

}  // namespace vel::ide
