/*
 * Reads the repository's index and the installed list from XML, writes the installed list back
 * together with packages.ini, and derives the state text by comparing two indexes with the
 * installed list. The id joins the lists, so both readers drop a package whose id is not wholly a
 * number. The functions keep no state between calls. Paths are made by plain concatenation, so the
 * packages folder must come with its trailing "/".
 */
#include "standins/harvik/HarvikLists.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <pugixml.hpp>
#include <system_error>

#include "platform/IniFile.h"
#include "platform/Text.h"
#include "platform/XmlFiles.h"

namespace vel::harvik {

namespace {

// from_chars stops at the first character that is no digit, so the test on the end makes "12a"
// fail instead of reading as 12.
bool ParseId(std::string_view text, int& id) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The architecture's file: its link, size and SHA-256.
void ReadFileFor(const pugi::xml_node& package, std::string_view architecture, TIndexEntry& entry) {
  // The first file that names the architecture wins. Without a match the entry keeps its defaults,
  // an empty link and size -1, and still goes into the index.
  for (pugi::xml_node file : package.child("files").children()) {
    if (!SameText(file.attribute("microcontroller").value(), architecture)) continue;
    entry.Link = file.attribute("download_link").value();
    // A missing size stays -1, which differs from an archive of 0 bytes.
    entry.Size = file.attribute("size").as_llong(-1);
    entry.Sha256 = file.attribute("sha256").value();
    return;
  }
}

}  // namespace

bool ReadIndex(std::string_view text, std::string_view architecture, std::vector<TIndexEntry>& entries) {
  pugi::xml_document document;
  // The root's name is tested too, so a well-formed page of another kind is refused. Entries are
  // appended: what the caller's vector already holds stays.
  if (!document.load_buffer(text.data(), text.size(), pugi::parse_default & ~pugi::parse_doctype) ||
      std::string_view(document.document_element().name()) != "packages")
    return false;
  for (pugi::xml_node package : document.document_element().children()) {
    TIndexEntry entry;
    if (!ParseId(package.attribute("id").value(), entry.Id)) continue;
    entry.Version = package.attribute("version").value();
    entry.PackageName = package.child("package_name").text().get();
    ReadFileFor(package, architecture, entry);
    entries.push_back(std::move(entry));
  }
  return true;
}

const TIndexEntry* FindEntry(const std::vector<TIndexEntry>& entries, int id) {
  for (const TIndexEntry& entry : entries)
    if (entry.Id == id) return &entry;
  return nullptr;
}

std::vector<TInstalledEntry> ReadInstalled(const std::string& packagesFolder) {
  std::vector<TInstalledEntry> entries;
  pugi::xml_document document;
  if (!LoadXmlFile(packagesFolder + InstalledFile, document)) return entries;
  for (pugi::xml_node package : document.document_element().children()) {
    TInstalledEntry entry;
    if (!ParseId(package.attribute("id").value(), entry.Id)) continue;
    entry.Version = package.attribute("version").value();
    entry.Name = package.text().get();
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool WriteInstalled(const std::string& packagesFolder, const std::vector<TInstalledEntry>& entries) {
  std::error_code error;
  std::filesystem::create_directories(packagesFolder + ListsFolder, error);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("installed");
  TIniFile ini;
  ini.SetFileName(packagesFolder + PackagesIniFile);
  ini.WriteInteger("PackageCount", "Value", static_cast<int32_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    pugi::xml_node package = root.append_child("package");
    package.append_attribute("id") = entries[i].Id;
    package.append_attribute("version") = entries[i].Version.c_str();
    package.text() = entries[i].Name.c_str();
    // The keys count from 1: two entries give Package1 and Package2 beside a PackageCount of 2.
    ini.WriteString("Packages", "Package" + std::to_string(i + 1), entries[i].Name);
  }
  return SaveXmlFile(document, packagesFolder + InstalledFile) && ini.UpdateFile();
}

int CompareVersions(std::string_view a, std::string_view b) {
  // Runs until both texts are used up, so a missing part counts as 0: "1.2" equals "1.2.0", and
  // "1.9" is older than "1.10" because 9 < 10.
  while (!a.empty() || !b.empty()) {
    unsigned long long partA = 0, partB = 0;
    const auto takePart = [](std::string_view& text, unsigned long long& part) {
      const std::size_t dot = text.find('.');
      // npos is the largest size, so min picks the whole text when no dot is left. A part without
      // leading digits stays 0.
      std::from_chars(text.data(), text.data() + std::min(dot, text.size()), part);
      text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    };
    takePart(a, partA);
    takePart(b, partB);
    if (partA != partB) return partA < partB ? -1 : 1;
  }
  return 0;
}

std::string StateText(const std::vector<TIndexEntry>& previous, const std::vector<TIndexEntry>& index,
                      const std::vector<TInstalledEntry>& installed) {
  std::string text;
  for (const TIndexEntry& entry : index) {
    const auto same = [&](const TInstalledEntry& i) { return i.Id == entry.Id; };
    const auto at = std::find_if(installed.begin(), installed.end(), same);
    // An outdated installed package is marked as an update even when the previous index lacked it,
    // so an id appears at most once for each index entry.
    if (at != installed.end() && CompareVersions(at->Version, entry.Version) < 0)
      text += std::to_string(entry.Id) + "=update;";
    else if (!FindEntry(previous, entry.Id))
      text += std::to_string(entry.Id) + "=new;";
  }
  return text;
}

}  // namespace vel::harvik
