// The family's selectable libraries: found in its run-time folders, listed in its definitions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/mcugen/DefinitionWriter.h"
#include "tools/mcugen/RuntimeUnits.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

TEST(McugenRuntimeUnits, FamilyArguments) {
  struct TCase {
    const char* Argument;
    bool Valid;
    TDeviceFamily Family;
    std::vector<std::string> Folders;
  };
  const TCase cases[] = {
      {"P16=/a/Shared,/a/P16", true, TDeviceFamily::PIC16, {"/a/Shared", "/a/P16"}},
      {"p16_enh=/a/P16_Enh", true, TDeviceFamily::PIC16_Enh, {"/a/P16_Enh"}},
      {"P18=/a/P18,,", true, TDeviceFamily::PIC18, {"/a/P18"}},
      {"P18=", true, TDeviceFamily::PIC18, {}},
      {"P17=/a", false, TDeviceFamily::PIC16, {}},
      {"/a/P18", false, TDeviceFamily::PIC16, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Argument);
    const std::optional<TFamilyFolders> parsed = ParseFamilyFolders(c.Argument);
    ASSERT_EQ(parsed.has_value(), c.Valid);
    if (!parsed) continue;
    EXPECT_EQ(parsed->Family, c.Family);
    EXPECT_EQ(parsed->Folders, c.Folders);
  }
}

// Units of every folder, each once; system libraries, include files and other files are not
// libraries to choose. The definition lists them after the system libraries, for the loader's
// selectable list.
TEST(McugenRuntimeUnits, UnitsOfTheFoldersBecomeSelectableLibraries) {
  std::string pattern = (fs::temp_directory_path() / "mcugen-units-XXXXXX").string();
  const fs::path root = mkdtemp(pattern.data());
  for (const char* file : {"Shared/Heap.inc", "Shared/String.vrsc", "P18/__Lib_System.vrsc", "P18/__lib_math.vrsc", "P18/__Lib_Conv.vrsc",
                           "P18/TFT.vrsc", "P18/TFT_Defs.vrsc", "P18/string.vrsc", "P18/Notes.txt",
                           "P18/Sub/Inner.vrsc"}) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << "unit x;\nend.\n";
  }
  const std::vector<std::string> units =
      SelectableUnits({(root / "Shared").string(), (root / "P18").string(), (root / "Missing").string()});
  EXPECT_EQ(units, (std::vector<std::string>{"__Lib_Conv", "String", "TFT", "TFT_Defs"}));

  TDevice device;
  device.Name = "P18F4520";
  device.Family = TDeviceFamily::PIC18;
  const std::string vdev = DefinitionText(device, units);
  // A "__Lib_" unit that is no system library is chosen by the rest of its name.
  EXPECT_NE(vdev.find("<FILE>__Lib_MathDouble</FILE><ALIAS>MathDouble</ALIAS></LIBRARY>\n"
                      "    <LIBRARY><TYPE>USER</TYPE><FILE>__Lib_Conv</FILE><ALIAS>Conv</ALIAS></LIBRARY>\n"
                      "    <LIBRARY><TYPE>USER</TYPE><FILE>String</FILE><ALIAS>String</ALIAS></LIBRARY>\n"),
            std::string::npos)
      << vdev;
  EXPECT_NE(vdev.find("<LIBRARY><TYPE>USER</TYPE><FILE>TFT_Defs</FILE><ALIAS>TFT_Defs</ALIAS></LIBRARY>\n"
                      "  </LIBRARIES>"),
            std::string::npos);
  fs::remove_all(root);
}

}  // namespace
}  // namespace vel
