// TGenerationReport: what a generation found wrong with the design. Emitters record an error
// rather than write text that cannot compile; an error stops the generation and the build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vel::designer {

enum class TReportKind : uint8_t { rkError, rkWarning };

struct TReportEntry {
  TReportKind Kind = TReportKind::rkError;
  std::string Text;    // names the screen and object itself
  std::string Screen;  // empty when the entry is about no screen
  std::string Object;  // empty when the entry is about the screen or the project
};

class TGenerationReport {
 public:
  void AddError(std::string text, std::string screen = {}, std::string object = {});
  void AddWarning(std::string text, std::string screen = {}, std::string object = {});
  void Append(const TGenerationReport& other);
  void Clear() { FEntries.clear(); }

  bool HasErrors() const;
  bool Empty() const { return FEntries.empty(); }
  const std::vector<TReportEntry>& Entries() const { return FEntries; }

 private:
  std::vector<TReportEntry> FEntries;
};

}  // namespace vel::designer
