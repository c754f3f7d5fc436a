// "autocorrect.ini": the pairs of typed text and correction, section AutoCorrect with Count and
// the keys "Original<n>" and "Correction<n>" from 0.
#pragma once

#include <string>
#include <vector>

namespace vel::ide {

struct TAutoCorrectPair {
  std::string Original;
  std::string Correction;
  bool operator==(const TAutoCorrectPair&) const = default;
};

class TAutoCorrectFile {
 public:
  static constexpr const char* Name = "autocorrect.ini";

  explicit TAutoCorrectFile(std::string fileName) : FFileName(std::move(fileName)) {}

  // Count pairs in order, skipping those whose typed text is empty; none without the file.
  std::vector<TAutoCorrectPair> Read() const;
  // Every pair under its two keys, then Count; keys of a longer earlier list stay behind Count.
  bool Write(const std::vector<TAutoCorrectPair>& pairs) const;

 private:
  std::string FFileName;
};

}  // namespace vel::ide
