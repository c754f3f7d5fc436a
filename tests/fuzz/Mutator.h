// Deterministic damage to a file's bytes: the same seed gives the same mutations on every
// platform, so a failing case is rerun by its number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vel::fuzz {

class TMutator {
 public:
  explicit TMutator(uint64_t seed) : FState(seed * 0x9E3779B97F4A7C15u + 1) {}
  // One to four edits of `bytes`; `others` (the corpus) lends pieces to splice in.
  std::string Mutate(std::string bytes, const std::vector<std::string>& others);

 private:
  uint64_t Next();
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
  void Edit(std::string& bytes, const std::vector<std::string>& others);

  uint64_t FState;
};

}  // namespace vel::fuzz
