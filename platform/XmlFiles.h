// The small XML files a project carries (bookmarks, breakpoints and the like). They come from
// outside, so they are read without a DTD: no external entity is ever fetched or expanded, and
// an entity reference other than the predefined and numeric ones stays as written.
#pragma once

#include <pugixml.hpp>
#include <string_view>

namespace vel {

// False when the file cannot be read or is not well-formed XML; the document is then empty.
bool LoadXmlFile(std::string_view fileName, pugi::xml_document& document);
// Indented, written through a temporary file; false on failure, the old file then untouched.
bool SaveXmlFile(const pugi::xml_document& document, std::string_view fileName);

}  // namespace vel
