// The XML of a device description, as the MCU loader reads it.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FileBuffer.h"

namespace vel {

/// A device description parsed in place. Of the configuration block (CFG), most of the file,
/// the loader needs only the word addresses: when the block holds only tags without attributes
/// and text (and the file no NUL or carriage return), a scanner reads them and pugi parses the
/// rest; else the file is parsed whole. Both give the same tree outside the block and the same
/// addresses.
class TMcuDocument {
 public:
  /// False when the file cannot be read or is not well-formed XML.
  bool Load(const std::string& path);
  pugi::xml_node Root() const { return FDocument.document_element(); }
  /// The root's first child named `name`, as Root().child(name): the root has over a hundred
  /// children, which one pass after the parse indexes by name.
  pugi::xml_node Child(std::string_view name) const;
  /// The WADDR text of each child of CFG/CFGBITS that has a WADDR element ("" without text).
  const std::vector<std::string>& ConfigAddresses() const { return FConfigAddresses; }

 private:
  bool LoadTree(const std::string& path);
  bool Parse(char* data, std::size_t size);
  bool LoadWhole(char* data, std::size_t size);
  void IndexChildren();

  TFileBuffer FBytes;
  pugi::xml_document FDocument;
  std::vector<std::string> FConfigAddresses;
  std::vector<std::pair<std::string_view, pugi::xml_node>> FFirstChildren;  // in document order
};

}  // namespace vel
