// A generator of the base class's behaviour alone, for tests that need a generator but no units.
#pragma once

#include <optional>
#include <string>

#include "designer/codegen/CodeGenerator.h"

namespace vel::designer::testing {

// The base class's behaviour alone: every unit is empty.
class TBaseOnlyGenerator final : public TCodeGeneratorAbstract {
 public:
  TBaseOnlyGenerator() { FCommentPrefix = "//"; }
  TStringList GenerateTypes() override { return {}; }
  TStringList GenerateObjects() override { return {}; }
  TStringList GenerateDriver() override { return {}; }
  TStringList GenerateEventsCode(const TStringList&) override { return {}; }
  TStringList GenerateMain() override { return {}; }
  std::optional<TStringList> GenerateResources() override { return std::nullopt; }
  std::optional<TStringList> GenerateResourcesHeader() override { return std::nullopt; }
  std::optional<std::string> GenerateBinaryResources() override { return std::nullopt; }
};

}  // namespace vel::designer::testing
