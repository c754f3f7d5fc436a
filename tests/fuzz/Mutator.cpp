#include "tests/fuzz/Mutator.h"

#include <string_view>

namespace vel::fuzz {

namespace {

// Pieces that reach the readers' edges: counts and numbers out of range, markup opened and
// never closed, separators and line ends.
// clang-format off
constexpr std::string_view Pieces[] = {
    "Count=2147483647", "Count=-1", "=", "[", "]\r\n", "\r\n", "\n",
    "4294967295", "-2147483648", "99999999999999999999", "0x80000000", "$FFFFFFFF", "1e4000", "nan",
    "<", ">", "</", "<item ", "\"", "'", "&amp;", "&#0;", "<<",
    "object ", "end\r\n", "(", ")", "{", "}", "item\r\n",
    "..", "/", "\\", std::string_view("\0", 1), "\xff\xfe"};
// clang-format on

}  // namespace

uint64_t TMutator::Next() {
  // xorshift64*
  FState ^= FState >> 12;
  FState ^= FState << 25;
  FState ^= FState >> 27;
  return FState * 0x2545F4914F6CDD1Du;
}

std::string TMutator::Mutate(std::string bytes, const std::vector<std::string>& others) {
  const std::size_t edits = 1 + Below(4);
  for (std::size_t e = 0; e < edits; ++e) Edit(bytes, others);
  return bytes;
}

void TMutator::Edit(std::string& s, const std::vector<std::string>& others) {
  switch (Below(9)) {
    case 0:  // a byte replaced
      if (!s.empty()) s[Below(s.size())] = static_cast<char>(Next());
      break;
    case 1:  // a bit flipped
      if (!s.empty()) s[Below(s.size())] ^= static_cast<char>(1 << Below(8));
      break;
    case 2:  // cut short
      s.resize(Below(s.size() + 1));
      break;
    case 3:  // a run removed
      if (!s.empty()) s.erase(Below(s.size()), 1 + Below(16));
      break;
    case 4: {  // a piece inserted
      const std::string_view piece = Pieces[Below(std::size(Pieces))];
      s.insert(Below(s.size() + 1), piece.data(), piece.size());
      break;
    }
    case 5: {  // a run repeated, up to a few times over
      if (s.empty()) break;
      const std::size_t at = Below(s.size());
      const std::string run = s.substr(at, 1 + Below(64));
      for (std::size_t n = 1 + Below(8); n > 0; --n) s.insert(at, run);
      break;
    }
    case 6: {  // a digit run made large or negative
      const std::size_t at = s.find_first_of("0123456789", Below(s.size() + 1));
      if (at == std::string::npos) break;
      s.insert(at, Below(2) ? "-" : "99999");
      break;
    }
    case 7: {  // spliced with another file of the corpus
      if (others.empty()) break;
      const std::string& other = others[Below(others.size())];
      const std::size_t from = Below(other.size() + 1);
      s = s.substr(0, Below(s.size() + 1)) + other.substr(from);
      break;
    }
    default: {  // a block of bytes overwritten with a little-endian number
      if (s.size() < 4) break;
      const std::size_t at = Below(s.size() - 3);
      const uint32_t v =
          Below(2) ? static_cast<uint32_t>(Next()) : 0x7FFFFFFFu + static_cast<uint32_t>(Below(3));
      for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
      break;
    }
  }
}

}  // namespace vel::fuzz
