/*
 * Collects errors and warnings in the order they were added, and counts only the errors when asked
 * whether the generation has failed.
 */
#include "designer/codegen/GenerationReport.h"

#include <algorithm>

namespace vel::designer {

void TGenerationReport::AddError(std::string text, std::string screen, std::string object) {
  FEntries.push_back({TReportKind::rkError, std::move(text), std::move(screen), std::move(object)});
}

void TGenerationReport::AddWarning(std::string text, std::string screen, std::string object) {
  FEntries.push_back({TReportKind::rkWarning, std::move(text), std::move(screen), std::move(object)});
}

// The other report must not be this one: a vector can't insert a range of its own elements.
void TGenerationReport::Append(const TGenerationReport& other) {
  FEntries.insert(FEntries.end(), other.FEntries.begin(), other.FEntries.end());
}

bool TGenerationReport::HasErrors() const {
  return std::any_of(FEntries.begin(), FEntries.end(),
                     [](const TReportEntry& e) { return e.Kind == TReportKind::rkError; });
}

}  // namespace vel::designer
