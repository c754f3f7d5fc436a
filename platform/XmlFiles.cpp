#include "platform/XmlFiles.h"

#include <sstream>

#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

bool LoadXmlFile(std::string_view fileName, pugi::xml_document& document) {
  document.reset();
  std::string bytes;
  if (!ReadFileBytes(ResolvePathCase(fileName), bytes)) return false;
  // Without parse_doctype the document type declaration, and every entity it declares, is
  // skipped. Read as UTF-8, pugixml passes every byte through unchanged: 8-bit text round-trips.
  constexpr unsigned options = pugi::parse_default & ~pugi::parse_doctype;
  if (document.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_utf8)) return true;
  document.reset();
  return false;
}

bool SaveXmlFile(const pugi::xml_document& document, std::string_view fileName) {
  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return WriteFileBytes(std::string(fileName), text.str());
}

}  // namespace vel
