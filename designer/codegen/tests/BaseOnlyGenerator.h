// A generator of the base class's behaviour alone, for tests that need a generator but no units.
#pragma once

#include "designer/codegen/CodeGenerator.h"

namespace vel::designer::testing {

// The base class's behaviour alone: every unit it leaves abstract is empty.
class TBaseOnlyGenerator final : public TCodeGeneratorAbstract {
 public:
  TBaseOnlyGenerator() { FCommentPrefix = "//"; }
  TStringList GenerateTypes() override { return {}; }
  TStringList GenerateObjects() override { return {}; }
  TStringList GenerateDriver() override { return {}; }
  TStringList GenerateEventsCode(const TStringList&) override { return {}; }
  TStringList GenerateMain() override { return {}; }
};

}  // namespace vel::designer::testing
