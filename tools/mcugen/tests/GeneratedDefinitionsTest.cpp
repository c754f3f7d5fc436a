// The device definitions the build generated from gputils' headers, with the hand-written ones
// beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Text.h"

namespace vel {
namespace {

// Edit Project shows a field by its description: none shows a bare key.
TEST(GeneratedDefinitions, EveryConfigurationFieldHasADescription) {
  std::string bare;
  int devices = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VEL_BIN_DIR) + "/Defs")) {
    if (entry.path().extension() != ".vdev") continue;
    ++devices;
    std::string text;
    ASSERT_TRUE(ReadFileBytes(entry.path().string(), text));
    // A field: "<SKEY>FOSC</SKEY><SDESC>Oscillator Selection bits</SDESC>".
    const std::string keyEnd = "</SKEY><SDESC>";
    for (std::size_t at = text.find(keyEnd); at != std::string::npos; at = text.find(keyEnd, at + 1)) {
      const std::size_t keyStart = text.rfind('>', at) + 1;
      const std::size_t textStart = at + keyEnd.size();
      const std::string key = text.substr(keyStart, at - keyStart);
      const std::string description = text.substr(textStart, text.find('<', textStart) - textStart);
      if (description.empty() || description == key) bare += entry.path().stem().string() + " " + key + "\n";
    }
  }
  EXPECT_GT(devices, 300);
  EXPECT_EQ(bare, "");
}

}  // namespace
}  // namespace vel
