/*
 * Loads the plugin from a scratch folder, sends one request through it and one through a provider
 * that has no plugin, then reads the log, where only the first may appear.
 */
#include "ide/packages/WendleProvider.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>
#include <filesystem>

#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

TEST(WendleProvider, LogsEachRequestAndWithoutThePluginSendsNothing) {
  vel::testing::TScratchFolder folder;
  std::filesystem::copy_file(std::string(VEL_BIN_DIR) + "/Wendle.so", folder.Path() + "Wendle.so");
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  // Set before a provider exists, so that the log is written to the scratch folder.
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder.Path() + "data"));
  {
    TWendleProvider provider(folder.Path());
    EXPECT_TRUE(provider.Loaded());
    provider.SendPackageRequest("Velloran", 12);
    TWendleProvider none(folder.Path() + "missing/");
    EXPECT_FALSE(none.Loaded());
    none.SendPackageRequest("Velloran", 13);
  }
  qputenv("XDG_DATA_HOME", oldData);
  EXPECT_EQ(vel::testing::ReadFileText(folder.Path() + "data/velloran/wendle.log"), "Velloran 12\n");
}

}  // namespace
}  // namespace vel::ide
