#include "compiler/frontend/mcu/McuInfoDocument.h"

#include <array>
#include <cstring>
#include <string_view>

namespace vel {

namespace {

constexpr std::string_view ConfigStart = "<CFG>";
constexpr std::string_view ConfigName = "CFG";

bool Contains(std::string_view text, char c) {
  return std::memchr(text.data(), c, text.size()) != nullptr;
}

constexpr bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

constexpr std::array<bool, 256> NameChars = [] {
  std::array<bool, 256> chars{};
  for (int c = 0; c < 256; ++c) chars[c] = IsNameStart(static_cast<char>(c)) || (c >= '0' && c <= '9');
  return chars;
}();

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\n") == std::string_view::npos;
}

// The content of the CFG element from `at` up to its end tag, if it holds only <Name> and </Name>
// tags, matched, and text. Reads what pugi's tree would give: the WADDR text of each child of the
// first CFGBITS child (the first text of its first WADDR, whitespace-only text not being text).
class TConfigScan {
 public:
  // False when the content is not of that form; else `end` is where </CFG> starts.
  bool Scan(std::string_view text, std::size_t at, std::size_t& end, std::vector<std::string>& addresses) {
    const char* const last = text.data() + text.size();
    for (const char* p = text.data() + at;;) {
      // Tags often follow each other: the next one is looked for only when it is not at hand.
      const char* const tag =
          p < last && *p == '<'
              ? p
              : static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(last - p)));
      if (!tag || !Text({p, tag})) return false;
      if (tag + 1 < last && tag[1] == '/') {
        const std::string_view open = FDepth == 0 ? ConfigName : FOpen[FDepth - 1];
        p = tag + 2 + open.size();
        if (p >= last || *p != '>' || std::memcmp(tag + 2, open.data(), open.size()) != 0) return false;
        ++p;
        if (FDepth == 0) {
          end = static_cast<std::size_t>(tag - text.data());
          return true;
        }
        Close(addresses);
      } else {
        const char* const name = tag + 1;
        for (p = name; p < last && NameChars[static_cast<unsigned char>(*p)];) ++p;
        if (p == name || !IsNameStart(*name) || p >= last || *p != '>' || FDepth == FOpen.size())
          return false;
        Open({name, p});
        ++p;
      }
    }
  }

 private:
  // Depths inside CFG: 1 CFGBITS, 2 a configuration word, 3 its WADDR.
  void Open(std::string_view name) {
    FOpen[FDepth++] = name;
    const std::size_t depth = FDepth;
    if (depth == 1 && name == "CFGBITS" && !FBitsSeen) {
      FBitsSeen = true;
      FInBits = true;
    } else if (depth == 2 && FInBits) {
      FWordHasAddress = false;
    } else if (depth == 3 && FInBits && name == "WADDR" && !FWordHasAddress) {
      FWordHasAddress = true;
      FInAddress = true;
      FAddress.clear();
      FAddressRead = false;
    }
  }

  void Close(std::vector<std::string>& addresses) {
    const std::size_t depth = FDepth--;
    if (depth == 3) FInAddress = false;
    if (depth == 2 && FInBits && FWordHasAddress) addresses.push_back(FAddress);
    if (depth == 1) FInBits = false;
  }

  // False for an address with a reference, which pugi would convert.
  bool Text(std::string_view text) {
    if (!FInAddress || FAddressRead || FDepth != 3 || IsBlank(text)) return true;
    FAddress.assign(text);
    FAddressRead = true;
    return !Contains(text, '&');
  }

  std::array<std::string_view, 16> FOpen;  // elements open inside CFG; a deeper block is not scanned
  std::size_t FDepth = 0;
  bool FBitsSeen = false;
  bool FInBits = false;
  bool FWordHasAddress = false;
  bool FInAddress = false;
  bool FAddressRead = false;
  std::string FAddress;
};

}  // namespace

bool TMcuDocument::Load(const std::string& path) {
  if (!LoadTree(path)) return false;
  IndexChildren();
  return true;
}

pugi::xml_node TMcuDocument::Child(std::string_view name) const {
  for (const auto& [childName, child] : FFirstChildren)
    if (childName == name) return child;
  return {};
}

void TMcuDocument::IndexChildren() {
  FFirstChildren.clear();
  for (pugi::xml_node child = Root().first_child(); child; child = child.next_sibling()) {
    const std::string_view name = child.name();
    if (!name.empty() && !Child(name)) FFirstChildren.emplace_back(name, child);
  }
}

bool TMcuDocument::LoadTree(const std::string& path) {
  FConfigAddresses.clear();
  if (!FBytes.Read(path)) return false;
  const std::string_view text = FBytes.View();
  char* data = FBytes.Data();
  // A NUL ends pugi's reading; carriage returns would be converted inside the block.
  const std::size_t cfg =
      Contains(text, '\0') || Contains(text, '\r') ? std::string_view::npos : text.find(ConfigStart);
  const std::size_t content = cfg + ConfigStart.size();
  std::size_t end = 0;
  if (cfg == std::string_view::npos || !TConfigScan().Scan(text, content, end, FConfigAddresses)) {
    FConfigAddresses.clear();
    return LoadWhole(data, text.size());
  }
  std::memmove(data + content, data + end, text.size() - end);
  if (Parse(data, text.size() - (end - content)) && Root().child(ConfigName.data()).name() == data + cfg + 1)
    return true;
  // The cut was not the root's first CFG, or the rest does not parse: the whole file decides.
  FConfigAddresses.clear();
  return FBytes.Read(path) && LoadWhole(FBytes.Data(), FBytes.View().size());
}

// References and carriage returns are converted only in a text that has any: the same tree (but
// for attributes, which are not read) with less work. An element's leading text is kept in the
// element: text() finds it there, and no step of the loader walks text nodes.
bool TMcuDocument::Parse(char* data, std::size_t size) {
  const std::string_view text(data, size);
  const unsigned int options =
      Contains(text, '&') || Contains(text, '\r') ? pugi::parse_default : pugi::parse_cdata;
  return FDocument.load_buffer_inplace(data, size, options | pugi::parse_embed_pcdata);
}

bool TMcuDocument::LoadWhole(char* data, std::size_t size) {
  if (!Parse(data, size)) return false;
  const pugi::xml_node bits = Root().child(ConfigName.data()).child("CFGBITS");
  for (pugi::xml_node word = bits.first_child(); word; word = word.next_sibling()) {
    if (const pugi::xml_node address = word.child("WADDR"))
      FConfigAddresses.emplace_back(address.text().get());
  }
  return true;
}

}  // namespace vel
