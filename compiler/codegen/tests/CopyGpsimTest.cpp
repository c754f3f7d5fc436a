#include <gtest/gtest.h>

#include "compiler/codegen/tests/CodeGenRun.h"

namespace vel::testing {
namespace {

TEST(CopyGpsim, Smoke) {
  for (const TDevice& device : AllDevices) {
    SCOPED_TRACE(device.Name);
    TCodeGenHarness h(device);
    TSymbol* s = h.Var("s", K::_tkShort, 1, 0x20);
    TSymbol* d = h.Var("d", K::_tkLongint, 4, 0x24);
    h.Mir.EmitCopy(s, h.Const(-2, K::_tkShort, 1));
    h.Mir.EmitCopy(d, s);
    h.Generate();
    ASSERT_EQ(h.ErrorText(), "");
    const TProgramRun run = RunGenerated(h, 40);
    ASSERT_EQ(run.Error, "");
    EXPECT_EQ(Bytes(run, 0x24, 4), "FE FF FF FF");
  }
}

}  // namespace
}  // namespace vel::testing
